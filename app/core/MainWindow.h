#pragma once
// What the rooms below the shell ask of the program's main window: its
// workspace mode, the tabbed workspace of its MDI children, its docking
// panes and its welcome page. The shell's main frame is one; a run with
// another main window (or none) gets null from GetOzmiraMainWindow and the
// callers then leave the window alone.
class CView;
class CXTPDockingPaneManager;
class CXTPTabClientWnd;

class OzmiraMainWindow {
public:
  // The ribbon's Tools tab, by the id of its caption.
  enum : int { kTabTools = 32948 };

  virtual int SetWorkspaceMode(int mode, int tabId) = 0;
  virtual int GetWorkspaceMode() const = 0;
  virtual CView* ShowWelcomeView() = 0;
  // The document's create-project page and report page (the report view of
  // its report window), each in one maximised child window made the first
  // time; null when the window cannot be made.
  virtual CView* ShowCreateProjectView() = 0;
  virtual CView* ShowReportView() = 0;
  virtual CXTPTabClientWnd& GetTabClient() = 0;
  virtual CXTPDockingPaneManager& GetDockingPaneManager() = 0;

protected:
  ~OzmiraMainWindow() = default;
};

// The main window of the running program when it is the shell's main
// frame; else null.
OzmiraMainWindow* GetOzmiraMainWindow();

// The context menu of a plot or list: the main window's mini tool bar
// (command bar miniBarId) shown with its popup bar popupId below it at the
// screen point (x, y), where a choice of either runs its command; false
// when the main window has no such mini tool bar (nothing is shown then).
bool ShowContextMenuBars(unsigned miniBarId, unsigned popupId, int x, int y);
