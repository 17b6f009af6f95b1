#pragma once
// Shows forms "modally" for tests: the form is shown, the next scripted
// action acts inside it (fills fields, presses its buttons) and the result
// the form ended with is returned. A form shown without an action is
// recorded as unscripted and closed as rejected.
#include "platform/ModalRunner.h"

#include <QDialog>
#include <QQueue>
#include <QStringList>
#include <functional>

class ScriptedModalRunner : public ModalRunner {
public:
    QQueue<std::function<void(QDialog&)>> actions;
    QStringList shown;      // object names of the forms, in order
    QStringList unscripted; // forms shown without an action
    QStringList leftOpen;   // forms an action did not close

    int run(QDialog& form) override {
        shown.append(form.objectName());
        form.setResult(QDialog::Rejected);
        form.show();
        if (actions.isEmpty()) {
            unscripted.append(form.objectName());
            form.reject();
            return QDialog::Rejected;
        }
        actions.dequeue()(form);
        if (form.isVisible()) {
            leftOpen.append(form.objectName());
            form.reject();
        }
        return form.result();
    }
};
