#include "platform/toolkit/docking/StatusBar.h"

#include <algorithm>
#include <cstring>

#include "platform/toolkit/ToolkitMetrics.h"
#include "platform/win/Resources.h"
#include "platform/window/CDC.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/SystemServices.h"

namespace {

struct Indicator {
  UINT id;
  int key;
  const char* text;  // when the program has no string resource for it
};
constexpr Indicator kIndicators[] = {
    {ID_INDICATOR_CAPS, VK_CAPITAL, "CAP"}, {ID_INDICATOR_NUM, VK_NUMLOCK, "NUM"}, {ID_INDICATOR_SCRL, VK_SCROLL, "SCRL"}};

const Indicator* FindIndicator(UINT id) {
  for (const auto& i : kIndicators)
    if (i.id == id) return &i;
  return nullptr;
}

CString IndicatorText(const Indicator& indicator) {
  const char* text = OvFindStringResource(indicator.id);
  return text != nullptr ? CString(text) : CString(indicator.text);
}

int FontLineHeight(CFont* font) {
  toolkit::FontSet fonts;
  CFont* used = font != nullptr ? font : &fonts.Font(toolkit::FontRole::Body);
  // The bar fits its height at every idle pass: the font's metrics are
  // asked of the text engine again only for another font, and only then
  // is a context made to measure on.
  static LOGFONT measured{};
  static int measuredHeight = -1;
  LOGFONT wanted{};
  const bool described = used->GetLogFont(&wanted) != 0;
  if (described && measuredHeight >= 0 && std::memcmp(&wanted, &measured, sizeof wanted) == 0) return measuredHeight;
  toolkit::TextMeasure measure;
  CDC& dc = measure.Dc();
  CFont* old = dc.SelectObject(used);
  TEXTMETRIC metrics{};
  dc.GetTextMetrics(&metrics);
  dc.SelectObject(old);
  const int height = static_cast<int>(metrics.tmHeight);
  if (described) {
    measured = wanted;
    measuredHeight = height;
  }
  return height;
}

}  // namespace

CString CXTPStatusBarPane::GetText() const { return m_bar != nullptr ? m_bar->GetPaneText(m_index) : CString(); }

void CXTPStatusBarPane::SetText(LPCTSTR text) {
  if (m_bar != nullptr) m_bar->SetPaneText(m_index, text);
}

int CXTPStatusBarPane::GetWidth() const {
  if (m_bar == nullptr) return 0;
  UINT id = 0, style = 0;
  int width = 0;
  m_bar->GetPaneInfo(m_index, id, style, width);
  return width;
}

void CXTPStatusBarPane::SetWidth(int width) {
  if (m_bar == nullptr) return;
  UINT id = 0, style = 0;
  int old = 0;
  m_bar->GetPaneInfo(m_index, id, style, old);
  m_bar->SetPaneInfo(m_index, id, style, width);
}

CXTPStatusBar::CXTPStatusBar() = default;
CXTPStatusBar::~CXTPStatusBar() = default;

BOOL CXTPStatusBar::SetIndicators(const UINT* ids, int count) {
  if (!CStatusBar::SetIndicators(ids, count)) return FALSE;
  m_paneObjects.assign(static_cast<std::size_t>(count), CXTPStatusBarPane());
  for (int i = 0; i < count; ++i) {
    CXTPStatusBarPane& pane = m_paneObjects[static_cast<std::size_t>(i)];
    pane.m_bar = this;
    pane.m_id = ids[i];
    pane.m_index = i;
    // An indicator is as wide as its text, which it shows only while its
    // key's toggle is on.
    if (const Indicator* indicator = FindIndicator(ids[i])) {
      toolkit::TextMeasure measure;
      const int width = measure.Line(IndicatorText(*indicator), toolkit::FontRole::Body).cx + 10;
      UINT id = 0, style = 0;
      int old = 0;
      GetPaneInfo(i, id, style, old);
      SetPaneInfo(i, id, style, width);
      SetPaneText(i, "", FALSE);
    }
  }
  UpdateIndicators();
  FitHeight();
  return TRUE;
}

CXTPStatusBarPane* CXTPStatusBar::GetPane(int index) {
  if (index < 0 || index >= static_cast<int>(m_paneObjects.size())) return nullptr;
  return &m_paneObjects[static_cast<std::size_t>(index)];
}

CXTPStatusBarPane* CXTPStatusBar::FindPane(UINT id) { return GetPane(CommandToIndex(id)); }

void CXTPStatusBar::SetMinHeight(int height) {
  m_minHeight = std::max(height, 0);
  FitHeight();
}

int CXTPStatusBar::CalcHeight() const {
  int margins = 0;
  for (const auto& pane : m_paneObjects) margins = std::max<int>(margins, pane.m_margins.top + pane.m_margins.bottom);
  const int needed = FontLineHeight(GetFont()) + margins + 4;
  return std::max(needed, m_minHeight);
}

std::vector<CRect> CXTPStatusBar::GetPaneRects() const {
  CRect client;
  GetClientRect(&client);
  const int count = GetCount();
  std::vector<CRect> boxes(static_cast<std::size_t>(count));
  std::vector<UINT> styles(static_cast<std::size_t>(count));
  int right = client.right;
  for (int i = count; i-- > 0;) {
    UINT id = 0, style = 0;
    int width = 0;
    GetPaneInfo(i, id, style, width);
    styles[static_cast<std::size_t>(i)] = style;
    if (style & SBPS_STRETCH) continue;
    boxes[static_cast<std::size_t>(i)] = CRect(right - width, client.top, right, client.bottom);
    right -= width;
  }
  int left = client.left;
  for (int i = 0; i < count; ++i) {
    CRect& box = boxes[static_cast<std::size_t>(i)];
    if (styles[static_cast<std::size_t>(i)] & SBPS_STRETCH) box = CRect(left, client.top, std::max(left, right), client.bottom);
    left = box.right;
  }
  return boxes;
}

void CXTPStatusBar::UpdateIndicators() {
  for (int i = 0; i < GetCount(); ++i) {
    const UINT id = GetItemID(i);
    if (const Indicator* indicator = FindIndicator(id)) {
      const CString text = (GetKeyState(indicator->key) & 1) != 0 ? IndicatorText(*indicator) : CString();
      if (GetPaneText(i) != text) SetPaneText(i, text);
    } else if (i == 0 && id == ID_SEPARATOR) {
      // Only a new message of the frame replaces the pane's text: a text the
      // program put there itself stays until the frame says something.
      auto* frame = dynamic_cast<CFrameWnd*>(GetParent());
      if (frame != nullptr && frame->GetMessageText() != m_lastMessage) {
        m_lastMessage = frame->GetMessageText();
        SetPaneText(0, m_lastMessage);
      }
    }
  }
}

LRESULT CXTPStatusBar::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_IDLEUPDATECMDUI) {
    UpdateIndicators();
    FitHeight();
    return 0;
  }
  return CStatusBar::DefWindowProc(message, wParam, lParam);
}

void CXTPStatusBar::FitHeight() {
  if (GetSafeHwnd() == nullptr) return;
  const CRect r = GetRectInParent();
  const int h = CalcHeight();
  if (r.Height() == h) return;
  MoveWindow(r.left, r.bottom - h, r.Width(), h);
  if (auto* frame = dynamic_cast<CFrameWnd*>(GetParent())) frame->RecalcLayout();
}

void CXTPStatusBar::SetProgress(int percent) {
  const int value = percent < 0 ? -1 : std::min(percent, 100);
  if (value == m_progress) return;
  m_progress = value;
  if (GetSafeHwnd() == nullptr) return;
  Invalidate();
  // The bar's widget follows at once: the work that reports runs on and
  // leaves no idle pass to show it.
  NotifyPeer(ui::Change::Items);
}

CRect CXTPStatusBar::GetProgressRect() const {
  if (m_progress < 0 || GetCount() == 0) return CRect();
  CRect pane = GetPaneRects().front();
  pane.DeflateRect(2, 3);
  if (pane.Width() > 150) pane.left = pane.right - 150;
  return pane.Width() > 0 && pane.Height() > 0 ? pane : CRect();
}

void CXTPStatusBar::DrawDefault(CDC& dc) {
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, RGB(240, 240, 240));
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(0, 0, 0));
  CFont* font = GetFont();
  toolkit::FontSet fonts;
  CFont* old = dc.SelectObject(font != nullptr ? font : &fonts.Font(toolkit::FontRole::Body));
  const std::vector<CRect> boxes = GetPaneRects();
  for (int i = 0; i < GetCount(); ++i) {
    CRect t = boxes[static_cast<std::size_t>(i)];
    const CRect m = i < static_cast<int>(m_paneObjects.size()) ? m_paneObjects[static_cast<std::size_t>(i)].m_margins
                                                              : CRect(2, 1, 2, 1);
    t.left += m.left;
    t.top += m.top;
    t.right -= m.right;
    t.bottom -= m.bottom;
    if (i == 0 && HasProgress()) t.right = std::max(t.left, GetProgressRect().left - 4);
    dc.DrawText(GetPaneText(i), &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  }
  if (const CRect bar = GetProgressRect(); !bar.IsRectEmpty()) {
    dc.FillSolidRect(&bar, RGB(255, 255, 255));
    CRect done = bar;
    done.right = bar.left + bar.Width() * m_progress / 100;
    if (done.Width() > 0) dc.FillSolidRect(&done, RGB(6, 176, 37));
    dc.Draw3dRect(&bar, RGB(160, 160, 160), RGB(160, 160, 160));
  }
  dc.SelectObject(old);
}
