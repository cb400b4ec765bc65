/*
 * Draws a progress bar from stored numbers and animates it on a 50 ms timer that starts when a
 * window is attached. Setters for range and value only store; the next tick repaints with them.
 * Each tick also advances a colour pulse and, on the few gauges that have one, a wandering
 * highlight spot. The chance behind the spot comes from one generator shared by all gauges and
 * guarded by a mutex.
 */
#include "winframework/progress/OvGauge.h"

#include <algorithm>
#include <boost/random/inversive_congruential.hpp>
#include <boost/random/uniform_01.hpp>
#include <cmath>
#include <mutex>

#include "platform/window/CDC.h"
#include "platform/window/UiContext.h"

namespace {

constexpr UINT_PTR kGaugeFrameTimer = 1;
constexpr UINT kGaugeFrameMs = 50;
constexpr int kSpotWidth = 20;

std::mutex g_randomMutex;
// Made on first use with a seed from the clock; the arithmetic keeps that seed between 1 and
// 2147483646, never 0. Callers hold g_randomMutex.
boost::random::hellekalek1995& Generator() {
  static boost::random::hellekalek1995 generator(
      static_cast<boost::random::hellekalek1995::result_type>(ui::Context::Get().GetClock().NowMs() % 2147483646 + 1));
  return generator;
}

// Returns a number from 0 up to but not including 1. The mutex is not recursive, so it must not be
// held by the caller.
double Uniform() {
  std::lock_guard<std::mutex> lock(g_randomMutex);
  boost::random::uniform_01<double> u;
  return u(Generator());
}

}  // namespace

void OvGauge::SetRandomSeed(std::uint32_t seed) {
  std::lock_guard<std::mutex> lock(g_randomMutex);
  if (seed == 0) seed = static_cast<std::uint32_t>(ui::Context::Get().GetClock().NowMs() % 2147483646 + 1);
  Generator().seed(static_cast<boost::random::hellekalek1995::result_type>(seed));
}

// About one gauge in 25 gets the spot; UseSpot overrides the draw.
OvGauge::OvGauge() { m_useSpot = Uniform() < 0.04; }

OvGauge::~OvGauge() {
  if (IsWindow() && m_timer) KillTimer(kGaugeFrameTimer);
}

void OvGauge::SetRange(float a, float b) {
  m_minimum = std::min(a, b);
  m_maximum = std::max(a, b);
}

void OvGauge::SetValue(float value) { m_value = value; }

void OvGauge::SetCaption(const char* text) {
  m_caption = text != nullptr ? text : "";
  if (m_caption.size() > 199) m_caption.resize(199);
  // Unlike the range and the value, a new caption asks for its own repaint.
  if (IsWindow()) Invalidate(FALSE);
}

int OvGauge::GetDesiredHeight() const {
  CRect window, client;
  if (IsWindow()) {
    GetWindowRect(&window);
    GetClientRect(&client);
  }
  // The caption font is 8 points bold: 11 pixels at 96 dpi, "Xj" about 14
  // pixels high with its descender.
  constexpr int kCaptionHeight = 14;
  // Frame, text and two spare pixels: a window 4 pixels higher than its client area gives 4 + 14 +
  // 2 = 20.
  return (window.Height() - client.Height()) + kCaptionHeight + 2;
}

double OvGauge::GetFillFraction() const {
  double width = static_cast<double>(m_maximum) - m_minimum;
  // Written as a negation so that a width that is not a number also ends here.
  if (!(width > 0)) return 0.0;  // an empty range draws an empty bar
  return std::clamp((static_cast<double>(m_value) - m_minimum) / width, 0.0, 1.0);
}

// Cuts off rather than rounds, so the bar is full only at the maximum. Range 0 to 200, value 50
// and a width of 300 give 75 pixels.
int OvGauge::GetFillEnd(int width) const { return static_cast<int>(GetFillFraction() * width); }

void OvGauge::PreSubclassWindow() {
  CStatic::PreSubclassWindow();
  StartTimer();
}

void OvGauge::StartTimer() {
  // The flag keeps a second call from starting the timer again, and tells the destructor whether
  // there is one to stop.
  if (m_timer || !IsWindow()) return;
  SetTimer(kGaugeFrameTimer, kGaugeFrameMs);
  m_timer = true;
}

void OvGauge::StepFrame() {
  // 180 frames of 50 ms make one pulse last nine seconds.
  m_phase = (m_phase + 1) % 180;
  if (m_useSpot && GetFillFraction() > 0) {
    CRect client;
    GetClientRect(&client);
    int w = client.Width();
    double u = Uniform();
    // In 0.5 % of the frames the spot jumps to a random place, in another 1.5 % it turns round,
    // otherwise it moves on. With a width of 300 a draw of 0.5 puts it at 320 * 0.5 - 20 = 140.
    if (u < 0.005) {
      m_spot = static_cast<int>((w + kSpotWidth) * Uniform() - kSpotWidth);
      m_spotDirection = Uniform() < 0.5 ? 1 : -1;
    } else if (u < 0.02) {
      m_spotDirection = -m_spotDirection;
    } else if (m_spotDirection > 0) {
      // At an edge the spot spends one frame turning without moving.
      if (m_spot + m_spotSpeed < w) m_spot += m_spotSpeed;
      else m_spotDirection = -1;
    } else {
      if (m_spot - m_spotSpeed > -kSpotWidth) m_spot -= m_spotSpeed;
      else m_spotDirection = 1;
    }
    double s = Uniform();
    // The speed changes rarely, by one pixel at a time, and stays between 1 and 5 pixels per
    // frame.
    if (s < 0.005) m_spotSpeed = std::min(m_spotSpeed + 1, 5);
    else if (s < 0.01) m_spotSpeed = std::max(m_spotSpeed - 1, 1);
  }
  if (IsWindowVisible()) Invalidate(FALSE);
}

LRESULT OvGauge::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER && wParam == kGaugeFrameTimer) {
    StepFrame();
    return 0;
  }
  if (message == WM_ERASEBKGND) return TRUE;
  return CStatic::DefWindowProc(message, wParam, lParam);
}

void OvGauge::DrawDefault(CDC& dc) {
  CRect r;
  GetClientRect(&r);
  constexpr COLORREF kFace = RGB(240, 240, 240);
  int l = r.left, t = r.top, b = r.bottom;
  int fill = l + GetFillEnd(r.Width());
  dc.FillSolidRect(fill, t, r.right - fill, r.Height(), kFace);
  if (m_border) {
    dc.FillSolidRect(l, t, r.Width(), 1, RGB(127, 127, 127));
    dc.FillSolidRect(l, b - 1, r.Width(), 1, RGB(127, 127, 127));
    dc.FillSolidRect(l, t, 1, r.Height(), RGB(127, 127, 127));
    dc.FillSolidRect(r.right - 1, t, 1, r.Height(), RGB(127, 127, 127));
    // The body is drawn inside the one-pixel frame, so a full bar ends just before the right
    // border.
    ++l, ++t, --b, --fill;
  }
  if (fill > l) {
    // The body: the grey-green of the bar, lighter above, darker below,
    // tinted with the slow red pulse.
    int alpha = m_phase <= 90 ? m_phase : 180 - m_phase;
    // Pulls a channel towards 186 by alpha / 255, where alpha climbs to 90 and falls again. At
    // phase 90 a base of 60 becomes 60 + 126 * 90 / 255 = 104, while a base of 186 never changes.
    auto mix = [alpha](int base) { return base + (186 - base) * alpha / 255; };
    int half = (b - t) / 2;
    dc.FillSolidRect(l, t, fill - l, half, RGB(mix(175), mix(186), mix(182)));
    // Takes the odd pixel: a body 15 high is split into 7 and 8.
    dc.FillSolidRect(l, t + half, fill - l, b - t - half, RGB(mix(60), mix(74), mix(70)));
    if (m_useSpot) dc.FillSolidRect(r.left + m_spot, t, kSpotWidth, 2, RGB(127, 255, 127));
  }
  if (!m_caption.empty()) {
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(255, 255, 255));
    CSize size = dc.GetTextExtent(CString(m_caption.c_str()));
    dc.TextOut(r.Width() / 2 - size.cx / 2, r.Height() / 2 - size.cy / 2, CString(m_caption.c_str()));
  }
}
