#pragma once
// The dialog that chooses the period and payment kind of the list of bills.
#include <QDialog>

class TForm4 : public QDialog {
    Q_OBJECT
public:
    explicit TForm4(QWidget* parent = nullptr);
};
