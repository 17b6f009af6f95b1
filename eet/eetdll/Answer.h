#pragma once
// The service's answer to one sale.
#include <string>
#include <string_view>

namespace eetdll {

struct Outcome {
    std::string fik;      // empty: the sale is not registered
    std::string accepted; // dat_prij of a confirmation
    std::string error;    // "kod: message" of a refusal, warnings, or why the answer is unusable (Czech)
};

// Reads the answer body (SOAP with Odpoved, or a SOAP fault). `uuid` and
// `bkp` are those of the message sent: an answer about another message is
// not taken. Either may be empty to skip that check.
Outcome readAnswer(std::string_view body, long httpStatus, std::string_view uuid, std::string_view bkp);

} // namespace eetdll
