/*
 * Docks, floats, drags, lays out and saves the bars of a frame window. A CDockBar keeps the bars
 * of one side in m_arrBars, row by row with a null between rows; LayRows turns that list into
 * places and a thickness, and CFrameWnd::RecalcLayout cuts the sides off the client area and gives
 * the rest to the pane. A docked bar points back through m_pDockBar, and both ends must change
 * together. Button presses leave as WM_COMMAND, and WM_IDLEUPDATECMDUI brings button states back.
 * CDockState carries the arrangement to and from the application's profile.
 */
#include "platform/window/ControlBars.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <string>

#include "platform/classlib/CCmdUI.h"
#include "platform/win/ModuleResources.h"
#include "platform/window/BarControls.h"
#include "platform/window/CDC.h"
#include "platform/window/CDocument.h"
#include "platform/window/CWinApp.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/SystemServices.h"

IMPLEMENT_DYNAMIC(CControlBar, CWnd)
IMPLEMENT_DYNAMIC(CDockBar, CControlBar)
IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

namespace {

// The sides in the order a bar without a named side docks.
struct Side {
  DWORD align;
  UINT dockBarId;
};
constexpr Side kSides[] = {{CBRS_ALIGN_TOP, AFX_IDW_DOCKBAR_TOP},
                           {CBRS_ALIGN_BOTTOM, AFX_IDW_DOCKBAR_BOTTOM},
                           {CBRS_ALIGN_LEFT, AFX_IDW_DOCKBAR_LEFT},
                           {CBRS_ALIGN_RIGHT, AFX_IDW_DOCKBAR_RIGHT}};

// Gives 0 for an id that is not one of the four sides, the floating dock bar's included.
DWORD AlignOfDockBar(UINT id) {
  for (const Side& s : kSides)
    if (s.dockBarId == id) return s.align;
  return 0;
}

// Includes the floating dock bar's id, which EnableDocking makes no window for but which
// GetDockState writes into a saved state.
bool IsDockBarId(UINT id) { return id >= AFX_IDW_DOCKBAR_TOP && id <= AFX_IDW_DOCKBAR_FLOAT; }

// Visible by its own style: a frame not yet shown still lays out its bars.
bool Shown(const CWnd* w) { return w != nullptr && w->GetSafeHwnd() != nullptr && (w->GetStyle() & WS_VISIBLE) != 0; }

// A style without any alignment counts as horizontal, so a bar that was never docked is laid out
// as a row.
bool HorizontalStyle(DWORD style) { return (style & CBRS_ORIENT_HORZ) != 0 || (style & CBRS_ALIGN_ANY) == 0; }

}  // namespace

// ---- CControlBar ----

CControlBar::CControlBar() = default;

CControlBar::~CControlBar() {
  // Takes the bar out of its row, or the dock bar would keep a pointer to a destroyed object and
  // use it at the next layout.
  if (m_pDockBar != nullptr) m_pDockBar->RemoveControlBar(this);
}

void CControlBar::SetBarStyle(DWORD style) {
  // Bits outside CBRS_ALL are dropped. The bar is only repainted; a new alignment shows in the
  // arrangement after the next layout.
  m_dwStyle = style & CBRS_ALL;
  Invalidate();
}

// With a style of 0 the bar cannot be dragged, and CFrameWnd::DockControlBar by id finds no side
// for it.
void CControlBar::EnableDocking(DWORD dockStyle) { m_dwDockStyle = dockStyle & (CBRS_ALIGN_ANY | CBRS_FLOAT_MULTI); }

void CControlBar::SetBorders(int left, int top, int right, int bottom) { m_borders = CRect(left, top, right, bottom); }

// The dock site is set by docking or floating. Before that the parent serves when it is a frame;
// otherwise the result is null.
CFrameWnd* CControlBar::GetDockingFrame() const {
  if (m_pDockSite != nullptr) return m_pDockSite;
  return dynamic_cast<CFrameWnd*>(GetParent());
}

// A bar without a layout of its own keeps its present size.
CSize CControlBar::CalcFixedLayout(BOOL, BOOL) { return GetRectInParent().Size(); }

void CControlBar::OnUpdateCmdUI(CFrameWnd*, BOOL) {}

bool CControlBar::OvIsDragPoint(CPoint) const { return true; }

void CControlBar::OvStartDrag(CPoint screenPoint) {
  // Dock bars themselves, bars without a docking style and bars without a window do not start a
  // drag.
  if (m_dwDockStyle == 0 || m_bDockBar || GetSafeHwnd() == nullptr) return;
  m_dragging = true;
  m_dragStart = screenPoint;
  CRect r;
  GetWindowRect(&r);
  m_dragOrigin = r.TopLeft();
  // With the capture the bar also gets the button release when the mouse is outside it, and that
  // release ends the drag.
  SetCapture();
}

// Separators, borders and the space after the last button count as places to drag by. A disabled
// button does not.
bool CToolBar::OvIsDragPoint(CPoint point) const {
  for (int i = 0; i < GetCount(); ++i) {
    CRect r;
    GetItemRect(i, &r);
    if ((GetButtonStyle(i) & TBBS_SEPARATOR) == 0 && r.PtInRect(point)) return false;
  }
  return true;
}

namespace {
// A press that moves less than this is a click, not a drag.
constexpr int kDragThreshold = 4;
}  // namespace

void CControlBar::DropDraggedBar(CPoint screenPoint) {
  CFrameWnd* frame = GetDockingFrame();
  if (frame == nullptr) return;
  const CPoint moved = screenPoint - m_dragStart;
  if (std::abs(moved.x) < kDragThreshold && std::abs(moved.y) < kDragThreshold) return;
  // The bar keeps its offset to the mouse: pressed at (100, 50) with the bar at (90, 40) and
  // released at (300, 80), it has moved by (200, 30) and its corner lands at (290, 70).
  const CPoint topLeft = m_dragOrigin + moved;
  // Dropped with its top-left corner in a band along an edge of the
  // frame's client area that the bar may dock on (as thick as the bar is
  // along that edge), it docks there at that place; anywhere else it floats
  // there.
  CRect client;
  frame->GetClientRect(&client);
  frame->ClientToScreen(&client);
  // Measured both ways, since the bar may change orientation: horz.cy is the depth of the top and
  // bottom bands, vert.cx that of the left and right ones.
  const CSize horz = CalcFixedLayout(FALSE, TRUE);
  const CSize vert = CalcFixedLayout(FALSE, FALSE);
  struct Band {
    DWORD align;
    UINT dockBarId;
    CRect zone;
    CSize size;
  } bands[] = {
      {CBRS_ALIGN_TOP, AFX_IDW_DOCKBAR_TOP, CRect(client.left, client.top, client.right, client.top + horz.cy), horz},
      {CBRS_ALIGN_BOTTOM, AFX_IDW_DOCKBAR_BOTTOM, CRect(client.left, client.bottom - horz.cy, client.right, client.bottom),
       horz},
      {CBRS_ALIGN_LEFT, AFX_IDW_DOCKBAR_LEFT, CRect(client.left, client.top, client.left + vert.cx, client.bottom), vert},
      {CBRS_ALIGN_RIGHT, AFX_IDW_DOCKBAR_RIGHT, CRect(client.right - vert.cx, client.top, client.right, client.bottom),
       vert},
  };
  // The bands overlap in the corners and the first match wins: a corner dropped at the top left
  // docks at the top if the bar allows that side, else at the left.
  for (const Band& b : bands) {
    if ((m_dwDockStyle & b.align) == 0 || !b.zone.PtInRect(topLeft)) continue;
    // A side that has no dock bar cannot take the bar; if no other band matches, the bar floats.
    if (frame->GetDlgItem(static_cast<int>(b.dockBarId)) == nullptr) continue;
    const CRect at(topLeft, b.size);
    frame->DockControlBar(this, b.dockBarId, &at);
    return;
  }
  frame->FloatControlBar(this, topLeft, (m_dwStyle & CBRS_ORIENT_HORZ) ? CBRS_ALIGN_TOP : CBRS_ALIGN_LEFT);
}

LRESULT CControlBar::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The user drags the bar by a place that is not one of its buttons: to
  // another side of the frame, another place in a row, or off to float.
  if (message == WM_LBUTTONDOWN || message == WM_MOUSEMOVE || message == WM_LBUTTONUP) {
    // Signed, because with the capture held the mouse may be left of or above the bar: 0xFFF6 is
    // -10.
    CPoint point(static_cast<short>(LOWORD(static_cast<DWORD_PTR>(lParam))),
                 static_cast<short>(HIWORD(static_cast<DWORD_PTR>(lParam))));
    CPoint screen = point;
    ClientToScreen(&screen);
    if (message == WM_LBUTTONDOWN && OvIsDragPoint(point)) {
      OvStartDrag(screen);
      // When no drag began, the press goes on to the default handling below.
      if (m_dragging) return 0;
    }
    if (message == WM_LBUTTONUP && m_dragging) {
      m_dragging = false;
      if (GetCapture() == this) ReleaseCapture();
      DropDraggedBar(screen);
      return 0;
    }
    // The bar does not follow the mouse; it moves once, in DropDraggedBar, when the button is
    // released.
    if (message == WM_MOUSEMOVE && m_dragging) return 0;
  }
  if (message == WM_IDLEUPDATECMDUI) {
    // Hidden bars show nothing to update.
    if (!IsWindowVisible()) return 0;
    // In a frame, buttons without a handler are disabled only if both the message and the frame's
    // m_bAutoMenuEnable ask for it.
    CFrameWnd* frame = m_pDockSite != nullptr ? m_pDockSite : dynamic_cast<CFrameWnd*>(GetOwner());
    if (frame != nullptr) {
      OnUpdateCmdUI(frame, wParam != 0 && frame->m_bAutoMenuEnable);
    } else if (auto* toolBar = dynamic_cast<CToolBar*>(this)) {
      // A tool bar outside a frame, in a dialog for example, is updated through its owner, with
      // the message's flag alone.
      if (CWnd* owner = GetOwner()) toolBar->OnUpdateCmdUI(static_cast<CCmdTarget*>(owner), static_cast<BOOL>(wParam));
    }
    return 0;
  }
  return CWnd::DefWindowProc(message, wParam, lParam);
}

// The point (-1, -1) stands for "not floating": CControlBarInfo::SaveState then writes no position
// and SetBarInfo does not float the bar.
void CControlBar::GetBarInfo(CControlBarInfo* info) {
  info->m_nBarID = static_cast<UINT>(GetDlgCtrlID());
  info->m_bVisible = Shown(this);
  info->m_bFloating = IsFloating();
  info->m_bHorz = HorizontalStyle(m_dwStyle);
  info->m_bDockBar = m_bDockBar;
  info->m_nMRUWidth = static_cast<UINT>(m_nMRUWidth);
  info->m_pointPos = IsFloating() ? m_floatPoint : CPoint(-1, -1);
  info->m_pBar = this;
}

void CControlBar::SetBarInfo(CControlBarInfo* info, CFrameWnd* frame) {
  if (info == nullptr) return;
  m_nMRUWidth = static_cast<int>(info->m_nMRUWidth);
  // A bar that floats already is left where it is: SetDockState has placed it before from the
  // floating dock bar's entry.
  if (frame != nullptr && info->m_bFloating && !IsFloating() && info->m_pointPos != CPoint(-1, -1))
    frame->FloatControlBar(this, info->m_pointPos, info->m_bHorz ? CBRS_ALIGN_TOP : CBRS_ALIGN_LEFT);
  ShowWindow(info->m_bVisible ? SW_SHOWNA : SW_HIDE);
}

// ---- CDockBar ----

CDockBar::CDockBar() { m_bDockBar = true; }

CDockBar::~CDockBar() {
  // Clears the back pointers of the bars that remain, so that a bar destroyed later does not call
  // into this dock bar from its destructor.
  for (CControlBar* bar : m_arrBars)
    if (bar != nullptr && bar->m_pDockBar == this) bar->m_pDockBar = nullptr;
}

BOOL CDockBar::Create(CFrameWnd* frame, UINT id) {
  // The alignment follows from the id and gives the orientation in which the rows are laid. The
  // window starts empty, and Layout gives it its size.
  m_dwStyle = AlignOfDockBar(id);
  m_pDockSite = frame;
  return CreateModel(0, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), frame, id);
}

// For example null, A, null, null, B, null becomes A, null, B.
void CDockBar::Compact() {
  // No empty rows: no null at the start, the end or after another null.
  std::vector<CControlBar*> rows;
  for (CControlBar* b : m_arrBars) {
    if (b == nullptr && (rows.empty() || rows.back() == nullptr)) continue;
    rows.push_back(b);
  }
  while (!rows.empty() && rows.back() == nullptr) rows.pop_back();
  m_arrBars = std::move(rows);
}

BOOL CDockBar::RemoveControlBar(CControlBar* bar) {
  const auto it = std::find(m_arrBars.begin(), m_arrBars.end(), bar);
  if (it == m_arrBars.end()) return FALSE;
  // The bar's row stays a row: removing a bar between two row ends keeps
  // one end.
  m_arrBars.erase(it);
  // Taking B out of A, null, B, null, C leaves two nulls side by side; this merges them into one
  // row end.
  Compact();
  if (bar->m_pDockBar == this) bar->m_pDockBar = nullptr;
  return TRUE;
}

// The rectangle must be in the coordinates of GetRectInParent, the frame's client area. Without
// one, or when it hits no row, the bar gets a new row at the end.
void CDockBar::DockControlBar(CControlBar* bar, const RECT* rect) {
  if (bar == nullptr) return;
  // Done before the rows are searched, so that a bar docked again on the same side is moved and
  // not listed twice.
  if (bar->m_pDockBar != nullptr) bar->m_pDockBar->RemoveControlBar(bar);
  bar->m_pDockBar = this;
  const bool horz = IsHorizontal();
  if (rect != nullptr) {
    // Rows with the band each covers, from the bars' present places.
    std::size_t start = 0;
    while (start < m_arrBars.size()) {
      std::size_t end = start;
      // Starting values that no edge can lie between, so a row without bars is never chosen.
      int low = 1 << 30, high = -(1 << 30);
      while (end < m_arrBars.size() && m_arrBars[end] != nullptr) {
        const CRect r = m_arrBars[end]->GetRectInParent();
        low = std::min<int>(low, horz ? r.top : r.left);
        high = std::max<int>(high, horz ? r.bottom : r.right);
        ++end;
      }
      const int edge = horz ? rect->top : rect->left;
      // The band includes its start but not its end: with rows at 0 to 28 and 28 to 56, an edge at
      // 28 belongs to the second row.
      if (edge >= low && edge < high) {
        std::size_t at = start;
        // The bar goes before the first one that starts beyond the drop point: with bars at 0 and
        // 100, a drop at 60 puts it between them.
        const int along = horz ? rect->left : rect->top;
        while (at < end) {
          const CRect r = m_arrBars[at]->GetRectInParent();
          if ((horz ? r.left : r.top) > along) break;
          ++at;
        }
        m_arrBars.insert(m_arrBars.begin() + static_cast<std::ptrdiff_t>(at), bar);
        return;
      }
      start = end + 1;
    }
  }
  // The null ends the last row; an empty list needs none, as a row end at the start would break
  // what Compact keeps.
  if (!m_arrBars.empty()) m_arrBars.push_back(nullptr);
  m_arrBars.push_back(bar);
}

namespace {

// Places (when move) the rows of bars from band's start and returns the
// thickness they take.
int LayRows(const std::vector<CControlBar*>& bars, bool horz, const CRect& band, bool move) {
  int offset = 0;
  std::size_t i = 0;
  // The bound admits one more pass for an empty list or a trailing row end; that pass adds a
  // thickness of 0.
  while (i <= bars.size()) {
    int along = horz ? band.left : band.top;
    int thickness = 0;
    for (; i < bars.size() && bars[i] != nullptr; ++i) {
      CControlBar* bar = bars[i];
      // Hidden bars keep their place in the list but take no room, so a row in which all are
      // hidden has no thickness.
      if (!Shown(bar) || bar->IsFloating()) continue;
      const CSize size = bar->CalcFixedLayout(FALSE, horz);
      if (move) {
        if (horz)
          bar->MoveWindow(along, band.top + offset, size.cx, size.cy);
        else
          bar->MoveWindow(band.left + offset, along, size.cx, size.cy);
      }
      along += horz ? size.cx : size.cy;
      // A row is as thick as its thickest bar: heights of 26 and 30 make a row of 30, and the next
      // row starts 30 further on.
      thickness = std::max<int>(thickness, horz ? size.cy : size.cx);
    }
    offset += thickness;
    ++i;  // past the row's end
  }
  return offset;
}

}  // namespace

// Measures without moving a bar. The length is left at 0, since Layout stretches the dock bar over
// the whole band.
CSize CDockBar::CalcFixedLayout(BOOL, BOOL) {
  const int t = LayRows(m_arrBars, IsHorizontal(), CRect(), false);
  return IsHorizontal() ? CSize(0, t) : CSize(t, 0);
}

int CDockBar::Layout(const CRect& band) {
  // Moves the bars first and gets their total thickness back, which then becomes the dock bar's
  // own height or width.
  const int t = LayRows(m_arrBars, IsHorizontal(), band, true);
  if (IsHorizontal())
    MoveWindow(band.left, band.top, band.Width(), t);
  else
    MoveWindow(band.left, band.top, t, band.Height());
  return t;
}

// ---- CToolBar ----

CToolBar::CToolBar() = default;
CToolBar::~CToolBar() { delete m_bitmap; }

BOOL CToolBar::Create(CWnd* parent, DWORD style, UINT id) {
  m_dwStyle = style & CBRS_ALL;
  // The CBRS bits were split off into m_dwStyle and must not reach the window style, where the
  // same bits may mean something else.
  if (!CreateModel(0, "", (style & ~CBRS_ALL) | WS_CHILD, CRect(0, 0, 0, 0), parent, id)) return FALSE;
  const CSize size = CalcFixedLayout(FALSE, HorizontalStyle(m_dwStyle));
  MoveWindow(0, 0, size.cx, size.cy);
  return TRUE;
}

BOOL CToolBar::CreateEx(CWnd* parent, DWORD ctrlStyle, DWORD style, CRect borders, UINT id) {
  m_ctrlStyle = ctrlStyle;
  // Set before Create, which measures the bar with these borders.
  SetBorders(borders.left, borders.top, borders.right, borders.bottom);
  if (!Create(parent, style, id)) return FALSE;
  ModifyStyle(0, ctrlStyle & 0xFFFF);
  return TRUE;
}

BOOL CToolBar::LoadToolBar(UINT id) { return LoadToolBar(MAKEINTRESOURCE(id)); }

// The bar is not changed until the layout and the bitmap have both been loaded and checked, so a
// failed load before that point keeps the old buttons and images.
BOOL CToolBar::LoadToolBar(LPCTSTR name) {
  OvToolBarLayout layout;
  if (!OvLoadToolBarResource(name, layout) || layout.buttonWidth <= 0 || layout.buttonHeight <= 0) return FALSE;
  auto* bitmap = new CBitmap;
  if (!bitmap->LoadBitmap(name)) {
    delete bitmap;
    return FALSE;
  }
  // A strip 128 pixels wide with images of 16 holds 8. Commands of 0 are separators and need no
  // image, and spare images are allowed.
  const int images = bitmap->GetBitmapDimension().cx / layout.buttonWidth;
  const auto buttons = std::count_if(layout.commands.begin(), layout.commands.end(), [](UINT c) { return c != 0; });
  if (buttons > images || bitmap->GetBitmapDimension().cy < layout.buttonHeight) {
    delete bitmap;
    return FALSE;
  }
  delete m_bitmap;
  m_bitmap = bitmap;
  // The button is the image with its 3D frame: 7 pixels wider and higher.
  SetSizes(CSize(layout.buttonWidth + 7, layout.buttonHeight + 7), CSize(layout.buttonWidth, layout.buttonHeight));
  return SetButtons(layout.commands.data(), static_cast<int>(layout.commands.size()));
}

namespace {
void Refit(CToolBar& bar) {
  // Sizes may be set before the window exists; Create does the fitting then. The top-left corner
  // stays, and neighbouring bars are not moved.
  if (bar.GetSafeHwnd() == nullptr) return;
  const CSize size = bar.CalcFixedLayout(FALSE, HorizontalStyle(bar.GetBarStyle()));
  const CRect r = bar.GetRectInParent();
  bar.MoveWindow(r.left, r.top, size.cx, size.cy);
}
}  // namespace

BOOL CToolBar::SetButtons(const UINT* ids, int count) {
  if (count < 0) return FALSE;
  m_buttons.clear();
  int image = 0;
  for (int i = 0; i < count; ++i) {
    Button b;
    if (ids != nullptr) b.id = ids[i];
    // With ids 10, 0, 11 the buttons get image 0, a separator and image 1: separators use up no
    // image. Without an id array all are plain buttons with id 0, to be filled in by
    // SetButtonInfo.
    if (ids != nullptr && b.id == 0) {
      b.style = TBBS_SEPARATOR;
    } else {
      b.image = image++;
    }
    m_buttons.push_back(b);
  }
  Refit(*this);
  Invalidate();
  NotifyPeer(ui::Change::Items);
  return TRUE;
}

void CToolBar::SetSizes(SIZE button, SIZE image) {
  m_buttonSize = button;
  m_imageSize = image;
  Refit(*this);
}

UINT CToolBar::GetItemID(int index) const {
  return index >= 0 && index < GetCount() ? m_buttons[static_cast<std::size_t>(index)].id : 0;
}

// Separators are passed over because SetButtons gives them id 0, so a search for 0 does not stop
// at one.
int CToolBar::CommandToIndex(UINT id) const {
  for (int i = 0; i < GetCount(); ++i)
    if (m_buttons[static_cast<std::size_t>(i)].id == id && (m_buttons[static_cast<std::size_t>(i)].style & TBBS_SEPARATOR) == 0)
      return i;
  return -1;
}

UINT CToolBar::GetButtonStyle(int index) const {
  return index >= 0 && index < GetCount() ? m_buttons[static_cast<std::size_t>(index)].style : 0;
}

namespace {
// Compares with the whole mask: the value shares its check bit with TBBS_CHECKBOX, so a test for
// any bit would take a plain check box for a group member.
bool IsCheckGroup(UINT style) { return (style & TBBS_CHECKGROUP) == TBBS_CHECKGROUP; }
}  // namespace

// Walks back over adjoining check-group buttons; a separator or a button of another kind ends the
// group.
int CToolBar::GroupStart(int index) const {
  while (index > 0 && IsCheckGroup(m_buttons[static_cast<std::size_t>(index - 1)].style) &&
         (m_buttons[static_cast<std::size_t>(index)].style & TBBS_SEPARATOR) == 0)
    --index;
  return index;
}

void CToolBar::SetButtonStyle(int index, UINT style) {
  if (index < 0 || index >= GetCount()) return;
  // Stored before the group is searched, so that the button counts as a member. In a group of
  // buttons 2 to 4 with 3 checked, checking 4 starts at 2 and clears 3.
  m_buttons[static_cast<std::size_t>(index)].style = style;
  // One checked button in a check group: its run of check-group buttons.
  if (IsCheckGroup(style) && (style & TBBS_CHECKED) != 0)
    for (int i = GroupStart(index); i < GetCount() && IsCheckGroup(m_buttons[static_cast<std::size_t>(i)].style); ++i)
      if (i != index) m_buttons[static_cast<std::size_t>(i)].style &= ~TBBS_CHECKED;
  Refit(*this);
  Invalidate();
  NotifyPeer(ui::Change::Items);
}

void CToolBar::GetButtonInfo(int index, UINT& id, UINT& style, int& image) const {
  // An index out of range gives a button without id, style or image rather than leaving the
  // caller's variables unset.
  if (index < 0 || index >= GetCount()) {
    id = 0;
    style = 0;
    image = -1;
    return;
  }
  const Button& b = m_buttons[static_cast<std::size_t>(index)];
  id = b.id;
  style = b.style;
  image = b.image;
}

void CToolBar::SetButtonInfo(int index, UINT id, UINT style, int image) {
  if (index < 0 || index >= GetCount()) return;
  m_buttons[static_cast<std::size_t>(index)].id = id;
  m_buttons[static_cast<std::size_t>(index)].image = image;
  // Comes last because it also refits, repaints and notifies the peer, which must see the new id
  // and image.
  SetButtonStyle(index, style);
}

// A separator is 8 pixels along the bar; a drop-down button with drawn
// arrows is 14 pixels wider for its arrow.
CSize CToolBar::ButtonExtent(const Button& b, bool horz) const {
  if (b.style & TBBS_SEPARATOR) return horz ? CSize(8, m_buttonSize.cy) : CSize(m_buttonSize.cx, 8);
  CSize size = m_buttonSize;
  if ((b.style & TBBS_DROPDOWN) && (m_extendedStyle & TBSTYLE_EX_DRAWDDARROWS)) size.cx += 14;
  return size;
}

CSize CToolBar::CalcFixedLayout(BOOL, BOOL horz) {
  // Starts from the button size, so a bar without buttons keeps its normal thickness.
  int along = 0, across = horz ? m_buttonSize.cy : m_buttonSize.cx;
  for (const Button& b : m_buttons) {
    const CSize e = ButtonExtent(b, horz != FALSE);
    along += horz ? e.cx : e.cy;
    across = std::max<int>(across, horz ? e.cy : e.cx);
  }
  // Three buttons 23 wide, one separator and borders of 1 on the left and right make 3 * 23 + 8 +
  // 2 = 79.
  if (horz) return CSize(m_borders.left + along + m_borders.right, m_borders.top + across + m_borders.bottom);
  return CSize(m_borders.left + across + m_borders.right, m_borders.top + along + m_borders.bottom);
}

// Adds up the same extents as CalcFixedLayout, so the two must change together. The rectangle is
// empty for a bad index.
void CToolBar::GetItemRect(int index, LPRECT rect) const {
  if (rect == nullptr) return;
  *rect = CRect();
  if (index < 0 || index >= GetCount()) return;
  const bool horz = HorizontalStyle(m_dwStyle);
  int along = horz ? m_borders.left : m_borders.top;
  for (int i = 0; i < index; ++i) {
    const CSize e = ButtonExtent(m_buttons[static_cast<std::size_t>(i)], horz);
    along += horz ? e.cx : e.cy;
  }
  const CSize e = ButtonExtent(m_buttons[static_cast<std::size_t>(index)], horz);
  *rect = horz ? CRect(along, m_borders.top, along + e.cx, m_borders.top + e.cy)
               : CRect(m_borders.left, along, m_borders.left + e.cx, along + e.cy);
}

BOOL CToolBar::OvPressButton(int index) {
  if (index < 0 || index >= GetCount()) return FALSE;
  Button& b = m_buttons[static_cast<std::size_t>(index)];
  if ((b.style & (TBBS_SEPARATOR | TBBS_DISABLED)) != 0 || !IsWindowEnabled()) return FALSE;
  // The check changes before the command is sent, so the handler sees the new state. A group
  // button stays checked when pressed again; a check box flips.
  if (IsCheckGroup(b.style))
    SetButtonStyle(index, b.style | TBBS_CHECKED);
  else if (b.style & TBBS_CHECKBOX)
    SetButtonStyle(index, b.style ^ TBBS_CHECKED);
  // Copied out because b refers into m_buttons, which a command handler may rebuild. After
  // SendMessage nothing of the bar is touched, as the handler may also have destroyed it.
  const UINT id = b.id;
  CWnd* target = GetDockingFrame();
  if (target == nullptr) target = GetOwner();
  if (target == nullptr) return FALSE;
  target->SendMessage(WM_COMMAND, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(GetSafeHwnd()));
  return TRUE;
}

LRESULT CToolBar::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case TB_SETEXTENDEDSTYLE: {
      const DWORD old = m_extendedStyle;
      m_extendedStyle = static_cast<DWORD>(lParam);
      // Drawn arrows widen the drop-down buttons, so the bar's size may change with this style.
      Refit(*this);
      return static_cast<LRESULT>(old);
    }
    case TB_GETEXTENDEDSTYLE:
      return static_cast<LRESULT>(m_extendedStyle);
    case TB_CHECKBUTTON: {
      // The message names the button by its command id, not by its index; an unknown id gives
      // FALSE.
      const int index = CommandToIndex(static_cast<UINT>(wParam));
      if (index < 0) return FALSE;
      const UINT style = GetButtonStyle(index);
      // Passes through SetButtonStyle, so checking one button of a group clears the others.
      SetButtonStyle(index, lParam != 0 ? (style | TBBS_CHECKED) : (style & ~TBBS_CHECKED));
      return TRUE;
    }
    case TB_ISBUTTONCHECKED: {
      const int index = CommandToIndex(static_cast<UINT>(wParam));
      return index >= 0 && (GetButtonStyle(index) & TBBS_CHECKED) != 0;
    }
    default:
      return CControlBar::DefWindowProc(message, wParam, lParam);
  }
}

namespace {

// The command-update object of one tool-bar button.
class ToolCmdUI : public CCmdUI {
public:
  ToolCmdUI(CToolBar& bar, int index) : m_bar(bar) {
    m_nIndex = static_cast<UINT>(index);
    m_nIndexMax = static_cast<UINT>(bar.GetCount());
    m_nID = bar.GetItemID(index);
  }
  void Enable(BOOL on) override {
    CCmdUI::Enable(on);
    // Tells OnUpdateCmdUI that the handler decided the enabling, so that the automatic rule there
    // does not overrule it.
    m_bEnableChanged = TRUE;
    Style(on ? 0 : TBBS_DISABLED, TBBS_DISABLED);
  }
  void SetCheck(int check) override {
    CCmdUI::SetCheck(check);
    // 0 clears both bits, 1 checks, and other values give the undetermined look. The mask covers
    // both bits, so they are not set together.
    Style(check == 0 ? 0 : check == 1 ? TBBS_CHECKED : TBBS_INDETERMINATE, TBBS_CHECKED | TBBS_INDETERMINATE);
  }
  void SetRadio(BOOL on) override { SetCheck(on ? 1 : 0); }
  void SetText(LPCTSTR) override {}  // buttons show no text

private:
  void Style(UINT bits, UINT mask) {
    const int index = static_cast<int>(m_nIndex);
    const UINT old = m_bar.GetButtonStyle(index);
    // Replaces the bits of the mask and keeps the others, so enabling a button does not lose its
    // check. An unchanged style costs no repaint.
    const UINT now = (old & ~mask) | bits;
    // Set directly: the check-group rule is for presses, not for what a
    // handler says of each button.
    if (now != old) m_bar.SetButtonInfoStyle(index, now);
  }
  CToolBar& m_bar;
};

}  // namespace

// Stores the style without the group rule and without refitting; callers must not use it to change
// a button's width.
void CToolBar::SetButtonInfoStyle(int index, UINT style) {
  if (index < 0 || index >= GetCount()) return;
  m_buttons[static_cast<std::size_t>(index)].style = style;
  Invalidate();
  NotifyPeer(ui::Change::Items);
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
  OnUpdateCmdUI(static_cast<CCmdTarget*>(target), disableIfNoHandler);
}

void CToolBar::OnUpdateCmdUI(CCmdTarget* target, BOOL disableIfNoHandler) {
  if (target == nullptr) return;
  // Kept aside because an update handler may destroy the bar; the loop then finds that out by the
  // handle instead of reading members.
  const HWND self = GetSafeHwnd();
  for (int i = 0; i < GetCount(); ++i) {
    if (GetButtonStyle(i) & TBBS_SEPARATOR) continue;
    ToolCmdUI state(*this, i);
    if (target->OnCmdMsg(state.m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr) &&
        CWnd::FromHandle(self) != this)
      return;  // a handler destroyed the bar
    // An update handler that only checks its button (the active plot tool)
    // leaves the enabling to the command's handler, as one without an
    // update handler does: a button disabled while no view took its command
    // (a list was active) comes back with the view that does.
    if (!disableIfNoHandler || state.m_bEnableChanged) continue;
    // With the info record OnCmdMsg looks the command's handler up without running it; the button
    // is enabled if there is one.
    AFX_CMDHANDLERINFO info;
    state.Enable(target->OnCmdMsg(state.m_nID, static_cast<int>(CN_COMMAND), &state, &info));
  }
}

void CToolBar::DrawDefault(CDC& dc) {
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
  if (m_bitmap == nullptr) return;
  // Each button's image in the middle of its rectangle; a checked button
  // sunk, a disabled one without its image.
  CDC strip;
  strip.CreateCompatibleDC(nullptr);
  strip.SelectObject(m_bitmap);
  const CSize stripSize = m_bitmap->GetBitmapDimension();
  for (int i = 0; i < GetCount(); ++i) {
    const Button& b = m_buttons[static_cast<std::size_t>(i)];
    // Skips an image that would reach past the strip: with images of 16 in a strip of 64, image 4
    // would end at 80.
    if ((b.style & TBBS_SEPARATOR) || b.image < 0 || (b.image + 1) * m_imageSize.cx > stripSize.cx) continue;
    CRect r;
    GetItemRect(i, &r);
    // A dark top and left edge with a white bottom and right edge makes the button look pressed
    // in.
    if (b.style & (TBBS_CHECKED | TBBS_INDETERMINATE)) dc.Draw3dRect(&r, GetSysColor(COLOR_BTNSHADOW), RGB(255, 255, 255));
    if (b.style & TBBS_DISABLED) continue;
    dc.BitBlt(r.left + (r.Width() - m_imageSize.cx) / 2, r.top + (r.Height() - m_imageSize.cy) / 2, m_imageSize.cx,
              m_imageSize.cy, &strip, b.image * m_imageSize.cx, 0, SRCCOPY);
  }
}

// ---- CControlBarInfo, CDockState ----

BOOL CControlBarInfo::SaveState(LPCTSTR section) const {
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return FALSE;
  // The later writes stand before "&& ok", so one failure does not keep the remaining values from
  // being written.
  bool ok = app->WriteProfileInt(section, "BarID", static_cast<int>(m_nBarID)) != FALSE;
  ok = app->WriteProfileInt(section, "Visible", m_bVisible ? 1 : 0) && ok;
  ok = app->WriteProfileInt(section, "Horz", m_bHorz ? 1 : 0) && ok;
  ok = app->WriteProfileInt(section, "Floating", m_bFloating ? 1 : 0) && ok;
  if (m_pointPos != CPoint(-1, -1)) {
    ok = app->WriteProfileInt(section, "XPos", m_pointPos.x) && ok;
    ok = app->WriteProfileInt(section, "YPos", m_pointPos.y) && ok;
  }
  ok = app->WriteProfileInt(section, "MRUWidth", static_cast<int>(m_nMRUWidth)) && ok;
  if (m_bDockBar) {
    ok = app->WriteProfileInt(section, "Bars", static_cast<int>(m_arrBarID.size())) && ok;
    for (std::size_t k = 0; k < m_arrBarID.size(); ++k)
      ok = app->WriteProfileInt(section, ("Bar#" + std::to_string(k)).c_str(), static_cast<int>(m_arrBarID[k])) && ok;
  }
  return ok ? TRUE : FALSE;
}

namespace {
// A count from the profile is believed only up to this: a damaged value
// does not make a huge state.
constexpr int kMostEntries = 1024;
}  // namespace

BOOL CControlBarInfo::LoadState(LPCTSTR section) {
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return FALSE;
  m_nBarID = app->GetProfileInt(section, "BarID", 0);
  // An id of 0 means that the section holds no bar; the caller then drops the record.
  if (m_nBarID == 0) return FALSE;
  m_bVisible = app->GetProfileInt(section, "Visible", 1) != 0;
  m_bHorz = app->GetProfileInt(section, "Horz", 1) != 0;
  m_bFloating = app->GetProfileInt(section, "Floating", 0) != 0;
  // A missing position reads back as (-1, -1), the mark for a bar that does not float.
  m_pointPos = CPoint(static_cast<int>(app->GetProfileInt(section, "XPos", -1)),
                      static_cast<int>(app->GetProfileInt(section, "YPos", -1)));
  m_nMRUWidth = app->GetProfileInt(section, "MRUWidth", 32767);
  // Not stored but worked out from the id, and it decides whether a list of bars is read.
  m_bDockBar = IsDockBarId(m_nBarID);
  m_arrBarID.clear();
  if (m_bDockBar) {
    // A stored 5000 is cut to 1024, and a negative count reads nothing.
    const int bars = std::clamp(static_cast<int>(app->GetProfileInt(section, "Bars", 0)), 0, kMostEntries);
    for (int k = 0; k < bars; ++k)
      m_arrBarID.push_back(app->GetProfileInt(section, ("Bar#" + std::to_string(k)).c_str(), 0));
  }
  return TRUE;
}

void CDockState::Clear() {
  // The state owns its records but not the bars that they point to.
  for (CControlBarInfo* info : m_arrBarInfo) delete info;
  m_arrBarInfo.clear();
}

namespace {
CString SummarySection(LPCTSTR name) { return CString(name) + "-Summary"; }
// For a profile name "Main" the sections are "Main-Bar0", "Main-Bar1" and so on, beside
// "Main-Summary".
CString BarSection(LPCTSTR name, int i) { return CString(name) + ("-Bar" + std::to_string(i)).c_str(); }
}  // namespace

void CDockState::LoadState(LPCTSTR profileName) {
  Clear();
  CWinApp* app = AfxGetApp();
  if (app == nullptr || profileName == nullptr) return;
  const int count = std::clamp(static_cast<int>(app->GetProfileInt(SummarySection(profileName), "Bars", 0)), 0,
                               kMostEntries);
  for (int i = 0; i < count; ++i) {
    auto* info = new CControlBarInfo;
    // A section without a bar id is left out, so the state may hold fewer records than the summary
    // counted.
    if (info->LoadState(BarSection(profileName, i)))
      m_arrBarInfo.push_back(info);
    else
      delete info;
  }
}

void CDockState::SaveState(LPCTSTR profileName) {
  CWinApp* app = AfxGetApp();
  if (app == nullptr || profileName == nullptr) return;
  const CString summary = SummarySection(profileName);
  const int old = std::clamp(static_cast<int>(app->GetProfileInt(summary, "Bars", 0)), 0, kMostEntries);
  // A null key removes the whole section. The old count must be read before the summary goes: when
  // 9 records shrink to 6, the last three sections would otherwise stay in the profile.
  for (int i = 0; i < old; ++i) app->WriteProfileString(BarSection(profileName, i), nullptr, nullptr);
  app->WriteProfileString(summary, nullptr, nullptr);
  for (std::size_t i = 0; i < m_arrBarInfo.size(); ++i)
    m_arrBarInfo[i]->SaveState(BarSection(profileName, static_cast<int>(i)));
  app->WriteProfileInt(summary, "Bars", static_cast<int>(m_arrBarInfo.size()));
  app->WriteProfileInt(summary, "ScreenCX", GetSystemMetrics(SM_CXSCREEN));
  app->WriteProfileInt(summary, "ScreenCY", GetSystemMetrics(SM_CYSCREEN));
}

// ---- CWnd::RepositionBars ----

void CWnd::RepositionBars(UINT first, UINT last, UINT idLeftOver, UINT flag, LPRECT rectParam, LPCRECT clientRect,
                          BOOL stretch) {
  CRect rest;
  if (clientRect != nullptr)
    rest = *clientRect;
  else
    GetClientRect(&rest);
  // A query computes the rest of the client area and moves nothing.
  const bool move = flag != reposQuery;
  for (CWnd* child : GetChildren()) {
    auto* bar = dynamic_cast<CControlBar*>(child);
    const UINT id = static_cast<UINT>(child->GetDlgCtrlID());
    // Hidden and floating bars take no room, and the window that gets the remainder is not laid
    // out as a bar.
    if (bar == nullptr || id < first || id > last || id == idLeftOver || !Shown(bar) || bar->IsFloating()) continue;
    const DWORD align = bar->GetBarStyle() & CBRS_ALIGN_ANY;
    const bool horz = HorizontalStyle(bar->GetBarStyle());
    const CSize size = bar->CalcFixedLayout(stretch, horz);
    CRect place;
    if (align & CBRS_ALIGN_BOTTOM) {
      place = CRect(rest.left, rest.bottom - size.cy, rest.left + size.cx, rest.bottom);
      // Each bar is placed in what the ones before it left, so the order of the children decides
      // who gets a corner: in 400 by 300, a top bar of 30 and then a left bar of 20 leave (20, 30)
      // to (400, 300).
      rest.bottom -= size.cy;
    } else if (align & CBRS_ALIGN_LEFT) {
      place = CRect(rest.left, rest.top, rest.left + size.cx, rest.top + size.cy);
      rest.left += size.cx;
    } else if (align & CBRS_ALIGN_RIGHT) {
      place = CRect(rest.right - size.cx, rest.top, rest.right, rest.top + size.cy);
      rest.right -= size.cx;
    } else if (align & CBRS_ALIGN_TOP) {
      place = CRect(rest.left, rest.top, rest.left + size.cx, rest.top + size.cy);
      rest.top += size.cy;
    } else {
      continue;  // a bar without alignment stays where it is
    }
    if (move) bar->MoveWindow(&place);
  }
  if (rectParam != nullptr) *rectParam = rest;
  if (move && idLeftOver != 0)
    if (CWnd* leftOver = GetDlgItem(static_cast<int>(idLeftOver)))
      leftOver->MoveWindow(rest.left, rest.top, std::max<int>(0, rest.Width()), std::max<int>(0, rest.Height()));
}

// ---- CFrameWnd's bars ----

void CFrameWnd::EnableDocking(DWORD dockStyle) {
  for (const Side& s : kSides) {
    // Sides that have their dock bar already are kept, so a later call can add sides.
    if ((dockStyle & s.align) == 0 || dynamic_cast<CDockBar*>(GetDlgItem(static_cast<int>(s.dockBarId))) != nullptr)
      continue;
    auto* dock = new CDockBar;
    if (!dock->Create(this, s.dockBarId)) {
      delete dock;
      continue;
    }
    // Set after Create has succeeded; in the failure branch above the object is deleted by hand.
    dock->m_autoDelete = true;
  }
  RecalcLayout();
}

void CFrameWnd::DockControlBar(CControlBar* bar, UINT dockBarId, const RECT* rect) {
  if (bar == nullptr) return;
  CDockBar* dock = nullptr;
  for (const Side& s : kSides) {
    // Without a named side the first one in kSides that the bar allows and that has a dock bar is
    // taken: a bar for left and bottom goes to the bottom.
    if ((bar->m_dwDockStyle & s.align) == 0 || (dockBarId != 0 && dockBarId != s.dockBarId)) continue;
    dock = dynamic_cast<CDockBar*>(GetDlgItem(static_cast<int>(s.dockBarId)));
    if (dock != nullptr) break;
  }
  // When no side fits, dock is null and the call changes nothing.
  DockControlBar(bar, dock, rect);
}

void CFrameWnd::DockControlBar(CControlBar* bar, CDockBar* dock, const RECT* rect) {
  if (bar == nullptr || dock == nullptr || dock->GetParent() != this) return;
  CRect clientRect;
  if (rect != nullptr) {
    clientRect = *rect;
    // Callers give the place in screen coordinates; the dock bar compares it with places in the
    // frame's client area.
    ScreenToClient(&clientRect);
  }
  // The side's alignment replaces the old one and the floating mark goes, before the layout
  // measures the bar in its new orientation.
  bar->m_dwStyle = (bar->m_dwStyle & ~(CBRS_ALIGN_ANY | CBRS_FLOATING)) | AlignOfDockBar(static_cast<UINT>(dock->GetDlgCtrlID()));
  bar->m_pDockSite = this;
  dock->DockControlBar(bar, rect != nullptr ? &clientRect : nullptr);
  RecalcLayout();
}

void CFrameWnd::FloatControlBar(CControlBar* bar, CPoint point, DWORD style) {
  if (bar == nullptr) return;
  if (bar->m_pDockBar != nullptr) bar->m_pDockBar->RemoveControlBar(bar);
  // The style is set before the bar is measured, since its alignment decides whether it is laid
  // out as a row or a column.
  bar->m_dwStyle = (bar->m_dwStyle & ~CBRS_ALIGN_ANY) | (style & CBRS_ALIGN_ANY) | CBRS_FLOATING;
  bar->m_pDockSite = this;
  bar->m_floatPoint = point;
  const CSize size = bar->CalcFixedLayout(FALSE, HorizontalStyle(bar->m_dwStyle));
  CPoint at = point;
  // The point is in screen coordinates, while a child window is placed in its parent's. The bar
  // remains a child, and m_floatPoint keeps the screen position for saving.
  if (bar->GetParent() != nullptr) bar->GetParent()->ScreenToClient(&at);
  bar->MoveWindow(at.x, at.y, size.cx, size.cy);
  RecalcLayout();
}

void CFrameWnd::ShowControlBar(CControlBar* bar, BOOL show, BOOL) {
  if (bar == nullptr) return;
  bar->ShowWindow(show ? SW_SHOWNA : SW_HIDE);
  // Hidden bars take no room, so the frame has to be laid out again both ways.
  RecalcLayout();
}

CControlBar* CFrameWnd::GetControlBar(UINT id) { return dynamic_cast<CControlBar*>(GetDlgItem(static_cast<int>(id))); }

std::vector<CControlBar*> CFrameWnd::GetControlBars() const {
  std::vector<CControlBar*> bars;
  for (CWnd* child : GetChildren())
    if (auto* bar = dynamic_cast<CControlBar*>(child)) bars.push_back(bar);
  return bars;
}

void CFrameWnd::GetDockState(CDockState& state) const {
  state.Clear();
  std::vector<CControlBar*> floating;
  for (CControlBar* bar : GetControlBars()) {
    if (auto* dock = dynamic_cast<CDockBar*>(bar)) {
      auto* info = new CControlBarInfo;
      dock->GetBarInfo(info);
      info->m_bHorz = dock->IsHorizontal();
      // Row ends are stored as id 0, so the list keeps the shape of m_arrBars: A, null, B becomes
      // the id of A, 0, the id of B.
      for (CControlBar* b : dock->m_arrBars) info->m_arrBarID.push_back(b != nullptr ? static_cast<UINT>(b->GetDlgCtrlID()) : 0);
      state.m_arrBarInfo.push_back(info);
      continue;
    }
    auto* info = new CControlBarInfo;
    bar->GetBarInfo(info);
    state.m_arrBarInfo.push_back(info);
    if (bar->IsFloating()) floating.push_back(bar);
  }
  // A floating bar's own dock bar: where it floats and what it holds.
  for (CControlBar* bar : floating) {
    // A floating bar thus has two records: its own, with visibility and position, and this one,
    // from which SetDockState floats it.
    auto* info = new CControlBarInfo;
    info->m_nBarID = AFX_IDW_DOCKBAR_FLOAT;
    info->m_bDockBar = TRUE;
    info->m_bFloating = TRUE;
    info->m_bVisible = Shown(bar);
    info->m_bHorz = HorizontalStyle(bar->GetBarStyle());
    info->m_pointPos = bar->m_floatPoint;
    info->m_arrBarID.push_back(static_cast<UINT>(bar->GetDlgCtrlID()));
    state.m_arrBarInfo.push_back(info);
  }
}

// Works in three passes: the rows of the docked sides, then the floating bars, then the visibility
// of single bars. The last relies on the first two having placed the bars.
void CFrameWnd::SetDockState(const CDockState& state) {
  auto barOf = [this](UINT id) -> CControlBar* {
    if (id == 0 || id > 0xFFFF || IsDockBarId(id)) return nullptr;  // row ends and places of hidden bars
    CControlBar* bar = GetControlBar(id);
    return dynamic_cast<CDockBar*>(bar) != nullptr ? nullptr : bar;
  };
  // The rows of each side, with bars the state does not know (new since it
  // was saved) kept in rows of their own after them.
  for (const CControlBarInfo* info : state.m_arrBarInfo) {
    if (!info->m_bDockBar || info->m_bFloating) continue;
    auto* dock = dynamic_cast<CDockBar*>(GetDlgItem(static_cast<int>(info->m_nBarID)));
    if (dock == nullptr) continue;
    std::vector<CControlBar*> rows;
    for (UINT id : info->m_arrBarID) {
      if (id == 0) {
        rows.push_back(nullptr);
        continue;
      }
      CControlBar* bar = barOf(id);
      // An unknown id or one that is listed twice is dropped, so a bar stands in the rows once.
      if (bar == nullptr || std::find(rows.begin(), rows.end(), bar) != rows.end()) continue;
      // Leaves another side's list at once; the list of this side is replaced as a whole below. A
      // bar listed on two sides ends up on the later one.
      if (bar->m_pDockBar != nullptr && bar->m_pDockBar != dock) bar->m_pDockBar->RemoveControlBar(bar);
      bar->m_dwStyle = (bar->m_dwStyle & ~(CBRS_ALIGN_ANY | CBRS_FLOATING)) |
                       AlignOfDockBar(static_cast<UINT>(dock->GetDlgCtrlID()));
      bar->m_pDockBar = dock;
      bar->m_pDockSite = this;
      rows.push_back(bar);
    }
    for (CControlBar* bar : dock->m_arrBars)
      if (bar != nullptr && std::find(rows.begin(), rows.end(), bar) == rows.end()) {
        rows.push_back(nullptr);
        rows.push_back(bar);
      }
    dock->m_arrBars = std::move(rows);
    // Dropped ids can leave empty rows behind, which are removed here.
    dock->Compact();
  }
  for (const CControlBarInfo* info : state.m_arrBarInfo) {
    if (!(info->m_bDockBar && info->m_bFloating)) continue;
    for (UINT id : info->m_arrBarID)
      if (CControlBar* bar = barOf(id))
        FloatControlBar(bar, info->m_pointPos, info->m_bHorz ? CBRS_ALIGN_TOP : CBRS_ALIGN_LEFT);
  }
  for (const CControlBarInfo* info : state.m_arrBarInfo) {
    if (info->m_bDockBar) continue;
    if (CControlBar* bar = barOf(info->m_nBarID)) {
      // SetBarInfo takes a record that is not const, while the state must stay unchanged.
      CControlBarInfo copy = *info;
      bar->SetBarInfo(&copy, this);
    }
  }
  RecalcLayout();
}

void CFrameWnd::LoadBarState(LPCTSTR profileName) {
  CDockState state;
  // With nothing saved under the name the state is empty, and the present arrangement stays as it
  // is.
  state.LoadState(profileName);
  SetDockState(state);
}

void CFrameWnd::SaveBarState(LPCTSTR profileName) const {
  CDockState state;
  GetDockState(state);
  state.SaveState(profileName);
}

// Top and bottom go first and span the full width; left and right share the height between them.
// In 800 by 600, a status bar of 20, a top side of 30 and a left side of 40 leave the pane (40,
// 30) to (800, 580).
void CFrameWnd::RecalcLayout(BOOL) {
  if (GetSafeHwnd() == nullptr) return;
  CRect client;
  GetClientRect(&client);
  for (CWnd* child : GetChildren())
    if (auto* status = dynamic_cast<CStatusBar*>(child); status != nullptr && Shown(status)) {
      const int h = status->GetRectInParent().Height();
      status->MoveWindow(client.left, client.bottom - h, client.Width(), h);
      client.bottom -= h;
    }
  auto dockBar = [this](UINT id) { return dynamic_cast<CDockBar*>(GetDlgItem(static_cast<int>(id))); };
  if (CDockBar* top = dockBar(AFX_IDW_DOCKBAR_TOP)) client.top += top->Layout(CRect(client.left, client.top, client.right, client.bottom));
  if (CDockBar* bottom = dockBar(AFX_IDW_DOCKBAR_BOTTOM)) {
    // Measured first, because the band's upper edge depends on the thickness; the top side can use
    // what Layout returns. The right side is handled the same way.
    const int t = bottom->CalcFixedLayout(FALSE, TRUE).cy;
    bottom->Layout(CRect(client.left, client.bottom - t, client.right, client.bottom));
    client.bottom -= t;
  }
  if (CDockBar* left = dockBar(AFX_IDW_DOCKBAR_LEFT)) client.left += left->Layout(CRect(client.left, client.top, client.right, client.bottom));
  if (CDockBar* right = dockBar(AFX_IDW_DOCKBAR_RIGHT)) {
    const int t = right->CalcFixedLayout(FALSE, FALSE).cx;
    right->Layout(CRect(client.right - t, client.top, client.right, client.bottom));
    client.right -= t;
  }
  // When the bars need more room than the client area has, the pane gets a size of 0 instead of a
  // negative one.
  if (CWnd* pane = GetDlgItem(static_cast<int>(AFX_IDW_PANE_FIRST)))
    pane->MoveWindow(client.left, client.top, std::max<int>(0, client.Width()), std::max<int>(0, client.Height()));
}
