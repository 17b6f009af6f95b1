#include "printing/seznam.h"

#include "core/Formats.h"

#include <QDate>
#include <QFontDatabase>

namespace {

using report::Band;
using report::Element;
using report::Row;

QFont tahoma(double points, bool bold = false) {
    QFont f(QFontDatabase::hasFamily(QStringLiteral("Tahoma")) ? QStringLiteral("Tahoma") : QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

Element label(const QString& name, QRectF mm, const QFont& f, const QString& text = {},
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop) {
    Element e;
    e.name = name;
    e.mm = mm;
    e.font = f;
    e.text = text;
    e.align = align;
    return e;
}

Element field(const QString& name, QRectF mm, const QFont& f, std::function<QString(const Row&)> text,
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop) {
    Element e = label(name, mm, f, {}, align);
    e.kind = Element::Field;
    e.field = std::move(text);
    return e;
}

double num(const Row& row, const char* f) {
    return row.value(QLatin1String(f)).toDouble();
}

QString date(const Row& row) {
    return row.value(QStringLiteral("datumuctu")).toDate().toString(QStringLiteral("dd.MM.yyyy"));
}

// Columns of the amounts: field, right end in mm.
struct Amount {
    const char* field;
    double right;
};
const Amount kAmounts[] = {{"celkem", 112}, {"celkem_0", 128}, {"z_23", 145}, {"dan_23", 159}, {"z_5", 176}, {"dan_5", 190}};

} // namespace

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
    const double width = report.bandWidthMm();
    const auto right = Qt::AlignRight | Qt::AlignTop;

    Band& header = report.band(Band::PageHeader, QStringLiteral("QRBand1"), 27);
    header.add(label(QStringLiteral("QRLabel1"), {0, 0, width, 9}, tahoma(20, true),
                     QStringLiteral("Seznam vydaných vyúčtování"), Qt::AlignHCenter | Qt::AlignTop));
    header.add(label(QStringLiteral("QRSysData1"), {width - 45, 0, 45, 5}, tahoma(8), {}, right));
    header.add(label(QStringLiteral("QRLabelOd"), {0, 11, 60, 5}, tahoma(9)));
    header.add(label(QStringLiteral("QRLabelDo"), {60, 11, 60, 5}, tahoma(9)));
    Element frame = label(QStringLiteral("QRShape1"), {0, 18, width, 6}, tahoma(8));
    frame.frame = true;
    header.add(std::move(frame));
    const std::pair<QString, QRectF> titles[] = {
        {QStringLiteral("Dokl."), {1, 19, 14, 5}},       {QStringLiteral("Pro"), {16, 19, 40, 5}},
        {QStringLiteral("Celkem"), {94, 19, 18, 5}},     {QStringLiteral("Osvob."), {114, 19, 14, 5}},
        {QStringLiteral("Základní s."), {128, 19, 17, 5}}, {QStringLiteral("DPH"), {147, 19, 12, 5}},
        {QStringLiteral("Snížená s."), {159, 19, 17, 5}},  {QStringLiteral("DPH"), {178, 19, 12, 5}}};
    for (const auto& [text, at] : titles)
        header.add(label(QStringLiteral("title"), at, tahoma(8, true), text,
                         at.x() >= 90 ? right : Qt::AlignLeft | Qt::AlignTop));

    Band& groupHeader = report.band(Band::GroupHeader, QStringLiteral("QRGroup1"), 5);
    groupHeader.add(field(QStringLiteral("QRDBTextDate"), {0, 0.5, 30, 4}, tahoma(8, true), date));

    Band& detail = report.band(Band::Detail, QStringLiteral("QRBand2"), 4);
    const QFont small = tahoma(7);
    detail.add(field(QStringLiteral("QRDBText1"), {1, 0, 14, 4}, small,
                     [](const Row& r) { return r.value(QStringLiteral("cuctu")).toString().right(6); }));
    detail.add(field(QStringLiteral("QRDBText2"), {16, 0, 39, 4}, small,
                     [](const Row& r) { return r.value(QStringLiteral("kdo")).toString(); }));
    detail.add(field(QStringLiteral("cizi"), {56, 0, 16, 4}, small, currencyNote));
    detail.add(field(QStringLiteral("QRDBText3"), {73, 0, 18, 4}, small, date));
    for (const Amount& a : kAmounts)
        detail.add(field(QLatin1String(a.field), {a.right - 16, 0, 16, 4}, small,
                         [f = a.field](const Row& r) { return formats::formatFloat(QStringLiteral("######.00"), num(r, f)); },
                         right));

    for (auto [kind, name, scope] : {std::tuple{Band::GroupFooter, "QRBand3", Element::Group},
                                     std::tuple{Band::Summary, "QRBand4", Element::Whole}}) {
        Band& b = report.band(kind, QLatin1String(name), 6);
        if (kind == Band::GroupFooter)
            b.add(field(QStringLiteral("QRDBTextFooterDate"), {1, 1, 30, 4}, tahoma(8, true), date));
        else
            b.add(label(QStringLiteral("QRLabelTotal"), {1, 1, 30, 4}, tahoma(8, true), QStringLiteral("Celkem")));
        Element line = label(QStringLiteral("line"), {92, 0, width - 92, 1}, small);
        line.kind = Element::Line;
        b.add(std::move(line));
        for (const Amount& a : kAmounts) {
            Element sum = label(QLatin1String(a.field), {a.right - 17, 1, 17, 4}, tahoma(7, true), {}, right);
            sum.kind = Element::Sum;
            sum.scope = scope;
            sum.mask = a.field == std::string("celkem") ? QStringLiteral("########.##") : QStringLiteral("########.00");
            sum.amount = [f = a.field](const Row& r) { return num(r, f); };
            b.add(std::move(sum));
        }
    }
    Band& footer = report.band(Band::PageFooter, QStringLiteral("QRBand5"), 4);
    footer.add(label(QStringLiteral("QRLabel7"), {0, 0, width, 4}, tahoma(7), QStringLiteral("Seznam vystavil program Noclex."), right));
    report.beforeRun = [this](const Row&) {
        report.element(QStringLiteral("QRSysData1"))->text =
            QStringLiteral("Ze dne: ") + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    };
}

void Tquickreport4::setPeriod(const QString& from, const QString& to) {
    report.element(QStringLiteral("QRLabelOd"))->text = QStringLiteral("Od data: ") + from;
    report.element(QStringLiteral("QRLabelDo"))->text = QStringLiteral("Do data: ") + to;
}
