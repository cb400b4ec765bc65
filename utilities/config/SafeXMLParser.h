#pragma once
// The one way the system parses XML from outside (settings files, templates,
// audit trails of received projects): no DTD is loaded, every external
// entity fails the parse, entity expansion is limited, and any error stops
// the parse instead of keeping what was read so far. Documents beyond limits
// that no real settings file or XML text of the system comes near (element
// depth, declared entity text, one value's length) are refused while they
// are read, before they cost time or memory.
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
  static constexpr unsigned MaxDepth = 1000;
  // For documents whose readers walk them without recursion (the audit
  // trail) and must see how deep a received one goes.
  static constexpr unsigned NoDepthLimit = 0;
  // All internal entities of a document together; with the limit on the
  // number of expansions this bounds what entities can expand to.
  static constexpr unsigned long MaxEntityText = 1024;
  static constexpr unsigned long MaxValueLength = 64ul * 1024 * 1024;

  // Elements nested deeper than maxDepth fail the parse (NoDepthLimit: any
  // depth is read).
  explicit SafeXMLParser(unsigned maxDepth = MaxDepth);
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
