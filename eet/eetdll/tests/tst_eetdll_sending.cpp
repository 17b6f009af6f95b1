// Whole sendings through the fiscal library's three functions, bound the way
// the program binds them, to the local EET service over loopback: accepted
// sales, the service's refusals and warnings, and every kind of failure,
// which must still hand back PKP and BKP when the sale could be signed, with
// what the service's log says it did with each message.
#include "eet/EetLibrary.h"
#include "eet/eetdll/Answer.h"
#include "eet/eetdll/Message.h"
#include "eet/eetdll/Sending.h"
#include "eet/eetdll/Transport.h"
#include "eet/eetdll/tests/LocalService.h"
#include "eet/eetdll/tests/TimeZone.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QLibrary>
#include <QRegularExpression>
#include <QSet>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <thread>
#include <utility>
#include <vector>

namespace {

// Drives whole sendings through the fiscal library against a local EET service on loopback and
// checks both the reply and what the service logged for each message. The test class loads the
// library from a temporary directory next to copied certificates and an eet.ini it rewrites. It
// starts one LocalService whose JSON-lines log and request list every test reads. Most tests go
// through EetLibrary::send. Some call the eetdll functions directly to build messages the library
// would not send, to run sendings in parallel, or to call the raw exports after Stop_EET. The
// helpers here match FIKs and timestamps, recompute BKP from PKP, and pick a test's own log
// entries.
const QString kPlaygroundP12 = QStringLiteral("EET_CA1_Playground-CZ00000019.p12");
const QString kPath = QStringLiteral("/eet/services/EETServiceSOAP/v3");

// Anchors the pattern with ^ and $ so it must match the whole text, not just a part of it; the
// patterns below rely on this.
bool matches(const QString& pattern, const QString& text) {
    return QRegularExpression(QLatin1Char('^') + pattern + QLatin1Char('$')).match(text).hasMatch();
}

// A version-4 UUID form in lowercase hex followed by one more group of two hex digits; the message
// UUID check later uses the same form without that last group.
const QString kFik =
    QStringLiteral("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}-[0-9a-f]{2}");
// Whole seconds with a numeric offset such as +02:00; a value with fractions of a second or a
// trailing Z fails the anchored match.
const QString kIso = QStringLiteral("\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d[+-]\\d\\d:\\d\\d");

// BKP is the SHA-1 of the signature that PKP carries in base64.
QString bkpOf(const QString& pkp) {
    // Decodes PKP's base64 and hashes it with SHA-1, giving 20 bytes and so 40 uppercase hex
    // characters.
    const QByteArray hex =
        QCryptographicHash::hash(QByteArray::fromBase64(pkp.toLatin1()), QCryptographicHash::Sha1)
            .toHex()
            .toUpper();
    QStringList groups;
    // Cuts the 40 characters at 0, 8, 16, 24 and 32 into five groups of eight, giving the shape of
    // ABA7EB19-7AD8D753-60ED57B3-9AC9957E-C192030B.
    for (int i = 0; i < 40; i += 8)
        groups << QString::fromLatin1(hex.mid(i, 8));
    return groups.join(u'-');
}

// The sale of the protocol's official example.
EetSale officialSale() {
    // Fields left unset keep EetSale's defaults; tests that need another bill, time or total copy
    // this sale and change only those fields.
    EetSale s;
    s.billNumber = QStringLiteral("141-18543-05");
    s.saleTime = QStringLiteral("2019-08-11 15:36:14");
    s.total = QStringLiteral("236");
    s.notSubjectToVat = QStringLiteral("0");
    s.baseHigh = QStringLiteral("100");
    s.vatHigh = QStringLiteral("21");
    s.baseLow = QStringLiteral("100");
    s.vatLow = QStringLiteral("15");
    return s;
}

// "<digits>: " or "-<digits>: " at the start: the form of the service's refusal.
bool startsWithCode(const QString& error) {
    // "-1: Docasna ..." and "4: Neplatny ..." match. "Tržba nebyla odeslána: ..." does not, so
    // failures() can tell the service's refusals from the library's own texts.
    return QRegularExpression(QStringLiteral("^-?[0-9]+: ")).match(error).hasMatch();
}

// The log entries from `from` on about the message `uuid`.
QList<QJsonObject> entriesOf(const QList<QJsonObject>& log, qsizetype from, const QString& uuid) {
    // Scans only from index `from` on, so entries logged by earlier tests for other messages are
    // not counted; a uuid that occurs twice after `from` yields two entries, and tests require
    // exactly one.
    QList<QJsonObject> out;
    for (qsizetype i = from; i < log.size(); ++i) {
        if (log[i][QLatin1String("uuid")].toString() == uuid)
            out << log[i];
    }
    return out;
}

// Environment variables set (or, with a null value, removed) for a while.
class ScopedEnvironment {
public:
    // Each variable's earlier state is saved before it is changed, so the destructor restores it.
    // A null QByteArray removes the variable, while an empty but non-null one would set it to an
    // empty value.
    explicit ScopedEnvironment(const QList<std::pair<const char*, QByteArray>>& values) {
        for (const auto& [name, value] : values) {
            // Keeps the name pointer itself, so each name must outlive this object; the callers
            // pass string literals.
            saved_.append({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
    }
    // Restores every saved variable, either putting its old value back or removing it if it was
    // not set before, so later tests see the environment unchanged.
    ~ScopedEnvironment() {
        for (const Saved& s : saved_) {
            if (s.set)
                qputenv(s.name, s.value);
            else
                qunsetenv(s.name);
        }
    }

private:
    // Records whether the variable was set at all, because qgetenv alone cannot tell an unset
    // variable from one set to empty.
    struct Saved {
        const char* name;
        bool set;
        QByteArray value;
    };
    QList<Saved> saved_;
};

// A port on loopback that nobody listens on.
quint16 closedPort() {
    // Listening on port 0 lets the system choose a free loopback port. Closing the probe leaves
    // that port with no listener, so a connection to it is refused.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

} // namespace

// Fixtures shared by all slots: the library loaded once from dir_, the service started once with
// its log in logDir_, and the official PKP read from the sample XML. Tests take log and request
// counts before they send, because earlier tests leave their entries behind.
class TestEetdllSending : public QObject {
    Q_OBJECT
    QTemporaryDir dir_; // the library's directory, as the program's would be
    QTemporaryDir logDir_;
    LocalService service_;
    EetLibrary lib_;
    QString officialPkp_;

    // Builds the settings that most tests start from. The certificate name is relative, so it is
    // found in dir_ next to the copied library. Timeout is 5000 ms and Overeni 0, the normal mode
    // that verificationMode changes to 1.
    EetSettings settings(const QString& url) const {
        EetSettings s;
        s.url = url;
        s.certSoubor = kPlaygroundP12; // relative: beside the library
        s.certHeslo = QStringLiteral("eet");
        s.idProvoz = QStringLiteral("141");
        s.idKasa = QStringLiteral("1patro-vpravo");
        s.dic = QStringLiteral("CZ00000019");
        s.timeout = 5000;
        s.overeni = 0;
        return s;
    }

    // The library's own eet.ini: whether it names the local service's CA.
    void writeLibraryProfile(bool withCa) {
        // The file is closed when f leaves scope, so the profile is complete on disk before the
        // next sending reads it.
        QFile f(dir_.filePath(QStringLiteral("eet.ini")));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[eet]\r\nURL=https://pg.eet.cz/eet/services/EETServiceSOAP/v3\r\n");
        if (withCa)
            f.write("CACert=sluzba-ca.crt\r\n");
    }

    // QFile::copy does not overwrite an existing file, so the target is removed first.
    static void copy(const QString& from, const QString& to) {
        QFile::remove(to);
        QVERIFY2(QFile::copy(from, to), qPrintable(from + " -> " + to));
    }

private Q_SLOTS:
    void initTestCase() {
        // Sale times are read in this zone, which gives the offsets the tests expect: +02:00 for
        // the August sale and +01:00 for the December ones.
        useTimeZoneOfPrague();
        QVERIFY(dir_.isValid());
        const QString library = QStringLiteral(EETDLL_FILE);
        // The library is copied into dir_ so that relative certificate names and the eet.ini
        // written there are found beside it, as they would be beside the program's copy.
        copy(library, dir_.filePath(QFileInfo(library).fileName()));
        const QString data = QStringLiteral(EETDLL_TEST_DATA) + u'/';
        const QString certs = QStringLiteral(EETDLL_SERVICE_CERTS) + u'/';
        copy(data + kPlaygroundP12, dir_.filePath(kPlaygroundP12));
        // The same playground certificate under a non-ASCII file name, used by the accepted row
        // that checks such names open.
        copy(data + kPlaygroundP12, dir_.filePath(QStringLiteral("Říp.p12")));
        copy(certs + "foreign.p12", dir_.filePath(QStringLiteral("foreign.p12")));
        // Copied under the name that the eet.ini CACert line gives, so writeLibraryProfile(true)
        // makes the library trust the local service.
        copy(certs + "ca.crt", dir_.filePath(QStringLiteral("sluzba-ca.crt")));
        writeLibraryProfile(true);

        QFile sample(data + "CZ00000019.v3.valid.v3.1.1.xml");
        QVERIFY(sample.open(QIODevice::ReadOnly));
        // Takes the text between <pkp ...> and </pkp> in the protocol's sample message;
        // officialSaleAccepted compares the library's PKP with this.
        officialPkp_ = QRegularExpression(QStringLiteral("<pkp [^>]*>([^<]+)</pkp>"))
                           .match(QString::fromLatin1(sample.readAll()))
                           .captured(1);
        // Checks the length so that an empty or cut-off capture fails here, not later in a
        // comparison that is harder to read.
        QCOMPARE(officialPkp_.size(), 344);

        QVERIFY(logDir_.isValid());
        // The service writes one JSON object per message to this file; log() is read from it in
        // every test.
        QVERIFY2(service_.start(logDir_.filePath(QStringLiteral("eetservice.jsonl"))),
                 qPrintable(service_.error()));
        // Loads the library only after the certificates and eet.ini are in place in dir_.
        QVERIFY2(lib_.load(dir_.path()), qPrintable(lib_.loadError()));
    }

    void cleanupTestCase() {
        lib_.unload();
        service_.stop();
    }

    // failures() may leave eet.ini without the CA line, so every test starts from the trusted
    // profile.
    void init() { writeLibraryProfile(true); }

    // The official example sent over HTTPS: accepted with a FIK, and the
    // codes are the official ones, so the sale time went out as
    // 2019-08-11T15:36:14+02:00 and the total as 236.00.
    void officialSaleAccepted() {
        // Counts taken before sending, so only what this sending adds is compared.
        const int before = service_.requests().size();
        const qsizetype logged = service_.log().size();
        const EetReply r = lib_.send(settings(service_.httpsUrl() + kPath), officialSale());
        QCOMPARE(r.error, QString());
        QVERIFY2(matches(kFik, r.fik), qPrintable(r.fik));
        QCOMPARE(r.pkp, officialPkp_);
        // The BKP for the protocol's own PKP; equality shows that the signed data, including the
        // formatted time and total, matches the official example byte for byte.
        QCOMPARE(r.bkp, QStringLiteral("ABA7EB19-7AD8D753-60ED57B3-9AC9957E-C192030B"));
        QVERIFY2(
            matches(QStringLiteral("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"),
                    r.messageUuid),
            qPrintable(r.messageUuid));
        QVERIFY2(matches(kIso, r.timeSent), qPrintable(r.timeSent));
        QVERIFY2(matches(kIso, r.timeAccepted), qPrintable(r.timeAccepted));
        // timeSent is when the message was sent, not the sale time, so it must be within a minute
        // of now.
        QVERIFY(qAbs(QDateTime::fromString(r.timeSent, Qt::ISODate).secsTo(QDateTime::currentDateTimeUtc())) <
                60);
        const QStringList seen = service_.requests(before, 2000);
        // The second argument is a wait in milliseconds; exactly one new request line must appear.
        QCOMPARE(seen.size(), before + 1);
        QVERIFY2(seen.last().contains(QStringLiteral("accepted fik=") + r.fik), qPrintable(seen.last()));
        const QList<QJsonObject> log = service_.log(int(logged), 2000);
        QCOMPARE(log.size(), logged + 1);
        // n is copied from the entry itself because its value depends on how many messages came
        // before; only its sign is checked separately.
        QJsonObject expected{{"n", log.last()[QLatin1String("n")]},
                             {"mode", "normal"},
                             {"outcome", "accepted"},
                             {"fik", r.fik},
                             {"uuid", r.messageUuid},
                             {"bkp", r.bkp},
                             {"porad_cis", "141-18543-05"},
                             {"dat_trzby", "2019-08-11T15:36:14+02:00"},
                             {"celk_trzba", "236.00"},
                             {"first", true}};
        QCOMPARE(log.last(), expected);
        QVERIFY(log.last()[QLatin1String("n")].toInt() > 0);
    }

    void accepted_data() {
        QTest::addColumn<bool>("https");
        QTest::addColumn<QString>("certificate");
        QTest::addColumn<QString>("dic");
        QTest::addColumn<bool>("firstSending");
        QTest::addColumn<QString>("error");
        QTest::newRow("plain HTTP") << false << kPlaygroundP12 << "CZ00000019" << true << "";
        QTest::newRow("repeated sending") << true << kPlaygroundP12 << "CZ00000019" << false << "";
        QTest::newRow("certificate file with Czech name") << true << "Říp.p12"
                                                          << "CZ00000019" << true << "";
        QTest::newRow("certificate by absolute path")
            << true << QStringLiteral(EETDLL_TEST_DATA) + u'/' + kPlaygroundP12 << "CZ00000019" << true << "";
        QTest::newRow("DIC other than the certificate's")
            << true << kPlaygroundP12 << "CZ1212121218" << true
            << "varování 1: DIC poplatnika v datove zprave se neshoduje s DIC v certifikatu";
    }
    void accepted() {
        QFETCH(bool, https);
        QFETCH(QString, certificate);
        QFETCH(QString, dic);
        QFETCH(bool, firstSending);
        QFETCH(QString, error);
        // Rows choose plain http or https; plain http is accepted here only because the URL is on
        // this computer.
        EetSettings s = settings((https ? service_.httpsUrl() : service_.httpUrl()) + kPath);
        s.certSoubor = certificate;
        s.dic = dic;
        EetSale sale = officialSale();
        sale.billNumber = QStringLiteral("26347001");
        // A December time, so the expected offset is +01:00, unlike the +02:00 of the August sale.
        sale.saleTime = QStringLiteral("2026-12-13 00:00:00");
        // "1234.5" must go out as "1234.50": the log shows the total with two decimals.
        sale.total = QStringLiteral("1234.5");
        sale.firstSending = firstSending;
        const qsizetype logged = service_.log().size();
        const EetReply r = lib_.send(s, sale);
        // For the DIC row, the error holds the service's warning while a FIK is still returned. An
        // error text alone does not mean the sale was refused.
        QCOMPARE(r.error, error);
        QVERIFY2(matches(kFik, r.fik), qPrintable(r.fik));
        // BKP is recomputed from the returned PKP, which ties the two codes together without
        // knowing the signature in advance.
        QCOMPARE(r.bkp, bkpOf(r.pkp));
        const QList<QJsonObject> entries = entriesOf(service_.log(int(logged), 2000), logged, r.messageUuid);
        // The log is filtered by this reply's UUID, so exactly one entry shows the message was
        // logged once.
        QCOMPARE(entries.size(), 1);
        const QJsonObject& e = entries.first();
        QCOMPARE(e[QLatin1String("outcome")].toString(), QStringLiteral("accepted"));
        QCOMPARE(e[QLatin1String("fik")].toString(), r.fik);
        QCOMPARE(e[QLatin1String("bkp")].toString(), r.bkp);
        QCOMPARE(e[QLatin1String("first")], QJsonValue(firstSending));
        QCOMPARE(e[QLatin1String("porad_cis")].toString(), QStringLiteral("26347001"));
        QCOMPARE(e[QLatin1String("dat_trzby")].toString(), QStringLiteral("2026-12-13T00:00:00+01:00"));
        QCOMPARE(e[QLatin1String("celk_trzba")].toString(), QStringLiteral("1234.50"));
    }

    // Overeni=1: the service checks the message and registers nothing.
    void verificationMode() {
        EetSettings s = settings(service_.httpsUrl() + kPath);
        // Overeni=1 asks for verification only, so no FIK or acceptance time comes back, while PKP
        // is still the official one.
        s.overeni = 1;
        const EetReply r = lib_.send(s, officialSale());
        QCOMPARE(r.fik, QString());
        // The service's answer starts with code 0, and the library adds text of its own after it.
        QVERIFY2(r.error.startsWith(QStringLiteral("0: Datovou zpravu evidovane trzby v overovacim modu")),
                 qPrintable(r.error));
        QVERIFY2(r.error.contains(QStringLiteral("ověřovací režim")), qPrintable(r.error));
        QCOMPARE(r.pkp, officialPkp_);
        QCOMPARE(r.timeAccepted, QString());
    }

    void failures_data() {
        QTest::addColumn<QString>("url"); // "https" or "closed" followed by the query
        QTest::addColumn<int>("timeout"); // milliseconds
        QTest::addColumn<QString>("certificate");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("total");
        QTest::addColumn<bool>("trustService"); // CACert in the library's eet.ini
        QTest::addColumn<QString>("error");     // the beginning of the error text
        QTest::addColumn<bool>("codes");        // PKP and BKP handed back
        QTest::addColumn<QString>("outcome");   // what the service logged; empty: it saw nothing
        const QString p12 = kPlaygroundP12;
        // Each row's url picks how the service answers by its query; outcome is the service's log
        // word, and an empty outcome means the service must not see the message at all.
        QTest::newRow("service's temporary failure")
            << "https?answer=error" << 5000 << p12 << "eet"
            << "236" << true
            << "-1: Docasna technicka chyba zpracovani – odeslete prosim datovou zpravu pozdeji" << true
            << "refused";
        QTest::newRow("garbage answer")
            << "https?answer=garbage" << 5000 << p12 << "eet"
            << "236" << true << "Odpověď služby EET nelze použít: není to XML" << true << "garbage";
        QTest::newRow("connection closed")
            << "https?answer=close" << 5000 << p12 << "eet"
            << "236" << true << "Služba EET ukončila spojení bez odpovědi" << true << "closed";
        // The service registers the sale after the library has given up.
        QTest::newRow("time-out") << "https?answer=delay&delay_ms=1500" << 400 << p12 << "eet"
                                  << "236" << true << "Služba EET neodpověděla do 400 ms" << true
                                  << "accepted";
        // "closed" is turned into a loopback port with no listener, so the connection is refused
        // before anything is sent.
        QTest::newRow("refused connection")
            << "closed" << 5000 << p12 << "eet"
            << "236" << true << "Se službou EET se nelze spojit" << true << "";
        QTest::newRow("service not trusted")
            << "https" << 5000 << p12 << "eet"
            << "236" << false << "Certifikát služby EET nebyl ověřen" << true << "";
        QTest::newRow("certificate not from the EET CA")
            << "https" << 5000 << "foreign.p12"
            << "eet"
            << "236" << true << "4: Neplatny podpis SOAP zpravy" << true << "refused";
        // With a wrong password the key cannot be read, so no PKP or BKP can be made and codes is
        // false.
        QTest::newRow("wrong certificate password")
            << "https" << 5000 << p12 << "spatne-heslo"
            << "236" << true << "Tržba nebyla odeslána: Heslo k certifikátu „" << false << "";
        QTest::newRow("missing certificate file")
            << "https" << 5000 << "chybi.p12"
            << "eet"
            << "236" << true << "Tržba nebyla odeslána: Soubor certifikátu „" << false << "";
        // The amount is refused before signing, so no codes come back and nothing reaches the
        // service.
        QTest::newRow("amount too large")
            << "https" << 5000 << p12 << "eet"
            << "123456789" << true << "Tržba nebyla odeslána: Částka celk_trzba „123456789“ je mimo rozsah"
            << false << "";
        // Answers with a FIK that are no registration.
        QTest::newRow("FIK with HTTP 500")
            << "https?answer=fik500" << 5000 << p12 << "eet"
            << "236" << true << "Služba EET odpověděla chybou HTTP 500" << true << "bogus";
        QTest::newRow("FIK without uuid_zpravy")
            << "https?answer=nouuid" << 5000 << p12 << "eet"
            << "236" << true << "Odpověď služby EET nelze použít: hlavička potvrzení nemá uuid_zpravy" << true
            << "bogus";
        QTest::newRow("FIK without bkp")
            << "https?answer=nobkp" << 5000 << p12 << "eet"
            << "236" << true << "Odpověď služby EET nelze použít: hlavička potvrzení nemá bkp" << true
            << "bogus";
        QTest::newRow("FIK and Chyba together")
            << "https?answer=fikchyba" << 5000 << p12 << "eet"
            << "236" << true << "Odpověď služby EET nelze použít: obsahuje potvrzení i chybu zároveň" << true
            << "bogus";
        // A bad message gets its refusal whatever answer was asked for.
        QTest::newRow("bad message, FIK with HTTP 500 asked for")
            << "https?answer=fik500" << 5000 << "foreign.p12"
            << "eet"
            << "236" << true << "4: Neplatny podpis SOAP zpravy" << true << "refused";
    }
    void failures() {
        QFETCH(QString, url);
        QFETCH(int, timeout);
        QFETCH(QString, certificate);
        QFETCH(QString, password);
        QFETCH(QString, total);
        QFETCH(bool, trustService);
        QFETCH(QString, error);
        QFETCH(bool, codes);
        QFETCH(QString, outcome);
        // Whether the service should have seen the message is derived from outcome, not stored as
        // a separate column.
        const bool reached = !outcome.isEmpty();
        writeLibraryProfile(trustService);
        // "https?answer=error" gives "?answer=error", which is appended to the service path;
        // "https" alone gives an empty query.
        const QString query = url.contains(u'?') ? url.mid(url.indexOf(u'?')) : QString();
        // "closed" targets a port with no listener over plain http; every other row uses the
        // service's https address.
        const QString base = url.startsWith(QLatin1String("closed"))
                                 ? QStringLiteral("http://127.0.0.1:%1").arg(closedPort())
                                 : service_.httpsUrl();
        EetSettings s = settings(base + kPath + query);
        s.certSoubor = certificate;
        s.certHeslo = password;
        // The row's timeout goes to the library so the time-out row can give up after 400 ms.
        s.timeout = timeout;
        EetSale sale = officialSale();
        sale.total = total;
        const int before = service_.requests().size();
        const qsizetype logged = service_.log().size();

        // The sending is timed to check that a failure returns within the timeout plus some slack.
        QElapsedTimer clock;
        clock.start();
        const EetReply r = lib_.send(s, sale);
        const qint64 elapsed = clock.elapsed();

        QCOMPARE(r.fik, QString());
        QVERIFY2(r.error.startsWith(error), qPrintable(r.error));
        // Only the service's refusal starts with its code.
        QCOMPARE(startsWithCode(r.error), startsWithCode(error));
        // A row's password must never show in the error text; "eet" is skipped because it also
        // appears in file names and service texts.
        if (password != QLatin1String("eet")) // "eet" is in too many names to tell
            QVERIFY2(!r.error.contains(password), "the password must never show");
        if (codes) {
            // When the sale could be signed, the receipt still gets a full PKP and a BKP matching
            // it, and the message has a UUID and send time, even though no FIK came back.
            QCOMPARE(r.pkp.size(), 344);
            QCOMPARE(r.bkp, bkpOf(r.pkp));
            QVERIFY(!r.messageUuid.isEmpty());
            QVERIFY(!r.timeSent.isEmpty());
        } else {
            QCOMPARE(r.pkp, QString());
            QCOMPARE(r.bkp, QString());
        }
        QCOMPARE(r.timeAccepted, QString());
        // For the 400 ms time-out row this allows less than 1900 ms; a sending that hangs past its
        // timeout fails here.
        QVERIFY2(elapsed < timeout + 1500, qPrintable(QString::number(elapsed)));
        // A delayed answer prints its second line later.
        const int seen = int(service_.requests(before, reached ? 3000 : 200).size());
        QVERIFY2(reached ? seen > before : seen == before, qPrintable(QString::number(seen - before)));

        if (!reached) {
            // An unreached service must not have logged anything new either.
            QCOMPARE(service_.log(int(logged), 200).size(), logged);
            return;
        }
        const QList<QJsonObject> entries = entriesOf(service_.log(int(logged), 3000), logged, r.messageUuid);
        QCOMPARE(entries.size(), 1);
        const QJsonObject& e = entries.first();
        // The log's mode is the answer= value from the query, for example "fik500"; with no query
        // it is "normal".
        const QRegularExpressionMatch mode =
            QRegularExpression(QStringLiteral("answer=([a-z0-9]+)")).match(query);
        QCOMPARE(e[QLatin1String("mode")].toString(),
                 mode.hasMatch() ? mode.captured(1) : QStringLiteral("normal"));
        QCOMPARE(e[QLatin1String("outcome")].toString(), outcome);
        QCOMPARE(e[QLatin1String("bkp")].toString(), r.bkp);
        QCOMPARE(e[QLatin1String("porad_cis")].toString(), sale.billNumber);
        QCOMPARE(e[QLatin1String("first")], QJsonValue(true));
        // The service gives a FIK both for real acceptances and for bogus answers; for refusals,
        // garbage or closed connections the log has none.
        if (outcome == u"accepted" || outcome == u"bogus")
            QVERIFY2(matches(kFik, e[QLatin1String("fik")].toString()),
                     qPrintable(e[QLatin1String("fik")].toString()));
        else
            QVERIFY(e[QLatin1String("fik")].isNull());
    }

    // Plain http goes only to this computer. To another host nothing is
    // sent, not even to a proxy of the environment; to the local service the
    // message does not take that proxy either.
    void plainHttpOnlyToThisComputer_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("local service") << service_.httpUrl() + kPath << true;
        QTest::newRow("local service by name")
            << QString(service_.httpUrl()).replace(QStringLiteral("127.0.0.1"), QStringLiteral("localhost")) +
                   kPath
            << true;
        // Plain http to another host must fail before anything is sent, but the sale is still
        // signed.
        QTest::newRow("another host") << "http://pg.eet.cz" + kPath << false;
        QTest::newRow("loopback only as the user name") << "http://127.0.0.1@pg.eet.cz" + kPath << false;
    }
    void plainHttpOnlyToThisComputer() {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        QTcpServer proxy;
        QVERIFY(proxy.listen(QHostAddress::LocalHost, 0));
        // An environment proxy is set and both NO_PROXY spellings are removed, so the environment
        // exempts nothing, not even loopback; any use of that proxy would show up as a connection
        // on `proxy`.
        const ScopedEnvironment environment(
            {{"http_proxy", "http://127.0.0.1:" + QByteArray::number(proxy.serverPort())},
             {"NO_PROXY", QByteArray()},
             {"no_proxy", QByteArray()}});
        EetSettings s = settings(url);
        // 2000 ms is enough for the local service while keeping refused rows short.
        s.timeout = 2000;
        const int before = service_.requests().size();
        const EetReply r = lib_.send(s, officialSale());
        if (allowed) {
            QCOMPARE(r.error, QString());
            QVERIFY2(matches(kFik, r.fik), qPrintable(r.fik));
        } else {
            QCOMPARE(r.fik, QString());
            QVERIFY2(
                r.error.startsWith(QStringLiteral("Tržba nebyla odeslána: nešifrované spojení (http://) je "
                                                  "dovoleno jen se službou na tomto počítači")),
                qPrintable(r.error));
            QVERIFY2(r.error.contains(QStringLiteral("„pg.eet.cz“")), qPrintable(r.error));
            QCOMPARE(r.bkp, bkpOf(r.pkp)); // the receipt still gets its codes
            // The local service must not have seen the refused message either.
            QCOMPARE(service_.requests(before, 200).size(), before);
        }
        // Checked for every row: neither allowed nor refused sendings may connect to the proxy.
        QVERIFY2(!proxy.waitForNewConnection(100), "the message went to the proxy");
    }

    // Sendings at the same time: the log has each once and whole, with its
    // own number, its FIK beside its message.
    void concurrentSendingsLogged() {
        const qsizetype logged = service_.log().size();
        // Calls eetdll::send directly with its own settings and the service CA by absolute path,
        // bypassing EetLibrary and eet.ini.
        eetdll::Settings s;
        s.url = (service_.httpsUrl() + kPath).toStdString();
        s.certFile = QStringLiteral(EETDLL_TEST_DATA "/EET_CA1_Playground-CZ00000019.p12").toStdString();
        s.password = "eet";
        s.idProvoz = "11";
        s.idKasa = "003";
        s.dic = "CZ00000019";
        s.timeoutMs = 15000;
        s.verification = false;
        const eetdll::Place place{{}, QStringLiteral(EETDLL_SERVICE_CERTS "/ca.crt").toStdString()};
        constexpr int kSendings = 8;
        std::vector<eetdll::Reply> replies(kSendings);
        std::vector<std::thread> threads;
        for (int i = 0; i < kSendings; ++i) {
            // Each thread writes only its own slot in replies and reads s and place, which no
            // thread changes; all threads are joined before replies is read.
            threads.emplace_back([&, i] {
                eetdll::Sale sale;
                sale.billNumber = "K" + std::to_string(i);
                sale.saleTime = "2026-12-13 10:00:00";
                // The first amount is the total: bill K3 gets 13, and the log must show "13.00".
                sale.amounts[0] = std::to_string(10 + i);
                replies[i] = eetdll::send(s, sale, place);
            });
        }
        for (std::thread& t : threads)
            t.join();

        // Passes the index of the last of the eight new entries, as other tests pass `logged` to
        // get one new entry, and waits up to 5000 ms.
        const QList<QJsonObject> log = service_.log(int(logged) + kSendings - 1, 5000);
        QCOMPARE(log.size(), logged + kSendings);
        QSet<int> numbers;
        for (qsizetype i = logged; i < log.size(); ++i)
            numbers << log[i][QLatin1String("n")].toInt();
        // Eight distinct n values mean no two parallel sendings got the same sequence number.
        QCOMPARE(numbers.size(), kSendings);
        for (int i = 0; i < kSendings; ++i) {
            const eetdll::Reply& r = replies[i];
            QVERIFY2(r.error.empty(), r.error.c_str());
            // Each reply's UUID must find exactly one entry, and that entry's FIK, BKP, bill and
            // total must be this reply's, so no answers were mixed up between threads.
            const QList<QJsonObject> entries = entriesOf(log, logged, QString::fromStdString(r.uuid));
            QCOMPARE(entries.size(), 1);
            QCOMPARE(entries.first()[QLatin1String("outcome")].toString(), QStringLiteral("accepted"));
            QCOMPARE(entries.first()[QLatin1String("fik")].toString(), QString::fromStdString(r.fik));
            QCOMPARE(entries.first()[QLatin1String("bkp")].toString(), QString::fromStdString(r.bkp));
            QCOMPARE(entries.first()[QLatin1String("porad_cis")].toString(), QStringLiteral("K%1").arg(i));
            QCOMPARE(entries.first()[QLatin1String("celk_trzba")].toString(),
                     QStringLiteral("%1.00").arg(10 + i));
        }
    }

    // The service's own checks, with messages the library would never send:
    // each is signed properly, so only the one fault shows.
    void serviceRefusals_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("answer");
        QTest::newRow("none") << ""
                              << "FIK";
        QTest::newRow("not UTF-8") << "encoding"
                                   << "2: Kodovani XML neni platne";
        QTest::newRow("amount with one decimal") << "schema"
                                                 << "3: XML zprava nevyhovela kontrole XML schematu";
        QTest::newRow("BKP of another PKP") << "bkp"
                                            << "5: Neplatny kontrolni bezpecnostni kod poplatnika (BKP)";
        QTest::newRow("DIC of nine characters") << "dic"
                                                << "6: DIC poplatnika ma chybnou strukturu";
        QTest::newRow("message too large") << "size"
                                           << "7: Datova zprava je prilis velka";
        QTest::newRow("PKP of another sale") << "pkp"
                                             << "8: Datova zprava nebyla zpracovana";
    }
    void serviceRefusals() {
        QFETCH(QString, fault);
        QFETCH(QString, answer);
        std::string error;
        // The credentials are loaded from the absolute path, so this test does not depend on the
        // library's directory.
        const eetdll::Credentials c = eetdll::loadCredentials(
            (QStringLiteral(EETDLL_TEST_DATA) + u'/' + kPlaygroundP12).toStdString(), "eet", error);
        QVERIFY2(c, error.c_str());
        eetdll::SaleData sale;
        sale.uuid = "6a2c1c56-7d4e-4f0b-9a51-0c3b5a1d2e3f";
        sale.timeSent = "2026-12-13T10:00:00+01:00";
        // Nine characters, one short of the valid form, is the DIC fault.
        sale.dic = fault == u"dic" ? "CZ1234567" : "CZ00000019";
        sale.idProvoz = "11";
        sale.idPokl = "003";
        sale.poradCis = "26347001";
        sale.saleTime = "2026-12-13T00:00:00+01:00";
        // One decimal is what the schema check refuses; the other rows use "90.50".
        sale.amounts[0] = fault == u"schema" ? "90.5" : "90.50";
        eetdll::ControlCodes codes = eetdll::controlCodes(c.key.get(), sale);
        // For "bkp" only BKP comes from another sale, so it no longer matches PKP. For "pkp" both
        // come from that sale and match each other, but the signature is for other data.
        if (fault == u"bkp" || fault == u"pkp") {
            eetdll::SaleData other = sale;
            other.amounts[0] = "91.00";
            const eetdll::ControlCodes wrong = eetdll::controlCodes(c.key.get(), other);
            codes.bkp = wrong.bkp;
            if (fault == u"pkp")
                codes.pkp = wrong.pkp;
        }
        // The envelope is signed before it is damaged, so the signature is proper and only the one
        // fault shows.
        std::string envelope = eetdll::signedEnvelope(sale, codes, c);
        if (fault == u"encoding")
            envelope.replace(envelope.find("26347001"), 8, "2634700\xFF");
        if (fault == u"size")
            envelope.append("<!--" + std::string(120000, 'x') + "-->");
        const eetdll::HttpAnswer http =
            eetdll::postSoap((service_.httpsUrl() + kPath).toStdString(), envelope, 5000,
                             QStringLiteral(EETDLL_SERVICE_CERTS "/ca.crt").toStdString());
        // delivered must be true even for refusals: the HTTP exchange worked, and the refusal is
        // in the body.
        QVERIFY2(http.delivered, http.error.c_str());
        // Passes the UUID and BKP that were sent, so readAnswer can check that the answer belongs
        // to this message.
        const eetdll::Outcome o = eetdll::readAnswer(http.body, http.status, sale.uuid, codes.bkp);
        if (answer == u"FIK") {
            QVERIFY2(matches(kFik, QString::fromStdString(o.fik)), o.error.c_str());
        } else {
            QCOMPARE(o.fik, std::string());
            QVERIFY2(QString::fromStdString(o.error).startsWith(answer), o.error.c_str());
        }
    }

    // Stop_EET forgets the settings with the password: a sending without
    // IniParam_EET first is refused, and every text is still set.
    void stopForgetsTheSettings() {
        // Loads the library by base name from dir_ to reach its exports directly rather than
        // through EetLibrary.
        QLibrary raw(dir_.filePath(QStringLiteral("eetdll")));
        QVERIFY(raw.load());
        using OdesliFn = const char* (*)(const char*, const char*, const char*, const char*, const char*,
                                         const char*, const char*, const char*, const char*, const char*,
                                         const char*, const char*, const char*, const char*, const char*,
                                         const char*, int, char**, char**, char**, char**, char**, char**);
        // The signature has sixteen strings, an int, and six out-pointers.
        auto odesli = reinterpret_cast<OdesliFn>(raw.resolve("Odesli_EET"));
        auto stop = reinterpret_cast<int (*)()>(raw.resolve("Stop_EET"));
        QVERIFY(odesli && stop);
        // A successful sending first shows the settings were in place before Stop_EET.
        QVERIFY(lib_.send(settings(service_.httpsUrl() + kPath), officialSale()).error.isEmpty());
        stop();
        char* out[6] = {};
        const char* z = "0.00";
        // Bill "1", a total of 1.00, every other amount "0.00", and 1 in the int argument; out[0]
        // to out[5] receive the texts.
        const char* fik = odesli("1", "2026-12-13 00:00:00", "1.00", z, z, z, z, z, z, z, z, z, z, z, z, z, 1,
                                 &out[0], &out[1], &out[2], &out[3], &out[4], &out[5]);
        // The returned FIK is a non-null empty string, not a null pointer.
        QVERIFY(fik && QByteArray(fik).isEmpty());
        // Compared as raw bytes: this export hands the error back in a single-byte encoding, not
        // in the UTF-8 seen through EetLibrary.
        QCOMPARE(QByteArray(out[5]),
                 QByteArray("Tr\x9E"
                            "ba nebyla odesl\xE1na: knihovna EET nebyla nastavena (IniParam_EET)"));
        // Every other out text is set to an empty string rather than left null, so a caller can
        // read each one.
        for (int i = 0; i < 5; ++i)
            QVERIFY(out[i] && QByteArray(out[i]).isEmpty());
    }
};

// Runs the test object without a GUI application.
QTEST_GUILESS_MAIN(TestEetdllSending)
#include "tst_eetdll_sending.moc"
