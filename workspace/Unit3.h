#pragma once
// The charge detail form: one charge of the working table with its VAT
// split and, for accommodation, the stay from which its amount is worked
// out. Its data set msdetail is one row of the working table, found by the
// table's row key.
#include "platform/Prompter.h"

#include <QDialog>
#include <QVariantMap>

class DateEdit;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Workstation;

class Tdetail : public QDialog {
    Q_OBJECT
public:
    explicit Tdetail(Workstation& ws, QWidget* parent = nullptr);

    // msdetail: opens the working table's row with this key (its values go
    // into the controls), and closes it again.
    void openRow(qint64 key);
    // A new charge with these values, not stored until "Zapsat".
    void openNew(const QVariantMap& defaults);
    void closeRow();
    bool isRowOpen() const { return key_ >= 0 || new_; }
    // The row's key; -1 for a new charge not (yet) stored.
    qint64 rowKey() const { return key_; }
    // Puts a value into the row being edited before the form is shown (the
    // price per night of the main window's strip).
    void setPricePerNight(double value);
    // Writes the controls into an existing row.
    void post();

    int Tag = 0; // 9: a row of a saved bill, to be looked at only

    // Controls, by the names the suite knows them by: the bill, guest and
    // room numbers (read only), the receipt number, the type, the text.
    QLineEdit *suiDBEdit1, *suiDBEdit11, *suiDBEdit2, *suiDBEdit10;
    QComboBox* suiDBComboBox1;
    QLineEdit* suiDBEdit9;
    // Amounts: with the lower VAT and its VAT, with the higher VAT and its
    // VAT, without VAT; the two VAT rates beside them.
    QLineEdit *suiDBEdit3, *suiDBEdit4, *suiDBEdit5, *suiDBEdit6, *suiDBEdit7;
    QLineEdit *suiNumberEdit1, *suiNumberEdit2;
    // The stay: from, to, price per night; the charge's total below them.
    DateEdit *suidbedit12, *suidbedit13;
    QLineEdit* suiDBEdit14;
    QLabel* suiDBEdit15;
    // "Kalkulačka", "Zapsat", "Zpět".
    QPushButton *suiButton2, *suiButton1, *suiButton3;
    QList<QLabel*> stayLabels;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void FormShow();
    void leaveControl(QObject* control);
    void showRow();
    void enableStay();
    QString typeText() const;
    void showType(const QString& typ);
    // The row as the controls give it, by lower-case column name.
    QVariantMap rowValues() const;
    bool accommodationApplies() const;
    void accommodationAmount();
    void itemTotal();
    void vatOfRate(QLineEdit* total, QLineEdit* rate, QLineEdit* vat);
    void zapsatClick();
    void kalkulackaClick();
    // The first amount or date the row cannot hold, as a sentence; empty
    // when all can.
    QString unstorableField() const;
    void restoreRates();
    void saveRates();

    Workstation& ws_;
    MessageDialog oznam_;
    qint64 key_ = -1;
    bool new_ = false; // a new charge, inserted by "Zapsat" only
    QVariantMap row_;
    double total_ = 0; // CELKEM, as the item total step left it
};
