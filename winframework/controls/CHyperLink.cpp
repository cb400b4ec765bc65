/*
 * Turns a static text into a link that tracks the pointer, measures itself to fit its text and
 * acts on a click. PreSubclassWindow sets up font, size, cursor and tool tip once the window
 * exists; setters called earlier mostly just store their value for it. Mouse moves switch
 * m_overControl and the capture, and DrawDefault takes its colour from that state. OnClicked
 * either posts a numeric target to the parent or opens it with the shell, then marks the link
 * visited or reports the error.
 */
#include "winframework/controls/CHyperLink.h"

#include <cstring>
#include <string>

#include "platform/win/MessageBox.h"
#include "platform/win/Shell.h"
#include "platform/window/CDC.h"
#include "platform/window/SystemServices.h"
#include "utilities/strings/LanguageString.h"
#include "utilities/strings/OvString.h"
#include "utilities/system/OvSystemInfo.h"

namespace {

// The static style that centres the text vertically.
constexpr DWORD kStaticCenterImage = 0x0200;
constexpr unsigned kUnableToOpen = 13237;
constexpr unsigned kUnknownShellError = 13236;

// Pairs a result of the shell with the id of its text in LanguageString. Results up to 32 are
// failures; one without an entry gets the general text of kUnknownShellError.
struct ShellErrorText {
  int code;
  unsigned textId;
};
constexpr ShellErrorText kShellErrorTexts[] = {{0, 13223},  {2, 13224},  {3, 13225},  {5, 13226},  {8, 13227},
                                               {11, 13228}, {26, 13229}, {27, 13230}, {28, 13231}, {29, 13232},
                                               {30, 13233}, {31, 13234}, {32, 13235}};

}  // namespace

BEGIN_MESSAGE_MAP(CHyperLink, CStatic)
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CHyperLink::CHyperLink()
    : m_linkColour(RGB(0, 0, 238)), m_visitedColour(RGB(85, 26, 139)), m_hoverColour(GetSysColor(COLOR_HIGHLIGHT)) {}

CHyperLink::~CHyperLink() = default;

// Hovering wins over visited, so a followed link still reacts to the pointer.
COLORREF CHyperLink::GetTextColour() const {
  if (m_overControl) return m_hoverColour;
  return m_visited ? m_visitedColour : m_linkColour;
}

// Before the window exists the target is just stored. The size follows the window text, not the
// target, and a numeric target shows that text as its tip, since the bare number would tell the
// user nothing.
void CHyperLink::SetURL(const CString& url) {
  m_url = url;
  if (m_hWnd == nullptr) return;
  PositionWindow();
  int number = 0;
  CString text;
  GetWindowText(text);
  SetTooltip(OvString::ToInt(m_url, number) ? text : m_url);
}

void CHyperLink::SetColours(COLORREF link, COLORREF visited, COLORREF hover) {
  m_linkColour = link;
  m_visitedColour = visited;
  m_hoverColour = hover == static_cast<COLORREF>(-1) ? GetSysColor(COLOR_HIGHLIGHT) : hover;
  if (m_hWnd) Invalidate();
}

void CHyperLink::SetVisited(BOOL visited) {
  m_visited = visited;
  if (m_hWnd) Invalidate();
}

void CHyperLink::SetLinkCursor(HCURSOR cursor) {
  m_linkCursor = cursor != nullptr ? cursor : LoadStandardCursor(IDC_HAND);
}

void CHyperLink::SetUnderline(BOOL underline) {
  m_underline = underline;
  if (m_hWnd == nullptr) return;
  BuildFont();
  Invalidate();
}

void CHyperLink::SetAutoSize(BOOL autoSize) {
  m_autoSize = autoSize;
  if (m_hWnd) PositionWindow();
}

void CHyperLink::SetTooltip(const CString& text) {
  m_tooltipText = text;
  // Tool 1 is the one added in PreSubclassWindow. That method also sets the text anew from the
  // target, so a different tip has to be given after it has run.
  if (m_toolTip.m_hWnd != nullptr) m_toolTip.UpdateTipText(text, this, 1);
}

// Copies the control's present font and changes just the underline. The description is read before
// m_font is deleted, because after the first call the present font is m_font itself.
void CHyperLink::BuildFont() {
  LOGFONT logFont{};
  CFont* current = GetFont();
  if (current != nullptr && current->GetSafeHandle() != nullptr) {
    current->GetLogFont(&logFont);
  } else {
    logFont.lfHeight = -11;
    logFont.lfWeight = 400;
    std::strcpy(logFont.lfFaceName, "MS Shell Dlg");
  }
  logFont.lfUnderline = m_underline ? 1 : 0;
  // The control lets go of the font before it is deleted.
  SetFont(nullptr);
  m_font.DeleteObject();
  m_font.CreateFontIndirect(&logFont);
  SetFont(&m_font);
}

void CHyperLink::PositionWindow() {
  if (m_hWnd == nullptr || !m_autoSize) return;
  CString text;
  GetWindowText(text);
  CSize size;
  {
    // Measured in the link's own font; another font would give a wrong width.
    CClientDC dc(this);
    CFont* previous = dc.SelectObject(m_font.GetSafeHandle() ? &m_font : GetFont());
    size = dc.GetTextExtent(text);
    if (previous) dc.SelectObject(previous);
  }
  CRect r;
  GetWindowRect(&r);
  // MoveWindow wants a child's position in its parent's coordinates, while GetWindowRect gives the
  // screen's.
  if (CWnd* parent = GetParent()) parent->ScreenToClient(&r);
  const DWORD style = GetStyle();
  if (style & kStaticCenterImage) {
    // The middle stays in place: top 10, height 30 and a text 13 high give middle 25, top 19 and
    // bottom 32.
    const int middle = r.top + r.Height() / 2;
    r.top = middle - size.cy / 2;
  }
  r.bottom = r.top + size.cy;
  const DWORD align = style & 0x3;
  if (align == SS_CENTER) {
    // Each alignment keeps its own anchor. Centred, a window from 10 to 110 with a text 40 wide
    // shrinks to 40 to 80; otherwise the right or the left edge stays.
    const int middle = r.left + r.Width() / 2;
    r.left = middle - size.cx / 2;
    r.right = r.left + size.cx;
  } else if (align == SS_RIGHT) {
    r.left = r.right - size.cx;
  } else {
    r.right = r.left + size.cx;
  }
  MoveWindow(&r);
}

void CHyperLink::PreSubclassWindow() {
  CString text;
  GetWindowText(text);
  // Target and text stand in for each other when one is empty.
  if (m_url.IsEmpty()) m_url = text;
  if (text.IsEmpty()) SetWindowText(m_url);
  // The font comes before the size, which is measured with it, and the size before the tool tip,
  // whose area is the fitted client rectangle.
  BuildFont();
  PositionWindow();
  // Puts the hand cursor in place of any set earlier, so another cursor has to be given after this
  // point.
  SetLinkCursor(nullptr);
  if (CWnd* parent = GetParent()) {
    m_toolTip.Create(parent);
    CRect client;
    GetClientRect(&client);
    int number = 0;
    m_tooltipText = OvString::ToInt(m_url, number) ? text : m_url;
    m_toolTip.AddTool(this, m_tooltipText, &client, 1);
  }
  CStatic::PreSubclassWindow();
}

BOOL CHyperLink::PreTranslateMessage(void* msg) {
  // The tip window learns of the pointer through the messages relayed here.
  if (m_toolTip.m_hWnd != nullptr && msg != nullptr) m_toolTip.RelayEvent(static_cast<const MSG*>(msg));
  return CStatic::PreTranslateMessage(msg);
}

void CHyperLink::DrawDefault(CDC& dc) {
  CRect r;
  GetClientRect(&r);
  CString text;
  GetWindowText(text);
  const COLORREF previousColour = dc.SetTextColor(GetTextColour());
  const int previousMode = dc.SetBkMode(TRANSPARENT);
  CFont* previousFont = m_font.GetSafeHandle() ? dc.SelectObject(&m_font) : nullptr;
  const DWORD align = GetStyle() & 0x3;
  dc.DrawText(text, &r, (align == SS_CENTER ? DT_CENTER : align == SS_RIGHT ? DT_RIGHT : DT_LEFT) | DT_SINGLELINE);
  if (previousFont) dc.SelectObject(previousFont);
  dc.SetBkMode(previousMode);
  dc.SetTextColor(previousColour);
}

void CHyperLink::OnMouseMove(UINT, CPoint point) {
  CRect client;
  GetClientRect(&client);
  if (!m_overControl) {
    m_overControl = TRUE;
    Invalidate();
    UpdateWindow();
    // With the capture, moves outside the window still arrive; without it the link would not
    // notice the pointer leaving and would stay in the hover colour.
    SetCapture();
  } else if (!client.PtInRect(point)) {
    m_overControl = FALSE;
    ReleaseCapture();
    Invalidate();
    UpdateWindow();
  }
  if (m_overControl && m_linkCursor != nullptr) SetCursor(m_linkCursor);
}

void CHyperLink::OnLButtonUp(UINT, CPoint point) {
  CRect client;
  GetClientRect(&client);
  // The capture also brings button releases from outside the link, and those are not clicks.
  if (client.PtInRect(point)) OnClicked();
}

void CHyperLink::OnClicked() {
  int number = 0;
  if (OvString::ToInt(m_url, number)) {
    // Posted, so that the command runs after the click has been handled.
    if (CWnd* parent = GetParent()) parent->PostMessage(static_cast<UINT>(number), 0, 0);
    return;
  }
  const int result = OvShellExecuteResult(GotoURL(m_url, SW_SHOW));
  if (result > 32) {
    SetVisited(TRUE);
  } else {
    MessageBeep(MB_ICONWARNING);
    ReportError(result);
  }
}

HINSTANCE CHyperLink::GotoURL(const char* url, int showCommand) {
  return ShellExecute(nullptr, "open", url, nullptr, nullptr, showCommand);
}

CString CHyperLink::ErrorText(int code) {
  CString text(LanguageString::Get(kUnableToOpen));
  for (const ShellErrorText& entry : kShellErrorTexts)
    if (entry.code == code) return text + LanguageString::Get(entry.textId);
  const CString format(LanguageString::Get(kUnknownShellError));
  const int at = format.Find("%d");
  // The number is put in by hand, and at + 2 skips the two characters of "%d". Code 7, which has
  // no entry, turns "error %d." into "error 7."; a format without the mark is used as it stands.
  return text + (at < 0 ? format : format.Left(at) + CString(std::to_string(code).c_str()) + format.Mid(at + 2));
}

void CHyperLink::ReportError(int code) {
  OvMessageBox(GetParent(), ErrorText(code), OvSystemInfo::GetApplicationName(), MB_OK | MB_ICONWARNING);
}
