#pragma once
// HTTPS POST of the SOAP message with libcurl.
#include <string>

namespace eetdll {

struct HttpAnswer {
    bool delivered = false; // an HTTP answer came back (any status)
    long status = 0;
    std::string body;
    std::string error; // why not delivered (Czech)
};

// Whether a message may go to `url`: https anywhere, plain http only to this
// computer (localhost, 127.0.0.0/8, ::1), no other scheme. Empty when it
// may, otherwise why not (Czech).
std::string urlRefusal(const std::string& url);

// Sends nothing to an address urlRefusal() refuses. `caFile`: trust only
// this CA file for the server's certificate; empty: the system's store. The
// server's certificate and name are always checked.
HttpAnswer postSoap(const std::string& url, const std::string& envelope, int timeoutMs,
                    const std::string& caFile);

} // namespace eetdll
