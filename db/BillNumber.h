#pragma once
// Bill numbers on their way into statements. A bill number is digits only;
// anything else is refused before a statement runs. Where it meets the text
// column cislouctu it is bound as text (so the server can use the column's
// index); where it meets the numeric poradovec or cidok it is bound as a
// number (as text, "abc" would match every row numbered 0).
#include <QString>
#include <QVariant>

namespace billnumber {

// The number itself, or InputError with a sentence for the clerk.
const QString& checked(const QString& number);
bool isValid(const QString& number);

// For "cislouctu = ?".
QVariant asText(const QString& number);
// For "poradovec = ?" and "cidok = ?".
QVariant asInteger(const QString& number);

} // namespace billnumber
