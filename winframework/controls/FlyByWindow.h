#pragma once
// A small bordered pop-up that shows lines of text next to a point, like a
// tool tip that the caller places itself. While shown it holds the mouse
// capture; it goes as soon as the user clicks (the click passes on to the
// window underneath), when the capture is lost and, if asked, as soon as
// the mouse moves, or when it is placed behind another window.
#include "platform/window/CWnd.h"

class FlyByWindow : public CWnd {
public:
  static constexpr UINT_PTR kPopDownTimer = 1425;
  FlyByWindow();
  ~FlyByWindow() override;

  // Creates the pop-up (thin border, not topmost) owned by owner; hidden.
  BOOL CreateFlyBy(CWnd* owner);
  void SetStr(const char* text);
  const char* GetStr() const { return m_text; }
  void PopDownOnMouseMove(bool popDown) { m_popDownOnMove = popDown; }
  // Sizes the window to its text and puts its top-left corner at point
  // (screen), kept inside the right edge of the nearest monitor.
  void Move(CPoint* point);
  CSize CalculateSize();

protected:
  void OnPaint();
  LRESULT OnActivate(WPARAM, LPARAM) { return 0; }
  void OnLButtonDown(UINT flags, CPoint point);
  void OnRButtonDown(UINT flags, CPoint point);
  LRESULT OnMButtonDown(WPARAM flags, LPARAM point);
  LRESULT OnShowWindow(WPARAM show, LPARAM status);
  void OnMouseMove(UINT flags, CPoint point);
  LRESULT OnCaptureChanged(WPARAM, LPARAM);
  LRESULT OnWindowPosChanged(WPARAM, LPARAM pos);
  void OnTimer(UINT_PTR id);
  DECLARE_MESSAGE_MAP()

private:
  void Hide();
  void PassClick(UINT message, UINT flags, CPoint point);

  char* m_text = nullptr;
  bool m_popDownOnMove = false;
  CPoint m_shownAt;
  bool m_hiding = false;
  // Set while a fly-by raises itself, so that its own move to the top is
  // not taken for another window coming over it.
  static bool s_reordering;
};
