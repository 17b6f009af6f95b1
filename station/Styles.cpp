/*
 * Maps the style setting to UiStyle and back, and builds the Qt style sheet for each style. Each
 * built-in style is an eight-colour palette poured into one shared template. FromThemeFile reads
 * the sheet from a file instead, and falls back to the MacOS look when that file cannot be used.
 */
#include "station/Styles.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Eight colours, in the same order as the placeholders %1 to %8 in sheetFor.
struct Palette {
    const char* window;
    const char* panel;
    const char* buttonTop;
    const char* buttonBottom;
    const char* border;
    const char* text;
    const char* selection;
    const char* caption;
};

// The multi-argument arg fills %1 to %8 in a single pass, in this order: window, panel, the two
// button gradient stops, border, text, selection and caption. Tables and edit fields stay white
// with black text, and caption-bar labels white and bold, whatever the palette says.
QString sheetFor(const Palette& p) {
    return QStringLiteral(
               "QWidget { background: %1; color: %6; }\n"
               "QGroupBox, QFrame#panel { background: %2; border: 1px solid %5; }\n"
               "QPushButton, QToolButton { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
               "stop:0 %3, stop:1 %4); border: 1px solid %5; border-radius: 3px; padding: 3px 8px; }\n"
               "QPushButton:pressed, QToolButton:pressed { background: %4; }\n"
               "QHeaderView::section { background: %2; border: 1px solid %5; padding: 2px; }\n"
               "QTableView { background: white; color: black; selection-background-color: %7; "
               "gridline-color: %5; }\n"
               "QLineEdit, QDateEdit, QTextEdit, QPlainTextEdit { background: white; color: black; "
               "border: 1px solid %5; }\n"
               "QWidget#captionBar { background: %8; }\n"
               "QWidget#captionBar QLabel { background: transparent; color: white; font-weight: bold; }\n"
               "QWidget#captionBar QToolButton { background: transparent; border: none; padding: 0px; }\n"
               "QPushButton#suiButton10, QPushButton#suiButton2 { padding: 0px; }\n")
        .arg(QLatin1String(p.window), QLatin1String(p.panel), QLatin1String(p.buttonTop),
             QLatin1String(p.buttonBottom), QLatin1String(p.border), QLatin1String(p.text),
             QLatin1String(p.selection), QLatin1String(p.caption));
}

// MacOS and FromThemeFile both leave the switch and get the grey palette below. This is what makes
// an unreadable theme file look like MacOS.
Palette paletteOf(UiStyle style) {
    switch (style) {
    case UiStyle::Protein:
        return {"#dfe3e8", "#c9d0d8", "#f4f6f8", "#b9c2cc", "#7d8894", "#1c2630", "#6d8fb3", "#4f6479"};
    case UiStyle::WinXP:
        return {"#ece9d8", "#d6dff7", "#ffffff", "#d6d0c0", "#003c74", "#000000", "#316ac5", "#0a246a"};
    case UiStyle::BlueGlass:
        return {"#dcebf7", "#b9d7f0", "#f2f8fd", "#9cc3e6", "#4a7fb0", "#0b2740", "#3d85c6", "#2f6ea8"};
    case UiStyle::DeepBlue:
        return {"#1f2f4f", "#2b3f66", "#4a6394", "#2b3f66", "#0e1a30", "#e8eefa", "#5b7fc7", "#0e1a30"};
    case UiStyle::MacOS:
    case UiStyle::FromThemeFile:
        break;
    }
    return {"#e8e8e8", "#d8d8d8", "#fbfbfb", "#d0d0d0", "#8c8c8c", "#000000", "#7fa7d9", "#5d6f86"};
}

} // namespace

// The comparison is exact and case-sensitive. "protein" or "MacOs" both come out as MacOS.
UiStyle styleFromSetting(const QString& value) {
    if (value == QStringLiteral("Protein"))
        return UiStyle::Protein;
    if (value == QStringLiteral("WinXP"))
        return UiStyle::WinXP;
    if (value == QStringLiteral("BlueGlass"))
        return UiStyle::BlueGlass;
    if (value == QStringLiteral("DeepBlue"))
        return UiStyle::DeepBlue;
    if (value == QStringLiteral("FromThemeFile"))
        return UiStyle::FromThemeFile;
    return UiStyle::MacOS; // "MacOs" and anything unknown
}

// This round-trips with styleFromSetting: for each UiStyle s, styleFromSetting(styleName(s)) == s.
// MacOS goes through "MacOs", which styleFromSetting treats as unknown and so maps back to MacOS.
QString styleName(UiStyle style) {
    switch (style) {
    case UiStyle::Protein:
        return QStringLiteral("Protein");
    case UiStyle::WinXP:
        return QStringLiteral("WinXP");
    case UiStyle::BlueGlass:
        return QStringLiteral("BlueGlass");
    case UiStyle::DeepBlue:
        return QStringLiteral("DeepBlue");
    case UiStyle::FromThemeFile:
        return QStringLiteral("FromThemeFile");
    case UiStyle::MacOS:
        break;
    }
    return QStringLiteral("MacOs");
}

QString styleSheet(UiStyle style, const QString& themeFile) {
    // An empty file name skips the file entirely and uses the fallback palette.
    if (style == UiStyle::FromThemeFile && !themeFile.isEmpty()) {
        // Only an ordinary file of a sensible size: a device or a huge file
        // named by mistake must not eat the memory.
        const QFileInfo info(themeFile);
        QFile f(themeFile);
        // The checks short-circuit, so the file is only opened once it is known to be an ordinary
        // file within the limit. A file that fails any check, or cannot be opened, ends at the
        // palette below.
        if (info.isFile() && info.size() <= kThemeFileLimit && f.open(QIODevice::ReadOnly))
            return QString::fromUtf8(f.read(kThemeFileLimit));
    }
    return sheetFor(paletteOf(style));
}
