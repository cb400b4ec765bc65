/*
 * Runs tool tips from start to finish: it keeps a list of tools, waits out a delay on a timer,
 * then lays out, shows and draws a popup. Mouse messages enter through RelayEvent, which hit-tests
 * the tools and arms the show timer; the timer message reaches DefWindowProc, which calls Show,
 * and Pop undoes whatever is waiting or visible. The pending, shown and last tools are indices
 * into one vector, so code that removes tools has to reset them. The second half keeps a single
 * shared tip for windows with tips enabled, and feeds it from the message loop by registering the
 * tool under the pointer and relaying the move in the owner's coordinates.
 */
#include "platform/window/CToolTipCtrl.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/win/Resources.h"
#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/SystemServices.h"

namespace {
constexpr UINT_PTR kShowTimer = 1;
constexpr UINT_PTR kPopTimer = 2;
// Layout sizes the window with these two values and DrawDefault steps through the lines with them,
// so both must keep using the same ones or text is cut off.
constexpr int kLineHeight = 16;
constexpr int kPadding = 4;

// Each half is read as a signed 16-bit number, so a point left of or above the origin stays
// negative: a low word of 0xFFFF gives x = -1, not 65535.
CPoint PointOf(LPARAM lParam) {
  return CPoint(static_cast<short>(LOWORD(static_cast<DWORD_PTR>(lParam))),
                static_cast<short>(HIWORD(static_cast<DWORD_PTR>(lParam))));
}
}  // namespace

CToolTipCtrl::CToolTipCtrl() = default;

CToolTipCtrl::~CToolTipCtrl() {
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style) {
  // WS_VISIBLE is masked out and the rectangle is empty, because the popup has no text yet; Layout
  // gives it a size when a tool is shown.
  if (!CreateModel(0, "", (style & ~WS_VISIBLE) | WS_POPUP, CRect(0, 0, 0, 0), nullptr, 0)) return FALSE;
  SetOwner(parent);
  return TRUE;
}

// With id 0 the tool is keyed by the window's own handle, and the parent, if there is one, becomes
// the window that is asked for text and notified. With another id the key is the window plus that
// id, and the area is a rectangle in its client coordinates.
BOOL CToolTipCtrl::AddTool(CWnd* window, LPCTSTR text, LPCRECT rect, UINT_PTR id) {
  if (window == nullptr || window->GetSafeHwnd() == nullptr) return FALSE;
  TOOLINFO info;
  if (id == 0) {
    CWnd* parent = window->GetParent();
    info.hwnd = parent ? parent->GetSafeHwnd() : window->GetSafeHwnd();
    info.uFlags = TTF_IDISHWND;
    info.uId = reinterpret_cast<UINT_PTR>(window->GetSafeHwnd());
  } else {
    info.hwnd = window->GetSafeHwnd();
    info.uId = id;
    CRect client;
    window->GetClientRect(&client);
    // The client area is copied as it is now; if the window is resized later, the tool keeps the
    // old rectangle until SetToolRect changes it.
    info.rect = rect ? *rect : client;
  }
  // The cast is only to fit the record's type: the overload below copies the text and does not
  // write through the pointer.
  info.lpszText = const_cast<LPSTR>(text);
  return AddTool(info);
}

BOOL CToolTipCtrl::AddTool(CWnd* window, UINT textId, LPCRECT rect, UINT_PTR id) {
  const char* text = OvFindStringResource(textId);
  // An unknown string number registers the tool with an empty text, for which Show displays
  // nothing.
  return AddTool(window, text ? text : "", rect, id);
}

BOOL CToolTipCtrl::AddTool(const TOOLINFO& info) {
  Tool tool;
  tool.info = info;
  // The marker is the pointer value -1, so it has to be recognised before anything reads the
  // pointer as a string.
  tool.callback = info.lpszText == LPSTR_TEXTCALLBACK;
  if (!tool.callback && info.lpszText != nullptr) {
    // A small number with an instance is a string resource.
    const auto value = reinterpret_cast<std::uintptr_t>(info.lpszText);
    if (info.hinst != nullptr && value < 0x10000) {
      const char* text = OvFindStringResource(static_cast<UINT>(value));
      tool.text = text ? text : "";
    } else {
      tool.text = info.lpszText;
    }
  }
  // The caller's pointer is dropped once the text has been copied, so the caller may free its
  // string as soon as this returns; the message filter relies on that.
  tool.info.lpszText = nullptr;
  tool.tracking = (info.uFlags & TTF_TRACK) != 0;
  // Adding a tool with a known key replaces the record in its slot, which leaves the indices of
  // the other tools unchanged.
  const int old = Find(info.hwnd, info.uId);
  if (old >= 0) m_tools[static_cast<std::size_t>(old)] = tool;
  else m_tools.push_back(tool);
  return TRUE;
}

// For a tool that is a window, the id alone decides, since it already is a unique handle; this is
// why callers with id 0 pass a null window. For rectangle tools both window and id must match.
// Gives -1 when nothing matches.
int CToolTipCtrl::Find(HWND window, UINT_PTR id) const {
  for (std::size_t i = 0; i < m_tools.size(); ++i) {
    const TOOLINFO& t = m_tools[i].info;
    if (t.uId == id && (t.hwnd == window || (t.uFlags & TTF_IDISHWND))) return static_cast<int>(i);
  }
  return -1;
}

void CToolTipCtrl::DelTool(CWnd* window, UINT_PTR id) {
  if (window == nullptr) return;
  const int i = id == 0 ? Find(nullptr, reinterpret_cast<UINT_PTR>(window->GetSafeHwnd())) : Find(window->GetSafeHwnd(), id);
  if (i < 0) return;
  // Pop has to run before the erase, because it looks up the shown tool's record by index to send
  // TTN_POP.
  if (m_shown == i || m_pending == i) Pop();
  m_tools.erase(m_tools.begin() + i);
  m_last = m_pending = m_shown = -1;
}

void CToolTipCtrl::RemoveAllTools() {
  // Hides the tip and stops its timers while the records still exist; clearing the list first
  // would leave Pop with an index past the end.
  Pop();
  m_tools.clear();
  m_last = m_pending = m_shown = -1;
}

void CToolTipCtrl::UpdateTipText(LPCTSTR text, CWnd* window, UINT_PTR id) {
  if (window == nullptr) return;
  const int i = id == 0 ? Find(nullptr, reinterpret_cast<UINT_PTR>(window->GetSafeHwnd())) : Find(window->GetSafeHwnd(), id);
  if (i < 0) return;
  Tool& tool = m_tools[static_cast<std::size_t>(i)];
  tool.callback = text == LPSTR_TEXTCALLBACK;
  tool.text = tool.callback || text == nullptr ? "" : text;
  if (m_shown == i) Update();
}

void CToolTipCtrl::GetText(CString& text, CWnd* window, UINT_PTR id) const {
  // The result stays empty for an unknown tool and also for a call-back tool, whose text is
  // fetched at display time and not stored here.
  text.Empty();
  if (window == nullptr) return;
  const int i = id == 0 ? Find(nullptr, reinterpret_cast<UINT_PTR>(window->GetSafeHwnd())) : Find(window->GetSafeHwnd(), id);
  if (i >= 0) text = m_tools[static_cast<std::size_t>(i)].text;
}

void CToolTipCtrl::SetToolRect(CWnd* window, UINT_PTR id, LPCRECT rect) {
  if (window == nullptr || rect == nullptr) return;
  const int i = Find(window->GetSafeHwnd(), id);
  if (i >= 0) m_tools[static_cast<std::size_t>(i)].info.rect = *rect;
}

void CToolTipCtrl::Activate(BOOL activate) {
  m_active = activate != FALSE;
  if (!m_active) Pop();
}

void CToolTipCtrl::SetDelayTime(UINT duration) { SetDelayTime(TTDT_AUTOMATIC, static_cast<int>(duration)); }

// The automatic setting derives all three delays from one number: 1000 gives 1000 initial, 10000
// auto-pop and 200 reshow. A negative time gives 500, 5000 and 100, the same values the fields
// start with.
void CToolTipCtrl::SetDelayTime(DWORD which, int time) {
  const int t = time < 0 ? 500 : time;  // a negative time restores the default
  switch (which) {
    case TTDT_AUTOMATIC:
      m_initial = t;
      m_autoPop = t * 10;
      m_reshow = t / 5;
      break;
    case TTDT_INITIAL: m_initial = t; break;
    case TTDT_AUTOPOP: m_autoPop = time < 0 ? 5000 : time; break;
    case TTDT_RESHOW: m_reshow = time < 0 ? 100 : time; break;
    default: break;
  }
}

int CToolTipCtrl::GetDelayTime(DWORD which) const {
  switch (which) {
    case TTDT_INITIAL:
    case TTDT_AUTOMATIC: return m_initial;
    case TTDT_AUTOPOP: return m_autoPop;
    case TTDT_RESHOW: return m_reshow;
    default: return 0;
  }
}

int CToolTipCtrl::SetMaxTipWidth(int width) {
  const int previous = m_maxWidth;
  m_maxWidth = width;
  return previous;
}

BOOL CToolTipCtrl::SetTitle(UINT icon, LPCTSTR title) {
  if (icon > TTI_ERROR) return FALSE;
  m_icon = icon;
  m_title = title ? title : "";
  if (IsTipShown()) Update();
  return TRUE;
}

CString CToolTipCtrl::GetShownText() const { return IsTipShown() ? m_shownText : CString(); }

// Cancels a waiting tip and hides a shown one. m_last is left alone on purpose of RelayEvent's
// test: after a click or a timeout, moves within the same tool still equal m_last, so the tip does
// not come back until the pointer has left that tool.
void CToolTipCtrl::Pop() {
  KillTimer(kShowTimer);
  KillTimer(kPopTimer);
  m_pending = -1;
  if (m_shown < 0) return;
  const int shown = m_shown;
  // Cleared before the notification goes out, so a handler that calls Pop again returns early
  // instead of sending a second TTN_POP.
  m_shown = -1;
  ShowWindow(SW_HIDE);
  // A copy, because the owner's handler may change the tool list while the message is being sent.
  const TOOLINFO info = m_tools[static_cast<std::size_t>(shown)].info;
  if (CWnd* owner = CWnd::FromHandle(info.hwnd)) {
    NMHDR hdr{m_hWnd, info.uId, TTN_POP};
    owner->SendMessage(WM_NOTIFY, info.uId, reinterpret_cast<LPARAM>(&hdr));
  }
}

void CToolTipCtrl::Update() {
  if (m_shown < 0) return;
  CRect r;
  GetWindowRect(&r);
  const CString text = TextOf(m_tools[static_cast<std::size_t>(m_shown)]);
  m_shownText = text;
  // Layout places the window 20 below the point it is given; subtracting 20 here keeps the tip's
  // top edge where it is.
  Layout(text, CPoint(r.left, r.top - 20));
}

// Finds the first tool, in the order of adding, that lies under the point; point is in window's
// client coordinates. Tracking tools are skipped, as TTM_TRACKACTIVATE shows them and the mouse
// does not.
int CToolTipCtrl::HitTool(HWND window, CPoint point) const {
  for (std::size_t i = 0; i < m_tools.size(); ++i) {
    const Tool& t = m_tools[i];
    if (t.tracking) continue;
    if (t.info.uFlags & TTF_IDISHWND) {
      const HWND toolWindow = reinterpret_cast<HWND>(t.info.uId);
      if (window == toolWindow) return static_cast<int>(i);
      // A message of the tool's parent over the tool counts as well.
      const CWnd* tool = CWnd::FromHandle(toolWindow);
      if (tool && tool->GetParent() && tool->GetParent()->GetSafeHwnd() == window && tool->IsWindowVisible() &&
          tool->GetRectInParent().PtInRect(point))
        return static_cast<int>(i);
    } else if (t.info.hwnd == window && CRect(t.info.rect).PtInRect(point)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

void CToolTipCtrl::RelayEvent(const MSG* msg) {
  if (msg == nullptr || m_hWnd == nullptr) return;
  switch (msg->message) {
    case WM_MOUSEMOVE: {
      if (!m_active) return;
      const CPoint point = PointOf(msg->lParam);
      const int hit = HitTool(msg->hwnd, point);
      CPoint screen = point;
      if (CWnd* w = CWnd::FromHandle(msg->hwnd)) w->ClientToScreen(&screen);
      // Still on the same tool, or still on none: the timer is not restarted, so the delay counts
      // from entering the tool. A waiting tip just takes the newest position.
      if (hit == m_last) {
        if (m_pending >= 0) m_pendingPoint = screen;
        return;
      }
      // Must be read before Pop, which resets m_shown. Pop also clears m_pending and both timers,
      // so the new tool is recorded and its timer set after it.
      const bool wasShown = m_shown >= 0;
      Pop();
      m_last = hit;
      if (hit < 0) return;
      // Moving from one shown tip to the next takes the shorter delay.
      m_pending = hit;
      m_pendingPoint = screen;
      SetTimer(kShowTimer, static_cast<UINT>(wasShown ? m_reshow : m_initial));
      break;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MOUSEWHEEL:
    case WM_KEYDOWN:
      Pop();
      break;
    default:
      break;
  }
}

void CToolTipCtrl::SetTextReader(HWND window, TextReader reader) {
  // An empty reader removes the entry, which keeps TextOf from calling an empty function.
  if (reader) m_readers[window] = std::move(reader);
  else m_readers.erase(window);
}

CString CToolTipCtrl::TextOf(Tool& tool) {
  const CString given = GivenTextOf(tool);
  // Readers are looked up by the window in the tool's record, which for a tool added with id 0 is
  // the parent if there is one. Empty text bypasses the reader, so a tool with nothing to say
  // still shows no tip.
  const auto reader = m_readers.find(tool.info.hwnd);
  return reader == m_readers.end() || given.IsEmpty() ? given : reader->second(given);
}

// Gives the stored text, or asks the owner with TTN_NEEDTEXT. The answer is tried as a string
// resource number, then as a pointer, then as szText; the record starts zeroed, so an owner that
// ignores the message yields an empty text.
CString CToolTipCtrl::GivenTextOf(Tool& tool) {
  if (!tool.callback) return tool.text;
  NMTTDISPINFO nm{};
  nm.hdr.hwndFrom = m_hWnd;
  nm.hdr.idFrom = tool.info.uId;
  nm.hdr.code = TTN_NEEDTEXT;
  nm.uFlags = tool.info.uFlags;
  nm.lParam = tool.info.lParam;
  CWnd* owner = CWnd::FromHandle(tool.info.hwnd);
  if (owner == nullptr) return CString();
  owner->SendMessage(WM_NOTIFY, tool.info.uId, reinterpret_cast<LPARAM>(&nm));
  const auto value = reinterpret_cast<std::uintptr_t>(nm.lpszText);
  if (nm.hinst != nullptr && nm.lpszText != nullptr && value < 0x10000) {
    const char* text = OvFindStringResource(static_cast<UINT>(value));
    return text ? CString(text) : CString();
  }
  if (nm.lpszText != nullptr && nm.lpszText != LPSTR_TEXTCALLBACK) return CString(nm.lpszText);
  // Ends the string by force, in case the handler filled all 80 characters.
  nm.szText[sizeof nm.szText - 1] = '\0';
  return CString(nm.szText);
}

// Breaks the text into m_lines, measures them and moves the window to fit. DrawDefault paints from
// m_lines, so a changed text has to pass through here first.
void CToolTipCtrl::Layout(const CString& text, CPoint screenPoint) {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  // Lines break at "\n" and, with a maximum width, between words.
  m_lines.clear();
  std::string all = text.GetString();
  std::size_t start = 0;
  // The test is <= so that an empty text or a final "\n" still yields an empty line. For "a\nb"
  // the paragraphs start at 0 and 2, and start = 4 ends the loop.
  while (start <= all.size()) {
    const std::size_t end = std::min(all.find('\n', start), all.size());
    std::string paragraph = all.substr(start, end - start);
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
    std::string line;
    std::size_t i = 0;
    while (i <= paragraph.size()) {
      const std::size_t next = std::min(paragraph.find(' ', i), paragraph.size());
      const std::string word = paragraph.substr(i, next - i);
      const std::string candidate = line.empty() ? word : line + " " + word;
      // A line is closed when the next word would make it too wide. The check for an empty line
      // lets a single word wider than the limit stand on a line of its own instead of pushing out
      // a blank one. A limit of zero or less turns wrapping off.
      if (m_maxWidth > 0 && !line.empty() && dc.GetTextExtent(CString(candidate.c_str())).cx > m_maxWidth) {
        m_lines.emplace_back(line.c_str());
        line = word;
      } else {
        line = candidate;
      }
      i = next + 1;
    }
    m_lines.emplace_back(line.c_str());
    start = end + 1;
  }
  int width = 0;
  for (const CString& line : m_lines) width = std::max<int>(width, dc.GetTextExtent(line).cx);
  if (!m_title.IsEmpty()) width = std::max<int>(width, dc.GetTextExtent(m_title).cx + (m_icon != TTI_NONE ? 20 : 0));
  const int lines = static_cast<int>(m_lines.size()) + (m_title.IsEmpty() ? 0 : 1);
  // The tip goes 20 below the point, clear of the pointer. The height for two lines and a title is
  // 3 * 16 + 2 * 4 = 56.
  MoveWindow(screenPoint.x, screenPoint.y + 20, width + 2 * kPadding, lines * kLineHeight + 2 * kPadding);
}

// Shows the tool at index, which must be valid, near a screen point. The text is fetched first, so
// a tool without text leaves the state untouched and sends no TTN_SHOW.
void CToolTipCtrl::Show(int index, CPoint screenPoint) {
  Tool& tool = m_tools[static_cast<std::size_t>(index)];
  const CString text = TextOf(tool);
  if (text.IsEmpty()) return;  // nothing to say: no tip
  m_shown = index;
  m_shownText = text;
  Layout(text, screenPoint);
  SetWindowText(text);
  ShowWindow(SW_SHOWNOACTIVATE);
  if (CWnd* owner = CWnd::FromHandle(tool.info.hwnd)) {
    NMHDR hdr{m_hWnd, tool.info.uId, TTN_SHOW};
    owner->SendMessage(WM_NOTIFY, tool.info.uId, reinterpret_cast<LPARAM>(&hdr));
  }
  // A tracking tip gets no pop timer and stays until something pops it; an auto-pop delay of 0 has
  // the same effect for other tools.
  if (!tool.tracking && m_autoPop > 0) SetTimer(kPopTimer, static_cast<UINT>(m_autoPop));
}

LRESULT CToolTipCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER:
      if (wParam == kShowTimer) {
        // Window timers repeat until killed, so this makes the show timer fire once per wait.
        KillTimer(kShowTimer);
        const int pending = m_pending;
        m_pending = -1;
        if (pending >= 0 && m_active) Show(pending, m_pendingPoint);
      } else if (wParam == kPopTimer) {
        Pop();
      }
      return 0;
    case TTM_ACTIVATE:
      Activate(static_cast<BOOL>(wParam));
      return 0;
    case TTM_SETDELAYTIME:
      // The low word is read as signed, so a sent -1 arrives as negative and restores the default
      // delay.
      SetDelayTime(static_cast<DWORD>(wParam), static_cast<short>(LOWORD(static_cast<DWORD_PTR>(lParam))));
      return 0;
    case TTM_RELAYEVENT:
      RelayEvent(reinterpret_cast<const MSG*>(lParam));
      return 0;
    case TTM_SETMAXTIPWIDTH:
      return SetMaxTipWidth(static_cast<int>(lParam));
    case TTM_POP:
      Pop();
      return 0;
    case TTM_UPDATE:
      Update();
      return 0;
    case TTM_SETTITLE:
      return SetTitle(static_cast<UINT>(wParam), reinterpret_cast<LPCTSTR>(lParam));
    case TTM_TRACKACTIVATE: {
      const auto* info = reinterpret_cast<const TOOLINFO*>(lParam);
      if (info == nullptr) return 0;
      const int i = Find(info->hwnd, info->uId);
      if (i < 0) return 0;
      if (wParam) {
        Pop();
        CRect r;
        GetWindowRect(&r);
        // The tip opens at the window's present corner, with 20 taken off to cancel Layout's
        // offset; a TTM_TRACKPOSITION sent beforehand therefore decides where it appears.
        Show(i, CPoint(r.left, r.top - 20));
      } else if (m_shown == i) {
        Pop();
      }
      return 0;
    }
    case TTM_TRACKPOSITION: {
      // The tip's top-left corner goes to the point (screen coordinates).
      const CPoint p = PointOf(lParam);
      CRect r;
      GetWindowRect(&r);
      MoveWindow(p.x, p.y, r.Width(), r.Height());
      return 0;
    }
    default:
      return CWnd::DefWindowProc(message, wParam, lParam);
  }
}

void CToolTipCtrl::DrawDefault(CDC& dc) {
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, GetSysColor(COLOR_INFOBK));
  dc.Draw3dRect(&client, RGB(118, 118, 118), RGB(118, 118, 118));
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(GetSysColor(COLOR_INFOTEXT));
  int y = kPadding;
  if (!m_title.IsEmpty()) {
    // The title is indented by the same 20 that Layout adds to the width when an icon is set.
    dc.TextOut(kPadding + (m_icon != TTI_NONE ? 20 : 0), y, m_title);
    y += kLineHeight;
  }
  for (const CString& line : m_lines) {
    dc.TextOut(kPadding, y, line);
    y += kLineHeight;
  }
}

// ---- EnableToolTips ----

namespace {

// What the shared tip currently has registered. The filter compares it with each new hit and
// registers again only when the tool or its text has changed.
struct ThreadTip {
  CToolTipCtrl* tip = nullptr;
  HWND toolWindow = nullptr;
  UINT_PTR toolId = 0;
  CString toolText;  // the text the window gave for the tool
  bool hasTool = false;
};

ThreadTip& Thread() {
  static ThreadTip state;
  return state;
}

// Returns the shared tip after checking that its handle still maps to this object. With an owner
// it creates a missing tip; with null it only looks, so callers that merely hide a tip never
// create one.
CToolTipCtrl* LiveThreadTip(CWnd* owner) {
  ThreadTip& t = Thread();
  if (t.tip != nullptr && (t.tip->GetSafeHwnd() == nullptr || CWnd::FromHandle(t.tip->GetSafeHwnd()) != t.tip)) {
    // The window system this tip belonged to is gone; its object is left
    // alone, as destroying it would reach into the new one.
    t.tip = nullptr;
    t.hasTool = false;
  }
  if (t.tip == nullptr && owner != nullptr) {
    t.tip = new CToolTipCtrl;
    if (!t.tip->Create(owner)) t.tip = nullptr;
  }
  return t.tip;
}

}  // namespace

BOOL CWnd::EnableToolTips(BOOL enable) {
  const bool previous = m_toolTips;
  m_toolTips = enable != FALSE;
  if (m_toolTips) LiveThreadTip(this);
  return previous;
}

// Reports the first visible child containing the point, in client coordinates, as a call-back tool
// keyed by the child's handle, and returns the child's control id, or -1 for none. info may be
// null when the id is all that is wanted.
INT_PTR CWnd::OnToolHitTest(CPoint point, TOOLINFO* info) const {
  for (CWnd* child : GetChildren()) {
    if (!child->IsWindowVisible() || !child->GetRectInParent().PtInRect(point)) continue;
    if (info != nullptr) {
      info->hwnd = m_hWnd;
      info->uId = reinterpret_cast<UINT_PTR>(child->GetSafeHwnd());
      info->uFlags |= TTF_IDISHWND;
      info->lpszText = LPSTR_TEXTCALLBACK;
    }
    return child->GetDlgCtrlID();
  }
  return -1;
}

CToolTipCtrl* OvGetThreadToolTip() { return LiveThreadTip(nullptr); }

void OvHideToolTipOf(const CWnd* window) {
  ThreadTip& t = Thread();
  if (window == nullptr || window->GetSafeHwnd() == nullptr || !t.hasTool || t.toolWindow != window->GetSafeHwnd())
    return;
  // RemoveAllTools pops first, so a tip still waiting on its timer is cancelled too, and it resets
  // m_last, so the next move counts as entering the tool.
  if (CToolTipCtrl* tip = LiveThreadTip(nullptr)) tip->RemoveAllTools();
  t.hasTool = false;
}

void OvToolTipPointerLeft(const CWnd* window, CPoint screenPoint) {
  ThreadTip& t = Thread();
  if (window == nullptr || !t.hasTool) return;
  CWnd* tool = CWnd::FromHandle(t.toolWindow);
  if (tool == nullptr) {
    t.hasTool = false;
    return;
  }
  bool holds = false;
  // Walks from window up through its parents, so leaving a child of the tool's window counts as
  // well.
  for (const CWnd* w = window; w != nullptr && !holds; w = w->GetParent()) holds = w == tool;
  if (!holds) return;
  CRect area;
  tool->GetWindowRect(&area);
  if (area.PtInRect(screenPoint)) return;
  if (CToolTipCtrl* tip = LiveThreadTip(nullptr)) {
    tip->Pop();
    tip->RemoveAllTools();
  }
  t.hasTool = false;
}

void OvFilterToolTipMessage(const MSG& msg) {
  const bool mouseMove = msg.message == WM_MOUSEMOVE;
  const bool hides = msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN || msg.message == WM_KEYDOWN ||
                     msg.message == WM_MOUSEWHEEL;
  if (!mouseMove && !hides) return;
  CWnd* window = CWnd::FromHandle(msg.hwnd);
  CWnd* owner = window;
  while (owner != nullptr && !owner->AreToolTipsEnabled()) owner = owner->GetParent();
  CToolTipCtrl* tip = LiveThreadTip(owner);
  if (tip == nullptr) return;
  ThreadTip& t = Thread();
  // A click or key keeps the tool registered, so the tip stays away while the pointer remains on
  // it. With no tips-enabled window above the pointer the tool is forgotten, and coming back
  // registers it afresh.
  if (hides || owner == nullptr) {
    tip->Pop();
    if (owner == nullptr) t.hasTool = false;
    return;
  }
  CPoint point = PointOf(msg.lParam);
  // window cannot be null here, since a null window gives a null owner and has returned above. The
  // point goes through screen coordinates because the message may belong to a child of owner.
  window->ClientToScreen(&point);
  owner->ScreenToClient(&point);
  TOOLINFO info;
  const INT_PTR hit = owner->OnToolHitTest(point, &info);
  LPSTR given = info.lpszText;
  // Frees a text the hit test allocated, but neither the call-back marker nor a resource number.
  // It must run on each path after the hit test, and after the text and the tool have been copied.
  auto release = [&] {
    if (given != nullptr && given != LPSTR_TEXTCALLBACK && info.hinst == nullptr) std::free(given);
  };
  if (hit == -1) {
    release();
    tip->Pop();
    tip->RemoveAllTools();
    t.hasTool = false;
    return;
  }
  // A window that is one tool with a text for each place under the pointer
  // (a plot's points) gives another text for another place: that is another
  // tool, whose tip waits for its own rest; the tip of the place the pointer
  // came from goes.
  const bool callback = given == LPSTR_TEXTCALLBACK || info.hinst != nullptr;
  const CString text = !callback && given != nullptr ? CString(given) : CString();
  if (!t.hasTool || t.toolWindow != info.hwnd || t.toolId != info.uId || (!callback && t.toolText != text)) {
    tip->RemoveAllTools();
    tip->AddTool(info);
    t.hasTool = true;
    t.toolWindow = info.hwnd;
    t.toolId = info.uId;
    t.toolText = text;
  }
  release();
  MSG relay = msg;
  // The move is relayed as if owner had received it, matching the coordinates of point. HitTool
  // accepts a parent's message over a child tool, so the default hit test's tools are found this
  // way.
  relay.hwnd = owner->GetSafeHwnd();
  relay.lParam = MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
  tip->RelayEvent(&relay);
}
