#pragma once
// Whether the texts of a charge can be stored: the suite's tables hold
// Windows-1250 and texts of limited length, and a server in strict mode
// refuses the whole row otherwise. Checked before anything is written.
#include <QMap>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace workspace {

// The first character of the text that Windows-1250 lacks (a whole
// character, also when it takes two UTF-16 units); nothing when all are in.
std::optional<char32_t> firstOutsideCodePage(const QString& text);

// The first text among the values (by lower-case column name) that the
// table cannot hold, as a Czech sentence naming the field by the label the
// clerk knows and the character; empty when all can be stored. lengths: the
// table's text columns and their lengths in characters.
QString unstorableText(const QVariantMap& values, const QMap<QString, int>& lengths);

} // namespace workspace
