/*
 * Checks that a bill number is one to eighteen ASCII digits before it is bound, either as the same
 * text or as a 64-bit integer. checked throws InputError for anything else, including empty text.
 */
#include "db/BillNumber.h"

#include "db/DbError.h"

namespace billnumber {

bool isValid(const QString& number) {
    // Eighteen digits still fit a signed 64-bit journal number.
    if (number.isEmpty() || number.size() > 18)
        return false;
    for (QChar c : number)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

const QString& checked(const QString& number) {
    if (!isValid(number))
        throw InputError(QStringLiteral("Neplatné číslo účtu \"") + number +
                         QStringLiteral("\": smí obsahovat jen číslice."));
    return number;
}

QVariant asText(const QString& number) {
    return QVariant(checked(number));
}

QVariant asInteger(const QString& number) {
    return QVariant(checked(number).toLongLong());
}

} // namespace billnumber
