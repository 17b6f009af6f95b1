/*
 * Turns doubles and dates into the program's text forms. formatFloat reads a mask's leading '#',
 * '0' and '.' characters and rounds through roundedFixed, which works on plainDecimal's 15-digit
 * text rather than on the binary value. It then pads, trims optional decimals and appends the
 * mask's remaining literal text. The date and time helpers wrap Qt format strings.
 */
#include "core/Formats.h"

#include <cmath>

namespace formats {

namespace {

// The value's decimal text with at most 15 significant digits, without an
// exponent: the digits the value stands for, not its binary approximation.
QString plainDecimal(double value) {
    QString text = QString::number(value, 'g', 15);
    if (text.contains(u'e')) {
        // For magnitudes so large or small that 'g' falls back to an exponent, 14 minus the
        // decimal exponent decimals keep 15 significant digits; 1.5e-7 has exponent -7 and gets 21
        // decimals.
        const int exponent = int(std::floor(std::log10(std::fabs(value))));
        text = QString::number(value, 'f', std::max(0, 14 - exponent));
    }
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text;
}

// Rounds to the given decimals with halves away from zero, on the decimal
// text (2.675 gives 2.68, 1.005 gives 1.01).
QString roundedFixed(double value, int decimals) {
    QString text = plainDecimal(std::fabs(value));
    qsizetype dot = text.indexOf(u'.');
    if (dot < 0) {
        dot = text.size();
        text.append(u'.');
    }
    // The padding makes sure the first dropped digit exists; "2.675" with 2 decimals becomes
    // "2.675000", whose deciding digit is '5', so it rounds up.
    text.append(QString(decimals + 1, u'0'));
    const bool up = text[dot + decimals + 1] >= u'5';
    QString digits = text.left(dot) + text.mid(dot + 1, decimals);
    if (up) {
        qsizetype i = digits.size() - 1;
        // Nines carry: 9.995 with 2 decimals gives digits "999", then "000", then "1000", and the
        // result "10.00".
        while (i >= 0 && digits[i] == u'9')
            digits[i--] = u'0';
        if (i < 0)
            digits.prepend(u'1');
        else
            digits[i] = QChar(digits[i].unicode() + 1);
    }
    QString result =
        decimals > 0 ? digits.left(digits.size() - decimals) + u'.' + digits.right(decimals) : digits;
    if (result.startsWith(u'.'))
        result.prepend(u'0');
    // The sign goes back only when a digit is nonzero, so -0.004 with 2 decimals gives "0.00", not
    // "-0.00".
    if (value < 0 && digits.count(u'0') != digits.size())
        result.prepend(u'-');
    return result;
}

} // namespace

QString formatFloat(const QString& mask, double value) {
    qsizetype end = 0;
    while (end < mask.size() && (mask[end] == u'#' || mask[end] == u'0' || mask[end] == u'.'))
        ++end;
    const QString numberPart = mask.left(end);
    const qsizetype dot = numberPart.indexOf(u'.');
    // Every mask character after the point counts as a decimal, and only the '0's before it are
    // required integer digits; "#####0.00 Kč" gives 2 and 1.
    const int decimals = dot < 0 ? 0 : int(numberPart.size() - dot - 1);
    const int minIntegerDigits = int((dot < 0 ? numberPart : numberPart.left(dot)).count(u'0'));
    QString text = roundedFixed(value, decimals);
    const bool negative = text.startsWith(u'-');
    if (negative)
        text.remove(0, 1);
    qsizetype intLen = decimals > 0 ? text.indexOf(u'.') : text.size();
    while (intLen < minIntegerDigits) {
        text.prepend(u'0');
        ++intLen;
    }
    // With no required integer digit, a lone zero before the point goes; mask "#.00" shows 0.5 as
    // ".50".
    if (minIntegerDigits == 0 && text.startsWith(QStringLiteral("0")) && intLen == 1 && decimals > 0)
        text.remove(0, 1);
    // "#" after the point is an optional decimal: its zeros at the end go,
    // and the point with them when no decimal is left.
    const int requiredDecimals = dot < 0 ? 0 : int(numberPart.mid(dot + 1).count(u'0'));
    if (decimals > requiredDecimals) {
        qsizetype keep = text.size();
        // At most the optional count of zeros is taken from the end; mask "0.0#" turns "1.50" into
        // "1.5" and "1.00" into "1.0".
        while (keep > 0 && text.size() - keep < decimals - requiredDecimals && text[keep - 1] == u'0')
            --keep;
        text.truncate(keep);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return (negative ? QStringLiteral("-") : QString()) + text + mask.mid(end);
}

QString sqlNumber(double value) {
    // Negative zero compares equal to 0 and so prints as "0" too.
    return value == 0 ? QStringLiteral("0") : plainDecimal(value);
}

QString shortDate(const QDate& date) {
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QDate parseShortDate(const QString& text) {
    return QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
}

QString unpaddedDate(const QDate& date) {
    return date.isValid() ? date.toString(QStringLiteral("d.M.yyyy")) : QString();
}

QString timeOfDay(const QTime& time) {
    return time.toString(QStringLiteral("hh:mm:ss"));
}

QString receiptDateTime(const QDateTime& moment) {
    return moment.toString(QStringLiteral("dd.MM.yyyy  hh:mm:ss"));
}

QString sqlDate(const QDate& date) {
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString sqlDateTime(const QDateTime& moment) {
    return moment.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

} // namespace formats
