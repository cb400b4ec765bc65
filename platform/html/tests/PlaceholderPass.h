#pragma once
// The report generator's placeholder pass in miniature, over any HtmlDocument
// backend: the same walk and edits give the same page through every backend
// (the headless tests here and the on-screen engine's tests compare the
// result with data/report_filled.htm).
#include <string>

#include "platform/html/HtmlDocument.h"

namespace html_test {

inline bool IsFixturePlaceholder(const HtmlElement& e) {
  if (e.TagName() != L"SPAN") return false;
  const std::wstring c = e.ClassName();
  return c == L"OvPlaceholder" || c == L"OvUpdatedPlaceholder" || c == L"OvComment";
}

inline std::wstring FixtureContents(const std::wstring& id) {
  if (id == L"ScorePlot") return L"<table border=\"1\"><tr><td>t1</td><td>t2</td></tr></table>";
  if (id == L"ModelTable") return L"<table><tr><td>R2X</td><td>0.71</td></tr></table>";
  return L"<b>" + id + L"</b> &amp; \u00e9t\u00e9";
}

inline bool IsBlockContents(const std::wstring& html) { return html.find(L"<table") != std::wstring::npos; }

// Fills every placeholder not yet updated; a placeholder with block contents
// inside a paragraph leaves the paragraph first and is filled by the next
// round. Returns the number of rounds.
inline int FillFixturePlaceholders(HtmlDocument& doc) {
  int rounds = 0;
  for (bool again = true; again && rounds < 10; ++rounds) {
    again = false;
    auto spans = doc.All()->Tags(L"SPAN");
    const long n = spans->Length();
    for (long i = 0; i < n; ++i) {
      HtmlElementPtr e = spans->Item(i);
      if (!e || !IsFixturePlaceholder(*e) || e->ClassName() != L"OvPlaceholder") continue;
      std::wstring id;
      e->GetAttribute(L"placeholderid", id);
      const std::wstring contents = FixtureContents(id);
      HtmlElementPtr parent = e->ParentElement();
      if (parent && parent->TagName() == L"P" && IsBlockContents(contents)) {
        std::wstring rest = parent->InnerHTML();
        const std::wstring own = e->OuterHTML();
        rest.erase(rest.find(own), own.size());
        const bool alone = rest.find_first_not_of(L" \t\r\n") == std::wstring::npos;
        if (alone) {
          parent->SetOuterHTML(own);
        } else {
          e->Remove();
          parent->InsertAdjacentHTML(L"afterEnd", own);
        }
        again = true;
        continue;
      }
      e->SetInnerHTML(contents);
      e->SetClassName(L"OvUpdatedPlaceholder");
      e->SetAttribute(L"ATOMICSELECTION", L"true");
    }
  }
  return rounds;
}

// Editing after the fill: bold on a word of the heading, a paragraph turned
// into a heading, a comment removed by its own contents.
inline void EditFixture(HtmlDocument& doc) {
  auto headings = doc.All()->Tags(L"H1");
  if (HtmlElementPtr h1 = headings->Item(0)) {
    doc.SelectText(*h1, L"Summary");
    doc.ExecCommand(L"bold");
  }
  auto spans = doc.All()->Tags(L"SPAN");
  for (long i = 0; i < spans->Length(); ++i) {
    HtmlElementPtr e = spans->Item(i);
    if (e && e->ClassName() == L"OvComment") {
      HtmlElementPtr p = e->ParentElement();
      e->SetOuterHTML(e->InnerHTML());
      if (p) {
        doc.SetCaret(*p, true);
        doc.ExecCommand(L"formatBlock", L"h2");
      }
      break;
    }
  }
}

}  // namespace html_test
