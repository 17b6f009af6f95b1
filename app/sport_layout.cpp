// The main window's controls, laid out from left to right and top to bottom.
#include "app/AboutTexts.h"
#include "app/OverviewModel.h"
#include "app/sport.h"
#include "widgets/Calculator.h"
#include "widgets/CaptionPanel.h"
#include "widgets/DateEdit.h"
#include "widgets/Navigator.h"
#include "widgets/PictureBox.h"
#include "widgets/SidePanel.h"
#include "workspace/WorkTableModel.h"

#include <QCalendarWidget>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextCharFormat>
#include <QToolBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

template <typename W> W* named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QTableView* makeGrid(QWidget* parent, const char* name, const QString& hint) {
    auto* grid = named(new QTableView(parent), name);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setSectionsClickable(false); // a title click changes nothing
    grid->horizontalHeader()->setHighlightSections(false);
    grid->setToolTip(hint);
    QFont small = grid->font();
    small.setPixelSize(10);
    grid->setFont(small);
    grid->horizontalHeader()->setFont(small);
    grid->verticalHeader()->setDefaultSectionSize(QFontMetrics(small).height() + 4);
    return grid;
}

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
    void mousePressEvent(QMouseEvent* e) override {
        startX_ = e->globalPosition().x();
        startWidth_ = panel_->width();
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        const int width = std::clamp(int(startWidth_ + e->globalPosition().x() - startX_), 120, 600);
        panel_->setOpenWidth(width);
        panel_->update(); // moving the splitter repaints the panel
    }

private:
    SidePanel* panel_;
    double startX_ = 0;
    int startWidth_ = 0;
};

QImage programPicture() {
    QImage image(130, 91, QImage::Format_RGB32);
    image.fill(QColor(0xf4, 0xf1, 0xe6));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x3a, 0x5a, 0x8c));
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygon({QPoint(20, 50), QPoint(65, 15), QPoint(110, 50)}));
    p.setBrush(QColor(0xc9, 0xd8, 0xe8));
    p.drawRect(30, 50, 70, 30);
    p.setBrush(QColor(0x3a, 0x5a, 0x8c));
    p.drawRect(58, 60, 14, 20);
    return image;
}

} // namespace

void TForm1::buildWidgets() {
    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(buildLeftPanel());
    Splitter1 = named(new PanelHandle(suiSideChannel1, central), "Splitter1");
    Splitter1->hide();
    row->addWidget(Splitter1);
    row->addWidget(buildCentrePanel(), 1);
    row->addWidget(buildRightPanel());
    outer->addLayout(row, 1);
    outer->addWidget(buildBottomPanel());
    setCentralWidget(central);
    statusBar()->setSizeGripEnabled(true);
}

QWidget* TForm1::buildLeftPanel() {
    suiSideChannel1 =
        named(new SidePanel(QStringLiteral("PŘEHLED ÚČTOVÁNÍ POKOJŮ "), 246), "suiSideChannel1");
    Splitter2 = named(new QSplitter(Qt::Vertical, suiSideChannel1->content()), "Splitter2");
    fill(suiSideChannel1->content(), new QVBoxLayout);
    suiSideChannel1->content()->layout()->addWidget(Splitter2);

    LMDPanelFill1 =
        named(new CaptionPanel(QStringLiteral("Předchozí vyúčtování"), false, Splitter2), "LMDPanelFill1");
    ExrxDBGrid1 =
        makeGrid(LMDPanelFill1->content(), "ExrxDBGrid1", QStringLiteral("Dvojklik - zobrazení vyúčtování"));
    ExrxDBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ExrxDBGrid1->setModel(msvyuc);
    ExrxDBGrid1->setColumnWidth(0, 60);
    ExrxDBGrid1->setColumnWidth(1, 40);
    ExrxDBGrid1->setColumnWidth(2, 72);
    ExrxDBGrid1->setColumnWidth(3, 20);
    ExrxDBGrid1->setColumnWidth(4, 20);
    ExrxDBGrid1->setColumnWidth(5, 80);
    ExrxDBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    fill(LMDPanelFill1->content(), new QVBoxLayout);
    LMDPanelFill1->content()->layout()->addWidget(ExrxDBGrid1);
    suiPopupMenu1 = named(new QMenu(this), "suiPopupMenu1");
    named(suiPopupMenu1->addAction(QStringLiteral("vyhledat doklad")), "hledatet1");

    LMDPanelFill2 = named(new CaptionPanel(QStringLiteral("Nevyúčtované"), true, Splitter2), "LMDPanelFill2");
    ExrxDBGrid2 =
        makeGrid(LMDPanelFill2->content(), "ExrxDBGrid2", QStringLiteral("Dvojklik - nové vyúčtování"));
    ExrxDBGrid2->setSelectionMode(QAbstractItemView::SingleSelection);
    ExrxDBGrid2->setModel(msnevyuc);
    ExrxDBGrid2->setColumnWidth(0, 61);
    ExrxDBGrid2->setColumnWidth(1, 70);
    ExrxDBGrid2->setColumnWidth(2, 50);
    ExrxDBGrid2->setColumnWidth(3, 20);
    fill(LMDPanelFill2->content(), new QVBoxLayout);
    LMDPanelFill2->content()->layout()->addWidget(ExrxDBGrid2);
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
    strip->addStretch(1);
    layout->addLayout(strip);

    ExRxDBGrid3 = makeGrid(nullptr, "ExRxDBGrid3", QStringLiteral("Dvojklik - oprava údajů"));
    ExRxDBGrid3->setModel(msprac);
    ExRxDBGrid3->setColumnWidth(0, 50);
    ExRxDBGrid3->setColumnWidth(1, 106);
    ExRxDBGrid3->setColumnWidth(2, 36);
    ExRxDBGrid3->setColumnWidth(3, 82);
    layout->addWidget(ExRxDBGrid3, 1);
    suiDBNavigator1 = named(new Navigator, "suiDBNavigator1");
    layout->addWidget(suiDBNavigator1);
    LMDPanelFill3->content()->setLayout(layout);
    return LMDPanelFill3;
}

QWidget* TForm1::buildRightPanel() {
    suiSideChannel2 = named(new SidePanel(QStringLiteral("NÁSTROJE"), 180), "suiSideChannel2");
    rmOutlookControl1 = named(new QToolBox(suiSideChannel2->content()), "rmOutlookControl1");
    fill(suiSideChannel2->content(), new QVBoxLayout);
    suiSideChannel2->content()->layout()->addWidget(rmOutlookControl1);
    rmOutlookControl1->addItem(buildCalendarPage(), QStringLiteral("KALENDÁŘ"));
    OvcCalculator1 = new Calculator;
    rmOutlookControl1->addItem(OvcCalculator1, QStringLiteral("KALKULAČKA"));
    Image2 = named(new PictureBox, "Image2");
    rmOutlookControl1->addItem(Image2, QStringLiteral("REGISTRACE"));
    rmOutlookControl1->addItem(buildAboutPage(), QStringLiteral("O PROGRAMU"));
    rmOutlookControl1->setCurrentIndex(0);
    return suiSideChannel2;
}

QWidget* TForm1::buildCalendarPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    auto makeCalendar = [page](const char* name) {
        auto* c = named(new QCalendarWidget(page), name);
        c->setNavigationBarVisible(false);
        c->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        c->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
        c->setFirstDayOfWeek(Qt::Monday);
        c->setLocale(QLocale(QLocale::Czech, QLocale::CzechRepublic));
        QFont small = c->font();
        small.setPointSizeF(small.pointSizeF() * 0.8);
        c->setFont(small);
        QTextCharFormat weekend;
        weekend.setForeground(QColor(0xb0, 0x20, 0x20));
        weekend.setBackground(QColor(0xf6, 0xe6, 0xe6));
        c->setWeekdayTextFormat(Qt::Saturday, weekend);
        c->setWeekdayTextFormat(Qt::Sunday, weekend);
        return c;
    };
    auto makeLabel = [page](const char* name) {
        auto* l = named(new QLabel(page), name);
        l->setAlignment(Qt::AlignCenter);
        QFont bold = l->font();
        bold.setBold(true);
        l->setFont(bold);
        return l;
    };
    auto* strip = new QHBoxLayout;
    Label2 = makeLabel("Label2");
    strip->addWidget(Label2, 1);
    suiButton10 = named(new QPushButton(QStringLiteral("D"), page), "suiButton10");
    suiButton10->setToolTip(QStringLiteral("Na dnešní den"));
    suiButton10->setFixedSize(24, 20);
    strip->addWidget(suiButton10);
    layout->addLayout(strip);
    mxcalendar1 = makeCalendar("mxcalendar1");
    layout->addWidget(mxcalendar1);
    Label3 = makeLabel("Label3");
    layout->addWidget(Label3);
    mxcalendar2 = makeCalendar("mxcalendar2");
    layout->addWidget(mxcalendar2);
    Label4 = makeLabel("Label4");
    layout->addWidget(Label4);
    mxcalendar3 = makeCalendar("mxcalendar3");
    layout->addWidget(mxcalendar3);
    layout->addStretch(1);
    return page;
}

QWidget* TForm1::buildAboutPage() {
    about = named(new QTabWidget, "about");
    about->setTabPosition(QTabWidget::East);

    auto* page1 = named(new QWidget, "Page1");
    auto* l1 = new QVBoxLayout(page1);
    auto label = [page1](const char* name, const QString& text, const QString& family, int pixels,
                         const QColor& color) {
        auto* l = named(new QLabel(text, page1), name);
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        QFont f(family);
        f.setPixelSize(pixels);
        l->setFont(f);
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, color);
        l->setPalette(pal);
        return l;
    };
    OvcLabel2 = label("OvcLabel2", QStringLiteral("Noclex"), QStringLiteral("Tahoma"), 24, Qt::black);
    OvcLabel3 = label("OvcLabel3", QStringLiteral("modul"), QStringLiteral("Tahoma"), 10, Qt::gray);
    OvcLabel1 = label("OvcLabel1", QStringLiteral("vyúčtování pokoje"), QStringLiteral("Tahoma"), 16,
                      QColor(0, 0, 0x80));
    OvcLabel4 = label("OvcLabel4", QString(), QStringLiteral("Tahoma"), 9, Qt::gray);
    OvcLabel5 = label("OvcLabel5", QString(), QStringLiteral("Tahoma"), 9, Qt::black);
    Image1 = named(new PictureBox(page1), "Image1");
    Image1->setFixedSize(130, 91);
    Image1->setImage(programPicture());
    for (QWidget* w : {static_cast<QWidget*>(OvcLabel2), static_cast<QWidget*>(OvcLabel3),
                       static_cast<QWidget*>(OvcLabel1), static_cast<QWidget*>(OvcLabel4)})
        l1->addWidget(w);
    l1->addStretch(1);
    l1->addWidget(OvcLabel5);
    l1->addWidget(Image1, 0, Qt::AlignHCenter);
    about->addTab(page1, QStringLiteral("Program"));

    auto memo = [](const char* name, const char* pageName) {
        auto* m = named(new QPlainTextEdit, name);
        m->setReadOnly(true);
        m->setLineWrapMode(QPlainTextEdit::NoWrap);
        QPalette pal = m->palette();
        pal.setColor(QPalette::Text, QColor(0, 0, 0x80));
        m->setPalette(pal);
        auto* page = named(new QWidget, pageName);
        auto* l = new QVBoxLayout(page);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(m);
        return std::pair{m, page};
    };
    auto [memo1, page2] = memo("suiMemo1", "Page2");
    suiMemo1 = memo1;
    about->addTab(page2, QStringLiteral("MySql"));
    auto [memo2, page3] = memo("suiMemo2", "Page3");
    suiMemo2 = memo2;
    about->addTab(page3, QStringLiteral("System"));
    return about;
}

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

    auto button = [area](const char* name, const QString& caption, int width) {
        auto* b = named(new QPushButton(caption, area), name);
        b->resize(width, 26);
        b->setStyleSheet(QStringLiteral("padding: 1px 2px;"));
        return b;
    };
    suiButton2 = button("suiButton2", QStringLiteral("?"), 25);
    suiButton1 = button("suiButton1", QStringLiteral("Do faktury"), 80);
    suiButton1->hide();
    suiButton3 = button("suiButton3", QStringLiteral("Tisk seznamu"), 85);
    LMDButton2 = button("LMDButton2", QStringLiteral("Uložit účet"), 80);
    LMDButton1 = button("LMDButton1", QStringLiteral("Tisk účtu"), 80);
    LMDButton1->setToolTip(QStringLiteral("Pravé tlačítko - další tisk"));
    LMDButton1->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = named(new QMenu(this), "PopupMenu1");
    for (auto [caption, name] : {std::pair{"Česky", "esky"}, std::pair{"Německy", "nmecky"},
                                 std::pair{"Anglicky", "anglicky"}, std::pair{"Francouzky", "Francouzky1"}})
        named(PopupMenu1->addAction(QString::fromUtf8(caption)), name);
    PopupMenu1->actions().last()->setEnabled(false); // there is no French bill
    suiButton4 = button("suiButton4", QStringLiteral("Tisk účtenky"), 80);
    LMDButton4 = named(new QToolButton(area), "LMDButton4");
    LMDButton4->setArrowType(Qt::DownArrow);
    LMDButton4->resize(25, 26);
    tiskarny = named(new QMenu(this), "tiskarny");
    LMDButton4->setMenu(tiskarny);
    LMDButton4->setPopupMode(QToolButton::InstantPopup);
    LMDButton3 = button("LMDButton3", QStringLiteral("Konec"), 75);
    for (QWidget* w : area->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        w->move(w->x(), w == LMDLabelFill1 ? 6 : 12);
    return LMDPanelFill4;
}
