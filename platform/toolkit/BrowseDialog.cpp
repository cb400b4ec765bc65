/*
 * Runs the shell's folder dialog with a start folder: the callback selects it once the window
 * exists, and GetSelPath answers from the last outcome.
 */
#include "platform/toolkit/BrowseDialog.h"

namespace {
BROWSEINFO Request(CWnd* parent, LPCTSTR title, BFFCALLBACK callback, void* self) {
  BROWSEINFO info;
  info.hwndOwner = parent ? parent->GetSafeHwnd() : nullptr;
  info.lpszTitle = title;
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  info.lpfn = callback;
  info.lParam = reinterpret_cast<LPARAM>(self);
  return info;
}
}  // namespace

CXTPBrowseDialog::CXTPBrowseDialog(CWnd* parent, LPCTSTR title)
    : CFolderBrowseDialog(Request(parent, title, &CXTPBrowseDialog::OnBrowse, this)) {}

// Static because the shell calls it as a plain function; the object comes back through the lParam
// set in Request.
int CXTPBrowseDialog::OnBrowse(HWND window, UINT message, LPARAM, LPARAM data) {
  auto* self = reinterpret_cast<CXTPBrowseDialog*>(data);
  if (message == BFFM_INITIALIZED && self && !self->m_start.IsEmpty())
    ::SendMessage(window, BFFM_SETSELECTION, TRUE, reinterpret_cast<LPARAM>(self->m_start.GetString()));
  return 0;
}

INT_PTR CXTPBrowseDialog::DoModal() {
  // Cleared first, so a cancelled second run does not keep the earlier choice.
  m_chosen = false;
  const INT_PTR result = CFolderBrowseDialog::DoModal();
  m_chosen = result == IDOK;
  return result;
}

CString CXTPBrowseDialog::GetSelPath() const { return m_chosen ? GetChosenPath() : m_start; }
