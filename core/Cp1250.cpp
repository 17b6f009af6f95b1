/*
 * Converts between Windows-1250 bytes and QString. Bytes below 0x80 keep their value, and the
 * upper 128 go through kHighHalf. Encoding looks characters up in a reverse hash built from that
 * same table on first use.
 */
#include "core/Cp1250.h"
#include "core/Cp1250Table.h"

#include <QHash>

namespace {

const QHash<char16_t, char>& reverseTable() {
    static const QHash<char16_t, char> table = [] {
        QHash<char16_t, char> t;
        for (int i = 0; i < 128; ++i)
            t.insert(cp1250::kHighHalf[i], static_cast<char>(0x80 + i));
        return t;
    }();
    return table;
}

} // namespace

namespace cp1250 {

QString decode(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out.append(b < 0x80 ? QChar(b) : QChar(cp1250::kHighHalf[b - 0x80]));
    }
    return out;
}

QByteArray encode(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    const auto& table = reverseTable();
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x80)
            out.append(static_cast<char>(u));
        else
            out.append(table.value(u, '?'));
    }
    return out;
}

} // namespace cp1250
