/*
 * Splits the schema resource into single statements and runs them on a connection in file order.
 */
#include "db/Schema.h"

#include "db/Connection.h"

#include <QFile>

// Q_INIT_RESOURCE cannot be used inside a namespace, so it sits in a function outside schema.
static void loadSchemaResource() {
    Q_INIT_RESOURCE(schema);
}

namespace schema {

QStringList statements() {
    loadSchemaResource();
    QFile f(QStringLiteral(":/db/schema.sql"));
    f.open(QIODevice::ReadOnly);
    QStringList result;
    QString current;
    // Lines starting with "--" are skipped, and a statement ends at a line ending in ";", which is
    // chopped off. Text after the last ";" is dropped.
    for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n')) {
        if (line.trimmed().startsWith(QStringLiteral("--")))
            continue;
        current += line + u'\n';
        if (line.trimmed().endsWith(u';')) {
            result.append(current.trimmed().chopped(1));
            current.clear();
        }
    }
    return result;
}

void createSuiteTables(Connection& db) {
    for (const QString& s : statements())
        db.exec(s);
}

} // namespace schema
