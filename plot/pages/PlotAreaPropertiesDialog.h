#pragma once
// "Format Plot Area": everything of a 2D plot that is not an axis or a
// title. Its tree holds the series (renamable in place), the series groups
// and the limit lines; each branch has its sheet of pages over the working
// copy of the plot's chart. Apply writes the changed sheets, the series
// names and the series fonts into the live chart.
#include <map>
#include <memory>
#include <vector>

#include "plot/pages/FontPage.h"
#include "plot/pages/PropertiesDialog.h"

class AlarmZonesStylePage;
class BubbleSettingsPage;
class BarStylePage;
class BoxWhiskerStylePage;
class Chart;
class EllipsePage;
class ErrorBarStylePage;
class DataLabelsPage;
class DummyChart;
class GridLayout;
class LimitLineStylePage;
class LegendFontHelper;
class LabelPage;
class LegendPage;
class LineStylePage;
class LocationPage;
class MarkedPointsPage;
class MarkingColumnStylePage;
class MarkingStylePage;
class PointStyleBarPage;
class PlotAreaMarginPage;
class PlotAreaPage;
class Plot2D;
class Plot2DImp;
class PointStyleSymbolPage;
class SymbolStylePage;

// Switches an embedding program may set before it opens the dialog.
class PlotAreaPropertiesDialogSettings {
public:
  static bool ShouldDisplaySeries() { return s_series; }
  static void ShouldDisplaySeries(bool show) { s_series = show; }
  static bool ShouldDisplaySeriesGroups() { return s_groups; }
  static void ShouldDisplaySeriesGroups(bool show) { s_groups = show; }

private:
  static inline bool s_series = true;
  static inline bool s_groups = true;
};

class PlotAreaPropertiesDialog;

// Renaming series in the tree: the names go into the working copy and reach
// the live chart with Apply.
class SeriesEditItem : public OvPlotTreeCtrl::EditItem {
public:
  SeriesEditItem(PlotAreaPropertiesDialog& dialog, DummyChart& work) : m_dialog(dialog), m_work(work) {}
  bool CanEdit(HTREEITEM item) override { return m_series.count(item) != 0; }
  void ItemRenamed(HTREEITEM item, const CString& text) override;
  void SelectionChanged() override;
  void AddSeries(HTREEITEM item, int series) { m_series[item] = series; }
  bool IsRenamed() const { return m_renamed; }
  void ClearRenamed() { m_renamed = false; }

private:
  PlotAreaPropertiesDialog& m_dialog;
  DummyChart& m_work;
  std::map<HTREEITEM, int> m_series;
  bool m_renamed = false;
};

class PlotAreaPropertiesDialog : public PropertiesDialog {
public:
  // Opens on the chart label of that name.
  PlotAreaPropertiesDialog(PlotInfo* info, Chart* chart, const char* labelName, GridLayout* grid);
  // Selector 2 opens on the legend, any other on the series.
  PlotAreaPropertiesDialog(PlotInfo* info, Chart* chart, int selector, GridLayout* grid, int series);
  ~PlotAreaPropertiesDialog() override;

  BOOL CanApply() override;
  BOOL CanApplyToAll() override;
  void OnSheetSelected(CWnd* sheet, const std::vector<HTREEITEM>& items) override;

  // The chart type of chart group 1 of the live chart.
  int GetChartType() const { return m_type; }
  DummyChart* GetWorkingChart() { return m_work.get(); }
  SymbolStylePage* GetSymbolPage() { return m_symbolPage.get(); }
  LineStylePage* GetLinePage() { return m_linePage.get(); }
  LimitLineStylePage* GetLimitPage() { return m_limitPage.get(); }
  DataLabelsPage* GetDataLabelsPage() { return m_dataLabelsPage.get(); }
  FontPage* GetSeriesFontPage() { return m_seriesFontPage.get(); }
  PlotSettingsPropertySheet& GetSeriesSheet() { return m_seriesSheet; }
  PlotSettingsPropertySheet& GetLimitsSheet() { return m_limitsSheet; }
  PlotSettingsPropertySheet& GetBackgroundSheet() { return m_backgroundSheet; }
  PlotSettingsPropertySheet& GetLocationSheet() { return m_locationSheet; }
  PlotAreaPage* GetPlotAreaPage() { return m_plotAreaPage.get(); }
  LocationPage* GetLocationPage() { return m_locationPage.get(); }
  PlotAreaMarginPage* GetMarginPage() { return m_marginPage.get(); }
  HTREEITEM GetBackgroundItem() const { return m_backgroundItem; }
  HTREEITEM GetLegendItem() const { return m_legendItem; }
  HTREEITEM GetAlarmZonesItem() const { return m_zonesItem; }
  HTREEITEM GetEllipsesItem() const { return m_ellipsesItem; }
  HTREEITEM GetBubbleItem() const { return m_bubbleItem; }
  BarStylePage* GetBarPage() { return m_barPage.get(); }
  BoxWhiskerStylePage* GetBoxWhiskerPage() { return m_boxPage.get(); }
  BubbleSettingsPage* GetBubblePage() { return m_bubblePage.get(); }
  EllipsePage* GetEllipsePage() { return m_ellipsePage.get(); }
  LimitLineStylePage* GetEllipseLinePage() { return m_ellipseLinePage.get(); }
  PlotSettingsPropertySheet& GetEllipsesSheet() { return m_ellipsesSheet; }
  AlarmZonesStylePage* GetAlarmZonesPage() { return m_zonesPage.get(); }
  FontPage* GetAlarmZonesFontPage() { return m_zonesFontPage.get(); }
  PlotSettingsPropertySheet& GetAlarmZonesSheet() { return m_zonesSheet; }
  PlotSettingsPropertySheet& GetLegendSheet() { return m_legendSheet; }
  LegendPage* GetLegendPage() { return m_legendPage.get(); }
  ErrorBarStylePage* GetErrorBarPage() { return m_errorBarPage.get(); }
  HTREEITEM GetErrorBarsItem() const { return m_errorBarsItem; }
  LabelPage* GetLabelPage() { return m_labelPage.get(); }
  FontPage* GetLabelFontPage() { return m_labelFontPage.get(); }
  PlotSettingsPropertySheet& GetLabelsSheet() { return m_labelsSheet; }
  HTREEITEM GetLabelsItem() const { return m_labelsItem; }
  HTREEITEM GetMarkedValuesItem() const { return m_markedItem; }
  PlotSettingsPropertySheet& GetMarkedValuesSheet() { return m_markedSheet; }
  MarkedPointsPage* GetMarkedPointsPage() { return m_markedPointsPage.get(); }
  FontPage* GetMarkedFontPage() { return m_markedFontPage.get(); }
  MarkingStylePage* GetMarkingPage() { return m_markingPage.get(); }
  MarkingColumnStylePage* GetMarkingColumnPage() { return m_markingColumnPage.get(); }
  PointStyleSymbolPage* GetPointSymbolPage() { return m_pointSymbolPage.get(); }
  PointStyleBarPage* GetPointBarPage() { return m_pointBarPage.get(); }
  // The live labels (from 1, -1 for none) of the marked points selected now.
  const std::vector<int>& GetMarkedLabelIndexes() const { return m_markedLabels; }
  // Deletes the children of "Labels" of those names, and "Labels" itself
  // once it has none left.
  void RemoveLabelItems(const std::vector<CString>& names);
  HTREEITEM GetLocationItem() const { return m_locationItem; }
  HTREEITEM GetSeriesItem() const { return m_seriesItem; }
  HTREEITEM GetSeriesGroupsItem() const { return m_groupsItem; }
  HTREEITEM GetLimitsItem() const { return m_limitsItem; }
  SeriesEditItem* GetSeriesEditItem() const { return m_editItem; }
  // The series the series pages edit now.
  const std::vector<int>& GetSelectedSeries() const { return m_selectedSeries; }
  // The group-2 styles the limit page edits now.
  const std::vector<int>& GetSelectedLimits() const { return m_selectedLimits; }

protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnApply() override;
  void OnApplyToAll() override;

private:
  void CreatePages();
  bool HasSeriesPages() const { return m_type == 1 || m_type == 7; }
  bool HasLimits() const;
  bool AnySheetModified() const;
  CString SeriesName(int series);
  void SelectSeries(const std::vector<HTREEITEM>& items, bool all);
  void SelectSeriesGroups(const std::vector<HTREEITEM>& items, bool all);
  void SelectLimits(const std::vector<HTREEITEM>& items, bool all);
  void SetSelectedSeries(const std::vector<int>& series);
  void SelectAlarmZones(const std::vector<HTREEITEM>& items, bool all);
  void ApplyZoneFonts();
  void SelectEllipses(const std::vector<HTREEITEM>& items, bool all);
  void SelectLabels(const std::vector<HTREEITEM>& items, bool all);
  void SelectMarkedValues(const std::vector<HTREEITEM>& items, bool all);
  void ApplyMarkedFonts();
  void AddMarkedValues();
  std::vector<HTREEITEM> Children(HTREEITEM parent) const;

  Chart* m_chart;
  GridLayout* m_grid;
  Plot2D* m_plot = nullptr;
  Plot2DImp* m_imp = nullptr;
  int m_type = 0;
  CString m_startLabel;
  int m_selector = 1;
  int m_startSeries = -1;
  std::unique_ptr<DummyChart> m_work;
  PlotSettingsPropertySheet m_seriesSheet{""};
  PlotSettingsPropertySheet m_limitsSheet{""};
  PlotSettingsPropertySheet m_backgroundSheet{""};
  PlotSettingsPropertySheet m_locationSheet{""};
  PlotSettingsPropertySheet m_legendSheet{""};
  PlotSettingsPropertySheet m_zonesSheet{""};
  PlotSettingsPropertySheet m_ellipsesSheet{""};
  PlotSettingsPropertySheet m_bubbleSheet{""};
  PlotSettingsPropertySheet m_labelsSheet{""};
  PlotSettingsPropertySheet m_errorBarsSheet{""};
  PlotSettingsPropertySheet m_markedSheet{""};
  std::unique_ptr<PointStyleSymbolPage> m_pointSymbolPage;
  std::unique_ptr<PointStyleBarPage> m_pointBarPage;
  std::unique_ptr<MarkedPointsPage> m_markedPointsPage;
  std::unique_ptr<FontPage> m_markedFontPage;
  std::unique_ptr<MarkingStylePage> m_markingPage;
  std::unique_ptr<MarkingColumnStylePage> m_markingColumnPage;
  std::vector<std::unique_ptr<FontPage::FontPageHelper>> m_markedFonts;
  std::vector<int> m_markedLabels;
  HTREEITEM m_markedItem = nullptr;
  std::unique_ptr<ErrorBarStylePage> m_errorBarPage;
  HTREEITEM m_errorBarsItem = nullptr;
  std::unique_ptr<LabelPage> m_labelPage;
  std::unique_ptr<FontPage> m_labelFontPage;
  std::vector<std::unique_ptr<FontPage::FontPageHelper>> m_labelFonts;
  HTREEITEM m_labelsItem = nullptr;
  std::unique_ptr<BubbleSettingsPage> m_bubblePage;
  std::unique_ptr<BarStylePage> m_barPage;
  std::unique_ptr<BoxWhiskerStylePage> m_boxPage;
  std::unique_ptr<EllipsePage> m_ellipsePage;
  std::unique_ptr<LimitLineStylePage> m_ellipseLinePage;
  std::unique_ptr<AlarmZonesStylePage> m_zonesPage;
  std::unique_ptr<FontPage> m_zonesFontPage;
  std::vector<std::unique_ptr<FontPage::FontPageHelper>> m_zoneFonts;
  std::vector<int> m_zoneFontNumbers;
  std::unique_ptr<LegendPage> m_legendPage;
  std::unique_ptr<LegendFontHelper> m_legendFont;
  std::unique_ptr<FontPage> m_legendFontPage;
  std::unique_ptr<PlotAreaPage> m_plotAreaPage;
  std::unique_ptr<LocationPage> m_locationPage;
  std::unique_ptr<PlotAreaMarginPage> m_marginPage;
  std::unique_ptr<SymbolStylePage> m_symbolPage;
  std::unique_ptr<LineStylePage> m_linePage;
  std::unique_ptr<DataLabelsPage> m_dataLabelsPage;
  std::unique_ptr<FontPage> m_seriesFontPage;
  std::vector<std::unique_ptr<FontPage::FontPageHelper>> m_seriesFonts;
  std::unique_ptr<LimitLineStylePage> m_limitPage;
  HTREEITEM m_seriesItem = nullptr, m_groupsItem = nullptr, m_limitsItem = nullptr;
  HTREEITEM m_backgroundItem = nullptr, m_legendItem = nullptr, m_zonesItem = nullptr, m_ellipsesItem = nullptr, m_bubbleItem = nullptr, m_locationItem = nullptr;
  SeriesEditItem* m_editItem = nullptr;
  std::vector<int> m_selectedSeries, m_selectedLimits;
};
