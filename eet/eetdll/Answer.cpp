#include "eet/eetdll/Answer.h"

#include "eet/eetdll/Text.h"
#include "eet/eetdll/Xml.h"

#include <cctype>

namespace eetdll {

namespace {

// The schema's FikType: a UUID of version 4 and two more hex digits.
bool isFik(const std::string& fik) {
    if (fik.size() != 39)
        return false;
    for (std::size_t i = 0; i < fik.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23 || i == 36;
        if (dash ? fik[i] != '-' : !std::isxdigit(static_cast<unsigned char>(fik[i])))
            return false;
    }
    return fik[14] == '4' && std::string_view("89abAB").find(fik[19]) != std::string_view::npos;
}

bool isCode(const std::string& code) {
    std::size_t i = code.size() > 1 && code[0] == '-' ? 1 : 0;
    if (i == code.size() || code.size() - i > 3)
        return false;
    for (; i < code.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(code[i])))
            return false;
    }
    return true;
}

Outcome unusable(const std::string& why) {
    return Outcome{{}, {}, "Odpověď služby EET nelze použít: " + why};
}

std::string httpStatusText(long status) {
    return status == 200 ? std::string() : " (HTTP " + std::to_string(status) + ")";
}

} // namespace

Outcome readAnswer(std::string_view body, long httpStatus, std::string_view uuid, std::string_view bkp) {
    std::string parseError;
    const XmlDoc doc = parseXml(body, parseError);
    if (!doc) {
        if (httpStatus != 200)
            return Outcome{{}, {}, "Služba EET odpověděla chybou HTTP " + std::to_string(httpStatus)};
        return unusable("není to XML (" + parseError + ")");
    }
    xmlNodePtr root = xmlDocGetRootElement(doc.get());
    if (!isElement(root, ns::soap, "Envelope"))
        return unusable("chybí obálka SOAP" + httpStatusText(httpStatus));
    xmlNodePtr soapBody = childElement(root, ns::soap, "Body");
    if (xmlNodePtr fault = childElement(soapBody, ns::soap, "Fault")) {
        // SOAP 1.1 keeps faultcode and faultstring without namespace.
        std::string code, text;
        for (xmlNodePtr n = fault->children; n; n = n->next) {
            if (n->type == XML_ELEMENT_NODE && xmlStrEqual(n->name, BAD_CAST "faultcode"))
                code = trimmed(textContent(n));
            if (n->type == XML_ELEMENT_NODE && xmlStrEqual(n->name, BAD_CAST "faultstring"))
                text = trimmed(textContent(n));
        }
        return Outcome{{}, {}, "Služba EET zprávu odmítla (chyba SOAP " + code + "): " + text};
    }
    xmlNodePtr odpoved = childElement(soapBody, ns::eet, "Odpoved");
    if (!odpoved)
        return unusable("chybí prvek Odpoved" + httpStatusText(httpStatus));
    xmlNodePtr header = childElement(odpoved, ns::eet, "Hlavicka");
    if (!header)
        return unusable("chybí hlavička odpovědi");
    const std::string answerUuid = attribute(header, "uuid_zpravy");
    if (!uuid.empty() && !answerUuid.empty() && !equalIgnoringCase(answerUuid, uuid))
        return unusable("týká se jiné zprávy (" + answerUuid + ")");
    const std::string answerBkp(trimmed(attribute(header, "bkp")));
    if (!bkp.empty() && !answerBkp.empty() && !equalIgnoringCase(answerBkp, bkp))
        return unusable("týká se jiné tržby (BKP " + answerBkp + ")");

    Outcome outcome;
    if (xmlNodePtr confirmation = childElement(odpoved, ns::eet, "Potvrzeni")) {
        const std::string fik = attribute(confirmation, "fik");
        if (!isFik(fik))
            return unusable("FIK „" + fik + "“ nemá předepsaný tvar");
        outcome.fik = fik;
        outcome.accepted = attribute(header, "dat_prij");
    } else if (xmlNodePtr refusal = childElement(odpoved, ns::eet, "Chyba")) {
        const std::string code(trimmed(attribute(refusal, "kod")));
        if (!isCode(code))
            return unusable("chyba bez kódu");
        outcome.error = code + ": " + std::string(trimmed(textContent(refusal)));
        if (code == "0")
            outcome.error += " (ověřovací režim: tržba nebyla zaevidována a FIK se nepřiděluje)";
    } else {
        return unusable("chybí potvrzení i chyba");
    }
    for (xmlNodePtr n = odpoved->children; n; n = n->next) {
        if (!isElement(n, ns::eet, "Varovani"))
            continue;
        if (!outcome.error.empty())
            outcome.error += "; ";
        outcome.error += "varování " + std::string(trimmed(attribute(n, "kod_varov"))) + ": " +
                         std::string(trimmed(textContent(n)));
    }
    return outcome;
}

} // namespace eetdll
