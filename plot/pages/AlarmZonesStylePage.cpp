#include "plot/pages/AlarmZonesStylePage.h"

#include <cstdlib>

#include "guicomponents/ColourPickerXP.h"
#include "platform/window/BasicControls.h"
#include "plot/chart/ChartEnums.h"
#include "plot/chart/ChartModel.h"
#include "plot/chart/DummyChart.h"
#include "plot/pages/PageCommands.h"
#include "plot/pages/PlotAreaPageTemplates.h"
#include "plot/tools/AlarmZoneTool.h"
#include "plot/window/PlotWindowHelpers.h"
#include "utilities/strings/LanguageString.h"

using namespace PlotPages;
using namespace PlotAreaPageIds;

namespace {

constexpr unsigned kPositionFields[4] = {kZoneLeft, kZoneTop, kZoneWidth, kZoneHeight};

}  // namespace

BEGIN_MESSAGE_MAP(AlarmZonesStylePage, PlotSettingsPropertyPage)
  ON_CBN_SELCHANGE(kFillPattern, &AlarmZonesStylePage::OnPatternChange)
  ON_EN_CHANGE(kZoneLeft, &AlarmZonesStylePage::OnLeftChange)
  ON_EN_CHANGE(kZoneTop, &AlarmZonesStylePage::OnTopChange)
  ON_EN_CHANGE(kZoneWidth, &AlarmZonesStylePage::OnWidthChange)
  ON_EN_CHANGE(kZoneHeight, &AlarmZonesStylePage::OnHeightChange)
  ON_MESSAGE(CPN_SELENDOK, &AlarmZonesStylePage::OnColorChange)
END_MESSAGE_MAP()

AlarmZonesStylePage::AlarmZonesStylePage(Chart* plotChart, DummyChart* work)
    : PlotSettingsPropertyPage((OvRegisterPlotAreaPageTemplates(), kAlarmZonesPage)), m_chart(plotChart),
      m_work(work), m_fill(std::make_unique<CColourPickerXP>()), m_line(std::make_unique<CColourPickerXP>()) {}

AlarmZonesStylePage::~AlarmZonesStylePage() = default;

void AlarmZonesStylePage::DoDataExchange(CDataExchange* dx) {
  PlotSettingsPropertyPage::DoDataExchange(dx);
  DDX_Control(dx, kZoneFillColour, *m_fill);
  DDX_Control(dx, kZoneLineColour, *m_line);
}

AlarmZone* AlarmZonesStylePage::Zone(int n) const {
  AlarmZones& zones = m_work->GetChart2DArea().GetAlarmZones();
  if (n == 0) return zones.HasDefaultZone() ? zones.GetDefaultZone() : nullptr;
  return n >= 1 && n <= zones.GetNumZones() ? &zones.GetZone(n) : nullptr;
}

BOOL AlarmZonesStylePage::OnInitDialog() {
  PlotSettingsPropertyPage::OnInitDialog();
  m_fill->SetStyle(1);
  m_line->SetStyle(1);
  if (auto* box = dynamic_cast<CComboBox*>(GetDlgItem(kFillPattern))) {
    box->ResetContent();
    for (int i = 0; i < 17; ++i) box->AddString(FillPatternEnum::GetString(i));
  }
  SetAlarmZones(std::vector<int>(m_zones));
  Unchanged();
  for (unsigned id : {12741u, 12742u}) AddAnchor(id, TOP_LEFT, TOP_RIGHT);
  return TRUE;
}

void AlarmZonesStylePage::SetAlarmZones(const std::vector<int>& zones) {
  m_zones = zones;
  if (m_hWnd == nullptr || m_zones.empty()) return;
  const bool wasChanged = IsChanged();
  const int r = m_zones.front();
  AlarmZone* ref = Zone(r);
  if (ref == nullptr) return;
  bool pattern = true, fill = true, line = true, pos[4] = {true, true, true, true};
  bool hasTemplate = false, hasReal = false;
  const double refPos[4] = {ref->GetLeft(), ref->GetTop(), ref->GetWidth(), ref->GetHeight()};
  for (int n : m_zones) {
    AlarmZone* zone = Zone(n);
    if (zone == nullptr) continue;
    (n == 0 ? hasTemplate : hasReal) = true;
    pattern = pattern && zone->GetFillStyle() == ref->GetFillStyle();
    if (n == 0) continue;
    fill = fill && zone->GetFillColor() == ref->GetFillColor();
    line = line && zone->GetLineColor() == ref->GetLineColor();
    const double values[4] = {zone->GetLeft(), zone->GetTop(), zone->GetWidth(), zone->GetHeight()};
    for (int i = 0; i < 4; ++i) pos[i] = pos[i] && values[i] == refPos[i];
  }
  const bool enable = hasTemplate && hasReal ? true : r != 0;
  for (unsigned id : kPositionFields) EnableItem(*this, id, enable);
  if (r != 0)
    for (int i = 0; i < 4; ++i) SetItemText(*this, kPositionFields[i], pos[i] ? Format("%g", refPos[i]) : CString());
  if (line)
    OvPlot::SetPickerColor(m_line.get(), ref->GetLineColor(), "Automatic");
  else
    OvPlot::SetPickerColor(m_line.get(), 0xFFFFFFFFu, "No Color");
  if (fill)
    OvPlot::SetPickerColor(m_fill.get(), ref->GetFillColor(), "Automatic");
  else
    OvPlot::SetPickerColor(m_fill.get(), 0xFFFFFFFFu, "No Color");
  if (auto* box = dynamic_cast<CComboBox*>(GetDlgItem(kFillPattern))) {
    const char* text = pattern ? FillPatternEnum::ToString(ref->GetFillStyle()) : nullptr;
    box->SetCurSel(text ? box->FindStringExact(-1, text) : -1);
  }
  if (!wasChanged) Unchanged();
}

void AlarmZonesStylePage::OnPatternChange() {
  const int pattern = FillPatternEnum::FromString(ItemText(*this, kFillPattern));
  for (int n : m_zones)
    if (AlarmZone* zone = Zone(n)) zone->SetFillStyle(pattern);
  Changed();
}

void AlarmZonesStylePage::OnPosition(unsigned id) {
  const CString text = ItemText(*this, id);
  if (m_zones.empty() || text.IsEmpty()) return;
  // The leading number of the text, as the standard conversion reads it.
  const double value = std::strtod(text, nullptr);
  for (int n : m_zones) {
    AlarmZone* zone = n == 0 ? nullptr : Zone(n);
    if (zone == nullptr) continue;
    // Moving a zone keeps its size.
    if (id == kZoneLeft)
      zone->SetLeft(value);
    else if (id == kZoneTop)
      zone->SetTop(value);
    else if (id == kZoneWidth)
      zone->SetWidth(value);
    else
      zone->SetHeight(value);
  }
  Changed();
}

void AlarmZonesStylePage::OnLeftChange() { OnPosition(kZoneLeft); }
void AlarmZonesStylePage::OnTopChange() { OnPosition(kZoneTop); }
void AlarmZonesStylePage::OnWidthChange() { OnPosition(kZoneWidth); }
void AlarmZonesStylePage::OnHeightChange() { OnPosition(kZoneHeight); }

LRESULT AlarmZonesStylePage::OnColorChange(WPARAM, LPARAM id) {
  const unsigned from = static_cast<unsigned>(id);
  if (from != kZoneFillColour && from != kZoneLineColour) return 0;
  CColourPickerXP* picker = from == kZoneFillColour ? m_fill.get() : m_line.get();
  const COLORREF colour = OvPlot::SetPickerColor(picker, picker->GetColor(), nullptr);
  for (int n : m_zones) {
    AlarmZone* zone = Zone(n);
    if (zone == nullptr) continue;
    if (from == kZoneFillColour)
      zone->SetFillColor(colour);
    else
      zone->SetLineColor(colour);
  }
  Changed();
  return 1;
}

bool AlarmZonesStylePage::CheckPositionFields() {
  const CString caption = LanguageString::Get(12405);
  for (unsigned id : kPositionFields) {
    auto* edit = dynamic_cast<CEdit*>(GetDlgItem(static_cast<int>(id)));
    if (edit == nullptr || !IsItemEnabled(*this, id) || ItemText(*this, id).IsEmpty()) continue;
    if (!OvPlot::CheckValidFloatField(this, edit, caption)) return false;
  }
  return true;
}

BOOL AlarmZonesStylePage::OnApply() {
  if (!IsChanged() || m_chart == nullptr) return OvPropertyPage::OnApply();
  if (!CheckPositionFields()) return FALSE;
  AlarmZones& source = m_work->GetChart2DArea().GetAlarmZones();
  AlarmZones& target = m_chart->GetChart2DArea().GetAlarmZones();
  for (int i = 1; i <= source.GetNumZones() && i <= target.GetNumZones(); ++i) {
    AlarmZone& zone = target.GetZone(i);
    zone.CopyFrom(source.GetZone(i), false);
    CString name;
    name.Format("AlarmZone %d", i);
    Chart2DLabel label;
    if (m_chart->GetChartLabels().FindLabel(name, &label) > 0)
      label.AttachToCoord(zone.GetLeft() + zone.GetWidth() / 2, zone.GetTop() - zone.GetHeight() / 2);
    if (AlarmZoneTool* tool = AlarmZoneTool::Instance()) tool->AlarmZoneUpdated(i);
  }
  if (source.HasDefaultZone()) target.SetDefaultZone(*source.GetDefaultZone());
  return OvPropertyPage::OnApply();
}
