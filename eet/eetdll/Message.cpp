/*
 * Builds the signed SOAP message for one sale from SaleData. checkIdentity checks the taxpayer,
 * premises, register and bill number before anything is signed. controlCodes signs the PKP input
 * with the taxpayer's key and derives the BKP from that signature, and trzbaXml writes the Trzba
 * element carrying both codes. signedEnvelope places that Trzba in a WS-Security envelope, parses
 * it, and fills in the body digest and the XML signature.
 */
#include "eet/eetdll/Message.h"

#include "eet/eetdll/Xml.h"

#include <cstring>
#include <stdexcept>

namespace eetdll {

namespace {

// An empty string does not count as all digits here.
bool allDigits(const std::string& s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

// The schema's string20 and string25: letters, digits and .,:;/#-_ and space.
bool isShortText(const std::string& s, std::size_t maxLength) {
    if (s.empty() || s.size() > maxLength)
        return false;
    for (const char c : s) {
        const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        std::strchr(".,:;/#-_ ", c) != nullptr;
        // The '\0' test is needed because strchr finds the terminator when asked for '\0', and
        // would otherwise accept it.
        if (!ok || c == '\0')
            return false;
    }
    return true;
}

// Builds ' name="value"' with the value escaped for XML; an empty value is still written.
std::string attr(const char* name, const std::string& value) {
    return std::string(" ") + name + "=\"" + escaped(value) + "\"";
}

// Each id appears twice in the envelope, once as an element's wsu:Id and once in a Reference URI
// after '#', which ties each reference to its element.
constexpr const char* kTokenId = "BinaryToken1";
constexpr const char* kBodyId = "Body1";

} // namespace

// Returns the first problem as a Czech text, or an empty string when all four fields fit.
std::string checkIdentity(const SaleData& sale) {
    // The DIČ must be 10 to 12 characters: "CZ" followed by 8 to 10 digits.
    if (sale.dic.size() < 10 || sale.dic.size() > 12 || sale.dic.compare(0, 2, "CZ") != 0 ||
        !allDigits(sale.dic.substr(2)))
        return "DIČ „" + sale.dic + "“ nemá tvar CZ a 8 až 10 číslic (DIC v eet.ini)";
    // Checking the length before std::stoi keeps the value within int range; "000000" passes the
    // digit test, but stoi gives 0, which is rejected.
    if (!allDigits(sale.idProvoz) || sale.idProvoz.size() > 6 || std::stoi(sale.idProvoz) < 1)
        return "Označení provozovny „" + sale.idProvoz + "“ není číslo 1 až 999999 (IdProvoz v eet.ini)";
    if (!isShortText(sale.idPokl, 20))
        return "Označení pokladny „" + sale.idPokl +
               "“ musí mít 1 až 20 znaků z písmen bez diakritiky, číslic a .,:;/#-_ (IdKasa v eet.ini)";
    if (!isShortText(sale.poradCis, 25))
        return "Číslo účtu „" + sale.poradCis +
               "“ musí mít 1 až 25 znaků z písmen bez diakritiky, číslic a .,:;/#-_";
    return {};
}

// The PKP input joins these fields with '|' in this order and ends with amounts[0].
std::string pkpPlain(const SaleData& sale) {
    return sale.dic + "|" + sale.idProvoz + "|" + sale.idPokl + "|" + sale.poradCis + "|" + sale.saleTime +
           "|" + sale.amounts[0];
}

ControlCodes controlCodes(EVP_PKEY* key, const SaleData& sale) {
    // One signature serves both codes: the PKP is its base64 form and the BKP comes from its SHA-1
    // digest.
    const std::string signature = signSha256(key, pkpPlain(sale));
    const std::string hex = upperHex(sha1(signature));
    ControlCodes codes;
    // A 256-byte RSA 2048 signature gives 4*86 = 344 base64 characters.
    codes.pkp = base64(signature);
    // SHA-1 gives 20 bytes, which are 40 hex digits, split into five groups of eight starting at
    // 0, 8, 16, 24 and 32.
    codes.bkp = hex.substr(0, 8) + "-" + hex.substr(8, 8) + "-" + hex.substr(16, 8) + "-" +
                hex.substr(24, 8) + "-" + hex.substr(32, 8);
    return codes;
}

std::string trzbaXml(const SaleData& sale, const ControlCodes& codes) {
    std::string data = "<Data" + attr("dic_popl", sale.dic) + attr("id_provoz", sale.idProvoz) +
                       attr("id_pokl", sale.idPokl) + attr("porad_cis", sale.poradCis) +
                       attr("dat_trzby", sale.saleTime);
    for (std::size_t i = 0; i < kAmountNames.size(); ++i) {
        // Empty amounts are left out of Data entirely rather than written as empty attributes.
        if (!sale.amounts[i].empty())
            data += attr(kAmountNames[i], sale.amounts[i]);
    }
    // rezim is always written as "0".
    data += attr("rezim", "0") + "/>";
    return std::string("<Trzba xmlns=\"") + ns::eet + "\">" + "<Hlavicka" + attr("uuid_zpravy", sale.uuid) +
           attr("dat_odesl", sale.timeSent) + attr("prvni_zaslani", sale.firstSending ? "true" : "false") +
           attr("overeni", sale.verification ? "true" : "false") + "/>" + data +
           "<KontrolniKody><pkp digest=\"SHA256\" cipher=\"RSA2048\" encoding=\"base64\">" + codes.pkp +
           "</pkp><bkp digest=\"SHA1\" encoding=\"base16\">" + codes.bkp + "</bkp></KontrolniKody></Trzba>";
}

std::string signedEnvelope(const SaleData& sale, const ControlCodes& codes, const Credentials& credentials) {
    // The template with empty DigestValue and SignatureValue; both are
    // computed on the parsed document, as the service will see it.
    const std::string text =
        std::string("<soap:Envelope xmlns:soap=\"") + ns::soap + "\" xmlns:wsu=\"" + ns::wsu +
        "\"><soap:Header><wsse:Security xmlns:wsse=\"" + ns::wsse +
        "\"><wsse:BinarySecurityToken "
        "EncodingType=\"http://docs.oasis-open.org/wss/2004/01/"
        "oasis-200401-wss-soap-message-security-1.0#Base64Binary\" "
        "ValueType=\"http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-x509-token-profile-1.0#X509v3\" "
        "wsu:Id=\"" +
        kTokenId + "\">" + base64(certificateDer(credentials.cert.get())) +
        "</wsse:BinarySecurityToken><ds:Signature xmlns:ds=\"" + ns::ds +
        "\"><ds:SignedInfo>"
        "<ds:CanonicalizationMethod Algorithm=\"http://www.w3.org/2001/10/xml-exc-c14n#\"/>"
        "<ds:SignatureMethod Algorithm=\"http://www.w3.org/2001/04/xmldsig-more#rsa-sha256\"/>"
        "<ds:Reference URI=\"#" +
        kBodyId +
        "\"><ds:Transforms><ds:Transform "
        "Algorithm=\"http://www.w3.org/2001/10/xml-exc-c14n#\"/></ds:Transforms>"
        "<ds:DigestMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\"/>"
        "<ds:DigestValue></ds:DigestValue></ds:Reference></ds:SignedInfo>"
        "<ds:SignatureValue></ds:SignatureValue><ds:KeyInfo><wsse:SecurityTokenReference>"
        "<wsse:Reference URI=\"#" +
        kTokenId +
        "\" "
        "ValueType=\"http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-x509-token-profile-1.0#X509v3\"/"
        ">"
        "</wsse:SecurityTokenReference></ds:KeyInfo></ds:Signature></wsse:Security></soap:Header>"
        "<soap:Body wsu:Id=\"" +
        kBodyId + "\">" + trzbaXml(sale, codes) + "</soap:Body></soap:Envelope>";

    std::string error;
    XmlDoc doc = parseXml(text, error);
    if (!doc)
        throw std::runtime_error("zprávu nelze sestavit: " + error);
    xmlNodePtr root = xmlDocGetRootElement(doc.get());
    xmlNodePtr body = childElement(root, ns::soap, "Body");
    xmlNodePtr signedInfo = findElement(root, ns::ds, "SignedInfo");
    xmlNodePtr digestValue = findElement(signedInfo, ns::ds, "DigestValue");
    xmlNodePtr signatureValue = findElement(root, ns::ds, "SignatureValue");
    // If any of these elements is missing from the parsed template, the function throws instead of
    // going on without them.
    if (!body || !signedInfo || !digestValue || !signatureValue)
        throw std::runtime_error("zprávu nelze sestavit");

    // The body digest must be in DigestValue before SignedInfo is canonicalised and signed,
    // because SignedInfo contains it; swapping the two steps would sign an empty DigestValue.
    const std::string digest = base64(sha256(exclusiveCanonical(body)));
    xmlNodeSetContent(digestValue, BAD_CAST digest.c_str());
    const std::string signature = base64(signSha256(credentials.key.get(), exclusiveCanonical(signedInfo)));
    xmlNodeSetContent(signatureValue, BAD_CAST signature.c_str());

    xmlChar* out = nullptr;
    int length = 0;
    // libxml2 allocates the output buffer, which is copied into a string and then released with
    // xmlFree.
    xmlDocDumpMemoryEnc(doc.get(), &out, &length, "UTF-8");
    if (!out)
        throw std::runtime_error("zprávu nelze zapsat");
    std::string envelope(reinterpret_cast<const char*>(out), static_cast<std::size_t>(length));
    xmlFree(out);
    return envelope;
}

} // namespace eetdll
