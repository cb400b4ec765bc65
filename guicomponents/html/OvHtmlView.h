#pragma once
// The HTML view of the program's windows and dialogs: pages given as texts or
// resources (never fetched, never run), "app:" links turned into commands
// posted to the program, its own context menu and shortcuts, and Save As of
// a page it was given as text. OvHtmlCtrl is the same view as a dialog's
// control, made in place of a static placeholder and owned by the dialog.
#include <map>
#include <string>

#include "platform/classlib/CString.h"
#include "platform/html/CHtmlView.h"
#include "platform/window/Accelerators.h"

struct OvResource;

class OvHtmlView : public CHtmlView {
  DECLARE_DYNCREATE(OvHtmlView)

public:
  ~OvHtmlView() override;

  // Shows html with css as its style text. An empty css takes the content of
  // html's STYLE element (in lower case). Texts given before the view has a
  // loaded document wait for it.
  void SetHTML(const char* html, const char* css);
  // css is the HTML resource cssId (-1: none).
  void SetHTML(const char* html, UINT cssId);
  // cssId -1 shows the resource htmlId itself; otherwise both are read.
  void SetHTML(UINT htmlId, UINT cssId);

  void SetCmdMap(std::map<CString, UINT> commands, CWnd* target);
  void SetPopupMenuID(UINT id) { m_popupMenuId = id; }
  void DisablePopupMenu() { m_popupMenuId = static_cast<UINT>(-1); }
  UINT GetPopupMenuID() const { return m_popupMenuId; }
  bool HasPendingHTML() const { return m_pending; }

  // True for the browser's own window class.
  static bool IsIEWindow(HWND window);
  static const char* BrowserWindowClass() { return "Internet Explorer_Server"; }

  // The view shows its own menu (or none), never the engine's.
  bool HasOwnContextMenu() const override { return true; }
  virtual void DisplayContextMenu(CWnd* window, UINT menuId, CPoint point);
  void OnContextMenu(CWnd* window, CPoint point);

  // The editing command table: MSHTML command id for command, -1 when the
  // command is not in it.
  UINT GetDHtmlCommandMapping(UINT command, int& hasHandler, UINT& elementKind) const;
  int ExecHandler(UINT command);

  BOOL PreTranslateMessage(void* msg) override;

  void OnEditSelectAll();
  void OnEditFind();
  // The browser's own find (the command OnEditFind posts): a find dialog
  // over the shown page.
  void OnBrowserFind();
  void OnFileSaveAs();
  // What Save As writes for a page given as text, into path; false when the
  // file cannot be written (message shown).
  bool SavePageAs(const CString& path);
  // Called when a message targets the browser: the window of the browser
  // (the view itself here, or a child the toolkit reports).
  bool IsBrowserMessage(const MSG& msg) const;

  static constexpr UINT kDefaultPopupMenu = 16239;
  // Registers menu (a menu resource a view shows) in the program's module
  // unless a module holds a menu of its id already: a program's own menu of
  // that id wins.
  static void RegisterFallbackMenu(const OvResource& menu);
  static constexpr UINT kAccelerators = 21514;

protected:
  OvHtmlView();
  void OnBeforeNavigate2(LPCTSTR url, DWORD flags, LPCTSTR targetFrame, CByteArray& postData, LPCTSTR headers,
                         BOOL* cancel) override;
  void OnDocumentComplete(LPCTSTR url) override;
  virtual void OnAppCmd(const char* command);
  void OnSize(UINT type, int cx, int cy);
  void PrivateSetHTML();

  DECLARE_MESSAGE_MAP()

private:
  std::map<CString, UINT> m_commands;
  CString m_pendingHtml;
  CString m_pendingCss;
  bool m_hasPendingHtml = false;
  bool m_hasPendingCss = false;
  UINT m_popupMenuId = kDefaultPopupMenu;
  bool m_pending = false;
  HACCEL m_accelerators = nullptr;
  CWnd* m_target = nullptr;
};

class OvHtmlCtrl : public OvHtmlView {
  DECLARE_DYNAMIC(OvHtmlCtrl)

public:
  OvHtmlCtrl();
  ~OvHtmlCtrl() override;
  // Takes the place of the static control id of parent; FALSE when there is
  // none or the control cannot be made.
  BOOL CreateFromStatic(UINT id, CWnd* parent);

protected:
  void PostNcDestroy() override {}
  void OnDestroy();
  DECLARE_MESSAGE_MAP()
};
