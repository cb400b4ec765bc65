/*
 * Implements the HTML document over a libxml2 tree: bounded parsing, element handles, collections,
 * ranges, a selection and editing commands with undo. The document and what it hands out share one
 * state object, which owns the tree and lives until the last of them is gone. New markup is parsed
 * into a temporary document, measured, copied and linked, and a version number is raised so that
 * collections rebuild. Commands turn the selection into a run of sibling nodes, splitting texts at
 * its ends, then change that run and select the result. Undo and redo parse stored HTML text
 * again, which makes earlier handles stale.
 */
#include "platform/html/LibxmlHtmlDocument.h"

#include "platform/classlib/MarkupEscape.h"
#include "platform/window/UiContext.h"

#include <cwctype>
#include <libxml/HTMLparser.h>
#include <libxml/HTMLtree.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <utility>

namespace {

// Handles of elements and selection ends point at a node through one shared
// record; freeing a node clears its record, so a stale handle fails instead
// of touching freed memory.
struct LxNodeRef {
  // Null once the node has been freed or its whole document replaced; whoever holds the record has
  // to test it before each use.
  xmlNodePtr node = nullptr;
};

// One end of a selection. Two ends with the same record and offset are a caret; an empty ref is no
// place at all.
struct LxBoundary {
  std::shared_ptr<LxNodeRef> ref;  // a text node (offset in characters) or an element (offset in children)
  long offset = 0;
};

// A run of sibling nodes [first, stop) under parent; first == stop is a
// position.
struct LxSpan {
  // The element whose child list holds the run; nodes linked at this position become its children.
  xmlNodePtr parent = nullptr;
  // Null when the position lies after the last child.
  xmlNodePtr first = nullptr;
  // The first node after the run, itself not part of it; null means the run goes to the end of
  // parent. It survives when the run is freed, so it still marks the place for new nodes.
  xmlNodePtr stop = nullptr;
};

std::string lxText(const xmlChar* s) { return s ? std::string(reinterpret_cast<const char*>(s)) : std::string(); }

// The cast to unsigned char matters: tolower on a negative char is undefined, and UTF-8 bytes
// above 0x7F are negative where char is signed. The result has as many bytes as the input, so a
// position found in the lowered copy also fits the original.
std::string lxLower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string lxUpper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool lxIsElement(const xmlNode* n) { return n && n->type == XML_ELEMENT_NODE; }

// Accepts null and nodes that are not elements (both give false), so callers can pass a parent or
// sibling pointer untested. The comparison ignores case.
bool lxNameIs(const xmlNode* n, const char* lowerName) {
  return lxIsElement(n) && n->name && xmlStrcasecmp(n->name, BAD_CAST lowerName) == 0;
}

bool lxNameIn(const xmlNode* n, std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (lxNameIs(n, name)) return true;
  return false;
}

// Elements that take no content. Filling one, or inserting inside it, is refused by the callers,
// since HTML has no end tag to write after such content.
bool lxIsVoid(const xmlNode* n) {
  return lxNameIn(n, {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "param",
                      "source", "track", "wbr", "basefont", "frame", "isindex"});
}

// Includes LI because InsertList has to notice that it already stands in an item. The format block
// code leaves LI out by its own test, as renaming an item would break its list.
bool lxIsBlockForFormat(const xmlNode* n) {
  return lxNameIn(n, {"p", "h1", "h2", "h3", "h4", "h5", "h6", "pre", "address", "div", "blockquote", "li"});
}

// The next node in document order below root, children first.
xmlNodePtr lxNextInTree(xmlNodePtr n, xmlNodePtr root) {
  // Children are followed for elements and documents alone: the child pointer of an entity
  // reference leads to the entity's declaration, which is outside this tree.
  if ((n->type == XML_ELEMENT_NODE || n->type == XML_DOCUMENT_NODE || n->type == XML_HTML_DOCUMENT_NODE) &&
      n->children)
    return n->children;
  // Climbs until an ancestor has a next sibling. Stopping at root before looking at its next keeps
  // the walk inside the subtree; the siblings of root are not visited.
  while (n && n != root) {
    if (n->next) return n->next;
    n = n->parent;
  }
  return nullptr;
}

// Counts n and the elements above it: HTML is 1, BODY 2, a P in the body 3. Null and text nodes
// give 0, so a parent element has to be passed to learn how deep its content lies.
int lxDepth(const xmlNode* n) {
  int d = 0;
  for (; n && n->type == XML_ELEMENT_NODE; n = n->parent) ++d;
  return d;
}

// Element depth of the subtree at n (an element counts itself; a document
// node does not) and its number of elements, in one walk.
void lxMeasure(xmlNodePtr n, int& depth, std::size_t& elements) {
  // For <p><b>x</b></p> measured at P the depth is 2 and the count 2. A lone text node gives 0 and
  // 0, as does null.
  depth = 0;
  elements = 0;
  if (!n) return;
  // Evens out the two kinds of start. From an element, the walk's level 1 is that element. From a
  // document, level 1 is the document node and HTML is met at level 2, so 1 is taken off and HTML
  // still counts as depth 1.
  const int base = lxIsElement(n) ? 0 : -1;
  xmlNodePtr c = n;
  int level = 1;
  while (c) {
    if (lxIsElement(c)) {
      ++elements;
      depth = std::max(depth, level + base);
    }
    if ((lxIsElement(c) || c == n) && c->children) {
      c = c->children;
      ++level;
      continue;
    }
    if (c == n) break;
    // Goes up until a node has a next sibling, lowering the level with each step. The walk uses
    // parent links instead of recursion, so deep markup costs no stack.
    while (c != n && !c->next) {
      c = c->parent;
      --level;
    }
    if (c == n) break;
    c = c->next;
  }
}

// Links an unlinked node before `before` (or last under parent) without the
// text merging of xmlAddChild, so positions stay where they were.
void lxLinkBefore(xmlNodePtr parent, xmlNodePtr before, xmlNodePtr node) {
  // Writes nothing but links. The node must be unlinked and already belong to this document (made
  // by xmlNewDocNode, xmlNewDocText or xmlDocCopyNode for it), and before must be null or a child
  // of parent. The element count and the version are left to the caller.
  node->parent = parent;
  node->next = before;
  node->prev = before ? before->prev : parent->last;
  if (node->prev) node->prev->next = node;
  else parent->children = node;
  if (before) before->prev = node;
  else parent->last = node;
}

// The markup of one node with its content. The buffer has no encoder, so the bytes are libxml2's
// internal UTF-8, and format 0 asks for no added indentation, which would turn into text when the
// markup is parsed again. A failed allocation gives an empty string.
std::string lxDump(xmlDocPtr doc, xmlNodePtr node) {
  xmlOutputBufferPtr out = xmlAllocOutputBuffer(nullptr);
  if (!out) return {};
  htmlNodeDumpFormatOutput(out, doc, node, nullptr, 0);
  xmlOutputBufferFlush(out);
  std::string text(reinterpret_cast<const char*>(xmlOutputBufferGetContent(out)), xmlOutputBufferGetSize(out));
  xmlOutputBufferClose(out);
  return text;
}

std::string lxDumpChildren(xmlDocPtr doc, xmlNodePtr node) {
  std::string text;
  for (xmlNodePtr c = node->children; c; c = c->next) text += lxDump(doc, c);
  return text;
}

// Unlike a dump of the root element this takes in what stands beside it, such as the doctype, so
// undo snapshots and saved pages keep it.
std::string lxDumpDocument(xmlDocPtr doc) {
  xmlOutputBufferPtr out = xmlAllocOutputBuffer(nullptr);
  if (!out) return {};
  htmlDocContentDumpFormatOutput(out, doc, nullptr, 0);
  xmlOutputBufferFlush(out);
  std::string text(reinterpret_cast<const char*>(xmlOutputBufferGetContent(out)), xmlOutputBufferGetSize(out));
  xmlOutputBufferClose(out);
  return text;
}

bool lxValidUtf8(const std::string& s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const std::size_t n = s.size();
  for (std::size_t i = 0; i < n;) {
    const unsigned char c = p[i];
    // The lead byte tells how many continuation bytes follow; 4 marks a byte that cannot lead,
    // such as a lone 0x80.
    std::size_t extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 4;
    // Lead bytes 0xC0 and 0xC1 are refused because they could just encode ASCII in two bytes. The
    // last test catches a sequence cut off by the end: a single 0xC3 has i + extra = 1 and n = 1,
    // so it fails, while for ASCII the added 1 keeps the test from firing.
    if (extra == 4 || (extra == 1 && c < 0xC2) || i + extra >= n + (extra == 0 ? 1 : 0)) return false;
    for (std::size_t k = 1; k <= extra; ++k)
      if ((p[i + k] & 0xC0) != 0x80) return false;
    i += extra + 1;
  }
  return true;
}

// Byte offset of the n-th character of UTF-8 text.
std::size_t lxByteOffset(const std::string& s, long chars) {
  // For "aéb" (4 bytes) and 2 characters: the first step gives 1, the second goes to 2 and over
  // the continuation byte to 3, where "b" starts. A count beyond the text gives its size.
  std::size_t i = 0;
  for (long k = 0; k < chars && i < s.size(); ++k) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  }
  return i;
}

// Counts the bytes that are not continuation bytes, so "aéb" gives 3. This is the unit of a text
// boundary's offset; lxByteOffset turns it back into bytes.
long lxCharCount(const std::string& s) {
  long n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// A name is written into the start tag as it stands, so characters that end a name or a tag are
// refused: "a b" would be read back as two attributes. Bytes above 0x7F pass.
bool lxValidAttributeName(const std::string& name) {
  if (name.empty()) return false;
  for (unsigned char c : name)
    if (c <= 0x20 || c == '"' || c == '\'' || c == '<' || c == '>' || c == '/' || c == '=' || c == 0x7F) return false;
  return true;
}

// Ignores case, unlike libxml2's own lookup. The node must be an element, since other kinds have
// no attribute list.
xmlAttrPtr lxFindAttribute(xmlNodePtr n, const std::string& name) {
  for (xmlAttrPtr a = n->properties; a; a = a->next)
    if (a->name && xmlStrcasecmp(a->name, BAD_CAST name.c_str()) == 0) return a;
  return nullptr;
}

// The sum over the start tags of the text of the square of their attribute
// count, stopping once it passes limit. A quick lexer that counts at least
// what the parser will see as attributes.
// Printable ASCII without markup or references, and with no white space
// at either end (which the parser may drop): the parser would give it as one
// text node, character for character.
bool lxIsPlainText(const std::string& text) {
  // Lets "12.5 kg" through but not " 12", "a&b" or anything with a line break or a letter outside
  // ASCII; those go the long way through the parser. A lone '>' is plain text to the parser and
  // may stay.
  if (text.empty() || text.size() > 4096 || text.front() == ' ' || text.back() == ' ') return false;
  for (char c : text)
    if (c < ' ' || c > '~' || c == '<' || c == '&') return false;
  return true;
}

// For <a href=x id=y> the count is 2 and the work 4; an end tag adds nothing because no letter
// follows its '<'. The loop stops after the tag that passes limit, so callers test whether the
// result is greater than limit and must not take it for the full sum.
std::uint64_t lxAttributeWork(const std::string& text, std::uint64_t limit) {
  std::uint64_t work = 0;
  const std::size_t n = text.size();
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; };
  std::size_t i = 0;
  while (i < n && work <= limit) {
    if (text[i] != '<' || i + 1 >= n || !std::isalpha(static_cast<unsigned char>(text[i + 1]))) {
      // Only a '<' can open a comment: the test stays off the text between.
      if (text[i] == '<' && text.compare(i, 4, "<!--") == 0) {
        // A comment is skipped whole, so tags inside it do not count; one that is not closed takes
        // the rest of the text.
        const std::size_t end = text.find("-->", i + 4);
        i = end == std::string::npos ? n : end + 3;
      } else {
        ++i;
      }
      continue;
    }
    // The tag's name, then its attributes up to '>'.
    i += 1;
    while (i < n && !space(text[i]) && text[i] != '>' && text[i] != '/') ++i;
    std::uint64_t count = 0;
    while (i < n && text[i] != '>') {
      if (space(text[i]) || text[i] == '/' || text[i] == '"' || text[i] == '\'') {
        ++i;
        continue;
      }
      ++count;
      while (i < n && !space(text[i]) && text[i] != '=' && text[i] != '>') ++i;
      while (i < n && space(text[i])) ++i;
      if (i < n && text[i] == '=') {
        ++i;
        while (i < n && space(text[i])) ++i;
        if (i < n && (text[i] == '"' || text[i] == '\'')) {
          // A quoted value runs to the same quote, so a '>' or a space inside it neither ends the
          // tag nor starts another attribute. Without a closing quote the rest of the text is the
          // value.
          const std::size_t end = text.find(text[i], i + 1);
          i = end == std::string::npos ? n : end + 1;
        } else {
          while (i < n && !space(text[i]) && text[i] != '>') ++i;
        }
      }
    }
    // The square makes one crowded tag weigh more than many small ones: 1,000 attributes in one
    // tag add 1,000,000, while 1,000 tags with one attribute each add 1,000.
    work += count * count;
  }
  return work;
}

// The caller owns the returned document, which may be null. A null encoding leaves the choice to
// libxml2, which looks at what the page declares.
htmlDocPtr lxParseBytes(const std::string& bytes, const char* encoding) {
  htmlParserCtxtPtr ctxt = htmlNewParserCtxt();
  if (!ctxt) return nullptr;
  // NONET keeps the parser off the network; RECOVER makes it go on after bad markup and return the
  // tree it could build.
  const int options = HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_RECOVER;
  htmlDocPtr doc = htmlCtxtReadMemory(ctxt, bytes.data(), static_cast<int>(bytes.size()), nullptr, encoding, options);
  htmlFreeParserCtxt(ctxt);
  return doc;
}

// The fragment of clipboard HTML: between the offsets of a "Version:"
// header (the Windows clipboard's layout), or between the fragment
// comments, or all of it.
std::string lxClipboardFragment(const std::string& html) {
  // Reads the number after a header key; -1 means that the key is missing. The numbers are byte
  // positions counted from the start of the whole clipboard text, header included.
  auto offset = [&](const char* key) -> long {
    const std::size_t at = html.find(key);
    return at == std::string::npos ? -1 : std::atol(html.c_str() + at + std::strlen(key));
  };
  if (html.compare(0, 8, "Version:") == 0) {
    const long start = offset("StartFragment:"), end = offset("EndFragment:");
    // Offsets that are missing, reversed or past the end are not used; the fragment comments are
    // then tried, and after them the whole text. With start 100 and end 140 the fragment is the 40
    // bytes from 100.
    if (start >= 0 && end >= start && static_cast<std::size_t>(end) <= html.size())
      return html.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
  }
  const std::size_t open = html.find("<!--StartFragment-->"), close = html.find("<!--EndFragment-->");
  // 20 is the length of the start comment itself: 4 for the opening, 13 for the word, 3 for the
  // closing.
  if (open != std::string::npos && close != std::string::npos && close > open)
    return html.substr(open + 20, close - open - 20);
  return html;
}

// Pasted markup keeps its formatting but not what would run: scripts,
// frames, embedded objects and forms are left out, and so are event
// attributes and script addresses, as a browser's paste does.
void lxStripActive(xmlNodePtr node) {
  for (xmlNodePtr c = node ? node->children : nullptr; c;) {
    // Taken before the node may be freed; the loop could not go on from c afterwards. The
    // attribute loop below does the same.
    xmlNodePtr next = c->next;
    if (c->type == XML_ELEMENT_NODE &&
        lxNameIn(c, {"script", "iframe", "frame", "frameset", "object", "embed", "applet", "form", "meta", "link",
                     "base", "noscript", "style", "title"})) {
      xmlUnlinkNode(c);
      xmlFreeNode(c);
    } else {
      if (c->type == XML_ELEMENT_NODE) {
        for (xmlAttrPtr a = c->properties; a;) {
          xmlAttrPtr nextAttribute = a->next;
          const std::string name = lxLower(reinterpret_cast<const char*>(a->name));
          bool drop = name.compare(0, 2, "on") == 0;
          if (!drop && (name == "href" || name == "src" || name == "action" || name == "formaction")) {
            xmlChar* v = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(a));
            std::string value = lxLower(lxText(v));
            xmlFree(v);
            // White space and letter case are taken out before the test, since a scheme can be
            // broken up by them: "Java\nScript:x" becomes "javascript:x" and the attribute is
            // dropped. The value kept in the tree is not altered.
            value.erase(std::remove_if(value.begin(), value.end(), [](char ch) { return std::isspace(static_cast<unsigned char>(ch)); }),
                        value.end());
            drop = value.compare(0, 11, "javascript:") == 0 || value.compare(0, 9, "vbscript:") == 0;
          }
          if (drop) xmlRemoveProp(a);
          a = nextAttribute;
        }
      }
      lxStripActive(c);
    }
    c = next;
  }
}

// The clipboard's HTML as markup safe to paste; empty when nothing is left.
std::string lxSafePastedHtml(const std::string& clipboardHtml) {
  // The fragment goes through a document of its own, so nothing of it touches the shown page. The
  // result is markup text, which PasteHTML parses again under the page's limits.
  htmlDocPtr temp = lxParseBytes("<html><body>" + lxClipboardFragment(clipboardHtml) + "</body></html>", "UTF-8");
  if (!temp) return {};
  xmlNodePtr root = xmlDocGetRootElement(temp);
  std::string out;
  for (xmlNodePtr c = root ? root->children : nullptr; c; c = c->next)
    if (lxNameIs(c, "body")) {
      lxStripActive(c);
      out = lxDumpChildren(temp, c);
    }
  xmlFreeDoc(temp);
  return out;
}

// The state shared by a document and every handle into it.
class LxState : public std::enable_shared_from_this<LxState> {
public:
  explicit LxState(const HtmlLimits& limits) : limits(limits) {}
  // Runs when the document and the last element, collection and range made from it have let go of
  // the state. The records are cleared before the tree goes.
  ~LxState() {
    InvalidateAll();
    if (doc) xmlFreeDoc(doc);
  }

  xmlDocPtr doc = nullptr;
  HtmlLimits limits;
  // Compared by LxCollection, which keeps raw node pointers. A change of the tree that does not go
  // through Touch would leave a collection with an old list, possibly of freed nodes.
  unsigned long version = 0;
  // The number of elements in the tree, kept up to date by the methods that add or free nodes, so
  // that limits.maxElements can be tested without a walk.
  std::size_t elements = 0;
  // Weak, so the table keeps no record alive; the handles and the selection do that.
  std::unordered_map<xmlNodePtr, std::weak_ptr<LxNodeRef>> refs;
  static constexpr std::size_t kFirstSweep = 4096;
  std::size_t sweepAt = kFirstSweep;

  // None covers two cases, told apart by hasCaret: a caret in the page, or no selection at all.
  // Text comes with hasCaret set, Control with it cleared and selControl filled.
  HtmlSelectionType selType = HtmlSelectionType::None;
  bool hasCaret = false;
  LxBoundary selStart, selEnd;
  std::shared_ptr<LxNodeRef> selControl;
  bool designMode = false;
  bool showTags = false;  // the editor shows the tags among the text
  // Whole documents as HTML text, the latest at the back.
  std::vector<std::string> undo, redo;

  void Touch() { ++version; }

  std::shared_ptr<LxNodeRef> Ref(xmlNodePtr n) {
    // While somebody holds the record of a node, the same record is given out again, so freeing
    // the node reaches every handle through one pointer.
    auto it = refs.find(n);
    if (it != refs.end()) {
      if (auto r = it->second.lock()) return r;
    }
    auto r = std::make_shared<LxNodeRef>();
    r->node = n;
    refs[n] = r;
    // Forget records nobody holds any more, now and then, so the table
    // does not grow with every handle ever made. The next look comes when
    // the table has doubled from what is still held: a caller holding
    // 100,000 handles (the placeholders of a long report) would otherwise
    // pay a walk over all of them for every thousand new ones.
    if (refs.size() >= sweepAt) {
      for (auto i = refs.begin(); i != refs.end();) i = i->second.expired() ? refs.erase(i) : std::next(i);
      // With 3,000 records still held the next sweep comes at 6,000; with 1,000 held it comes at
      // 4,096, the lower bound. The new record survives this sweep because r holds it.
      sweepAt = std::max<std::size_t>(kFirstSweep, 2 * refs.size());
    }
    return r;
  }

  HtmlElementPtr Wrap(xmlNodePtr n);

  // Besides clearing the record this drops the table entry. libxml2 may later make another node at
  // the same address, which must not find the old record.
  void Forget(xmlNodePtr n) {
    auto it = refs.find(n);
    if (it == refs.end()) return;
    if (auto r = it->second.lock()) r->node = nullptr;
    refs.erase(it);
  }

  // Takes the subtree out and frees it; handles into it go stale.
  void FreeSubtree(xmlNodePtr n) {
    // The order matters: the subtree is cut off first, measured and its records cleared while its
    // nodes still exist, and then freed. Text nodes are walked too, since selection ends point at
    // them.
    xmlUnlinkNode(n);
    int depth = 0;
    std::size_t count = 0;
    lxMeasure(n, depth, count);
    // The min keeps the unsigned count from wrapping below zero.
    elements -= std::min(elements, count);
    if (!refs.empty())
      for (xmlNodePtr c = n; c; c = lxNextInTree(c, n)) Forget(c);
    xmlFreeNode(n);
    Touch();
  }

  // For when the whole tree is about to go. The selection is dropped with the handles, as its ends
  // point into the same tree.
  void InvalidateAll() {
    for (auto& [node, weak] : refs)
      if (auto r = weak.lock()) r->node = nullptr;
    refs.clear();
    selControl.reset();
    selStart = selEnd = LxBoundary();
    selType = HtmlSelectionType::None;
    hasCaret = false;
  }

  // Takes a parsed document: counts and bounds it. False with error set
  // when it is beyond a bound (the document is then freed).
  bool Adopt(htmlDocPtr parsed, std::string* error) {
    // Takes ownership of parsed in either case. The bounds are tested before anything of the
    // present document is touched, so a refused page leaves the tree, the handles and the
    // selection as they were.
    std::size_t count = 0;
    int deepest = 0;
    lxMeasure(reinterpret_cast<xmlNodePtr>(parsed), deepest, count);
    std::string why;
    // The parser stops at 256 levels and keeps what it had: refuse rather
    // than show a page with its rest cut off.
    if (deepest >= 256) why = "The page nests its elements more than 255 levels deep.";
    else if (count > limits.maxElements) why = "The page has more than " + std::to_string(limits.maxElements) + " elements.";
    if (!why.empty()) {
      xmlFreeDoc(parsed);
      if (error) *error = why;
      return false;
    }
    // Has to come before xmlFreeDoc: from here on, old handles report a missing node instead of
    // pointing into the freed tree. The undo lists are left alone because Restore comes through
    // here as well.
    InvalidateAll();
    if (doc) xmlFreeDoc(doc);
    doc = parsed;
    // Set before EnsureBody, which adds the elements it makes to this count.
    elements = count;
    EnsureBody();
    Touch();
    return true;
  }

  xmlNodePtr Root() const { return doc ? xmlDocGetRootElement(doc) : nullptr; }

  xmlNodePtr FindChild(xmlNodePtr parent, const char* name) const {
    for (xmlNodePtr c = parent ? parent->children : nullptr; c; c = c->next)
      if (lxNameIs(c, name)) return c;
    return nullptr;
  }

  xmlNodePtr Body() const { return FindChild(Root(), "body"); }
  xmlNodePtr Head() const { return FindChild(Root(), "head"); }

  // Makes sure that there is an HTML root with a HEAD as its first child, and a BODY at its end.
  void EnsureBody() {
    xmlNodePtr root = Root();
    if (!root) {
      root = xmlNewDocNode(doc, nullptr, BAD_CAST "html", nullptr);
      xmlDocSetRootElement(doc, root);
      ++elements;
    }
    if (!Head()) {
      xmlNodePtr head = xmlNewDocNode(doc, nullptr, BAD_CAST "head", nullptr);
      lxLinkBefore(root, root->children, head);
      ++elements;
    }
    // A frameset page has no body and gets none, so Body() can be null and callers have to test
    // it.
    if (!Body() && !FindChild(root, "frameset")) {
      xmlNodePtr body = xmlNewDocNode(doc, nullptr, BAD_CAST "body", nullptr);
      lxLinkBefore(root, nullptr, body);
      ++elements;
    }
  }

  // Parses an HTML fragment in body context into unlinked nodes of this
  // document. False when it is beyond a bound.
  bool ParseFragment(const std::string& utf8, std::vector<xmlNodePtr>& out, int& depth, std::size_t& count) {
    // The nodes put in out belong to the caller, who must link them or free them. depth is the
    // deepest of the picked nodes and count their sum: "<b>x</b><i>y</i>" gives 1 and 2. The SPAN
    // put in front is counted in neither.
    out.clear();
    depth = 0;
    count = 0;
    // Size and attribute work are tested on the raw text, before the parser spends time on it.
    if (utf8.size() > limits.maxBytes || lxAttributeWork(utf8, limits.maxAttributeWork) > limits.maxAttributeWork)
      return false;
    // Plain text, what most placeholders are filled with (a number, a date,
    // a name), becomes its text node without a page parsed around it.
    if (lxIsPlainText(utf8)) {
      if (xmlNodePtr node = xmlNewDocText(doc, BAD_CAST utf8.c_str())) out.push_back(node);
      return true;
    }
    // A leading empty SPAN keeps the fragment's first elements in the body
    // (a STYLE or TITLE first would otherwise go to the head).
    const std::string text = "<html><body><span></span>" + utf8;
    htmlDocPtr temp = lxParseBytes(text, "UTF-8");
    if (!temp) return false;
    std::vector<xmlNodePtr> picked;
    xmlNodePtr root = xmlDocGetRootElement(temp);
    xmlNodePtr body = nullptr;
    for (xmlNodePtr c = root ? root->children : nullptr; c && !body; c = c->next)
      if (lxNameIs(c, "body")) body = c;
    xmlNodePtr sentinel = nullptr;
    for (xmlNodePtr c = body ? body->children : nullptr; c && !sentinel; c = c->next)
      if (lxNameIs(c, "span")) sentinel = c;
    if (sentinel) {
      // Everything after the SPAN is the fragment's own content; the SPAN itself stays behind in
      // the temporary document.
      for (xmlNodePtr c = sentinel->next; c; c = c->next) picked.push_back(c);
      // Markup after a stray </body> or </html> lands beside them.
      for (xmlNodePtr a = body; a && a->type == XML_ELEMENT_NODE; a = a->parent)
        for (xmlNodePtr c = a->next; c; c = c->next) {
          if (lxNameIn(c, {"html", "body"})) {
            for (xmlNodePtr g = c->children; g; g = g->next) picked.push_back(g);
          } else {
            picked.push_back(c);
          }
        }
    }
    // The parser stops nesting at 256 levels and drops the rest: refuse.
    int parsedDepth = 0;
    std::size_t parsedCount = 0;
    lxMeasure(reinterpret_cast<xmlNodePtr>(temp), parsedDepth, parsedCount);
    bool ok = parsedDepth < 256;
    for (xmlNodePtr n : picked) {
      int d = 0;
      std::size_t e = 0;
      lxMeasure(n, d, e);
      depth = std::max(depth, d);
      count += e;
      // One node over the bounds spoils the whole fragment; nothing is copied then, so a caller
      // gets the full fragment or none of it.
      if (d >= 256 || count > limits.maxElements) ok = false;
    }
    if (ok) {
      for (xmlNodePtr n : picked) {
        if (n->type == XML_DTD_NODE) continue;
        // A deep copy made for this document, since the picked nodes go with the temporary one.
        xmlNodePtr copy = xmlDocCopyNode(n, doc, 1);
        if (copy) out.push_back(copy);
      }
    }
    xmlFreeDoc(temp);
    return ok;
  }

  // Parses html and links it before `before` under parent; the inserted
  // nodes in out. Fails (nothing changed) beyond the bounds.
  long InsertHtml(xmlNodePtr parent, xmlNodePtr before, const std::string& utf8,
                  std::vector<xmlNodePtr>* inserted = nullptr) {
    std::vector<xmlNodePtr> nodes;
    int depth = 0;
    std::size_t count = 0;
    if (!ParseFragment(utf8, nodes, depth, count)) return HtmlResult::Fail;
    // Both sums look at the tree as it would be: a fragment of depth 2 put into a P at depth 3
    // reaches 5. Nodes that were never linked have no handles, so plain xmlFreeNode is enough for
    // them.
    if (lxDepth(parent) + depth > limits.maxDepth || elements + count > limits.maxElements) {
      for (xmlNodePtr n : nodes) xmlFreeNode(n);
      return HtmlResult::Fail;
    }
    for (xmlNodePtr n : nodes) lxLinkBefore(parent, before, n);
    elements += count;
    if (inserted) *inserted = nodes;
    Touch();
    return HtmlResult::Ok;
  }

  // Each FreeSubtree unlinks the first child, which moves the next one to the front until none is
  // left.
  void FreeChildren(xmlNodePtr n) {
    while (n->children) FreeSubtree(n->children);
  }

  // Moves the children of n before n and frees n.
  void Unwrap(xmlNodePtr n) {
    // The children are moved, not copied, so handles to them stay good and their order is kept;
    // handles to n itself go stale.
    xmlNodePtr parent = n->parent;
    while (n->children) {
      xmlNodePtr c = n->children;
      xmlUnlinkNode(c);
      lxLinkBefore(parent, n, c);
    }
    FreeSubtree(n);
  }

  // Counted at once although not linked yet, so the caller has to link it or take it off the count
  // again.
  xmlNodePtr NewElement(const char* name) {
    xmlNodePtr e = xmlNewDocNode(doc, nullptr, BAD_CAST name, nullptr);
    if (e) ++elements;
    return e;
  }

  // Wraps the run into a new element; null when the run is empty.
  xmlNodePtr WrapSpan(const LxSpan& span, const char* name) {
    // The run must be in order under span.parent. Its nodes move into the new element and keep
    // their handles, but the run's own first and stop no longer bound anything under the old
    // parent's list except through the returned element.
    if (span.first == span.stop || !span.parent) return nullptr;
    if (lxDepth(span.parent) + 1 > limits.maxDepth) return nullptr;
    xmlNodePtr e = NewElement(name);
    if (!e) return nullptr;
    lxLinkBefore(span.parent, span.first, e);
    for (xmlNodePtr c = span.first; c && c != span.stop;) {
      xmlNodePtr next = c->next;
      xmlUnlinkNode(c);
      lxLinkBefore(e, nullptr, c);
      c = next;
    }
    Touch();
    return e;
  }

  // Selection ends as nodes and offsets.
  static long ChildIndex(xmlNodePtr parent, xmlNodePtr child) {
    // A null child is met nowhere, so the result is the number of children, which stands for the
    // place after the last one.
    long i = 0;
    for (xmlNodePtr c = parent->children; c && c != child; c = c->next) ++i;
    return i;
  }

  static xmlNodePtr ChildAt(xmlNodePtr parent, long index) {
    xmlNodePtr c = parent->children;
    for (long i = 0; c && i < index; ++i) c = c->next;
    return c;
  }

  void SetSelectionSpan(xmlNodePtr parent, xmlNodePtr first, xmlNodePtr stop) {
    // Stores the run as child numbers: with three children, first at the second and stop null, the
    // offsets are 1 and 3. Later changes among earlier siblings would shift them, so commands call
    // this after their edit.
    selStart = {Ref(parent), first ? ChildIndex(parent, first) : ChildIndex(parent, nullptr)};
    selEnd = {Ref(parent), stop ? ChildIndex(parent, stop) : ChildIndex(parent, nullptr)};
    selType = first == stop ? HtmlSelectionType::None : HtmlSelectionType::Text;
    hasCaret = true;
    selControl.reset();
  }

  // The position of a boundary as (parent, before); text is split there.
  bool ResolveBoundary(const LxBoundary& b, xmlNodePtr& parent, xmlNodePtr& before) {
    if (!b.ref || !b.ref->node) return false;
    xmlNodePtr n = b.ref->node;
    if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
      if (!n->parent) return false;
      // Offsets count characters, so the text is measured in them and the offset is held within 0
      // and the length. At either edge the place beside the node is enough and no split is needed.
      const std::string content = lxText(n->content);
      const long len = lxCharCount(content);
      const long k = std::clamp(b.offset, 0L, len);
      parent = n->parent;
      if (k == 0) {
        before = n;
      } else if (k >= len) {
        before = n->next;
      } else {
        // For "Hello" and offset 2 the node keeps "He" and a new node "llo" follows it; before is
        // then "llo". Handles and boundaries on the old node now refer to its first half.
        const std::size_t at = lxByteOffset(content, k);
        xmlNodePtr tail = xmlNewDocText(doc, BAD_CAST content.substr(at).c_str());
        if (!tail) return false;
        xmlNodeSetContent(n, BAD_CAST content.substr(0, at).c_str());
        lxLinkBefore(parent, n->next, tail);
        before = tail;
        Touch();
      }
      return true;
    }
    if (!lxIsElement(n)) return false;
    parent = n;
    before = ChildAt(n, std::max(0L, b.offset));
    return true;
  }

  // The selection as one run of siblings; partly selected elements at the
  // ends are taken whole. Rewrites the selection to that run.
  bool SelectionSpan(LxSpan& span) {
    // The caller gets false for a control selection, no caret, or an end whose node has been
    // freed. On success the run's parent is an element and first up to stop are its direct
    // children.
    if (selType == HtmlSelectionType::Control || !hasCaret) return false;
    if (!selStart.ref || !selStart.ref->node || !selEnd.ref || !selEnd.ref->node) return false;
    // Element ends first (by node, so text splits cannot shift them), then
    // the end before the start, so a split at the end leaves the start's
    // offset valid.
    xmlNodePtr sp = nullptr, sb = nullptr, ep = nullptr, eb = nullptr;
    // With 1 to 3 of "Hello" selected, the end splits first into "Hel" and "lo", then the start
    // splits "Hel" into "H" and "el". The run is "el", with "lo" as stop.
    const bool startIsText = !lxIsElement(selStart.ref->node);
    if (!startIsText && !ResolveBoundary(selStart, sp, sb)) return false;
    if (!ResolveBoundary(selEnd, ep, eb)) return false;
    if (startIsText && !ResolveBoundary(selStart, sp, sb)) return false;
    // Common ancestor.
    std::vector<xmlNodePtr> chain;
    // Lists the ancestors of the start, then climbs from the end until one of them is met. That
    // element is the one place where both ends can be told as direct children.
    for (xmlNodePtr a = sp; a; a = a->parent) chain.push_back(a);
    xmlNodePtr common = nullptr;
    for (xmlNodePtr a = ep; a && !common; a = a->parent)
      if (std::find(chain.begin(), chain.end(), a) != chain.end()) common = a;
    if (!lxIsElement(common)) return false;
    span.parent = common;
    if (sp == common) {
      span.first = sb;
    } else {
      xmlNodePtr a = sp;
      while (a->parent != common) a = a->parent;
      span.first = a;
    }
    if (ep == common) {
      span.stop = eb;
    } else {
      xmlNodePtr a = ep;
      while (a->parent != common) a = a->parent;
      span.stop = a->next;
    }
    // An end before the start gives an empty run at the start.
    bool ordered = span.first == span.stop;
    for (xmlNodePtr c = span.first; c && !ordered; c = c->next)
      if (c == span.stop) ordered = true;
    if (!ordered && span.stop != nullptr) span.stop = span.first;
    // The splits may have made the stored offsets out of date, so the selection is written again
    // as child numbers under the common parent.
    SetSelectionSpan(span.parent, span.first, span.stop);
    return true;
  }

  // The innermost element holding the selection, without changing it.
  xmlNodePtr SelectionContainer() const {
    // Text ends are looked at through their parent, so no text is split and the version stays as
    // it is; the query commands can ask this freely.
    if (selType == HtmlSelectionType::Control) return selControl ? selControl->node : nullptr;
    if (!hasCaret || !selStart.ref || !selStart.ref->node || !selEnd.ref || !selEnd.ref->node) return nullptr;
    auto container = [](xmlNodePtr n) { return lxIsElement(n) ? n : n->parent; };
    xmlNodePtr s = container(selStart.ref->node);
    xmlNodePtr e = container(selEnd.ref->node);
    for (xmlNodePtr a = s; a; a = a->parent)
      for (xmlNodePtr b = e; b; b = b->parent)
        if (a == b) return lxIsElement(a) ? a : nullptr;
    return nullptr;
  }

  // Looks from the selection outwards and stops at BODY, so BODY and what is above it never match.
  xmlNodePtr AncestorIn(std::initializer_list<const char*> names) const {
    for (xmlNodePtr a = SelectionContainer(); lxIsElement(a); a = a->parent) {
      if (lxNameIs(a, "body")) return nullptr;
      if (lxNameIn(a, names)) return a;
    }
    return nullptr;
  }

  // Has to be called before the change it guards. A new step clears the redo list, since those
  // pages followed from a state that is now left.
  void PushUndo() {
    std::string snapshot = lxDumpDocument(doc);
    redo.clear();
    undo.push_back(std::move(snapshot));
    std::size_t bytes = 0;
    for (const auto& s : undo) bytes += s.size();
    // The oldest steps go first. With a limit of 3 steps, the fourth call drops the first
    // snapshot.
    while (!undo.empty() && (undo.size() > limits.maxUndoSteps || bytes > limits.maxUndoBytes)) {
      bytes -= undo.front().size();
      undo.erase(undo.begin());
    }
  }

  // Adopt replaces the tree, so after an undo or redo the element handles are stale and there is
  // no selection. When Adopt refuses, it has freed the parsed document itself.
  bool Restore(const std::string& snapshot) {
    htmlDocPtr parsed = lxParseBytes(snapshot, "UTF-8");
    return parsed && Adopt(parsed, nullptr);
  }
};

// A handle to one element. It holds the state, so the tree's owner lives as long as the handle,
// and the node's shared record, which tells whether the element still exists. Methods take the
// node afresh through Node() and fail or give an empty result on null.
class LxElement : public HtmlElement {
public:
  LxElement(std::shared_ptr<LxState> state, std::shared_ptr<LxNodeRef> ref)
      : st_(std::move(state)), ref_(std::move(ref)) {}

  xmlNodePtr Node() const { return ref_->node; }
  const std::shared_ptr<LxState>& State() const { return st_; }

  bool IsAttached() const override { return ref_->node != nullptr; }

  std::wstring TagName() const override {
    xmlNodePtr n = Node();
    return n ? HtmlWideFromUtf8(lxUpper(lxText(n->name))) : std::wstring();
  }

  bool GetAttribute(const std::wstring& name, std::wstring& value) const override {
    xmlNodePtr n = Node();
    if (!n) return false;
    xmlAttrPtr a = lxFindAttribute(n, HtmlUtf8FromWide(name));
    if (!a) return false;
    // libxml2 returns an allocated copy that has to be given back with xmlFree. An attribute
    // without a value gives true and an empty text; value is left alone when the attribute is
    // missing.
    xmlChar* text = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(a));
    value = HtmlWideFromUtf8(lxText(text));
    xmlFree(text);
    return true;
  }

  long SetAttribute(const std::wstring& name, const std::wstring& value) override {
    xmlNodePtr n = Node();
    if (!n) return HtmlResult::Fail;
    std::string key = HtmlUtf8FromWide(name);
    if (!lxValidAttributeName(key)) return HtmlResult::InvalidArg;
    const std::string text = HtmlUtf8FromWide(value);
    if (text.size() > st_->limits.maxBytes) return HtmlResult::Fail;
    // xmlSetProp compares names with their case. Taking the spelling already in the tree changes
    // "HREF" through "href" instead of adding a second attribute beside it; new names go in as
    // lower case.
    if (xmlAttrPtr a = lxFindAttribute(n, key)) key = lxText(a->name);
    else key = lxLower(key);
    if (!xmlSetProp(n, BAD_CAST key.c_str(), BAD_CAST text.c_str())) return HtmlResult::Fail;
    st_->Touch();
    return HtmlResult::Ok;
  }

  bool RemoveAttribute(const std::wstring& name) override {
    xmlNodePtr n = Node();
    if (!n) return false;
    xmlAttrPtr a = lxFindAttribute(n, HtmlUtf8FromWide(name));
    if (!a) return false;
    xmlRemoveProp(a);
    st_->Touch();
    return true;
  }

  std::wstring InnerHTML() const override {
    xmlNodePtr n = Node();
    return n ? HtmlWideFromUtf8(lxDumpChildren(st_->doc, n)) : std::wstring();
  }

  long SetInnerHTML(const std::wstring& html) override { return FillFromUtf8(HtmlUtf8FromWide(html)); }

  long SetInnerHTMLUtf8(const std::string& html) override { return FillFromUtf8(HtmlCleanUtf8(html)); }

  long FillFromUtf8(const std::string& utf8) {
    xmlNodePtr n = Node();
    if (!n || lxIsVoid(n)) return HtmlResult::Fail;
    std::vector<xmlNodePtr> nodes;
    int depth = 0;
    std::size_t count = 0;
    // Parsing comes first, so markup beyond the bounds leaves the old content in place.
    if (!st_->ParseFragment(utf8, nodes, depth, count)) return HtmlResult::Fail;
    int oldDepth = 0;
    std::size_t oldCount = 0;
    lxMeasure(n, oldDepth, oldCount);
    // oldCount includes the element itself, which stays, so one less is taken off. With 100
    // elements in the page, 5 measured here and 7 new ones, the page would have 100 - 4 + 7 = 103.
    if (lxDepth(n) + depth > st_->limits.maxDepth ||
        st_->elements - (oldCount - 1) + count > st_->limits.maxElements) {
      for (xmlNodePtr c : nodes) xmlFreeNode(c);
      return HtmlResult::Fail;
    }
    st_->FreeChildren(n);
    for (xmlNodePtr c : nodes) lxLinkBefore(n, nullptr, c);
    st_->elements += count;
    st_->Touch();
    return HtmlResult::Ok;
  }

  std::wstring OuterHTML() const override {
    xmlNodePtr n = Node();
    return n ? HtmlWideFromUtf8(lxDump(st_->doc, n)) : std::wstring();
  }

  long SetOuterHTML(const std::wstring& html) override {
    xmlNodePtr n = Node();
    // The element needs a parent element to put the replacement in, and the page's frame has to
    // stay because Body() and Head() look for it.
    if (!n || !lxIsElement(n->parent) || lxNameIn(n, {"html", "head", "body"})) return HtmlResult::Fail;
    // The new markup is linked before the old element and the old one is freed afterwards, so a
    // failure changes nothing. This handle is stale after a success.
    const long rc = st_->InsertHtml(n->parent, n, HtmlUtf8FromWide(html));
    if (rc != HtmlResult::Ok) return rc;
    st_->FreeSubtree(n);
    return HtmlResult::Ok;
  }

  std::wstring InnerText() const override {
    xmlNodePtr n = Node();
    if (!n) return {};
    // Joins the texts below the element as they stand in the tree; tags add nothing, so
    // <p>a<br>b</p> gives "ab".
    xmlChar* text = xmlNodeGetContent(n);
    std::wstring result = HtmlWideFromUtf8(lxText(text));
    xmlFree(text);
    return result;
  }

  HtmlElementPtr ParentElement() const override {
    xmlNodePtr n = Node();
    return n && lxIsElement(n->parent) ? st_->Wrap(n->parent) : nullptr;
  }

  long InsertAdjacentHTML(const std::wstring& where, const std::wstring& html) override {
    xmlNodePtr n = Node();
    if (!n) return HtmlResult::Fail;
    const std::string w = lxLower(HtmlUtf8FromWide(where));
    const std::string text = HtmlUtf8FromWide(html);
    // The outer places need a parent element, which the root does not have. "afterend" inserts
    // before the next sibling; when that is null the markup goes last.
    if (w == "beforebegin" || w == "afterend") {
      if (!lxIsElement(n->parent) || lxNameIs(n, "html")) return HtmlResult::Fail;
      return st_->InsertHtml(n->parent, w == "beforebegin" ? n : n->next, text);
    }
    if (w == "afterbegin" || w == "beforeend") {
      if (lxIsVoid(n)) return HtmlResult::Fail;
      // An element without children passes null for "afterbegin" too, which puts the markup in as
      // its first content.
      return st_->InsertHtml(n, w == "afterbegin" ? n->children : nullptr, text);
    }
    return HtmlResult::InvalidArg;
  }

  long Remove() override {
    xmlNodePtr n = Node();
    if (!n || !lxIsElement(n->parent) || lxNameIs(n, "html")) return HtmlResult::Fail;
    st_->FreeSubtree(n);
    return HtmlResult::Ok;
  }

  std::vector<HtmlElementPtr> Children() const override {
    std::vector<HtmlElementPtr> result;
    xmlNodePtr n = Node();
    for (xmlNodePtr c = n ? n->children : nullptr; c; c = c->next)
      if (lxIsElement(c)) result.push_back(st_->Wrap(c));
    return result;
  }

  bool IsSame(const HtmlElement& other) const override {
    // Compares nodes, not handle objects, because Wrap makes a new handle with each call. Two
    // stale handles are not the same.
    auto* o = dynamic_cast<const LxElement*>(&other);
    return o && Node() && o->Node() == Node();
  }

private:
  std::shared_ptr<LxState> st_;
  std::shared_ptr<LxNodeRef> ref_;
};

HtmlElementPtr LxState::Wrap(xmlNodePtr n) {
  if (!lxIsElement(n)) return nullptr;
  return std::make_shared<LxElement>(shared_from_this(), Ref(n));
}

xmlNodePtr lxNodeOf(const std::shared_ptr<LxState>& st, const HtmlElement& e) {
  // Gives null for a stale handle and for one from another document, whose node must not get into
  // this document's selection.
  auto* lx = dynamic_cast<const LxElement*>(&e);
  return lx && lx->State() == st ? lx->Node() : nullptr;
}

// A list of elements in document order, built on first use; an empty tag takes in every element.
class LxCollection : public HtmlElementCollection {
public:
  LxCollection(std::shared_ptr<LxState> state, std::string tag) : st_(std::move(state)), tag_(lxLower(std::move(tag))) {}

  long Length() const override {
    Refresh();
    return static_cast<long>(nodes_.size());
  }

  HtmlElementPtr Item(long index) const override {
    Refresh();
    if (index < 0 || index >= static_cast<long>(nodes_.size())) return nullptr;
    // Refresh has just run, so the raw pointer is good at this moment; the handle made from it
    // stays usable after later changes.
    return st_->Wrap(nodes_[static_cast<std::size_t>(index)]);
  }

  std::shared_ptr<HtmlElementCollection> Tags(const std::wstring& tag) const override {
    return std::make_shared<LxCollection>(st_, HtmlUtf8FromWide(tag));
  }

private:
  // Rebuilt when the document changed since the last look.
  void Refresh() const {
    // The nodes are used again while the version stands still. Calling Length and Item in a loop
    // walks the tree once, but a loop that edits the page walks it anew after each edit, and the
    // numbers may shift under it.
    if (built_ && builtVersion_ == st_->version) return;
    nodes_.clear();
    xmlNodePtr top = reinterpret_cast<xmlNodePtr>(st_->doc);
    for (xmlNodePtr n = st_->doc ? st_->doc->children : nullptr; n; n = lxNextInTree(n, top))
      if (lxIsElement(n) && (tag_.empty() || lxNameIs(n, tag_.c_str()))) nodes_.push_back(n);
    built_ = true;
    builtVersion_ = st_->version;
  }

  std::shared_ptr<LxState> st_;
  std::string tag_;
  mutable bool built_ = false;
  mutable unsigned long builtVersion_ = 0;
  mutable std::vector<xmlNodePtr> nodes_;
};

class LxRange : public HtmlTextRange {
public:
  // Takes a copy of the selection's ends at this moment; later moves of the selection do not
  // change the range.
  LxRange(std::shared_ptr<LxState> state) : st_(std::move(state)), start_(st_->selStart), end_(st_->selEnd) {}

  HtmlElementPtr ParentElement() const override {
    Install();
    return st_->Wrap(st_->SelectionContainer());
  }

  long PasteHTML(const std::wstring& html) override {
    // Puts the range's ends into the document first, because SelectionSpan works on the document's
    // selection. Keep at the end takes back the ends as the edit left them.
    Install();
    LxSpan span;
    if (!st_->SelectionSpan(span)) return HtmlResult::Fail;
    if (st_->designMode) st_->PushUndo();
    // Parse first: a fragment beyond the bounds leaves the selection as it was.
    std::vector<xmlNodePtr> nodes;
    int depth = 0;
    std::size_t count = 0;
    if (!st_->ParseFragment(HtmlUtf8FromWide(html), nodes, depth, count) ||
        lxDepth(span.parent) + depth > st_->limits.maxDepth || st_->elements + count > st_->limits.maxElements) {
      for (xmlNodePtr c : nodes) xmlFreeNode(c);
      return HtmlResult::Fail;
    }
    // Frees the old run once the new nodes are ready. stop lies outside the run, so it is still
    // valid as the place to link them before.
    for (xmlNodePtr c = span.first; c && c != span.stop;) {
      xmlNodePtr next = c->next;
      st_->FreeSubtree(c);
      c = next;
    }
    for (xmlNodePtr c : nodes) lxLinkBefore(span.parent, span.stop, c);
    st_->elements += count;
    st_->Touch();
    // Leaves a caret right behind the pasted nodes, so a second paste goes on after the first.
    st_->SetSelectionSpan(span.parent, span.stop, span.stop);
    Keep();
    return HtmlResult::Ok;
  }

  std::wstring HtmlText() const override {
    Install();
    LxSpan span;
    // Even reading goes through SelectionSpan, so it may split texts at the ends and raise the
    // version; the text of the page stays the same.
    if (!st_->SelectionSpan(span)) return {};
    std::string text;
    for (xmlNodePtr c = span.first; c && c != span.stop; c = c->next) text += lxDump(st_->doc, c);
    Keep();
    return HtmlWideFromUtf8(text);
  }

  std::wstring Text() const override {
    Install();
    LxSpan span;
    if (!st_->SelectionSpan(span)) return {};
    std::string text;
    for (xmlNodePtr c = span.first; c && c != span.stop; c = c->next) {
      xmlChar* t = xmlNodeGetContent(c);
      text += lxText(t);
      xmlFree(t);
    }
    Keep();
    return HtmlWideFromUtf8(text);
  }

  long Select() override {
    Install();
    return HtmlResult::Ok;
  }

private:
  // The range works through the document's selection: it becomes the
  // selection while the range acts, as the caret follows an edit.
  void Install() const {
    st_->selStart = start_;
    st_->selEnd = end_;
    st_->selControl.reset();
    st_->hasCaret = true;
    // The same record and offset at both ends mean a caret, which is reported as None.
    const bool caret = start_.ref == end_.ref && start_.offset == end_.offset;
    st_->selType = caret ? HtmlSelectionType::None : HtmlSelectionType::Text;
  }
  void Keep() const {
    // After a split the old offsets would point into shortened texts, so the range takes over the
    // rewritten ends. They are mutable because const reading methods do this too.
    start_ = st_->selStart;
    end_ = st_->selEnd;
  }

  std::shared_ptr<LxState> st_;
  mutable LxBoundary start_, end_;
};

struct LxWrapCommand {
  const char* name;
  const char* tag;
  // Used for two questions: whether the command shows as on, and which element Run unwraps to
  // switch it off. So "bold" inside STRONG takes the STRONG away, though it would itself make a B.
  std::initializer_list<const char*> latched;  // elements that count as the command's state
};

class LxDocument : public HtmlDocument {
public:
  explicit LxDocument(std::shared_ptr<LxState> state) : st_(std::move(state)) {}

  std::shared_ptr<HtmlElementCollection> All() override { return std::make_shared<LxCollection>(st_, std::string()); }
  std::shared_ptr<HtmlElementCollection> Images() override { return std::make_shared<LxCollection>(st_, "img"); }
  HtmlElementPtr Body() override { return st_->Wrap(st_->Body()); }
  HtmlElementPtr DocumentElement() override { return st_->Wrap(st_->Root()); }
  std::wstring ReadyState() const override { return L"complete"; }
  unsigned long ChangeCount() const override { return st_->version; }

  std::wstring Title() const override {
    xmlNodePtr title = st_->FindChild(st_->Head(), "title");
    if (!title) return {};
    xmlChar* t = xmlNodeGetContent(title);
    std::wstring result = HtmlWideFromUtf8(lxText(t));
    xmlFree(t);
    return result;
  }

  HtmlSelectionType SelectionType() const override { return st_->selType; }

  std::shared_ptr<HtmlTextRange> CreateRange() override {
    if (st_->selType == HtmlSelectionType::Control || !st_->hasCaret) return nullptr;
    return std::make_shared<LxRange>(st_);
  }

  HtmlElementPtr ControlElement() override {
    if (st_->selType != HtmlSelectionType::Control || !st_->selControl) return nullptr;
    return st_->Wrap(st_->selControl->node);
  }

  long SetCaret(const HtmlElement& element, bool atEnd) override {
    xmlNodePtr n = lxNodeOf(st_, element);
    if (!n) return HtmlResult::Fail;
    // The first child is the place for a caret at the start, null the one after the last child. In
    // an empty element both are the same.
    xmlNodePtr at = atEnd ? nullptr : n->children;
    st_->SetSelectionSpan(n, at, at);
    return HtmlResult::Ok;
  }

  long SelectContents(const HtmlElement& element) override {
    xmlNodePtr n = lxNodeOf(st_, element);
    if (!n) return HtmlResult::Fail;
    // An element without children gets a caret, as both ends of the run are then null.
    st_->SetSelectionSpan(n, n->children, nullptr);
    return HtmlResult::Ok;
  }

  long SelectText(const HtmlElement& element, const std::wstring& text) override {
    xmlNodePtr n = lxNodeOf(st_, element);
    if (!n || text.empty()) return HtmlResult::Fail;
    // Takes the first text node below the element that holds the wanted text as a whole; when
    // there is none, the result is False and the selection stays.
    for (xmlNodePtr c = n; c; c = lxNextInTree(c, n)) {
      if (c->type != XML_TEXT_NODE) continue;
      const std::wstring content = HtmlWideFromUtf8(lxText(c->content));
      const std::size_t at = content.find(text);
      if (at == std::wstring::npos) continue;
      st_->selStart = {st_->Ref(c), static_cast<long>(at)};
      st_->selEnd = {st_->Ref(c), static_cast<long>(at + text.size())};
      st_->selType = HtmlSelectionType::Text;
      st_->hasCaret = true;
      st_->selControl.reset();
      return HtmlResult::Ok;
    }
    return HtmlResult::False;
  }

  bool FindText(const std::wstring& text, bool matchCase, bool wholeWord, bool forward) override {
    xmlNodePtr root = st_->Body() ? st_->Body() : (st_->doc ? xmlDocGetRootElement(st_->doc) : nullptr);
    if (!root || text.empty()) return false;
    // Changes character by character, so positions in the folded text are positions in the
    // original one as well.
    auto fold = [matchCase](std::wstring s) {
      if (!matchCase)
        for (wchar_t& c : s) c = static_cast<wchar_t>(std::towlower(c));
      return s;
    };
    const std::wstring needle = fold(text);
    auto isWordChar = [](wchar_t c) { return std::iswalnum(c) || c == L'_'; };
    // A text split by an earlier selection goes on in its sibling texts.
    auto neighbourChar = [](xmlNodePtr text, bool before, wchar_t& c) {
      xmlNodePtr n = before ? text->prev : text->next;
      if (!n || n->type != XML_TEXT_NODE) return false;
      const std::wstring t = HtmlWideFromUtf8(lxText(n->content));
      if (t.empty()) return false;
      c = before ? t.back() : t.front();
      return true;
    };
    auto wordAt = [&](xmlNodePtr text, const std::wstring& s, std::size_t at) {
      if (!wholeWord) return true;
      const std::size_t end = at + needle.size();
      wchar_t c = 0;
      // For "cat" in "concat" the match is at 3 and the character before it is "n", so it is no
      // whole word; in "a cat." a space and a full stop stand around it and it is one. At the edge
      // of a text the neighbouring text node is asked.
      const bool wordBefore = at > 0 ? isWordChar(s[at - 1]) : neighbourChar(text, true, c) && isWordChar(c);
      const bool wordAfter = end < s.size() ? isWordChar(s[end]) : neighbourChar(text, false, c) && isWordChar(c);
      return !wordBefore && !wordAfter;
    };
    // The texts in document order, and every node's place in that order.
    std::vector<xmlNodePtr> texts;
    std::unordered_map<xmlNodePtr, std::size_t> order;
    std::vector<std::size_t> textOrder;
    for (xmlNodePtr c = root; c; c = lxNextInTree(c, root)) {
      // The size on the right is taken before order[c] adds its entry (the order C++17 fixes for
      // assignments), so root gets 0, the next node 1 and so on.
      order[c] = order.size();
      if (c->type == XML_TEXT_NODE) {
        texts.push_back(c);
        textOrder.push_back(order[c]);
      }
    }
    // Where the search starts: after the selection going forwards, before it
    // going backwards; without a selection, at the page's edge. A boundary
    // between nodes (an element and a child index) starts at the text next
    // to it.
    long index = forward ? 0 : static_cast<long>(texts.size()) - 1;
    // Going backwards, -1 stands for the end of the text, whose length is not known yet.
    long offset = forward ? 0 : -1;
    const LxBoundary& from = forward ? st_->selEnd : st_->selStart;
    xmlNodePtr at = st_->hasCaret && st_->selType != HtmlSelectionType::Control && from.ref ? from.ref->node : nullptr;
    if (at && at->type == XML_TEXT_NODE) {
      for (std::size_t i = 0; i < texts.size(); ++i)
        if (texts[i] == at) {
          index = static_cast<long>(i);
          offset = from.offset;
          break;
        }
    } else if (at && order.count(at)) {
      // The place of the boundary: its child's, or just past the element.
      xmlNodePtr child = at->children;
      for (long k = 0; child && k < from.offset; ++k) child = child->next;
      std::size_t place = 0;
      if (child && order.count(child)) {
        place = order[child];
      } else {
        // The boundary lies after the element's last child, so the place is one past the deepest
        // last node below it.
        xmlNodePtr last = at;
        while (last->children) last = last->last;
        place = order.count(last) ? order[last] + 1 : order[at] + 1;
      }
      const auto first = std::lower_bound(textOrder.begin(), textOrder.end(), place);
      // With texts at places 2, 5 and 9 and the boundary at 5, lower_bound gives number 1:
      // forwards starts there, backwards at number 0. Past either edge the loop below does not run
      // and the answer is false.
      index = forward ? static_cast<long>(first - textOrder.begin()) : static_cast<long>(first - textOrder.begin()) - 1;
    }
    // The stored offset counts for the first text alone; later ones are searched from their start,
    // or from their end going backwards.
    for (; index >= 0 && index < static_cast<long>(texts.size()); index += forward ? 1 : -1, offset = forward ? 0 : -1) {
      const std::wstring content = fold(HtmlWideFromUtf8(lxText(texts[static_cast<std::size_t>(index)]->content)));
      std::size_t found = std::wstring::npos;
      if (forward) {
        for (std::size_t p = content.find(needle, static_cast<std::size_t>(offset)); p != std::wstring::npos;
             p = content.find(needle, p + 1))
          if (wordAt(texts[static_cast<std::size_t>(index)], content, p)) {
            found = p;
            break;
          }
      } else {
        // A match has to end at or before this point. With last 5 and a needle of 3 characters,
        // rfind looks from position 2 downwards, so the text selected by the previous find is not
        // found again.
        const long last = offset < 0 ? static_cast<long>(content.size()) : offset;
        if (last >= static_cast<long>(needle.size()))
          for (std::size_t p = content.rfind(needle, static_cast<std::size_t>(last) - needle.size());
               p != std::wstring::npos; p = p == 0 ? std::wstring::npos : content.rfind(needle, p - 1))
            if (wordAt(texts[static_cast<std::size_t>(index)], content, p)) {
              found = p;
              break;
            }
      }
      if (found == std::wstring::npos) continue;
      xmlNodePtr node = texts[static_cast<std::size_t>(index)];
      // Selects the match, which is also where the next call goes on from.
      st_->selStart = {st_->Ref(node), static_cast<long>(found)};
      st_->selEnd = {st_->Ref(node), static_cast<long>(found + needle.size())};
      st_->selType = HtmlSelectionType::Text;
      st_->hasCaret = true;
      st_->selControl.reset();
      return true;
    }
    return false;
  }

  long SelectControl(const HtmlElement& element) override {
    xmlNodePtr n = lxNodeOf(st_, element);
    if (!n) return HtmlResult::Fail;
    st_->selControl = st_->Ref(n);
    st_->selType = HtmlSelectionType::Control;
    // Switches off the ways that need a text run: CreateRange gives null and SelectionSpan fails
    // until a caret is set again.
    st_->hasCaret = false;
    return HtmlResult::Ok;
  }

  void ClearSelection() override {
    st_->selType = HtmlSelectionType::None;
    st_->hasCaret = false;
    st_->selControl.reset();
    st_->selStart = st_->selEnd = LxBoundary();
  }

  bool QueryCommandSupported(const std::wstring& command) const override {
    const std::string c = lxLower(HtmlUtf8FromWide(command));
    if (FindWrap(c)) return true;
    for (const char* k : {"forecolor", "fontname", "fontsize", "createlink", "unlink", "formatblock",
                          "insertorderedlist", "insertunorderedlist", "inserthtml", "inserthorizontalrule",
                          "delete", "selectall", "undo", "redo", "copy", "cut", "paste", "showalltags"})
      if (c == k) return true;
    return false;
  }

  bool QueryCommandEnabled(const std::wstring& command) override {
    if (!QueryCommandSupported(command)) return false;
    const std::string c = lxLower(HtmlUtf8FromWide(command));
    // The commands from here to "unlink" have conditions of their own; "showalltags" and
    // "selectall" work without a selection. The rest need one that lies in an element.
    if (c == "undo") return !st_->undo.empty();
    if (c == "redo") return !st_->redo.empty();
    if (c == "showalltags") return true;
    if (c == "selectall") return st_->Body() != nullptr;
    if (c == "unlink") return st_->AncestorIn({"a"}) != nullptr;
    // The clipboard commands as a browser has them: copy takes selected
    // text; cut and paste change the page, so only an editable one.
    if (c == "copy" || c == "cut")
      return (c == "copy" || st_->designMode) && st_->selType == HtmlSelectionType::Text &&
             !LxRange(st_).Text().empty();
    if (c == "paste") {
      std::string text;
      return st_->designMode && st_->SelectionContainer() != nullptr &&
             (ui::Context::Get().GetClipboard().GetData("Text", text) ||
              ui::Context::Get().GetClipboard().GetData("HTML Format", text));
    }
    return st_->SelectionContainer() != nullptr;
  }

  bool QueryCommandState(const std::wstring& command) override {
    if (lxLower(HtmlUtf8FromWide(command)) == "showalltags") return st_->showTags;
    const LxWrapCommand* wrap = FindWrap(lxLower(HtmlUtf8FromWide(command)));
    return wrap && st_->AncestorIn(wrap->latched) != nullptr;
  }

  bool QueryCommandValue(const std::wstring& command, std::wstring& value) override {
    const std::string c = lxLower(HtmlUtf8FromWide(command));
    const char* attribute = c == "fontname" ? "face" : c == "fontsize" ? "size" : c == "forecolor" ? "color" : nullptr;
    if (attribute) {
      // Goes outwards to the nearest FONT that has this attribute. In <font face="A"><font
      // size="2">x</font></font> the font name is "A", as the inner FONT says nothing about it.
      for (xmlNodePtr a = st_->SelectionContainer(); lxIsElement(a); a = a->parent) {
        if (lxNameIs(a, "font"))
          if (xmlAttrPtr p = lxFindAttribute(a, attribute)) {
            xmlChar* t = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(p));
            value = HtmlWideFromUtf8(lxText(t));
            xmlFree(t);
            return true;
          }
      }
      return false;
    }
    if (c == "formatblock") {
      // LI is passed over here and in FormatBlock, so a DIV around a list is what counts for text
      // in its items.
      for (xmlNodePtr a = st_->SelectionContainer(); lxIsElement(a) && !lxNameIs(a, "body"); a = a->parent)
        if (lxIsBlockForFormat(a) && !lxNameIs(a, "li")) {
          value = HtmlWideFromUtf8(lxLower(lxText(a->name)));
          return true;
        }
      value.clear();
      return false;
    }
    return false;
  }

  bool ExecCommand(const std::wstring& command, const std::wstring& value) override {
    const std::string c = lxLower(HtmlUtf8FromWide(command));
    const std::string v = HtmlUtf8FromWide(value);
    // Undo and redo move pages between the two lists themselves and must not go through PushUndo,
    // which would clear the redo list.
    if (c == "undo" || c == "redo") return UndoRedo(c == "undo");
    if (c == "selectall") {
      xmlNodePtr body = st_->Body();
      if (!body) return false;
      st_->SetSelectionSpan(body, body->children, nullptr);
      return true;
    }
    // What returns between here and PushUndo leaves the page's content alone and takes no undo
    // step.
    if (!QueryCommandEnabled(command)) return false;
    if (c == "copy") return CopySelection();
    if (c == "showalltags") {
      // A way of showing the page, not a change of it.
      const std::string on = lxLower(v);
      st_->showTags = on == "true" || on == "1";
      return true;
    }
    st_->PushUndo();
    const bool done = Run(c, v);
    if (!done) st_->undo.pop_back();
    return done;
  }

  bool DesignMode() const override { return st_->designMode; }
  void SetDesignMode(bool on) override { st_->designMode = on; }

  bool GetStyleSheetText(std::wstring& css) override {
    // The first STYLE in document order, wherever it stands; SetStyleSheetText writes to the same
    // one.
    xmlNodePtr style = FirstStyle();
    if (!style) return false;
    xmlChar* t = xmlNodeGetContent(style);
    css = HtmlWideFromUtf8(lxText(t));
    xmlFree(t);
    return true;
  }

  long SetStyleSheetText(const std::wstring& css) override {
    std::string text = HtmlUtf8FromWide(css);
    if (text.size() > st_->limits.maxBytes) return HtmlResult::Fail;
    // The style text is raw inside its element: an end tag in it would end
    // the element early and let the rest through as markup.
    for (std::size_t at = lxLower(text).find("</style"); at != std::string::npos; at = lxLower(text).find("</style"))
      text.replace(at, 2, "<\\/");
    // Without a STYLE a new one is made as the first child of the head, so style elements added
    // later in the page come after it.
    xmlNodePtr style = FirstStyle();
    if (!style) {
      xmlNodePtr head = st_->Head();
      if (!head) return HtmlResult::Fail;
      style = st_->NewElement("style");
      if (!style) return HtmlResult::Fail;
      xmlSetProp(style, BAD_CAST "type", BAD_CAST "text/css");
      lxLinkBefore(head, head->children, style);
    }
    while (style->children) st_->FreeSubtree(style->children);
    // The text goes in as a plain text node. xmlNodeSetContent on an element would read "&" in the
    // css as the start of a reference.
    xmlNodePtr content = xmlNewDocText(st_->doc, BAD_CAST text.c_str());
    if (content) lxLinkBefore(style, nullptr, content);
    st_->Touch();
    return HtmlResult::Ok;
  }

  std::wstring DocumentHTML() override {
    // Starts at the root element, so a doctype is not part of the result; Serialize writes the
    // whole document.
    xmlNodePtr root = st_->Root();
    return root ? HtmlWideFromUtf8(lxDump(st_->doc, root)) : std::wstring();
  }

  std::string DocumentHTMLUtf8() override {
    xmlNodePtr root = st_->Root();
    return root ? HtmlCleanUtf8(lxDump(st_->doc, root)) : std::string();
  }

  std::string Serialize() override {
    // The bytes are UTF-8 whatever the page declared when it was read.
    if (st_->Head()) htmlSetMetaEncoding(st_->doc, BAD_CAST "UTF-8");
    // The call above may add or change a META element, so collections have to look again.
    st_->Touch();
    return lxDumpDocument(st_->doc);
  }

private:
  static const LxWrapCommand* FindWrap(const std::string& c) {
    static const LxWrapCommand commands[] = {
        {"bold", "b", {"b", "strong"}},
        {"italic", "i", {"i", "em"}},
        {"underline", "u", {"u"}},
        {"strikethrough", "strike", {"strike", "s"}},
    };
    for (const auto& w : commands)
      if (c == w.name) return &w;
    return nullptr;
  }

  xmlNodePtr FirstStyle() const {
    xmlNodePtr top = reinterpret_cast<xmlNodePtr>(st_->doc);
    for (xmlNodePtr n = st_->doc ? st_->doc->children : nullptr; n; n = lxNextInTree(n, top))
      if (lxNameIs(n, "style")) return n;
    return nullptr;
  }

  bool UndoRedo(bool isUndo) {
    auto& from = isUndo ? st_->undo : st_->redo;
    auto& to = isUndo ? st_->redo : st_->undo;
    if (from.empty()) return false;
    std::string snapshot = std::move(from.back());
    from.pop_back();
    // The present page is written out before Restore replaces the tree; it becomes the step on the
    // other list, which lets redo take back an undo. If Restore refuses the snapshot, it returns
    // to its list and the page stays.
    std::string current = lxDumpDocument(st_->doc);
    if (!st_->Restore(snapshot)) {
      from.push_back(std::move(snapshot));
      return false;
    }
    to.push_back(std::move(current));
    return true;
  }

  // The element a formatting command with attributes works on: the FONT
  // that holds exactly the selection, or a new one around it.
  bool FontAttribute(const char* attribute, const std::string& value) {
    if (value.empty()) return false;
    LxSpan span;
    if (!st_->SelectionSpan(span)) return false;
    // After the first command the selection fills the new FONT, so a colour followed by a size
    // gives one FONT with two attributes rather than two nested ones.
    xmlNodePtr font = nullptr;
    if (lxNameIs(span.parent, "font") && span.first == span.parent->children && span.stop == nullptr)
      font = span.parent;
    else if (span.first && span.first->next == span.stop && lxNameIs(span.first, "font"))
      font = span.first;
    else
      font = st_->WrapSpan(span, "font");
    if (!font) return false;
    xmlSetProp(font, BAD_CAST attribute, BAD_CAST value.c_str());
    st_->SetSelectionSpan(font, font->children, nullptr);
    st_->Touch();
    return true;
  }

  // The selected text to the clipboard as "Text".
  bool CopySelection() {
    // Read before the clipboard is cleared: with no selected text the function ends here and the
    // clipboard keeps what it had.
    const std::string text = HtmlUtf8FromWide(LxRange(st_).Text());
    if (text.empty()) return false;
    const std::string html = HtmlUtf8FromWide(LxRange(st_).HtmlText());
    ui::Clipboard& clipboard = ui::Context::Get().GetClipboard();
    clipboard.Clear();
    clipboard.SetData("Text", text);
    // The formatting goes along, for a formatted paste.
    if (!html.empty()) clipboard.SetData("HTML Format", html);
    return true;
  }

  bool Run(const std::string& c, const std::string& v) {
    if (const LxWrapCommand* wrap = FindWrap(c)) {
      // Switching off takes the whole B or STRONG around the selection away, even when just a part
      // of its text is selected. Its former content is selected afterwards.
      if (xmlNodePtr latched = st_->AncestorIn(wrap->latched)) {
        xmlNodePtr parent = latched->parent;
        // Noted before Unwrap, which moves the children up and frees the element. For an empty
        // element first falls back to stop and a caret remains in its place.
        xmlNodePtr first = latched->children;
        xmlNodePtr stop = latched->next;
        st_->Unwrap(latched);
        st_->SetSelectionSpan(parent, first ? first : stop, stop);
        return true;
      }
      LxSpan span;
      if (!st_->SelectionSpan(span)) return false;
      xmlNodePtr e = st_->WrapSpan(span, wrap->tag);
      if (!e) return false;
      st_->SetSelectionSpan(e, e->children, nullptr);
      return true;
    }
    if (c == "forecolor") return FontAttribute("color", v);
    if (c == "fontname") return FontAttribute("face", v);
    if (c == "fontsize") return FontAttribute("size", v);
    if (c == "createlink") {
      LxSpan span;
      // An empty address is refused, and so is a bare caret, for which WrapSpan has no run to
      // wrap.
      if (v.empty() || !st_->SelectionSpan(span)) return false;
      xmlNodePtr a = st_->WrapSpan(span, "a");
      if (!a) return false;
      xmlSetProp(a, BAD_CAST "href", BAD_CAST v.c_str());
      st_->SetSelectionSpan(a, a->children, nullptr);
      return true;
    }
    if (c == "unlink") {
      xmlNodePtr a = st_->AncestorIn({"a"});
      if (!a) return false;
      xmlNodePtr parent = a->parent;
      xmlNodePtr first = a->children ? a->children : a->next;
      xmlNodePtr stop = a->next;
      st_->Unwrap(a);
      st_->SetSelectionSpan(parent, first, stop);
      return true;
    }
    if (c == "formatblock") return FormatBlock(v);
    if (c == "insertorderedlist" || c == "insertunorderedlist") return InsertList(c == "insertorderedlist" ? "ol" : "ul");
    if (c == "inserthtml" || c == "inserthorizontalrule") {
      // Turns the selected control into a run that holds just this node, so that PasteHTML
      // replaces it.
      if (st_->selType == HtmlSelectionType::Control) {
        if (!st_->selControl || !st_->selControl->node) return false;
        xmlNodePtr n = st_->selControl->node;
        st_->SetSelectionSpan(n->parent, n, n->next);
      }
      LxRange range(st_);
      return range.PasteHTML(HtmlWideFromUtf8(c == "inserthtml" ? v : std::string("<hr>"))) == HtmlResult::Ok;
    }
    // Deletes only after a successful copy. It calls Run instead of ExecCommand, so cutting stays
    // a single undo step.
    if (c == "cut") return CopySelection() && Run("delete", std::string());
    if (c == "paste") {
      // Formatted text pastes with its formatting.
      std::string formatted;
      if (ui::Context::Get().GetClipboard().GetData("HTML Format", formatted)) {
        const std::string safe = lxSafePastedHtml(formatted);
        // When stripping has left nothing, the plain text below is tried instead.
        if (!safe.empty()) {
          LxRange range(st_);
          return range.PasteHTML(HtmlWideFromUtf8(safe)) == HtmlResult::Ok;
        }
      }
      std::string text;
      if (!ui::Context::Get().GetClipboard().GetData("Text", text)) return false;
      // Plain text: what looks like markup in it stays text.
      LxRange range(st_);
      return range.PasteHTML(HtmlWideFromUtf8(markup::Escaped(text))) == HtmlResult::Ok;
    }
    if (c == "delete") {
      if (st_->selType == HtmlSelectionType::Control) {
        if (!st_->selControl || !st_->selControl->node || !lxIsElement(st_->selControl->node->parent)) return false;
        xmlNodePtr n = st_->selControl->node;
        xmlNodePtr parent = n->parent;
        // Kept before the node is freed, as the caret goes to where the control was.
        xmlNodePtr next = n->next;
        st_->FreeSubtree(n);
        st_->SetSelectionSpan(parent, next, next);
        return true;
      }
      LxSpan span;
      // A bare caret deletes nothing and reports false.
      if (!st_->SelectionSpan(span) || span.first == span.stop) return false;
      for (xmlNodePtr n = span.first; n && n != span.stop;) {
        xmlNodePtr next = n->next;
        st_->FreeSubtree(n);
        n = next;
      }
      st_->SetSelectionSpan(span.parent, span.stop, span.stop);
      return true;
    }
    return false;
  }

  bool FormatBlock(std::string tag) {
    // Takes the name with or without brackets: "<H2>" becomes "<h2>" and then "h2". A name outside
    // the list below is refused before it can become an element name.
    tag = lxLower(tag);
    if (tag.size() >= 2 && tag.front() == '<' && tag.back() == '>') tag = tag.substr(1, tag.size() - 2);
    static const char* allowed[] = {"p", "h1", "h2", "h3", "h4", "h5", "h6", "pre", "address", "div", "blockquote"};
    if (std::find_if(std::begin(allowed), std::end(allowed), [&](const char* a) { return tag == a; }) == std::end(allowed))
      return false;
    // An existing block is renamed in place, so its attributes, content and handles stay. Only
    // without one is the selection wrapped in a new block.
    for (xmlNodePtr a = st_->SelectionContainer(); lxIsElement(a) && !lxNameIs(a, "body"); a = a->parent) {
      if (lxIsBlockForFormat(a) && !lxNameIs(a, "li")) {
        xmlNodeSetName(a, BAD_CAST tag.c_str());
        st_->Touch();
        return true;
      }
    }
    LxSpan span;
    if (!st_->SelectionSpan(span)) return false;
    xmlNodePtr block = st_->WrapSpan(span, tag.c_str());
    if (!block) {
      // At a bare caret: an empty block to type into.
      if (lxDepth(span.parent) + 1 > st_->limits.maxDepth) return false;
      block = st_->NewElement(tag.c_str());
      if (!block) return false;
      lxLinkBefore(span.parent, span.stop, block);
      st_->Touch();
    }
    st_->SetSelectionSpan(block, block->children, nullptr);
    return true;
  }

  bool InsertList(const char* listTag) {
    // Inside an item of a list of this kind: the item leaves the list as a
    // paragraph (the command toggles).
    if (xmlNodePtr item = st_->AncestorIn({"li"})) {
      xmlNodePtr list = item->parent;
      // An item of the other kind of list does not match and goes on below, where the selection is
      // wrapped into a list inside that item.
      if (lxNameIs(list, listTag) && lxIsElement(list->parent)) {
        xmlNodeSetName(item, BAD_CAST "p");
        xmlUnlinkNode(item);
        lxLinkBefore(list->parent, list->next, item);
        // With its last child gone the list would stay in the page as an empty element.
        if (!list->children) st_->FreeSubtree(list);
        st_->SetSelectionSpan(item, item->children, nullptr);
        st_->Touch();
        return true;
      }
    }
    xmlNodePtr block = nullptr;
    for (xmlNodePtr a = st_->SelectionContainer(); !block && lxIsElement(a) && !lxNameIs(a, "body"); a = a->parent)
      if (lxIsBlockForFormat(a)) block = a;
    xmlNodePtr item = nullptr;
    if (block && lxIsElement(block->parent) && !lxNameIs(block, "li")) {
      // Two levels come in under the block's parent, the list and the item. For a P in BODY, which
      // is at depth 2, the item ends up at 4.
      if (lxDepth(block->parent) + 2 > st_->limits.maxDepth) return false;
      xmlNodePtr list = st_->NewElement(listTag);
      lxLinkBefore(block->parent, block, list);
      xmlUnlinkNode(block);
      lxLinkBefore(list, nullptr, block);
      // The block itself becomes the item, so its content need not move and handles to it stay
      // good.
      xmlNodeSetName(block, BAD_CAST "li");
      item = block;
    } else {
      LxSpan span;
      if (!st_->SelectionSpan(span)) return false;
      xmlNodePtr list = st_->WrapSpan(span, listTag);
      if (!list) return false;
      // Wraps once more inside the new list: the run first goes into UL or OL, then that element's
      // whole content into one LI.
      LxSpan all{list, list->children, nullptr};
      item = st_->WrapSpan(all, "li");
      if (!item) return false;
    }
    st_->SetSelectionSpan(item, item->children, nullptr);
    st_->Touch();
    return true;
  }

  std::shared_ptr<LxState> st_;
};

// A static inside a function is initialised once even when several threads come here first, so
// xmlInitParser is called a single time from here.
void lxInitialise() {
  static const bool once = [] {
    xmlInitParser();
    return true;
  }();
  (void)once;
}

}  // namespace

std::unique_ptr<HtmlDocument> CreateBlankHtmlDocument(const HtmlLimits& limits) {
  // Goes through the parser like a real page, so a blank document is set up and bounded in the
  // same way.
  return ParseHtmlDocument("<html><head></head><body></body></html>", nullptr, limits);
}

std::unique_ptr<HtmlDocument> ParseHtmlDocument(const std::string& bytes, std::string* error, const HtmlLimits& limits) {
  lxInitialise();
  if (bytes.size() > limits.maxBytes) {
    if (error) *error = "The page is larger than " + std::to_string(limits.maxBytes) + " bytes.";
    return nullptr;
  }
  // Done before parsing, with the same limit that ParseFragment applies to inserted markup.
  if (lxAttributeWork(bytes, limits.maxAttributeWork) > limits.maxAttributeWork) {
    if (error) *error = "The page has start tags with too many attributes.";
    return nullptr;
  }
  std::string text = bytes;
  // Null means that the bytes are not UTF-8 and libxml2 has to go by what the page declares. Bytes
  // that are valid UTF-8, plain ASCII included, are read as UTF-8 whatever the page says.
  const char* encoding = nullptr;
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    // The byte order mark has done its work and is taken off, so it does not become text at the
    // top of the page.
    text.erase(0, 3);
    encoding = "UTF-8";
  } else if (lxValidUtf8(text)) {
    encoding = "UTF-8";
  }
  auto state = std::make_shared<LxState>(limits);
  // Input that is empty or just white space is shown as a blank page instead of being reported as
  // unreadable.
  htmlDocPtr parsed = text.find_first_not_of(" \t\r\n") == std::string::npos
                          ? lxParseBytes("<html><head></head><body></body></html>", "UTF-8")
                          : lxParseBytes(text, encoding);
  if (!parsed) {
    if (error) *error = "The page could not be read as HTML.";
    return nullptr;
  }
  // On refusal Adopt has filled error and freed the tree; the state goes with its last pointer.
  if (!state->Adopt(parsed, error)) return nullptr;
  return std::make_unique<LxDocument>(state);
}
