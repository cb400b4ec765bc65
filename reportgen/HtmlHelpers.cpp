/*
 * Helpers that work by searching strings rather than by building a tree: tag names, file addresses
 * and a flat form of CSS are scanned by hand. Style sheet work follows one path: ParseCssRules
 * cuts CSS text into selectors and declarations, FindStyleRule looks a selector up among them, and
 * FindDocumentStyleRule and MergeStyleSheetText build on that. Nothing is kept between calls; only
 * the document or text passed in is changed.
 */
#include "reportgen/HtmlHelpers.h"

#include <algorithm>
#include <cctype>
#include <cwctype>
#include <map>

#include "platform/classlib/MarkupEscape.h"
#include "platform/html/HtmlDocument.h"
#include "utilities/files/OvPath.h"

namespace {

// The length stays the same, so an offset found in the result also holds in the original text;
// GetBodyTagContents relies on this. The cast is needed because tolower is undefined for negative
// values, which bytes above 127 can be as char.
std::string LowerText(std::string s) {
  for (char& c : s) c = char(std::tolower((unsigned char)c));
  return s;
}

std::wstring TrimmedWide(const std::wstring& s) {
  const std::size_t first = s.find_first_not_of(L" \t\r\n\f\v");
  if (first == std::wstring::npos) return std::wstring();
  const std::size_t last = s.find_last_not_of(L" \t\r\n\f\v");
  return s.substr(first, last - first + 1);
}

std::wstring LowerWide(std::wstring s) {
  for (wchar_t& c : s) c = wchar_t(std::towlower(wint_t(c)));
  return s;
}

struct CssRule {
  std::wstring selector, declarations;
};

// Pairs each "{" with the first "}" after it, so nested blocks are not understood, and a last
// block without "}" is dropped: "p { color: red } h1 {" gives only "p" with "color: red". Order
// and duplicates are kept, which lets callers choose whether the first or the last rule counts.
std::vector<CssRule> ParseCssRules(const std::wstring& css) {
  std::vector<CssRule> rules;
  std::size_t from = 0;
  for (;;) {
    const std::size_t open = css.find(L'{', from);
    if (open == std::wstring::npos) break;
    const std::size_t close = css.find(L'}', open);
    if (close == std::wstring::npos) break;
    rules.push_back({TrimmedWide(css.substr(from, open - from)), TrimmedWide(css.substr(open + 1, close - open - 1))});
    from = close + 1;
  }
  return rules;
}

}  // namespace

namespace utils {
namespace html {

// The end tag is cut off first; the start tag then counts only if it lies wholly in what is left,
// so one found behind the end tag is ignored. Its length is 6: found at offset 10, the contents
// begin at 16.
CString GetBodyTagContents(const char* html) {
  std::string text = html ? html : "";
  const std::string lower = LowerText(text);
  const std::size_t end = lower.find("</body>");
  std::size_t cut = 0;
  if (end != std::string::npos) text = text.substr(0, end);
  const std::size_t start = lower.find("<body>");
  if (start != std::string::npos && start + 6 <= text.size()) cut = start + 6;
  return CString(text.substr(cut).c_str());
}

}  // namespace html
}  // namespace utils

namespace HtmlHelpers {

std::string AttributeText(const std::string& text) { return markup::Escaped(text, markup::Quotes::Double); }

// A null or detached element gives false, so false does not prove that there is content. Tags
// inside count as content, even a span that holds nothing.
bool IsElementEmpty(const HtmlElement* element) {
  if (!element || !element->IsAttached()) return false;
  std::wstring inner = element->InnerHTML();
  for (std::size_t at; (at = inner.find(L"&nbsp;")) != std::wstring::npos;) inner.erase(at, 6);
  // The no-break space can also stand as a character, which TrimmedWide does not strip, so it has
  // to go before the trim.
  inner.erase(std::remove(inner.begin(), inner.end(), L'\u00a0'), inner.end());
  return TrimmedWide(inner).empty();
}

bool IsBlockTag(const char* text) {
  CString tag(text ? text : "");
  tag.Trim();
  if (tag.IsEmpty()) return false;
  std::string name = tag.GetString();
  // The name of a start tag runs to the first space or ">", so attributes do not matter. Text that
  // has no ">" is refused, and an end tag keeps its "/" and so equals no name in the list.
  if (name[0] == '<') {
    name = name.substr(1);
    const std::size_t end = name.find_first_of("> ");
    if (name.find('>') == std::string::npos) return false;
    name = name.substr(0, end);
  }
  name = LowerText(name);
  for (const char* block : {"p", "h1", "h2", "h3", "h4", "h5", "h6", "hr", "ol", "pre", "table", "ul", "address",
                            "blockquote", "center", "dir", "div", "dl", "fieldset", "form", "isindex", "menu",
                            "noframes", "noscript"})
    if (name == block) return true;
  return false;
}

CString FileURLToPath(const char* address) {
  std::string text = address ? address : "";
  // "file:///home/x" keeps the root of its path; "file://localhost/x" too.
  for (const std::string prefix : {"file://localhost/", "file:///"}) {
    std::string rest;
    std::size_t from = 0;
    // Replaces each occurrence of the prefix by "/", not only a leading one.
    for (std::size_t at; (at = text.find(prefix, from)) != std::string::npos; from = at + prefix.size())
      rest += text.substr(from, at - from) + "/";
    text = rest + text.substr(from);
  }
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // An escape needs two characters behind the "%": "a%2" stays as it is, "%41" gives "A", and
    // "%2520" gives "%20", not a space.
    if (text[i] != '%' || i + 2 >= text.size()) {
      out += text[i];
      continue;
    }
    // A "%" and the two characters after it: their hex value, or nothing
    // when they are no hex number. What a decoding yields is not read again.
    if (std::isxdigit((unsigned char)text[i + 1]) && std::isxdigit((unsigned char)text[i + 2]))
      out += char(std::stoi(text.substr(i + 1, 2), nullptr, 16));
    i += 2;
  }
  return CString(out.c_str());
}

bool DeleteFolder(const char* path) { return path && *path && OvRemoveDirectory(path); }

// Reads into a local text so that css keeps the caller's value when there is no sheet; Ok alone
// does not tell that one was read.
long GetStyleSheetText(HtmlDocument* document, std::wstring& css) {
  if (!document) return HtmlResult::Fail;
  std::wstring text;
  if (document->GetStyleSheetText(text)) css = text;
  return HtmlResult::Ok;
}

long SetStyleSheetText(HtmlDocument* document, const std::wstring& css) {
  if (!document) return HtmlResult::Fail;
  return document->SetStyleSheetText(css);
}

// ruleStyle is written only on a match. A list such as "h1, h2" is one selector here, so looking
// for "h1" does not find it.
long FindStyleRule(const std::wstring& styleSheet, const char* selector, std::wstring& ruleStyle) {
  if (!selector) return HtmlResult::Fail;
  std::wstring wanted;
  for (const char* p = selector; *p; ++p) wanted += wchar_t((unsigned char)*p);
  wanted = LowerWide(TrimmedWide(wanted));
  for (const CssRule& rule : ParseCssRules(styleSheet)) {
    if (LowerWide(rule.selector) == wanted) {
      ruleStyle = rule.declarations;
      return HtmlResult::Ok;
    }
  }
  return HtmlResult::Fail;
}

// Unlike GetStyleSheetText, a document without a style sheet is a Fail here.
long FindDocumentStyleRule(HtmlDocument* document, const char* selector, std::wstring& ruleStyle) {
  std::wstring css;
  if (!document || !document->GetStyleSheetText(css)) return HtmlResult::Fail;
  return FindStyleRule(css, selector, ruleStyle);
}

void MergeStyleSheetText(const CString& css, std::wstring& styleSheet) {
  const std::wstring text = HtmlWideFromUtf8(css.GetString());
  if (text.find(L'{') == std::wstring::npos) return;
  std::map<std::wstring, std::wstring> rules;  // byte-wise order of selectors
  for (const CssRule& rule : ParseCssRules(text))
    if (rule.selector.find(L'@') == std::wstring::npos) rules[rule.selector] = rule.declarations;
  // A rule the sheet already has is kept whole and its declarations are not combined: with "p" red
  // in the sheet and blue in css, red stays. The look-up also sees the rules appended by earlier
  // turns.
  for (const auto& [selector, declarations] : rules) {
    std::wstring existing;
    if (FindStyleRule(styleSheet, HtmlUtf8FromWide(selector).c_str(), existing) == HtmlResult::Ok) continue;
    if (!styleSheet.empty() && styleSheet.back() != L'\n') styleSheet += L'\n';
    styleSheet += selector + L" { " + declarations + L" }\n";
  }
}

}  // namespace HtmlHelpers
