#include "winframework/controls/tree/OvTreeListCtrl.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/win/MessageBox.h"
#include "platform/win/Resources.h"
#include "platform/window/CDC.h"
#include "platform/window/SystemServices.h"
#include "utilities/strings/OvString.h"
#include "winframework/controls/HtmlClipboard.h"

namespace {

const OvStringResource kTreeListStrings[] = {
    {OvTreeListCtrl::kNoMemoryText, "Could not allocate memory."},
};
const OvStringResourceRegistrar kTreeListStringsRegistrar(kTreeListStrings,
                                                          sizeof kTreeListStrings / sizeof kTreeListStrings[0]);

constexpr DWORD kHeaderButtons = 0x0002;  // HDS_BUTTONS
constexpr DWORD kDefaultTreeStyle = WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                                    TVS_DISABLEDRAGDROP | TVS_SHOWSELALWAYS;

}  // namespace

BEGIN_MESSAGE_MAP(OvTreeListCtrl, CWnd)
  ON_WM_SIZE()
  ON_WM_HSCROLL()
  ON_WM_CONTEXTMENU()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_SETFOCUS()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(WM_MOVE, &OvTreeListCtrl::OnMoveMessage)
END_MESSAGE_MAP()

OvTreeListCtrl::OvTreeListCtrl() : m_treeStyle(kDefaultTreeStyle) {
  m_tree.SetUserHasCopiedDataCallBack([this] { OnUserCopiedData(); });
}

OvTreeListCtrl::~OvTreeListCtrl() { m_tree.SetUserHasCopiedDataCallBack(nullptr); }

void OvTreeListCtrl::EnableSort(bool enable) {
  m_tree.m_header.m_sortable = enable;
  m_sortType = enable ? SortTopLevel : NoSort;
}

void OvTreeListCtrl::EnableColumnAutoSize(bool enable) {
  CRect client;
  GetClientRect(&client);
  m_autoSizeWidth = enable ? client.Width() : -1;
}

bool OvTreeListCtrl::SubclassDlgItem(UINT id, CWnd* parent) {
  if (!CWnd::SubclassDlgItem(id, parent)) return false;
  Initialize();
  return true;
}

bool OvTreeListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  if (!CWnd::Create(nullptr, "", style, rect, parent, id)) return false;
  Initialize();
  return true;
}

void OvTreeListCtrl::SetRedraw(BOOL redraw) {
  CWnd::SetRedraw(redraw);
  m_tree.SetRedraw(redraw);
  m_layout = redraw != FALSE;
  if (redraw) ResetScrollBar();
}

int OvTreeListCtrl::HeaderHeight() const {
  if (m_tree.m_header.m_hWnd == nullptr) return 0;
  CRect r;
  m_tree.m_header.GetWindowRect(&r);
  return r.Height();
}

int OvTreeListCtrl::StretchWidth(int width, int unit) { return unit == 0 ? 0 : unit * (width / unit + 1); }

int OvTreeListCtrl::HeaderWidth(int reference) const {
  CRect client;
  GetClientRect(&client);
  return std::max<int>(client.Width(), StretchWidth(m_tree.GetColumnsWidth(), reference));
}

void OvTreeListCtrl::PlaceHeader(int x, int reference) {
  if (m_tree.m_header.m_hWnd == nullptr) return;
  m_tree.m_header.MoveWindow(x, 0, HeaderWidth(reference), HeaderHeight());
}

void OvTreeListCtrl::Initialize() {
  CRect window;
  GetWindowRect(&window);
  const int w = window.Width(), H = window.Height();
  CNewHeaderCtrl& header = m_tree.m_header;
  header.Create(WS_CHILD | WS_VISIBLE | kHeaderButtons, CRect(0, 0, w, 20), this, kHeaderId);
  if (CWnd* parent = GetParent()) {
    if (CFont* font = parent->GetFont()) {
      LOGFONT logFont{};
      font->GetLogFont(&logFont);
      m_tree.m_font.CreateFontIndirect(&logFont);
    }
  }
  CFont* font = m_tree.m_font.GetSafeHandle() ? &m_tree.m_font : nullptr;
  if (font) header.SetFont(font);
  CDC measure;
  measure.CreateCompatibleDC(nullptr);
  if (font) measure.SelectObject(font);
  const int h = measure.GetTextExtent(CString("A")).cy + 4;
  header.MoveWindow(0, 0, w + 1, h);
  header.ShowWindow(SW_SHOW);
  header.m_sortable = m_sortType != NoSort;
  const int treeBottom = H - GetSystemMetrics(SM_CYHSCROLL) - 4;
  m_tree.Create(m_treeStyle, CRect(0, h, w - 4, std::max(h, treeBottom)), this, kTreeId);
  if (font) m_tree.SetFont(font);
  CRect tree;
  m_tree.GetWindowRect(&tree);
  ScreenToClient(&tree);
  m_bar.Create(WS_CHILD | WS_VISIBLE | WS_DISABLED | SBS_HORZ,
               CRect(0, tree.bottom, std::max(0, w - 4 - GetSystemMetrics(SM_CXVSCROLL)),
                     tree.bottom + GetSystemMetrics(SM_CYHSCROLL)),
               this, kScrollBarId);
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_PAGE;
  info.nPage = static_cast<UINT>(std::max(0, w - 4));
  m_bar.SetScrollInfo(&info, FALSE);
  if (m_sortType != NoSort) {
    SortTree(0, m_ascending, m_tree.GetRootItem());
    header.SetSortImage(0, m_ascending);
    header.Invalidate();
  }
}

// ---- layout ----

void OvTreeListCtrl::ResetScrollBar() {
  if (!m_layout || m_tree.m_hWnd == nullptr || m_bar.m_hWnd == nullptr) return;
  CRect client, treeClient;
  GetClientRect(&client);
  m_tree.GetClientRect(&treeClient);
  const int h = HeaderHeight(), barHeight = GetSystemMetrics(SM_CYHSCROLL);
  const int columns = m_tree.GetColumnsWidth();
  if (columns > treeClient.Width()) {
    m_bar.EnableWindow(TRUE);
    m_bar.ShowWindow(SW_SHOW);
    const int treeHeight = std::max(0, client.Height() - h - barHeight);
    if (treeClient.Width() != client.Width() || treeClient.Height() != treeHeight)
      m_tree.MoveWindow(0, h, client.Width(), treeHeight);
    int minV = 0, maxV = 0;
    m_tree.GetScrollRange(SB_VERT, &minV, &maxV);
    const int barWidth = client.Width() - (maxV != 0 ? GetSystemMetrics(SM_CXVSCROLL) : 0);
    m_bar.MoveWindow(0, client.Height() - barHeight, std::max(0, barWidth), barHeight);
    m_tree.GetClientRect(&treeClient);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    info.nMin = 0;
    info.nMax = columns;
    info.nPage = static_cast<UINT>(treeClient.Width());
    m_bar.SetScrollInfo(&info, FALSE);
    m_tree.SetHorizontalOffset(-m_bar.GetScrollPos());
    PlaceHeader(m_tree.GetHorizontalOffset(), treeClient.Width());
  } else {
    m_bar.EnableWindow(FALSE);
    m_bar.ShowWindow(SW_HIDE);
    m_tree.MoveWindow(0, h, client.Width(), std::max(0, client.Height() - h));
    m_bar.SetScrollRange(0, 0, FALSE);
    m_tree.SetHorizontalOffset(0);
    m_tree.Invalidate();
    PlaceHeader(0, client.Width());
  }
}

void OvTreeListCtrl::ResetVertScrollBar() {
  if (m_tree.m_hWnd == nullptr || m_bar.m_hWnd == nullptr) return;
  CRect client, treeClient;
  GetClientRect(&client);
  const int h = HeaderHeight(), barHeight = GetSystemMetrics(SM_CYHSCROLL), vScroll = GetSystemMetrics(SM_CXVSCROLL);
  int barMin = 0, barMax = 0;
  m_bar.GetScrollRange(SB_CTL, &barMin, &barMax);
  const bool barHasRange = barMax != 0;
  m_tree.MoveWindow(0, h, client.Width(), std::max(0, client.Height() - h - (barHasRange ? barHeight : 0)));
  m_tree.GetClientRect(&treeClient);
  int minV = 0, maxV = 0;
  m_tree.GetScrollRange(SB_VERT, &minV, &maxV);
  const bool treeHasRange = maxV != 0;
  const int columns = m_tree.GetColumnsWidth();
  if (barHasRange && treeHasRange) {
    m_bar.MoveWindow(0, client.Height() - barHeight, std::max(0, client.Width() - vScroll), barHeight);
    if (barMax - barMin == columns - treeClient.Width() - vScroll) m_bar.SetScrollRange(barMin, barMax + vScroll, FALSE);
  } else if (barHasRange) {
    m_bar.MoveWindow(0, client.Height() - barHeight, client.Width(), barHeight);
    if (barMax - barMin == columns - treeClient.Width() + vScroll) {
      if (barMax - vScroll <= 0) {
        m_bar.EnableWindow(FALSE);
        m_bar.ShowWindow(SW_HIDE);
        m_bar.SetScrollRange(0, 0, FALSE);
        m_tree.MoveWindow(0, h, client.Width(), std::max(0, client.Height() - h));
        m_tree.SetHorizontalOffset(0);
        m_tree.Invalidate();
        PlaceHeader(0, client.Width());
      } else {
        m_bar.SetScrollRange(barMin, barMax - vScroll, FALSE);
      }
    }
  } else if (treeHasRange && treeClient.Width() < columns) {
    m_bar.EnableWindow(TRUE);
    m_bar.ShowWindow(SW_SHOW);
    m_tree.MoveWindow(0, h, client.Width(), std::max(0, client.Height() - h - barHeight));
    m_bar.MoveWindow(0, client.Height() - barHeight, std::max(0, client.Width() - vScroll), barHeight);
    m_bar.SetScrollRange(0, columns - treeClient.Width(), FALSE);
  }
}

void OvTreeListCtrl::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
  if (bar != &m_bar && (bar == nullptr || bar->m_hWnd != m_bar.m_hWnd)) {
    Default();
    return;
  }
  CRect treeClient;
  m_tree.GetClientRect(&treeClient);
  const int c = m_bar.GetScrollPos(), W = treeClient.Width(), L = m_bar.GetScrollLimit();
  const int thumb = static_cast<int>(pos);
  int p = c;
  switch (code) {
    case SB_LINELEFT: p = c < 7 ? 0 : c - 6; break;
    case SB_LINERIGHT: p = std::min(L - 1, c + 6); break;
    case SB_PAGELEFT: p = std::max(0, c - W); break;
    case SB_PAGERIGHT: p = std::min(L - 1, c + W); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: p = thumb == 0 ? 0 : std::min(L - 1, (thumb / 6) * 6 + 6); break;
    case SB_LEFT: p = 0; break;
    case SB_RIGHT: p = L - 1; break;
    default: break;
  }
  p = std::max(0, p);
  m_bar.SetScrollPos(p);
  m_tree.SetHorizontalOffset(-p);
  m_tree.ScrollWindow(c - p, 0, &treeClient, &treeClient);
  m_tree.Invalidate();
  PlaceHeader(m_tree.GetHorizontalOffset(), W);
}

void OvTreeListCtrl::PlaceChildren() {
  if (m_tree.m_hWnd == nullptr || m_bar.m_hWnd == nullptr) return;
  CRect client;
  GetClientRect(&client);
  const int h = HeaderHeight(), barHeight = GetSystemMetrics(SM_CYHSCROLL);
  CRect header = m_tree.m_header.GetRectInParent();
  m_tree.m_header.MoveWindow(header.left, 0, std::max(0, client.Width() - header.left), h);
  m_tree.MoveWindow(0, h, client.Width(), std::max(0, client.Height() - h - barHeight));
  CRect tree = m_tree.GetRectInParent();
  m_bar.MoveWindow(0, tree.bottom, client.Width(), barHeight);
  m_bar.ShowWindow(SW_SHOW);
}

LRESULT OvTreeListCtrl::OnMoveMessage(WPARAM, LPARAM) {
  const LRESULT result = Default();
  PlaceChildren();
  ResetVertScrollBar();
  return result;
}

void OvTreeListCtrl::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  if (m_tree.m_hWnd == nullptr || m_bar.m_hWnd == nullptr) return;
  PlaceChildren();
  ResetVertScrollBar();
  CRect treeClient;
  m_tree.GetClientRect(&treeClient);
  const int position = m_bar.GetScrollPos();
  m_tree.SetHorizontalOffset(-position);
  PlaceHeader(m_tree.GetHorizontalOffset(), treeClient.Width());
  m_tree.m_header.Invalidate();
  ResetScrollBar();
  // Column auto-size: the change of width is shared out over the columns
  // by their widths, no column made 15 pixels or narrower, the last
  // column taking what rounding leaves.
  if (m_autoSizeWidth <= 0) return;
  int d = cx - m_autoSizeWidth;
  if (std::abs(d) < 10) return;
  m_autoSizeWidth = cx;
  const int available = cx - (GetSystemMetrics(SM_CXVSCROLL) + 4);
  const int total = m_tree.GetColumnsWidth();
  if ((d > 0 && total > available) || (d < 0 && total < available) || total <= 0) return;
  SetRedraw(FALSE);
  m_layout = false;
  const int count = m_tree.GetColumnCount();
  int remaining = total;
  for (int i = 0; i < count; ++i) {
    const int width = m_tree.GetColumnWidth(i);
    const bool last = i == count - 1;
    if (!last || (d <= 0 && width + d <= 15)) {
      // A column reached when nothing of the total is left keeps its width.
      const int share = remaining > 0 ? width + static_cast<int>(static_cast<long long>(d) * width / remaining) : width;
      remaining -= width;
      d -= share - width;
      if (!(share <= 15 && share <= width)) m_tree.SetColumnWidth(i, share);
    } else {
      m_tree.SetColumnWidth(i, width + d);
    }
  }
  SetRedraw(TRUE);
}

void OvTreeListCtrl::OnContextMenu(CWnd* window, CPoint point) {
  if (CWnd* parent = GetParent())
    parent->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window ? window->m_hWnd : nullptr),
                        MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));
}

void OvTreeListCtrl::OnLButtonDblClk(UINT, CPoint) {
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_LBUTTONDBLCLK, 0, 0);
  Default();
}

void OvTreeListCtrl::OnSetFocus(CWnd*) {
  if (m_tree.m_hWnd) m_tree.SetFocus();
}

BOOL OvTreeListCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

BOOL OvTreeListCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  CWnd* parent = GetParent();
  if (hdr != nullptr && hdr->hwndFrom == m_tree.m_header.m_hWnd && m_tree.m_header.m_hWnd != nullptr) {
    if (hdr->code == HDN_DIVIDERDBLCLICK || hdr->code == HDN_DIVIDERDBLCLICKW) {
      if (result) *result = 0;
      return TRUE;
    }
    if (hdr->code == HDN_ITEMCLICK || hdr->code == HDN_ITEMCLICKW) {
      Sort(reinterpret_cast<NMHEADER*>(lParam)->iItem);
    } else if (hdr->code == HDN_ITEMCHANGED) {
      const int before = m_tree.GetColumnsWidth();
      m_tree.RecalcColumnsWidth();
      ResetScrollBar();
      const int after = m_tree.GetColumnsWidth();
      CRect treeClient;
      m_tree.GetClientRect(&treeClient);
      if (after < before && m_bar.GetScrollPos() + 1 == m_bar.GetScrollLimit() && treeClient.Width() < after) {
        m_tree.SetHorizontalOffset(treeClient.Width() - after);
        PlaceHeader(m_tree.GetHorizontalOffset(), treeClient.Width());
      }
      m_tree.Invalidate();
    } else if (parent != nullptr) {
      parent->SendMessage(WM_NOTIFY, kHeaderId, lParam);
    }
  } else if (hdr != nullptr && parent != nullptr) {
    parent->SendMessage(WM_NOTIFY, wParam, lParam);
  }
  return CWnd::OnNotify(wParam, lParam, result);
}

// ---- small queries ----

int OvTreeListCtrl::GetSelIndex() const {
  HTREEITEM caret = m_tree.GetSelectedItem();
  return caret == nullptr ? -1 : m_tree.GetListItem(caret);
}

int OvTreeListCtrl::SetItemFloat(HTREEITEM item, int column, float value, const char* missingText) {
  if (m_tree.GetRecord(item) == nullptr) return 0;
  const CString text = OvString::ToString(static_cast<double>(value), "%g", missingText);
  return m_tree.SetItemText(item, column, text);
}

void OvTreeListCtrl::SetColumnHeaderText(int column, const char* text) {
  if (m_tree.m_header.m_hWnd == nullptr) return;
  HDITEM hd{};
  hd.mask = HDI_TEXT;
  hd.pszText = const_cast<char*>(text != nullptr ? text : "");
  m_tree.m_header.SetItem(column, &hd);
}

bool OvTreeListCtrl::VerticalScrollVisible() const {
  int minV = 0, maxV = 0;
  m_tree.GetScrollRange(SB_VERT, &minV, &maxV);
  return maxV != 0;
}

bool OvTreeListCtrl::HorizontalScrollVisible() const {
  int minV = 0, maxV = 0;
  m_bar.GetScrollRange(SB_CTL, &minV, &maxV);
  return maxV != 0;
}

// ---- sorting ----

void OvTreeListCtrl::SortTree(int column, bool ascending, HTREEITEM item) {
  for (HTREEITEM at = item; at != nullptr; at = m_tree.GetNextSiblingItem(at)) {
    if (!m_tree.ItemHasChildren(at)) continue;
    m_tree.SortItems(column, ascending, at);
    SortTree(column, ascending, m_tree.GetChildItem(at));
  }
}

void OvTreeListCtrl::Sort(int column) {
  if (m_sortType == NoSort) return;
  m_ascending = column != m_sortColumn ? true : !m_ascending;
  m_sortColumn = column;
  m_tree.m_header.SetSortImage(column, m_ascending);
  if (m_sortType == SortTopLevel) {
    m_tree.SortItems(column, m_ascending, nullptr);
  } else {
    for (HTREEITEM row = m_tree.GetRootItem(); row != nullptr; row = m_tree.GetNextSiblingItem(row))
      m_tree.SortItems(column, m_ascending, row);
  }
  m_tree.Invalidate();
}

// ---- copies ----

CString OvTreeListCtrl::ColumnText(int column, int buffer) {
  std::string text(static_cast<std::size_t>(buffer) + 1, '\0');
  HDITEM hd{};
  hd.mask = HDI_TEXT;
  hd.pszText = text.data();
  hd.cchTextMax = buffer;
  if (!m_tree.m_header.GetItem(column, &hd)) return CString();
  return CString(text.c_str());
}

CString OvTreeListCtrl::GetTextClipString() {
  std::string out;
  const int headerCount = m_tree.m_header.m_hWnd ? m_tree.m_header.GetItemCount() : 0;
  for (int i = 0; i < headerCount; ++i) {
    if (i > 0) out += '\t';
    out += ColumnText(i, 2000).GetString();
  }
  out += "\r\n";
  const int columns = m_tree.GetColumnCount();
  HTREEITEM item = m_tree.GetRootItem();
  for (int row = 0; item != nullptr && row < m_tree.GetItemCount(); ++row, item = m_tree.GetNextItem(item)) {
    if (row > 0) out += "\r\n";
    for (int c = 0; c < columns; ++c) {
      if (c > 0) out += '\t';
      out += m_tree.GetItemText(item, c).GetString();
    }
  }
  CString text(out);
  text.TrimRight("\r\n\t");
  return text;
}

CString OvTreeListCtrl::ToHTML(const char* caption) {
  std::string out = "<table>";
  if (caption != nullptr) out += std::string("<caption>") + caption + "</caption>";
  out += "<thead><tr>";
  const int headerCount = m_tree.m_header.m_hWnd ? m_tree.m_header.GetItemCount() : 0;
  for (int i = 0; i < headerCount; ++i) out += std::string("<th>") + ColumnText(i, 511).GetString() + "</th>";
  out += "</tr></thead><tbody>";
  HTREEITEM item = m_tree.GetRootItem();
  for (int row = 0; item != nullptr && row < m_tree.GetItemCount(); ++row, item = m_tree.GetNextItem(item)) {
    const bool top = m_tree.GetParentItem(item) == nullptr;
    out += "<tr>";
    for (int c = 0; c < headerCount; ++c)
      out += std::string(top ? "<td>" : "<td>&nbsp;") + m_tree.GetItemText(item, c).GetString() + "</td>";
    out += "</tr>";
  }
  out += "</tbody></table>";
  return CString(out);
}

CString OvTreeListCtrl::ToHTML(const std::vector<HTREEITEM>& rows, int columns) {
  std::string out = "<table><tbody>";
  for (HTREEITEM item : rows) {
    out += "<tr>";
    for (int c = 0; c < columns; ++c) out += std::string("<td>") + m_tree.GetItemText(item, c).GetString() + "</td>";
    out += "</tr>";
  }
  out += "</tbody></table>";
  return CString(out);
}

HGLOBAL OvTreeListCtrl::CopyToGlobal(const CString& text) {
  const std::size_t size = static_cast<std::size_t>(text.GetLength()) + 1;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  if (block == nullptr) return nullptr;
  void* bytes = GlobalLock(block);
  if (bytes == nullptr) {
    GlobalFree(block);
    return nullptr;
  }
  std::memcpy(bytes, text.GetString(), size);
  GlobalUnlock(block);
  return block;
}

HGLOBAL OvTreeListCtrl::MakeClipString() {
  HGLOBAL block = CopyToGlobal(GetTextClipString());
  if (block == nullptr) {
    CString message;
    message.LoadString(kNoMemoryText);
    MessageBox(message, nullptr, MB_ICONERROR);
  }
  return block;
}

HGLOBAL OvTreeListCtrl::MakeClipString(const std::vector<HTREEITEM>& rows, int columns) {
  std::string out = "\r\n";
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (r > 0) out += "\r\n";
    for (int c = 0; c < columns; ++c) {
      if (c > 0) out += '\t';
      out += m_tree.GetItemText(rows[r], c).GetString();
    }
  }
  CString text(out);
  text.TrimRight("\r\n\t");
  HGLOBAL block = CopyToGlobal(text);
  if (block == nullptr) {
    CString message;
    message.LoadString(kNoMemoryText);
    MessageBox(message, nullptr, MB_ICONERROR);
  }
  return block;
}

void OvTreeListCtrl::OnUserCopiedData() {
  std::vector<HTREEITEM> rows;
  for (HTREEITEM s = m_tree.GetFirstSelectedItem(); s != nullptr; s = m_tree.GetNextSelectedItem(s)) rows.push_back(s);
  static const UINT htmlFormat = RegisterClipboardFormat("HTML Format");
  if (!OpenClipboard()) return;
  EmptyClipboard();
  const int columns = m_tree.GetColumnCount();
  if (HGLOBAL block = MakeClipString(rows, columns)) {
    const char* body = static_cast<const char*>(GlobalLock(block));
    // An empty title line goes before the rows.
    CString withTitle("\r\n");
    withTitle += body != nullptr ? body : "";
    HGLOBAL titled = CopyToGlobal(withTitle);
    GlobalUnlock(block);
    GlobalFree(block);
    if (titled != nullptr) SetClipboardData(CF_TEXT, titled);
  }
  if (HGLOBAL html = MakeHTMLClipStringFromText(ToHTML(rows, columns))) SetClipboardData(htmlFormat, html);
  CloseClipboard();
}
