// seznam: the report of the list of bills (Tquickreport4).
#include "printing/seznam.h"

#include "core/Formats.h"

#include <QDate>

namespace {

using report::Band;
using report::Element;
using report::field;
using report::label;
using report::line;
using report::num;
using report::Row;
using report::sum;
using report::tahoma;

// Formats the row's bill date as a short date; the group header, the detail line and the group
// footer all use it, so the date looks the same in each.
QString date(const Row& row) {
    return formats::shortDate(row.value(QStringLiteral("datumuctu")).toDate());
}

// Columns of the amounts: field, right end in mm. Each is wide enough for a
// sum of eight digits in bold and keeps a millimetre from the next; the last
// ends inside the frame of the column titles.
struct Amount {
    const char* field;
    double right;
};
// The right ends are 18.5 mm apart, so each column spans 17.5 mm and leaves a 1 mm gap: "celkem"
// covers 78.5 to 96.0, and "celkem_0" starts at 97.0.
constexpr double kAmountWidth = 17.5;
const Amount kAmounts[] = {{"celkem", 96.0},  {"celkem_0", 114.5}, {"z_23", 133.0},
                           {"dan_23", 151.5}, {"z_5", 170.0},      {"dan_5", 188.5}};

} // namespace

// Returns an empty note when the four foreign amounts add up to zero. Otherwise the loop goes
// through dollar, euro, pound and franc, and each nonzero amount overwrites the note, so the last
// one in that order wins: a row with 10 dollars and 40 euros gives "(40 €)".
QString currencyNote(const Row& row) {
    if (num(row, "dolar") + num(row, "frank") + num(row, "libra") + num(row, "euro") == 0)
        return QString();
    QString note;
    for (auto [f, suffix] : {std::pair{"dolar", " $)"}, std::pair{"euro", " €)"}, std::pair{"libra", " Lb)"},
                             std::pair{"frank", " Sf)"}})
        if (num(row, f) != 0)
            note = u'(' + formats::sqlNumber(num(row, f)) + QString::fromUtf8(suffix);
    return note;
}

Tquickreport4::Tquickreport4(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("quickreport4"));
    report.top = report.bottom = report.left = report.right = 10;
    report.groupField = QStringLiteral("datumuctu");
    report.printWhenEmpty = true;
    // The band width lets the title, the date of printing, the title frame and the footer text all
    // span the full printable width.
    const double width = report.bandWidthMm();
    const auto right = Qt::AlignRight | Qt::AlignTop;

    Band& header = report.band(Band::PageHeader, QStringLiteral("QRBand1"), 27);
    header.add(label(QStringLiteral("QRLabel1"), {0, 0, width, 9}, tahoma(20, true),
                     QStringLiteral("Seznam vydaných vyúčtování"), Qt::AlignHCenter | Qt::AlignTop));
    // Left blank here; beforeRun fills it at each run.
    header.add(label(QStringLiteral("QRSysData1"), {width - 45, 0, 45, 5}, tahoma(8), {}, right));
    header.add(label(QStringLiteral("QRLabelOd"), {0, 11, 60, 5}, tahoma(9)));
    header.add(label(QStringLiteral("QRLabelDo"), {60, 11, 60, 5}, tahoma(9)));
    // The framed label sits 18 mm down and is 6 mm high, so the column titles placed at 19 mm with
    // a height of 5 mm fall inside it.
    Element frame = label(QStringLiteral("QRShape1"), {0, 18, width, 6}, tahoma(8));
    frame.frame = true;
    header.add(std::move(frame));
    header.add(label(QStringLiteral("title"), {1, 19, 11, 5}, tahoma(8, true), QStringLiteral("Dokl.")));
    header.add(label(QStringLiteral("title"), {13, 19, 33, 5}, tahoma(8, true), QStringLiteral("Pro")));
    const QString amountTitles[] = {QStringLiteral("Celkem"),      QStringLiteral("Osvob."),
                                    QStringLiteral("Základní s."), QStringLiteral("DPH"),
                                    QStringLiteral("Snížená s."),  QStringLiteral("DPH")};
    // Each title is placed from the same kAmounts entry as its column, so it lines up
    // right-aligned over the amounts below it.
    for (int i = 0; i < 6; ++i)
        header.add(label(QStringLiteral("title"), {kAmounts[i].right - kAmountWidth, 19, kAmountWidth, 5},
                         tahoma(8, true), amountTitles[i], right));

    Band& groupHeader = report.band(Band::GroupHeader, QStringLiteral("QRGroup1"), 5);
    groupHeader.add(field(QStringLiteral("QRDBTextDate"), {0, 0.5, 30, 4}, tahoma(8, true), date));

    Band& detail = report.band(Band::Detail, QStringLiteral("QRBand2"), 4);
    const QFont small = tahoma(7);
    detail.add(field(QStringLiteral("QRDBText1"), {1, 0, 11, 4}, small,
                     [](const Row& r) { return r.value(QStringLiteral("cuctu")).toString().right(6); }));
    Element guest = field(QStringLiteral("QRDBText2"), {13, 0, 33, 4}, small,
                          [](const Row& r) { return r.value(QStringLiteral("kdo")).toString(); });
    // With shrinking off, the font stays at 7 points and the name is cut to fit its 33 mm.
    guest.shrinkToFit = false;
    guest.elide = Qt::ElideRight; // a long name is cut short: the list is read by its amounts
    detail.add(std::move(guest));
    // The foreign-currency note fills the gap between the guest name, which ends at 46 mm, and the
    // date column, which starts at 63.5 mm.
    detail.add(field(QStringLiteral("cizi"), {47, 0, 15.5, 4}, small, currencyNote));
    detail.add(field(QStringLiteral("QRDBText3"), {63.5, 0, 14, 4}, small, date));
    for (const Amount& a : kAmounts)
        detail.add(field(
            QLatin1String(a.field), {a.right - kAmountWidth, 0, kAmountWidth, 4}, small,
            [f = a.field](const Row& r) {
                // The ".00" pattern always prints two decimals, so the column's figures line up on
                // the decimal point.
                return formats::formatFloat(QStringLiteral("######.00"), num(r, f));
            },
            right));

    // The day footer and the report summary are built alike. They differ only in their first
    // element and in the sum scope: Group totals each date, and Whole totals the entire report.
    for (auto [kind, name, scope] : {std::tuple{Band::GroupFooter, "QRBand3", Element::Group},
                                     std::tuple{Band::Summary, "QRBand4", Element::Whole}}) {
        Band& b = report.band(kind, QLatin1String(name), 6);
        if (kind == Band::GroupFooter)
            b.add(field(QStringLiteral("QRDBTextFooterDate"), {1, 1, 30, 4}, tahoma(8, true), date));
        else
            b.add(label(QStringLiteral("QRLabelTotal"), {1, 1, 30, 4}, tahoma(8, true),
                        QStringLiteral("Celkem")));
        // Every day's sums and the period's have their rule over the amounts.
        const double from = kAmounts[0].right - kAmountWidth;
        // The rule runs from 78.5 mm to 188.5 mm, which is 110 mm, over all six amount columns.
        b.add(line(QStringLiteral("line"), {from, 0, kAmounts[5].right - from, 1}));
        for (const Amount& a : kAmounts)
            b.add(sum(
                QLatin1String(a.field), {a.right - kAmountWidth, 1, kAmountWidth, 4}, tahoma(7, true),
                [f = a.field](const Row& r) { return num(r, f); }, scope,
                a.field == std::string("celkem") ? QStringLiteral("########.##")
                                                 : QStringLiteral("########.00"),
                right));
    }
    Band& footer = report.band(Band::PageFooter, QStringLiteral("QRBand5"), 4);
    footer.add(label(QStringLiteral("QRLabel7"), {0, 0, width, 4}, tahoma(7),
                     QStringLiteral("Seznam vystavil program Noclex."), right));
    // The date is set when the report runs, not here, so a printedOn assigned after construction
    // still appears; the row is not used.
    report.beforeRun = [this](const Row&) {
        report.element(QStringLiteral("QRSysData1"))->text =
            QStringLiteral("Ze dne: ") + formats::shortDate(printedOn);
    };
}

// Overwrites both header labels; the text stays until the next call, because the report lives as
// long as the widget.
void Tquickreport4::setPeriod(const QString& from, const QString& to) {
    report.element(QStringLiteral("QRLabelOd"))->text = QStringLiteral("Od data: ") + from;
    report.element(QStringLiteral("QRLabelDo"))->text = QStringLiteral("Do data: ") + to;
}
