#pragma once
// The tabbed workspace of an MDI frame: one tab per group of document
// windows (windows with the same identifier share a tab) and tabs that
// stand for no window, in a tab strip above the document area. Choosing a
// tab activates its first window and, by default, hides the windows of the
// other tabs. The application's policy object decides identifiers, texts
// and the extra tabs.
#include <functional>
#include <vector>

#include "platform/classlib/CString.h"
#include "platform/window/BarControls.h"
#include "platform/window/DropFiles.h"
#include "platform/window/ImageResources.h"

class CMDIChildWnd;
class CMDIFrameWnd;
class OvTabbedClientWnd;

class OvTabbedWorkspaceWindowIdentifier {
public:
  virtual ~OvTabbedWorkspaceWindowIdentifier();
  // Windows with equal identifiers share one tab; an empty one keeps a
  // window out. Default: the window's handle.
  virtual CString GetWindowIdentifier(const CWnd* window);
  virtual HICON GetTabIcon(const char* identifier);
  virtual HICON GetTabIcon(const CWnd* window);
  virtual CString GetTextForTabItem(const char* identifier);
  virtual CString GetTextForTabItem(const CWnd* window);
  // The menu whose first sub-menu is the tabs' context menu; 0: none.
  virtual UINT GetMenuID();
  virtual bool GetHideNonActiveWindows();
  // The identifier of the n-th tab (from 1) that stands for no window; an
  // empty one ends the list.
  virtual CString GetNonWindowTabID(int number);
  virtual void OnSetActiveTab(CString identifier);
};

class OvTabbedWorkspace;

// Hovering a dragged object over a tab brings that tab's window to the
// front; nothing can be dropped on the strip.
class OvTabbedWorkspaceDropTarget : public COleDropTarget {
public:
  explicit OvTabbedWorkspaceDropTarget(OvTabbedWorkspace& tabs) : m_tabs(tabs) {}
  DROPEFFECT OnDragOver(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) override;

private:
  OvTabbedWorkspace& m_tabs;
};

class OvTabbedWorkspace : public CTabCtrl {
public:
  struct TabItem {
    int position = 0;
    CString identifier;
    CString text;
    int windowCount = 0;
    int referenceCount = 0;
  };

  OvTabbedWorkspace();
  ~OvTabbedWorkspace() override;

  void UpdateContents();
  // The identifier of the tab at index; empty outside the tabs.
  CString GetTabWindowIdentifier(int index) const;
  unsigned long GetOffset() const { return m_margin; }
  void SetOffset(unsigned long margin, bool recalcLayout);
  // Called after an update that added tabs.
  void ConnectTabsAdded(std::function<void()> callback) { m_tabsAdded.push_back(std::move(callback)); }
  const std::vector<TabItem>& GetTabs() const { return m_tabs; }
  void SetActiveTab(const CString& identifier);
  // The tab under point (client coordinates), -1 for none. Tabs stand side
  // by side from the margin, each as wide as its text plus padding.
  int HitTestTab(CPoint point) const;
  CRect GetTabRect(int index) const;
  OvTabbedWorkspaceDropTarget& GetDropTarget() { return m_dropTarget; }
  // Brings the first window of the tab to the front.
  void ActivateTabWindow(int index);

  // What the user's choice of a tab does (the reflected TCN_SELCHANGE).
  BOOL OnSelChange(NMHDR* hdr, LRESULT* result);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnRButtonDown(UINT flags, CPoint point);
  void OnDestroy();
  LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM);
  int OnCreate(void* createStruct);

private:
  friend class OvTabbedClientWnd;
  bool AddTabItem(const CString& identifier);
  bool AddTabItem(const CWnd* window);
  bool RemoveTabItem(const CString& identifier);
  bool RemoveTabItem(const CWnd* window);
  TabItem* FindTabItem(const CString& identifier);
  CMDIChildWnd* GetFirstChild(const CString& identifier);
  CMDIFrameWnd* GetParentFrame() const;
  int ImageIndex(HICON icon);
  void RecalcFrame();
  DECLARE_MESSAGE_MAP()

  std::vector<std::function<void()>> m_tabsAdded;
  std::vector<TabItem> m_tabs;
  std::vector<HICON> m_icons;
  OvTabbedClientWnd* m_client = nullptr;
  unsigned long m_margin = 5;
  OvTabbedWorkspaceWindowIdentifier* m_identifier = nullptr;
  OvTabbedWorkspaceDropTarget m_dropTarget{*this};
};

// Window states the workspace and the window list set and read on the
// window layer's document windows.
namespace OvMdiState {
constexpr DWORD kMinimized = 0x20000000;  // WS_MINIMIZE
constexpr DWORD kMaximized = 0x01000000;  // WS_MAXIMIZE
bool IsMinimized(const CWnd* window);
bool IsMaximized(const CWnd* window);
void Minimize(CWnd* window);
void Maximize(CWnd* window);
void Restore(CWnd* window);
}  // namespace OvMdiState
