#pragma once
// The null chart: 2D and 3D parts together, every part a null object. The
// property dialogs edit such a working copy of a plot's chart and write it
// back on Apply.
#include "plot/chart/DummyChart3D.h"

class DummyChart : public Chart {
public:
  DummyChart();
  DummyChart(const DummyChart&) = delete;
  DummyChart& operator=(const DummyChart&) = delete;

  RECT* GetRect(RECT* out) override;
  bool IsVisible() override { return m_visible; }
  void SetVisible(bool visible) override { m_visible = visible; }
  // Reads the other chart through its interface; the flag is not used.
  void CopyFrom(const Chart& other, bool flag) override;
  bool CopyToClipboard(int) override { return false; }
  int DrawToDC(HDC dc, int format, int x, int y, int width, int height) override;
  Actions& GetActions() override;
  using Chart::GetBorder;
  Border& GetBorder() override { return m_border; }
  ChartArea& GetChartArea() override { return m_area; }
  Chart2DArea& GetChart2DArea() override { return m_area; }
  Chart3DArea& GetChart3DArea() override { return m_area3D; }
  // 1 gives group 1, any other number group 2.
  ChartGroup& GetChartGroup(int n) override { return n == 1 ? m_group1 : m_group2; }
  Chart3DGroup& GetChart3DGroup() override { return m_group3D; }
  ChartLabels& GetChartLabels() override { return m_labels; }
  Chart3DLabels& GetChart3DLabels() override { return m_labels3D; }
  int GetDimension() const override { return m_dimension; }
  Title& GetFooter() override { return m_footer; }
  Title& GetHeader() override { return m_header; }
  HWND GetWindow() override { return nullptr; }
  using Chart::GetInterior;
  Interior& GetInterior() override { return m_interior; }
  Legend& GetLegend() override { return m_legend; }
  Chart3DLegend& GetChart3DLegend() override { return m_legend; }
  void GetLayout(RECT* out, bool* defaultX, bool* defaultY, bool* defaultWidth, bool* defaultHeight) const override;
  void SetLayout(const RECT& rect, bool defaultX, bool defaultY, bool defaultWidth, bool defaultHeight) override;
  bool HasWindow() const override { return false; }
  bool GetRepaint() const override { return true; }
  void Print() override {}
  void Redraw() override {}
  bool SaveImage(const char*) override { return true; }
  void SetRect(const RECT& rect) override { m_rect = rect; }
  void SetAxisProportions(double ratio) override { m_axisProportions = ratio; }
  double GetAxisProportions() const override { return m_axisProportions; }
  void SetRepaint(bool) override {}
  bool GetUseTrueType() const override { return m_useTrueType; }
  void SetUseTrueType(bool use) override { m_useTrueType = use; }

private:
  DummyChartLabels m_labels;
  DummyBorder m_border;
  DummyTitle m_header;
  DummyTitle m_footer;
  DummyInterior m_interior;
  DummyChartArea m_area{1};
  DummyChartGroup m_group1;
  DummyChartGroup m_group2;
  DummyLegend m_legend;
  // No starting value of its own: a 2D chart until a copy says otherwise.
  int m_dimension = 1;
  RECT m_rect;
  RECT m_layout;
  bool m_layoutDefaults[4] = {true, true, true, true};
  bool m_visible = true;
  DummyChart3DGroup m_group3D;
  DummyChart3DArea m_area3D;
  DummyChart3DLabels m_labels3D;
  bool m_useTrueType = true;
  double m_axisProportions = -99.0;
};
