/*
 * Loads eetdll from the program directory and resolves its three entry points. send() converts the
 * settings and the sale to Windows-1250 C strings, configures the library, sends the sale, copies
 * every returned text into an EetReply and then stops the library. The library counts as loaded
 * only while all three pointers are set.
 */
#include "eet/EetLibrary.h"

#include "core/Cp1250.h"

#include <QDir>

namespace {

// A pointer the library left null is an empty text, never a null one (which
// a statement would store as NULL).
QString text(const char* p) {
    // The library's texts are Windows-1250 bytes.
    return p ? cp1250::decode(QByteArray(p)) : QStringLiteral("");
}

} // namespace

EetLibrary::~EetLibrary() {
    unload();
}

bool EetLibrary::load(const QString& programDir) {
    // Starting with unload makes a second load release the previous library and its pointers
    // first.
    unload();
    // The name with the platform's prefix and suffix (eetdll.dll,
    // libeetdll.so), from the program's directory as Windows would take it.
    library_.setFileName(QDir(programDir).filePath(QStringLiteral("eetdll")));
    if (!library_.load()) {
        loadError_ = library_.errorString();
        return false;
    }
    iniParam_ = reinterpret_cast<IniParamFn>(library_.resolve("IniParam_EET"));
    odesli_ = reinterpret_cast<OdesliFn>(library_.resolve("Odesli_EET"));
    stop_ = reinterpret_cast<StopFn>(library_.resolve("Stop_EET"));
    // A library that lacks any entry point is released again, so isLoaded() is false and
    // loadError_ names the three expected functions.
    if (!isLoaded()) {
        loadError_ = QStringLiteral("chybí funkce IniParam_EET, Odesli_EET nebo Stop_EET");
        unload();
        return false;
    }
    loadError_.clear();
    return true;
}

void EetLibrary::unload() {
    iniParam_ = nullptr;
    odesli_ = nullptr;
    stop_ = nullptr;
    if (library_.isLoaded())
        library_.unload();
}

EetReply EetLibrary::send(const EetSettings& s, const EetSale& sale) {
    EetReply reply;
    if (!isLoaded()) {
        // loadError_ still holds why the last load failed.
        reply.error = QStringLiteral("Knihovna EET (eetdll) není načtena: ") + loadError_;
        return reply;
    }
    // The byte arrays live until send returns, so the pointers handed to the library stay valid
    // during both calls.
    const QByteArray url = cp1250::encode(s.url), cert = cp1250::encode(s.certSoubor),
                     pass = cp1250::encode(s.certHeslo), provoz = cp1250::encode(s.idProvoz),
                     kasa = cp1250::encode(s.idKasa), dic = cp1250::encode(s.dic);
    // The settings are given before every sending, so a changed eet.ini takes effect on the next
    // send.
    iniParam_(url.constData(), cert.constData(), pass.constData(), provoz.constData(), kasa.constData(),
              dic.constData(), s.timeout, s.overeni);

    const QByteArray number = cp1250::encode(sale.billNumber), time = cp1250::encode(sale.saleTime),
                     total = cp1250::encode(sale.total), free = cp1250::encode(sale.notSubjectToVat),
                     baseHigh = cp1250::encode(sale.baseHigh), vatHigh = cp1250::encode(sale.vatHigh),
                     baseLow = cp1250::encode(sale.baseLow), vatLow = cp1250::encode(sale.vatLow);
    // The eight amounts the sale does not fill are all passed as "0.00".
    const char* zero = "0.00";
    char* bkp = nullptr;
    char* pkp = nullptr;
    char* sent = nullptr;
    char* accepted = nullptr;
    char* uuid = nullptr;
    char* error = nullptr;
    const char* fik = odesli_(number.constData(), time.constData(), total.constData(), free.constData(),
                              baseHigh.constData(), vatHigh.constData(), baseLow.constData(),
                              vatLow.constData(), zero, zero, zero, zero, zero, zero, zero, zero,
                              sale.firstSending ? 1 : 0, &bkp, &pkp, &sent, &accepted, &uuid, &error);
    // The library owns these texts and may reuse them on its next call.
    reply.fik = text(fik);
    reply.bkp = text(bkp);
    reply.pkp = text(pkp);
    reply.timeSent = text(sent);
    reply.timeAccepted = text(accepted);
    reply.messageUuid = text(uuid);
    reply.error = text(error);
    // Stop runs only after every text has been copied, since the library may reuse them.
    stop_();
    return reply;
}
