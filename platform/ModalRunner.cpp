#include "platform/ModalRunner.h"

#include <QDialog>

int QtModalRunner::run(QDialog& form) {
    return form.exec();
}
