#pragma once
// The bill report in Czech, kept for the whole run: what a printout puts on
// it stays until the next one sets it.
#include "printing/BillForm.h"

#include <QWidget>

class TQRLabelsForm : public QWidget {
    Q_OBJECT
public:
    explicit TQRLabelsForm(QWidget* parent = nullptr);

    printing::BillForm bill{printing::Language::Czech};
};
