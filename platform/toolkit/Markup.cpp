/*
 * Turns XAML-like markup into an element tree, lays it out, paints it and finds the link under a
 * click. Parse reads the text with libxml's streaming reader and admits only listed names and
 * checked values. Layout takes two passes over one MarkupLayout: Measure works out desired sizes
 * and text pieces from the children up, then Arrange hands rectangles down. Both leave their
 * results in the elements, where Render and Click read them, so a tree must be arranged before it
 * is painted or clicked. Coordinates are those of the rectangle given to Arrange.
 */
#include "platform/toolkit/Markup.h"

#include <libxml/xmlreader.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

#include "platform/toolkit/ToolkitMetrics.h"
#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"

namespace {

// Parse admits these, and layout and painting use the same list through IsUi to tell which
// children take a place. A new panel type needs an entry here and its own branch in
// MarkupLayout::Measure, or it measures as empty.
const std::set<std::string>& PanelElements() {
  static const std::set<std::string> s = {"Page", "Border", "Grid", "StackPanel", "WrapPanel", "TextBlock", "Image"};
  return s;
}
const std::set<std::string>& InlineElements() {
  static const std::set<std::string> s = {"Run", "Bold", "Italic", "Underline", "LineBreak", "Hyperlink"};
  return s;
}
// These only carry track sizes. They are not panels, so the layout passes skip them and
// Definitions reads them instead.
const std::set<std::string>& DefinitionElements() {
  static const std::set<std::string> s = {"Grid.ColumnDefinitions", "Grid.RowDefinitions", "ColumnDefinition",
                                          "RowDefinition"};
  return s;
}
// One list serves all element types; whether an attribute has an effect depends on the layout or
// paint code of the type that carries it.
const std::set<std::string>& Attributes() {
  static const std::set<std::string> s = {
      "Name",          "x:Name",       "Tag",        "Margin",         "Padding",        "Background",
      "Foreground",    "BorderBrush",  "BorderThickness", "CornerRadius", "Orientation", "HorizontalAlignment",
      "VerticalAlignment", "Width",    "Height",     "MinWidth",       "MinHeight",      "MaxWidth",
      "MaxHeight",     "Grid.Row",     "Grid.Column", "Grid.RowSpan",  "Grid.ColumnSpan", "TextWrapping",
      "TextAlignment", "FontSize",     "FontWeight", "FontStyle",      "FontFamily",     "TextDecorations",
      "Source",        "Text",         "Cursor",     "ToolTip",        "Visibility",     "xmlns",
      "xmlns:x"};
  return s;
}

// LineBreak is an inline but not a holder, so neither text nor another inline may stand inside it.
bool IsTextHolder(const std::string& type) {
  return type == "TextBlock" || type == "Run" || type == "Bold" || type == "Italic" || type == "Underline" ||
         type == "Hyperlink";
}

// The four sides in pixels; the zeros are what an absent attribute means.
struct Thickness {
  int l = 0, t = 0, r = 0, b = 0;
};

// The whole string must be a number, so "12px" and "Auto" fail, and callers use that failure to
// tell lengths from words. Fractions are cut towards zero: "12.7" gives 12. The range check comes
// before the cast, which is undefined for a double too large for int. On failure out keeps its
// value.
bool ParseInt(const std::string& s, int& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  if (end == s.c_str() || *end != '\0' || v < -100000 || v > 100000) return false;
  out = static_cast<int>(v);
  return true;
}

// One number sets all sides, two set left/right and top/bottom, four go left, top, right, bottom:
// "4,2" gives l=4, t=2, r=4, b=2. Three are refused. out is written only once the whole list is
// good.
bool ParseThickness(const std::string& s, Thickness& out) {
  std::vector<int> v;
  std::stringstream in(s);
  std::string part;
  while (std::getline(in, part, ',')) {
    part.erase(std::remove(part.begin(), part.end(), ' '), part.end());
    int n = 0;
    if (!ParseInt(part, n)) return false;
    v.push_back(n);
  }
  if (v.size() == 1) out = {v[0], v[0], v[0], v[0]};
  else if (v.size() == 2) out = {v[0], v[1], v[0], v[1]};
  else if (v.size() == 4) out = {v[0], v[1], v[2], v[3]};
  else return false;
  return true;
}

// Takes a name from the table, spelled exactly so, or #RRGGBB or #AARRGGBB. For "Transparent" out
// stays as it was, so a caller that paints must look at the flag before using the colour.
bool ParseColour(const std::string& s, COLORREF& out, bool& transparent) {
  transparent = false;
  static const std::map<std::string, COLORREF> names = {
      {"Black", RGB(0, 0, 0)},        {"White", RGB(255, 255, 255)}, {"Red", RGB(255, 0, 0)},
      {"Green", RGB(0, 128, 0)},      {"Blue", RGB(0, 0, 255)},      {"Gray", RGB(128, 128, 128)},
      {"Grey", RGB(128, 128, 128)},   {"Navy", RGB(0, 0, 128)},      {"Yellow", RGB(255, 255, 0)},
      {"Orange", RGB(255, 165, 0)},   {"Silver", RGB(192, 192, 192)}, {"LightGray", RGB(211, 211, 211)},
      {"DarkGray", RGB(169, 169, 169)}, {"Maroon", RGB(128, 0, 0)},  {"Purple", RGB(128, 0, 128)},
      {"Teal", RGB(0, 128, 128)}};
  if (s == "Transparent") {
    transparent = true;
    return true;
  }
  if (auto it = names.find(s); it != names.end()) {
    out = it->second;
    return true;
  }
  if (s.size() != 7 && s.size() != 9) return false;
  if (s[0] != '#') return false;
  for (size_t i = 1; i < s.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
  // The last six digits are the colour in both forms. Alpha is not blended: 00 means paint
  // nothing, while "#80FF0000" is plain solid red.
  const std::string hex = s.substr(s.size() - 6);
  const unsigned long v = std::strtoul(hex.c_str(), nullptr, 16);
  out = RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
  if (s.size() == 9 && s.substr(1, 2) == "00") transparent = true;
  return true;
}

// Checks a value where its attribute has a form; empty when it is good.
std::string CheckValue(const std::string& name, const std::string& value) {
  // The parsed results are thrown away; only success counts here, and layout parses the stored
  // string again. Attributes without a test below, such as FontWeight, pass with any text, and
  // layout compares them with the words it knows.
  Thickness t;
  COLORREF c;
  bool transparent;
  int n;
  if (name == "Margin" || name == "Padding" || name == "BorderThickness")
    return ParseThickness(value, t) ? "" : "bad thickness";
  if (name == "Background" || name == "Foreground" || name == "BorderBrush")
    return ParseColour(value, c, transparent) ? "" : "bad colour";
  if (name == "FontSize" || name == "Grid.Row" || name == "Grid.Column" || name == "Grid.RowSpan" ||
      name == "Grid.ColumnSpan" || name == "MinWidth" || name == "MinHeight" || name == "MaxWidth" ||
      name == "MaxHeight")
    return ParseInt(value, n) && n >= 0 ? "" : "bad number";
  // Star lengths are weights for grid tracks: "*" and "2*" pass here, and anything else but "Auto"
  // must be a number of zero or more.
  if ((name == "Width" || name == "Height") && value != "Auto" && value != "*" &&
      !(value.size() > 1 && value.back() == '*' && ParseInt(value.substr(0, value.size() - 1), n)))
    return ParseInt(value, n) && n >= 0 ? "" : "bad length";
  if (name == "Orientation") return value == "Horizontal" || value == "Vertical" ? "" : "bad orientation";
  if (name == "HorizontalAlignment")
    return value == "Left" || value == "Center" || value == "Right" || value == "Stretch" ? "" : "bad alignment";
  if (name == "VerticalAlignment")
    return value == "Top" || value == "Center" || value == "Bottom" || value == "Stretch" ? "" : "bad alignment";
  return "";
}

// Filled by OnReaderError while the reader runs; an empty message means no error was reported.
struct ReaderErrors {
  std::string message;
  int line = 0;
};

// libxml calls this in the middle of a read, so it only takes notes and Parse looks at them after
// the loop. The first error is kept, since later ones tend to follow from it. Trailing line ends
// are cut because the line number is appended to the message.
void OnReaderError(void* arg, const char* msg, xmlParserSeverities severity, xmlTextReaderLocatorPtr locator) {
  auto* errors = static_cast<ReaderErrors*>(arg);
  if (severity != XML_PARSER_SEVERITY_ERROR && severity != XML_PARSER_SEVERITY_VALIDITY_ERROR) return;
  if (!errors->message.empty()) return;
  errors->message = msg ? msg : "malformed markup";
  while (!errors->message.empty() && (errors->message.back() == '\n' || errors->message.back() == ' '))
    errors->message.pop_back();
  errors->line = locator ? xmlTextReaderLocatorLineNumber(locator) : 0;
}

}  // namespace

// A missing attribute and an empty one look the same to the caller. Parse stores x:Name under
// "Name", so ask for that.
CString CXTPMarkupUIElement::GetAttribute(const std::string& name) const {
  auto it = m_attributes.find(name);
  return it == m_attributes.end() ? CString() : CString(it->second);
}

// The value does not pass through CheckValue, which is why the layout helpers keep fallbacks for
// strings they cannot parse.
void CXTPMarkupUIElement::SetAttribute(const std::string& name, const CString& value) {
  m_attributes[name] = value.str();
}

// Replaces the content with a single Run. The old children are destroyed, so pointers into them,
// for instance from FindName, end here. The new text shows after the next Arrange.
void CXTPMarkupUIElement::SetContentText(const CString& text) {
  m_children.clear();
  m_text.clear();
  auto run = std::make_unique<CXTPMarkupUIElement>("Run");
  run->m_text = text.str();
  run->m_parent = this;
  m_children.push_back(std::move(run));
}

// Depth first in document order, so of two elements with one name the earlier is found. An empty
// name finds nothing; otherwise it would match the first unnamed element.
CXTPMarkupUIElement* CXTPMarkupUIElement::FindName(const CString& name) {
  if (!name.IsEmpty() && GetName() == name) return this;
  for (auto& c : m_children)
    if (CXTPMarkupUIElement* hit = c->FindName(name)) return hit;
  return nullptr;
}

CXTPMarkupContext::CXTPMarkupContext() = default;
CXTPMarkupContext::~CXTPMarkupContext() = default;

// Images are keyed by their id in decimal text, because Source is a string: id 5 is found by
// Source="5". Entries join those already there, and an equal id is replaced.
void CXTPMarkupContext::SetImageManager(const std::map<int, CXTPMarkupImage>& images) {
  for (const auto& [id, image] : images) m_images[std::to_string(id)] = image;
}

// The pointer leads into m_images and is good while that entry exists.
const CXTPMarkupImage* CXTPMarkupContext::FindImage(const std::string& source) const {
  auto it = m_images.find(source);
  return it == m_images.end() ? nullptr : &it->second;
}

// Returns the root, which owns the tree, or null with the reason in m_error. The stack holds the
// elements still open, with the innermost last; it does not own them. Every node is judged before
// it joins the tree, and the first error ends the loop, so a partly built tree is dropped with
// root.
std::unique_ptr<CXTPMarkupUIElement> CXTPMarkupContext::Parse(const CString& markup) {
  m_error.Empty();
  auto fail = [&](const std::string& what, int line) {
    m_error = CString(what + (line > 0 ? " (line " + std::to_string(line) + ")" : std::string()));
    return nullptr;
  };
  // Checked before the reader is made, so oversized input costs no parsing.
  if (markup.str().size() > kMaxMarkupBytes) return fail("markup too large", 0);
  if (markup.IsEmpty()) return fail("empty markup", 0);
  // No network, no DTD loading, entities left as references (refused below).
  xmlTextReaderPtr reader = xmlReaderForMemory(markup.GetString(), markup.GetLength(), nullptr, "UTF-8",
                                               XML_PARSE_NONET | XML_PARSE_NOWARNING);
  if (reader == nullptr) return fail("cannot read markup", 0);
  ReaderErrors errors;
  // The reader keeps the address of errors, which therefore has to outlive it.
  xmlTextReaderSetErrorHandler(reader, OnReaderError, &errors);
  std::unique_ptr<CXTPMarkupUIElement> root;
  std::vector<CXTPMarkupUIElement*> stack;
  std::size_t elements = 0;
  std::string error;
  int errorLine = 0;
  int r;
  // 1 means a node was read, 0 the end of the input and a negative value a failure, told apart
  // after the loop.
  while (error.empty() && (r = xmlTextReaderRead(reader)) == 1) {
    const int kind = xmlTextReaderNodeType(reader);
    xmlNodePtr node = xmlTextReaderCurrentNode(reader);
    const int line = node ? static_cast<int>(xmlGetLineNo(node)) : xmlTextReaderGetParserLineNumber(reader);
    if (kind == XML_READER_TYPE_DOCUMENT_TYPE || kind == XML_READER_TYPE_ENTITY_REFERENCE ||
        kind == XML_READER_TYPE_ENTITY || kind == XML_READER_TYPE_PROCESSING_INSTRUCTION) {
      error = "declarations, entities and processing instructions are not allowed";
      errorLine = line;
      break;
    }
    if (kind == XML_READER_TYPE_ELEMENT) {
      const std::string name = reinterpret_cast<const char*>(xmlTextReaderConstName(reader));
      CXTPMarkupUIElement* parent = stack.empty() ? nullptr : stack.back();
      const std::string parentType = parent ? parent->GetType() : std::string();
      const bool known = PanelElements().count(name) || InlineElements().count(name) || DefinitionElements().count(name);
      if (!known) {
        error = "unknown element '" + name + "'";
      } else if (InlineElements().count(name) && !IsTextHolder(parentType)) {
        error = "'" + name + "' outside a TextBlock";
      } else if (PanelElements().count(name) && IsTextHolder(parentType)) {
        error = "'" + name + "' inside text";
      } else if ((name == "Grid.ColumnDefinitions" || name == "Grid.RowDefinitions") && parentType != "Grid") {
        error = "'" + name + "' outside a Grid";
      } else if (name == "ColumnDefinition" && parentType != "Grid.ColumnDefinitions") {
        error = "'ColumnDefinition' outside Grid.ColumnDefinitions";
      } else if (name == "RowDefinition" && parentType != "Grid.RowDefinitions") {
        error = "'RowDefinition' outside Grid.RowDefinitions";
      } else if (parent == nullptr && root) {
        error = "more than one root element";
      } else if (static_cast<int>(stack.size()) >= kMaxDepth) {
        // Only open elements count: the root is checked at depth 0, and a self-closed element
        // never joins the stack. The limit also bounds the recursion of layout, painting and
        // clicking.
        error = "markup nested too deeply";
      } else if (++elements > kMaxElements) {
        error = "too many elements";
      } else if ((parentType == "Border" || parentType == "Page") && !parent->m_children.empty()) {
        error = "'" + parentType + "' takes one child";
      }
      if (!error.empty()) {
        errorLine = line;
        break;
      }
      auto element = std::make_unique<CXTPMarkupUIElement>(name);
      while (xmlTextReaderMoveToNextAttribute(reader) == 1) {
        std::string an = reinterpret_cast<const char*>(xmlTextReaderConstName(reader));
        const xmlChar* av = xmlTextReaderConstValue(reader);
        const std::string value = av ? reinterpret_cast<const char*>(av) : "";
        // Namespace declarations come through as attributes; they mean nothing to layout and are
        // not stored.
        if (an.rfind("xmlns:", 0) == 0) continue;
        if (!Attributes().count(an)) {
          error = "unknown attribute '" + an + "' of '" + name + "'";
          break;
        }
        // Both spellings land on one key, so lookups need to know only "Name".
        if (an == "x:Name") an = "Name";
        const std::string bad = CheckValue(an, value);
        if (!bad.empty()) {
          error = bad + " '" + value + "' for '" + an + "'";
          break;
        }
        element->m_attributes[an] = value;
      }
      // The attribute loop leaves the reader on an attribute, where libxml answers "not empty" for
      // any element. Without the step back, a self-closed element would be pushed below and,
      // having no end node, never popped.
      xmlTextReaderMoveToElement(reader);
      if (!error.empty()) {
        errorLine = line;
        break;
      }
      // Taken before the move hands ownership to the parent or to root; the stack needs the plain
      // pointer afterwards.
      CXTPMarkupUIElement* raw = element.get();
      const bool empty = xmlTextReaderIsEmptyElement(reader) == 1;
      if (parent) {
        element->m_parent = parent;
        parent->m_children.push_back(std::move(element));
      } else {
        root = std::move(element);
      }
      if (!empty) stack.push_back(raw);
    } else if (kind == XML_READER_TYPE_END_ELEMENT) {
      if (!stack.empty()) stack.pop_back();
    } else if (kind == XML_READER_TYPE_TEXT || kind == XML_READER_TYPE_CDATA) {
      // Blank text between tags is reported as a white space kind and does not come here, so
      // indentation inside a Grid is no error.
      const xmlChar* v = xmlTextReaderConstValue(reader);
      const std::string text = v ? reinterpret_cast<const char*>(v) : "";
      CXTPMarkupUIElement* parent = stack.empty() ? nullptr : stack.back();
      if (parent == nullptr || !IsTextHolder(parent->GetType())) {
        error = "text outside a TextBlock";
        errorLine = line;
        break;
      }
      // Text directly in a holder becomes a Run of its own, keeping order.
      if (parent->GetType() == "Run") {
        // Appended, because text and CDATA sections can reach one Run as several nodes.
        parent->m_text += text;
      } else {
        auto run = std::make_unique<CXTPMarkupUIElement>("Run");
        run->m_text = text;
        run->m_parent = parent;
        run->m_attributes["implicit"] = "1";
        parent->m_children.push_back(std::move(run));
      }
    }
  }
  // An error found by the loop comes first, then the reader's own message with its line, and the
  // general wording only when the reader failed without giving one.
  if (error.empty() && !errors.message.empty()) {
    error = errors.message;
    errorLine = errors.line;
  }
  if (error.empty() && r < 0) {
    error = "malformed markup";
    errorLine = xmlTextReaderGetParserLineNumber(reader);
  }
  // The breaks above all lead here, so the reader is freed once on each way out of the loop.
  xmlFreeTextReader(reader);
  if (!error.empty()) return fail(error, errorLine);
  if (!root) return fail("no root element", 0);
  if (root->GetType() == "Run" || InlineElements().count(root->GetType()) || DefinitionElements().count(root->GetType()))
    return fail("'" + root->GetType() + "' cannot be the root", 1);
  return root;
}

// ---- layout

struct MarkupLayout {
  const CXTPMarkupContext& context;
  toolkit::TextMeasure measure;
  // Fonts made so far, by the key built in Font. They die with the layout, so a device context
  // must have its old font back before then.
  std::map<std::string, std::unique_ptr<CFont>> fonts;

  explicit MarkupLayout(const CXTPMarkupContext& c) : context(c) {}

  static Thickness Th(const CXTPMarkupUIElement& e, const char* name) {
    Thickness t;
    auto it = e.m_attributes.find(name);
    if (it != e.m_attributes.end()) ParseThickness(it->second, t);
    return t;
  }
  // Words such as "Auto" or "2*" are not numbers and give the fallback; callers pass -1 to learn
  // that no fixed length was set.
  static int Num(const CXTPMarkupUIElement& e, const char* name, int fallback) {
    auto it = e.m_attributes.find(name);
    int v = fallback;
    if (it != e.m_attributes.end() && !ParseInt(it->second, v)) v = fallback;
    return v;
  }
  static std::string Attr(const CXTPMarkupUIElement& e, const char* name) {
    auto it = e.m_attributes.find(name);
    return it == e.m_attributes.end() ? std::string() : it->second;
  }
  // Inherited text properties: the nearest element that sets them.
  static std::string Inherited(const CXTPMarkupUIElement& e, const char* name) {
    // Starts at e itself, so an element's own value beats that of its ancestors.
    for (const CXTPMarkupUIElement* p = &e; p; p = p->m_parent) {
      auto it = p->m_attributes.find(name);
      if (it != p->m_attributes.end()) return it->second;
    }
    return {};
  }

  // Maps the wanted family to one of three faces. Mono is tested first, so "Sans Mono" is fixed
  // width, and "Sans Serif" stays sans because Serif counts only without Sans. The reference stays
  // good for the life of the layout, since the map owns each font by pointer.
  CFont& Font(int size, bool bold, bool italic, bool underline, const std::string& family) {
    const char* face = "Liberation Sans";
    if (family.find("Mono") != std::string::npos || family.find("Courier") != std::string::npos ||
        family.find("Consolas") != std::string::npos)
      face = "Liberation Mono";
    else if (family.find("Serif") != std::string::npos && family.find("Sans") == std::string::npos)
      face = "Liberation Serif";
    else if (family.find("Times") != std::string::npos || family.find("Georgia") != std::string::npos)
      face = "Liberation Serif";
    const std::string key = std::to_string(size) + (bold ? "b" : "") + (italic ? "i" : "") + (underline ? "u" : "") + face;
    auto& slot = fonts[key];
    if (!slot) {
      slot = std::make_unique<CFont>();
      // A negative height asks for the character height rather than the cell height with its
      // leading.
      slot->CreateFont(-size, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, italic, underline, 0, 0, 0, 0, 0, 0, face);
    }
    return *slot;
  }

  // Empty text is measured as a space to get the line height, and its width is then set to 0. The
  // old font goes back so that none of the cached fonts stays selected.
  CSize TextSize(CFont& font, const std::string& text) {
    CFont* old = measure.Dc().SelectObject(&font);
    CSize s = measure.Dc().GetTextExtent(text.empty() ? CString(" ") : CString(text));
    if (text.empty()) s.cx = 0;
    measure.Dc().SelectObject(old);
    return s;
  }

  // Passed by value down the inline tree, so what a Bold or a Hyperlink changes ends with it and
  // does not reach its siblings.
  struct Style {
    int size = 12;
    bool bold = false, italic = false, underline = false;
    COLORREF colour = 0;
    std::string family;
    CXTPMarkupUIElement* link = nullptr;
  };

  // Lays out a TextBlock's inlines from (0, 0) in width (-1: no wrap).
  CSize LayoutText(CXTPMarkupUIElement& block, int width) {
    // Layout may run several times on one block, in a grid for instance; each run starts afresh
    // and the last one stands.
    block.m_pieces.clear();
    Style base;
    // The block's own positive size wins, then the nearest inherited one, then 12. At least 1 is
    // kept, because a height of 0 would make the system choose a default size.
    base.size = std::max(1, Num(block, "FontSize", 0) > 0 ? Num(block, "FontSize", 12) : [&] {
      int v = 12;
      const std::string s = Inherited(block, "FontSize");
      if (!s.empty()) ParseInt(s, v);
      return v;
    }());
    base.bold = Inherited(block, "FontWeight") == "Bold";
    base.italic = Inherited(block, "FontStyle") == "Italic";
    base.underline = Inherited(block, "TextDecorations") == "Underline";
    base.family = Inherited(block, "FontFamily");
    bool transparent = false;
    const std::string fg = Inherited(block, "Foreground");
    if (!fg.empty()) ParseColour(fg, base.colour, transparent);
    // Wrapping needs a bounded width and the block's own attribute; it is not inherited.
    const bool wrap = width >= 0 && Attr(block, "TextWrapping") == "Wrap";
    int x = 0, y = 0, lineHeight = 0, maxWidth = 0;
    std::vector<size_t> lineStart{0};
    auto newLine = [&](const Style& s) {
      // A line without text, as made by two LineBreaks in a row, still takes the height of the
      // current font.
      if (lineHeight == 0) lineHeight = TextSize(Font(s.size, s.bold, s.italic, s.underline, s.family), "").cy;
      maxWidth = std::max(maxWidth, x);
      y += lineHeight;
      x = 0;
      lineHeight = 0;
    };
    // Puts one word or one space at x on the current line. A word that would pass the width starts
    // a new line, unless it is the first on its line: a word wider than the block then stands
    // alone and sticks out instead of looping. Spaces never cause a break.
    auto place = [&](const std::string& word, const Style& s) {
      CFont& font = Font(s.size, s.bold, s.italic, s.underline, s.family);
      const bool space = word == " ";
      if (space && x == 0) return;  // no space opens a line
      CSize size = TextSize(font, word);
      if (wrap && !space && x > 0 && x + size.cx > width) newLine(s);
      // Adjacent text of one style joins its piece, measured as a whole.
      if (!block.m_pieces.empty()) {
        // The joined text is measured again as a whole because widths of parts need not add up to
        // the width of the run. The family needs no comparison: nothing in walk changes it, so one
        // block has one family.
        auto& last = block.m_pieces.back();
        if (last.rect.top == y && last.rect.right == x && last.fontSize == s.size && last.bold == s.bold &&
            last.italic == s.italic && last.underline == s.underline && last.colour == s.colour && last.link == s.link) {
          last.text += word;
          const CSize whole = TextSize(font, last.text);
          last.rect.right = last.rect.left + whole.cx;
          x = last.rect.right;
          lineHeight = std::max<int>(lineHeight, whole.cy);
          return;
        }
      }
      block.m_pieces.push_back({word, CRect(x, y, x + size.cx, y + size.cy), s.size, s.bold, s.italic, s.underline,
                                s.colour, s.link});
      x += size.cx;
      lineHeight = std::max<int>(lineHeight, size.cy);
    };
    // Goes through the inlines in document order; only Run places text and only LineBreak ends a
    // line by itself.
    std::function<void(CXTPMarkupUIElement&, Style)> walk = [&](CXTPMarkupUIElement& e, Style s) {
      if (e.GetType() == "Bold") s.bold = true;
      if (e.GetType() == "Italic") s.italic = true;
      if (e.GetType() == "Underline") s.underline = true;
      if (e.GetType() == "Hyperlink") {
        // The link look is set before the element's own attributes are read, so a Foreground on
        // the Hyperlink replaces the blue. Its old click rectangles go now, and Arrange adds the
        // new ones.
        s.link = &e;
        s.underline = true;
        s.colour = RGB(0, 0, 255);
        e.m_textRects.clear();
      }
      // The block's own attributes are already in the base style.
      if (&e != &block) {
        int size = s.size;
        if (ParseInt(Attr(e, "FontSize"), size) && size > 0) s.size = size;
        if (Attr(e, "FontWeight") == "Bold") s.bold = true;
        if (Attr(e, "FontWeight") == "Normal") s.bold = false;
        if (Attr(e, "FontStyle") == "Italic") s.italic = true;
        if (Attr(e, "TextDecorations") == "Underline") s.underline = true;
        bool t = false;
        if (!Attr(e, "Foreground").empty()) ParseColour(Attr(e, "Foreground"), s.colour, t);
      }
      if (e.GetType() == "LineBreak") return newLine(s);
      if (e.GetType() == "Run") {
        std::string text = e.m_text.empty() ? Attr(e, "Text") : e.m_text;
        // White space collapses to single spaces, as the markup reads it.
        std::string word;
        for (char ch : text) {
          if (ch == ' ' || ch == '\n' || ch == '\t' || ch == '\r') {
            if (!word.empty()) place(word, s);
            word.clear();
            place(" ", s);
          } else {
            word += ch;
          }
        }
        if (!word.empty()) place(word, s);
        return;
      }
      for (auto& c : e.m_children) walk(*c, s);
    };
    // A Text attribute becomes a child Run, so walk handles both ways of giving text. Children win
    // when both are present.
    if (block.m_children.empty() && !Attr(block, "Text").empty()) {
      auto run = std::make_unique<CXTPMarkupUIElement>("Run");
      run->m_text = Attr(block, "Text");
      run->m_parent = &block;
      run->m_attributes["implicit"] = "1";
      block.m_children.push_back(std::move(run));
    }
    walk(block, base);
    // Trailing spaces of a line take no room.
    for (auto& p : block.m_pieces)
      while (!p.text.empty() && p.text.back() == ' ') {
        p.text.pop_back();
        // The trim works on each piece, also in mid-line, but the next piece keeps its left edge.
        // The gap before a link thus stays visible while underline and click area end at the last
        // letter.
        p.rect.right = p.rect.left + TextSize(Font(p.fontSize, p.bold, p.italic, p.underline, base.family), p.text).cx;
      }
    int right = 0;
    for (auto& p : block.m_pieces) right = std::max<int>(right, p.rect.right);
    // Closes the line still open and gives an empty block the height of one line. A LineBreak at
    // the very end leaves x at 0, so it adds no blank line.
    if (x > 0 || block.m_pieces.empty()) newLine(base);
    // The width comes from the trimmed pieces, the height from the lines closed so far.
    return CSize(std::max(maxWidth, right) == 0 ? 0 : std::max(right, 0), y);
  }

  struct GridTracks {
    std::vector<int> columns, rows;
  };
  // Track sizes found by Measure, by element, for Arrange to start from. Both passes must
  // therefore run on the same MarkupLayout.
  std::map<CXTPMarkupUIElement*, GridTracks> grids;

  // One length string per track, in order. A missing length counts as "*", and a grid without
  // definitions has one star track; so the list and its strings are never empty, which Tracks and
  // Cell rely on.
  static std::vector<std::string> Definitions(CXTPMarkupUIElement& grid, const char* group, const char* attr) {
    std::vector<std::string> v;
    for (auto& c : grid.m_children)
      if (c->GetType() == group)
        for (auto& d : c->m_children) {
          const std::string s = Attr(*d, attr);
          v.push_back(s.empty() ? "*" : s);
        }
    if (v.empty()) v.push_back("*");
    return v;
  }

  static bool IsUi(const CXTPMarkupUIElement& e) { return PanelElements().count(e.GetType()) != 0; }

  // Measures e against available (-1: unbounded); the result holds e's margin.
  static bool IsCollapsed(const CXTPMarkupUIElement& e) { return Attr(e, "Visibility") == "Collapsed"; }

  // Sets and returns m_desired, margin included. The size available to the content has the margin
  // taken off, and a fixed Width or Height replaces it, also where the parent gave no bound.
  CSize Measure(CXTPMarkupUIElement& e, CSize avail) {
    // A collapsed element takes no room at all.
    if (IsCollapsed(e)) return e.m_desired = CSize();
    const Thickness m = Th(e, "Margin");
    // -1 must survive as the sign for unbounded, so margins are taken only from real sizes, which
    // stop at 0.
    CSize inner(avail.cx < 0 ? -1 : std::max<LONG>(0, avail.cx - m.l - m.r),
                avail.cy < 0 ? -1 : std::max<LONG>(0, avail.cy - m.t - m.b));
    const int fixedW = Num(e, "Width", -1), fixedH = Num(e, "Height", -1);
    if (fixedW >= 0) inner.cx = fixedW;
    if (fixedH >= 0) inner.cy = fixedH;
    CSize content;
    const std::string& type = e.GetType();
    if (type == "Page" || type == "Border") {
      // Border and padding lie inside a fixed width. With Width 100, Margin 5, BorderThickness 1
      // and Padding 4, dx is 10, the child gets 90 and the desired width is 110.
      const Thickness b = Th(e, "BorderThickness"), p = Th(e, "Padding");
      const int dx = b.l + b.r + p.l + p.r, dy = b.t + b.b + p.t + p.b;
      CSize child;
      for (auto& c : e.m_children)
        if (IsUi(*c))
          child = Measure(*c, CSize(inner.cx < 0 ? -1 : std::max<LONG>(0, inner.cx - dx),
                                     inner.cy < 0 ? -1 : std::max<LONG>(0, inner.cy - dy)));
      content = CSize(child.cx + dx, child.cy + dy);
    } else if (type == "StackPanel") {
      const bool horizontal = Attr(e, "Orientation") == "Horizontal";
      for (auto& c : e.m_children) {
        if (!IsUi(*c)) continue;
        // Unbounded along the stack and bounded across it. Text in a horizontal stack therefore
        // does not wrap.
        const CSize s = Measure(*c, horizontal ? CSize(-1, inner.cy) : CSize(inner.cx, -1));
        if (horizontal) content = CSize(content.cx + s.cx, std::max(content.cy, s.cy));
        else content = CSize(std::max(content.cx, s.cx), content.cy + s.cy);
      }
    } else if (type == "WrapPanel") {
      int x = 0, lineH = 0, w = 0, h = 0;
      for (auto& c : e.m_children) {
        if (!IsUi(*c)) continue;
        const CSize s = Measure(*c, CSize(-1, -1));
        // The first child of a row stays even if it is too wide. Three children of 40 in a width
        // of 100 make rows of 80 and 40, so w becomes 80.
        if (inner.cx >= 0 && x > 0 && x + s.cx > inner.cx) {
          h += lineH;
          x = 0;
          lineH = 0;
        }
        x += s.cx;
        lineH = std::max<int>(lineH, s.cy);
        w = std::max(w, x);
      }
      content = CSize(w, h + lineH);
    } else if (type == "Grid") {
      content = MeasureGrid(e, inner);
    } else if (type == "TextBlock") {
      content = LayoutText(e, inner.cx);
    } else if (type == "Image") {
      const CXTPMarkupImage* image = context.FindImage(Attr(e, "Source"));
      content = image ? image->size : CSize();
    }
    if (fixedW >= 0) content.cx = fixedW;
    if (fixedH >= 0) content.cy = fixedH;
    // The minimum comes after the fixed length and wins over a smaller one.
    content.cx = std::max<LONG>(content.cx, Num(e, "MinWidth", 0));
    content.cy = std::max<LONG>(content.cy, Num(e, "MinHeight", 0));
    e.m_desired = CSize(content.cx + m.l + m.r, content.cy + m.t + m.b);
    return e.m_desired;
  }

  // An index past the end falls into the last track: 7 in a grid of three columns gives 2. count
  // must be at least 1, as clamp needs its bounds in order.
  static int Cell(const CXTPMarkupUIElement& c, const char* attr, int count) {
    return std::clamp(Num(c, attr, 0), 0, count - 1);
  }

  // The columns a child covers from its own: at least one, never past the
  // last.
  static int Span(const CXTPMarkupUIElement& c, int first, int count) {
    // A span of 3 from column 1 of three columns is cut to 2.
    return std::clamp(Num(c, "Grid.ColumnSpan", 1), 1, std::max(1, count - first));
  }

  // Track sizes: numbers are fixed, Auto the largest child, stars share
  // what is left (unbounded: in proportion to their weights, each unit as
  // large as the largest child needs, so equal stars stay equal).
  std::vector<int> Tracks(const std::vector<std::string>& defs, const std::vector<int>& largest, int total) {
    std::vector<int> sizes(defs.size(), 0);
    int used = 0, stars = 0, unit = 0;
    for (size_t i = 0; i < defs.size(); ++i) {
      if (defs[i].back() != '*') continue;
      int weight = 1, n = 0;
      if (defs[i].size() > 1 && ParseInt(defs[i].substr(0, defs[i].size() - 1), n) && n > 0) weight = n;
      // Rounded up, so that weight times unit is enough for the child. For "*" and "2*" with
      // children of 50 and 60 the unit is max(50, 30) = 50, and unbounded tracks become 50 and
      // 100.
      unit = std::max(unit, (largest[i] + weight - 1) / weight);
    }
    for (size_t i = 0; i < defs.size(); ++i) {
      int n = 0;
      if (defs[i] == "Auto") sizes[i] = largest[i];
      else if (defs[i].back() == '*') stars += defs[i].size() > 1 && ParseInt(defs[i].substr(0, defs[i].size() - 1), n) ? n : 1;
      else if (ParseInt(defs[i], n)) sizes[i] = n;
      if (defs[i].back() != '*') used += sizes[i];
    }
    const int left = std::max(0, total - used);
    int given = 0, seen = 0;
    for (size_t i = 0; i < defs.size(); ++i) {
      if (defs[i].back() != '*') continue;
      int weight = 1, n = 0;
      if (defs[i].size() > 1 && ParseInt(defs[i].substr(0, defs[i].size() - 1), n)) weight = n;
      seen += weight;
      if (total < 0) {
        sizes[i] = unit * std::max(weight, 1);
      } else {
        // Each star gets the running total minus what was given before, so rounding loses no
        // pixel: 100 over three equal stars gives 33, 33 and 34. With "100", "*" and "2*" in 400,
        // the 300 left splits into 100 and 200.
        const int upto = stars > 0 ? left * seen / stars : 0;
        sizes[i] = upto - given;
        given = upto;
      }
    }
    return sizes;
  }

  CSize MeasureGrid(CXTPMarkupUIElement& g, CSize inner) {
    // Columns must be settled before rows, because the height of wrapped text depends on its
    // width. Children are measured unbounded to find the column widths, then again in those widths
    // to find the row heights.
    const auto cols = Definitions(g, "Grid.ColumnDefinitions", "Width");
    const auto rows = Definitions(g, "Grid.RowDefinitions", "Height");
    std::vector<int> widest(cols.size(), 0), tallest(rows.size(), 0);
    for (auto& c : g.m_children) {
      if (!IsUi(*c)) continue;
      const CSize s = Measure(*c, CSize(-1, -1));
      const int ci = Cell(*c, "Grid.Column", static_cast<int>(cols.size()));
      // A child over several columns needs its share of each.
      const int span = Span(*c, ci, static_cast<int>(cols.size()));
      // The share is rounded up: a child of 100 over three columns asks 34 of each, so together
      // they hold it.
      for (int k = 0; k < span; ++k) widest[ci + k] = std::max<int>(widest[ci + k], (s.cx + span - 1) / span);
    }
    GridTracks tracks;
    tracks.columns = Tracks(cols, widest, inner.cx);
    // Children measured again in their columns (text wraps there).
    for (auto& c : g.m_children) {
      if (!IsUi(*c)) continue;
      const int ci = Cell(*c, "Grid.Column", static_cast<int>(cols.size()));
      const int ri = Cell(*c, "Grid.Row", static_cast<int>(rows.size()));
      const int span = Span(*c, ci, static_cast<int>(cols.size()));
      int width = 0;
      for (int k = 0; k < span; ++k) width += tracks.columns[ci + k];
      const CSize s = Measure(*c, CSize(width, -1));
      tallest[ri] = std::max<int>(tallest[ri], s.cy);
    }
    tracks.rows = Tracks(rows, tallest, inner.cy);
    grids[&g] = tracks;
    // The grid wants what its cells need; star columns take any room
    // beyond that only when they are arranged (a centred page stays
    // centred).
    int w = 0, h = 0;
    // Worked out again as if unbounded. Two star columns with children of 30 and 50 want 100 in
    // all, although each was given 200 in a space of 400.
    for (int v : Tracks(cols, widest, -1)) w += v;
    if (inner.cx >= 0) w = std::min<int>(w, inner.cx);
    for (int v : tracks.rows) h += v;
    return CSize(w, h);
  }

  // Places e in the slot its parent gives it, margin included, and then its children inside. It
  // reads m_desired and the text pieces, so Measure must have run on this layout before.
  void Arrange(CXTPMarkupUIElement& e, CRect slot) {
    if (IsCollapsed(e)) {
      e.m_rect = CRect(slot.left, slot.top, slot.left, slot.top);
      return;
    }
    const Thickness m = Th(e, "Margin");
    // A margin larger than the slot leaves an empty rectangle rather than a negative one.
    CRect r(slot.left + m.l, slot.top + m.t, std::max<LONG>(slot.left + m.l, slot.right - m.r),
            std::max<LONG>(slot.top + m.t, slot.bottom - m.b));
    const CSize want(e.m_desired.cx - m.l - m.r, e.m_desired.cy - m.t - m.b);
    const std::string h = Attr(e, "HorizontalAlignment"), v = Attr(e, "VerticalAlignment");
    const bool fixedW = Num(e, "Width", -1) >= 0, fixedH = Num(e, "Height", -1) >= 0;
    // Without an alignment or a fixed width the element fills its slot. Otherwise it shrinks to
    // its desired width, at most the slot's: 50 wanted in 200 and centred moves the left edge by
    // 75. A fixed width alone stays at the left.
    if ((h != "" && h != "Stretch") || fixedW) {
      const int w = std::min<int>(want.cx, r.Width());
      if (h == "Center") r.left += (r.Width() - w) / 2;
      else if (h == "Right") r.left = r.right - w;
      r.right = r.left + w;
    }
    if ((v != "" && v != "Stretch") || fixedH) {
      const int hh = std::min<int>(want.cy, r.Height());
      if (v == "Center") r.top += (r.Height() - hh) / 2;
      else if (v == "Bottom") r.top = r.bottom - hh;
      r.bottom = r.top + hh;
    }
    e.m_rect = r;
    const std::string& type = e.GetType();
    if (type == "Page" || type == "Border") {
      const Thickness b = Th(e, "BorderThickness"), p = Th(e, "Padding");
      const CRect in(r.left + b.l + p.l, r.top + b.t + p.t, std::max<LONG>(r.left + b.l + p.l, r.right - b.r - p.r),
                     std::max<LONG>(r.top + b.t + p.t, r.bottom - b.b - p.b));
      for (auto& c : e.m_children)
        if (IsUi(*c)) Arrange(*c, in);
    } else if (type == "StackPanel") {
      const bool horizontal = Attr(e, "Orientation") == "Horizontal";
      int at = horizontal ? r.left : r.top;
      for (auto& c : e.m_children) {
        if (!IsUi(*c)) continue;
        if (horizontal) {
          Arrange(*c, CRect(at, r.top, at + c->m_desired.cx, r.bottom));
          at += c->m_desired.cx;
        } else {
          Arrange(*c, CRect(r.left, at, r.right, at + c->m_desired.cy));
          at += c->m_desired.cy;
        }
      }
    } else if (type == "WrapPanel") {
      int x = r.left, y = r.top, lineH = 0;
      for (auto& c : e.m_children) {
        if (!IsUi(*c)) continue;
        // The same break rule as in Measure, now against the arranged width.
        if (x > r.left && x + c->m_desired.cx > r.right) {
          y += lineH;
          x = r.left;
          lineH = 0;
        }
        Arrange(*c, CRect(x, y, x + c->m_desired.cx, y + c->m_desired.cy));
        x += c->m_desired.cx;
        lineH = std::max<int>(lineH, c->m_desired.cy);
      }
    } else if (type == "Grid") {
      const auto cols = Definitions(e, "Grid.ColumnDefinitions", "Width");
      const auto rows = Definitions(e, "Grid.RowDefinitions", "Height");
      // A grid that was not measured on this layout would get an empty entry here, and the
      // indexing below would run past its end. The reference survives the Measure call further
      // down, since std::map does not move its entries.
      GridTracks& t = grids[&e];
      std::vector<int> colW = t.columns, rowH = t.rows;
      // Stars take the arranged size, which may exceed the measured one.
      std::vector<int> zeroC(cols.size(), 0), zeroR(rows.size(), 0);
      // Holds the measured sizes, not zeros: Tracks takes them as the largest child, so Auto
      // tracks keep their size while stars share the arranged room.
      for (size_t i = 0; i < cols.size(); ++i) zeroC[i] = colW[i];
      for (size_t i = 0; i < rows.size(); ++i) zeroR[i] = rowH[i];
      colW = Tracks(cols, zeroC, r.Width());
      rowH = Tracks(rows, zeroR, r.Height());
      for (auto& c : e.m_children) {
        if (!IsUi(*c)) continue;
        const int ci = Cell(*c, "Grid.Column", static_cast<int>(cols.size()));
        const int ri = Cell(*c, "Grid.Row", static_cast<int>(rows.size()));
        int x = r.left, y = r.top;
        for (int i = 0; i < ci; ++i) x += colW[i];
        for (int i = 0; i < ri; ++i) y += rowH[i];
        const int span = Span(*c, ci, static_cast<int>(cols.size()));
        int width = 0, measured = 0;
        for (int k = 0; k < span; ++k) {
          width += colW[ci + k];
          measured += t.columns[ci + k];
        }
        // Text wrapped for the measured width has to be broken anew when its columns came out
        // wider or narrower. This also renews m_desired, which the child's alignment uses.
        if (width != measured) Measure(*c, CSize(width, -1));
        Arrange(*c, CRect(x, y, x + width, y + rowH[ri]));
      }
    } else if (type == "TextBlock") {
      // Right or centred text: each line moves within the block's width.
      const std::string align = Attr(e, "TextAlignment");
      if (align == "Right" || align == "Center") {
        // Pieces of one line share their top, which serves as the key to the line's right end. In
        // a block of 200 a line ending at 120 moves by 80 for Right and by 40 for Center; a line
        // that is too long stays at the left.
        std::map<LONG, LONG> lineEnd;
        for (const auto& p : e.m_pieces) lineEnd[p.rect.top] = std::max(lineEnd[p.rect.top], p.rect.right);
        for (auto& p : e.m_pieces) {
          LONG shift = r.Width() - lineEnd[p.rect.top];
          if (align == "Center") shift /= 2;
          if (shift > 0) p.rect.OffsetRect(shift, 0);
        }
      }
      for (auto& p : e.m_pieces) {
        // Pieces were laid out from (0, 0) and move in place to their final position, so a second
        // Arrange without a new Measure would shift them twice. A link broken over two lines gets
        // a rectangle for each piece.
        p.rect.OffsetRect(r.left, r.top);
        if (p.link) p.link->m_textRects.push_back(p.rect);
      }
    }
  }
};

// Puts text pieces back at their own origin, so after a bare Measure the tree needs Arrange before
// it is painted again.
CSize CXTPMarkupContext::Measure(CXTPMarkupUIElement& root, CSize available) {
  MarkupLayout layout(*this);
  return layout.Measure(root, available);
}

// Measures afresh on the same layout, which supplies the grid tracks and unshifted pieces and
// makes repeated calls give the same result.
void CXTPMarkupContext::Arrange(CXTPMarkupUIElement& root, CRect rect) {
  MarkupLayout layout(*this);
  layout.Measure(root, CSize(rect.Width(), rect.Height()));
  layout.Arrange(root, rect);
}

void CXTPMarkupContext::RenderIn(CDC& dc, CXTPMarkupUIElement& root, CRect rect) {
  Arrange(root, rect);
  Render(dc, root);
}

// Paints from the stored rectangles and pieces without laying out again; the layout object here
// only supplies fonts. Parents are drawn before their children, so a child covers its parent's
// background.
void CXTPMarkupContext::Render(CDC& dc, CXTPMarkupUIElement& root) {
  MarkupLayout layout(*this);
  std::function<void(CXTPMarkupUIElement&)> draw = [&](CXTPMarkupUIElement& e) {
    // Hidden elements keep their room but show nothing.
    const std::string visibility = MarkupLayout::Attr(e, "Visibility");
    if (visibility == "Collapsed" || visibility == "Hidden") return;
    COLORREF colour = 0;
    bool transparent = false;
    const std::string bg = MarkupLayout::Attr(e, "Background");
    if (!bg.empty() && ParseColour(bg, colour, transparent) && !transparent) dc.FillSolidRect(&e.m_rect, colour);
    if (e.GetType() == "Border" || e.GetType() == "Page") {
      const Thickness b = MarkupLayout::Th(e, "BorderThickness");
      COLORREF border = 0;
      const std::string bb = MarkupLayout::Attr(e, "BorderBrush");
      if (!bb.empty() && ParseColour(bb, border, transparent) && !transparent) {
        const CRect& r = e.m_rect;
        // The border is four filled strips inside the rectangle, and a side of width 0 is left
        // out.
        if (b.t) dc.FillSolidRect(r.left, r.top, r.Width(), b.t, border);
        if (b.b) dc.FillSolidRect(r.left, r.bottom - b.b, r.Width(), b.b, border);
        if (b.l) dc.FillSolidRect(r.left, r.top, b.l, r.Height(), border);
        if (b.r) dc.FillSolidRect(r.right - b.r, r.top, b.r, r.Height(), border);
      }
    }
    if (e.GetType() == "Image") {
      const CXTPMarkupImage* image = FindImage(MarkupLayout::Attr(e, "Source"));
      if (image && image->bitmap) {
        if (CBitmap* bitmap = CBitmap::FromHandle(image->bitmap)) {
          CDC memory;
          memory.CreateCompatibleDC(&dc);
          // The bitmap is stretched from its own size to the arranged rectangle. It must be
          // selected out again afterwards, as a bitmap can be in only one device context at a
          // time.
          CBitmap* old = memory.SelectObject(bitmap);
          dc.StretchBlt(e.m_rect.left, e.m_rect.top, e.m_rect.Width(), e.m_rect.Height(), &memory, 0, 0,
                        image->size.cx, image->size.cy, SRCCOPY);
          memory.SelectObject(old);
          memory.DeleteDC();
        }
      }
    }
    if (e.GetType() == "TextBlock") {
      dc.SetBkMode(TRANSPARENT);
      // Pieces do not store the family, because it is the same for the whole block.
      const std::string family = MarkupLayout::Inherited(e, "FontFamily");
      for (auto& p : e.m_pieces) {
        CFont* old = dc.SelectObject(&layout.Font(p.fontSize, p.bold, p.italic, p.underline, family));
        dc.SetTextColor(p.colour);
        dc.TextOut(p.rect.left, p.rect.top, CString(p.text));
        // Layout owns the font and destroys it when Render returns, so it must not stay selected
        // in the caller's context.
        dc.SelectObject(old);
      }
      return;
    }
    for (auto& c : e.m_children)
      if (MarkupLayout::IsUi(*c)) draw(*c);
  };
  draw(root);
}

// The point is in the coordinates of the last Arrange. Returns true when a link was hit, whether
// or not m_onLink is set.
bool CXTPMarkupContext::Click(CXTPMarkupUIElement& root, CPoint point) {
  std::function<CXTPMarkupUIElement*(CXTPMarkupUIElement&)> find = [&](CXTPMarkupUIElement& e) -> CXTPMarkupUIElement* {
    // Tested before the rectangles, because layout skips a collapsed subtree and its links may
    // still hold rectangles from an earlier pass.
    const std::string visibility = MarkupLayout::Attr(e, "Visibility");
    if (visibility == "Collapsed" || visibility == "Hidden") return nullptr;
    if (e.GetType() == "Hyperlink")
      for (const CRect& r : e.m_textRects)
        if (r.PtInRect(point)) return &e;
    for (auto& c : e.m_children)
      if (CXTPMarkupUIElement* hit = find(*c)) return hit;
    return nullptr;
  };
  CXTPMarkupUIElement* link = find(root);
  if (link == nullptr) return false;
  // The link must survive this call, since m_onLink receives it next. After the handler nothing of
  // the tree is used here.
  OnHyperlinkClick(*link);
  if (m_onLink) m_onLink(*link);
  return true;
}
