/*
 * Edits a private copy of an axis's time scale and hands it back on OK. The constructor copies the
 * axis's scale, OnInitDialog fills the controls from that copy, and edits only mark the page as
 * changed until OnApply reads the controls into the copy and passes it on. FormatTimeBase and
 * ParseTimeBase share one date and time picture, so the text the page shows can be read back. A
 * rejected base or format makes OnApply return FALSE before the axis is touched.
 */
#include "plot/pages/TimeSettingsPage.h"

#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/win/MessageBox.h"
#include "platform/window/BasicControls.h"
#include "plot/chart/ChartModel.h"
#include "plot/chart/DummyChartParts.h"
#include "plot/pages/PageCommands.h"
#include "plot/pages/PlotPageTemplates.h"
#include "plot/views/PlotTextHelpers.h"
#include "plot/window/EnumDisplayTexts.h"
#include "utilities/Exception.h"
#include "utilities/datetime/DateTimeFormat.h"
#include "utilities/datetime/DateTimeParse.h"
#include "utilities/datetime/SimpDateTime.h"

using namespace PlotPages;

namespace {
enum : unsigned { kBase = 12136, kUnit = 12081, kStep = 12138, kFormat = 12137, kAuto = 12008 };

CString UserPicture() { return OvTimeUtl::GetUserLocaleDate(true) + " " + OvTimeUtl::GetUserLocaleTime(); }
}  // namespace

BEGIN_MESSAGE_MAP(TimeSettingsPage, PlotSettingsPropertyPage)
  ON_EN_CHANGE(kBase, &TimeSettingsPage::OnEdited)
  ON_EN_CHANGE(kStep, &TimeSettingsPage::OnEdited)
  ON_EN_CHANGE(kFormat, &TimeSettingsPage::OnEdited)
  ON_CBN_SELCHANGE(kUnit, &TimeSettingsPage::OnEdited)
  ON_BN_CLICKED(kAuto, &TimeSettingsPage::OnAutoFormat)
END_MESSAGE_MAP()

TimeSettingsPage::TimeSettingsPage(Axis* axis)
    : PlotSettingsPropertyPage(PlotPageIds::kTimeSettingsPage), m_axis(axis),
      m_scale(std::make_unique<TimeScale>(new DummyTimeScale)) {
  // Without an axis the page works on the defaults of DummyTimeScale.
  if (m_axis) m_scale->CopyFrom(m_axis->GetTimeScale());
}

// Defined here because the header only forward-declares TimeScale, and unique_ptr needs the
// complete type to delete it.
TimeSettingsPage::~TimeSettingsPage() = default;

CString TimeSettingsPage::FormatTimeBase(long long seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) return "Invalid DateTime";
  return OvTimeUtl::DateToString(OvTimeUtl::SimpDateTime(local), std::string(UserPicture()));
}

// Tries the user's own picture first and the locale parser second; seconds is written only on
// success.
bool TimeSettingsPage::ParseTimeBase(const CString& text, long long& seconds) {
  OvTimeUtl::SimpDateTime value;
  CString used;
  try {
    if (!OvTimeUtl::ParseDateTimeUsingCustomFormat(std::string(text), std::string(UserPicture()), value) &&
        !OvTimeUtl::ParseDateTimeUsingLocale(std::string(text), used, value))
      return false;
  } catch (...) {
    return false;
  }
  const OvTimeUtl::TimeStruct& f = value.GetTimeStruct();
  // The date must be complete, the time need not be: negative clock parts count as 0. 5 March 2024
  // with hour, minute and second at -1 gives tm_year 124, tm_mon 2, tm_mday 5 and local midnight.
  if (f.year < 0 || f.month < 1 || f.day < 1) return false;
  std::tm local{};
  local.tm_year = f.year - 1900;
  local.tm_mon = f.month - 1;
  local.tm_mday = f.day;
  local.tm_hour = f.hour < 0 ? 0 : f.hour;
  local.tm_min = f.minute < 0 ? 0 : f.minute;
  local.tm_sec = f.second < 0 ? 0 : f.second;
  local.tm_isdst = -1;  // the system decides about daylight saving
  const std::time_t t = std::mktime(&local);
  if (t == static_cast<std::time_t>(-1)) return false;
  seconds = static_cast<long long>(t);
  return true;
}

BOOL TimeSettingsPage::OnInitDialog() {
  PlotSettingsPropertyPage::OnInitDialog();
  SetItemText(*this, kBase, FormatTimeBase(m_scale->GetTimeBase()));
  if (auto* unit = dynamic_cast<CComboBox*>(GetDlgItem(kUnit))) {
    unit->ResetContent();
    for (int i = 0; i < 7; ++i) unit->AddString(TimeUnitEnum::GetString(i));
    if (const char* name = TimeUnitEnum::ToString(m_scale->GetTimeUnit())) unit->SelectString(-1, name);
  }
  SetItemText(*this, kStep, Format("%d", m_scale->GetTimeStep()));
  SetItemText(*this, kFormat, m_scale->GetTimeFormat());
  EnableItem(*this, kFormat, !m_scale->IsAutoFormat());
  SetCheck(*this, kAuto, m_scale->IsAutoFormat() ? BST_CHECKED : BST_UNCHECKED);
  // Filling the edit fields raises EN_CHANGE, which OnEdited takes for an edit, so the mark is
  // cleared last.
  Unchanged();
  return TRUE;
}

void TimeSettingsPage::OnAutoFormat() {
  EnableItem(*this, kFormat, !IsChecked(*this, kAuto));
  Changed();
}

BOOL TimeSettingsPage::OnApply() {
  long long base = 0;
  if (!ParseTimeBase(ItemText(*this, kBase), base)) {
    // Stored, an unreadable base would put every label at 1969.
    if (GetSheet()) GetSheet()->SetActivePage(this);
    ::OvMessageBox(this, "Invalid date/time.", "Time Base", MB_OK | MB_ICONERROR);
    GotoDlgCtrl(GetDlgItem(kBase));
    return FALSE;
  }
  m_scale->SetTimeBase(base);
  m_scale->SetTimeUnit(TimeUnitEnum::FromString(ItemText(*this, kUnit)));
  m_scale->SetTimeStep(std::atoi(ItemText(*this, kStep)));
  const bool automatic = IsChecked(*this, kAuto);
  // With automatic formatting the format field is neither checked nor stored, and the scale keeps
  // its former format text.
  if (!automatic) {
    const CString format = ItemText(*this, kFormat);
    try {
      OvPlot::CheckDateTimeFormat(format);
    } catch (const Exception& e) {
      if (GetSheet()) GetSheet()->SetActivePage(this);
      ::OvMessageBox(this, e.Why(), "Time Format", MB_OK | MB_ICONERROR);
      GotoDlgCtrl(GetDlgItem(kFormat));
      return FALSE;
    }
    m_scale->SetTimeFormat(format);
  }
  m_scale->SetAutoFormat(automatic);
  // Reached only when base and format have passed. After a rejected format the working copy
  // already holds the new base, unit and step, but the axis does not.
  if (m_axis) m_axis->SetTimeScale(*m_scale);
  return TRUE;
}
