/*
 * Converts an amount text to the two-decimal form the fiscal service takes, parsing it into exact
 * decimal digits and rounding on the string, and rejects anything that is not a number or has more
 * than kMaxIntegerDigits digits before the point.
 */
#include "eet/eetdll/Amounts.h"
#include "eet/eetdll/Text.h"

#include <cctype>

namespace eetdll {

namespace {

constexpr int kMaxIntegerDigits = 8;

// A decimal number split into its digits and the count of them that stand
// after the point (negative for a positive exponent past the digits).
struct Decimal {
    bool negative = false;
    std::string digits;
    long long scale = 0;
};

// Accepts an optional sign, digits with at most one point, and an optional exponent; anything left
// over fails. Example: "-1.5e2" gives digits "15", scale 1 - 2 = -1.
std::optional<Decimal> parseDecimal(std::string_view s) {
    Decimal d;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        d.negative = s[i++] == '-';
    bool seenPoint = false;
    bool anyDigit = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            anyDigit = true;
            d.digits += c;
            if (seenPoint)
                ++d.scale;
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            negativeExponent = s[i++] == '-';
        if (i == s.size())
            return std::nullopt;
        long long exponent = 0;
        for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
            if (exponent < 100000)
                exponent = exponent * 10 + (s[i] - '0');
        }
        d.scale += negativeExponent ? exponent : -exponent;
    }
    if (i != s.size())
        return std::nullopt;
    return d;
}

// Adds one to a string of decimal digits.
void increment(std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    // All nines carry into a new leading digit: "99" becomes "100".
    digits.insert(digits.begin(), '1');
}

} // namespace

std::optional<std::string> formatAmount(std::string_view name, std::string_view text, std::string& error) {
    const std::string_view input = trimmed(text);
    std::optional<Decimal> d = parseDecimal(input);
    if (!d) {
        error = "Částka " + std::string(name) + " „" + std::string(input) + "“ není číslo";
        return std::nullopt;
    }
    // Hundredths: the digits shifted by (2 - scale), the dropped part rounded
    // half away from zero. Done on the text, so 0.125 is never 0.12499...
    std::string cents = d->digits;
    const long long shift = 2 - d->scale;
    if (shift >= 0) {
        // A shift over 40 could only make a number far too large, so a fixed oversize value stands
        // for it and fails the range check.
        if (shift > 40) {
            cents = "1" + std::string(40, '0'); // far past the limit below
        } else {
            cents.append(static_cast<std::size_t>(shift), '0');
        }
    } else {
        const auto drop = static_cast<std::size_t>(-shift);
        // When every digit lies below a hundredth, as in 0.001e-5 (digits "0001", scale 8, drop
        // 6), the amount rounds to zero.
        if (drop > cents.size()) {
            cents = "0";
        } else {
            // Example: "0.125" gives digits "0125", scale 3, drop 1; the dropped 5 rounds "012" up
            // to "013", printed as 0.13.
            const bool roundUp = cents[cents.size() - drop] >= '5';
            cents.resize(cents.size() - drop);
            if (cents.empty())
                cents = "0";
            if (roundUp)
                increment(cents);
        }
    }
    const std::size_t firstDigit = cents.find_first_not_of('0');
    cents = firstDigit == std::string::npos ? std::string() : cents.substr(firstDigit);
    if (cents.size() < 3)
        cents.insert(0, 3 - cents.size(), '0');
    const std::string integerPart = cents.substr(0, cents.size() - 2);
    // A value that rounds to zero loses its sign: "-0.001" gives 0.00.
    const bool zero = cents.find_first_not_of('0') == std::string::npos;
    std::string result =
        (d->negative && !zero ? "-" : "") + integerPart + "." + cents.substr(cents.size() - 2);
    // "123456789" has nine integer digits and is refused.
    if (integerPart.size() > static_cast<std::size_t>(kMaxIntegerDigits)) {
        error = "Částka " + std::string(name) + " „" + std::string(input) +
                "“ je mimo rozsah EET (nejvýš 8 číslic před desetinnou tečkou)";
        return std::nullopt;
    }
    return result;
}

} // namespace eetdll
