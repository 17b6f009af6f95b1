// The fiscal library's message: control codes and canonical form against the
// official samples, the signed envelope, amounts, sale times, answers of the
// service, the time limit, the addresses a message may go to and the
// library's own settings file.
#include "eet/eetdll/Amounts.h"
#include "eet/eetdll/Answer.h"
#include "eet/eetdll/Cp1250.h"
#include "eet/eetdll/Crypto.h"
#include "eet/eetdll/Message.h"
#include "eet/eetdll/Place.h"
#include "eet/eetdll/SaleTime.h"
#include "eet/eetdll/Sending.h"
#include "eet/eetdll/Transport.h"
#include "eet/eetdll/Xml.h"

#include <libxml/xmlschemas.h>
#include <openssl/x509.h>

#include "eet/eetdll/tests/TimeZone.h"

#include <climits>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace eetdll;

namespace {

// The directory of the official samples, answers and certificates, given to the build as
// EETDLL_TEST_DATA.
const QString kData = QStringLiteral(EETDLL_TEST_DATA);
const char* const kPlaygroundP12 = "EET_CA1_Playground-CZ00000019.p12";

// A missing fixture stops the whole test run, so a test never goes on with empty input.
std::string readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return f.readAll().toStdString();
}

// "<digits>: " or "-<digits>: " at the start: the form of a refusal.
bool startsWithCode(const std::string& error) {
    // Anchored at the start: "-1: Docasna chyba" and "3: XML zprava" match, while "Služba EET
    // odpověděla chybou HTTP 500" does not. The tests use this to tell a refusal by the service
    // from the library's own errors.
    return QRegularExpression(QStringLiteral("^-?[0-9]+: ")).match(QString::fromStdString(error)).hasMatch();
}

std::string fromBase64(const std::string& text) {
    return QByteArray::fromBase64(QByteArray::fromStdString(text)).toStdString();
}

// The playground certificate with its password "eet". If it cannot be loaded, the run stops, so
// every test that calls this gets a usable key and certificate.
Credentials playground() {
    std::string error;
    Credentials c =
        loadCredentials((kData + u'/' + QLatin1String(kPlaygroundP12)).toStdString(), "eet", error);
    if (!c)
        qFatal("playground certificate: %s", error.c_str());
    return c;
}

// The official sale of the protocol's documentation.
SaleData officialSale() {
    // Index 0 is the total, 2 and 3 are base and VAT at the higher rate, 4 and 5 at the first
    // reduced rate, as in Odesli_EET's order. The other amounts stay empty, meaning not given.
    SaleData s;
    s.uuid = "878b2e10-c4a5-4f05-8c90-abc181cd6837";
    s.timeSent = "2019-08-11T15:36:25+02:00";
    s.dic = "CZ00000019";
    s.idProvoz = "141";
    s.idPokl = "1patro-vpravo";
    s.poradCis = "141-18543-05";
    s.saleTime = "2019-08-11T15:36:14+02:00";
    s.amounts[0] = "236.00";
    s.amounts[2] = "100.00";
    s.amounts[3] = "21.00";
    s.amounts[4] = "100.00";
    s.amounts[5] = "15.00";
    return s;
}

// RSA-SHA256 signature check with the public key of a DER certificate.
bool verifiesWith(const std::string& certDer, const std::string& data, const std::string& signature) {
    // d2i_X509 moves `p` past what it parsed, so a copy of the pointer is passed rather than the
    // string's own data.
    const auto* p = reinterpret_cast<const unsigned char*>(certDer.data());
    std::unique_ptr<X509, CertFree> cert(d2i_X509(nullptr, &p, static_cast<long>(certDer.size())));
    if (!cert)
        return false;
    // X509_get_pubkey hands back a new reference to the key, which KeyFree releases when the
    // function returns.
    std::unique_ptr<EVP_PKEY, KeyFree> key(X509_get_pubkey(cert.get()));
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // Only a result of exactly 1 from both OpenSSL calls counts as verified. A missing key, a
    // failed setup or a wrong signature all give false.
    return key && EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key.get()) == 1 &&
           EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                            signature.size(), reinterpret_cast<const unsigned char*>(data.data()),
                            data.size()) == 1;
}

// Checks the WS-Security signature of an envelope the way the service does
// it: the body's digest, the signature over SignedInfo with the token's
// certificate. Returns what does not hold, or an empty text.
QString signatureProblem(const std::string& envelope) {
    // The checks run in a fixed order: structure, then the reference, then the digest, then the
    // signature. A message with a changed body therefore reports "body digest differs" before its
    // signature is ever tried.
    std::string error;
    const XmlDoc doc = parseXml(envelope, error);
    if (!doc)
        return QString::fromStdString("not XML: " + error);
    xmlNodePtr root = xmlDocGetRootElement(doc.get());
    // Body must be a direct child of the envelope. SignedInfo and the token are searched anywhere
    // below the root.
    xmlNodePtr body = childElement(root, ns::soap, "Body");
    xmlNodePtr info = findElement(root, ns::ds, "SignedInfo");
    xmlNodePtr token = findElement(root, ns::wsse, "BinarySecurityToken");
    if (!body || !info || !token)
        return QStringLiteral("Body, SignedInfo or BinarySecurityToken missing");
    xmlNodePtr reference = findElement(info, ns::ds, "Reference");
    // The Reference has to point at the body by its wsu:Id: an Id of "B1" needs URI "#B1". A
    // missing Id or a different URI fails.
    xmlAttrPtr bodyId = xmlHasNsProp(body, BAD_CAST "Id", BAD_CAST ns::wsu);
    if (!reference || !bodyId || attribute(reference, "URI") != "#" + textContent(bodyId->children))
        return QStringLiteral("the reference is not the body");
    // The body is canonicalised with exclusive canonicalisation, hashed with SHA-256 and
    // base64-encoded, then compared with the DigestValue text as it stands.
    const std::string digest = base64(sha256(exclusiveCanonical(body)));
    if (digest != textContent(findElement(info, ns::ds, "DigestValue")))
        return QStringLiteral("body digest differs");
    const std::string signature = fromBase64(textContent(findElement(root, ns::ds, "SignatureValue")));
    // The signature is checked over the canonical form of SignedInfo, not its raw text. The
    // token's base64 text decodes to the DER certificate whose public key is used.
    if (!verifiesWith(fromBase64(textContent(token)), exclusiveCanonical(info), signature))
        return QStringLiteral("SignatureValue does not verify");
    return {};
}

} // namespace

class TestEetdllMessage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The zone is set once before any test, so the sale-time and sent-time tests see Prague's
    // +01:00 and +02:00 offsets.
    void initTestCase() { useTimeZoneOfPrague(); }

    void officialControlCodes() {
        const Credentials c = playground();
        const SaleData sale = officialSale();
        // The text the PKP signs: VAT number, premises, till, bill number, sale time and total,
        // joined by '|', in that order.
        QCOMPARE(pkpPlain(sale),
                 std::string("CZ00000019|141|1patro-vpravo|141-18543-05|2019-08-11T15:36:14+02:00|236.00"));
        const ControlCodes codes = controlCodes(c.key.get(), sale);
        // Only the beginning is checked here. The full value is compared with the official sample
        // request a few lines below.
        QVERIFY(codes.pkp.starts_with("LnIZVjGlkdvO55gRP9Wa4k48X0QZ"));
        // The BKP is written as five groups of eight upper-case hex digits joined by hyphens.
        QCOMPARE(codes.bkp, std::string("ABA7EB19-7AD8D753-60ED57B3-9AC9957E-C192030B"));
        // The whole PKP as the official sample request carries it.
        std::string error;
        const XmlDoc sample = parseXml(readFile(kData + "/CZ00000019.v3.valid.v3.1.1.xml"), error);
        QCOMPARE(codes.pkp, textContent(findElement(xmlDocGetRootElement(sample.get()), ns::eet, "pkp")));
    }

    // The body of each official sample request, canonicalised by the library,
    // has the digest the sample states, and the sample's signature verifies
    // over the library's canonical SignedInfo.
    void officialSampleDigests_data() {
        // One row per official sample request, each for a different taxpayer.
        QTest::addColumn<QString>("file");
        QTest::newRow("CZ00000019") << "CZ00000019.v3.valid.v3.1.1.xml";
        QTest::newRow("CZ1212121218") << "CZ1212121218.v3.valid.v3.1.1.xml";
        QTest::newRow("CZ683555118") << "CZ683555118.v3.valid.v3.1.1.xml";
    }
    void officialSampleDigests() {
        QFETCH(QString, file);
        std::string error;
        const std::string text = readFile(kData + u'/' + file);
        const XmlDoc doc = parseXml(text, error);
        QVERIFY2(doc, error.c_str());
        xmlNodePtr root = xmlDocGetRootElement(doc.get());
        // The digest is computed with the library's own canonicalisation, so a difference from the
        // sample's DigestValue shows in this line rather than in the service.
        const std::string digest = base64(sha256(exclusiveCanonical(childElement(root, ns::soap, "Body"))));
        QCOMPARE(digest, textContent(findElement(root, ns::ds, "DigestValue")));
        // For the first sample the digest is also pinned to a fixed value, so a change in both the
        // sample and the code cannot go unnoticed.
        if (file.startsWith(QLatin1String("CZ00000019")))
            QCOMPARE(digest, std::string("OX7JTeL80dE6yDHOs6ILGQzitQI7DB5lEhBH7TNcmbo="));
        QCOMPARE(signatureProblem(text), QString());
    }

    void signedEnvelopeHoldsTheSale() {
        const Credentials c = playground();
        SaleData sale = officialSale();
        // The amount not subject to VAT is given explicitly as "0.00", so it is sent. The second
        // reduced rate stays empty and is left out (see zakl_dan3 below).
        sale.amounts[1] = "0.00";
        const ControlCodes codes = controlCodes(c.key.get(), sale);
        const std::string envelope = signedEnvelope(sale, codes, c);
        QCOMPARE(signatureProblem(envelope), QString());

        std::string error;
        const XmlDoc doc = parseXml(envelope, error);
        xmlNodePtr root = xmlDocGetRootElement(doc.get());
        xmlNodePtr trzba = findElement(root, ns::eet, "Trzba");
        QVERIFY(trzba);
        // The token is the taxpayer's certificate.
        QCOMPARE(fromBase64(textContent(findElement(root, ns::wsse, "BinarySecurityToken"))),
                 certificateDer(c.cert.get()));
        xmlNodePtr data = childElement(trzba, ns::eet, "Data");
        QCOMPARE(attribute(data, "dat_trzby"), sale.saleTime);
        QCOMPARE(attribute(data, "celk_trzba"), std::string("236.00"));
        QCOMPARE(attribute(data, "zakl_nepodl_dph"), std::string("0.00"));
        // zakl_dan2 carries amounts[4], the base at the first reduced rate.
        QCOMPARE(attribute(data, "zakl_dan2"), std::string("100.00"));
        QCOMPARE(attribute(data, "zakl_dan3"), std::string()); // not given, not sent
        // officialSale sets none of these three. They show what a sale carries by default: regular
        // mode, first sending, no verification.
        QCOMPARE(attribute(data, "rezim"), std::string("0"));
        xmlNodePtr header = childElement(trzba, ns::eet, "Hlavicka");
        QCOMPARE(attribute(header, "prvni_zaslani"), std::string("true"));
        QCOMPARE(attribute(header, "overeni"), std::string("false"));
        QCOMPARE(textContent(findElement(trzba, ns::eet, "bkp")), codes.bkp);

        // Trzba holds to the service's schema.
        xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(EETDLL_TEST_SCHEMA);
        // The schema file is parsed for this check alone. The contexts and the schema are freed in
        // reverse order of creation before the result is compared, so a failed comparison still
        // releases them.
        xmlSchemaPtr schema = xmlSchemaParse(parser);
        QVERIFY(schema);
        xmlSchemaValidCtxtPtr valid = xmlSchemaNewValidCtxt(schema);
        // Only the Trzba element is validated, since the schema covers the service's own elements
        // and not the SOAP envelope around them. A result of 0 means valid.
        const int result = xmlSchemaValidateOneElement(valid, trzba);
        xmlSchemaFreeValidCtxt(valid);
        xmlSchemaFree(schema);
        xmlSchemaFreeParserCtxt(parser);
        QCOMPARE(result, 0);

        // A message with a changed amount no longer matches its signature.
        const std::string tampered =
            QString::fromStdString(envelope)
                .replace(QLatin1String("celk_trzba=\"236.00\""), QLatin1String("celk_trzba=\"237.00\""))
                .toStdString();
        // This makes sure the replacement really took place, so the next check cannot pass on an
        // unchanged message.
        QVERIFY(tampered != envelope);
        QCOMPARE(signatureProblem(tampered), QStringLiteral("body digest differs"));
    }

    // Each row sets one field of the official sale. An empty error means accepted; otherwise the
    // error text has to begin with it.
    void identityChecks_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("error");
        QTest::newRow("valid") << "dic"
                               << "CZ1234567890"
                               << "";
        QTest::newRow("DIC without CZ") << "dic"
                                        << "SU41345294"
                                        << "DIČ „SU41345294“";
        QTest::newRow("DIC too short") << "dic"
                                       << "CZ1234567"
                                       << "DIČ";
        QTest::newRow("premises zero") << "provoz"
                                       << "0"
                                       << "Označení provozovny";
        QTest::newRow("premises too big") << "provoz"
                                          << "1000000"
                                          << "Označení provozovny";
        QTest::newRow("till with diacritics") << "pokl"
                                              << "Pokladna č. 1"
                                              << "Označení pokladny";
        QTest::newRow("till of 21 characters") << "pokl"
                                               << "123456789012345678901"
                                               << "Označení pokladny";
        QTest::newRow("bill number with quote") << "porad"
                                                << "26\"001"
                                                << "Číslo účtu";
        QTest::newRow("empty bill number") << "porad"
                                           << ""
                                           << "Číslo účtu";
    }
    void identityChecks() {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, error);
        SaleData sale = officialSale();
        // The field name chooses which member gets replaced. Any name other than dic, provoz and
        // pokl changes the bill number.
        std::string& target = field == u"dic"      ? sale.dic
                              : field == u"provoz" ? sale.idProvoz
                              : field == u"pokl"   ? sale.idPokl
                                                   : sale.poradCis;
        target = value.toStdString();
        const QString problem = QString::fromStdString(checkIdentity(sale));
        if (error.isEmpty())
            QCOMPARE(problem, QString());
        else
            QVERIFY2(problem.startsWith(error), qPrintable(problem));
    }

    // Amounts are given as text and formatted with exactly two decimals. Rounding is half away
    // from zero, and the range is ±99999999.99.
    void amounts_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected"); // empty: refused
        QTest::newRow("zero") << "0"
                              << "0.00";
        QTest::newRow("whole") << "236"
                               << "236.00";
        QTest::newRow("one decimal") << "1234.5"
                                     << "1234.50";
        QTest::newRow("negative") << "-150.4"
                                  << "-150.40";
        // -0.001 rounds to zero and is written "0.00", never "-0.00".
        QTest::newRow("small negative to zero") << "-0.001"
                                                << "0.00";
        QTest::newRow("negative half") << "-0.005"
                                       << "-0.01";
        QTest::newRow("half away from zero") << "2.675"
                                             << "2.68"; // as written, not as the double 2.67499..
        QTest::newRow("rounding carries") << "99.995"
                                          << "100.00";
        QTest::newRow("exponent") << "1.5e3"
                                  << "1500.00";
        QTest::newRow("spaces around") << " 12.30 "
                                       << "12.30";
        QTest::newRow("largest") << "99999999.99"
                                 << "99999999.99";
        QTest::newRow("largest negative") << "-99999999.994"
                                          << "-99999999.99";
        // 99999999.995 rounds up to 100000000.00, which is past the limit, so it is refused rather
        // than clamped.
        QTest::newRow("rounds past the limit") << "99999999.995"
                                               << "";
        QTest::newRow("nine digits") << "123456789"
                                     << "";
        QTest::newRow("huge exponent") << "1e300"
                                       << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("comma") << "12,50"
                               << "";
        QTest::newRow("text") << "abc"
                              << "";
        QTest::newRow("two points") << "1.2.3"
                                    << "";
    }
    void amounts() {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        std::string error;
        // The field name is passed along so a refusal names it: every refused row must start with
        // the field and an opening quote.
        const std::optional<std::string> result = formatAmount("celk_trzba", input.toStdString(), error);
        if (expected.isEmpty()) {
            QVERIFY(!result);
            QVERIFY2(QString::fromStdString(error).startsWith(QStringLiteral("Částka celk_trzba „")),
                     error.c_str());
        } else {
            QVERIFY2(result, error.c_str());
            QCOMPARE(QString::fromStdString(*result), expected);
        }
    }

    // In the time zone of Prague (set when the test starts).
    void saleTimes_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected"); // empty: refused
        QTest::newRow("summer") << "2019-08-11 15:36:14"
                                << "2019-08-11T15:36:14+02:00";
        QTest::newRow("winter") << "2026-12-13 00:00:00"
                                << "2026-12-13T00:00:00+01:00";
        QTest::newRow("with T") << "2026-03-28T23:59:59"
                                << "2026-03-28T23:59:59+01:00";
        // 2026-03-29 is the spring change in Prague, when 02:00 jumps to 03:00. The first time
        // after it already has +02:00.
        QTest::newRow("after the change") << "2026-03-29 03:00:00"
                                          << "2026-03-29T03:00:00+02:00";
        QTest::newRow("leap day") << "2024-02-29 12:00:00"
                                  << "2024-02-29T12:00:00+01:00";
        QTest::newRow("no leap day") << "2026-02-29 12:00:00"
                                     << "";
        // Hours run from 00 to 23 only, so "24:00:00" is refused instead of being taken as the
        // next midnight.
        QTest::newRow("hour 24") << "2026-12-13 24:00:00"
                                 << "";
        QTest::newRow("date only") << "2026-12-13"
                                   << "";
        QTest::newRow("Czech order") << "13.12.2026 10:00:00"
                                     << "";
    }
    void saleTimes() {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        // A refused input gives no value, which is compared as an empty text, matching the rows
        // where the expected text is empty.
        const std::optional<std::string> result = isoFromLocal(input.toStdString());
        QCOMPARE(result ? QString::fromStdString(*result) : QString(), expected);
    }

    void timeSentIsNowWithOffset() {
        // The current time as the library writes the time sent. The offset must be +01:00 or
        // +02:00, and the parsed time must lie within five seconds of the clock's UTC time.
        const QString now = QString::fromStdString(isoLocal(std::time(nullptr)));
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\+0[12]:00$"))
                     .match(now)
                     .hasMatch(),
                 qPrintable(now));
        const QDateTime parsed = QDateTime::fromString(now, Qt::ISODate);
        QVERIFY(qAbs(parsed.secsTo(QDateTime::currentDateTimeUtc())) < 5);
    }

    void uuidIsVersion4() {
        // A version 4 UUID: the third group starts with 4 and the fourth with 8, 9, a or b. Two
        // calls in a row must give different values.
        const QString a = QString::fromStdString(newUuid());
        QVERIFY2(QRegularExpression(
                     QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"))
                     .match(a)
                     .hasMatch(),
                 qPrintable(a));
        QVERIFY(a != QString::fromStdString(newUuid()));
    }

    void officialAnswers() {
        // readAnswer gets the answer's body, the HTTP status and the UUID and BKP of the message
        // sent, so it can check that the answer belongs to this message and this sale.
        const Outcome ok =
            readAnswer(readFile(kData + "/response_1.xml"), 200, "e0e80d09-1a19-45da-91d0-56121088ed49",
                       "36FA2953-0E365CE7-5829441B-8CAFFB11-A89C7372");
        QCOMPARE(ok.fik, std::string("19468188-f3a0-47a3-932a-46bcf8ef4041-fa"));
        QCOMPARE(ok.accepted, std::string("2021-09-27T10:39:03+02:00"));
        QCOMPARE(ok.error, std::string());

        const Outcome refused =
            readAnswer(readFile(kData + "/response_2.xml"), 200, "e0e80d09-1a19-45da-91d0-56121088ed49", "");
        QCOMPARE(refused.fik, std::string());
        QCOMPARE(refused.accepted, std::string());
        QCOMPARE(QString::fromStdString(refused.error),
                 QStringLiteral(
                     "-1: Docasna technicka chyba zpracovani – odeslete prosim datovou zpravu pozdeji"));
        // The program gets it in Windows-1250, the dash included.
        QVERIFY(cp1250FromUtf8(refused.error).find("zpracovani \x96 odeslete") != std::string::npos);
    }

    void answers_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("fik");
        QTest::addColumn<QString>("error");
        // %1 takes the message UUID and %2 the BKP. An empty argument leaves the attribute present
        // but empty, which the rows below use as "missing".
        const QString head = QStringLiteral(
            "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\" "
            "xmlns:e=\"http://fs.mfcr.cz/eet/schema/v3\"><s:Body><e:Odpoved>"
            "<e:Hlavicka uuid_zpravy=\"%1\" bkp=\"%2\" dat_prij=\"2026-12-13T10:00:01+01:00\"/>");
        const QString tail = QStringLiteral("</e:Odpoved></s:Body></s:Envelope>");
        const QString uuid = QStringLiteral("11111111-2222-4333-8444-555555555555");
        const QString bkp = QStringLiteral("ABA7EB19-7AD8D753-60ED57B3-9AC9957E-C192030B");
        const QString fik = QStringLiteral("b3a09b52-7c87-4014-a496-4c7a53cf9125-ff");
        const QString confirmed = head.arg(uuid, bkp) + "<e:Potvrzeni fik=\"" + fik + "\"/>";
        QTest::newRow("confirmed") << confirmed + tail << 200 << fik << "";
        // Warnings are added after the result, each as its code and its text joined by "; ". The
        // text is trimmed, as the second warning shows.
        QTest::newRow("warnings appended")
            << confirmed +
                   "<e:Varovani kod_varov=\"1\">DIC se neshoduje</e:Varovani>"
                   "<e:Varovani kod_varov=\"5\"> Datum trzby je v minulosti </e:Varovani>" +
                   tail
            << 200 << fik << "varování 1: DIC se neshoduje; varování 5: Datum trzby je v minulosti";
        // In a refusal, the error begins with the service's code, so startsWithCode holds, and the
        // warnings follow it.
        QTest::newRow("refused with warning")
            << head.arg(uuid, QString()) +
                   "<e:Chyba kod=\"4\">Neplatny podpis SOAP zpravy</e:Chyba>"
                   "<e:Varovani kod_varov=\"3\">Chybna hodnota PKP</e:Varovani>" +
                   tail
            << 200 << ""
            << "4: Neplatny podpis SOAP zpravy; varování 3: Chybna hodnota PKP";
        // Code 0 is the service's answer in verification mode. The library adds a note after it,
        // because no FIK comes in this case.
        QTest::newRow("verification mode")
            << head.arg(uuid, QString()) +
                   "<e:Chyba kod=\"0\">Datovou zpravu evidovane trzby v overovacim modu se "
                   "podarilo zpracovat</e:Chyba>" +
                   tail
            << 200 << ""
            << "0: Datovou zpravu evidovane trzby v overovacim modu se podarilo zpracovat (ověřovací režim: "
               "tržba "
               "nebyla zaevidována a FIK se nepřiděluje)";
        // A SOAP fault is reported with its faultcode in parentheses, followed by its faultstring.
        QTest::newRow("SOAP fault")
            << "<s:Envelope "
               "xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><s:Fault><faultcode>"
               "s:Client</faultcode><faultstring>Unknown "
               "SOAPAction</faultstring></s:Fault></s:Body></s:Envelope>"
            << 500 << ""
            << "Služba EET zprávu odmítla (chyba SOAP s:Client): Unknown SOAPAction";
        // When the status is not 200, the HTTP error is reported and the body is not read, even if
        // it is not XML. The "not XML" row, with status 200, shows the other path.
        QTest::newRow("HTML error page") << "<html><body>Bad gateway</body>" << 502 << ""
                                         << "Služba EET odpověděla chybou HTTP 502";
        QTest::newRow("not XML") << "\x01garbage" << 200 << ""
                                 << "Odpověď služby EET nelze použít: není to XML";
        QTest::newRow("no Odpoved")
            << "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body/>"
               "</s:Envelope>"
            << 200 << ""
            << "Odpověď služby EET nelze použít: chybí prvek Odpoved";
        // The FIK's form is checked: "123" is refused, and the error quotes the value.
        QTest::newRow("malformed FIK")
            << head.arg(uuid, bkp) + "<e:Potvrzeni fik=\"123\"/>" + tail << 200 << ""
            << "Odpověď služby EET nelze použít: FIK „123“";
        // The UUID in the header must be that of the message sent, and the BKP must be that of the
        // sale.
        QTest::newRow("another message")
            << head.arg(QStringLiteral("99999999-2222-4333-8444-555555555555"), bkp) + "<e:Potvrzeni fik=\"" +
                   fik + "\"/>" + tail
            << 200 << ""
            << "Odpověď služby EET nelze použít: týká se jiné zprávy";
        QTest::newRow("another sale")
            << head.arg(uuid, QStringLiteral("36FA2953-0E365CE7-5829441B-8CAFFB11-A89C7372")) +
                   "<e:Potvrzeni fik=\"" + fik + "\"/>" + tail
            << 200 << ""
            << "Odpověď služby EET nelze použít: týká se jiné tržby";
        // A FIK counts only in a registration.
        QTest::newRow("FIK with HTTP 500") << confirmed + tail << 500 << ""
                                           << "Služba EET odpověděla chybou HTTP 500";
        QTest::newRow("refusal with HTTP 503")
            << head.arg(uuid, QString()) + "<e:Chyba kod=\"-1\">Docasna chyba</e:Chyba>" + tail << 503 << ""
            << "Služba EET odpověděla chybou HTTP 503";
        // A confirmation is used only when its header has both uuid_zpravy and bkp; an empty
        // attribute counts as missing.
        QTest::newRow("FIK without uuid_zpravy")
            << head.arg(QString(), bkp) + "<e:Potvrzeni fik=\"" + fik + "\"/>" + tail << 200 << ""
            << "Odpověď služby EET nelze použít: hlavička potvrzení nemá uuid_zpravy";
        QTest::newRow("FIK without bkp")
            << head.arg(uuid, QString()) + "<e:Potvrzeni fik=\"" + fik + "\"/>" + tail << 200 << ""
            << "Odpověď služby EET nelze použít: hlavička potvrzení nemá bkp";
        // An answer that carries both a confirmation and an error is refused, whichever comes
        // first.
        QTest::newRow("FIK and Chyba")
            << confirmed + "<e:Chyba kod=\"8\">Datova zprava nebyla zpracovana</e:Chyba>" + tail << 200 << ""
            << "Odpověď služby EET nelze použít: obsahuje potvrzení i chybu zároveň";
        QTest::newRow("Chyba and FIK")
            << head.arg(uuid, bkp) + "<e:Chyba kod=\"8\">Datova zprava nebyla zpracovana</e:Chyba>" +
                   "<e:Potvrzeni fik=\"" + fik + "\"/>" + tail
            << 200 << ""
            << "Odpověď služby EET nelze použít: obsahuje potvrzení i chybu zároveň";
        // The shape of Odpoved is checked against the schema: a second confirmation, or a
        // confirmation placed before the header, is refused.
        QTest::newRow("two confirmations")
            << confirmed + "<e:Potvrzeni fik=\"" + fik + "\"/>" + tail << 200 << ""
            << "Odpověď služby EET nelze použít: prvek Odpoved nemá tvar podle schématu EET";
        QTest::newRow("confirmation before the header")
            << "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\" "
               "xmlns:e=\"http://fs.mfcr.cz/eet/schema/v3\"><s:Body><e:Odpoved><e:Potvrzeni fik=\"" +
                   fik + "\"/><e:Hlavicka uuid_zpravy=\"" + uuid + "\" bkp=\"" + bkp + "\"/>" + tail
            << 200 << ""
            << "Odpověď služby EET nelze použít: prvek Odpoved nemá tvar podle schématu EET";
        // Odpoved is looked up in the v3 namespace only, so the same answer in another namespace
        // is not found at all.
        QTest::newRow("Odpoved of another schema")
            << QString(confirmed + tail).replace(QStringLiteral("schema/v3"), QStringLiteral("schema/v2"))
            << 200 << ""
            << "Odpověď služby EET nelze použít: chybí prvek Odpoved";
        QTest::newRow("another element beside Odpoved")
            << QString(confirmed + tail)
                   .replace(QStringLiteral("</s:Body>"), QStringLiteral("<e:Odpoved/></s:Body>"))
            << 200 << ""
            << "Odpověď služby EET nelze použít: tělo SOAP obsahuje víc než prvek Odpoved";
        // A message the service cannot read gets its refusal without uuid_zpravy.
        QTest::newRow("refusal without uuid_zpravy")
            << head.arg(QString(), QString()) + "<e:Chyba kod=\"3\">XML zprava nevyhovela</e:Chyba>" + tail
            << 200 << ""
            << "3: XML zprava nevyhovela";
        // A refusal without uuid_zpravy is accepted, but a refusal naming another message is not.
        QTest::newRow("refusal of another message")
            << head.arg(QStringLiteral("99999999-2222-4333-8444-555555555555"), QString()) +
                   "<e:Chyba kod=\"-1\">Docasna chyba</e:Chyba>" + tail
            << 200 << ""
            << "Odpověď služby EET nelze použít: týká se jiné zprávy";
    }
    void answers() {
        QFETCH(QString, body);
        QFETCH(int, status);
        QFETCH(QString, fik);
        QFETCH(QString, error);
        // Every row is read as the answer to this UUID and BKP, the ones the header template
        // carries.
        const Outcome o = readAnswer(body.toStdString(), status, "11111111-2222-4333-8444-555555555555",
                                     "ABA7EB19-7AD8D753-60ED57B3-9AC9957E-C192030B");
        QCOMPARE(QString::fromStdString(o.fik), fik);
        // The error must begin with the expected text and be empty exactly when no error is
        // expected. The acceptance time must be set exactly when a FIK is.
        QVERIFY2(QString::fromStdString(o.error).startsWith(error), o.error.c_str());
        QCOMPARE(o.error.empty(), error.isEmpty());
        QCOMPARE(o.accepted.empty(), fik.isEmpty());
        // Only the service's refusal starts with a code: the program tells
        // "refused" from "no usable answer" by it.
        QCOMPARE(startsWithCode(o.error), startsWithCode(error.toStdString()));
    }

    // Zero or negative times become 2000 ms, times above 20000 become 20000 ms, and times from 1
    // to 20000 stay as given.
    void timeouts_data() {
        QTest::addColumn<int>("requested");
        QTest::addColumn<int>("effective");
        QTest::newRow("none") << 0 << 2000;
        QTest::newRow("negative") << -1 << 2000;
        // INT_MIN and INT_MAX check that clamping the ends of the int range neither overflows nor
        // wraps.
        QTest::newRow("least") << INT_MIN << 2000;
        QTest::newRow("one millisecond") << 1 << 1;
        QTest::newRow("usual") << 2000 << 2000;
        QTest::newRow("the longest") << 20000 << 20000;
        QTest::newRow("just over") << 20001 << 20000;
        QTest::newRow("a day") << 99999999 << 20000;
        QTest::newRow("most") << INT_MAX << 20000;
    }
    void timeouts() {
        QFETCH(int, requested);
        QFETCH(int, effective);
        QCOMPARE(effectiveTimeoutMs(requested), effective);
    }

    void serviceAddresses_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("refusal"); // the beginning of the error; empty: allowed
        const QString plain =
            QStringLiteral("Tržba nebyla odeslána: nešifrované spojení (http://) je dovoleno "
                           "jen se službou na tomto počítači");
        const QString path = QStringLiteral("/eet/services/EETServiceSOAP/v3");
        QTest::newRow("https") << "https://prod.eet.cz" + path << "";
        QTest::newRow("https to this computer") << "https://127.0.0.1:8443" + path << "";
        QTest::newRow("http to 127.0.0.1") << "http://127.0.0.1:8080" + path << "";
        QTest::newRow("http to 127.x.x.x") << "http://127.255.3.1" + path << "";
        // The scheme and the host are compared without regard to letter case.
        QTest::newRow("http to localhost") << "HTTP://LocalHost:8080" + path << "";
        QTest::newRow("http to ::1") << "http://[::1]:8080" + path << "";
        QTest::newRow("http to ::1 written long") << "http://[0:0:0:0:0:0:0:1]" + path << "";
        // The host given as one decimal number is read as an IPv4 address, 2130706433 being
        // 127.0.0.1.
        QTest::newRow("http to 127.0.0.1 as a number") << "http://2130706433" + path << "";
        QTest::newRow("http elsewhere") << "http://pg.eet.cz" + path << plain;
        QTest::newRow("http to a LAN address") << "http://192.168.1.10:8080" + path << plain;
        QTest::newRow("http to 128.0.0.1") << "http://128.0.0.1" + path << plain;
        QTest::newRow("http to ::2") << "http://[::2]" + path << plain;
        QTest::newRow("http to a name starting as loopback")
            << "http://127.0.0.1.example.com" + path << plain;
        QTest::newRow("http to a name starting with localhost")
            << "http://localhost.example.com" + path << plain;
        // A loopback address before '@' is only the user name; the host is what follows, so plain
        // HTTP is refused.
        QTest::newRow("loopback only as the user name") << "http://127.0.0.1@pg.eet.cz" + path << plain;
        QTest::newRow("other scheme")
            << "ftp://127.0.0.1" + path << "Tržba nebyla odeslána: adresa služby EET musí začínat https://";
        QTest::newRow("no scheme") << "pg.eet.cz" + path
                                   << "Tržba nebyla odeslána: adresa služby EET není platná";
        QTest::newRow("unknown scheme")
            << "eet://pg.eet.cz" + path << "Tržba nebyla odeslána: adresa služby EET není platná";
    }
    void serviceAddresses() {
        QFETCH(QString, url);
        QFETCH(QString, refusal);
        const std::string error = urlRefusal(url.toStdString());
        QVERIFY2(QString::fromStdString(error).startsWith(refusal), error.c_str());
        QCOMPARE(error.empty(), refusal.isEmpty());
        // An address refusal must never look like a refusal by the service, which starts with a
        // code.
        QVERIFY(!startsWithCode(error));
    }

    // The passwords are distinctive texts, so the check that they do not appear in the error text
    // would catch them.
    void credentialsFailures_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("error");
        QTest::newRow("wrong password") << kPlaygroundP12 << "spatne"
                                        << "Heslo k certifikátu";
        QTest::newRow("missing file") << "neni.p12"
                                      << "heslo-X7"
                                      << "Soubor certifikátu";
        QTest::newRow("not PKCS#12") << "response_1.xml"
                                     << "heslo-X7"
                                     << "Soubor certifikátu";
    }
    void credentialsFailures() {
        QFETCH(QString, file);
        QFETCH(QString, password);
        QFETCH(QString, error);
        std::string text;
        const Credentials c =
            loadCredentials((kData + u'/' + file).toStdString(), password.toStdString(), text);
        QVERIFY(!c);
        QVERIFY2(QString::fromStdString(text).startsWith(error), text.c_str());
        // Whatever goes wrong, the error text must not contain the password that was given.
        QVERIFY(!QString::fromStdString(text).contains(password));
    }

    void windows1250() {
        // The text is converted to Windows-1250 and back again, and both directions must give
        // exactly these bytes.
        const std::string utf8 = "Příliš žluťoučký kůň – „Ď“ €";
        const std::string cp = "P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2 \x96 \x84\xCF\x93 \x80";
        QCOMPARE(cp1250FromUtf8(utf8), cp);
        QCOMPARE(utf8FromCp1250(cp), utf8);
        QCOMPARE(cp1250FromUtf8("日本 \xFF!"), std::string("?? ?!"));
        // A UTF-8 sequence cut off at the end of the text becomes a single '?'.
        QCOMPARE(cp1250FromUtf8("cut \xC5"), std::string("cut ?"));
    }

    void libraryProfile() {
        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("eet.ini")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file starts with a UTF-8 BOM and has an unrelated section first. Its key has
        // different letter case, surrounding spaces and quotes, and a second CACert line follows
        // it.
        f.write("\xEF\xBB\xBF[jine]\r\nCACert=ne.crt\r\n[EET]\r\nURL=https://x\r\n cacert = "
                "\"certifik\xE1ty/ca.crt\" \r\n"
                "CACert=druha.crt\r\n");
        f.close();
        const std::filesystem::path d = dir.path().toStdString();
        // Section and key are matched without regard to case, and the BOM is skipped. The first
        // CACert of [EET] wins over the later one and over [jine]. Quotes and spaces are stripped,
        // and the value comes back as UTF-8.
        QCOMPARE(profileValue(d / "eet.ini", "eet", "CACERT"), std::string("certifikáty/ca.crt"));
        // caCertificate resolves the profile's relative path against the directory it is given.
        QCOMPARE(caCertificate(d), utf8Path(d / "certifikáty/ca.crt"));
        // A key the section lacks gives an empty text.
        QCOMPARE(profileValue(d / "eet.ini", "eet", "Timeout"), std::string());
        // A directory without eet.ini also gives an empty text.
        QCOMPARE(caCertificate(d / "none"), std::string());
        // An absolute path is kept as it is and not joined to the directory.
        QCOMPARE(utf8Path(resolvedPath(d, "/etc/ca.crt")), std::string("/etc/ca.crt"));
    }
};

// The tests run without a GUI application object, only with the core event loop that QTest needs.
QTEST_GUILESS_MAIN(TestEetdllMessage)
#include "tst_eetdll_message.moc"
