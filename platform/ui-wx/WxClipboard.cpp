#include "platform/ui-wx/WxClipboard.h"

#include <cstring>
#include <memory>

#include "platform/ui-wx/WxToolkit.h"

namespace ui::wx {

namespace {

// A file list's bytes (the DROPFILES layout: a 20-byte header whose first
// word is the offset of the paths, then the paths, each ended by a zero,
// the list by a second zero) and the paths they hold.
std::vector<std::string> FileListPaths(const std::string& bytes) {
  std::vector<std::string> paths;
  if (bytes.size() < 20) return paths;
  std::uint32_t offset = 0;
  std::memcpy(&offset, bytes.data(), 4);
  for (std::size_t at = offset; at < bytes.size();) {
    const std::size_t end = bytes.find('\0', at);
    if (end == std::string::npos || end == at) break;
    paths.push_back(bytes.substr(at, end - at));
    at = end + 1;
  }
  return paths;
}

std::string FileListBytes(const wxArrayString& names) {
  std::string bytes(20, '\0');
  const std::uint32_t offset = 20;
  std::memcpy(bytes.data(), &offset, 4);
  for (const wxString& n : names) {
    bytes += n.utf8_string();
    bytes += '\0';
  }
  bytes += '\0';
  return bytes;
}

// The wx data object that carries one format.
std::unique_ptr<wxDataObjectSimple> ClipboardObjectFor(const std::string& format) {
  if (format == "Text") return std::make_unique<wxTextDataObject>();
  if (format == "HTML Format") return std::make_unique<wxHTMLDataObject>();
  if (format == "FileList") return std::make_unique<wxFileDataObject>();
  if (format == "EnhMetaFile") return std::make_unique<wxCustomDataObject>(wxDataFormat("image/svg+xml"));
  return std::make_unique<wxCustomDataObject>(wxDataFormat(wxString::FromUTF8(format)));
}

void FillClipboardObject(wxDataObjectSimple& object, const std::string& format, const std::string& data) {
  if (format == "Text")
    static_cast<wxTextDataObject&>(object).SetText(wxString::FromUTF8(data));
  else if (format == "HTML Format")
    static_cast<wxHTMLDataObject&>(object).SetHTML(wxString::FromUTF8(data));
  else if (format == "FileList")
    for (const std::string& path : FileListPaths(data))
      static_cast<wxFileDataObject&>(object).AddFile(wxString::FromUTF8(path));
  else
    static_cast<wxCustomDataObject&>(object).SetData(data.size(), data.data());
}

std::string ReadClipboardObject(const wxDataObjectSimple& object, const std::string& format) {
  if (format == "Text") return static_cast<const wxTextDataObject&>(object).GetText().utf8_string();
  if (format == "HTML Format") return static_cast<const wxHTMLDataObject&>(object).GetHTML().utf8_string();
  if (format == "FileList") return FileListBytes(static_cast<const wxFileDataObject&>(object).GetFilenames());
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
