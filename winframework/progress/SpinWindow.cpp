/*
 * Animates two spinners, one of moving diagonal stripes and one a wheel of six spokes. Both keep
 * the time of their last step and ignore requests that come too soon, so callers may call Step as
 * often as they like. The striped one also runs a 50 ms timer that turns its hue while it is
 * visible; the wheel moves only when its owner calls Step.
 */
#include "winframework/progress/SpinWindow.h"

#include <cmath>
#include <vector>

#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/UiContext.h"
#include "winframework/colors/StandardColor.h"

namespace {
constexpr UINT_PTR kSpinFrameTimer = 1;
constexpr COLORREF kButtonFace = RGB(240, 240, 240);
std::uint64_t SpinNow() { return ui::Context::Get().GetClock().NowMs(); }
}  // namespace

SpinWindow::SpinWindow() : m_lastStep(SpinNow()) {}

SpinWindow::~SpinWindow() {
  if (IsWindow() && m_timer) KillTimer(kSpinFrameTimer);
}

void SpinWindow::PreSubclassWindow() {
  CStatic::PreSubclassWindow();
  if (!m_timer) {
    SetTimer(kSpinFrameTimer, 50);
    m_timer = true;
  }
}

void SpinWindow::Step() {
  std::uint64_t now = SpinNow();
  // The gap must exceed 100 ms; a refused call leaves m_lastStep alone, so frequent calls cannot
  // postpone the next step.
  if (now - m_lastStep <= 100) return;
  m_lastStep = now;
  // Two 5-pixel stripes make one period of 10, so going from 9 back to 0 shows no jump.
  m_step = (m_step + 1) % 10;
  if (IsWindow()) Invalidate(FALSE);
}

LRESULT SpinWindow::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER && wParam == kSpinFrameTimer) {
    if (IsWindowVisible()) {
      // Values 0..72 times 5 in DrawDefault give hues of 0 to 360 degrees.
      m_hue = (m_hue + 1) % 73;
      m_oddPass = !m_oddPass;
      if (m_autoStep && m_oddPass) Step();
      Invalidate(FALSE);
    }
    return 0;
  }
  // DrawDefault fills the whole client area, so a separate erase would only add flicker.
  if (message == WM_ERASEBKGND) return TRUE;
  return CStatic::DefWindowProc(message, wParam, lParam);
}

void SpinWindow::DrawDefault(CDC& dc) {
  CRect r;
  GetClientRect(&r);
  int h = r.Height();
  COLORREF hue = StandardColor::HSV2RGB(m_hue * 5.0, 0.3, 0.7);
  dc.FillSolidRect(&r, kButtonFace);
  // Stripes from the first one left of the edge until one starts past the
  // right edge, alternating the hue colour and the face colour.
  int x = r.left + m_step;
  bool hueStripe = true;
  // Each move left flips the colour, which keeps the pattern in phase. With left 0, height 20 and
  // step 3, x goes 3, -2, -7, -12, -17 and ends on a hue stripe whose bottom edge spans -2..3.
  while (x + h - 5 > r.left) {
    x -= 5;
    hueStripe = !hueStripe;
  }
  CPen pen(PS_NULL, 0, RGB(0, 0, 0));
  CPen* oldPen = dc.SelectObject(&pen);
  for (; x < r.right; x += 5, hueStripe = !hueStripe) {
    if (!hueStripe) continue;
    CBrush brush(hue);
    CBrush* oldBrush = dc.SelectObject(&brush);
    POINT points[4] = {{x - 5, r.top}, {x, r.top}, {x + h, r.bottom}, {x + h - 5, r.bottom}};
    dc.Polygon(points, 4);
    // The brush must be deselected before it is destroyed at the end of this pass.
    dc.SelectObject(oldBrush);
  }
  dc.SelectObject(oldPen);
}

Spinner::Spinner() : m_lastStep(SpinNow()) {}

void Spinner::PreSubclassWindow() {
  CStatic::PreSubclassWindow();
  m_lastStep = SpinNow();
}

void Spinner::Step() {
  std::uint64_t now = SpinNow();
  if (now - m_lastStep <= 250) return;
  m_lastStep = now;
  // Picture 6 is the still one; a step from it restarts at 0, while 0..5 cycle among themselves.
  m_picture = m_picture == 6 ? 0 : (m_picture + 1) % 6;
  if (IsWindow()) Invalidate(FALSE);
}

void Spinner::Stop() {
  m_lastStep = SpinNow();
  m_picture = 6;
  if (IsWindow()) Invalidate(FALSE);
}

CSize Spinner::GetFitSize() const {
  CRect window, client;
  GetWindowRect(&window);
  GetClientRect(&client);
  return CSize(window.Width() - client.Width() + kPictureSize, window.Height() - client.Height() + kPictureSize);
}

void Spinner::DrawDefault(CDC& dc) {
  CRect r(0, 0, kPictureSize, kPictureSize);
  dc.FillSolidRect(&r, kButtonFace);
  // Six spokes; the lit one turns with the picture, the still picture
  // lights none.
  const double kPi = 3.14159265358979323846;
  for (int i = 0; i < 6; ++i) {
    double a = i * kPi / 3;
    // Spokes sit 10 pixels from the centre (16, 16): i = 1 is 60 degrees and lands at (21, 25).
    int cx = 16 + static_cast<int>(std::lround(10 * std::cos(a)));
    int cy = 16 + static_cast<int>(std::lround(10 * std::sin(a)));
    COLORREF c = (m_picture < 6 && i == m_picture) ? RGB(40, 90, 200) : RGB(170, 170, 170);
    dc.FillSolidRect(cx - 3, cy - 3, 6, 6, c);
  }
}
