#pragma once
// The EET data message of one sale (element Trzba), its control codes and
// the SOAP envelope with the WS-Security signature of its body.
#include "eet/eetdll/Crypto.h"

#include <array>
#include <optional>
#include <string>

namespace eetdll {

// The amount attributes in the order the program passes them.
inline constexpr std::array<const char*, 14> kAmountNames = {"celk_trzba",       "zakl_nepodl_dph",
                                                             "zakl_dan1",        "dan1",
                                                             "zakl_dan2",        "dan2",
                                                             "zakl_dan3",        "dan3",
                                                             "cest_sluz",        "pouzit_zboz1",
                                                             "pouzit_zboz2",     "pouzit_zboz3",
                                                             "urceno_cerp_zuct", "cerp_zuct"};

// The values as they stand in the message (UTF-8, checked and formatted).
struct SaleData {
    std::string uuid;     // uuid_zpravy
    std::string timeSent; // dat_odesl
    bool firstSending = true;
    bool verification = false;
    std::string dic;
    std::string idProvoz;
    std::string idPokl;
    std::string poradCis;
    std::string saleTime; // dat_trzby
    // Formatted amounts; an empty one is left out of the message.
    std::array<std::string, 14> amounts;
};

struct ControlCodes {
    std::string pkp; // base64 of the signature
    std::string bkp; // SHA-1 of the signature, five groups of eight hex digits
};

// The checks the service's schema would make of the taxpayer's values and
// the bill number, done before anything is signed or sent. Empty when they
// pass, otherwise why not (Czech).
std::string checkIdentity(const SaleData& sale);

// dic_popl|id_provoz|id_pokl|porad_cis|dat_trzby|celk_trzba
std::string pkpPlain(const SaleData& sale);
ControlCodes controlCodes(EVP_PKEY* key, const SaleData& sale);

// The element Trzba, in the message's namespace.
std::string trzbaXml(const SaleData& sale, const ControlCodes& codes);

// The SOAP 1.1 envelope: the certificate as BinarySecurityToken and an XML
// signature (exclusive c14n, RSA-SHA256, SHA-256 digest) of the body, which
// holds Trzba. Throws on failure.
std::string signedEnvelope(const SaleData& sale, const ControlCodes& codes, const Credentials& credentials);

} // namespace eetdll
