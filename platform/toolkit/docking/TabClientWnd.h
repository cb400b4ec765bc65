#pragma once
// The toolkit's MDI tab client: attached to an MDI frame, it shows one tab
// per child frame at the edge of the frame's workspace (what the docking
// panes leave of the client area; the top edge unless the paint manager's
// position names another) and keeps the child frames in the area beside
// the tabs. The tabs follow the frame at every idle update (and at
// UpdateContents): a new child gets a tab (AddItem decides), a child that
// went loses its tab, captions are asked of the children (message 10345,
// else the window text), tooltips too (10347, else the caption), and the
// frame's active child is the selected tab. A press on a tab activates its
// child; mouse messages go to the frame first (WM_XTP_PRETRANSLATEMOUSEMSG,
// wParam the message, lParam the point in the tab client), which may take
// them.
#include <map>
#include <string>
#include <vector>

#include "platform/toolkit/docking/TabControl.h"

class CMDIFrameWnd;

// Asked of a child frame: an LPCTSTR (0 or empty: its window text).
constexpr UINT WM_XTP_GETWINDOWTEXT = 10345;
// A mouse message over the tab client, offered to the frame first.
constexpr UINT WM_XTP_PRETRANSLATEMOUSEMSG = 10346;
// Asked of a child frame: an LPCTSTR tooltip (0: the caption).
constexpr UINT WM_XTP_GETTABTOOLTIP = 10347;

// The workspace commands of the tab client, acting on the selected tab: a
// new group of tabs below the others (horizontal) or at their right
// (vertical) holding that tab, and the tab's move to the next or previous
// group.
constexpr UINT XTP_ID_WORKSPACE_NEWHORIZONTAL = 9155;
constexpr UINT XTP_ID_WORKSPACE_NEWVERTICAL = 9156;
constexpr UINT XTP_ID_WORKSPACE_MOVENEXT = 9157;
constexpr UINT XTP_ID_WORKSPACE_MOVEPREVIOUS = 9158;

class CXTPTabClientWnd : public CWnd {
public:
  // The tab manager of a group of tabs (one group here).
  class CWorkspace : public CXTPTabManager {
  public:
    explicit CWorkspace(CXTPTabClientWnd& owner) : m_owner(owner) {}
    COLORREF GetItemColor(const CXTPTabManagerItem* item) const override;
    void OnItemsChanged() override;
    // The area beside the tabs, in the tab client's client coordinates.
    void GetClientRect(LPRECT rect) const { *rect = GetClientArea(); }
    void SetClientArea(const CRect& area) { m_clientArea = area; }

  private:
    CXTPTabClientWnd& m_owner;
  };

  CXTPTabClientWnd();
  ~CXTPTabClientWnd() override;

  // False for a frame that is no window, or when attached already.
  BOOL Attach(CMDIFrameWnd* frame, BOOL enableGroups = FALSE);
  void Detach();
  BOOL IsAttached() const { return m_frame != nullptr; }
  CMDIFrameWnd* GetMDIFrame() const;

  // Brings the tabs in line with the frame's children now.
  void UpdateContents();
  // Lays the tabs out and repaints them.
  void Refresh();

  CXTPTabPaintManager* GetPaintManager() { return m_workspace.GetPaintManager(); }
  // Tab groups: each tab belongs to one (0 the first); the groups share
  // the client area in equal parts, one above the other (horizontal
  // groups) or side by side (vertical ones), each with its own strip of
  // tabs above its area. A group that loses its last tab goes.
  int GetWorkspaceCount() const { return IsAttached() ? m_groupCount : 0; }
  int GetItemGroup(const CXTPTabManagerItem* item) const;
  BOOL AreGroupsHorizontal() const { return m_groupsHorizontal; }
  // The rectangle of group index (its strip and its area), client
  // coordinates; empty for no such group.
  CRect GetGroupRect(int group) const;
  // One of the workspace commands above on the selected tab; false when it
  // cannot act (no tab selected, nothing to move to, a new group that
  // would be left empty).
  BOOL DoWorkspaceCommand(UINT id);
  BOOL CanDoWorkspaceCommand(UINT id) const;
  // Every tab its own group, one above the other (horizontal) or side by
  // side: the child frames tiled.
  void TileGroups(BOOL horizontal);
  // All tabs in one group again: the frames stacked.
  void MergeGroups();
  CWorkspace* GetWorkspace(int index) { return index == 0 && IsAttached() ? &m_workspace : nullptr; }
  int GetItemCount() const { return m_workspace.GetItemCount(); }
  CXTPTabManagerItem* GetItem(int index) const { return m_workspace.GetItem(index); }
  CXTPTabManagerItem* GetSelectedItem() const { return m_workspace.GetSelectedItem(); }
  CXTPTabManagerItem* FindItem(HWND child) const { return m_workspace.FindItem(child); }
  // The tab under point (client coordinates), null between tabs.
  CXTPTabManagerItem* HitTest(CPoint point) const { return m_workspace.HitTest(point); }
  CString GetItemTooltip(const CXTPTabManagerItem* item) const;

  // The caption of child's tab.
  virtual CString GetItemText(CWnd* child) const;
  // The colour of a tab (xtpTabColorNone: the colour set's).
  virtual COLORREF GetItemColor(const CXTPTabManagerItem* item) const;
  // Gives child a tab; null when it gets none.
  virtual CXTPTabManagerItem* AddItem(CWnd* child);
  // Starts editing a tab's caption in place (the selected tab for null);
  // the toolkit's tab client offers no editor of its own.
  virtual void EditTabCaption(CXTPTabManagerItem* item);
  // The rectangle a new child frame should fill: the selected tab's group
  // area, or the whole client area when no tab is selected.
  virtual CRect GetWorkspaceRect() const;

  // "caption" per tab in order, the selected one with " [selected]", with
  // " [group n]" after it when there are several groups.
  std::vector<std::string> OvDescribe() const;
  // A press on tab index (what the left button does).
  void OvClickTab(int index);

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void DrawDefault(CDC& dc) override;

private:
  // Places the strip, the docking panes and the children; repaint draws the
  // strip and the panes again, otherwise only what moved (the idle pass
  // lays them out after every event).
  void Layout(bool repaint = true);
  void PlaceChildren();
  CRect StripRect() const;
  CRect StripRect(int group) const;
  // Groups numbered 0.. without gaps, in their order (after a group lost
  // its last tab).
  void CompactGroups();
  int GroupOf(HWND child) const;
  HWND m_frame = nullptr;
  int m_hookToken = 0;
  bool m_updating = false;
  CWorkspace m_workspace;
  std::map<HWND, int> m_groupOf;  // tabs outside group 0
  int m_groupCount = 1;
  BOOL m_groupsHorizontal = FALSE;
};
