#pragma once
// The one way the system parses XML from outside (settings files, templates,
// audit trails of received projects): no DTD is loaded, every external
// entity fails the parse, entity expansion is limited, and any error stops
// the parse instead of keeping what was read so far.
#include <memory>

#include <xercesc/util/XercesDefs.hpp>

XERCES_CPP_NAMESPACE_BEGIN
class XercesDOMParser;
XERCES_CPP_NAMESPACE_END

// Starts the XML library once per process (ended again at exit). Throws
// Exception when the library cannot start.
void EnsureXMLLibrary();

class SafeXMLParser {
public:
  SafeXMLParser();
  ~SafeXMLParser();
  SafeXMLParser(const SafeXMLParser&) = delete;
  SafeXMLParser& operator=(const SafeXMLParser&) = delete;

  // The parser, set up as above. Parse errors reach the caller as the
  // library's SAXException, XMLException or DOMException.
  XERCES_CPP_NAMESPACE::XercesDOMParser& Get();

private:
  struct Parts;
  std::unique_ptr<Parts> m_parts;
};
