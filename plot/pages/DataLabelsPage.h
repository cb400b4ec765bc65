#pragma once
// How the data-point labels of the series selected in the plot area dialog
// look: visibility, placement and text colour, or text in the series'
// symbol colour. One label template per series; Apply writes each template
// into every data-point label of its series.
#include <memory>
#include <vector>

#include "plot/chart/ChartModel.h"
#include "plot/grid/PlotInfoManip.h"
#include "plot/pages/PlotSettingsPropertyPage.h"

class CColourPickerXP;
class DummyChart;
class GridLayout;

class DataLabelsPage : public PlotSettingsPropertyPage {
public:
  DataLabelsPage(Chart* plotChart, DummyChart* work, GridLayout* grid);
  ~DataLabelsPage() override;
  void SetSeries(const std::vector<int>& series);
  const std::vector<int>& GetSeries() const { return m_series; }
  std::vector<Chart2DLabel>& GetTemplates() { return m_templates; }
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnApply() override;
  BOOL OnApplyToAll() override;

protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnOffsetChange();
  void OnRotationChange();
  void OnAlignmentChange();
  void OnAnchorChange();
  void OnShowLabelsClicked();
  void OnUseSymbolColorClicked();
  LRESULT OnColorChange(WPARAM colour, LPARAM id);
  DECLARE_MESSAGE_MAP()

private:
  Chart2DLabel* Template(int series);
  COLORREF SymbolColour(int series) const;
  // The colour the selection shares (symbol or text colour), or -1.
  bool CommonColour(bool symbols, COLORREF& colour);
  Chart* m_chart;
  DummyChart* m_work;
  GridLayout* m_grid;
  std::vector<Chart2DLabel> m_templates;
  std::vector<int> m_series{1};
  std::unique_ptr<CColourPickerXP> m_colour;
};

// Writes the templates into the data-point labels of each plot of a grid.
class SetDataLabelsManip : public PlotInfoManip {
public:
  explicit SetDataLabelsManip(std::vector<Chart2DLabel>& templates) : m_templates(templates) {}
  using PlotInfoManip::operator();
  void operator()(PlotInfo* info) const override;

private:
  std::vector<Chart2DLabel>& m_templates;
};
