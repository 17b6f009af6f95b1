// The three entry points the program binds by name. They convert between the
// program's Windows-1250 and the UTF-8 inside, keep the returned texts until
// the next call, and never let an exception out through the C interface.
#include "eet/eetdll/eetdll.h"

#include "eet/eetdll/Cp1250.h"
#include "eet/eetdll/Place.h"
#include "eet/eetdll/Sending.h"

#include <openssl/crypto.h>

#include <exception>
#include <mutex>

namespace {

// Guards settings, configured and texts, so calls from several threads run one at a time.
std::mutex mutex;
eetdll::Settings settings;
bool configured = false;

// What the last Odesli_EET handed back; the caller copies before calling
// again and never frees.
struct Texts {
    // The pointers handed out through the char** arguments point into these strings, so they stay
    // valid only until the next Odesli_EET.
    std::string fik, bkp, pkp, timeSent, timeAccepted, uuid, error;
} texts;

// A null argument from the program becomes an empty string.
std::string in(const char* text) {
    return text ? eetdll::utf8FromCp1250(text) : std::string();
}

// The password bytes are overwritten before clearing, so the old value does not remain in the
// string's buffer.
void forgetPassword() {
    if (!settings.password.empty())
        OPENSSL_cleanse(settings.password.data(), settings.password.size());
    settings.password.clear();
}

// A null out-pointer means the caller does not want that text.
void set(char** target, std::string& text) {
    if (target)
        *target = text.data();
}

} // namespace

EETDLL_EXPORT int EETDLL_CALL IniParam_EET(const char* url, const char* certFile, const char* certPassword,
                                           const char* idProvoz, const char* idKasa, const char* dic,
                                           int timeoutMs, int verification) {
    try {
        // The lock sits inside the try, so even a failure to lock returns -1 instead of escaping.
        const std::lock_guard<std::mutex> lock(mutex);
        // The previous password is wiped before it is replaced.
        forgetPassword();
        settings.url = in(url);
        settings.certFile = in(certFile);
        settings.password = in(certPassword);
        settings.idProvoz = in(idProvoz);
        settings.idKasa = in(idKasa);
        settings.dic = in(dic);
        settings.timeoutMs = timeoutMs;
        settings.verification = verification != 0;
        configured = true;
        return 0;
    } catch (...) {
        return -1;
    }
}

EETDLL_EXPORT const char* EETDLL_CALL Odesli_EET(
    const char* billNumber, const char* saleTime, const char* total, const char* notSubjectToVat,
    const char* baseHigh, const char* vatHigh, const char* baseLow, const char* vatLow, const char* baseLow2,
    const char* vatLow2, const char* travelService, const char* usedGoods1, const char* usedGoods2,
    const char* usedGoods3, const char* forLaterDrawing, const char* drawn, int firstSending, char** bkp,
    char** pkp, char** timeSent, char** timeAccepted, char** messageUuid, char** error) {
    // The lock is taken outside the try because the catch block also writes texts and must still
    // hold it.
    const std::lock_guard<std::mutex> lock(mutex);
    try {
        eetdll::Reply reply;
        if (!configured) {
            // When the library was never configured or has been stopped, the error goes back like
            // any other reply, with an empty FIK and empty codes.
            reply.error = "Tržba nebyla odeslána: knihovna EET nebyla nastavena (IniParam_EET)";
        } else {
            eetdll::Sale sale;
            sale.billNumber = in(billNumber);
            sale.saleTime = in(saleTime);
            // The program's amount arguments keep their order here as the index order of
            // sale.amounts.
            const char* amounts[14] = {
                total,   notSubjectToVat, baseHigh,   vatHigh,    baseLow,    vatLow,          baseLow2,
                vatLow2, travelService,   usedGoods1, usedGoods2, usedGoods3, forLaterDrawing, drawn};
            for (std::size_t i = 0; i < 14; ++i)
                sale.amounts[i] = in(amounts[i]);
            sale.firstSending = firstSending != 0;
            const std::filesystem::path dir = eetdll::libraryDirectory();
            reply = eetdll::send(settings, sale, eetdll::Place{dir, eetdll::caCertificate(dir)});
        }
        // Texts are converted back to Windows-1250, and characters the code page lacks become '?'.
        texts.fik = eetdll::cp1250FromUtf8(reply.fik);
        texts.bkp = eetdll::cp1250FromUtf8(reply.bkp);
        texts.pkp = eetdll::cp1250FromUtf8(reply.pkp);
        texts.timeSent = eetdll::cp1250FromUtf8(reply.timeSent);
        texts.timeAccepted = eetdll::cp1250FromUtf8(reply.timeAccepted);
        texts.uuid = eetdll::cp1250FromUtf8(reply.uuid);
        texts.error = eetdll::cp1250FromUtf8(reply.error);
    } catch (const std::exception&) {
        // Out of memory: no text can be built, so a fixed one is handed back.
        static char outOfMemory[] = "Chyba knihovny EET: nedostatek pam\xECti";
        // Every text is reset, so all out-pointers get empty strings; the error points to the
        // static array, which needs no allocation.
        texts = Texts{};
        set(bkp, texts.bkp);
        set(pkp, texts.pkp);
        set(timeSent, texts.timeSent);
        set(timeAccepted, texts.timeAccepted);
        set(messageUuid, texts.uuid);
        if (error)
            *error = outOfMemory;
        return texts.fik.c_str();
    }
    set(bkp, texts.bkp);
    set(pkp, texts.pkp);
    set(timeSent, texts.timeSent);
    set(timeAccepted, texts.timeAccepted);
    set(messageUuid, texts.uuid);
    set(error, texts.error);
    return texts.fik.c_str();
}

EETDLL_EXPORT int EETDLL_CALL Stop_EET() {
    const std::lock_guard<std::mutex> lock(mutex);
    forgetPassword();
    // Until IniParam_EET runs again, Odesli_EET answers with the not-configured error.
    configured = false;
    return 0;
}
