/*
 * Shows a small tip window that never takes the activation, either after the mouse has rested or
 * at once as a message. Mouse moves passed to RelayEvent restart the display timer; when it fires,
 * ShowTipWindow gets the texts, Layout sizes and places the window, and the hide timer then checks
 * until Pop hides it. Paint draws only what Layout stored, so the two must agree on margins and
 * offsets. InfoTipMessageBox uses the same path without the display timer and keeps its one tip in
 * a static pointer.
 */
#include "guicomponents/InfoTipWnd.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "guicomponents/GuiWinDefs.h"
#include "platform/win/MessageBox.h"
#include "platform/window/CDC.h"
#include "platform/window/CToolTipCtrl.h"
#include "platform/window/ImageResources.h"
#include "platform/window/Monitor.h"
#include "platform/window/SystemServices.h"
#include "utilities/strings/LanguageString.h"
#include "winframework/drawing/LimitLineLength.h"

namespace {
constexpr UINT kWmMouseActivate = 0x0021;
constexpr UINT kWmSysColorChange = 0x0015;
constexpr LRESULT kMaNoActivate = 3;
constexpr DWORD kWsExToolWindow = 0x00000080;
constexpr DWORD kWsExTopmost = 0x00000008;

// The static is made at the first call and returned by reference, so callers replace or reset the
// one owned tip in place.
std::unique_ptr<InfoTipWnd>& MessageTip() {
  static std::unique_ptr<InfoTipWnd> tip;
  return tip;
}

void StatusFont(CFont& font, bool bold) {
  NONCLIENTMETRICS metrics{};
  metrics.cbSize = kNonClientMetricsSize;
  SystemParametersInfo(SPI_GETNONCLIENTMETRICS, kNonClientMetricsSize, &metrics, 0);
  LOGFONT lf = metrics.lfStatusFont;
  if (bold) lf.lfWeight = 700;
  font.CreateFontIndirect(&lf);
}
}  // namespace

BEGIN_MESSAGE_MAP(InfoTipWnd, CWnd)
  ON_WM_PAINT()
  ON_WM_TIMER()
  ON_WM_LBUTTONDOWN()
  ON_WM_DESTROY()
  ON_MESSAGE(kWmMouseActivate, &InfoTipWnd::OnMouseActivate)
  ON_MESSAGE(kWmSysColorChange, &InfoTipWnd::OnSysColorChange)
END_MESSAGE_MAP()

InfoTipWnd::InfoTipWnd() : m_background(GetSysColor(COLOR_INFOBK)), m_text(GetSysColor(COLOR_INFOTEXT)) {
  StatusFont(m_bodyFont, false);
  StatusFont(m_titleFont, true);
}

InfoTipWnd::~InfoTipWnd() {
  // The window must go while the object is still an InfoTipWnd; in the base destructor this
  // class's message map, and with it OnDestroy, would no longer be reached.
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

BOOL InfoTipWnd::Create(CWnd* owner, bool askOwner, bool topmost) {
  m_owner = owner;
  m_askOwner = askOwner;
  DWORD exStyle = kWsExToolWindow | (topmost ? kWsExTopmost : 0);
  // Created hidden and empty, because ShowTipWindow sets the size and place at each showing.
  if (!CreateEx(exStyle, nullptr, "", WS_POPUP, CRect(0, 0, 0, 0), owner, 0)) return FALSE;
  return TRUE;
}

void InfoTipWnd::SetTipText(const char* body, const char* title, HICON icon, bool redraw) {
  m_body = body;
  m_title = title;
  m_icon = icon;
  // Makes ComputeTexts use these texts instead of asking the owner. ShowTipWindow clears the mark,
  // so for an asking tip it lasts for one showing.
  m_explicit = true;
  if (redraw && GetSafeHwnd() != nullptr) Invalidate();
}

void InfoTipWnd::SetTipColors(COLORREF background, COLORREF text, int redraw) {
  m_background = background;
  m_text = text;
  if (redraw && GetSafeHwnd() != nullptr) Invalidate();
}

void InfoTipWnd::SetMargins(CSize margins) {
  // Neither margin goes below 3: (1, 8) becomes 3 and 8.
  m_marginX = std::max<int>(margins.cx, 3);
  m_marginY = std::max<int>(margins.cy, 3);
}

void InfoTipWnd::Pop() {
  if (GetSafeHwnd() != nullptr) ShowWindow(SW_HIDE);
  // Blocks a showing that is still pending. If a click pops the tip while the display timer runs,
  // the timer still fires, but ShowTipWindow sees the mark, clears it and shows nothing.
  m_popped = true;
  m_elapsed = 0;
  if (m_owner != nullptr && m_owner->GetSafeHwnd() != nullptr) {
    // The stored rectangle is in screen coordinates; the owner repaints the part that the tip
    // covered.
    CRect covered = m_windowRect;
    m_owner->ScreenToClient(&covered);
    m_owner->InvalidateRect(&covered, TRUE);
  }
}

void InfoTipWnd::RelayEvent(const MSG* msg) {
  if (msg == nullptr || GetSafeHwnd() == nullptr) return;
  switch (msg->message) {
    case WM_MOUSEMOVE: {
      // The high bit of GetKeyState means that the key or button is down now.
      const bool anyDown = (GetKeyState(VK_CONTROL) & 0x8000) || (GetKeyState(VK_SHIFT) & 0x8000) ||
                           (GetKeyState(VK_MENU) & 0x8000) || (GetKeyState(VK_LBUTTON) & 0x8000) ||
                           (GetKeyState(VK_RBUTTON) & 0x8000) || (GetKeyState(guiwin::kVkMButton) & 0x8000);
      // Each move starts the delay afresh, so the tip comes only once the mouse has rested. Moves
      // over a visible tip's window, or with a key or button held, do not restart it.
      if (!IsWindowVisible() && !anyDown) {
        KillTimer(kDisplayTimer);
        KillTimer(kHideTimer);
        m_popped = false;
        SetTimer(kDisplayTimer, m_displayDelay);
      }
      break;
    }
    case WM_MOVE: case WM_SIZE: case WM_ACTIVATE: case WM_KILLFOCUS: case guiwin::kWmWindowPosChanging:
    case guiwin::kWmWindowPosChanged: case guiwin::kWmMoving: case WM_KEYDOWN: case WM_SYSKEYDOWN: case guiwin::kWmNcLButtonDown:
    case guiwin::kWmNcLButtonDblClk: case guiwin::kWmNcRButtonDown: case guiwin::kWmNcRButtonDblClk: case guiwin::kWmNcMButtonDown:
    case guiwin::kWmNcMButtonDblClk: case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: case WM_RBUTTONDOWN: case guiwin::kWmRButtonDblClk:
    case guiwin::kWmMButtonDown: case guiwin::kWmMButtonDblClk: case WM_MOUSEWHEEL:
      Pop();
      break;
    default:
      break;
  }
}

void InfoTipWnd::ComputeTexts(CString& body, CString& title, bool& icon) {
  // The icon counts only for texts that were set directly; the path that asks the owner turns it
  // off at the end.
  icon = m_icon != nullptr || m_iconType != 0;
  if (!m_askOwner || m_explicit || m_owner == nullptr) {
    body = m_body;
    title = m_title;
    return;
  }
  NMTTDISPINFO info{};
  info.hdr.hwndFrom = GetSafeHwnd();
  info.hdr.idFrom = 1;
  info.hdr.code = TTN_NEEDTEXT;
  m_owner->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
  CString answer;
  // A pointer value below 0x10000 is a string resource number and not an address, so this must be
  // tested before it is read as text.
  const bool resourceId = info.lpszText != nullptr && reinterpret_cast<std::uintptr_t>(info.lpszText) < 0x10000;
  if (resourceId) answer = LanguageString::Get(static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(info.lpszText)));
  else if (info.lpszText != nullptr) answer = info.lpszText;
  else answer = CString(info.szText);
  // The first carriage return divides title and body: "Size\r12 KB" gives "Size" and "12 KB". With
  // a return at position 0 or none at all, the whole answer is the body and the title is empty.
  const int cr = answer.Find('\r');
  if (cr > 0) {
    title = answer.Left(cr);
    body = answer.Mid(cr + 1);
  } else {
    title.Empty();
    body = answer;
  }
  icon = false;
}

void InfoTipWnd::Layout(CPoint point, const CString& bodyIn, const CString& title, bool icon) {
  CString body = bodyIn;
  body.Trim();
  std::vector<char> buffer(body.str().begin(), body.str().end());
  buffer.push_back('\0');
  // A "name = value" pair stays on one line: its blanks are no place to
  // break while the lines are cut.
  constexpr char kKept = '\x1f';
  // In "a = b" both blanks become the marker, which keeps the length unchanged. The bound i + 2
  // also keeps a very short buffer from being read past its end.
  for (std::size_t i = 0; i + 2 < buffer.size(); ++i)
    if (buffer[i] == ' ' && buffer[i + 1] == '=' && buffer[i + 2] == ' ') buffer[i] = buffer[i + 2] = kKept;
  LimitLineLength::ByCharacters(buffer.data(), 60);
  std::replace(buffer.begin(), buffer.end(), kKept, ' ');
  m_shownBody = buffer.data();
  m_shownTitle = title;
  m_shownIcon = icon;
  const CRect bodySize = m_shownBody.IsEmpty() ? CRect() : LimitLineLength::GetBoundsRect(m_shownBody, &m_bodyFont);
  CSize titleSize(0, 0);
  if (!title.IsEmpty()) {
    CClientDC dc(nullptr);
    dc.SelectObject(&m_titleFont);
    titleSize = dc.GetTextExtent(title);
  }
  // With margins of 5, a title of 80 by 16, a body of 120 by 40, a line space of 4 and a 32-pixel
  // icon, the width is 120 + 10 + 32 + 5 = 167 and the height 40 + 10 + 16 + 4 = 70.
  int width = std::max<int>(titleSize.cx, bodySize.Width()) + 2 * m_marginX;
  if (icon) width += GetSystemMetrics(SM_CYICON) + m_marginX;
  int height = bodySize.Height() + 2 * m_marginY + titleSize.cy;
  if (!title.IsEmpty() && !m_shownBody.IsEmpty()) height += m_lineSpace;

  CRect r(point.x, point.y, point.x + width, point.y + height);
  MONITORINFO info{};
  info.cbSize = sizeof(MONITORINFO);
  if (GetMonitorInfo(MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST), &info)) {
    const CRect monitor(info.rcMonitor);
    // The right edge is corrected before the left, so a tip wider than the monitor ends up aligned
    // with the left edge.
    if (r.right > monitor.right) r.OffsetRect(-(r.right - monitor.right), 0);
    if (r.left < monitor.left) r.OffsetRect(monitor.left - r.left, 0);
    // Past the bottom the tip jumps above the cursor instead of sliding over it. With the cursor
    // at 1038 the point is 1060; a height of 50 reaches 1110 on a monitor that ends at 1080, so
    // the tip moves up by 71 to 989 and ends at 1039.
    if (r.bottom > monitor.bottom) r.OffsetRect(0, -(height + 21));
  }
  m_windowRect = r;
  // Kept in screen coordinates like the window rectangle; Paint moves it to client coordinates.
  m_bodyRect.left = r.left + m_marginX + (icon ? GetSystemMetrics(SM_CXICON) + m_marginX : 0);
  m_bodyRect.top = r.top + m_marginY + (title.IsEmpty() ? 0 : m_lineSpace + m_marginY + titleSize.cy);
  m_bodyRect.right = r.right;
  m_bodyRect.bottom = r.bottom;
}

bool InfoTipWnd::ShowTipWindow(CPoint point) {
  KillTimer(kDisplayTimer);
  KillTimer(kHideTimer);
  m_elapsed = 0;
  CString body, title;
  bool icon = false;
  ComputeTexts(body, title, icon);
  // Cleared only after ComputeTexts has used it, so that the next showing asks the owner again.
  m_explicit = false;
  Layout(point, body, title, icon);
  // The place of the cursor at the time of showing; OnTimer compares against it to see whether the
  // mouse has moved since.
  GetCursorPos(&m_shownCursor);
  ShowWindow(SW_HIDE);
  if (m_popped) {
    m_popped = false;
    return false;
  }
  if (m_shownTitle.IsEmpty() && m_shownBody.IsEmpty()) return false;
  CRect inParent = m_windowRect;
  if (CWnd* parent = GetParent()) parent->ScreenToClient(&inParent);
  // Placed and shown without activation, so the keyboard focus stays where it was.
  SetWindowPos(nullptr, inParent.left, inParent.top, inParent.Width(), inParent.Height(),
               SWP_NOACTIVATE | SWP_NOZORDER);
  ShowWindow(SW_SHOWNA);
  SetTimer(kHideTimer, m_displayDelay);
  return true;
}

void InfoTipWnd::OnTimer(UINT_PTR id) {
  if (id == kDisplayTimer) {
    KillTimer(kDisplayTimer);
    CPoint cursor;
    GetCursorPos(&cursor);
    cursor.y += 22;
    ShowTipWindow(cursor);
    return;
  }
  if (id != kHideTimer) return;
  KillTimer(kHideTimer);
  // Each tick counts as 500, so a timeout of 2000 is reached at the fourth. Over the tip the count
  // goes on but nothing closes, so after the timeout the tip goes at the first tick that finds the
  // cursor moved away. With m_closeAfterTimeout the cursor need not have moved, but it must still
  // be off the tip.
  m_elapsed += 500;
  CPoint cursor;
  GetCursorPos(&cursor);
  const bool overTip = m_windowRect.PtInRect(cursor);
  const bool moved = cursor != m_shownCursor;
  if (!overTip && ((m_elapsed >= m_timeout && moved) || (m_closeAfterTimeout && m_elapsed >= m_timeout))) {
    Pop();
    return;
  }
  SetTimer(kHideTimer, 500);
}

void InfoTipWnd::OnLButtonDown(UINT, CPoint) { Pop(); }

void InfoTipWnd::OnDestroy() {
  KillTimer(kDisplayTimer);
  KillTimer(kHideTimer);
  CWnd::OnDestroy();
}

// The click is not swallowed: it still arrives as a button message, and OnLButtonDown then pops
// the tip.
LRESULT InfoTipWnd::OnMouseActivate(WPARAM, LPARAM) { return kMaNoActivate; }

LRESULT InfoTipWnd::OnSysColorChange(WPARAM, LPARAM) {
  // The new system colours also replace any set through SetTipColors.
  m_background = GetSysColor(COLOR_INFOBK);
  m_text = GetSysColor(COLOR_INFOTEXT);
  return 0;
}

void InfoTipWnd::OnPaint() {
  CPaintDC dc(this);
  Paint(dc);
}

// The sign of a message-box tip: there are no stock system icons on this
// desktop, so the four kinds are painted (a red, blue or amber sign with its
// white mark); an icon handed in is drawn as it is.
void InfoTipWnd::DrawIcon(CDC& dc, int x, int y, int size) const {
  if (m_icon != nullptr) {
    DrawIconEx(dc.GetSafeHdc(), x, y, m_icon, size, size, 0, nullptr, DI_NORMAL);
    return;
  }
  COLORREF colour = RGB(0, 0, 0);
  const char* mark = "";
  switch (m_iconType) {
    case MB_ICONERROR: colour = RGB(204, 32, 32); mark = "X"; break;
    case MB_ICONQUESTION: colour = RGB(32, 96, 204); mark = "?"; break;
    case MB_ICONWARNING: colour = RGB(232, 168, 0); mark = "!"; break;
    case MB_ICONINFORMATION: colour = RGB(32, 96, 204); mark = "i"; break;
    // An unknown kind leaves before any drawing object is made or selected.
    default: return;
  }
  CBrush fill(colour);
  CPen edge(PS_SOLID, 1, colour);
  CBrush* oldBrush = dc.SelectObject(&fill);
  CPen* oldPen = dc.SelectObject(&edge);
  if (m_iconType == MB_ICONWARNING) {
    // At (5, 10) with size 32 the corners are (21, 10), (36, 41) and (5, 41).
    const POINT triangle[3] = {{x + size / 2, y}, {x + size - 1, y + size - 1}, {x, y + size - 1}};
    dc.Polygon(triangle, 3);
  } else {
    dc.Ellipse(x, y, x + size, y + size);
  }
  // The old pen and brush go back before the local ones are destroyed at the end of the method.
  dc.SelectObject(oldPen);
  dc.SelectObject(oldBrush);
  // The title font stays selected afterwards; Paint selects its own font before each text it
  // draws.
  dc.SelectObject(const_cast<CFont*>(&m_titleFont));
  const CSize extent = dc.GetTextExtent(CString(mark));
  const COLORREF oldText = dc.SetTextColor(RGB(255, 255, 255));
  // The mark is centred, and in the triangle lowered by an eighth of the size, 4 pixels for 32, to
  // where the shape is wider.
  dc.TextOut(x + (size - extent.cx) / 2, y + (size - extent.cy) / 2 + (m_iconType == MB_ICONWARNING ? size / 8 : 0),
             mark);
  dc.SetTextColor(oldText);
}

void InfoTipWnd::Paint(CDC& dc) {
  CRect client;
  GetClientRect(&client);
  dc.SetBkMode(TRANSPARENT);
  dc.FillSolidRect(&client, m_background);
  if (!m_rounded) {
    CBrush border(GetSysColor(guiwin::kColorActiveBorder));
    dc.FrameRect(&client, &border);
  }
  if (m_shownIcon) {
    const int size = GetSystemMetrics(SM_CYICON);
    DrawIcon(dc, m_marginX, (client.Height() - size + 1) / 2, size);
  }
  dc.SetTextColor(m_text);
  CRect body = m_bodyRect;
  // From screen to client coordinates: with the window at 300 and the body at 305, the text starts
  // at 5.
  body.OffsetRect(-m_windowRect.left, -m_windowRect.top);
  if (!m_shownTitle.IsEmpty()) {
    dc.SelectObject(&m_titleFont);
    dc.TextOut(body.left, m_marginY, m_shownTitle);
  }
  dc.SelectObject(&m_bodyFont);
  // DT_NOPREFIX shows an ampersand as it is instead of underlining the next letter.
  dc.DrawText(m_shownBody, &body, DT_WORDBREAK | guiwin::kDtExpandTabs | DT_NOPREFIX);
}

InfoTipWnd* InfoTipWnd::CurrentMessageTip() { return MessageTip().get(); }
void InfoTipWnd::DestroyMessageTip() { MessageTip().reset(); }

void InfoTipWnd::InfoTipMessageBox(CWnd* owner, CPoint* point, const char* text, int timeoutMs, const char* title,
                                   unsigned iconType, bool topmost) {
  auto tip = std::make_unique<InfoTipWnd>();
  // At most one message tip exists: the previous one is destroyed before the new window is
  // created.
  MessageTip().reset();
  tip->Create(owner, false, topmost);
  const unsigned known[] = {MB_ICONERROR, MB_ICONQUESTION, MB_ICONWARNING, MB_ICONINFORMATION};
  // Any other icon type becomes 0, which means no icon and no room for one.
  tip->m_iconType = std::find(std::begin(known), std::end(known), iconType) != std::end(known) ? iconType : 0;
  tip->SetTimeout(timeoutMs > 0 ? static_cast<unsigned>(timeoutMs) : 0);
  tip->SetTipText(text, title != nullptr ? title : "", nullptr, false);
  CPoint at;
  if (point != nullptr) {
    at = *point;
  } else {
    GetCursorPos(&at);
    at.y += 22;
  }
  tip->ShowTipWindow(at);
  // The call does not wait for the user. The tip lives on in the static pointer, hidden once
  // popped, until the next message or DestroyMessageTip.
  MessageTip() = std::move(tip);
}

void InfoTipWnd::InfoTipMessageBox(CPoint point, const char* text, int timeoutMs, const char* title,
                                   unsigned iconType, bool topmost) {
  InfoTipMessageBox(nullptr, &point, text, timeoutMs, title, iconType, topmost);
}

void InfoTipWnd::InfoTipMessageBox(const char* text, int timeoutMs, const char* title, unsigned iconType,
                                   bool topmost) {
  CPoint at;
  GetCursorPos(&at);
  // Right of and below the cursor, so that the pointer does not cover the text.
  at.x += 5;
  at.y += 22;
  InfoTipMessageBox(nullptr, &at, text, timeoutMs, title, iconType, topmost);
}
