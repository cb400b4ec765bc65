/*
 * Implements frame windows: creating them with a view, routing commands, updating menus before
 * they open and keeping captions in step with documents. A command tries the active view, then the
 * frame, then the application, and an MDI main frame puts its active child's whole route ahead of
 * its own. The MDI frame remembers the active child and the last notified view as window handles,
 * which it resolves again at each use. Creating, showing, closing or stepping through children
 * leads to MDIActivate, which records the new child and then tells both children and their views.
 */
#include "platform/window/CFrameWnd.h"

#include <algorithm>
#include <cstring>

#include "platform/classlib/CCmdUI.h"
#include "platform/classlib/CMenu.h"
#include "platform/win/Resources.h"
#include "platform/window/CDocTemplate.h"
#include "platform/window/CDocument.h"
#include "platform/window/CWinApp.h"
#include "platform/window/SystemServices.h"

// The first two classes can be made by name through their runtime class; CMDIFrameWnd carries only
// type information.
IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)
IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)
IMPLEMENT_DYNAMIC(CMDIFrameWnd, CFrameWnd)

CFrameWnd::CFrameWnd() = default;
CFrameWnd::~CFrameWnd() = default;

// The class name, menu name and context are ignored; the window gets control id 0.
BOOL CFrameWnd::Create(LPCTSTR, LPCTSTR title, DWORD style, const RECT& rect, CWnd* parent, LPCTSTR, DWORD exStyle,
                       void*) {
  return CreateModel(exStyle, title, style, rect, parent, 0);
}

// Stops at the first handler that takes the command. A view whose window is gone is passed over.
BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (m_activeView != nullptr && m_activeView->m_hWnd != nullptr &&
      m_activeView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
    return TRUE;
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  CWinApp* app = AfxGetApp();
  return app != nullptr && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

LRESULT CFrameWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITMENUPOPUP) {
    UpdateMenuCmdUI(reinterpret_cast<CMenu*>(wParam));
    return 0;
  }
  // The bars and the view follow the frame's size.
  if (message == WM_SIZE) RecalcLayout();
  return CWnd::DefWindowProc(message, wParam, lParam);
}

// Only stores the pointer; no view is told of the change here, whatever the second argument says.
void CFrameWnd::SetActiveView(CView* view, BOOL) { m_activeView = view; }

namespace {
// For a resource "Paint\nDoc\nPicture" this gives "Paint"; a string without a newline is taken
// whole, and a missing resource gives an empty title.
CString FirstField(UINT id) {
  const char* text = OvFindStringResource(id);
  if (text == nullptr) return CString();
  const char* end = std::strchr(text, '\n');
  return end != nullptr ? CString(std::string(text, end).c_str()) : CString(text);
}
}  // namespace

BOOL CFrameWnd::LoadFrame(UINT idResource, DWORD style, CWnd* parent, CCreateContext* context) {
  m_strTitle = FirstField(idResource);
  if (!Create(nullptr, m_strTitle, style, CRect(0, 0, 800, 600), parent)) return FALSE;
  // A context that names a view class makes the view part of the contract: if it can't be made,
  // the frame goes too and the caller gets FALSE.
  if (context != nullptr && context->m_pNewViewClass != nullptr && CreateView(context) == nullptr) {
    DestroyWindow();
    return FALSE;
  }
  return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* context, UINT id) {
  if (context == nullptr || context->m_pNewViewClass == nullptr) return nullptr;
  CCmdTarget* made = context->m_pNewViewClass->CreateObject();
  // The runtime class may name something that is no window; such an object is deleted at once and
  // the call fails.
  CWnd* view = dynamic_cast<CWnd*>(made);
  if (view == nullptr) {
    delete made;
    return nullptr;
  }
  view->m_autoDelete = true;
  CRect client;
  GetClientRect(&client);
  if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, client, this, id, context)) {
    if (view->m_hWnd == nullptr) delete view;  // a window that failed in WM_CREATE deleted itself
    return nullptr;
  }
  // Any CWnd may fill the pane, but only a CView is attached to the document.
  if (auto* asView = dynamic_cast<CView*>(view); asView != nullptr && context->m_pCurrentDoc != nullptr)
    context->m_pCurrentDoc->AddView(asView);
  return view;
}

void CFrameWnd::InitialUpdateFrame(CDocument* document, BOOL makeVisible) {
  // Comes first because showing an MDI child below also activates it, and its view is then looked
  // up to be notified. A view that is already active is kept.
  if (GetActiveView() == nullptr)
    if (auto* pane = dynamic_cast<CView*>(GetDlgItem(AFX_IDW_PANE_FIRST))) SetActiveView(pane, FALSE);
  if (makeVisible) {
    // Walks a copy of the child list, since OnInitialUpdate may create or destroy children and so
    // change m_children. The views are filled before the frame is shown.
    for (HWND child : std::vector<HWND>(m_children))
      if (auto* view = dynamic_cast<CView*>(FromHandle(child))) view->OnInitialUpdate();
    // A frame that is already visible gets -1, which leaves its show state as it is.
    ActivateFrame(IsWindowVisible() ? -1 : SW_SHOWNORMAL);
  }
  (void)document;
  OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::ActivateFrame(int showCommand) {
  if (showCommand != -1) ShowWindow(showCommand);
}

CDocument* CFrameWnd::GetActiveDocument() {
  CView* view = GetActiveView();
  return view != nullptr ? view->GetDocument() : nullptr;
}

// Document "Drawing1" in a frame titled "Paint" gives "Drawing1 - Paint". Without a titled
// document, or with addToTitle false, the frame's own title is used; if that is empty too, the
// caption stays unchanged. Frames without FWS_ADDTOTITLE are left alone.
void CFrameWnd::OnUpdateFrameTitle(BOOL addToTitle) {
  if ((GetStyle() & FWS_ADDTOTITLE) == 0) return;
  CDocument* document = GetActiveDocument();
  if (addToTitle && document != nullptr && !document->GetTitle().IsEmpty()) {
    CString text = document->GetTitle();
    if (!m_strTitle.IsEmpty()) text = text + " - " + m_strTitle;
    SetWindowText(text);
  } else if (!m_strTitle.IsEmpty()) {
    SetWindowText(m_strTitle);
  }
}

void CFrameWnd::UpdateMenuCmdUI(CMenu* popup) {
  if (popup == nullptr) return;
  CFrameWnd* target = GetActiveFrame();
  if (target == nullptr) target = this;
  const int count = popup->GetMenuItemCount();
  for (int i = 0; i < count; ++i) {
    const UINT id = popup->GetMenuItemID(i);
    if (id == 0 || id == static_cast<UINT>(-1)) continue;  // separators and sub-menus
    CCmdUI state;
    state.m_pMenu = popup;
    state.m_nIndex = static_cast<UINT>(i);
    state.m_nIndexMax = static_cast<UINT>(count);
    state.m_nID = id;
    // An update handler that answers has set the item's state itself, so the automatic enabling
    // below must not override it.
    if (target->OnCmdMsg(id, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr)) continue;
    if (!m_bAutoMenuEnable) continue;
    // Passing a handler info turns CN_COMMAND into a question: the route reports whether a handler
    // exists without running it, and the item is enabled to match.
    AFX_CMDHANDLERINFO info;
    state.Enable(target->OnCmdMsg(id, static_cast<int>(CN_COMMAND), &state, &info));
  }
}

BOOL CMDIChildWnd::LoadFrame(UINT idResource, DWORD style, CWnd* parent, CCreateContext* context) {
  m_strTitle = FirstField(idResource);
  // The parent, given or taken from the main window, must be a frame; otherwise nothing is
  // created.
  auto* frame = dynamic_cast<CFrameWnd*>(parent != nullptr ? parent : AfxGetMainWnd());
  if (frame == nullptr) return FALSE;
  if (!Create(nullptr, m_strTitle, style, CRect(0, 0, 600, 400), frame)) return FALSE;
  if (context != nullptr && context->m_pNewViewClass != nullptr && CreateView(context) == nullptr) {
    DestroyWindow();
    return FALSE;
  }
  return TRUE;
}

// Activates the child even when showCommand is -1 and nothing is shown.
void CMDIChildWnd::ActivateFrame(int showCommand) {
  CFrameWnd::ActivateFrame(showCommand);
  MDIActivate();
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL addToTitle) {
  // A child frame shows its document's title alone.
  if ((GetStyle() & FWS_ADDTOTITLE) == 0) return;
  CDocument* document = GetActiveDocument();
  // Without a titled document the caption keeps its present text.
  if (addToTitle && document != nullptr && !document->GetTitle().IsEmpty()) SetWindowText(document->GetTitle());
}

// WS_CHILD is added whatever style was passed. Under a parent that is not an MDI frame m_frame is
// null, and MDIActivate then does nothing.
BOOL CMDIChildWnd::Create(LPCTSTR className, LPCTSTR title, DWORD style, const RECT& rect, CFrameWnd* parent) {
  // Set before the window is made, so that code running during creation can already reach the MDI
  // frame.
  m_frame = dynamic_cast<CMDIFrameWnd*>(parent);
  if (!CFrameWnd::Create(className, title, style | WS_CHILD, rect, parent)) return FALSE;
  MDIActivate();
  return TRUE;
}

void CMDIChildWnd::MDIActivate() {
  if (m_frame != nullptr) m_frame->MDIActivate(this);
}

void CMDIChildWnd::MDIDestroy() {
  // The frame and handle are copied first, because DestroyWindow clears the window and may end
  // this object; no member is touched after it.
  CMDIFrameWnd* frame = m_frame;
  const HWND self = m_hWnd;
  DestroyWindow();
  if (frame != nullptr && frame->m_active == self) {
    // Cleared before the next activation, so that MDIActivate has no previous child to send a
    // deactivation to.
    frame->m_active = nullptr;
    const auto children = frame->GetMDIChildren();
    if (!children.empty()) frame->MDIActivate(children.back());
  }
}

// Gives null once the active child's handle no longer resolves to a child frame, which the Ctrl+F4
// code relies on. The maximized answer is FALSE in every case.
CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* maximized) const {
  if (maximized) *maximized = FALSE;
  return dynamic_cast<CMDIChildWnd*>(FromHandle(m_active));
}

void CMDIFrameWnd::MDIActivate(CWnd* child) {
  // Only a direct child of this frame can become active.
  if (child == nullptr || child->GetParent() != this) return;
  const bool changed = m_active != child->m_hWnd;
  const HWND previous = m_active;
  // Recorded before the messages go out, so a handler that asks for the active child gets the new
  // one.
  m_active = child->m_hWnd;
  // The frame's active child is what a native frame shows in front.
  if (changed) {
    NotifyPeer(ui::Change::Selection);
    // Both children hear of the change, the one losing activation first.
    const WPARAM from = reinterpret_cast<WPARAM>(previous);
    const LPARAM to = reinterpret_cast<LPARAM>(child->m_hWnd);
    if (CWnd* old = previous ? FromHandle(previous) : nullptr) old->SendMessage(WM_MDIACTIVATE, from, to);
    if (CWnd* now = FromHandle(child->m_hWnd)) now->SendMessage(WM_MDIACTIVATE, from, to);
  }
  NotifyActiveView();
}

// A child is activated once when it is created, before it has a view, and
// again when its document template shows it; the view hears it then.
void CMDIFrameWnd::NotifyActiveView() {
  CView* now = nullptr;
  if (auto* child = dynamic_cast<CFrameWnd*>(FromHandle(m_active))) {
    now = child->GetActiveView();
    // A child that has not yet named its active view is represented by its first pane.
    if (now == nullptr) now = dynamic_cast<CView*>(child->GetDlgItem(AFX_IDW_PANE_FIRST));
  }
  CView* before = dynamic_cast<CView*>(FromHandle(m_notifiedView));
  if (now == before) return;
  // Stored before the calls below, so that a nested activation of the same view finds nothing left
  // to report.
  m_notifiedView = now != nullptr ? now->m_hWnd : nullptr;
  if (before != nullptr) before->OnActivateView(FALSE, now, before);
  if (now != nullptr) now->OnActivateView(TRUE, now, before);
}

void CMDIFrameWnd::MDINext() { MDIStep(true); }
void CMDIFrameWnd::MDIPrev() { MDIStep(false); }

// Hidden children (a workspace may set windows aside) have no place in the
// round.
void CMDIFrameWnd::MDIStep(bool forward) {
  std::vector<CMDIChildWnd*> children;
  // The active child stays in the list even when hidden, because the step is counted from its
  // place.
  for (CMDIChildWnd* child : GetMDIChildren())
    if ((child->GetStyle() & WS_VISIBLE) != 0 || child == MDIGetActive()) children.push_back(child);
  if (children.empty()) return;
  const auto it = std::find(children.begin(), children.end(), MDIGetActive());
  const std::size_t count = children.size();
  std::size_t next = 0;
  if (it != children.end()) {
    const std::size_t at = static_cast<std::size_t>(it - children.begin());
    // Adding count before subtracting keeps the unsigned index from wrapping: of three children,
    // stepping back from 0 gives (0 + 3 - 1) % 3 = 2. When no child is active, next stays 0.
    next = forward ? (at + 1) % count : (at + count - 1) % count;
  }
  MDIActivate(children[next]);
}

constexpr WPARAM kVirtualKeyF4 = 0x73;

BOOL CMDIFrameWnd::PreTranslateMessage(void* msg) {
  const auto* message = static_cast<const MSG*>(msg);
  if (message == nullptr || message->message != WM_KEYDOWN) return CFrameWnd::PreTranslateMessage(msg);
  const bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0, alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
  // Combinations with Alt are left to the base class.
  if (!control || alt) return CFrameWnd::PreTranslateMessage(msg);
  if (message->wParam == kVirtualKeyF4) {
    if (CMDIChildWnd* child = MDIGetActive()) {
      // The message is handled before SendMessage returns, and the child may refuse to close. The
      // key is used up either way.
      child->SendMessage(WM_CLOSE);
      // A child that went leaves the activation to the last shown one.
      if (MDIGetActive() == nullptr) {
        m_active = nullptr;
        CMDIChildWnd* last = nullptr;
        for (CMDIChildWnd* other : GetMDIChildren())
          if ((other->GetStyle() & WS_VISIBLE) != 0) last = other;
        if (last != nullptr) MDIActivate(last);
      }
      return TRUE;
    }
  } else if (message->wParam == VK_TAB && GetMDIChildren().size() > 0) {
    MDIStep((GetKeyState(VK_SHIFT) & 0x8000) == 0);
    return TRUE;
  }
  return CFrameWnd::PreTranslateMessage(msg);
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame() {
  CMDIChildWnd* child = MDIGetActive();
  return child ? static_cast<CFrameWnd*>(child) : this;
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // The active child (and its view) sees a command before the main frame.
  CMDIChildWnd* child = MDIGetActive();
  // The child's route ends at the application, so a handler there is reached before one in this
  // main frame.
  if (child != nullptr && child->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// Other children, such as bars, are left out; the order of GetChildren is kept and fixes the order
// in which MDIStep goes round.
std::vector<CMDIChildWnd*> CMDIFrameWnd::GetMDIChildren() const {
  std::vector<CMDIChildWnd*> out;
  for (CWnd* c : GetChildren())
    if (auto* child = dynamic_cast<CMDIChildWnd*>(c)) out.push_back(child);
  return out;
}
