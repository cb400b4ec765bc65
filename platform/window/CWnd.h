#pragma once
// The class library's window: a command target with a state model (id,
// text, rectangle, style, visibility, enabled state, parent and children,
// font, anchors) that is the source of truth, a handle in the process's
// handle table, and a peer that shows the model. Messages are dispatched
// through the message maps; WM_COMMAND and WM_NOTIFY from a control are
// first reflected to the control, then routed through the parent's map.
#include <memory>
#include <vector>

#include "platform/classlib/CString.h"
#include "platform/window/CCmdTarget.h"
#include "platform/window/Peer.h"

class CDataExchange;
class CFont;
class CMenu;
class CDC;
struct TOOLINFO;
struct HICON__;
typedef HICON__* HICON;

namespace ui {
// How a child follows its parent's size: a side anchored on the right or
// bottom moves with that edge; anchored on both sides the child stretches.
enum Anchor : UINT {
  AnchorNone = 0,
  AnchorLeft = 1,
  AnchorTop = 2,
  AnchorRight = 4,
  AnchorBottom = 8,
  AnchorTopLeft = AnchorLeft | AnchorTop,
  AnchorAll = AnchorLeft | AnchorTop | AnchorRight | AnchorBottom,
};
}  // namespace ui

// GetWindow relations.
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_OWNER = 4;
constexpr UINT GW_CHILD = 5;

class CRgn;

class CWnd : public CCmdTarget {
  DECLARE_DYNAMIC(CWnd)

public:
  CWnd();
  ~CWnd() override;

  HWND m_hWnd = nullptr;

  // Handles.
  static CWnd* FromHandle(HWND handle);
  static CWnd* FromHandlePermanent(HWND handle) { return FromHandle(handle); }
  HWND GetSafeHwnd() const { return m_hWnd; }
  operator HWND() const { return m_hWnd; }
  BOOL IsWindow() const { return m_hWnd != nullptr; }

  // Creation and destruction.
  virtual BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                      UINT id, void* context = nullptr);
  virtual BOOL CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect,
                        CWnd* parent, UINT id, void* param = nullptr);
  virtual BOOL DestroyWindow();
  // Takes over the window of handle (a control made from a template): this
  // object becomes its model, the placeholder that held it goes.
  BOOL SubclassWindow(HWND handle);
  BOOL SubclassDlgItem(UINT id, CWnd* parent);
  HWND UnsubclassWindow();
  // The kind of native widget this class stands for.
  virtual ui::WidgetKind GetWidgetKind() const { return ui::WidgetKind::Window; }

  // Messages.
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL deep = TRUE,
                                BOOL permanent = FALSE);
  // Tells the parent (WM_COMMAND with the code, or WM_NOTIFY with hdr whose
  // hwndFrom, idFrom and code are filled in here); returns the parent's answer.
  LRESULT NotifyParentCommand(UINT code);
  LRESULT NotifyParent(NMHDR& hdr, UINT code);
  virtual BOOL PreTranslateMessage(void* msg);

  // Relations.
  CWnd* GetParent() const;
  CWnd* SetParent(CWnd* newParent);
  CWnd* GetOwner() const;
  void SetOwner(CWnd* owner) { m_owner = owner ? owner->m_hWnd : nullptr; }
  CWnd* GetTopLevelParent() const;
  CWnd* GetDlgItem(int id) const;
  CWnd* GetWindow(UINT relation) const;
  CWnd* GetNextWindow(UINT relation = GW_HWNDNEXT) const { return GetWindow(relation); }
  CWnd* GetTopWindow() const { return GetWindow(GW_CHILD); }
  BOOL IsChild(const CWnd* window) const;
  std::vector<CWnd*> GetChildren() const;
  int GetDlgCtrlID() const { return static_cast<int>(m_id); }
  int SetDlgCtrlID(int id);

  // The icon the window shows in its frame (WM_SETICON's work): the big
  // one (ICON_BIG) or the small one; returns the one it replaces. The
  // window does not own it.
  HICON SetIcon(HICON icon, BOOL bigIcon);
  HICON GetIcon(BOOL bigIcon) const { return bigIcon ? m_bigIcon : m_smallIcon; }

  // Text.
  void SetWindowText(LPCTSTR text);
  void GetWindowText(CString& text) const { text = m_text; }
  int GetWindowText(LPTSTR buffer, int maxCount) const;
  int GetWindowTextLength() const { return m_text.GetLength(); }
  void SetDlgItemText(int id, LPCTSTR text);
  int GetDlgItemText(int id, CString& text) const;
  void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE);
  UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const;
  void CheckDlgButton(int id, UINT check);
  UINT IsDlgButtonChecked(int id) const;

  // Geometry: rectangles are in the parent's client coordinates; the
  // client area is the whole window, but for a top-level window framed by
  // the desktop, whose client area lies OvClientOffset from its corner on
  // the screen (the title bar and border above and beside it).
  void GetWindowRect(LPRECT rect) const;
  // The screen backend tells it from the screen; (0, 0) until then and
  // without a screen. Nothing is laid out again: only screen points move.
  void OvSetClientOffset(CPoint offset) { m_clientOffset = offset; }
  CPoint OvClientOffset() const { return m_clientOffset; }
  void GetClientRect(LPRECT rect) const;
  CRect GetRectInParent() const { return m_rect; }
  void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
  void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
  BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
  void ClientToScreen(LPPOINT point) const;
  void ClientToScreen(LPRECT rect) const;
  void ScreenToClient(LPPOINT point) const;
  void ScreenToClient(LPRECT rect) const;
  void CenterWindow(CWnd* alternateOwner = nullptr);
  void SetAnchor(UINT anchor) { m_anchor = anchor; }
  UINT GetAnchor() const { return m_anchor; }

  // Style, visibility, enabled state.
  DWORD GetStyle() const { return m_style; }
  DWORD GetExStyle() const { return m_exStyle; }
  BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
  BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);
  // SW_SHOWMAXIMIZED shows a top-level window maximised (WS_MAXIMIZE), and
  // SW_SHOWNORMAL or SW_RESTORE at its own size; its rectangle stays the
  // one it has when not maximised.
  BOOL ShowWindow(int command);
  BOOL IsWindowVisible() const;
  BOOL IsZoomed() const { return (m_style & WS_MAXIMIZE) != 0; }
  BOOL EnableWindow(BOOL enable = TRUE);
  BOOL IsWindowEnabled() const { return (m_style & WS_DISABLED) == 0; }

  // The active top-level window, in front of the others: the screen
  // raises it. SetActiveWindow returns the one active before.
  CWnd* SetActiveWindow();
  static CWnd* GetActiveWindow();
  BOOL SetForegroundWindow();
  static CWnd* GetForegroundWindow() { return GetActiveWindow(); }

  // Focus and capture.
  CWnd* SetFocus();
  static CWnd* GetFocus();
  CWnd* SetCapture();
  static CWnd* GetCapture();
  static BOOL ReleaseCapture();

  // Painting.
  void Invalidate(BOOL erase = TRUE);
  void InvalidateRect(LPCRECT rect, BOOL erase = TRUE);
  void UpdateWindow();
  // Invalidates the window, with RDW_ALLCHILDREN its children too; the
  // screen paints them on its next pass (RDW_UPDATENOW asks no more).
  BOOL RedrawWindow(LPCRECT rect = nullptr, CRgn* region = nullptr,
                    UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
  void SetRedraw(BOOL redraw = TRUE);
  BOOL IsRedrawOn() const { return m_redraw; }
  // Scrolls the client area: children move by (dx, dy) when no scroll
  // rectangle is given (or SW_SCROLLCHILDREN), and the uncovered strips
  // are invalidated; ScrollWindowEx reports their bounds in update.
  void ScrollWindow(int dx, int dy, LPCRECT scrollRect = nullptr, LPCRECT clipRect = nullptr);
  int ScrollWindowEx(int dx, int dy, LPCRECT scrollRect, LPCRECT clipRect, CRgn* updateRegion, LPRECT update,
                     UINT flags);
  // Locks this window's drawing (one window in the system at a time);
  // unlocking repaints it.
  BOOL LockWindowUpdate();
  void UnlockWindowUpdate();
  BOOL OpenClipboard();
  bool IsInvalid() const { return m_invalid; }
  // Paints this window and its visible children into dc, children at their
  // places: WM_ERASEBKGND and WM_PAINT each.
  void PaintTree(CDC& dc);
  // The device context of the WM_PAINT being handled, null outside one.
  CDC* GetPaintTarget() const;
  void SetFont(CFont* font, BOOL redraw = TRUE);
  CFont* GetFont() const;
  CMenu* GetMenu() const { return m_menu; }
  BOOL SetMenu(CMenu* menu);

  // Scroll bars of the window (SB_HORZ, SB_VERT) or of a scroll-bar
  // control (SB_CTL): range, page and position, the position kept inside
  // min .. max - page + 1.
  BOOL SetScrollInfo(int bar, LPSCROLLINFO info, BOOL redraw = TRUE);
  BOOL GetScrollInfo(int bar, LPSCROLLINFO info, UINT mask = SIF_ALL) const;
  int SetScrollPos(int bar, int pos, BOOL redraw = TRUE);
  int GetScrollPos(int bar) const;
  void SetScrollRange(int bar, int minPos, int maxPos, BOOL redraw = TRUE);
  void GetScrollRange(int bar, LPINT minPos, LPINT maxPos) const;
  int GetScrollLimit(int bar) const;
  void ShowScrollBar(int bar, BOOL show = TRUE);

  // Timers, on the context's clock.
  UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs, void* callback = nullptr);
  BOOL KillTimer(UINT_PTR id);

  // Idle command-update of the child controls from target's update handlers.
  void UpdateDialogControls(CCmdTarget* target, BOOL disableIfNoHandler);
  BOOL UpdateData(BOOL saveAndValidate = TRUE);

  int MessageBox(LPCTSTR text, LPCTSTR caption = nullptr, UINT type = 0);

  // Tool tips for this window (CToolTipCtrl.h): while enabled, the tip
  // asks OnToolHitTest which tool the mouse is over; the default names
  // the visible child control under the point, its text asked for.
  BOOL EnableToolTips(BOOL enable = TRUE);
  // Places the visible control bars among the children with ids first to
  // last along the edges of the client area (or of clientRect) by their
  // alignment, each at its fixed size, in child order, and gives the rest to
  // the child idLeftOver (0: none). With flag reposQuery nothing moves and
  // rectParam receives the rest. (Defined with the control bars.)
  void RepositionBars(UINT first, UINT last, UINT idLeftOver, UINT flag = 0, LPRECT rectParam = nullptr,
                      LPCRECT clientRect = nullptr, BOOL stretch = TRUE);
  static constexpr UINT reposDefault = 0;
  static constexpr UINT reposQuery = 1;
  bool AreToolTipsEnabled() const { return m_toolTips; }
  virtual INT_PTR OnToolHitTest(CPoint point, TOOLINFO* info) const;

  // The peer that shows this window; null while the window does not exist.
  ui::Peer* GetPeer() const { return m_peer.get(); }

  // Message processing, outermost first.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
  // A notification this control sent, handed back by its parent; true when
  // the control took it (the parent's map then does not see it).
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  virtual void DoDataExchange(CDataExchange* dx);

protected:
  virtual void PreSubclassWindow();
  virtual void PostNcDestroy();
  // What the window draws when nothing overrides WM_PAINT: the standard
  // look of its kind. Plain windows draw nothing.
  virtual void DrawDefault(CDC& dc);
  // Applies the model change to the peer.
  void NotifyPeer(ui::Change change);
  // Runs the default processing of the message being handled.
  LRESULT Default();

  // Handlers the message-map macros call; each runs the default processing.
  int OnCreate(void* createStruct);
  void OnDestroy();
  // The last message of a window, after its children went: the default
  // processing ends the model and runs PostNcDestroy, so a handler may
  // delete the object once it has run it.
  void OnNcDestroy();
  void OnClose();
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnSize(UINT type, int cx, int cy);
  void OnTimer(UINT_PTR id);
  void OnEnable(BOOL enable);
  void OnSetFocus(CWnd* oldWnd);
  void OnKillFocus(CWnd* newWnd);
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnRButtonDown(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  void OnChar(UINT ch, UINT repeat, UINT flags);
  void OnContextMenu(CWnd* window, CPoint point);
  void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  void OnDrawItem(int id, LPDRAWITEMSTRUCT dis);

  // Builds the model of a window (used by Create and by dialog templates).
  BOOL CreateModel(DWORD exStyle, LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // Moves a subclassed placeholder's kind-specific model into this object.
  virtual void AdoptModel(CWnd& placeholder);

  // Set for windows the framework made and deletes after destruction.
  bool m_autoDelete = false;

private:
  friend class CDialog;
  friend class CClientDC;
  friend class CFrameWnd;
  friend class CDocTemplate;
  friend class CPropertySheet;
  void ApplyAnchors(CSize oldSize, CSize newSize);
  void RemoveChild(HWND child);
  void DestroyModel();

  UINT m_id = 0;
  CString m_text;
  CRect m_rect;
  CPoint m_clientOffset{0, 0};
  DWORD m_style = 0;
  DWORD m_exStyle = 0;
  HWND m_parent = nullptr;
  HWND m_owner = nullptr;
  std::vector<HWND> m_children;
  UINT m_anchor = ui::AnchorNone;
  HFONT m_font = nullptr;
  HICON m_bigIcon = nullptr;
  HICON m_smallIcon = nullptr;
  CMenu* m_menu = nullptr;
  bool m_redraw = true;
  bool m_toolTips = false;
  // The subclass chain's first procedure (null: the class's) and the
  // window's user word, by handle through Get/SetWindowLongPtr.
  WNDPROC m_wndProc = nullptr;
  LONG_PTR m_userData = 0;
  friend LONG_PTR GetWindowLongPtr(HWND, int);
  friend LONG_PTR SetWindowLongPtr(HWND, int, LONG_PTR);
  bool m_invalid = false;
  std::unique_ptr<ui::Peer> m_peer;
  ui::MsgArgs* m_current = nullptr;
  struct ScrollState {
    int min = 0;
    int max = 0;
    UINT page = 0;
    int pos = 0;
    int trackPos = 0;
    bool shown = false;
  };
  ScrollState m_scroll[2];
  ScrollState& ScrollOf(int bar) { return m_scroll[bar == SB_VERT ? 1 : 0]; }
  const ScrollState& ScrollOf(int bar) const { return m_scroll[bar == SB_VERT ? 1 : 0]; }
};
