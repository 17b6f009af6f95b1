#pragma once
// The program's eight forms, created at start in a fixed order (the main
// window first) and kept for the whole run.
#include "app/StartArgument.h"

#include <QList>
#include <memory>
#include <vector>

class QWidget;
class TForm1;
class TForm2;
class TForm4;
class TQRLabelsForm;
class TQRLabelsForma;
class TQRLabelsFormn;
class Tdetail;
class Tquickreport4;
class Workstation;

// The seven forms beside the main window, as the main window uses them
// (a test may give it only the ones it needs).
struct FormRefs {
    TQRLabelsForm* QRLabelsForm = nullptr;   // the bill in Czech
    TForm2* Form2 = nullptr;                 // the payment in a foreign currency
    TQRLabelsForma* QRLabelsForma = nullptr; // the bill in English
    TQRLabelsFormn* QRLabelsFormn = nullptr; // the bill in German
    Tdetail* detail = nullptr;               // one charge's details
    TForm4* Form4 = nullptr;                 // the period of the list of bills
    Tquickreport4* quickreport4 = nullptr;   // the list of bills
};

class Forms {
public:
    Forms(Workstation& ws, const StartArgument& argument);
    ~Forms();

    TForm1& main() const { return *main_; }
    const FormRefs& others() const { return others_; }
    // Every form in the order it was created.
    QList<QWidget*> all() const;

private:
    template <typename Form> Form* own(std::unique_ptr<Form> form);

    std::unique_ptr<TForm1> main_;
    FormRefs others_;
    std::vector<std::unique_ptr<QWidget>> owned_; // the seven, in creation order
};
