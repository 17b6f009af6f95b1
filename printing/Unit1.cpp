// Unit1: the bill form in Czech (TQRLabelsForm).
#include "printing/Unit1.h"

TQRLabelsForm::TQRLabelsForm(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("QRLabelsForm"));
}
