/*
 * Hosts child windows in status bar panes by keeping a list of window and pane index pairs,
 * m_windows. Adding or removing a pane rebuilds the whole bar: the callers copy ids, styles,
 * widths and texts, correct the indexes in m_windows, call Rebuild, then put the texts back. The
 * indexes must be right before Rebuild runs, since it uses them to mark hosted panes and to place
 * the windows. A resize only repeats the placing.
 */
#include "winframework/frame/OvStatusBar.h"

#include <algorithm>

namespace {
// Marks a pane that holds a window. Copies of the pane data replace it with 0, and Rebuild sets it
// again from m_windows.
constexpr UINT kHostedPaneId = 0xFFFFFFFFu;
}

BOOL OvStatusBar::Create(CWnd* parent, DWORD style, UINT id) {
  // Hosted windows must not be painted over by the bar, nor each other.
  return CStatusBar::Create(parent, style | kOvClipChildren | kOvClipSiblings, id);
}

int OvStatusBar::GetWindowPane(const CWnd* window) const {
  for (const auto& entry : m_windows)
    if (entry.first == window) return entry.second;
  return -1;
}

CRect OvStatusBar::GetItemRect(int index) const {
  CRect client;
  GetClientRect(&client);
  int count = GetCount();
  if (index < 0 || index >= count) return CRect();
  // The first pass adds up the fixed widths and counts the stretching panes; the second walks from
  // the left to the wanted pane. In a bar 500 wide with fixed panes of 100 and 60 and two
  // stretching ones, each of these gets (500 - 160) / 2 = 170. When the fixed panes need more than
  // the bar has, stretching panes get 0.
  int fixed = 0, stretching = 0;
  for (int i = 0; i < count; ++i) {
    UINT id = 0, style = 0;
    int width = 0;
    GetPaneInfo(i, id, style, width);
    if (style & SBPS_STRETCH)
      ++stretching;
    else
      fixed += width;
  }
  int spare = std::max(0, client.Width() - fixed);
  int x = client.left;
  for (int i = 0; i < count; ++i) {
    UINT id = 0, style = 0;
    int width = 0;
    GetPaneInfo(i, id, style, width);
    int w = (style & SBPS_STRETCH) ? spare / std::max(stretching, 1) : width;
    if (i == index) return CRect(x, client.top, x + w, client.bottom);
    x += w;
  }
  return CRect();
}

void OvStatusBar::Rebuild(const std::vector<UINT>& ids, const std::vector<UINT>& styles,
                          const std::vector<int>& widths, int newPane, int newWidth) {
  // The callers put the panes' texts back: SetIndicators reloads them from
  // the resources.
  std::vector<UINT> indicatorIds(ids);
  SetIndicators(indicatorIds.data(), static_cast<int>(indicatorIds.size()));
  for (int i = 0; i < static_cast<int>(ids.size()); ++i) {
    bool hosted = std::any_of(m_windows.begin(), m_windows.end(), [&](const auto& e) { return e.second == i; });
    if (i == newPane) {
      // The new pane keeps exactly the width asked for, so the stretch style is removed.
      // RemoveWindow passes -1 as newPane, which matches no pane.
      SetPaneInfo(i, kHostedPaneId, styles[i] & ~(SBPS_STRETCH | SBPS_NOBORDERS), newWidth);
      continue;
    }
    SetPaneInfo(i, hosted ? kHostedPaneId : ids[i], styles[i], widths[i]);
  }
  Invalidate();
  LayoutWindows();
}

bool OvStatusBar::InsertWindow(CWnd* window, int width, int index) {
  int n = GetCount();
  // An index outside the bar is moved to the nearest end instead of being refused.
  index = std::clamp(index, 0, n);
  std::vector<UINT> ids(n + 1, 0), styles(n + 1, SBPS_NORMAL);
  std::vector<int> widths(n + 1, 0);
  std::vector<CString> texts(n + 1);
  for (int i = 0; i < n; ++i) {
    // Leaves a gap at index: inserting at 1 into three panes sends old panes 0, 1, 2 to 0, 2, 3.
    int to = i < index ? i : i + 1;
    GetPaneInfo(i, ids[to], styles[to], widths[to]);
    if (ids[to] == kHostedPaneId) ids[to] = 0;
    texts[to] = GetPaneText(i);
  }
  for (auto& entry : m_windows)
    if (entry.second >= index) ++entry.second;
  m_windows.emplace_back(window, index);
  Rebuild(ids, styles, widths, index, width);
  for (int i = 0; i <= n; ++i)
    if (i != index) CStatusBar::SetPaneText(i, texts[i], FALSE);
  return true;
}

void OvStatusBar::RemoveWindow(CWnd* window) {
  auto it = std::find_if(m_windows.begin(), m_windows.end(), [&](const auto& e) { return e.first == window; });
  if (it == m_windows.end()) return;
  int p = it->second;
  // Only the pane goes; the window itself is neither destroyed nor hidden here.
  m_windows.erase(it);
  for (auto& entry : m_windows)
    if (entry.second > p) --entry.second;
  std::vector<UINT> ids, styles;
  std::vector<int> widths;
  std::vector<CString> texts;
  for (int i = 0; i < GetCount(); ++i) {
    if (i == p) continue;
    UINT id = 0, style = 0;
    int width = 0;
    GetPaneInfo(i, id, style, width);
    ids.push_back(id == kHostedPaneId ? 0 : id);
    styles.push_back(style);
    widths.push_back(width);
    texts.push_back(GetPaneText(i));
  }
  Rebuild(ids, styles, widths, -1, 0);
  for (int i = 0; i < static_cast<int>(texts.size()); ++i) CStatusBar::SetPaneText(i, texts[i], FALSE);
}

void OvStatusBar::LayoutWindows() {
  for (const auto& entry : m_windows) {
    // A window not created yet is skipped and gets its place at the next layout.
    if (entry.first == nullptr || !entry.first->IsWindow()) continue;
    CRect r = GetItemRect(entry.second);
    r.DeflateRect(1, 1);
    entry.first->MoveWindow(&r, TRUE);
    entry.first->Invalidate(TRUE);
  }
}

LRESULT OvStatusBar::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The base class handles the new size first, then the hosted windows follow.
  LRESULT result = CStatusBar::DefWindowProc(message, wParam, lParam);
  if (message == WM_SIZE) LayoutWindows();
  return result;
}
