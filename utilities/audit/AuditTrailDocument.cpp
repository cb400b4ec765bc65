/*
 * Builds, reads, writes and signs the XML document that holds the sessions of an audit trail. The
 * document comes either from CreateNew and is then owned directly, or from Parse and is then owned
 * by the parser; GetDocument picks the one in use, and writing and session lookup go through it.
 * The open session is a bare pointer into that document, so CreateNew and Parse both drop it
 * first. Checking runs from GetClosedSessions through ComputeSignature to a comparison with the
 * stored "CheckSum".
 */
#include "utilities/audit/AuditTrailDocument.h"

#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <ostream>
#include <utility>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/SAXException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLString.hpp>

#include "utilities/config/SafeXMLParser.h"
#include "utilities/config/WriteXMLFile.h"
#include "utilities/config/XMLSection.h"
#include "utilities/config/XMLText.h"
#include "utilities/datetime/OvTime.h"

using namespace xercesc;

namespace {

// Running state of one signature. The key changes after every character, so the same character
// adds a different amount at each position. With the default constants "AA" starts at key 0x7A31:
// 0x7A ^ 0x41 adds 59 and the key becomes 0x31A3, then 0x31 ^ 0x41 adds 112, for a sum of 171 or
// "ab" in hex.
struct SignatureState {
  std::uint16_t key;
  std::uint16_t multiplier;
  std::uint16_t addend;
  std::uint32_t sum;

  void Feed(const XMLCh* text) {
    if (!text) return;
    for (; *text; ++text) {
      const std::uint8_t b = static_cast<std::uint8_t>((key >> 8) ^ (*text & 0xFF));
      sum += b;
      // Unsigned 32-bit arithmetic wraps modulo a multiple of 65536, so the
      // low 16 bits are those of the exact result.
      key = static_cast<std::uint16_t>((static_cast<std::uint32_t>(key) + b) * multiplier + addend);
    }
  }
};

// The values of an element's attributes in ascending order of their names,
// compared code unit by code unit, whatever order the document keeps.
void FeedAttributes(const DOMElement* element, SignatureState& state) {
  const DOMNamedNodeMap* attributes = element->getAttributes();
  if (!attributes) return;
  std::vector<const DOMNode*> sorted;
  const XMLSize_t count = attributes->getLength();
  sorted.reserve(count);
  for (XMLSize_t i = 0; i < count; ++i) sorted.push_back(attributes->item(i));
  // XML gives attribute order no meaning, so a document may list them differently once it is
  // written and read again; without the sort an unchanged session could fail its check.
  std::sort(sorted.begin(), sorted.end(), [](const DOMNode* a, const DOMNode* b) {
    return XMLString::compareString(a->getNodeName(), b->getNodeName()) < 0;
  });
  for (const DOMNode* attribute : sorted) state.Feed(attribute->getNodeValue());
}

}  // namespace

AuditTrailDocument::AuditTrailDocument() : m_created(nullptr), m_openSession(nullptr) {
  // Xerces must be initialised before the first DOM call, which CreateNew makes.
  EnsureXMLLibrary();
  CreateNew();
}

AuditTrailDocument::~AuditTrailDocument() {
  // Only a document built here is released by hand; one that was read goes with m_parser.
  if (m_created) m_created->release();
}

void AuditTrailDocument::CreateNew() {
  // The open session lies inside the document about to be freed, so the pointer must not outlive
  // it.
  m_openSession = nullptr;
  m_parser.reset();
  if (m_created) {
    m_created->release();
    m_created = nullptr;
  }
  static const XMLCh kCore[] = u"Core";
  DOMImplementation* implementation = DOMImplementationRegistry::getDOMImplementation(kCore);
  // Without an implementation m_created stays null; GetRoot then returns null and Write returns
  // false.
  if (!implementation) return;
  try {
    m_created = implementation->createDocument(XMLPlatformUtils::fgMemoryManager);
    m_created->appendChild(m_created->createProcessingInstruction(
        u"xml-stylesheet", u"type='text/xsl' href='audit_trail.xsl'"));
    DOMElement* root = m_created->createElement(u"AuditTrail");
    root->setAttribute(u"Version", u"1.0");
    m_created->appendChild(root);
  } catch (const DOMException&) {
    // An incomplete document records nothing; the trail goes on without.
  }
}

// From the first call on the parser owns the document, and later calls reuse that parser. When
// parsing throws, m_parser stays set and WasRead is true although nothing usable may have been
// read; CreateNew returns the holder to a known state.
void AuditTrailDocument::Parse(const InputSource& source) {
  m_openSession = nullptr;
  if (!m_parser) {
    // The trail is walked without recursion: a received trail of any depth
    // is read, and its sessions are checked as they are.
    m_parser.reset(new SafeXMLParser(SafeXMLParser::NoDepthLimit));
    if (m_created) {
      m_created->release();
      m_created = nullptr;
    }
  }
  m_parser->Get().parse(source);
}

bool AuditTrailDocument::WasRead() const { return m_parser != nullptr; }

DOMDocument* AuditTrailDocument::GetDocument() const {
  // At most one of the two exists: Parse releases m_created once it has a parser, and CreateNew
  // drops the parser before it builds.
  return m_parser ? m_parser->Get().getDocument() : m_created;
}

DOMElement* AuditTrailDocument::GetRoot() const {
  DOMDocument* document = GetDocument();
  return document ? document->getDocumentElement() : nullptr;
}

bool AuditTrailDocument::Write(std::ostream& stream) const {
  DOMDocument* document = GetDocument();
  if (!document || !stream.good()) return false;
  const bool written = WriteXMLFile(stream, document, false);
  // Buffered bytes may fail only when they are pushed out, so the stream is flushed before its
  // state decides the result.
  stream.flush();
  return written && stream.good();
}

// Children of any node type are returned, so a stray text or comment directly under the root
// counts as a session and fails the check for lack of a "CheckSum". The pointers belong to the
// document and end with it.
std::vector<DOMNode*> AuditTrailDocument::GetClosedSessions() const {
  std::vector<DOMNode*> sessions;
  const DOMElement* root = GetRoot();
  if (!root) return sessions;
  for (DOMNode* child = root->getFirstChild(); child; child = child->getNextSibling())
    if (child != m_openSession) sessions.push_back(child);
  return sessions;
}

int AuditTrailDocument::CountFailedSessions() const {
  const std::vector<DOMNode*> sessions = GetClosedSessions();
  // Fetched once, so that all sessions are checked under the same key even if it is replaced
  // meanwhile.
  const AuditTrailSignatureKey key = AuditTrailSignatureKey::GetCurrent();
  int failed = 0;
  for (auto it = sessions.rbegin(); it != sessions.rend(); ++it) {
    // The signature has to be the very last child; a node appended after it makes the session
    // fail.
    const DOMNode* last = (*it)->getLastChild();
    if (!last || !IsElementNamed(last, "CheckSum")) {
      ++failed;
      continue;
    }
    // Compared in full: a stored text differing in any code unit fails.
    const CString stored = TextOf(last);
    if (stored.IsEmpty() || stored != ComputeSignature(*it, key)) ++failed;
  }
  return failed;
}

CString AuditTrailDocument::ComputeSignature(const DOMNode* session) {
  return ComputeSignature(session, AuditTrailSignatureKey::GetCurrent());
}

// Visits the session in document order, feeding the attribute values of an element before its
// content. The result is lower-case hex without leading zeros, "0" when there is nothing to feed.
CString AuditTrailDocument::ComputeSignature(const DOMNode* session, const AuditTrailSignatureKey& key) {
  if (!session) return CString();
  SignatureState state{key.key, key.multiplier, key.addend, 0};
  // Walked without recursion: a received trail may nest elements deeper
  // than the stack would allow.
  const DOMNode* node = session;
  while (node) {
    bool descend = true;
    switch (node->getNodeType()) {
      case DOMNode::ELEMENT_NODE:
        // The stored signature is left out with all its content, so the result is the same before
        // and after it is added to the session.
        if (IsElementNamed(node, "CheckSum")) {
          descend = false;
        } else {
          FeedAttributes(static_cast<const DOMElement*>(node), state);
        }
        break;
      case DOMNode::TEXT_NODE:
      case DOMNode::CDATA_SECTION_NODE:
        // A character section is text as well: its content is signed like
        // any other, so none can be slipped into a signed session.
        state.Feed(node->getNodeValue());
        break;
      default:
        break;
    }
    if (descend && node->getFirstChild()) {
      node = node->getFirstChild();
      continue;
    }
    while (node != session && !node->getNextSibling()) node = node->getParentNode();
    // Having climbed back to the session, the walk is complete; going on would enter the next
    // session.
    if (node == session) break;
    node = node->getNextSibling();
  }
  CString text;
  text.Format("%x", static_cast<unsigned int>(state.sum));
  return text;
}

CString AuditTrailDocument::FormatDate(std::int64_t seconds) {
  struct tm fields {};
  if (!ovlocaltime_r(&seconds, &fields)) return CString();
  char stamp[64];
  if (std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &fields) == 0) return CString();
  // The zone's standard offset, east positive; daylight saving is left out.
  tzset();
  // Adding zero turns the negated zero of UTC into a plain zero ("+0").
  const double hours = -static_cast<double>(timezone) / 3600.0 + 0.0;
  CString text;
  text.Format("%s (UTC%+g)", stamp, hours);
  return text;
}

// Keeps the low 32 bits and prints them as a signed number: 2147483647 stays as it is, 2147483648
// becomes "-2147483648".
CString AuditTrailDocument::FormatUTC(std::int64_t seconds) {
  CString text;
  text.Format("%i", static_cast<int>(static_cast<std::int32_t>(static_cast<std::uint32_t>(seconds))));
  return text;
}

std::int64_t AuditTrailDocument::Now() { return static_cast<std::int64_t>(std::time(nullptr)); }

void AuditTrailDocument::SetAttribute(DOMElement* element, const char* name, const char* value) {
  // A null value is stored as an empty attribute, while name must not be null.
  element->setAttribute(TranscodedText(name), TranscodedText(value ? value : ""));
}

// Both attributes come from one count of seconds, so they cannot name different instants.
void AuditTrailDocument::SetTimeAttributes(DOMElement* element, std::int64_t seconds) {
  SetAttribute(element, "Date", FormatDate(seconds));
  SetAttribute(element, "UTC", FormatUTC(seconds));
}

bool AuditTrailDocument::IsElementNamed(const DOMNode* node, const char* name) {
  return node && node->getNodeType() == DOMNode::ELEMENT_NODE && XMLEqualsNoCase(node->getNodeName(), name);
}

DOMElement* AuditTrailDocument::FindChild(const DOMNode* parent, const char* name) {
  if (!parent) return nullptr;
  for (DOMNode* child = parent->getFirstChild(); child; child = child->getNextSibling())
    if (IsElementNamed(child, name)) return static_cast<DOMElement*>(child);
  return nullptr;
}

CString AuditTrailDocument::TextOf(const DOMNode* node) {
  CString text;
  if (!node) return text;
  // One text may be split over several neighbouring nodes, so all of them are joined; text inside
  // nested elements is not included.
  for (const DOMNode* child = node->getFirstChild(); child; child = child->getNextSibling())
    if (child->getNodeType() == DOMNode::TEXT_NODE || child->getNodeType() == DOMNode::CDATA_SECTION_NODE)
      text += XMLToCString(child->getNodeValue());
  return text;
}
