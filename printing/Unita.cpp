// Unita: the bill form in English (TQRLabelsForma).
#include "printing/Unita.h"

TQRLabelsForma::TQRLabelsForma(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("QRLabelsForma"));
}
