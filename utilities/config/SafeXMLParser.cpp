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
  XercesDOMParser parser;

  Parts() : parser(nullptr, XMLPlatformUtils::fgMemoryManager, nullptr) {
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

SafeXMLParser::SafeXMLParser() {
  EnsureXMLLibrary();
  m_parts = std::make_unique<Parts>();
}

SafeXMLParser::~SafeXMLParser() = default;

XercesDOMParser& SafeXMLParser::Get() { return m_parts->parser; }
