/*
 * Converts the program's local sale time text to ISO 8601 with the local offset, and renders any
 * moment that way. isoFromLocal checks the text field by field, turns it into a time_t with mktime
 * and hands that to isoLocal. isoLocal breaks the moment into local fields again and finds the
 * offset by counting those fields as if they were UTC and subtracting the moment itself.
 */
#include "eet/eetdll/SaleTime.h"

#include <cstdio>

namespace eetdll {

namespace {

// Days since 1970-01-01 of a civil date (proleptic Gregorian), so the
// offset of local time comes out the same on every platform.
long long daysFromCivil(long long y, unsigned m, unsigned d) {
    // Years are shifted to start in March so the leap day falls at a year's end; as a check, the
    // epoch gives y 1969, era 4, yoe 369, doy 306, doe 135080, and 4 × 146097 + 135080 − 719468 =
    // 0.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

bool localTime(std::time_t t, std::tm& out) {
#if defined(_WIN32)
    return localtime_s(&out, &t) == 0;
#else
    return localtime_r(&t, &out) != nullptr;
#endif
}

int daysInMonth(int year, int month) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// Reads s[pos, pos + count) without bounds checks; isoFromLocal checks the length 19 first, so
// every index stays inside.
bool digitsAt(std::string_view s, std::size_t pos, std::size_t count, int& value) {
    value = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
        value = value * 10 + (s[i] - '0');
    }
    return true;
}

} // namespace

std::string isoLocal(std::time_t moment) {
    std::tm tm{};
    if (!localTime(moment, tm))
        return {};
    const long long asUtc = daysFromCivil(tm.tm_year + 1900LL, static_cast<unsigned>(tm.tm_mon + 1),
                                          static_cast<unsigned>(tm.tm_mday)) *
                                86400 +
                            tm.tm_hour * 3600LL + tm.tm_min * 60LL + tm.tm_sec;
    // Local fields one hour ahead of UTC give asUtc − moment = 3600 s, an offset of 60 minutes,
    // printed as +01:00.
    const long long offset = (asUtc - static_cast<long long>(moment)) / 60;
    // Offsets of local time stay within a day.
    const int absOffset = static_cast<int>((offset < 0 ? -offset : offset) % (24 * 60));
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, offset < 0 ? '-' : '+',
                  absOffset / 60, absOffset % 60);
    return text;
}

std::optional<std::string> isoFromLocal(std::string_view s) {
    if (s.size() != 19 || s[4] != '-' || s[7] != '-' || (s[10] != ' ' && s[10] != 'T') || s[13] != ':' ||
        s[16] != ':')
        return std::nullopt;
    int year, month, day, hour, minute, second;
    if (!digitsAt(s, 0, 4, year) || !digitsAt(s, 5, 2, month) || !digitsAt(s, 8, 2, day) ||
        !digitsAt(s, 11, 2, hour) || !digitsAt(s, 14, 2, minute) || !digitsAt(s, 17, 2, second))
        return std::nullopt;
    // The month range is tested before daysInMonth indexes its table with it; the short-circuit
    // order of || keeps that.
    if (year < 1970 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour > 23 ||
        minute > 59 || second > 59)
        return std::nullopt;
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1; // the offset in force on that day, not today's
    const std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1))
        return std::nullopt;
    // Rendering from the mktime result rather than the input text gives the offset mktime chose
    // for that moment.
    return isoLocal(t);
}

} // namespace eetdll
