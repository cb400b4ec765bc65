/*
 * Implements the window object around a model held in its own fields: rectangle, style, text and
 * child handles. A changing method usually updates the fields, tells the peer that shows the
 * window through NotifyPeer, and then sends messages such as WM_SIZE. SendMessage goes to a
 * subclass procedure if one is set, else to WindowProc, which tries the message maps and falls
 * back to DefWindowProc. Handlers may destroy windows during a send, so children are kept as
 * handles and looked up again before use. CreateModel and DestroyModel bound the handle's life,
 * SubclassWindow moves it to another object, and PaintTree paints a window and then its children.
 */
#include "platform/window/CWnd.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/classlib/CMenu.h"
#include "platform/win/MessageBox.h"
#include "platform/window/CDC.h"
#include "platform/window/Clipboard.h"
#include "platform/window/CmdUIUpdate.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/InputDelivery.h"
#include "platform/window/Monitor.h"
#include "platform/window/NormalRect.h"
#include "platform/window/SystemServices.h"
#include "platform/window/UiContext.h"
#include "platform/window/UserActions.h"
#include "platform/window/WindowPos.h"

namespace {
ui::Context& Ctx() { return ui::Context::Get(); }

// The window being painted and the context it paints on. A class that
// takes WM_PAINT in its own WindowProc, before the base has made the
// message the current one, still paints on the pass's context through its
// CPaintDC, not on a context that is thrown away.
struct PaintPass {
  HWND window = nullptr;
  CDC* dc = nullptr;
};
// PaintTree sets this round each WM_PAINT and puts the outer value back, so nested passes do not
// disturb each other.
PaintPass g_paintPass;
}  // namespace

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

CWnd::CWnd() = default;

namespace {
// The rectangles top-level windows had as they were last maximised.
std::map<const CWnd*, CRect>& NormalRects() {
  static std::map<const CWnd*, CRect> rects;
  return rects;
}
}  // namespace

// While the window is maximised this is the rectangle saved before, otherwise the current one. A
// maximised window without a saved entry also gives its current rectangle.
CRect OvGetNormalRect(const CWnd& window) {
  const auto it = NormalRects().find(&window);
  return window.IsZoomed() && it != NormalRects().end() ? it->second : window.GetRectInParent();
}

CWnd::~CWnd() {
  // The map is keyed by address; without this a later window at the same address would inherit the
  // old rectangle.
  NormalRects().erase(this);
  if (m_hWnd != nullptr) {
    // The object goes first: the model goes with it, without the virtual
    // tear-down of classes already destroyed.
    DestroyModel();
  }
}

CWnd* CWnd::FromHandle(HWND handle) { return handle ? Ctx().Lookup(handle) : nullptr; }

// The class name and the creation parameter are ignored; what kind of widget appears is decided by
// the object's own GetWidgetKind.
BOOL CWnd::Create(LPCTSTR, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id, void*) {
  return CreateModel(0, windowName, style, rect, parent, id);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                    UINT id, void*) {
  return CreateModel(exStyle, windowName, style, rect, parent, id);
}

// Gives the object a handle, fills the model, links it to the parent, makes the peer and only then
// sends WM_CREATE, so a handler can already create children or look the window up. An object that
// has a handle is refused.
BOOL CWnd::CreateModel(DWORD exStyle, LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  Ctx().AssertUiThread();
  if (m_hWnd != nullptr) return FALSE;
  m_hWnd = Ctx().Register(this);
  m_id = id;
  m_text = text ? text : "";
  m_style = style;
  m_exStyle = exStyle;
  m_rect = rect;
  m_rect.NormalizeRect();
  m_parent = parent ? parent->m_hWnd : nullptr;
  if (parent != nullptr) parent->m_children.push_back(m_hWnd);
  m_peer = Ctx().MakePeer(*this, GetWidgetKind());
  NotifyPeer(ui::Change::Created);
  PreSubclassWindow();
  if (SendMessage(WM_CREATE, 0, 0) == -1) {
    // A handler refused the creation. With m_autoDelete set this call also deletes the object, so
    // nothing of it may be touched afterwards.
    DestroyWindow();
    return FALSE;
  }
  return TRUE;
}

void CWnd::DestroyModel() {
  // The loop below runs over a copy of the child list, because each child that goes calls
  // RemoveChild on this window.
  const HWND self = m_hWnd;
  // Children first lose their models (their objects stay, their handles go).
  for (HWND child : std::vector<HWND>(m_children))
    if (CWnd* c = FromHandle(child)) c->DestroyWindow();
  m_children.clear();
  if (CWnd* parent = FromHandle(m_parent)) parent->RemoveChild(self);
  // Sent while the handle and the peer still exist: NotifyPeer needs the handle to drop the
  // picture and the peer to pass the change on.
  NotifyPeer(ui::Change::Destroyed);
  m_peer.reset();
  Ctx().Unregister(self);
  // A null handle marks the model as gone and keeps the destructor from tearing it down a second
  // time.
  m_hWnd = nullptr;
  m_parent = nullptr;
}

// Sends WM_DESTROY while the window is still whole, then WM_NCDESTROY, whose default processing
// removes the model and calls PostNcDestroy. The caller must expect an auto-deleted object to be
// gone on return.
BOOL CWnd::DestroyWindow() {
  if (m_hWnd == nullptr) return FALSE;
  Ctx().AssertUiThread();
  SendMessage(WM_DESTROY, 0, 0);
  if (m_hWnd == nullptr) return TRUE;
  // Kept in a local, since after the next message the object's own fields may no longer be
  // readable.
  const HWND self = m_hWnd;
  SendMessage(WM_NCDESTROY, 0, 0);
  // The object may be gone now (a handler deleted it after the default
  // processing). A window procedure that kept the message from the
  // default processing still loses its window.
  if (Ctx().Lookup(self) == this) {
    DestroyModel();
    PostNcDestroy();
  }
  return TRUE;
}

void CWnd::PostNcDestroy() {
  // The last act on the object; the callers return without using a member again.
  if (m_autoDelete) delete this;
}

void CWnd::PreSubclassWindow() {}

void CWnd::AdoptModel(CWnd&) {}

// Takes over the window of another object: the model and the peer move here while the handle stays
// the same, so the parent's child list needs no change. Fails for an unknown handle, for the
// object itself and when this object already has a window.
BOOL CWnd::SubclassWindow(HWND handle) {
  CWnd* old = FromHandle(handle);
  if (old == nullptr || old == this || m_hWnd != nullptr) return FALSE;
  m_hWnd = handle;
  m_id = old->m_id;
  m_text = old->m_text;
  m_rect = old->m_rect;
  m_style = old->m_style;
  m_exStyle = old->m_exStyle;
  m_parent = old->m_parent;
  m_owner = old->m_owner;
  m_children = std::move(old->m_children);
  m_anchor = old->m_anchor;
  m_font = old->m_font;
  m_redraw = old->m_redraw;
  m_wndProc = old->m_wndProc;
  m_userData = old->m_userData;
  m_peer = std::move(old->m_peer);
  // Runs while the old object is still complete, so that a derived class can take over its own
  // contents from it.
  AdoptModel(*old);
  // From here on a lookup of the handle finds this object.
  Ctx().Rebind(handle, this);
  // Without this the old object's destructor would call DestroyModel and take down the window that
  // now belongs here.
  old->m_hWnd = nullptr;
  old->m_parent = nullptr;
  old->m_children.clear();
  if (old->m_autoDelete) delete old;
  PreSubclassWindow();
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  CWnd* item = parent ? parent->GetDlgItem(static_cast<int>(id)) : nullptr;
  return item ? SubclassWindow(item->m_hWnd) : FALSE;
}

HWND CWnd::UnsubclassWindow() {
  // The model stays with a plain window object the framework owns.
  if (m_hWnd == nullptr) return nullptr;
  const HWND handle = m_hWnd;
  CWnd* plain = new CWnd;
  // The plain object has no other owner: it deletes itself when its window is destroyed or when
  // another object subclasses it. Only the local handle is used after the hand-over, because this
  // object may itself be deleted by it.
  plain->m_autoDelete = true;
  plain->SubclassWindow(handle);
  return handle;
}

// ---- messages ----

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  Ctx().AssertUiThread();
  if (m_hWnd == nullptr) return 0;
  // The hover timer is the framework's own and never reaches the window's handlers.
  if (message == WM_TIMER && wParam == ui::kHoverTimerId) {
    ui::TrackHoverElapsed(m_hWnd);
    return 0;
  }
  if (message == WM_MOUSEMOVE)
    ui::TrackMouseMoved(m_hWnd, CPoint(static_cast<short>(LOWORD(static_cast<DWORD_PTR>(lParam))),
                                       static_cast<short>(HIWORD(static_cast<DWORD_PTR>(lParam)))));
  // A subclass chain sees the message first; it ends in WindowProc.
  if (m_wndProc != nullptr) return m_wndProc(m_hWnd, message, wParam, lParam);
  return WindowProc(message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_hWnd == nullptr) return FALSE;
  Ctx().Post(m_hWnd, message, wParam, lParam);
  return TRUE;
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL deep, BOOL) {
  // Works on a copy of the list, since a handler may add or remove children.
  for (HWND child : std::vector<HWND>(m_children)) {
    CWnd* c = FromHandle(child);
    if (c == nullptr) continue;
    c->SendMessage(message, wParam, lParam);
    // The child may have been destroyed, or its handle bound to another object, by the message
    // just sent; only an unchanged one is descended into.
    if (deep && FromHandle(child) == c) c->SendMessageToDescendants(message, wParam, lParam, deep, TRUE);
  }
}

LRESULT CWnd::NotifyParentCommand(UINT code) {
  CWnd* parent = GetParent();
  if (parent == nullptr) return 0;
  // Packs the id into the low word and the code into the high one: id 0x64 with code 1 gives
  // 0x00010064. The handle in lParam tells OnCommand that a control speaks and not a menu.
  return parent->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(m_id), static_cast<WORD>(code)),
                             reinterpret_cast<LPARAM>(m_hWnd));
}

LRESULT CWnd::NotifyParent(NMHDR& hdr, UINT code) {
  // The sender's fields are filled in here, so callers set only their own part. The receiver works
  // on the caller's structure, and what it changes there is visible after the return.
  hdr.hwndFrom = m_hWnd;
  hdr.idFrom = m_id;
  hdr.code = code;
  CWnd* parent = GetParent();
  if (parent == nullptr) {
    // A control without a parent still sees its own reflected notifications.
    LRESULT result = 0;
    OnChildNotify(WM_NOTIFY, m_id, reinterpret_cast<LPARAM>(&hdr), &result);
    return result;
  }
  return parent->SendMessage(WM_NOTIFY, m_id, reinterpret_cast<LPARAM>(&hdr));
}

BOOL CWnd::PreTranslateMessage(void*) { return FALSE; }

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  ui::MsgArgs current{message, wParam, lParam, 0};
  // Messages nest when a handler sends another one to the same window. Putting the outer arguments
  // back lets the outer handler still call Default() with its own message.
  ui::MsgArgs* outer = m_current;
  m_current = &current;
  // Runs on every way out. The handle is looked up first, because the handler may have deleted the
  // window, and then m_current must not be written.
  struct Restore {
    CWnd* w;
    ui::MsgArgs* outer;
    HWND h;
    ~Restore() {
      if (CWnd::FromHandle(h) == w) w->m_current = outer;
    }
  } restore{this, outer, m_hWnd};
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

// Returns TRUE when a handler took the message; result has a meaning only then. FALSE sends
// WindowProc on to DefWindowProc.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_COMMAND) {
    // A command without a control is the user's (menu, accelerator,
    // ribbon): what runs by itself ends before it is handled.
    if (lParam == 0) ui::NoteUserAction();
    if (!OnCommand(wParam, lParam)) return FALSE;
    *result = 1;
    return TRUE;
  }
  if (message == WM_NOTIFY) return OnNotify(wParam, lParam, result);
  ui::MsgArgs args{message, wParam, lParam, 0};
  if (DispatchFromMap(message, 0, 0, args)) {
    *result = args.result;
    return TRUE;
  }
  if (message == WM_DRAWITEM) {
    // An owner-drawn control draws itself when the parent does not.
    auto* dis = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam);
    if (CWnd* child = dis ? FromHandle(dis->hwndItem) : nullptr)
      if (child->OnChildNotify(message, wParam, lParam, result)) return TRUE;
  }
  return FALSE;
}

// Repeats the default processing with the arguments the message came with, so values a handler
// changed in its own parameters have no effect. Outside a message it does nothing and returns 0.
LRESULT CWnd::Default() {
  if (m_current == nullptr) return 0;
  return DefWindowProc(m_current->message, m_current->wParam, m_current->lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      // Without a device context there is nothing to draw on; the window is only marked valid.
      if (lParam != 0) DrawDefault(*reinterpret_cast<CDC*>(lParam));
      m_invalid = false;
      return 0;
    case WM_ERASEBKGND:
      if (wParam != 0) {
        CDC* dc = reinterpret_cast<CDC*>(wParam);
        // A top-level window is filled with the button-face colour. A child keeps what its parent
        // painted beneath it, unless it is a dialog that was given a ground.
        bool fill = (m_style & WS_CHILD) == 0;
        COLORREF ground = GetSysColor(COLOR_BTNFACE);
        // A dialog asks itself for its ground first (WM_CTLCOLORDLG), a page
        // inside a sheet too: a brush it gives fills it.
        if (GetWidgetKind() == ui::WidgetKind::Dialog && ui::AskDialogGround(*this, ground)) fill = true;
        if (fill) {
          CRect r;
          GetClientRect(&r);
          dc->FillSolidRect(&r, ground);
        }
      }
      return 1;
    case WM_CLOSE:
      DestroyWindow();
      return 0;
    case WM_SETTEXT:
      // No loop arises from this: SetWindowText stores the text itself and does not send
      // WM_SETTEXT.
      SetWindowText(reinterpret_cast<LPCTSTR>(lParam));
      return TRUE;
    case WM_NCHITTEST:
      return HTCLIENT;
    // The coordinates go through short to keep their sign: a low word of 0xFFFB is -5, a point
    // left of the client area.
    case WM_RBUTTONUP: {
      // A right click nobody took asks for the window's context menu, at
      // the screen point of the release.
      CPoint at(static_cast<short>(LOWORD(static_cast<DWORD_PTR>(lParam))),
                static_cast<short>(HIWORD(static_cast<DWORD_PTR>(lParam))));
      ClientToScreen(&at);
      SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd),
                  MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y)));
      return 0;
    }
    case WM_CONTEXTMENU:
    case WM_MOUSEWHEEL:
      // A child without a menu or a use for the wheel leaves them to its
      // parent (both carry screen points).
      if ((m_style & WS_CHILD) != 0)
        if (CWnd* parent = GetParent()) return parent->SendMessage(message, wParam, lParam);
      return 0;
    case WM_NCDESTROY:
      // This is where a window normally loses its model. DestroyWindow does the same work itself
      // only if a handler kept the message from coming here.
      if (m_hWnd != nullptr) {
        DestroyModel();
        PostNcDestroy();
      }
      return 0;
    default:
      return 0;
  }
}

// A control's notification is first offered to the control itself by reflection, and the parent's
// handlers see it only if the control did not take it. Everything else goes through command
// routing by id and code.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  // Menus (code 0) and accelerators (code 1) carry no control: both are
  // plain commands, as the handler maps expect.
  const UINT code = lParam == 0 ? static_cast<UINT>(CN_COMMAND) : HIWORD(wParam);
  if (lParam != 0) {
    if (CWnd* control = FromHandle(reinterpret_cast<HWND>(lParam)))
      if (control->OnChildNotify(WM_COMMAND, wParam, lParam, nullptr)) return TRUE;
  }
  return OnCmdMsg(id, static_cast<int>(code), nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  if (hdr == nullptr) return FALSE;
  // The sender gets its own notification first. The test against this keeps a window that notifies
  // itself from being offered the message by reflection as well.
  if (CWnd* control = FromHandle(hdr->hwndFrom))
    if (control != this && control->OnChildNotify(WM_NOTIFY, wParam, lParam, result)) return TRUE;
  ui::MsgArgs args{WM_NOTIFY, hdr->idFrom, lParam, 0};
  if (!DispatchFromMap(WM_NOTIFY, hdr->code, static_cast<UINT>(hdr->idFrom), args)) return FALSE;
  if (result != nullptr) *result = args.result;
  return TRUE;
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  return ReflectChildNotify(message, wParam, lParam, result);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // The offset keeps a control's reflected notifications apart from the WM_COMMAND and WM_NOTIFY
  // messages its own children send it, so one map can hold entries for both.
  ui::MsgArgs args{WM_REFLECT_BASE + message, wParam, lParam, 0};
  UINT code = 0;
  if (message == WM_COMMAND) {
    code = HIWORD(wParam);
  } else if (message == WM_NOTIFY) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (hdr == nullptr) return FALSE;
    code = hdr->code;
  }
  if (!DispatchFromMap(WM_REFLECT_BASE + message, code, 0, args)) return FALSE;
  // OnCommand passes no result pointer, hence the test.
  if (result != nullptr) *result = args.result;
  return TRUE;
}

void CWnd::DoDataExchange(CDataExchange*) {}

void CWnd::DrawDefault(CDC&) {}

void CWnd::NotifyPeer(ui::Change change) {
  // The kinds listed first leave the window's picture as it is; every other kind drops what was
  // drawn on it outside a paint pass. The peer hears of all of them.
  switch (change) {
    case ui::Change::Focus:
    case ui::Change::Capture:
    case ui::Change::Overlay:
    case ui::Change::Icon:
    case ui::Change::Created:
      break;
    default:
      // The model changed: what a client context drew on the old picture
      // is gone with it.
      if (m_hWnd != nullptr) ui::DropShownPicture(m_hWnd, change == ui::Change::Destroyed);
      break;
  }
  if (m_peer) m_peer->OnChange(*this, change);
}

// ---- relations ----

CWnd* CWnd::GetParent() const { return FromHandle(m_parent); }

// Moves the handle from one child list to the end of the other and returns the former parent. The
// rectangle's numbers stay, so the window lies at the same offset within the new parent.
CWnd* CWnd::SetParent(CWnd* newParent) {
  CWnd* old = GetParent();
  if (m_hWnd == nullptr) return old;
  if (old) old->RemoveChild(m_hWnd);
  m_parent = newParent ? newParent->m_hWnd : nullptr;
  if (newParent) newParent->m_children.push_back(m_hWnd);
  // A top-level window's parent is its owner: an owned window has no
  // button of its own in the desktop's task bar, which the screen shows.
  if ((m_style & WS_CHILD) == 0 && old != newParent) NotifyPeer(ui::Change::Style);
  return old;
}

void CWnd::RemoveChild(HWND child) {
  m_children.erase(std::remove(m_children.begin(), m_children.end(), child), m_children.end());
}

// An owner set explicitly comes before the parent.
CWnd* CWnd::GetOwner() const { return m_owner ? FromHandle(m_owner) : GetParent(); }

CWnd* CWnd::GetTopLevelParent() const {
  // Stops at the first window without WS_CHILD, so an owned dialog is its own top level even
  // though it has a parent.
  const CWnd* w = this;
  while (w->GetParent() != nullptr && (w->m_style & WS_CHILD) != 0) w = w->GetParent();
  return const_cast<CWnd*>(w);
}

// Searches direct children only; of several with the same id the first in the order wins.
CWnd* CWnd::GetDlgItem(int id) const {
  for (HWND child : m_children) {
    CWnd* c = FromHandle(child);
    if (c != nullptr && c->m_id == static_cast<UINT>(id)) return c;
  }
  return nullptr;
}

CWnd* CWnd::GetWindow(UINT relation) const {
  if (relation == GW_CHILD) return m_children.empty() ? nullptr : FromHandle(m_children.front());
  if (relation == GW_OWNER) return FromHandle(m_owner);
  const CWnd* parent = GetParent();
  if (parent == nullptr) return nullptr;
  // Next and previous follow the parent's child list, the order SetWindowPos rearranges.
  const auto& sib = parent->m_children;
  auto it = std::find(sib.begin(), sib.end(), m_hWnd);
  if (it == sib.end()) return nullptr;
  if (relation == GW_HWNDNEXT) return it + 1 == sib.end() ? nullptr : FromHandle(*(it + 1));
  if (relation == GW_HWNDPREV) return it == sib.begin() ? nullptr : FromHandle(*(it - 1));
  return nullptr;
}

// Climbs from the window's parent, so a window is not its own child, and null gives FALSE.
BOOL CWnd::IsChild(const CWnd* window) const {
  for (const CWnd* w = window ? window->GetParent() : nullptr; w != nullptr; w = w->GetParent())
    if (w == this) return TRUE;
  return FALSE;
}

std::vector<CWnd*> CWnd::GetChildren() const {
  std::vector<CWnd*> out;
  for (HWND h : m_children)
    if (CWnd* c = FromHandle(h)) out.push_back(c);
  return out;
}

int CWnd::SetDlgCtrlID(int id) {
  const int old = static_cast<int>(m_id);
  m_id = static_cast<UINT>(id);
  return old;
}

// ---- text ----

HICON CWnd::SetIcon(HICON icon, BOOL bigIcon) {
  HICON& slot = bigIcon ? m_bigIcon : m_smallIcon;
  HICON old = slot;
  slot = icon;
  if (old != icon) NotifyPeer(ui::Change::Icon);
  return old;
}

void CWnd::SetWindowText(LPCTSTR text) {
  const CString value(text ? text : "");
  // An equal text ends here, so setting it repeatedly causes no repaint.
  if (value == m_text) return;
  m_text = value;
  NotifyPeer(ui::Change::Text);
  Invalidate();
}

int CWnd::GetWindowText(LPTSTR buffer, int maxCount) const {
  if (buffer == nullptr || maxCount <= 0) return 0;
  // One place is kept for the closing zero: "Hello" with maxCount 4 copies "Hel" and returns 3.
  const int n = std::min(m_text.GetLength(), maxCount - 1);
  std::memcpy(buffer, m_text.GetString(), static_cast<std::size_t>(n));
  buffer[n] = '\0';
  return n;
}

void CWnd::SetDlgItemText(int id, LPCTSTR text) {
  if (CWnd* item = GetDlgItem(id)) item->SetWindowText(text);
}

int CWnd::GetDlgItemText(int id, CString& text) const {
  // Emptied first, so a missing control gives an empty text and 0.
  text.Empty();
  if (CWnd* item = GetDlgItem(id)) item->GetWindowText(text);
  return text.GetLength();
}

void CWnd::SetDlgItemInt(int id, UINT value, BOOL isSigned) {
  CString text;
  if (isSigned)
    text.Format("%d", static_cast<int>(value));
  else
    text.Format("%u", value);
  SetDlgItemText(id, text);
}

// Accepts the text only if all of it, apart from blanks round it, is a number in range. Any
// failure returns 0 with *translated FALSE, the only way to tell it from a real 0.
UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const {
  if (translated) *translated = FALSE;
  CString text;
  GetDlgItemText(id, text);
  text.Trim();
  if (text.IsEmpty()) return 0;
  char* end = nullptr;
  const long long v = isSigned ? std::strtoll(text, &end, 10) : static_cast<long long>(std::strtoull(text, &end, 10));
  // Text left over after the digits, as in "12x", makes the whole entry invalid.
  if (end == nullptr || *end != '\0') return 0;
  // Unsigned "-1" comes out of strtoull as the largest value and becomes -1 by the cast, so the
  // test for v < 0 turns it down; 4294967296 fails the upper bound.
  if (isSigned ? (v < INT32_MIN || v > INT32_MAX) : (v < 0 || v > UINT32_MAX)) return 0;
  if (translated) *translated = TRUE;
  return static_cast<UINT>(v);
}

void CWnd::CheckDlgButton(int id, UINT check) {
  if (CWnd* item = GetDlgItem(id)) item->SendMessage(BM_SETCHECK, check, 0);
}

UINT CWnd::IsDlgButtonChecked(int id) const {
  CWnd* item = GetDlgItem(id);
  return item ? static_cast<UINT>(item->SendMessage(BM_GETCHECK, 0, 0)) : 0;
}

// ---- geometry ----

void CWnd::GetWindowRect(LPRECT rect) const {
  // m_rect is relative to the parent's client area, so the origin and client offset of each
  // ancestor are added. A child at left 10 in a parent at left 100 with an offset of 4 lies at
  // 114.
  CRect r = m_rect;
  for (const CWnd* p = GetParent(); p != nullptr; p = p->GetParent())
    r.OffsetRect(p->m_rect.left + p->m_clientOffset.x, p->m_rect.top + p->m_clientOffset.y);
  *rect = r;
}

// The standard scroll bars of a window made with WS_VSCROLL or WS_HSCROLL
// take their room from its client area while they are shown, so that what
// the window lays out is what stays visible beside them.
void CWnd::GetClientRect(LPRECT rect) const {
  int width = m_rect.Width(), height = m_rect.Height();
  if ((m_style & WS_VSCROLL) != 0 && ScrollOf(SB_VERT).shown) width -= GetSystemMetrics(SM_CXVSCROLL);
  if ((m_style & WS_HSCROLL) != 0 && ScrollOf(SB_HORZ).shown) height -= GetSystemMetrics(SM_CYHSCROLL);
  *rect = CRect(0, 0, std::max(width, 0), std::max(height, 0));
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
  SetWindowPos(nullptr, x, y, width, height, SWP_NOZORDER | (repaint ? 0 : 0));
}

void CWnd::MoveWindow(LPCRECT rect, BOOL repaint) {
  MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
  if (m_hWnd == nullptr) return FALSE;
  // Behind a sibling in its parent's order, which is the order Tab goes
  // through a dialog's controls: a control made later beside another (an
  // edit field's browse button) takes its place right after it.
  CWnd* parent = GetParent();
  if ((flags & SWP_NOZORDER) == 0 && insertAfter != nullptr && insertAfter != this && parent != nullptr &&
      insertAfter->m_hWnd != nullptr && insertAfter->GetParent() == parent) {
    std::vector<HWND>& order = parent->m_children;
    // Taken out before the sibling is searched for, since erasing shifts the places. Putting A
    // behind B in A, B, C goes over B, C to B, A, C.
    order.erase(std::remove(order.begin(), order.end(), m_hWnd), order.end());
    const auto after = std::find(order.begin(), order.end(), insertAfter->m_hWnd);
    order.insert(after == order.end() ? order.end() : after + 1, m_hWnd);
  }
  if ((flags & SWP_NOZORDER) == 0) {
    // A window that must notice being placed behind another (a pop-up that
    // hides then) hears of every change of the order.
    WINDOWPOS pos{m_hWnd, insertAfter != nullptr ? insertAfter->m_hWnd : nullptr, x, y, cx, cy, flags};
    SendMessage(WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    // The handler may have destroyed the window, and then nothing is left to place.
    if (m_hWnd == nullptr) return TRUE;
  }
  const CSize oldSize = m_rect.Size();
  CRect r = m_rect;
  // Position and size are applied one after the other, so each flag holds back only its own part;
  // a negative size becomes 0.
  if ((flags & SWP_NOMOVE) == 0) r = CRect(x, y, x + r.Width(), y + r.Height());
  if ((flags & SWP_NOSIZE) == 0) r = CRect(r.left, r.top, r.left + std::max(cx, 0), r.top + std::max(cy, 0));
  // Done before the comparison below, so that a call which only shows or hides the window works
  // with an unchanged rectangle.
  if (flags & SWP_SHOWWINDOW) ShowWindow(SW_SHOW);
  if (flags & SWP_HIDEWINDOW) ShowWindow(SW_HIDE);
  if (r == m_rect) return TRUE;
  // Compared before m_rect is overwritten. The new rectangle is stored before any message goes
  // out, so handlers already see it.
  const bool moved = r.TopLeft() != m_rect.TopLeft();
  m_rect = r;
  NotifyPeer(ui::Change::Rect);
  Invalidate();
  if (moved) SendMessage(WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(r.left), static_cast<WORD>(r.top)));
  if (r.Size() != oldSize) {
    // The anchored children move first, so a WM_SIZE handler finds them in place and its own
    // layout has the last word.
    ApplyAnchors(oldSize, r.Size());
    SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(r.Width()), static_cast<WORD>(r.Height())));
  }
  return TRUE;
}

// Keeps each child's distance to the edges it is anchored to. With the parent 50 wider, a child
// from 10 to 60 anchored only at the right moves to 60 to 110; anchored at both sides it stretches
// to 10 to 110. Without a right or bottom anchor that direction stays as it is.
void CWnd::ApplyAnchors(CSize oldSize, CSize newSize) {
  const int dx = newSize.cx - oldSize.cx;
  const int dy = newSize.cy - oldSize.cy;
  for (CWnd* c : GetChildren()) {
    const UINT a = c->m_anchor;
    if (a == ui::AnchorNone) continue;
    CRect r = c->m_rect;
    if (a & ui::AnchorRight) {
      if (!(a & ui::AnchorLeft)) r.left += dx;
      r.right += dx;
    }
    if (a & ui::AnchorBottom) {
      if (!(a & ui::AnchorTop)) r.top += dy;
      r.bottom += dy;
    }
    // MoveWindow ends in SetWindowPos, which applies the anchors of the child's own children in
    // turn.
    if (r != c->m_rect) c->MoveWindow(&r);
  }
}

void CWnd::ClientToScreen(LPPOINT point) const {
  CRect r;
  GetWindowRect(&r);
  point->x += r.left + m_clientOffset.x;
  point->y += r.top + m_clientOffset.y;
}

void CWnd::ClientToScreen(LPRECT rect) const {
  CRect r;
  GetWindowRect(&r);
  static_cast<CRect*>(rect)->OffsetRect(r.left + m_clientOffset.x, r.top + m_clientOffset.y);
}

void CWnd::ScreenToClient(LPPOINT point) const {
  CRect r;
  GetWindowRect(&r);
  point->x -= r.left + m_clientOffset.x;
  point->y -= r.top + m_clientOffset.y;
}

void CWnd::ScreenToClient(LPRECT rect) const {
  CRect r;
  GetWindowRect(&r);
  static_cast<CRect*>(rect)->OffsetRect(-(r.left + m_clientOffset.x), -(r.top + m_clientOffset.y));
}

void CWnd::CenterWindow(CWnd* alternateOwner) {
  CWnd* over = alternateOwner ? alternateOwner : GetParent();
  CRect area = over ? over->m_rect : CRect(0, 0, 1280, 1024);
  // The result must be in the parent's client coordinates, so a top-level parent counts from 0, 0.
  // A window of 300 by 200 over one of 800 by 600 lands at 250, 200.
  if (over && over->GetParent() == nullptr && GetParent() == over) area = CRect(0, 0, area.Width(), area.Height());
  const int x = area.left + (area.Width() - m_rect.Width()) / 2;
  const int y = area.top + (area.Height() - m_rect.Height()) / 2;
  SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

// ---- style ----

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT) {
  // Bits are removed before others are added, so a bit named in both ends up set. FALSE means that
  // nothing changed.
  const DWORD style = (m_style & ~remove) | add;
  if (style == m_style) return FALSE;
  // Saved before the window grows; OvGetNormalRect hands it out while the window is maximised.
  if ((style & WS_MAXIMIZE) != 0 && (m_style & WS_MAXIMIZE) == 0) NormalRects()[this] = m_rect;
  m_style = style;
  NotifyPeer(ui::Change::Style);
  Invalidate();
  return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT) {
  const DWORD style = (m_exStyle & ~remove) | add;
  if (style == m_exStyle) return FALSE;
  m_exStyle = style;
  NotifyPeer(ui::Change::Style);
  return TRUE;
}

// Returns whether the window was visible before, not whether the call succeeded.
BOOL CWnd::ShowWindow(int command) {
  const BOOL wasVisible = (m_style & WS_VISIBLE) != 0;
  const bool show = command != SW_HIDE;
  // Only a top-level window is maximised on the screen; the size it has
  // when it is not is kept, to come back to and to be saved.
  bool zoomChanged = false;
  if (show && (m_style & WS_CHILD) == 0) {
    // SW_SHOWMAXIMIZED sets the bit, SW_SHOWNORMAL and SW_RESTORE clear it, and any other command
    // that shows the window leaves it as it is.
    const DWORD zoom = command == SW_SHOWMAXIMIZED                           ? WS_MAXIMIZE
                       : (command == SW_SHOWNORMAL || command == SW_RESTORE) ? 0
                                                                               : (m_style & WS_MAXIMIZE);
    zoomChanged = zoom != (m_style & WS_MAXIMIZE);
    if (zoomChanged && zoom != 0) NormalRects()[this] = m_rect;
    m_style = (m_style & ~WS_MAXIMIZE) | zoom;
  }
  // A window that stays visible gets no WM_SHOWWINDOW, but the peer must still hear that it was
  // maximised or restored.
  if (show == static_cast<bool>(wasVisible)) {
    if (zoomChanged) NotifyPeer(ui::Change::Style);
    return wasVisible;
  }
  m_style = show ? (m_style | WS_VISIBLE) : (m_style & ~WS_VISIBLE);
  if (!show && m_hWnd != nullptr) {
    // Keys must not go to a window that can no longer be seen, so the focus is dropped if it lies
    // on this window or anywhere below it.
    const HWND focus = Ctx().GetFocus();
    CWnd* f = FromHandle(focus);
    if (f == this || IsChild(f)) Ctx().SetFocus(nullptr);
  }
  NotifyPeer(ui::Change::Visible);
  SendMessage(WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
  return wasVisible;
}

// A child needs all its ancestors visible up to its top-level window. The climb ends there, so a
// hidden owner does not make its dialog count as hidden.
BOOL CWnd::IsWindowVisible() const {
  for (const CWnd* w = this; w != nullptr; w = w->GetParent()) {
    if ((w->m_style & WS_VISIBLE) == 0) return FALSE;
    if ((w->m_style & WS_CHILD) == 0) break;
  }
  return m_hWnd != nullptr;
}

// Returns TRUE if the window was disabled before the call, and sends nothing when the state stays
// the same.
BOOL CWnd::EnableWindow(BOOL enable) {
  const BOOL wasDisabled = (m_style & WS_DISABLED) != 0;
  if (static_cast<bool>(enable) == !wasDisabled) return wasDisabled;
  m_style = enable ? (m_style & ~WS_DISABLED) : (m_style | WS_DISABLED);
  if (!enable && Ctx().GetFocus() == m_hWnd) Ctx().SetFocus(nullptr);
  NotifyPeer(ui::Change::Enabled);
  Invalidate();
  SendMessage(WM_ENABLE, enable ? TRUE : FALSE, 0);
  return wasDisabled;
}

// ---- focus and capture ----

CWnd* CWnd::SetFocus() {
  CWnd* old = GetFocus();
  if (m_hWnd == nullptr || old == this) return old;
  // The old window's handle is taken now, because its WM_KILLFOCUS handler may delete the object
  // before WM_SETFOCUS passes the handle on.
  const HWND oldHandle = old ? old->m_hWnd : nullptr;
  // Set before either message, so a handler that asks for the focus already gets the new window.
  Ctx().SetFocus(m_hWnd);
  if (old) old->SendMessage(WM_KILLFOCUS, reinterpret_cast<WPARAM>(m_hWnd), 0);
  NotifyPeer(ui::Change::Focus);
  SendMessage(WM_SETFOCUS, reinterpret_cast<WPARAM>(oldHandle), 0);
  return old;
}

CWnd* CWnd::GetFocus() { return FromHandle(ui::Context::Get().GetFocus()); }

CWnd* CWnd::SetCapture() {
  CWnd* old = GetCapture();
  Ctx().SetCapture(m_hWnd);
  NotifyPeer(ui::Change::Capture);
  return old;
}

CWnd* CWnd::GetCapture() { return FromHandle(ui::Context::Get().GetCapture()); }

BOOL CWnd::ReleaseCapture() {
  CWnd* old = GetCapture();
  if (old == nullptr) return FALSE;
  // Cleared before the message, so a WM_CAPTURECHANGED handler that releases the capture again
  // finds none and returns.
  ui::Context::Get().SetCapture(nullptr);
  old->SendMessage(WM_CAPTURECHANGED, 0, 0);
  old->NotifyPeer(ui::Change::Capture);
  return TRUE;
}

// ---- painting ----

void CWnd::Invalidate(BOOL) {
  if (m_hWnd == nullptr || !m_redraw) return;
  // Only the first invalidation since the last painting reaches the peer; m_invalid stays set
  // until the window is painted and swallows the others.
  const bool was = m_invalid;
  m_invalid = true;
  if (!was) NotifyPeer(ui::Change::Invalidate);
}

// There are no partial updates: a rectangle invalidates the whole window.
void CWnd::InvalidateRect(LPCRECT, BOOL erase) { Invalidate(erase); }

// Does not paint at once; an invalid window waits for the next PaintTree.
void CWnd::UpdateWindow() {}

BOOL CWnd::RedrawWindow(LPCRECT, CRgn*, UINT flags) {
  if (m_hWnd == nullptr) return FALSE;
  if (flags & RDW_INVALIDATE) {
    Invalidate((flags & RDW_ERASE) != 0);
    if (flags & RDW_ALLCHILDREN)
      for (HWND child : std::vector<HWND>(m_children))
        if (CWnd* c = FromHandle(child)) c->RedrawWindow(nullptr, nullptr, flags);
  }
  if (flags & RDW_UPDATENOW) UpdateWindow();
  return TRUE;
}

namespace {
HWND g_activeWindow = nullptr;
}  // namespace

CWnd* CWnd::SetActiveWindow() {
  CWnd* previous = GetActiveWindow();
  if (m_hWnd == nullptr) return previous;
  g_activeWindow = GetTopLevelParent()->m_hWnd;
  return previous;
}

CWnd* CWnd::GetActiveWindow() { return FromHandle(g_activeWindow); }

BOOL CWnd::SetForegroundWindow() {
  if (m_hWnd == nullptr) return FALSE;
  SetActiveWindow();
  GetTopLevelParent()->NotifyPeer(ui::Change::Activate);
  return TRUE;
}

void CWnd::SetRedraw(BOOL redraw) {
  m_redraw = redraw != FALSE;
  // Invalidations made while drawing was off were dropped, so one for the whole window makes up
  // for them.
  if (m_redraw) Invalidate();
}

// Erases and paints this window, then its visible children in list order, so a later child lies
// over an earlier one. The caller must have moved the origin of dc to this window's corner.
void CWnd::PaintTree(CDC& dc) {
  if (m_hWnd == nullptr) return;
  const int saved = dc.SaveDC();
  CRect client;
  GetClientRect(&client);
  dc.IntersectClipRect(&client);
  SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(&dc), 0);
  // WM_PAINT carries the device context to paint on: CPaintDC picks it up.
  {
    struct Pass {
      // Copies the outer pass on construction; the destructor puts it back however the block is
      // left.
      PaintPass outer = g_paintPass;
      ~Pass() { g_paintPass = outer; }
    } pass;
    g_paintPass = PaintPass{m_hWnd, &dc};
    SendMessage(WM_PAINT, 0, reinterpret_cast<LPARAM>(&dc));
  }
  // A painted window is valid again, whether or not its handler called the
  // default (an owner-drawn view seldom does): the next invalidation must
  // reach the peer again.
  m_invalid = false;
  dc.RestoreDC(saved);
  // Children are clipped to this window's client area, as the system clips
  // them: a child placed partly outside never paints over its neighbours.
  const int clipped = dc.SaveDC();
  dc.IntersectClipRect(&client);
  for (CWnd* child : GetChildren()) {
    // Leaves out the child with everything below it.
    if ((child->m_style & WS_VISIBLE) == 0) continue;
    const int s = dc.SaveDC();
    // Moves the origin to the child's corner, so each window draws from 0, 0; RestoreDC takes the
    // shift and the child's clipping back before the next one.
    dc.OffsetViewportOrg(child->m_rect.left, child->m_rect.top);
    child->PaintTree(dc);
    dc.RestoreDC(s);
  }
  dc.RestoreDC(clipped);
}

void CWnd::OnPaint() { Default(); }

CDC* CWnd::GetPaintTarget() const {
  // During WM_PAINT the context is in the message itself; otherwise the running pass supplies it
  // if it is for this window. Null means that no painting is going on.
  if (m_current != nullptr && m_current->message == WM_PAINT) return reinterpret_cast<CDC*>(m_current->lParam);
  return g_paintPass.window != nullptr && g_paintPass.window == m_hWnd ? g_paintPass.dc : nullptr;
}

void CWnd::SetFont(CFont* font, BOOL redraw) {
  m_font = font ? static_cast<HFONT>(font->GetSafeHandle()) : nullptr;
  if (redraw) Invalidate();
}

CFont* CWnd::GetFont() const { return CFont::FromHandle(m_font); }

BOOL CWnd::SetMenu(CMenu* menu) {
  m_menu = menu;
  return TRUE;
}

// ---- timers ----

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs, void*) {
  if (m_hWnd == nullptr) return 0;
  Ctx().SetTimer(m_hWnd, id, elapseMs);
  return id;
}

BOOL CWnd::KillTimer(UINT_PTR id) { return m_hWnd && Ctx().KillTimer(m_hWnd, id) ? TRUE : FALSE; }

// ---- command update ----

void CWnd::UpdateDialogControls(CCmdTarget* target, BOOL disableIfNoHandler) {
  if (target == nullptr) return;
  for (HWND h : std::vector<HWND>(m_children)) {
    CWnd* control = FromHandle(h);
    if (control == nullptr || control->m_id == 0 || control->m_id == IDC_STATIC) continue;
    ui::ControlCmdUI state(*control);
    if (target->OnCmdMsg(control->m_id, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr)) continue;
    // An update handler may have destroyed the control, so it is looked up again before its style
    // is read.
    if (!disableIfNoHandler || FromHandle(h) != control) continue;
    // Only push buttons stand for commands; other controls keep their state.
    if (control->GetWidgetKind() != ui::WidgetKind::Button) continue;
    const DWORD type = control->m_style & BS_TYPEMASK;
    if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON && type != BS_OWNERDRAW) continue;
    AFX_CMDHANDLERINFO info;
    // With a handler info passed in, OnCmdMsg only looks for a command handler and does not run
    // it; the button is enabled if one exists.
    state.Enable(target->OnCmdMsg(control->m_id, static_cast<int>(CN_COMMAND), &state, &info));
  }
}

int CWnd::MessageBox(LPCTSTR text, LPCTSTR caption, UINT type) {
  return OvMessageBox(this, text, caption, type);
}

// ---- default handlers ----

int CWnd::OnCreate(void*) { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnNcDestroy() { Default(); }
// The default destroys the window, and an auto-deleted object with it, so an override does its own
// work before calling this.
void CWnd::OnClose() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) { Default(); }

// ---- scroll bars ----

BOOL CWnd::SetScrollInfo(int bar, LPSCROLLINFO info, BOOL redraw) {
  if (info == nullptr || bar < SB_HORZ || bar > SB_CTL) return FALSE;
  // SB_CTL has no state of its own here and shares that of the horizontal bar.
  ScrollState& s = ScrollOf(bar == SB_CTL ? SB_HORZ : bar);
  if (info->fMask & SIF_RANGE) {
    s.min = info->nMin;
    // A maximum below the minimum is raised to it, which keeps the range at one step or more.
    s.max = std::max(info->nMax, info->nMin);
  }
  if (info->fMask & SIF_PAGE) s.page = info->nPage;
  if (info->fMask & SIF_POS) s.pos = info->nPos;
  if (info->fMask & SIF_TRACKPOS) s.trackPos = info->nTrackPos;
  // The page never exceeds the range; the position stays where a whole
  // page still fits.
  const long long span = static_cast<long long>(s.max) - s.min + 1;
  if (static_cast<long long>(s.page) > span) s.page = static_cast<UINT>(span);
  // With a range of 0 to 99 and a page of 10, a position of 95 comes back to 90. It runs after
  // range and page are stored, because the limit is worked out from both.
  s.pos = std::clamp(s.pos, s.min, GetScrollLimit(bar));
  s.shown = true;
  if (redraw) Invalidate();
  return TRUE;
}

BOOL CWnd::GetScrollInfo(int bar, LPSCROLLINFO info, UINT mask) const {
  if (info == nullptr || bar < SB_HORZ || bar > SB_CTL) return FALSE;
  const ScrollState& s = ScrollOf(bar == SB_CTL ? SB_HORZ : bar);
  // Only the fields named in mask are written; the others keep what the caller had in them.
  info->fMask = mask;
  if (mask & SIF_RANGE) {
    info->nMin = s.min;
    info->nMax = s.max;
  }
  if (mask & SIF_PAGE) info->nPage = s.page;
  if (mask & SIF_POS) info->nPos = s.pos;
  if (mask & SIF_TRACKPOS) info->nTrackPos = s.trackPos;
  return TRUE;
}

int CWnd::SetScrollPos(int bar, int pos, BOOL redraw) {
  const int old = GetScrollPos(bar);
  SCROLLINFO info{};
  info.fMask = SIF_POS;
  info.nPos = pos;
  // Goes through SetScrollInfo, so the position is brought into range, and the bar counts as shown
  // from then on.
  SetScrollInfo(bar, &info, redraw);
  return old;
}

int CWnd::GetScrollPos(int bar) const { return ScrollOf(bar == SB_CTL ? SB_HORZ : bar).pos; }

void CWnd::SetScrollRange(int bar, int minPos, int maxPos, BOOL redraw) {
  SCROLLINFO info{};
  info.fMask = SIF_RANGE;
  info.nMin = minPos;
  info.nMax = maxPos;
  SetScrollInfo(bar, &info, redraw);
}

void CWnd::GetScrollRange(int bar, LPINT minPos, LPINT maxPos) const {
  const ScrollState& s = ScrollOf(bar == SB_CTL ? SB_HORZ : bar);
  if (minPos) *minPos = s.min;
  if (maxPos) *maxPos = s.max;
}

// The last position at which a whole page still fits: for 0 to 99 with a page of 10 it is 99 - 9 =
// 90. A page of 0 or 1 lets the position reach the maximum.
int CWnd::GetScrollLimit(int bar) const {
  const ScrollState& s = ScrollOf(bar == SB_CTL ? SB_HORZ : bar);
  return std::max(s.min, s.max - std::max(static_cast<int>(s.page) - 1, 0));
}

void CWnd::ShowScrollBar(int bar, BOOL show) {
  if (bar == SB_BOTH) {
    // GetClientRect reads these flags, so for a window with the matching scroll style the client
    // area changes with them.
    m_scroll[0].shown = m_scroll[1].shown = show != FALSE;
  } else {
    ScrollOf(bar).shown = show != FALSE;
  }
  Invalidate();
}

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT dis) {
  if (dis == nullptr) return;
  LRESULT result = 0;
  if (CWnd* child = FromHandle(dis->hwndItem))
    child->OnChildNotify(WM_DRAWITEM, m_current ? m_current->wParam : 0, reinterpret_cast<LPARAM>(dis), &result);
}

// ---- scrolling, update lock, clipboard ----

void CWnd::ScrollWindow(int dx, int dy, LPCRECT scrollRect, LPCRECT clipRect) {
  // Children move along only when the whole client area is scrolled.
  ScrollWindowEx(dx, dy, scrollRect, clipRect, nullptr, nullptr,
                 SW_INVALIDATE | SW_ERASE | (scrollRect == nullptr ? SW_SCROLLCHILDREN : 0));
}

// Moves the children and works out which strips the shift uncovers; it copies no pixels. The
// strips come back as a region, as their bounding box and as the region kind in the return value.
int CWnd::ScrollWindowEx(int dx, int dy, LPCRECT scrollRect, LPCRECT clipRect, CRgn* updateRegion, LPRECT update,
                         UINT flags) {
  if (m_hWnd == nullptr) return RGN_ERROR;
  CRect client;
  GetClientRect(&client);
  CRect area = scrollRect != nullptr ? CRect(*scrollRect) : client;
  if (clipRect != nullptr) {
    CRect clipped;
    if (!clipped.IntersectRect(&area, clipRect)) clipped.SetRectEmpty();
    area = clipped;
  }
  if (flags & SW_SCROLLCHILDREN) {
    for (HWND child : std::vector<HWND>(m_children)) {
      CWnd* c = FromHandle(child);
      if (c == nullptr) continue;
      CRect r;
      c->GetWindowRect(&r);
      // The child's rectangle goes through screen coordinates back to this window's client area,
      // the system MoveWindow expects.
      ScreenToClient(&r);
      // Only the children in the scrolled rectangle move when one is given.
      CRect meet;
      if (scrollRect != nullptr && !meet.IntersectRect(&r, scrollRect)) continue;
      c->MoveWindow(r.left + dx, r.top + dy, r.Width(), r.Height(), TRUE);
    }
  }
  // The strips the move uncovers: at the left (dx > 0) or right, at the
  // top (dy > 0) or bottom.
  CRgn strips;
  strips.CreateRectRgn(0, 0, 0, 0);
  auto addStrip = [&](const CRect& r) {
    CRect s;
    // A strip never reaches outside the scrolled area, and one that misses it adds nothing.
    if (!s.IntersectRect(&r, &area)) return;
    CRgn piece;
    piece.CreateRectRgnIndirect(&s);
    strips.CombineRgn(&strips, &piece, RGN_OR);
  };
  // A shift as large as the area leaves nothing of the old contents, so all of it is uncovered.
  if (std::abs(dx) >= area.Width() || std::abs(dy) >= area.Height()) {
    addStrip(area);
  } else {
    // In an area from 0 to 100 a dx of 10 uncovers 0 to 10 and a dx of -10 uncovers 90 to 100.
    // With dx and dy together the strips overlap in a corner, which RGN_OR counts once.
    if (dx > 0) addStrip(CRect(area.left, area.top, area.left + dx, area.bottom));
    if (dx < 0) addStrip(CRect(area.right + dx, area.top, area.right, area.bottom));
    if (dy > 0) addStrip(CRect(area.left, area.top, area.right, area.top + dy));
    if (dy < 0) addStrip(CRect(area.left, area.bottom + dy, area.right, area.bottom));
  }
  CRect box;
  const int kind = strips.GetRgnBox(&box);
  if (update != nullptr) *update = box;
  if (updateRegion != nullptr) updateRegion->CopyRgn(&strips);
  // A move of 0, 0 or an empty area uncovers nothing and causes no repaint.
  if ((flags & SW_INVALIDATE) && kind != NULLREGION) InvalidateRect(&box, (flags & SW_ERASE) ? TRUE : FALSE);
  return kind;
}

BOOL CWnd::LockWindowUpdate() { return ::LockWindowUpdate(m_hWnd); }

void CWnd::UnlockWindowUpdate() {
  // Only the window that holds the lock may end it; a call from another one changes nothing.
  if (::GetLockedWindow() == m_hWnd) ::LockWindowUpdate(nullptr);
}

BOOL CWnd::OpenClipboard() { return ::OpenClipboard(m_hWnd); }
