#pragma once
// The shell's folder browser as request and answer, like the file dialogs:
// the request is the browse record (owner, root, title, flags, call-back);
// the answer is the chosen folder. While it runs the browser has a window
// handle, so the call-back can select the initial folder
// (BFFM_SETSELECTION) when told the browser is initialised.
#include "platform/win/Shell.h"
#include "platform/window/CDialog.h"

typedef int (*BFFCALLBACK)(HWND window, UINT message, LPARAM lParam, LPARAM data);

struct BROWSEINFO {
  HWND hwndOwner = nullptr;
  PCIDLIST_ABSOLUTE pidlRoot = nullptr;
  // The chosen item's display name, MAX_PATH characters.
  LPTSTR pszDisplayName = nullptr;
  LPCTSTR lpszTitle = nullptr;
  UINT ulFlags = 0;
  BFFCALLBACK lpfn = nullptr;
  LPARAM lParam = 0;
  int iImage = 0;
};
typedef BROWSEINFO* LPBROWSEINFO;

constexpr UINT BIF_RETURNONLYFSDIRS = 0x0001;
constexpr UINT BIF_DONTGOBELOWDOMAIN = 0x0002;
// The browser shows a status line that the call-back sets (BFFM_SETSTATUSTEXT).
constexpr UINT BIF_STATUSTEXT = 0x0004;
constexpr UINT BIF_EDITBOX = 0x0010;
constexpr UINT BIF_NEWDIALOGSTYLE = 0x0040;
constexpr UINT BIF_BROWSEFORCOMPUTER = 0x1000;
constexpr UINT BIF_BROWSEFORPRINTER = 0x2000;
constexpr UINT BIF_BROWSEINCLUDEFILES = 0x4000;

// Messages to the call-back.
constexpr UINT BFFM_INITIALIZED = 1;
constexpr UINT BFFM_SELCHANGED = 2;
// Messages to the browser's window.
constexpr UINT BFFM_SETSTATUSTEXT = 0x0400 + 100;
constexpr UINT BFFM_ENABLEOK = 0x0400 + 101;
// wParam TRUE: lParam is a path text; FALSE: an item list.
constexpr UINT BFFM_SETSELECTION = 0x0400 + 102;

class CFolderBrowseDialog : public CDialog {
public:
  explicit CFolderBrowseDialog(const BROWSEINFO& request);
  ~CFolderBrowseDialog() override;

  INT_PTR DoModal() override;
  const BROWSEINFO& GetRequest() const { return m_request; }
  CString GetTitle() const { return m_title; }
  // The root's path; empty for the whole file system.
  CString GetRootPath() const { return m_root; }
  // The browser's current selection (set by the call-back or the backend).
  CString GetSelection() const { return m_selection; }
  CString GetStatusText() const { return m_status; }
  bool IsOkEnabled() const { return m_okEnabled; }
  // Moves the selection, telling the call-back (BFFM_SELCHANGED).
  void Select(const CString& path);

  // The backend's answer: the item at path becomes the choice and the
  // dialog ends with IDOK. False (the browser stays open) when the request
  // asks for file-system folders and path is none, lies outside the root,
  // or when the call-back disabled OK for it.
  bool ChooseFolder(const CString& path);
  CString GetChosenPath() const { return m_chosen; }

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  BROWSEINFO m_request;
  CString m_title;
  CString m_root;
  CString m_selection;
  CString m_status;
  CString m_chosen;
  bool m_okEnabled = true;
};

// Runs the browser for request; the chosen item (free with ILFree or
// CoTaskMemFree), or null when cancelled. The display name (the folder's
// own name) goes to pszDisplayName, cut to MAX_PATH - 1 characters.
LPITEMIDLIST SHBrowseForFolder(LPBROWSEINFO request);

// Sends a message to the window of handle; 0 for a handle of no window.
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
