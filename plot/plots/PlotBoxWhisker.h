#pragma once
// The box-and-whisker plot: one box with whiskers per row from five values
// the caller has computed, laid out over a candle group (1) and a high-low
// group (2) that share one x per row.
#include "plot/plots/Plot2D.h"
#include "plot/plots/Plot2DImp.h"

class PlotBoxWhiskerImp : public Plot2DImp {
public:
  PlotBoxWhiskerImp(CWnd* parent, const CRect& rect, unsigned int id, unsigned long style);

  void SetupPlot() override;
  // The count is ignored: both groups keep four data sets.
  void SetNumSeries(int n) override;
  // The series is ignored: every set of both groups gets rows points.
  void SetNumRows(int series, int rows) override;
  void SetXVal(int series, int row, double x) override;
  // value 1..5 names which of the row's five values y is (see the table in
  // the .cpp); every value widens the y range, stored or not.
  void SetYVal(int value, int row, double y) override;
  // The chart's look, with the styles of both groups in "BoxWhisker".
  bool SavePlotSettings(ConfigurationSection* section, bool saveTitles) override;
  // The stored look; a section without "BoxWhisker" keeps the group styles.
  bool LoadPlotSettings(ConfigurationSection* section) override;
};

class PlotBoxWhisker : public Plot2D {
public:
  PlotBoxWhisker(CWnd* parent, const CRect& rect, UINT id, DWORD style);
  PlotBoxWhisker(PlotBoxWhisker& other);
  PlotBoxWhisker& operator=(PlotBoxWhisker& other);
  ~PlotBoxWhisker() override;
  Plot* copy() override;
};
