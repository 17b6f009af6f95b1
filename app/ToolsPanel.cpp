/*
 * Builds the tools side panel: a tool box of four pages holding three stacked one-month calendars
 * with title labels and a today button, a calculator, a registration picture, and a tabbed about
 * page. Its widgets are public members, so the main window can fill them. calendarMonths() and
 * showMonths() read back and set the shown months. paintLikeGrid() recolours the panel and every
 * page through per-widget style sheets, because the palette alone would lose to the style sheet.
 */
#include "app/ToolsPanel.h"

#include "widgets/Calculator.h"
#include "widgets/Named.h"
#include "widgets/PictureBox.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextCharFormat>
#include <QToolBox>
#include <QVBoxLayout>

namespace {

// The program's own picture on the about page.
QImage programPicture() {
    // Drawn at 130×91, the same size Image1 is fixed to below.
    QImage image(130, 91, QImage::Format_RGB32);
    image.fill(QColor(0xf4, 0xf1, 0xe6));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x3a, 0x5a, 0x8c));
    p.setPen(Qt::NoPen);
    // A triangle whose base at y = 50 meets the top edge of the rectangle drawn next; the smaller
    // rectangle sits inside that one.
    p.drawPolygon(QPolygon({QPoint(20, 50), QPoint(65, 15), QPoint(110, 50)}));
    p.setBrush(QColor(0xc9, 0xd8, 0xe8));
    p.drawRect(30, 50, 70, 30);
    p.setBrush(QColor(0x3a, 0x5a, 0x8c));
    p.drawRect(58, 60, 14, 20);
    return image;
}

} // namespace

ToolsPanel::ToolsPanel(QWidget* parent) : SidePanel(QStringLiteral("NÁSTROJE"), 180, parent) {
    setObjectName(QStringLiteral("suiSideChannel2"));
    rmOutlookControl1 = named(new QToolBox(content()), "rmOutlookControl1");
    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    content()->setLayout(layout);
    layout->addWidget(rmOutlookControl1);
    rmOutlookControl1->addItem(buildCalendarPage(), QStringLiteral("KALENDÁŘ"));
    // Created without a parent; addItem() reparents it into the tool box.
    OvcCalculator1 = new Calculator;
    rmOutlookControl1->addItem(OvcCalculator1, QStringLiteral("KALKULAČKA"));
    Image2 = named(new PictureBox, "Image2");
    rmOutlookControl1->addItem(Image2, QStringLiteral("REGISTRACE"));
    rmOutlookControl1->addItem(buildAboutPage(), QStringLiteral("O PROGRAMU"));
    // The calendar page is the one open at start.
    rmOutlookControl1->setCurrentIndex(0);
    connect(rmOutlookControl1, &QToolBox::currentChanged, this, [this] {
        // Only a switch to the calculator page moves the focus; other pages leave it where it was.
        if (rmOutlookControl1->currentWidget() == OvcCalculator1)
            OvcCalculator1->setFocus(); // typed digits go to the calculator
    });
}

QWidget* ToolsPanel::buildCalendarPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    // No side margins: the seven day columns just fit the panel.
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(2);
    // Every calendar hides its navigation bar and week numbers, so the month shown changes only
    // through showMonths(). It starts weeks on Monday under a Czech locale and colours Saturday
    // and Sunday with the same format.
    auto makeCalendar = [page](const char* name) {
        auto* c = named(new QCalendarWidget(page), name);
        c->setNavigationBarVisible(false);
        c->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        c->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
        c->setFirstDayOfWeek(Qt::Monday);
        c->setLocale(QLocale(QLocale::Czech, QLocale::CzechRepublic));
        QFont small = c->font();
        // Scales the inherited font to 80 per cent, so 10 points become 8.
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
    // The top strip puts the first month title, which takes all spare width, beside the fixed
    // 24×20 "D" button.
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
    // The stretch keeps the three months packed at the top of the page.
    layout->addStretch(1);
    return page;
}

QWidget* ToolsPanel::buildAboutPage() {
    about = named(new QTabWidget, "about");
    about->setTabPosition(QTabWidget::East);

    auto* page1 = named(new QWidget, "Page1");
    auto* l1 = new QVBoxLayout(page1);
    // Sizes are in pixels, not points. Each label is centred and word-wrapped, with its text
    // colour set through the palette.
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
    // OvcLabel4 and OvcLabel5 start with no text.
    OvcLabel4 = label("OvcLabel4", QString(), QStringLiteral("Tahoma"), 9, Qt::gray);
    OvcLabel5 = label("OvcLabel5", QString(), QStringLiteral("Tahoma"), 9, Qt::black);
    Image1 = named(new PictureBox(page1), "Image1");
    Image1->setFixedSize(130, 91);
    Image1->setImage(programPicture());
    // The casts give the braced list a single element type. OvcLabel5 is left out here, so it sits
    // below the stretch, at the bottom above the picture.
    for (QWidget* w : {static_cast<QWidget*>(OvcLabel2), static_cast<QWidget*>(OvcLabel3),
                       static_cast<QWidget*>(OvcLabel1), static_cast<QWidget*>(OvcLabel4)})
        l1->addWidget(w);
    l1->addStretch(1);
    l1->addWidget(OvcLabel5);
    l1->addWidget(Image1, 0, Qt::AlignHCenter);
    about->addTab(page1, QStringLiteral("Program"));

    // Each memo is read-only and unwrapped, with dark blue text, inside a page of its own with no
    // margins. The pair returns both, so the editor can be stored and the page added as a tab.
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

CalendarMonths ToolsPanel::calendarMonths() const {
    CalendarMonths months;
    const QCalendarWidget* calendars[3] = {mxcalendar1, mxcalendar2, mxcalendar3};
    for (int i = 0; i < 3; ++i)
        months[size_t(i)] = {calendars[i]->yearShown(), calendars[i]->monthShown(),
                             calendars[i]->selectedDate().day()};
    return months;
}

void ToolsPanel::showMonths(const CalendarMonths& months) {
    QCalendarWidget* calendars[3] = {mxcalendar1, mxcalendar2, mxcalendar3};
    QLabel* labels[3] = {Label2, Label3, Label4};
    for (int i = 0; i < 3; ++i) {
        const CalendarMonth& m = months[size_t(i)];
        const QDate first(m.year, m.month, 1);
        QCalendarWidget* c = calendars[i];
        // The range is widened first, because a selected date outside the current range would not
        // be taken, and the range is still that of the previous month.
        c->setDateRange(QDate(1900, 1, 1), QDate(2999, 12, 31));
        c->setSelectedDate(m.selected());
        c->setCurrentPage(m.year, m.month);
        // Narrows the range to the shown month: for February 2024, first.addMonths(1) is 1 March,
        // minus one day gives 29 February. Days of the neighbouring months cannot be picked.
        c->setDateRange(first, first.addMonths(1).addDays(-1));
        labels[i]->setText(monthLabel(m));
    }
}

// The style sheet decides the backgrounds, so the pages get their colours
// through a sheet of their own rather than the palette.
void ToolsPanel::paintLikeGrid(const QColor& background, const QColor& text) {
    // The panel, the tool box, the about tabs and both memos, followed by every tool-box page and
    // every about tab. The about widget appears twice, as it is also a tool-box page.
    QList<QWidget*> tools{this, rmOutlookControl1, about, suiMemo1, suiMemo2};
    for (int i = 0; i < rmOutlookControl1->count(); ++i)
        tools << rmOutlookControl1->widget(i);
    for (int i = 0; i < about->count(); ++i)
        tools << about->widget(i);
    for (QWidget* w : tools) {
        if (w->objectName().isEmpty())
            w->setObjectName(QStringLiteral("tool%1").arg(tools.indexOf(w)));
        QString sheet =
            QStringLiteral("#%1 { background-color: %2; }").arg(w->objectName(), background.name());
        if (w == rmOutlookControl1)
            sheet += QStringLiteral(" #%1::tab { color: %2; }").arg(w->objectName(), text.name());
        w->setStyleSheet(sheet);
        w->setAutoFillBackground(true);
    }
}
