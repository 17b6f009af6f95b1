// ivc: our own small stand-in for the suite's invoicing program, for the
// tests and the demo. The room-billing module fills a scratch table with one
// invoice header row and one line row per charge and starts us as
//
//     ivc "H" "<table>"
//
// We read the table (the last argument; the one before it must be "H"), show
// the invoice we would make and, on "Vystavit", write hotova.ivc: line 1 the
// invoice number, line 2 its sequence number, Windows-1250 with CR LF. On
// "Zrušit", or when the window is closed, we end without writing anything.
//
// Where things are. "Our directory" is the directory of the path we were
// started by (argv[0], links not followed, so a copy or a link of ivc placed
// next to a test's program works in that directory); started by a bare name,
// the directory of the executable. In it we read the connection settings the
// way the program does (trask.INI [MySQL] IP, User, Password, Port; an
// existing lodgix.ini [MySql] takes precedence, its port defaulting to 3306),
// write hotova.ivc and keep the counter ivc.counter (the last sequence number
// given, one line; missing means none yet, so the first invoice gets 1).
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
//       vystavit  issue the invoice (hotova.ivc, counter advanced);
//       zrusit    cancel, nothing written;
//       quoted    issue it, with a double quote and a backslash in the number;
//       garbage   hotova.ivc with line 1 only;
//       nonumber  hotova.ivc whose line 2 is not a whole number;
//       toolong   hotova.ivc whose line 1 has 25 characters.
//     The three broken answers leave the counter alone (they show the number
//     the next invoice will get).
//   NOCLEX_IVC_LOG       a file to which one line is appended per run (UTF-8,
//     LF): the arguments, each in double quotes, then "rows=N" (rows read
//     from the table, -1 when it could not be read), "answer=A" (the answer,
//     "-" when none was given) and "exit=C", separated by blanks, e.g.
//       "H" "pokoj_dof" rows=3 answer=vystavit exit=0
//
// Exit codes: 0 answered (issued or cancelled); 1 wrong command line or an
// unknown NOCLEX_IVC_ANSWER; 2 the table cannot be read (bad name, no
// server, no such table); 3 the table holds no invoice; 4 hotova.ivc or the
// counter cannot be written. Without a window the reason goes to stderr, with
// one it is shown; hotova.ivc is never written then.
#include "core/Cp1250.h"
#include "core/Formats.h"
#include "core/ProfileFile.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Identifier.h"

#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLockFile>
#include <QMap>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>
#include <optional>

namespace {

const QString kCaption = QStringLiteral("Faktura");

enum class Answer { Window, Vystavit, Zrusit, Quoted, Garbage, NoNumber, TooLong };

enum Exit { ExitAnswered = 0, ExitUsage = 1, ExitNoTable = 2, ExitNoInvoice = 3, ExitNotWritten = 4 };

// A failure that ends the run: the exit code and the Czech reason.
struct Failure {
    int code;
    QString text;
};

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

// One row of the scratch table, in the columns of `fakt`.
struct Row {
    QString ks, objednavka, ico, dico, odb1, odb2, odb3, odb4, odbpsc, uhrada, rada, text;
    QDate splatnost, vystaveni, plneni;
    double celkem = 0;
    int dan = 0;
    double dph = 0;
    bool hasAmounts() const { return celkem != 0 || dan != 0 || dph != 0; }
};

struct Invoice {
    QString table;
    Row header;
    QList<Row> lines;
};

// Reads every row of the table; *rowsRead tells how many there were, even
// when they make no invoice. Throws Failure.
Invoice readTable(Connection& db, const QString& table, int* rowsRead) {
    Invoice inv;
    inv.table = table;
    static const QStringList columns{
        QStringLiteral("ks"),        QStringLiteral("objednavka"), QStringLiteral("ico"),
        QStringLiteral("dico"),      QStringLiteral("odb1"),       QStringLiteral("odb2"),
        QStringLiteral("odb3"),      QStringLiteral("odb4"),       QStringLiteral("odbpsc"),
        QStringLiteral("uhrada"),    QStringLiteral("rada"),       QStringLiteral("text"),
        QStringLiteral("splatnost"), QStringLiteral("vystaveni"),  QStringLiteral("plneni"),
        QStringLiteral("celkem"),    QStringLiteral("dan"),        QStringLiteral("dph"),
    };
    QSqlQuery q;
    try {
        q = db.select(QStringLiteral("select * from ") + checkedTableName(table), {}, true);
    } catch (const DbError& e) {
        if (e.code() == 1146)
            throw Failure{ExitNoTable, QStringLiteral("Tabulka faktury %1 v databázi %2 neexistuje.")
                                           .arg(table, db.settings().database)};
        throw Failure{ExitNoTable,
                      QStringLiteral("Tabulku faktury %1 nelze přečíst: %2").arg(table, e.message())};
    }
    const QSqlRecord record = q.record();
    QList<int> at;
    for (const QString& c : columns) {
        const int i = record.indexOf(c);
        if (i < 0)
            throw Failure{
                ExitNoInvoice,
                QStringLiteral("Tabulka %1 neobsahuje fakturu: chybí v ní sloupec %2.").arg(table, c)};
        at.append(i);
    }
    QList<Row> rows;
    while (q.next()) {
        auto text = [&](int k) { return q.value(at[k]).toString(); };
        Row r;
        r.ks = text(0);
        r.objednavka = text(1);
        r.ico = text(2);
        r.dico = text(3);
        r.odb1 = text(4);
        r.odb2 = text(5);
        r.odb3 = text(6);
        r.odb4 = text(7);
        r.odbpsc = text(8);
        r.uhrada = text(9);
        r.rada = text(10);
        r.text = text(11);
        r.splatnost = q.value(at[12]).toDate();
        r.vystaveni = q.value(at[13]).toDate();
        r.plneni = q.value(at[14]).toDate();
        r.celkem = q.value(at[15]).toDouble(); // NULL reads as 0
        r.dan = q.value(at[16]).toInt();
        r.dph = q.value(at[17]).toDouble();
        rows.append(r);
    }
    *rowsRead = int(rows.size());

    int headers = 0;
    for (const Row& r : rows) {
        if (r.hasAmounts()) {
            inv.lines.append(r);
        } else {
            if (headers == 0)
                inv.header = r;
            ++headers;
        }
    }
    if (headers == 0)
        throw Failure{ExitNoInvoice,
                      QStringLiteral("Tabulka %1 neobsahuje fakturu: chybí v ní řádek hlavičky "
                                     "(řádek bez částek).")
                          .arg(table)};
    if (headers > 1)
        throw Failure{ExitNoInvoice,
                      QStringLiteral("Tabulka %1 neobsahuje fakturu: řádků bez částek je v ní %2, "
                                     "hlavička smí být jen jedna.")
                          .arg(table)
                          .arg(headers)};
    if (inv.lines.isEmpty())
        throw Failure{ExitNoInvoice,
                      QStringLiteral("Tabulka %1 neobsahuje fakturu: nemá žádnou položku.").arg(table)};
    return inv;
}

// Base and VAT per rate, the highest rate first.
struct VatSum {
    double base = 0;
    double vat = 0;
};
QList<std::pair<int, VatSum>> vatTotals(const Invoice& inv) {
    QMap<int, VatSum> byRate;
    for (const Row& r : inv.lines) {
        VatSum& s = byRate[r.dan];
        s.base += r.celkem;
        s.vat += r.dph;
    }
    QList<std::pair<int, VatSum>> out;
    for (auto it = byRate.cbegin(); it != byRate.cend(); ++it)
        out.prepend({it.key(), it.value()});
    return out;
}

QString amount(double value) {
    return formats::formatFloat(QStringLiteral("#####0.00"), value);
}

// ----- the counter and hotova.ivc -----

// The last sequence number given, from ivc.counter; 0 when there is none yet.
qint64 readCounter(const QString& path) {
    QFile f(path);
    if (!f.exists())
        return 0;
    if (!f.open(QIODevice::ReadOnly))
        throw Failure{ExitNotWritten, QStringLiteral("Počítadlo faktur %1 nelze přečíst: %2")
                                          .arg(QDir::toNativeSeparators(path), f.errorString())};
    const QString text = QString::fromLatin1(f.readAll()).trimmed();
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    // Starting again from 1 would give numbers twice: a damaged counter stops us.
    if (!ok || value < 0)
        throw Failure{
            ExitNotWritten,
            QStringLiteral("Počítadlo faktur %1 je poškozené (obsahuje „%2“, ne celé číslo); opravte "
                           "je nebo smažte.")
                .arg(QDir::toNativeSeparators(path), text.left(40))};
    return value;
}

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

// Writes hotova.ivc for the answer (and takes a number when it is a real one).
void issue(const QString& dir, const Invoice& inv, Answer answer) {
    const QString counterPath = QDir(dir).filePath(QStringLiteral("ivc.counter"));
    const QString resultPath = QDir(dir).filePath(QStringLiteral("hotova.ivc"));
    // Two runs at once (tests side by side) must not give one number twice.
    QLockFile lock(counterPath + QStringLiteral(".lock"));
    lock.setStaleLockTime(30000);
    if (!lock.tryLock(15000))
        throw Failure{ExitNotWritten,
                      QStringLiteral("Počítadlo faktur %1 je zamčené jiným spuštěním programu.")
                          .arg(QDir::toNativeSeparators(counterPath))};
    const qint64 next = readCounter(counterPath) + 1;
    const QString series = inv.header.rada;
    QStringList lines;
    switch (answer) {
    case Answer::Vystavit:
    case Answer::Quoted:
    case Answer::Window:
        lines = {invoiceNumber(series, next, answer == Answer::Quoted ? QStringLiteral("\"\\") : QString()),
                 QString::number(next)};
        // The number is taken before the invoice is handed over: a gap is
        // better than a number given twice.
        writeFile(counterPath, QByteArray::number(next) + "\r\n");
        break;
    case Answer::Garbage:
        lines = {invoiceNumber(series, next)};
        break;
    case Answer::NoNumber:
        lines = {invoiceNumber(series, next), QStringLiteral("neni-cislo")};
        break;
    case Answer::TooLong:
        lines = {(invoiceNumber(series, next) + QStringLiteral("-PRILIS-DLOUHE-CISLO"))
                     .left(25)
                     .leftJustified(25, u'X'),
                 QString::number(next)};
        break;
    case Answer::Zrusit:
        return;
    }
    QByteArray bytes;
    for (const QString& l : lines)
        bytes += cp1250::encode(l) + "\r\n";
    writeFile(resultPath, bytes);
}

// ----- the window -----

QLabel* label(const QString& text, bool bold = false) {
    auto* l = new QLabel(text);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

// A read-only grid; the first column takes the spare width when stretch.
QTableWidget* table(const QStringList& titles, int rows, bool stretch) {
    auto* t = new QTableWidget(rows, int(titles.size()));
    t->setHorizontalHeaderLabels(titles);
    t->verticalHeader()->hide();
    t->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 6);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionMode(QAbstractItemView::NoSelection);
    t->setFocusPolicy(Qt::NoFocus);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    if (stretch)
        t->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    return t;
}

void put(QTableWidget* t, int row, int column, const QString& text, bool number) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(number ? (Qt::AlignRight | Qt::AlignVCenter) : (Qt::AlignLeft | Qt::AlignVCenter));
    t->setItem(row, column, item);
}

class InvoiceDialog : public QDialog {
public:
    explicit InvoiceDialog(const Invoice& inv) {
        setWindowTitle(kCaption);
        const Row& h = inv.header;
        auto* top = new QHBoxLayout;

        auto* customer = new QGroupBox(QStringLiteral("Odběratel"));
        auto* c = new QVBoxLayout(customer);
        c->addWidget(label(h.odb1, true));
        for (const QString& line : {h.odb2, h.odb3, (h.odbpsc + h.odb4).trimmed()})
            if (!line.trimmed().isEmpty())
                c->addWidget(label(line));
        c->addWidget(label(QStringLiteral("IČO: ") + h.ico + QStringLiteral("    DIČ: ") + h.dico));
        c->addStretch();
        top->addWidget(customer, 3);

        auto* facts = new QGroupBox(QStringLiteral("Faktura"));
        auto* d = new QFormLayout(facts);
        QStringList orders;
        for (const Row& r : inv.lines)
            if (!r.objednavka.trimmed().isEmpty() && !orders.contains(r.objednavka.trimmed()))
                orders.append(r.objednavka.trimmed());
        d->addRow(QStringLiteral("Řada:"), label(h.rada, true));
        d->addRow(QStringLiteral("Konstantní symbol:"), label(h.ks));
        d->addRow(QStringLiteral("Datum vystavení:"), label(formats::shortDate(h.vystaveni)));
        d->addRow(QStringLiteral("Datum plnění:"), label(formats::shortDate(h.plneni)));
        d->addRow(QStringLiteral("Datum splatnosti:"), label(formats::shortDate(h.splatnost)));
        d->addRow(QStringLiteral("Forma úhrady:"), label(h.uhrada));
        d->addRow(QStringLiteral("Objednávka:"), label(orders.join(QStringLiteral(", "))));
        top->addWidget(facts, 2);

        auto* lines = table({QStringLiteral("Text"), QStringLiteral("Základ"), QStringLiteral("Sazba"),
                             QStringLiteral("DPH"), QStringLiteral("Celkem")},
                            int(inv.lines.size()), true);
        lines->setMinimumHeight(lines->horizontalHeader()->sizeHint().height() +
                                6 * lines->verticalHeader()->defaultSectionSize() + 2 * lines->frameWidth());
        lines->setObjectName(QStringLiteral("polozky"));
        double total = 0;
        for (int i = 0; i < inv.lines.size(); ++i) {
            const Row& r = inv.lines[i];
            put(lines, i, 0, r.text, false);
            put(lines, i, 1, amount(r.celkem), true);
            put(lines, i, 2, QString::number(r.dan) + QStringLiteral(" %"), true);
            put(lines, i, 3, amount(r.dph), true);
            put(lines, i, 4, amount(r.celkem + r.dph), true);
            total += r.celkem + r.dph;
        }

        const auto sums = vatTotals(inv);
        auto* recap = table({QStringLiteral("Sazba DPH"), QStringLiteral("Základ"), QStringLiteral("DPH"),
                             QStringLiteral("Celkem")},
                            int(sums.size()), false);
        recap->setObjectName(QStringLiteral("rekapitulace"));
        for (int i = 0; i < sums.size(); ++i) {
            const auto& [rate, s] = sums[i];
            put(recap, i, 0, QString::number(rate) + QStringLiteral(" %"), false);
            put(recap, i, 1, amount(s.base), true);
            put(recap, i, 2, amount(s.vat), true);
            put(recap, i, 3, amount(s.base + s.vat), true);
        }
        recap->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        recap->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        recap->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
        recap->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

        auto* buttons = new QDialogButtonBox;
        QPushButton* issueButton =
            buttons->addButton(QStringLiteral("Vystavit"), QDialogButtonBox::AcceptRole);
        buttons->addButton(QStringLiteral("Zrušit"), QDialogButtonBox::RejectRole);
        issueButton->setDefault(true);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

        auto* all = new QVBoxLayout(this);
        all->addLayout(top);
        all->addWidget(label(h.text));
        all->addWidget(lines, 1);
        auto* bottom = new QHBoxLayout;
        auto* recapBox = new QVBoxLayout;
        recapBox->addWidget(label(QStringLiteral("Rekapitulace DPH")));
        recapBox->addWidget(recap);
        bottom->addLayout(recapBox);
        bottom->addStretch();
        bottom->addWidget(
            label(QStringLiteral("Celkem k úhradě: ") + amount(total) + QStringLiteral(" Kč"), true), 0,
            Qt::AlignBottom);
        all->addLayout(bottom);
        all->addWidget(buttons);
        resize(780, 600);
    }
};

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
    try {
        issue(dir, inv, answer);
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
