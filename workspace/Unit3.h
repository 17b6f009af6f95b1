#pragma once
// The charge detail form: one charge of the working table with its VAT split.
#include <QDialog>

class Tdetail : public QDialog {
    Q_OBJECT
public:
    explicit Tdetail(QWidget* parent = nullptr);
};
