/*
 * Keeps the state of a date and time picker and of a spin button, and turns it into window text.
 * In the picker, dates given as CTime or COleDateTime are first converted to SYSTEMTIME, so that
 * one SetTime and one SetRange hold the checks; Show then rewrites the text, which DrawDefault
 * paints. The spin button keeps a position between two bounds and can mirror it as a number in a
 * buddy window, reading it back from there because the user may have typed over it. Window
 * messages reach the same methods through each control's DefWindowProc. Parents are notified from
 * ChangeByUser and ClickArrow, the entries for user actions.
 */
#include "platform/window/PickerControls.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <tuple>

#include "platform/classlib/CException.h"

#include "platform/window/CDC.h"

namespace {

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// m must be 1 to 12, as it indexes the table directly; OvIsValidSystemTime checks the month before
// it calls this.
int DaysInMonth(int y, int m) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// 0 = Sunday, as the record counts.
WORD DayOfWeek(int y, int m, int d) {
  // Month corrections for a year that starts in March: January and February count with the year
  // before, so a leap day falls at the year's end. For 1 March 2024: 2024 + 506 - 20 + 5 + 2 + 1 =
  // 2518, and 2518 % 7 = 5, a Friday.
  static constexpr int kOffset[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  if (m < 3) --y;
  return static_cast<WORD>((y + y / 4 - y / 100 + y / 400 + kOffset[m - 1] + d) % 7);
}

// An ordering key, compared from the year down to the milliseconds. wDayOfWeek is left out: it
// follows from the date, and a caller may have filled it with anything.
auto Key(const SYSTEMTIME& t) {
  return std::make_tuple(t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds);
}

// The third field is the day of the week, so these read Thursday 14 September 1752 and Friday 31
// December 9999. They bound SetTime on a side where no limit is set.
constexpr SYSTEMTIME kEarliest{1752, 9, 4, 14, 0, 0, 0, 0};
constexpr SYSTEMTIME kLatest{9999, 12, 5, 31, 23, 59, 59, 999};

const char* const kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                 "July",    "August",   "September", "October", "November", "December"};
const char* const kDays[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

}  // namespace

// wDayOfWeek is not looked at. The month test must stay ahead of DaysInMonth, which would
// otherwise index outside its table.
bool OvIsValidSystemTime(const SYSTEMTIME& t) {
  return t.wYear >= 1601 && t.wYear <= 30827 && t.wMonth >= 1 && t.wMonth <= 12 && t.wDay >= 1 &&
         t.wDay <= DaysInMonth(t.wYear, t.wMonth) && t.wHour < 24 && t.wMinute < 60 && t.wSecond < 60 &&
         t.wMilliseconds < 1000;
}

// Expands runs of a format letter; the length of the run picks the form. The date in t must be
// valid, since month and day names are looked up by index without a check. A null format gives an
// empty string.
CString OvFormatDateTime(const SYSTEMTIME& t, const char* format) {
  std::string out;
  const std::string f = format ? format : "";
  auto num = [&](int v, int width) {
    char b[16];
    std::snprintf(b, sizeof b, "%0*d", width, v);
    out += b;
  };
  for (std::size_t i = 0; i < f.size();) {
    const char c = f[i];
    if (c == '\'') {  // a quoted literal; '' is a quote
      // j walks the literal from behind the opening quote: 'o''clock' gives o'clock.
      std::size_t j = i + 1;
      while (j < f.size()) {
        if (f[j] == '\'' && j + 1 < f.size() && f[j + 1] == '\'') {
          out += '\'';
          j += 2;
        } else if (f[j] == '\'') {
          break;
        } else {
          out += f[j++];
        }
      }
      // Steps over the closing quote. A literal that is never closed runs to the end of the
      // format, where j + 1 would lie past it, hence the min.
      i = std::min(f.size(), j + 1);
      continue;
    }
    // n counts equal letters in a row, so "yyyy" is handled once with n = 4.
    std::size_t n = 1;
    while (i + n < f.size() && f[i + n] == c) ++n;
    // Hours 0 and 12 both show as 12 on the 12-hour clock; 13 shows as 1.
    const int hour12 = t.wHour % 12 == 0 ? 12 : t.wHour % 12;
    switch (c) {
      // For 2005, three or more letters give 2005, two give 05 and one gives 5.
      case 'y': n >= 3 ? num(t.wYear, 4) : num(t.wYear % 100, n == 2 ? 2 : 1); break;
      case 'M':
        if (n >= 4) out += kMonths[t.wMonth - 1];
        else if (n == 3) out += std::string(kMonths[t.wMonth - 1]).substr(0, 3);
        else num(t.wMonth, static_cast<int>(n));
        break;
      case 'd':
        if (n >= 4) out += kDays[DayOfWeek(t.wYear, t.wMonth, t.wDay)];
        else if (n == 3) out += std::string(kDays[DayOfWeek(t.wYear, t.wMonth, t.wDay)]).substr(0, 3);
        else num(t.wDay, static_cast<int>(n));
        break;
      case 'H': num(t.wHour, n >= 2 ? 2 : 1); break;
      case 'h': num(hour12, n >= 2 ? 2 : 1); break;
      case 'm': num(t.wMinute, n >= 2 ? 2 : 1); break;
      case 's': num(t.wSecond, n >= 2 ? 2 : 1); break;
      case 't': out += n >= 2 ? (t.wHour < 12 ? "AM" : "PM") : (t.wHour < 12 ? "A" : "P"); break;
      // Separators and letters without a meaning here are copied as they stand, the whole run at
      // once.
      default: out.append(n, c); break;
    }
    i += n;
  }
  return CString(out.c_str());
}

// ---- CDateTimeCtrl ----

BOOL CDateTimeCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  if (!CreateModel(0, "", style, rect, parent, id)) return FALSE;
  Show();
  return TRUE;
}

// The return value has three cases, and *time is written only for GDT_VALID.
DWORD CDateTimeCtrl::GetTime(SYSTEMTIME* time) const {
  if (time == nullptr) return GDT_ERROR;
  if (!m_hasValue) return GDT_NONE;
  *time = m_value;
  return GDT_VALID;
}

// The central setter, which the overloads end in. Null clears the value, which only a DTS_SHOWNONE
// control accepts. A refused time leaves value and text as they were.
BOOL CDateTimeCtrl::SetTime(const SYSTEMTIME* time) {
  if (time == nullptr) {
    if ((GetStyle() & DTS_SHOWNONE) == 0) return FALSE;
    m_hasValue = false;
    Show();
    return TRUE;
  }
  if (!OvIsValidSystemTime(*time)) return FALSE;
  // Both limits are inclusive, and a limit set with SetRange replaces the built-in one on its
  // side.
  const SYSTEMTIME& lo = m_hasMin ? m_min : kEarliest;
  const SYSTEMTIME& hi = m_hasMax ? m_max : kLatest;
  if (Key(*time) < Key(lo) || Key(*time) > Key(hi)) return FALSE;
  m_value = *time;
  // Worked out anew from the date, so that GetTime hands back a matching weekday whatever the
  // caller passed.
  m_value.wDayOfWeek = DayOfWeek(time->wYear, time->wMonth, time->wDay);
  m_hasValue = true;
  Show();
  return TRUE;
}

// A null or empty format goes back to the one Show picks from the style.
BOOL CDateTimeCtrl::SetFormat(LPCTSTR format) {
  m_format = format ? format : "";
  Show();
  return TRUE;
}

// The flags tell which limits are set, even where the caller passed null for the output. An output
// whose limit is not set stays untouched, so check its flag before reading it.
DWORD CDateTimeCtrl::GetRange(SYSTEMTIME* minTime, SYSTEMTIME* maxTime) const {
  DWORD flags = 0;
  if (m_hasMin && minTime) *minTime = m_min;
  if (m_hasMax && maxTime) *maxTime = m_max;
  if (m_hasMin) flags |= GDTR_MIN;
  if (m_hasMax) flags |= GDTR_MAX;
  return flags;
}

BOOL CDateTimeCtrl::SetRange(const SYSTEMTIME* minTime, const SYSTEMTIME* maxTime) {
  // Both limits are checked before either is stored, so a failed call changes nothing. A null
  // limit removes the one on that side.
  if ((minTime && !OvIsValidSystemTime(*minTime)) || (maxTime && !OvIsValidSystemTime(*maxTime))) return FALSE;
  m_hasMin = minTime != nullptr;
  m_hasMax = maxTime != nullptr;
  if (minTime) m_min = *minTime;
  if (maxTime) m_max = *maxTime;
  // The value moves into the new range.
  if (m_hasValue && m_hasMin && Key(m_value) < Key(m_min)) m_value = m_min;
  if (m_hasValue && m_hasMax && Key(m_value) > Key(m_max)) m_value = m_max;
  Show();
  return TRUE;
}

// ---- through CTime and COleDateTime ----

bool OvSystemTimeFromTime(const CTime& time, SYSTEMTIME& out) {
  std::tm tm{};
  if (!time.GetLocalTm(tm)) return false;
  // The fields go in as year, month, weekday, day. tm counts years from 1900 and months from 0; a
  // leap second, which tm can give as 60, becomes 59 to pass the validity check.
  out = SYSTEMTIME{static_cast<WORD>(tm.tm_year + 1900), static_cast<WORD>(tm.tm_mon + 1),
                   static_cast<WORD>(tm.tm_wday),        static_cast<WORD>(tm.tm_mday),
                   static_cast<WORD>(tm.tm_hour),        static_cast<WORD>(tm.tm_min),
                   static_cast<WORD>(std::min(tm.tm_sec, 59)), 0};
  return OvIsValidSystemTime(out);
}

bool OvSystemTimeFromOleDate(const COleDateTime& time, SYSTEMTIME& out) {
  // A negative year must be refused here, as the cast to WORD would turn it into a large positive
  // one.
  if (time.GetStatus() != COleDateTime::valid || time.GetYear() < 0) return false;
  // COleDateTime numbers the weekdays from 1 for Sunday, the record from 0.
  out = SYSTEMTIME{static_cast<WORD>(time.GetYear()),          static_cast<WORD>(time.GetMonth()),
                   static_cast<WORD>(time.GetDayOfWeek() - 1), static_cast<WORD>(time.GetDay()),
                   static_cast<WORD>(time.GetHour()),          static_cast<WORD>(time.GetMinute()),
                   static_cast<WORD>(time.GetSecond()),        0};
  return OvIsValidSystemTime(out);
}

namespace {
bool TimeFromSystemTime(const SYSTEMTIME& st, CTime& out) {
  try {
    // The -1 leaves it to the library whether daylight saving time applies. Milliseconds are
    // dropped.
    out = CTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, -1);
    return true;
  } catch (const CInvalidArgException&) {
    return false;
  }
}
COleDateTime OleDateFromSystemTime(const SYSTEMTIME& st) {
  return COleDateTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond);
}
}  // namespace

DWORD CDateTimeCtrl::GetTime(CTime& time) const {
  SYSTEMTIME st;
  const DWORD result = GetTime(&st);
  if (result != GDT_VALID) return result;
  return TimeFromSystemTime(st, time) ? GDT_VALID : GDT_ERROR;
}

BOOL CDateTimeCtrl::GetTime(COleDateTime& time) const {
  SYSTEMTIME st;
  const DWORD result = GetTime(&st);
  // An empty picker is a success here: the caller gets TRUE and a date of null status, which
  // SetTime takes back as "no value".
  if (result == GDT_NONE) {
    time = COleDateTime();
    time.SetStatus(COleDateTime::null);
    return TRUE;
  }
  time = OleDateFromSystemTime(st);
  return time.GetStatus() == COleDateTime::valid;
}

BOOL CDateTimeCtrl::SetTime(const CTime& time) {
  SYSTEMTIME st;
  return OvSystemTimeFromTime(time, st) && SetTime(&st);
}

BOOL CDateTimeCtrl::SetTime(const CTime* time) {
  // The cast selects the SYSTEMTIME overload, the one that clears the value; passing time itself
  // on would call this function again without end.
  return time == nullptr ? SetTime(static_cast<const SYSTEMTIME*>(nullptr)) : SetTime(*time);
}

BOOL CDateTimeCtrl::SetTime(const COleDateTime& time) {
  if (time.GetStatus() == COleDateTime::null) return SetTime(static_cast<const SYSTEMTIME*>(nullptr));
  SYSTEMTIME st;
  return OvSystemTimeFromOleDate(time, st) && SetTime(&st);
}

DWORD CDateTimeCtrl::GetRange(CTime* minTime, CTime* maxTime) const {
  SYSTEMTIME lo, hi;
  DWORD flags = GetRange(&lo, &hi);
  // A limit the local clock cannot show is reported as not set.
  if ((flags & GDTR_MIN) && minTime && !TimeFromSystemTime(lo, *minTime)) flags &= ~GDTR_MIN;
  if ((flags & GDTR_MAX) && maxTime && !TimeFromSystemTime(hi, *maxTime)) flags &= ~GDTR_MAX;
  return flags;
}

BOOL CDateTimeCtrl::SetRange(const CTime* minTime, const CTime* maxTime) {
  SYSTEMTIME lo, hi;
  // Both conversions must succeed before the range is touched. lo and hi are filled only for a
  // limit that was given, and only then passed on.
  if ((minTime && !OvSystemTimeFromTime(*minTime, lo)) || (maxTime && !OvSystemTimeFromTime(*maxTime, hi)))
    return FALSE;
  return SetRange(minTime ? &lo : nullptr, maxTime ? &hi : nullptr);
}

DWORD CDateTimeCtrl::GetRange(COleDateTime* minTime, COleDateTime* maxTime) const {
  SYSTEMTIME lo, hi;
  const DWORD flags = GetRange(&lo, &hi);
  if (minTime) {
    *minTime = (flags & GDTR_MIN) ? OleDateFromSystemTime(lo) : COleDateTime();
    // An unset limit is marked null, so the pair can go straight back into SetRange, which reads
    // null status as no limit.
    if (!(flags & GDTR_MIN)) minTime->SetStatus(COleDateTime::null);
  }
  if (maxTime) {
    *maxTime = (flags & GDTR_MAX) ? OleDateFromSystemTime(hi) : COleDateTime();
    if (!(flags & GDTR_MAX)) maxTime->SetStatus(COleDateTime::null);
  }
  return flags;
}

BOOL CDateTimeCtrl::SetRange(const COleDateTime* minTime, const COleDateTime* maxTime) {
  // A null-status limit means no limit on that side.
  const bool hasMin = minTime && minTime->GetStatus() != COleDateTime::null;
  const bool hasMax = maxTime && maxTime->GetStatus() != COleDateTime::null;
  SYSTEMTIME lo, hi;
  if ((hasMin && !OvSystemTimeFromOleDate(*minTime, lo)) || (hasMax && !OvSystemTimeFromOleDate(*maxTime, hi)))
    return FALSE;
  return SetRange(hasMin ? &lo : nullptr, hasMax ? &hi : nullptr);
}

// Applies a choice of the user and tells the parent, which SetTime alone does not do. The value is
// stored before the notification, so a handler that calls GetTime sees the new one; a refused time
// sends nothing.
void CDateTimeCtrl::ChangeByUser(const SYSTEMTIME* time) {
  if (!SetTime(time)) return;
  NMDATETIMECHANGE nm{};
  nm.dwFlags = m_hasValue ? GDT_VALID : GDT_NONE;
  if (m_hasValue) nm.st = m_value;
  NotifyParent(nm.nmhdr, DTN_DATETIMECHANGE);
}

void CDateTimeCtrl::Show() {
  CString format = m_format;
  if (format.IsEmpty()) {
    const DWORD style = GetStyle();
    // The whole mask is compared because DTS_TIMEFORMAT shares a bit with DTS_UPDOWN in Win32: a
    // date picker with arrows must not turn into a time picker.
    format = (style & DTS_TIMEFORMAT) == DTS_TIMEFORMAT ? "HH:mm:ss"
             : (style & DTS_LONGDATEFORMAT)             ? "dddd, d MMMM yyyy"
                                                        : "yyyy-MM-dd";
  }
  SetWindowText(m_hasValue ? OvFormatDateTime(m_value, format) : CString());
}

LRESULT CDateTimeCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case DTM_GETSYSTEMTIME:
      return static_cast<LRESULT>(GetTime(reinterpret_cast<SYSTEMTIME*>(lParam)));
    case DTM_SETSYSTEMTIME:
      // GDT_NONE clears the value whatever lParam holds.
      return SetTime(wParam == GDT_NONE ? nullptr : reinterpret_cast<const SYSTEMTIME*>(lParam));
    case DTM_SETFORMAT:
      return SetFormat(reinterpret_cast<LPCTSTR>(lParam));
    case DTM_GETRANGE: {
      // lParam points to two records in a row, the minimum and then the maximum. The null test
      // keeps pair + 1 from being formed on a null pointer.
      auto* pair = reinterpret_cast<SYSTEMTIME*>(lParam);
      return static_cast<LRESULT>(GetRange(pair, pair ? pair + 1 : nullptr));
    }
    case DTM_SETRANGE: {
      auto* pair = reinterpret_cast<const SYSTEMTIME*>(lParam);
      // A side whose flag is missing is passed as null and so loses its limit.
      return SetRange((wParam & GDTR_MIN) && pair ? pair : nullptr, (wParam & GDTR_MAX) && pair ? pair + 1 : nullptr);
    }
    default:
      return CWnd::DefWindowProc(message, wParam, lParam);
  }
}

void CDateTimeCtrl::DrawDefault(CDC& dc) {
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, RGB(255, 255, 255));
  dc.Draw3dRect(&client, RGB(160, 160, 160), RGB(255, 255, 255));
  CString text;
  GetWindowText(text);
  CRect t = client;
  t.DeflateRect(3, 0);
  dc.SetBkMode(TRANSPARENT);
  // DT_NOPREFIX draws an ampersand from a format's literal text as itself instead of underlining
  // the next letter.
  dc.DrawText(text, &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// ---- CSpinButtonCtrl ----

BOOL CSpinButtonCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  if (!CreateModel(0, "", style, rect, parent, id)) return FALSE;
  if ((style & UDS_AUTOBUDDY) && parent) {
    // The buddy is the control made just before the spin button.
    if (CWnd* before = GetWindow(GW_HWNDPREV)) SetBuddy(before);
  }
  return TRUE;
}

void CSpinButtonCtrl::SetRange32(int lower, int upper) {
  m_lower = lower;
  m_upper = upper;
  // The bounds are kept as given and may run downwards, such as 100 to 0. std::clamp needs them in
  // order, hence min and max here and in the other range checks.
  m_pos = std::clamp(m_pos, std::min(lower, upper), std::max(lower, upper));
}

void CSpinButtonCtrl::GetRange32(int& lower, int& upper) const {
  lower = m_lower;
  upper = m_upper;
}

int CSpinButtonCtrl::SetPos32(int pos) {
  const int previous = m_pos;
  m_pos = std::clamp(pos, std::min(m_lower, m_upper), std::max(m_lower, m_upper));
  UpdateBuddy();
  return previous;
}

// When the buddy's text is no number or lies out of range, the stored position is returned and
// *error is set; a caller that passes null cannot tell the two cases apart.
int CSpinButtonCtrl::GetPos32(BOOL* error) const {
  // With an integer buddy the position is what the buddy shows, as the
  // user may have typed there.
  int pos = m_pos;
  bool bad = false;
  if (CWnd* buddy = GetBuddy(); buddy && (GetStyle() & UDS_SETBUDDYINT)) {
    CString text;
    buddy->GetWindowText(text);
    std::string digits;
    // Takes out the thousands separators UpdateBuddy writes, so "1,234" reads as 1234.
    for (const char* p = text.GetString(); *p; ++p)
      if (*p != ',' && *p != ' ') digits += *p;
    char* end = nullptr;
    // Base 16 accepts the 0x prefix UpdateBuddy writes. The range is tested on the long, before it
    // is narrowed to int.
    const long v = std::strtol(digits.c_str(), &end, m_base == 16 ? 16 : 10);
    if (digits.empty() || end == nullptr || *end != '\0' || v < std::min(m_lower, m_upper) ||
        v > std::max(m_lower, m_upper))
      bad = true;
    else
      pos = static_cast<int>(v);
  }
  if (error) *error = bad;
  return pos;
}

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* buddy) {
  CWnd* previous = GetBuddy();
  // The handle is kept, not the object; GetBuddy looks the window up at each use.
  m_buddy = buddy ? buddy->GetSafeHwnd() : nullptr;
  UpdateBuddy();
  return previous;
}

CWnd* CSpinButtonCtrl::GetBuddy() const { return m_buddy ? CWnd::FromHandle(m_buddy) : nullptr; }

// Returns the base before, or 0 for one other than 10 or 16, which changes nothing.
int CSpinButtonCtrl::SetBase(int base) {
  if (base != 10 && base != 16) return 0;
  const int previous = m_base;
  m_base = base;
  UpdateBuddy();
  return previous;
}

void CSpinButtonCtrl::UpdateBuddy() {
  CWnd* buddy = GetBuddy();
  if (buddy == nullptr || (GetStyle() & UDS_SETBUDDYINT) == 0) return;
  char text[32];
  if (m_base == 16) {
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(m_pos));
  } else {
    std::snprintf(text, sizeof text, "%d", m_pos);
    if ((GetStyle() & UDS_NOTHOUSANDS) == 0 && (m_pos >= 1000 || m_pos <= -1000)) {
      // The sign is split off so that it does not count as a digit: -123456 would otherwise become
      // -,123,456.
      const std::string digits = text[0] == '-' ? text + 1 : text;
      std::string s = text[0] == '-' ? "-" : "";
      for (std::size_t k = 0; k < digits.size(); ++k) {
        // A comma goes in where a multiple of three digits is left: in 1234567 before the 2 (six
        // left) and before the 5 (three left).
        if (k > 0 && (digits.size() - k) % 3 == 0) s += ',';
        s += digits[k];
      }
      std::snprintf(text, sizeof text, "%s", s.c_str());
    }
  }
  buddy->SetWindowText(text);
}

void CSpinButtonCtrl::ClickArrow(bool up) {
  BOOL error = FALSE;
  const int from = GetPos32(&error);
  // A click continues from what the user typed, or from the last stored position when that text is
  // unusable.
  const int current = error ? m_pos : from;
  // The up arrow moves towards the upper bound, whichever way it lies.
  const int delta = (m_upper >= m_lower) == up ? 1 : -1;
  NMUPDOWN nm{};
  nm.iPos = current;
  nm.iDelta = delta;
  // The parent is asked before anything changes. A non-zero answer cancels the step, and the step
  // is read back from nm afterwards, so a handler may alter it.
  if (NotifyParent(nm.hdr, UDN_DELTAPOS) != 0) return;
  const int lo = std::min(m_lower, m_upper), hi = std::max(m_lower, m_upper);
  int next = current + nm.iDelta;
  if (next < lo || next > hi) {
    // Wrapping lands on the opposite bound and carries no remainder: in 0 to 10, a step of 5 from
    // 9 gives 0.
    if ((GetStyle() & UDS_WRAP) == 0) next = std::clamp(next, lo, hi);
    else next = next < lo ? hi : lo;
  }
  m_pos = next;
  UpdateBuddy();
  // Sent after position and buddy are updated, so a handler that asks for the position gets the
  // new one. The message has room for 16 bits only: 70000 arrives as 4464, and GetPos32 gives the
  // full number.
  if (CWnd* parent = GetParent())
    parent->SendMessage((GetStyle() & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL,
                        MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(m_pos)),
                        reinterpret_cast<LPARAM>(m_hWnd));
}

LRESULT CSpinButtonCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case UDM_SETRANGE:
      // The upper bound travels in the low word and the lower in the high word; the casts to short
      // keep negative bounds negative.
      SetRange32(static_cast<short>(HIWORD(static_cast<DWORD_PTR>(lParam))),
                 static_cast<short>(LOWORD(static_cast<DWORD_PTR>(lParam))));
      return 0;
    case UDM_SETRANGE32:
      SetRange32(static_cast<int>(wParam), static_cast<int>(lParam));
      return 0;
    case UDM_GETRANGE32:
      if (wParam) *reinterpret_cast<int*>(wParam) = m_lower;
      if (lParam) *reinterpret_cast<int*>(lParam) = m_upper;
      return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32:
      // The short form carries a signed 16-bit position in the low word, so 0xFFFF means -1.
      return SetPos32(static_cast<int>(message == UDM_SETPOS ? static_cast<short>(LOWORD(static_cast<DWORD_PTR>(lParam)))
                                                              : lParam));
    case UDM_GETPOS32:
      return GetPos32(reinterpret_cast<BOOL*>(lParam));
    case UDM_SETBUDDY: {
      CWnd* previous = SetBuddy(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)));
      return reinterpret_cast<LRESULT>(previous ? previous->GetSafeHwnd() : nullptr);
    }
    case UDM_GETBUDDY:
      return reinterpret_cast<LRESULT>(m_buddy);
    default:
      return CWnd::DefWindowProc(message, wParam, lParam);
  }
}
