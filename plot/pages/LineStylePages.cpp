#include "plot/pages/LineStylePages.h"

#include <algorithm>

#include "guicomponents/ColourPickerXP.h"
#include "platform/window/BasicControls.h"
#include "plot/chart/ChartModel.h"
#include "plot/chart/DummyChart.h"
#include "plot/grid/GridLayout.h"
#include "plot/pages/PageCommands.h"
#include "plot/pages/PlotPageTemplates.h"
#include "plot/window/PlotWindowHelpers.h"
#include "utilities/strings/LanguageString.h"

using namespace PlotPages;

namespace {

enum : unsigned { kShow = 12060, kPattern = 12061, kWidth = 12131, kColour = 12027 };
enum : unsigned { kGridShow = 12073, kGridPattern = 12091, kGridWidth = 12112, kGridColour = 12026 };

void FillPatterns(CWnd& page, unsigned id) {
  if (auto* box = dynamic_cast<CComboBox*>(page.GetDlgItem(static_cast<int>(id)))) {
    box->ResetContent();
    for (int i = 0; i < 6; ++i) box->AddString(LineStyleEnum::GetString(i));
  }
}

void SelectPattern(CWnd& page, unsigned id, int pattern, bool common) {
  if (auto* box = dynamic_cast<CComboBox*>(page.GetDlgItem(static_cast<int>(id)))) {
    const char* text = common ? LineStyleEnum::ToString(pattern) : nullptr;
    box->SetCurSel(text ? box->FindStringExact(-1, text) : -1);
  }
}

void CopyLine(const Line& from, Line& to, bool withVisibility) {
  to.SetWidth(from.GetWidth());
  to.SetPattern(from.GetPattern());
  to.SetColor(from.GetColor());
  if (withVisibility) to.SetVisible(from.IsVisible());
}

// Only charts of the kind the page edits: a grid may mix 2D and 3D plots.
Chart* ChartOfKind(PlotInfo* info, int dimension) {
  Chart* chart = ChartOf(info);
  return chart && chart->GetDimension() == dimension ? chart : nullptr;
}

}  // namespace

// ---- SelectedLinesPage ----

BEGIN_MESSAGE_MAP(SelectedLinesPage, PlotSettingsPropertyPage)
  ON_BN_CLICKED(kShow, &SelectedLinesPage::OnShow)
  ON_CBN_SELCHANGE(kPattern, &SelectedLinesPage::OnPattern)
  ON_EN_CHANGE(kWidth, &SelectedLinesPage::OnWidth)
  ON_MESSAGE(CPN_SELENDOK, &SelectedLinesPage::OnColour)
END_MESSAGE_MAP()

SelectedLinesPage::SelectedLinesPage(UINT templateId, Chart* chart, DummyChart* work, GridLayout* grid)
    : PlotSettingsPropertyPage(templateId), m_chart(chart), m_work(work), m_grid(grid),
      m_picker(std::make_unique<CColourPickerXP>()) {}

SelectedLinesPage::~SelectedLinesPage() = default;

void SelectedLinesPage::DoDataExchange(CDataExchange* dx) {
  PlotSettingsPropertyPage::DoDataExchange(dx);
  DDX_Control(dx, kColour, *m_picker);
}

BOOL SelectedLinesPage::OnInitDialog() {
  PlotSettingsPropertyPage::OnInitDialog();
  if (CWnd* box = GetDlgItem(kShow)) box->ModifyStyle(BS_TYPEMASK, BS_3STATE);
  m_picker->SetStyle(1);
  FillPatterns(*this, kPattern);
  Refresh();
  Unchanged();
  // The line page's separator and the limit page's.
  for (unsigned id : {12730u, 12740u}) AddAnchor(id, TOP_LEFT, TOP_RIGHT);
  return TRUE;
}

void SelectedLinesPage::EnableForVisible() {
  const std::vector<Line*> lines = SelectedLines();
  const bool any = std::any_of(lines.begin(), lines.end(), [](Line* l) { return l->IsVisible(); });
  for (unsigned id : {kPattern, kWidth, kColour}) EnableItem(*this, id, any);
}

void SelectedLinesPage::Refresh() {
  const std::vector<Line*> lines = SelectedLines();
  if (m_hWnd == nullptr || lines.empty()) return;
  const bool wasChanged = IsChanged();
  const Line& first = *lines.front();
  bool pattern = true, width = true, visible = true, colour = true;
  for (Line* line : lines) {
    pattern = pattern && line->GetPattern() == first.GetPattern();
    width = width && line->GetWidth() == first.GetWidth();
    visible = visible && line->IsVisible() == first.IsVisible();
    colour = colour && line->GetColor() == first.GetColor();
  }
  SelectPattern(*this, kPattern, first.GetPattern(), pattern);
  if (colour)
    OvPlot::SetPickerColor(m_picker.get(), first.GetColor(), "Automatic");
  else
    OvPlot::SetPickerColor(m_picker.get(), 0xFFFFFFFFu, "No Color");
  SetItemText(*this, kWidth, width ? Format("%d", first.GetWidth()) : CString());
  SetCheck(*this, kShow, visible ? (first.IsVisible() ? BST_CHECKED : BST_UNCHECKED) : BST_INDETERMINATE);
  EnableForVisible();
  if (!wasChanged) Unchanged();
}

void SelectedLinesPage::OnShow() {
  auto* box = dynamic_cast<CButton*>(GetDlgItem(kShow));
  if (box == nullptr) return;
  const bool on = box->GetCheck() == BST_UNCHECKED;
  box->SetCheck(on ? BST_CHECKED : BST_UNCHECKED);
  for (Line* line : SelectedLines()) line->SetVisible(on);
  EnableForVisible();
  Changed();
}

void SelectedLinesPage::OnPattern() {
  const int pattern = LineStyleEnum::FromString(ItemText(*this, kPattern));
  for (Line* line : SelectedLines()) line->SetPattern(pattern);
  Changed();
}

void SelectedLinesPage::OnWidth() {
  const CString text = ItemText(*this, kWidth);
  if (text.IsEmpty()) return;
  int width = 0;
  if (ParseInt(text, width))
    for (Line* line : SelectedLines()) line->SetWidth(width);
  Changed();
}

LRESULT SelectedLinesPage::OnColour(WPARAM, LPARAM id) {
  if (static_cast<unsigned>(id) == kColour) {
    const COLORREF colour = OvPlot::SetPickerColor(m_picker.get(), m_picker->GetColor(), nullptr);
    for (Line* line : SelectedLines()) line->SetColor(colour);
  }
  Changed();
  return 1;
}

// ---- LineStylePage ----

void SetLinesManip::CopyLines(Chart& work, Chart& target, bool spline, int count) {
  for (int i = 1; i <= count; ++i) {
    if (!spline) {
      CopyLine(work.GetChartGroup(1).GetChartStyle(i).GetLine(), target.GetChartGroup(1).GetChartStyle(i).GetLine(),
               true);
    } else {
      const Line& drawn = work.GetChartGroup(2).GetChartStyle(i).GetLine();
      CopyLine(drawn, target.GetChartGroup(2).GetChartStyle(i).GetLine(), true);
      // The group-1 line keeps its visibility: the spline in group 2 is what shows.
      CopyLine(drawn, target.GetChartGroup(1).GetChartStyle(i).GetLine(), false);
    }
  }
}

void SetLinesManip::operator()(PlotInfo* info) const {
  Chart* target = ChartOfKind(info, 1);
  if (target == nullptr || m_work == nullptr) return;
  RepaintHold hold(target);
  const int count = std::min(target->GetChartGroup(1).GetNumChartStyles(), m_work->GetChartGroup(1).GetNumChartStyles());
  CopyLines(*m_work, *target, m_spline, count);
}

LineStylePage::LineStylePage(Chart* liveChart, DummyChart* workingChart, bool spline, GridLayout* grid)
    : SelectedLinesPage(PlotPageIds::kLineStylePage, liveChart, workingChart, grid), m_spline(spline) {}

void LineStylePage::SetSelection(const std::vector<int>& styleNumbers) {
  m_selection = styleNumbers;
  Refresh();
}

std::vector<Line*> LineStylePage::SelectedLines() const {
  std::vector<Line*> lines;
  ChartGroup& group = m_work->GetChartGroup(m_spline ? 2 : 1);
  for (int n : m_selection)
    if (n >= 1 && n <= group.GetNumChartStyles()) lines.push_back(&group.GetChartStyle(n).GetLine());
  return lines;
}

BOOL LineStylePage::OnApply() {
  if (IsChanged() && m_chart) {
    const int count = std::min(m_work->GetChartGroup(1).GetNumChartStyles(), m_chart->GetChartGroup(1).GetNumChartStyles());
    SetLinesManip::CopyLines(*m_work, *m_chart, m_spline, count);
  }
  return OvPropertyPage::OnApply();
}

BOOL LineStylePage::OnApplyToAll() {
  if (IsChanged()) {
    if (m_grid == nullptr) return OnApply();
    m_grid->ForEach(SetLinesManip(m_work, m_spline));
  }
  return OvPropertyPage::OnApply();
}

// ---- LimitLineStylePage ----

void SetLimitLineStyleManip::operator()(PlotInfo* info) const {
  Chart* target = ChartOfKind(info, 1);
  if (target == nullptr) return;
  RepaintHold hold(target);
  ChartGroup& into = target->GetChartGroup(2);
  const int count = std::min(into.GetNumChartStyles(), m_group.GetNumChartStyles());
  for (int i = 1; i <= count; ++i) CopyLine(m_group.GetChartStyle(i).GetLine(), into.GetChartStyle(i).GetLine(), true);
}

LimitLineStylePage::LimitLineStylePage(Chart* liveChart, DummyChart* workingChart, GridLayout* grid)
    : SelectedLinesPage(PlotPageIds::kLimitLineStylePage, liveChart, workingChart, grid) {}

void LimitLineStylePage::SetSelection(const std::vector<int>& styleNumbers) {
  m_selection = styleNumbers;
  if (!m_selection.empty()) Refresh();
}

std::vector<Line*> LimitLineStylePage::SelectedLines() const {
  std::vector<Line*> lines;
  ChartGroup& group = m_work->GetChartGroup(2);
  for (int n : m_selection)
    if (n >= 1 && n <= group.GetNumChartStyles()) lines.push_back(&group.GetChartStyle(n).GetLine());
  return lines;
}

BOOL LimitLineStylePage::OnApply() {
  if (IsChanged() && m_chart) {
    ChartGroup& from = m_work->GetChartGroup(2);
    ChartGroup& into = m_chart->GetChartGroup(2);
    const int count = std::min(from.GetNumChartStyles(), into.GetNumChartStyles());
    for (int i = 1; i <= count; ++i) CopyLine(from.GetChartStyle(i).GetLine(), into.GetChartStyle(i).GetLine(), true);
  }
  return OvPropertyPage::OnApply();
}

BOOL LimitLineStylePage::OnApplyToAll() {
  if (IsChanged()) {
    if (m_grid == nullptr) return OnApply();
    m_grid->ForEach(SetLimitLineStyleManip(m_work->GetChartGroup(2)));
  }
  return OvPropertyPage::OnApply();
}

// ---- Plot3DGridLinesPage ----

void SetPlot3DGridLines::CopyGridLines(Chart& work, Chart& target) {
  for (int axis : {1, 2, 3}) {
    const Line& from = work.GetChart3DArea().GetAxis(axis).GetGridLines();
    Line& to = target.GetChart3DArea().GetAxis(axis).GetGridLines();
    to.SetPattern(from.GetPattern());
    to.SetColor(from.GetColor());
    to.SetWidth(from.GetWidth());
    to.SetVisible(from.IsVisible());
  }
}

void SetPlot3DGridLines::operator()(PlotInfo* info) const {
  Chart* target = ChartOfKind(info, 2);
  if (target == nullptr || m_work == nullptr) return;
  RepaintHold hold(target);
  CopyGridLines(*m_work, *target);
}

BEGIN_MESSAGE_MAP(Plot3DGridLinesPage, PlotSettingsPropertyPage)
  ON_BN_CLICKED(kGridShow, &Plot3DGridLinesPage::OnShow)
  ON_CBN_SELCHANGE(kGridPattern, &Plot3DGridLinesPage::OnPattern)
  ON_EN_CHANGE(kGridWidth, &Plot3DGridLinesPage::OnWidth)
  ON_MESSAGE(CPN_SELENDOK, &Plot3DGridLinesPage::OnColour)
END_MESSAGE_MAP()

Plot3DGridLinesPage::Plot3DGridLinesPage(Chart* liveChart, DummyChart* workingChart, GridLayout* grid)
    : PlotSettingsPropertyPage(PlotPageIds::kPlot3DGridLinesPage), m_chart(liveChart), m_work(workingChart),
      m_grid(grid), m_picker(std::make_unique<CColourPickerXP>()) {}

Plot3DGridLinesPage::~Plot3DGridLinesPage() = default;

void Plot3DGridLinesPage::DoDataExchange(CDataExchange* dx) {
  PlotSettingsPropertyPage::DoDataExchange(dx);
  DDX_Control(dx, kGridColour, *m_picker);
}

Line& Plot3DGridLinesPage::Current() const { return m_work->GetChart3DArea().GetAxis(m_axis).GetGridLines(); }

BOOL Plot3DGridLinesPage::OnInitDialog() {
  PlotSettingsPropertyPage::OnInitDialog();
  if (CWnd* box = GetDlgItem(kGridShow)) box->ModifyStyle(BS_TYPEMASK, BS_AUTOCHECKBOX);
  m_picker->SetStyle(1);
  FillPatterns(*this, kGridPattern);
  SetAxis(m_axis);
  Unchanged();
  return TRUE;
}

void Plot3DGridLinesPage::SetAxis(int axis) {
  m_axis = axis;
  if (m_hWnd == nullptr) return;
  const bool wasChanged = IsChanged();
  const Line& line = Current();
  EnableItem(*this, kGridShow, true);
  SetCheck(*this, kGridShow, line.IsVisible() ? BST_CHECKED : BST_UNCHECKED);
  for (unsigned id : {kGridPattern, kGridWidth, kGridColour}) EnableItem(*this, id, line.IsVisible());
  SelectPattern(*this, kGridPattern, line.GetPattern(), true);
  SetItemText(*this, kGridWidth, Format("%d", line.GetWidth()));
  OvPlot::SetPickerColor(m_picker.get(), line.GetColor(), nullptr);
  if (!wasChanged) Unchanged();
}

void Plot3DGridLinesPage::OnShow() {
  const bool on = IsChecked(*this, kGridShow);
  for (unsigned id : {kGridPattern, kGridWidth, kGridColour}) EnableItem(*this, id, on);
  Current().SetVisible(on);
  Changed();
}

void Plot3DGridLinesPage::OnPattern() {
  Current().SetPattern(LineStyleEnum::FromString(ItemText(*this, kGridPattern)));
  Changed();
}

void Plot3DGridLinesPage::OnWidth() {
  const CString text = ItemText(*this, kGridWidth);
  int width = 0;
  if (text.IsEmpty())
    Current().SetWidth(0);
  else if (ParseInt(text, width))
    Current().SetWidth(width);
  Changed();
}

LRESULT Plot3DGridLinesPage::OnColour(WPARAM, LPARAM id) {
  if (static_cast<unsigned>(id) == kGridColour)
    Current().SetColor(OvPlot::SetPickerColor(m_picker.get(), m_picker->GetColor(), nullptr));
  Changed();
  return 1;
}

bool Plot3DGridLinesPage::CheckWidth() {
  return OvPlot::CheckValidIntField(this, dynamic_cast<CEdit*>(GetDlgItem(kGridWidth)), LanguageString::Get(12317),
                                    false);
}

BOOL Plot3DGridLinesPage::OnApply() {
  if (IsChanged()) {
    if (!CheckWidth()) return FALSE;
    if (m_chart && m_chart->GetDimension() == 2) SetPlot3DGridLines::CopyGridLines(*m_work, *m_chart);
  }
  return OvPropertyPage::OnApply();
}

BOOL Plot3DGridLinesPage::OnApplyToAll() {
  if (IsChanged()) {
    if (m_grid == nullptr) return OnApply();
    if (!CheckWidth()) return FALSE;
    m_grid->ForEach(SetPlot3DGridLines(m_work));
  }
  return OvPropertyPage::OnApply();
}
