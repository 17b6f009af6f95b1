/*
 * Lays rows of data out on A4 pages measured in millimetres. A report keeps bands, which own their
 * elements, plus elements placed on the page itself. render prepares the device and one Run, which
 * carries the painter, the scale, the running sums, the current band's name, the page being
 * recorded and caches of font measurements. It then walks the rows, placing title, group header,
 * detail, group footer and summary bands at a cursor; a band that would cross the bottom first
 * closes the page with its footer and opens a new one. drawBand hands each element to drawElement,
 * which draws an image, a rule or a text that may be shrunk or cut short, and records what it drew
 * when recording is on.
 */
#include "printing/Report.h"

#include "core/Formats.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <map>

namespace report {

// The element lives on the heap, so the returned reference stays valid as more elements are added,
// and also when the band itself moves inside the report's vector.
Element& Band::add(Element e) {
    elements.push_back(std::make_unique<Element>(std::move(e)));
    return *elements.back();
}

Report::Report() {
    defaultFont = QFont(QStringLiteral("DejaVu Sans"));
    defaultFont.setPointSizeF(10);
}

// The reference points into a vector, so a later call to band() may move the Band it names;
// references to its elements stay valid because they live on the heap.
Band& Report::band(Band::Kind kind, const QString& name, double heightMm) {
    Band b;
    b.kind = kind;
    b.name = name;
    b.heightMm = heightMm;
    bands_.push_back(std::move(b));
    return bands_.back();
}

Element& Report::pageElement(Element e) {
    pageElements_.push_back(std::make_unique<Element>(std::move(e)));
    return *pageElements_.back();
}

// Page elements are searched before bands, and the first match wins, so for a repeated name the
// page's own element or the earliest band's element is returned; nullptr when none matches.
Element* Report::element(const QString& name) {
    for (auto& e : pageElements_)
        if (e->name == name)
            return e.get();
    for (Band& b : bands_)
        for (auto& e : b.elements)
            if (e->name == name)
                return e.get();
    return nullptr;
}

Band* Report::bandNamed(const QString& name) {
    for (Band& b : bands_)
        if (b.name == name)
            return &b;
    return nullptr;
}

// Holds the state of one render call: the same Run goes to every band and element, so sums and
// measurement caches last across pages.
struct Report::Run {
    QPainter* painter = nullptr;
    double unitsPerMm = 1;
    QHash<const Element*, double> groupSums;
    QHash<const Element*, double> wholeSums;
    QString band;               // the band being drawn; "" for the page's own elements
    PageRecord* page = nullptr; // where the drawn elements go, when recorded
    // Font metrics at the device's resolution, made once per font: making
    // them is what costs, measuring with them is cheap.
    std::map<QString, QFontMetricsF> metrics;
    // A std::map never moves its nodes, so a returned reference stays valid while other fonts are
    // added.
    const QFontMetricsF& metricsOf(const QFont& font) {
        auto it = metrics.find(font.key());
        if (it == metrics.end())
            it = metrics.emplace(font.key(), QFontMetricsF(font, painter->device())).first;
        return it->second;
    }
    // Whether a text surely fits a width, from the advances of its
    // characters one by one (cached per font), with a margin for kerning
    // and shaping: most texts of a long list are told apart from the few
    // that need measuring whole without shaping each of them.
    std::map<QString, QHash<char16_t, double>> advances;
    std::map<QString, double> fittedSizes; // font, text and width → the size it fits at
    std::map<QString, QString> elided;     // font, text and width → the text cut to fit
    // Example: with a width of 100 the limit is 95; ten characters of advance 10 reach 100 at the
    // tenth and give false, while nine give 90 and true. An empty text gives true. False only
    // means the text may not fit.
    bool surelyFits(const QFont& font, const QString& text, double width) {
        const QFontMetricsF& m = metricsOf(font);
        QHash<char16_t, double>& known = advances[font.key()];
        double sum = 0;
        for (QChar c : text) {
            auto it = known.constFind(c.unicode());
            if (it == known.cend())
                it = known.insert(c.unicode(), m.horizontalAdvance(c));
            sum += *it;
            if (sum > width * 0.95)
                return false;
        }
        return true;
    }
    // unitsPerMm is device dots per millimetre: at 300 dpi it is 300 / 25.4 ≈ 11.81, so a 10 mm
    // box spans about 118 units.
    QRectF mmToDevice(const QRectF& mm) const {
        return {mm.x() * unitsPerMm, mm.y() * unitsPerMm, mm.width() * unitsPerMm, mm.height() * unitsPerMm};
    }
    QRectF deviceToMm(const QRectF& d) const {
        return {d.x() / unitsPerMm, d.y() / unitsPerMm, d.width() / unitsPerMm, d.height() / unitsPerMm};
    }
    // Does nothing unless a page is being recorded; the box is already in millimetres, while used
    // and ink come in device units and are converted back.
    void note(const Element& e, const QRectF& boxMm, const QRectF& used, const QRectF& ink,
              const QString& text = {}, double points = 0) {
        if (!page)
            return;
        page->append({e.name, band, e.kind, boxMm, deviceToMm(used), deviceToMm(ink), text, points, e.behind,
                      e.frame});
    }
};

namespace {

// Room left for a text inside a frame: the pen's inner half and a margin.
constexpr double kFramePaddingMm = 1.5;

} // namespace

// A Group sum reads the group's running total and any other scope the report's; an element with
// nothing added reads 0. finish, when set, turns the total into the shown value before the mask
// formats it.
QString Report::sumText(Run& run, const Element& e, const Row& row) const {
    const double v = e.scope == Element::Group ? run.groupSums.value(&e) : run.wholeSums.value(&e);
    return formats::formatFloat(e.mask, e.finish ? e.finish(v, row) : v);
}

void Report::drawElement(Run& run, const Element& e, const Row& row, QPointF originMm) {
    if (!e.enabled)
        return;
    // Element boxes are relative to the band's origin, so adding the origin gives page
    // millimetres.
    const QRectF mm = e.mm.translated(originMm);
    const QRectF area = run.mmToDevice(mm);
    QPainter& p = *run.painter;
    switch (e.kind) {
    case Element::Image:
        if (!e.image.isNull()) {
            QRectF drawn = area;
            if (e.imageCentred) {
                // Scaled to fit the box and never beyond one image pixel per 1/96 inch. Example at
                // 300 dpi: the cap is 3.125; a 100×50 image in a 1000×1000 area gets min(10, 20,
                // 3.125) = 3.125, so 312.5×156.25 centred. Without centring the image is stretched
                // to the box.
                const double scale =
                    std::min({1.0 * area.width() / e.image.width(), 1.0 * area.height() / e.image.height(),
                              run.unitsPerMm * 25.4 / 96.0});
                const QSizeF size(e.image.width() * scale, e.image.height() * scale);
                drawn = QRectF(area.center() - QPointF(size.width() / 2, size.height() / 2), size);
            }
            p.drawImage(drawn, e.image);
            run.note(e, mm, drawn, drawn);
        }
        return;
    case Element::Line: {
        // Stroked, not filled: a viewer or printer then draws it at least a
        // dot wide at any resolution, where a thin filled strip may vanish.
        const double width = std::max(1.0, run.unitsPerMm * 0.25);
        const double y = area.top() + area.height() / 2;
        QPen pen(Qt::black);
        pen.setWidthF(width);
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        const QRectF rule(area.left(), y - width / 2, area.width(), width);
        run.note(e, mm, rule, rule);
        return;
    }
    case Element::Label:
    case Element::Field:
    case Element::Sum:
        break;
    }
    // A Field without a function shows an empty text.
    QString text = e.kind == Element::Label   ? e.text
                   : e.kind == Element::Field ? (e.field ? e.field(row) : QString())
                                              : sumText(run, e, row);
    QFont font = e.font;
    QRectF room = area;
    // The padding narrows only the sides; the vertical room stays the box's.
    if (e.frame)
        room.adjust(kFramePaddingMm * run.unitsPerMm, 0, -kFramePaddingMm * run.unitsPerMm, 0);
    // With neither elide nor shrinkToFit set nothing is measured and the text counts as fitting;
    // otherwise the quick check decides, and a false answer sends the text on to exact
    // measurement.
    const bool fits =
        (e.elide == Qt::ElideNone && !e.shrinkToFit) || run.surelyFits(font, text, room.width());
    if (e.elide != Qt::ElideNone && !fits) {
        // The separator keeps font key, text and width from running together into the same key for
        // different inputs.
        const QString key = font.key() + u'\x1f' + text + u'\x1f' + QString::number(room.width());
        auto known = run.elided.find(key);
        if (known == run.elided.end())
            known =
                run.elided.emplace(key, run.metricsOf(font).elidedText(text, e.elide, room.width())).first;
        text = known->second;
    }
    // When elide and shrinkToFit are both set, the already cut text is measured here; since it
    // fits the room it keeps its size.
    if (e.shrinkToFit && !fits && !text.isEmpty()) {
        // The size a text fits at is found once: a list repeats its dates
        // and names on many rows.
        const QString key = font.key() + u'\x1f' + text + u'\x1f' + QString::number(room.width());
        auto known = run.fittedSizes.find(key);
        if (known == run.fittedSizes.end()) {
            // Measured as drawn: the font at the device's resolution.
            double width = run.metricsOf(font).horizontalAdvance(text);
            if (width > room.width()) {
                // Example: a 12 pt text measuring 120 units in a room of 100 is set to 10 pt, then
                // stepped down by 0.1 pt while still too wide, stopping at 1 pt.
                font.setPointSizeF(font.pointSizeF() * room.width() / width);
                // Hinting does not scale exactly; step down until it fits.
                while ((width = run.metricsOf(font).horizontalAdvance(text)) > room.width() &&
                       font.pointSizeF() > 1)
                    font.setPointSizeF(font.pointSizeF() - 0.1);
            }
            // Stored even when the original size fitted, so each later identical text skips
            // measuring.
            known = run.fittedSizes.emplace(key, font.pointSizeF()).first;
        }
        font.setPointSizeF(known->second);
    }
    // TextDontClip lets a text still too wide run past the room instead of being cut.
    const int flags = int(e.align) | Qt::TextDontClip;
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(room, flags, text);
    if (run.page && !text.isEmpty()) {
        const QFontMetricsF& metrics = run.metricsOf(font);
        const QRectF used = p.boundingRect(room, flags, text);
        const QRectF tight = metrics.tightBoundingRect(text);
        // tightBoundingRect is relative to the baseline, its top negative above it; adding the
        // ascent moves it into the used rectangle. Example: ascent 40 and tight top −30 put the
        // ink 10 units below the used top.
        const QRectF ink(used.left() + tight.left(), used.top() + metrics.ascent() + tight.top(),
                         tight.width(), tight.height());
        run.note(e, mm, used, ink, text, font.pointSizeF());
    }
    // The frame is drawn after the text, round the whole box rather than the padded room, and is
    // recorded as a second entry without text.
    if (e.frame) {
        QPen pen(Qt::black);
        pen.setWidthF(run.unitsPerMm * 0.5);
        p.setPen(pen);
        p.drawRect(area);
        run.note(e, mm, area, area); // the frame itself, as a drawn shape
    }
}

void Report::drawBand(Run& run, const Band& band, const Row& row, double yMm) {
    run.band = band.name;
    // Elements marked behind are drawn in the first pass, so the others paint over them; the
    // band's name is set for the records and cleared after, so page elements record an empty name.
    for (bool behindPass : {true, false})
        for (const auto& e : band.elements)
            if (e->behind == behindPass)
                drawElement(run, *e, row, QPointF(left, yMm));
    run.band.clear();
}

int Report::render(QPagedPaintDevice& device, const QList<Row>& rows) {
    // On a printer the page is the whole sheet: its hardware margins must
    // not shift the layout (what falls into them is simply not printed).
    if (auto* printer = dynamic_cast<QPrinter*>(&device))
        printer->setFullPage(true);
    // The layout assumes a 210 × 297 mm portrait sheet with no margins of its own; the report's
    // margins are applied by the bands' positions.
    device.setPageSize(QPageSize(QPageSize::A4));
    device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    QPainter painter(&device);
    Run run;
    run.painter = &painter;
    // The horizontal resolution is used for both axes.
    run.unitsPerMm = device.logicalDpiX() / 25.4;
    // Cleared so the record holds only this run's pages.
    if (record)
        record->clear();
    // A device that kept margins of its own puts the painter's origin at
    // their corner: the layout is measured from the sheet's corner all the
    // same.
    const QRectF printable = device.pageLayout().paintRect(QPageLayout::Millimeter);
    painter.translate(-printable.left() * run.unitsPerMm, -printable.top() * run.unitsPerMm);
    const Row first = rows.isEmpty() ? Row() : rows.first();
    if (beforeRun)
        beforeRun(first);

    // Only the first band of each kind is found, so render draws no further band of the same kind.
    auto find = [&](Band::Kind kind) -> const Band* {
        for (const Band& b : bands_)
            if (b.kind == kind)
                return &b;
        return nullptr;
    };
    const Band* title = find(Band::Title);
    const Band* header = find(Band::PageHeader);
    const Band* groupHeader = find(Band::GroupHeader);
    const Band* detail = find(Band::Detail);
    const Band* groupFooter = find(Band::GroupFooter);
    const Band* summary = find(Band::Summary);
    const Band* footer = find(Band::PageFooter);
    // Bands must end above this line: with the default 10 mm bottom margin and a 10 mm footer it
    // lies at 277 mm.
    const double pageBottom = 297.0 - bottom - (footer ? footer->heightMm : 0);

    int page = 0;
    double y = top;
    Row current = first;
    // The footer sits at a fixed place at the sheet's bottom and shows the current row.
    auto finishPage = [&] {
        if (footer && (!footer->beforePrint || footer->beforePrint(current)))
            drawBand(run, *footer, current, 297.0 - bottom - footer->heightMm);
    };
    // The order matters: the old page's footer and newPage come first, then the record slot, so
    // run.page points at the new page before the hook, page elements and header draw on it.
    auto startNewPage = [&] {
        if (page > 0) {
            finishPage();
            device.newPage();
        }
        ++page;
        if (record) {
            record->append(PageRecord());
            run.page = &record->last();
        }
        y = top;
        if (startPage)
            startPage(page, current);
        for (const auto& e : pageElements_)
            drawElement(run, *e, current, QPointF(0, 0));
        if (header && (!header->beforePrint || header->beforePrint(current))) {
            drawBand(run, *header, current, y);
            y += header->heightMm;
        }
    };
    // Prints a band at the cursor, on a new page when it does not fit.
    auto place = [&](const Band* band, const Row& row) {
        if (!band || (band->beforePrint && !band->beforePrint(row)))
            return;
        // The 0.001 mm tolerance keeps a band ending exactly on pageBottom, despite rounding, on
        // the page. current is set first, so both the closing footer and the new page's hooks and
        // header see this row.
        if (y + band->heightMm > pageBottom + 0.001) {
            current = row;
            startNewPage();
        }
        drawBand(run, *band, row, y);
        y += band->heightMm;
    };
    auto addTo = [&](const Band* band, const Row& row) {
        // Every Sum with an amount in the group footer and summary bands adds the row to both the
        // group and the whole total.
        for (const Band* b : {groupFooter, summary})
            if (b)
                for (const auto& e : b->elements)
                    if (e->kind == Element::Sum && e->amount) {
                        run.groupSums[e.get()] += e->amount(row);
                        run.wholeSums[e.get()] += e->amount(row);
                    }
        Q_UNUSED(band);
    };

    // The first page is started before any check, so even without rows at least one page is
    // produced; the title prints only when there are rows.
    startNewPage();
    if (!rows.isEmpty()) {
        if (title && (!title->beforePrint || title->beforePrint(first))) {
            drawBand(run, *title, first, y);
            y += title->heightMm;
        }
        QVariant group;
        for (int i = 0; i < rows.size(); ++i) {
            const Row& row = rows[i];
            current = row;
            // Without a group field every key is the same null value, so only the first row opens
            // a group.
            const QVariant key = groupField.isEmpty() ? QVariant() : row.value(groupField);
            if (i == 0 || key != group) {
                group = key;
                // The group's totals restart before its header, so each group footer shows only
                // its own rows.
                run.groupSums.clear();
                place(groupHeader, row);
            }
            // Amounts are added before the detail is placed, so a footer placed after this row
            // already includes it.
            addTo(detail, row);
            place(detail, row);
            // Example with keys A, A, B: row 1 is last of A because row 2 differs; the last row
            // always closes its group.
            const bool lastOfGroup =
                i + 1 == rows.size() || (!groupField.isEmpty() && rows[i + 1].value(groupField) != group);
            if (lastOfGroup)
                place(groupFooter, row);
        }
        // The summary takes the last row; without rows and with printWhenEmpty it gets an empty
        // row.
        place(summary, rows.last());
    } else if (printWhenEmpty) {
        place(summary, Row());
    }
    // The last page's footer is drawn here, since startNewPage draws footers only for the pages it
    // leaves.
    finishPage();
    painter.end();
    return page;
}

int Report::renderPdf(const QString& path, const QList<Row>& rows) {
    QPdfWriter writer(path);
    // render reads this resolution as its scale: about 11.81 units per millimetre.
    writer.setResolution(300);
    writer.setCreator(QStringLiteral("Noclex"));
    return render(writer, rows);
}

QFont font(const QString& family, double points, bool bold, bool italic) {
    QString face = family;
    if (!QFontDatabase::hasFamily(face))
        face = family == QStringLiteral("Times New Roman") ? QStringLiteral("DejaVu Serif")
                                                           : QStringLiteral("DejaVu Sans");
    QFont f(face);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

QFont tahoma(double points, bool bold, bool italic) {
    return font(QStringLiteral("Tahoma"), points, bold, italic);
}

Element label(const QString& name, QRectF mm, const QFont& font, const QString& text, Qt::Alignment align) {
    Element e;
    e.name = name;
    e.kind = Element::Label;
    e.mm = mm;
    e.font = font;
    e.text = text;
    e.align = align;
    e.shrinkToFit = true;
    return e;
}

Element field(const QString& name, QRectF mm, const QFont& font, std::function<QString(const Row&)> text,
              Qt::Alignment align) {
    // Starting from a label gives field and sum its shrinkToFit and font handling; only the kind
    // and what supplies the text change.
    Element e = label(name, mm, font, {}, align);
    e.kind = Element::Field;
    e.field = std::move(text);
    return e;
}

Element sum(const QString& name, QRectF mm, const QFont& font, std::function<double(const Row&)> amount,
            Element::Scope scope, const QString& mask, Qt::Alignment align) {
    Element e = label(name, mm, font, {}, align);
    e.kind = Element::Sum;
    e.amount = std::move(amount);
    e.scope = scope;
    e.mask = mask;
    return e;
}

Element image(const QString& name, QRectF mm) {
    Element e;
    e.name = name;
    e.kind = Element::Image;
    e.mm = mm;
    return e;
}

Element line(const QString& name, QRectF mm) {
    Element e;
    e.name = name;
    e.kind = Element::Line;
    e.mm = mm;
    return e;
}

double num(const Row& row, const char* field) {
    return row.value(QLatin1String(field)).toDouble();
}

} // namespace report
