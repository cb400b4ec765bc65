/*
 * Builds and runs the tabbed plot area dialog: a tree of branches on one side, a sheet of style
 * pages for each branch, and the code that writes edits back to one chart or to a whole grid of
 * plots. CreatePages runs in the constructors, takes a working copy of the chart and makes just
 * the pages this plot can use. OnInitDialog then turns the pages that exist into tree branches and
 * sheets, so a null page or tree item means that part is absent. Selecting tree items goes through
 * OnSheetSelected, which turns them into series, limit, zone, ellipse, label or marking numbers
 * for the pages. OnApply and OnApplyToAll finally carry the edits to the live chart or to the
 * grid.
 */
#include "plot/pages/PlotAreaPropertiesDialog.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <set>

#include "plot/chart/ChartModel.h"
#include "plot/pages/AlarmZonesStylePage.h"
#include "plot/chart/ChartUtilities.h"
#include "plot/chart/DummyChart.h"
#include "plot/grid/GridLayout.h"
#include "plot/info/PlotInfo.h"
#include "plot/pages/BubbleSettingsPage.h"
#include "plot/pages/ColumnStylePages.h"
#include "plot/pages/DataLabelsPage.h"
#include "plot/pages/EllipsePage.h"
#include "plot/pages/ErrorBarStylePage.h"
#include "plot/pages/LabelPage.h"
#include "plot/pages/LegendPage.h"
#include "plot/pages/LineStylePages.h"
#include "plot/pages/MarkedPointsPage.h"
#include "plot/pages/MarkingStylePages.h"
#include "plot/pages/PageCommands.h"
#include "plot/pages/PlotAreaPages.h"
#include "plot/pages/PlotAreaPageTemplates.h"
#include "plot/pages/SymbolStylePages.h"
#include "plot/plots/Plot2D.h"
#include "plot/plots/Plot2DImp.h"
#include "utilities/strings/LanguageString.h"

using namespace PlotPages;

namespace {

CString Text(unsigned id) { return LanguageString::Get(id); }

// Set 3, point 1 gives "l3,1". EnsureTemplates finds point labels by this name, so the format must
// stay the one the labels were created with.
CString PointLabelName(int set, int point) {
  CString name;
  name.Format("l%d,%d", set, point);
  return name;
}

// The data set of a data-point label ("l<set>,<point>" on its point), or 0.
int DataSetOf(const BaseChartLabel& label) {
  // Labels that do not belong to a data point yield 0. Data sets count from 1, so the callers drop
  // 0 with the same range test that guards their font lists.
  if (!ChartUtilities::IsYLabel()(label)) return 0;
  int set = 0, point = 0;
  label.GetAttachDataIndex(&set, &point);
  return set;
}

using FontList = std::vector<std::unique_ptr<FontPage::FontPageHelper>>;

// Each series shows the font of the first of its point labels met.
class GetSeriesFontFunctor : public ChartLabelFunctor {
public:
  // The done flags are sized from the list here, so the list must already hold its fonts when the
  // functor is built.
  explicit GetSeriesFontFunctor(FontList& fonts) : m_fonts(fonts), m_done(fonts.size(), false) {}
  void operator()(BaseChartLabel& label) override {
    const int set = DataSetOf(label);
    // Sets count from 1 and the list from 0: with three fonts, sets 1 to 3 use entries 0 to 2 and
    // set 4 is passed over. Once a series is marked done, its later labels no longer change the
    // font shown.
    if (set < 1 || set > static_cast<int>(m_fonts.size()) || m_done[set - 1]) return;
    LOGFONT font;
    label.GetFont().GetLogFont(&font);
    m_fonts[set - 1]->SetLogFont(font);
    m_done[set - 1] = true;
  }

private:
  FontList& m_fonts;
  std::vector<bool> m_done;
};

// The way back from GetSeriesFontFunctor: every point label takes the font held for its series.
// Labels that are not point labels, and sets beyond the list, keep the font they have. The list is
// held by reference and must outlive the functor.
class SetSeriesFontFunctor : public ChartLabelFunctor {
public:
  explicit SetSeriesFontFunctor(const FontList& fonts) : m_fonts(fonts) {}
  void operator()(BaseChartLabel& label) override {
    const int set = DataSetOf(label);
    if (set < 1 || set > static_cast<int>(m_fonts.size())) return;
    LOGFONT font;
    m_fonts[set - 1]->GetLogFont(font);
    label.GetFont().SetLogFont(font);
  }

private:
  const FontList& m_fonts;
};

// Carries the series fonts to the plots of a grid, matched by series number: entry 1 of the list
// goes to set 2 in each plot. A plot with fewer series simply leaves the surplus fonts unused.
class SetSeriesFontManip : public PlotInfoManip {
public:
  explicit SetSeriesFontManip(const FontList& fonts) : m_fonts(fonts) {}
  using PlotInfoManip::operator();
  void operator()(PlotInfo* info) const override {
    Chart* chart = ChartOf(info);
    // Plots without a chart, and charts whose dimension is not 1, are left untouched, as a grid
    // may hold several kinds of plot.
    if (chart == nullptr || chart->GetDimension() != 1) return;
    RepaintHold hold(chart);
    SetSeriesFontFunctor set(m_fonts);
    chart->GetChartLabels().ForEach(set);
  }

private:
  const FontList& m_fonts;
};

// One child of "Labels" per free label; the plot's information label is the
// plot window's, not the user's.
class AddToLabelTree : public ChartLabelFunctor {
public:
  AddToLabelTree(OvPlotTreeCtrl& tree, HTREEITEM parent) : m_tree(tree), m_parent(parent) {}
  void operator()(BaseChartLabel& label) override {
    if (ChartUtilities::IsYLabel()(label) || label.GetName() == "DataInfo") return;
    m_tree.InsertItem(label.GetName(), m_parent);
  }

private:
  OvPlotTreeCtrl& m_tree;
  HTREEITEM m_parent;
};

// A label or zone added only to become the chart's template: it goes again
// however the work in between ends.
class RemoveLabelOnExit {
public:
  // Keeps a reference and a bare pointer, so both the label collection and the name must outlive
  // the guard. The callers pass static strings for that reason.
  RemoveLabelOnExit(ChartLabels& labels, const char* name) : m_labels(labels), m_name(name) {}
  ~RemoveLabelOnExit() { m_labels.RemoveLabel(m_name); }

private:
  ChartLabels& m_labels;
  const char* m_name;
};

class RemoveZoneOnExit {
public:
  RemoveZoneOnExit(AlarmZones& zones, const char* name) : m_zones(zones), m_name(name) {}
  ~RemoveZoneOnExit() { m_zones.RemoveZone(m_name); }

private:
  AlarmZones& m_zones;
  const char* m_name;
};

// The label and alarm-zone pages edit the chart's templates: make sure it
// has them, taken from an existing point label or zone where there is one.
void EnsureTemplates(Chart& chart, int seriesCount) {
  // Has to run before the working copy is taken, so that the copy is made from a chart that
  // already has both templates. A chart that has them already is not changed.
  ChartLabels& labels = chart.GetChartLabels();
  if (!labels.HasDefaultLabel()) {
    bool found = false;
    if (labels.GetNumLabels() > 0) {
      // Looks at the first point of each series only, trying "l1,1", then "l2,1" and so on; the
      // first label found becomes the template. If none of these exists, a temporary label serves
      // instead, even when the chart has other labels.
      for (int i = 1; i <= seriesCount && !found; ++i) {
        Chart2DLabel label;
        if (labels.FindLabel(PointLabelName(i, 1), &label) > 0) {
          labels.SetDefaultLabel(label);
          found = true;
        }
      }
    }
    if (!found) {
      // Locals are destroyed in reverse order, so the temporary label is removed while the hold is
      // still in force. Declaring the hold after the guard would end it before the removal.
      RepaintHold hold(&chart);
      static constexpr const char* kName = "mysillylabel";
      // Built before the label is added, so the removal also happens if adding it or making it the
      // template throws.
      RemoveLabelOnExit remove(labels, kName);
      Chart2DLabel label = labels.AddLabel(kName, false);
      labels.SetDefaultLabel(label);
    }
  }
  AlarmZones& zones = chart.GetChart2DArea().GetAlarmZones();
  if (!zones.HasDefaultZone()) {
    // Zones count from 1, so the first existing zone lends its look; only a chart with no zones
    // needs a temporary one.
    if (zones.GetNumZones() > 0) {
      zones.SetDefaultZone(zones.GetZone(1));
    } else {
      static constexpr const char* kName = "mysillyalarmzone";
      RemoveZoneOnExit remove(zones, kName);
      zones.SetDefaultZone(zones.AddZone(kName, false));
    }
  }
}

}  // namespace

// ---- SeriesEditItem ----

void SeriesEditItem::ItemRenamed(HTREEITEM item, const CString& text) {
  // Only items registered as series can rename anything; text edits on other tree items are
  // ignored here. The new name goes to the working copy, and OnApply copies it to the live chart
  // later.
  auto it = m_series.find(item);
  if (it == m_series.end()) return;
  // Names are addressed by series number, so the list is padded first: renaming series 3 when only
  // one name exists adds two empty names and then sets the third.
  Labels& names = m_work.GetChartGroup(1).GetSeriesLabels();
  // The working copy may know fewer names than series.
  while (names.GetNumLabels() < it->second) names.AddLabel("");
  // An edit that ends with the stored text does not set the renamed flag, so it does not by itself
  // give CanApply a reason to say yes.
  if (names.GetLabel(it->second) == text) return;
  names.SetLabel(it->second, text);
  m_renamed = true;
}

void SeriesEditItem::SelectionChanged() { m_dialog.ShowSelectedSheet(); }

// ---- PlotAreaPropertiesDialog ----

PlotAreaPropertiesDialog::PlotAreaPropertiesDialog(PlotInfo* info, Chart* chart, const char* labelName,
                                                   GridLayout* grid)
    : PropertiesDialog(info, nullptr), m_chart(chart), m_grid(grid), m_startLabel(labelName ? labelName : ""),
      m_selector(0) {
  // The pages are made before any window exists. OnInitDialog relies on them being there and only
  // hangs them into the tree.
  CreatePages();
  GetTree().EnableMultiSelect(true);
}

// The selector decides where the dialog opens: 2 opens on the legend and 9 on the given series,
// while other values ignore the series number. No label name is set here, so OnInitDialog does not
// look for a start label.
PlotAreaPropertiesDialog::PlotAreaPropertiesDialog(PlotInfo* info, Chart* chart, int selector, GridLayout* grid,
                                                   int series)
    : PropertiesDialog(info, nullptr), m_chart(chart), m_grid(grid), m_selector(selector), m_startSeries(series) {
  CreatePages();
  GetTree().EnableMultiSelect(true);
}

// Defined in this file because deleting the pages through their unique_ptr members needs the
// complete page classes, which are included above.
PlotAreaPropertiesDialog::~PlotAreaPropertiesDialog() = default;

void PlotAreaPropertiesDialog::CreatePages() {
  OvRegisterPlotAreaPageTemplates();
  m_plot = Plot2DOf(m_info);
  m_imp = m_plot ? m_plot->GetImp2D() : nullptr;
  // Without a chart or a 2D plot behind it, the dialog gets no pages and no working copy. The
  // later methods test those pointers, so the dialog then opens with an empty tree rather than
  // failing.
  if (m_chart == nullptr || m_imp == nullptr) return;
  const int series = m_imp->GetNSeries();
  EnsureTemplates(*m_chart, series);
  m_work = std::make_unique<DummyChart>();
  m_work->CopyFrom(*m_chart, false);
  m_type = m_chart->GetChartGroup(1).GetChartType();
  if (series > 0 && HasSeriesPages()) {
    // One font per series, the template label's until a point label says otherwise.
    LOGFONT font;
    // The template label is certain to exist here only because EnsureTemplates has run above.
    m_chart->GetChartLabels().GetDefaultLabel().GetFont().GetLogFont(&font);
    for (int i = 0; i < series; ++i) {
      m_seriesFonts.push_back(std::make_unique<FontPage::FontPageHelper>());
      m_seriesFonts.back()->SetLogFont(font);
    }
    // The list is filled first, as the functor takes its size on construction. Series with at
    // least one point label now swap the template's font for that label's.
    GetSeriesFontFunctor get(m_seriesFonts);
    m_chart->GetChartLabels().ForEach(get);
    m_seriesFontPage = std::make_unique<FontPage>();
    m_symbolPage = std::make_unique<SymbolStylePage>(m_chart->GetChartGroup(1), m_work->GetChartGroup(1), m_grid,
                                                     m_imp, m_chart->GetChartLabels(), &m_work->GetChartLabels());
    m_linePage = std::make_unique<LineStylePage>(m_chart, m_work.get(), m_imp->IsSpline(), m_grid);
    m_dataLabelsPage = std::make_unique<DataLabelsPage>(m_chart, m_work.get(), m_grid);
  }
  // The markings' looks are edited on copies of the plot's records.
  std::vector<Plot2DImp::MarkingStyle> markings;
  for (int g = 0; g < m_imp->NumMarkingStyles(); ++g) markings.push_back(m_imp->GetMarkingStyle(g));
  if (series > 0 && HasSeriesPages()) {
    m_pointSymbolPage = std::make_unique<PointStyleSymbolPage>(m_chart, m_work.get(), m_imp);
    m_markingPage = std::make_unique<MarkingStylePage>(markings, m_imp);
  }
  // Pages that suit just one chart type are made for that type alone. OnInitDialog,
  // AddMarkedValues and the selection methods test the pointers instead of the type, so an unmade
  // page must stay null.
  if (series > 0 && m_type == 2) {
    m_barPage = std::make_unique<BarStylePage>(m_chart, m_work.get(), m_grid);
    m_pointBarPage = std::make_unique<PointStyleBarPage>(m_chart, m_work.get(), m_imp);
    m_markingColumnPage = std::make_unique<MarkingColumnStylePage>(markings, m_imp);
  }
  if (series > 0 && m_type == 4) m_boxPage = std::make_unique<BoxWhiskerStylePage>(m_chart, m_work.get(), m_grid);
  if (series > 0 && m_type == 7)
    m_bubblePage = std::make_unique<BubbleSettingsPage>(&m_chart->GetChart2DArea(), &m_work->GetChart2DArea());
  if (m_imp->HasEllipses()) {
    // The same page class as for the limits, but an instance of its own, so ellipses and limits
    // each keep their own selection and edits.
    m_ellipseLinePage = std::make_unique<LimitLineStylePage>(m_chart, m_work.get(), m_grid);
    m_ellipsePage = std::make_unique<EllipsePage>(m_imp);
  }
  if (HasLimits()) m_limitPage = std::make_unique<LimitLineStylePage>(m_chart, m_work.get(), m_grid);
  m_legendPage = std::make_unique<LegendPage>(m_chart, m_work.get(), m_info, m_grid);
  m_legendFont = std::make_unique<LegendFontHelper>(m_chart, m_grid);
  LOGFONT legendFont;
  m_chart->GetLegend().GetFont().GetLogFont(&legendFont);
  // The helper starts from the live legend's font, so the page opens showing what the chart has
  // now.
  m_legendFont->SetLogFont(legendFont);
  m_legendFontPage = std::make_unique<FontPage>();
  // The page gets a bare pointer; the dialog owns the helper and must keep it as long as the page
  // can use it. The series, zone, label and marking fonts are handed over in the same way.
  m_legendFontPage->SetHelper(m_legendFont.get());
  m_plotAreaPage = std::make_unique<PlotAreaPage>(m_chart, m_work.get(), m_grid);
  m_zonesPage = std::make_unique<AlarmZonesStylePage>(m_chart, m_work.get());
  m_zonesFontPage = std::make_unique<FontPage>();
  m_labelPage = std::make_unique<LabelPage>(m_chart, m_work.get(), m_imp, this);
  if (m_imp->HasErrorBars()) m_errorBarPage = std::make_unique<ErrorBarStylePage>(m_chart, m_work.get(), m_grid);
  m_labelFontPage = std::make_unique<FontPage>();
  m_markedPointsPage = std::make_unique<MarkedPointsPage>(m_chart, m_work.get());
  m_markedFontPage = std::make_unique<FontPage>();
  m_locationPage = std::make_unique<LocationPage>(m_chart, m_work.get(), m_grid);
  m_marginPage = std::make_unique<PlotAreaMarginPage>(m_chart, m_work.get(), m_grid);
}

bool PlotAreaPropertiesDialog::HasLimits() const {
  // True if at least one limit or helper line exists. The tests must match the ones that fill the
  // "Limits" branch in OnInitDialog, or the branch would appear without children or lines would
  // have no entry. The divider and drop line lists begin with a placeholder, so a size of 1 means
  // there are none and 2 means one real set.
  if (m_imp == nullptr) return false;
  return m_imp->NumXLimits() > 0 || m_imp->NumYLimits() > 0 || m_imp->GetZeroLineSeries(1) > 0 ||
         m_imp->GetZeroLineSeries(2) > 0 || m_imp->ClusterDividerSets().size() >= 2 ||
         m_imp->DropLineSets().size() >= 2 || m_imp->GetRegressionLineSet() != 0;
}

void PlotAreaPropertiesDialog::AddMarkedValues() {
  // Emptied markings keep their numbers: the count of markings is not the
  // highest number, the styles are one per number.
  if (m_imp == nullptr || m_imp->NumberOfMarkings() <= 0 || m_markedPointsPage == nullptr) return;
  const int groups = m_imp->NumMarkingStyles();
  OvPlotTreeCtrl& tree = GetTree();
  // Adds the pages that exist, in tab order. Which ones are null depends on the chart type and on
  // whether there are series.
  for (PlotSettingsPropertyPage* page :
       std::initializer_list<PlotSettingsPropertyPage*>{m_pointSymbolPage.get(), m_pointBarPage.get(),
                                                        m_markedPointsPage.get(), m_markedFontPage.get(),
                                                        m_markingPage.get(), m_markingColumnPage.get()})
    if (page) m_markedSheet.AddPage(page);
  m_markedItem = tree.InsertItem("Marked Values");
  for (int g = 0; g < groups; ++g) {
    if (!m_imp->HasMarkedPoints(g)) continue;
    CString text;
    text.Format("Marking %d", g + 1);
    // The item keeps the marking's own number, because its place in the tree can differ. If
    // markings 0 and 2 have points and 1 is empty, the children are "Marking 1" and "Marking 3"
    // with data 0 and 2. SelectMarkedValues reads the number back from there.
    tree.SetItemData(tree.InsertItem(text, m_markedItem), static_cast<DWORD_PTR>(g));
  }
  // Expanded only after the children are in, since a tree control does not expand an item that has
  // none. The other branches follow the same order.
  tree.Expand(m_markedItem, TVE_EXPAND);
  AddSheet(&m_markedSheet, m_markedItem, false);
}

// Takes the live chart's name for the series, counted from 1. A name list shorter than the series
// count and an empty name both lead to the numbered fallback, so each tree item has a text.
CString PlotAreaPropertiesDialog::SeriesName(int series) {
  Labels& names = m_chart->GetChartGroup(1).GetSeriesLabels();
  if (series <= names.GetNumLabels()) {
    CString name = names.GetLabel(series);
    if (!name.IsEmpty()) return name;
  }
  CString name;
  name.Format(Text(12414), series);
  return name;
}

// Returns a snapshot in tree order. Callers depend on both: RemoveLabelItems deletes items while
// walking the result, and the series, zone and ellipse selections turn a child's position into its
// number. The cast is there because GetTree is not const.
std::vector<HTREEITEM> PlotAreaPropertiesDialog::Children(HTREEITEM parent) const {
  std::vector<HTREEITEM> children;
  OvPlotTreeCtrl& tree = const_cast<PlotAreaPropertiesDialog*>(this)->GetTree();
  for (HTREEITEM child = tree.GetChildItem(parent); child != nullptr; child = tree.GetNextSiblingItem(child))
    children.push_back(child);
  return children;
}

BOOL PlotAreaPropertiesDialog::OnInitDialog() {
  PropertiesDialog::OnInitDialog();
  // Applying to all makes sense only with at least two plots in the grid.
  if (m_grid == nullptr || PlotCount(m_grid) <= 1) HideApplyToAll();
  if (m_info && m_info->GetSavePlotSettingsOnApply()) HideSaveSettings();
  OvPlotTreeCtrl& tree = GetTree();
  const int series = m_imp ? m_imp->GetNSeries() : 0;
  AddMarkedValues();
  if (m_work && series > 0 && (m_type == 1 || m_type == 2 || m_type == 7)) {
    if (PlotAreaPropertiesDialogSettings::ShouldDisplaySeries()) m_seriesItem = tree.InsertItem(Text(12413));
    m_editItem = new SeriesEditItem(*this, *m_work);
    // A set gives each group one tree item however many series share it, in sorted order: series
    // in groups B, A, B produce the items A and B.
    std::set<CString> groups;
    for (int i = 1; i <= series; ++i) {
      // Series go in by ascending number with none left out, so child k is series k + 1, counting
      // children from 0. SelectSeries depends on this; an extra or missing item would shift the
      // numbers.
      if (m_seriesItem) m_editItem->AddSeries(tree.InsertItem(SeriesName(i), m_seriesItem), i);
      const CString group = m_imp->GetSeriesNameAt(i);
      if (!group.IsEmpty()) groups.insert(group);
    }
    tree.SetEditItem(m_editItem);
    if (m_seriesItem) tree.Expand(m_seriesItem, TVE_EXPAND);
    if (!groups.empty() && PlotAreaPropertiesDialogSettings::ShouldDisplaySeriesGroups()) {
      m_groupsItem = tree.InsertItem(Text(12412));
      for (const CString& group : groups) tree.InsertItem(group, m_groupsItem);
      tree.Expand(m_groupsItem, TVE_EXPAND);
    }
    if (HasSeriesPages()) {
      // The page of what series 1 shows first.
      const bool symbols = m_chart->GetChartGroup(1).GetChartStyle(1).IsSymbolVisible();
      if (symbols) {
        m_seriesSheet.AddPage(m_symbolPage.get());
        m_seriesSheet.AddPage(m_linePage.get());
      } else {
        m_seriesSheet.AddPage(m_linePage.get());
        m_seriesSheet.AddPage(m_symbolPage.get());
      }
      m_seriesSheet.AddPage(m_dataLabelsPage.get());
      m_seriesSheet.AddPage(m_seriesFontPage.get());
      // One sheet serves both branches. Whether single series or groups are picked, the same pages
      // show the resulting set of series.
      if (m_seriesItem) AddSheet(&m_seriesSheet, m_seriesItem, false);
      if (m_groupsItem) AddSheet(&m_seriesSheet, m_groupsItem, false);
    } else if (m_barPage) {
      m_seriesSheet.AddPage(m_barPage.get());
      if (m_seriesItem) AddSheet(&m_seriesSheet, m_seriesItem, true);
      if (m_groupsItem) AddSheet(&m_seriesSheet, m_groupsItem, true);
    }
  } else if (m_work && series > 0 && m_type == 4 && m_boxPage) {
    m_seriesItem = tree.InsertItem(Text(12413));
    // This chart type gets a single child instead of one per series. Its position makes
    // SelectSeries read it as series 1.
    tree.InsertItem(Text(12397), m_seriesItem);
    tree.Expand(m_seriesItem, TVE_EXPAND);
    m_seriesSheet.AddPage(m_boxPage.get());
    AddSheet(&m_seriesSheet, m_seriesItem, true);
  }
  if (m_plotAreaPage) {
    m_backgroundItem = tree.InsertItem(Text(12415));
    m_backgroundSheet.AddPage(m_plotAreaPage.get());
    AddSheet(&m_backgroundSheet, m_backgroundItem, true);
    m_legendItem = tree.InsertItem(Text(12416));
    m_legendSheet.AddPage(m_legendPage.get());
    m_legendSheet.AddPage(m_legendFontPage.get());
    AddSheet(&m_legendSheet, m_legendItem, false);
  }
  if (m_bubblePage) {
    m_bubbleItem = tree.InsertItem("Bubble");
    m_bubbleSheet.AddPage(m_bubblePage.get());
    AddSheet(&m_bubbleSheet, m_bubbleItem, false);
  }
  if (m_errorBarPage) {
    m_errorBarsItem = tree.InsertItem(Text(12398));
    m_errorBarsSheet.AddPage(m_errorBarPage.get());
    AddSheet(&m_errorBarsSheet, m_errorBarsItem, true);
  }
  if (m_ellipsePage) {
    m_ellipsesItem = tree.InsertItem("Ellipses");
    // Ellipses count from 1 and are listed without gaps; SelectEllipses uses the position plus 1
    // as the ellipse number.
    for (int i = 1; i <= m_imp->NumEllipses(); ++i) {
      CString name;
      name.Format("Ellipse %d", i);
      tree.InsertItem(name, m_ellipsesItem);
    }
    m_ellipsesSheet.AddPage(m_ellipsePage.get());
    m_ellipsesSheet.AddPage(m_ellipseLinePage.get());
    AddSheet(&m_ellipsesSheet, m_ellipsesItem, false);
    tree.Expand(m_ellipsesItem, TVE_EXPAND);
  }
  if (m_limitPage) {
    m_limitsItem = tree.InsertItem("Limits");
    // SelectLimits recognises these entries by comparing the item text with the same string ids,
    // so an id changed here must be changed there as well. Items with other texts are taken as
    // limit names.
    if (m_imp->GetZeroLineSeries(1) > 0 || m_imp->GetZeroLineSeries(2) > 0) tree.InsertItem(Text(12401), m_limitsItem);
    if (m_imp->ClusterDividerSets().size() >= 2) tree.InsertItem(Text(12402), m_limitsItem);
    if (m_imp->DropLineSets().size() >= 2) tree.InsertItem(Text(12403), m_limitsItem);
    if (m_imp->GetRegressionLineSet() != 0) tree.InsertItem(Text(12404), m_limitsItem);
    for (int i = 1; i <= m_imp->NumXLimits(); ++i) tree.InsertItem(m_imp->GetXLimitName(i), m_limitsItem);
    for (int i = 1; i <= m_imp->NumYLimits(); ++i) tree.InsertItem(m_imp->GetYLimitName(i), m_limitsItem);
    m_limitsSheet.AddPage(m_limitPage.get());
    AddSheet(&m_limitsSheet, m_limitsItem, true);
    tree.Expand(m_limitsItem, TVE_EXPAND);
  }
  if (m_zonesPage) {
    m_zonesItem = tree.InsertItem(Text(12405));
    // The template zone must be the first child: position 0 stands for the template and position i
    // for zone i, so zone 2 is the third child.
    tree.InsertItem(Text(12406), m_zonesItem);
    AlarmZones& zones = m_chart->GetChart2DArea().GetAlarmZones();
    for (int i = 1; i <= zones.GetNumZones(); ++i) {
      CString name = zones.GetZone(i).GetName();
      if (name.IsEmpty()) name.Format(Text(12407), i);
      tree.InsertItem(name, m_zonesItem);
    }
    m_zonesSheet.AddPage(m_zonesPage.get());
    m_zonesSheet.AddPage(m_zonesFontPage.get());
    AddSheet(&m_zonesSheet, m_zonesItem, false);
    tree.Expand(m_zonesItem, TVE_EXPAND);
  }
  if (m_locationPage) {
    m_locationItem = tree.InsertItem(Text(12675));
    m_locationSheet.AddPage(m_locationPage.get());
    m_locationSheet.AddPage(m_marginPage.get());
    AddSheet(&m_locationSheet, m_locationItem, false);
  }
  if (m_labelPage) {
    m_labelsItem = tree.InsertItem(Text(12634));
    AddToLabelTree add(tree, m_labelsItem);
    m_chart->GetChartLabels().ForEach(add);
    // The functor may have left out every label. The empty branch is then removed and its handle
    // cleared, because later code takes a non-null handle to mean that the branch exists.
    if (tree.GetChildItem(m_labelsItem) != nullptr) {
      m_labelsSheet.AddPage(m_labelPage.get());
      m_labelsSheet.AddPage(m_labelFontPage.get());
      AddSheet(&m_labelsSheet, m_labelsItem, false);
      tree.Expand(m_labelsItem, TVE_EXPAND);
    } else {
      tree.DeleteItem(m_labelsItem);
      m_labelsItem = nullptr;
    }
  }
  LayoutSheets();
  SetWindowText(Text(12396));
  // The plot views pass the picked series with selector 1; only selector 9
  // asks for a series of its own.
  const int start = m_selector == 9 ? std::max(1, m_startSeries) : 1;
  HTREEITEM first = nullptr;
  if (m_seriesItem) {
    const std::vector<HTREEITEM> children = Children(m_seriesItem);
    // A start series beyond the listed ones leaves the choice open, and the first group is tried
    // next.
    if (start <= static_cast<int>(children.size())) first = children[static_cast<size_t>(start - 1)];
  }
  if (first == nullptr && m_groupsItem) first = tree.GetChildItem(m_groupsItem);
  // The marked values come first wherever they are.
  if (m_markedItem) first = m_markedItem;
  // Other chart types open on the background.
  if (m_type != 1 && m_type != 2 && m_type != 4) first = m_backgroundItem;
  // From here on each choice overrides the earlier ones, so the order of these tests is their
  // priority: a start label beats the legend, and the legend beats the marked values, the series
  // and the background.
  if (m_selector == 2 && m_legendItem) first = m_legendItem;
  if (!m_startLabel.IsEmpty() && m_labelsItem) {
    // If no child bears the wanted name, the whole label branch stays selected.
    first = m_labelsItem;
    for (HTREEITEM child : Children(m_labelsItem))
      if (tree.GetItemText(child) == m_startLabel) {
        first = child;
        break;
      }
  }
  if (first) SelectItem(first);
  return TRUE;
}

void PlotAreaPropertiesDialog::OnSheetSelected(CWnd*, const std::vector<HTREEITEM>& items) {
  if (items.empty()) return;
  OvPlotTreeCtrl& tree = GetTree();
  // The first item alone decides which branch is meant. A top-level item has no parent and stands
  // for all its children. Branches with nothing to choose from, such as the background or the
  // legend, match no test and need no work.
  HTREEITEM parent = tree.GetParentItem(items.front());
  const HTREEITEM branch = parent ? parent : items.front();
  const bool all = parent == nullptr;
  if (branch == m_seriesItem && m_seriesItem)
    SelectSeries(items, all);
  else if (branch == m_groupsItem && m_groupsItem)
    SelectSeriesGroups(items, all);
  else if (branch == m_limitsItem && m_limitsItem)
    SelectLimits(items, all);
  else if (branch == m_zonesItem && m_zonesItem)
    SelectAlarmZones(items, all);
  else if (branch == m_ellipsesItem && m_ellipsesItem)
    SelectEllipses(items, all);
  else if (branch == m_labelsItem && m_labelsItem)
    SelectLabels(items, all);
  else if (branch == m_markedItem && m_markedItem)
    SelectMarkedValues(items, all);
}

void PlotAreaPropertiesDialog::SelectSeries(const std::vector<HTREEITEM>& items, bool all) {
  const int n = m_imp->GetNSeries();
  std::vector<int> series;
  if (all) {
    for (int i = 1; i <= n; ++i) series.push_back(i);
  } else {
    const std::vector<HTREEITEM> children = Children(m_seriesItem);
    // Keeps the list free of duplicates, which arise easily: if series 1 and 3 share a group,
    // picking both items names each of them twice, yet the result is 1, 3.
    auto add = [&](int i) {
      if (std::find(series.begin(), series.end(), i) == series.end()) series.push_back(i);
    };
    for (HTREEITEM item : items) {
      const auto at = std::find(children.begin(), children.end(), item);
      if (at == children.end()) continue;
      const int i = static_cast<int>(at - children.begin()) + 1;
      // Guards against more tree items than the plot has series.
      if (i > n) continue;
      // A series of a group stands for its whole group.
      const CString group = m_imp->GetSeriesNameAt(i);
      if (group.IsEmpty()) {
        add(i);
      } else {
        for (int j = 1; j <= n; ++j)
          if (m_imp->GetSeriesNameAt(j) == group) add(j);
      }
    }
  }
  SetSelectedSeries(series);
}

void PlotAreaPropertiesDialog::SelectSeriesGroups(const std::vector<HTREEITEM>& items, bool all) {
  const int n = m_imp->GetNSeries();
  std::vector<int> series;
  // Groups are matched by their text, as their tree order is alphabetical and says nothing about
  // series numbers. Series without a group are left out even when the whole branch is selected,
  // unlike in SelectSeries.
  for (int j = 1; j <= n; ++j) {
    const CString group = m_imp->GetSeriesNameAt(j);
    if (group.IsEmpty()) continue;
    bool chosen = all;
    for (HTREEITEM item : items) chosen = chosen || GetTree().GetItemText(item) == group;
    if (chosen) series.push_back(j);
  }
  SetSelectedSeries(series);
}

// Both the series and the group branch end here, so all pages of the shared sheet get the same
// selection. The bar page is served before the early return because it can exist without the line
// and symbol pages.
void PlotAreaPropertiesDialog::SetSelectedSeries(const std::vector<int>& series) {
  m_selectedSeries = series;
  if (m_barPage) m_barPage->SetSeries(series);
  if (!HasSeriesPages() || m_symbolPage == nullptr) return;
  m_linePage->SetSelection(series);
  m_symbolPage->SetSeries(series);
  if (m_dataLabelsPage) m_dataLabelsPage->SetSeries(series);
  // The font page works on the dialog's own per-series fonts, which outlast the selection. Edits
  // made for one series are therefore still there when another is selected, and OnApply writes the
  // whole list.
  std::vector<FontPage::FontPageHelper*> fonts;
  for (int s : series)
    if (s >= 1 && s <= static_cast<int>(m_seriesFonts.size())) fonts.push_back(m_seriesFonts[s - 1].get());
  m_seriesFontPage->SetHelpers(fonts);
}

void PlotAreaPropertiesDialog::SelectLimits(const std::vector<HTREEITEM>& items, bool all) {
  // Collects chart series numbers, whatever kind of line they come from. Several lines may share a
  // series, and 0 means there is none, so add drops repeats and values below 1.
  std::vector<int> styles;
  auto add = [&](int s) {
    if (s > 0 && std::find(styles.begin(), styles.end(), s) == styles.end()) styles.push_back(s);
  };
  auto zero = [&] {
    add(m_imp->GetZeroLineSeries(1));
    add(m_imp->GetZeroLineSeries(2));
  };
  // Every x and y limit bearing the name of the first limit called name.
  auto named = [&](const CString& name) {
    for (int i = 1; i <= m_imp->NumXLimits(); ++i)
      if (m_imp->GetXLimitName(i) == name) add(m_imp->GetXLimitSeries(i));
    for (int i = 1; i <= m_imp->NumYLimits(); ++i)
      if (m_imp->GetYLimitName(i) == name) add(m_imp->GetYLimitSeries(i));
  };
  // The divider and dropline lists start with a placeholder.
  auto sets = [&](const std::vector<int>& list) {
    // Starts at 1 to pass over the placeholder: a list of 0, 3, 5 looks up the series of sets 3
    // and 5.
    for (size_t i = 1; i < list.size(); ++i)
      if (list[i] > 0) add(m_imp->Group2SeriesOf(list[i]));
  };
  auto regression = [&] {
    if (const int set = m_imp->GetRegressionLineSet()) add(m_imp->Group2SeriesOf(set));
  };
  if (all) {
    zero();
    sets(m_imp->ClusterDividerSets());
    regression();
    sets(m_imp->DropLineSets());
    for (int i = 1; i <= m_imp->NumXLimits(); ++i) add(m_imp->GetXLimitSeries(i));
    for (int i = 1; i <= m_imp->NumYLimits(); ++i) add(m_imp->GetYLimitSeries(i));
  } else {
    for (HTREEITEM item : items) {
      const CString text = GetTree().GetItemText(item);
      if (text == Text(12401))
        zero();
      else if (text == Text(12402))
        sets(m_imp->ClusterDividerSets());
      else if (text == Text(12403))
        sets(m_imp->DropLineSets());
      else if (text == Text(12404))
        regression();
      else
        named(text);
    }
  }
  m_selectedLimits = styles;
  m_limitPage->SetSelection(styles);
}

void PlotAreaPropertiesDialog::SelectAlarmZones(const std::vector<HTREEITEM>& items, bool all) {
  // 0 is the template zone, shown as "Default".
  const std::vector<HTREEITEM> children = Children(m_zonesItem);
  std::vector<int> zones;
  if (all) {
    for (size_t i = 0; i < children.size(); ++i) zones.push_back(static_cast<int>(i));
  } else {
    for (HTREEITEM item : items) {
      const auto at = std::find(children.begin(), children.end(), item);
      if (at != children.end()) zones.push_back(static_cast<int>(at - children.begin()));
    }
  }
  m_zonesPage->SetAlarmZones(zones);
  // The font page may still point at the helpers destroyed here, so it must receive the new ones
  // below before it is used again. The zone numbers are kept because ApplyZoneFonts needs them to
  // know which fonts to copy.
  m_zoneFonts.clear();
  m_zoneFontNumbers = zones;
  std::vector<FontPage::FontPageHelper*> helpers;
  for (int zone : zones) {
    m_zoneFonts.push_back(std::make_unique<AlarmZonesFontHelper>(m_work.get(), zone));
    helpers.push_back(m_zoneFonts.back().get());
  }
  m_zonesFontPage->SetHelpers(helpers);
}

void PlotAreaPropertiesDialog::SelectEllipses(const std::vector<HTREEITEM>& items, bool all) {
  std::vector<int> ellipses, styles;
  const std::vector<HTREEITEM> children = Children(m_ellipsesItem);
  for (size_t i = 0; i < children.size(); ++i) {
    const bool chosen = all || std::find(items.begin(), items.end(), children[i]) != items.end();
    if (!chosen) continue;
    const int n = static_cast<int>(i) + 1;
    ellipses.push_back(n);
    // Ellipses are drawn in chart group 2.
    if (const int set = m_imp->EllipseSet(n)) styles.push_back(m_imp->Group2SeriesOf(set));
  }
  // The two lists can differ in length: an ellipse without a data set is still passed to the
  // ellipse page but has no line style to edit.
  m_ellipseLinePage->SetSelection(styles);
  m_ellipsePage->SetEllipses(ellipses);
}

void PlotAreaPropertiesDialog::SelectLabels(const std::vector<HTREEITEM>& items, bool all) {
  OvPlotTreeCtrl& tree = GetTree();
  std::vector<CString> names;
  for (HTREEITEM child : Children(m_labelsItem))
    if (all || std::find(items.begin(), items.end(), child) != items.end()) names.push_back(tree.GetItemText(child));
  m_labelPage->SetLabels(names);
  m_labelFonts.clear();
  std::vector<FontPage::FontPageHelper*> helpers;
  // The label page resolves the names first; the font helpers are then built for the labels it
  // selected, so SetLabels has to come before this loop.
  for (Chart2DLabel* label : m_labelPage->GetSelection()) {
    m_labelFonts.push_back(std::make_unique<LabelFontHelper>(m_labelPage.get(), label->Get2DImp()));
    helpers.push_back(m_labelFonts.back().get());
  }
  m_labelFontPage->SetHelpers(helpers);
}

void PlotAreaPropertiesDialog::SelectMarkedValues(const std::vector<HTREEITEM>& items, bool all) {
  PickedPoints points;
  std::vector<int> groups;
  if (all) {
    m_imp->GetMarkedPoints(-1, points);
    for (int g = 0; g < m_imp->NumMarkingStyles(); ++g) groups.push_back(g);
  } else {
    for (HTREEITEM item : items) {
      // Items from other branches are skipped, since their item data is not a marking number.
      if (GetTree().GetParentItem(item) != m_markedItem) continue;
      const int g = static_cast<int>(GetTree().GetItemData(item));
      m_imp->GetMarkedPoints(g, points);
      groups.push_back(g);
    }
  }
  // If the lookup fails, the list is emptied so that no labels of an earlier selection remain in
  // it.
  if (!OvPlot::FindPointLabels(*m_chart, points, m_markedLabels)) m_markedLabels.clear();
  m_markedFonts.clear();
  std::vector<FontPage::FontPageHelper*> helpers;
  if (m_markedPointsPage->SetLabels(m_markedLabels)) {
    ChartLabels& labels = m_chart->GetChartLabels();
    for (int index : m_markedLabels) {
      // Zeroed because a point without a usable label still gets a helper. That keeps
      // m_markedFonts in step with m_markedLabels, entry for entry, which ApplyMarkedFonts relies
      // on.
      LOGFONT font{};
      Chart2DLabel label;
      if (index >= 1 && labels.GetLabel(index, &label)) label.GetFont().GetLogFont(&font);
      m_markedFonts.push_back(std::make_unique<FontPage::FontPageHelper>());
      m_markedFonts.back()->SetLogFont(font);
      helpers.push_back(m_markedFonts.back().get());
    }
  }
  m_markedFontPage->SetHelpers(helpers);
  if (m_pointSymbolPage) m_pointSymbolPage->SetPoints(points);
  if (m_pointBarPage) m_pointBarPage->SetPoints(points);
  if (m_markingPage) m_markingPage->SetSelection(groups);
  if (m_markingColumnPage) m_markingColumnPage->SetSelection(groups);
}

void PlotAreaPropertiesDialog::ApplyMarkedFonts() {
  ChartLabels& labels = m_chart->GetChartLabels();
  // The font list is empty when the page turned the labels down in SetLabels, so both lengths
  // bound the loop. Entries without an existing label are skipped below.
  for (size_t i = 0; i < m_markedLabels.size() && i < m_markedFonts.size(); ++i) {
    Chart2DLabel label;
    if (m_markedLabels[i] < 1 || !labels.GetLabel(m_markedLabels[i], &label)) continue;
    LOGFONT font;
    m_markedFonts[i]->GetLogFont(font);
    label.GetFont().SetLogFont(font);
  }
}

void PlotAreaPropertiesDialog::RemoveLabelItems(const std::vector<CString>& names) {
  if (m_labelsItem == nullptr) return;
  OvPlotTreeCtrl& tree = GetTree();
  for (HTREEITEM child : Children(m_labelsItem))
    if (std::find(names.begin(), names.end(), tree.GetItemText(child)) != names.end()) tree.DeleteItem(child);
  // Once the last label is gone the branch goes too, and the cleared handle keeps OnSheetSelected
  // and later calls from using a deleted item.
  if (tree.GetChildItem(m_labelsItem) == nullptr) {
    tree.DeleteItem(m_labelsItem);
    m_labelsItem = nullptr;
  }
}

void PlotAreaPropertiesDialog::ApplyZoneFonts() {
  AlarmZones& work = m_work->GetChart2DArea().GetAlarmZones();
  AlarmZones& live = m_chart->GetChart2DArea().GetAlarmZones();
  for (int z : m_zoneFontNumbers) {
    // Number 0 is the template zone, which is not among the numbered zones and has to be reached
    // separately.
    if (z == 0) {
      if (work.HasDefaultZone() && live.HasDefaultZone())
        live.GetDefaultZone()->GetFont().CopyFrom(work.GetDefaultZone()->GetFont());
      continue;
    }
    // The working copy and the live chart may hold different numbers of zones. With three in the
    // copy and two live, zone 3 is skipped.
    if (z > work.GetNumZones() || z > live.GetNumZones()) continue;
    AlarmZone& from = work.GetZone(z);
    live.GetZone(z).GetFont().CopyFrom(from.GetFont());
    // The zone's name label shows in the zone's font.
    CString name = from.GetName();
    // An unnamed zone 2 has its label looked up as "AlarmZone 2". This is a fixed text, separate
    // from the string resource the tree shows for unnamed zones.
    if (name.IsEmpty()) name.Format("AlarmZone %d", z);
    Chart2DLabel label;
    if (m_chart->GetChartLabels().FindLabel(name, &label) > 0) label.GetFont().CopyFrom(from.GetFont());
  }
}

bool PlotAreaPropertiesDialog::AnySheetModified() const {
  // The marked values sheet is left out on purpose of this list's two uses: CanApply adds it by
  // hand, while CanApplyToAll must not count it.
  for (const PlotSettingsPropertySheet* sheet : {&m_seriesSheet, &m_legendSheet, &m_backgroundSheet, &m_limitsSheet,
                                                 &m_zonesSheet, &m_ellipsesSheet, &m_locationSheet,
                                                 &m_bubbleSheet, &m_labelsSheet, &m_errorBarsSheet})
    if (sheet->IsModified()) return true;
  return false;
}

BOOL PlotAreaPropertiesDialog::CanApply() {
  // Renamed series count for this plot only; a rename alone does not enable applying to all.
  return AnySheetModified() || m_markedSheet.IsModified() || (m_editItem && m_editItem->IsRenamed());
}

// Marked values belong to this plot alone.
BOOL PlotAreaPropertiesDialog::CanApplyToAll() {
  return m_grid != nullptr && AnySheetModified();
}

void PlotAreaPropertiesDialog::OnApply() {
  // Changed series fonts are tested apart from CanApply, so a font change alone is enough to go
  // on.
  const bool fonts = m_seriesFontPage && m_seriesFontPage->IsChanged();
  if (m_chart == nullptr || (!fonts && !CanApply())) return;
  {
    RepaintHold hold(m_chart);
    if (fonts) {
      SetSeriesFontFunctor set(m_seriesFonts);
      m_chart->GetChartLabels().ForEach(set);
    }
    m_seriesSheet.ApplyChanges(false);
    m_legendSheet.ApplyChanges(false);
    m_backgroundSheet.ApplyChanges(false);
    // A sheet's m_hWnd is null until its window has been created, and a sheet without a window is
    // passed over.
    if (m_errorBarsSheet.m_hWnd) m_errorBarsSheet.ApplyChanges(false);
    if (m_limitsSheet.m_hWnd) m_limitsSheet.ApplyChanges(false);
    if (m_ellipsesSheet.m_hWnd) m_ellipsesSheet.ApplyChanges(false);
    if (m_zonesSheet.m_hWnd) {
      m_zonesSheet.ApplyChanges(false);
      // The zone font helpers work on the working copy, so the fonts need this extra step to reach
      // the live chart.
      ApplyZoneFonts();
    }
    if (m_labelsSheet.m_hWnd) m_labelsSheet.ApplyChanges(false);
    if (m_markedSheet.m_hWnd) {
      m_markedSheet.ApplyChanges(false);
      ApplyMarkedFonts();
    }
    if (m_locationSheet.m_hWnd) m_locationSheet.ApplyChanges(false);
    if (m_bubbleSheet.m_hWnd) m_bubbleSheet.ApplyChanges(false);
    if (m_editItem && m_editItem->IsRenamed()) {
      Labels& live = m_chart->GetChartGroup(1).GetSeriesLabels();
      Labels& work = m_work->GetChartGroup(1).GetSeriesLabels();
      const int n = m_imp->GetNSeries();
      while (live.GetNumLabels() < std::min(n, work.GetNumLabels())) live.AddLabel("");
      // Copies every name both lists have. With one live name, three working names and three
      // series, two empty names are added first and then all three are set. Clearing the flag
      // afterwards stops the next apply from repeating this.
      for (int i = 1; i <= live.GetNumLabels() && i <= work.GetNumLabels(); ++i) live.SetLabel(i, work.GetLabel(i));
      m_editItem->ClearRenamed();
    }
  }
  // Comes after the block above has closed, so the repaint hold is over before settings are saved
  // and listeners are told.
  if (m_info) {
    if (m_info->GetSavePlotSettingsOnApply()) m_info->SavePlotSettings("", true);
    m_info->OnPlotSettingsChanged();
    m_info->UpdateListeners();
  }
}

void PlotAreaPropertiesDialog::OnApplyToAll() {
  if (m_grid == nullptr) {
    OnApply();
    return;
  }
  if (!CanApplyToAll() && !(m_seriesFontPage && m_seriesFontPage->IsChanged())) return;
  // If the chart is already not repainting, the update state of the plots is left alone, as
  // switching it on at the end would undo what was set outside.
  const bool redraws = m_chart->GetRepaint();
  // Switched off for all plots before the first change and on again after the last, so the many
  // single edits do not each cause a redraw.
  if (redraws) m_grid->ForEach(ChangeUpdateManip(false, false));
  if (m_seriesFontPage && m_seriesFontPage->IsChanged()) m_grid->ForEach(SetSeriesFontManip(m_seriesFonts));
  m_seriesSheet.ApplyChanges(true);
  m_legendSheet.ApplyChanges(true);
  m_backgroundSheet.ApplyChanges(true);
  if (m_errorBarsSheet.m_hWnd) m_errorBarsSheet.ApplyChanges(true);
  if (m_limitsSheet.m_hWnd) m_limitsSheet.ApplyChanges(true);
  if (m_zonesSheet.m_hWnd) m_zonesSheet.ApplyChanges(true);
  if (m_labelsSheet.m_hWnd) m_labelsSheet.ApplyChanges(true);
  if (m_markedSheet.m_hWnd) m_markedSheet.ApplyChanges(true);
  if (m_locationSheet.m_hWnd) m_locationSheet.ApplyChanges(true);
  if (m_ellipsesSheet.m_hWnd) m_ellipsesSheet.ApplyChanges(true);
  if (m_bubbleSheet.m_hWnd) m_bubbleSheet.ApplyChanges(true);
  if (redraws) m_grid->ForEach(ChangeUpdateManip(true, false));
}

void PlotAreaPropertiesDialog::OnOK() {
  // Does nothing when there are no changes, so closing with OK then leaves the chart and its saved
  // settings as they were.
  OnApply();
  EndDialog(IDOK);
}
