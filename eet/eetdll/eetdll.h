#pragma once
// The fiscal client library's interface: three plain C functions, bound by
// name by the program. Texts are zero-terminated Windows-1250; the texts the
// library hands back belong to it and stay valid until its next call.
#if defined(_WIN32)
#define EETDLL_EXPORT extern "C" __declspec(dllexport)
#if !defined(_WIN64)
#define EETDLL_CALL __stdcall
#else
#define EETDLL_CALL
#endif
#else
#define EETDLL_EXPORT extern "C" __attribute__((visibility("default")))
#define EETDLL_CALL
#endif

// Where and as whom the next sale is sent: URL, certificate file (relative
// to the library's directory unless absolute), its password, premises id,
// till id, taxpayer's VAT number, time limit in milliseconds, verification
// mode (non-zero: the service checks the message but registers nothing).
EETDLL_EXPORT int EETDLL_CALL IniParam_EET(const char* url, const char* certFile, const char* certPassword,
                                           const char* idProvoz, const char* idKasa, const char* dic,
                                           int timeoutMs, int verification);

// Registers one sale: bill number, sale time "yyyy-mm-dd hh:nn:ss" (local),
// fourteen amounts (total, not subject to VAT, base and VAT at the higher,
// first and second reduced rate, travel service, three used-goods amounts,
// amount for later drawing, amount drawn), first sending (1) or repeated (0).
// Sets BKP, PKP, time sent, time accepted, message UUID and error text;
// returns the FIK, empty when the sale was not registered.
EETDLL_EXPORT const char* EETDLL_CALL Odesli_EET(
    const char* billNumber, const char* saleTime, const char* total, const char* notSubjectToVat,
    const char* baseHigh, const char* vatHigh, const char* baseLow, const char* vatLow, const char* baseLow2,
    const char* vatLow2, const char* travelService, const char* usedGoods1, const char* usedGoods2,
    const char* usedGoods3, const char* forLaterDrawing, const char* drawn, int firstSending, char** bkp,
    char** pkp, char** timeSent, char** timeAccepted, char** messageUuid, char** error);

// Ends a sending: forgets the certificate password.
EETDLL_EXPORT int EETDLL_CALL Stop_EET();
