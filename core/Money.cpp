#include "core/Money.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace money {

namespace {

struct Binary {
    std::uint64_t mantissa = 0; // 53 bits at most
    int exponent = 0;           // value = mantissa * 2^exponent
};

Binary binaryOf(double value) {
    int e = 0;
    const double fraction = std::frexp(value, &e); // value = fraction * 2^e, 0.5 <= fraction < 1
    Binary b;
    b.mantissa = std::uint64_t(std::ldexp(fraction, 53));
    b.exponent = e - 53;
    return b;
}

// |value| / 0.01 rounded half to even, decided exactly: the quotient's whole
// part and remainder come from long division on the binary values.
double roundedQuotient(double magnitude) {
    static const Binary hundredth = binaryOf(0.01);
    const Binary v = binaryOf(magnitude);
    const int shift = v.exponent - hundredth.exponent; // quotient = v.m * 2^shift / h.m
    const std::uint64_t d = hundredth.mantissa;
    if (shift < -11)
        return 0; // below 2^-10: rounds to nothing
    std::uint64_t divisor = d;
    int zeros = shift;
    if (shift < 0) {
        divisor = d << -shift; // fits: 53 + 11 bits
        zeros = 0;
    }
    if (zeros > 62)
        return std::nearbyint(magnitude / 0.01); // far beyond any amount of money
    std::uint64_t quotient = 0;
    std::uint64_t remainder = 0;
    auto feed = [&](unsigned bit) {
        // remainder < divisor < 2^64; doubling may carry past 64 bits.
        const bool carry = (remainder >> 63) != 0;
        remainder = (remainder << 1) | bit;
        quotient <<= 1;
        if (carry || remainder >= divisor) {
            remainder -= divisor;
            quotient |= 1;
        }
    };
    for (int i = 52; i >= 0; --i)
        feed(unsigned((v.mantissa >> i) & 1u));
    for (int i = 0; i < zeros; ++i)
        feed(0);
    // Compare the remainder with half the divisor.
    const bool remainderTopBit = (remainder >> 63) != 0;
    const std::uint64_t twice = remainder << 1;
    bool up;
    if (remainderTopBit || twice > divisor)
        up = true;
    else if (twice == divisor)
        up = (quotient & 1u) != 0; // a half: to the even neighbour
    else
        up = false;
    return double(quotient + (up ? 1 : 0));
}

} // namespace

double roundHundredths(double value) {
    if (value == 0 || !std::isfinite(value))
        return value == 0 ? 0 : value;
    const double whole = roundedQuotient(std::fabs(value));
    return (value < 0 ? -whole : whole) * 0.01;
}

double vatOf(double gross, double ratePercent) {
    return roundHundredths(ratePercent * gross / (ratePercent + 100));
}

double roundHalfEven(double value) {
    if (!std::isfinite(value))
        return value;
    const double down = std::floor(value);
    const double rest = value - down; // exact: the bits of value below the units
    if (rest > 0.5)
        return down + 1;
    if (rest < 0.5)
        return down;
    return std::fmod(down, 2.0) == 0 ? down : down + 1;
}

bool parseAmount(const QString& text, double* value) {
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        *value = 0;
        return true;
    }
    for (QChar c : t)
        if (!(c.isDigit() || c == u'.' || c == u'-' || c == u'+'))
            return false; // no exponents, no grouping, no comma
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

} // namespace money
