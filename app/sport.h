#pragma once
// The main window: the overviews of bills and open charges, the current
// bill, and the buttons of every operation.
#include "app/Splash.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

class QSqlQueryModel;
class QTableView;
class QPushButton;
class QToolButton;

class Workstation;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // argument: the command line's argument ("" without one).
    TForm1(Workstation& ws, QString argument, QWidget* parent = nullptr);
    ~TForm1() override;

    // Prepares the run before the window is first shown.
    void FormCreate();
    // True when start-up failed and the program must end.
    bool terminateRequested() const { return terminate_; }
    // Restores a minimised window and brings it to the front.
    void bringToFront();

    Splash* splash() const { return splash_; }

    QSqlQueryModel* msvyuc;
    QSqlQueryModel* msnevyuc;
    QTableView* ExrxDBGrid1;
    QTableView* ExrxDBGrid2;
    QTableView* ExRxDBGrid3;
    QPushButton* LMDButton3;
    QToolButton* LMDButton4;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildWidgets();
    void FormShow();
    void openOverviews();
    void applyStyle();

    Workstation& ws_;
    QString argument_;
    QPointer<Splash> splash_;
    bool terminate_ = false;
    bool shown_ = false;
};
