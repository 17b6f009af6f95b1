#pragma once
// The lines of a small Windows-1250 file of the suite (0.rad, hotova.ivc).
#include "core/Cp1250.h"

#include <QFile>
#include <QStringList>

namespace invoicing {

// *ok false when the file cannot be read.
inline QStringList textLines(const QString& path, bool* ok) {
    QFile f(path);
    *ok = f.open(QIODevice::ReadOnly);
    if (!*ok)
        return {};
    QString text = cp1250::decode(f.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text.split(u'\n');
}

} // namespace invoicing
