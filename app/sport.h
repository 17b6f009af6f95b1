#pragma once
// The main window: the overviews of bills and open charges, the current
// bill, the tools panel and the buttons of every operation.
#include "app/Forms.h"
#include "app/Splash.h"
#include "app/StartArgument.h"
#include "db/Overviews.h"
#include "fiscal/Registration.h"
#include "printing/BillForm.h"
#include "workspace/Calendar.h"
#include "workspace/Opening.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>

class BillOverview;
class CaptionPanel;
class DateEdit;
class Navigator;
class OverviewModel;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
class QStandardItemModel;
class WorkTableModel;
class QTableView;
class QToolButton;
class SidePanel;
class ToolsPanel;
class Workstation;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    TForm1(Workstation& ws, StartArgument argument, QWidget* parent = nullptr);
    ~TForm1() override;

    // Prepares the run before the window is first shown.
    void FormCreate();
    // True when start-up failed and the program must end.
    bool terminateRequested() const { return terminate_; }
    // Restores a minimised window and brings it to the front.
    void bringToFront();
    Splash* splash() const { return splash_; }
    void setForms(const FormRefs& forms) { forms_ = forms; }
    const FormRefs& forms() const { return forms_; }

    // Handlers, by the names the suite knows them by. FormCanResize places
    // the TEXT column and the bottom buttons for the working grid's and the
    // bottom panel's widths (-1: unchanged).
    void FormCanResize(int gridWidth, int panelWidth);
    // A click in the bills' overview: offers "Do faktury" for company bills.
    void ExrxDBGrid1CellClick();
    // Double-clicks: a saved bill for correction; an open room into a new bill.
    void suitempExrxDBGrid1DblClick();
    void suitempExrxDBGrid2DblClick();
    // The working grid: the navigator's insert and delete, leaving a
    // column, and a double-click into the detail form.
    void suiDBNavigator1Insert();
    void suiDBNavigator1Delete();
    void suitempExRxDBGrid3ColExit(int column, int row);
    void ExRxDBGrid3DblClick();
    // "Uložit účet".
    void LMDButton2Click();
    void showSaveNotice(const QString& notice);
    bool readBackUnknownSave();
    // "Tisk účtu" and its menu (esky1 Czech, Anglicky1 English, Nmecky1 German).
    void esky1Click();
    void Anglicky1Click();
    void Nmecky1Click();
    // "Do faktury": the selected company bills to an invoice.
    void suiButton1Click();
    // "Tisk seznamu": the bills of a period.
    void suiButton3Click();
    // "Tisk účtenky"; the menu of receipt printers (tiskarny) and the choice
    // of one of them (sgh1, sgh2, ... by position).
    void suiButton4Click();
    void tiskarnyPopup();
    void sgh1Click(int tag);
    // Closing: unsent sales, the working table, the room handed back.
    void FormClose();
    bool isBusy() const { return busy_; }
    // The three calendar months around a date; "D" (suiButton10) brings them
    // back to today with all bills; a day clicked lists that day's bills.
    void NaplnKal(const QDate& date);
    void suiButton10Click();
    void mxcalendar1DateClick(const QDate& date);
    // "vyhledat doklad" in the bills' overview menu.
    void hledatet1Click();
    // "?": the help.
    void suiButton2Click();
    // The about page's MySql and System tabs, read afresh on each click.
    void aboutTabClick(int index);

    int textColumnWidth() const;

    // Data sets: the bills issued (msvyuc), the open rooms (msnevyuc), the
    // working table of the current bill (msprac).
    OverviewModel* msvyuc;
    OverviewModel* msnevyuc;
    WorkTableModel* msprac;
    // Keeps msvyuc current from partial reads and the history's background load.
    BillOverview* billOverview;

    // Left side panel: "Předchozí vyúčtování" (LMDPanelFill1, ExrxDBGrid1 with
    // its menu) over "Nevyúčtované" (LMDPanelFill2, ExrxDBGrid2); Splitter1
    // widens the panel.
    SidePanel* suiSideChannel1;
    QSplitter* Splitter2;
    CaptionPanel* LMDPanelFill1;
    QTableView* ExrxDBGrid1;
    QMenu* suiPopupMenu1;
    CaptionPanel* LMDPanelFill2;
    QTableView* ExrxDBGrid2;
    QWidget* Splitter1;

    // Centre panel "AKTUELNÍ ÚČET": the stay (DateEdit1/2), the price per
    // night (MaskEdit1), the working grid and its navigator.
    CaptionPanel* LMDPanelFill3;
    DateEdit* DateEdit1;
    DateEdit* DateEdit2;
    QLabel* LMDLabel1;
    QLineEdit* MaskEdit1;
    QTableView* ExRxDBGrid3;
    Navigator* suiDBNavigator1;

    // Right side panel: calendars, calculator, registration, about.
    ToolsPanel* tools;

    // Bottom panel: the total (LMDLabelFill1); "?" (suiButton2), "Do faktury"
    // (suiButton1), "Tisk seznamu" (suiButton3), "Uložit účet" (LMDButton2),
    // "Tisk účtu" (LMDButton1, PopupMenu1), "Tisk účtenky" (suiButton4) with
    // the printers (LMDButton4, tiskarny), "Konec" (LMDButton3).
    CaptionPanel* LMDPanelFill4;
    QLabel* LMDLabelFill1;
    QPushButton* suiButton2;
    QPushButton* suiButton1;
    QPushButton* suiButton3;
    QPushButton* LMDButton2;
    QPushButton* LMDButton1;
    QMenu* PopupMenu1;
    QPushButton* suiButton4;
    QToolButton* LMDButton4;
    QMenu* tiskarny;
    QPushButton* LMDButton3;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWidgets();
    QWidget* buildLeftPanel();
    QWidget* buildCentrePanel();
    QWidget* buildBottomPanel();
    void wireHandlers();
    // Wires a signal to a handler through the error guard.
    template <typename Sender, typename Signal, typename Handler>
    void on(Sender* sender, Signal signal, Handler handler);
    bool runGuarded(const std::function<void()>& fn);
    // Sends a sale through the fiscal library on a worker thread; the window
    // repaints meanwhile but takes no input.
    fiscal::Sender busySender();
    void openRoom(const QString& room);
    void openStartRoom();
    void showOpened(const workspace::OpenedBill& opened);
    void refreshWorkTable();
    void showStay(const workspace::StayFields& stay);
    void NaplnCelkem();
    void centreOnMe(QWidget& form);
    void printBill(printing::BillForm& form);
    void previewBill(printing::BillForm& form, const QList<report::Row>& rows);
    void showNewestBill();

    void FormShow();
    void closeSplash();
    void openOverviews();
    // Both overviews after this workstation wrote the bills of these numbers.
    void refreshOverviews(const QStringList& numbers);
    QStringList workTableBills() const;
    void reloadBills(const std::function<overviews::Rows()>& fetch);
    void moveToLastRow(QTableView* grid);
    void applyStyle();
    void restorePlacement();
    QRect onVisibleScreen(QRect placement) const;
    void savePlacement();

    Workstation& ws_;
    FormRefs forms_;
    StartArgument argument_;
    QPointer<Splash> splash_;
    bool terminate_ = false;
    bool shown_ = false;
    bool busy_ = false;
    bool closed_ = false;
};
