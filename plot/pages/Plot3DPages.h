#pragma once
// The pages of the 3D plot settings dialog that edit the chart itself: the
// look of the 3D labels (Select3DLabelPage), the view angles and cube
// scales (View3DPage) and the window and plot cube backgrounds
// (Plot3DAreaPage). Each edits the dialog's working copy; Apply copies into
// the plot's chart, Apply to All into every 3D plot of the grid.
#include <memory>

#include "plot/grid/PlotInfoManip.h"
#include "plot/pages/PlotSettingsPropertyPage.h"

class CColourPickerXP;
class Chart;
class Chart3DArea;
class Chart3DLabel;
class DummyChart;
class GridLayout;

// ---- 3D labels ----

class SetLabelsManip : public PlotInfoManip {
public:
  SetLabelsManip(const Chart3DLabel& source, bool trueType) : m_source(source), m_trueType(trueType) {}
  using PlotInfoManip::operator();
  void operator()(PlotInfo* info) const override;
  // The TrueType switch, the default 3D label and every label attached to
  // data take the source's stroke font, size and colours.
  static void Update(Chart& target, const Chart3DLabel& source, bool trueType);

private:
  const Chart3DLabel& m_source;
  bool m_trueType;
};

class Select3DLabelPage : public PlotSettingsPropertyPage {
public:
  Select3DLabelPage(Chart* liveChart, DummyChart* workingChart, GridLayout* grid);
  ~Select3DLabelPage() override;
  BOOL OnInitDialog() override;
  BOOL OnApply() override;
  BOOL OnApplyToAll() override;
  // The template whose stroke font, size and colours the page edits.
  const Chart3DLabel& GetPageLabel() const { return *m_label; }

protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnFont();
  void OnSize();
  void OnTrueType();
  LRESULT OnColour(WPARAM colour, LPARAM id);
  DECLARE_MESSAGE_MAP()

private:
  Chart* m_chart;
  DummyChart* m_work;
  GridLayout* m_grid;
  std::unique_ptr<Chart3DLabel> m_label;
  std::unique_ptr<CColourPickerXP> m_text, m_background;
};

// ---- the view ----

class SetView3DManip : public PlotInfoManip {
public:
  explicit SetView3DManip(Chart3DArea* source) : m_source(source) {}
  using PlotInfoManip::operator();
  void operator()(PlotInfo* info) const override;

private:
  Chart3DArea* m_source;
};

class View3DPage : public PlotSettingsPropertyPage {
public:
  // config: the chart over the stored plot settings, or null.
  View3DPage(Chart* liveChart, DummyChart* workingChart, Chart* config, GridLayout* grid);
  BOOL OnInitDialog() override;
  BOOL OnApply() override;
  BOOL OnApplyToAll() override;
  void UpdateControls();
  // Every enabled field holds a number; the first that does not is shown
  // with its message.
  bool Validate();
  // The scale set the page edits: false the 3D view's, true the 2D view's.
  bool IsContourSet() const;

protected:
  void DoDataExchange(CDataExchange*) override {}
  void OnViewField(UINT id);
  void OnScaleField(UINT id);
  void OnRecommended();
  void OnAsPlotSettings();
  DECLARE_MESSAGE_MAP()

private:
  Chart* m_chart;
  DummyChart* m_work;
  Chart* m_config;
  GridLayout* m_grid;
  bool m_refreshing = false;
};

// ---- the background ----

class SetPlot3DManip : public PlotInfoManip {
public:
  explicit SetPlot3DManip(Chart* work) : m_work(work) {}
  using PlotInfoManip::operator();
  void operator()(PlotInfo* info) const override;
  static void Copy(Chart& work, Chart& target);

private:
  Chart* m_work;
};

class Plot3DAreaPage : public PlotSettingsPropertyPage {
public:
  Plot3DAreaPage(Chart* liveChart, DummyChart* workingChart, GridLayout* grid);
  ~Plot3DAreaPage() override;
  BOOL OnInitDialog() override;
  BOOL OnApply() override;
  BOOL OnApplyToAll() override;

protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnBorder();
  void OnWidth();
  LRESULT OnColour(WPARAM colour, LPARAM id);
  DECLARE_MESSAGE_MAP()

private:
  Chart* m_chart;
  DummyChart* m_work;
  GridLayout* m_grid;
  std::unique_ptr<CColourPickerXP> m_window, m_cube;
};
