/*
 * Shows the shell's folder browser in two independent ways. Requests from the base library reach
 * ShowShellFolderBrowser, registered during static initialisation, and its callback exchanges
 * selection, status text and OK state with the request while the dialog is open. CFolderDialog
 * instead picks a root and flags from its type and keeps the result for GetFolderName. Both own
 * the item lists the shell hands them and free these with ILFree.
 */
#include "winframework/services/FolderDialog.h"

#include <string>

#include "platform/win/Shell.h"
#include "platform/window/FolderBrowseDialog.h"
#include "utilities/files/OvPath.h"

namespace {

// Starts the browser at the request's folder and tells the request of every
// selection, showing the status text it gives and enabling OK as it says.
int FollowBrowseRequest(HWND window, UINT message, LPARAM item, LPARAM data) {
  // This is the lParam set below; the request outlives it because SHBrowseForFolder returns only
  // after the dialog closes.
  const auto* request = reinterpret_cast<const FolderBrowseRequest*>(data);
  if (message == BFFM_INITIALIZED && !request->startFolder.IsEmpty()) {
    ::SendMessage(window, BFFM_SETSELECTION, TRUE, reinterpret_cast<LPARAM>(request->startFolder.GetString()));
  } else if (message == BFFM_SELCHANGED && request->selectionChanged != nullptr) {
    char folder[MAX_PATH] = "";
    // An item without a file-system path is reported to the handler as an empty folder.
    if (!SHGetPathFromIDList(reinterpret_cast<LPCITEMIDLIST>(item), folder)) folder[0] = '\0';
    CString status;
    // OK stays enabled unless the handler clears this.
    bool okEnabled = true;
    request->selectionChanged(folder, status, okEnabled);
    ::SendMessage(window, BFFM_SETSTATUSTEXT, 0, reinterpret_cast<LPARAM>(status.GetString()));
    ::SendMessage(window, BFFM_ENABLEOK, 0, okEnabled ? 1 : 0);
  }
  return 0;
}

// The shell's folder browser for the base library's BrowseForFolder: owned
// by the request's window, file-system folders only, with a status line.
bool ShowShellFolderBrowser(const FolderBrowseRequest& request, CString& chosen) {
  char display[MAX_PATH] = "";
  // The local copy keeps the title's characters alive while the dialog shows them.
  const std::string title(request.title.GetString());
  BROWSEINFO info{};
  info.hwndOwner = request.owner != nullptr ? request.owner->GetSafeHwnd() : nullptr;
  info.pszDisplayName = display;
  info.lpszTitle = title.c_str();
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE | BIF_STATUSTEXT;
  info.lpfn = FollowBrowseRequest;
  info.lParam = reinterpret_cast<LPARAM>(&request);
  LPITEMIDLIST item = SHBrowseForFolder(&info);
  // Null means that nothing was chosen; chosen then keeps its old value.
  if (item == nullptr) return false;
  char path[MAX_PATH] = "";
  const bool ok = SHGetPathFromIDList(item, path) != FALSE;
  ILFree(item);
  if (ok) chosen = path;
  return ok;
}

// Installed when the framework library loads, before any window is shown.
[[maybe_unused]] const bool kShellFolderBrowserInstalled = (SetFolderBrowser(&ShowShellFolderBrowser), true);

}  // namespace

CFolderDialog::CFolderDialog(CWnd* parent, CString title, BrowseType type)
    : m_parent(parent), m_title(title), m_type(type) {}

int CFolderDialog::DoModal() {
  UINT flags = 0;
  // -1 means no special root, so Folders browses from the shell's default root.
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
  // A missing root ends the call before any dialog appears.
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
  // The root list is needed while the dialog is open, so it is freed only afterwards, on cancel
  // too.
  if (rootItem) ILFree(rootItem);
  if (!chosen) return 0;
  int result = 1;
  // Only folders have a path to ask for; computers and printers are known by the display name the
  // shell filled in. If no path is found, the answer is 0 and the earlier result stays.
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
