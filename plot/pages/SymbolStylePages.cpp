/*
 * Edits the symbols of whole series, and the symbols or column fills of single picked points. Each
 * page works on a list of styles apart from the live chart: its fields show a value the whole list
 * shares, or a mixed state, and an edit is written to every style in the list. Apply copies the
 * styles into the live chart group, lets the plot pass the point styles on, and recolours labels
 * that follow the symbol colour. The symbol pages share SymbolControlsPage and differ in the list
 * that Styles returns: the working group's styles by series number, or private copies made for
 * each point.
 */
#include "plot/pages/SymbolStylePages.h"

#include <algorithm>

#include "guicomponents/ColourPickerXP.h"
#include "platform/window/BasicControls.h"
#include "plot/chart/ChartEnums.h"
#include "plot/chart/ChartModel.h"
#include "plot/chart/ChartUtilities.h"
#include "plot/chart/DummyChart.h"
#include "plot/chart/DummyChartParts.h"
#include "plot/grid/GridLayout.h"
#include "plot/pages/PageCommands.h"
#include "plot/pages/PlotAreaPageTemplates.h"
#include "plot/plots/Plot2D.h"
#include "plot/plots/Plot2DImp.h"
#include "plot/window/PlotWindowHelpers.h"

using namespace PlotPages;
using namespace PlotAreaPageIds;

namespace {

// Compares each style with the first one: sizes 5, 5, 7 give false. An empty list gives true, and
// front is not touched then.
template <class Value, class Get>
bool AllEqual(const std::vector<ChartStyle*>& styles, Get get) {
  for (ChartStyle* style : styles)
    if (!(get(*style) == get(*styles.front()))) return false;
  return true;
}

// Copies the four symbol properties alone, so line and fill settings of the target survive an
// Apply.
void CopySymbol(const ChartStyle& from, ChartStyle& to) {
  to.SetSymbolVisible(from.IsSymbolVisible());
  to.SetSymbolShape(from.GetSymbolShape());
  to.SetSymbolSize(from.GetSymbolSize());
  to.SetSymbolColor(from.GetSymbolColor());
}

CComboBox* Combo(CWnd& page, unsigned id) { return dynamic_cast<CComboBox*>(page.GetDlgItem(static_cast<int>(id))); }

// A mixed selection is shown as "No Color", so that the first style's colour is not taken for the
// colour of all.
void ShowPickerColour(CColourPickerXP* picker, bool common, COLORREF colour) {
  if (common)
    OvPlot::SetPickerColor(picker, colour, "Automatic");
  else
    OvPlot::SetPickerColor(picker, 0xFFFFFFFFu, "No Color");
}

}  // namespace

// ---- SymbolControlsPage ----

BEGIN_MESSAGE_MAP(SymbolControlsPage, PlotSettingsPropertyPage)
  ON_BN_CLICKED(kShowSymbols, &SymbolControlsPage::OnShow)
  ON_CBN_SELCHANGE(kShape, &SymbolControlsPage::OnShape)
  ON_EN_CHANGE(kSize, &SymbolControlsPage::OnSize)
  ON_MESSAGE(CPN_SELENDOK, &SymbolControlsPage::OnColour)
END_MESSAGE_MAP()

SymbolControlsPage::SymbolControlsPage()
    : PlotSettingsPropertyPage((OvRegisterPlotAreaPageTemplates(), kSymbolStylePage)),
      m_picker(std::make_unique<CColourPickerXP>()) {}

// Deleting through unique_ptr needs the complete picker class, which is included here.
SymbolControlsPage::~SymbolControlsPage() = default;

void SymbolControlsPage::DoDataExchange(CDataExchange* dx) {
  PlotSettingsPropertyPage::DoDataExchange(dx);
  // The picker object is created in the constructor, because this exchange already needs it during
  // the base OnInitDialog.
  DDX_Control(dx, kSymbolColour, *m_picker);
}

BOOL SymbolControlsPage::OnInitDialog() {
  PlotSettingsPropertyPage::OnInitDialog();
  // BS_3STATE allows the indeterminate state for a mixed selection. It does not toggle by itself
  // on a click, which is why OnShow sets the next state.
  if (CWnd* box = GetDlgItem(kShowSymbols)) box->ModifyStyle(BS_TYPEMASK, BS_3STATE);
  if (CComboBox* shapes = Combo(*this, kShape)) {
    shapes->SetRedraw(FALSE);
    shapes->ResetContent();
    for (int i = 0; i < 16; ++i) shapes->AddString(ShapeEnum::GetString(i));
    shapes->SetRedraw(TRUE);
    shapes->Invalidate();
  }
  m_picker->SetStyle(1);
  // Filling the size field runs OnSize, which can mark the page changed; Unchanged after it starts
  // the page clean.
  Refresh();
  Unchanged();
  AddAnchor(12731, TOP_LEFT, TOP_RIGHT);
  return TRUE;
}

// One style with visible symbols is enough to enable the fields, so three series with a single
// visible one can still be edited. It reads the styles, so call it after they have been changed.
void SymbolControlsPage::EnableForVisible() {
  const std::vector<ChartStyle*> styles = Styles();
  const bool any = std::any_of(styles.begin(), styles.end(), [](ChartStyle* s) { return s->IsSymbolVisible(); });
  EnableItem(*this, kShape, any);
  EnableItem(*this, kSymbolColour, any);
  EnableItem(*this, kSize, any && SizeAllowed());
  EnableItem(*this, kSizeLabel, any && SizeAllowed());
}

// Shows the common values of the current styles. With no window or no styles it leaves the
// controls alone, which also guards the use of front below.
void SymbolControlsPage::Refresh() {
  const std::vector<ChartStyle*> styles = Styles();
  if (m_hWnd == nullptr || styles.empty()) return;
  const bool wasChanged = IsChanged();
  const ChartStyle& first = *styles.front();
  const bool visible = AllEqual<bool>(styles, [](const ChartStyle& s) { return s.IsSymbolVisible(); });
  const bool shape = AllEqual<int>(styles, [](const ChartStyle& s) { return s.GetSymbolShape(); });
  const bool size = AllEqual<int>(styles, [](const ChartStyle& s) { return s.GetSymbolSize(); });
  const bool colour = AllEqual<COLORREF>(styles, [](const ChartStyle& s) { return s.GetSymbolColor(); });
  SetCheck(*this, kShowSymbols,
           visible ? (first.IsSymbolVisible() ? BST_CHECKED : BST_UNCHECKED) : BST_INDETERMINATE);
  if (CComboBox* shapes = Combo(*this, kShape)) {
    // The entry is looked up by its text, so the list order need not match the shape values. Mixed
    // shapes clear the selection.
    const char* text = shape ? ShapeEnum::ToString(first.GetSymbolShape()) : nullptr;
    shapes->SetCurSel(text ? shapes->FindStringExact(-1, text) : -1);
  }
  ShowPickerColour(m_picker.get(), colour, first.GetSymbolColor());
  // Mixed sizes leave the field empty, and OnSize ignores empty text; otherwise showing a mixed
  // selection would overwrite the sizes.
  SetItemText(*this, kSize, size ? Format("%d", first.GetSymbolSize()) : CString());
  EnableForVisible();
  if (!wasChanged) Unchanged();
}

void SymbolControlsPage::OnShow() {
  auto* box = dynamic_cast<CButton*>(GetDlgItem(kShowSymbols));
  if (box == nullptr) return;
  // An indeterminate box unchecks: a mixed selection is hidden first.
  const bool on = box->GetCheck() == BST_UNCHECKED;
  box->SetCheck(on ? BST_CHECKED : BST_UNCHECKED);
  for (ChartStyle* style : Styles()) style->SetSymbolVisible(on);
  Changed();
  EnableForVisible();
}

void SymbolControlsPage::OnShape() {
  const int shape = ShapeEnum::FromString(ItemText(*this, kShape));
  for (ChartStyle* style : Styles()) style->SetSymbolShape(shape);
  Changed();
}

// With StrictSize the page is marked changed only if some style really gets another size: with
// sizes 5 and 7, typing 5 alters the second and marks the page. Without it any text that is not
// empty marks the page, and a number goes to every style.
void SymbolControlsPage::OnSize() {
  const CString text = ItemText(*this, kSize);
  if (text.IsEmpty()) return;
  int size = 0;
  const bool number = ParseInt(text, size);
  if (StrictSize()) {
    if (!number) return;
    bool any = false;
    for (ChartStyle* style : Styles())
      if (style->GetSymbolSize() != size) {
        style->SetSymbolSize(size);
        any = true;
      }
    if (any) Changed();
    return;
  }
  if (number)
    for (ChartStyle* style : Styles()) style->SetSymbolSize(size);
  Changed();
}

// The message carries the control id in its LPARAM; 0 is returned for any other picker.
LRESULT SymbolControlsPage::OnColour(WPARAM, LPARAM id) {
  if (static_cast<unsigned>(id) != kSymbolColour) return 0;
  // The colour stored is the one SetPickerColor returns, not the picker's raw value.
  const COLORREF colour = OvPlot::SetPickerColor(m_picker.get(), m_picker->GetColor(), nullptr);
  for (ChartStyle* style : Styles()) style->SetSymbolColor(colour);
  Changed();
  return 1;
}

// ---- SymbolStylePage ----

void SetSymbolManip::CopySymbols(ChartGroup& from, ChartGroup& to, int count) {
  // Styles are numbered from 1, and count must not exceed the number of styles in either group.
  for (int i = 1; i <= count; ++i) CopySymbol(from.GetChartStyle(i), to.GetChartStyle(i));
}

// Carries the working symbols into one plot of a grid. The steps depend on each other: the symbols
// are copied first, then the second group and the labels are brought into line with them.
void SetSymbolManip::operator()(PlotInfo* info) const {
  // Only 2D plots have series symbols; a grid may hold 3D plots too.
  Plot2D* plot = Plot2DOf(info);
  Chart* target = plot ? plot->GetChart() : nullptr;
  if (target == nullptr || target->GetDimension() != 1) return;
  RepaintHold hold(target);
  ChartGroup& group = target->GetChartGroup(1);
  // Plots may hold different numbers of series: with 5 working styles and 3 in the target, the
  // first 3 are copied.
  CopySymbols(m_work, group, std::min(m_work.GetNumChartStyles(), group.GetNumChartStyles()));
  if (Plot2DImp* imp = plot->GetImp2D()) imp->ApplyPointStylesToGroup2();
  if (m_recolour) {
    // Built on this plot's own group after the copy, so the labels follow the series of the plot
    // they belong to.
    ChartUtilities::SymbolSeriesColorFunctor recolour(group);
    target->GetChartLabels().ForEach(recolour);
  }
}

SymbolStylePage::SymbolStylePage(ChartGroup& liveGroup, ChartGroup& workGroup, GridLayout* grid, Plot2DImp* imp,
                                 ChartLabels& liveLabels, ChartLabels* workLabels)
    : m_live(liveGroup), m_work(workGroup), m_grid(grid), m_imp(imp), m_liveLabels(liveLabels),
      m_workLabels(workLabels) {}

// An empty selection leaves the fields as they were, though Styles then returns nothing and edits
// have no target. A selection made before the window exists is kept for OnInitDialog.
void SymbolStylePage::SetSeries(const std::vector<int>& series) {
  m_series = series;
  if (m_hWnd && !m_series.empty()) Refresh();
}

BOOL SymbolStylePage::OnInitDialog() {
  SymbolControlsPage::OnInitDialog();
  // Passes a separate copy, since SetSeries takes a reference and assigns it to m_series.
  SetSeries(std::vector<int>(m_series));
  Unchanged();
  return TRUE;
}

// Sets the picker again from the first selected series when the page comes to the front. The
// number is checked against 1 to the style count before it is used, and the changed mark is
// preserved.
BOOL SymbolStylePage::OnSetActive() {
  if (m_picker && m_picker->GetSafeHwnd() && !m_series.empty() && m_series.front() >= 1 &&
      m_series.front() <= m_work.GetNumChartStyles()) {
    const bool wasChanged = IsChanged();
    const COLORREF colour = m_work.GetChartStyle(m_series.front()).GetSymbolColor();
    // The automatic colour keeps its own text; a colour shows its name.
    OvPlot::SetPickerColor(m_picker.get(), colour, "Automatic");
    if (!wasChanged) Unchanged();
  }
  return SymbolControlsPage::OnSetActive();
}

// Points into the working group, so edits wait there until Apply, also after another series is
// selected. Numbers out of range are skipped: 0, 2 and 9 with 4 styles give style 2 alone.
std::vector<ChartStyle*> SymbolStylePage::Styles() {
  std::vector<ChartStyle*> styles;
  for (int n : m_series)
    if (n >= 1 && n <= m_work.GetNumChartStyles()) styles.push_back(&m_work.GetChartStyle(n));
  return styles;
}

// Plots of type 3 do not let the symbol size be edited; without a plot object it is allowed.
bool SymbolStylePage::SizeAllowed() const { return m_imp == nullptr || m_imp->GetType() != 3; }

bool SymbolStylePage::RecolourLabels() const { return m_workLabels && m_workLabels->GetUseSymbolColor(); }

BOOL SymbolStylePage::OnApply() {
  if (IsChanged()) {
    // Every series: an edit of series not selected now was made earlier.
    SetSymbolManip::CopySymbols(m_work, m_live, std::min(m_live.GetNumChartStyles(), m_work.GetNumChartStyles()));
    if (m_imp) m_imp->ApplyPointStylesToGroup2();
    // Comes after the copy, because the labels take their colours from the live group.
    if (RecolourLabels()) {
      ChartUtilities::SymbolSeriesColorFunctor recolour(m_live);
      m_liveLabels.ForEach(recolour);
    }
  }
  return OvPropertyPage::OnApply();
}

BOOL SymbolStylePage::OnApplyToAll() {
  if (IsChanged()) {
    // Without a grid this is a plain Apply. With one, the live group is not written here directly;
    // plots are changed through the grid pass alone.
    if (m_grid == nullptr) return OnApply();
    m_grid->ForEach(SetSymbolManip(m_work, RecolourLabels()));
  }
  return OvPropertyPage::OnApply();
}

// ---- PointStyleSymbolPage ----

namespace {

// Makes one private copy per point, in the order of points; the Apply methods rely on this and
// pair entry i of both lists. A null chart gives an empty list.
std::vector<std::unique_ptr<DummyChartStyle>> StylesOf(Chart* chart, const PickedPoints& points) {
  std::vector<std::unique_ptr<DummyChartStyle>> styles;
  if (chart == nullptr) return styles;
  ChartGroup& group = chart->GetChartGroup(1);
  for (const auto& [series, point] : points) {
    // A point without a style of its own starts from the style of its series, so the fields show
    // what the point looks like now.
    const ChartStyle& style =
        group.HasPointStyle(series, point) ? group.GetPointStyle(series, point) : group.GetChartStyle(series);
    auto copy = std::make_unique<DummyChartStyle>();
    copy->CopyFrom(style, true);
    styles.push_back(std::move(copy));
  }
  return styles;
}

}  // namespace

PointStyleSymbolPage::PointStyleSymbolPage(Chart* chart, DummyChart* work, Plot2DImp* imp)
    : m_chart(chart), m_workChart(work), m_imp(imp) {}

PointStyleSymbolPage::~PointStyleSymbolPage() = default;

// The copies are made anew from the live chart, so edits that were not applied end with the
// previous selection.
void PointStyleSymbolPage::SetPoints(const PickedPoints& points) {
  m_points = points;
  m_styles = StylesOf(m_chart, m_points);
  if (m_hWnd) Refresh();
}

// The pointers stay valid until the next SetPoints replaces the copies.
std::vector<ChartStyle*> PointStyleSymbolPage::Styles() {
  std::vector<ChartStyle*> styles;
  for (auto& style : m_styles) styles.push_back(style.get());
  return styles;
}

BOOL PointStyleSymbolPage::OnApply() {
  // The chart test also protects the loop: without a chart there are points but no copied styles
  // to index.
  if (IsChanged() && m_chart) {
    ChartGroup& group = m_chart->GetChartGroup(1);
    for (size_t i = 0; i < m_points.size(); ++i) {
      ChartStyle& style = group.GetPointStyle(m_points[i].first, m_points[i].second);
      CopySymbol(*m_styles[i], style);
    }
    // The working chart says whether labels follow the symbol colour, while the labels changed are
    // the live chart's.
    if (m_workChart && m_workChart->GetChartLabels().GetUseSymbolColor()) {
      std::vector<int> indexes;
      if (FindDataLabelIndexes(m_chart, m_points, indexes)) {
        ChartLabels& labels = m_chart->GetChartLabels();
        for (size_t i = 0; i < indexes.size() && i < m_points.size(); ++i) {
          // A negative index marks a point that has no label.
          if (indexes[i] < 0) continue;
          Chart2DLabel label;
          if (!labels.GetLabel(indexes[i], &label)) continue;
          label.GetInterior().SetForegroundColor(
              group.GetPointStyle(m_points[i].first, m_points[i].second).GetSymbolColor());
        }
      }
    }
  }
  // Runs after the point styles are written, so that the second group receives the new ones.
  if (IsChanged() && m_imp) m_imp->ApplyPointStylesToGroup2();
  return OvPropertyPage::OnApply();
}

// ---- PointStyleBarPage ----

BEGIN_MESSAGE_MAP(PointStyleBarPage, PlotSettingsPropertyPage)
  ON_CBN_SELCHANGE(kFillPattern, &PointStyleBarPage::OnPattern)
  ON_MESSAGE(CPN_SELENDOK, &PointStyleBarPage::OnColour)
END_MESSAGE_MAP()

PointStyleBarPage::PointStyleBarPage(Chart* chart, DummyChart* work, Plot2DImp* imp)
    : PlotSettingsPropertyPage((OvRegisterPlotAreaPageTemplates(), kColumnStylePage)), m_chart(chart),
      m_workChart(work), m_imp(imp), m_picker(std::make_unique<CColourPickerXP>()) {}

PointStyleBarPage::~PointStyleBarPage() = default;

void PointStyleBarPage::DoDataExchange(CDataExchange* dx) {
  PlotSettingsPropertyPage::DoDataExchange(dx);
  DDX_Control(dx, kFillColour, *m_picker);
}

BOOL PointStyleBarPage::OnInitDialog() {
  PlotSettingsPropertyPage::OnInitDialog();
  if (CComboBox* patterns = Combo(*this, kFillPattern)) {
    patterns->ResetContent();
    for (int i = 0; i < 17; ++i) patterns->AddString(FillPatternEnum::GetString(i));
  }
  m_picker->SetStyle(1);
  Refresh();
  Unchanged();
  return TRUE;
}

void PointStyleBarPage::SetPoints(const PickedPoints& points) {
  m_points = points;
  m_styles = StylesOf(m_chart, m_points);
  if (m_hWnd) Refresh();
}

// As on the symbol page, each field shows a value only if all points share it; fill styles 2, 2, 5
// leave the pattern box without a selection.
void PointStyleBarPage::Refresh() {
  if (m_hWnd == nullptr || m_styles.empty()) return;
  const bool wasChanged = IsChanged();
  const DummyChartStyle& first = *m_styles.front();
  bool pattern = true, colour = true;
  for (auto& style : m_styles) {
    pattern = pattern && style->GetFillStyle() == first.GetFillStyle();
    colour = colour && style->GetFillColor() == first.GetFillColor();
  }
  if (CComboBox* patterns = Combo(*this, kFillPattern)) {
    const char* text = pattern ? FillPatternEnum::ToString(first.GetFillStyle()) : nullptr;
    patterns->SetCurSel(text ? patterns->FindStringExact(-1, text) : -1);
  }
  ShowPickerColour(m_picker.get(), colour, first.GetFillColor());
  if (!wasChanged) Unchanged();
}

void PointStyleBarPage::OnPattern() {
  // Equal texts ("Fill Cross Hatched") give the first value of that text.
  const int pattern = FillPatternEnum::FromString(ItemText(*this, kFillPattern));
  // Writes to the private copies; the chart keeps its fill until OnApply.
  for (auto& style : m_styles) style->SetFillStyle(pattern);
  Changed();
}

LRESULT PointStyleBarPage::OnColour(WPARAM, LPARAM id) {
  if (static_cast<unsigned>(id) != kFillColour) return 0;
  const COLORREF colour = OvPlot::SetPickerColor(m_picker.get(), m_picker->GetColor(), nullptr);
  for (auto& style : m_styles) style->SetFillColor(colour);
  Changed();
  return 1;
}

// Writes back just the two fill properties this page edits, so the symbol settings of the same
// points are kept.
BOOL PointStyleBarPage::OnApply() {
  if (IsChanged() && m_chart) {
    ChartGroup& group = m_chart->GetChartGroup(1);
    for (size_t i = 0; i < m_points.size(); ++i) {
      ChartStyle& style = group.GetPointStyle(m_points[i].first, m_points[i].second);
      style.SetFillStyle(m_styles[i]->GetFillStyle());
      style.SetFillColor(m_styles[i]->GetFillColor());
    }
  }
  if (IsChanged() && m_imp) m_imp->ApplyPointStylesToGroup2();
  return OvPropertyPage::OnApply();
}
