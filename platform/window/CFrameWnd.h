#pragma once
// Frame windows: a frame routes commands to its active view (and the
// view's document) first, then handles them itself, then hands them to the
// application. Before a menu opens, each of its items is updated through
// the command-update handlers; with automatic menu enabling an item without
// any handler is disabled. MDI frames keep their child frames and the
// active one.
#include <vector>

#include "platform/window/CWnd.h"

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
  // WM_INITMENUPOPUP (wParam the CMenu*) runs the menu update pass.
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

private:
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
  CFrameWnd* GetActiveFrame() override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  std::vector<CMDIChildWnd*> GetMDIChildren() const;

private:
  friend class CMDIChildWnd;
  HWND m_active = nullptr;
};
