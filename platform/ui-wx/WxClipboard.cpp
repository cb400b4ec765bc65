#include "platform/ui-wx/WxClipboard.h"

#include <memory>

#include "platform/ui-wx/WxToolkit.h"

namespace ui::wx {

namespace {

// The wx data object that carries one format.
std::unique_ptr<wxDataObjectSimple> ClipboardObjectFor(const std::string& format) {
  if (format == "Text") return std::make_unique<wxTextDataObject>();
  if (format == "HTML Format") return std::make_unique<wxHTMLDataObject>();
  return std::make_unique<wxCustomDataObject>(wxDataFormat(wxString::FromUTF8(format)));
}

void FillClipboardObject(wxDataObjectSimple& object, const std::string& format, const std::string& data) {
  if (format == "Text")
    static_cast<wxTextDataObject&>(object).SetText(wxString::FromUTF8(data));
  else if (format == "HTML Format")
    static_cast<wxHTMLDataObject&>(object).SetHTML(wxString::FromUTF8(data));
  else
    static_cast<wxCustomDataObject&>(object).SetData(data.size(), data.data());
}

std::string ReadClipboardObject(const wxDataObjectSimple& object, const std::string& format) {
  if (format == "Text") return static_cast<const wxTextDataObject&>(object).GetText().utf8_string();
  if (format == "HTML Format") return static_cast<const wxHTMLDataObject&>(object).GetHTML().utf8_string();
  const auto& custom = static_cast<const wxCustomDataObject&>(object);
  return std::string(static_cast<const char*>(custom.GetData()), custom.GetSize());
}

// The formats this process has put on the clipboard since it last cleared
// it: the system clipboard takes all formats of one copy at once, so a
// second format is added by offering the first again.
struct PendingClipboardFormats {
  std::vector<std::pair<std::string, std::string>> entries;
};
PendingClipboardFormats& Pending() {
  static PendingClipboardFormats pending;
  return pending;
}

}  // namespace

void WxClipboard::Clear() {
  Pending().entries.clear();
  if (wxTheClipboard->Open()) {
    wxTheClipboard->Clear();
    wxTheClipboard->Close();
  }
}

void WxClipboard::SetData(const std::string& format, const std::string& data) {
  auto& entries = Pending().entries;
  bool replaced = false;
  for (auto& entry : entries)
    if (entry.first == format) {
      entry.second = data;
      replaced = true;
    }
  if (!replaced) entries.emplace_back(format, data);
  auto* composite = new wxDataObjectComposite;
  for (const auto& entry : entries) {
    std::unique_ptr<wxDataObjectSimple> object = ClipboardObjectFor(entry.first);
    FillClipboardObject(*object, entry.first, entry.second);
    composite->Add(object.release(), entry.first == "Text");
  }
  if (!wxTheClipboard->Open()) {
    delete composite;
    return;
  }
  wxTheClipboard->SetData(composite);  // the clipboard owns it now
  wxTheClipboard->Close();
}

bool WxClipboard::GetData(const std::string& format, std::string& data) const {
  std::unique_ptr<wxDataObjectSimple> object = ClipboardObjectFor(format);
  if (!wxTheClipboard->Open()) return false;
  bool found = wxTheClipboard->IsSupported(object->GetFormat()) && wxTheClipboard->GetData(*object);
  wxTheClipboard->Close();
  if (found) data = ReadClipboardObject(*object, format);
  return found;
}

}  // namespace ui::wx
