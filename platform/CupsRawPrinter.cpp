#include "platform/CupsRawPrinter.h"

#include <cups/cups.h>

#include <cstdlib>
#include <utility>

namespace {

// The destinations of the server, freed on leaving the scope.
class Destinations {
public:
    Destinations() {
        // Drops the connection, server name and port the library remembers
        // for this thread, so that CUPS_SERVER is read afresh.
        cupsSetServer(nullptr);
        ippSetPort(0);
        count_ = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests_);
        // Only a failure to reach the scheduler is worth reporting; no
        // destinations at all is an ordinary answer. (The library's error
        // text by then no longer says why the connection failed, so the
        // message names the server instead.)
        reachable_ = count_ > 0 || cupsLastError() < IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
        server_ = QString::fromUtf8(cupsServer());
        if (!server_.startsWith(QLatin1Char('/')))
            server_ += QStringLiteral(":%1").arg(ippPort());
        for (int i = 0; i < count_; ++i) {
            if (dests_[i].instance)
                continue;
            const char* type = cupsGetOption("printer-type", dests_[i].num_options, dests_[i].options);
            if (type && (cups_ptype_t(std::strtoul(type, nullptr, 10)) & CUPS_PRINTER_DISCOVERED))
                continue;
            installed_.append(&dests_[i]);
        }
    }
    ~Destinations() { cupsFreeDests(count_, dests_); }
    Destinations(const Destinations&) = delete;
    Destinations& operator=(const Destinations&) = delete;

    bool reachable() const { return reachable_; }
    // The server asked: host:port or the scheduler's socket file.
    QString server() const { return server_; }
    const QList<cups_dest_t*>& installed() const { return installed_; }

private:
    cups_dest_t* dests_ = nullptr;
    int count_ = 0;
    bool reachable_ = false;
    QString server_;
    QList<cups_dest_t*> installed_;
};

QString lastCupsError() {
    return QString::fromUtf8(cupsLastErrorString());
}

void setError(QString* error, const QString& text) {
    if (error)
        *error = text;
}

} // namespace

CupsRawPrinter::CupsRawPrinter(QString jobTitle) : jobTitle_(std::move(jobTitle)) {}

QStringList CupsRawPrinter::printers() {
    const Destinations dests;
    QStringList names;
    for (const cups_dest_t* dest : dests.installed())
        names.append(QString::fromUtf8(dest->name));
    return names;
}

bool CupsRawPrinter::print(int index, const QList<QByteArray>& blocks, QString* error) {
    qsizetype bytes = 0;
    for (const QByteArray& block : blocks)
        bytes += block.size();
    if (bytes == 0) {
        setError(error, QStringLiteral("Tisková úloha neobsahuje žádná data."));
        return false;
    }
    const Destinations dests;
    if (!dests.reachable()) {
        setError(error, QStringLiteral("Tiskový server CUPS „%1“ není dostupný.").arg(dests.server()));
        return false;
    }
    if (index < 0 || index >= dests.installed().size()) {
        setError(error, QStringLiteral("Tiskárna č. %1 není nainstalována (nainstalované: %2).")
                            .arg(index + 1)
                            .arg(dests.installed().size()));
        return false;
    }
    cups_dest_t* dest = dests.installed().at(index);
    const QString name = QString::fromUtf8(dest->name);

    cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest);
    if (!info) {
        setError(error, QStringLiteral("Tiskárna „%1“ neodpovídá (%2).").arg(name, lastCupsError()));
        return false;
    }
    const QByteArray title = jobTitle_.toUtf8();
    int jobId = 0;
    if (cupsCreateDestJob(CUPS_HTTP_DEFAULT, dest, info, &jobId, title.constData(), 0, nullptr) !=
        IPP_STATUS_OK) {
        setError(error,
                 QStringLiteral("Tiskárna „%1“ tiskovou úlohu odmítla (%2).").arg(name, lastCupsError()));
        cupsFreeDestInfo(info);
        return false;
    }

    bool sent = cupsStartDestDocument(CUPS_HTTP_DEFAULT, dest, info, jobId, title.constData(),
                                      CUPS_FORMAT_RAW, 0, nullptr, 1) == HTTP_STATUS_CONTINUE;
    for (qsizetype i = 0; sent && i < blocks.size(); ++i) {
        // An empty write would end the request's chunked body early.
        if (!blocks[i].isEmpty())
            sent = cupsWriteRequestData(CUPS_HTTP_DEFAULT, blocks[i].constData(), size_t(blocks[i].size())) ==
                   HTTP_STATUS_CONTINUE;
    }
    if (sent)
        sent = cupsFinishDestDocument(CUPS_HTTP_DEFAULT, dest, info) == IPP_STATUS_OK;
    if (!sent) {
        setError(
            error,
            QStringLiteral("Úlohu se nepodařilo odeslat na tiskárnu „%1“ (%2).").arg(name, lastCupsError()));
        // A job without its document would wait in the queue; the broken
        // request's connection is dropped first.
        cupsSetServer(nullptr);
        cupsCancelDestJob(CUPS_HTTP_DEFAULT, dest, jobId);
    }
    cupsFreeDestInfo(info);
    return sent;
}
