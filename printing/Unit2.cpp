#include "printing/Unit2.h"

TForm2::TForm2(Workstation& ws, QWidget* parent) : QDialog(parent), ws_(ws) {
    setObjectName(QStringLiteral("Form2"));
}
