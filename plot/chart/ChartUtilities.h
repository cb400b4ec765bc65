#pragma once
// Helpers that work on any chart through its interfaces: a series'
// appearance as a flat record and back, the data-point label test, and the
// functors that keep data-point labels and series labels in step.
#include <vector>

#include "plot/chart/ChartModel.h"

// The appearance of one data series.
struct SeriesData {
  // 0 a series drawn without a line, 1 a series whose line is shown, 2 a
  // series of a group whose chart type is 2.
  enum DataType { NoLine = 0, WithLine = 1, GroupType2 = 2 };

  COLORREF mainColor = 0;
  int shape = 0;
  int size = 0;
  int linePattern = 0;
  int lineWidth = 0;
  COLORREF lineColor = 0;
  int fillPattern = 0;
  COLORREF fillColor = 0;
  COLORREF symbolColor = 0;
};

namespace ChartUtilities {

SeriesData::DataType GetSeriesDataType(ChartGroup& group, int n);
// The fill pattern of out is left as it was.
void GetSeriesData(const ChartStyle& style, SeriesData& out, SeriesData::DataType type);
// Type 0 or 2: symbol and line; then type 1 or 2: fill. Never the main colour.
void SetSeriesData(ChartStyle& style, const SeriesData& data, SeriesData::DataType type);

// True for a label attached to a data point whose name is "l<set>,<point>".
struct IsYLabel : public ChartLabels::CompareStruct {
  bool operator()(const BaseChartLabel& label) const override;
};

// Gives each data-point label its series' symbol colour as text colour.
class SymbolSeriesColorFunctor : public ChartLabelFunctor {
public:
  explicit SymbolSeriesColorFunctor(ChartGroup& group) : m_group(group) {}
  void operator()(BaseChartLabel& label) override;

private:
  ChartGroup& m_group;
};

// Copies the first data-point label met of each series into that series'
// label (series n at position n - 1).
class GetSeriesLabelFunctor : public ChartLabelFunctor {
public:
  explicit GetSeriesLabelFunctor(std::vector<Chart2DLabel>& seriesLabels)
      : m_labels(seriesLabels), m_done(seriesLabels.size(), false) {}
  void operator()(BaseChartLabel& label) override;

private:
  std::vector<Chart2DLabel>& m_labels;
  std::vector<bool> m_done;
};

// Copies each series label's appearance back into its data-point labels.
class UpdateSeriesLabelFunctor : public ChartLabelFunctor {
public:
  explicit UpdateSeriesLabelFunctor(std::vector<Chart2DLabel>& seriesLabels) : m_labels(seriesLabels) {}
  void operator()(BaseChartLabel& label) override;

private:
  std::vector<Chart2DLabel>& m_labels;
};

}  // namespace ChartUtilities
