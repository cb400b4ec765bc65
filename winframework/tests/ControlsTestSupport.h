#pragma once
// Small helpers of the control tests: a parent window that logs the
// notifications it gets, pictures painted headless, and the clipboard read
// back as text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/CDC.h"
#include "platform/window/CListCtrl.h"
#include "platform/window/CWnd.h"
#include "platform/window/Clipboard.h"
#include "platform/window/GdiObjects.h"

namespace ctltest {

// Paints window with its children into a picture of its size.
class Picture {
public:
  explicit Picture(CWnd& window) {
    CRect r;
    window.GetClientRect(&r);
    m_bitmap.CreateBitmap(r.Width(), r.Height(), 1, 32, nullptr);
    m_dc.CreateCompatibleDC(nullptr);
    m_dc.SelectObject(&m_bitmap);
    m_dc.SetRecording(&m_recording);
    window.PaintTree(m_dc);
  }
  COLORREF At(int x, int y) const { return m_dc.GetPixel(x, y); }
  std::string Calls() const {
    std::string all;
    for (const auto& call : m_recording.calls) all += call + "\n";
    return all;
  }

private:
  CBitmap m_bitmap;
  CDC m_dc;
  ui::DcRecording m_recording;
};

// The clipboard's bytes of format (empty when there are none).
inline std::string ClipboardBytes(UINT format, bool withNul = false) {
  std::string out;
  if (!OpenClipboard(nullptr)) return out;
  if (HANDLE data = GetClipboardData(format)) {
    const char* bytes = static_cast<const char*>(GlobalLock(data));
    if (bytes != nullptr) out = withNul ? std::string(bytes, GlobalSize(data)) : std::string(bytes);
    GlobalUnlock(data);
  }
  CloseClipboard();
  return out;
}

// A top-level parent that remembers the notifications and messages it got.
class LogParent : public CWnd {
public:
  std::vector<UINT> notifications;
  std::vector<std::string> messages;
  // The answer to the end of a label edit (other notifications get 0).
  LRESULT notifyAnswer = 0;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (hdr != nullptr) notifications.push_back(hdr->code);
    if (CWnd::OnNotify(wParam, lParam, result)) return TRUE;
    if (result) *result = hdr != nullptr && hdr->code == LVN_ENDLABELEDIT ? notifyAnswer : 0;
    return TRUE;
  }
};

}  // namespace ctltest
