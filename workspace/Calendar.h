#pragma once
// The three month calendars of the tools panel: which months they show and
// which day each selects.
#include <QDate>
#include <QString>
#include <array>

struct CalendarMonth {
    int year = 0;
    int month = 0;
    int day = 1; // the selected day

    QDate selected() const { return QDate(year, month, day); }
    bool operator==(const CalendarMonth&) const = default;
};

using CalendarMonths = std::array<CalendarMonth, 3>;

// The month of the date with its day selected, then the two following
// months with the same day where they have it and the 1st otherwise.
CalendarMonths NaplnKal(const QDate& date);

// Today's month with today selected and the two following months, whose
// day numbers stay as they were where the new month has them.
CalendarMonths calendarsToToday(const QDate& today, const CalendarMonths& before);

// "prosinec 2026"
QString monthLabel(const CalendarMonth& month);
QString monthName(int month); // mesice, 1..12
