#pragma once
// The dialog that chooses the period and payment kind of the list of bills.
// Its dates are kept in the program's own settings file across runs; it
// fades in each time it is shown.
#include <QDialog>

class DateEdit;
class QButtonGroup;
class QPushButton;
class QTimer;
class Workstation;

class TForm4 : public QDialog {
    Q_OBJECT
public:
    explicit TForm4(Workstation& ws, QWidget* parent = nullptr);

    DateEdit* DateEdit1;     // from
    DateEdit* DateEdit2;     // to
    QButtonGroup* typtis;    // 0 all, 1 cash, 2 card
    QPushButton* suiButton1; // "Tisk seznamu"
    QPushButton* suiButton2; // "Zpět"

    int choice() const;
    void setChoice(int index);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void restoreDates();
    void saveDates();

    Workstation& ws_;
    QTimer* fade_;
};
