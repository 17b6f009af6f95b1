#pragma once
// The library's tests expect Prague's local time (+01:00 in winter, +02:00
// in summer), whatever the machine's zone. Given as a rule, so no zone files
// are needed.
#include <QByteArray>

#include <ctime>

inline void useTimeZoneOfPrague() {
    qputenv("TZ", QByteArrayLiteral("CET-1CEST,M3.5.0,M10.5.0/3"));
#if defined(_WIN32)
    _tzset();
#else
    tzset();
#endif
}
