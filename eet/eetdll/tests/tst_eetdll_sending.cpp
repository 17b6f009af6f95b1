// Whole sendings through the fiscal library's three functions, bound the way
// the program binds them, to the local EET service over loopback: accepted
// sales, the service's refusals and warnings, and every kind of failure,
// which must still hand back PKP and BKP when the sale could be signed.
#include "eet/EetLibrary.h"
#include "eet/eetdll/Answer.h"
#include "eet/eetdll/Message.h"
#include "eet/eetdll/Transport.h"
#include "eet/eetdll/tests/LocalService.h"
#include "eet/eetdll/tests/TimeZone.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kPlaygroundP12 = QStringLiteral("EET_CA1_Playground-CZ00000019.p12");
const QString kPath = QStringLiteral("/eet/services/EETServiceSOAP/v3");

bool matches(const QString& pattern, const QString& text) {
    return QRegularExpression(QLatin1Char('^') + pattern + QLatin1Char('$')).match(text).hasMatch();
}

const QString kFik =
    QStringLiteral("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}-[0-9a-f]{2}");
const QString kIso = QStringLiteral("\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d[+-]\\d\\d:\\d\\d");

// BKP is the SHA-1 of the signature that PKP carries in base64.
QString bkpOf(const QString& pkp) {
    const QByteArray hex =
        QCryptographicHash::hash(QByteArray::fromBase64(pkp.toLatin1()), QCryptographicHash::Sha1)
            .toHex()
            .toUpper();
    QStringList groups;
    for (int i = 0; i < 40; i += 8)
        groups << QString::fromLatin1(hex.mid(i, 8));
    return groups.join(u'-');
}

// The sale of the protocol's official example.
EetSale officialSale() {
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

// A port on loopback that nobody listens on.
quint16 closedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

} // namespace

class TestEetdllSending : public QObject {
    Q_OBJECT
    QTemporaryDir dir_; // the library's directory, as the program's would be
    LocalService service_;
    EetLibrary lib_;
    QString officialPkp_;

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
        QFile f(dir_.filePath(QStringLiteral("eet.ini")));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[eet]\r\nURL=https://pg.eet.cz/eet/services/EETServiceSOAP/v3\r\n");
        if (withCa)
            f.write("CACert=sluzba-ca.crt\r\n");
    }

    static void copy(const QString& from, const QString& to) {
        QFile::remove(to);
        QVERIFY2(QFile::copy(from, to), qPrintable(from + " -> " + to));
    }

private Q_SLOTS:
    void initTestCase() {
        useTimeZoneOfPrague();
        QVERIFY(dir_.isValid());
        const QString library = QStringLiteral(EETDLL_FILE);
        copy(library, dir_.filePath(QFileInfo(library).fileName()));
        const QString data = QStringLiteral(EETDLL_TEST_DATA) + u'/';
        const QString certs = QStringLiteral(EETDLL_SERVICE_CERTS) + u'/';
        copy(data + kPlaygroundP12, dir_.filePath(kPlaygroundP12));
        copy(data + kPlaygroundP12, dir_.filePath(QStringLiteral("Říp.p12")));
        copy(certs + "foreign.p12", dir_.filePath(QStringLiteral("foreign.p12")));
        copy(certs + "ca.crt", dir_.filePath(QStringLiteral("sluzba-ca.crt")));
        writeLibraryProfile(true);

        QFile sample(data + "CZ00000019.v3.valid.v3.1.1.xml");
        QVERIFY(sample.open(QIODevice::ReadOnly));
        officialPkp_ = QRegularExpression(QStringLiteral("<pkp [^>]*>([^<]+)</pkp>"))
                           .match(QString::fromLatin1(sample.readAll()))
                           .captured(1);
        QCOMPARE(officialPkp_.size(), 344);

        QVERIFY2(service_.start(), qPrintable(service_.error()));
        QVERIFY2(lib_.load(dir_.path()), qPrintable(lib_.loadError()));
    }

    void cleanupTestCase() {
        lib_.unload();
        service_.stop();
    }

    void init() { writeLibraryProfile(true); }

    // The official example sent over HTTPS: accepted with a FIK, and the
    // codes are the official ones, so the sale time went out as
    // 2019-08-11T15:36:14+02:00 and the total as 236.00.
    void officialSaleAccepted() {
        const int before = service_.requests().size();
        const EetReply r = lib_.send(settings(service_.httpsUrl() + kPath), officialSale());
        QCOMPARE(r.error, QString());
        QVERIFY2(matches(kFik, r.fik), qPrintable(r.fik));
        QCOMPARE(r.pkp, officialPkp_);
        QCOMPARE(r.bkp, QStringLiteral("ABA7EB19-7AD8D753-60ED57B3-9AC9957E-C192030B"));
        QVERIFY2(
            matches(QStringLiteral("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"),
                    r.messageUuid),
            qPrintable(r.messageUuid));
        QVERIFY2(matches(kIso, r.timeSent), qPrintable(r.timeSent));
        QVERIFY2(matches(kIso, r.timeAccepted), qPrintable(r.timeAccepted));
        QVERIFY(qAbs(QDateTime::fromString(r.timeSent, Qt::ISODate).secsTo(QDateTime::currentDateTimeUtc())) <
                60);
        const QStringList seen = service_.requests(before, 2000);
        QCOMPARE(seen.size(), before + 1);
        QVERIFY2(seen.last().contains(QStringLiteral("accepted fik=") + r.fik), qPrintable(seen.last()));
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
        EetSettings s = settings((https ? service_.httpsUrl() : service_.httpUrl()) + kPath);
        s.certSoubor = certificate;
        s.dic = dic;
        EetSale sale = officialSale();
        sale.billNumber = QStringLiteral("26347001");
        sale.saleTime = QStringLiteral("2026-12-13 00:00:00");
        sale.total = QStringLiteral("1234.5");
        sale.firstSending = firstSending;
        const EetReply r = lib_.send(s, sale);
        QCOMPARE(r.error, error);
        QVERIFY2(matches(kFik, r.fik), qPrintable(r.fik));
        QCOMPARE(r.bkp, bkpOf(r.pkp));
    }

    // Overeni=1: the service checks the message and registers nothing.
    void verificationMode() {
        EetSettings s = settings(service_.httpsUrl() + kPath);
        s.overeni = 1;
        const EetReply r = lib_.send(s, officialSale());
        QCOMPARE(r.fik, QString());
        QVERIFY2(r.error.startsWith(QStringLiteral("0: Datovou zpravu evidovane trzby v overovacim modu")),
                 qPrintable(r.error));
        QVERIFY2(r.error.contains(QStringLiteral("ověřovací režim")), qPrintable(r.error));
        QCOMPARE(r.pkp, officialPkp_);
        QCOMPARE(r.timeAccepted, QString());
    }

    void failures_data() {
        QTest::addColumn<QString>("url"); // "https", "http" or "closed" followed by the query
        QTest::addColumn<int>("timeout"); // milliseconds
        QTest::addColumn<QString>("certificate");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("total");
        QTest::addColumn<bool>("trustService"); // CACert in the library's eet.ini
        QTest::addColumn<QString>("error");     // the beginning of the error text
        QTest::addColumn<bool>("codes");        // PKP and BKP handed back
        QTest::addColumn<bool>("reached");      // the service saw the message
        const QString p12 = kPlaygroundP12;
        QTest::newRow("service's temporary failure")
            << "https?answer=error" << 5000 << p12 << "eet"
            << "236" << true
            << "-1: Docasna technicka chyba zpracovani – odeslete prosim datovou zpravu pozdeji" << true
            << true;
        QTest::newRow("garbage answer")
            << "https?answer=garbage" << 5000 << p12 << "eet"
            << "236" << true << "Odpověď služby EET nelze použít: není to XML" << true << true;
        QTest::newRow("connection closed")
            << "https?answer=close" << 5000 << p12 << "eet"
            << "236" << true << "Služba EET ukončila spojení bez odpovědi" << true << true;
        QTest::newRow("time-out") << "https?answer=delay&delay_ms=4000" << 400 << p12 << "eet"
                                  << "236" << true << "Služba EET neodpověděla do 400 ms" << true << true;
        QTest::newRow("refused connection")
            << "closed" << 5000 << p12 << "eet"
            << "236" << true << "Se službou EET se nelze spojit" << true << false;
        QTest::newRow("service not trusted")
            << "https" << 5000 << p12 << "eet"
            << "236" << false << "Certifikát služby EET nebyl ověřen" << true << false;
        QTest::newRow("certificate not from the EET CA")
            << "https" << 5000 << "foreign.p12"
            << "eet"
            << "236" << true << "4: Neplatny podpis SOAP zpravy" << true << true;
        QTest::newRow("wrong certificate password")
            << "https" << 5000 << p12 << "spatne-heslo"
            << "236" << true << "Tržba nebyla odeslána: Heslo k certifikátu „" << false << false;
        QTest::newRow("missing certificate file")
            << "https" << 5000 << "chybi.p12"
            << "eet"
            << "236" << true << "Tržba nebyla odeslána: Soubor certifikátu „" << false << false;
        QTest::newRow("amount too large")
            << "https" << 5000 << p12 << "eet"
            << "123456789" << true << "Tržba nebyla odeslána: Částka celk_trzba „123456789“ je mimo rozsah"
            << false << false;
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
        QFETCH(bool, reached);
        writeLibraryProfile(trustService);
        const QString query = url.contains(u'?') ? url.mid(url.indexOf(u'?')) : QString();
        const QString base = url.startsWith(QLatin1String("closed"))
                                 ? QStringLiteral("http://127.0.0.1:%1").arg(closedPort())
                                 : service_.httpsUrl();
        EetSettings s = settings(base + kPath + query);
        s.certSoubor = certificate;
        s.certHeslo = password;
        s.timeout = timeout;
        EetSale sale = officialSale();
        sale.total = total;
        const int before = service_.requests().size();

        QElapsedTimer clock;
        clock.start();
        const EetReply r = lib_.send(s, sale);
        const qint64 elapsed = clock.elapsed();

        QCOMPARE(r.fik, QString());
        QVERIFY2(r.error.startsWith(error), qPrintable(r.error));
        if (password != QLatin1String("eet")) // "eet" is in too many names to tell
            QVERIFY2(!r.error.contains(password), "the password must never show");
        if (codes) {
            QCOMPARE(r.pkp.size(), 344);
            QCOMPARE(r.bkp, bkpOf(r.pkp));
            QVERIFY(!r.messageUuid.isEmpty());
            QVERIFY(!r.timeSent.isEmpty());
        } else {
            QCOMPARE(r.pkp, QString());
            QCOMPARE(r.bkp, QString());
        }
        QCOMPARE(r.timeAccepted, QString());
        QVERIFY2(elapsed < timeout + 1500, qPrintable(QString::number(elapsed)));
        QCOMPARE(service_.requests(before, reached ? 3000 : 200).size(), before + (reached ? 1 : 0));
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
        const eetdll::Credentials c = eetdll::loadCredentials(
            (QStringLiteral(EETDLL_TEST_DATA) + u'/' + kPlaygroundP12).toStdString(), "eet", error);
        QVERIFY2(c, error.c_str());
        eetdll::SaleData sale;
        sale.uuid = "6a2c1c56-7d4e-4f0b-9a51-0c3b5a1d2e3f";
        sale.timeSent = "2026-12-13T10:00:00+01:00";
        sale.dic = fault == u"dic" ? "CZ1234567" : "CZ00000019";
        sale.idProvoz = "11";
        sale.idPokl = "003";
        sale.poradCis = "26347001";
        sale.saleTime = "2026-12-13T00:00:00+01:00";
        sale.amounts[0] = fault == u"schema" ? "90.5" : "90.50";
        eetdll::ControlCodes codes = eetdll::controlCodes(c.key.get(), sale);
        if (fault == u"bkp" || fault == u"pkp") {
            eetdll::SaleData other = sale;
            other.amounts[0] = "91.00";
            const eetdll::ControlCodes wrong = eetdll::controlCodes(c.key.get(), other);
            codes.bkp = wrong.bkp;
            if (fault == u"pkp")
                codes.pkp = wrong.pkp;
        }
        std::string envelope = eetdll::signedEnvelope(sale, codes, c);
        if (fault == u"encoding")
            envelope.replace(envelope.find("26347001"), 8, "2634700\xFF");
        if (fault == u"size")
            envelope.append("<!--" + std::string(120000, 'x') + "-->");
        const eetdll::HttpAnswer http =
            eetdll::postSoap((service_.httpsUrl() + kPath).toStdString(), envelope, 5000,
                             QStringLiteral(EETDLL_SERVICE_CERTS "/ca.crt").toStdString());
        QVERIFY2(http.delivered, http.error.c_str());
        const eetdll::Outcome o = eetdll::readAnswer(http.body, http.status, "", "");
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
        QLibrary raw(dir_.filePath(QStringLiteral("eetdll")));
        QVERIFY(raw.load());
        using OdesliFn = const char* (*)(const char*, const char*, const char*, const char*, const char*,
                                         const char*, const char*, const char*, const char*, const char*,
                                         const char*, const char*, const char*, const char*, const char*,
                                         const char*, int, char**, char**, char**, char**, char**, char**);
        auto odesli = reinterpret_cast<OdesliFn>(raw.resolve("Odesli_EET"));
        auto stop = reinterpret_cast<int (*)()>(raw.resolve("Stop_EET"));
        QVERIFY(odesli && stop);
        QVERIFY(lib_.send(settings(service_.httpsUrl() + kPath), officialSale()).error.isEmpty());
        stop();
        char* out[6] = {};
        const char* z = "0.00";
        const char* fik = odesli("1", "2026-12-13 00:00:00", "1.00", z, z, z, z, z, z, z, z, z, z, z, z, z, 1,
                                 &out[0], &out[1], &out[2], &out[3], &out[4], &out[5]);
        QVERIFY(fik && QByteArray(fik).isEmpty());
        QCOMPARE(QByteArray(out[5]),
                 QByteArray("Tr\x9E"
                            "ba nebyla odesl\xE1na: knihovna EET nebyla nastavena (IniParam_EET)"));
        for (int i = 0; i < 5; ++i)
            QVERIFY(out[i] && QByteArray(out[i]).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestEetdllSending)
#include "tst_eetdll_sending.moc"
