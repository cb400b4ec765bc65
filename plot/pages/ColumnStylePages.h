#pragma once
// The looks of the special 2D chart types: columns of a bar plot
// (BarStylePage: fill of the selected series, outlines, width and overlap)
// and the boxes of a box-and-whisker plot (BoxWhiskerStylePage: colour and
// size of the boxes and their companion marks).
#include <memory>
#include <vector>

#include "plot/grid/PlotInfoManip.h"
#include "plot/pages/PlotSettingsPropertyPage.h"

class CColourPickerXP;
class Chart;
class DummyChart;
class GridLayout;

class SetBarStyleManip : public PlotInfoManip {
public:
  explicit SetBarStyleManip(Chart* work) : m_work(work) {}
  using PlotInfoManip::operator();
  void operator()(PlotInfo* info) const override;

private:
  Chart* m_work;
};

class BarStylePage : public PlotSettingsPropertyPage {
public:
  BarStylePage(Chart* plotChart, DummyChart* work, GridLayout* grid);
  ~BarStylePage() override;
  void SetSeries(const std::vector<int>& series);
  BOOL OnInitDialog() override;
  BOOL OnApply() override;
  BOOL OnApplyToAll() override;

protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnPatternChange();
  LRESULT OnColorChange(WPARAM colour, LPARAM id);
  void OnShowOutlinesClicked();
  void OnColumnWidthChange();
  void OnOverlapChange();
  DECLARE_MESSAGE_MAP()

private:
  Chart* m_chart;
  DummyChart* m_work;
  GridLayout* m_grid;
  std::vector<int> m_series{1};
  std::unique_ptr<CColourPickerXP> m_fill, m_outline;
};

class SetBoxWhiskerManip : public PlotInfoManip {
public:
  explicit SetBoxWhiskerManip(Chart* work) : m_work(work) {}
  using PlotInfoManip::operator();
  void operator()(PlotInfo* info) const override;
  static void Copy(Chart& work, Chart& target);

private:
  Chart* m_work;
};

class BoxWhiskerStylePage : public PlotSettingsPropertyPage {
public:
  BoxWhiskerStylePage(Chart* plotChart, DummyChart* work, GridLayout* grid);
  ~BoxWhiskerStylePage() override;
  BOOL OnInitDialog() override;
  BOOL OnApply() override;
  BOOL OnApplyToAll() override;

protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnSizeChange();
  LRESULT OnColorChange(WPARAM colour, LPARAM id);
  DECLARE_MESSAGE_MAP()

private:
  Chart* m_chart;
  DummyChart* m_work;
  GridLayout* m_grid;
  std::unique_ptr<CColourPickerXP> m_colour;
};
