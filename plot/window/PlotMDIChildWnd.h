#pragma once
// The MDI child frame around a plot view. It keeps a title of its own that
// the document's title updates never replace, keeps its view filling the
// client area, and can swap its view for another window.
#include "platform/classlib/CString.h"
#include "platform/window/CFrameWnd.h"

class PlotMDIChildWnd : public CMDIChildWnd {
  DECLARE_DYNCREATE(PlotMDIChildWnd)

public:
  // window, when given, is created in the client area as the frame's view.
  explicit PlotMDIChildWnd(CWnd* window = nullptr);

  void SetWindowTitle(const char* text);
  CString GetWindowTitle() const { return m_title; }
  CWnd* GetChild() const { return m_child; }
  bool IsClosing() const { return m_closing; }
  // Destroys the current view and creates window in its place; false when
  // the new window cannot be created (the old one is gone by then).
  bool ReplaceView(CWnd* window);
  // For a frame made on the heap: it deletes itself when its window goes.
  void DeleteWithWindow() { m_autoDelete = true; }

  void OnUpdateFrameTitle(BOOL addToTitle) override;

protected:
  int OnCreate(void* createStruct);
  void OnClose();
  void OnSize(UINT type, int cx, int cy);
  LRESULT OnMove(WPARAM, LPARAM);
  void OnMDIActivate(BOOL activate, CWnd* activated, CWnd* deactivated);
  DECLARE_MESSAGE_MAP()

private:
  CString m_title;
  CWnd* m_child;
  bool m_closing = false;
};
