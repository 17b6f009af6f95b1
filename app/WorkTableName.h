#pragma once
// The name of this workstation's working table: the first six characters of
// the computer name, cleaned up, followed by the seconds of the start time.
#include <QString>
#include <optional>

// Everything but the seconds. "(Unknown)" stands in for an unreadable name.
QString workTableStem(const std::optional<QString>& computerName);
// stem followed by the seconds (0..59) as two digits.
QString workTableName(const QString& stem, int seconds);
