#pragma once
// The bill report in English, kept for the whole run: what a printout puts on
// it stays until the next one sets it.
#include "printing/BillForm.h"

#include <QWidget>

class TQRLabelsForma : public QWidget {
    Q_OBJECT
public:
    explicit TQRLabelsForma(QWidget* parent = nullptr);

    printing::BillForm bill{printing::Language::English};
};
