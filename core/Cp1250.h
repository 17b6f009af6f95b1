#pragma once
// Windows-1250, the code page of every file the suite's programs share.
#include <QByteArray>
#include <QString>

namespace cp1250 {

QString decode(const QByteArray& bytes);
// Characters the code page lacks become '?', as Windows does it.
QByteArray encode(const QString& text);

} // namespace cp1250
