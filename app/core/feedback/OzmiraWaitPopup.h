#pragma once
// The small popup in the middle of the main window that says what a short
// operation is doing and, when it ends, shows a bold "Done" line before it
// fades. The scope object shows it and its end finishes it, so an
// exception leaving the scope still closes it. Without a visible main
// window (start-up, unattended runs) nothing is shown.
#include <memory>

#include "platform/toolkit/PopupControl.h"

// The popup's look: a light blue background framed by a dark blue line.
class OzmiraWaitPopupControlTheme : public CXTPPopupPaintManager {
public:
  OzmiraWaitPopupControlTheme();
  void DrawBackground(CDC& dc, CXTPPopupControl& control, CRect rect) override;
};

// 330 by 74 pixels, centred on the main window's client area, with a
// picture at the left; hovering does not stop its fade.
class OzmiraWaitPopupControl : public CXTPPopupControl {
public:
  enum { kWidth = 330, kHeight = 74 };
  OzmiraWaitPopupControl();
  // Centres the popup on window's client area.
  void CentreOn(CWnd& window);

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class OzmiraWaitPopup {
public:
  // message null: nothing is shown.
  explicit OzmiraWaitPopup(const char* message, bool quiet = false);
  ~OzmiraWaitPopup();
  OzmiraWaitPopup(const OzmiraWaitPopup&) = delete;
  OzmiraWaitPopup& operator=(const OzmiraWaitPopup&) = delete;

private:
  bool m_quiet;
};

// The popup shown last (null when none was shown this run).
std::shared_ptr<OzmiraWaitPopupControl> GetCurrentWaitPopup();
// A message line on popup.
void AddWaitPopupMessage(CXTPPopupControl& popup, const char* text);
// The bold closing line (text null: none), then the fade.
void FinishWaitPopup(const char* text, CXTPPopupControl& popup, int showDelay);
// Shows the current popup again over the main window, when its window is
// still there.
void ShowWaitPopupAgain();
// Hides the current popup while a question or message is on screen (false)
// and shows it again afterwards (true); nested calls pair up. Installed
// for the on-screen user communication's boxes.
void SetWaitPopupShownBesideBoxes(bool show);
