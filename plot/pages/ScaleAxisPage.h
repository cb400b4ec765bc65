#pragma once
// The "General" page of a 2D plot's axis dialog: bounds, increments,
// decimals, the kind of tick-mark labels, rotation, logarithmic and
// reversed scale, visibility and the plot's always-recalculate switch, for
// the x, y or second y axis. Edits go into the working chart; Apply carries
// them into the plot through SetAxisManip, Apply to All into every 2D plot
// of the grid (the bounds only when the grid is linked).
#include "platform/window/BasicControls.h"
#include "platform/window/PickerControls.h"
#include "plot/grid/PlotInfoManip.h"
#include "plot/pages/PlotSettingsPropertyPage.h"

class Axis;
class Chart;
class DummyChart;
class GridLayout;
class Plot2D;

class SetAxisManip : public PlotInfoManip {
public:
  SetAxisManip(Chart* source, bool alwaysRecalculate, bool applyScale);
  using PlotInfoManip::operator();
  // Plots of another kind than 2D are left alone.
  void operator()(PlotInfo* info) const override;
  // True when number or tick spacing came back from the plot into the source.
  bool ApplyToPlot(Plot2D* plot) const;
  // One axis into another; true when spacings were copied back into source.
  static bool CopyAxisSettings(Axis& source, Axis& target, bool withScale);

  bool m_xMinDefault = false, m_xMaxDefault = false, m_yMinDefault = false, m_yMaxDefault = false;

private:
  Chart* m_source;
  bool m_always;
  bool m_applyScale;
};

class ScaleAxisPage : public PlotSettingsPropertyPage {
public:
  ScaleAxisPage(Chart* chart, DummyChart* work, Plot2D* plot, GridLayout* grid);
  ~ScaleAxisPage() override;

  // 1 x, 2 y, 5 second y.
  void SelectAxis(int axis);
  int GetAxis() const { return m_axis; }
  bool Validate();

  BOOL OnInitDialog() override;
  BOOL OnApply() override;
  BOOL OnApplyToAll() override;

protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnMinChanged();
  void OnMaxChanged();
  void OnIncrementChanged();
  void OnTickChanged();
  void OnDecimalsChanged();
  void OnDefaultClicked();
  void OnNumberClicked();
  void OnScientificClicked();
  void OnTimeClicked();
  void OnSmallExponentClicked();
  void OnLogarithmicClicked();
  void OnReverseClicked();
  void OnShowClicked();
  void OnRotationChanged();
  void OnRecalculate();
  void OnAlwaysClicked() { Changed(); }
  void OnTimeFormat();
  DECLARE_MESSAGE_MAP()

private:
  Axis& Current() const;
  void Radios(int checked);
  void NumberOrScientific(int formatType);
  void RunManip(bool reload);

  Chart* m_chart;
  DummyChart* m_work;
  Plot2D* m_plot;
  int m_axis = 1;
  GridLayout* m_grid;
  bool m_xMinDefault = false, m_xMaxDefault = false, m_yMinDefault = false, m_yMaxDefault = false;
  CButton m_always;
  CSpinButtonCtrl m_spin;
};
