#pragma once
// libxml2 for the message and the answer: parsing without network or
// entity expansion, finding elements, and the exclusive canonical form the
// XML signature is computed over.
#include <memory>
#include <string>
#include <string_view>

#include <libxml/tree.h>

namespace eetdll {

struct DocFree {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using XmlDoc = std::unique_ptr<xmlDoc, DocFree>;

// Null when the text is not well-formed; `error` then holds the parser's
// message.
XmlDoc parseXml(std::string_view text, std::string& error);

// The first element with this namespace and local name at or below `from`,
// in document order.
xmlNodePtr findElement(xmlNodePtr from, const char* ns, const char* name);
// The first child element with this namespace and local name.
xmlNodePtr childElement(xmlNodePtr parent, const char* ns, const char* name);
bool isElement(xmlNodePtr node, const char* ns, const char* name);
// An attribute without namespace; empty when missing.
std::string attribute(xmlNodePtr element, const char* name);
std::string textContent(xmlNodePtr node);

// Exclusive XML canonicalisation 1.0 without comments of the element and
// everything below it, as a signature's reference with the transform
// xml-exc-c14n takes a node of a larger document. Throws on failure.
std::string exclusiveCanonical(xmlNodePtr element);

// The text with &, <, > and " escaped for an attribute or element content.
std::string escaped(std::string_view text);

namespace ns {
inline constexpr const char* soap = "http://schemas.xmlsoap.org/soap/envelope/";
inline constexpr const char* wsse =
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd";
inline constexpr const char* wsu =
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd";
inline constexpr const char* ds = "http://www.w3.org/2000/09/xmldsig#";
inline constexpr const char* eet = "http://fs.mfcr.cz/eet/schema/v3";
} // namespace ns

} // namespace eetdll
