#pragma once
// A window painted as its peer paints it, into a bitmap of its client
// size, with the drawing calls recorded: what the screen would show.
#include <algorithm>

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

}  // namespace windowtest
