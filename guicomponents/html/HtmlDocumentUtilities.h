#pragma once
// Style sheets of a shown HTML document: the first style sheet's text, the
// style of a rule by its selector, and the rules of a style text that a
// sheet lacks. The sheet is a view of the document's first STYLE element:
// changes are written back to it at once. Results are the platform's
// result codes; only AddMissingHTMLRuleStyles throws (out of memory).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/classlib/CString.h"

class HtmlDocument;

namespace IHTMLDocumentUtilities {

using HRESULT = std::int32_t;
constexpr HRESULT kOk = 0;
constexpr HRESULT kFail = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT kOutOfMemory = static_cast<HRESULT>(0x8007000Eu);

}  // namespace IHTMLDocumentUtilities

// The declarations of one rule.
class IHTMLRuleStyle {
public:
  explicit IHTMLRuleStyle(CString cssText) : m_cssText(std::move(cssText)) {}
  const CString& GetCssText() const { return m_cssText; }

private:
  CString m_cssText;
};

// One style sheet: its text and the rules read from it (at-rules are kept in
// the text but are no rules). Bound to a document, every change is written
// to the document's first style sheet.
class IHTMLStyleSheet {
public:
  struct Rule {
    CString selector;
    CString style;
  };

  IHTMLStyleSheet() = default;
  explicit IHTMLStyleSheet(const CString& cssText) { SetCssText(cssText); }
  // The first style sheet of document; null when it has none.
  static std::unique_ptr<IHTMLStyleSheet> FirstOf(HtmlDocument* document);

  const CString& GetCssText() const { return m_text; }
  IHTMLDocumentUtilities::HRESULT SetCssText(const CString& cssText);
  const std::vector<Rule>& GetRules() const { return m_rules; }
  // Adds a rule at index (-1: the end); the text gains it at the matching place.
  IHTMLDocumentUtilities::HRESULT AddRule(const CString& selector, const CString& style, long index = -1);

private:
  void Parse();
  IHTMLDocumentUtilities::HRESULT WriteBack();

  CString m_text;
  std::vector<Rule> m_rules;
  HtmlDocument* m_document = nullptr;
};

namespace IHTMLDocumentUtilities {

// The text of the document's first style sheet; a document without one
// leaves text as it was and succeeds.
HRESULT GetCSSText(HtmlDocument* document, CString* text);
// Replaces that text, creating a style sheet when there is none.
HRESULT SetCSSText(HtmlDocument* document, const CString& text);
// The style of the first rule whose selector equals selector without regard
// to letter case.
HRESULT GetIHTMLRuleStyle(const CString& selector, IHTMLStyleSheet* sheet, std::unique_ptr<IHTMLRuleStyle>* style);
HRESULT GetIHTMLRuleStyle(const CString& selector, HtmlDocument* document, std::unique_ptr<IHTMLRuleStyle>* style);
// Adds each rule of cssText whose selector the sheet lacks; a selector that
// comes twice keeps its last declarations, at-rules are left out.
void AddMissingHTMLRuleStyles(const CString& cssText, IHTMLStyleSheet* sheet);

// The rules of a style text as the function above cuts them: selector to
// declarations, ordered by selector.
std::vector<std::pair<std::string, std::string>> CutStyleRules(const std::string& cssText);

}  // namespace IHTMLDocumentUtilities
