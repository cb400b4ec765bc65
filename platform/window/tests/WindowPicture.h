#pragma once
// A window painted as its peer paints it, into a bitmap of its client
// size, with the drawing calls recorded: what the screen would show.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/window/CDC.h"
#include "platform/window/CWnd.h"
#include "platform/window/GdiObjects.h"

namespace windowtest {

struct WindowPicture {
  CBitmap bitmap;
  CDC dc;
  ui::DcRecording recording;
  explicit WindowPicture(CWnd& window) {
    CRect client;
    window.GetClientRect(&client);
    bitmap.CreateBitmap(std::max<int>(client.Width(), 1), std::max<int>(client.Height(), 1), 1, 32, nullptr);
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&bitmap);
    dc.SetRecording(&recording);
    window.PaintTree(dc);
  }
  ~WindowPicture() { dc.DeleteDC(); }
  WindowPicture(const WindowPicture&) = delete;
  WindowPicture& operator=(const WindowPicture&) = delete;
};

// The dotted focus frames a window's picture draws: how many, and whether
// one lies at mark (its call recorded at that place; its top-left dot black
// and the next one left out, as a dotted line is drawn).
struct FocusMarkSight {
  bool recorded = false, drawn = false;
  long marks = 0;
};
inline FocusMarkSight LookForFocusMark(CWnd& window, const CRect& mark) {
  WindowPicture picture(window);
  const std::vector<std::string>& calls = picture.recording.calls;
  const std::string call = "DrawFocusRect " + std::to_string(mark.left) + "," + std::to_string(mark.top) + "," +
                           std::to_string(mark.right) + "," + std::to_string(mark.bottom);
  FocusMarkSight sight;
  sight.recorded = std::find(calls.begin(), calls.end(), call) != calls.end();
  sight.drawn = picture.dc.GetPixel(mark.left, mark.top) == RGB(0, 0, 0) &&
                picture.dc.GetPixel(mark.left + 1, mark.top) != RGB(0, 0, 0);
  sight.marks = std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("DrawFocusRect ", 0) == 0; });
  return sight;
}

}  // namespace windowtest
