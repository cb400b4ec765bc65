#pragma once
// Small pieces every plot page shares: the chart of a plot information,
// holding a chart's redrawing off while several properties change, the
// command that turns redrawing of every plot of a grid off and on, and
// reading and writing the page's controls by id.
#include <utility>
#include <vector>

#include "platform/classlib/CString.h"
#include "platform/window/WinDefs.h"
#include "plot/grid/PlotInfoManip.h"

class CWnd;
class Chart;
class GridLayout;
class PlotInfo;
class Plot2D;

class Chart2DLabel;

namespace PlotPages {

// The chart of the plot, or null for a plot information without plot.
Chart* ChartOf(PlotInfo* info);
// The 2D plot of the plot information, or null (no plot, or another kind).
Plot2D* Plot2DOf(PlotInfo* info);
// 1 2D, 2 3D, 0 without chart.
int DimensionOf(PlotInfo* info);
// The number of cells of the grid (nested grids included) that hold a plot.
int PlotCount(GridLayout* grid);

// Turns the chart's redrawing off while it lives, when it was on.
class RepaintHold {
public:
  explicit RepaintHold(Chart* chart);
  ~RepaintHold();
  RepaintHold(const RepaintHold&) = delete;
  RepaintHold& operator=(const RepaintHold&) = delete;

private:
  Chart* m_chart;
  bool m_was;
};

// Redrawing of every plot off or on (Plot::SetUpdatePlot).
class ChangeUpdateManip : public PlotInfoManip {
public:
  ChangeUpdateManip(bool on, bool transfer) : m_on(on), m_transfer(transfer) {}
  void operator()(PlotInfo* info) const override;

private:
  bool m_on;
  bool m_transfer;
};

CString ItemText(const CWnd& page, unsigned id);
void SetItemText(CWnd& page, unsigned id, const char* text);
void EnableItem(CWnd& page, unsigned id, bool enable);
bool IsItemEnabled(const CWnd& page, unsigned id);
bool IsChecked(const CWnd& page, unsigned id);
void SetCheck(CWnd& page, unsigned id, int state);
CString Format(const char* format, double value);
CString Format(const char* format, int value);
// The text as a whole base-10 integer; false when anything else is in it.
bool ParseInt(const CString& text, int& value);
// A combo box of the page filled with text(0..count-1), skipping nulls.
void FillBox(CWnd& page, unsigned id, const char* (*text)(int), int count);
// Selects the entry that is text exactly; none for null or no such entry.
void SelectText(CWnd& page, unsigned id, const char* text);
// The rotation of a 2D label; 0 for a label of no 2D chart.
int RotationOf(const Chart2DLabel& label);

}  // namespace PlotPages

namespace OvPlot {

// For each (series, point), in order, the position (from 1) of the first of
// the chart's 2D labels attached to that data point, or -1; true when any
// point has one.
bool FindPointLabels(Chart& chart, const std::vector<std::pair<int, int>>& points, std::vector<int>& indexes);

}  // namespace OvPlot
