/*
 * Makes a combo box whose list is a tree, out of an edit that only shows the choice, a button and
 * a pop-up tree. A click on the edit or the button arrives as the button's WM_COMMAND and leads to
 * OpenList, which also records the selection as a path. The choice ends in Accept or CancelList,
 * or in OnLostFocus when the focus goes elsewhere, and the tree's close state tells the last
 * whether one of the others has run. The parent hears of it through standard CBN notifications,
 * and items are named by delimited label paths that Resolve walks.
 */
#include "winframework/controls/tree/CTreeCombo.h"

#include <algorithm>
#include <vector>

#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/SystemServices.h"

namespace {

// Codes and messages of the standard combo box and edit the control
// speaks, where the window layer has no name for them.
constexpr UINT kCbnSelEndCancel = 10;
constexpr UINT kBnKillFocus = 7;
constexpr UINT kMsgCut = 0x0300;
constexpr UINT kMsgPaste = 0x0302;
constexpr UINT kMsgClear = 0x0303;
constexpr UINT kMsgSetCursor = 0x0020;
constexpr UINT kMsgMouseActivate = 0x0021;
constexpr LRESULT kMouseActivate = 1;  // MA_ACTIVATE
constexpr UINT kMsgGetDroppedControlRect = 0x0152;  // CB_GETDROPPEDCONTROLRECT
constexpr DWORD kTreeComboExClientEdge = 0x00000200;
// Without this style a button does not report losing the focus, and OnCommand repaints the edit on
// that report.
constexpr DWORD kButtonNotify = 0x00004000;  // BS_NOTIFY
constexpr int kButtonWidth = 15;

CRect ScreenRectOf(const CWnd& window) {
  CRect r;
  window.GetClientRect(&r);
  window.ClientToScreen(&r);
  return r;
}

}  // namespace

// ---- the pop-up tree ----

LRESULT CTreeDropList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETFOCUS:
      CTreeCtrl::WindowProc(message, wParam, lParam);
      if (m_combo) m_combo->Notify(CBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      CTreeCtrl::WindowProc(message, wParam, lParam);
      OnLostFocus();
      return 0;
    case WM_LBUTTONDBLCLK: {
      // The tree handles the click first, so that Accept reads the selection it ends up with.
      const LRESULT r = CTreeCtrl::WindowProc(message, wParam, lParam);
      if (m_combo) {
        m_combo->Notify(CBN_DBLCLK);
        m_combo->Accept();
      }
      return r;
    }
    case WM_CHAR:
      if (wParam == VK_RETURN) {
        if (m_combo) m_combo->Accept();
        return 0;
      }
      if (wParam == VK_ESCAPE) {
        if (m_combo) m_combo->CancelList();
        return 0;
      }
      if (wParam == VK_TAB) {
        if (m_combo == nullptr) return 0;
        CTreeCombo* combo = m_combo;
        combo->Accept();
        // The dialog's tab order: the next (or with Shift the previous)
        // tab stop after the combo among its parent's children.
        if (CWnd* parent = combo->GetParent()) {
          // The combo goes into the list even if it is no tab stop itself, so that find can locate
          // it.
          std::vector<CWnd*> stops;
          for (CWnd* child : parent->GetChildren())
            if (child == combo || ((child->GetStyle() & WS_TABSTOP) && child->IsWindowVisible() && child->IsWindowEnabled()))
              stops.push_back(child);
          auto at = std::find(stops.begin(), stops.end(), combo);
          if (at != stops.end() && stops.size() > 1) {
            const std::ptrdiff_t i = at - stops.begin(), n = static_cast<std::ptrdiff_t>(stops.size());
            const bool back = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
            // Wraps round at both ends: with three stops and the combo at index 0, Shift+Tab gives
            // (0 + 2) % 3 = 2, the last one. Adding n - 1 instead of taking 1 away keeps the
            // remainder from going negative.
            stops[static_cast<std::size_t>((i + (back ? n - 1 : 1)) % n)]->SetFocus();
          }
        }
        return 0;
      }
      break;
    default: break;
  }
  return CTreeCtrl::WindowProc(message, wParam, lParam);
}

// Passes the tree's own selection message on as CBN_SELCHANGE; a change that leaves nothing
// selected is not reported.
BOOL CTreeDropList::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  if (message == WM_NOTIFY && hdr != nullptr && hdr->code == TVN_SELCHANGED) {
    if (m_combo && GetSelectedItem() != nullptr) m_combo->Notify(CBN_SELCHANGE);
    if (result) *result = 0;
    return TRUE;
  }
  return CTreeCtrl::OnChildNotify(message, wParam, lParam, result);
}

// Returns at once when the list is already hidden. Otherwise the pointer's place decides: over the
// combo's button or edit the selection is accepted, anywhere else the list just closes.
void CTreeDropList::OnLostFocus() {
  CTreeCombo* combo = m_combo;
  if (combo == nullptr || !IsWindowVisible()) return;
  CPoint cursor;
  GetCursorPos(&cursor);
  const bool overButton = combo->m_button.m_hWnd && ScreenRectOf(combo->m_button).PtInRect(cursor);
  const bool overEdit = combo->m_edit.m_hWnd && ScreenRectOf(combo->m_edit).PtInRect(cursor);
  ShowWindow(SW_HIDE);
  if (overButton || overEdit) {
    m_closeState = Accepted;
    combo->Accept();
  } else {
    combo->m_dropped = FALSE;
  }
  // Still Open means that nothing accepted or cancelled the choice, so the selection from the time
  // of opening is put back.
  if (m_closeState == Open) combo->SelectString(combo->m_pathAtDropDown);
  combo->Notify(CBN_KILLFOCUS);
  combo->RepaintEdit();
}

// ---- the edit ----

LRESULT CComboEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  auto* combo = dynamic_cast<CTreeCombo*>(GetParent());
  switch (message) {
    // The text is chosen, never typed, and there is no context menu.
    case WM_CHAR:
    case WM_CONTEXTMENU:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDBLCLK:
    case kMsgCut:
    case kMsgPaste:
    case kMsgClear: return 0;
    // The command is posted, not sent, so the edit is done with the mouse message before the list
    // opens and takes the focus.
    case WM_LBUTTONDOWN:
      // A click on the text works like a click on the button.
      if (combo)
        combo->PostMessage(WM_COMMAND, MAKEWPARAM(CTreeCombo::kButtonId, BN_CLICKED),
                           reinterpret_cast<LPARAM>(combo->m_button.m_hWnd));
      return 0;
    case kMsgSetCursor: return TRUE;
    case kMsgMouseActivate: return kMouseActivate;
    case WM_ACTIVATE: {
      const LRESULT r = CEdit::WindowProc(message, wParam, lParam);
      Invalidate();
      return r;
    }
    case WM_PAINT: Paint(); return 0;
    case WM_ERASEBKGND: return TRUE;
    default: break;
  }
  return CEdit::WindowProc(message, wParam, lParam);
}

// The highlight that Paint draws depends on the focus, so gaining or losing it needs a repaint.
BOOL CComboEdit::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_COMMAND && (HIWORD(wParam) == EN_SETFOCUS || HIWORD(wParam) == EN_KILLFOCUS)) {
    Invalidate();
    return TRUE;
  }
  return CEdit::OnChildNotify(message, wParam, lParam, result);
}

void CComboEdit::Paint() {
  CPaintDC dc(this);
  auto* combo = dynamic_cast<CTreeCombo*>(GetParent());
  const bool highlighted = combo != nullptr && combo->EditHighlighted();
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, GetSysColor(highlighted ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  const int saved = dc.SaveDC();
  if (CFont* font = GetFont()) dc.SelectObject(font);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(GetSysColor(highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  CRect text = client;
  text.left += GetSystemMetrics(SM_CXEDGE);
  CString label;
  CWnd::GetWindowText(label);
  dc.DrawText(label, &text, DT_SINGLELINE | DT_VCENTER);
  if (highlighted) dc.DrawFocusRect(&client);
  // Takes the control's font out of the DC again before the DC is released.
  dc.RestoreDC(saved);
}

// ---- the combo ----

BEGIN_MESSAGE_MAP(CTreeCombo, CWnd)
  ON_WM_CREATE()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CTreeCombo::CTreeCombo() { m_tree.SetOwnerCombo(this); }

// The tree was created under the combo's parent, so it does not go with the combo's own window and
// is destroyed here. It is detached first: messages during the destruction then find no combo to
// call into.
CTreeCombo::~CTreeCombo() {
  m_tree.SetOwnerCombo(nullptr);
  if (m_tree.m_hWnd) m_tree.DestroyWindow();
}

// Replaces an existing dialog control, taking over its id, place and drop-down size. The size is
// read before CreateEx, because OnCreate already makes the tree with it. If creation fails, the
// old control stays.
BOOL CTreeCombo::SubclassDlgItem(UINT id, CWnd* parent) {
  if (parent == nullptr) return FALSE;
  CWnd* old = parent->GetDlgItem(static_cast<int>(id));
  if (old == nullptr) return FALSE;
  CRect dropped;
  if (old->SendMessage(kMsgGetDroppedControlRect, 0, reinterpret_cast<LPARAM>(&dropped)) && dropped.Width() > 0) {
    m_droppedWidth = dropped.Width();
    m_droppedHeight = dropped.Height();
  }
  const CRect rect = old->GetRectInParent();
  if (!CreateEx(kTreeComboExClientEdge, nullptr, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, parent, id)) return FALSE;
  // Puts the new window right behind the old one in the z-order, which is also the dialog's tab
  // order. This has to happen while the old one still exists.
  SetWindowPos(old, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  UpdateWindow();
  old->DestroyWindow();
  return TRUE;
}

BOOL CTreeCombo::Create(const RECT& rect, CWnd* parent, UINT id) {
  return CreateEx(kTreeComboExClientEdge, nullptr, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, parent, id);
}

int CTreeCombo::OnCreate(void* createStruct) {
  if (CWnd::OnCreate(createStruct) == -1) return -1;
  // The pop-up list belongs to the combo's parent, so it can reach past
  // the combo's own rectangle.
  const DWORD treeStyle = WS_POPUP | WS_BORDER | WS_THICKFRAME | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                          TVS_SHOWSELALWAYS | TVS_SINGLEEXPAND;
  CWnd* owner = GetParent() ? GetParent() : this;
  if (!m_tree.Create(treeStyle, CRect(0, 0, m_droppedWidth, m_droppedHeight), owner, 0)) return -1;
  m_tree.ShowWindow(SW_HIDE);
  CRect client;
  GetClientRect(&client);
  CBitmap released;
  // The bitmap, if it loads, decides the button's width, and the edit gets the rest: a client
  // width of 120 with the default 15 gives the button 105 to 120 and the edit 0 to 105.
  int width = kButtonWidth;
  if (released.LoadBitmap("CBU")) width = released.GetBitmapDimension().cx;
  if (!m_button.Create("", WS_CHILD | WS_VISIBLE | kButtonNotify | BS_OWNERDRAW,
                       CRect(client.right - width, 0, client.right, client.bottom), this, kButtonId))
    return -1;
  if (m_button.LoadBitmaps("CBU", "CBD")) m_button.SizeToContent();
  if (!m_edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, client.right - width, client.bottom), this,
                     kEditId))
    return -1;
  if (CWnd* parent = GetParent())
    if (CFont* font = parent->GetFont()) m_edit.SetFont(font, TRUE);
  return 0;
}

// Speaks to the parent as a standard combo box does: control id in the low word, code in the high
// word, window handle in lParam. The message is sent, so the parent's handler has finished before
// the caller goes on.
void CTreeCombo::Notify(UINT code) {
  CWnd* parent = GetParent();
  if (parent == nullptr || m_hWnd == nullptr) return;
  parent->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), static_cast<WORD>(code)),
                      reinterpret_cast<LPARAM>(m_hWnd));
}

void CTreeCombo::RepaintEdit() {
  if (m_edit.m_hWnd) m_edit.Invalidate();
}

// The tree does not count, so the edit has no highlight while the list holds the focus.
bool CTreeCombo::EditHighlighted() const {
  CWnd* focus = CWnd::GetFocus();
  return focus != nullptr && (focus == this || focus == &m_edit || focus == &m_button);
}

void CTreeCombo::OnSetFocus(CWnd* oldWnd) {
  CWnd::OnSetFocus(oldWnd);
  // Focus given to the combo moves on to its edit, except when the button already holds it.
  if (CWnd::GetFocus() != &m_button && m_edit.m_hWnd) m_edit.SetFocus();
}

void CTreeCombo::OnKillFocus(CWnd* newWnd) {
  CWnd::OnKillFocus(newWnd);
  RepaintEdit();
}

BOOL CTreeCombo::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == kBnKillFocus) RepaintEdit();
  if (LOWORD(wParam) == kButtonId && HIWORD(wParam) == BN_CLICKED) {
    OnDropDownButton();
    return TRUE;
  }
  return CWnd::OnCommand(wParam, lParam);
}

// ---- paths ----

CTreeCombo::Resolution CTreeCombo::Resolve(const std::string& path, HTREEITEM firstOfLevel) const {
  // Matches one label per level, exactly and with case, taking the first sibling that fits. With /
  // as delimiter and a tree holding A with child B, the path A/B/C/D stops at C: deepest is B,
  // rest is C/D and found stays null. A trailing delimiter after an existing item is ignored, so
  // A/ finds A; an empty segment elsewhere ends the walk.
  Resolution r;
  const char delimiter = m_tree.GetPathDelimiter();
  std::string rest = path;
  HTREEITEM level = firstOfLevel;
  for (;;) {
    const std::size_t cut = rest.find(delimiter);
    const std::string head = rest.substr(0, cut);
    const std::string tail = cut == std::string::npos ? std::string() : rest.substr(cut + 1);
    r.rest = rest;
    if (head.empty()) return r;
    HTREEITEM match = nullptr;
    for (HTREEITEM i = level; i != nullptr; i = m_tree.GetNextSiblingItem(i))
      if (m_tree.GetItemText(i).str() == head) {
        match = i;
        break;
      }
    if (match == nullptr) return r;
    r.deepest = match;
    if (tail.empty()) {
      r.found = match;
      r.rest.clear();
      return r;
    }
    rest = tail;
    level = m_tree.GetChildItem(match);
  }
}

// Returns the item of the last segment. Null stands for a failure and also for a path that already
// exists, so the result alone does not tell them apart.
HTREEITEM CTreeCombo::AddString(const char* path) {
  if (path == nullptr || *path == '\0' || m_tree.m_hWnd == nullptr) return nullptr;
  const Resolution r = Resolve(path, m_tree.GetRootItem());
  if (r.found != nullptr) return nullptr;
  // Every missing segment is made under the deepest one that exists; a
  // path with an empty segment names no item and adds nothing.
  std::vector<std::string> segments;
  const char delimiter = m_tree.GetPathDelimiter();
  std::size_t start = 0;
  for (;;) {
    const std::size_t cut = r.rest.find(delimiter, start);
    segments.push_back(r.rest.substr(start, cut == std::string::npos ? std::string::npos : cut - start));
    if (cut == std::string::npos) break;
    start = cut + 1;
  }
  // Checked before the first insert, so a path with a gap leaves no half-built branch. A new path
  // X/ splits into X and an empty segment and adds nothing.
  for (const std::string& s : segments)
    if (s.empty()) return nullptr;
  HTREEITEM parent = r.deepest;
  for (const std::string& s : segments) {
    parent = m_tree.InsertItem(s.c_str(), parent ? parent : TVI_ROOT, TVI_LAST);
    if (parent == nullptr) return nullptr;
  }
  return parent;
}

// start is the first item of the level to search, not a parent: the path is matched against it and
// the siblings after it.
HTREEITEM CTreeCombo::FindString(const char* path, HTREEITEM start) {
  if (path == nullptr || m_tree.m_hWnd == nullptr) return nullptr;
  return Resolve(path, start ? start : m_tree.GetRootItem()).found;
}

// A path that finds nothing clears the edit but does not touch the tree's selection, and
// CBN_SELCHANGE is sent either way.
HTREEITEM CTreeCombo::SelectString(const char* path, HTREEITEM start) {
  HTREEITEM item = FindString(path, start);
  if (item != nullptr) m_tree.SelectItem(item);
  m_edit.SetWindowText(item ? m_tree.GetItemText(item).GetString() : "");
  Invalidate();
  RepaintEdit();
  Notify(CBN_SELCHANGE);
  return item;
}

int CTreeCombo::DeleteString(HTREEITEM item) {
  HTREEITEM selected = m_tree.GetSelectedItem();
  // Worked out before the deletion: the selection also goes when one of its ancestors is deleted,
  // and afterwards its parents could no longer be followed.
  bool wasSelected = selected != nullptr && selected == item;
  for (HTREEITEM p = m_tree.GetParentItem(selected); !wasSelected && p != nullptr; p = m_tree.GetParentItem(p))
    wasSelected = p == item;
  if (!m_tree.DeleteItem(item)) return CB_ERR;
  if (wasSelected) {
    // The tree may have moved the selection to another item, which the edit then has to show.
    if (HTREEITEM now = m_tree.GetSelectedItem()) {
      m_edit.SetWindowText(m_tree.GetItemText(now));
      Notify(CBN_SELCHANGE);
    } else {
      m_edit.SetWindowText("");
    }
  }
  return 0;
}

void CTreeCombo::ResetContent() {
  if (m_tree.m_hWnd) m_tree.DeleteAllItems();
}

// Unlike the standard combo box this does not return the text's length: 0 means there is a text,
// -1 that it is empty.
int CTreeCombo::GetLBText(HTREEITEM item, CString& text) const {
  text = m_tree.GetItemText(item);
  return text.IsEmpty() ? -1 : 0;
}

CString CTreeCombo::GetTreePath(HTREEITEM item) const {
  if (item == nullptr) return CString();
  std::vector<std::string> labels;
  for (HTREEITEM i = item; i != nullptr; i = m_tree.GetParentItem(i)) labels.push_back(m_tree.GetItemText(i).str());
  std::string path;
  for (auto it = labels.rbegin(); it != labels.rend(); ++it) {
    // The second test matters when the topmost label is empty: an empty label with child B must
    // give /B, not B.
    if (!path.empty() || it != labels.rbegin()) path += m_tree.GetPathDelimiter();
    path += *it;
  }
  return CString(path);
}

// ---- text and drop-down ----

CString CTreeCombo::GetWindowText() const {
  CString text;
  if (m_edit.m_hWnd) m_edit.CWnd::GetWindowText(text);
  return text;
}

void CTreeCombo::SetWindowText(const char* text) {
  m_edit.SetWindowText(text);
  Invalidate();
  RepaintEdit();
}

// Works from the combo's present position, whether or not the list is open. With a screen height
// of 768, a combo from 740 to 760 and a list height of 100, the bottom would be 860, so the list
// goes above, from 640 to 740. Past the right screen edge it lines up with the combo's right side
// instead.
void CTreeCombo::GetDroppedControlRect(RECT* rect) const {
  if (rect == nullptr) return;
  CRect combo;
  GetClientRect(&combo);
  ClientToScreen(&combo);
  CRect list(combo.left, combo.bottom, combo.left + m_droppedWidth, combo.bottom + m_droppedHeight);
  if (list.bottom > GetSystemMetrics(SM_CYSCREEN)) {
    list.top = combo.top - m_droppedHeight;
    list.bottom = combo.top;
  }
  if (list.right > GetSystemMetrics(SM_CXSCREEN)) {
    list.left = combo.right - m_droppedWidth;
    list.right = combo.right;
  }
  *rect = list;
}

void CTreeCombo::OpenList() {
  CRect screen;
  GetDroppedControlRect(&screen);
  m_tree.ResetCloseState();
  CRect at = screen;
  if (CWnd* owner = m_tree.GetParent()) owner->ScreenToClient(&at);
  m_tree.SetWindowPos(nullptr, at.left, at.top, at.Width(), at.Height(), SWP_SHOWWINDOW);
  m_tree.ShowWindow(SW_SHOW);
  m_tree.SetFocus();
  // A path, unlike an item handle, can still be looked up if the items are rebuilt while the list
  // is open.
  m_pathAtDropDown = GetTreePath(m_tree.GetSelectedItem());
  m_dropped = TRUE;
}

// Unlike the button this sends no CBN_DROPDOWN, and asking for the present state does nothing.
void CTreeCombo::ShowDropDown(BOOL show) {
  if (show && !m_dropped) {
    OpenList();
  } else if (!show && m_dropped) {
    m_tree.ShowWindow(SW_HIDE);
    m_dropped = FALSE;
  }
}

int CTreeCombo::SetDroppedWidth(UINT width) {
  m_droppedWidth = static_cast<int>(width);
  // Moves the open list to its new rectangle; it also makes the current selection the one a cancel
  // returns to.
  if (m_dropped) OpenList();
  return 0;
}

int CTreeCombo::SetDroppedHeight(UINT height) {
  m_droppedHeight = static_cast<int>(height);
  if (m_dropped) OpenList();
  return 0;
}

void CTreeCombo::OnDropDownButton() {
  if (m_dropped) {
    // The list closed when it lost the focus to the button.
    m_dropped = FALSE;
    RepaintEdit();
    return;
  }
  OpenList();
  Notify(CBN_DROPDOWN);
  RepaintEdit();
}

// The edit gets its text before CBN_SELENDOK, so the parent's handler can already read the choice.
// The close state is set before hiding, because hiding may take the focus away, and OnLostFocus
// puts the old selection back if it finds the state still Open.
void CTreeCombo::Accept() {
  HTREEITEM selected = m_tree.GetSelectedItem();
  m_edit.SetWindowText(selected ? m_tree.GetItemText(selected).GetString() : "");
  Invalidate();
  Notify(CBN_SELENDOK);
  m_tree.SetCloseState(CTreeDropList::Accepted);
  m_dropped = FALSE;
  m_tree.ShowWindow(SW_HIDE);
}

// The parent gets CBN_SELCHANGE from SelectString first and the cancel code after it.
void CTreeCombo::CancelList() {
  SelectString(m_pathAtDropDown);
  Notify(kCbnSelEndCancel);
  m_tree.SetCloseState(CTreeDropList::Cancelled);
  m_dropped = FALSE;
  m_tree.ShowWindow(SW_HIDE);
}

// Restores and reports as CancelList does, but leaves the list window, its close state and
// m_dropped alone.
void CTreeCombo::OnCancel() {
  SelectString(m_pathAtDropDown);
  Notify(kCbnSelEndCancel);
}
