#pragma once
// The pages of a 3D plot's axis dialog: range, visibility and title of the
// axis chosen in the tree, and the chart-wide fonts of the axis numbers and
// titles (TrueType fonts or the chart's stroke fonts).
#include "plot/grid/PlotInfoManip.h"
#include "plot/pages/PlotSettingsPropertyPage.h"

class Chart;
class DummyChart;
class GridLayout;

// Visibility of every axis, the ranges too when copyRanges; titles stay.
class SetAxis3DManip : public PlotInfoManip {
public:
  SetAxis3DManip(Chart* work, bool copyRanges) : m_work(work), m_copyRanges(copyRanges) {}
  using PlotInfoManip::operator();
  // 2D plots of a mixed grid are left alone.
  void operator()(PlotInfo* info) const override;

private:
  Chart* m_work;
  bool m_copyRanges;
};

class SetAxis3DFontManip : public PlotInfoManip {
public:
  explicit SetAxis3DFontManip(Chart* work) : m_work(work) {}
  using PlotInfoManip::operator();
  void operator()(PlotInfo* info) const override;
  static void CopyFonts(Chart& work, Chart& target);

private:
  Chart* m_work;
};

class Axis3DGeneralPage : public PlotSettingsPropertyPage {
public:
  Axis3DGeneralPage(Chart* plotChart, DummyChart* work, GridLayout* grid);
  // 1 x, 2 y, 3 z.
  void SetAxis(int axis);
  int GetAxis() const { return m_axis; }
  BOOL OnInitDialog() override;
  BOOL OnApply() override;
  BOOL OnApplyToAll() override;

protected:
  void OnMin();
  void OnMax();
  void OnShow();
  void OnTitle();
  DECLARE_MESSAGE_MAP()

private:
  Chart* m_chart;
  DummyChart* m_work;
  int m_axis = 1;
  GridLayout* m_grid;
};

class Axis3DFontPage : public PlotSettingsPropertyPage {
public:
  Axis3DFontPage(Chart* plotChart, DummyChart* work, GridLayout* grid);
  BOOL OnInitDialog() override;
  BOOL OnApply() override;
  BOOL OnApplyToAll() override;

protected:
  void OnAnnotationSize();
  void OnTitleSize();
  void OnAnnotationStroke();
  void OnTitleStroke();
  void OnAnnotationFont();
  void OnTitleFont();
  void OnTrueType();
  DECLARE_MESSAGE_MAP()

private:
  void ChooseFont(int kind);
  Chart* m_chart;
  DummyChart* m_work;
  GridLayout* m_grid;
};
