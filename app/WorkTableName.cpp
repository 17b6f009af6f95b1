#include "app/WorkTableName.h"

#include "core/Cp1250.h"

namespace {

// Replacements for the bytes 0x80..0xAC of the name in Windows-1250: the
// unaccented base letter of the letter that the Kamenický code page has there.
constexpr char kLetters[] = "CuedaDTceELIllAA" // 0x80..0x8F
                            "EzZooOuUyOUSLYRt" // 0x90..0x9F
                            "aiounNUOsrrRo";   // 0xA0..0xAC

QString replaceHighCodes(const QString& name) {
    QByteArray bytes = cp1250::encode(name);
    for (char& c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80 && b <= 0xAC)
            c = kLetters[b - 0x80];
    }
    return cp1250::decode(bytes);
}

// The name ends up unquoted in SQL, so anything but letters, digits and "_"
// (a dot or an apostrophe in a computer name, say) becomes "_".
QString keepIdentifierCharacters(QString name) {
    for (QChar& c : name) {
        const bool ok = c == u'_' || (c.unicode() < 0x80 ? c.isLetterOrNumber() : c.isLetter());
        if (!ok)
            c = u'_';
    }
    return name;
}

} // namespace

QString workTableStem(const std::optional<QString>& computerName) {
    QString name = computerName.value_or(QStringLiteral("(Unknown)")).left(15);
    name.remove(u' ');
    name.remove(u'-');
    name = keepIdentifierCharacters(replaceHighCodes(name)).left(6);
    bool onlyDigits = true;
    for (QChar c : name)
        onlyDigits = onlyDigits && c.isDigit();
    // With the seconds appended, digits alone would not be a name to SQL.
    return onlyDigits ? u'_' + name : name;
}

QString workTableName(const QString& stem, int seconds) {
    return stem + QStringLiteral("%1").arg(((seconds % 60) + 60) % 60, 2, 10, QLatin1Char('0'));
}
