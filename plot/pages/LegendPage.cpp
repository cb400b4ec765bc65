#include "plot/pages/LegendPage.h"

#include "guicomponents/ColourPickerXP.h"
#include "platform/window/BasicControls.h"
#include "plot/chart/ChartEnums.h"
#include "plot/chart/ChartModel.h"
#include "plot/chart/DummyChart.h"
#include "plot/grid/GridLayout.h"
#include "plot/info/PlotInfo.h"
#include "plot/pages/PageCommands.h"
#include "plot/pages/PlotAreaPageTemplates.h"
#include "plot/plots/Plot.h"
#include "plot/window/PlotWindowHelpers.h"

using namespace PlotPages;
using namespace PlotAreaPageIds;

namespace {

// Top and bottom run across the plot; the other places down its side.
int OrientationOf(int anchor) { return anchor == 1 || anchor == 2 ? kLegendHorizontal : kLegendVertical; }

}  // namespace

void SetLegendManip::Copy(const Legend& from, Legend& to) {
  to.GetInterior().CopyFrom(from.GetInterior());
  to.GetBorder().CopyFrom(from.GetBorder());
  to.SetAnchor(from.GetAnchor());
  to.SetOrientation(from.GetOrientation());
}

void SetLegendManip::CopyVisibility(Legend& from, Legend& to, PlotInfo* info) {
  if (from.IsVisible() == to.IsVisible()) return;
  if (Plot* plot = info ? info->GetPlot() : nullptr)
    plot->SetLegend(from.IsVisible() ? LegendShown : LegendHidden);
  else
    to.SetVisible(from.IsVisible());
}

void SetLegendManip::operator()(PlotInfo* info) const {
  Chart* target = ChartOf(info);
  if (target == nullptr || m_work == nullptr) return;
  if (m_dimension != 0 && target->GetDimension() != m_dimension) return;
  RepaintHold hold(target);
  // Both kinds of chart have a legend; the 3D one is reached the same way.
  Legend& legend = target->GetLegend();
  Copy(*m_work, legend);
  CopyVisibility(const_cast<Legend&>(*m_work), legend, info);
}

BEGIN_MESSAGE_MAP(LegendPage, PlotSettingsPropertyPage)
  ON_BN_CLICKED(kShowLegend, &LegendPage::OnShow)
  ON_CONTROL_RANGE(BN_CLICKED, 12063, 12070, &LegendPage::OnPosition)
  ON_EN_CHANGE(kLegendWidth, &LegendPage::OnWidth)
  ON_CBN_SELCHANGE(kLegendBorder, &LegendPage::OnBorder)
  ON_MESSAGE(CPN_SELENDOK, &LegendPage::OnColour)
END_MESSAGE_MAP()

LegendPage::LegendPage(Chart* liveChart, DummyChart* workingChart, PlotInfo* info, GridLayout* grid)
    : PlotSettingsPropertyPage((OvRegisterPlotAreaPageTemplates(), kLegendPage)), m_chart(liveChart),
      m_work(workingChart), m_info(info), m_grid(grid), m_background(std::make_unique<CColourPickerXP>()),
      m_foreground(std::make_unique<CColourPickerXP>()) {}

LegendPage::~LegendPage() = default;

Legend& LegendPage::Work() const { return m_work->GetLegend(); }

void LegendPage::DoDataExchange(CDataExchange* dx) {
  PlotSettingsPropertyPage::DoDataExchange(dx);
  DDX_Control(dx, kLegendBackground, *m_background);
  DDX_Control(dx, kLegendForeground, *m_foreground);
}

BOOL LegendPage::OnInitDialog() {
  PlotSettingsPropertyPage::OnInitDialog();
  Legend& legend = Work();
  int anchor = legend.GetAnchor();
  // "None" and unknown places show as top right.
  if (anchor < 1 || anchor > 8) anchor = 6;
  for (int i = 0; i < 8; ++i) SetCheck(*this, kLegendPositions[i], i + 1 == anchor ? BST_CHECKED : BST_UNCHECKED);
  SetCheck(*this, kShowLegend, legend.IsVisible() ? BST_CHECKED : BST_UNCHECKED);
  m_background->SetStyle(1);
  m_foreground->SetStyle(1);
  OvPlot::SetPickerColor(m_foreground.get(), legend.GetInterior().GetForegroundColor(), nullptr);
  OvPlot::SetPickerColor(m_background.get(), legend.GetInterior().GetBackgroundColor(), nullptr);
  if (auto* box = dynamic_cast<CComboBox*>(GetDlgItem(kLegendBorder))) {
    box->ResetContent();
    for (int i = 0; i < 10; ++i) box->AddString(BorderTypeEnum::GetString(i));
    const char* text = BorderTypeEnum::ToString(legend.GetBorder().GetBorderType());
    box->SetCurSel(text ? box->FindStringExact(-1, text) : -1);
  }
  SetItemText(*this, kLegendWidth, Format("%d", legend.GetBorder().GetBorderWidth()));
  Unchanged();
  for (unsigned id : {12737u, 12738u, 12739u}) AddAnchor(id, TOP_LEFT, TOP_RIGHT);
  return TRUE;
}

void LegendPage::OnShow() {
  Work().SetVisible(IsChecked(*this, kShowLegend));
  Changed();
}

void LegendPage::OnPosition(UINT id) {
  for (int i = 0; i < 8; ++i) {
    if (kLegendPositions[i] != id) continue;
    for (int j = 0; j < 8; ++j) SetCheck(*this, kLegendPositions[j], i == j ? BST_CHECKED : BST_UNCHECKED);
    Work().SetAnchor(i + 1);
    Work().SetOrientation(OrientationOf(i + 1));
    Changed();
  }
}

void LegendPage::OnWidth() {
  const CString text = ItemText(*this, kLegendWidth);
  int width = 0;
  if (text.IsEmpty() || ParseInt(text, width)) Work().GetBorder().SetBorderWidth(width);
  Changed();
}

void LegendPage::OnBorder() {
  Work().GetBorder().SetBorderType(BorderTypeEnum::FromString(ItemText(*this, kLegendBorder)));
  Changed();
}

LRESULT LegendPage::OnColour(WPARAM, LPARAM id) {
  if (static_cast<unsigned>(id) == kLegendBackground)
    Work().GetInterior().SetBackgroundColor(OvPlot::SetPickerColor(m_background.get(), m_background->GetColor(), nullptr));
  else if (static_cast<unsigned>(id) == kLegendForeground)
    Work().GetInterior().SetForegroundColor(OvPlot::SetPickerColor(m_foreground.get(), m_foreground->GetColor(), nullptr));
  Changed();
  return 1;
}

BOOL LegendPage::OnApply() {
  if (IsChanged() && m_chart) {
    Legend& live = m_chart->GetLegend();
    SetLegendManip::Copy(Work(), live);
    SetLegendManip::CopyVisibility(Work(), live, m_info);
  }
  return OvPropertyPage::OnApply();
}

BOOL LegendPage::OnApplyToAll() {
  if (IsChanged()) {
    if (m_grid == nullptr) return OnApply();
    m_grid->ForEach(SetLegendManip(&Work(), m_work->GetDimension()));
  }
  return OvPropertyPage::OnApply();
}
