/*
 * Handles three kinds of edit field behaviour: filtered typing with a hint, a delayed reaction to
 * typing, and list selection by typed text. In OvEdit the hint is real window text, so m_hintShown
 * tells it from user input, and the focus handlers swap it out and in. In the timed fields a
 * change runs the virtual StartTimer, and the timer's end reads the text once and hands it to
 * EditTriggered, which derived classes fill in with a call to an owner or a search in a list.
 */
#include "winframework/controls/OvEdit.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/window/CDC.h"
#include "platform/window/CListCtrl.h"
#include "platform/window/CtlColorReflect.h"
#include "platform/window/Monitor.h"
#include "platform/window/SystemServices.h"
#include "utilities/strings/OvString.h"

IMPLEMENT_DYNAMIC(OvEdit, CWnd)

BEGIN_MESSAGE_MAP(OvEdit, CEdit)
  ON_WM_CTLCOLOR_REFLECT()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_KEYDOWN()
  ON_WM_CHAR()
  ON_CONTROL_REFLECT(EN_SETFOCUS, &OvEdit::OnSetFocusReflect)
  ON_CONTROL_REFLECT(EN_KILLFOCUS, &OvEdit::OnKillFocusReflect)
END_MESSAGE_MAP()

OvEdit::OvEdit()
    : m_bkColour(GetSysColor(COLOR_WINDOW)),
      m_textColour(GetSysColor(COLOR_WINDOWTEXT)),
      m_hintColour(GetSysColor(COLOR_GRAYTEXT)) {
  m_brush.CreateSolidBrush(m_bkColour);
}

void OvEdit::SetNumeric(int numeric, int allowNegative) {
  m_numeric = numeric;
  m_allowNegative = allowNegative;
}

void OvEdit::SetHintText(const char* text) {
  m_hint = text != nullptr ? text : "";
  if (m_hint.IsEmpty()) {
    m_hintShown = false;
    return;
  }
  // Without a window the hint is just stored, and OnKillFocusReflect puts it in when the empty
  // field first loses focus.
  if (GetSafeHwnd() && GetWindowTextLength() == 0) {
    SetWindowText(m_hint);
    m_hintShown = true;
  }
}

void OvEdit::SetBackgroundColor(COLORREF colour) {
  m_bkColour = colour;
  m_brush.DeleteObject();
  m_brush.CreateSolidBrush(colour);
  if (GetSafeHwnd()) Invalidate();
}

void OvEdit::SetTextColor(COLORREF colour) {
  m_textColour = colour;
  if (GetSafeHwnd()) Invalidate();
}

void OvEdit::MakeFonts() {
  // The fonts are made once, from the font the field has at that moment. Later calls keep them,
  // since CtlColor may by then have set one of the pair as the field's own font.
  if (m_normalFont.GetSafeHandle() != nullptr) return;
  LOGFONT font{};
  if (CFont* current = GetFont()) {
    current->GetLogFont(&font);
  } else {
    NONCLIENTMETRICS metrics{};
    metrics.cbSize = kNonClientMetricsSize;
    SystemParametersInfo(SPI_GETNONCLIENTMETRICS, kNonClientMetricsSize, &metrics, 0);
    font = metrics.lfMessageFont;
  }
  font.lfItalic = FALSE;
  m_normalFont.CreateFontIndirect(&font);
  font.lfItalic = TRUE;
  m_italicFont.CreateFontIndirect(&font);
}

// The edit draws itself (its text, caret and selection, the focus a Tab
// gives it); it asks here for its ground and its text colour, and its font
// is the italic copy while the hint shows.
HBRUSH OvEdit::CtlColor(CDC* dc, UINT) {
  MakeFonts();
  CFont& shown = m_hintShown ? m_italicFont : m_normalFont;
  if (GetFont() != &shown) SetFont(&shown, FALSE);
  if (dc != nullptr) {
    dc->SetTextColor(m_hintShown ? m_hintColour : m_textColour);
    dc->SetBkColor(m_bkColour);
  }
  return reinterpret_cast<HBRUSH>(m_brush.GetSafeHandle());
}

void OvEdit::PostSelection(bool remember) {
  int start = 0, end = 0;
  // With remember, a selection equal to the last remembered one is not posted again; without it,
  // the message goes out regardless and the memory stays as it was. A selection from 2 to 5 gives
  // an lParam with 5 in the low and 2 in the high word.
  GetSel(start, end);
  if (remember) {
    if (start == m_lastStart && end == m_lastEnd) return;
    m_lastStart = start;
    m_lastEnd = end;
  }
  if (CWnd* parent = GetParent())
    parent->PostMessage(WM_OVEDIT_SELCHANGE, reinterpret_cast<WPARAM>(m_hWnd),
                        MAKELPARAM(static_cast<WORD>(end), static_cast<WORD>(start)));
}

void OvEdit::OnLButtonDown(UINT, CPoint) {
  m_mouseSelecting = true;
  SetCapture();
  Default();
}

void OvEdit::OnMouseMove(UINT, CPoint) {
  if (m_mouseSelecting) PostSelection(true);
  Default();
}

void OvEdit::OnLButtonUp(UINT, CPoint) {
  PostSelection(true);
  m_mouseSelecting = false;
  ReleaseCapture();
  Default();
}

void OvEdit::OnLButtonDblClk(UINT, CPoint) {
  // The word is selected inside Default, so the message must follow it.
  Default();
  PostSelection(false);
}

void OvEdit::OnKeyDown(UINT key, UINT, UINT) {
  // Paste and cut come here as keys, not as characters: a numeric field
  // refuses them as it refuses every control character, so clipboard text
  // never slips past the digit filter.
  if (m_numeric && (key == 'V' || key == 'X') && GetKeyState(VK_CONTROL) < 0) return;
  Default();
  PostSelection(true);
}

void OvEdit::OnChar(UINT ch, UINT, UINT) {
  if (!m_numeric || ch == VK_BACK) {
    Default();
    return;
  }
  if (ch >= '0' && ch <= '9') {
    Default();
    return;
  }
  // The selection must begin at the start of the text: with 12 in the field a minus is taken at
  // position 0 and dropped at position 1.
  if (ch == '-' && m_allowNegative) {
    int start = 0, end = 0;
    GetSel(start, end);
    const int length = GetWindowTextLength();
    if (length == 0 || (start == 0 && end == length) || start == 0) Default();
  }
  // Anything else, control characters too, is dropped.
}

void OvEdit::OnSetFocusReflect() {
  CString text;
  GetWindowText(text);
  // The text is compared too, so that a value set by the program while the hint was up is not
  // wiped.
  if (m_hintShown && text == m_hint) SetWindowText("");
  m_hintShown = false;
}

void OvEdit::OnKillFocusReflect() {
  if (GetWindowTextLength() == 0 && !m_hint.IsEmpty()) {
    SetWindowText(m_hint);
    m_hintShown = true;
  }
}

// ---- OvTimedEdit ----

BEGIN_MESSAGE_MAP(OvTimedEdit, CEdit)
  ON_WM_TIMER()
  ON_CONTROL_REFLECT(EN_CHANGE, &OvTimedEdit::OnChange)
END_MESSAGE_MAP()

OvTimedEdit::OvTimedEdit(int delay, int timerId) : m_timerId(timerId), m_delay(std::max(delay, 100)) {}

void OvTimedEdit::StartTimer() {
  // Restarting makes the delay count from the latest change: with 500 ms and changes at 0, 200 and
  // 400, EditTriggered runs once, near 900.
  KillTimer(static_cast<UINT_PTR>(m_timerId));
  SetTimer(static_cast<UINT_PTR>(m_timerId), static_cast<UINT>(std::max(m_delay, 0)));
}

void OvTimedEdit::OnChange() { StartTimer(); }

void OvTimedEdit::OnTimer(UINT_PTR id) {
  if (id != static_cast<UINT_PTR>(m_timerId)) {
    Default();
    return;
  }
  // Stopped first, so it fires once per pause, and a timer started from within EditTriggered stays
  // alive.
  KillTimer(id);
  const HCURSOR previous = SetCursor(LoadStandardCursor(IDC_WAIT));
  CString text;
  GetWindowText(text);
  EditTriggered(text);
  SetCursor(previous);
}

void TimedEditBox::SetText(const char* text) {
  // The flag spans both calls, because the change notices arrive while they run and StartTimer
  // tests it then.
  m_settingText = true;
  SetWindowText(text);
  // The field tells its parent about the new text as typing would.
  NotifyParentCommand(EN_CHANGE);
  m_settingText = false;
}

void TimedEditBox::StartTimer() {
  if (!m_settingText) OvTimedEdit::StartTimer();
}

void TimedEditBox::EditTriggered(const char*) {
  if (m_owner) m_owner->OnEditTriggered(this);
}

// ---- OvFindAndSelectEdit ----

void OvFindAndSelectEdit::SetFindInColumn(int column, bool findNow) {
  m_column = column;
  if (findNow) FindNow();
}

void OvFindAndSelectEdit::SetHowToFind(HowToFind rule, bool findNow) {
  m_howToFind = rule;
  if (findNow) FindNow();
}

void OvFindAndSelectEdit::FindNow() {
  CString text;
  GetWindowText(text);
  EditTriggered(text);
}

void OvFindAndSelectEdit::EditTriggered(const char* text) {
  // Empty text leaves the present selection alone, whereas text without a match clears it unless
  // selection mode is on.
  if (text == nullptr || *text == '\0' || m_list == nullptr) return;
  if (!m_selectionMode)
    for (int i = 0; i < m_list->GetItemCount(); ++i) m_list->SetItemState(i, 0, LVIS_SELECTED);
  HowToFind rule = m_howToFind;
  const std::string typed = text;
  const bool wild = typed.find_first_of("*?") != std::string::npos;
  if (rule == Automatic) rule = wild ? BeginsWith : Contains;
  std::vector<int> matches;
  if (rule == Limits) {
    float lower = 0, upper = 0;
    bool lowerIn = false, upperIn = false;
    if (m_values != nullptr && OvString::EvaluateLimitExpression(text, lower, upper, lowerIn, upperIn)) {
      for (int i = 0; i < m_list->GetItemCount(); ++i) {
        const float v = m_values[i + 1];
        const bool aboveLow = v > lower || (lowerIn && v == lower);
        const bool belowHigh = v < upper || (upperIn && v == upper);
        if (aboveLow && belowHigh) matches.push_back(i);
      }
    }
  } else {
    // Typing ab searches for ab*, while a pattern with its own wildcard, such as a?c, is used as
    // typed.
    const std::string pattern = rule == BeginsWith && !wild ? typed + "*" : typed;
    for (int i = 0; i < m_list->GetItemCount(); ++i) {
      char cell[256] = {};
      m_list->GetItemText(i, m_column, cell, 255);
      bool match = false;
      if (rule == BeginsWith) match = OvString::WildCardCompare(pattern.c_str(), cell, false);
      else if (rule == Contains) match = OvString::ovstristr(cell, text) != nullptr;
      else if (rule == Exact) match = CString(cell).CompareNoCase(text) == 0;
      if (match) matches.push_back(i);
    }
  }
  if (matches.empty()) return;
  for (int i : matches) m_list->SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
  if (!m_selectionMode && m_list->GetItemCount() > 0) {
    CRect row;
    m_list->GetItemRect(0, &row, LVIR_BOUNDS);
    // The first match goes to the top: from top row 10 to match 30 at 17 pixels a row is a scroll
    // of 340. A match above gives a negative distance.
    m_list->Scroll(CSize(0, (matches.front() - m_list->GetTopIndex()) * row.Height()));
  }
}
