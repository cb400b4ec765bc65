#pragma once
// The date-and-time picker (a point in time shown through a display format;
// a change by the user goes to the parent as DTN_DATETIMECHANGE) and the
// spin button (a position in a range, stepped by its arrows; the parent
// may refuse a step in UDN_DELTAPOS; a buddy edit shows the position).
#include <cstddef>

#include "platform/classlib/COleDateTime.h"
#include "platform/classlib/CTime.h"
#include "platform/window/CWnd.h"

struct SYSTEMTIME {
  WORD wYear;
  WORD wMonth;
  WORD wDayOfWeek;
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
};

constexpr DWORD DTS_UPDOWN = 0x0001;
constexpr DWORD DTS_SHOWNONE = 0x0002;
constexpr DWORD DTS_SHORTDATEFORMAT = 0x0000;
constexpr DWORD DTS_LONGDATEFORMAT = 0x0004;
constexpr DWORD DTS_TIMEFORMAT = 0x0009;
constexpr DWORD GDT_ERROR = static_cast<DWORD>(-1);
constexpr DWORD GDT_VALID = 0;
constexpr DWORD GDT_NONE = 1;
constexpr DWORD GDTR_MIN = 0x0001;
constexpr DWORD GDTR_MAX = 0x0002;
constexpr UINT DTM_GETSYSTEMTIME = 0x1001;
constexpr UINT DTM_SETSYSTEMTIME = 0x1002;
constexpr UINT DTM_GETRANGE = 0x1003;
constexpr UINT DTM_SETRANGE = 0x1004;
constexpr UINT DTM_SETFORMAT = 0x1005;
constexpr UINT DTN_DATETIMECHANGE = static_cast<UINT>(-759);

struct NMDATETIMECHANGE {
  NMHDR nmhdr;
  DWORD dwFlags;  // GDT_VALID or GDT_NONE
  SYSTEMTIME st;
};

class CDateTimeCtrl : public CWnd {
public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  ui::WidgetKind GetWidgetKind() const override { return ui::WidgetKind::DateTimePicker; }

  // GDT_VALID with the value, or GDT_NONE when the picker holds none.
  DWORD GetTime(SYSTEMTIME* time) const;
  // Null clears the value (only with DTS_SHOWNONE). Fields out of their
  // ranges, or a time outside the picker's range, are refused.
  BOOL SetTime(const SYSTEMTIME* time);
  // The same through the class library's times: a CTime in local fields
  // (GDT_ERROR when the value is before 1900 or the local clock cannot
  // show it), an OLE date (a null status for no value; an invalid date is
  // refused). A null pointer clears the value, as above.
  DWORD GetTime(CTime& time) const;
  BOOL GetTime(COleDateTime& time) const;
  BOOL SetTime(const CTime& time);
  BOOL SetTime(const CTime* time);
  BOOL SetTime(const COleDateTime& time);
  BOOL SetTime(std::nullptr_t) { return SetTime(static_cast<const SYSTEMTIME*>(nullptr)); }
  // Display formats: yyyy, yy, MM, M, dd, d, HH, H, hh, h, mm, m, ss, s,
  // tt and quoted literals; null goes back to the style's format.
  BOOL SetFormat(LPCTSTR format);
  CString GetFormat() const { return m_format; }
  DWORD GetRange(SYSTEMTIME* minTime, SYSTEMTIME* maxTime) const;
  BOOL SetRange(const SYSTEMTIME* minTime, const SYSTEMTIME* maxTime);
  DWORD GetRange(CTime* minTime, CTime* maxTime) const;
  BOOL SetRange(const CTime* minTime, const CTime* maxTime);
  DWORD GetRange(COleDateTime* minTime, COleDateTime* maxTime) const;
  BOOL SetRange(const COleDateTime* minTime, const COleDateTime* maxTime);
  // What the user's change to time does (null: the none box cleared): the
  // value changes and the parent gets DTN_DATETIMECHANGE.
  void ChangeByUser(const SYSTEMTIME* time);

  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
  void DrawDefault(CDC& dc) override;

private:
  void Show();
  bool m_hasValue = true;
  SYSTEMTIME m_value{2000, 1, 6, 1, 0, 0, 0, 0};
  bool m_hasMin = false;
  bool m_hasMax = false;
  SYSTEMTIME m_min{};
  SYSTEMTIME m_max{};
  CString m_format;
};

// Formats a point in time with a picker display format.
CString OvFormatDateTime(const SYSTEMTIME& time, const char* format);
// Conversions between the picker's fields and the class library's times;
// false when the time has no such fields.
bool OvSystemTimeFromTime(const CTime& time, SYSTEMTIME& out);
bool OvSystemTimeFromOleDate(const COleDateTime& time, SYSTEMTIME& out);
// True when the fields make a date and time of the Gregorian calendar.
bool OvIsValidSystemTime(const SYSTEMTIME& time);

constexpr DWORD UDS_WRAP = 0x0001;
constexpr DWORD UDS_SETBUDDYINT = 0x0002;
constexpr DWORD UDS_ALIGNRIGHT = 0x0004;
constexpr DWORD UDS_ALIGNLEFT = 0x0008;
constexpr DWORD UDS_AUTOBUDDY = 0x0010;
constexpr DWORD UDS_ARROWKEYS = 0x0020;
constexpr DWORD UDS_HORZ = 0x0040;
constexpr DWORD UDS_NOTHOUSANDS = 0x0080;
constexpr UINT UDM_SETRANGE = 0x0465;
constexpr UINT UDM_GETRANGE = 0x0466;
constexpr UINT UDM_SETPOS = 0x0467;
constexpr UINT UDM_GETPOS = 0x0468;
constexpr UINT UDM_SETBUDDY = 0x0469;
constexpr UINT UDM_GETBUDDY = 0x046A;
constexpr UINT UDM_SETRANGE32 = 0x046F;
constexpr UINT UDM_GETRANGE32 = 0x0470;
constexpr UINT UDM_SETPOS32 = 0x0471;
constexpr UINT UDM_GETPOS32 = 0x0472;
constexpr UINT UDN_DELTAPOS = static_cast<UINT>(-722);

struct NMUPDOWN {
  NMHDR hdr;
  int iPos;
  int iDelta;
};

class CSpinButtonCtrl : public CWnd {
public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  ui::WidgetKind GetWidgetKind() const override { return ui::WidgetKind::SpinButton; }

  // A lower bound above the upper one makes the up arrow count down.
  void SetRange(short lower, short upper) { SetRange32(lower, upper); }
  void SetRange32(int lower, int upper);
  void GetRange(int& lower, int& upper) const { GetRange32(lower, upper); }
  void GetRange32(int& lower, int& upper) const;
  int SetPos(int pos) { return SetPos32(pos); }
  int GetPos() const { return GetPos32(); }
  int SetPos32(int pos);
  int GetPos32(BOOL* error = nullptr) const;
  CWnd* SetBuddy(CWnd* buddy);
  CWnd* GetBuddy() const;
  int SetBase(int base);
  int GetBase() const { return m_base; }
  // What a click on an arrow does: UDN_DELTAPOS (which the parent may
  // refuse by answering non-zero), the step kept in the range (or wrapped
  // with UDS_WRAP), the buddy's text, then WM_VSCROLL (WM_HSCROLL with
  // UDS_HORZ) with SB_THUMBPOSITION to the parent.
  void ClickArrow(bool up);

  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  void UpdateBuddy();
  int m_lower = 100;  // the control's own default range runs 100 down to 0
  int m_upper = 0;
  int m_pos = 0;
  int m_base = 10;
  HWND m_buddy = nullptr;
};
