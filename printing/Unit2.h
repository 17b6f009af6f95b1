#pragma once
// The currency conversion dialog of the bill printout.
#include <QDialog>

class Workstation;

class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(Workstation& ws, QWidget* parent = nullptr);

private:
    Workstation& ws_;
};
