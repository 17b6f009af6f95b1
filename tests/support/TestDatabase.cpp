#include "tests/support/TestDatabase.h"

#include "db/Schema.h"
#include "platform/Cp1250.h"

#include <QFile>
#include <QSqlQuery>
#include <QtGlobal>
#include <stdexcept>

namespace testdb {

ConnectionSettings settings() {
    ConnectionSettings s;
    s.host = qEnvironmentVariable("NOCLEX_TEST_DB_HOST");
    s.port = qEnvironmentVariableIntValue("NOCLEX_TEST_DB_PORT");
    s.user = qEnvironmentVariable("NOCLEX_TEST_DB_USER");
    s.password = qEnvironmentVariable("NOCLEX_TEST_DB_PASSWORD");
    if (s.host.isEmpty() || s.port == 0)
        qFatal("The test database is not set up: run the tests with scripts/test.sh");
    return s;
}

namespace {

// The fixture's connection works on the server without a default database,
// so it can drop and create hotel.
Connection& fixture() {
    static Connection* c = [] {
        auto* conn = new Connection(QStringLiteral("fixture"), nullptr);
        ConnectionSettings s = settings();
        s.database.clear();
        QString error;
        if (!conn->open(s, &error))
            qFatal("Cannot reach the test database: %s", qPrintable(error));
        return conn;
    }();
    return *c;
}

} // namespace

void resetHotel() {
    Connection& c = fixture();
    c.exec(QStringLiteral("drop database if exists hotel"));
    c.exec(QStringLiteral("create database hotel character set cp1250 collate cp1250_czech_cs"));
    c.exec(QStringLiteral("use hotel"));
    schema::createSuiteTables(c);
}

void exec(const QString& sql) {
    fixture().exec(sql);
}

QVariant scalar(const QString& sql) {
    QSqlQuery q = fixture().select(sql);
    return q.next() ? q.value(0) : QVariant();
}

} // namespace testdb

void writeWindowsFile(const QString& path, const QString& text) {
    QString crlf = text;
    crlf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    crlf.replace(u'\n', QStringLiteral("\r\n"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write test file");
    f.write(cp1250::encode(crlf));
}
