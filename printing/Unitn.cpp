// Unitn: the bill form in German (TQRLabelsFormn).
#include "printing/Unitn.h"

TQRLabelsFormn::TQRLabelsFormn(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("QRLabelsFormn"));
}
