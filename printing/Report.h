#pragma once
// A small banded report: an A4 page in millimetres with margins; bands of a
// title, page header, group header and footer (on a change of a field),
// detail, summary and page footer; elements placed in millimetres (labels,
// fields of the current row, sums over the group or the report, images,
// lines). A band is never split across pages. Each band may have a hook that
// suppresses it for one occurrence; the run and every page have hooks too.
#include <QFont>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace report {

using Row = QVariantMap; // field names in lower case

struct Element {
    enum Kind { Label, Field, Sum, Image, Line };
    enum Scope { Group, Whole };
    QString name;
    Kind kind = Label;
    QRectF mm; // from the band's top left corner (page elements: the paper's)
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop;
    QFont font;
    QString text; // a label's caption
    std::function<QString(const Row&)> field;
    std::function<double(const Row&)> amount; // what a sum adds up
    Scope scope = Group;
    QString mask; // for sums: a display mask such as "#####0.00 Kč"
    // For sums: what is shown of the sum on the current row (the total less
    // the advance, say); the sum itself when unset.
    std::function<double(double sum, const Row&)> finish;
    QImage image;
    bool imageCentred = false;
    bool frame = false; // a 2-pixel frame round a label
    bool enabled = true;
    bool behind = false; // drawn before the band's other elements
    // A text wider than the box is drawn at a smaller size so that it fits
    // (inside the frame, when there is one).
    bool shrinkToFit = false;
    // A text wider than the box is cut short with an ellipsis instead.
    Qt::TextElideMode elide = Qt::ElideNone;
};

// What a render put on a page, element by element, in page millimetres.
struct Drawn {
    QString name;
    QString band; // "" for an element placed on the page
    Element::Kind kind = Element::Label;
    QRectF box;  // the element's box on the page
    QRectF used; // a text's advance and line height, a picture's drawn area
    QRectF ink;  // the glyphs' own extent (a text), as used for a picture
    QString text;
    double points = 0; // the size the text was drawn at
    bool behind = false;
    bool frame = false;
};
using PageRecord = QList<Drawn>;

struct Band {
    enum Kind { Title, PageHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter };
    QString name;
    Kind kind = Detail;
    double heightMm = 5;
    std::vector<std::unique_ptr<Element>> elements;
    // Before each occurrence, on the current row: false suppresses it.
    std::function<bool(const Row&)> beforePrint;

    Element& add(Element e);
};

class Report {
public:
    Report();

    // Page: A4 portrait; margins in millimetres.
    double top = 10, bottom = 10, left = 45, right = 15;
    QString groupField;          // a new group whenever this field's value changes
    bool printWhenEmpty = false; // without rows: page header, summary, footer
    QFont defaultFont;

    Band& band(Band::Kind kind, const QString& name, double heightMm);
    Element& pageElement(Element e);
    // The element of that name wherever it is.
    Element* element(const QString& name);
    Band* bandNamed(const QString& name);

    std::function<void(const Row& first)> beforeRun;
    std::function<void(int page, const Row& current)> startPage;

    // When set, render() fills it with one record per page (off by default:
    // measuring every text costs time).
    QList<PageRecord>* record = nullptr;

    // Prints the rows onto the device (a printer or a PDF writer), page by
    // page. Returns the number of pages.
    int render(QPagedPaintDevice& device, const QList<Row>& rows);
    // Prints into a PDF file.
    int renderPdf(const QString& path, const QList<Row>& rows);

    // The width between the margins.
    double bandWidthMm() const { return 210.0 - left - right; }

private:
    struct Run;
    void drawBand(Run& run, const Band& band, const Row& row, double yMm);
    void drawElement(Run& run, const Element& e, const Row& row, QPointF originMm);
    QString sumText(Run& run, const Element& e, const Row& row) const;

    std::vector<Band> bands_;
    std::vector<std::unique_ptr<Element>> pageElements_;
};

// The forms' building blocks.

// A face the forms were drawn in (Tahoma, Arial, Times New Roman) at a
// size; where it is not installed a close face of DejaVu takes its place at
// the same size: DejaVu Serif for Times New Roman, DejaVu Sans for the rest.
QFont font(const QString& family, double points, bool bold = false, bool italic = false);
QFont tahoma(double points, bool bold = false, bool italic = false);

// A caption in a box. The stand-in faces are wider than the ones the forms
// were drawn for: a text that does not fit its box is set smaller rather
// than run out (clear shrinkToFit to let it run, or set elide to cut it).
Element label(const QString& name, QRectF mm, const QFont& font, const QString& text = {},
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop);
// A text made of the current row, set like a label.
Element field(const QString& name, QRectF mm, const QFont& font, std::function<QString(const Row&)> text,
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop);
// A sum of the amount over the group or the whole report, shown through the
// display mask, set like a label.
Element sum(const QString& name, QRectF mm, const QFont& font, std::function<double(const Row&)> amount,
            Element::Scope scope, const QString& mask = QStringLiteral("#####0.00 Kč"),
            Qt::Alignment align = Qt::AlignRight | Qt::AlignTop);
// A picture drawn into the box; the form sets the image.
Element image(const QString& name, QRectF mm);
// A rule across the middle of the box.
Element line(const QString& name, QRectF mm);

// A field of the row as a number (0 when absent).
double num(const Row& row, const char* field);

} // namespace report
