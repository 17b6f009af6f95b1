#include "app/Forms.h"

#include "app/sport.h"
#include "printing/Unit1.h"
#include "printing/Unit2.h"
#include "printing/Unita.h"
#include "printing/Unitn.h"
#include "printing/seznam.h"
#include "printing/tiskkh.h"
#include "workspace/Unit3.h"

template <typename Form> Form* Forms::own(std::unique_ptr<Form> form) {
    Form* raw = form.get();
    owned_.push_back(std::move(form));
    return raw;
}

Forms::Forms(Workstation& ws, const StartArgument& argument) {
    main_ = std::make_unique<TForm1>(ws, argument);
    // The main window's creation handler runs before any other form exists.
    main_->FormCreate();
    others_.QRLabelsForm = own(std::make_unique<TQRLabelsForm>());
    others_.Form2 = own(std::make_unique<TForm2>(ws));
    others_.QRLabelsForma = own(std::make_unique<TQRLabelsForma>());
    others_.QRLabelsFormn = own(std::make_unique<TQRLabelsFormn>());
    others_.detail = own(std::make_unique<Tdetail>(ws));
    others_.Form4 = own(std::make_unique<TForm4>(ws));
    others_.quickreport4 = own(std::make_unique<Tquickreport4>());
    main_->setForms(others_);
}

// The forms go in the reverse order of their making, the main window last.
Forms::~Forms() {
    while (!owned_.empty())
        owned_.pop_back();
}

QList<QWidget*> Forms::all() const {
    QList<QWidget*> forms{main_.get()};
    for (const auto& form : owned_)
        forms << form.get();
    return forms;
}
