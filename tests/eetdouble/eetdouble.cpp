// A stand-in for the fiscal library in tests: it records how it was called
// and answers what the test told it to.
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#if defined(_WIN32)
#define EXPORT extern "C" __declspec(dllexport)
#if !defined(_WIN64)
#define CALL __stdcall
#else
#define CALL
#endif
#else
#define EXPORT extern "C" __attribute__((visibility("default")))
#define CALL
#endif

namespace {

std::string callLog;
std::string answer[7]; // fik, bkp, pkp, sent, accepted, uuid, error
bool leaveNull = false;
int delayMs = 0;

void log(const std::string& entry) {
    if (!callLog.empty())
        callLog += '\n';
    callLog += entry;
}

} // namespace

EXPORT void EetDouble_Reset() {
    callLog.clear();
    for (auto& a : answer)
        a.clear();
    leaveNull = false;
    delayMs = 0;
}

// Texts in the library's code page; null pointers leave the answer empty.
EXPORT void EetDouble_SetAnswer(const char* fik, const char* bkp, const char* pkp, const char* sent,
                                const char* accepted, const char* uuid, const char* error) {
    const char* values[7] = {fik, bkp, pkp, sent, accepted, uuid, error};
    for (int i = 0; i < 7; ++i)
        answer[i] = values[i] ? values[i] : "";
}

// Makes the library leave every text pointer (and its result) null.
EXPORT void EetDouble_LeaveNull(int yes) {
    leaveNull = yes != 0;
}

// Makes every sending take this long, like a slow service.
EXPORT void EetDouble_Delay(int ms) {
    delayMs = ms;
}

EXPORT const char* EetDouble_CallLog() {
    return callLog.c_str();
}

EXPORT int CALL IniParam_EET(const char* url, const char* cert, const char* pass, const char* provoz,
                             const char* kasa, const char* dic, int timeout, int overeni) {
    log("IniParam_EET|" + std::string(url) + "|" + cert + "|" + pass + "|" + provoz + "|" + kasa + "|" + dic +
        "|" + std::to_string(timeout) + "|" + std::to_string(overeni));
    return 0;
}

EXPORT const char* CALL Odesli_EET(const char* a1, const char* a2, const char* a3, const char* a4,
                                   const char* a5, const char* a6, const char* a7, const char* a8,
                                   const char* a9, const char* a10, const char* a11, const char* a12,
                                   const char* a13, const char* a14, const char* a15, const char* a16,
                                   int first, char** bkp, char** pkp, char** sent, char** accepted,
                                   char** uuid, char** error) {
    const char* args[16] = {a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16};
    std::string entry = "Odesli_EET";
    for (const char* a : args)
        entry += std::string("|") + a;
    log(entry + "|" + std::to_string(first));
    if (delayMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    if (leaveNull)
        return nullptr;
    char** out[6] = {bkp, pkp, sent, accepted, uuid, error};
    for (int i = 0; i < 6; ++i)
        *out[i] = answer[i + 1].data();
    return answer[0].c_str();
}

EXPORT int CALL Stop_EET() {
    log("Stop_EET");
    return 0;
}
