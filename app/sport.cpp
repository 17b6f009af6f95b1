#include "app/sport.h"

#include "app/AboutTexts.h"
#include "app/CaptionPanel.h"
#include "app/OverviewModel.h"
#include "app/PictureBox.h"
#include "app/SidePanel.h"
#include "app/Startup.h"
#include "app/Workstation.h"
#include "db/DbError.h"
#include "platform/ProfileFile.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTime>
#include <QToolBox>
#include <QToolButton>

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

TForm1::TForm1(Workstation& ws, QString argument, QWidget* parent)
    : QMainWindow(parent), ws_(ws), argument_(std::move(argument)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Hotel - hotelový účet"));
    setMinimumSize(800, 520);
    resize(1024, 700);
    msvyuc = new OverviewModel(billColumns(), this);
    msvyuc->setObjectName(QStringLiteral("msvyuc"));
    msnevyuc = new OverviewModel(roomColumns(), this);
    msnevyuc->setObjectName(QStringLiteral("msnevyuc"));
    msprac = new QStandardItemModel(0, 5, this);
    msprac->setObjectName(QStringLiteral("msprac"));
    msprac->setHorizontalHeaderLabels({QStringLiteral("ČÍSLO"), QStringLiteral("TEXT"), QStringLiteral("TYP"),
                                       QStringLiteral("CELKEM"), QStringLiteral("DATUM")});
    buildWidgets();
    wireHandlers();
}

TForm1::~TForm1() {
    if (splash_)
        splash_->close();
}

void TForm1::FormCreate() {
    try {
        startup::bindEetLibrary(ws_);
        ws_.posledniUcet.clear();
        startup::assignWorkTableName(ws_, QTime::currentTime());
        ws_.decimalSeparator = u'.';
        ws_.shortDateFormat = QStringLiteral("dd.mm.yyyy");
        if (argument_.isEmpty()) {
            splash_ = new Splash;
            splash_->start();
        }
        const ConnectionSettings settings = startup::readConnectionSettings(ws_);
        if (ws_.uctenkova == QStringLiteral("A"))
            LMDButton4->hide();
        const startup::ConnectResult connected = startup::connect(ws_, settings);
        if (connected != startup::ConnectResult::Connected) {
            closeSplash(); // it stays on top and would hide the message
            ws_.showError(connected == startup::ConnectResult::ServerUnreachable
                              ? QStringLiteral("Chyba připojení k SQL serveru!")
                              : QStringLiteral("Pracovní tabulka ") + ws_.pracTab +
                                    QStringLiteral(" je obsazena jiným spuštěním programu!"));
            terminate_ = true;
            return;
        }
        openOverviews();
        startup::readIdentityAndLook(ws_);
        applyStyle();
    } catch (const DbError& e) {
        closeSplash();
        ws_.prompter.showSystemError(kApplicationTitle, e.message());
    }
}

void TForm1::closeSplash() {
    if (splash_)
        splash_->close();
}

void TForm1::openOverviews() {
    msvyuc->setRows(overviews::fetch(ws_.mshotel, overviews::billsStatement()));
    moveToLastRow(ExrxDBGrid1);
    msnevyuc->setRows(overviews::fetch(ws_.mshotel, overviews::openChargesStatement()));
    moveToLastRow(ExrxDBGrid2);
}

void TForm1::moveToLastRow(QTableView* grid) {
    const int last = grid->model()->rowCount() - 1;
    if (last < 0)
        return;
    grid->setCurrentIndex(grid->model()->index(last, 0));
    grid->scrollTo(grid->currentIndex());
}

void TForm1::applyStyle() {
    qApp->setStyleSheet(::styleSheet(ws_.uiStyle, ws_.themeFile));
}

void TForm1::showEvent(QShowEvent* event) {
    if (!shown_)
        restorePlacement();
    QMainWindow::showEvent(event);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TForm1::FormShow() {
    // 1. The argument, or the splash window's end.
    if (argument_ == QStringLiteral("H")) {
        LMDPanelFill2->fold(15);
    } else if (!argument_.isEmpty()) {
        const int row = msnevyuc->find(QStringLiteral("pokoj"), argument_);
        if (row >= 0) {
            ExrxDBGrid2->setCurrentIndex(msnevyuc->index(row, 0));
            ExrxDBGrid2DblClick();
        } else {
            ws_.showError(QStringLiteral("Neznámé číslo pokoje! Pokoj: ") + argument_ + u'!');
        }
    } else if (splash_) {
        splash_->closeWhenDue();
    }
    // 2. The tools take the overview's background.
    const QColor background = ExrxDBGrid1->palette().color(QPalette::Base);
    QList<QWidget*> tools{suiSideChannel2, rmOutlookControl1, about, suiMemo1, suiMemo2};
    for (int i = 0; i < rmOutlookControl1->count(); ++i)
        tools << rmOutlookControl1->widget(i);
    for (QWidget* w : tools) {
        QPalette pal = w->palette();
        pal.setColor(QPalette::Window, background);
        pal.setColor(QPalette::Base, background);
        w->setPalette(pal);
    }
    // 3. The about page.
    OvcLabel4->setText(about::makerNotice(QDate::currentDate().year()));
    OvcLabel5->setText(about::versionLabel(about::programVersion()));
    // 4. The establishment's logo.
    const QImage logo(QDir(ws_.programDir).filePath(QStringLiteral("logo.bmp")));
    if (!logo.isNull())
        Image2->setImage(withFrame(logo));
    // 5. The calendars for today.
    NaplnKal(QDate::currentDate());
    // 6. To the front.
    bringToFront();
}

void TForm1::bringToFront() {
    if (isMinimized())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

void TForm1::closeEvent(QCloseEvent* event) {
    savePlacement();
    QMainWindow::closeEvent(event);
}

void TForm1::restorePlacement() {
    const ProfileFile own(ws_.ownSettingsPath());
    const QString section = QStringLiteral("TForm1");
    const int width = own.readInteger(section, QStringLiteral("Width"), 0);
    const int height = own.readInteger(section, QStringLiteral("Height"), 0);
    if (width <= 0 || height <= 0)
        return;
    setGeometry(own.readInteger(section, QStringLiteral("Left"), x()),
                own.readInteger(section, QStringLiteral("Top"), y()), width, height);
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
