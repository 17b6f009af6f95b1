#pragma once
// One sending of a sale: check and format the values, sign with the
// taxpayer's certificate, send, read the answer. Everything in UTF-8; the
// exported functions convert from and to the program's Windows-1250.
#include "eet/eetdll/Crypto.h"
#include "eet/eetdll/Message.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>

namespace eetdll {

// Time limit of a sending when the program gives none (0 or less), and the
// longest the library ever waits for the service, whatever it is given.
inline constexpr int kDefaultTimeoutMs = 2000;
inline constexpr int kMaxTimeoutMs = 20000;

// The time limit a sending uses for `requested` milliseconds.
int effectiveTimeoutMs(int requested);

struct Settings {
    std::string url;
    std::string certFile; // relative: against the library's directory
    std::string password;
    std::string idProvoz;
    std::string idKasa;
    std::string dic;
    int timeoutMs = kDefaultTimeoutMs;
    bool verification = true;
};

struct Sale {
    std::string billNumber;
    std::string saleTime;                // "yyyy-mm-dd hh:nn:ss", local
    std::array<std::string, 14> amounts; // in the order of kAmountNames; empty: left out
    bool firstSending = true;
};

struct Reply {
    std::string fik;
    std::string bkp;
    std::string pkp;
    std::string timeSent;
    std::string timeAccepted;
    std::string uuid;
    std::string error;
};

// Where the library finds what the program does not pass: its directory
// (for a relative certificate file) and the CA file for the service.
struct Place {
    std::filesystem::path directory;
    std::string caFile;
};

// The message values of the sale, with a fresh UUID and the time sent;
// without a value (and `error` set) when a value cannot go into a message.
std::optional<SaleData> saleData(const Settings& settings, const Sale& sale, std::string& error);

Reply send(const Settings& settings, const Sale& sale, const Place& place);

} // namespace eetdll
