/*
 * Turns the HTTP body and status of one sending into an Outcome, and takes a FIK only after the
 * body passes every check in a fixed order. A SOAP fault is reported first, then a non-200 status.
 * After that come the envelope, the single Odpoved in the SOAP body, the order of its children,
 * and the uuid and bkp in its Hlavicka. Only after all of these can a Potvrzeni give a FIK or a
 * Chyba give a coded refusal; any Varovani are then appended to the error text. Every
 * unusable-answer message is built with one common worded prefix, so such texts never start with a
 * refusal code.
 */
#include "eet/eetdll/Answer.h"

#include "eet/eetdll/Text.h"
#include "eet/eetdll/Xml.h"

#include <cctype>
#include <vector>

namespace eetdll {

namespace {

// The schema's FikType: a UUID of version 4 and two more hex digits.
bool isFik(const std::string& fik) {
    // The length is 39: a 36-character UUID, a dash at index 36, and two hex digits at indices 37
    // and 38.
    if (fik.size() != 39)
        return false;
    for (std::size_t i = 0; i < fik.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23 || i == 36;
        if (dash ? fik[i] != '-' : !std::isxdigit(static_cast<unsigned char>(fik[i])))
            return false;
    }
    // Index 14 is the UUID version digit and index 19 its variant digit, the same places newUuid
    // fixes to 4 and to one of 8, 9, a or b.
    return fik[14] == '4' && std::string_view("89abAB").find(fik[19]) != std::string_view::npos;
}

bool isCode(const std::string& code) {
    // The code is an optional leading minus followed by one to three digits: "0", "4" and "-12"
    // pass, while "", "-" and "1234" fail. A lone "-" leaves i at 0 and then fails the digit test.
    std::size_t i = code.size() > 1 && code[0] == '-' ? 1 : 0;
    if (i == code.size() || code.size() - i > 3)
        return false;
    for (; i < code.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(code[i])))
            return false;
    }
    return true;
}

// Every such text begins with the same words and never with digits, which keeps it apart from a
// refusal, as Answer.h requires.
Outcome unusable(const std::string& why) {
    return Outcome{{}, {}, "Odpověď služby EET nelze použít: " + why};
}

// The element children of `parent`, in order.
std::vector<xmlNodePtr> elementChildren(xmlNodePtr parent) {
    std::vector<xmlNodePtr> out;
    for (xmlNodePtr n = parent ? parent->children : nullptr; n; n = n->next) {
        if (n->type == XML_ELEMENT_NODE)
            out.push_back(n);
    }
    return out;
}

} // namespace

Outcome readAnswer(std::string_view body, long httpStatus, std::string_view uuid, std::string_view bkp) {
    std::string parseError;
    const XmlDoc doc = parseXml(body, parseError);
    xmlNodePtr root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    xmlNodePtr soapBody =
        isElement(root, ns::soap, "Envelope") ? childElement(root, ns::soap, "Body") : nullptr;
    // This is checked before the HTTP status, so a fault sent with any status is reported by its
    // faultcode and faultstring rather than by the status alone.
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
    // Whatever else an HTTP error carries, even a FIK, registers nothing.
    if (httpStatus != 200)
        return Outcome{{}, {}, "Služba EET odpověděla chybou HTTP " + std::to_string(httpStatus)};
    if (!doc)
        return unusable("není to XML (" + parseError + ")");
    if (!soapBody)
        return unusable("chybí obálka SOAP");
    // Only element children count, so whitespace and comments around Odpoved are ignored; Odpoved
    // must be the first and only element.
    const std::vector<xmlNodePtr> bodyElements = elementChildren(soapBody);
    xmlNodePtr odpoved = bodyElements.empty() ? nullptr : bodyElements.front();
    if (!isElement(odpoved, ns::eet, "Odpoved"))
        return unusable("chybí prvek Odpoved");
    if (bodyElements.size() > 1)
        return unusable("tělo SOAP obsahuje víc než prvek Odpoved");

    // Hlavicka, then Potvrzeni or Chyba, then Varovani.
    xmlNodePtr header = nullptr, confirmation = nullptr, refusal = nullptr;
    bool warnings = false, confirmationAndRefusal = false, outOfShape = false;
    // Each branch admits an element only where the schema order allows it: Hlavicka before
    // anything else, at most one Potvrzeni and one Chyba before any Varovani, and Varovani only
    // after one of those two. A second Hlavicka or Potvrzeni, a Potvrzeni after a Varovani, or any
    // unknown element sets outOfShape.
    for (xmlNodePtr n : elementChildren(odpoved)) {
        if (isElement(n, ns::eet, "Hlavicka") && !header && !confirmation && !refusal && !warnings) {
            header = n;
        } else if (isElement(n, ns::eet, "Potvrzeni") && !confirmation && !warnings) {
            // This notes a Potvrzeni that follows an earlier Chyba; the reverse order is caught in
            // the Chyba branch.
            confirmationAndRefusal = confirmationAndRefusal || refusal;
            confirmation = n;
        } else if (isElement(n, ns::eet, "Chyba") && !refusal && !warnings) {
            confirmationAndRefusal = confirmationAndRefusal || confirmation;
            refusal = n;
        } else if (isElement(n, ns::eet, "Varovani") && (confirmation || refusal)) {
            warnings = true;
        } else {
            outOfShape = true;
        }
    }
    // This is checked before outOfShape, so a body holding both gets the more telling message.
    if (confirmationAndRefusal)
        return unusable("obsahuje potvrzení i chybu zároveň");
    if (outOfShape)
        return unusable("prvek Odpoved nemá tvar podle schématu EET");
    if (!header)
        return unusable("chybí hlavička odpovědi");
    const std::string answerUuid(trimmed(attribute(header, "uuid_zpravy")));
    // A missing uuid_zpravy or bkp does not reject a refusal here; only a confirmation must carry
    // both, as checked below. The comparison ignores case.
    if (!answerUuid.empty() && !equalIgnoringCase(answerUuid, uuid))
        return unusable("týká se jiné zprávy (" + answerUuid + ")");
    const std::string answerBkp(trimmed(attribute(header, "bkp")));
    if (!answerBkp.empty() && !equalIgnoringCase(answerBkp, bkp))
        return unusable("týká se jiné tržby (BKP " + answerBkp + ")");

    Outcome outcome;
    if (confirmation) {
        // A confirmation counts only when it names the message and the sale.
        if (answerUuid.empty())
            return unusable("hlavička potvrzení nemá uuid_zpravy");
        if (answerBkp.empty())
            return unusable("hlavička potvrzení nemá bkp");
        const std::string fik = attribute(confirmation, "fik");
        if (!isFik(fik))
            return unusable("FIK „" + fik + "“ nemá předepsaný tvar");
        outcome.fik = fik;
        outcome.accepted = attribute(header, "dat_prij");
    } else if (refusal) {
        const std::string code(trimmed(attribute(refusal, "kod")));
        // A Chyba without a well-formed kod cannot be reported as "<kod>: <text>", so it becomes
        // an unusable answer instead.
        if (!isCode(code))
            return unusable("chyba bez kódu");
        outcome.error = code + ": " + std::string(trimmed(textContent(refusal)));
        // Code 0 answers a message sent with overeni set, and the appended note says so.
        if (code == "0")
            outcome.error += " (ověřovací režim: tržba nebyla zaevidována a FIK se nepřiděluje)";
    } else {
        return unusable("chybí potvrzení i chyba");
    }
    // This walks the children a second time, because the first pass only noted that warnings
    // exist; each warning is appended after "; " when the text already holds something.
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
