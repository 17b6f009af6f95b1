/*
 * Checks names that go into SQL text unquoted. isSafeTableName judges each character, and
 * checkedTableName either passes a good name back or throws DbError naming it.
 */
#include "db/Identifier.h"

#include "db/DbError.h"

bool isSafeTableName(const QString& name) {
    if (name.isEmpty() || name.size() > 64)
        return false;
    bool onlyDigits = true;
    for (QChar c : name) {
        const bool ascii = c.unicode() < 0x80;
        // Beyond ASCII only letters pass, so a non-ASCII digit fails.
        const bool allowed = c == u'_' || (ascii ? (c.isLetterOrNumber()) : c.isLetter());
        if (!allowed)
            return false;
        onlyDigits = onlyDigits && c.isDigit();
    }
    return !onlyDigits;
}

const QString& checkedTableName(const QString& name) {
    if (!isSafeTableName(name))
        throw DbError(QStringLiteral("Neplatný název tabulky: ") + name);
    return name;
}
