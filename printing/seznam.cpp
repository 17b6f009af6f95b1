#include "printing/seznam.h"

Tquickreport4::Tquickreport4(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("quickreport4"));
}
