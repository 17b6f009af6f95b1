// ivc: our own small stand-in for the suite's invoicing program, for the
// tests and the demo. The room-billing module fills a scratch table with one
// invoice header row and one line row per charge and starts us as
//
//     ivc "H" "<table>"
//
// We read the table (the last argument; the one before it must be "H"), show
// the invoice we would make and, on "Vystavit", issue it: we take the next
// sequence number from the suite's table of invoices `fakt` (its greatest
// `poradovec` plus one, taken one run at a time through a server lock, so
// programs on several workstations never give one number twice), store the
// invoice there under that number and then write hotova.ivc: line 1 the
// invoice number (the series followed by the sequence number in at least six
// digits), line 2 the sequence number, Windows-1250 with CR LF. On "Zrušit",
// or when the window is closed, we end without writing anything.
//
// What `fakt` holds of an invoice, all rows with its `poradovec`: the header
// row as the scratch table has it (its `text` the invoice's heading, its
// `celkem`, `dan` and `dph` 0) and, for every line row of the scratch table,
// one row with the same columns: `text`, `celkem` (the base), `dan` (the rate
// in percent) and `dph` (the VAT), with the customer, dates and series
// repeated. Should hotova.ivc not be written, the stored rows are taken out
// again: an invoice the module never heard of is not left behind.
//
// There used to be a counter file next to the program; with several
// workstations, each in a directory of its own, it gave the same numbers
// twice. The numbers now come from `fakt` alone.
//
// Where things are. "Our directory" is the directory of the path we were
// started by (argv[0], links not followed, so a copy or a link of ivc placed
// next to a test's program works in that directory); started by a bare name,
// the directory of the executable. In it we read the connection settings the
// way the program does (trask.INI [MySQL] IP, User, Password, Port; an
// existing lodgix.ini [MySql] takes precedence, its port defaulting to 3306)
// and write hotova.ivc.
//
// The header row is the row without amounts: `celkem`, `dan` and `dph` all
// NULL or zero (the module makes the table from `fakt`, whose amount columns
// are NOT NULL with a default of 0, and sets none of them on the header).
// Every other row is an invoice line. A table with no such row, with more
// than one, or with no line at all is not an invoice: we say so and make none.
//
// Environment, for the tests:
//   NOCLEX_IVC_DATABASE  the database instead of "hotel".
//   NOCLEX_IVC_ANSWER    answer without a window:
//       vystavit  issue the invoice (stored in `fakt`, hotova.ivc);
//       zrusit    cancel, nothing written;
//       quoted    issue it, with a double quote and a backslash in the number;
//       garbage   hotova.ivc with line 1 only;
//       nonumber  hotova.ivc whose line 2 is not a whole number;
//       toolong   hotova.ivc whose line 1 has 25 characters.
//     The three broken answers store nothing (they show the number the next
//     invoice will get).
//   NOCLEX_IVC_LOG       a file to which one line is appended per run (UTF-8,
//     LF): the arguments, each in double quotes, then "rows=N" (rows read
//     from the table, -1 when it could not be read), "answer=A" (the answer,
//     "-" when none was given) and "exit=C", separated by blanks, e.g.
//       "H" "pokoj_dof" rows=3 answer=vystavit exit=0
//
// Exit codes: 0 answered (issued or cancelled); 1 wrong command line or an
// unknown NOCLEX_IVC_ANSWER; 2 the table cannot be read (bad name, no
// server, no such table); 3 the table holds no invoice; 4 the invoice cannot
// be stored or hotova.ivc written. Without a window the reason goes to
// stderr, with one it is shown; hotova.ivc is never written then.
#include "core/Cp1250.h"
#include "core/ProfileFile.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Identifier.h"
#include "invoicing/ivc/InvoiceDialog.h"
#include "invoicing/ivc/InvoiceTable.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QMap>
#include <QMessageBox>
#include <QSaveFile>

#include <cstdio>
#include <memory>
#include <optional>

using namespace ivc;

namespace {

const QString kCaption = QStringLiteral("Faktura");

enum class Answer { Window, Vystavit, Zrusit, Quoted, Garbage, NoNumber, TooLong };

std::optional<Answer> answerFromEnvironment(QString* name) {
    *name = qEnvironmentVariable("NOCLEX_IVC_ANSWER").trimmed().toLower();
    static const QMap<QString, Answer> known{
        {QStringLiteral("vystavit"), Answer::Vystavit}, {QStringLiteral("zrusit"), Answer::Zrusit},
        {QStringLiteral("quoted"), Answer::Quoted},     {QStringLiteral("garbage"), Answer::Garbage},
        {QStringLiteral("nonumber"), Answer::NoNumber}, {QStringLiteral("toolong"), Answer::TooLong},
    };
    if (name->isEmpty())
        return Answer::Window;
    const auto it = known.find(*name);
    if (it == known.end())
        return std::nullopt;
    return *it;
}

QString answerName(Answer a) {
    switch (a) {
    case Answer::Window:
        return QStringLiteral("-");
    case Answer::Vystavit:
        return QStringLiteral("vystavit");
    case Answer::Zrusit:
        return QStringLiteral("zrusit");
    case Answer::Quoted:
        return QStringLiteral("quoted");
    case Answer::Garbage:
        return QStringLiteral("garbage");
    case Answer::NoNumber:
        return QStringLiteral("nonumber");
    case Answer::TooLong:
        return QStringLiteral("toolong");
    }
    return QStringLiteral("-");
}

// The directory we were started from (see the top of the file).
QString ownDirectory(const QString& argv0) {
    if (argv0.contains(u'/') || argv0.contains(u'\\'))
        return QFileInfo(argv0).absolutePath();
    return QCoreApplication::applicationDirPath();
}

// The connection as the program makes it from its two settings files; the
// few lines of its start-up copied here, since we have no workstation.
ConnectionSettings readConnectionSettings(const QString& dir) {
    ConnectionSettings s;
    const ProfileFile own(QDir(dir).filePath(QStringLiteral("trask.INI")));
    const QString mysql = QStringLiteral("MySQL");
    s.host = own.readString(mysql, QStringLiteral("IP"), QStringLiteral("localhost"));
    s.user = own.readString(mysql, QStringLiteral("User"), QStringLiteral("root"));
    s.password = own.readString(mysql, QStringLiteral("Password"), QString());
    s.port = own.readInteger(mysql, QStringLiteral("Port"), 3306);

    const ProfileFile lodgix(QDir(dir).filePath(QStringLiteral("lodgix.ini")));
    if (lodgix.exists()) {
        const QString section = QStringLiteral("MySql");
        s.host = lodgix.readString(section, QStringLiteral("IP"), s.host);
        s.password = lodgix.readString(section, QStringLiteral("Password"), s.password);
        s.user = lodgix.readString(section, QStringLiteral("User"), s.user);
        s.port = lodgix.readInteger(section, QStringLiteral("Port"), 3306);
    }
    if (s.port < 1 || s.port > 65535)
        s.port = 3306;
    const QString database = qEnvironmentVariable("NOCLEX_IVC_DATABASE").trimmed();
    s.database = database.isEmpty() ? QStringLiteral("hotel") : database;
    return s;
}

QString connectFailureText(ConnectFailure failure, const QString& database) {
    switch (failure) {
    case ConnectFailure::Unreachable:
        return QStringLiteral("Databázový server není dostupný");
    case ConnectFailure::Login:
        return QStringLiteral("Chybné jméno nebo heslo k databázi");
    case ConnectFailure::NoDatabase:
        return QStringLiteral("Databáze %1 na serveru neexistuje").arg(database);
    case ConnectFailure::NoRights:
        return QStringLiteral("Uživatel nemá práva k databázi %1").arg(database);
    case ConnectFailure::None:
    case ConnectFailure::Other:
        break;
    }
    return QStringLiteral("Připojení selhalo");
}

// ----- hotova.ivc -----

void writeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw Failure{ExitNotWritten, QStringLiteral("Soubor %1 nelze zapsat: %2")
                                          .arg(QDir::toNativeSeparators(path), f.errorString())};
}

// The invoice number: the series followed by the sequence number in at least
// six digits, shortened from the series' end to the 20 characters of `cfakt`.
QString invoiceNumber(const QString& series, qint64 sequence, const QString& between = {}) {
    const QString digits = QStringLiteral("%1").arg(sequence, 6, 10, QLatin1Char('0'));
    QString prefix = series.trimmed() + between;
    if (prefix.size() + digits.size() > 20)
        prefix.truncate(std::max<qsizetype>(0, 20 - digits.size()));
    return prefix + digits;
}

qint64 peekNextSequence(Connection& db) {
    try {
        return nextSequence(db);
    } catch (const DbError& e) {
        throw Failure{ExitNotWritten, QStringLiteral("Tabulku faktur nelze přečíst: ") + e.message()};
    }
}

// Issues the invoice for the answer: a real one is stored under its number
// and then handed over in hotova.ivc; a broken answer only writes its broken
// file, with the number the next invoice would get.
void issue(Connection& db, const QString& dir, const Invoice& inv, Answer answer) {
    const QString resultPath = QDir(dir).filePath(QStringLiteral("hotova.ivc"));
    const QString series = inv.header.rada;
    qint64 stored = 0;
    QStringList lines;
    switch (answer) {
    case Answer::Vystavit:
    case Answer::Quoted:
    case Answer::Window:
        stored = store(db, inv);
        lines = {invoiceNumber(series, stored, answer == Answer::Quoted ? QStringLiteral("\"\\") : QString()),
                 QString::number(stored)};
        break;
    case Answer::Garbage:
        lines = {invoiceNumber(series, peekNextSequence(db))};
        break;
    case Answer::NoNumber:
        lines = {invoiceNumber(series, peekNextSequence(db)), QStringLiteral("neni-cislo")};
        break;
    case Answer::TooLong:
        lines = {(invoiceNumber(series, peekNextSequence(db)) + QStringLiteral("-PRILIS-DLOUHE-CISLO"))
                     .left(25)
                     .leftJustified(25, u'X'),
                 QString::number(peekNextSequence(db))};
        break;
    case Answer::Zrusit:
        return;
    }
    QByteArray bytes;
    for (const QString& l : lines)
        bytes += cp1250::encode(l) + "\r\n";
    try {
        writeFile(resultPath, bytes);
    } catch (const Failure& f) {
        if (stored == 0)
            throw;
        try {
            remove(db, stored);
        } catch (const DbError& e) {
            throw Failure{f.code,
                          f.text + QStringLiteral("\nFaktura s pořadovým číslem %1 zůstala v tabulce faktur "
                                                  "a nelze ji odstranit: %2")
                                       .arg(stored)
                                       .arg(e.message())};
        }
        throw;
    }
}

// ----- one run -----

class Run {
public:
    Run(QStringList arguments, bool window) : arguments_(std::move(arguments)), window_(window) {}

    int fail(const Failure& f) {
        if (window_)
            QMessageBox::critical(nullptr, kCaption, f.text);
        else
            std::fputs((f.text + u'\n').toUtf8().constData(), stderr);
        return finish(f.code);
    }

    // Appends the line of NOCLEX_IVC_LOG and gives back the exit code.
    int finish(int code) {
        const QString path = qEnvironmentVariable("NOCLEX_IVC_LOG");
        if (!path.isEmpty()) {
            QStringList parts;
            for (const QString& a : arguments_)
                parts.append(u'"' + a + u'"');
            parts.append(QStringLiteral("rows=%1").arg(rows));
            parts.append(QStringLiteral("answer=") + answer);
            parts.append(QStringLiteral("exit=%1").arg(code));
            QFile log(path);
            if (!log.open(QIODevice::WriteOnly | QIODevice::Append) ||
                log.write((parts.join(u' ') + u'\n').toUtf8()) < 0)
                std::fputs(qPrintable(QStringLiteral("ivc: log %1: %2\n").arg(path, log.errorString())),
                           stderr);
        }
        return code;
    }

    int rows = -1;
    QString answer = QStringLiteral("-");

private:
    QStringList arguments_;
    bool window_;
};

int run(const QString& dir, const QStringList& arguments, std::optional<Answer> given,
        const QString& answerText) {
    Answer answer = given.value_or(Answer::Zrusit);
    const bool window = given == Answer::Window;
    Run r(arguments, window);
    if (!given)
        return r.fail({ExitUsage, QStringLiteral("Neznámá hodnota NOCLEX_IVC_ANSWER: %1 (platí vystavit, "
                                                 "zrusit, quoted, garbage, nonumber, toolong).")
                                      .arg(answerText)});
    if (arguments.size() < 2 ||
        arguments.at(arguments.size() - 2).compare(QStringLiteral("H"), Qt::CaseInsensitive) != 0)
        return r.fail({ExitUsage, QStringLiteral("Použití: ivc \"H\" \"<tabulka faktury>\"")});
    const QString tableName = arguments.last();
    if (!isSafeTableName(tableName))
        return r.fail({ExitNoTable, QStringLiteral("Neplatný název tabulky faktury: „%1“.").arg(tableName)});

    const ConnectionSettings settings = readConnectionSettings(dir);
    Connection db(QStringLiteral("ivc"), nullptr);
    QString error;
    ConnectFailure failure = ConnectFailure::None;
    if (!db.open(settings, &error, &failure))
        return r.fail(
            {ExitNoTable, QStringLiteral("Nelze se připojit k databázi %1 na serveru %2:%3.\n%4: %5")
                              .arg(settings.database, settings.host)
                              .arg(settings.port)
                              .arg(connectFailureText(failure, settings.database), error)});
    Invoice inv;
    try {
        inv = readTable(db, tableName, &r.rows);
    } catch (const Failure& f) {
        return r.fail(f);
    }
    db.close();

    if (window) {
        InvoiceDialog dialog(inv);
        answer = dialog.exec() == QDialog::Accepted ? Answer::Vystavit : Answer::Zrusit;
    }
    r.answer = answerName(answer);
    if (answer == Answer::Zrusit)
        return r.finish(ExitAnswered);
    // The window may have stood for long: the invoice is stored on a
    // connection of its own.
    Connection storing(QStringLiteral("ivc-store"), nullptr);
    if (!storing.open(settings, &error, &failure))
        return r.fail(
            {ExitNotWritten,
             QStringLiteral("Fakturu nelze uložit, k databázi %1 na serveru %2:%3 se nelze připojit.\n%4: %5")
                 .arg(settings.database, settings.host)
                 .arg(settings.port)
                 .arg(connectFailureText(failure, settings.database), error)});
    try {
        issue(storing, dir, inv, answer);
    } catch (const Failure& f) {
        return r.fail(f);
    }
    return r.finish(ExitAnswered);
}

} // namespace

int main(int argc, char* argv[]) {
    QString answerText;
    const std::optional<Answer> answer = answerFromEnvironment(&answerText);
    // Only the clerk's window needs a display; every switch for the tests
    // (an unknown one too) runs without one.
    std::unique_ptr<QCoreApplication> app;
    if (answer == Answer::Window) {
        app = std::make_unique<QApplication>(argc, argv);
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("ivc"));
    const QString dir = ownDirectory(QFile::decodeName(argv[0]));
    return run(dir, QCoreApplication::arguments().mid(1), answer, answerText);
}
