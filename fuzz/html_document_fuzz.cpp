// Parses arbitrary bytes as an HTML page, walks every element and its
// attributes, edits the page with fragments cut from the same bytes (inner
// and outer HTML, insertion, pasting over a selection, the editing
// commands) and serialises it again; the result must parse. Nothing may
// crash, hang or grow beyond the document's bounds.
//   build-fuzz/bin/html_document_fuzz NEW_INPUTS fuzz/corpus/html_document_fuzz
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/html/HtmlDocument.h"
#include "platform/html/LibxmlHtmlDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  HtmlLimits limits;
  limits.maxBytes = 1 << 20;
  limits.maxElements = 20000;
  limits.maxUndoBytes = 4 << 20;
  if (size == 0) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  auto doc = ParseHtmlDocument(bytes, nullptr, limits);
  if (!doc) return 0;
  // Fragments: the input's second half, and its first 64 bytes.
  const std::wstring fragment = HtmlWideFromUtf8(bytes.substr(size / 2));
  const std::wstring small = HtmlWideFromUtf8(bytes.substr(0, 64));
  auto all = doc->All();
  const long n = all->Length();
  for (long i = 0; i < n && i < 200; ++i) {
    HtmlElementPtr e = all->Item(i);
    if (!e) continue;
    std::wstring value;
    for (const wchar_t* name : {L"class", L"placeholderid", L"data", L"src", L"href"}) e->GetAttribute(name, value);
    e->TagName();
    e->ParentElement();
    switch (static_cast<unsigned char>(bytes[static_cast<std::size_t>(i) % size]) % 8) {
      case 0: e->SetInnerHTML(fragment); break;
      case 1: e->SetOuterHTML(small); break;
      case 2: e->InsertAdjacentHTML(L"afterEnd", small); break;
      case 3: e->SetAttribute(L"data", fragment); break;
      case 4:
        doc->SelectContents(*e);
        doc->ExecCommand(L"bold");
        doc->ExecCommand(L"formatBlock", L"h2");
        break;
      case 5:
        doc->SelectText(*e, small.substr(0, 3));
        if (auto range = doc->CreateRange()) range->PasteHTML(small);
        break;
      case 6:
        doc->SetCaret(*e, true);
        doc->ExecCommand(L"insertOrderedList");
        doc->ExecCommand(L"undo");
        break;
      default: e->Remove(); break;
    }
    e->OuterHTML();
  }
  std::wstring css;
  doc->GetStyleSheetText(css);
  doc->SetStyleSheetText(small);
  const std::string saved = doc->Serialize();
  if (!ParseHtmlDocument(saved, nullptr, HtmlLimits())) __builtin_trap();
  return 0;
}
