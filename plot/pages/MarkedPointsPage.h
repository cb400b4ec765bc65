#pragma once
// The data labels of the marked points of the markings selected in the plot
// area dialog: shown or hidden, placement and text colour, or the series'
// symbol colour. The page edits copies of the live labels, taken afresh on
// each selection; Apply writes each copy back into its own live label.
#include <memory>
#include <utility>
#include <vector>

#include "plot/pages/PlotSettingsPropertyPage.h"

class CColourPickerXP;
class Chart;
class Chart2DLabel;
class DummyChart;

class MarkedPointsPage : public PlotSettingsPropertyPage {
public:
  MarkedPointsPage(Chart* liveChart, DummyChart* workingChart);
  ~MarkedPointsPage() override;
  // Label indexes (from 1) into the live chart's labels; -1 for a point
  // without a label. True when any of them has a label.
  bool SetLabels(const std::vector<int>& labelIndices);
  size_t NumLabels() const { return m_labels.size(); }
  BOOL OnInitDialog() override;
  BOOL OnApply() override;

protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnShow();
  void OnAnchorChange();
  void OnAdjustChange();
  void OnRotationChange();
  void OnOffsetChange();
  void OnUseSymbolColor();
  LRESULT OnColorChange(WPARAM colour, LPARAM id);
  DECLARE_MESSAGE_MAP()

private:
  void Refresh();
  COLORREF SymbolColourOf(const Chart2DLabel& label) const;
  bool CommonColour(bool symbols, COLORREF& colour) const;
  Chart* m_chart;
  DummyChart* m_work;
  std::vector<std::pair<int, std::unique_ptr<Chart2DLabel>>> m_labels;
  std::unique_ptr<CColourPickerXP> m_colour;
};
