#pragma once
// The program's eight forms, created at start in a fixed order (the main
// window first) and kept for the whole run.
#include <QList>
#include <QString>
#include <memory>

class QWidget;
class TForm1;
class Workstation;

struct Forms {
    Forms(Workstation& ws, const QString& argument);
    ~Forms();

    // In the order they were created.
    QList<QWidget*> all() const;

    std::unique_ptr<TForm1> Form1;
    std::unique_ptr<QWidget> QRLabelsForm, Form2, QRLabelsForma, QRLabelsFormn, detail, Form4, quickreport4;
};
