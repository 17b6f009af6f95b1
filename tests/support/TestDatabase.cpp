/*
 * Works through one process-wide fixture connection opened without a default database. resetHotel
 * drops and re-creates this program's database and moves the fixture onto it with use, so exec and
 * scalar reach that database only after resetHotel has run. ensureProgramDatabase creates hotel
 * only when it is missing. Missing settings or a failed connection end the process with qFatal.
 */
#include "tests/support/TestDatabase.h"

#include "core/Cp1250.h"
#include "db/DbError.h"
#include "db/Schema.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QtGlobal>
#include <stdexcept>

namespace testdb {

QString databaseName() {
    // The name goes into SQL unquoted, so it is lowercased and any character outside a-z, 0-9 and
    // _ becomes _; a program file tst_currency gives hotel_tst_currency.
    QString program = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toLower();
    program.replace(QRegularExpression(QStringLiteral("[^a-z0-9_]")), QStringLiteral("_"));
    return QStringLiteral("hotel_") + program;
}

ConnectionSettings settings() {
    ConnectionSettings s;
    s.host = qEnvironmentVariable("NOCLEX_TEST_DB_HOST");
    s.port = qEnvironmentVariableIntValue("NOCLEX_TEST_DB_PORT");
    s.user = qEnvironmentVariable("NOCLEX_TEST_DB_USER");
    s.password = qEnvironmentVariable("NOCLEX_TEST_DB_PASSWORD");
    // Both a host and a non-zero port are required; an unset or non-numeric port reads as 0.
    if (s.host.isEmpty() || s.port == 0)
        qFatal("The test database is not set up: run the tests with scripts/test.sh");
    s.database = databaseName();
    return s;
}

namespace {

// The fixture's connection works on the server without a default database,
// so it can drop and create the test database.
Connection& fixture() {
    // Built once on first use and kept for the life of the process.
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
    const QString name = databaseName();
    // Dropping first means each reset starts from empty tables, whatever an earlier test left.
    c.exec(QStringLiteral("drop database if exists ") + name);
    c.exec(QStringLiteral("create database ") + name +
           QStringLiteral(" character set cp1250 collate cp1250_czech_cs"));
    c.exec(QStringLiteral("use ") + name);
    schema::createSuiteTables(c);
}

void ensureProgramDatabase() {
    Connection& c = fixture();
    QSqlQuery q = c.select(
        QStringLiteral("select count(*) from information_schema.schemata where schema_name = 'hotel'"));
    // An existing hotel is left as it is, tables and rows alike.
    if (q.next() && q.value(0).toInt() > 0)
        return;
    c.exec(QStringLiteral("create database hotel character set cp1250 collate cp1250_czech_cs"));
    // A separate connection, so the fixture stays on this program's database.
    Connection hotel(QStringLiteral("fixture-hotel"), nullptr);
    ConnectionSettings s = settings();
    s.database = QStringLiteral("hotel");
    QString error;
    if (!hotel.open(s, &error))
        qFatal("Cannot reach the database hotel: %s", qPrintable(error));
    schema::createSuiteTables(hotel);
}

void exec(const QString& sql) {
    try {
        fixture().exec(sql);
    } catch (const DbError& e) {
        qWarning("fixture statement refused: %s", qPrintable(e.message()));
        // Logged with the server's message, then rethrown unchanged.
        throw;
    }
}

QVariant scalar(const QString& sql) {
    QSqlQuery q = fixture().select(sql);
    return q.next() ? q.value(0) : QVariant();
}

} // namespace testdb

void writeWindowsFile(const QString& path, const QString& text) {
    QString crlf = text;
    // Existing CR LF pairs become LF first so they are not doubled: "a\r\nb\n" ends as
    // "a\r\nb\r\n".
    crlf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    crlf.replace(u'\n', QStringLiteral("\r\n"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write test file");
    f.write(cp1250::encode(crlf));
}
