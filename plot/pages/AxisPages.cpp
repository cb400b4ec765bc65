#include "plot/pages/AxisPages.h"

#include "guicomponents/ColourPickerXP.h"
#include "platform/win/MessageBox.h"
#include "platform/window/BasicControls.h"
#include "plot/chart/ChartModel.h"
#include "plot/chart/DummyChart.h"
#include "plot/grid/GridLayout.h"
#include "plot/pages/PageCommands.h"
#include "plot/pages/PlotPageTemplates.h"
#include "plot/window/PlotWindowHelpers.h"
#include "utilities/Exception.h"
#include "utilities/strings/LanguageString.h"
#include "utilities/strings/OvString.h"

using namespace PlotPages;

namespace {

enum : unsigned {
  kTitleShow = 12086,
  kTitleText = 12110,
  kTitleRotation = 12071,
  kGridShow = 12073,
  kGridPattern = 12091,
  kGridWidth = 12112,
  kGridColour = 12026,
  kRatio = 12726,
};

constexpr double kFree = -99.0;

CComboBox* Combo(CWnd& page, unsigned id) { return dynamic_cast<CComboBox*>(page.GetDlgItem(static_cast<int>(id))); }

// A plot of the kind the working chart is, or null.
Chart* Chart2DOf(PlotInfo* info) {
  Chart* chart = ChartOf(info);
  return chart && chart->GetDimension() == 1 ? chart : nullptr;
}

}  // namespace

// ---- TitlesPage ----

void SetTitleManip::operator()(PlotInfo* info) const {
  Chart* target = Chart2DOf(info);
  if (target == nullptr || m_source == nullptr) return;
  RepaintHold hold(target);
  for (int axis : {1, 2, 5}) {
    const Axis& from = m_source->GetChartArea().GetAxisOf(axis);
    Axis& to = target->GetChartArea().GetAxis(axis);
    to.SetTitleVisible(from.IsTitleVisible());
    to.SetTitleRotation(from.GetTitleRotation());
  }
}

BEGIN_MESSAGE_MAP(TitlesPage, PlotSettingsPropertyPage)
  ON_BN_CLICKED(kTitleShow, &TitlesPage::OnShow)
  ON_EN_CHANGE(kTitleText, &TitlesPage::OnText)
  ON_CBN_SELCHANGE(kTitleRotation, &TitlesPage::OnRotation)
END_MESSAGE_MAP()

TitlesPage::TitlesPage(Chart* chart, DummyChart* work, GridLayout* grid)
    : PlotSettingsPropertyPage(PlotPageIds::kTitlesPage), m_chart(chart), m_work(work), m_grid(grid) {}

Axis& TitlesPage::Current() const { return m_work->GetChartArea().GetAxis(m_axis); }

void TitlesPage::CopyTitle(const Axis& source, Axis& target) {
  target.SetTitleVisible(source.IsTitleVisible());
  target.SetTitle(source.GetTitle());
  target.SetTitleRotation(source.GetTitleRotation());
}

BOOL TitlesPage::OnInitDialog() {
  PlotSettingsPropertyPage::OnInitDialog();
  if (CComboBox* rotation = Combo(*this, kTitleRotation)) {
    rotation->ResetContent();
    rotation->AddString(LanguageString::Get(12475));
    rotation->AddString("90");
    rotation->AddString("270");
  }
  SelectAxis(m_axis);
  Unchanged();
  AddAnchor(kTitleText, TOP_LEFT, TOP_RIGHT);
  AddAnchor(12748, TOP_LEFT, TOP_RIGHT);
  return TRUE;
}

void TitlesPage::SelectAxis(int axis) {
  m_axis = axis;
  if (m_hWnd == nullptr) return;
  const bool wasChanged = IsChanged();
  Axis& a = Current();
  SetCheck(*this, kTitleShow, a.IsTitleVisible() ? BST_CHECKED : BST_UNCHECKED);
  SetItemText(*this, kTitleText, a.GetTitle());
  // The X axis's title is not rotated: its list is greyed, and still names
  // the title's rotation ("None") rather than standing empty.
  EnableItem(*this, kTitleRotation, m_axis != 1);
  if (CComboBox* rotation = Combo(*this, kTitleRotation)) {
    const int r = a.GetTitleRotation();
    rotation->SetCurSel(r == 1 || r == 2 ? r : 0);
  }
  if (!wasChanged) Unchanged();
}

void TitlesPage::OnShow() {
  Current().SetTitleVisible(IsChecked(*this, kTitleShow));
  Changed();
}

void TitlesPage::OnText() {
  Current().SetTitle(ItemText(*this, kTitleText));
  Changed();
}

void TitlesPage::OnRotation() {
  const int entry = Combo(*this, kTitleRotation) ? Combo(*this, kTitleRotation)->GetCurSel() : 0;
  Current().SetTitleRotation(entry == 1 || entry == 2 ? entry : 0);
  Changed();
}

BOOL TitlesPage::OnApply() {
  if (IsChanged() && m_chart)
    for (int axis : {1, 2, 5}) CopyTitle(m_work->GetChartArea().GetAxis(axis), m_chart->GetChartArea().GetAxis(axis));
  return OvPropertyPage::OnApply();
}

BOOL TitlesPage::OnApplyToAll() {
  if (IsChanged()) {
    if (m_grid == nullptr) return OnApply();
    if (m_chart)
      for (int axis : {1, 2, 5})
        CopyTitle(m_work->GetChartArea().GetAxis(axis), m_chart->GetChartArea().GetAxis(axis));
    m_grid->ForEach(SetTitleManip(m_work));
  }
  return OvPropertyPage::OnApply();
}

// ---- GridLinesPage ----

void SetGridLineManip::CopyGridLines(Chart& source, Chart& target, int axis) {
  Axis& from = source.GetChartArea().GetAxis(axis);
  Axis& to = target.GetChartArea().GetAxis(axis);
  const Line& line = from.GetGridLines();
  Line& into = to.GetGridLines();
  into.SetPattern(line.GetPattern());
  into.SetColor(line.GetColor());
  into.SetWidth(line.GetWidth());
  into.SetVisible(line.IsVisible());
  // Grid lines lie on the tick marks, wherever another page put them.
  to.SetGridLineSpacing(from.GetTickSpacing());
}

void SetGridLineManip::operator()(PlotInfo* info) const {
  Chart* target = Chart2DOf(info);
  if (target == nullptr || m_source == nullptr) return;
  RepaintHold hold(target);
  CopyGridLines(*m_source, *target, 1);
  CopyGridLines(*m_source, *target, 2);
}

BEGIN_MESSAGE_MAP(GridLinesPage, PlotSettingsPropertyPage)
  ON_BN_CLICKED(kGridShow, &GridLinesPage::OnShow)
  ON_CBN_SELCHANGE(kGridPattern, &GridLinesPage::OnPattern)
  ON_EN_CHANGE(kGridWidth, &GridLinesPage::OnWidth)
  ON_MESSAGE(CPN_SELENDOK, &GridLinesPage::OnColour)
END_MESSAGE_MAP()

GridLinesPage::GridLinesPage(Chart* chart, DummyChart* work, GridLayout* grid, int)
    : PlotSettingsPropertyPage(PlotPageIds::kGridLinesPage),
      m_chart(chart),
      m_work(work),
      m_grid(grid),
      m_picker(new CColourPickerXP) {}

GridLinesPage::~GridLinesPage() { delete m_picker; }

void GridLinesPage::DoDataExchange(CDataExchange* dx) {
  PlotSettingsPropertyPage::DoDataExchange(dx);
  DDX_Control(dx, kGridColour, *m_picker);
}

Line& GridLinesPage::Current() const { return m_work->GetChartArea().GetAxis(m_axis).GetGridLines(); }

BOOL GridLinesPage::OnInitDialog() {
  PlotSettingsPropertyPage::OnInitDialog();
  m_picker->SetStyle(1);
  if (CComboBox* pattern = Combo(*this, kGridPattern)) {
    pattern->ResetContent();
    for (int i = 0; i < 6; ++i) pattern->AddString(LineStyleEnum::GetString(i));
  }
  SetAxis(m_axis);
  AddAnchor(12747, TOP_LEFT, TOP_RIGHT);
  Unchanged();
  return TRUE;
}

void GridLinesPage::SetAxis(int axis) {
  m_axis = axis;
  if (m_hWnd == nullptr) return;
  if (m_work->GetChartArea().GetAxis(m_axis).GetAxisType() == 5) {
    for (unsigned id : {kGridShow, kGridPattern, kGridWidth, kGridColour}) EnableItem(*this, id, false);
    return;
  }
  const bool wasChanged = IsChanged();
  const Line& line = Current();
  EnableItem(*this, kGridShow, true);
  SetCheck(*this, kGridShow, line.IsVisible() ? BST_CHECKED : BST_UNCHECKED);
  for (unsigned id : {kGridPattern, kGridWidth, kGridColour}) EnableItem(*this, id, line.IsVisible());
  if (CComboBox* pattern = Combo(*this, kGridPattern)) {
    const char* text = LineStyleEnum::ToString(line.GetPattern());
    pattern->SetCurSel(text ? pattern->FindStringExact(-1, text) : -1);
  }
  SetItemText(*this, kGridWidth, Format("%d", line.GetWidth()));
  OvPlot::SetPickerColor(m_picker, line.GetColor(), nullptr);
  if (!wasChanged) Unchanged();
}

void GridLinesPage::OnShow() {
  const bool on = IsChecked(*this, kGridShow);
  for (unsigned id : {kGridPattern, kGridWidth, kGridColour}) EnableItem(*this, id, on);
  Current().SetVisible(on);
  Changed();
}

void GridLinesPage::OnPattern() {
  Current().SetPattern(LineStyleEnum::FromString(ItemText(*this, kGridPattern)));
  Changed();
}

void GridLinesPage::OnWidth() {
  const CString text = ItemText(*this, kGridWidth);
  if (text.IsEmpty()) return;
  int width = 0;
  if (ParseInt(text, width)) Current().SetWidth(width);
  Changed();
}

LRESULT GridLinesPage::OnColour(WPARAM, LPARAM id) {
  if (static_cast<unsigned>(id) == kGridColour) {
    Current().SetColor(OvPlot::SetPickerColor(m_picker, m_picker->GetColor(), nullptr));
    Changed();
  }
  return 1;
}

bool GridLinesPage::CheckWidth() {
  return OvPlot::CheckValidIntField(this, dynamic_cast<CEdit*>(GetDlgItem(kGridWidth)), LanguageString::Get(12317),
                                    false);
}

BOOL GridLinesPage::OnApply() {
  if (IsChanged() && m_chart) {
    if (!CheckWidth()) return FALSE;
    SetGridLineManip::CopyGridLines(*m_work, *m_chart, 1);
    SetGridLineManip::CopyGridLines(*m_work, *m_chart, 2);
  }
  return OvPropertyPage::OnApply();
}

BOOL GridLinesPage::OnApplyToAll() {
  if (IsChanged()) {
    if (m_grid == nullptr) return OnApply();
    if (!CheckWidth()) return FALSE;
    m_grid->ForEach(SetGridLineManip(m_work));
  }
  return OvPropertyPage::OnApply();
}

// ---- AxisAspectRatioPage ----

void CopyAxisProportionsManip::operator()(PlotInfo* info) const {
  Chart* target = Chart2DOf(info);
  if (target == nullptr) return;
  RepaintHold hold(target);
  target->SetAxisProportions(m_ratio);
}

BEGIN_MESSAGE_MAP(AxisAspectRatioPage, PlotSettingsPropertyPage)
  ON_CBN_SELCHANGE(kRatio, &AxisAspectRatioPage::OnRatioSelChange)
  ON_CBN_EDITCHANGE(kRatio, &AxisAspectRatioPage::OnRatioEditChange)
END_MESSAGE_MAP()

AxisAspectRatioPage::AxisAspectRatioPage(Chart* chart, DummyChart* work, GridLayout* grid)
    : PlotSettingsPropertyPage(PlotPageIds::kAspectRatioPage), m_chart(chart), m_work(work), m_grid(grid) {}

BOOL AxisAspectRatioPage::OnInitDialog() {
  PlotSettingsPropertyPage::OnInitDialog();
  if (CComboBox* ratio = Combo(*this, kRatio)) {
    ratio->ResetContent();
    ratio->AddString("");
    for (double r : {1.4142, 1.618, 1.0}) ratio->AddString(Format("%g", r));
    const double current = m_work->GetAxisProportions();
    ratio->SetWindowText(current != kFree ? Format("%g", current) : CString());
  }
  Unchanged();
  return TRUE;
}

void AxisAspectRatioPage::KeepCurrentInList() {
  CComboBox* ratio = Combo(*this, kRatio);
  const double current = m_work->GetAxisProportions();
  if (ratio == nullptr || current == kFree) return;
  const CString text = Format("%g", current);
  if (ratio->FindStringExact(-1, text) < 0) ratio->AddString(text);
}

void AxisAspectRatioPage::OnRatioSelChange() {
  CComboBox* ratio = Combo(*this, kRatio);
  if (ratio == nullptr) return;
  CString text;
  if (ratio->GetCurSel() >= 0) ratio->GetLBText(ratio->GetCurSel(), text);
  KeepCurrentInList();
  if (text.IsEmpty()) {
    m_work->SetAxisProportions(kFree);
  } else {
    try {
      m_work->SetAxisProportions(OvString::ToDouble(text));
    } catch (const Exception&) {
      ::OvMessageBox(this, "Entered value is not a number", nullptr, MB_OK);
      return;
    }
  }
  Changed();
}

void AxisAspectRatioPage::OnRatioEditChange() {
  const CString text = ItemText(*this, kRatio);
  if (text.IsEmpty()) {
    if (m_work->GetAxisProportions() != kFree) {
      m_work->SetAxisProportions(kFree);
      Changed();
    }
    return;
  }
  KeepCurrentInList();
  try {
    const double value = OvString::ToDouble(text);
    if (value != m_work->GetAxisProportions()) {
      m_work->SetAxisProportions(value);
      Changed();
    }
  } catch (const Exception&) {
    ::OvMessageBox(this, "Entered value is not a number", nullptr, MB_OK);
  }
}

BOOL AxisAspectRatioPage::OnApply() {
  if (IsChanged() && m_chart) m_chart->SetAxisProportions(m_work->GetAxisProportions());
  return OvPropertyPage::OnApply();
}

BOOL AxisAspectRatioPage::OnApplyToAll() {
  if (IsChanged()) {
    if (m_grid == nullptr) return OnApply();
    m_grid->ForEach(CopyAxisProportionsManip(m_work->GetAxisProportions()));
    if (m_chart) m_chart->SetAxisProportions(m_work->GetAxisProportions());
  }
  return OvPropertyPage::OnApply();
}
