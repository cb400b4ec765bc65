#include "utilities/config/SafeXMLParser.h"

#include <cstdlib>
#include <mutex>

#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/ErrorHandler.hpp>
#include <xercesc/sax/SAXException.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLEntityResolver.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLResourceIdentifier.hpp>
#include <xercesc/framework/XMLAttr.hpp>
#include <xercesc/validators/DTD/DTDEntityDecl.hpp>

#include "utilities/Exception.h"
#include "utilities/config/XMLText.h"

using namespace xercesc;

namespace {

// Entities of a document may expand to at most this many further entity
// references; a nested expansion bomb fails the parse instead.
const XMLSize_t kEntityExpansionLimit = 10000;

std::once_flag gLibraryOnce;

void TerminateAtExit() { XMLPlatformUtils::Terminate(); }

// External entities and DTDs of outside documents are never fetched: each
// reference fails the parse, so no file or URL is read on a document's behalf.
class RefuseExternalEntities : public XMLEntityResolver {
public:
  InputSource* resolveEntity(XMLResourceIdentifier*) override {
    throw SAXException(u"External entities are not allowed");
  }
};

// The parser goes on after errors unless told otherwise; a text that breaks
// the rules of XML is refused as a whole.
class StopOnErrors : public ErrorHandler {
public:
  void warning(const SAXParseException&) override {}
  void error(const SAXParseException& e) override { throw e; }
  void fatalError(const SAXParseException& e) override { throw e; }
  void resetErrors() override {}
};

// The DOM parser with the limits checked as the scanner reports elements and
// declarations: the scanner stops at the first one exceeded.
class LimitedDOMParser : public XercesDOMParser {
public:
  explicit LimitedDOMParser(unsigned maxDepth)
      : XercesDOMParser(nullptr, XMLPlatformUtils::fgMemoryManager, nullptr), m_maxDepth(maxDepth) {}

  void startDocument() override {
    m_depth = 0;
    m_entityText = 0;
    XercesDOMParser::startDocument();
  }

  void startElement(const XMLElementDecl& decl, const unsigned int urlId, const XMLCh* const prefix,
                    const RefVectorOf<XMLAttr>& attributes, const XMLSize_t count, const bool isEmpty,
                    const bool isRoot) override {
    const unsigned depth = m_depth + 1;
    if (m_maxDepth != SafeXMLParser::NoDepthLimit && depth > m_maxDepth)
      throw SAXException(u"The document nests its elements too deeply");
    if (!isEmpty) m_depth = depth;
    for (XMLSize_t i = 0; i < count; ++i)
      if (XMLString::stringLen(attributes.elementAt(i)->getValue()) > SafeXMLParser::MaxValueLength)
        throw SAXException(u"A value of the document is too long");
    XercesDOMParser::startElement(decl, urlId, prefix, attributes, count, isEmpty, isRoot);
  }

  void endElement(const XMLElementDecl& decl, const unsigned int urlId, const bool isRoot,
                  const XMLCh* const prefix) override {
    if (m_depth > 0) --m_depth;
    XercesDOMParser::endElement(decl, urlId, isRoot, prefix);
  }

  void entityDecl(const DTDEntityDecl& decl, const bool isPEDecl, const bool isIgnored) override {
    if (const XMLCh* value = decl.getValue()) m_entityText += XMLString::stringLen(value);
    if (m_entityText > SafeXMLParser::MaxEntityText)
      throw SAXException(u"The document declares too much entity text");
    XercesDOMParser::entityDecl(decl, isPEDecl, isIgnored);
  }

private:
  unsigned m_maxDepth;
  unsigned m_depth = 0;
  XMLSize_t m_entityText = 0;
};

}  // namespace

void EnsureXMLLibrary() {
  std::call_once(gLibraryOnce, [] {
    try {
      XMLPlatformUtils::Initialize();
    } catch (const XMLException& e) {
      throw Exception(CString("The XML library could not be initialised\nMessage: ") + XMLToCString(e.getMessage()));
    }
    std::atexit(TerminateAtExit);
  });
}

struct SafeXMLParser::Parts {
  // Declared before the parser so that they outlive it.
  SecurityManager security;
  RefuseExternalEntities resolver;
  StopOnErrors errors;
  LimitedDOMParser parser;

  explicit Parts(unsigned maxDepth) : parser(maxDepth) {
    security.setEntityExpansionLimit(kEntityExpansionLimit);
    parser.setValidationScheme(XercesDOMParser::Val_Never);
    parser.setDoNamespaces(false);
    parser.setLoadExternalDTD(false);
    parser.setDisableDefaultEntityResolution(true);
    parser.setXMLEntityResolver(&resolver);
    parser.setErrorHandler(&errors);
    parser.setSecurityManager(&security);
    parser.setCreateEntityReferenceNodes(false);
  }
};

SafeXMLParser::SafeXMLParser(unsigned maxDepth) {
  EnsureXMLLibrary();
  m_parts = std::make_unique<Parts>(maxDepth);
}

SafeXMLParser::~SafeXMLParser() = default;

XercesDOMParser& SafeXMLParser::Get() { return m_parts->parser; }
