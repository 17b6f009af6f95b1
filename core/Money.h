#pragma once
// Money rounding of the program, the same on every compiler.
#include <QString>

namespace money {

// A VAT amount to hundredths the way the suite has always done it: divided by
// the double 0.01 (a little more than a hundredth), the quotient rounded to a
// whole number with a half going to the even neighbour, multiplied back by
// 0.01. The half is decided on the exact binary values, so 0.125 gives 0.12
// and the double nearest 0.025 (a little above it) gives 0.03.
double roundHundredths(double value);

// The VAT contained in a gross amount at a rate in per cent, rounded so.
double vatOf(double gross, double ratePercent);

// A value rounded to a whole number, a half going to the even neighbour
// (2.5 gives 2, 3.5 gives 4), decided on the exact binary value.
double roundHalfEven(double value);

// Text as the clerk types an amount ("1250.5", " 30 "; a point for the
// decimals): the number, or nothing when it is not one. Empty text is 0.
bool parseAmount(const QString& text, double* value);

} // namespace money
