#pragma once
// Placeholders in an HTML document. A placeholder stands in a report or
// template as a SPAN element of a fixed form:
//   <SPAN class='OvPlaceholder' name='..' placeholderid='..' data=".."
//         properties=".." ATOMICSELECTION='true'>contents</SPAN>
// (class "OvUpdatedPlaceholder" once filled, "OvComment" for a comment; a
// "type" attribute written by templates marks "Template" and "Conditional"
// placeholders). These functions build, recognise, read, update, reset and
// replace such elements, one by one or over a whole document.
#include <string>
#include <vector>

#include "platform/classlib/CString.h"
#include "reportgen/PlaceholderItem.h"

class GenerateReportHelper;
class HtmlDocument;
class HtmlElement;

namespace PlaceholderUtilities {

std::wstring GetClassNameA(const PlaceholderItem& item, bool updated);
// The element's outer HTML; for a TextHtml item its data unchanged.
// Quotes and ampersands inside values are written as character references,
// so that every value reads back as it was.
std::wstring ToHTML(const PlaceholderItem& item, const wchar_t* contents, bool updated);
bool IsPlaceholder(const HtmlElement* element);
bool IsUpdated(const HtmlElement* element);
// False when the element is no placeholder. helper may be null (then no
// catalogue look-up).
bool GetPlaceholderFromElement(GenerateReportHelper* helper, const HtmlElement* element, PlaceholderItem& item);
// Fills the element; block contents take it out of every block element
// around it first (moved), and it is filled at its new place.
void UpdatePlaceholderElement(GenerateReportHelper* helper, HtmlElement* element, bool& moved);
void ResetPlaceholderElement(GenerateReportHelper* helper, HtmlElement* element);
// With html given the helper is not asked and may be null.
void ReplacePlaceholder(GenerateReportHelper* helper, HtmlElement* element, PlaceholderItem& item, bool update,
                        const char* html);

// Every placeholder updated (only those not updated yet when
// onlyNotUpdated) or reset. Updating repeats its pass while placeholders
// are left unfilled (brought in by a sub-template or a section) and the
// pass changed something, at most kMaxUpdatePasses times; a page that
// still holds unfilled placeholders then (a sub-template that includes
// itself, sub-templates nested deeper) gives kUpdateUnfinished, and whoever
// shows or writes the page tells why (UnfinishedUpdateReason). How deep
// the page's own elements nest does not count.
long UpdateAllPlaceholders(HtmlDocument* document, GenerateReportHelper* helper, bool update, bool onlyNotUpdated);
constexpr int kMaxUpdatePasses = 32;
constexpr long kUpdateUnfinished = -2147418113L;  // 0x8000FFFF
// Why an update gave kUpdateUnfinished, as a clause ("a sub-template
// includes itself, or ...").
CString UnfinishedUpdateReason();
// The number of placeholders; notUpdated receives how many are not filled.
int CountPlaceholders(HtmlDocument* document, int& notUpdated);
bool HasPlaceholders(HtmlDocument* document);
// True for a page with placeholders to fill of which none was ever filled
// (a template's page stored as it is); comments do not count either way.
bool IsNeverFilled(HtmlDocument* document);
// Writes value at path (sub-element names, then a key) into the XML data of
// every placeholder that holds XML data. 1 for an empty path.
long SetPlaceholderXMLValue(HtmlDocument* document, const std::vector<CString>& path, const char* value);

}  // namespace PlaceholderUtilities
