#include "platform/ModalRunner.h"

#include "platform/DialogParent.h"

#include <QDialog>
#include <QWindow>

int QtModalRunner::run(QDialog& form) {
    // The program's forms are windows of their own (no parent owns them):
    // they still belong over the window the clerk works in.
    if (!form.parentWidget()) {
        if (QWidget* over = dialogparent::visibleParent(); over && over != &form) {
            form.winId();
            if (QWindow* window = form.windowHandle())
                window->setTransientParent(over->windowHandle());
        }
    }
    dialogparent::bringToFrontWhenShown(form);
    return form.exec();
}
