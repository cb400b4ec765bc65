/*
 * Runs a modal folder browser whose picture and clicks come from a backend: DoModal opens the
 * window and waits, the backend answers through ChooseFolder, and SHBrowseForFolder wraps the
 * exchange in the shell's call. The request's call-back is told of the start and of each
 * selection, and may answer by sending BFFM messages that WindowProc turns into state. Paths are
 * brought to one spelling before they are stored or compared.
 */
#include "platform/window/FolderBrowseDialog.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/window/UiContext.h"

namespace {

// Turns backslashes into slashes and drops trailing slashes, but keeps a lone "/": "C:\a\" becomes
// "C:/a". Comparisons of selection and root rely on this form.
std::string NormalFolder(std::string path) {
  for (char& c : path)
    if (c == '\\') c = '/';
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

bool Inside(const std::string& path, const std::string& root) {
  if (root.empty() || root == "/") return true;
  // The character after the root must be a slash, so with root "/home/a" the path "/home/a/b" is
  // inside and "/home/ab" is not.
  return path == root || (path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/');
}

}  // namespace

CFolderBrowseDialog::CFolderBrowseDialog(const BROWSEINFO& request)
    : m_request(request), m_title(request.lpszTitle), m_root(NormalFolder(OvItemPath(request.pidlRoot)).c_str()) {
  m_pParentWnd = CWnd::FromHandle(request.hwndOwner);
}

CFolderBrowseDialog::~CFolderBrowseDialog() {
  if (m_hWnd != nullptr) DestroyWindow();
}

INT_PTR CFolderBrowseDialog::DoModal() {
  ui::Context& ctx = ui::Context::Get();
  ctx.AssertUiThread();
  EndDialogReset();
  m_chosen.Empty();
  m_selection = m_root;
  m_okEnabled = true;
  CWnd* owner = m_pParentWnd;
  const HWND ownerHandle = owner ? owner->m_hWnd : nullptr;
  const BOOL ownerWasEnabled = owner ? owner->IsWindowEnabled() : FALSE;
  // Fails before the owner is disabled or the modal state is pushed, so there is nothing to undo.
  if (!CreateEx(0, "OvFolderBrowser", m_title, WS_POPUP | WS_CAPTION, CRect(0, 0, 400, 420), owner, 0)) return -1;
  // Kept because the call-back or the modal loop may destroy the window; the later checks compare
  // the handle's window with this object.
  const HWND self = m_hWnd;
  if (owner) owner->EnableWindow(FALSE);
  ctx.PushModal(self);
  if (m_request.lpfn) m_request.lpfn(self, BFFM_INITIALIZED, 0, m_request.lParam);
  // The call-back may already have ended the dialog or destroyed its window, and then the loop
  // must not start.
  if (!IsEnded() && CWnd::FromHandle(self) == this) ctx.RunModal(*this);
  if (!IsEnded()) EndDialog(IDCANCEL);
  ctx.PopModal(self);
  if (CWnd::FromHandle(self) == this) DestroyWindow();
  // The owner is enabled again only if its handle still leads to the same object and it was
  // enabled before the dialog opened.
  if (owner && CWnd::FromHandle(ownerHandle) == owner && ownerWasEnabled) owner->EnableWindow(TRUE);
  return GetResult();
}

void CFolderBrowseDialog::Select(const CString& path) {
  m_selection = NormalFolder(path.str()).c_str();
  if (m_request.lpfn && m_hWnd) {
    // The item list is lent to the call-back for the length of the call and freed right after it.
    LPITEMIDLIST item = OvItemFromPath(m_selection);
    m_request.lpfn(m_hWnd, BFFM_SELCHANGED, reinterpret_cast<LPARAM>(item), m_request.lParam);
    ILFree(item);
  }
}

bool CFolderBrowseDialog::ChooseFolder(const CString& path) {
  const std::string folder = NormalFolder(path.str());
  if (folder.empty()) return false;
  // Selecting comes before the OK test because the call-back may answer BFFM_SELCHANGED with
  // BFFM_ENABLEOK for this very folder. An unchanged selection does not ask it again, so the last
  // answer stands.
  if (m_selection != CString(folder.c_str())) Select(CString(folder.c_str()));
  if (!m_okEnabled) return false;
  // Computers and printers are names rather than folders, so neither the disk nor the root is
  // consulted.
  if (m_request.ulFlags & (BIF_BROWSEFORCOMPUTER | BIF_BROWSEFORPRINTER)) {
    m_chosen = folder.c_str();
    EndDialog(IDOK);
    return true;
  }
  std::error_code ec;
  // The error_code overloads report an unreadable path as false instead of throwing.
  const bool isFolder = std::filesystem::is_directory(folder, ec);
  const bool isFile = !isFolder && std::filesystem::exists(folder, ec);
  if (!isFolder && !(isFile && (m_request.ulFlags & BIF_BROWSEINCLUDEFILES))) return false;
  if (!Inside(folder, m_root.str())) return false;
  m_chosen = folder.c_str();
  EndDialog(IDOK);
  return true;
}

LRESULT CFolderBrowseDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case BFFM_SETSELECTION:
      if (lParam != 0)
        Select(wParam ? CString(reinterpret_cast<const char*>(lParam))
                      : CString(OvItemPath(reinterpret_cast<LPCITEMIDLIST>(lParam)).c_str()));
      return 0;
    case BFFM_SETSTATUSTEXT:
      m_status = lParam ? CString(reinterpret_cast<const char*>(lParam)) : CString();
      return 0;
    case BFFM_ENABLEOK:
      m_okEnabled = lParam != 0;
      return 0;
    default:
      return CDialog::WindowProc(message, wParam, lParam);
  }
}

LPITEMIDLIST SHBrowseForFolder(LPBROWSEINFO request) {
  if (request == nullptr) return nullptr;
  CFolderBrowseDialog dialog(*request);
  if (dialog.DoModal() != IDOK) return nullptr;
  const std::string chosen = dialog.GetChosenPath().str();
  const bool virtualItem = (request->ulFlags & (BIF_BROWSEFORCOMPUTER | BIF_BROWSEFORPRINTER)) != 0;
  if (request->pszDisplayName) {
    std::string name = virtualItem ? chosen : std::filesystem::path(chosen).filename().string();
    // A path such as "/" has no file name of its own, so the whole path is shown.
    if (name.empty()) name = chosen;
    if (name.size() >= MAX_PATH) name.resize(MAX_PATH - 1);
    std::memcpy(request->pszDisplayName, name.c_str(), name.size() + 1);
  }
  // A computer or printer has no path to put in the item, so its name reaches the caller only
  // through pszDisplayName.
  return virtualItem ? OvItemFromPath(nullptr) : OvItemFromPath(chosen.c_str());
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* target = CWnd::FromHandle(window);
  return target ? target->SendMessage(message, wParam, lParam) : 0;
}
