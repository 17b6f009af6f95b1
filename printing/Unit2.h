#pragma once
// The currency conversion dialog of the bill printout: the clerk picks the
// currency the guest pays in and its rate; the amount in that currency is
// worked out from the bill total in crowns or typed. The dialog lives for the
// whole run and keeps the currency and the rates between bills.
#include <QDialog>

class CaptionPanel;
class QButtonGroup;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class Workstation;

class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(Workstation& ws, QWidget* parent = nullptr);

    // The chosen item of LMDRadioGroup1: 0 dollar, 1 pound, 2 franc, 3 euro,
    // 4 no conversion.
    int currencyIndex() const;
    // Chooses an item as the clerk's click does (nothing happens when it is
    // chosen already).
    void setCurrencyIndex(int index);
    QRadioButton* currencyButton(int index) const;
    // The amount typed or worked out for the chosen currency; "" without one.
    QString amountText() const;

    // Controls, by the names the suite knows them by.
    CaptionPanel* suiPanel1;
    QGroupBox* LMDRadioGroup1;
    QLabel *Label1, *Label2, *Label3, *Label4;                // crown total of each line
    QLineEdit *MaskEdit1, *MaskEdit2, *MaskEdit3, *MaskEdit4; // rates
    QLineEdit *MaskEdit6, *MaskEdit7, *MaskEdit8, *MaskEdit9; // amounts
    QPushButton *suiButton2, *suiButton3, *suiButton1;        // "Tisk", "Smazat", "Zpět"

public Q_SLOTS:
    // Closing the window in any way is "Zpět".
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One line of the dialog: a currency with its controls.
    struct Line {
        QLabel* crowns;
        QLineEdit* rate;
        QLineEdit* amount;
        QString currency;
    };

    void buildControls();
    void alignLinesWithItems();
    void centreOnOwner();
    void FormShow();
    void LMDRadioGroup1Click();
    void LMDRadioGroup1Exit();
    void leaveRate(const Line& line);
    void LMDButton1Click();
    void LMDButton2Click();
    const Line* chosenLine() const;
    void disableEditsAndClearAmounts();
    QString crownTotalText() const;
    double converted(const Line& line, double rate) const;

    Workstation& ws_;
    QButtonGroup* currencies_;
    QList<Line> lines_;
    QGridLayout* linesLayout_;
};
