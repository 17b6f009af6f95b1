/*
 * Posts the signed SOAP envelope to the service over libcurl after deciding whether the address
 * may take it at all. checkedUrl parses the address once into a CURLU handle and refuses anything
 * but https, or plain http to a loopback host. postSoap hands that same handle to libcurl, so the
 * address checked is the address used. collect gathers the answer body up to a size cap, and
 * failureText turns a failed transfer into a Czech message.
 */
#include "eet/eetdll/Transport.h"

#include "eet/eetdll/Text.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <string_view>

namespace eetdll {

namespace {

// The service's answer is a few kilobytes; anything far bigger is not it.
constexpr std::size_t kMaxAnswer = 1 << 20;

// libcurl write callback: each call brings size × count bytes, appended to the std::string set as
// CURLOPT_WRITEDATA; the cap 1 << 20 is 1048576 bytes in all.
std::size_t collect(char* data, std::size_t size, std::size_t count, void* target) {
    auto* body = static_cast<std::string*>(target);
    const std::size_t n = size * count;
    if (body->size() + n > kMaxAnswer)
        return 0; // ends the transfer with CURLE_WRITE_ERROR
    body->append(data, n);
    return n;
}

// Deleters for libcurl handles, lists and strings, so each is released on every return path.
struct SlistFree {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
struct CurlFree {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct UrlFree {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
struct TextFree {
    void operator()(char* s) const { curl_free(s); }
};

constexpr const char* kNotSent = "Tržba nebyla odeslána: ";

// 127.a.b.c in the dotted form libcurl leaves every IPv4 address in.
bool isLoopbackIpv4(std::string_view host) {
    int parts = 0;
    while (true) {
        std::size_t digits = 0;
        int value = 0;
        while (digits < host.size() && digits < 4 && host[digits] >= '0' && host[digits] <= '9')
            value = value * 10 + (host[digits++] - '0');
        if (digits == 0 || digits > 3 || value > 255 || (parts == 0 && value != 127))
            return false;
        host.remove_prefix(digits);
        if (++parts == 4)
            return host.empty();
        if (host.empty() || host.front() != '.')
            return false;
        host.remove_prefix(1);
    }
}

// The service's address as libcurl will use it; `error` set when no
// message may go there.
struct CheckedUrl {
    std::unique_ptr<CURLU, UrlFree> url;
    bool plainHttp = false;
    std::string error;
};

CheckedUrl checkedUrl(const std::string& text) {
    CheckedUrl checked;
    checked.url.reset(curl_url());
    if (!checked.url) {
        checked.error = "Odeslání do služby EET selhalo: knihovnu curl nelze spustit";
        return checked;
    }
    if (const CURLUcode code = curl_url_set(checked.url.get(), CURLUPART_URL, text.c_str(), 0)) {
        checked.error =
            std::string(kNotSent) + "adresa služby EET není platná (" + curl_url_strerror(code) + ")";
        return checked;
    }
    char* rawScheme = nullptr;
    char* rawHost = nullptr;
    // A failed get leaves the pointer null, which reads as an empty scheme and is refused as not
    // https.
    curl_url_get(checked.url.get(), CURLUPART_SCHEME, &rawScheme, 0);
    std::unique_ptr<char, TextFree> scheme(rawScheme);
    curl_url_get(checked.url.get(), CURLUPART_HOST, &rawHost, 0);
    std::unique_ptr<char, TextFree> host(rawHost);
    const std::string_view schemeText = scheme ? scheme.get() : "";
    const std::string_view hostText = host ? host.get() : "";
    // https is accepted for any host, with plainHttp false.
    if (equalIgnoringCase(schemeText, "https"))
        return checked;
    if (!equalIgnoringCase(schemeText, "http")) {
        checked.error = std::string(kNotSent) + "adresa služby EET musí začínat https://";
        return checked;
    }
    // libcurl has put the host in its plain form: 2130706433 or 127.1 as
    // 127.0.0.1, [0::1] as [::1].
    if (equalIgnoringCase(hostText, "localhost") || hostText == "[::1]" || isLoopbackIpv4(hostText)) {
        // plainHttp makes postSoap allow only http and bypass any proxy.
        checked.plainHttp = true;
        return checked;
    }
    checked.error = std::string(kNotSent) +
                    "nešifrované spojení (http://) je dovoleno jen se službou na tomto počítači (localhost, "
                    "127.x.x.x, ::1); adresu služby EET „" +
                    std::string(hostText) + "“ je třeba zadat s https://";
    return checked;
}

std::string failureText(CURLcode code, const char* detail, int timeoutMs) {
    // The text libcurl wrote into the error buffer wins; when it is empty, the generic text for
    // the code stands in.
    const std::string why = detail[0] ? detail : curl_easy_strerror(code);
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        return "Služba EET neodpověděla do " + std::to_string(timeoutMs) + " ms (" + why + ")";
    case CURLE_COULDNT_CONNECT:
        return "Se službou EET se nelze spojit: " + why;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return "Adresu služby EET nelze najít: " + why;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        return "Certifikát služby EET nebyl ověřen: " + why;
    case CURLE_SSL_CONNECT_ERROR:
        return "Zabezpečené spojení se službou EET selhalo: " + why;
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
        return "Služba EET ukončila spojení bez odpovědi: " + why;
    // collect returns 0 only when the cap is passed, so a write error here means an oversized
    // answer.
    case CURLE_WRITE_ERROR:
        return "Odpověď služby EET je příliš velká";
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return "Adresa služby EET není platná: " + why;
    default:
        return "Odeslání do služby EET selhalo: " + why;
    }
}

} // namespace

// Runs the same check postSoap runs, so a caller can learn beforehand whether a sending would be
// refused.
std::string urlRefusal(const std::string& url) {
    return checkedUrl(url).error;
}

HttpAnswer postSoap(const std::string& url, const std::string& envelope, int timeoutMs,
                    const std::string& caFile) {
    static std::once_flag once;
    // curl_global_init is not thread-safe, so it runs once per process, on the first sending.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    HttpAnswer answer;
    const CheckedUrl checked = checkedUrl(url);
    if (!checked.error.empty()) {
        answer.error = checked.error;
        return answer;
    }
    std::unique_ptr<CURL, CurlFree> curl(curl_easy_init());
    if (!curl) {
        answer.error = "Odeslání do služby EET selhalo: knihovnu curl nelze spustit";
        return answer;
    }
    curl_slist* list = nullptr;
    list = curl_slist_append(list, "Content-Type: text/xml; charset=utf-8");
    list = curl_slist_append(list, "SOAPAction: \"http://fs.mfcr.cz/eet/OdeslaniTrzby\"");
    // No "100 Continue" round trip before a message of a few kilobytes.
    list = curl_slist_append(list, "Expect:");
    // The list must outlive curl_easy_perform; headers frees it when postSoap returns.
    std::unique_ptr<curl_slist, SlistFree> headers(list);

    char detail[CURL_ERROR_SIZE] = {};
    CURL* h = curl.get();
    // The address exactly as checked, and no other scheme.
    curl_easy_setopt(h, CURLOPT_CURLU, checked.url.get());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, checked.plainHttp ? "http" : "https");
    if (checked.plainHttp) {
        // The plain message stays on this computer: not even a proxy of
        // the environment gets it.
        curl_easy_setopt(h, CURLOPT_PROXY, "");
    }
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(h, CURLOPT_POST, 1L);
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, envelope.data());
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(envelope.size()));
    // One limit for the connection and for the whole transfer, so a slow connection still ends
    // within timeoutMs.
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutMs));
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeoutMs));
    // The host program may run threads; no signals for the time-outs.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // No redirect is followed, so the message never goes to an address that was not checked; a 3xx
    // answer comes back as delivered with that status.
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_USERAGENT, "eetdll/1.0");
    // libcurl writes into detail during the transfer; it stays on the stack until
    // curl_easy_perform has returned.
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, detail);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &answer.body);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 makes libcurl check that the certificate's name matches the host.
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.empty()) {
        // The named CA alone vouches for the service (the local one of the
        // tests and the demo, or a hotel's own).
        curl_easy_setopt(h, CURLOPT_CAINFO, caFile.c_str());
        // A null CAPATH keeps a directory of CAs from adding to the named file.
        curl_easy_setopt(h, CURLOPT_CAPATH, static_cast<char*>(nullptr));
    } else {
#if defined(_WIN32)
        // On Windows, with no named file, the system's certificate store vouches for the service.
        curl_easy_setopt(h, CURLOPT_SSL_OPTIONS, static_cast<long>(CURLSSLOPT_NATIVE_CA));
#endif
    }

    const CURLcode code = curl_easy_perform(h);
    if (code != CURLE_OK) {
        answer.error = failureText(code, detail, timeoutMs);
        return answer;
    }
    // Any HTTP status counts as delivered; judging the status is left to the caller.
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &answer.status);
    answer.delivered = true;
    return answer;
}

} // namespace eetdll
