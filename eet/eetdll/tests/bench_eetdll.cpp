// How long the fiscal library takes: reading the certificate, building and
// signing one message, and one whole sending over HTTPS to the local EET
// service through the exported functions. Prints the figures; no limits.
#include "eet/EetLibrary.h"
#include "eet/eetdll/Crypto.h"
#include "eet/eetdll/Message.h"
#include "eet/eetdll/Sending.h"
#include "eet/eetdll/tests/LocalService.h"
#include "eet/eetdll/tests/TimeZone.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Timings of one measured task in milliseconds, taken from the sorted samples that measure()
// collects.
struct Figures {
    double median = 0;
    double min = 0;
    double max = 0;
};

// Runs `work` the given number of times, times each run on its own and sorts the times. The median
// is the element at index size/2, so for 50 runs it is index 25, the upper of the two middle
// values. The count must be at least one, because the median, the first and the last element are
// read from the sorted list.
Figures measure(int runs, const std::function<void()>& work) {
    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(runs));
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        // Nanoseconds become fractional milliseconds, so 2 500 000 ns is stored as 2.5.
        ms.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.front(), ms.back()};
}

// The task name is padded to 58 characters and the numbers have fixed widths, so the rows printed
// one after another line up in columns.
void print(const char* what, int runs, const Figures& f) {
    std::printf("%-58s %4d runs  median %8.3f ms  min %8.3f ms  max %8.3f ms\n", what, runs, f.median, f.min,
                f.max);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The sale time below is read as local time, so the zone is set first to match what the
    // library's tests assume, whatever the machine's own zone is.
    useTimeZoneOfPrague();
    const QString p12 = QStringLiteral(EETDLL_TEST_DATA "/EET_CA1_Playground-CZ00000019.p12");

    std::string error;
    // A failed load aborts the whole benchmark instead of timing an error path that does much less
    // work.
    print("read the PKCS#12 certificate (RC2, legacy provider)", 50, measure(50, [&] {
              if (!eetdll::loadCredentials(p12.toStdString(), "eet", error))
                  std::abort();
          }));

    // The certificate is loaded once more to keep the credentials for the signing runs. The loop
    // above has already loaded the same file with the same password fifty times.
    const eetdll::Credentials credentials = eetdll::loadCredentials(p12.toStdString(), "eet", error);
    eetdll::Settings settings;
    settings.dic = "CZ00000019";
    settings.idProvoz = "141";
    settings.idKasa = "1patro-vpravo";
    settings.verification = false;
    eetdll::Sale sale;
    sale.billNumber = "26347001";
    sale.saleTime = "2026-12-13 00:00:00";
    // The fourteen amounts, in the order Odesli_EET lists them. Every run signs this same sale, so
    // all runs do equal work.
    sale.amounts = {"1234.5", "60",   "100",  "21",   "913.48", "137.02", "0.00",
                    "0.00",   "0.00", "0.00", "0.00", "0.00",   "0.00",   "0.00"};
    std::size_t size = 0;
    // Each run covers the three steps of a message: checked sale data, the PKP/BKP control codes
    // and the signed envelope. The size of the last envelope is kept so it can be printed.
    print("build and sign one message (values, PKP/BKP, WS-Security)", 1000, measure(1000, [&] {
              const std::optional<eetdll::SaleData> data = eetdll::saleData(settings, sale, error);
              const eetdll::ControlCodes codes = eetdll::controlCodes(credentials.key.get(), *data);
              size = eetdll::signedEnvelope(*data, codes, credentials).size();
          }));
    std::printf("  (a message of %zu bytes)\n", size);

    // Started without a log file. Only the service's two printed addresses are used here.
    LocalService service;
    if (!service.start()) {
        std::fprintf(stderr, "local EET service: %s\n", qPrintable(service.error()));
        return 1;
    }
    // The library finds its certificate relative to its own directory, and its CA certificate
    // through eet.ini in that directory. So the library, the taxpayer's certificate and the local
    // service's CA certificate are all copied into one temporary directory.
    QTemporaryDir dir;
    const QString library = QStringLiteral(EETDLL_FILE);
    QFile::copy(library, dir.filePath(QFileInfo(library).fileName()));
    QFile::copy(p12, dir.filePath(QStringLiteral("EET_CA1_Playground-CZ00000019.p12")));
    QFile::copy(QStringLiteral(EETDLL_SERVICE_CERTS "/ca.crt"), dir.filePath(QStringLiteral("ca.crt")));
    QFile ini(dir.filePath(QStringLiteral("eet.ini")));
    if (!ini.open(QIODevice::WriteOnly))
        return 1;
    // The [eet] section names ca.crt as the CA certificate file that the library reads from its
    // own directory.
    ini.write("[eet]\r\nCACert=ca.crt\r\n");
    ini.close();
    EetLibrary lib;
    if (!lib.load(dir.path())) {
        std::fprintf(stderr, "%s\n", qPrintable(lib.loadError()));
        return 1;
    }
    EetSettings s;
    s.certSoubor = QStringLiteral("EET_CA1_Playground-CZ00000019.p12");
    s.certHeslo = QStringLiteral("eet");
    s.idProvoz = QStringLiteral("141");
    s.idKasa = QStringLiteral("1patro-vpravo");
    s.dic = QStringLiteral("CZ00000019");
    // 5000 ms lies within the library's accepted range of 1 to 20000 ms, so it is used unchanged.
    s.timeout = 5000;
    s.overeni = 0;
    EetSale one;
    one.billNumber = QStringLiteral("26347001");
    one.saleTime = QStringLiteral("2026-12-13 00:00:00");
    one.total = QStringLiteral("1234.5");
    one.notSubjectToVat = QStringLiteral("60");
    one.baseHigh = QStringLiteral("100");
    one.vatHigh = QStringLiteral("21");
    one.baseLow = QStringLiteral("913.48");
    one.vatLow = QStringLiteral("137.02");
    // The same sale goes first over HTTPS, then over plain HTTP. The library accepts plain HTTP
    // because the service listens on a loopback address.
    for (const auto& [name, url] :
         {std::pair{"one whole sending over HTTPS to the local service", service.httpsUrl()},
          std::pair{"one whole sending over HTTP to the local service", service.httpUrl()}}) {
        s.url = url + QStringLiteral("/eet/services/EETServiceSOAP/v3");
        print(name, 50, measure(50, [&] {
                  // With verification mode off, a successful sending returns a FIK. An empty FIK
                  // means the sale was not registered, and that aborts the benchmark.
                  if (lib.send(s, one).fik.isEmpty())
                      std::abort();
              }));
    }
    return 0;
}
