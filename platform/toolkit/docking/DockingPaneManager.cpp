/*
 * Keeps panes docked round a site window: it groups, docks, floats, collapses and closes them, and
 * stores their arrangement as XML. The manager owns panes and containers; a container lists its
 * panes by plain pointer and a pane points back to its container, so both links must change
 * together. Mouse input in a container becomes manager calls, which change state and then run
 * RecalcFrameLayout; that sends the site WM_SIZE, and the hook on the site runs Layout. Layout
 * places containers in list order, the first one outermost. InstallDockingPanes has to come first,
 * since panes cannot be created without a site.
 */
#include "platform/toolkit/docking/DockingPaneManager.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

#include "platform/toolkit/ToolkitMetrics.h"
#include "platform/toolkit/docking/LayoutLog.h"
#include "platform/toolkit/docking/SiteHook.h"
#include "platform/win/Resources.h"
#include "platform/window/CDC.h"
#include "platform/window/CWinApp.h"
#include "platform/window/GdiObjects.h"

namespace {

// These names are written into stored layouts and read back by SideFromName, so changing one makes
// layouts saved earlier unreadable.
const char* SideName(XTPDockingPaneDirection side) {
  switch (side) {
    case xtpPaneDockLeft: return "left";
    case xtpPaneDockRight: return "right";
    case xtpPaneDockTop: return "top";
    case xtpPaneDockBottom: return "bottom";
  }
  return "left";
}

// Searches through SideName, so writing and reading share one table. On an unknown name, side is
// left as it was.
bool SideFromName(const std::string& name, XTPDockingPaneDirection& side) {
  for (XTPDockingPaneDirection s : {xtpPaneDockLeft, xtpPaneDockRight, xtpPaneDockTop, xtpPaneDockBottom})
    if (name == SideName(s)) {
      side = s;
      return true;
    }
  return false;
}

// For these two sides a container's size is a height; for left and right it is a width.
bool Horizontal(XTPDockingPaneDirection side) { return side == xtpPaneDockTop || side == xtpPaneDockBottom; }

// Strict decimal integers within [low, high].
bool ReadInt(const xmlNode* node, const char* name, long low, long high, long& out, bool required = true) {
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  // A missing optional attribute counts as success and leaves out at the caller's default.
  if (value == nullptr) return !required;
  const char* text = reinterpret_cast<const char*>(value);
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(text, &end, 10);
  // strtol alone is too lenient: it skips leading blanks, stops at the first odd character and
  // reports overflow only through errno. With these tests "12" passes, while "", " 12" and "12px"
  // fail.
  const bool ok = *text != '\0' && end != nullptr && *end == '\0' && errno == 0 && v >= low && v <= high &&
                  !std::isspace(static_cast<unsigned char>(*text));
  // text and end point into value, so it is freed only after the tests above.
  xmlFree(value);
  if (ok) out = v;
  return ok;
}

// A missing attribute and an empty one both give an empty string, which SideFromName refuses.
std::string ReadText(const xmlNode* node, const char* name) {
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  if (value == nullptr) return std::string();
  std::string text(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return text;
}

bool IsNamed(const xmlNode* node, const char* name) {
  return node->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// Only elements count; comments may be there; anything else is damage.
bool OnlyElementsIn(const xmlNode* parent) {
  for (const xmlNode* n = parent->children; n != nullptr; n = n->next)
    if (n->type != XML_ELEMENT_NODE && n->type != XML_COMMENT_NODE) {
      // Indentation and line breaks between elements arrive as blank text nodes and are let
      // through.
      if (n->type == XML_TEXT_NODE && xmlIsBlankNode(const_cast<xmlNode*>(n))) continue;
      return false;
    }
  return true;
}

// One mebibyte. The limit also keeps the length within int, which xmlReadMemory takes.
constexpr std::size_t kMaxLayoutBytes = 1 << 20;
// Bounds sizes and coordinates alike, so that sums such as x + cx stay at 20000 or less and cannot
// overflow an int.
constexpr long kMaxExtent = 10000;

}  // namespace

// ---- CXTPDockingPane ----

void CXTPDockingPane::SetTitle(LPCTSTR title) {
  m_title = title != nullptr ? title : "";
  if (m_container != nullptr) m_container->Invalidate();
}

void CXTPDockingPane::SetTabCaption(LPCTSTR caption) {
  m_tabCaption = caption != nullptr ? caption : "";
  if (m_container != nullptr) m_container->Invalidate();
}

// The options decide whether there is a caption, and so how much room the content gets; the
// content is therefore arranged again before the repaint.
void CXTPDockingPane::SetOptions(DWORD options) {
  m_options = options;
  if (m_container != nullptr) {
    m_container->Arrange();
    m_container->Invalidate();
  }
}

// The pane keeps the child's handle and does not own the window: a child that is replaced is
// hidden, not destroyed. Without a container window only the handle is stored, and a later Arrange
// takes the child in when the pane is shown.
void CXTPDockingPane::Attach(CWnd* child) {
  if (CWnd* old = GetChild(); old != nullptr && old != child) old->ShowWindow(SW_HIDE);
  m_child = child != nullptr ? child->GetSafeHwnd() : nullptr;
  if (child != nullptr && m_container != nullptr && m_container->GetSafeHwnd() != nullptr) {
    // The child style has to be set before the window gets its new parent, as SetParent does not
    // change it.
    child->ModifyStyle(0, WS_CHILD);
    m_container->TakeContent(child);
    m_container->Arrange();
  }
}

// The window comes back hidden, and its parent is not changed here; giving it a new place is up to
// the caller.
CWnd* CXTPDockingPane::Detach() {
  CWnd* child = GetChild();
  m_child = nullptr;
  if (child != nullptr) child->ShowWindow(SW_HIDE);
  return child;
}

CWnd* CXTPDockingPane::GetChild() const { return m_child != nullptr ? CWnd::FromHandle(m_child) : nullptr; }

BOOL CXTPDockingPane::IsSelected() const { return m_container != nullptr && m_container->m_selected == this; }

// Focus on a control inside the pane's window counts as well as focus on the window itself.
BOOL CXTPDockingPane::IsFocus() const {
  CWnd* child = GetChild();
  CWnd* focus = CWnd::GetFocus();
  return child != nullptr && focus != nullptr && (focus == child || child->IsChild(focus));
}

// Does not unfold a collapsed container: the hidden marks stay, so OvClickTab sends hidden panes
// through ShowPane instead.
void CXTPDockingPane::Select() {
  if (m_container == nullptr || m_closed) return;
  m_container->m_selected = this;
  if (m_manager != nullptr) m_manager->Activate(this);
  m_container->Arrange();
  m_container->Invalidate();
  // Sent last, when the pane is already selected, so that a window attached by the handler is put
  // in place by Attach's own Arrange.
  if (!IsValid() && m_manager != nullptr) m_manager->Notify(XTP_DPN_SHOWWINDOW, reinterpret_cast<LPARAM>(this));
}

void CXTPDockingPane::Close() {
  if (m_manager != nullptr) m_manager->ClosePane(m_id);
}

void CXTPDockingPane::Hide() {
  if (m_manager != nullptr) m_manager->HidePane(m_id);
}

// ---- CXTPDockingPaneTabbedContainer ----

std::vector<CXTPDockingPane*> CXTPDockingPaneTabbedContainer::GetOpenPanes() const {
  std::vector<CXTPDockingPane*> open;
  for (CXTPDockingPane* p : m_panes)
    if (!p->m_closed) open.push_back(p);
  return open;
}

bool CXTPDockingPaneTabbedContainer::IsCollapsed() const {
  const auto open = GetOpenPanes();
  // all_of is true for an empty list, so without the first test a container whose panes are all
  // closed would count as collapsed.
  return !open.empty() && std::all_of(open.begin(), open.end(), [](const CXTPDockingPane* p) { return p->m_hidden; });
}

// The client area without the splitter strip. Caption, tabs and content are all laid out inside
// it, so none of them overlaps the strip that starts a resize.
CRect CXTPDockingPaneTabbedContainer::InnerRect() const {
  CRect client;
  GetClientRect(&client);
  const CRect splitter = GetSplitterRect();
  if (splitter.IsRectEmpty()) return client;
  switch (m_side) {
    case xtpPaneDockLeft: client.right = splitter.left; break;
    case xtpPaneDockRight: client.left = splitter.right; break;
    case xtpPaneDockTop: client.bottom = splitter.top; break;
    case xtpPaneDockBottom: client.top = splitter.bottom; break;
  }
  return client;
}

CRect CXTPDockingPaneTabbedContainer::GetSplitterRect() const {
  // A floating or collapsed container cannot be resized by a splitter; the empty rectangle tells
  // InnerRect, hit testing and drawing that there is none.
  if (m_floating || IsCollapsed()) return CRect();
  CRect client;
  GetClientRect(&client);
  // Along the edge that faces the workspace.
  switch (m_side) {
    case xtpPaneDockLeft: return CRect(client.right - kSplitterSize, client.top, client.right, client.bottom);
    case xtpPaneDockRight: return CRect(client.left, client.top, client.left + kSplitterSize, client.bottom);
    case xtpPaneDockTop: return CRect(client.left, client.bottom - kSplitterSize, client.right, client.bottom);
    case xtpPaneDockBottom: return CRect(client.left, client.top, client.right, client.top + kSplitterSize);
  }
  return CRect();
}

// An empty result means "no caption" to the other methods: the buttons vanish with it and the
// content moves up. A result that is not empty implies a selected pane, which the button methods
// rely on when they read m_selected after testing the caption.
CRect CXTPDockingPaneTabbedContainer::GetCaptionRect() const {
  if (IsCollapsed() || m_selected == nullptr || (m_selected->m_options & xtpPaneNoCaption) != 0) return CRect();
  const CRect inner = InnerRect();
  return CRect(inner.left, inner.top, inner.right, inner.top + kCaptionHeight);
}

// The buttons are placed from the right edge inwards: close, then auto-hide, then menu. Each one
// takes the place of a neighbour that is absent, so no gap is left.
CRect CXTPDockingPaneTabbedContainer::GetCloseButtonRect() const {
  const CRect caption = GetCaptionRect();
  if (caption.IsRectEmpty() || (m_selected->m_options & xtpPaneNoCloseable) != 0) return CRect();
  const int top = caption.top + (kCaptionHeight - kButtonSize) / 2;
  return CRect(caption.right - 2 - kButtonSize, top, caption.right - 2, top + kButtonSize);
}

CRect CXTPDockingPaneTabbedContainer::GetAutoHideButtonRect() const {
  const CRect caption = GetCaptionRect();
  // A floating frame has nowhere to collapse to.
  if (caption.IsRectEmpty() || m_floating || (m_selected->m_options & xtpPaneNoHideable) != 0) return CRect();
  const CRect close = GetCloseButtonRect();
  const int right = close.IsRectEmpty() ? caption.right - 2 : close.left - 2;
  const int top = caption.top + (kCaptionHeight - kButtonSize) / 2;
  return CRect(right - kButtonSize, top, right, top + kButtonSize);
}

CRect CXTPDockingPaneTabbedContainer::GetMenuButtonRect() const {
  const CRect caption = GetCaptionRect();
  if (caption.IsRectEmpty() || (m_selected->m_options & xtpPaneHasMenuButton) == 0) return CRect();
  const CRect pin = GetAutoHideButtonRect(), close = GetCloseButtonRect();
  // Starts from the leftmost button present: the pin if there is one, else the close button, else
  // the caption's edge.
  const int right = !pin.IsRectEmpty() ? pin.left - 2 : !close.IsRectEmpty() ? close.left - 2 : caption.right - 2;
  const int top = caption.top + (kCaptionHeight - kButtonSize) / 2;
  return CRect(right - kButtonSize, top, right, top + kButtonSize);
}

CRect CXTPDockingPaneTabbedContainer::GetContentRect() const {
  if (IsCollapsed()) return CRect();
  CRect client = InnerRect();
  client.top = GetCaptionRect().IsRectEmpty() ? client.top : client.top + kCaptionHeight;
  // The tab row exists only with two or more open panes; GetTabRect and DrawDefault use the same
  // condition and must stay in step with it.
  if (GetOpenPanes().size() > 1) client.bottom -= kTabHeight;
  // In a container lower than its caption and tab row the height becomes zero, not negative.
  if (client.bottom < client.top) client.bottom = client.top;
  return client;
}

// Drawing and hit testing both use this, so a click lands on the tab that was painted. A tab is
// its caption's width plus 16, and its start is the sum of those before it: with captions 40 and
// 30 wide, the second tab starts 58 from the edge (2 + 56) and is 46 wide.
CRect CXTPDockingPaneTabbedContainer::GetTabRect(int openIndex) const {
  const auto open = GetOpenPanes();
  if (openIndex < 0 || openIndex >= static_cast<int>(open.size())) return CRect();
  CRect client = InnerRect();
  toolkit::TextMeasure measure;
  if (IsCollapsed()) {
    // The collapsed strip lists the panes along the edge.
    int at = client.top + 2;
    for (int i = 0; i < openIndex; ++i) at += measure.Line(open[static_cast<std::size_t>(i)]->GetTabCaption(), toolkit::FontRole::Body).cx + 16;
    const int w = measure.Line(open[static_cast<std::size_t>(openIndex)]->GetTabCaption(), toolkit::FontRole::Body).cx + 16;
    // at was counted down from client.top; taking that off and adding client.left turns the same
    // distance into a horizontal one.
    if (Horizontal(m_side)) return CRect(client.left + at - client.top, client.top, client.left + at - client.top + w, client.bottom);
    return CRect(client.left, at, client.right, at + w);
  }
  if (open.size() < 2) return CRect();
  int x = client.left + 2;
  for (int i = 0; i < openIndex; ++i) x += measure.Line(open[static_cast<std::size_t>(i)]->GetTabCaption(), toolkit::FontRole::Body).cx + 16;
  const int w = measure.Line(open[static_cast<std::size_t>(openIndex)]->GetTabCaption(), toolkit::FontRole::Body).cx + 16;
  return CRect(x, client.bottom - kTabHeight, x + w, client.bottom);
}

void CXTPDockingPaneTabbedContainer::TakeContent(CWnd* child) {
  // Arrange calls this at each layout, so a child that is already inside must not be given its
  // parent again or trigger another peer notice.
  if (child == nullptr || child->GetParent() == this) return;
  child->SetParent(this);
  // The content's own peer hears of its later moves and shows, but not of
  // its new parent: the container's peer moves the content's widget into
  // the container's. An invalidation would not do: one that comes while
  // the last still waits for its paint reaches no peer, and the layout
  // does not invalidate a container that did not move.
  NotifyPeer(ui::Change::Items);
}

// Shows at most one child, that of the selected pane, and hides the others. Panes without a child
// are passed over, so this may run before the site has supplied content.
void CXTPDockingPaneTabbedContainer::Arrange() {
  const CRect content = GetContentRect();
  for (CXTPDockingPane* p : m_panes) {
    CWnd* child = p->GetChild();
    if (child == nullptr) continue;
    const bool shown = p == m_selected && !p->m_closed && !p->m_hidden;
    if (shown) {
      // The parent comes first, because MoveWindow takes coordinates relative to the parent.
      TakeContent(child);
      child->MoveWindow(content.left, content.top, content.Width(), content.Height());
      child->ShowWindow(SW_SHOW);
    } else {
      child->ShowWindow(SW_HIDE);
    }
  }
}

LRESULT CXTPDockingPaneTabbedContainer::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // While the mouse is captured it can be left of or above the window. The cast to short keeps
  // such coordinates negative: 0xFFFB is read as -5, not 65531.
  const CPoint point(static_cast<short>(LOWORD(static_cast<DWORD_PTR>(lParam))),
                     static_cast<short>(HIWORD(static_cast<DWORD_PTR>(lParam))));
  if (m_manager != nullptr) {
    switch (message) {
      case WM_LBUTTONDOWN: OnMouseDown(point); return 0;
      case WM_MOUSEMOVE: OnMouseMove(point); return 0;
      case WM_LBUTTONUP: OnMouseUp(point); return 0;
      // Losing the capture drops the drag. A caption drag then has no effect, while splitter moves
      // made so far stay, as they were applied one by one.
      case WM_CAPTURECHANGED: m_drag = Drag(); return 0;
      case WM_KEYDOWN:
        if (wParam == VK_ESCAPE && m_drag.active) {
          // Escape ends a drag where it began.
          m_drag = Drag();
          if (CWnd::GetCapture() == this) CWnd::ReleaseCapture();
          return 0;
        }
        break;
      default: break;
    }
  }
  return CWnd::DefWindowProc(message, wParam, lParam);
}

void CXTPDockingPaneTabbedContainer::OnMouseDown(CPoint point) {
  // The buttons are tested before the caption they lie in; otherwise a press on one would start a
  // drag.
  if (m_selected != nullptr && GetMenuButtonRect().PtInRect(point)) {
    m_manager->OvPressMenuButton(m_selected->m_id);
    // Returns at once, here and in the cases below: the call runs handlers of the site, which may
    // rearrange panes and drop this container.
    return;
  }
  if (m_selected != nullptr && GetCloseButtonRect().PtInRect(point)) {
    m_manager->OvPressCloseButton(m_selected->m_id);
    return;
  }
  if (m_selected != nullptr && GetAutoHideButtonRect().PtInRect(point)) {
    m_manager->HidePane(m_selected->m_id);
    return;
  }
  const auto open = GetOpenPanes();
  for (int i = 0; i < static_cast<int>(open.size()); ++i)
    if (GetTabRect(i).PtInRect(point)) {
      m_manager->OvClickTab(open[static_cast<std::size_t>(i)]->m_id);
      return;
    }
  if (m_selected != nullptr) m_manager->Activate(m_selected);
  const bool splitter = GetSplitterRect().PtInRect(point) != FALSE;
  // A pane marked as not floatable cannot be dragged by its caption at all, neither to float nor
  // to dock at another side.
  const bool caption = GetCaptionRect().PtInRect(point) != FALSE && m_selected != nullptr &&
                       (m_selected->m_options & xtpPaneNoFloatable) == 0;
  if (!splitter && !caption) return;
  m_drag = Drag();
  m_drag.active = true;
  m_drag.splitter = splitter;
  m_drag.start = point;
  // Kept in screen coordinates, because the container itself may move or change size during the
  // drag and client coordinates would shift with it.
  ClientToScreen(&m_drag.start);
  m_drag.startSize = m_size;
  // In the site's coordinates, as FloatPane expects them.
  m_drag.startRect = GetRectInParent();
  m_drag.target = m_drag.startRect;
  SetCapture();
}

void CXTPDockingPaneTabbedContainer::OnMouseMove(CPoint point) {
  if (!m_drag.active) {
    if (GetSplitterRect().PtInRect(point)) SetCursor(LoadStandardCursor(Horizontal(m_side) ? IDC_SIZENS : IDC_SIZEWE));
    return;
  }
  CPoint screen = point;
  ClientToScreen(&screen);
  // Measured from the start of the drag and not from the last move, so merged or skipped moves do
  // not change the result.
  const CPoint delta = screen - m_drag.start;
  if (m_drag.splitter) {
    // The splitter follows the mouse: the container grows by the distance
    // its inner edge was dragged towards the workspace.
    int grow = 0;
    switch (m_side) {
      case xtpPaneDockLeft: grow = delta.x; break;
      case xtpPaneDockRight: grow = -delta.x; break;
      case xtpPaneDockTop: grow = delta.y; break;
      case xtpPaneDockBottom: grow = -delta.y; break;
    }
    m_drag.moved = true;
    // Takes effect during the drag, and SetDockSize limits the value. From a start size of 200,
    // moving the mouse 30 to the right makes a left container 230 and a right one 170.
    if (m_selected != nullptr) m_manager->SetDockSize(m_selected->m_id, m_drag.startSize + grow);
    return;
  }
  // Small movements of a click do not start a drag. Once moved is set the threshold no longer
  // applies, so the frame can be brought back close to where it began.
  if (!m_drag.moved && std::abs(delta.x) <= kDragThreshold && std::abs(delta.y) <= kDragThreshold) return;
  m_drag.moved = true;
  TrackDrag(screen);
}

void CXTPDockingPaneTabbedContainer::OnMouseUp(CPoint point) {
  if (!m_drag.active) return;
  // The release ends the drag where it is, whatever moves came before (a
  // busy loop may have merged them).
  OnMouseMove(point);
  // Copied before the capture is released, since the release brings WM_CAPTURECHANGED, whose
  // handler clears m_drag.
  const Drag drag = m_drag;
  m_drag = Drag();
  if (CWnd::GetCapture() == this) CWnd::ReleaseCapture();
  // A splitter drag has already done its work move by move, and a caption press without movement
  // was only a click.
  if (drag.splitter || !drag.moved || m_selected == nullptr) return;
  const UINT id = m_selected->m_id;
  // -1 means that no edge was near; otherwise the value is the side chosen by TrackDrag.
  if (drag.dockSide >= 0)
    m_manager->DockPane(id, static_cast<XTPDockingPaneDirection>(drag.dockSide));
  else
    m_manager->FloatPane(id, drag.target);
}

void CXTPDockingPaneTabbedContainer::TrackDrag(CPoint screen) {
  CWnd* site = m_manager->GetSite();
  if (site == nullptr) return;
  const CPoint delta = screen - m_drag.start;
  // startRect is in the site's coordinates and delta was measured on the screen; as only a
  // distance is added, the two can be combined.
  CRect target = m_drag.startRect;
  if (!m_floating) {
    // Leaving its edge, a docked container takes a frame of its docked
    // thickness and no more than kFloatExtent along the edge.
    const int along = std::min(Horizontal(m_side) ? target.Width() : target.Height(), kFloatExtent);
    if (Horizontal(m_side))
      target.right = target.left + along;
    else
      target.bottom = target.top + along;
  }
  target.OffsetRect(delta);
  m_drag.target = target;
  // Near one of the free edges of the site (what its bars leave), the
  // container docks there.
  CRect free = toolkit::SiteFreeRect(*site);
  // Converted to screen coordinates to be compared with the mouse position.
  site->ClientToScreen(&free);
  CRect near = free;
  // Points up to one margin outside the edge still dock; further out the container floats.
  near.InflateRect(CXTPDockingPaneManager::kDockMargin, CXTPDockingPaneManager::kDockMargin);
  m_drag.dockSide = -1;
  if (!near.PtInRect(screen)) return;
  const int margin = CXTPDockingPaneManager::kDockMargin;
  // The order settles the corners: left and right are tried before top and bottom, so near the top
  // right corner the container docks at the right.
  if (screen.x >= free.right - margin)
    m_drag.dockSide = xtpPaneDockRight;
  else if (screen.x < free.left + margin)
    m_drag.dockSide = xtpPaneDockLeft;
  else if (screen.y < free.top + margin)
    m_drag.dockSide = xtpPaneDockTop;
  else if (screen.y >= free.bottom - margin)
    m_drag.dockSide = xtpPaneDockBottom;
}

void CXTPDockingPaneTabbedContainer::DrawDefault(CDC& dc) {
  CRect whole;
  GetClientRect(&whole);
  // One flat look headless: grey frame, blue caption, white selected tab;
  // the splitter a darker strip along the inner edge.
  dc.FillSolidRect(&whole, RGB(240, 240, 240));
  if (const CRect splitter = GetSplitterRect(); !splitter.IsRectEmpty()) dc.FillSolidRect(&splitter, RGB(214, 219, 233));
  CRect client = InnerRect();
  dc.Draw3dRect(&client, RGB(160, 160, 160), RGB(160, 160, 160));
  toolkit::FontSet fonts;
  CFont* old = dc.SelectObject(&fonts.Font(toolkit::FontRole::Body));
  dc.SetBkMode(TRANSPARENT);
  const auto open = GetOpenPanes();
  // The collapsed strip shows nothing but its tabs. This early return has to put the old font back
  // just as the normal end does.
  if (IsCollapsed()) {
    dc.SetTextColor(RGB(0, 0, 0));
    for (int i = 0; i < static_cast<int>(open.size()); ++i) {
      CRect tab = GetTabRect(i);
      dc.Draw3dRect(&tab, RGB(160, 160, 160), RGB(160, 160, 160));
      dc.DrawText(open[static_cast<std::size_t>(i)]->GetTabCaption(), &tab,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    dc.SelectObject(old);
    return;
  }
  const CRect caption = GetCaptionRect();
  if (!caption.IsRectEmpty() && m_selected != nullptr) {
    dc.FillSolidRect(&caption, RGB(77, 96, 130));
    dc.SetTextColor(RGB(255, 255, 255));
    CRect text = caption;
    text.left += 4;
    const CRect menu = GetMenuButtonRect(), close = GetCloseButtonRect(), pin = GetAutoHideButtonRect();
    // The title ends before the leftmost button present, found in the order menu, pin, close.
    text.right = !menu.IsRectEmpty()  ? menu.left - 2
                 : !pin.IsRectEmpty() ? pin.left - 2
                 : !close.IsRectEmpty() ? close.left - 2
                                        : caption.right - 2;
    dc.DrawText(m_selected->GetTitle(), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    CPen* oldPen = dc.SelectObject(&pen);
    if (!close.IsRectEmpty()) {
      dc.MoveTo(close.left + 4, close.top + 4);
      dc.LineTo(close.right - 4, close.bottom - 4);
      // LineTo leaves out its end point, hence the uneven offsets: for a button from 0 to 14 the
      // first stroke covers x from 4 to 9 and this one from 9 back to 4.
      dc.MoveTo(close.right - 5, close.top + 4);
      dc.LineTo(close.left + 3, close.bottom - 4);
    }
    if (!pin.IsRectEmpty()) {
      // A pin seen from the side: its head, its needle.
      dc.Rectangle(pin.left + 5, pin.top + 3, pin.right - 5, pin.top + 9);
      dc.MoveTo(pin.left + 3, pin.top + 9);
      dc.LineTo(pin.right - 3, pin.top + 9);
      dc.MoveTo(pin.left + kButtonSize / 2, pin.top + 9);
      dc.LineTo(pin.left + kButtonSize / 2, pin.bottom - 2);
    }
    if (!menu.IsRectEmpty()) {
      // A small downward triangle.
      for (int row = 0; row < 4; ++row) {
        // Each row starts one pixel further in and ends one pixel earlier, so the four lines
        // narrow to a point.
        dc.MoveTo(menu.left + 4 + row, menu.top + 6 + row);
        dc.LineTo(menu.right - 4 - row, menu.top + 6 + row);
      }
    }
    // pen is local to this block, so it must be out of the device context before it is destroyed.
    // The same goes for the font taken from fonts.
    dc.SelectObject(oldPen);
  }
  if (open.size() > 1) {
    dc.SetTextColor(RGB(0, 0, 0));
    for (int i = 0; i < static_cast<int>(open.size()); ++i) {
      CRect tab = GetTabRect(i);
      if (open[static_cast<std::size_t>(i)] == m_selected) dc.FillSolidRect(&tab, RGB(255, 255, 255));
      dc.Draw3dRect(&tab, RGB(160, 160, 160), RGB(160, 160, 160));
      dc.DrawText(open[static_cast<std::size_t>(i)]->GetTabCaption(), &tab,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
  }
  dc.SelectObject(old);
}

// ---- CXTPDockingPaneLayout ----

CXTPDockingPaneLayout::CXTPDockingPaneLayout(CXTPDockingPaneManager* manager) : m_manager(manager) {}

// Only fills this object; SetLayout applies it to the panes. A missing entry returns FALSE
// silently, as nothing was saved, while a damaged one is also logged. In both cases the places
// held before are kept.
BOOL CXTPDockingPaneLayout::Load(LPCTSTR section) {
  CWinApp* app = AfxGetApp();
  if (app == nullptr || section == nullptr) return FALSE;
  const CString stored = app->GetProfileString(section, kEntry, "");
  if (stored.IsEmpty()) return FALSE;
  std::string reason;
  if (!FromXml(stored.str(), reason)) {
    toolkit::LogLayoutProblem(std::string("The docking layout stored under \"") + section + "\" is ignored (" + reason +
                              "); the panes keep their default places.");
    return FALSE;
  }
  return TRUE;
}

// Writes the places this object holds, so GetLayout must have filled it first for the current
// arrangement to be stored.
void CXTPDockingPaneLayout::Save(LPCTSTR section) const {
  CWinApp* app = AfxGetApp();
  if (app == nullptr || section == nullptr) return;
  app->WriteProfileString(section, kEntry, ToXml().c_str());
}

// Writes only numbers and the fixed side names, so nothing needs escaping. FromXml is its
// counterpart: an attribute added here has to be read there, and the ranges checked there must
// cover what is written here.
std::string CXTPDockingPaneLayout::ToXml() const {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DockingPaneLayout version=\"" +
                    std::to_string(kVersion) + "\">\n";
  for (const ContainerPlace& c : m_containers) {
    xml += "  <Container side=\"" + std::string(SideName(c.side)) + "\" size=\"" + std::to_string(c.size) +
           "\" selected=\"" + std::to_string(c.selected) + "\"";
    // The rectangle is written for floating containers only; without the mark FromXml takes the
    // container as docked and does not look for a place.
    if (c.floating)
      xml += " floating=\"1\" x=\"" + std::to_string(c.floatRect.left) + "\" y=\"" + std::to_string(c.floatRect.top) +
             "\" cx=\"" + std::to_string(c.floatRect.Width()) + "\" cy=\"" + std::to_string(c.floatRect.Height()) + "\"";
    xml += ">\n";
    for (const PanePlace& p : c.panes)
      xml += "    <Pane id=\"" + std::to_string(p.id) + "\" closed=\"" + (p.closed ? "1" : "0") + "\" hidden=\"" +
             (p.hidden ? "1" : "0") + "\" cx=\"" + std::to_string(p.size.cx) + "\" cy=\"" + std::to_string(p.size.cy) +
             "\"/>\n";
    xml += "  </Container>\n";
  }
  xml += "</DockingPaneLayout>\n";
  return xml;
}

// Reads into a local list and replaces m_containers only at the end, so a failure halfway leaves
// the object as it was. On failure reason holds a clause that fits the brackets of Load's message.
bool CXTPDockingPaneLayout::FromXml(const std::string& xml, std::string& reason) {
  if (xml.size() > kMaxLayoutBytes) {
    reason = "it is larger than a layout can be";
    return false;
  }
  // No network, no document type, no entity expansion: a layout is a few
  // elements with numbers.
  xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "layout.xml", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (doc == nullptr) {
    reason = "it does not parse";
    return false;
  }
  // Frees the document on each of the many returns below.
  struct Free {
    xmlDocPtr d;
    ~Free() { xmlFreeDoc(d); }
  } freeDoc{doc};
  if (doc->intSubset != nullptr || doc->extSubset != nullptr) {
    reason = "it has a document type";
    return false;
  }
  const xmlNode* root = xmlDocGetRootElement(doc);
  if (root == nullptr || !IsNamed(root, "DockingPaneLayout")) {
    reason = "its root is not DockingPaneLayout";
    return false;
  }
  long version = 0;
  // Only the exact version is accepted; layouts of another version are refused, not converted.
  if (!ReadInt(root, "version", 0, LONG_MAX, version) || version != kVersion) {
    reason = "it is not of version " + std::to_string(kVersion);
    return false;
  }
  if (!OnlyElementsIn(root)) {
    reason = "it holds text outside its elements";
    return false;
  }
  std::vector<ContainerPlace> containers;
  // Shared by all containers, so a pane can be named only once in the whole layout and not just
  // once per container.
  std::set<UINT> seen;
  for (const xmlNode* c = root->children; c != nullptr; c = c->next) {
    // OnlyElementsIn has already refused text that is not blank, so what is skipped here is
    // spacing and comments.
    if (c->type == XML_COMMENT_NODE || (c->type == XML_TEXT_NODE)) continue;
    if (!IsNamed(c, "Container")) {
      reason = "it holds an element other than Container";
      return false;
    }
    ContainerPlace place;
    long size = 0, selected = 0;
    // The selection is optional, and 0 stands for none, which is what GetLayout writes for a
    // container without a selected pane.
    if (!SideFromName(ReadText(c, "side"), place.side) || !ReadInt(c, "size", 1, kMaxExtent, size) ||
        !ReadInt(c, "selected", 0, UINT_MAX, selected, false) || !OnlyElementsIn(c)) {
      reason = "a container's side, size or selection is wrong";
      return false;
    }
    place.size = static_cast<int>(size);
    place.selected = static_cast<UINT>(selected);
    long floating = 0;
    if (!ReadInt(c, "floating", 0, 1, floating, false)) {
      reason = "a container's floating mark is wrong";
      return false;
    }
    if (floating != 0) {
      long x = 0, y = 0, cx = 0, cy = 0;
      if (!ReadInt(c, "x", -kMaxExtent, kMaxExtent, x) || !ReadInt(c, "y", -kMaxExtent, kMaxExtent, y) ||
          !ReadInt(c, "cx", 1, kMaxExtent, cx) || !ReadInt(c, "cy", 1, kMaxExtent, cy)) {
        reason = "a floating container's place is wrong";
        return false;
      }
      place.floating = true;
      // Stored as origin and size but kept as edges: x = 100 and cx = 300 give left 100 and right
      // 400.
      place.floatRect = CRect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(x + cx), static_cast<int>(y + cy));
    }
    for (const xmlNode* p = c->children; p != nullptr; p = p->next) {
      if (p->type == XML_COMMENT_NODE || p->type == XML_TEXT_NODE) continue;
      long id = 0, closed = 0, hidden = 0, cx = 0, cy = 0;
      // Pane numbers start at 1, because 0 means "none" in the container's selection. A pane's
      // size may be 0, unlike a container's.
      if (!IsNamed(p, "Pane") || !ReadInt(p, "id", 1, UINT_MAX, id) || !ReadInt(p, "closed", 0, 1, closed) ||
          !ReadInt(p, "hidden", 0, 1, hidden) || !ReadInt(p, "cx", 0, kMaxExtent, cx) ||
          !ReadInt(p, "cy", 0, kMaxExtent, cy)) {
        reason = "a pane's entry is wrong";
        return false;
      }
      if (!seen.insert(static_cast<UINT>(id)).second) {
        reason = "it names the pane " + std::to_string(id) + " twice";
        return false;
      }
      // Without a manager this check is left out; SetLayout looks the panes up again in any case.
      if (m_manager != nullptr && m_manager->FindPane(static_cast<UINT>(id)) == nullptr) {
        reason = "it names the unknown pane " + std::to_string(id);
        return false;
      }
      place.panes.push_back({static_cast<UINT>(id), closed != 0, hidden != 0, CSize(static_cast<int>(cx), static_cast<int>(cy))});
    }
    if (place.panes.empty()) {
      reason = "a container holds no pane";
      return false;
    }
    containers.push_back(std::move(place));
  }
  if (containers.empty()) {
    reason = "it places no pane";
    return false;
  }
  // Reached only when the whole text has passed.
  m_containers = std::move(containers);
  return true;
}

// ---- CXTPDockingPaneManager ----

CXTPDockingPaneManager::CXTPDockingPaneManager() = default;

// The hook goes first, because its callback holds this manager and destroying windows must not
// call back into it. m_site is already null when the site was destroyed earlier, and then there is
// no hook to remove.
CXTPDockingPaneManager::~CXTPDockingPaneManager() {
  if (m_site != nullptr) toolkit::SiteHook::Remove(m_site, m_hookToken);
  for (auto& c : m_containers)
    if (c->GetSafeHwnd() != nullptr) c->DestroyWindow();
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

BOOL CXTPDockingPaneManager::InstallDockingPanes(CWnd* site, BOOL) {
  // One manager serves one site: a second call is refused while the first site exists.
  if (site == nullptr || site->GetSafeHwnd() == nullptr || m_site != nullptr) return FALSE;
  // The manager is itself a child window of the site, without size and not visible.
  if (!Create(nullptr, "", WS_CHILD, CRect(0, 0, 0, 0), site, 0)) return FALSE;
  m_site = site->GetSafeHwnd();
  // Besides following size changes, the callback clears m_site when the site goes away. GetSite
  // then returns null, which makes later calls on the manager stop early.
  m_hookToken = toolkit::SiteHook::Add(m_site, [this](UINT message, WPARAM, LPARAM) {
    if (message == WM_SIZE) Layout();
    if (message == WM_NCDESTROY) m_site = nullptr;
  });
  Layout();
  return TRUE;
}

CWnd* CXTPDockingPaneManager::GetSite() const { return m_site != nullptr ? CWnd::FromHandle(m_site) : nullptr; }

// Returns the number of containers, one past the last index, when the container is not in the
// list.
std::size_t CXTPDockingPaneManager::IndexOf(const CXTPDockingPaneTabbedContainer* container) const {
  for (std::size_t i = 0; i < m_containers.size(); ++i)
    if (m_containers[i].get() == container) return i;
  return m_containers.size();
}

// Position at decides the nesting: containers placed earlier lie further out. A position past the
// end means last, and a size of 0 or less becomes 200. The window starts empty and hidden until
// Layout places it. Null when there is no site or the window cannot be created.
CXTPDockingPaneTabbedContainer* CXTPDockingPaneManager::NewContainer(XTPDockingPaneDirection side, int size,
                                                                      std::size_t at) {
  CWnd* site = GetSite();
  if (site == nullptr) return nullptr;
  auto container = std::make_unique<CXTPDockingPaneTabbedContainer>();
  container->m_manager = this;
  container->m_side = side;
  container->m_size = size > 0 ? size : 200;
  if (!container->Create(nullptr, "", WS_CHILD, CRect(0, 0, 0, 0), site, 0)) return nullptr;
  at = std::min(at, m_containers.size());
  m_containers.insert(m_containers.begin() + static_cast<std::ptrdiff_t>(at), std::move(container));
  return m_containers[at].get();
}

// Destroys the container object as well as its window, so pointers to it are invalid afterwards.
// Panes that still name it as their container are not changed here; callers clear that link first.
void CXTPDockingPaneManager::DropContainer(CXTPDockingPaneTabbedContainer* container) {
  const std::size_t i = IndexOf(container);
  if (i == m_containers.size()) return;
  // Contents still inside go back to the site, hidden, so that destroying
  // the container does not take them along.
  if (CWnd* site = GetSite())
    for (CWnd* child : container->GetChildren()) {
      child->ShowWindow(SW_HIDE);
      child->SetParent(site);
    }
  if (container->GetSafeHwnd() != nullptr) container->DestroyWindow();
  m_containers.erase(m_containers.begin() + static_cast<std::ptrdiff_t>(i));
}

// The container is dropped along with its last pane, so callers must not use the pane's old
// container after this call. The pane itself stays in m_panes without a place until it gets a new
// container.
void CXTPDockingPaneManager::RemoveFromContainer(CXTPDockingPane* pane) {
  CXTPDockingPaneTabbedContainer* c = pane->m_container;
  if (c == nullptr) return;
  c->m_panes.erase(std::remove(c->m_panes.begin(), c->m_panes.end(), pane), c->m_panes.end());
  if (CWnd* child = pane->GetChild(); child != nullptr && GetSite() != nullptr) {
    child->ShowWindow(SW_HIDE);
    child->SetParent(GetSite());
  }
  pane->m_container = nullptr;
  if (c->m_selected == pane) {
    const auto open = c->GetOpenPanes();
    // The first open pane takes over the selection; with none left open the container has no
    // selection and Layout hides it.
    c->m_selected = open.empty() ? nullptr : open.front();
  }
  if (c->m_panes.empty()) DropContainer(c);
}

CXTPDockingPane* CXTPDockingPaneManager::CreatePane(UINT id, CRect rect, XTPDockingPaneDirection direction,
                                                    CXTPDockingPane* neighbour) {
  // Pane numbers are unique, and closed panes still hold theirs.
  if (GetSite() == nullptr || FindPane(id) != nullptr) return nullptr;
  // Only the thickness across the edge is used: a rect 200 wide and 120 high gives 200 at the left
  // but 120 at the top.
  const int size = Horizontal(direction) ? rect.Height() : rect.Width();
  // With a neighbour the new container comes right after it and so lies just inside it; without
  // one it becomes the outermost.
  const std::size_t at =
      neighbour != nullptr && neighbour->m_container != nullptr ? IndexOf(neighbour->m_container) + 1 : 0;
  CXTPDockingPaneTabbedContainer* container = NewContainer(direction, size, at);
  if (container == nullptr) return nullptr;
  auto pane = std::make_unique<CXTPDockingPane>();
  pane->m_manager = this;
  pane->m_id = id;
  pane->m_size = rect.Size();
  // The resource text may hold two parts, title and tab caption, split at the first line break:
  // "Output window\nOutput" gives the title "Output window" and the tab "Output". Without a break
  // only the title is set.
  if (const char* text = OvFindStringResource(id)) {
    const char* nl = std::strchr(text, '\n');
    pane->m_title = nl != nullptr ? CString(std::string(text, nl).c_str()) : CString(text);
    if (nl != nullptr) pane->m_tabCaption = nl + 1;
  }
  pane->m_container = container;
  container->m_panes.push_back(pane.get());
  container->m_selected = pane.get();
  m_panes.push_back(std::move(pane));
  RecalcFrameLayout();
  return m_panes.back().get();
}

void CXTPDockingPaneManager::AttachPane(CXTPDockingPane* pane, CXTPDockingPane* neighbour) {
  if (pane == nullptr || neighbour == nullptr || pane == neighbour || neighbour->m_container == nullptr) return;
  // Besides saving work, this guarantees that target is not the container RemoveFromContainer may
  // destroy below.
  if (pane->m_container == neighbour->m_container) return;
  CXTPDockingPaneTabbedContainer* target = neighbour->m_container;
  RemoveFromContainer(pane);
  target->m_panes.push_back(pane);
  pane->m_container = target;
  if (CWnd* child = pane->GetChild()) target->TakeContent(child);
  // A selected tab stays in front; the newcomer is selected only when the container has none and
  // the pane is open.
  if (target->m_selected == nullptr && !pane->m_closed) target->m_selected = pane;
  RecalcFrameLayout();
}

CXTPDockingPane* CXTPDockingPaneManager::FindPane(UINT id) const {
  for (const auto& p : m_panes)
    if (p->m_id == id) return p.get();
  return nullptr;
}

std::vector<CXTPDockingPane*> CXTPDockingPaneManager::GetPaneList() const {
  std::vector<CXTPDockingPane*> list;
  for (const auto& p : m_panes) list.push_back(p.get());
  return list;
}

// Opens a closed pane, unfolds a collapsed one and brings it to the front of its container.
// Returns null for an unknown number.
CXTPDockingPane* CXTPDockingPaneManager::ShowPane(UINT id, BOOL setFocus) {
  CXTPDockingPane* pane = FindPane(id);
  if (pane == nullptr || pane->m_container == nullptr) return pane;
  pane->m_closed = false;
  // Collapsing applies to the whole container, so its other panes must be unfolded too; one left
  // hidden would not show when its tab is selected.
  for (CXTPDockingPane* p : pane->m_container->m_panes) p->m_hidden = false;
  pane->m_container->m_selected = pane;
  if (setFocus) m_active = pane;
  RecalcFrameLayout();
  // The site gives a pane without content its window now.
  Notify(XTP_DPN_SHOWWINDOW, reinterpret_cast<LPARAM>(pane));
  // The handler may have attached a window or moved the pane, so the container is read again and
  // its content arranged once more.
  if (pane->m_container != nullptr) pane->m_container->Arrange();
  // The child is looked up only now, so that a window supplied by the handler gets the focus.
  if (setFocus)
    if (CWnd* child = pane->GetChild()) child->SetFocus();
  return pane;
}

// The pane, its window and its place in the container are kept, so ShowPane can bring it back
// where it was. The site is not asked here; OvPressCloseButton does that before calling.
void CXTPDockingPaneManager::ClosePane(UINT id) {
  CXTPDockingPane* pane = FindPane(id);
  if (pane == nullptr || pane->m_closed) return;
  // The focus moves to the site before the layout hides the window that has it.
  if (pane->IsFocus())
    if (CWnd* site = GetSite()) site->SetFocus();
  pane->m_closed = true;
  pane->m_hidden = false;
  if (CXTPDockingPaneTabbedContainer* c = pane->m_container; c != nullptr && c->m_selected == pane) {
    const auto open = c->GetOpenPanes();
    c->m_selected = open.empty() ? nullptr : open.front();
  }
  if (m_active == pane) m_active = nullptr;
  RecalcFrameLayout();
}

void CXTPDockingPaneManager::HidePane(UINT id) {
  CXTPDockingPane* pane = FindPane(id);
  if (pane == nullptr || pane->m_closed || pane->m_container == nullptr) return;
  // Only the pane asked for is tested; if it allows hiding, the open panes beside it collapse too,
  // whatever their own options.
  if ((pane->m_options & xtpPaneNoHideable) != 0) return;
  if (pane->IsFocus())
    if (CWnd* site = GetSite()) site->SetFocus();
  for (CXTPDockingPane* p : pane->m_container->m_panes)
    if (!p->m_closed) p->m_hidden = true;
  RecalcFrameLayout();
}

// An unknown number counts as closed, so callers need not check it first.
BOOL CXTPDockingPaneManager::IsPaneClosed(UINT id) const {
  const CXTPDockingPane* pane = FindPane(id);
  return pane == nullptr || pane->m_closed;
}

BOOL CXTPDockingPaneManager::IsPaneHidden(UINT id) const {
  const CXTPDockingPane* pane = FindPane(id);
  return pane != nullptr && !pane->m_closed && pane->m_hidden;
}

// The pane that really has the focus wins; m_active is the fallback while the focus is outside the
// panes.
CXTPDockingPane* CXTPDockingPaneManager::GetActivePane() const {
  for (const auto& p : m_panes)
    if (!p->m_closed && p->IsFocus()) return p.get();
  return m_active != nullptr && !m_active->m_closed ? m_active : nullptr;
}

void CXTPDockingPaneManager::SetTheme(int theme) {
  m_theme = theme;
  NotifyPeer(ui::Change::Style);
  RedrawPanes();
}

void CXTPDockingPaneManager::RedrawPanes() {
  for (auto& c : m_containers)
    if (c->GetSafeHwnd() != nullptr) c->Invalidate();
}

// Containers are listed in docking order and closed panes are included, so SetLayout can rebuild
// both the nesting and the places closed panes return to.
void CXTPDockingPaneManager::GetLayout(CXTPDockingPaneLayout* layout) const {
  if (layout == nullptr) return;
  layout->m_containers.clear();
  for (const auto& c : m_containers) {
    CXTPDockingPaneLayout::ContainerPlace place;
    place.side = c->m_side;
    place.size = c->m_size;
    place.selected = c->m_selected != nullptr ? c->m_selected->m_id : 0;
    place.floating = c->m_floating;
    place.floatRect = c->m_floatRect;
    for (const CXTPDockingPane* p : c->m_panes) place.panes.push_back({p->m_id, p->m_closed, p->m_hidden, p->m_size});
    layout->m_containers.push_back(std::move(place));
  }
}

BOOL CXTPDockingPaneManager::SetLayout(const CXTPDockingPaneLayout* layout) {
  if (layout == nullptr || !layout->IsValid() || GetSite() == nullptr) return FALSE;
  // Checked whole before anything moves.
  std::set<UINT> named;
  for (const auto& c : layout->m_containers) {
    if (c.panes.empty() || c.size <= 0) return FALSE;
    for (const auto& p : c.panes)
      if (FindPane(p.id) == nullptr || !named.insert(p.id).second) return FALSE;
  }
  // Panes the layout does not know keep the side and size they have.
  struct Old {
    XTPDockingPaneDirection side;
    int size;
  };
  // Has to be noted now, as the containers holding these values are dropped below.
  std::map<UINT, Old> old;
  for (const auto& p : m_panes)
    if (p->m_container != nullptr) old[p->m_id] = {p->m_container->m_side, p->m_container->m_size};
  for (const auto& p : m_panes) {
    if (CWnd* child = p->GetChild()) {
      child->ShowWindow(SW_HIDE);
      child->SetParent(GetSite());
    }
    // Null marks the pane as not yet placed, which the later loop over m_panes uses to find those
    // the layout left out.
    p->m_container = nullptr;
  }
  while (!m_containers.empty()) DropContainer(m_containers.back().get());
  for (const auto& place : layout->m_containers) {
    // Added at the end each time, so the layout's order becomes the docking order.
    CXTPDockingPaneTabbedContainer* c = NewContainer(place.side, place.size, m_containers.size());
    if (c == nullptr) continue;
    c->m_floating = place.floating;
    c->m_floatRect = place.floatRect;
    for (const auto& pp : place.panes) {
      CXTPDockingPane* p = FindPane(pp.id);
      p->m_closed = pp.closed;
      // A closed pane is never also marked hidden, the same rule that ClosePane keeps.
      p->m_hidden = pp.hidden && !pp.closed;
      p->m_size = pp.size;
      p->m_container = c;
      c->m_panes.push_back(p);
    }
    CXTPDockingPane* selected = FindPane(place.selected);
    // The stored selection may be 0, a pane of another container or a closed one; the first open
    // pane then takes its place.
    if (selected == nullptr || selected->m_container != c || selected->m_closed) {
      const auto open = c->GetOpenPanes();
      selected = open.empty() ? nullptr : open.front();
    }
    c->m_selected = selected;
  }
  for (const auto& p : m_panes) {
    // Each pane still without a place gets a container of its own, further in than those of the
    // layout. If pane 3 was docked at the right with size 180 and the layout does not name it, it
    // returns to the right with 180.
    if (p->m_container != nullptr) continue;
    const auto it = old.find(p->m_id);
    CXTPDockingPaneTabbedContainer* c = NewContainer(it != old.end() ? it->second.side : xtpPaneDockLeft,
                                                     it != old.end() ? it->second.size : 200, m_containers.size());
    if (c == nullptr) continue;
    p->m_container = c;
    c->m_panes.push_back(p.get());
    c->m_selected = p->m_closed ? nullptr : p.get();
  }
  for (const auto& p : m_panes)
    if (CWnd* child = p->GetChild(); child != nullptr && p->m_container != nullptr) p->m_container->TakeContent(child);
  if (m_active != nullptr && m_active->m_closed) m_active = nullptr;
  RecalcFrameLayout();
  return TRUE;
}

// Methods that change the arrangement call this and not Layout directly, so that the site's own
// bars and its client area follow the change as well. The size sent is the current one.
void CXTPDockingPaneManager::RecalcFrameLayout() {
  CWnd* site = GetSite();
  if (site == nullptr) return;
  CRect client;
  site->GetClientRect(&client);
  // WM_SIZE runs the site's own layout first, then ours and the tab
  // client's through the hook.
  site->SendMessage(WM_SIZE, SIZE_RESTORED,
                    MAKELPARAM(static_cast<WORD>(client.Width()), static_cast<WORD>(client.Height())));
}

// Hands out the site's free area in list order: each docked container takes a strip from what the
// earlier ones left, and the remainder becomes the workspace. It also decides which containers are
// visible at all.
void CXTPDockingPaneManager::Layout(bool repaint) {
  CWnd* site = GetSite();
  // Moving and showing windows can send messages that lead back here; the flag stops such a nested
  // run from working with half-placed containers.
  if (site == nullptr || m_inLayout) return;
  m_inLayout = true;
  CRect rest = toolkit::SiteFreeRect(*site);
  for (auto& c : m_containers) {
    if (c->GetSafeHwnd() == nullptr) continue;
    if (c->GetOpenPanes().empty()) {
      c->ShowWindow(SW_HIDE);
      continue;
    }
    // Position and visibility are noted before the move, so redraw can repaint only a container
    // that changed place or was not visible. repaint forces it for the others.
    const CRect before = c->GetRectInParent();
    const bool shown = c->IsWindowVisible() != FALSE;
    const auto redraw = [&] {
      if (repaint || !shown || c->GetRectInParent() != before) c->Invalidate();
    };
    // Floating containers keep their own rectangle and take nothing from the remaining area.
    if (c->m_floating) {
      c->MoveWindow(&c->m_floatRect);
      c->ShowWindow(SW_SHOW);
      c->Arrange();
      redraw();
      continue;
    }
    const bool horizontal = Horizontal(c->m_side);
    // A stored or dragged size never takes the workspace's last room.
    const int room = std::max(0, (horizontal ? rest.Height() : rest.Width()) - kMinWorkspace);
    // Only the thickness used is limited, while m_size keeps its value: with room for 150, a
    // container of size 200 is laid out at 150 and regains 200 when the site grows.
    const int thickness = std::max(0, std::min(c->IsCollapsed() ? kCollapsedWidth : c->m_size, room));
    // The strip spans all that is left along its edge, so earlier containers own the corners. In
    // an area of 1000 by 600, a left container of 200 gets the full height of 600, and a top one
    // after it runs only from x = 200 to 1000.
    CRect r = rest;
    switch (c->m_side) {
      case xtpPaneDockLeft: r.right = r.left + thickness; rest.left += thickness; break;
      case xtpPaneDockRight: r.left = r.right - thickness; rest.right -= thickness; break;
      case xtpPaneDockTop: r.bottom = r.top + thickness; rest.top += thickness; break;
      case xtpPaneDockBottom: r.top = r.bottom - thickness; rest.bottom -= thickness; break;
    }
    c->MoveWindow(&r);
    c->ShowWindow(SW_SHOW);
    c->Arrange();
    redraw();
  }
  m_workspace = rest;
  m_inLayout = false;
}

// What the container could grow to while the others keep their sizes. Only docked containers with
// open panes on the same axis count: with 1000 of width and another left or right container of
// 200, the answer is 800 less the workspace minimum, and never below 0.
int CXTPDockingPaneManager::MaxDockSize(const CXTPDockingPaneTabbedContainer* container) const {
  CWnd* site = GetSite();
  if (site == nullptr || container == nullptr) return 0;
  const bool horizontal = Horizontal(container->m_side);
  const CRect free = toolkit::SiteFreeRect(*site);
  int room = horizontal ? free.Height() : free.Width();
  for (const auto& c : m_containers)
    if (c.get() != container && !c->m_floating && !c->GetOpenPanes().empty() && Horizontal(c->m_side) == horizontal)
      room -= c->IsCollapsed() ? kCollapsedWidth : c->m_size;
  return std::max(0, room - kMinWorkspace);
}

void CXTPDockingPaneManager::SetDockSize(UINT paneId, int size) {
  CXTPDockingPane* pane = FindPane(paneId);
  CXTPDockingPaneTabbedContainer* c = pane != nullptr ? pane->m_container : nullptr;
  if (c == nullptr || c->m_floating) return;
  // The caption and one tab stay reachable.
  const int least = CXTPDockingPaneTabbedContainer::kCaptionHeight + CXTPDockingPaneTabbedContainer::kTabHeight +
                    CXTPDockingPaneTabbedContainer::kSplitterSize;
  // The lower limit is applied last, so it wins when the room is smaller than it; Layout then cuts
  // the thickness used to what is there.
  const int clamped = std::max(least, std::min(size, MaxDockSize(c)));
  // A splitter dragged beyond its limit keeps sending the same value; this spares a layout for
  // each such move.
  if (clamped == c->m_size) return;
  c->m_size = clamped;
  RecalcFrameLayout();
}

// Floats the whole container with all its panes, not just the one named. rect is in the site's
// coordinates, and an empty one is ignored.
void CXTPDockingPaneManager::FloatPane(UINT paneId, CRect rect) {
  CXTPDockingPane* pane = FindPane(paneId);
  CXTPDockingPaneTabbedContainer* c = pane != nullptr ? pane->m_container : nullptr;
  if (c == nullptr || rect.Width() <= 0 || rect.Height() <= 0) return;
  c->m_floating = true;
  c->m_floatRect = rect;
  // A floating container cannot be collapsed, so hidden marks left from the dock are cleared.
  for (CXTPDockingPane* p : c->m_panes) p->m_hidden = false;
  RecalcFrameLayout();
}

// Works on the whole container and keeps its size, which now counts along the axis of the new
// side: 200 wide at the left becomes 200 high at the top.
void CXTPDockingPaneManager::DockPane(UINT paneId, XTPDockingPaneDirection side) {
  CXTPDockingPane* pane = FindPane(paneId);
  CXTPDockingPaneTabbedContainer* c = pane != nullptr ? pane->m_container : nullptr;
  if (c == nullptr) return;
  c->m_floating = false;
  c->m_side = side;
  // Docked again, it runs along the whole edge, outside the others.
  const std::size_t i = IndexOf(c);
  // Only the owning pointer changes its slot. The container object stays where it is in memory, so
  // the panes' pointers to it and c remain valid.
  std::unique_ptr<CXTPDockingPaneTabbedContainer> moved = std::move(m_containers[i]);
  m_containers.erase(m_containers.begin() + static_cast<std::ptrdiff_t>(i));
  m_containers.insert(m_containers.begin(), std::move(moved));
  RecalcFrameLayout();
}

// SendMessage returns after the site has handled the notice, so data may point to a local variable
// of the caller, and the site's answer can be used at once. Without a site the answer is 0.
LRESULT CXTPDockingPaneManager::Notify(WPARAM code, LPARAM data) {
  CWnd* site = GetSite();
  return site != nullptr ? site->SendMessage(XTPWM_DOCKINGPANE_NOTIFY, code, data) : 0;
}

// One line per container in docking order, for example "left 200: 5 Files [selected], 6 Log
// [closed]". A closed pane is marked closed and nothing else.
std::vector<std::string> CXTPDockingPaneManager::OvDescribe() const {
  std::vector<std::string> lines;
  for (const auto& c : m_containers) {
    std::string line = std::string(SideName(c->m_side)) + " " + std::to_string(c->m_size);
    if (c->IsCollapsed()) line += " collapsed";
    if (c->m_floating) {
      const CRect& f = c->m_floatRect;
      line += " floating " + std::to_string(f.left) + "," + std::to_string(f.top) + " " + std::to_string(f.Width()) +
              "x" + std::to_string(f.Height());
    }
    line += ":";
    bool first = true;
    for (const CXTPDockingPane* p : c->m_panes) {
      line += first ? " " : ", ";
      first = false;
      line += std::to_string(p->m_id) + " " + p->GetTitle().str();
      if (p->m_closed)
        line += " [closed]";
      else if (p == c->m_selected)
        line += " [selected]";
    }
    lines.push_back(line);
  }
  return lines;
}

void CXTPDockingPaneManager::OvClickTab(UINT paneId) {
  CXTPDockingPane* pane = FindPane(paneId);
  if (pane == nullptr || pane->m_closed) return;
  // A tab in the collapsed strip: selecting alone would leave the container folded, so ShowPane is
  // used.
  if (pane->m_hidden) {
    ShowPane(paneId);
    return;
  }
  pane->Select();
}

void CXTPDockingPaneManager::OvPressCloseButton(UINT paneId) {
  CXTPDockingPane* pane = FindPane(paneId);
  if (pane == nullptr || pane->m_closed || (pane->m_options & xtpPaneNoCloseable) != 0) return;
  // The site is asked while the pane is still open and can refuse. If its handler has already
  // closed the pane, ClosePane finds it closed and does nothing.
  if (Notify(XTP_DPN_CLOSEPANE, reinterpret_cast<LPARAM>(pane)) == XTP_ACTION_NOCLOSE) return;
  ClosePane(paneId);
}

void CXTPDockingPaneManager::OvPressMenuButton(UINT paneId) {
  CXTPDockingPane* pane = FindPane(paneId);
  if (pane == nullptr || pane->m_closed || pane->m_container == nullptr ||
      (pane->m_options & xtpPaneHasMenuButton) == 0)
    return;
  XTP_DOCKINGPANE_CLICK click;
  click.pPane = pane;
  click.pContainer = pane->m_container;
  CRect button = pane->m_container->GetMenuButtonRect();
  // GetMenuButtonRect works in the container's client coordinates, while the notice carries screen
  // coordinates, with pt at the button's lower right corner.
  pane->m_container->ClientToScreen(&button);
  click.rcExclude = button;
  click.pt = CPoint(button.right, button.bottom);
  // click lives on this stack frame, so the site may use it only while it handles the message.
  Notify(XTP_DPN_CONTEXTMENU, reinterpret_cast<LPARAM>(&click));
}
