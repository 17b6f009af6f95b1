#pragma once
// The bill report in German, kept for the whole run: what a printout puts on
// it stays until the next one sets it.
#include "printing/BillForm.h"

#include <QWidget>

class TQRLabelsFormn : public QWidget {
    Q_OBJECT
public:
    explicit TQRLabelsFormn(QWidget* parent = nullptr);

    printing::BillForm bill{printing::Language::German};
};
