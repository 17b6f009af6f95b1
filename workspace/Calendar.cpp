/*
 * Works out the three calendar months. following steps one month ahead, rolling December over to
 * January of the next year, and keeps the wanted day only when the new month has it, else day 1.
 * NaplnKal wants the date's own day in all three months. calendarsToToday starts at today and
 * keeps each later month's previous day.
 */
#include "workspace/Calendar.h"

namespace {

CalendarMonth following(const CalendarMonth& m, int wantedDay) {
    CalendarMonth next{m.month == 12 ? m.year + 1 : m.year, m.month == 12 ? 1 : m.month + 1, 1};
    // Starting on the 31st of January, February lacks day 31 and gets day 1, but the third month
    // is still asked for 31 and keeps it.
    if (wantedDay <= QDate(next.year, next.month, 1).daysInMonth())
        next.day = wantedDay;
    return next;
}

} // namespace

CalendarMonths NaplnKal(const QDate& date) {
    const CalendarMonth first{date.year(), date.month(), date.day()};
    const CalendarMonth second = following(first, date.day());
    return {first, second, following(second, date.day())};
}

CalendarMonths calendarsToToday(const QDate& today, const CalendarMonths& before) {
    const CalendarMonth first{today.year(), today.month(), today.day()};
    const CalendarMonth second = following(first, before[1].day);
    return {first, second, following(second, before[2].day)};
}

QString monthName(int month) {
    static const char* const mesice[] = {"leden",    "únor",  "březen", "duben", "květen",   "červen",
                                         "červenec", "srpen", "září",   "říjen", "listopad", "prosinec"};
    // Numbers outside 1..12 give an empty name.
    return month >= 1 && month <= 12 ? QString::fromUtf8(mesice[month - 1]) : QString();
}

QString monthLabel(const CalendarMonth& month) {
    return monthName(month.month) + u' ' + QString::number(month.year);
}
