/*
 * Wraps libxml2 for building and reading messages: parsing text into an owned document, finding
 * elements by namespace and local name, reading attributes and text, and writing the exclusive
 * canonical form of one element's subtree into a string. The parser is initialised once, before
 * the first parse. The canonical form is gathered through an output buffer whose callback appends
 * to a std::string, and the node set comes from a callback that accepts only the element and its
 * descendants.
 */
#include "eet/eetdll/Xml.h"

#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <climits>
#include <mutex>
#include <stdexcept>

namespace eetdll {

namespace {

void initialiseParser() {
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
}

// The canonicaliser asks for every node of the document (a namespace node
// with its element as `parent`); the subtree of `root` is the node set.
int insideSubtree(void* root, xmlNodePtr node, xmlNodePtr parent) {
    // A namespace node is an xmlNs, not an xmlNode, so its own parent field cannot be walked; its
    // element comes in parent instead.
    xmlNodePtr n = (node == nullptr || node->type == XML_NAMESPACE_DECL) ? parent : node;
    for (; n != nullptr; n = n->parent) {
        if (n == static_cast<xmlNodePtr>(root))
            return 1;
    }
    return 0;
}

int appendOutput(void* context, const char* buffer, int length) {
    static_cast<std::string*>(context)->append(buffer, static_cast<std::size_t>(length));
    // Returning the full length tells libxml2 every byte was taken.
    return length;
}

} // namespace

XmlDoc parseXml(std::string_view text, std::string& error) {
    initialiseParser();
    // xmlReadMemory takes the length as int.
    if (text.size() > INT_MAX) {
        error = "příliš dlouhý text";
        return nullptr;
    }
    // Clearing the last error first makes the message read below belong to this parse.
    xmlResetLastError();
    XmlDoc doc(xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                             XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    // A document without a root element counts as a failure too.
    if (!doc || !xmlDocGetRootElement(doc.get())) {
        const xmlError* e = xmlGetLastError();
        error = e && e->message ? std::string(e->message) : std::string("prázdný dokument");
        while (!error.empty() && (error.back() == '\n' || error.back() == ' '))
            error.pop_back();
        return nullptr;
    }
    return doc;
}

bool isElement(xmlNodePtr node, const char* ns, const char* name) {
    // An element without a namespace never matches.
    return node && node->type == XML_ELEMENT_NODE && xmlStrEqual(node->name, BAD_CAST name) && node->ns &&
           xmlStrEqual(node->ns->href, BAD_CAST ns);
}

xmlNodePtr findElement(xmlNodePtr from, const char* ns, const char* name) {
    if (isElement(from, ns, name))
        return from;
    // Depth-first, the node itself before its children.
    for (xmlNodePtr child = from ? from->children : nullptr; child; child = child->next) {
        if (xmlNodePtr found = findElement(child, ns, name))
            return found;
    }
    return nullptr;
}

xmlNodePtr childElement(xmlNodePtr parent, const char* ns, const char* name) {
    for (xmlNodePtr child = parent ? parent->children : nullptr; child; child = child->next) {
        if (isElement(child, ns, name))
            return child;
    }
    return nullptr;
}

std::string attribute(xmlNodePtr element, const char* name) {
    // xmlGetNoNsProp returns a copy that has to go back through xmlFree.
    xmlChar* value = xmlGetNoNsProp(element, BAD_CAST name);
    if (!value)
        return {};
    std::string out(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return out;
}

std::string textContent(xmlNodePtr node) {
    // The text of all descendants, joined in document order.
    xmlChar* value = xmlNodeGetContent(node);
    if (!value)
        return {};
    std::string out(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return out;
}

std::string exclusiveCanonical(xmlNodePtr element) {
    std::string out;
    xmlOutputBufferPtr buffer = xmlOutputBufferCreateIO(appendOutput, nullptr, &out, nullptr);
    if (!buffer)
        throw std::runtime_error("kanonizace XML selhala");
    const int result =
        xmlC14NExecute(element->doc, insideSubtree, element, XML_C14N_EXCLUSIVE_1_0, nullptr, 0, buffer);
    // Closing flushes what is still buffered into out, so out is complete only after this call.
    xmlOutputBufferClose(buffer);
    if (result < 0)
        throw std::runtime_error("kanonizace XML selhala");
    return out;
}

std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Apostrophes pass through unchanged, so an attribute value escaped here goes between double
    // quotes.
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace eetdll
