/*
 * Presents an XML document as configuration sections: elements are sections, their attributes are
 * keys. Each XMLSection is a cursor, a current node within a SharedXMLDocument that is reference
 * counted among all sections made from it, so a change through one is seen by the others.
 * Constructors parse a source or start an empty document, the section methods move the cursor or
 * add elements, and Flush serialises the tree. A flush to disk goes through a temporary file that
 * is renamed over the old one.
 */
#include "utilities/config/XMLSection.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <random>
#include <vector>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/SAXException.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>

#include "platform/win/HtmlResources.h"
#include "platform/win/Resources.h"
#include "utilities/Exception.h"
#include "utilities/config/SafeXMLParser.h"
#include "utilities/config/WriteXMLFile.h"
#include "utilities/config/XMLInputSource.h"
#include "utilities/config/XMLText.h"
#include "utilities/strings/LanguageString.h"

using namespace xercesc;

namespace {

const unsigned int kResourceNotFound = 61474;
const OvStringResource kXmlStrings[] = {{kResourceNotFound, "The XML resource could not be loaded."}};
const OvStringResourceRegistrar kRegisterXmlStrings(kXmlStrings, sizeof kXmlStrings / sizeof kXmlStrings[0]);

// The "Message: " marker in this text is searched for by CreateXMLSectionFromString, so the two
// have to change together.
[[noreturn]] void ThrowParseError(const XMLCh* message) {
  CString text;
  text.Format("An error occurred during parsing\nMessage: %s", XMLToCString(message).GetString());
  throw Exception(text);
}

// A DOM operation refused by the library (an invalid name, a second root
// element) reaches the caller as the system's exception.
[[noreturn]] void ThrowDOMError(const DOMException& e) {
  CString text;
  text.Format("The XML document refused the change\nMessage: %s", XMLToCString(e.getMessage()).GetString());
  throw Exception(text);
}

// The conversion to a CString is paid for only when the first comparison fails and name holds a
// byte of 0x80 or above.
bool NameMatches(const XMLCh* tag, const char* name) {
  if (XMLEquals(tag, name)) return true;
  // Names beyond ASCII are compared in full rather than never matching, so
  // a section created under such a name is found again.
  for (const char* p = name; p && *p; ++p)
    if (static_cast<unsigned char>(*p) >= 0x80) return XMLToCString(tag) == name;
  return false;
}

// index counts from 1 and only over elements of the wanted name: among children A, B, A, index 2
// for A gives the third child. An index below 1 finds nothing.
DOMElement* FindChild(const DOMNode* parent, const char* name, int index) {
  if (!parent || index < 1) return nullptr;
  const char* wanted = name ? name : "";
  int seen = 0;
  for (DOMNode* child = parent->getFirstChild(); child; child = child->getNextSibling()) {
    if (child->getNodeType() == DOMNode::ELEMENT_NODE && NameMatches(child->getNodeName(), wanted)) {
      if (++seen == index) return static_cast<DOMElement*>(child);
    }
  }
  return nullptr;
}

int CountChildren(const DOMNode* parent, const char* name) {
  if (!parent) return 0;
  const char* wanted = name ? name : "";
  int seen = 0;
  for (DOMNode* child = parent->getFirstChild(); child; child = child->getNextSibling())
    if (child->getNodeType() == DOMNode::ELEMENT_NODE && NameMatches(child->getNodeName(), wanted)) ++seen;
  return seen;
}

// In the DOM a document node has no owner document and returns null for it, so it has to be
// recognised before the general case.
DOMDocument* OwnerDocument(DOMNode* node) {
  if (!node) return nullptr;
  if (node->getNodeType() == DOMNode::DOCUMENT_NODE) return static_cast<DOMDocument*>(node);
  return node->getOwnerDocument();
}

// A DOM node can only be inserted into the document that created it, hence the detour through
// OwnerDocument. With the document node as parent this creates the root element, and a second one
// is refused with an exception.
DOMElement* AppendElement(DOMNode* parent, const char* name) {
  try {
    DOMElement* element = OwnerDocument(parent)->createElement(TranscodedText(name ? name : ""));
    parent->appendChild(element);
    return element;
  } catch (const DOMException& e) {
    ThrowDOMError(e);
  }
}

// The document node gives null here, which is why the key methods report false while a section
// stands above the root element.
DOMElement* AsElement(DOMNode* node) {
  return node && node->getNodeType() == DOMNode::ELEMENT_NODE ? static_cast<DOMElement*>(node) : nullptr;
}

}  // namespace

// The line and column of the last parse that failed on this thread.
struct XMLParsePlace {
  long line = 0;
  long column = 0;
};
// Kept per thread so that a parse elsewhere cannot overwrite it between the failure and its being
// read.
thread_local XMLParsePlace g_lastParsePlace;

struct SharedXMLDocument {
  // Starts at 1 for the section that creates the record. It is a plain int, so sections sharing a
  // document must not be copied or destroyed on several threads at once.
  int count = 1;
  // Either parser or created holds the tree, never both. A parsed tree belongs to its parser,
  // which therefore has to live as long as the document is used.
  std::unique_ptr<SafeXMLParser> parser;
  DOMDocument* created = nullptr;
  CString path;

  ~SharedXMLDocument() {
    if (created) created->release();
  }

  DOMDocument* Document() const { return parser ? parser->Get().getDocument() : created; }

  // The new document has no root element; the first subsection created in it becomes the root.
  void CreateEmpty() {
    static const XMLCh kCore[] = u"Core";
    DOMImplementation* implementation = DOMImplementationRegistry::getDOMImplementation(kCore);
    created = implementation->createDocument(XMLPlatformUtils::fgMemoryManager);
  }

  void Parse(const InputSource& source) {
    parser = std::make_unique<SafeXMLParser>();
    g_lastParsePlace = {};
    try {
      parser->Get().parse(source);
    } catch (const SAXParseException& e) {
      // Where the text stopped making sense, for a caller that names it.
      g_lastParsePlace = {static_cast<long>(e.getLineNumber()), static_cast<long>(e.getColumnNumber())};
      ThrowParseError(e.getMessage());
    } catch (const XMLException& e) {
      ThrowParseError(e.getMessage());
    } catch (const DOMException& e) {
      ThrowParseError(e.getMessage());
    } catch (const SAXException& e) {
      // Not well-formed input: the system's exception, like any other
      // failed parse, so that no parser type leaves the library.
      ThrowParseError(e.getMessage());
    } catch (const OutOfMemoryException&) {
      // This library type does not derive from XMLException, so the handlers above do not catch
      // it.
      ThrowParseError(u"Out of memory");
    } catch (const std::bad_alloc&) {
      ThrowParseError(u"Out of memory");
    }
  }
};

// ---- Construction ---------------------------------------------------------

XMLSection::XMLSection() : m_document(nullptr) {
  EnsureXMLLibrary();
  // A destructor does not run for an object whose constructor throws, so the unique_ptr owns the
  // record until the last statement hands it to m_document. The other constructors that build a
  // record keep the same order.
  std::unique_ptr<SharedXMLDocument> record(new SharedXMLDocument);
  record->CreateEmpty();
  m_current.node = record->Document();
  m_document = record.release();
}

// Reads the file if it can be opened, else starts an empty document. The path is recorded in both
// cases, so a later Flush() can create a file that was not there.
XMLSection::XMLSection(const char* path, bool) : m_document(nullptr) {
  EnsureXMLLibrary();
  std::unique_ptr<SharedXMLDocument> record(new SharedXMLDocument);
  CString native(path);
  native.Replace('\\', '/');
  std::ifstream file(native.GetString(), std::ios::binary);
  if (file.is_open()) {
    IStreamInputSource source(file);
    source.setSystemId(TranscodedText(native.GetString()));
    record->Parse(source);
  } else {
    record->CreateEmpty();
  }
  record->path = native;
  m_current.node = record->Document();
  m_document = record.release();
}

// The stream is read only during construction. No path is recorded, so Flush() without arguments
// throws for such a section.
XMLSection::XMLSection(std::istream& stream, bool) : m_document(nullptr) {
  EnsureXMLLibrary();
  std::unique_ptr<SharedXMLDocument> record(new SharedXMLDocument);
  IStreamInputSource source(stream);
  record->Parse(source);
  m_current.node = record->Document();
  m_document = record.release();
}

XMLSection::XMLSection(XMLInputStream* stream, bool) : m_document(nullptr) {
  EnsureXMLLibrary();
  std::unique_ptr<SharedXMLDocument> record(new SharedXMLDocument);
  XMLInputSource source(stream);
  record->Parse(source);
  m_current.node = record->Document();
  m_document = record.release();
}

XMLSection::XMLSection(unsigned int resourceId, bool) : m_document(nullptr) {
  EnsureXMLLibrary();
  const void* data = nullptr;
  std::size_t size = 0;
  // The size has to fit the unsigned int that MemoryXMLInputStream takes; a larger resource is
  // treated like one that was not found.
  if (!OvFindHtmlResource(resourceId, data, size) || size > 0xFFFFFFFFu)
    throw Exception(CString(LanguageString::Get(kResourceNotFound)));
  std::unique_ptr<SharedXMLDocument> record(new SharedXMLDocument);
  MemoryXMLInputStream bytes(data, static_cast<unsigned int>(size));
  XMLInputSource source(&bytes);
  source.setSystemId(u"IBMXMLParser");
  record->Parse(source);
  m_current.node = record->Document();
  m_document = record.release();
}

// Copies the cursor, not the tree: both sections work on the same document, but each moves on its
// own.
XMLSection::XMLSection(const XMLSection& other)
    : ConfigurationSection(other), m_document(other.m_document), m_current(other.m_current) {
  ++m_document->count;
}

// Used for subsections: node has to belong to document, whose count rises because one more section
// now holds it.
XMLSection::XMLSection(SharedXMLDocument* document, DOMNode* node) : m_document(document) {
  m_current.node = node;
  ++m_document->count;
}

XMLSection& XMLSection::operator=(const XMLSection& other) {
  // Within one document only the cursor changes, which also covers self-assignment. Otherwise the
  // old document is deleted when this was its last section.
  if (m_document != other.m_document) {
    ++other.m_document->count;
    if (--m_document->count == 0) delete m_document;
    m_document = other.m_document;
  }
  m_current = other.m_current;
  return *this;
}

XMLSection::~XMLSection() {
  if (m_document && --m_document->count == 0) delete m_document;
}

XMLSection* XMLSection::CreateXMLSectionFromString(const char* text) { return CreateXMLSectionFromString(text, nullptr); }

// Returns null instead of throwing when the text does not parse, and fills failure if one is
// given. On success failure is left alone and the caller owns the new section.
XMLSection* XMLSection::CreateXMLSectionFromString(const char* text, ParseFailure* failure) {
  StringXMLInputStream stream{CString(text)};
  try {
    return new XMLSection(&stream, true);
  } catch (const Exception& e) {
    if (failure != nullptr) {
      failure->line = g_lastParsePlace.line;
      failure->column = g_lastParsePlace.column;
      // The parser's own words, without the heading of the general message.
      CString message = e.Why();
      const int at = message.Find("Message: ");
      // "Message: " has 9 characters, so Mid(at + 9) begins right behind it: "An error occurred
      // during parsing\nMessage: X" becomes "X".
      failure->message = at >= 0 ? message.Mid(at + 9) : message;
    }
    return nullptr;
  }
}

const char* XMLSection::NordveilXMLExtension() { return "oxl"; }

// Xerces counts its Initialize calls and shuts down at the matching last Terminate, so this start
// adds to the one made by EnsureXMLLibrary. Each call needs exactly one Terminate; an extra one
// would end the library while documents still use it.
void XMLSection::Initialize() {
  try {
    XMLPlatformUtils::Initialize();
  } catch (const XMLException& e) {
    throw Exception(CString("The XML library could not be initialised\nMessage: ") + XMLToCString(e.getMessage()));
  }
}

void XMLSection::Terminate() { XMLPlatformUtils::Terminate(); }

// The pointer leads into this section, so it is valid only while the section lives, and a change
// made through it moves the section.
CurrentNode* XMLSection::GetCurrentSection() const { return &m_current; }

// Only the node is taken over, not the document that owns it, so the node has to come from a
// section of the same document. Null is ignored.
void XMLSection::SetCurrentSection(CurrentNode* node) {
  if (node) m_current.node = node->node;
}

// ---- Sections ---------------------------------------------------------------

ConfigurationSection* XMLSection::Copy() const { return new XMLSection(*this); }

// Moves to the first sibling of that name, or appends one at the end of the parent. From the root
// element a different name would need a second root, which AppendElement refuses with an
// exception.
void XMLSection::ChangeSection(const char* name) {
  DOMNode* parent = m_current.node ? m_current.node->getParentNode() : nullptr;
  // The document node has no siblings; the section stays where it is.
  if (!parent) return;
  DOMElement* sibling = FindChild(parent, name, 1);
  m_current.node = sibling ? sibling : AppendElement(parent, name);
}

// The cursor moves only on success; after false the section still stands where it was.
bool XMLSection::ChangeSubSection(const char* name, int index) {
  DOMElement* child = FindChild(m_current.node, name, index);
  if (!child) return false;
  m_current.node = child;
  return true;
}

bool XMLSection::ChangeSubSection(const char* name) { return ChangeSubSection(name, 1); }

// Adds to the document when nothing is found, although the method is const. The index serves only
// for the lookup: with two A elements present, index 5 appends a single one, which becomes the
// third. The caller owns the returned section.
ConfigurationSection* XMLSection::CreateSubSection(const char* name, int index) const {
  DOMElement* child = FindChild(m_current.node, name, index);
  if (!child) child = AppendElement(m_current.node, name);
  return new XMLSection(m_document, child);
}

ConfigurationSection* XMLSection::CreateSubSection(const char* name) const { return CreateSubSection(name, 1); }

// The sections come in document order, and without a match the vector is empty, not null. The
// caller owns the vector.
ConfigurationSectionVector* XMLSection::GetAllSubSections(const char* name) const {
  auto* sections = new ConfigurationSectionVector;
  const char* wanted = name ? name : "";
  for (DOMNode* child = m_current.node->getFirstChild(); child; child = child->getNextSibling()) {
    if (child->getNodeType() == DOMNode::ELEMENT_NODE && NameMatches(child->getNodeName(), wanted))
      sections->push_back(ConfigurationSectionPtr(new XMLSection(m_document, child)));
  }
  return sections;
}

int XMLSection::NumSubSections(const char* name) const { return CountChildren(m_current.node, name); }

bool XMLSection::HasSection(const char* name, int index) const {
  // An index of -1 asks whether there is any section of that name; other values go to FindChild,
  // which counts from 1.
  if (index == -1) return CountChildren(m_current.node, name) > 0;
  return FindChild(m_current.node, name, index) != nullptr;
}

bool XMLSection::DeleteSection() {
  DOMNode* parent = m_current.node ? m_current.node->getParentNode() : nullptr;
  if (!parent) return false;
  // The removed subtree stays in the document's memory until the document
  // goes, so other section objects standing inside it never dangle.
  try {
    parent->removeChild(m_current.node);
  } catch (const DOMException& e) {
    ThrowDOMError(e);
  }
  // The cursor moves up to the parent, so the section stays usable. After the root element is
  // deleted it stands on the document node, where a new root can be created and a further
  // DeleteSection returns false.
  m_current.node = parent;
  return true;
}

bool XMLSection::IsEmpty() const {
  // Child nodes of every kind count, so an element holding just white space or a comment is not
  // empty. The document node has no attribute map, hence the null check below.
  if (m_current.node->hasChildNodes()) return false;
  const DOMNamedNodeMap* attributes = m_current.node->getAttributes();
  return !attributes || attributes->getLength() == 0;
}

// ---- Keys -----------------------------------------------------------------

bool XMLSection::HasKey(const char* key) const {
  DOMElement* element = AsElement(m_current.node);
  return element && key && element->getAttributeNode(TranscodedText(key)) != nullptr;
}

// False covers three cases: the section stands on no element, the key is absent, or the library
// refuses the removal.
bool XMLSection::DeleteKey(const char* key) {
  DOMElement* element = AsElement(m_current.node);
  if (!element || !key) return false;
  DOMAttr* attribute = element->getAttributeNode(TranscodedText(key));
  if (!attribute) return false;
  try {
    element->removeAttributeNode(attribute);
  } catch (const DOMException&) {
    return false;
  }
  return true;
}

bool XMLSection::ReadKey(const char* key, CString& value) const {
  DOMElement* element = AsElement(m_current.node);
  if (!element || !key) return false;
  // Looks up the node, since getAttribute would give an empty string both for a missing attribute
  // and for an empty one. When the key is missing, value keeps its content.
  const DOMAttr* attribute = element->getAttributeNode(TranscodedText(key));
  if (!attribute) return false;
  value = XMLToCString(attribute->getValue());
  return true;
}

// In C++ a ReadKey declared in this class hides the overloads of the base, so this one and the
// next forward to them explicitly.
bool XMLSection::ReadKey(const char* key, std::string& value) const {
  return ConfigurationSection::ReadKey(key, value);
}

bool XMLSection::ReadKey(const char* key, char* buffer, unsigned int size) const {
  return ConfigurationSection::ReadKey(key, buffer, size);
}

bool XMLSection::ReadInt(const char* key, int& value) const {
  char buffer[64];
  if (!ReadKey(key, buffer, 63)) return false;
  char* end = nullptr;
  // strtol reports overflow only through errno and never clears it, so an old ERANGE would
  // otherwise be mistaken for a new one. Where long has 64 bits, 3000000000 passes strtol without
  // an error and is refused by the comparison with INT32_MAX.
  errno = 0;
  const long number = std::strtol(buffer, &end, 10);
  // A number beyond the range of int is refused rather than wrapped.
  if (errno == ERANGE || number < INT32_MIN || number > INT32_MAX) return false;
  value = static_cast<int>(number);
  return *end == '\0';
}

bool XMLSection::WriteInt(const char* key, int value) {
  CString text;
  text.Format("%d", value);
  return WriteKey(key, text.GetString());
}

// Adds the attribute or replaces its value; a null value is stored as an empty string. A name that
// XML does not allow ends in an Exception, while false means there is no element or no key.
bool XMLSection::WriteKey(const char* key, const char* value) {
  DOMElement* element = AsElement(m_current.node);
  if (!element || !key) return false;
  try {
    element->setAttribute(TranscodedText(key), TranscodedText(value ? value : ""));
  } catch (const DOMException& e) {
    ThrowDOMError(e);
  }
  return true;
}

namespace {

// Keys already in the target are overwritten when the names agree, and its other keys stay.
void CopyAttributes(const DOMNode* node, ConfigurationSection* target) {
  if (const DOMNamedNodeMap* attributes = node->getAttributes()) {
    for (XMLSize_t i = 0; i < attributes->getLength(); ++i) {
      const DOMNode* attribute = attributes->item(i);
      target->WriteKey(XMLToCString(attribute->getNodeName()).GetString(),
                       XMLToCString(attribute->getNodeValue()).GetString());
    }
  }
}

// One element being copied: its target and how far its children are done.
struct CopyFrame {
  const DOMNode* node;
  // Points either to the caller's target or to the object in owned; moving the unique_ptr does not
  // change that object's address.
  ConfigurationSection* target;
  std::unique_ptr<ConfigurationSection> owned;  // null for the caller's target
  const DOMNode* next;                          // the next child to look at
  // How many children of each tag name have been met so far, which gives the index of the
  // subsection that the next one goes to.
  std::map<CString, int> seen;
};

// Depth first in document order, with the path kept on the heap: a document
// of any depth is copied without deepening the call stack.
void CopyElementTree(const DOMNode* root, ConfigurationSection* rootTarget) {
  // Only elements and their attributes are carried over; text and comments are skipped. Sections
  // that the target already has are filled further, not duplicated, as long as its
  // CreateSubSection returns existing ones.
  std::vector<CopyFrame> path;
  CopyAttributes(root, rootTarget);
  path.push_back(CopyFrame{root, rootTarget, nullptr, root->getFirstChild(), {}});
  while (!path.empty()) {
    // The push_back at the end of the loop can relocate the frames, so this reference must not be
    // used after it.
    CopyFrame& frame = path.back();
    const DOMNode* child = frame.next;
    while (child && child->getNodeType() != DOMNode::ELEMENT_NODE) child = child->getNextSibling();
    if (!child) {
      path.pop_back();
      continue;
    }
    // Advanced before going down, so that the frame resumes at the following sibling once the
    // child's subtree is finished.
    frame.next = child->getNextSibling();
    const CString tag = XMLToCString(child->getNodeName());
    int& count = frame.seen[tag];
    ++count;
    // Children a, b, a ask the target for a, then b, then a with index 2, so repeated tags land in
    // separate sections.
    std::unique_ptr<ConfigurationSection> sub(count == 1 ? frame.target->CreateSubSection(tag.GetString())
                                                         : frame.target->CreateSubSection(tag.GetString(), count));
    if (!sub) continue;
    CopyAttributes(child, sub.get());
    // Fetched before sub is moved into the frame, after which sub is null.
    ConfigurationSection* target = sub.get();
    path.push_back(CopyFrame{child, target, std::move(sub), child->getFirstChild(), {}});
  }
}

[[noreturn]] void ThrowOutOfMemory(const char* what) {
  throw Exception(CString("Not enough memory to ") + what + " the XML document");
}

// The file a settings path stands for: a link's target, so that saving
// replaces the target and keeps the link.
std::string FlushTarget(const std::string& path) {
  // lstat looks at the link itself, where stat would follow it. If realpath cannot resolve the
  // link, for instance because its target does not exist, the path is used as given.
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    if (char* real = ::realpath(path.c_str(), nullptr)) {
      std::string target = real;
      std::free(real);
      return target;
    }
  }
  return path;
}

// write may take fewer bytes than offered: if 6 of 10 are accepted, the next round offers the
// remaining 4. A call interrupted by a signal is repeated, and a result of 0 counts as failure so
// that the loop cannot spin.
bool WriteAllBytes(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Writes the text to a new file beside path, makes it durable and renames it
// over path: the old file stays whole until the new one is complete.
bool ReplaceFileWith(const std::string& requested, const std::string& bytes) {
  const std::string path = FlushTarget(requested);
  const std::string::size_type slash = path.find_last_of('/');
  // "a.xml" gives ".", "/a.xml" gives "/" and "/x/y/a.xml" gives "/x/y". The temporary file has to
  // lie in the same folder because rename does not work across file systems.
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // A new file of a fresh name, created with the permissions a new file
  // gets; one that replaces a file takes that file's permissions.
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = folder + "/." + name + ".";
    for (int i = 0; i < 6; ++i) temp += kLetters[random() % (sizeof(kLetters) - 1)];
    // O_EXCL makes open fail if the name is taken, so no existing file is overwritten. Just that
    // case is tried again with new letters, up to 100 times; other errors end the save at once.
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) ::fchmod(fd, st.st_mode & 07777);
  // The data has to reach the disk before the rename, or a crash could leave the final name on an
  // incomplete file. The result of close is checked too, since it can report a late write error.
  const bool written = WriteAllBytes(fd, bytes) && ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed || ::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  // The rename is an entry in the folder, so the folder is synchronised as well. By then the new
  // file is in place, so a failure here does not change the result.
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

}  // namespace

// Copies the keys and all sections below the current one into target. If memory runs out midway,
// target keeps what was copied up to then.
bool XMLSection::WriteToSection(ConfigurationSection* target) const {
  if (!target) return false;
  try {
    CopyElementTree(m_current.node, target);
  } catch (const std::bad_alloc&) {
    ThrowOutOfMemory("copy");
  }
  return true;
}

// ---- Writing ----------------------------------------------------------------

bool XMLSection::Flush() const {
  // Only the constructor taking a file path records one; copies and subsections share it through
  // the document.
  if (m_document->path.IsEmpty()) throw Exception(CString("Not possible to flush this type of XMLSection"));
  try {
    // Serialised in memory first: a failed serialisation leaves the file as
    // it was.
    std::ostringstream text;
    // The whole document is written, wherever this section stands in it.
    if (!WriteXMLFile(text, m_document->Document(), true)) return false;
    return ReplaceFileWith(m_document->path.GetString(), text.str());
  } catch (const std::bad_alloc&) {
    ThrowOutOfMemory("write");
  }
}

bool XMLSection::Flush(std::ostream& stream) const {
  try {
    return WriteXMLFile(stream, m_document->Document(), true);
  } catch (const std::bad_alloc&) {
    ThrowOutOfMemory("write");
  }
}

// The XML is appended to text. Pretty printing is always on, so without keepLineFeeds the line
// breaks go but the indentation between the elements remains.
bool XMLSection::Flush(CString& text, bool currentOnly, bool keepLineFeeds) const {
  try {
    const DOMNode* node = currentOnly ? m_current.node : m_document->Document();
    const bool written = WriteXMLFile(text, node, true);
    if (!keepLineFeeds) text.Remove('\n');
    return written;
  } catch (const std::bad_alloc&) {
    ThrowOutOfMemory("write");
  }
}
