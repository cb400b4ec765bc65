#pragma once
// The start-up picture: a borderless topmost window in the middle of the
// primary screen showing a bitmap (with up to three text lines). The start
// window is a registered object, so the main frame finds it and deletes it
// (and with it the splash) two seconds after the frame was created; the
// splash also closes by itself after twenty seconds, when it is clicked,
// or when a dialog takes the focus, so a message box during start-up is
// never hidden behind it.
#include "platform/win/Module.h"
#include "platform/window/CWnd.h"
#include "utilities/registry/ConstructDestructMessage.h"

class OvSplashWindow : public CWnd {
public:
  // bitmap: a bitmap handle the splash takes over (its size is the
  // window's); null for none.
  OvSplashWindow(HBITMAP bitmap, POINT textOrigin, COLORREF textColor, const char* line1 = nullptr,
                 const char* line2 = nullptr, const char* line3 = nullptr);
  ~OvSplashWindow() override;
  BOOL CreateSplash();
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  static constexpr UINT_PTR kCloseTimer = 632;

protected:
  void DrawDefault(CDC& dc) override;

private:
  HBITMAP m_bitmap;
  CSize m_size;
  CPoint m_origin;
  COLORREF m_color;
  CString m_lines[3];
};

class OvStartWindow : public ConstructDestructMessage {
public:
  // Loads the named bitmap resource of module and shows the splash.
  OvStartWindow(HINSTANCE module, const char* bitmapName, const POINT* textOrigin, unsigned long textColor);
  OvStartWindow(const OvStartWindow& other) : ConstructDestructMessage(other) {}
  ~OvStartWindow() override;

  static ClassID* GetClassID();
  ClassID* IsClass(int level) const override;
  // The splash of the process (at most one), null once it has gone.
  static OvSplashWindow* GetSplash();
};
