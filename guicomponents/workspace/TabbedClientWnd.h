#pragma once
// Turns an MDI frame into a tabbed workspace: owns the tab strip, creates it
// as a child of the frame, makes room for it in the frame's layout and keeps
// its tabs in step with the frame's document windows.
#include "guicomponents/workspace/TabbedWorkspace.h"

class OvTabbedClientWnd : public CWnd {
public:
  // The tab control's style bits.
  static constexpr DWORD kTabsBottom = TCS_BOTTOM;
  static constexpr DWORD kTabsRight = TCS_RIGHT;
  static constexpr DWORD kTabsVertical = TCS_VERTICAL;
  static constexpr DWORD kTabsButtons = TCS_BUTTONS;
  static constexpr DWORD kTabsFocusNever = TCS_FOCUSNEVER;

  OvTabbedClientWnd();
  ~OvTabbedClientWnd() override;

  int Attach(CMDIFrameWnd* frame, OvTabbedWorkspaceWindowIdentifier* identifier, unsigned long style = 0);
  int Detach();
  bool IsAttached() const { return m_frame != nullptr; }
  OvTabbedWorkspace* GetTabCtrl() { return IsAttached() ? &m_tabs : nullptr; }
  CMDIFrameWnd* GetParentFrame() const { return m_frame; }
  void SetTabCtrlStyle(int style);
  int GetNumTabs() const { return IsAttached() ? m_tabs.GetItemCount() : 0; }
  int GetCurrentTab() const { return IsAttached() ? m_tabs.GetCurSel() : -1; }
  void SetActiveTab(const CString& identifier);
  CString GetTabWindowIdentifier(int index) const;

  // The document area left of rect (frame client coordinates) once the
  // strip has its place; the strip is placed over rect, and its row, on
  // the side its style gives, is the tab control's to say.
  CRect CalcClientRect(const CRect& rect);

  bool IsChanged() const { return m_changed; }
  void SetChanged() { m_changed = true; }
  // What the MDI client's messages tell: a document window was created,
  // destroyed or the client was resized.
  void OnMDICreate() { m_changed = true; }
  void OnMDIDestroy(CWnd* window);
  // The client shown or hidden (the strip follows).
  void OnClientShown(bool shown);

private:
  friend class OvTabbedWorkspace;
  OvTabbedWorkspace m_tabs;
  CMDIFrameWnd* m_frame = nullptr;
  bool m_changed = false;
};
