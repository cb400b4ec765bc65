#pragma once
// The tinted feedback of a drag over a chart: a half-transparent area of
// one colour, outlined, drawn on what the chart window shows. The chart as
// it was before the tint is kept to take the tint off again at the next
// move. The window system repaints a chart whenever it likes (and then
// shows it without the tint), so the picture is taken afresh from the
// screen whenever the window's shown picture was replaced since the tint
// was drawn: it never holds an older chart than the one on the screen.
#include <memory>
#include <vector>

#include "platform/window/WinDefs.h"

class CBitmap;
class CDC;
class CWnd;
class Plot;

namespace OvPlotTools {

// Whether the screen blends: more than 16 bits per pixel.
bool ScreenBlends();

class TintedFeedback {
public:
  TintedFeedback();
  ~TintedFeedback();
  TintedFeedback(const TintedFeedback&) = delete;
  TintedFeedback& operator=(const TintedFeedback&) = delete;

  // The rectangle r (chart window coordinates) tinted with colour and
  // outlined with the context's pen; the previous tint is taken off.
  void ShowRect(Plot* plot, const CRect& r, COLORREF colour);
  // The polygon through the outline's points (chart window coordinates)
  // tinted with colour over the chart as it was before the drag and framed
  // in dark grey. Nothing when the polygon encloses no pixel.
  void ShowOutline(Plot* plot, const std::vector<CPoint>& outline, COLORREF colour);
  // Whether the tint still stands on the chart as drawn: false once the
  // chart was repainted (or nothing was drawn).
  bool IsShown(const Plot* plot) const;
  // The tint taken off the screen (when it still shows) and the picture
  // dropped.
  void Remove(Plot* plot);
  // The picture dropped; what is on the screen stays.
  void Forget();
  bool HasPicture() const { return m_picture != nullptr; }

private:
  // The chart window's dc, with the kept picture taken afresh when the
  // screen no longer shows the last tint; returns whether the last tint
  // still shows (and must be taken off).
  bool Prepare(CWnd& chart, CDC& screen);
  // The last tint's area copied back from the picture.
  void TakeOff(CDC& screen);
  // Prepare, and the last tint taken off when it still shows; false
  // without a picture to draw over.
  bool Begin(CWnd& chart, CDC& screen);
  void Drawn(const Plot* plot, const CRect& box);

  struct Picture;
  std::unique_ptr<Picture> m_picture;
  HWND m_window = nullptr;
  unsigned m_serial = 0;
  CRect m_box;
};

}  // namespace OvPlotTools
