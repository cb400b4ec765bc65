#pragma once
// The pages that edit chart lines with a show box, a pattern list, a width
// field and a colour picker: the series lines of a 2D plot, the lines of
// chart group 2 (limits, reference lines, ellipses) and the grid lines of
// one axis of a 3D chart. Several selected lines show what they share; an
// edit changes every selected line.
#include <memory>
#include <vector>

#include "plot/grid/PlotInfoManip.h"
#include "plot/pages/PlotSettingsPropertyPage.h"

class CColourPickerXP;
class Chart;
class ChartGroup;
class DummyChart;
class GridLayout;
class Line;

// The line controls over a selection of lines.
class SelectedLinesPage : public PlotSettingsPropertyPage {
public:
  SelectedLinesPage(UINT templateId, Chart* chart, DummyChart* work, GridLayout* grid);
  ~SelectedLinesPage() override;
  BOOL OnInitDialog() override;
  void Refresh();

protected:
  virtual std::vector<Line*> SelectedLines() const = 0;
  void DoDataExchange(CDataExchange* dx) override;
  void OnShow();
  void OnPattern();
  void OnWidth();
  LRESULT OnColour(WPARAM colour, LPARAM id);
  void EnableForVisible();
  DECLARE_MESSAGE_MAP()

  Chart* m_chart;
  DummyChart* m_work;
  GridLayout* m_grid;
  std::unique_ptr<CColourPickerXP> m_picker;
};

class SetLinesManip : public PlotInfoManip {
public:
  SetLinesManip(Chart* work, bool spline) : m_work(work), m_spline(spline) {}
  using PlotInfoManip::operator();
  void operator()(PlotInfo* info) const override;
  // Series lines 1 to count from the working chart into the target.
  static void CopyLines(Chart& work, Chart& target, bool spline, int count);

private:
  Chart* m_work;
  bool m_spline;
};

class LineStylePage : public SelectedLinesPage {
public:
  LineStylePage(Chart* liveChart, DummyChart* workingChart, bool spline, GridLayout* grid);
  void SetSelection(const std::vector<int>& styleNumbers);
  BOOL OnApply() override;
  BOOL OnApplyToAll() override;

protected:
  std::vector<Line*> SelectedLines() const override;

private:
  bool m_spline;
  std::vector<int> m_selection{1};
};

class SetLimitLineStyleManip : public PlotInfoManip {
public:
  explicit SetLimitLineStyleManip(ChartGroup& group) : m_group(group) {}
  using PlotInfoManip::operator();
  void operator()(PlotInfo* info) const override;

private:
  ChartGroup& m_group;
};

class LimitLineStylePage : public SelectedLinesPage {
public:
  LimitLineStylePage(Chart* liveChart, DummyChart* workingChart, GridLayout* grid);
  void SetSelection(const std::vector<int>& styleNumbers);
  BOOL OnApply() override;
  BOOL OnApplyToAll() override;

protected:
  std::vector<Line*> SelectedLines() const override;

private:
  std::vector<int> m_selection;
};

class SetPlot3DGridLines : public PlotInfoManip {
public:
  explicit SetPlot3DGridLines(Chart* work) : m_work(work) {}
  using PlotInfoManip::operator();
  void operator()(PlotInfo* info) const override;
  static void CopyGridLines(Chart& work, Chart& target);

private:
  Chart* m_work;
};

class Plot3DGridLinesPage : public PlotSettingsPropertyPage {
public:
  Plot3DGridLinesPage(Chart* liveChart, DummyChart* workingChart, GridLayout* grid);
  ~Plot3DGridLinesPage() override;
  // 1 x, 2 y, 3 z.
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
  std::unique_ptr<CColourPickerXP> m_picker;
};
