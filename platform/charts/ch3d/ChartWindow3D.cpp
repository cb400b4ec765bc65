/*
 * Passes a child window's mouse, size and paint messages to a chart it points to but never
 * deletes; once Detach clears that pointer, the handlers skip the chart.
 */
#include "platform/charts/ch3d/ChartWindow3D.h"

#include "platform/charts/ch3d/Chart3DControl.h"
#include "platform/window/CDC.h"
#include "platform/window/InputDelivery.h"

namespace ovch {

ChartWindow3D::ChartWindow3D(Chart3DControl& chart, const RECT& rect, HWND parent) : m_chart(&chart) {
  if (CWnd* parentWnd = CWnd::FromHandle(parent)) Create(nullptr, "", WS_CHILD | WS_VISIBLE, rect, parentWnd, 0);
}

ChartWindow3D::~ChartWindow3D() { Detach(); }

void ChartWindow3D::Detach() {
  // Cleared before DestroyWindow, so messages sent during destruction find no chart and fall
  // through to CWnd.
  m_chart = nullptr;
  if (GetSafeHwnd()) DestroyWindow();
}

LRESULT ChartWindow3D::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Without bound actions the mouse passes through to the plot window under
  // the chart, whose tools act on it.
  if (message == WM_NCHITTEST && (m_chart == nullptr || m_chart->Actions().empty())) return HTTRANSPARENT;
  if (m_chart && (message == WM_LBUTTONDOWN || message == WM_MOUSEMOVE || message == WM_LBUTTONUP)) {
    const auto l = static_cast<DWORD_PTR>(lParam);
    // The casts through short keep the sign: a low word of 0xFFFB gives x = -5, as when a captured
    // drag passes the left edge.
    const int x = static_cast<short>(LOWORD(l)), y = static_cast<short>(HIWORD(l));
    if (m_chart->MouseMessage(message, wParam, x, y)) return 0;
  }
  if (message == WM_SIZE && m_chart) m_chart->SetSize(LOWORD(static_cast<DWORD_PTR>(lParam)), HIWORD(static_cast<DWORD_PTR>(lParam)));
  return CWnd::WindowProc(message, wParam, lParam);
}

void ChartWindow3D::DrawDefault(CDC& dc) {
  if (!m_chart) return;
  CRect client;
  GetClientRect(&client);
  m_chart->Draw(dc.GetCairo(), client.Width(), client.Height());
  m_chart->Record("repaint");
  // The posted message is read after this function returns, so the notice is a member rather than
  // a local; the next repaint overwrites it.
  m_notice.handle = m_chart->Handle();
  m_notice.rect = client;
  if (CWnd* parent = GetParent())
    parent->PostMessage(XRT3D_NOTIFY_REPAINTED, reinterpret_cast<WPARAM>(GetSafeHwnd()), reinterpret_cast<LPARAM>(&m_notice));
}

}  // namespace ovch
