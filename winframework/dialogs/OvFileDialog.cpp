/*
 * Runs the open and save dialog, the folder picker, and the reading and writing of shortcut files.
 * OvFileDialog takes its start folder from the profile when it is constructed and writes the
 * chosen folder back after IDOK, so the next dialog of that kind starts there. CSelectFolderDialog
 * sends each confirmation through ConfirmFolder, which either sets the selected path or keeps the
 * dialog open. The shortcut functions share no state with the dialogs and pass failures back as
 * HRESULTs.
 */
#include "winframework/dialogs/OvFileDialog.h"

#include <atomic>
#include <cstring>
#include <string>

#include "platform/win/MessageBox.h"
#include "platform/win/Shell.h"
#include "platform/win/ShellLink.h"
#include "platform/window/CWinApp.h"
#include "utilities/files/OvPath.h"
#include "utilities/strings/LanguageString.h"
#include "utilities/system/OvSystemInfo.h"

namespace {

constexpr const char* kSettingsSection = "Settings";
constexpr const char* kAppFallbackFolder = "OvDefaultApplicationOpenFileFolder";
// One setting for all folder pickers of the process; atomic because dialogs may run on different
// threads.
std::atomic<bool> g_allowDoubleSlash{false};

// An empty folder stays empty, because a lone "/" would name the root. "C:/data" becomes
// "C:/data/", while "C:\data\" is left as it is.
CString FolderWithSeparator(CString folder) {
  if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != '/' && folder[folder.GetLength() - 1] != '\\')
    folder += "/";
  return folder;
}

CString SettingsProfileText(const char* entry) {
  CWinApp* app = AfxGetApp();
  return app ? app->GetProfileString(kSettingsSection, entry, "") : CString();
}

void WriteSettingsProfileText(const char* entry, const char* value) {
  if (CWinApp* app = AfxGetApp()) app->WriteProfileString(kSettingsSection, entry, value ? value : "");
}

}  // namespace

// ---- OvFileDialog ----

OvFileDialog::OvFileDialog(EDirectory kind, BOOL openFileDialog, const char* defaultExtension, const char* fileName,
                           DWORD flags, const char* filter, CWnd* parent)
    : CFileDialog(openFileDialog, defaultExtension, fileName, flags | OFN_ENABLESIZING, filter, parent),
      m_kind(kind),
      m_initialFolder(GetDefaultFolder(kind)) {
  // The structure keeps a bare pointer into m_initialFolder, so that member must not change while
  // the dialog is in use.
  m_ofn.lpstrInitialDir = m_initialFolder.IsEmpty() ? nullptr : static_cast<const char*>(m_initialFolder);
}

const char* OvFileDialog::FolderValueName(EDirectory kind) {
  switch (kind) {
    case Workspace: return "OvDefaultWorkspaceDir";
    case Export: return "OvDefaultExportDir";
    case Import: return "OvDefaultImportDir";
    default: return "OvDefaultProjectDir";
  }
}

// Only the remembered folder is looked up on disk, so one deleted since the last use falls through
// to the application's fallback, which is used as stored.
CString OvFileDialog::GetDefaultFolder(EDirectory kind) {
  const CString remembered = SettingsProfileText(FolderValueName(kind));
  if (!remembered.IsEmpty() && FileExist(remembered) == 1) return FolderWithSeparator(remembered);
  const CString fallback = SettingsProfileText(kAppFallbackFolder);
  if (!fallback.IsEmpty()) return FolderWithSeparator(fallback);
  return FolderWithSeparator(CString(OvShellFolderPath(CSIDL_PERSONAL).c_str()));
}

void OvFileDialog::SetDefaultFolder(EDirectory kind, const char* folder) {
  if (folder == nullptr || *folder == '\0') return;
  WriteSettingsProfileText(FolderValueName(kind), folder);
}

// Unlike SetDefaultFolder, this writes a null or empty folder as an empty text, which
// GetDefaultFolder reads as no fallback; that is how a fallback is withdrawn.
void OvFileDialog::SetAppDefaultFolder(const char* folder) { WriteSettingsProfileText(kAppFallbackFolder, folder); }

// Only records the text; OnInitDone applies it, so call this before DoModal. When one control is
// given twice, the later text wins.
void OvFileDialog::SetButtonText(UINT controlId, const char* text) {
  m_buttonTexts.emplace_back(controlId, CString(text ? text : ""));
}

void OvFileDialog::OnInitDone() {
  CFileDialog::OnInitDone();
  for (const auto& [id, text] : m_buttonTexts) SetControlText(static_cast<int>(id), text);
}

INT_PTR OvFileDialog::DoModal() {
  const INT_PTR result = CFileDialog::DoModal();
  if (result == IDOK) SetDefaultFolder(m_kind, OvGetDirectory(GetPathName()));
  return result;
}

// Appends to out without clearing it first.
void OvFileDialog::GetFileNames(std::vector<CString>& out) const {
  POSITION position = GetStartPosition();
  while (position != nullptr) out.push_back(GetNextPathName(position));
}

// For x.txt and y.txt from one folder the block is the folder, NUL, "x.txt", NUL, "y.txt", NUL,
// NUL. The folder is taken from the first name and stands for all of them. With no choice the
// block is a single NUL.
char* OvFileDialog::GetFileNames() const {
  std::vector<CString> names;
  GetFileNames(names);
  std::string block;
  if (names.size() == 1) {
    block = std::string(names[0]);
    block.push_back('\0');
  } else if (!names.empty()) {
    block = std::string(OvGetDirectory(names[0]));
    block.push_back('\0');
    for (const CString& name : names) {
      block += std::string(OvGetFileName(name));
      block.push_back('\0');
    }
  }
  block.push_back('\0');
  char* copy = new char[block.size()];
  // Copied by size, since a string copy would stop at the first NUL inside the block.
  std::memcpy(copy, block.data(), block.size());
  return copy;
}

// ---- CSelectFolderDialog ----

CSelectFolderDialog::CSelectFolderDialog(BOOL showFiles, const char* initialFolder, DWORD flags, const char* filter,
                                         CWnd* parent)
    : CFileDialog(TRUE, nullptr,
                  showFiles ? (filter && *filter ? nullptr : "*.*") : "*..*", flags & ~(OFN_FILEMUSTEXIST), filter,
                  parent),
      m_showFiles(showFiles),
      m_initialFolder(initialFolder ? initialFolder : ""),
      m_title(LanguageString::Get(13276)) {
  if (!m_initialFolder.IsEmpty()) m_ofn.lpstrInitialDir = m_initialFolder;
  // Its answer is a folder, with or without files listed beside them.
  SetPicksFolder(true);
}

// Returns the previous setting, so a caller can put it back afterwards.
bool CSelectFolderDialog::SetAllowDoubleSlash(bool allow) { return g_allowDoubleSlash.exchange(allow); }

void CSelectFolderDialog::OnInitDone() {
  CFileDialog::OnInitDone();
  SetControlText(IDOK, LanguageString::Get(13280));
}

// The title is handed over only now, because SetTitle may have replaced the text, and with it the
// buffer, since construction.
INT_PTR CSelectFolderDialog::DoModal() {
  m_ofn.lpstrTitle = m_title;
  return CFileDialog::DoModal();
}

// Checks run in a fixed order: doubled separators, trailing separator, existence. An empty text
// stands for the folder the dialog is showing. m_selectedPath changes only when the result is
// true.
bool CSelectFolderDialog::ConfirmFolder(const CString& typed) {
  CString folder = typed;
  if (folder.IsEmpty()) folder = GetFolderPath();
  const CString caption = OvSystemInfo::GetApplicationName();
  // The search covers the whole text, so a network path such as \\server\share is refused too
  // unless double slashes are allowed.
  if (!g_allowDoubleSlash && folder.GetLength() >= 2 && (folder.Find("\\\\") >= 0 || folder.Find("//") >= 0)) {
    OvMessageBox(this, LanguageString::Get(13277), caption, MB_OK | MB_ICONERROR);
    return false;
  }
  // "C:/data/" is looked up as "C:/data" and gets its separator back at the end. A lone "/" is
  // kept, since cutting it would leave nothing.
  if (!folder.IsEmpty() && (folder[folder.GetLength() - 1] == '\\' || folder[folder.GetLength() - 1] == '/') &&
      folder.GetLength() > 1)
    folder = folder.Left(folder.GetLength() - 1);
  if (FileExist(folder) != 1) {
    const CString question = folder + "\n\n" + LanguageString::Get(13278);
    if (OvMessageBox(this, question, caption, MB_YESNO | MB_ICONQUESTION) == IDYES) {
      CreateFolder(folder);
      // CreateFolder's own result is not used; looking again tells whether the folder is there
      // now.
      if (FileExist(folder) != 1) {
        OvMessageBox(this, CString(LanguageString::Get(13279)) + "\n" + folder, caption, MB_OK);
        return false;
      }
    }
  }
  m_selectedPath = FolderWithSeparator(folder);
  return true;
}

// A nonzero result tells the dialog to stay open, hence the reversal.
BOOL CSelectFolderDialog::OnFileNameOK() { return ConfirmFolder(GetPathName()) ? FALSE : TRUE; }

// ---- ShellLink ----

namespace ShellLink {

// Null members of info are skipped, and the first failing step stops the rest, so a link that
// could not be filled completely is never saved. Both interfaces are released whichever step
// fails.
long CreateLink(const char* linkFile, const LinkInfo* info) {
  if (linkFile == nullptr || info == nullptr) return ov_shell_codes::kInvalidArg;
  IShellLink* link = nullptr;
  HRESULT hr = OvCreateShellLink(&link);
  if (FAILED(hr)) return hr;
  if (info->path) hr = link->SetPath(info->path);
  if (SUCCEEDED(hr) && info->workingFolder) hr = link->SetWorkingDirectory(info->workingFolder);
  if (SUCCEEDED(hr) && info->description) hr = link->SetDescription(info->description);
  if (SUCCEEDED(hr) && info->arguments) hr = link->SetArguments(info->arguments);
  if (SUCCEEDED(hr)) {
    IPersistFile* file = nullptr;
    hr = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
    if (SUCCEEDED(hr)) {
      hr = file->Save(linkFile, TRUE);
      file->Release();
    }
  }
  link->Release();
  return hr;
}

// The file has to be loaded before Resolve, which works on the loaded link. A text is fetched only
// when its buffer is given and its size is not 0. After a failure the remaining buffers are left
// untouched, so read them only when the result is a success.
long ResolveLink(const char* linkFile, LinkInfo* info) {
  if (linkFile == nullptr || info == nullptr) return ov_shell_codes::kInvalidArg;
  IShellLink* link = nullptr;
  HRESULT hr = OvCreateShellLink(&link);
  if (FAILED(hr)) return hr;
  IPersistFile* file = nullptr;
  hr = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
  if (SUCCEEDED(hr)) {
    hr = file->Load(linkFile, STGM_READ);
    file->Release();
  }
  if (SUCCEEDED(hr)) hr = link->Resolve(nullptr, 0);
  if (SUCCEEDED(hr) && info->path && info->pathSize)
    hr = link->GetPath(info->path, info->pathSize, nullptr, SLGP_UNCPRIORITY);
  if (SUCCEEDED(hr) && info->workingFolder && info->workingFolderSize)
    hr = link->GetWorkingDirectory(info->workingFolder, info->workingFolderSize);
  if (SUCCEEDED(hr) && info->description && info->descriptionSize)
    hr = link->GetDescription(info->description, info->descriptionSize);
  if (SUCCEEDED(hr) && info->arguments && info->argumentsSize)
    hr = link->GetArguments(info->arguments, info->argumentsSize);
  link->Release();
  return hr;
}

}  // namespace ShellLink
