/*
 * Keeps a chart's settings in members without drawing, and takes them over from another chart
 * through the Chart interface. CopyFrom does the main work by handing each part of the source to
 * the matching part here, whereas drawing and actions throw because there is no window behind
 * them.
 */
#include "plot/chart/DummyChart.h"

#include "plot/chart/ChartMessages.h"

// The rectangles have no initializer in the class, so they are zeroed here before GetRect or
// GetLayout can read them.
DummyChart::DummyChart() {
  m_rect = RECT{0, 0, 0, 0};
  m_layout = RECT{0, 0, 0, 0};
}

RECT* DummyChart::GetRect(RECT* out) {
  if (out) *out = m_rect;
  return out;
}

int DummyChart::DrawToDC(HDC, int, int, int, int, int) { throw RuntimeError("DummyChart: Not applicable"); }
Actions& DummyChart::GetActions() { throw RuntimeError("DummyChart: Not applicable"); }

// Each output is optional; null pointers are skipped. The flags sit in the order x, y, width,
// height, which SetLayout shares.
void DummyChart::GetLayout(RECT* out, bool* defaultX, bool* defaultY, bool* defaultWidth, bool* defaultHeight) const {
  if (out) *out = m_layout;
  if (defaultX) *defaultX = m_layoutDefaults[0];
  if (defaultY) *defaultY = m_layoutDefaults[1];
  if (defaultWidth) *defaultWidth = m_layoutDefaults[2];
  if (defaultHeight) *defaultHeight = m_layoutDefaults[3];
}

void DummyChart::SetLayout(const RECT& rect, bool defaultX, bool defaultY, bool defaultWidth, bool defaultHeight) {
  m_layout = rect;
  m_layoutDefaults[0] = defaultX;
  m_layoutDefaults[1] = defaultY;
  m_layoutDefaults[2] = defaultWidth;
  m_layoutDefaults[3] = defaultHeight;
}

void DummyChart::CopyFrom(const Chart& other, bool) {
  if (&other == this) return;
  Chart& o = other.Self();
  m_border.CopyFrom(o.GetBorder());
  m_interior.CopyFrom(o.GetInterior());
  m_header.CopyFrom(o.GetHeader());
  m_footer.CopyFrom(o.GetFooter());
  m_dimension = o.GetDimension();
  // Dimension 2 fills the 3D parts alone and any other value the 2D parts alone. The parts not
  // chosen keep what an earlier copy left in them.
  if (m_dimension == 2) {
    m_group3D.CopyFrom(o.GetChart3DGroup());
    m_area3D.CopyFrom(o.GetChart3DArea());
    m_labels3D.CopyFrom(o.GetChart3DLabels());
  } else {
    // The area copies the settings that belong to group 1's chart type.
    m_area.SetChartType(o.GetChartGroup(1).GetChartType());
    m_area.CopyFrom(o.GetChart2DArea());
    m_group1.CopyFrom(o.GetChartGroup(1), false);
    m_group2.CopyFrom(o.GetChartGroup(2), false);
    m_labels.CopyFrom(o.GetChartLabels());
  }
  m_legend.CopyFrom(o.GetLegend());
  // What a chart without a window does not keep stays as it was.
  chartlayer::CopyIfKept([&] { m_visible = o.IsVisible(); });
  m_useTrueType = o.GetUseTrueType();
  chartlayer::CopyIfKept([&] {
    o.GetLayout(&m_layout, &m_layoutDefaults[0], &m_layoutDefaults[1], &m_layoutDefaults[2], &m_layoutDefaults[3]);
  });
  m_axisProportions = o.GetAxisProportions();
}
