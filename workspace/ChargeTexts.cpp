/*
 * Decides whether charge texts can be stored. A character passes when it is ASCII or appears in
 * the code page's upper-half table. unstorableText goes through the string values, checking
 * characters first and then lengths, and returns the first problem as a Czech sentence.
 */
#include "workspace/ChargeTexts.h"

#include "core/Cp1250Table.h"

#include <QList>

namespace workspace {

namespace {

// The bytes the code page leaves undefined stand for control characters
// the server refuses in a Windows-1250 column.
bool inCodePage(char32_t c) {
    // Below 0x80, Windows-1250 matches ASCII.
    if (c < 0x80)
        return true;
    // Anything above 0xFFFF cannot equal a char16_t entry, and the C1 range is refused outright.
    if (c > 0xFFFF || (c >= 0x80 && c <= 0x9F))
        return false;
    // A linear scan of the upper-half table.
    for (char16_t known : cp1250::kHighHalf)
        if (known == c)
            return true;
    return false;
}

QString fieldLabel(const QString& column) {
    static const QMap<QString, QString> labels{
        {QStringLiteral("text"), QStringLiteral("Text")},
        {QStringLiteral("typ"), QStringLiteral("Typ")},
        {QStringLiteral("pokoj"), QStringLiteral("Číslo pokoje")},
        {QStringLiteral("cislouctu"), QStringLiteral("Číslo vyúčtování")},
        {QStringLiteral("modul"), QStringLiteral("Modul")}};
    // Columns without a label are named by their own name.
    return labels.value(column, column);
}

} // namespace

std::optional<char32_t> firstOutsideCodePage(const QString& text) {
    // Pairs of UTF-16 units come as one character, a lone one as U+FFFD.
    for (const uint c : text.toUcs4())
        if (!inCodePage(char32_t(c)))
            return char32_t(c);
    // Also the result for empty text.
    return std::nullopt;
}

QString unstorableText(const QVariantMap& values, const QMap<QString, int>& lengths) {
    // QVariantMap iterates in key order, so the first problem means the one in the alphabetically
    // first column.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        // Numbers, dates and null values are skipped.
        if (it.value().typeId() != QMetaType::QString)
            continue;
        const QString text = it.value().toString();
        const QString label = fieldLabel(it.key());
        // The character is checked before the length, so a field failing both reports the
        // character. U+9F prints as "009F" after upper-casing and padding to four digits.
        if (const std::optional<char32_t> c = firstOutsideCodePage(text))
            return QStringLiteral("Pole \"") + label + QStringLiteral("\" obsahuje znak \"") +
                   QString::fromUcs4(&*c, 1) + QStringLiteral("\" (U+") +
                   QString::number(quint32(*c), 16).toUpper().rightJustified(4, u'0') +
                   QStringLiteral("), který nelze uložit (databáze ukládá texty v kódování Windows-1250). "
                                  "Znak odstraňte nebo nahraďte jiným.");
        const auto length = lengths.constFind(it.key());
        // size() counts UTF-16 units, but anything above 0xFFFF has already failed, so here it
        // counts characters. Columns missing from lengths get no length check.
        if (length != lengths.cend() && text.size() > *length)
            return QStringLiteral("Pole \"") + label + QStringLiteral("\" může mít nejvýše ") +
                   QString::number(*length) + QStringLiteral(" znaků (zapsáno ") +
                   QString::number(text.size()) + QStringLiteral(").");
    }
    return {};
}

} // namespace workspace
