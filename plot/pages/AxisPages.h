#pragma once
// The smaller pages of a 2D plot's axis dialog: the axis title, the grid
// lines and the aspect ratio between the axes. Each edits the working
// chart; Apply copies into the plot's chart, Apply to All into every 2D
// plot of the grid through its command.
#include "plot/grid/PlotInfoManip.h"
#include "plot/pages/PlotSettingsPropertyPage.h"

class Axis;
class CColourPickerXP;
class Line;
class Chart;
class DummyChart;
class GridLayout;

// Title visibility and rotation of axes 1, 2 and 5 (each plot keeps its text).
class SetTitleManip : public PlotInfoManip {
public:
  explicit SetTitleManip(Chart* source) : m_source(source) {}
  using PlotInfoManip::operator();
  void operator()(PlotInfo* info) const override;

private:
  Chart* m_source;
};

class TitlesPage : public PlotSettingsPropertyPage {
public:
  TitlesPage(Chart* chart, DummyChart* work, GridLayout* grid);
  void SelectAxis(int axis);
  BOOL OnInitDialog() override;
  BOOL OnApply() override;
  BOOL OnApplyToAll() override;
  // Visibility, text and rotation, in that order.
  static void CopyTitle(const Axis& source, Axis& target);

protected:
  void OnShow();
  void OnText();
  void OnRotation();
  DECLARE_MESSAGE_MAP()

private:
  Axis& Current() const;
  Chart* m_chart;
  DummyChart* m_work;
  int m_axis = 1;
  GridLayout* m_grid;
};

// The grid lines of the x and y axes, laid on the tick marks.
class SetGridLineManip : public PlotInfoManip {
public:
  explicit SetGridLineManip(Chart* source) : m_source(source) {}
  using PlotInfoManip::operator();
  void operator()(PlotInfo* info) const override;
  static void CopyGridLines(Chart& source, Chart& target, int axis);

private:
  Chart* m_source;
};

class GridLinesPage : public PlotSettingsPropertyPage {
public:
  GridLinesPage(Chart* chart, DummyChart* work, GridLayout* grid, int unused = 0);
  ~GridLinesPage() override;
  void SetAxis(int axis);
  BOOL OnInitDialog() override;
  BOOL OnApply() override;
  BOOL OnApplyToAll() override;

protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnShow();
  void OnPattern();
  void OnWidth();
  LRESULT OnColour(WPARAM colour, LPARAM id);
  DECLARE_MESSAGE_MAP()

private:
  Line& Current() const;
  bool CheckWidth();
  Chart* m_chart;
  DummyChart* m_work;
  GridLayout* m_grid;
  int m_axis = 1;
  CColourPickerXP* m_picker;
};

class CopyAxisProportionsManip : public PlotInfoManip {
public:
  explicit CopyAxisProportionsManip(double ratio) : m_ratio(ratio) {}
  using PlotInfoManip::operator();
  void operator()(PlotInfo* info) const override;

private:
  double m_ratio;
};

class AxisAspectRatioPage : public PlotSettingsPropertyPage {
public:
  AxisAspectRatioPage(Chart* chart, DummyChart* work, GridLayout* grid);
  BOOL OnInitDialog() override;
  BOOL OnApply() override;
  BOOL OnApplyToAll() override;
  void OnRatioSelChange();
  void OnRatioEditChange();

protected:
  DECLARE_MESSAGE_MAP()

private:
  void KeepCurrentInList();
  Chart* m_chart;
  DummyChart* m_work;
  GridLayout* m_grid;
};
