#include "reportgen/PlaceholderUtilities.h"

#include <memory>
#include <vector>

#include "platform/html/HtmlDocument.h"
#include "platform/win/MessageBox.h"
#include "platform/window/PaintPump.h"
#include "platform/window/SystemServices.h"
#include "platform/window/WinDefs.h"
#include "reportgen/GenerateReportHelper.h"
#include "reportgen/HtmlHelpers.h"
#include "reportgen/ReportPaths.h"
#include "utilities/config/XMLSection.h"

namespace {

std::wstring WideOf(const CString& text) { return HtmlWideFromUtf8(text.GetString()); }
CString NarrowOf(const std::wstring& text) { return CString(HtmlUtf8FromWide(text).c_str()); }

// A value inside quote: "&", the quote itself and "<" as references.
std::wstring EscapedAttribute(const std::wstring& value, wchar_t quote) {
  std::wstring out;
  for (wchar_t c : value) {
    if (c == L'&') out += L"&amp;";
    else if (c == L'<') out += L"&lt;";
    else if (c == quote) out += quote == L'"' ? L"&quot;" : L"&#39;";
    else out += c;
  }
  return out;
}

// The attribute of a conditional placeholder that keeps its section's HTML.
const wchar_t* const kSectionAttribute = L"contents";

std::shared_ptr<HtmlElementCollection> SpanElements(HtmlDocument* document) {
  if (!document) return nullptr;
  const auto all = document->All();
  return all ? all->Tags(L"SPAN") : nullptr;
}

bool ReadStringAttribute(const HtmlElement* element, const wchar_t* name, CString& value) {
  std::wstring text;
  if (!element->GetAttribute(name, text)) return false;
  value = NarrowOf(text);
  return true;
}

}  // namespace

namespace PlaceholderUtilities {

std::wstring GetClassNameA(const PlaceholderItem& item, bool updated) {
  if (item.GetType() == Comment) return L"OvComment";
  return updated ? L"OvUpdatedPlaceholder" : L"OvPlaceholder";
}

std::wstring ToHTML(const PlaceholderItem& item, const wchar_t* contents, bool updated) {
  if (item.GetType() == TextHtml) return WideOf(item.GetData());
  std::wstring html = L"<SPAN class='" + GetClassNameA(item, updated) + L"'";
  if (!item.GetName().IsEmpty()) html += L" name='" + EscapedAttribute(WideOf(item.GetName()), L'\'') + L"'";
  if (!item.GetPlaceholderID().IsEmpty())
    html += L" placeholderid='" + EscapedAttribute(WideOf(item.GetPlaceholderID()), L'\'') + L"'";
  if (!item.GetData().IsEmpty()) html += L" data=\"" + EscapedAttribute(WideOf(item.GetData()), L'"') + L"\"";
  if (!item.GetPropertiesString().IsEmpty())
    html += L" properties=\"" + EscapedAttribute(WideOf(item.GetPropertiesString()), L'"') + L"\"";
  if (item.GetType() == Conditional) {
    // The section's own HTML goes with it: what it shows once filled is
    // what the condition made of that, not the section to fill again.
    html += L" type=\"Conditional\"";
    if (!item.GetContents().IsEmpty())
      html += L" " + std::wstring(kSectionAttribute) + L"=\"" + EscapedAttribute(WideOf(item.GetContents()), L'"') + L"\"";
  }
  html += L" ATOMICSELECTION='true'>";
  html += contents ? contents : L"";
  html += L"</SPAN>";
  return html;
}

bool IsPlaceholder(const HtmlElement* element) {
  if (!element || !element->IsAttached() || element->TagName() != L"SPAN") return false;
  std::wstring c;
  if (!element->GetAttribute(L"class", c)) return false;
  return c == L"OvPlaceholder" || c == L"OvUpdatedPlaceholder" || c == L"OvComment";
}

bool IsUpdated(const HtmlElement* element) {
  if (!element || !element->IsAttached() || element->TagName() != L"SPAN") return false;
  std::wstring c;
  if (!element->GetAttribute(L"class", c)) return false;
  return c == L"OvUpdatedPlaceholder" || c == L"_placeholder" || c == L"OvComment";
}

bool GetPlaceholderFromElement(GenerateReportHelper* helper, const HtmlElement* element, PlaceholderItem& item) {
  if (!IsPlaceholder(element)) return false;
  item.SetPlaceholderID("");
  item.SetData("");
  std::wstring c;
  element->GetAttribute(L"class", c);
  if (c == L"OvComment") item.SetType(Comment);
  CString value;
  if (ReadStringAttribute(element, L"placeholderid", value)) {
    item.SetPlaceholderID(value);
    if (helper) {
      for (PlaceholderContainer* container : helper->GetPlaceholderContainerVector()) {
        if (const PlaceholderItem* found = container->GetPlaceholderItem(value)) {
          item = *found;
          break;
        }
      }
    }
  }
  if (ReadStringAttribute(element, L"type", value)) {
    if (value == "Template") {
      item.SetType(Template);
    } else if (value == "Conditional") {
      item.SetType(Conditional);
      // A filled section shows what its condition wrote (the section
      // repeated per observation, or nothing); its own HTML is kept beside
      // it. A section never filled, or from a page written before that was
      // kept, is its inner HTML.
      CString section;
      item.SetContents(ReadStringAttribute(element, kSectionAttribute, section) ? section
                                                                                : NarrowOf(element->InnerHTML()));
    }
  }
  if (ReadStringAttribute(element, L"data", value)) {
    item.SetData(value);
    if (item.GetPlaceholderID().IsEmpty() && !value.IsEmpty() && item.GetType() != Conditional)
      item.SetPlaceholderID("OvFavourite");
  }
  if (ReadStringAttribute(element, L"properties", value)) item.SetProperties(value);
  if (ReadStringAttribute(element, L"name", value)) item.SetName(value);
  return true;
}

namespace {

// A block element that cannot hold blocks itself (a paragraph, a heading,
// a list without its items ...). Those that hold whole sections of a page
// (a division, a quotation, a form) keep a table placed in them: moved out,
// it and every placeholder after it would stand after the whole section,
// a page wrapped in one division shown with its header last.
bool HoldsNoBlocks(const std::wstring& tag) {
  const CString name = NarrowOf(tag);
  if (!HtmlHelpers::IsBlockTag(name)) return false;
  for (const char* holder : {"div", "blockquote", "center", "fieldset", "form", "noframes", "noscript"})
    if (name.CompareNoCase(holder) == 0) return false;
  return true;
}

// Moves the placeholder out of the block element around it: into its place
// when it stands there alone, else right after it. Gives the placeholder at
// its new place; null when it cannot be found there (a later pass finds it).
HtmlElementPtr MoveOutOf(HtmlElement* element, const HtmlElementPtr& parent, const std::wstring& own) {
  std::wstring rest = parent->InnerHTML();
  const std::size_t at = rest.find(own);
  if (at != std::wstring::npos) rest.erase(at, own.size());
  for (std::size_t n; (n = rest.find(L"&nbsp;")) != std::wstring::npos;) rest.erase(n, 6);
  const bool alone = rest.find_first_not_of(L" \t\r\n\u00a0") == std::wstring::npos;
  const HtmlElementPtr grand = parent->ParentElement();
  std::size_t index = std::wstring::npos;
  if (grand) {
    const std::vector<HtmlElementPtr> children = grand->Children();
    for (std::size_t i = 0; i < children.size() && index == std::wstring::npos; ++i)
      if (children[i] && children[i]->IsSame(*parent)) index = alone ? i : i + 1;
  }
  if (alone) {
    parent->SetOuterHTML(own);
  } else {
    element->Remove();
    parent->InsertAdjacentHTML(L"afterEnd", own);
  }
  if (index == std::wstring::npos) return nullptr;
  const std::vector<HtmlElementPtr> children = grand->Children();
  if (index >= children.size() || !IsPlaceholder(children[index].get())) return nullptr;
  return children[index];
}

}  // namespace

void UpdatePlaceholderElement(GenerateReportHelper* helper, HtmlElement* element, bool& moved) {
  moved = false;
  if (!helper || !element) return;
  PlaceholderItem item;
  if (!GetPlaceholderFromElement(helper, element, item)) return;
  CString html;
  if (!helper->HasMovedFills() || !helper->TakeMovedFill(element->OuterHTML(), html))
    html = helper->OnUpdatePlaceholder(item);
  HtmlElementPtr parent = element->ParentElement();
  if (!parent) {
    ReportPaths::ReportMessageBox("The item could not be inserted at this location.", MB_OK);
    return;
  }
  // Block contents cannot stand inside a paragraph: the placeholder leaves
  // every such element around it, all at once (one level a pass would end
  // the fill of a page nested as deep as the passes go), and is filled at
  // its new place.
  HtmlElementPtr here;  // the placeholder once moved
  if (ReportPaths::ContainsBlockElement(html)) {
    while (parent && HoldsNoBlocks(parent->TagName())) {
      HtmlElement* current = here ? here.get() : element;
      const std::wstring own = current->OuterHTML();
      moved = true;
      here = MoveOutOf(current, parent, own);
      if (!here) {
        // What was made for it is what its new place shows.
        helper->KeepMovedFill(own, html);
        return;
      }
      parent = here->ParentElement();
    }
  }
  HtmlElement* target = here ? here.get() : element;
  if (item.GetType() == Template) {
    target->SetOuterHTML(WideOf(html));
    return;
  }
  // Filling again starts from the section, not from the copies it wrote
  // (each fill of the page multiplied them by the number of observations).
  if (item.GetType() == Conditional) target->SetAttribute(kSectionAttribute, WideOf(item.GetContents()));
  target->SetInnerHTMLUtf8(html.GetString());
  target->SetClassName(GetClassNameA(item, true));
  target->SetAttribute(L"ATOMICSELECTION", L"true");
}

void ResetPlaceholderElement(GenerateReportHelper* helper, HtmlElement* element) {
  if (!helper || !element) return;
  PlaceholderItem item;
  if (!GetPlaceholderFromElement(helper, element, item)) return;
  if (item.GetType() == Conditional) element->SetAttribute(kSectionAttribute, WideOf(item.GetContents()));
  element->SetInnerHTML(WideOf(helper->OnResetPlaceholder(item)));
  element->SetClassName(GetClassNameA(item, false));
  element->SetAttribute(L"ATOMICSELECTION", L"true");
}

void ReplacePlaceholder(GenerateReportHelper* helper, HtmlElement* element, PlaceholderItem& item, bool update,
                        const char* html) {
  if (!element) return;
  CString contents;
  bool updated = false;
  if (html) {
    contents = html;
    updated = true;
  } else if (!helper) {
    return;
  } else if (update) {
    helper->OnStartUpdate();
    contents = helper->OnUpdatePlaceholder(item);
    helper->OnEndUpdate();
    updated = true;
  } else {
    contents = helper->OnResetPlaceholder(item);
  }
  element->SetOuterHTML(ToHTML(item, WideOf(contents).c_str(), updated));
}

namespace {

// Esc held down cuts a long update short: what was filled stays filled.
// Where the key is looked at, what waits to be painted is painted (the
// wait popup, the page), since the update runs no event loop. An Esc that is
// already down as the update starts (the key that closed a list and so asked
// for the update) counts only once it has been let go and pressed again.
bool PlaceholderPassEscapeHeld(bool& downFromBefore) {
  ui::PaintPendingWindows();
  const bool held = (GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0;
  if (!held) downFromBefore = false;
  return held && !downFromBefore;
}

// One pass over the SPAN elements as they were at its start; whether it
// changed any: the elements it changed, counted up to the first one (a
// filled section of a million rows is not written out to be compared).
int PlaceholderPass(HtmlDocument* document, GenerateReportHelper* helper, bool update, bool onlyNotUpdated,
                    bool& failed, bool& escapeFromBefore) {
  const auto spans = SpanElements(document);
  if (!spans) {
    failed = true;
    return 0;
  }
  // The placeholders are taken all at once: the collection is rebuilt from
  // the whole document after every change, so looking each one up after the
  // previous one was filled would walk the page once per placeholder (a
  // conditional section repeated for 100,000 observations inserts as many).
  // Those that a fill inserts are filled by the next pass.
  std::vector<HtmlElementPtr> placeholders;
  const long n = spans->Length();
  for (long i = 0; i < n; ++i) {
    HtmlElementPtr element = spans->Item(i);
    if (element && IsPlaceholder(element.get())) placeholders.push_back(std::move(element));
  }
  int changed = 0;
  std::size_t visited = 0;
  for (const HtmlElementPtr& element : placeholders) {
    // On screen each look at the key is a round trip to the display: every
    // placeholder of a short pass, then every 64th (a conditional section
    // repeated for 100,000 observations fills as many).
    const std::size_t seen = visited++;
    if ((seen < 64 || seen % 64 == 0) && PlaceholderPassEscapeHeld(escapeFromBefore)) return changed;
    // A fill before may have replaced or removed it.
    if (!IsPlaceholder(element.get())) continue;
    if (update) {
      if (onlyNotUpdated && IsUpdated(element.get())) continue;
      bool moved = false;
      const bool compare = changed == 0;
      const std::wstring before = compare && element->IsAttached() ? element->OuterHTML() : std::wstring();
      UpdatePlaceholderElement(helper, element.get(), moved);
      if (compare && (moved || !element->IsAttached() || element->OuterHTML() != before)) ++changed;
    } else {
      ResetPlaceholderElement(helper, element.get());
      ++changed;
    }
  }
  return changed;
}

}  // namespace

long UpdateAllPlaceholders(HtmlDocument* document, GenerateReportHelper* helper, bool update, bool onlyNotUpdated) {
  bool failed = false;
  if (helper != nullptr) helper->ForgetMovedFills();
  struct Forget {
    GenerateReportHelper* helper;
    ~Forget() {
      if (helper != nullptr) helper->ForgetMovedFills();
    }
  } forget{helper};
  bool escapeFromBefore = (GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0;
  int changed = PlaceholderPass(document, helper, update, onlyNotUpdated, failed, escapeFromBefore);
  if (failed) return HtmlResult::Fail;
  if (!update) return HtmlResult::Ok;
  for (int pass = 1;; ++pass) {
    int notUpdated = 0;
    if (CountPlaceholders(document, notUpdated) == 0 || notUpdated == 0) break;
    // A pass that changes nothing will not change anything the next time
    // either (an element without parent, a helper that gives nothing).
    if (changed == 0 || PlaceholderPassEscapeHeld(escapeFromBefore)) break;
    // Only placeholders that fills bring in (a sub-template's, a section's)
    // take another pass: the passes go as deep as sub-templates nest.
    if (pass >= kMaxUpdatePasses) return kUpdateUnfinished;
    changed = PlaceholderPass(document, helper, true, true, failed, escapeFromBefore);
    if (failed) return HtmlResult::Fail;
  }
  return HtmlResult::Ok;
}

CString UnfinishedUpdateReason() {
  // The page's own placeholders are filled by the first pass, those of
  // sub-templates nested n deep by pass n + 1.
  CString text;
  text.Format("a sub-template includes itself, or sub-templates are nested more than %d levels deep",
              kMaxUpdatePasses - 1);
  return text;
}

int CountPlaceholders(HtmlDocument* document, int& notUpdated) {
  notUpdated = 0;
  const auto spans = SpanElements(document);
  if (!spans) return 0;
  int count = 0, updated = 0;
  for (long i = 0, n = spans->Length(); i < n; ++i) {
    const HtmlElementPtr element = spans->Item(i);
    if (!IsPlaceholder(element.get())) continue;
    ++count;
    if (IsUpdated(element.get())) ++updated;
  }
  notUpdated = count - updated;
  return count;
}

bool HasPlaceholders(HtmlDocument* document) {
  const auto spans = SpanElements(document);
  if (!spans) return false;
  for (long i = 0, n = spans->Length(); i < n; ++i)
    if (IsPlaceholder(spans->Item(i).get())) return true;
  return false;
}

bool IsNeverFilled(HtmlDocument* document) {
  const auto spans = SpanElements(document);
  if (!spans) return false;
  bool toFill = false;
  for (long i = 0, n = spans->Length(); i < n; ++i) {
    const HtmlElementPtr element = spans->Item(i);
    std::wstring c;
    if (!IsPlaceholder(element.get()) || !element->GetAttribute(L"class", c)) continue;
    if (c == L"OvUpdatedPlaceholder") return false;
    if (c == L"OvPlaceholder") toFill = true;
  }
  return toFill;
}

long SetPlaceholderXMLValue(HtmlDocument* document, const std::vector<CString>& path, const char* value) {
  if (path.empty()) return HtmlResult::False;
  const auto spans = SpanElements(document);
  if (!spans) return HtmlResult::Fail;
  for (long i = 0, n = spans->Length(); i < n; ++i) {
    const HtmlElementPtr element = spans->Item(i);
    PlaceholderItem item;
    if (!GetPlaceholderFromElement(nullptr, element.get(), item)) continue;
    CString data = item.GetData();
    data.Trim();
    if (data.IsEmpty() || data[0] != '<') continue;
    std::unique_ptr<XMLSection> xml(XMLSection::CreateXMLSectionFromString(data));
    if (!xml) continue;
    std::unique_ptr<ConfigurationSection> section(xml->Copy());
    bool found = true;
    // The root element first, then the path's sub-elements.
    for (std::size_t k = 0; k + 1 < path.size() && found; ++k) found = section->ChangeSubSection(path[k]);
    if (!found) continue;
    CString current;
    if (section->ReadKey(path.back(), current) && current == (value ? value : "")) continue;
    section->WriteKey(path.back(), value ? value : "");
    CString text;
    if (!xml->Flush(text, false, false)) continue;
    element->SetAttribute(L"data", WideOf(text));
  }
  return HtmlResult::Ok;
}

}  // namespace PlaceholderUtilities
