#pragma once
// The system's open and save dialog, which starts in the remembered folder
// of a kind (projects, workspaces, exports, imports) and remembers the
// folder of the last confirmed choice per kind in the profile section
// "Settings"; the folder picker with its checks of a typed folder; and the
// shell-link helpers.
#include <utility>
#include <vector>

#include "platform/classlib/CString.h"
#include "platform/window/CFileDialog.h"

class OvFileDialog : public CFileDialog {
public:
  enum EDirectory { Project = 0, Workspace = 1, Export = 2, Import = 3 };

  OvFileDialog(EDirectory kind, BOOL openFileDialog, const char* defaultExtension = nullptr,
               const char* fileName = nullptr, DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
               const char* filter = nullptr, CWnd* parent = nullptr);

  // The kind's remembered folder when it exists; else the application's
  // fallback folder when one is set; else the user's documents folder. Ends
  // with a separator unless empty.
  static CString GetDefaultFolder(EDirectory kind);
  // An empty folder writes nothing.
  static void SetDefaultFolder(EDirectory kind, const char* folder);
  static void SetAppDefaultFolder(const char* folder);
  static const char* FolderValueName(EDirectory kind);

  // Texts for the dialog's controls, applied in this order when it starts.
  void SetButtonText(UINT controlId, const char* text);
  const std::vector<std::pair<UINT, CString>>& GetButtonTexts() const { return m_buttonTexts; }

  // IDOK remembers the folder of the choice as the kind's default.
  INT_PTR DoModal() override;
  void GetFileNames(std::vector<CString>& out) const;
  // The choice in the multi-selection layout: one file's full path, or the
  // folder and each name, every entry ended by a NUL and the whole by a
  // second NUL. The caller frees it with delete[].
  char* GetFileNames() const;
  const CString& GetInitialFolder() const { return m_initialFolder; }

protected:
  void OnInitDone() override;

private:
  EDirectory m_kind;
  CString m_initialFolder;
  std::vector<std::pair<UINT, CString>> m_buttonTexts;
};

// The folder picker. A typed folder is checked when it is confirmed: two
// backslashes in a row are refused (unless allowed), one trailing separator
// is dropped, a missing folder may be created; the selected path ends with
// a separator.
class CSelectFolderDialog : public CFileDialog {
public:
  explicit CSelectFolderDialog(BOOL showFiles = FALSE, const char* initialFolder = nullptr,
                               DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* filter = nullptr,
                               CWnd* parent = nullptr);
  void SetTitle(const CString& title) { m_title = title; }
  const CString& GetTitle() const { return m_title; }
  void SetSelectedPath(const char* path) { m_selectedPath = path ? path : ""; }
  CString GetSelectedPath() const { return m_selectedPath; }
  static bool SetAllowDoubleSlash(bool allow);

  INT_PTR DoModal() override;
  // The checks of a confirmed folder; false keeps the dialog open.
  bool ConfirmFolder(const CString& typed);

protected:
  void OnInitDone() override;
  BOOL OnFileNameOK() override;

private:
  BOOL m_showFiles;
  CString m_initialFolder;
  CString m_selectedPath;
  CString m_title;
};

// Shortcut files (COM is the caller's business on the original platform;
// here nothing needs starting). Results are HRESULTs.
namespace ShellLink {
struct LinkInfo {
  char* path;
  int pathSize;
  char* description;
  int descriptionSize;
  char* workingFolder;
  int workingFolderSize;
  char* arguments;
  int argumentsSize;
};
long CreateLink(const char* linkFile, const LinkInfo* info);
long ResolveLink(const char* linkFile, LinkInfo* info);
}  // namespace ShellLink
