/*
 * Runs a file dialog as a modal model that a backend answers. DoModal clears the last answer, lets
 * OnInitDone set control texts, then hands itself to the UI context until something ends it. The
 * answer arrives through ChooseFiles, which completes names, applies the checks the flags ask for
 * and ends the dialog with IDOK. The path getters read the stored answer, so they give empty
 * strings after a cancel.
 */
#include "platform/window/CFileDialog.h"

#include <filesystem>

#include "platform/win/MessageBox.h"
#include "platform/window/UiContext.h"

CFileDialog::CFileDialog(BOOL openFileDialog, LPCTSTR defExt, LPCTSTR fileName, DWORD flags, LPCTSTR filter,
                         CWnd* parent, DWORD, BOOL)
    : m_open(openFileDialog != FALSE), m_initialName(fileName), m_filter(filter), m_defExt(defExt) {
  m_pParentWnd = parent;
  // The filter and extension pointers set below point into this object's own strings, so they hold
  // only while it lives and those strings stay unchanged. The last two parameters are ignored.
  m_ofn.Flags = flags;
  m_ofn.hwndOwner = parent ? parent->m_hWnd : nullptr;
  m_ofn.lpstrFilter = m_filter.IsEmpty() ? nullptr : m_filter.GetString();
  m_ofn.lpstrDefExt = m_defExt.IsEmpty() ? nullptr : m_defExt.GetString();
}

CFileDialog::~CFileDialog() = default;

INT_PTR CFileDialog::DoModal() {
  ui::Context& ctx = ui::Context::Get();
  ctx.AssertUiThread();
  m_paths.clear();
  EndDialogReset();
  // Must come before OnInitDone, since an override sets its control texts there; texts set before
  // DoModal are dropped.
  m_controlTexts.clear();
  OnInitDone();
  ctx.RunModal(*this);
  // A modal loop that returns without an answer counts as a cancel.
  if (!IsEnded()) EndDialog(IDCANCEL);
  return GetResult();
}

void CFileDialog::SetControlText(int id, LPCTSTR text) {
  for (auto& entry : m_controlTexts)
    if (entry.first == id) {
      entry.second = text;
      return;
    }
  m_controlTexts.emplace_back(id, CString(text));
}

CString CFileDialog::GetControlText(int id) const {
  for (const auto& entry : m_controlTexts)
    if (entry.first == id) return entry.second;
  return CString();
}

// Splits "Images|*.png|All|*.*||" into (Images, *.png) and (All, *.*); the empty description at
// the closing bar stops the loop. Without a closing bar the last pattern runs to the end of the
// string.
std::vector<std::pair<CString, CString>> CFileDialog::GetFilterEntries() const {
  std::vector<std::pair<CString, CString>> entries;
  int start = 0;
  const CString& f = m_filter;
  while (start < f.GetLength()) {
    const int bar = f.Find('|', start);
    if (bar < 0) break;
    const int end = f.Find('|', bar + 1);
    const CString description = f.Mid(start, bar - start);
    const CString patterns = end < 0 ? f.Mid(bar + 1) : f.Mid(bar + 1, end - bar - 1);
    if (description.IsEmpty()) break;
    entries.emplace_back(description, patterns);
    if (end < 0) break;
    start = end + 1;
  }
  return entries;
}

bool CFileDialog::ChooseFiles(const std::vector<CString>& paths) {
  if (paths.empty() || (paths.size() > 1 && !(m_ofn.Flags & OFN_ALLOWMULTISELECT))) return false;
  std::vector<CString> chosen;
  // A name without an extension gets the chosen filter's ("*.png" gives
  // "png"), so that the file is what the filter said; the default
  // extension where the filter names none ("*.*").
  CString defExt = m_ofn.lpstrDefExt ? CString(m_ofn.lpstrDefExt) : CString();
  const std::vector<std::pair<CString, CString>> filters = GetFilterEntries();
  // nFilterIndex counts from 1. With "*.png;*.jpg" chosen, the first pattern gives "png", so
  // "photo" becomes "photo.png". With no default extension set, nothing is appended at all.
  if (!defExt.IsEmpty() && m_ofn.nFilterIndex >= 1 && m_ofn.nFilterIndex <= filters.size()) {
    CString first = filters[m_ofn.nFilterIndex - 1].second;
    if (first.Find(';') >= 0) first = first.Left(first.Find(';'));
    first.Trim();
    if (first.GetLength() > 2 && first.Left(2) == "*." && first.Mid(2).FindOneOf("*?") < 0) defExt = first.Mid(2);
  }
  for (CString path : paths) {
    std::filesystem::path p(path.GetString());
    if (!p.has_extension() && !defExt.IsEmpty()) path += "." + defExt;
    chosen.push_back(path);
  }
  const std::vector<CString> previous = std::move(m_paths);
  // Stored before the checks so that the hooks can read the new choice through the getters; each
  // refusal below puts the previous paths back.
  m_paths = chosen;
  OnFileNameChange();
  for (const CString& path : chosen) {
    std::error_code ec;
    const bool exists = std::filesystem::exists(std::filesystem::path(path.GetString()), ec);
    if (m_open && (m_ofn.Flags & OFN_FILEMUSTEXIST) && !exists) {
      OvMessageBox(this, path + "\nFile not found.\nCheck the file name and try again.", "", MB_OK | MB_ICONWARNING);
      m_paths = previous;
      return false;
    }
    const std::filesystem::path folder = std::filesystem::path(path.GetString()).parent_path();
    // A bare name such as "a.txt" has an empty parent path and skips the folder check.
    if ((m_ofn.Flags & OFN_PATHMUSTEXIST) && !folder.empty() && !std::filesystem::is_directory(folder, ec)) {
      OvMessageBox(this, path + "\nThe folder does not exist.\nCheck the path and try again.", "",
                   MB_OK | MB_ICONWARNING);
      m_paths = previous;
      return false;
    }
    if (!m_open && (m_ofn.Flags & OFN_OVERWRITEPROMPT) && exists &&
        OvMessageBox(this, path + " already exists.\nDo you want to replace it?", "", MB_YESNO | MB_ICONWARNING) != IDYES) {
      m_paths = previous;
      return false;
    }
  }
  if (OnFileNameOK()) {
    m_paths = previous;
    return false;
  }
  EndDialog(IDOK);
  return true;
}

CString CFileDialog::GetPathName() const { return m_paths.empty() ? CString() : m_paths.front(); }

CString CFileDialog::GetFileName() const {
  return CString(std::filesystem::path(GetPathName().GetString()).filename().string());
}

CString CFileDialog::GetFileExt() const {
  const std::string ext = std::filesystem::path(GetPathName().GetString()).extension().string();
  // substr(1) drops the dot; on an empty string it would throw, hence the test.
  return CString(ext.empty() ? ext : ext.substr(1));
}

CString CFileDialog::GetFileTitle() const {
  return CString(std::filesystem::path(GetPathName().GetString()).stem().string());
}

CString CFileDialog::GetFolderPath() const {
  return CString(std::filesystem::path(GetPathName().GetString()).parent_path().string());
}

// A position is the path's index plus one, which leaves null free to mean the end. With two paths
// it runs 1, 2, null.
POSITION CFileDialog::GetStartPosition() const {
  return m_paths.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(1));
}

CString CFileDialog::GetNextPathName(POSITION& position) const {
  // A null position wraps to a huge index here, but the next test catches it before any access.
  const std::size_t index = static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(position)) - 1;
  if (position == nullptr || index >= m_paths.size()) {
    position = nullptr;
    return CString();
  }
  position = index + 1 < m_paths.size() ? reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(index + 2)) : nullptr;
  return m_paths[index];
}

void CFileDialog::OnInitDone() {}
void CFileDialog::OnFileNameChange() {}
void CFileDialog::OnFolderChange() {}
// FALSE accepts the choice.
BOOL CFileDialog::OnFileNameOK() { return FALSE; }
