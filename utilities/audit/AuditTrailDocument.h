#pragma once
// The stored form of a project's audit trail: an XML document of sessions,
// each with its user record, its events and a signature that makes later
// changes to the session detectable. This holder keeps the parser (once a
// document has been read), the document and the session open in memory.
// Only the trail and its tests include this header: it names DOM types.
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

#include <xercesc/util/XercesDefs.hpp>

#include "platform/classlib/CString.h"
#include "utilities/audit/AuditTrailSignatureKey.h"

XERCES_CPP_NAMESPACE_BEGIN
class DOMDocument;
class DOMElement;
class DOMNode;
class InputSource;
class XercesDOMParser;
XERCES_CPP_NAMESPACE_END

class SafeXMLParser;

class AuditTrailDocument {
public:
  // Starts with a new document (see CreateNew).
  AuditTrailDocument();
  AuditTrailDocument(const AuditTrailDocument&) = delete;
  AuditTrailDocument& operator=(const AuditTrailDocument&) = delete;
  ~AuditTrailDocument();

  // Releases the held document (and the parser with the document it read)
  // and builds a new one: the stylesheet instruction and the root
  // "AuditTrail" with "Version" "1.0", no sessions. No session is open.
  void CreateNew();

  // Replaces the held document by the one read from source. Outside bytes:
  // no DTD or external entity is fetched and entity expansion is bounded.
  // Errors of the XML library propagate (XMLException, SAXException,
  // DOMException, OutOfMemoryException). No session is open afterwards.
  void Parse(const xercesc::InputSource& source);

  // Whether the held document was read by the parser.
  bool WasRead() const;
  xercesc::DOMDocument* GetDocument() const;
  // The document's root element, or null.
  xercesc::DOMElement* GetRoot() const;
  xercesc::DOMElement* GetOpenSession() const { return m_openSession; }
  void SetOpenSession(xercesc::DOMElement* session) { m_openSession = session; }

  // The whole document without pretty printing; false when the writer or
  // the stream failed.
  bool Write(std::ostream& stream) const;

  // The root's children except the open session, oldest first.
  std::vector<xercesc::DOMNode*> GetClosedSessions() const;
  // The number of closed sessions whose stored signature is missing or
  // differs from the one computed from their content.
  int CountFailedSessions() const;

  // The signature of one session, with the process's current key or the
  // given one; the empty text for a null session.
  static CString ComputeSignature(const xercesc::DOMNode* session);
  static CString ComputeSignature(const xercesc::DOMNode* session, const AuditTrailSignatureKey& key);

  // Value formats of the "Date" and "UTC" attributes for a count of seconds
  // since 1970-01-01 00:00:00 UTC.
  static CString FormatDate(std::int64_t seconds);
  static CString FormatUTC(std::int64_t seconds);
  static std::int64_t Now();

  // Small DOM helpers shared with the trail. Names are plain ASCII.
  static void SetAttribute(xercesc::DOMElement* element, const char* name, const char* value);
  // Sets "Date" and "UTC" of the given instant.
  static void SetTimeAttributes(xercesc::DOMElement* element, std::int64_t seconds);
  // Whether node is an element named name, compared without regard to case.
  static bool IsElementNamed(const xercesc::DOMNode* node, const char* name);
  // The first child element of parent named name (case ignored), or null.
  static xercesc::DOMElement* FindChild(const xercesc::DOMNode* parent, const char* name);
  // The concatenated text of node's own text children.
  static CString TextOf(const xercesc::DOMNode* node);

private:
  std::unique_ptr<SafeXMLParser> m_parser;
  xercesc::DOMDocument* m_created;  // a document built here, released here
  xercesc::DOMElement* m_openSession;
};
