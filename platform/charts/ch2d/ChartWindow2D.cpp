/*
 * Shows one chart in a child window. Painting fits the chart to the client area, draws it on the
 * device context's Cairo context and then posts the parent a notice. Detach clears the chart
 * pointer before it destroys the window, so a message that arrives during destruction finds no
 * chart to size or draw.
 */
#include "platform/charts/ch2d/ChartWindow2D.h"

#include "platform/charts/ch2d/Chart2DControl.h"
#include "platform/window/CDC.h"
#include "platform/window/InputDelivery.h"

namespace ovch {

ChartWindow2D::ChartWindow2D(Chart2DControl& chart, const RECT& rect, HWND parent) : m_chart(&chart) {
  CWnd* parentWnd = CWnd::FromHandle(parent);
  if (parentWnd) Create(nullptr, "", WS_CHILD | WS_VISIBLE, rect, parentWnd, 0);
}

ChartWindow2D::~ChartWindow2D() { Detach(); }

void ChartWindow2D::Detach() {
  m_chart = nullptr;
  if (GetSafeHwnd()) DestroyWindow();
}

LRESULT ChartWindow2D::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The 2D chart binds no mouse action: the mouse passes through it to the
  // plot window under it, whose tools act on the chart.
  if (message == WM_NCHITTEST) return HTTRANSPARENT;
  if (message == WM_SIZE && m_chart) m_chart->SetSize(LOWORD(static_cast<DWORD_PTR>(lParam)), HIWORD(static_cast<DWORD_PTR>(lParam)));
  return CWnd::WindowProc(message, wParam, lParam);
}

void ChartWindow2D::DrawDefault(CDC& dc) {
  if (!m_chart) return;
  CRect client;
  GetClientRect(&client);
  m_chart->SetSize(client.Width(), client.Height());
  m_chart->Draw(dc.GetCairo(), client.Width(), client.Height());
  m_chart->Record("repaint");
  // The notice lives in a member because the message is posted, not sent: the parent reads it
  // after this function has returned.
  m_notice.handle = m_chart->Handle();
  m_notice.rect = client;
  if (CWnd* parent = GetParent())
    parent->PostMessage(XRT_NOTIFY_REPAINTED, reinterpret_cast<WPARAM>(GetSafeHwnd()), reinterpret_cast<LPARAM>(&m_notice));
}

}  // namespace ovch
