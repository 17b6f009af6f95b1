#pragma once
// Number and date formats of the program: display masks such as
// "#####0.00 Kč" or "##0" (a point, no grouping, halves rounded away from
// zero), amounts in SQL text, and the date and time formats the program
// shows, prints, writes to its files and puts into SQL.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace formats {

// A display mask of '#' and '0' digits with an optional ".00..." part and
// any literal text after it, e.g. "#####0.00 Kč", "####0.00", "##0".
QString formatFloat(const QString& mask, double value);

// An amount as SQL wants it: plain decimal notation with a point, at most
// 15 significant digits, no exponent.
QString sqlNumber(double value);

// "dd.mm.yyyy", the program's resting short date format (the grids, the
// date boxes, the bill's and the list's dates); "" for no date.
QString shortDate(const QDate& date);
// A date as the date boxes hold it, "dd.mm.yyyy"; an invalid date for any
// other text (an empty box included).
QDate parseShortDate(const QString& text);
// "d.m.yyyy", without leading zeros: the stay on the bill printout and on
// the receipt; "" for no date.
QString unpaddedDate(const QDate& date);
// "hh:mm:ss", the time of day after a bill line's date; "" for no time.
QString timeOfDay(const QTime& time);
// "dd.mm.yyyy  hh:mm:ss" (two blanks), the moment at the receipt's head;
// "" for no moment.
QString receiptDateTime(const QDateTime& moment);
// "yyyy-mm-dd", as dates go into SQL text.
QString sqlDate(const QDate& date);
// "yyyy-mm-dd hh:mm:ss", a moment as it goes to the database (the cash
// journal), to the fiscal library (the sale time) and into the SQL trace's
// lines; "" for no moment.
QString sqlDateTime(const QDateTime& moment);

} // namespace formats
