#pragma once
// The statements of the bill printout: the print order of the charges, the
// rows for the report, the bill's cash-journal row and the foreign payment
// recorded on it and on the bill's charges.
#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

class Connection;

namespace printouts {

// idxpor from typ on every row of the working table (other types keep theirs).
void setPrintOrder(Connection& db, const QString& table);
// The working table in print order (field names in lower case).
QList<QVariantMap> reportRows(Connection& db, const QString& table);
// pokdoklad of the bill's journal row, if it has one.
std::optional<QString> journalDocument(Connection& db, const QString& billNumber);

struct ReceiptCodes {
    QString fik, pkp, bkp, till, pokdoklad;
};
// The codes of the bill's journal row, through the connection's temporary
// table _tuct (made anew each time); nothing without a journal row.
std::optional<ReceiptCodes> receiptCodes(Connection& db, const QString& billNumber);

// The currency columns, by the dialog's index 0..3.
QString currencyColumn(int index);
// Clears an earlier foreign payment: the four currencies 0, kc back to castka
// on the journal row and 0 on the charges.
void clearForeignPayment(Connection& db, const QString& billNumber);
// Records a payment in one currency: on the journal row (kc 0) and on the
// bill's charges.
void recordForeignPayment(Connection& db, const QString& billNumber, int currency, double amount);

} // namespace printouts
