#pragma once
// The 3D chart's child window: paints the chart through the device context
// it is given and tells its parent after each repaint.
#include "platform/charts/ch2d/Xrt2d.h"
#include "platform/window/CWnd.h"

namespace ovch {

class Chart3DControl;

class ChartWindow3D : public CWnd {
public:
  ChartWindow3D(Chart3DControl& chart, const RECT& rect, HWND parent);
  ~ChartWindow3D() override;
  void Detach();
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
  void DrawDefault(CDC& dc) override;

private:
  Chart3DControl* m_chart;
  XrtRepaintNotice m_notice{};
};

}  // namespace ovch
