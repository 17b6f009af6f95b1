#pragma once
// The service's answer to one sale.
#include <string>
#include <string_view>

namespace eetdll {

// The error text of a sending tells the program whether the service gave
// its word on the message:
// - a refusal (Chyba of the service's answer) starts with its code, as
//   "<kod>: <text>" (kod being digits with an optional minus: "4: ...",
//   "-1: ...", "0: ..." in verification mode);
// - every sending that got no usable answer (not sent, not delivered,
//   time-out, closed connection, HTTP error, SOAP fault, an answer that is
//   no registration, certificate or password problem, address not allowed)
//   says so in words and never starts with "<digits>: " or "-<digits>: ";
// - warnings beside a FIK or a refusal follow as "varování <kod>: <text>".
// Keep it so: the program sends a sale again later by this difference.
struct Outcome {
    std::string fik;      // empty: the sale is not registered
    std::string accepted; // dat_prij of a confirmation
    std::string error;    // refusal, warnings, or why the answer is unusable (Czech), as above
};

// Reads the answer body (SOAP with Odpoved, or a SOAP fault). A FIK is taken
// only from a registration: HTTP status 200, a body holding an Odpoved of
// the v3 schema whose Hlavicka carries both uuid_zpravy and bkp equal to
// `uuid` and `bkp` of the message sent, and a Potvrzeni with a FIK of the
// schema's form and no Chyba beside it. A refusal about another message
// (its uuid_zpravy or bkp differ) is not taken either.
Outcome readAnswer(std::string_view body, long httpStatus, std::string_view uuid, std::string_view bkp);

} // namespace eetdll
