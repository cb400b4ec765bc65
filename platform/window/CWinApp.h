#pragma once
// The application object: the main window, the last stop of command
// routing, the idle pass that updates the command state of the main
// window's menus and descendants, the profile, the document templates, the
// recent-file list and the start-up command line.
//
// Profile: after SetRegistryKey the values live in the registry store
// (platform/win/Registry.h) under HKEY_CURRENT_USER\Software\<registry
// key>\<profile name>\<section>; integers are REG_DWORD, texts REG_SZ,
// binaries REG_BINARY, and a read of another type gives the default.
// Before it they live in the INI file m_pszProfileName (a name without a
// folder lies in $XDG_CONFIG_HOME/ozmira/; the default is the application's
// name with ".ini").
#include <string>
#include <vector>

#include "platform/classlib/CString.h"
#include "platform/win/Registry.h"
#include "platform/window/CCmdTarget.h"
#include "platform/window/ImageResources.h"

class CCommandLineInfo;
class CPrintDialog;
struct PRINTDLG;
class CDocManager;
class CDocTemplate;
class CDocument;
class CRecentFileList;
class CWnd;

class CWinApp : public CCmdTarget {
  DECLARE_DYNAMIC(CWinApp)

public:
  explicit CWinApp(LPCTSTR appName = nullptr);
  ~CWinApp() override;

  virtual BOOL InitInstance();
  // Writes the recent-file list back to the profile.
  virtual int ExitInstance();
  // One idle pass; returns whether more idle work is wanted.
  virtual BOOL OnIdle(LONG count);

  CWnd* m_pMainWnd = nullptr;
  CString m_pszAppName;

  // Profile.
  CString m_pszRegistryKey;  // empty: the INI file
  CString m_pszProfileName;
  // Moves the profile into the registry under key; the profile name becomes
  // the application's name.
  void SetRegistryKey(LPCTSTR key);
  void SetRegistryKey(UINT idKey);
  // HKEY_CURRENT_USER\Software\<key>\<profile name>, created when missing;
  // null without a registry key. The caller closes it.
  HKEY GetAppRegistryKey();
  // The section's key below it, created when missing; the caller closes it.
  HKEY GetSectionKey(LPCTSTR section);
  UINT GetProfileInt(LPCTSTR section, LPCTSTR entry, int defaultValue);
  CString GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue = nullptr);
  // *data is a new[] block the caller deletes with delete[]; false (and
  // null, 0) when there is no binary value.
  BOOL GetProfileBinary(LPCTSTR section, LPCTSTR entry, LPBYTE* data, UINT* bytes);
  BOOL WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value);
  // A null value deletes the entry; a null entry deletes the section.
  BOOL WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value);
  BOOL WriteProfileBinary(LPCTSTR section, LPCTSTR entry, LPBYTE data, UINT bytes);
  // Deletes keyName below parent with everything under it.
  LONG DelRegTree(HKEY parent, const CString& keyName);

  // Documents.
  void AddDocTemplate(CDocTemplate* docTemplate);
  POSITION GetFirstDocTemplatePosition() const;
  CDocTemplate* GetNextDocTemplate(POSITION& position) const;
  virtual CDocument* OpenDocumentFile(LPCTSTR path);
  virtual void AddToRecentFileList(LPCTSTR path);
  // The recent-file list with maxRecent entries (none for 0), read from the
  // profile section "Recent File List".
  void LoadStdProfileSettings(UINT maxRecent = 4);
  void SaveStdProfileSettings();
  // The handlers of ID_FILE_NEW (a new document of the first template) and
  // ID_FILE_OPEN (not shown here: the program's own handler asks for the
  // file), for the application's message map.
  void OnFileNew();
  BOOL SaveAllModified();
  void CloseAllDocuments(BOOL endSession);
  CDocManager* m_pDocManager = nullptr;  // owned
  CRecentFileList* m_pRecentFileList = nullptr;  // owned

  // Start-up. Every token after the program's name goes to info.ParseParam.
  void ParseCommandLine(CCommandLineInfo& info);
  // Carries out the parsed shell command: a new document, opening the named
  // file, or nothing. FALSE ends the program: a file that did not open,
  // File New without a main window, and the register and unregister
  // commands (the program does that work before).
  BOOL ProcessShellCommand(CCommandLineInfo& info);

  int m_nCmdShow = 1;  // SW_SHOWNORMAL

  // The application's printer (platform/window/PrintDialog.cpp): the print
  // set-up command (ID_FILE_PRINT_SETUP), print dialogs that start from and
  // keep the printer chosen last, and its settings for a dialog record
  // (FALSE when there is no printer at all).
  void OnFilePrintSetup();
  INT_PTR DoPrintDialog(CPrintDialog* dialog);
  BOOL GetPrinterDeviceDefaults(PRINTDLG* request);
  HANDLE m_hDevMode = nullptr;
  HANDLE m_hDevNames = nullptr;

  // Resources of the first module that has them (platform/window/ImageResources.h).
  HICON LoadIcon(UINT id) const;
  HICON LoadIcon(LPCTSTR name) const;
  HCURSOR LoadCursor(UINT id) const;

private:
  CString ProfileFile() const;
};

// The application object of the process (the last one constructed).
CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();

// The tokens ParseCommandLine reads, the program's name first: main hands
// its argv here; without that they come from /proc/self/cmdline.
void AfxSetCommandLine(const std::vector<std::string>& arguments);
