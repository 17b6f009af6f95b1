#include "app/Forms.h"

#include "app/sport.h"
#include "printing/Unit1.h"
#include "printing/Unit2.h"
#include "printing/Unita.h"
#include "printing/Unitn.h"
#include "printing/seznam.h"
#include "printing/tiskkh.h"
#include "workspace/Unit3.h"

Forms::Forms(Workstation& ws, const QString& argument) {
    Form1 = std::make_unique<TForm1>(ws, argument);
    // The main window's creation handler runs before any other form exists.
    Form1->FormCreate();
    QRLabelsForm = std::make_unique<TQRLabelsForm>();
    Form2 = std::make_unique<TForm2>(ws);
    QRLabelsForma = std::make_unique<TQRLabelsForma>();
    QRLabelsFormn = std::make_unique<TQRLabelsFormn>();
    detail = std::make_unique<Tdetail>(ws);
    Form4 = std::make_unique<TForm4>(ws);
    quickreport4 = std::make_unique<Tquickreport4>();
    Form1->setForms({QRLabelsForm.get(), Form2.get(), QRLabelsForma.get(), QRLabelsFormn.get(), detail.get(),
                     Form4.get(), quickreport4.get()});
}

Forms::~Forms() = default;

QList<QWidget*> Forms::all() const {
    return {Form1.get(),         QRLabelsForm.get(), Form2.get(), QRLabelsForma.get(),
            QRLabelsFormn.get(), detail.get(),       Form4.get(), quickreport4.get()};
}
