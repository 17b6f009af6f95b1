#include "app/sport.h"

#include "app/Splash.h"
#include "app/Startup.h"
#include "app/Workstation.h"
#include "db/DbError.h"
#include "db/Overviews.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTime>
#include <QToolButton>
#include <QVBoxLayout>

TForm1::TForm1(Workstation& ws, QString argument, QWidget* parent)
    : QMainWindow(parent), ws_(ws), argument_(std::move(argument)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Hotel - hotelový účet"));
    setMinimumSize(800, 520);
    msvyuc = new QSqlQueryModel(this);
    msvyuc->setObjectName(QStringLiteral("msvyuc"));
    msnevyuc = new QSqlQueryModel(this);
    msnevyuc->setObjectName(QStringLiteral("msnevyuc"));
    buildWidgets();
}

TForm1::~TForm1() {
    if (splash_)
        splash_->close();
}

void TForm1::buildWidgets() {
    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);
    auto* splitter = new QSplitter(Qt::Horizontal, central);

    auto* left = new QSplitter(Qt::Vertical, splitter);
    left->setObjectName(QStringLiteral("suiSideChannel1"));
    auto makeGrid = [](QWidget* parent, const char* name) {
        auto* grid = new QTableView(parent);
        grid->setObjectName(QLatin1String(name));
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->verticalHeader()->hide();
        return grid;
    };
    ExrxDBGrid1 = makeGrid(left, "ExrxDBGrid1");
    ExrxDBGrid1->setModel(msvyuc);
    ExrxDBGrid2 = makeGrid(left, "ExrxDBGrid2");
    ExrxDBGrid2->setModel(msnevyuc);
    ExRxDBGrid3 = makeGrid(splitter, "ExRxDBGrid3");
    splitter->setStretchFactor(1, 1);
    outer->addWidget(splitter, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Celková částka účtu"), central));
    bottom->addStretch(1);
    LMDButton4 = new QToolButton(central);
    LMDButton4->setObjectName(QStringLiteral("LMDButton4"));
    LMDButton4->setArrowType(Qt::DownArrow);
    bottom->addWidget(LMDButton4);
    LMDButton3 = new QPushButton(QStringLiteral("Konec"), central);
    LMDButton3->setObjectName(QStringLiteral("LMDButton3"));
    connect(LMDButton3, &QPushButton::clicked, this, &QWidget::close);
    bottom->addWidget(LMDButton3);
    outer->addLayout(bottom);
    setCentralWidget(central);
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
        QString reason;
        switch (startup::connect(ws_, settings, &reason)) {
        case startup::ConnectResult::Connected:
            break;
        case startup::ConnectResult::ServerUnreachable:
            ws_.showError(QStringLiteral("Chyba připojení k SQL serveru!"));
            terminate_ = true;
            return;
        case startup::ConnectResult::NoFreeWorkTableName:
            ws_.showError(QStringLiteral("Pracovní tabulka ") + ws_.pracTab +
                          QStringLiteral(" je obsazena jiným spuštěním programu!"));
            terminate_ = true;
            return;
        }
        openOverviews();
        startup::readIdentityAndLook(ws_);
        applyStyle();
    } catch (const DbError& e) {
        ws_.prompter.showSystemError(kApplicationTitle, e.message());
    }
}

void TForm1::openOverviews() {
    const int lastBill = overviews::open(ws_.mshotel, *msvyuc, overviews::billsStatement());
    if (lastBill >= 0)
        ExrxDBGrid1->setCurrentIndex(msvyuc->index(lastBill, 0));
    const int lastRoom = overviews::open(ws_.mshotel, *msnevyuc, overviews::openChargesStatement());
    if (lastRoom >= 0)
        ExrxDBGrid2->setCurrentIndex(msnevyuc->index(lastRoom, 0));
}

void TForm1::applyStyle() {
    qApp->setStyleSheet(::styleSheet(ws_.uiStyle, ws_.themeFile));
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TForm1::FormShow() {
    if (argument_.isEmpty() && splash_)
        splash_->closeWhenDue();
    bringToFront();
}

void TForm1::bringToFront() {
    if (isMinimized())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}
