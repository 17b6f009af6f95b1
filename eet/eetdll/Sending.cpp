/*
 * Turns one sale and the settings into a signed SOAP message, posts it and gathers the result in a
 * Reply. saleData checks and formats every value first, so nothing is signed when a value fails.
 * send then loads the credentials, computes the control codes, builds the envelope and hands it to
 * postSoap and then readAnswer. A failure at any step ends in Reply.error, and exceptions are
 * caught so none leaves send.
 */
#include "eet/eetdll/Sending.h"

#include "eet/eetdll/Amounts.h"
#include "eet/eetdll/Answer.h"
#include "eet/eetdll/Place.h"
#include "eet/eetdll/SaleTime.h"
#include "eet/eetdll/Transport.h"

#include <ctime>
#include <exception>

namespace eetdll {

namespace {

constexpr const char* kNotSent = "Tržba nebyla odeslána: ";

} // namespace

// 0 or −5 give 2000, 5000 stays 5000, 50000 is cut to 20000.
int effectiveTimeoutMs(int requested) {
    if (requested <= 0)
        return kDefaultTimeoutMs;
    return requested < kMaxTimeoutMs ? requested : kMaxTimeoutMs;
}

std::optional<SaleData> saleData(const Settings& settings, const Sale& sale, std::string& error) {
    SaleData data;
    data.firstSending = sale.firstSending;
    data.verification = settings.verification;
    data.dic = settings.dic;
    data.idProvoz = settings.idProvoz;
    data.idPokl = settings.idKasa;
    data.poradCis = sale.billNumber;
    // The assignment also leaves error empty when the check passes.
    if (error = checkIdentity(data); !error.empty())
        return std::nullopt;
    const std::optional<std::string> saleTime = eetdll::isoFromLocal(sale.saleTime);
    if (!saleTime) {
        error = "Datum tržby „" + sale.saleTime + "“ nemá tvar rrrr-mm-dd hh:mm:ss";
        return std::nullopt;
    }
    data.saleTime = *saleTime;
    for (std::size_t i = 0; i < kAmountNames.size(); ++i) {
        // Index 0, the total, is always passed to formatAmount, even when empty.
        if (i > 0 && sale.amounts[i].empty())
            continue; // an amount the caller left out stays out of the message
        const std::optional<std::string> amount = formatAmount(kAmountNames[i], sale.amounts[i], error);
        if (!amount)
            return std::nullopt;
        data.amounts[i] = *amount;
    }
    // The UUID and the send time are made last, only once every value has passed.
    data.uuid = newUuid();
    data.timeSent = isoLocal(std::time(nullptr));
    return data;
}

Reply send(const Settings& settings, const Sale& sale, const Place& place) {
    Reply reply;
    try {
        std::string error;
        const std::optional<SaleData> data = saleData(settings, sale, error);
        if (!data) {
            reply.error = kNotSent + error;
            return reply;
        }
        // Value errors are reported before a missing URL.
        if (settings.url.empty()) {
            reply.error = std::string(kNotSent) + "chybí adresa služby (URL v eet.ini)";
            return reply;
        }
        const Credentials credentials =
            loadCredentials(resolvedPath(place.directory, settings.certFile), settings.password, error);
        if (!credentials) {
            reply.error = kNotSent + error;
            return reply;
        }
        const ControlCodes codes = controlCodes(credentials.key.get(), *data);
        // From here on the receipt can carry PKP and BKP whatever the
        // service does.
        reply.pkp = codes.pkp;
        reply.bkp = codes.bkp;
        reply.uuid = data->uuid;
        reply.timeSent = data->timeSent;
        // An exception from here on reaches the catch, which clears FIK but keeps PKP, BKP, UUID
        // and send time in the reply.
        const std::string envelope = signedEnvelope(*data, codes, credentials);

        const int timeoutMs = effectiveTimeoutMs(settings.timeoutMs);
        const HttpAnswer http = postSoap(settings.url, envelope, timeoutMs, place.caFile);
        if (!http.delivered) {
            // postSoap's text is passed on as it stands, without kNotSent in front.
            reply.error = http.error;
            return reply;
        }
        const Outcome outcome = readAnswer(http.body, http.status, data->uuid, codes.bkp);
        reply.fik = outcome.fik;
        reply.timeAccepted = outcome.accepted;
        reply.error = outcome.error;
    } catch (const std::exception& e) {
        reply.fik.clear();
        reply.error = std::string("Chyba knihovny EET: ") + e.what();
    }
    return reply;
}

} // namespace eetdll
