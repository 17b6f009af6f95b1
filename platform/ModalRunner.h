#pragma once
// How a form is shown modally. The program's runner runs the dialog's own
// loop; a test's runner acts inside the form (fills fields, presses its
// buttons) and returns what the form ended with.
class QDialog;

class ModalRunner {
public:
    virtual ~ModalRunner() = default;
    // Shows the form modally; returns its result (QDialog::Accepted ...).
    virtual int run(QDialog& form) = 0;
};

class QtModalRunner : public ModalRunner {
public:
    int run(QDialog& form) override;
};
