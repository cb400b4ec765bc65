#pragma once
// The background and placing pages of the plot area dialog: the borders
// and backgrounds of the window, chart and plot areas (PlotAreaPage), where
// the plot sits in its window (LocationPage) and the margins around the
// plot area (PlotAreaMarginPage). Each number may be left to the chart.
#include <memory>

#include "platform/window/WinDefs.h"
#include "plot/grid/PlotInfoManip.h"
#include "plot/pages/PlotSettingsPropertyPage.h"

class CColourPickerXP;
class Chart;
class DummyChart;
class GridLayout;

class SetPlotAreaManip : public PlotInfoManip {
public:
  explicit SetPlotAreaManip(Chart* work) : m_work(work) {}
  using PlotInfoManip::operator();
  void operator()(PlotInfo* info) const override;
  static void Copy(Chart& work, Chart& target);

private:
  Chart* m_work;
};

class PlotAreaPage : public PlotSettingsPropertyPage {
public:
  PlotAreaPage(Chart* liveChart, DummyChart* workingChart, GridLayout* grid);
  ~PlotAreaPage() override;
  BOOL OnInitDialog() override;
  BOOL OnApply() override;
  BOOL OnApplyToAll() override;

protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnWindowBorder();
  void OnChartBorder();
  void OnWindowWidth();
  void OnChartWidth();
  void OnBoxed();
  LRESULT OnColour(WPARAM colour, LPARAM id);
  DECLARE_MESSAGE_MAP()

private:
  Chart* m_chart;
  DummyChart* m_work;
  GridLayout* m_grid;
  std::unique_ptr<CColourPickerXP> m_window, m_plotArea, m_chartArea;
};

// Left, top, right, bottom and the four use-default flags.
struct PlotPlacement {
  RECT rect{0, 0, 0, 0};
  bool defaults[4] = {true, true, true, true};
};

class SetLocationManip : public PlotInfoManip {
public:
  explicit SetLocationManip(const PlotPlacement& location) : m_location(location) {}
  using PlotInfoManip::operator();
  void operator()(PlotInfo* info) const override;

private:
  PlotPlacement m_location;
};

class SetMarginManip : public PlotInfoManip {
public:
  explicit SetMarginManip(const PlotPlacement& margins) : m_margins(margins) {}
  using PlotInfoManip::operator();
  void operator()(PlotInfo* info) const override;

private:
  PlotPlacement m_margins;
};

// Flags in the order left, top, width, height.
class LocationPage : public PlotSettingsPropertyPage {
public:
  LocationPage(Chart* liveChart, DummyChart* workingChart, GridLayout* grid);
  BOOL OnInitDialog() override;
  BOOL OnApply() override;
  BOOL OnApplyToAll() override;
  void Refresh();

protected:
  void OnField(int field);
  void OnBox(int field);
  void OnLeft() { OnField(0); }
  void OnTop() { OnField(1); }
  void OnWidth() { OnField(2); }
  void OnHeight() { OnField(3); }
  void OnLeftBox() { OnBox(0); }
  void OnTopBox() { OnBox(1); }
  void OnWidthBox() { OnBox(2); }
  void OnHeightBox() { OnBox(3); }
  DECLARE_MESSAGE_MAP()

private:
  PlotPlacement Read() const;
  void Write(const PlotPlacement& location);
  void WriteQuietly(unsigned id, const char* text);
  Chart* m_chart;
  DummyChart* m_work;
  GridLayout* m_grid;
  bool m_handleEdits = true;
};

// Margins left, top, right, bottom; flags in the order left, right, top, bottom.
class PlotAreaMarginPage : public PlotSettingsPropertyPage {
public:
  PlotAreaMarginPage(Chart* liveChart, DummyChart* workingChart, GridLayout* grid);
  BOOL OnInitDialog() override;
  BOOL OnApply() override;
  BOOL OnApplyToAll() override;
  void Refresh();

protected:
  void OnField(int margin);
  void OnBox(int margin);
  void OnLeft() { OnField(0); }
  void OnRight() { OnField(1); }
  void OnTop() { OnField(2); }
  void OnBottom() { OnField(3); }
  void OnLeftBox() { OnBox(0); }
  void OnRightBox() { OnBox(1); }
  void OnTopBox() { OnBox(2); }
  void OnBottomBox() { OnBox(3); }
  DECLARE_MESSAGE_MAP()

private:
  void ReadBackLive();
  Chart* m_chart;
  DummyChart* m_work;
  GridLayout* m_grid;
};
