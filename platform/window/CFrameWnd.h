#pragma once
// Frame windows: a frame routes commands to its active view (and the
// view's document) first, then handles them itself, then hands them to the
// application. Before a menu opens, each of its items is updated through
// the command-update handlers; with automatic menu enabling an item without
// any handler is disabled. MDI frames keep their child frames and the
// active one.
#include <vector>

#include "platform/window/CWnd.h"

class CControlBar;
class CDockBar;
class CDockState;
class CDocument;
class CMenu;
class CView;
struct CCreateContext;

class CFrameWnd : public CWnd {
  DECLARE_DYNCREATE(CFrameWnd)

public:
  CFrameWnd();
  ~CFrameWnd() override;
  ui::WidgetKind GetWidgetKind() const override { return ui::WidgetKind::Frame; }

  BOOL Create(LPCTSTR className, LPCTSTR title, DWORD style = WS_OVERLAPPED, const RECT& rect = CRect(0, 0, 800, 600),
              CWnd* parent = nullptr, LPCTSTR menuName = nullptr, DWORD exStyle = 0, void* context = nullptr);
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  // WM_INITMENUPOPUP (wParam the CMenu*) runs the menu update pass; WM_SIZE
  // of a frame with dock bars lays it out again.
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // Creates the frame with the title of string resource idResource (its
  // first "\n" field) and, with a context naming a view class, the view in
  // the first pane showing the context's document.
  virtual BOOL LoadFrame(UINT idResource, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CWnd* parent = nullptr,
                         CCreateContext* context = nullptr);
  CWnd* CreateView(CCreateContext* context, UINT id = AFX_IDW_PANE_FIRST);
  // Makes the first pane the active view; with makeVisible the frame's
  // views get their initial update and the frame is shown. The title is
  // updated from the document either way.
  virtual void InitialUpdateFrame(CDocument* document, BOOL makeVisible);
  virtual void ActivateFrame(int showCommand = -1);
  virtual void OnUpdateFrameTitle(BOOL addToTitle);
  virtual CDocument* GetActiveDocument();
  CString m_strTitle;

  CView* GetActiveView() const { return m_activeView; }
  void SetActiveView(CView* view, BOOL notify = TRUE);
  // The frame that holds the views the user works in (self for SDI).
  virtual CFrameWnd* GetActiveFrame() { return this; }
  // Updates every item of popup from the update handlers, as the frame does
  // when the menu is about to open.
  void UpdateMenuCmdUI(CMenu* popup);
  BOOL m_bAutoMenuEnable = TRUE;

  void SetMessageText(LPCTSTR text) { m_messageText = text; }
  const CString& GetMessageText() const { return m_messageText; }

  // Control bars (platform/window/ControlBars.h). EnableDocking makes the
  // dock bars of the sides in dockStyle (CBRS_ALIGN_…); a later call adds
  // sides.
  void EnableDocking(DWORD dockStyle);
  // Docks bar on the side of dockBarId (an AFX_IDW_DOCKBAR_… id, 0: the
  // first side, in the order top, bottom, left, right, that both bar and
  // frame allow), in a new row or, with rect (screen coordinates), in the
  // row at the rectangle. Nothing happens when no such side is enabled.
  void DockControlBar(CControlBar* bar, UINT dockBarId = 0, const RECT* rect = nullptr);
  void DockControlBar(CControlBar* bar, CDockBar* dockBar, const RECT* rect = nullptr);
  // Floats bar with its top-left corner at point (screen coordinates),
  // laid out horizontally for CBRS_ALIGN_TOP/BOTTOM, else vertically.
  void FloatControlBar(CControlBar* bar, CPoint point, DWORD style = CBRS_ALIGN_TOP_VALUE);
  // Shows or hides bar and lays the frame out again (at once; delay is
  // accepted for callers that batch several changes).
  void ShowControlBar(CControlBar* bar, BOOL show, BOOL delay);
  CControlBar* GetControlBar(UINT id);
  // The bars of the frame: docked, floating and the dock bars, in child order.
  std::vector<CControlBar*> GetControlBars() const;
  void GetDockState(CDockState& state) const;
  void SetDockState(const CDockState& state);
  void LoadBarState(LPCTSTR profileName);
  void SaveBarState(LPCTSTR profileName) const;
  // Places the dock bars, their bars, a status bar and the view in the
  // client area (see ControlBars.h).
  virtual void RecalcLayout(BOOL notify = TRUE);
  void DelayRecalcLayout(BOOL notify = TRUE) { RecalcLayout(notify); }

private:
  static constexpr DWORD CBRS_ALIGN_TOP_VALUE = 0x2000;
  CView* m_activeView = nullptr;
  CString m_messageText;
};

class CMDIChildWnd : public CFrameWnd {
  DECLARE_DYNCREATE(CMDIChildWnd)

public:
  // Without a parent the child goes into the application's main MDI frame.
  BOOL LoadFrame(UINT idResource, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CWnd* parent = nullptr,
                 CCreateContext* context = nullptr) override;
  void ActivateFrame(int showCommand = -1) override;
  void OnUpdateFrameTitle(BOOL addToTitle) override;
  BOOL Create(LPCTSTR className, LPCTSTR title, DWORD style, const RECT& rect, CFrameWnd* parent);
  void MDIActivate();
  void MDIDestroy();
  class CMDIFrameWnd* GetMDIFrame() const { return m_frame; }

private:
  class CMDIFrameWnd* m_frame = nullptr;
};

class CMDIFrameWnd : public CFrameWnd {
  DECLARE_DYNAMIC(CMDIFrameWnd)

public:
  CMDIChildWnd* MDIGetActive(BOOL* maximized = nullptr) const;
  void MDIActivate(CWnd* child);
  void MDINext();
  void MDIPrev();
  CFrameWnd* GetActiveFrame() override;
  // The keys every MDI frame knows: Ctrl+F4 closes the active child,
  // Ctrl+Tab and Ctrl+Shift+Tab go to the next and previous one.
  BOOL PreTranslateMessage(void* msg) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  std::vector<CMDIChildWnd*> GetMDIChildren() const;

private:
  friend class CMDIChildWnd;
  void NotifyActiveView();
  void MDIStep(bool forward);
  HWND m_active = nullptr;
  // The view last told it is active; a handle, as the view may be gone.
  HWND m_notifiedView = nullptr;
};
