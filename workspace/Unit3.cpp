#include "workspace/Unit3.h"

Tdetail::Tdetail(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("detail"));
}
