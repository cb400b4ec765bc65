/*
 * Draws a half-transparent, outlined area on a chart window during a drag and takes it off again
 * from a saved copy of the chart. ShowRect and ShowOutline follow one course: Begin refreshes the
 * copy or restores the last tinted area, the new tint is drawn, and Drawn notes its box and the
 * window's picture serial. The next call compares that serial with the current one to learn
 * whether the tint still stands. If it does not, the old copy is outdated and must not be put
 * back.
 */
#include "plot/tools/TintedFeedback.h"

#include <algorithm>

#include "platform/window/CDC.h"
#include "platform/window/CWnd.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/ShownPictureSerial.h"
#include "platform/window/SystemServices.h"
#include "plot/plots/Plot.h"

namespace OvPlotTools {

namespace {
// Half of the colour over half of the chart.
constexpr BYTE kTintAlpha = 127;
const COLORREF kOutlineFrame = RGB(64, 64, 64);

// Only the constant alpha counts, as the last field turns per-pixel alpha off. A colour value of
// 200 over 100 gives about 100 + 100 * 127 / 255 = 150.
BLENDFUNCTION HalfBlend() { return BLENDFUNCTION{AC_SRC_OVER, 0, kTintAlpha, 0}; }

// A memory context holding a bitmap of the given size, compatible with dc.
struct Canvas {
  CBitmap bitmap;  // outlives the context that draws on it
  CDC dc;
  CBitmap* old = nullptr;
  bool ready = false;
  Canvas(CDC& compatible, int width, int height) {
    if (!dc.CreateCompatibleDC(&compatible) || !bitmap.CreateCompatibleBitmap(&compatible, width, height)) return;
    old = dc.SelectObject(&bitmap);
    ready = true;
  }
  ~Canvas() {
    // A bitmap still selected into a context cannot be deleted, so the old one goes back first.
    if (ready) dc.SelectObject(old);
  }
  bool Ready() const { return ready; }
};

CWnd* ChartOf(const Plot* plot) {
  return plot ? CWnd::FromHandle(const_cast<Plot*>(plot)->GetPlotWnd()) : nullptr;
}
}  // namespace

bool ScreenBlends() {
  CDC screen;
  screen.CreateCompatibleDC(nullptr);
  return screen.GetDeviceCaps(BITSPIXEL) > 16;
}

struct TintedFeedback::Picture {
  Canvas canvas;
  CSize size;
  Picture(CDC& screen, const CSize& s) : canvas(screen, s.cx, s.cy), size(s) {}
};

TintedFeedback::TintedFeedback() = default;
TintedFeedback::~TintedFeedback() = default;

bool TintedFeedback::IsShown(const Plot* plot) const {
  CWnd* chart = ChartOf(plot);
  if (!chart || !m_picture || chart->GetSafeHwnd() != m_window) return false;
  const unsigned serial = ui::ShownPictureSerial(m_window);
  // Serial 0 never counts as a match, so the state Forget leaves behind cannot pass for a standing
  // tint.
  return serial != 0 && serial == m_serial;
}

// True means the last tint still stands and must be taken off. False means a fresh copy or none at
// all, which Begin tells apart by m_picture.
bool TintedFeedback::Prepare(CWnd& chart, CDC& screen) {
  CRect client;
  chart.GetClientRect(&client);
  const CSize size(client.Width(), client.Height());
  const unsigned serial = ui::ShownPictureSerial(chart.GetSafeHwnd());
  if (m_picture && m_window == chart.GetSafeHwnd() && serial != 0 && serial == m_serial && m_picture->size == size)
    return true;
  // The screen shows the chart without any tint: that is the picture to
  // go back to.
  m_picture.reset();
  m_window = chart.GetSafeHwnd();
  // The old box belongs to the old copy; left set, it would make a later TakeOff restore an area
  // that holds no tint.
  m_box.SetRectEmpty();
  if (size.cx <= 0 || size.cy <= 0) return false;
  auto picture = std::make_unique<Picture>(screen, size);
  if (!picture->canvas.Ready()) return false;
  // Must come before the new tint is drawn, or the tint would become part of the copy.
  picture->canvas.dc.BitBlt(0, 0, size.cx, size.cy, &screen, 0, 0, SRCCOPY);
  m_picture = std::move(picture);
  return false;
}

void TintedFeedback::TakeOff(CDC& screen) {
  // The copy has the size of the client area, so the same coordinates serve as source and target.
  if (m_picture && !m_box.IsRectEmpty())
    screen.BitBlt(m_box.left, m_box.top, m_box.Width(), m_box.Height(), &m_picture->canvas.dc, m_box.left, m_box.top,
                  SRCCOPY);
}

bool TintedFeedback::Begin(CWnd& chart, CDC& screen) {
  if (Prepare(chart, screen)) TakeOff(screen);
  return m_picture != nullptr;
}

// Both callers close their drawing context first, by the end of the inner block, so the serial is
// read after the drawing is done.
void TintedFeedback::Drawn(const Plot* plot, const CRect& box) {
  m_box = box;
  if (CWnd* chart = ChartOf(plot)) m_serial = ui::ShownPictureSerial(chart->GetSafeHwnd());
}

void TintedFeedback::ShowRect(Plot* plot, const CRect& r, COLORREF colour) {
  CWnd* chart = ChartOf(plot);
  if (!chart) return;
  CRect box = r;
  // A drag up or to the left gives a reversed rectangle: (90, 80)-(40, 20) becomes (40, 20)-(90,
  // 80).
  box.NormalizeRect();
  {
    CClientDC dc(chart);
    if (!Begin(*chart, dc)) return;
    const int w = box.Width(), h = box.Height();
    if (w > 0 && h > 0) {
      Canvas tint(dc, w, h);
      if (tint.Ready()) {
        tint.dc.FillSolidRect(0, 0, w, h, colour);
        // With the null brush Rectangle draws just the outline; the blend afterwards covers inside
        // and outline alike.
        CGdiObject* oldBrush = dc.SelectStockObject(NULL_BRUSH);
        dc.Rectangle(box.left, box.top, box.right, box.bottom);
        if (oldBrush) dc.SelectObject(oldBrush);
        dc.AlphaBlend(box.left, box.top, w, h, &tint.dc, 0, 0, w, h, HalfBlend());
      }
    }
  }
  Drawn(plot, box);
}

void TintedFeedback::ShowOutline(Plot* plot, const std::vector<CPoint>& outline, COLORREF colour) {
  CWnd* chart = ChartOf(plot);
  if (!chart || outline.empty()) return;
  CRect box;
  {
    CClientDC dc(chart);
    // A part the outline no longer encloses shows the chart again.
    if (!Begin(*chart, dc)) return;
    std::vector<POINT> points(outline.begin(), outline.end());
    CRgn region;
    // ALTERNATE leaves parts that a self-crossing path encloses twice outside the region, and so
    // untinted.
    if (region.CreatePolygonRgn(points.data(), static_cast<int>(points.size()), ALTERNATE)) region.GetRgnBox(&box);
    const int w = box.Width(), h = box.Height();
    if (w > 0 && h > 0) {
      // The canvases are only as large as the box, so the region moves to their origin.
      region.OffsetRgn(-box.left, -box.top);
      // Q: the chart before the drag; P: the screen, tinted in the region.
      Canvas before(dc, w, h), now(dc, w, h);
      if (before.Ready() && now.Ready()) {
        before.dc.BitBlt(0, 0, w, h, &m_picture->canvas.dc, box.left, box.top, SRCCOPY);
        now.dc.BitBlt(0, 0, w, h, &dc, box.left, box.top, SRCCOPY);
        CBrush tint(colour), frame(kOutlineFrame);
        now.dc.FillRgn(&region, &tint);
        // Outside the region both canvases show the same chart, so blending leaves it unchanged;
        // inside, the colour comes through by half.
        before.dc.AlphaBlend(0, 0, w, h, &now.dc, 0, 0, w, h, HalfBlend());
        // Framed after the blend, so the frame keeps its full colour.
        before.dc.FrameRgn(&region, &frame, 1, 1);
        dc.BitBlt(box.left, box.top, w, h, &before.dc, 0, 0, SRCCOPY);
      }
    } else {
      // A path that encloses nothing yet (its first two points, or points
      // in a line) shows as a line, so that the drag's start is seen.
      box = CRect(outline.front().x, outline.front().y, outline.front().x, outline.front().y);
      for (const CPoint& p : outline)
        box = CRect(std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x), std::max(box.bottom, p.y));
      // A rectangle excludes its right and bottom edge, so the box must reach past the line for
      // TakeOff to wipe all of it. Points (10, 10) and (20, 10) give (9, 9)-(22, 12).
      box.InflateRect(1, 1);
      box.right += 1, box.bottom += 1;
      CPen pen(PS_SOLID, 1, kOutlineFrame);
      CPen* oldPen = dc.SelectObject(&pen);
      dc.MoveTo(outline.front());
      for (size_t i = 1; i < outline.size(); ++i) dc.LineTo(outline[i]);
      if (oldPen) dc.SelectObject(oldPen);
    }
  }
  Drawn(plot, box);
}

void TintedFeedback::Remove(Plot* plot) {
  CWnd* chart = ChartOf(plot);
  // Once the chart was repainted, copying back would put an outdated picture on the screen; then
  // the copy is just dropped.
  if (chart && IsShown(plot)) {
    CClientDC dc(chart);
    TakeOff(dc);
  }
  Forget();
}

void TintedFeedback::Forget() {
  m_picture.reset();
  m_window = nullptr;
  m_serial = 0;
  m_box.SetRectEmpty();
}

}  // namespace OvPlotTools
