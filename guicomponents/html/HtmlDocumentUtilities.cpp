/*
 * Reads and changes a document's style text, either as a whole or as a list of rules. A sheet
 * object holds the text and the rules parsed from it. Each change edits the text first, parses it
 * again and then writes it to the document, so text and rules agree. Lookups go through the parsed
 * rules and compare selectors without letter case. To add missing rules, a separate, simpler
 * splitter cuts the given text, and the sheet is asked about each selector before one is appended.
 */
#include "guicomponents/html/HtmlDocumentUtilities.h"

#include <cctype>
#include <map>

#include "platform/html/HtmlDocument.h"

using IHTMLDocumentUtilities::HRESULT;
using IHTMLDocumentUtilities::kFail;
using IHTMLDocumentUtilities::kOk;

namespace {

std::string TrimSpace(const std::string& text) {
  std::size_t first = 0, last = text.size();
  while (first < last && std::isspace(static_cast<unsigned char>(text[first]))) ++first;
  while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1]))) --last;
  return text.substr(first, last - first);
}

// Selectors read from a STYLE element may carry the comment markers pages
// put around the style text for old browsers.
std::string CleanSelector(std::string selector) {
  for (const char* marker : {"<!--", "-->"}) {
    std::size_t at;
    while ((at = selector.find(marker)) != std::string::npos) selector.erase(at, std::string(marker).size());
  }
  return TrimSpace(selector);
}

}  // namespace

std::unique_ptr<IHTMLStyleSheet> IHTMLStyleSheet::FirstOf(HtmlDocument* document) {
  if (document == nullptr) return nullptr;
  std::wstring css;
  if (!document->GetStyleSheetText(css)) return nullptr;
  auto sheet = std::make_unique<IHTMLStyleSheet>(CString(HtmlUtf8FromWide(css)));
  // Set only after construction: the constructor parses the text through SetCssText, and with no
  // document yet WriteBack sends nothing back. The pointer is not owned, so the document must
  // outlive the sheet.
  sheet->m_document = document;
  return sheet;
}

HRESULT IHTMLStyleSheet::SetCssText(const CString& cssText) {
  m_text = cssText;
  Parse();
  return WriteBack();
}

HRESULT IHTMLStyleSheet::WriteBack() {
  if (m_document == nullptr) return kOk;
  return m_document->SetStyleSheetText(HtmlWideFromUtf8(m_text.str())) < 0 ? kFail : kOk;
}

void IHTMLStyleSheet::Parse() {
  m_rules.clear();
  // Comments hold no rules.
  const std::string& raw = m_text.str();
  std::string text;
  for (std::size_t i = 0; i < raw.size();) {
    if (raw.compare(i, 2, "/*") == 0) {
      const std::size_t end = raw.find("*/", i + 2);
      text += ' ';
      i = end == std::string::npos ? raw.size() : end + 2;
    } else {
      text += raw[i++];
    }
  }
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t open = text.find('{', pos);
    if (open == std::string::npos) break;
    const std::string selector = CleanSelector(text.substr(pos, open - pos));
    // The block ends at its matching brace (an at-rule may hold rules).
    int depth = 1;
    // After the loop i stands one past the closing brace. For "p{x}" open is 1 and i ends at 4, so
    // the style is the 4 - 1 - 2 = 1 character between the braces.
    std::size_t i = open + 1;
    for (; i < text.size() && depth > 0; ++i) {
      if (text[i] == '{') ++depth;
      if (text[i] == '}') --depth;
    }
    if (depth > 0) break;  // an unclosed block is no rule
    if (!selector.empty() && selector.find('@') == std::string::npos)
      m_rules.push_back({CString(selector), CString(TrimSpace(text.substr(open + 1, i - 1 - open - 1)))});
    pos = i;
  }
}

HRESULT IHTMLStyleSheet::AddRule(const CString& selector, const CString& style, long index) {
  const std::string rule = std::string(selector.GetString()) + " { " + style.GetString() + " }";
  // An index outside 0..size-1 appends, so with two rules both -1 and 2 go to the end.
  if (index < 0 || index >= static_cast<long>(m_rules.size())) {
    if (!m_text.IsEmpty() && m_text[m_text.GetLength() - 1] != '\n') m_text += "\n";
    m_text += rule.c_str();
  } else {
    // Before the index-th rule: rebuild the text from the rules (at-rules of
    // such a sheet keep their place at its end).
    std::vector<Rule> rules = m_rules;
    rules.insert(rules.begin() + index, Rule{selector, style});
    std::string text;
    for (const Rule& r : rules) text += std::string(r.selector.GetString()) + " { " + r.style.GetString() + " }\n";
    m_text = text;
  }
  // The new text is parsed again so that m_rules, and with it the next lookup or index, takes in
  // the added rule.
  Parse();
  return WriteBack();
}

namespace IHTMLDocumentUtilities {

HRESULT GetCSSText(HtmlDocument* document, CString* text) {
  if (document == nullptr) return kFail;
  std::unique_ptr<IHTMLStyleSheet> sheet = IHTMLStyleSheet::FirstOf(document);
  // Checked before text: a document with no sheet succeeds even when text is null.
  if (!sheet) return kOk;
  if (text == nullptr) return kFail;
  *text = sheet->GetCssText();
  return kOk;
}

HRESULT SetCSSText(HtmlDocument* document, const CString& text) {
  if (document == nullptr) return kFail;
  return document->SetStyleSheetText(HtmlWideFromUtf8(text.str())) < 0 ? kFail : kOk;
}

HRESULT GetIHTMLRuleStyle(const CString& selector, IHTMLStyleSheet* sheet, std::unique_ptr<IHTMLRuleStyle>* style) {
  if (sheet == nullptr || style == nullptr) return kFail;
  for (const IHTMLStyleSheet::Rule& rule : sheet->GetRules()) {
    if (rule.selector.CompareNoCase(selector) == 0) {
      *style = std::make_unique<IHTMLRuleStyle>(rule.style);
      return kOk;
    }
  }
  return kFail;
}

HRESULT GetIHTMLRuleStyle(const CString& selector, HtmlDocument* document, std::unique_ptr<IHTMLRuleStyle>* style) {
  if (document == nullptr) return kFail;
  std::unique_ptr<IHTMLStyleSheet> sheet = IHTMLStyleSheet::FirstOf(document);
  // Without a style sheet the pointer is null, which the overload above answers with kFail.
  return GetIHTMLRuleStyle(selector, sheet.get(), style);
}

std::vector<std::pair<std::string, std::string>> CutStyleRules(const std::string& text) {
  std::map<std::string, std::string> rules;
  std::size_t pos = 0;
  for (;;) {
    const std::size_t open = text.find('{', pos);
    if (open == std::string::npos) break;
    const std::size_t close = text.find('}', open + 1);
    if (close == std::string::npos) break;
    const std::string selector = TrimSpace(text.substr(pos, open - pos));
    const std::string declarations = TrimSpace(text.substr(open + 1, close - open - 1));
    // A later rule overwrites an earlier one: "b{x} a{y} b{z}" gives a with y, then b with z.
    if (selector.find('@') == std::string::npos) rules[selector] = declarations;
    pos = close + 1;
  }
  return {rules.begin(), rules.end()};
}

void AddMissingHTMLRuleStyles(const CString& cssText, IHTMLStyleSheet* sheet) {
  if (sheet == nullptr) return;
  for (const auto& [selector, declarations] : CutStyleRules(cssText.str())) {
    std::unique_ptr<IHTMLRuleStyle> style;
    // The result code is not needed, since style stays null when nothing matches. AddRule parses
    // the sheet again, so of "P" and "p" in cssText just the first, "P", is added.
    GetIHTMLRuleStyle(CString(selector), sheet, &style);
    // Lack of memory here ends the call with std::bad_alloc.
    if (!style) sheet->AddRule(CString(selector), CString(declarations), -1);
  }
}

}  // namespace IHTMLDocumentUtilities
