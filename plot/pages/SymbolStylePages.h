#pragma once
// The pages that edit symbols and column fills of a 2D plot: the symbols of
// whole series (SymbolStylePage, over the working chart's series styles)
// and the symbols or columns of single picked points (PointStyleSymbolPage,
// PointStyleBarPage, over one working style per point). Several selected
// series or points show what they share; an edit changes all of them.
#include <memory>
#include <utility>
#include <vector>

#include "plot/grid/PlotInfoManip.h"
#include "plot/pages/PlotSettingsPropertyPage.h"

class CColourPickerXP;
class Chart;
class ChartGroup;
class ChartLabels;
class ChartStyle;
class DummyChart;
class DummyChartStyle;
class GridLayout;
class Plot2DImp;

// The symbol controls over a list of styles.
class SymbolControlsPage : public PlotSettingsPropertyPage {
public:
  SymbolControlsPage();
  ~SymbolControlsPage() override;
  BOOL OnInitDialog() override;
  void Refresh();

protected:
  virtual std::vector<ChartStyle*> Styles() = 0;
  // Whether the size controls may be enabled at all.
  virtual bool SizeAllowed() const { return true; }
  // An edit of the size changes the page only when a size changes.
  virtual bool StrictSize() const { return false; }
  void DoDataExchange(CDataExchange* dx) override;
  void EnableForVisible();
  void OnShow();
  void OnShape();
  void OnSize();
  LRESULT OnColour(WPARAM colour, LPARAM id);
  DECLARE_MESSAGE_MAP()

  std::unique_ptr<CColourPickerXP> m_picker;
};

class SetSymbolManip : public PlotInfoManip {
public:
  SetSymbolManip(ChartGroup& work, bool recolourLabels) : m_work(work), m_recolour(recolourLabels) {}
  using PlotInfoManip::operator();
  void operator()(PlotInfo* info) const override;
  // The symbol settings of series 1 .. count from one group into another.
  static void CopySymbols(ChartGroup& from, ChartGroup& to, int count);

private:
  ChartGroup& m_work;
  bool m_recolour;
};

class SymbolStylePage : public SymbolControlsPage {
public:
  SymbolStylePage(ChartGroup& liveGroup, ChartGroup& workGroup, GridLayout* grid, Plot2DImp* imp,
                  ChartLabels& liveLabels, ChartLabels* workLabels);
  void SetSeries(const std::vector<int>& series);
  const std::vector<int>& GetSeries() const { return m_series; }
  BOOL OnInitDialog() override;
  // The picker follows the first series' symbol colour, which the data
  // labels page of the same sheet sets while labels take the symbol colour.
  BOOL OnSetActive() override;
  BOOL OnApply() override;
  BOOL OnApplyToAll() override;

protected:
  std::vector<ChartStyle*> Styles() override;
  bool SizeAllowed() const override;
  bool StrictSize() const override { return true; }

private:
  bool RecolourLabels() const;
  ChartGroup& m_live;
  ChartGroup& m_work;
  GridLayout* m_grid;
  Plot2DImp* m_imp;
  ChartLabels& m_liveLabels;
  ChartLabels* m_workLabels;
  std::vector<int> m_series{1};
};

using PickedPoints = std::vector<std::pair<int, int>>;

class PointStyleSymbolPage : public SymbolControlsPage {
public:
  PointStyleSymbolPage(Chart* chart, DummyChart* work, Plot2DImp* imp);
  ~PointStyleSymbolPage() override;
  void SetPoints(const PickedPoints& points);
  BOOL OnApply() override;
  // Point styles belong to this plot alone.
  BOOL OnApplyToAll() override { return TRUE; }

protected:
  std::vector<ChartStyle*> Styles() override;

private:
  Chart* m_chart;
  DummyChart* m_workChart;
  Plot2DImp* m_imp;
  PickedPoints m_points;
  std::vector<std::unique_ptr<DummyChartStyle>> m_styles;
};

class PointStyleBarPage : public PlotSettingsPropertyPage {
public:
  PointStyleBarPage(Chart* chart, DummyChart* work, Plot2DImp* imp);
  ~PointStyleBarPage() override;
  void SetPoints(const PickedPoints& points);
  BOOL OnInitDialog() override;
  BOOL OnApply() override;
  BOOL OnApplyToAll() override { return TRUE; }
  void Refresh();
  const std::vector<std::unique_ptr<DummyChartStyle>>& WorkingStyles() const { return m_styles; }

protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnPattern();
  LRESULT OnColour(WPARAM colour, LPARAM id);
  DECLARE_MESSAGE_MAP()

private:
  Chart* m_chart;
  DummyChart* m_workChart;
  Plot2DImp* m_imp;
  PickedPoints m_points;
  std::vector<std::unique_ptr<DummyChartStyle>> m_styles;
  std::unique_ptr<CColourPickerXP> m_picker;
};
