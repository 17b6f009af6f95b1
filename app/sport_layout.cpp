// The main window's controls, laid out from left to right and top to bottom.
#include "app/OverviewModel.h"
#include "app/ToolsPanel.h"
#include "app/sport.h"
#include "widgets/CaptionPanel.h"
#include "widgets/DateEdit.h"
#include "widgets/Named.h"
#include "widgets/Navigator.h"
#include "widgets/SidePanel.h"
#include "workspace/WorkTableModel.h"

#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QTableView* makeGrid(QWidget* parent, const char* name, const QString& hint) {
    auto* grid = named(new QTableView(parent), name);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Cells are never edited in place; changes reach the rows through the double-click handlers
    // and the detail form.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setSectionsClickable(false); // a title click changes nothing
    grid->horizontalHeader()->setHighlightSections(false);
    grid->setToolTip(hint);
    // The font is copied from the grid, so only its pixel size changes and the family stays the
    // same.
    QFont small = grid->font();
    small.setPixelSize(10);
    grid->setFont(small);
    // The header row uses the same small font, so rows and header match: a font whose metrics give
    // 12 pixels yields rows 16 pixels high.
    grid->horizontalHeader()->setFont(small);
    grid->verticalHeader()->setDefaultSectionSize(QFontMetrics(small).height() + 4);
    return grid;
}

// Zero margins let the content fill its host edge to edge; after setLayout the widget owns the
// layout.
void fill(QWidget* w, QLayout* layout) {
    layout->setContentsMargins(0, 0, 0, 0);
    w->setLayout(layout);
}

// The handle right of the left side panel: dragging it widens the panel.
class PanelHandle : public QWidget {
public:
    PanelHandle(SidePanel* panel, QWidget* parent) : QWidget(parent), panel_(panel) {
        setFixedWidth(4);
        setCursor(Qt::SplitHCursor);
    }

protected:
    // The pointer position and the panel width are recorded at the press, so each move is measured
    // from that press rather than added up step by step.
    void mousePressEvent(QMouseEvent* e) override {
        startX_ = e->globalPosition().x();
        startWidth_ = panel_->width();
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        // The new width is the width at the press plus the pointer's travel, kept between 120 and
        // 600: from 246, a move 500 to the right gives 746 and so 600, and a move 200 to the left
        // gives 46 and so 120.
        const int width = std::clamp(int(startWidth_ + e->globalPosition().x() - startX_), 120, 600);
        panel_->setOpenWidth(width);
        panel_->update(); // moving the splitter repaints the panel
    }

private:
    // The handle only points at the panel and does not own it.
    SidePanel* panel_;
    double startX_ = 0;
    int startWidth_ = 0;
};

} // namespace

// The order of addWidget calls sets the left-to-right order: side panel, handle, centre, tools;
// the bottom panel sits under that whole row.
void TForm1::buildWidgets() {
    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(buildLeftPanel());
    // This must come after buildLeftPanel, because the handle takes suiSideChannel1, which that
    // call creates; the handle starts hidden.
    Splitter1 = named(new PanelHandle(suiSideChannel1, central), "Splitter1");
    Splitter1->hide();
    row->addWidget(Splitter1);
    // Stretch 1 makes the centre panel the only one in the row that takes the extra width when the
    // window grows.
    row->addWidget(buildCentrePanel(), 1);
    tools = new ToolsPanel;
    row->addWidget(tools);
    // The row takes all extra height; the bottom panel keeps its fixed height.
    outer->addLayout(row, 1);
    outer->addWidget(buildBottomPanel());
    setCentralWidget(central);
    statusBar()->setSizeGripEnabled(true);
}

QWidget* TForm1::buildLeftPanel() {
    suiSideChannel1 =
        named(new SidePanel(QStringLiteral("PŘEHLED ÚČTOVÁNÍ POKOJŮ "), 246), "suiSideChannel1");
    // The splitter is parented to the content before fill installs the layout that will hold it.
    Splitter2 = named(new QSplitter(Qt::Vertical, suiSideChannel1->content()), "Splitter2");
    fill(suiSideChannel1->content(), new QVBoxLayout);
    suiSideChannel1->content()->layout()->addWidget(Splitter2);

    LMDPanelFill1 =
        named(new CaptionPanel(QStringLiteral("Předchozí vyúčtování"), false, Splitter2), "LMDPanelFill1");
    ExrxDBGrid1 =
        makeGrid(LMDPanelFill1->content(), "ExrxDBGrid1", QStringLiteral("Dvojklik - zobrazení vyúčtování"));
    // Several bills can be selected, because the invoice transfer reads every selected row.
    ExrxDBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ExrxDBGrid1->setModel(msvyuc);
    // Column widths are set after setModel, because the header has no sections until a model gives
    // it columns.
    ExrxDBGrid1->setColumnWidth(0, 60);
    ExrxDBGrid1->setColumnWidth(1, 40);
    ExrxDBGrid1->setColumnWidth(2, 72);
    ExrxDBGrid1->setColumnWidth(3, 20);
    ExrxDBGrid1->setColumnWidth(4, 20);
    ExrxDBGrid1->setColumnWidth(5, 80);
    // A right click emits customContextMenuRequested instead of showing a default menu.
    ExrxDBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    fill(LMDPanelFill1->content(), new QVBoxLayout);
    LMDPanelFill1->content()->layout()->addWidget(ExrxDBGrid1);
    // The menus are parented to the window, so they are deleted with it.
    suiPopupMenu1 = named(new QMenu(this), "suiPopupMenu1");
    named(suiPopupMenu1->addAction(QStringLiteral("vyhledat doklad")), "hledatet1");

    LMDPanelFill2 = named(new CaptionPanel(QStringLiteral("Nevyúčtované"), true, Splitter2), "LMDPanelFill2");
    ExrxDBGrid2 =
        makeGrid(LMDPanelFill2->content(), "ExrxDBGrid2", QStringLiteral("Dvojklik - nové vyúčtování"));
    // Only one row can be selected, because a double-click opens the room of the current row.
    ExrxDBGrid2->setSelectionMode(QAbstractItemView::SingleSelection);
    ExrxDBGrid2->setModel(msnevyuc);
    ExrxDBGrid2->setColumnWidth(0, 61);
    ExrxDBGrid2->setColumnWidth(1, 70);
    ExrxDBGrid2->setColumnWidth(2, 50);
    ExrxDBGrid2->setColumnWidth(3, 20);
    fill(LMDPanelFill2->content(), new QVBoxLayout);
    LMDPanelFill2->content()->layout()->addWidget(ExrxDBGrid2);
    // Only the upper pane takes height changes; 400 and 150 are the starting heights of the two
    // panes.
    Splitter2->setStretchFactor(0, 1);
    Splitter2->setStretchFactor(1, 0);
    Splitter2->setSizes({400, 150});
    return suiSideChannel1;
}

QWidget* TForm1::buildCentrePanel() {
    LMDPanelFill3 = named(new CaptionPanel(QStringLiteral("AKTUELNÍ ÚČET"), false), "LMDPanelFill3");
    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(4, 4, 4, 4);
    auto* strip = new QHBoxLayout;
    auto* stayLabel = new QLabel(QStringLiteral("Od data do data:"));
    // The minimum width equals the size hint, so the label is never cut short when the strip is
    // squeezed.
    stayLabel->setMinimumWidth(stayLabel->sizeHint().width());
    strip->addWidget(stayLabel);
    DateEdit1 = named(new DateEdit, "DateEdit1");
    DateEdit2 = named(new DateEdit, "DateEdit2");
    strip->addWidget(DateEdit1);
    strip->addWidget(DateEdit2);
    strip->addSpacing(6);
    LMDLabel1 = named(new QLabel(QStringLiteral("Za Kč")), "LMDLabel1");
    strip->addWidget(LMDLabel1);
    MaskEdit1 = named(new QLineEdit, "MaskEdit1");
    MaskEdit1->setFixedWidth(64);
    MaskEdit1->setAlignment(Qt::AlignRight);
    strip->addWidget(MaskEdit1);
    // The trailing stretch keeps the strip's widgets packed to the left.
    strip->addStretch(1);
    layout->addLayout(strip);

    // The grid has no parent here; installing the layout on the panel's content at the end
    // reparents it.
    ExRxDBGrid3 = makeGrid(nullptr, "ExRxDBGrid3", QStringLiteral("Dvojklik - oprava údajů"));
    ExRxDBGrid3->setModel(msprac);
    ExRxDBGrid3->setColumnWidth(0, 50);
    ExRxDBGrid3->setColumnWidth(1, 106);
    ExRxDBGrid3->setColumnWidth(2, 36);
    ExRxDBGrid3->setColumnWidth(3, 82);
    // Stretch 1 gives the grid all spare height above the navigator.
    layout->addWidget(ExRxDBGrid3, 1);
    suiDBNavigator1 = named(new Navigator, "suiDBNavigator1");
    layout->addWidget(suiDBNavigator1);
    LMDPanelFill3->content()->setLayout(layout);
    return LMDPanelFill3;
}

// The bottom panel has no layout: its children are sized one by one and then placed vertically by
// the loop at the end.
QWidget* TForm1::buildBottomPanel() {
    LMDPanelFill4 = named(new CaptionPanel(QStringLiteral("Celková částka účtu"), false), "LMDPanelFill4");
    LMDPanelFill4->setFixedHeight(70);
    QWidget* area = LMDPanelFill4->content();
    LMDLabelFill1 = named(new QLabel(QStringLiteral("0.00 Kč"), area), "LMDLabelFill1");
    QFont digits(QStringLiteral("Arial"));
    digits.setPixelSize(26);
    digits.setBold(true);
    LMDLabelFill1->setFont(digits);
    LMDLabelFill1->setGeometry(8, 6, 210, 36);

    // Each button is a child of the area, 26 pixels high, with the given width and narrow padding.
    auto button = [area](const char* name, const QString& caption, int width) {
        auto* b = named(new QPushButton(caption, area), name);
        b->resize(width, 26);
        b->setStyleSheet(QStringLiteral("padding: 1px 2px;"));
        return b;
    };
    suiButton2 = button("suiButton2", QStringLiteral("?"), 25);
    suiButton1 = button("suiButton1", QStringLiteral("Do faktury"), 80);
    // The invoice button starts hidden; the transfer hides it again after a marked outcome.
    suiButton1->hide();
    suiButton3 = button("suiButton3", QStringLiteral("Tisk seznamu"), 85);
    LMDButton2 = button("LMDButton2", QStringLiteral("Uložit účet"), 80);
    LMDButton1 = button("LMDButton1", QStringLiteral("Tisk účtu"), 80);
    LMDButton1->setToolTip(QStringLiteral("Pravé tlačítko - další tisk"));
    LMDButton1->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = named(new QMenu(this), "PopupMenu1");
    // The captions are UTF-8 literals with diacritics, hence fromUtf8; each action also gets its
    // own object name.
    for (auto [caption, name] : {std::pair{"Česky", "esky"}, std::pair{"Německy", "nmecky"},
                                 std::pair{"Anglicky", "anglicky"}, std::pair{"Francouzky", "Francouzky1"}})
        named(PopupMenu1->addAction(QString::fromUtf8(caption)), name);
    // This relies on the French entry being the last one added to the menu.
    PopupMenu1->actions().last()->setEnabled(false); // there is no French bill
    suiButton4 = button("suiButton4", QStringLiteral("Tisk účtenky"), 80);
    LMDButton4 = named(new QToolButton(area), "LMDButton4");
    LMDButton4->setArrowType(Qt::DownArrow);
    LMDButton4->resize(25, 26);
    tiskarny = named(new QMenu(this), "tiskarny");
    LMDButton4->setMenu(tiskarny);
    // InstantPopup opens the printer menu as soon as the button is pressed.
    LMDButton4->setPopupMode(QToolButton::InstantPopup);
    LMDButton3 = button("LMDButton3", QStringLiteral("Konec"), 75);
    // Only direct children are moved, so widgets nested inside the buttons keep their places: the
    // label goes to y 6, every other child to y 12, and each keeps its x.
    for (QWidget* w : area->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        w->move(w->x(), w == LMDLabelFill1 ? 6 : 12);
    return LMDPanelFill4;
}
