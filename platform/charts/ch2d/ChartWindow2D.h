#pragma once
// The 2D chart's child window: paints the chart through the device context
// it is given and tells its parent after each repaint.
#include "platform/charts/ch2d/Xrt2d.h"
#include "platform/window/CWnd.h"

namespace ovch {

class Chart2DControl;

class ChartWindow2D : public CWnd {
public:
  ChartWindow2D(Chart2DControl& chart, const RECT& rect, HWND parent);
  ~ChartWindow2D() override;
  // The chart is going: the window is destroyed and draws nothing more.
  void Detach();
  const XrtRepaintNotice& LastNotice() const { return m_notice; }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
  void DrawDefault(CDC& dc) override;

private:
  Chart2DControl* m_chart;
  XrtRepaintNotice m_notice{};
};

}  // namespace ovch
