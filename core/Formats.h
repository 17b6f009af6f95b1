#pragma once
// Number and date formats of the program: display masks such as
// "#####0.00 Kč" or "##0" (a point, no grouping, halves rounded away from
// zero), amounts in SQL text, and the day format "dd.mm.yyyy".
#include <QDate>
#include <QString>

namespace formats {

// A display mask of '#' and '0' digits with an optional ".00..." part and
// any literal text after it, e.g. "#####0.00 Kč", "####0.00", "##0".
QString formatFloat(const QString& mask, double value);

// An amount as SQL wants it: plain decimal notation with a point, at most
// 15 significant digits, no exponent.
QString sqlNumber(double value);

// "dd.mm.yyyy", the program's resting short date format; "" for no date.
QString shortDate(const QDate& date);
// "yyyy-mm-dd", as dates go into SQL text.
QString sqlDate(const QDate& date);

} // namespace formats
