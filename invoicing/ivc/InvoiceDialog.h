#pragma once
// The stand-in invoicing program's window: the invoice it would issue, with
// "Vystavit" and "Zrušit".
#include "invoicing/ivc/Invoice.h"

#include <QDialog>

namespace ivc {

class InvoiceDialog : public QDialog {
public:
    explicit InvoiceDialog(const Invoice& inv);
};

} // namespace ivc
