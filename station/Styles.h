#pragma once
// The look-and-feel styles the suite's settings can name, as Qt style sheets.
#include <QString>

enum class UiStyle { MacOS, Protein, WinXP, BlueGlass, DeepBlue, FromThemeFile };

// The setting's value compared exactly; any other value keeps MacOS.
UiStyle styleFromSetting(const QString& value);
QString styleName(UiStyle style);
inline constexpr qint64 kThemeFileLimit = 1024 * 1024;

// The style sheet of a style; FromThemeFile reads the theme file (a style
// sheet file, at most kThemeFileLimit bytes) and falls back to MacOS when it
// cannot be read.
QString styleSheet(UiStyle style, const QString& themeFile);
