#pragma once
// The legend of a plot: shown or not, one of eight places round the plot
// (which also decides whether it runs across or down), its colours and its
// border. Used by the plot area dialog and the 3D settings dialog.
#include <memory>

#include "plot/grid/PlotInfoManip.h"
#include "plot/pages/PlotSettingsPropertyPage.h"

class CColourPickerXP;
class Chart;
class DummyChart;
class GridLayout;
class Legend;
class PlotInfo;

// Legend orientation values of the chart model.
constexpr int kLegendVertical = 0;
constexpr int kLegendHorizontal = 1;

class SetLegendManip : public PlotInfoManip {
public:
  // dimension 1 or 2: only the plots of that kind (a mixed grid's 2D and
  // 3D plots have dialogs of their own); 0 every plot.
  explicit SetLegendManip(const Legend* work, int dimension = 0) : m_work(work), m_dimension(dimension) {}
  using PlotInfoManip::operator();
  void operator()(PlotInfo* info) const override;
  // Interior, border, anchor and orientation; not the visibility.
  static void Copy(const Legend& from, Legend& to);
  // The visibility through the plot, which keeps its legend mode.
  static void CopyVisibility(Legend& from, Legend& to, PlotInfo* info);

private:
  const Legend* m_work;
  int m_dimension;
};

class LegendPage : public PlotSettingsPropertyPage {
public:
  LegendPage(Chart* liveChart, DummyChart* workingChart, PlotInfo* info, GridLayout* grid);
  ~LegendPage() override;
  BOOL OnInitDialog() override;
  BOOL OnApply() override;
  BOOL OnApplyToAll() override;

protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnShow();
  void OnPosition(UINT id);
  void OnWidth();
  void OnBorder();
  LRESULT OnColour(WPARAM colour, LPARAM id);
  DECLARE_MESSAGE_MAP()

private:
  Legend& Work() const;
  Chart* m_chart;
  DummyChart* m_work;
  PlotInfo* m_info;
  GridLayout* m_grid;
  std::unique_ptr<CColourPickerXP> m_background, m_foreground;
};
