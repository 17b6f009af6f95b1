#pragma once
// The main window: the overviews of bills and open charges, the current
// bill, the tools panel and the buttons of every operation.
#include "app/Splash.h"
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
class Calculator;
class DateEdit;
class Navigator;
class OverviewModel;
class PictureBox;
class QCalendarWidget;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QStandardItemModel;
class Tdetail;
class TForm2;
class TForm4;
class TQRLabelsForm;
class TQRLabelsForma;
class TQRLabelsFormn;
class Tquickreport4;
class WorkTableModel;
class QTabWidget;
class QTableView;
class QToolBox;
class QToolButton;
class SidePanel;
class Workstation;

// The other forms, made at start after the main window and kept for the run.
struct FormRefs {
    TQRLabelsForm* QRLabelsForm = nullptr;
    TForm2* Form2 = nullptr;
    TQRLabelsForma* QRLabelsForma = nullptr;
    TQRLabelsFormn* QRLabelsFormn = nullptr;
    Tdetail* detail = nullptr;
    TForm4* Form4 = nullptr;
    Tquickreport4* quickreport4 = nullptr;
};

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
    void setForms(const FormRefs& forms) { forms_ = forms; }
    const FormRefs& forms() const { return forms_; }

    // Handlers. FormCanResize places the TEXT column and the bottom buttons
    // for the working grid's and the bottom panel's widths (-1: unchanged).
    void FormCanResize(int gridWidth, int panelWidth);
    void ExrxDBGrid1CellClick();
    void suitempExrxDBGrid1DblClick();
    void suitempExrxDBGrid2DblClick();
    // The working grid: the navigator's insert and delete, leaving a
    // column, and a double-click into the detail form.
    void suiDBNavigator1Insert();
    void suiDBNavigator1Delete();
    void suitempExRxDBGrid3ColExit(int column, int row);
    void ExRxDBGrid3DblClick();
    // "Uložit účet" and the close handler.
    void LMDButton2Click();
    void showSaveNotice(const QString& notice);
    bool readBackUnknownSave();
    // "Tisk účtu" and its menu: the bill in Czech, English, German.
    void esky1Click();
    // "Do faktury": the selected company bills to an invoice.
    void suiButton1Click();
    // "Tisk seznamu": the bills of a period.
    void suiButton3Click();
    // "Tisk účtenky" and the choice of the receipt printer.
    void suiButton4Click();
    void tiskarnyPopup();
    void sgh1Click(int tag);
    void Anglicky1Click();
    void Nmecky1Click();
    void FormClose();
    bool isBusy() const { return busy_; }
    void NaplnKal(const QDate& date);
    void suiButton10Click();
    void mxcalendar1DateClick(const QDate& date);
    void hledatet1Click();
    void suiButton2Click();
    void aboutTabClick(int index);

    CalendarMonths calendarMonths() const;
    int textColumnWidth() const;

    // Data sets.
    OverviewModel* msvyuc;
    OverviewModel* msnevyuc;
    WorkTableModel* msprac;
    // Keeps msvyuc current from partial reads and the history's background load.
    BillOverview* billOverview;

    // Left side panel.
    SidePanel* suiSideChannel1;
    QSplitter* Splitter2;
    CaptionPanel* LMDPanelFill1;
    QTableView* ExrxDBGrid1;
    QMenu* suiPopupMenu1;
    CaptionPanel* LMDPanelFill2;
    QTableView* ExrxDBGrid2;
    QWidget* Splitter1;

    // Centre panel.
    CaptionPanel* LMDPanelFill3;
    DateEdit* DateEdit1;
    DateEdit* DateEdit2;
    QLabel* LMDLabel1;
    QLineEdit* MaskEdit1;
    QTableView* ExRxDBGrid3;
    Navigator* suiDBNavigator1;

    // Right side panel.
    SidePanel* suiSideChannel2;
    QToolBox* rmOutlookControl1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QPushButton* suiButton10;
    QCalendarWidget* mxcalendar1;
    QCalendarWidget* mxcalendar2;
    QCalendarWidget* mxcalendar3;
    Calculator* OvcCalculator1;
    PictureBox* Image2;
    QTabWidget* about;
    QLabel* OvcLabel1;
    QLabel* OvcLabel2;
    QLabel* OvcLabel3;
    QLabel* OvcLabel4;
    QLabel* OvcLabel5;
    PictureBox* Image1;
    QPlainTextEdit* suiMemo1;
    QPlainTextEdit* suiMemo2;

    // Bottom panel.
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
    QWidget* buildRightPanel();
    QWidget* buildCalendarPage();
    QWidget* buildAboutPage();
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
    void showOpened(const workspace::OpenedBill& opened);
    void refreshWorkTable();
    void showStay(const workspace::StayFields& stay);
    void NaplnCelkem();
    void centreOnMe(QWidget& form);
    void printBill(printing::BillForm& form);
    void previewBill(printing::BillForm& form, const QList<report::Row>& rows);
    void showNewestBill();
    void paintToolsLikeOverview();

    void FormShow();
    void closeSplash();
    void openOverviews();
    // Both overviews after this workstation wrote the bills of these numbers.
    void refreshOverviews(const QStringList& numbers);
    QStringList workTableBills() const;
    void reloadBills(const std::function<overviews::Rows()>& fetch);
    void moveToLastRow(QTableView* grid);
    void showMonths(const CalendarMonths& months);
    void applyStyle();
    void restorePlacement();
    QRect onVisibleScreen(QRect placement) const;
    void savePlacement();

    Workstation& ws_;
    FormRefs forms_;
    QString argument_;
    QPointer<Splash> splash_;
    bool terminate_ = false;
    bool shown_ = false;
    bool busy_ = false;
    bool closed_ = false;
};
