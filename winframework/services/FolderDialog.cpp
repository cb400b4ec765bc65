#include "winframework/services/FolderDialog.h"

#include <string>

#include "platform/win/Shell.h"
#include "platform/window/FolderBrowseDialog.h"

CFolderDialog::CFolderDialog(CWnd* parent, CString title, BrowseType type)
    : m_parent(parent), m_title(title), m_type(type) {}

int CFolderDialog::DoModal() {
  UINT flags = 0;
  int root = -1;
  switch (m_type) {
    case Computers:
      flags = BIF_BROWSEFORCOMPUTER;
      root = CSIDL_NETWORK;
      break;
    case Folders:
      flags = BIF_RETURNONLYFSDIRS;
      break;
    case Printers:
      flags = BIF_BROWSEFORPRINTER;
      root = CSIDL_PRINTERS;
      break;
    default:
      return 0;
  }
  LPITEMIDLIST rootItem = nullptr;
  if (root >= 0 && (FAILED(SHGetSpecialFolderLocation(nullptr, root, &rootItem)) || !rootItem)) return 0;
  char display[MAX_PATH] = "";
  BROWSEINFO info;
  info.hwndOwner = m_parent ? m_parent->GetSafeHwnd() : nullptr;
  info.pidlRoot = rootItem;
  info.pszDisplayName = display;
  const std::string title(static_cast<const char*>(m_title));
  info.lpszTitle = title.c_str();
  info.ulFlags = flags;
  LPITEMIDLIST chosen = SHBrowseForFolder(&info);
  if (rootItem) ILFree(rootItem);
  if (!chosen) return 0;
  int result = 1;
  if (m_type == Folders) {
    char path[MAX_PATH] = "";
    if (SHGetPathFromIDList(chosen, path)) {
      m_result = path;
    } else {
      result = 0;
    }
  } else {
    m_result = display;
  }
  ILFree(chosen);
  return result;
}
