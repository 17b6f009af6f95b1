#pragma once
// The program's eight forms, created at start in a fixed order (the main
// window first) and kept for the whole run.
#include <QList>
#include <QString>
#include <memory>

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

struct Forms {
    Forms(Workstation& ws, const QString& argument);
    ~Forms();

    // In the order they were created.
    QList<QWidget*> all() const;

    std::unique_ptr<TForm1> Form1;
    std::unique_ptr<TQRLabelsForm> QRLabelsForm;
    std::unique_ptr<TForm2> Form2;
    std::unique_ptr<TQRLabelsForma> QRLabelsForma;
    std::unique_ptr<TQRLabelsFormn> QRLabelsFormn;
    std::unique_ptr<Tdetail> detail;
    std::unique_ptr<TForm4> Form4;
    std::unique_ptr<Tquickreport4> quickreport4;
};
