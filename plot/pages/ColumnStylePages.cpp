/*
 * Two property pages edit the styles of a working chart, and Apply copies the result to the plot's
 * own chart. Apply to all hands a manipulator to the grid, which uses the same copy helpers on
 * other plots; without a grid it falls back to Apply. Bar fills belong to the styles of chart
 * group 1, one for each series, while width, overlap and outline belong to the chart area. Box
 * plots use the first style of group 1 for the boxes and of group 2 for the companion marks.
 * Series, group and style numbers start at 1.
 */
#include "plot/pages/ColumnStylePages.h"

#include <algorithm>

#include "guicomponents/ColourPickerXP.h"
#include "platform/window/BasicControls.h"
#include "plot/chart/ChartEnums.h"
#include "plot/chart/ChartModel.h"
#include "plot/chart/DummyChart.h"
#include "plot/grid/GridLayout.h"
#include "plot/pages/PageCommands.h"
#include "plot/pages/PlotAreaPageTemplates.h"
#include "plot/window/PlotWindowHelpers.h"

using namespace PlotPages;
using namespace PlotAreaPageIds;

namespace {

// Gives null for a plot without a chart and for a chart of another dimension, so the manipulators
// pass over such plots in a mixed grid.
Chart* Chart2DOf(PlotInfo* info) {
  Chart* chart = ChartOf(info);
  return chart && chart->GetDimension() == 1 ? chart : nullptr;
}

// Copies what all columns of a chart share. The foreground colour of the plot area interior is the
// one the outline picker edits; it is copied even when the outline switch is not.
void CopyBarArea(Chart& work, Chart& target, bool outlines) {
  int overlap = 0, width = 0;
  work.GetChart2DArea().GetBarSettings(&overlap, &width);
  target.GetChart2DArea().SetBarSettings(overlap, width);
  target.GetChart2DArea().GetPlotAreaInterior().SetForegroundColor(
      work.GetChart2DArea().GetPlotAreaInterior().GetForegroundColor());
  if (outlines) target.GetChart2DArea().SetShowOutlines(work.GetChart2DArea().GetShowOutlines());
}

// The count must not exceed the number of styles in either chart, since both are indexed up to it;
// the callers take the minimum.
void CopyBarFills(Chart& work, Chart& target, int count) {
  ChartGroup& from = work.GetChartGroup(1);
  ChartGroup& to = target.GetChartGroup(1);
  for (int i = 1; i <= count; ++i) {
    to.GetChartStyle(i).SetFillStyle(from.GetChartStyle(i).GetFillStyle());
    to.GetChartStyle(i).SetFillColor(from.GetChartStyle(i).GetFillColor());
  }
}

}  // namespace

// ---- BarStylePage ----

void SetBarStyleManip::operator()(PlotInfo* info) const {
  Chart* target = Chart2DOf(info);
  if (target == nullptr || m_work == nullptr) return;
  RepaintHold hold(target);
  // Limits the copy to styles both charts have and to series the target really draws: 5 working
  // styles, 3 data sets and 4 target styles give 3.
  const int count = std::min({m_work->GetChartGroup(1).GetNumChartStyles(), target->GetChartGroup(1).GetData().GetNumSets(),
                              target->GetChartGroup(1).GetNumChartStyles()});
  CopyBarFills(*m_work, *target, count);
  // The outline switch stays each plot's own.
  CopyBarArea(*m_work, *target, false);
}

BEGIN_MESSAGE_MAP(BarStylePage, PlotSettingsPropertyPage)
  ON_CBN_SELCHANGE(kFillPattern, &BarStylePage::OnPatternChange)
  ON_MESSAGE(CPN_SELENDOK, &BarStylePage::OnColorChange)
  ON_BN_CLICKED(kShowOutlines, &BarStylePage::OnShowOutlinesClicked)
  ON_EN_CHANGE(kColumnWidth, &BarStylePage::OnColumnWidthChange)
  ON_EN_CHANGE(kOverlap, &BarStylePage::OnOverlapChange)
END_MESSAGE_MAP()

BarStylePage::BarStylePage(Chart* plotChart, DummyChart* work, GridLayout* grid)
    : PlotSettingsPropertyPage((OvRegisterPlotAreaPageTemplates(), kBarStylePage)), m_chart(plotChart), m_work(work),
      m_grid(grid), m_fill(std::make_unique<CColourPickerXP>()), m_outline(std::make_unique<CColourPickerXP>()) {}

// Defined here, where CColourPickerXP is a complete type; the unique_ptr members cannot delete a
// type that is only declared.
BarStylePage::~BarStylePage() = default;

void BarStylePage::DoDataExchange(CDataExchange* dx) {
  PlotSettingsPropertyPage::DoDataExchange(dx);
  DDX_Control(dx, kFillColour, *m_fill);
  DDX_Control(dx, kOutlineColour, *m_outline);
}

BOOL BarStylePage::OnInitDialog() {
  PlotSettingsPropertyPage::OnInitDialog();
  if (auto* box = dynamic_cast<CComboBox*>(GetDlgItem(kFillPattern))) {
    box->ResetContent();
    for (int i = 0; i < 17; ++i) box->AddString(FillPatternEnum::GetString(i));
  }
  m_fill->SetStyle(1);
  m_outline->SetStyle(1);
  // Passes a copy because SetSeries assigns its argument to m_series. This call fills the controls
  // for a selection that was made before the window existed.
  SetSeries(std::vector<int>(m_series));
  Unchanged();
  return TRUE;
}

// Selects the series that later pattern and fill edits write to, and shows their common look.
// Before the window exists the selection is only stored; an empty selection leaves the controls as
// they are and makes those edits touch no style.
void BarStylePage::SetSeries(const std::vector<int>& series) {
  m_series = series;
  if (m_hWnd == nullptr || m_series.empty()) return;
  // Filling the edits below raises EN_CHANGE and so calls Changed. The earlier state is kept here,
  // so that picking another series neither marks an untouched page nor drops the mark of an edited
  // one.
  const bool wasChanged = IsChanged();
  ChartGroup& group = m_work->GetChartGroup(1);
  std::vector<ChartStyle*> styles;
  for (int n : m_series)
    if (n >= 1 && n <= group.GetNumChartStyles()) styles.push_back(&group.GetChartStyle(n));
  if (!styles.empty()) {
    // Each style is compared with the first, pattern and colour apart. If series 2 and 3 share a
    // pattern but differ in colour, the pattern is selected and the picker shows "No Color".
    bool pattern = true, colour = true;
    for (ChartStyle* style : styles) {
      pattern = pattern && style->GetFillStyle() == styles.front()->GetFillStyle();
      colour = colour && style->GetFillColor() == styles.front()->GetFillColor();
    }
    if (auto* box = dynamic_cast<CComboBox*>(GetDlgItem(kFillPattern))) {
      const char* text = pattern ? FillPatternEnum::ToString(styles.front()->GetFillStyle()) : nullptr;
      // An index of -1 clears the selection; it comes from differing patterns and also from a text
      // the list does not hold.
      box->SetCurSel(text ? box->FindStringExact(-1, text) : -1);
    }
    if (colour)
      OvPlot::SetPickerColor(m_fill.get(), styles.front()->GetFillColor(), "Automatic");
    else
      OvPlot::SetPickerColor(m_fill.get(), 0xFFFFFFFFu, "No Color");
  }
  Chart2DArea& area = m_work->GetChart2DArea();
  int overlap = 0, width = 0;
  area.GetBarSettings(&overlap, &width);
  SetItemText(*this, kColumnWidth, Format("%d", width));
  SetItemText(*this, kOverlap, Format("%d", overlap));
  SetCheck(*this, kShowOutlines, area.GetShowOutlines() ? BST_CHECKED : BST_UNCHECKED);
  OvPlot::SetPickerColor(m_outline.get(), area.GetPlotAreaInterior().GetForegroundColor(), nullptr);
  if (!wasChanged) Unchanged();
}

void BarStylePage::OnPatternChange() {
  // The pattern is found by its text, not its list index, just as SetSeries selects it, so list
  // order and pattern values need not agree.
  const int pattern = FillPatternEnum::FromString(ItemText(*this, kFillPattern));
  ChartGroup& group = m_work->GetChartGroup(1);
  for (int n : m_series)
    if (n >= 1 && n <= group.GetNumChartStyles()) group.GetChartStyle(n).SetFillStyle(pattern);
  Changed();
}

// The picker sends its control id as LPARAM, which tells the two pickers apart. The fill goes to
// the selected series only, the outline to the whole chart area.
LRESULT BarStylePage::OnColorChange(WPARAM, LPARAM id) {
  if (static_cast<unsigned>(id) == kFillColour) {
    const COLORREF colour = OvPlot::SetPickerColor(m_fill.get(), m_fill->GetColor(), nullptr);
    ChartGroup& group = m_work->GetChartGroup(1);
    for (int n : m_series)
      if (n >= 1 && n <= group.GetNumChartStyles()) group.GetChartStyle(n).SetFillColor(colour);
  } else if (static_cast<unsigned>(id) == kOutlineColour) {
    m_work->GetChart2DArea().GetPlotAreaInterior().SetForegroundColor(
        OvPlot::SetPickerColor(m_outline.get(), m_outline->GetColor(), nullptr));
  }
  Changed();
  return 1;
}

void BarStylePage::OnShowOutlinesClicked() {
  m_work->GetChart2DArea().SetShowOutlines(IsChecked(*this, kShowOutlines));
  Changed();
}

// Width and overlap are set as a pair, so the current overlap is read first and handed back. With
// overlap 20 and width 80, typing 60 sets 20 and 60. Text that is no integer leaves the pair
// alone.
void BarStylePage::OnColumnWidthChange() {
  Chart2DArea& area = m_work->GetChart2DArea();
  int overlap = 0, width = 0, value = 0;
  area.GetBarSettings(&overlap, &width);
  if (ParseInt(ItemText(*this, kColumnWidth), value)) area.SetBarSettings(overlap, value);
  Changed();
}

void BarStylePage::OnOverlapChange() {
  Chart2DArea& area = m_work->GetChart2DArea();
  int overlap = 0, width = 0, value = 0;
  area.GetBarSettings(&overlap, &width);
  if (ParseInt(ItemText(*this, kOverlap), value)) area.SetBarSettings(value, width);
  Changed();
}

BOOL BarStylePage::OnApply() {
  if (IsChanged() && m_chart) {
    // The plot may hold fewer data sets or styles than the working chart; fills beyond the
    // smallest count are not copied.
    const int count = std::min({m_chart->GetChartGroup(1).GetData().GetNumSets(),
                                m_chart->GetChartGroup(1).GetNumChartStyles(),
                                m_work->GetChartGroup(1).GetNumChartStyles()});
    CopyBarFills(*m_work, *m_chart, count);
    CopyBarArea(*m_work, *m_chart, true);
  }
  return OvPropertyPage::OnApply();
}

// The manipulator leaves the outline switch out, so that switch reaches a plot only through
// OnApply.
BOOL BarStylePage::OnApplyToAll() {
  if (IsChanged()) {
    if (m_grid == nullptr) return OnApply();
    m_grid->ForEach(SetBarStyleManip(m_work));
  }
  return OvPropertyPage::OnApply();
}

// ---- BoxWhiskerStylePage ----

void SetBoxWhiskerManip::Copy(Chart& work, Chart& target) {
  // A group that lacks a style in either chart is skipped by itself, so the other group is still
  // copied.
  for (int group : {1, 2}) {
    if (work.GetChartGroup(group).GetNumChartStyles() < 1 || target.GetChartGroup(group).GetNumChartStyles() < 1)
      continue;
    const ChartStyle& from = work.GetChartGroup(group).GetChartStyle(1);
    ChartStyle& to = target.GetChartGroup(group).GetChartStyle(1);
    to.SetFillColor(from.GetFillColor());
    to.SetSymbolSize(from.GetSymbolSize());
  }
}

void SetBoxWhiskerManip::operator()(PlotInfo* info) const {
  Chart* target = Chart2DOf(info);
  if (target == nullptr || m_work == nullptr) return;
  RepaintHold hold(target);
  Copy(*m_work, *target);
}

BEGIN_MESSAGE_MAP(BoxWhiskerStylePage, PlotSettingsPropertyPage)
  ON_EN_CHANGE(kSize, &BoxWhiskerStylePage::OnSizeChange)
  ON_MESSAGE(CPN_SELENDOK, &BoxWhiskerStylePage::OnColorChange)
END_MESSAGE_MAP()

BoxWhiskerStylePage::BoxWhiskerStylePage(Chart* plotChart, DummyChart* work, GridLayout* grid)
    : PlotSettingsPropertyPage((OvRegisterPlotAreaPageTemplates(), kBoxWhiskerPage)), m_chart(plotChart),
      m_work(work), m_grid(grid), m_colour(std::make_unique<CColourPickerXP>()) {}

BoxWhiskerStylePage::~BoxWhiskerStylePage() = default;

void BoxWhiskerStylePage::DoDataExchange(CDataExchange* dx) {
  PlotSettingsPropertyPage::DoDataExchange(dx);
  DDX_Control(dx, kBoxColour, *m_colour);
}

BOOL BoxWhiskerStylePage::OnInitDialog() {
  PlotSettingsPropertyPage::OnInitDialog();
  m_colour->SetStyle(1);
  ChartGroup& boxes = m_work->GetChartGroup(1);
  if (boxes.GetNumChartStyles() >= 1) {
    SetItemText(*this, kSize, Format("%d", boxes.GetChartStyle(1).GetSymbolSize()));
    OvPlot::SetPickerColor(m_colour.get(), boxes.GetChartStyle(1).GetFillColor(), nullptr);
  }
  // Setting the size text has run OnSizeChange and marked the page, so the mark is cleared last.
  Unchanged();
  return TRUE;
}

void BoxWhiskerStylePage::OnSizeChange() {
  int size = 0;
  if (ParseInt(ItemText(*this, kSize), size)) {
    // The companion marks are half the size of the boxes.
    if (m_work->GetChartGroup(1).GetNumChartStyles() >= 1) m_work->GetChartGroup(1).GetChartStyle(1).SetSymbolSize(size);
    // The halving is in whole numbers: size 9 gives marks of size 4. Each group is checked by
    // itself, as a chart may have no style in one of them.
    if (m_work->GetChartGroup(2).GetNumChartStyles() >= 1)
      m_work->GetChartGroup(2).GetChartStyle(1).SetSymbolSize(size / 2);
  }
  Changed();
}

LRESULT BoxWhiskerStylePage::OnColorChange(WPARAM, LPARAM id) {
  if (static_cast<unsigned>(id) == kBoxColour) {
    const COLORREF colour = OvPlot::SetPickerColor(m_colour.get(), m_colour->GetColor(), nullptr);
    // Boxes and companion marks share one colour, so both groups are written.
    for (int group : {1, 2})
      if (m_work->GetChartGroup(group).GetNumChartStyles() >= 1)
        m_work->GetChartGroup(group).GetChartStyle(1).SetFillColor(colour);
  }
  Changed();
  return 1;
}

BOOL BoxWhiskerStylePage::OnApply() {
  // Also inside a grid: Apply writes the current plot.
  if (IsChanged() && m_chart) SetBoxWhiskerManip::Copy(*m_work, *m_chart);
  return OvPropertyPage::OnApply();
}

// Passes the working chart to the grid's plots through the manipulator, which skips those that
// Chart2DOf refuses.
BOOL BoxWhiskerStylePage::OnApplyToAll() {
  if (IsChanged()) {
    if (m_grid == nullptr) return OnApply();
    m_grid->ForEach(SetBoxWhiskerManip(m_work));
  }
  return OvPropertyPage::OnApply();
}
