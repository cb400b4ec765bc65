#pragma once
// Small functions of the report generator over HTML text, elements, style
// sheets and folders.
#include <string>

#include "platform/classlib/CString.h"

class HtmlDocument;
class HtmlElement;

namespace utils {
namespace html {
// What stands between "<body>" and "</body>" (exact tags, any letter case);
// the text unchanged without them.
CString GetBodyTagContents(const char* html);
}  // namespace html
}  // namespace utils

namespace HtmlHelpers {

// Text as an attribute value between double quotes: markup characters
// escaped.
std::string AttributeText(const std::string& text);
// The element's inner HTML without "&nbsp;" and white space is empty.
bool IsElementEmpty(const HtmlElement* element);
// A tag name, or the text of a start tag, of a block element.
bool IsBlockTag(const char* text);
// "file://" taken off (the path keeps its leading "/") and "%hh" escapes
// decoded once.
CString FileURLToPath(const char* address);
// Removes a folder with everything in it, links removed, never followed.
// True only when everything went.
bool DeleteFolder(const char* path);

// The CSS text of the document's first style sheet; Ok and css unset when
// there is none; Fail without a document.
long GetStyleSheetText(HtmlDocument* document, std::wstring& css);
// Sets it, making the style sheet first when there is none.
long SetStyleSheetText(HtmlDocument* document, const std::wstring& css);
// The declarations of the first rule of the CSS text whose selector equals
// selector in any letter case; Fail when there is none.
long FindStyleRule(const std::wstring& styleSheet, const char* selector, std::wstring& ruleStyle);
long FindDocumentStyleRule(HtmlDocument* document, const char* selector, std::wstring& ruleStyle);
// Appends to the style sheet the rules of css whose selectors it does not
// have yet (at-rules left out; of a selector given twice, the last wins).
void MergeStyleSheetText(const CString& css, std::wstring& styleSheet);

}  // namespace HtmlHelpers
