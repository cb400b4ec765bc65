#pragma once
// The common open and save dialogs. The dialog's model is its request
// (title, initial folder, filter, flags, default extension) and its answer
// (the chosen paths). A backend answers through ChooseFiles, which applies
// what the flags ask: the default extension, files that must exist, the
// overwrite question.
#include <utility>
#include <vector>

#include "platform/window/CDialog.h"

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_EXPLORER = 0x00080000;
constexpr DWORD OFN_ENABLESIZING = 0x00800000;

// The request as callers adjust it before DoModal.
struct OPENFILENAME {
  HWND hwndOwner = nullptr;
  LPCTSTR lpstrFilter = nullptr;
  DWORD nFilterIndex = 1;
  LPCTSTR lpstrInitialDir = nullptr;
  LPCTSTR lpstrTitle = nullptr;
  DWORD Flags = 0;
  LPCTSTR lpstrDefExt = nullptr;
};

class CFileDialog : public CDialog {
public:
  explicit CFileDialog(BOOL openFileDialog, LPCTSTR defExt = nullptr, LPCTSTR fileName = nullptr,
                       DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR filter = nullptr,
                       CWnd* parent = nullptr, DWORD size = 0, BOOL vistaStyle = TRUE);
  ~CFileDialog() override;

  INT_PTR DoModal() override;
  OPENFILENAME& GetOFN() { return m_ofn; }
  OPENFILENAME m_ofn;

  BOOL IsOpenDialog() const { return m_open; }
  CString GetPathName() const;
  CString GetFileName() const;
  CString GetFileExt() const;
  CString GetFileTitle() const;
  CString GetFolderPath() const;
  POSITION GetStartPosition() const;
  CString GetNextPathName(POSITION& position) const;
  // The initial file name and the filter as "description|patterns" pairs.
  const CString& GetInitialFileName() const { return m_initialName; }
  std::vector<std::pair<CString, CString>> GetFilterEntries() const;

  // The backend's answer: true when the paths are taken (the dialog then
  // ends with IDOK); false when a flag's check refused them (the dialog
  // stays open, as it does for a user).
  bool ChooseFiles(const std::vector<CString>& paths);
  // A dialog that chooses a folder rather than files (a screen shows the
  // folder chooser; the answer is the folder's path, through ChooseFiles).
  bool PicksFolder() const { return m_picksFolder; }
  // A text for one of the dialog's controls (IDOK the accept button, IDCANCEL
  // the cancel button), set while the dialog initialises; a screen shows it.
  void SetControlText(int id, LPCTSTR text);
  CString GetControlText(int id) const;

protected:
  void SetPicksFolder(bool picksFolder) { m_picksFolder = picksFolder; }

  // Hooks of the dialog's life; a true OnFileNameOK refuses the choice.
  virtual void OnInitDone();
  virtual void OnFileNameChange();
  virtual void OnFolderChange();
  virtual BOOL OnFileNameOK();

private:
  bool m_open;
  bool m_picksFolder = false;
  CString m_initialName;
  CString m_filter;
  CString m_defExt;
  std::vector<CString> m_paths;
  std::vector<std::pair<int, CString>> m_controlTexts;
};
