#pragma once
// The colour and size of a 2D plot's error bars. The chart draws them with
// the first series style of its second chart group; the page edits that
// style in the dialog's working copy and copies it into the plot, or into
// every plot of a grid, when applied.
#include <memory>

#include "plot/grid/PlotInfoManip.h"
#include "plot/pages/PlotSettingsPropertyPage.h"

class CColourPickerXP;
class Chart;
class ChartStyle;
class DummyChart;
class GridLayout;

class ErrorBarStylePage : public PlotSettingsPropertyPage {
public:
  ErrorBarStylePage(Chart* plotChart, DummyChart* work, GridLayout* grid);
  ~ErrorBarStylePage() override;
  BOOL OnInitDialog() override;
  BOOL OnApply() override;
  BOOL OnApplyToAll() override;

protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnSizeChange();
  LRESULT OnColorChange(WPARAM colour, LPARAM id);
  DECLARE_MESSAGE_MAP()

private:
  ChartStyle& WorkStyle();
  bool CheckSize();
  Chart* m_chart;
  DummyChart* m_work;
  GridLayout* m_grid;
  std::unique_ptr<CColourPickerXP> m_colour;
};

// Gives the error bars of each plot of a grid the carried colour and size.
class SetErrorBarManip : public PlotInfoManip {
public:
  explicit SetErrorBarManip(const ChartStyle& style) : m_style(style) {}
  using PlotInfoManip::operator();
  void operator()(PlotInfo* info) const override;

private:
  const ChartStyle& m_style;
};
