// The main window's side of saving the bill and of closing.
#include "app/sport_parts.h"

fiscal::Sender TForm1::busySender() {
    return [this](const EetSettings& settings, const EetSale& sale) {
        EetReply reply;
        const BusyScope busy(*this, busy_, BusyLook::waiting(QStringLiteral("Odesílám účtenku do EET…")));
        QEventLoop loop;
        std::unique_ptr<QThread> worker(QThread::create([&] { reply = ws_.eetLib.send(settings, sale); }));
        connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
        worker->start();
        loop.exec();
        worker->wait();
        return reply;
    };
}

// What the clerk sees after a save whose outcome had to be read back.
void TForm1::showSaveNotice(const QString& notice) {
    const QString pending = ws_.bill.unknownSaveBill;
    msprac->reload(ws_.mshotel, ws_.bill.pracTab);
    refreshOverviews(workTableBills() << pending);
    NaplnCelkem();
    ws_.oznam.ask(MessageIcon::Information, kErrorCaption, notice, {{QStringLiteral("OK"), 1}});
}

// A save whose commit went unanswered is read back, and what was found is
// shown, before the clerk's next step; true when it was.
bool TForm1::readBackUnknownSave() {
    const std::optional<QString> notice = settlement::resolveUnknownSave(ws_, busySender());
    if (notice)
        showSaveNotice(*notice);
    return notice.has_value();
}

void TForm1::LMDButton2Click() {
    if (busy_ || !msprac->isOpen() || msprac->rowCount() == 0)
        return;
    if (readBackUnknownSave())
        return;
    const bool card = ws_.kartou.showText(settlement::kartouText(ws_)) != 1;
    for (const DateEdit* box : {DateEdit1, DateEdit2})
        if (!box->isEmpty() && !box->date().isValid())
            throw InputError(QStringLiteral("Datum pobytu \"") + box->text() +
                             QStringLiteral("\" není platné datum; účet nebyl uložen."));
    const settlement::SaveRequest request{card, DateEdit1->date(), DateEdit2->date(), MaskEdit1->text(),
                                          ws_.seams.clock.now()};
    const std::optional<settlement::Prepared> bill = settlement::prepare(ws_, request);
    if (!bill) {
        ws_.showError(QStringLiteral("Není číslo pokoje! Nutné!"));
        return;
    }
    std::exception_ptr failure;
    settlement::Saved saved;
    try {
        saved = settlement::save(ws_, *bill, request, busySender());
    } catch (...) {
        failure = std::current_exception();
    }
    // The table and the lists as they are now, saved or rolled back. When
    // the save failed, its reason is what the clerk must read, even if the
    // lists cannot be read either.
    try {
        msprac->reload(ws_.mshotel, ws_.bill.pracTab);
        if (msprac->rowCount() > 0)
            ExRxDBGrid3->setCurrentIndex(msprac->index(msprac->rowCount() - 1, 0));
        refreshOverviews(workTableBills() << saved.billNumber << bill->billNumber);
        NaplnCelkem();
    } catch (const DbError&) {
        if (!failure)
            throw;
    }
    if (failure)
        std::rethrow_exception(failure);
    if (!saved.notice.isEmpty())
        ws_.oznam.ask(MessageIcon::Information, kErrorCaption, saved.notice, {{QStringLiteral("OK"), 1}});
}

namespace {

// What the clerk is told when sending again at closing left sales unsent.
QString resendingReport(const fiscal::Resending& sent) {
    QStringList lines;
    lines
        << QStringLiteral("Do EET odesláno: %1. Neodeslané účtenky: %2.").arg(sent.registered).arg(sent.left);
    if (!sent.stoppedBecause.isEmpty())
        lines << QStringLiteral("Služba EET neodpověděla, další účtenky se proto neodesílaly:")
              << sent.stoppedBecause;
    lines << sent.notices;
    if (sent.left > 0)
        lines << QStringLiteral("Neodeslané účtenky se nabídnou k odeslání při příštím zavření programu.");
    return lines.join(u'\n');
}

} // namespace

void TForm1::FormClose() {
    const int unsent = fiscal::eet_neodeslane(ws_);
    if (unsent > 0 && ws_.oznam.ask(MessageIcon::Question, QStringLiteral("EET"),
                                    QStringLiteral("POZOR - neodeslané účtenky pro EET (") +
                                        QString::number(unsent) + QStringLiteral("). Odeslat?"),
                                    {{QStringLiteral("odeslat"), 1}, {QStringLiteral("konec"), 2}}) == 1) {
        const fiscal::Resending sent = fiscal::eet_odeslat_vse(ws_, busySender());
        if (sent.left > 0 || !sent.notices.isEmpty())
            ws_.oznam.ask(MessageIcon::Warning, QStringLiteral("EET"), resendingReport(sent),
                          {{QStringLiteral("OK"), 1}});
    }
    msprac->close();
    settlement::dropWorkTable(ws_);
    if (argument_.isRoom())
        settlement::handBack(ws_, argument_.room);
    billOverview->stop();
    msnevyuc->clear();
    msvyuc->clear();
    settlement::disconnect(ws_);
}
