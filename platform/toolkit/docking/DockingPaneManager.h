#pragma once
// The toolkit's docking panes: panes made by id with a caption and a size,
// docked at a side of a site window (the frame passes itself in), grouped
// into tabbed containers (one caption bar for the selected pane, a tab per
// open pane below when there are two or more), closed and shown again where
// they were, collapsed to the edge, and their placement kept in the
// profile. A pane's content is a window the program attaches when the pane
// first shows (the show-window notification to the site).
//
// Containers sit along the site's edges, outermost first (a new container
// without a neighbour goes to the outer edge, one with a neighbour just
// inside the neighbour's), each taking its width (left, right) or height
// (top, bottom) from what the site's status and control bars leave; a collapsed container keeps only
// a strip of kCollapsedWidth. What is left after them is the workspace
// (OvGetWorkspaceRect), which the MDI tab client fills.
//
// A docked container has a splitter along its inner edge: dragging it with
// the mouse changes the container's width (height at the top and bottom)
// by the dragged distance, as far as the workspace keeps kMinWorkspace.
// Dragging a container by its caption floats it where the mouse lets go
// (the mini dock frame: the container outside the site's edges, its
// rectangle then kept in the site's client coordinates so that its screen
// place follows from the site's); letting go near one of the site's free
// edges docks it there again, as its outermost container.
//
// The stored layout is this toolkit's own XML (root "DockingPaneLayout",
// version 1) in one profile text; see CXTPDockingPaneLayout.
#include <memory>
#include <string>
#include <vector>

#include "platform/classlib/CString.h"
#include "platform/window/CWnd.h"

class CXTPDockingPane;
class CXTPDockingPaneLayout;
class CXTPDockingPaneManager;

enum XTPDockingPaneDirection { xtpPaneDockLeft = 0, xtpPaneDockRight = 1, xtpPaneDockTop = 2, xtpPaneDockBottom = 3 };

enum XTPDockingPaneOptions : DWORD {
  xtpPaneNoCloseable = 1,
  xtpPaneNoHideable = 2,
  xtpPaneNoFloatable = 4,
  xtpPaneNoCaption = 8,
  xtpPaneHasMenuButton = 16,
};

// Sent to the site: wParam the code, lParam the pane (XTP_DPN_SHOWWINDOW,
// XTP_DPN_CLOSEPANE) or an XTP_DOCKINGPANE_CLICK record (XTP_DPN_CONTEXTMENU).
constexpr UINT XTPWM_DOCKINGPANE_NOTIFY = WM_USER + 9301;
// A pane becomes visible; a handler attaches its content when it has none
// (IsValid) and answers TRUE.
constexpr WPARAM XTP_DPN_SHOWWINDOW = 1;
// The user pressed a pane's close button; answering XTP_ACTION_NOCLOSE keeps
// it open.
constexpr WPARAM XTP_DPN_CLOSEPANE = 3;
// The user pressed a pane's menu button (pane option xtpPaneHasMenuButton).
constexpr WPARAM XTP_DPN_CONTEXTMENU = 11;
constexpr LRESULT XTP_ACTION_NOCLOSE = 1;

class CXTPDockingPaneTabbedContainer;

struct XTP_DOCKINGPANE_CLICK {
  CXTPDockingPane* pPane = nullptr;
  CXTPDockingPaneTabbedContainer* pContainer = nullptr;
  CPoint pt;         // screen point of the press
  CRect rcExclude;   // the button, in screen coordinates: a menu opens beside it
};

class CXTPDockingPane {
public:
  UINT GetID() const { return m_id; }
  // The caption of the pane's caption bar; the tab caption is that text
  // unless one of its own is set.
  CString GetTitle() const { return m_title; }
  void SetTitle(LPCTSTR title);
  CString GetTabCaption() const { return m_tabCaption.IsEmpty() ? m_title : m_tabCaption; }
  void SetTabCaption(LPCTSTR caption);
  DWORD GetOptions() const { return m_options; }
  void SetOptions(DWORD options);
  // The command whose icon the pane shows.
  void SetIconID(UINT id) { m_iconId = id; }
  UINT GetIconID() const { return m_iconId; }

  // The content: a window the pane shows in its container (made its child
  // there). Attach replaces a content already attached (which is hidden
  // and left to its owner).
  void Attach(CWnd* child);
  CWnd* Detach();
  CWnd* GetChild() const;
  BOOL IsValid() const { return GetChild() != nullptr; }

  BOOL IsClosed() const { return m_closed; }
  BOOL IsHidden() const { return m_hidden; }
  BOOL IsSelected() const;
  // The keyboard focus is in the pane's content.
  BOOL IsFocus() const;
  void Select();
  void Close();
  void Hide();
  CSize GetSize() const { return m_size; }
  CXTPDockingPaneTabbedContainer* GetContainer() const { return m_container; }
  CXTPDockingPaneManager* GetDockingPaneManager() const { return m_manager; }

private:
  friend class CXTPDockingPaneManager;
  friend class CXTPDockingPaneTabbedContainer;
  CXTPDockingPaneManager* m_manager = nullptr;
  CXTPDockingPaneTabbedContainer* m_container = nullptr;
  UINT m_id = 0;
  CString m_title, m_tabCaption;
  DWORD m_options = 0;
  UINT m_iconId = 0;
  HWND m_child = nullptr;
  bool m_closed = false;
  bool m_hidden = false;
  CSize m_size;
};

// A container's window: caption bar, content area, tab strip.
class CXTPDockingPaneTabbedContainer : public CWnd {
public:
  static constexpr int kCaptionHeight = 20;
  static constexpr int kTabHeight = 22;
  static constexpr int kButtonSize = 16;
  static constexpr int kSplitterSize = 4;
  // How far the mouse moves with the button down on the caption before
  // the press becomes a drag.
  static constexpr int kDragThreshold = 4;
  // The longest side a container takes when it leaves its edge.
  static constexpr int kFloatExtent = 400;

  XTPDockingPaneDirection GetSide() const { return m_side; }
  // Width (left, right) or height (top, bottom) when docked.
  int GetDockSize() const { return m_size; }
  // Every pane of the container, closed ones too, in tab order.
  const std::vector<CXTPDockingPane*>& GetPanes() const { return m_panes; }
  // The open panes, one tab each.
  std::vector<CXTPDockingPane*> GetOpenPanes() const;
  CXTPDockingPane* GetSelected() const { return m_selected; }
  bool IsCollapsed() const;
  // Floating in a mini dock frame of its own (not docked at a side).
  bool IsFloating() const { return m_floating; }
  // The floating frame's rectangle in the site's client coordinates.
  CRect GetFloatingRect() const { return m_floatRect; }
  CXTPDockingPaneManager* GetDockingPaneManager() const { return m_manager; }
  // While the caption is dragged: where the container would go, in the
  // site's client coordinates, and the side it would dock at (-1: float).
  bool IsDragging() const { return m_drag.active && m_drag.moved; }
  CRect GetDragRect() const { return m_drag.target; }
  int GetDragDockSide() const { return m_drag.dockSide; }

  // Client-coordinate rectangles of the parts (empty when absent).
  CRect GetSplitterRect() const;
  CRect GetCaptionRect() const;
  CRect GetAutoHideButtonRect() const;
  CRect GetCloseButtonRect() const;
  CRect GetMenuButtonRect() const;
  CRect GetContentRect() const;
  CRect GetTabRect(int openIndex) const;

protected:
  void DrawDefault(CDC& dc) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  friend class CXTPDockingPaneManager;
  friend class CXTPDockingPane;
  // Makes child, a pane's content, a child of the container, and tells the
  // container's peer when it came from elsewhere.
  void TakeContent(CWnd* child);
  void Arrange();
  // The client area without the splitter strip.
  CRect InnerRect() const;
  void OnMouseDown(CPoint client);
  void OnMouseMove(CPoint client);
  void OnMouseUp(CPoint client);
  // Where a caption drag that has come to screen point would put the
  // container (m_drag.target and m_drag.dockSide).
  void TrackDrag(CPoint screen);
  CXTPDockingPaneManager* m_manager = nullptr;
  XTPDockingPaneDirection m_side = xtpPaneDockLeft;
  int m_size = 200;
  bool m_floating = false;
  CRect m_floatRect;
  struct Drag {
    bool active = false;
    bool splitter = false;
    bool moved = false;
    CPoint start;  // screen point of the press
    int startSize = 0;
    CRect startRect;  // the container in the site's client coordinates
    CRect target;
    int dockSide = -1;
  } m_drag;
  std::vector<CXTPDockingPane*> m_panes;
  CXTPDockingPane* m_selected = nullptr;
};

// A placement of every pane, taken from a manager (GetLayout), kept in the
// profile (Save, Load) and given back (SetLayout). Loading checks the
// stored value against the manager it was made for: a value that does not
// parse, has another version, or names a pane the manager does not have
// is refused whole (logged through toolkit::LogLayoutProblem) and the
// layout stays empty, so the defaults stay in place.
class CXTPDockingPaneLayout {
public:
  struct PanePlace {
    UINT id = 0;
    bool closed = false;
    bool hidden = false;
    CSize size;
  };
  struct ContainerPlace {
    XTPDockingPaneDirection side = xtpPaneDockLeft;
    int size = 0;
    UINT selected = 0;
    // A floating container keeps the side it docks at again.
    bool floating = false;
    CRect floatRect;
    std::vector<PanePlace> panes;
  };
  static constexpr const char* kEntry = "DockingPaneLayout";
  static constexpr int kVersion = 1;

  explicit CXTPDockingPaneLayout(CXTPDockingPaneManager* manager);
  // False when nothing usable is stored under the profile section.
  BOOL Load(LPCTSTR section);
  void Save(LPCTSTR section) const;
  BOOL IsValid() const { return !m_containers.empty(); }

  std::string ToXml() const;
  // Parses and checks xml; false (with the reason) leaves this layout as
  // it was.
  bool FromXml(const std::string& xml, std::string& reason);
  const std::vector<ContainerPlace>& GetContainers() const { return m_containers; }

private:
  friend class CXTPDockingPaneManager;
  CXTPDockingPaneManager* m_manager;
  std::vector<ContainerPlace> m_containers;
};

class CXTPDockingPaneManager : public CWnd {
public:
  static constexpr int kCollapsedWidth = 24;
  // What docked containers always leave of the site for the workspace.
  static constexpr int kMinWorkspace = 80;
  // A caption let go this near a free edge of the site docks there.
  static constexpr int kDockMargin = 32;

  CXTPDockingPaneManager();
  ~CXTPDockingPaneManager() override;

  // Makes the manager's (invisible) window a child of site and follows the
  // site's layout from then on. False when site is not a window or the
  // panes are installed already.
  BOOL InstallDockingPanes(CWnd* site, BOOL clipChildren = FALSE);
  CWnd* GetSite() const;

  // A pane docked at direction in a container of its own (beside the
  // container of neighbour, inside it, when one is given), with rect's
  // width and height; its title is the string resource id (the text before
  // a "\n"; the text after it is the tab caption). Null without a site, or
  // for an id that has a pane already.
  CXTPDockingPane* CreatePane(UINT id, CRect rect, XTPDockingPaneDirection direction,
                              CXTPDockingPane* neighbour = nullptr);
  // Moves pane into neighbour's tabbed container, as its last tab.
  void AttachPane(CXTPDockingPane* pane, CXTPDockingPane* neighbour);
  CXTPDockingPane* FindPane(UINT id) const;
  std::vector<CXTPDockingPane*> GetPaneList() const;

  // Shows the pane (open, not collapsed, selected in its container); the
  // site gets XTP_DPN_SHOWWINDOW. Returns the pane, null for an unknown id.
  CXTPDockingPane* ShowPane(UINT id, BOOL setFocus = TRUE);
  void ClosePane(UINT id);
  // Collapses the pane's container to the edge.
  void HidePane(UINT id);
  BOOL IsPaneClosed(UINT id) const;
  BOOL IsPaneHidden(UINT id) const;
  // The pane whose content has the keyboard focus, else the one last
  // activated (selected by the user or shown with focus); null when none
  // is open.
  CXTPDockingPane* GetActivePane() const;

  // Look: the toolkit's docking theme numbers are kept as given.
  void SetTheme(int theme);
  int GetCurrentTheme() const { return m_theme; }
  void SetThemedFloatingFrames(BOOL themed) { m_themedFloatingFrames = themed != FALSE; }
  BOOL IsThemedFloatingFrames() const { return m_themedFloatingFrames; }
  void RedrawPanes();

  // Layouts.
  CXTPDockingPaneLayout* CreateLayout() { return new CXTPDockingPaneLayout(this); }
  void GetLayout(CXTPDockingPaneLayout* layout) const;
  // Applies a valid layout whole; false (nothing changed) for an empty
  // layout or one naming panes this manager does not have.
  BOOL SetLayout(const CXTPDockingPaneLayout* layout);

  // Lays the containers out in the site again and tells the site's other
  // listeners (the tab client) through WM_SIZE.
  void RecalcFrameLayout();
  // What the containers leave of the site's client area.
  CRect OvGetWorkspaceRect() const { return m_workspace; }
  // Lays the containers out in the site's free room as it is now (the
  // site's bars may have grown since), without telling the site; without
  // repaint, only a container that moved or came up is drawn again (the
  // idle pass lays them out after every event).
  void OvUpdateLayout(bool repaint = true) { Layout(repaint); }
  // One line per container, outermost first: "right 240: 182 Find
  // [selected], 184 Settings [closed]" (a collapsed container says
  // "collapsed" after its size).
  std::vector<std::string> OvDescribe() const;

  // What a press does (for the user's input and tests): on a tab, the
  // pane's close button, its menu button.
  void OvClickTab(UINT paneId);
  void OvPressCloseButton(UINT paneId);
  void OvPressMenuButton(UINT paneId);

  // Floats the pane's container at rect (the site's client coordinates);
  // docks it at side as its outermost container.
  void FloatPane(UINT paneId, CRect rect);
  void DockPane(UINT paneId, XTPDockingPaneDirection side);
  // Sets the docked thickness of the pane's container as a splitter drag
  // would (kept so that the workspace stays at least kMinWorkspace).
  void SetDockSize(UINT paneId, int size);

private:
  friend class CXTPDockingPane;
  friend class CXTPDockingPaneTabbedContainer;
  CXTPDockingPaneTabbedContainer* NewContainer(XTPDockingPaneDirection side, int size, std::size_t at);
  void RemoveFromContainer(CXTPDockingPane* pane);
  void DropContainer(CXTPDockingPaneTabbedContainer* container);
  // Places the containers; repaint draws them all again, otherwise only
  // those that moved or came up (the others said when they changed).
  void Layout(bool repaint = true);
  // The largest thickness container may take docked as the site is now.
  int MaxDockSize(const CXTPDockingPaneTabbedContainer* container) const;
  void Activate(CXTPDockingPane* pane) { m_active = pane; }
  LRESULT Notify(WPARAM code, LPARAM data);
  std::size_t IndexOf(const CXTPDockingPaneTabbedContainer* container) const;

  HWND m_site = nullptr;
  int m_hookToken = 0;
  std::vector<std::unique_ptr<CXTPDockingPane>> m_panes;
  std::vector<std::unique_ptr<CXTPDockingPaneTabbedContainer>> m_containers;
  CXTPDockingPane* m_active = nullptr;
  int m_theme = 0;
  bool m_themedFloatingFrames = false;
  bool m_inLayout = false;
  CRect m_workspace;
};
