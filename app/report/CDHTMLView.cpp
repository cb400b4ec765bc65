/*
 * Lets C++ code work on a loaded HTML page through element ids: it reads and changes text, values,
 * classes and visibility, and passes page events to handlers. Callers use UTF-8 and the document
 * uses wide text, so strings are converted by Widen and Narrow on the way in and out. The element
 * methods all start from GetElement, and a missing page or element makes them do nothing or return
 * an empty or false result. Copy, cut and paste are left to the HTML engine, which also decides
 * whether they are enabled.
 */
#include "app/report/CDHTMLView.h"

#include <cwctype>
#include <string>
#include <utility>

#include "platform/classlib/CCmdUI.h"
#include "platform/classlib/MarkupEscape.h"
#include "platform/html/HtmlDocument.h"
#include "platform/window/WinDefs.h"

namespace {

// UTF-8 and the document's wide text (one code point per wchar_t).
std::wstring Widen(const char* text) {
  std::wstring out;
  if (text == nullptr) return out;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  while (*p != 0) {
    unsigned code = *p++;
    // The lead byte tells how many bytes follow, and the mask then strips its length bits: 0x1F
    // for one, 0x0F for two, 0x07 for three. For C3 A9, C3 leaves 3, and 3 shifted by 6 with 0x29
    // added gives 0xE9.
    int more = code >= 0xF0 ? 3 : code >= 0xE0 ? 2 : code >= 0xC0 ? 1 : 0;
    if (more > 0) code &= (0x3Fu >> more);
    // Stops at the first byte that is not a continuation byte. The closing zero is none either, so
    // a sequence cut off at the end is not read past it.
    for (; more > 0 && (*p & 0xC0) == 0x80; --more) code = (code << 6) | (*p++ & 0x3Fu);
    // A sequence with too few bytes becomes the replacement character, and the byte that broke it
    // is decoded on its own in the next round.
    if (more > 0) code = 0xFFFD;
    out.push_back(static_cast<wchar_t>(code));
  }
  return out;
}

// The reverse of Widen, choosing one to four bytes by the size of the code: 0xE9 is below 0x800
// and becomes C3 A9. The four-byte branch can be reached only where wchar_t is wider than 16 bits.
std::string Narrow(const std::wstring& text) {
  std::string out;
  for (wchar_t w : text) {
    const auto c = static_cast<unsigned>(w);
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

bool SameNoCase(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::towlower(a[i]) != std::towlower(b[i])) return false;
  return true;
}

// The style attribute with one property set (others kept).
std::wstring WithStyle(std::wstring style, const std::wstring& property, const std::wstring& value) {
  // Drops every earlier setting of the property and appends the new one at the end. Setting
  // display to inline in "color: red; display: none" gives "color: red;display: inline;".
  std::wstring out;
  std::size_t start = 0;
  while (start < style.size()) {
    std::size_t end = style.find(L';', start);
    if (end == std::wstring::npos) end = style.size();
    const std::wstring part = style.substr(start, end - start);
    const std::size_t colon = part.find(L':');
    std::wstring name = colon == std::wstring::npos ? part : part.substr(0, colon);
    while (!name.empty() && std::iswspace(name.front())) name.erase(name.begin());
    while (!name.empty() && std::iswspace(name.back())) name.pop_back();
    // The empty piece between or after semicolons has no name and is dropped here, so repeated
    // calls do not pile up semicolons.
    if (!name.empty() && !SameNoCase(name, property)) out += part + L";";
    start = end + 1;
  }
  return out + property + L": " + value + L";";
}

// Returns the first value set for the property, without surrounding blanks, or an empty string if
// it is not set. The split is at the first colon, so a value may contain colons itself.
std::wstring StyleValue(const std::wstring& style, const std::wstring& property) {
  std::size_t start = 0;
  while (start < style.size()) {
    std::size_t end = style.find(L';', start);
    if (end == std::wstring::npos) end = style.size();
    const std::wstring part = style.substr(start, end - start);
    const std::size_t colon = part.find(L':');
    if (colon != std::wstring::npos) {
      std::wstring name = part.substr(0, colon), value = part.substr(colon + 1);
      while (!name.empty() && std::iswspace(name.front())) name.erase(name.begin());
      while (!name.empty() && std::iswspace(name.back())) name.pop_back();
      while (!value.empty() && std::iswspace(value.front())) value.erase(value.begin());
      while (!value.empty() && std::iswspace(value.back())) value.pop_back();
      if (SameNoCase(name, property)) return value;
    }
    start = end + 1;
  }
  return std::wstring();
}

}  // namespace

// Null is treated as empty text. Both kinds of quotes are escaped, so the result can stand in
// element text and in an attribute value with either quote.
CString HtmlEscape(const char* text) {
  return CString(markup::Escaped(text ? text : "", markup::Quotes::DoubleAndSingle).c_str());
}

namespace {
// The class library's Edit menu commands.
enum : UINT { kDhtmlEditCopy = 57634, kDhtmlEditCut = 57635, kDhtmlEditPaste = 57637 };
}  // namespace

BEGIN_MESSAGE_MAP(CDHTMLView, HtmlView)
ON_COMMAND(kDhtmlEditCopy, &CDHTMLView::OnEditCopy)
ON_UPDATE_COMMAND_UI(kDhtmlEditCopy, &CDHTMLView::OnUpdateEditCopy)
ON_COMMAND(kDhtmlEditCut, &CDHTMLView::OnEditCut)
ON_UPDATE_COMMAND_UI(kDhtmlEditCut, &CDHTMLView::OnUpdateEditCut)
ON_COMMAND(kDhtmlEditPaste, &CDHTMLView::OnEditPaste)
ON_UPDATE_COMMAND_UI(kDhtmlEditPaste, &CDHTMLView::OnUpdateEditPaste)
ON_COMMAND(ID_FILE_PRINT, &CDHTMLView::OnFilePrint)
END_MESSAGE_MAP()

CDHTMLView::CDHTMLView() = default;
CDHTMLView::~CDHTMLView() = default;

// The default map is empty, and with it FireElementEvent returns false. The vector is static
// because a reference to it is returned.
const std::vector<CDHTMLView::DHtmlEventEntry>& CDHTMLView::GetDHtmlEventMap() const {
  static const std::vector<DHtmlEventEntry> none;
  return none;
}

void CDHTMLView::SetAppCommands(std::map<CString, UINT> commands) {
  // Moved into the member first, so that the map passed on is the one the view keeps and not the
  // parameter, which ends with this call.
  m_appCommands = std::move(commands);
  SetAppCommandMap(m_appCommands, nullptr);
}

// An empty hook, called by OnDocumentComplete after the base class has done its own work.
void CDHTMLView::OnPageLoaded(const CString&) {}

void CDHTMLView::OnDocumentComplete(const CString& url) {
  HtmlView::OnDocumentComplete(url);
  OnPageLoaded(url);
}

std::shared_ptr<HtmlElement> CDHTMLView::GetElement(const char* id) const {
  HtmlDocument* document = GetHtmlDocument();
  if (document == nullptr || id == nullptr) return nullptr;
  const std::wstring wanted = Widen(id);
  std::shared_ptr<HtmlElementCollection> all = document->All();
  if (!all) return nullptr;
  // Searches the whole collection on every call and returns the first element whose id matches
  // exactly, case included. Keep the returned pointer when several changes go to one element.
  for (long i = 0; i < all->Length(); ++i) {
    HtmlElementPtr element = all->Item(i);
    std::wstring value;
    if (element && element->GetAttribute(L"id", value) && value == wanted) return element;
  }
  return nullptr;
}

bool CDHTMLView::FireElementEvent(const char* id, const char* event) {
  HtmlElementPtr source = GetElement(id);
  if (!source) return false;
  const std::string name = event != nullptr ? event : "";
  // Only these two events are matched against parents. For other events, entries by id, class or
  // tag never match and only OnElement entries count.
  const bool bubbles = name == "click" || name == "focusout";
  for (const DHtmlEventEntry& entry : GetDHtmlEventMap()) {
    if (entry.event != name) continue;
    bool matches = false;
    if (entry.kind == OnElement) {
      matches = entry.name == id;
    } else if (bubbles) {
      // A bubbling event reaches the document from its source element and
      // each parent; the entry names one of them.
      for (HtmlElementPtr at = source; at && !matches; at = at->ParentElement()) {
        std::wstring value;
        if (entry.kind == ById) matches = at->GetAttribute(L"id", value) && Narrow(value) == entry.name.GetString();
        // The whole class text is compared, so an element with two classes does not match an entry
        // naming one of them. Id and class respect case; tag names do not.
        if (entry.kind == ByClass) matches = Narrow(at->ClassName()) == entry.name.GetString();
        if (entry.kind == ByTag) matches = SameNoCase(at->TagName(), Widen(entry.name));
      }
    }
    if (!matches) continue;
    // The handler gets the element the event started from, even when a parent made the match;
    // source keeps it alive during the call. The first matching entry ends the search and counts
    // as handled even without a handler, so the order of the map matters.
    if (entry.handler) entry.handler(source.get());
    return true;
  }
  return false;
}

// The text is escaped, so markup characters in it show as typed. SetElementHtml puts its string in
// as markup, so plain text placed in that string has to go through HtmlEscape beforehand.
void CDHTMLView::SetElementText(const char* id, const char* text) {
  if (HtmlElementPtr element = GetElement(id)) element->SetInnerHTML(Widen(HtmlEscape(text)));
}

void CDHTMLView::SetElementHtml(const char* id, const char* html) {
  if (HtmlElementPtr element = GetElement(id)) element->SetInnerHTML(Widen(html));
}

CString CDHTMLView::GetElementHtml(const char* id) const {
  HtmlElementPtr element = GetElement(id);
  return element ? CString(Narrow(element->InnerHTML()).c_str()) : CString();
}

// A missing element, a missing attribute and an empty value all give the same empty string.
CString CDHTMLView::GetElementValue(const char* id) const {
  HtmlElementPtr element = GetElement(id);
  std::wstring value;
  if (!element || !element->GetAttribute(L"value", value)) return CString();
  return CString(Narrow(value).c_str());
}

void CDHTMLView::SetElementValue(const char* id, const char* value) {
  if (HtmlElementPtr element = GetElement(id)) element->SetAttribute(L"value", Widen(value));
}

void CDHTMLView::ShowElement(const char* id, bool show) {
  HtmlElementPtr element = GetElement(id);
  if (!element) return;
  std::wstring style;
  element->GetAttribute(L"style", style);
  // Both properties are written each time, replacing their earlier values and keeping the rest of
  // the style. Hiding an element without a style leaves "display: none;visibility: hidden;".
  // Showing always sets inline, whatever display was before.
  style = WithStyle(style, L"display", show ? L"inline" : L"none");
  style = WithStyle(style, L"visibility", show ? L"visible" : L"hidden");
  element->SetAttribute(L"style", style);
}

// Reads the element's own style attribute only: one hidden by a parent or a style sheet still
// counts as shown, as does one with no style. A missing element counts as not shown.
bool CDHTMLView::IsElementShown(const char* id) const {
  HtmlElementPtr element = GetElement(id);
  if (!element) return false;
  std::wstring style;
  element->GetAttribute(L"style", style);
  return !SameNoCase(StyleValue(style, L"display"), L"none") &&
         !SameNoCase(StyleValue(style, L"visibility"), L"hidden");
}

void CDHTMLView::SetElementClass(const char* id, const char* className) {
  if (HtmlElementPtr element = GetElement(id)) element->SetClassName(Widen(className));
}

// Replaces the existing options. Each option's value is its position in texts counted from 0, so
// the second text gets value 1; an empty list clears the element.
void CDHTMLView::FillSelectElement(const char* id, const std::vector<CString>& texts) {
  HtmlElementPtr element = GetElement(id);
  if (!element) return;
  std::string html;
  for (std::size_t i = 0; i < texts.size(); ++i)
    html += "<option value=\"" + std::to_string(i) + "\">" + HtmlEscape(texts[i]).GetString() + "</option>";
  element->SetInnerHTML(Widen(html.c_str()));
}

std::string CDHTMLView::SavePage() const {
  HtmlDocument* document = GetHtmlDocument();
  return document != nullptr ? document->Serialize() : std::string();
}

// With no page the commands are disabled and do nothing.
void CDHTMLView::RunEngineCommand(const wchar_t* command) {
  HtmlDocument* document = GetHtmlDocument();
  if (document != nullptr && document->QueryCommandEnabled(command)) document->ExecCommand(command);
}

// Asks the same question as RunEngineCommand, so a menu item is enabled exactly when its command
// would run. Each pair of handlers below must therefore name the same engine command.
void CDHTMLView::UpdateEngineCommand(CCmdUI* ui, const wchar_t* command) {
  HtmlDocument* document = GetHtmlDocument();
  ui->Enable(document != nullptr && document->QueryCommandEnabled(command) ? TRUE : FALSE);
}

void CDHTMLView::OnEditCopy() { RunEngineCommand(L"copy"); }
void CDHTMLView::OnEditCut() { RunEngineCommand(L"cut"); }
void CDHTMLView::OnEditPaste() { RunEngineCommand(L"paste"); }
void CDHTMLView::OnUpdateEditCopy(CCmdUI* ui) { UpdateEngineCommand(ui, L"copy"); }
void CDHTMLView::OnUpdateEditCut(CCmdUI* ui) { UpdateEngineCommand(ui, L"cut"); }
void CDHTMLView::OnUpdateEditPaste(CCmdUI* ui) { UpdateEngineCommand(ui, L"paste"); }

void CDHTMLView::OnFilePrint() { PrintPage(); }
