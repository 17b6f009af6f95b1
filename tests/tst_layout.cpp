// The layout of every printout: each report is rendered to PDF with the
// engine recording what it drew where, and a page is accepted only when no
// text stands on another text, a picture or a rule, no text leaves its box
// or the printable part of the paper, and the header and footer stand where
// the form puts them on every page. The cases push the layout: the three
// languages, long names and texts, amounts of seven and eight digits, dates
// with a time of day, many pages, camp-site bills, preliminary bills, the
// longest plates, the list of a month with its largest sums.
#include "printing/BillForm.h"
#include "printing/seznam.h"

#include <QDir>
#include <QFile>
#include <QPdfWriter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using printing::BillForm;
using printing::Language;
using report::Drawn;
using report::PageRecord;
using report::Row;

namespace {

// What a printer can reach: the paper less the usual hardware margin.
const QRectF kPrintable(5, 5, 200, 287);
constexpr double kSlack = 0.05;   // mm of rounding allowed at a box's edge
constexpr double kOverhang = 0.3; // mm a glyph may stand out of the line it is set on
constexpr double kGap = 0.5;      // mm that must part two texts on one line
constexpr double kTouch = 0.2;    // mm of vertical overlap of two lines' ink that still reads
constexpr double kSmallest = 5.0; // pt: no text is shrunk below this

bool isText(const Drawn& d) {
    return d.kind != report::Element::Image && d.kind != report::Element::Line && !d.text.isEmpty();
}
bool isFrame(const Drawn& d) {
    return d.frame && d.text.isEmpty();
}
QString describe(const Drawn& d) {
    const QRectF& r = isText(d) ? d.ink : d.used;
    return QStringLiteral("%1%2 \"%3\" [%4..%5 x %6..%7]")
        .arg(d.band.isEmpty() ? QString() : d.band + u'/', d.name, d.text.left(30))
        .arg(r.left(), 0, 'f', 1)
        .arg(r.right(), 0, 'f', 1)
        .arg(r.top(), 0, 'f', 1)
        .arg(r.bottom(), 0, 'f', 1);
}
double overlap(double a0, double a1, double b0, double b1) {
    return std::min(a1, b1) - std::max(a0, b0);
}

// Where the form says its page header (or title) and footer stand.
struct Frame {
    QString header;         // band name, "" when there is none
    bool headerOnEveryPage; // a page header; a title band stands on page 1 only
    QString footer;
};

// Every fault of the recorded pages, one line each; empty when the layout
// holds.
QStringList layoutProblems(report::Report& form, const QList<PageRecord>& pages, const Frame& frame) {
    QStringList problems;
    const report::Band* header = frame.header.isEmpty() ? nullptr : form.bandNamed(frame.header);
    const report::Band* footer = form.bandNamed(frame.footer);
    const double footerTop = 297.0 - form.bottom - footer->heightMm;
    for (int p = 0; p < pages.size(); ++p) {
        const PageRecord& page = pages[p];
        const QString at = QStringLiteral("page %1: ").arg(p + 1);
        // The header and the footer where the form puts them.
        auto standsWhereTheFormSays = [&](const report::Band* band, double top, bool expected) {
            bool seen = false;
            for (const Drawn& d : page) {
                if (d.band != band->name)
                    continue;
                seen = true;
                bool placed = false;
                for (const auto& e : band->elements)
                    placed |= e->name == d.name && std::abs(d.box.top() - (top + e->mm.top())) < 0.01 &&
                              std::abs(d.box.left() - (form.left + e->mm.left())) < 0.01;
                if (!placed)
                    problems << at + describe(d) + QStringLiteral(" is not where its band puts it");
            }
            if (seen != expected)
                problems << at + band->name +
                                (expected ? QStringLiteral(" missing") : QStringLiteral(" printed"));
        };
        if (header)
            standsWhereTheFormSays(header, form.top, frame.headerOnEveryPage || p == 0);
        standsWhereTheFormSays(footer, footerTop, true);

        for (const Drawn& d : page) {
            if (!isText(d))
                continue;
            if (d.points < kSmallest)
                problems << at + describe(d) + QStringLiteral(" drawn at %1 pt").arg(d.points, 0, 'f', 1);
            // Inside its own box (a framed text inside the frame's line), and on
            // the printable part of the paper.
            // The line the font takes must lie in the box; the glyphs themselves
            // may stand out of it by their overhang (an italic's, an accent's).
            const QRectF box = d.frame ? d.box.adjusted(0.5, 0.5, -0.5, -0.5) : d.box;
            if (d.used.left() < box.left() - kSlack || d.used.right() > box.right() + kSlack ||
                d.used.top() < box.top() - kSlack || d.used.bottom() > box.bottom() + kSlack ||
                d.ink.left() < box.left() - kOverhang || d.ink.right() > box.right() + kOverhang ||
                d.ink.top() < box.top() - kOverhang || d.ink.bottom() > box.bottom() + kOverhang)
                problems << at + describe(d) +
                                QStringLiteral(" runs out of its box [%1..%2 x %3..%4]")
                                    .arg(box.left(), 0, 'f', 1)
                                    .arg(box.right(), 0, 'f', 1)
                                    .arg(box.top(), 0, 'f', 1)
                                    .arg(box.bottom(), 0, 'f', 1);
            if (!kPrintable.contains(d.ink))
                problems << at + describe(d) + QStringLiteral(" leaves the printable area");
            // Body text stays off the footer band; a page header's off the body.
            if (d.band != footer->name && d.ink.bottom() > footerTop + kSlack)
                problems << at + describe(d) + QStringLiteral(" reaches into the page footer");
            if (header && frame.headerOnEveryPage && !d.band.isEmpty() && d.band != header->name &&
                d.ink.top() < form.top + header->heightMm - kSlack)
                problems << at + describe(d) + QStringLiteral(" reaches into the page header");
        }
        // No text on another text, a picture, a rule or a frame's line.
        for (int i = 0; i < page.size(); ++i) {
            const Drawn& a = page[i];
            if (!isText(a))
                continue;
            for (int j = 0; j < page.size(); ++j) {
                const Drawn& b = page[j];
                if (i == j)
                    continue;
                if (isText(b)) {
                    if (j < i)
                        continue; // each pair once
                    const double across = overlap(a.ink.left(), a.ink.right(), b.ink.left(), b.ink.right());
                    const double down = overlap(a.ink.top(), a.ink.bottom(), b.ink.top(), b.ink.bottom());
                    if (across > -kGap && down > kTouch)
                        problems << at + describe(a) + QStringLiteral(" collides with ") + describe(b);
                } else if (isFrame(b)) {
                    // Wholly inside the frame's line, or wholly outside it.
                    const QRectF inner = b.used.adjusted(0.5, 0.5, -0.5, -0.5);
                    const QRectF outer = b.used.adjusted(-0.5, -0.5, 0.5, 0.5);
                    if (outer.intersects(a.ink) && !inner.contains(a.ink))
                        problems << at + describe(a) + QStringLiteral(" stands on the frame ") + describe(b);
                } else if (!b.behind) {
                    const double across = overlap(a.ink.left(), a.ink.right(), b.used.left(), b.used.right());
                    const double down = overlap(a.ink.top(), a.ink.bottom(), b.used.top(), b.used.bottom());
                    if (across > kSlack && down > kSlack)
                        problems << at + describe(a) + QStringLiteral(" lies under ") + describe(b);
                }
            }
        }
    }
    return problems;
}

// ---- the bill --------------------------------------------------------------

struct Charge {
    QString typ, text;
    double celkem;
    QDateTime datum;
    int rate = 21; // 21, 12 or 0
};

Row chargeRow(const Charge& c, const QString& modul, const QString& kdo, const QString& regz, int zaloha,
              const QString& cislouctu) {
    Row r;
    r[QStringLiteral("typ")] = c.typ;
    r[QStringLiteral("idxpor")] = QString(QChar(u'A' + int(QStringLiteral("UMSRP").indexOf(c.typ))));
    r[QStringLiteral("text")] = c.text;
    r[QStringLiteral("celkem")] = c.celkem;
    r[QStringLiteral("datum")] = c.datum;
    const double vat = c.rate == 0 ? 0 : std::round(c.celkem * c.rate / (100.0 + c.rate) * 100) / 100;
    r[QStringLiteral("celkem_5")] = c.rate == 12 ? c.celkem : 0.0;
    r[QStringLiteral("dan_5")] = c.rate == 12 ? vat : 0.0;
    r[QStringLiteral("celkem_23")] = c.rate == 21 ? c.celkem : 0.0;
    r[QStringLiteral("dan_23")] = c.rate == 21 ? vat : 0.0;
    r[QStringLiteral("celkem_0")] = c.rate == 0 ? c.celkem : 0.0;
    r[QStringLiteral("modul")] = modul;
    r[QStringLiteral("pokoj")] =
        modul == QStringLiteral("HOTEL") ? QStringLiteral("101") : QStringLiteral("K40");
    r[QStringLiteral("zaloha")] = zaloha;
    r[QStringLiteral("kdo")] = kdo;
    r[QStringLiteral("regz")] = regz;
    r[QStringLiteral("carkod")] = QStringLiteral("2147483647");
    r[QStringLiteral("cislouctu")] = cislouctu;
    return r;
}

enum class Scenario {
    Ordinary,
    LongTexts,
    TenThousandOfVat,
    LargeAmounts,
    TimesOfDay,
    ManyPages,
    Camp,
    Preliminary
};

struct Bill {
    QList<Row> rows;
    QString kdo;
    int zaloha = 0;
    QString cislouctu;
    bool longIdentity = false;
};

Bill billOf(Scenario s) {
    Bill b;
    b.kdo = QStringLiteral("Jan Novák");
    b.zaloha = 500;
    b.cislouctu = QStringLiteral("26062001");
    const QDateTime day(QDate(2026, 3, 2), QTime(0, 0));
    QList<Charge> charges{{QStringLiteral("U"), QStringLiteral("Ubytování 3 noci"), 2400, day, 12},
                          {QStringLiteral("M"), QStringLiteral("Místní poplatek"), 250, day, 0},
                          {QStringLiteral("S"), QStringLiteral("Parkování"), 300, day.addDays(1), 21},
                          {QStringLiteral("R"), QStringLiteral("Večeře"), 305, day.addDays(1), 21},
                          {QStringLiteral("P"), QStringLiteral("Pohlednice"), 45, day.addDays(1), 21}};
    QString modul = QStringLiteral("HOTEL");
    switch (s) {
    case Scenario::Ordinary:
        break;
    case Scenario::LongTexts:
        // Names and texts as long as the tables hold them (50 characters).
        b.kdo = QStringLiteral("Maximilián Ferdinand Šťastný-Wolkenstein z Orlíku");
        b.longIdentity = true;
        charges[0].text = QStringLiteral("UBYTOVÁNÍ V APARTMÁNU S VÝHLEDEM NA NÁMĚSTÍ A SNÍDA");
        charges[3].text = QStringLiteral("Večeře: svíčková na smetaně, knedlík, 2× Plzeň 0,5");
        charges[4].text = QStringLiteral("Wellness WWW – masáž, sauna, whirlpool, MMMMMMMMMM");
        break;
    case Scenario::TenThousandOfVat:
        // VAT just over 10 000 Kč and bases just over 100 000 Kč.
        charges[0].celkem = 112345.60;
        charges[3].celkem = 125000.00;
        charges[4].celkem = 121000.00;
        break;
    case Scenario::LargeAmounts:
        // Seven- and eight-digit amounts; VAT above 10 000 Kč, bases above
        // 100 000 Kč at every rate.
        b.zaloha = 1500000;
        charges[0].celkem = 9876543.21;
        charges[1].celkem = 1234567.89;
        charges[2].celkem = 987654.32;
        charges[3].celkem = 12345678.90;
        charges[4].celkem = 131374.97;
        break;
    case Scenario::TimesOfDay:
        for (int i = 0; i < charges.size(); ++i)
            charges[i].datum = charges[i].datum.addSecs(8 * 3600 + i * 3671 + 59);
        charges[3].datum = QDateTime(QDate(2026, 12, 28), QTime(23, 58, 48));
        break;
    case Scenario::ManyPages:
        for (int i = 0; i < 150; ++i)
            charges << Charge{QStringLiteral("R"), QStringLiteral("Položka restaurace %1").arg(i + 1),
                              10000 + i * 0.37, day.addSecs(i * 600), 21};
        std::stable_sort(charges.begin(), charges.end(), [](const Charge& x, const Charge& y) {
            return QStringLiteral("UMSRP").indexOf(x.typ) < QStringLiteral("UMSRP").indexOf(y.typ);
        });
        break;
    case Scenario::Camp:
        modul = QStringLiteral("KEMP");
        break;
    case Scenario::Preliminary:
        b.cislouctu.clear();
        break;
    }
    for (const Charge& c : charges)
        b.rows << chargeRow(c, modul, b.kdo, QStringLiteral("1A2 3456,2B3 4567,3C4 5678"), b.zaloha,
                            b.cislouctu);
    return b;
}

// The texts the printout puts on the form before a run.
void fillBill(BillForm& form, const Bill& b) {
    const Language l = form.language();
    const bool czech = l == Language::Czech;
    form.setText(QStringLiteral("QRLabel15"),
                 b.longIdentity ? QStringLiteral("Hotel a restaurace U Zlatého kohouta, Telč")
                                : QStringLiteral("Hotel Na Vyhlídce"));
    form.setText(QStringLiteral("QRLabel16"), b.longIdentity
                                                  ? QStringLiteral("Náměstí Zachariáše z Hradce 1258/15a")
                                                  : QStringLiteral("Horní 15"));
    form.setText(QStringLiteral("QRLabel17"), QStringLiteral("588 56 Telč"));
    form.setText(
        QStringLiteral("QRLabel24"),
        b.longIdentity
            ? QStringLiteral(
                  "tel. +420 567 213 444, fax +420 567 213 445 rezervace.hotelu@kohout-telc.example.cz")
            : QStringLiteral("tel. 567 213 444 recepce@example.cz"));
    form.setText(QStringLiteral("QRLabel18"), QStringLiteral("IČO: 26435451 DIČ: CZ26435451"));
    form.setText(
        QStringLiteral("QRLabel19"),
        b.longIdentity
            ? QStringLiteral(
                  "Zapsáno v obchodním rejstříku vedeném Krajským soudem v Brně, oddíl C, vložka 123456")
            : QStringLiteral("Zapsáno v OR u KS v Brně, C 1234"));
    form.setText(QStringLiteral("QRLabel20"), b.kdo);
    const QString advance = l == Language::English  ? QStringLiteral("( - advance: ")
                            : l == Language::German ? QStringLiteral("( - Vorschuss: ")
                                                    : QStringLiteral("( - záloha: ");
    form.setText(QStringLiteral("QRLabel25"), advance + QString::number(b.zaloha) + QStringLiteral(" Kč )"));
    if (czech) {
        const bool numbered = !b.cislouctu.isEmpty();
        form.setText(QStringLiteral("QRLabel8"), numbered ? QStringLiteral("Daňový doklad č: ") + b.cislouctu
                                                          : QStringLiteral("předběžné vyúčtování"));
        form.setRecapitulation(numbered);
        form.setWatermark(!numbered);
        form.setText(QStringLiteral("QRLabel27"),
                     numbered ? QStringLiteral("Přijato pokladnou č.: P") + b.cislouctu : QString());
    } else {
        form.setText(QStringLiteral("QRLabel8"), !b.cislouctu.isEmpty() ? b.cislouctu
                                                 : l == Language::English
                                                     ? QStringLiteral("Preliminary clearance")
                                                     : QStringLiteral("Vorrechnung"));
    }
    form.setText(QStringLiteral("cizi"), QStringLiteral("( 412345.67 EUR)"));
    form.setText(QStringLiteral("QRLabel23"), QStringLiteral("28.12.2026 - 31.12.2026"));
    form.setText(QStringLiteral("QRLabel4"), QStringLiteral("28.12.2026 - 31.12.2026, 3") +
                                                 (czech ? QStringLiteral(" nocí") : QStringLiteral(" n.")));
}

Frame billFrame(Language l) {
    return {QStringLiteral("QRBand1"), l != Language::Czech, QStringLiteral("QRBand5")};
}

QString languageName(Language l) {
    return l == Language::Czech     ? QStringLiteral("Czech")
           : l == Language::English ? QStringLiteral("English")
                                    : QStringLiteral("German");
}

// ---- the list of bills -----------------------------------------------------

QList<Row> monthOfBills(bool largest) {
    QList<Row> rows;
    int number = 26030001;
    for (int day = 1; day <= 31; ++day)
        for (int bill = 0; bill < (day % 4 == 0 ? 4 : 2); ++bill, ++number)
            for (int charge = 0; charge < 2; ++charge) {
                Row r;
                r[QStringLiteral("datumuctu")] = QDate(2026, 3, day);
                r[QStringLiteral("cuctu")] = qlonglong(number);
                r[QStringLiteral("kdo")] =
                    bill == 1 ? QStringLiteral("Maximilián Ferdinand Šťastný-Wolkenstein z Orlíku")
                              : QStringLiteral("Jan Novák");
                // The largest amounts the mask of a charge shows, and sums of
                // eight digits over a day and over the month.
                const double total = largest ? 999999.99 - charge * 0.01 : 1210.0 + day;
                const double exempt = largest ? 999999.98 : 250;
                r[QStringLiteral("celkem")] = total;
                r[QStringLiteral("celkem_0")] = exempt;
                r[QStringLiteral("z_23")] = largest ? 826446.27 : 1000;
                r[QStringLiteral("dan_23")] = largest ? 173553.72 : 210;
                r[QStringLiteral("z_5")] = largest ? 892857.13 : 100;
                r[QStringLiteral("dan_5")] = largest ? 107142.86 : 12;
                r[QStringLiteral("dolar")] = 0.0;
                r[QStringLiteral("frank")] = 0.0;
                r[QStringLiteral("libra")] = 0.0;
                r[QStringLiteral("euro")] = bill == 2 ? 41234.5 : 0.0;
                rows << r;
            }
    return rows;
}

const Frame kListFrame{QStringLiteral("QRBand1"), true, QStringLiteral("QRBand5")};

// The words of a PDF page as pdftotext -bbox-layout places them, in mm.
QList<QPair<QString, QRectF>> pdfWords(const QString& pdf, int page) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
             QString::number(page), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    QList<QPair<QString, QRectF>> words;
    QXmlStreamReader xml(p.readAllStandardOutput());
    const double mm = 25.4 / 72.0;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("word")) {
            const auto a = xml.attributes();
            const QRectF r(QPointF(a.value(QLatin1String("xMin")).toDouble() * mm,
                                   a.value(QLatin1String("yMin")).toDouble() * mm),
                           QPointF(a.value(QLatin1String("xMax")).toDouble() * mm,
                                   a.value(QLatin1String("yMax")).toDouble() * mm));
            words << qMakePair(xml.readElementText(), r);
        }
    }
    return words;
}

} // namespace

Q_DECLARE_METATYPE(Language)
Q_DECLARE_METATYPE(Scenario)

class TestLayout : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    // The PDFs go to a passing folder, or to NOCLEX_LAYOUT_PDFS to be looked at.
    QString pdf(const QString& name) {
        static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9]+"));
        const QString keep = qEnvironmentVariable("NOCLEX_LAYOUT_PDFS");
        return QDir(keep.isEmpty() ? dir_.path() : keep)
            .filePath(QString(name).replace(unsafe, QStringLiteral("_")) + QStringLiteral(".pdf"));
    }
    // Renders and checks; the problems (if any) are the failure's text.
    void verifyLayout(report::Report& form, const QList<Row>& rows, const Frame& frame, int minPages = 1) {
        QList<PageRecord> pages;
        form.record = &pages;
        const int count = form.renderPdf(pdf(QString::fromLatin1(QTest::currentDataTag())), rows);
        form.record = nullptr;
        QCOMPARE(pages.size(), count);
        QVERIFY2(count >= minPages, qPrintable(QString::number(count)));
        const QStringList problems = layoutProblems(form, pages, frame);
        for (const QString& p : problems)
            qInfo().noquote() << p;
        QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("%1 layout faults").arg(problems.size())));
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void bill_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<Scenario>("scenario");
        QTest::addColumn<int>("pages");
        const std::pair<const char*, Scenario> scenarios[] = {{"ordinary", Scenario::Ordinary},
                                                              {"long texts", Scenario::LongTexts},
                                                              {"VAT over 10 000", Scenario::TenThousandOfVat},
                                                              {"large amounts", Scenario::LargeAmounts},
                                                              {"times of day", Scenario::TimesOfDay},
                                                              {"many pages", Scenario::ManyPages},
                                                              {"camp site", Scenario::Camp},
                                                              {"preliminary", Scenario::Preliminary}};
        for (Language l : {Language::Czech, Language::English, Language::German})
            for (const auto& [name, s] : scenarios)
                QTest::addRow("%s, %s", qPrintable(languageName(l)), name)
                    << l << s << (s == Scenario::ManyPages ? 3 : 1);
    }
    void bill() {
        QFETCH(Language, language);
        QFETCH(Scenario, scenario);
        QFETCH(int, pages);
        BillForm form(language);
        const Bill b = billOf(scenario);
        fillBill(form, b);
        verifyLayout(form.report(), b.rows, billFrame(language), pages);
    }

    void permit_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("plate");
        for (Language l : {Language::Czech, Language::English, Language::German}) {
            QTest::addRow("%s, standard plate", qPrintable(languageName(l)))
                << l << QStringLiteral("2B3 4567");
            QTest::addRow("%s, wide digits", qPrintable(languageName(l))) << l << QStringLiteral("8W8 8888");
            // regz holds 30 characters: a first plate and a long second one.
            QTest::addRow("%s, longest plate", qPrintable(languageName(l)))
                << l << QStringLiteral("WWW-MW 8888 DE 123");
        }
    }
    void permit() {
        QFETCH(Language, language);
        QFETCH(QString, plate);
        BillForm form(language);
        Bill b = billOf(Scenario::Ordinary);
        for (Row& r : b.rows)
            r[QStringLiteral("regz")] = QStringLiteral("1A2 3456,") + plate;
        fillBill(form, b);
        form.Tag = 1;
        verifyLayout(form.report(), b.rows, billFrame(language));
    }

    void list_data() {
        QTest::addColumn<bool>("largest");
        QTest::newRow("a month") << false;
        QTest::newRow("a month of the largest sums") << true;
    }
    void list() {
        QFETCH(bool, largest);
        Tquickreport4 list;
        list.setPeriod(QStringLiteral("01.03.2026"), QStringLiteral("31.03.2026"));
        verifyLayout(list.report, monthOfBills(largest), kListFrame, 3);
    }
    void emptyList() {
        Tquickreport4 list;
        list.setPeriod(QStringLiteral("01.01.2026"), QStringLiteral("31.01.2026"));
        QList<PageRecord> pages;
        list.report.record = &pages;
        QCOMPARE(list.report.renderPdf(pdf(QStringLiteral("empty list")), {}), 1);
        const QStringList problems = layoutProblems(list.report, pages, kListFrame);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }

    // The maker's notice in the bill's language on every page; a charge of
    // a type that is none of the five gets a caption of its own, not the one
    // of the group before it.
    void noticeAndCaptions_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<QStringList>("footers");
        QTest::newRow("Czech") << Language::Czech << QStringLiteral("Vyúčtování vystavil program Noclex.")
                               << QStringList{"Ubytování", "Ostatní", "Poplatky"}
                               << QStringList{"Ubytování celkem", "Ostatní celkem", "Poplatky celkem"};
        QTest::newRow("English") << Language::English << QStringLiteral("Bill issued by the Noclex program.")
                                 << QStringList{"Accommodation", "Other", "Charges"}
                                 << QStringList{"Accommodation total", "Other total", "Charges total"};
        QTest::newRow("German") << Language::German << QStringLiteral("Rechnung erstellt mit Noclex.")
                                << QStringList{"Unterkunft", "Sonstiges", "Abgaben"}
                                << QStringList{"Unterkunft Summe", "Sonstiges Summe", "Abgaben Summe"};
    }
    void noticeAndCaptions() {
        QFETCH(Language, language);
        QFETCH(QString, notice);
        QFETCH(QStringList, headers);
        QFETCH(QStringList, footers);
        BillForm form(language);
        Bill b = billOf(Scenario::ManyPages);
        b.rows = b.rows.mid(0, 2); // accommodation and the local fee
        Row other = b.rows[0];
        other[QStringLiteral("typ")] = QStringLiteral("X");
        other[QStringLiteral("text")] = QStringLiteral("Zapůjčení kola");
        b.rows.insert(1, other);
        for (int i = 0; i < 90; ++i)
            b.rows << b.rows[2]; // pages enough to see the notice on each
        fillBill(form, b);
        QList<PageRecord> pages;
        form.report().record = &pages;
        QVERIFY(form.renderPdf(pdf(QStringLiteral("notice ") + QString::fromLatin1(QTest::currentDataTag())),
                               b.rows) >= 2);
        QStringList seenHeaders, seenFooters;
        for (const PageRecord& page : pages) {
            QStringList notices;
            for (const Drawn& d : page) {
                if (d.name == QStringLiteral("QRLabel7"))
                    notices << d.text;
                if (d.name == QStringLiteral("QRLabel3"))
                    seenHeaders << d.text;
                if (d.name == QStringLiteral("QRLabel5"))
                    seenFooters << d.text;
            }
            QCOMPARE(notices, QStringList{notice});
        }
        QCOMPARE(seenHeaders, headers);
        QCOMPARE(seenFooters, footers);
    }

    // In the clerk's preview, at the size it opens in, every day's sums have
    // their rule: one long dark row of the page image for each.
    void ruleLinesInThePreview() {
        Tquickreport4 list;
        list.setPeriod(QStringLiteral("01.03.2026"), QStringLiteral("31.03.2026"));
        const QList<Row> rows = monthOfBills(false);
        QList<PageRecord> pages;
        QPrinter printer(QPrinter::HighResolution);
        QPrintPreviewWidget preview(&printer);
        connect(&preview, &QPrintPreviewWidget::paintRequested, this, [&](QPrinter* p) {
            list.report.record = &pages;
            list.report.render(*p, rows);
            list.report.record = nullptr;
        });
        preview.setViewMode(QPrintPreviewWidget::SinglePageView);
        preview.resize(700, 900);
        preview.show();
        preview.fitInView();
        preview.updatePreview();
        QCoreApplication::processEvents();
        const QImage shot = preview.grab().toImage().convertToFormat(QImage::Format_Grayscale8);
        if (!qEnvironmentVariable("NOCLEX_LAYOUT_PDFS").isEmpty())
            shot.save(
                QDir(qEnvironmentVariable("NOCLEX_LAYOUT_PDFS")).filePath(QStringLiteral("preview.png")));
        QVERIFY(!pages.isEmpty());
        int rules = 0;
        for (const Drawn& d : pages.first())
            rules += d.kind == report::Element::Line;
        QVERIFY2(rules >= 5, qPrintable(QStringLiteral("%1 pages, %2 rules").arg(pages.size()).arg(rules)));
        int seen = 0;
        bool inLine = false;
        for (int y = 0; y < shot.height(); ++y) {
            const uchar* line = shot.constScanLine(y);
            int run = 0, longest = 0, white = 0;
            for (int x = 0; x < shot.width(); ++x) {
                run = line[x] < 128 ? run + 1 : 0;
                longest = std::max(longest, run);
                white += line[x] > 240;
            }
            // A rule is some 300 dots long here, on the white page; the frame
            // of the column titles is longer and the page's shadow is not on
            // the page.
            const bool dark = longest > 200 && longest < 450 && white > 100;
            seen += dark && !inLine;
            inLine = dark;
        }
        QCOMPARE(seen, rules);
    }

    // The engine's record agrees with the PDF: every word pdftotext finds
    // lies on a recorded text of that page, within a third of a millimetre.
    void recordMatchesThePdf() {
        BillForm form(Language::German);
        const Bill b = billOf(Scenario::TimesOfDay);
        fillBill(form, b);
        QList<PageRecord> pages;
        form.report().record = &pages;
        const QString file = pdf(QStringLiteral("cross check"));
        QCOMPARE(form.renderPdf(file, b.rows), 1);
        const auto words = pdfWords(file, 1);
        QVERIFY(words.size() > 40);
        int matched = 0;
        for (const auto& [word, box] : words) {
            bool found = false;
            for (const Drawn& d : pages.first()) {
                if (!isText(d) || !d.text.contains(word))
                    continue;
                // The PDF's word box spans the font's ascent and descent; its
                // horizontal extent must lie on the recorded advance.
                const QRectF line = d.used.adjusted(-0.35, -0.35, 0.35, 0.35);
                if (line.contains(box) || (line.left() <= box.left() && box.right() <= line.right() &&
                                           std::abs(box.center().y() - d.used.center().y()) < 0.6)) {
                    found = true;
                    break;
                }
            }
            matched += found;
            QVERIFY2(found, qPrintable(QStringLiteral("%1 at %2..%3 x %4..%5")
                                           .arg(word)
                                           .arg(box.left(), 0, 'f', 2)
                                           .arg(box.right(), 0, 'f', 2)
                                           .arg(box.top(), 0, 'f', 2)
                                           .arg(box.bottom(), 0, 'f', 2)));
        }
        QCOMPARE(matched, int(words.size()));
    }
};

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
