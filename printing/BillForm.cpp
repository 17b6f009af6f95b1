/*
 * Lays out a bill as a banded report in Czech, English or German and fills it in while it renders.
 * The constructor builds every band and page element once. A render then calls beforeRun with the
 * first row (logo, print date, barcode), startPage at each page (barcode visibility and the
 * entry-permit plate), and each band's beforePrint per row. Tag chooses the content: below 1 the
 * bill with its groups and totals, otherwise only the title's permit heading and the plate taken
 * from the comma list in regz. povoleniHotovo, reset at each run's start, keeps the plate to one
 * page.
 */
#include "printing/BillForm.h"

#include "core/Formats.h"
#include "printing/Barcode.h"

#include <QDate>

#include <QFile>
#include <QPainter>

namespace printing {

namespace {

using report::Band;
using report::Element;
using report::field;
using report::font;
using report::image;
using report::label;
using report::line;
using report::num;
using report::Row;
using report::sum;
using report::tahoma;

// Captions for one language; headers and footers are indexed in the order typeIndex uses.
struct Texts {
    QString title, permitTitle, permitCaption, nights, advance, total, signature, thanks, notice;
    QStringList headers, footers;     // U, M, S, R, P
    QString otherHeader, otherFooter; // a type that is none of the five
};

// Only English and German are listed; Czech, and any other value, falls through to the Czech texts
// after the switch.
Texts textsOf(Language language) {
    switch (language) {
    case Language::English:
        return {QStringLiteral("Clearance of room"),
                QStringLiteral("Entry permit"),
                QStringLiteral("Entry permit in days:"),
                QStringLiteral(" n."),
                QStringLiteral("( - advance: "),
                QStringLiteral("Total bill"),
                QStringLiteral("stamp, signature"),
                QStringLiteral("Thank you for your visit and wish you nice way home."),
                QStringLiteral("Bill issued by the Noclex program."),
                {QStringLiteral("Accommodation"), QStringLiteral("Charges"), QStringLiteral("Services"),
                 QStringLiteral("Restaurant"), QStringLiteral("Reception")},
                {QStringLiteral("Accommodation total"), QStringLiteral("Charges total"),
                 QStringLiteral("Services total"), QStringLiteral("Restaurant total"),
                 QStringLiteral("Reception total")},
                QStringLiteral("Other"),
                QStringLiteral("Other total")};
    case Language::German:
        return {QStringLiteral("Rechnung"),
                QStringLiteral("Einfahrt zugelassen"),
                QStringLiteral("Einfahrt zugelassen in den Tagen:"),
                QStringLiteral(" n."),
                QStringLiteral("( - Vorschuss: "),
                QStringLiteral("SUMME"),
                QStringLiteral("Stempel, Unterschrift"),
                QStringLiteral("Wir danken für Ihnen Besuch und wünschen Ihnen engenehme Heimreise."),
                QStringLiteral("Rechnung erstellt mit Noclex."),
                {QStringLiteral("Unterkunft"), QStringLiteral("Abgaben"), QStringLiteral("Dienstes"),
                 QStringLiteral("Restaurant"), QStringLiteral("Rezeption")},
                {QStringLiteral("Unterkunft Summe"), QStringLiteral("Abgaben Summe"),
                 QStringLiteral("Dienstes Summe"), QStringLiteral("Restaurant Summe"),
                 QStringLiteral("Rezeption Summe")},
                QStringLiteral("Sonstiges"),
                QStringLiteral("Sonstiges Summe")};
    case Language::Czech:
        break;
    }
    return {QStringLiteral("Vyúčtování služeb"),
            QStringLiteral("Povolení ke vjezdu"),
            QStringLiteral("Povolení ke vjezdu ve dnech:"),
            QStringLiteral(" nocí"),
            QStringLiteral("( - záloha: "),
            QStringLiteral("CELKEM ÚČET"),
            QStringLiteral("razítko, podpis"),
            QStringLiteral("Děkujeme za Vaši návštěvu a přejeme příjemnou cestu domů."),
            QStringLiteral("Vyúčtování vystavil program Noclex."),
            {QStringLiteral("Ubytování"), QStringLiteral("Poplatky"), QStringLiteral("Služby"),
             QStringLiteral("Restaurace"), QStringLiteral("Recepce")},
            {QStringLiteral("Ubytování celkem"), QStringLiteral("Poplatky celkem"),
             QStringLiteral("Služby celkem"), QStringLiteral("Restaurace celkem"),
             QStringLiteral("Recepce celkem")},
            QStringLiteral("Ostatní"),
            QStringLiteral("Ostatní celkem")};
}

// Where the barcode picture stands on the paper.
QRectF barcodeBox(Language language) {
    switch (language) {
    case Language::English:
        return {134.9, 6.6, 69.1, 13.2};
    case Language::German:
        return {137.6, 6.6, 66.4, 13.2};
    case Language::Czech:
        break;
    }
    return {140.2, 6.6, 63.8, 13.2};
}

// Position of typ among U, M, S, R, P, or -1 for anything else, including an empty typ. The group
// hooks turn -1 into otherHeader or otherFooter.
int typeIndex(const QString& typ) {
    return int(QStringList{QStringLiteral("U"), QStringLiteral("M"), QStringLiteral("S"), QStringLiteral("R"),
                           QStringLiteral("P")}
                   .indexOf(typ));
}

// Rows whose modul is "KEMP" print without group header, group footer or date.
bool isKemp(const Row& row) {
    return row.value(QStringLiteral("modul")).toString() == QStringLiteral("KEMP");
}

// "VZOR" as a hollow silver outline on a transparent picture.
QImage watermark() {
    // Draws the text four times, one pixel diagonally around (60, 2), then clears the middle copy
    // so only a one-pixel ring of silver stays.
    QImage image(500, 130, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    QFont f = font(QStringLiteral("Arial"), 100, true);
    f.setPixelSize(100);
    p.setFont(f);
    p.setPen(QColor(192, 192, 192));
    for (const QPoint& at : {QPoint(61, 3), QPoint(59, 3), QPoint(59, 1), QPoint(61, 1)})
        p.drawText(QRect(at, QSize(500, 130)), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("VZOR"));
    p.setCompositionMode(QPainter::CompositionMode_Clear); // white is the transparent colour
    p.drawText(QRect(QPoint(60, 2), QSize(500, 130)), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("VZOR"));
    return image;
}

// Switched together by setRecapitulation. In languages other than Czech, every listed element that
// exists is turned off whatever shown is.
const char* const kRecapitulation[] = {"QRLabel1",  "QRLabel10", "QRLabel12", "QRLabel13",
                                       "QRLabel14", "QRLabel26", "QRExpr3",   "QRExpr4",
                                       "QRExpr5",   "QRExpr6",   "QRExpr7"};

} // namespace

// regz is a comma-separated list read by position and not trimmed: "AB1,CD2" with n = 1 gives
// "CD2". A negative or too large n gives an empty text.
QString plateEntry(const QString& regz, int n) {
    const QStringList entries = regz.split(u',');
    return n >= 0 && n < entries.size() ? entries[n] : QString();
}

BillForm::BillForm(Language language) : language_(language) {
    build();
}

void BillForm::setText(const QString& name, const QString& text) {
    // Names the form does not have are ignored, and text() returns an empty text for them.
    if (Element* e = report_.element(name))
        e->text = text;
}

QString BillForm::text(const QString& name) {
    Element* e = report_.element(name);
    return e ? e->text : QString();
}

void BillForm::setRecapitulation(bool shown) {
    for (const char* name : kRecapitulation)
        if (Element* e = report_.element(QLatin1String(name)))
            e->enabled = shown && language_ == Language::Czech;
}

void BillForm::setWatermark(bool shown) {
    // Only the Czech form builds these two pictures, so elsewhere this does nothing. The picture
    // is drawn anew when shown and dropped when hidden.
    for (const char* name : {"QRImage2", "QRImage3"})
        if (Element* e = report_.element(QLatin1String(name))) {
            e->enabled = shown;
            e->image = shown ? watermark() : QImage();
        }
}

void BillForm::build() {
    // groupField is typ, the same field the group hooks read to choose their captions.
    report_.defaultFont = language_ == Language::Czech ? tahoma(10) : font(QStringLiteral("Arial"), 10);
    report_.groupField = QStringLiteral("typ");
    buildTitle();
    buildGroups();
    buildSummary();
    buildPage();
    // Hooks capture this, so the form must outlive any render of report_.
    report_.beforeRun = [this](const Row& first) { QuickRepBeforePrint(first); };
    report_.startPage = [this](int page, const Row& current) {
        // The Czech barcode stands beside the title band, which only the first
        // page has: later pages start their rows at the top margin, under it.
        if (language_ == Language::Czech)
            report_.element(QStringLiteral("QRImage4"))->enabled = page == 1;
        // Runs for every page after the barcode switch, with the row that starts the page.
        QuickRepStartPage(current);
    };
}

void BillForm::buildTitle() {
    const bool czech = language_ == Language::Czech;
    const double width = report_.bandWidthMm();
    // Czech puts the heading in a Title band, which prints once; the other languages use a
    // PageHeader. Height is 59.0 mm in German and 57.7 otherwise.
    Band& b = report_.band(czech ? Band::Title : Band::PageHeader, QStringLiteral("QRBand1"),
                           language_ == Language::German ? 59.0 : 57.7);
    const auto right = Qt::AlignRight | Qt::AlignTop;
    // The establishment's lines end short of the code text and, for the two
    // top lines that stand beside it, short of the barcode picture.
    const QRectF codeText = czech ? QRectF(108.5, 10.8, 41.5, 5) : QRectF(105.8, 12.2, 44.2, 5);
    const double beside = codeText.left() - 1;
    // barcodeBox is measured from the paper edge, and report_.left turns it into band coordinates;
    // the extra 1 mm is the gap.
    const double besideBarcode = barcodeBox(language_).left() - report_.left - 1;
    b.add(label(QStringLiteral("QRLabel15"), {0, 1.6, std::min(106.1, besideBarcode), 6}, tahoma(12, true)));
    b.add(label(QStringLiteral("QRLabel24"), {0, 6.9, std::min(beside, besideBarcode), 4}, tahoma(8)));
    b.add(label(QStringLiteral("QRLabel16"), {0, 10.8, beside, 5}, tahoma(10)));
    b.add(label(QStringLiteral("QRLabel17"), {0, 14.8, beside, 5}, tahoma(10)));
    b.add(label(QStringLiteral("QRLabel18"), {0, 20.1, beside, 5}, tahoma(10)));
    b.add(label(QStringLiteral("QRLabel19"), {0, 24.1, beside, 4}, tahoma(8)));
    // The code text has a different name per language; QuickRepBeforePrint looks up the same name.
    b.add(label(czech ? QStringLiteral("QRLabel28") : QStringLiteral("QRLabel1"), codeText, tahoma(10)));
    if (czech) {
        // Hidden and empty until setWatermark(true).
        Element w = image(QStringLiteral("QRImage2"), {4.0, 19.8, 132.3, 34.4});
        w.behind = true;
        w.enabled = false;
        b.add(std::move(w));
    }
    b.add(label(QStringLiteral("QRLabel2"), {0, 31.2, width, 9}, tahoma(20, true), {}, right));
    b.add(label(QStringLiteral("QRLabel8"), {0, 38.9, width, 6}, tahoma(12, true, true), {}, right));
    b.add(label(QStringLiteral("QRLabel4"), {0, 45.2, width, 5}, tahoma(10), {}, right));
    b.add(label(QStringLiteral("QRLabel20"), {0, 49.2, width, 5}, tahoma(10, true, true), {}, right));
    const Texts t = textsOf(language_);
    b.beforePrint = [this, t](const Row& row) {
        // Only HOTEL rows add the room: pokoj "12" makes "Clearance of room 12".
        const QString suffix = row.value(QStringLiteral("modul")).toString() == QStringLiteral("HOTEL")
                                   ? u' ' + row.value(QStringLiteral("pokoj")).toString()
                                   : QString();
        Element* title = report_.element(QStringLiteral("QRLabel2"));
        // Tag below 1 prints the bill title at 20 pt in 9 mm. Otherwise the permit title grows to
        // 40 pt in 17 mm and the three lines under it are hidden.
        const bool bill = Tag < 1;
        title->text = bill ? t.title + suffix : t.permitTitle;
        title->font.setPointSizeF(bill ? 20 : 40);
        title->mm.setHeight(bill ? 9 : 17);
        for (const char* name : {"QRLabel8", "QRLabel4", "QRLabel20"})
            report_.element(QLatin1String(name))->enabled = bill;
        // The title band itself always prints.
        return true;
    };
}

void BillForm::buildGroups() {
    const bool czech = language_ == Language::Czech;
    const Texts t = textsOf(language_);
    Band& header = report_.band(Band::GroupHeader, QStringLiteral("QRGroup1"), czech ? 6.3 : 5.3);
    Element& caption = header.add(label(QStringLiteral("QRLabel3"), {5.3, 1.1, 100, 5}, tahoma(10, true)));
    // caption is held by reference, so the hook relies on the element keeping its address while
    // later elements are added to the band.
    header.beforePrint = [this, t, &caption](const Row& row) {
        // Permit runs skip every group header.
        if (Tag >= 1)
            return false;
        const int i = typeIndex(row.value(QStringLiteral("typ")).toString());
        caption.text = i >= 0 ? t.headers[i] : t.otherHeader;
        return !isKemp(row);
    };

    Band& detail = report_.band(Band::Detail, QStringLiteral("QRBand2"), 3.7);
    // Text start and amount end shift per language.
    const double textStart = czech ? 26.7 : (language_ == Language::English ? 25.4 : 22.8);
    const double amountEnd = czech ? 143.4 : (language_ == Language::English ? 138.1 : 136.8);
    const double amountWidth = 24; // "99999999.99 Kč"
    // The English and German date starts at the band's edge, as the Czech
    // one does: from 9.8 (8.5) mm it had no room before the text. A date with
    // a time of day is set smaller to fit.
    Element& dateElement = detail.add(field(
        QStringLiteral("QRDBText1"), czech ? QRectF(0, 0, 20.9, 3.7) : QRectF(0, 0, textStart - 1, 3.7),
        tahoma(8),
        [](const Row& row) {
            // A missing or unreadable datum prints a blank.
            const QDateTime when = row.value(QStringLiteral("datum")).toDateTime();
            if (!when.isValid())
                return QString();
            QString text = formats::shortDate(when.date());
            // A time of exactly 00:00 counts as a bare date.
            if (when.time() != QTime(0, 0))
                text += u' ' + formats::timeOfDay(when.time());
            return text;
        },
        (czech ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop));
    // The text ends short of the widest amount.
    detail.add(field(QStringLiteral("QRDBText2"),
                     {textStart, 0, std::min(96.6, amountEnd - amountWidth - 1 - textStart), 3.7}, tahoma(8),
                     [](const Row& row) { return row.value(QStringLiteral("text")).toString(); }));
    // The amount spans amountEnd - 24 to amountEnd. The text before it is cut to end 1 mm short:
    // in Czech min(96.6, 143.4 - 24 - 1 - 26.7) = 91.7, so it ends at 118.4 mm.
    detail.add(field(
        QStringLiteral("QRDBText3"), {amountEnd - amountWidth, 0, amountWidth, 3.7}, tahoma(8),
        [](const Row& row) {
            // A missing or non-numeric celkem reads as 0.
            return formats::formatFloat(QStringLiteral("####0.00 Kč"),
                                        row.value(QStringLiteral("celkem")).toDouble());
        },
        Qt::AlignRight | Qt::AlignTop));
    // Bill rows always print in bill runs; for KEMP rows only the date is left out.
    detail.beforePrint = [this, &dateElement](const Row& row) {
        if (Tag >= 1)
            return false;
        dateElement.enabled = !isKemp(row);
        return true;
    };

    Band& footer = report_.band(Band::GroupFooter, QStringLiteral("QRBand3"), 6.1);
    Element& footerCaption =
        footer.add(label(QStringLiteral("QRLabel5"), {5.3, 0.3, 100, 5}, tahoma(10, true)));
    // Czech totals end at the band's right edge, the others at 142.4 mm.
    const double end = czech ? report_.bandWidthMm() : 142.4;
    footer.add(sum(
        QStringLiteral("QRExpr1"), {end - 50, 0.3, 50, 5}, tahoma(10, true),
        [](const Row& row) { return num(row, "celkem"); }, Element::Group));
    // Mirrors the group header: same caption choice, same skipping for permits and KEMP rows.
    footer.beforePrint = [this, t, &footerCaption](const Row& row) {
        if (Tag >= 1)
            return false;
        const int i = typeIndex(row.value(QStringLiteral("typ")).toString());
        footerCaption.text = i >= 0 ? t.footers[i] : t.otherFooter;
        return !isKemp(row);
    };
}

void BillForm::buildSummary() {
    const bool czech = language_ == Language::Czech;
    const Texts t = textsOf(language_);
    const double width = report_.bandWidthMm();
    const auto right = Qt::AlignRight | Qt::AlignTop;
    Band& b = report_.band(Band::Summary, QStringLiteral("QRBand4"), czech ? 61.9 : 41.5);
    // The whole summary is left out of permit runs.
    b.beforePrint = [this](const Row&) { return Tag < 1; };
    const double top = czech ? 0.8 : 3.4;
    b.add(label(QStringLiteral("QRLabel6"), {5.3, top, 40, 5}, tahoma(10, true), t.total));
    b.add(label(QStringLiteral("QRLabel25"), czech ? QRectF(29.4, top, 80.7, 5) : QRectF(22.8, top, 80.7, 5),
                tahoma(10, true), {}, Qt::AlignHCenter | Qt::AlignTop));
    const double totalEnd = czech ? width : 142.4;
    Element& total = b.add(sum(
        QStringLiteral("QRExpr2"), {totalEnd - 50, top, 50, 5}, tahoma(10, true),
        [](const Row& row) { return num(row, "celkem"); }, Element::Whole));
    // finish gets the summed celkem and a row: a sum of 1500 with zaloha 500 prints 1000.
    if (czech) // the Czech total is what is left to pay
        total.finish = [](double s, const Row& row) { return s - num(row, "zaloha"); };
    // Starts empty; setText can fill it.
    b.add(label(QStringLiteral("cizi"), czech ? QRectF(0, 6.1, width, 5) : QRectF(141.9 - 80, 8.7, 80, 5),
                tahoma(10, true), {}, right));
    if (czech) {
        Element w = image(QStringLiteral("QRImage3"), {9.3, 9.3, 132.3, 34.4});
        w.behind = true;
        w.enabled = false;
        b.add(std::move(w));
    }
    // Signature line: Czech has a fixed width, while English and German run from 92.9 or 95.5 mm
    // to the band's edge.
    b.add(line(QStringLiteral("QRShape1"),
               czech ? QRectF(92.9, 25.1, 56.9, 3.4)
                     : QRectF(language_ == Language::English ? 92.9 : 95.5, 29.1,
                              width - (language_ == Language::English ? 92.9 : 95.5), 3.4)));
    if (czech) {
        b.add(label(QStringLiteral("QRLabel9"), {0, 27.3, width, 4}, tahoma(8), t.signature, right));
        b.add(label(QStringLiteral("QRLabel1"), {1.3, 27.8, 50, 5}, tahoma(10),
                    QStringLiteral("Rekapitulace DPH")));
        // One recapitulation row; dph and vat are null for the row that has no VAT column.
        struct Line {
            const char *caption, *base, *dph, *vat;
            double top;
            QString text;
            std::function<double(const Row&)> baseOf, vatOf;
        };
        // Bases are totals minus their tax: celkem_23 123 with dan_23 23 gives a base of 100. The
        // third row sums celkem_0 as it stands.
        const Line lines[] = {
            {"QRLabel10", "QRExpr3", "QRLabel13", "QRExpr4", 33.1, QStringLiteral("Základ DPH snížené:"),
             [](const Row& r) { return num(r, "celkem_5") - num(r, "dan_5"); },
             [](const Row& r) { return num(r, "dan_5"); }},
            {"QRLabel12", "QRExpr5", "QRLabel14", "QRExpr6", 38.4, QStringLiteral("Základ DPH základní:"),
             [](const Row& r) { return num(r, "celkem_23") - num(r, "dan_23"); },
             [](const Row& r) { return num(r, "dan_23"); }},
            {"QRLabel26", "QRExpr7", nullptr, nullptr, 43.7, QStringLiteral("Základ bez DPH:"),
             [](const Row& r) { return num(r, "celkem_0"); }, nullptr}};
        // The captions keep their place (set a little smaller where they do
        // not fit); the amounts' columns are wider than drawn, for eight
        // digits, and "DPH:" and the VAT follow them with a gap.
        for (const Line& l : lines) {
            b.add(label(QLatin1String(l.caption), {0, l.top, 36.0, 5}, tahoma(10), l.text, right));
            b.add(sum(QLatin1String(l.base), {37.0, l.top + 0.6, 26.0, 5}, tahoma(8, true), l.baseOf,
                      Element::Whole));
            // Only the rows with a VAT column get "DPH:" and the VAT sum.
            if (l.dph) {
                b.add(label(QLatin1String(l.dph), {64.5, l.top, 9.3, 5}, tahoma(10), QStringLiteral("DPH:"),
                            right));
                b.add(sum(QLatin1String(l.vat), {75.0, l.top + 0.6, 26.0, 5}, tahoma(8, true), l.vatOf,
                          Element::Whole));
            }
        }
        // Text is written in QuickRepBeforePrint.
        b.add(label(QStringLiteral("QRSysData1"), {0, 48.4, 120, 4}, tahoma(8, true)));
        // Exists only on the Czech form, which is why QuickRepBeforePrint looks for it before
        // enabling it.
        b.add(label(QStringLiteral("QRLabel27"), {0, 51.6, 120, 4}, tahoma(8, true)));
        b.add(label(QStringLiteral("QRLabel11"), {0, 56.1, width, 5},
                    font(QStringLiteral("Times New Roman"), 12, false, true), t.thanks, right));
    } else {
        // English and German put the print date and the signature caption side by side under the
        // line.
        const bool english = language_ == Language::English;
        b.add(label(QStringLiteral("QRSysData1"), {english ? 93.1 : 95.8, english ? 31.0 : 31.8, 30, 4},
                    tahoma(8)));
        b.add(label(QStringLiteral("QRLabel10"), {english ? 128.9 : 123.0, english ? 31.0 : 31.8, 40, 4},
                    tahoma(8), t.signature));
        b.add(label(QStringLiteral("QRLabel11"), {0, 36.2, width, 5},
                    font(QStringLiteral("Times New Roman"), 12, false, true), t.thanks, right));
    }
    // Page footer height is 4.8 mm in Czech, 5.0 in English and 6.3 in German.
    Band& footer = report_.band(Band::PageFooter, QStringLiteral("QRBand5"),
                                czech ? 4.8 : (language_ == Language::English ? 5.0 : 6.3));
    footer.add(label(
        QStringLiteral("QRLabel7"),
        czech ? QRectF(0, 0.5, width, 4)
              : QRectF(107.2, language_ == Language::English ? 1.9 : 3.2, 210 - 5 - report_.left - 107.2, 4),
        tahoma(7), t.notice, czech ? Qt::AlignRight | Qt::AlignTop : Qt::AlignLeft | Qt::AlignTop));
}

// Elements placed on the page rather than in a band; the page hooks switch the barcode and the
// plate group on and off.
void BillForm::buildPage() {
    const bool czech = language_ == Language::Czech;
    Element logo = image(QStringLiteral("QRImage1"),
                         {11.9, czech || language_ == Language::English ? 9.3 : 10.6, 30.7, 74.3});
    // The logo file is loaded later, in QuickRepBeforePrint.
    logo.imageCentred = true;
    report_.pageElement(std::move(logo));
    report_.pageElement(image(QStringLiteral("QRImage4"), barcodeBox(language_)));
    // The period stays empty here and shows only with the plate.
    Element period = label(QStringLiteral("QRLabel23"), {83.3, 0, 110.1, 13.0}, tahoma(25, true), {},
                           Qt::AlignRight | Qt::AlignVCenter);
    period.enabled = false;
    report_.pageElement(std::move(period));
    Element caption = label(QStringLiteral("QRLabel22"), {19.8, 0, czech ? 49.2 : 62.4, 5},
                            czech ? tahoma(10) : report_.defaultFont);
    caption.enabled = false;
    report_.pageElement(std::move(caption));
    Element plate =
        label(QStringLiteral("QRLabel21"), {18.5, 0, 176.2, 45.0}, tahoma(100, true), {}, Qt::AlignCenter);
    plate.frame = true;
    plate.enabled = false;
    report_.pageElement(std::move(plate));
}

// Each run starts over: the logo is replaced only when its file exists and decodes, and the plate
// may print again.
void BillForm::QuickRepBeforePrint(const Row& first) {
    if (QFile::exists(logoFile)) {
        const QImage logo(logoFile);
        if (!logo.isNull())
            report_.element(QStringLiteral("QRImage1"))->image = logo;
    }
    povoleniHotovo = false;
    // The day of the printout, as the form's system-date element shows it.
    report_.element(QStringLiteral("QRSysData1"))->text =
        (language_ == Language::Czech ? QStringLiteral("Den zdaň.plnění = den vyúčtování = ") : QString()) +
        formats::shortDate(printedOn);
    // The title hook still hides this line again for permit rows.
    report_.element(QStringLiteral("QRLabel8"))->enabled = true;
    if (Element* receipt = report_.element(QStringLiteral("QRLabel27")))
        receipt->enabled = true;
    // barcodeProblem describes only the latest run.
    barcodeProblem.clear();
    const QString carkod = first.value(QStringLiteral("carkod")).toString();
    Element* codeText = report_.element(language_ == Language::Czech ? QStringLiteral("QRLabel28")
                                                                     : QStringLiteral("QRLabel1"));
    Element* picture = report_.element(QStringLiteral("QRImage4"));
    // A blank carkod prints no barcode and is not a problem.
    if (carkod.trimmed().isEmpty()) {
        codeText->text.clear();
        picture->image = QImage();
        return;
    }
    const std::optional<QString> digits = barcode::prev_ckt(carkod);
    // For example "12a", "-5" or eleven characters; the text is still shown, without bars.
    if (!digits) {
        // The bill is still printed, only without its barcode.
        barcodeProblem =
            QStringLiteral("Čárový kód \"") + carkod +
            QStringLiteral("\" není celé číslo od 0 do 2147483647; účet se tiskne bez čárového kódu.");
        codeText->text = carkod;
        picture->image = QImage();
        return;
    }
    picture->image = barcode::picture(*digits);
    codeText->text = carkod;
}

void BillForm::QuickRepStartPage(const Row& current) {
    Element* plate = report_.element(QStringLiteral("QRLabel21"));
    Element* caption = report_.element(QStringLiteral("QRLabel22"));
    Element* period = report_.element(QStringLiteral("QRLabel23"));
    // Once the plate has printed, every later page hides it.
    if (povoleniHotovo) {
        plate->enabled = caption->enabled = period->enabled = false;
        return;
    }
    const QString regz = current.value(QStringLiteral("regz")).toString();
    // Needs both a regz list and a permit run. Tag picks the list position, so Tag 1 prints the
    // second entry of "AB1,CD2", "CD2".
    if (!regz.isEmpty() && Tag > 0) {
        // 1123 screen pixels to the page: the plate starts 230 of them (60.9 mm)
        // above the bottom edge; the period 40 and the caption 20 pixels above it.
        const double pixel = 297.0 / 1123.0;
        // With 0.2645 mm per pixel the plate's top is 236.2 mm and its height 45.0 mm, so the
        // period sits at 225.6 mm and the caption at 230.9 mm.
        plate->mm.moveTop(297.0 - 230 * pixel);
        plate->mm.setHeight(170 * pixel);
        // Set again on every page that shows a plate, so it is always 100 pt.
        plate->font.setPointSizeF(100);
        plate->text = plateEntry(regz, Tag);
        plate->enabled = caption->enabled = period->enabled = true;
        caption->text = textsOf(language_).permitCaption;
        period->mm.moveTop(plate->mm.top() - 40 * pixel);
        caption->mm.moveTop(plate->mm.top() - 20 * pixel);
        povoleniHotovo = true;
    } else {
        plate->enabled = caption->enabled = period->enabled = false;
        plate->text.clear();
        caption->text.clear();
    }
}

int BillForm::render(QPagedPaintDevice& device, const QList<Row>& rows) {
    // The returned count comes straight from report_; both render paths share the same hooks.
    return report_.render(device, rows);
}

int BillForm::renderPdf(const QString& path, const QList<Row>& rows) {
    return report_.renderPdf(path, rows);
}

} // namespace printing
