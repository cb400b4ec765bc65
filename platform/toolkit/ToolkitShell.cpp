/*
 * Sorts paths into icon kinds, splits them into their parts and reads string and HTML resources
 * through one shared manager. Missing input and failed lookups come back as null, -1, FALSE or
 * empty text.
 */
#include "platform/toolkit/ToolkitShell.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/win/HtmlResources.h"

LPITEMIDLIST CXTPShellPidl::IDLFromPath(LPCTSTR path) {
  if (path == nullptr || *path == '\0') return nullptr;
  return OvItemFromPath(path);
}

int CXTPShellPidl::GetItemIcon(LPCITEMIDLIST item, UINT) {
  const std::string path = item ? OvItemPath(item) : std::string();
  if (path.empty()) return -1;
  // With an error code the file system calls answer false on failure instead of throwing, so a
  // path that cannot be queried ends as -1.
  std::error_code ec;
  const std::filesystem::path p(path);
  // Folders are tested before the extension, so a folder named "web.htm" gives 1 and not 3.
  if (std::filesystem::is_directory(p, ec)) return 1;
  if (!std::filesystem::exists(p, ec)) return -1;
  std::string ext = p.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (ext == ".exe" || ext == ".com" || ext == ".bat" || ext == ".sh") return 2;
  if (ext == ".htm" || ext == ".html" || ext == ".mht") return 3;
  if (!ext.empty()) return 4;
  return 0;
}

CXTPSplitPath::CXTPSplitPath(LPCTSTR path) { SplitPath(path); }

void CXTPSplitPath::SplitPath(LPCTSTR path) {
  std::string s = path ? path : "";
  m_drive.Empty();
  // "C:\data\plot.txt" splits into "C:", "\data\", "plot" and ".txt"; the folder keeps its last
  // separator and the extension its dot, so joining the parts gives the path again.
  if (s.size() >= 2 && std::isalpha(static_cast<unsigned char>(s[0])) && s[1] == ':') {
    m_drive = CString(s.substr(0, 2));
    s = s.substr(2);
  }
  const size_t slash = s.find_last_of("/\\");
  const std::string dir = slash == std::string::npos ? std::string() : s.substr(0, slash + 1);
  const std::string file = slash == std::string::npos ? s : s.substr(slash + 1);
  // Only the last dot counts: "a.tar.gz" has the name "a.tar" and the extension ".gz".
  const size_t dot = file.find_last_of('.');
  // A leading dot names a file; it is no extension.
  const bool hasExt = dot != std::string::npos && dot != 0;
  m_dir = CString(dir);
  m_name = CString(hasExt ? file.substr(0, dot) : file);
  m_ext = CString(hasExt ? file.substr(dot) : std::string());
}

BOOL CXTPResourceManager::LoadHTML(CString* text, UINT id) const {
  if (text == nullptr) return FALSE;
  text->Empty();
  const void* data = nullptr;
  std::size_t size = 0;
  if (!OvFindHtmlResource(id, data, size) || data == nullptr) return FALSE;
  *text = CString(static_cast<const char*>(data), static_cast<int>(size));
  return TRUE;
}

CString CXTPResourceManager::LoadString(UINT id) const {
  CString s;
  if (!s.LoadString(id)) s.Empty();
  return s;
}

CXTPResourceManager* XTPResourceManager() {
  static CXTPResourceManager manager;
  return &manager;
}
