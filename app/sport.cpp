// sport: the main window (TForm1): construction, start, placement, closing.
#include "app/sport.h"

#include "app/AboutTexts.h"
#include "app/OverviewModel.h"
#include "app/Startup.h"
#include "app/ToolsPanel.h"
#include "core/ProfileFile.h"
#include "platform/Clock.h"
#include "station/ErrorGuard.h"
#include "station/Workstation.h"
#include "widgets/CaptionPanel.h"
#include "widgets/PictureBox.h"
#include "widgets/SidePanel.h"
#include "workspace/Opening.h"
#include "workspace/WorkTableModel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTime>
#include <QTimer>
#include <QToolBox>
#include <QToolButton>
#include <QWindow>

namespace {

QList<OverviewColumn> billColumns() {
    return {{QStringLiteral("cislouctu"), QStringLiteral("Č. účtu"), {}},
            {QStringLiteral("pokoj"), QStringLiteral("Číslo"), {}},
            {QStringLiteral("datumuctu"), QStringLiteral("Datum účtu"), QStringLiteral("date")},
            {QStringLiteral("iico"), QStringLiteral("A"), {}},
            {QStringLiteral("uzfa"), QStringLiteral("F"), {}},
            {QStringLiteral("cfakt"), QStringLiteral("Ve faktuře"), {}}};
}

QList<OverviewColumn> roomColumns() {
    return {{QStringLiteral("pokoj"), QStringLiteral("Číslo"), {}},
            {QStringLiteral("korun"), QStringLiteral("Kč"), QStringLiteral("####0.00")},
            {QStringLiteral("polozek"), QStringLiteral("polozek"), QStringLiteral("##0")},
            {QStringLiteral("iico"), QStringLiteral("F"), {}}};
}

} // namespace

TForm1::TForm1(Workstation& ws, StartArgument argument, QWidget* parent)
    : QMainWindow(parent), ws_(ws), argument_(std::move(argument)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Hotel - hotelový účet"));
    setMinimumSize(800, 520);
    resize(1024, 700);
    msvyuc = new OverviewModel(billColumns(), this);
    msvyuc->setObjectName(QStringLiteral("msvyuc"));
    msnevyuc = new OverviewModel(roomColumns(), this);
    msnevyuc->setObjectName(QStringLiteral("msnevyuc"));
    msprac = new WorkTableModel(this);
    msprac->setObjectName(QStringLiteral("msprac"));
    buildWidgets();
    billOverview = new BillOverview(*msvyuc, *ExrxDBGrid1, ws_.mshotel, this);
    connect(billOverview, &BillOverview::status, this, [this](const QString& text) {
        if (text.isEmpty())
            statusBar()->clearMessage();
        else
            statusBar()->showMessage(text);
    });
    // Said once a run, in the trace only: the program works without them.
    connect(billOverview, &BillOverview::missingIndexes, this, [this](const QStringList& names) {
        for (const QString& name : names)
            ws_.trace.record(QStringLiteral("Hint"), overviews::optionalIndexHint(name));
    });
    wireHandlers();
    // The program runs on without its SQL trace file, and says so once.
    ws_.trace.setWriteFailedHook([this](const QString& path) {
        statusBar()->showMessage(QStringLiteral("Soubor ") + QDir::toNativeSeparators(path) +
                                 QStringLiteral(" nelze zapsat; záznam příkazů SQL se neukládá."));
    });
}

TForm1::~TForm1() {
    ws_.trace.setWriteFailedHook({});
    if (splash_)
        splash_->close();
}

bool TForm1::runGuarded(const std::function<void()>& fn) {
    return guard::run(ws_, fn);
}

void TForm1::FormCreate() {
    const bool ok = guard::run(ws_, [this] {
        startup::bindEetLibrary(ws_);
        ws_.bill.posledniUcet.clear();
        startup::assignWorkTableName(ws_, ws_.seams.clock.now().time());
        if (argument_.kind == StartArgument::Kind::None) {
            splash_ = new Splash(ws_.seams.clock);
            splash_->start();
        }
        const ConnectionSettings settings = startup::readConnectionSettings(ws_);
        if (ws_.settings.uctenkova == QStringLiteral("A"))
            LMDButton4->hide();
        const startup::ConnectOutcome connected = startup::connect(ws_, settings);
        if (connected.result != startup::ConnectResult::Connected) {
            closeSplash(); // it stays on top and would hide the message
            ws_.showError(connected.result == startup::ConnectResult::ServerUnreachable
                              ? QStringLiteral("Chyba připojení k SQL serveru!\n") + connected.reason
                              : QStringLiteral("Pracovní tabulka ") + ws_.bill.pracTab +
                                    QStringLiteral(" je obsazena jiným spuštěním programu!"));
            terminate_ = true;
            return;
        }
        openOverviews();
        startup::readIdentityAndLook(ws_);
        applyStyle();
    });
    if (!ok)
        closeSplash();
}

void TForm1::closeSplash() {
    if (splash_)
        splash_->close();
}

// The newest bills are there at once; the history fills in behind.
void TForm1::openOverviews() {
    msnevyuc->setRows(overviews::openRooms(ws_.mshotel));
    moveToLastRow(ExrxDBGrid2);
    billOverview->start();
    moveToLastRow(ExrxDBGrid1);
}

// No read of the whole history here: the bills written and the newest
// numbers (other workstations' new bills) are read and merged.
void TForm1::refreshOverviews(const QStringList& numbers) {
    billOverview->afterWrite(numbers);
    moveToLastRow(ExrxDBGrid1);
    msnevyuc->setRows(overviews::openRooms(ws_.mshotel));
    moveToLastRow(ExrxDBGrid2);
}

QStringList TForm1::workTableBills() const {
    QStringList numbers;
    for (int row = 0; row < msprac->rowCount(); ++row) {
        const QString number = msprac->value(row, QStringLiteral("cislouctu")).toString();
        if (!number.isEmpty() && !numbers.contains(number))
            numbers << number;
    }
    return numbers;
}

void TForm1::moveToLastRow(QTableView* grid) {
    const int last = grid->model()->rowCount() - 1;
    if (last < 0)
        return;
    grid->setCurrentIndex(grid->model()->index(last, 0));
    grid->scrollTo(grid->currentIndex());
}

// The current bill (the newest after start) stays in sight whatever size
// the window takes; the grid has its new size only once the resize is done.
void TForm1::showNewestBill() {
    QTimer::singleShot(0, ExrxDBGrid1, [grid = ExrxDBGrid1] {
        if (grid->currentIndex().isValid())
            grid->scrollTo(grid->currentIndex());
    });
}

void TForm1::applyStyle() {
    qApp->setStyleSheet(::styleSheet(ws_.settings.uiStyle, ws_.settings.themeFile));
}

void TForm1::showEvent(QShowEvent* event) {
    if (!shown_)
        restorePlacement();
    QMainWindow::showEvent(event);
    if (!shown_) {
        shown_ = true;
        runGuarded([this] { FormShow(); });
    }
}

void TForm1::FormShow() {
    // 1. The argument, or the splash window's end.
    switch (argument_.kind) {
    case StartArgument::Kind::Hidden:
        LMDPanelFill2->fold(15);
        break;
    case StartArgument::Kind::Room:
        openStartRoom();
        break;
    case StartArgument::Kind::None:
        if (splash_)
            splash_->closeWhenDue();
        break;
    }
    // 2. The tools take the overview's background.
    ExrxDBGrid1->ensurePolished();
    tools->paintLikeGrid(ExrxDBGrid1->palette().color(QPalette::Base),
                         ExrxDBGrid1->palette().color(QPalette::Text));
    // 3. The about page.
    tools->OvcLabel4->setText(about::makerNotice(ws_.seams.clock.now().date().year()));
    tools->OvcLabel5->setText(about::versionLabel(about::programVersion()));
    // 4. The establishment's logo.
    const QImage logo(QDir(ws_.programDir).filePath(QStringLiteral("logo.bmp")));
    if (!logo.isNull())
        tools->Image2->setImage(withFrame(logo));
    // 5. The calendars for today.
    NaplnKal(ws_.seams.clock.now().date());
    // 6. To the front, with the newest bill in sight.
    bringToFront();
    showNewestBill();
}

// The room of the argument is shown selected among the open rooms and
// opened; an unknown room is said and nothing is opened.
void TForm1::openStartRoom() {
    const int row = msnevyuc->find(QStringLiteral("pokoj"), argument_.room);
    if (row < 0) {
        ws_.showError(QStringLiteral("Neznámé číslo pokoje! Pokoj: ") + argument_.room + u'!');
        return;
    }
    ExrxDBGrid2->setCurrentIndex(msnevyuc->index(row, 0));
    openRoom(msnevyuc->text(row, QStringLiteral("pokoj")));
}

void TForm1::bringToFront() {
    if (isMinimized())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (busy_) { // the fiscal service has not answered yet
        event->ignore();
        return;
    }
    savePlacement();
    if (!closed_ && ws_.mshotel.isOpen()) {
        // A failure keeps the program open, so the clerk can close it again.
        if (!runGuarded([this] { FormClose(); })) {
            event->ignore();
            return;
        }
        closed_ = true;
    }
    QMainWindow::closeEvent(event);
}

// A placement saved on a screen that is no longer there, or larger than the
// screen now is, is brought back onto the nearest screen and capped to it.
QRect TForm1::onVisibleScreen(QRect placement) const {
    const QScreen* screen = QGuiApplication::screenAt(placement.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return placement;
    // The frame goes round the placement and must fit on the screen too.
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const QRect area = screen->availableGeometry().marginsRemoved(frame);
    placement.setWidth(std::min(placement.width(), area.width()));
    placement.setHeight(std::min(placement.height(), area.height()));
    placement.moveLeft(std::clamp(placement.left(), area.left(), area.right() - placement.width() + 1));
    placement.moveTop(std::clamp(placement.top(), area.top(), area.bottom() - placement.height() + 1));
    return placement;
}

void TForm1::restorePlacement() {
    if (!windowHandle())
        create(); // the frame's size is known once the window exists
    const ProfileFile own(ws_.ownSettingsPath());
    const QString section = QStringLiteral("TForm1");
    const int width = own.readInteger(section, QStringLiteral("Width"), 0);
    const int height = own.readInteger(section, QStringLiteral("Height"), 0);
    if (width <= 0 || height <= 0)
        return;
    setGeometry(onVisibleScreen(QRect(own.readInteger(section, QStringLiteral("Left"), x()),
                                      own.readInteger(section, QStringLiteral("Top"), y()), width, height)));
    if (own.readInteger(section, QStringLiteral("WindowState"), 0) == 2)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void TForm1::savePlacement() {
    if (!shown_)
        return;
    ProfileFile own(ws_.ownSettingsPath());
    const QString section = QStringLiteral("TForm1");
    const QRect normal = normalGeometry().isValid() ? normalGeometry() : geometry();
    own.writeInteger(section, QStringLiteral("Left"), normal.x());
    own.writeInteger(section, QStringLiteral("Top"), normal.y());
    own.writeInteger(section, QStringLiteral("Width"), normal.width());
    own.writeInteger(section, QStringLiteral("Height"), normal.height());
    own.writeInteger(section, QStringLiteral("WindowState"), isMaximized() ? 2 : 0);
}
