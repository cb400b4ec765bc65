#pragma once
// The root of everything that receives commands and messages, and the
// message maps: static tables, one per class, chained to the base class's
// table. Each entry names a message (or WM_COMMAND / WM_NOTIFY with a code),
// an id range and a thunk that calls the member function with the arguments
// of its signature, so a handler with the wrong signature does not compile.
#include "platform/window/WinDefs.h"

class CCmdTarget;
class CCmdUI;
class CWnd;
class CDC;
class CScrollBar;

namespace ui {
// The message as the thunks see it. For commands lParam carries the
// CCmdUI* of an update request; for notifications the NMHDR*.
struct MsgArgs {
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  LRESULT result = 0;
};
// Returns whether the handler took the message (an _EX handler may decline).
typedef BOOL (*MsgThunk)(CCmdTarget* target, MsgArgs& args);
}  // namespace ui

struct AFX_MSGMAP_ENTRY {
  UINT nMessage;
  UINT nCode;
  UINT nID;
  UINT nLastID;
  ui::MsgThunk pfn;
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();
  const AFX_MSGMAP_ENTRY* lpEntries;
};

// Filled by OnCmdMsg when a caller only asks whether a handler exists.
struct AFX_CMDHANDLERINFO {
  CCmdTarget* pTarget = nullptr;
};

// The class of an object as the class library describes it at run time: its
// name, its base and, for classes declared DECLARE_DYNCREATE, a factory.
// Document templates make their documents, frames and views through it.
struct CRuntimeClass {
  LPCSTR m_lpszClassName;
  CCmdTarget* (*m_pfnCreateObject)();
  CRuntimeClass* m_pBaseClass;

  // A new object of the class, or null when it has no factory.
  CCmdTarget* CreateObject() const { return m_pfnCreateObject != nullptr ? m_pfnCreateObject() : nullptr; }
  BOOL IsDerivedFrom(const CRuntimeClass* base) const {
    for (const CRuntimeClass* c = this; c != nullptr; c = c->m_pBaseClass)
      if (c == base) return TRUE;
    return FALSE;
  }
};

#define RUNTIME_CLASS(theClass) (&theClass::class##theClass)

class CCmdTarget {
public:
  CCmdTarget();
  virtual ~CCmdTarget();

  static CRuntimeClass classCCmdTarget;
  virtual CRuntimeClass* GetRuntimeClass() const { return &classCCmdTarget; }
  BOOL IsKindOf(const CRuntimeClass* runtimeClass) const { return GetRuntimeClass()->IsDerivedFrom(runtimeClass); }
  CCmdTarget(const CCmdTarget&) = delete;
  CCmdTarget& operator=(const CCmdTarget&) = delete;

  // Routes a command (nCode CN_COMMAND or a control's code), an update
  // request (CN_UPDATE_COMMAND_UI, pExtra the CCmdUI*) or a notification
  // (nCode WM_NOTIFY<<16 | code is not used: notifications come through
  // OnNotify). With pHandlerInfo the handler is found but not called.
  virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

  // Looks for an entry of exactly this message, code and id in the maps of
  // this object's class chain and calls it.
  BOOL DispatchFromMap(UINT message, UINT code, UINT id, ui::MsgArgs& args);
  bool HasMapEntry(UINT message, UINT code, UINT id) const;

  virtual const AFX_MSGMAP* GetMessageMap() const;

protected:
  static const AFX_MSGMAP* GetThisMessageMap();
};

// Run-time class information: DECLARE_DYNAMIC in the class, IMPLEMENT_DYNAMIC
// in one source file; the DYNCREATE pair adds the factory (the class needs a
// constructor without arguments).
#define DECLARE_DYNAMIC(theClass)             \
public:                                       \
  static CRuntimeClass class##theClass;       \
  CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(theClass) \
  DECLARE_DYNAMIC(theClass)         \
  static CCmdTarget* CreateObject();

#define IMPLEMENT_RUNTIMECLASS_OZ(theClass, baseClass, factory)                                   \
  CRuntimeClass theClass::class##theClass = {#theClass, factory, RUNTIME_CLASS(baseClass)};       \
  CRuntimeClass* theClass::GetRuntimeClass() const { return RUNTIME_CLASS(theClass); }

#define IMPLEMENT_DYNAMIC(theClass, baseClass) IMPLEMENT_RUNTIMECLASS_OZ(theClass, baseClass, nullptr)

#define IMPLEMENT_DYNCREATE(theClass, baseClass)                     \
  CCmdTarget* theClass::CreateObject() { return new theClass; }      \
  IMPLEMENT_RUNTIMECLASS_OZ(theClass, baseClass, &theClass::CreateObject)

// Declares the class's map; the table comes from BEGIN_MESSAGE_MAP.
#define DECLARE_MESSAGE_MAP()                        \
protected:                                           \
  static const AFX_MSGMAP* GetThisMessageMap();      \
  const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                          \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }     \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                                     \
    [[maybe_unused]] typedef theClass ThisClass;                                        \
    typedef baseClass TheBaseClass;                                                     \
    [[maybe_unused]] typedef ::ui::MsgArgs OzMsgArgs;                                   \
    static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                                            \
  {0, 0, 0, 0, nullptr}                                                              \
  };                                                                                 \
  static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
  return &messageMap;                                                                \
  }

#define OZ_THIS(t) static_cast<ThisClass*>(t)
#define OZ_THUNK(body) [](CCmdTarget* t, OzMsgArgs& a) -> BOOL { (void)t; (void)a; body }

// Commands and their update handlers.
#define ON_COMMAND(id, fn) \
  {WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(id), OZ_THUNK((OZ_THIS(t)->*(fn))(); return TRUE;)},
#define ON_COMMAND_EX(id, fn) \
  {WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(id), OZ_THUNK(return (OZ_THIS(t)->*(fn))((UINT)a.wParam);)},
#define ON_COMMAND_RANGE(id, idLast, fn)                                  \
  {WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(idLast),                    \
   OZ_THUNK((OZ_THIS(t)->*(fn))((UINT)a.wParam); return TRUE;)},
#define ON_UPDATE_COMMAND_UI(id, fn)                                      \
  {WM_COMMAND, CN_UPDATE_COMMAND_UI, (UINT)(id), (UINT)(id),              \
   OZ_THUNK((OZ_THIS(t)->*(fn))(reinterpret_cast<CCmdUI*>(a.lParam)); return TRUE;)},
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, fn)                        \
  {WM_COMMAND, CN_UPDATE_COMMAND_UI, (UINT)(id), (UINT)(idLast),          \
   OZ_THUNK((OZ_THIS(t)->*(fn))(reinterpret_cast<CCmdUI*>(a.lParam)); return TRUE;)},
#define ON_CONTROL(code, id, fn) \
  {WM_COMMAND, (UINT)(code), (UINT)(id), (UINT)(id), OZ_THUNK((OZ_THIS(t)->*(fn))(); return TRUE;)},
#define ON_CONTROL_RANGE(code, id, idLast, fn)                            \
  {WM_COMMAND, (UINT)(code), (UINT)(id), (UINT)(idLast),                  \
   OZ_THUNK((OZ_THIS(t)->*(fn))((UINT)a.wParam); return TRUE;)},
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_BN_DOUBLECLICKED(id, fn) ON_CONTROL(BN_DOUBLECLICKED, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
#define ON_EN_UPDATE(id, fn) ON_CONTROL(EN_UPDATE, id, fn)
#define ON_EN_SETFOCUS(id, fn) ON_CONTROL(EN_SETFOCUS, id, fn)
#define ON_EN_KILLFOCUS(id, fn) ON_CONTROL(EN_KILLFOCUS, id, fn)
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_CBN_EDITCHANGE(id, fn) ON_CONTROL(CBN_EDITCHANGE, id, fn)
#define ON_CBN_DROPDOWN(id, fn) ON_CONTROL(CBN_DROPDOWN, id, fn)
#define ON_CBN_CLOSEUP(id, fn) ON_CONTROL(CBN_CLOSEUP, id, fn)
#define ON_CBN_SELENDOK(id, fn) ON_CONTROL(CBN_SELENDOK, id, fn)
#define ON_LBN_SELCHANGE(id, fn) ON_CONTROL(LBN_SELCHANGE, id, fn)
#define ON_LBN_DBLCLK(id, fn) ON_CONTROL(LBN_DBLCLK, id, fn)

// Notifications (WM_NOTIFY) at the parent.
#define ON_NOTIFY(code, id, fn)                                                       \
  {WM_NOTIFY, (UINT)(code), (UINT)(id), (UINT)(id),                                   \
   OZ_THUNK((OZ_THIS(t)->*(fn))(reinterpret_cast<NMHDR*>(a.lParam), &a.result); return TRUE;)},
#define ON_NOTIFY_RANGE(code, id, idLast, fn)                                         \
  {WM_NOTIFY, (UINT)(code), (UINT)(id), (UINT)(idLast),                               \
   OZ_THUNK((OZ_THIS(t)->*(fn))((UINT)a.wParam, reinterpret_cast<NMHDR*>(a.lParam), &a.result); return TRUE;)},
#define ON_NOTIFY_EX(code, id, fn)                                                    \
  {WM_NOTIFY, (UINT)(code), (UINT)(id), (UINT)(id),                                   \
   OZ_THUNK(return (OZ_THIS(t)->*(fn))((UINT)a.wParam, reinterpret_cast<NMHDR*>(a.lParam), &a.result);)},

// Notifications handed back to the control that sent them. The plain forms
// keep the notification from the parent; the _EX forms pass it on when the
// handler returns FALSE.
#define ON_NOTIFY_REFLECT(code, fn)                                                   \
  {WM_REFLECT_BASE + WM_NOTIFY, (UINT)(code), 0, 0,                                   \
   OZ_THUNK((OZ_THIS(t)->*(fn))(reinterpret_cast<NMHDR*>(a.lParam), &a.result); return TRUE;)},
#define ON_NOTIFY_REFLECT_EX(code, fn)                                                \
  {WM_REFLECT_BASE + WM_NOTIFY, (UINT)(code), 0, 0,                                   \
   OZ_THUNK(return (OZ_THIS(t)->*(fn))(reinterpret_cast<NMHDR*>(a.lParam), &a.result);)},
#define ON_CONTROL_REFLECT(code, fn) \
  {WM_REFLECT_BASE + WM_COMMAND, (UINT)(code), 0, 0, OZ_THUNK((OZ_THIS(t)->*(fn))(); return TRUE;)},
#define ON_CONTROL_REFLECT_EX(code, fn) \
  {WM_REFLECT_BASE + WM_COMMAND, (UINT)(code), 0, 0, OZ_THUNK(return (OZ_THIS(t)->*(fn))();)},

// Any message with the raw parameters.
#define ON_MESSAGE(message, fn) \
  {(UINT)(message), 0, 0, 0, OZ_THUNK(a.result = (OZ_THIS(t)->*(fn))(a.wParam, a.lParam); return TRUE;)},
#define ON_REGISTERED_MESSAGE(message, fn) ON_MESSAGE(message, fn)

// Window messages with their unpacked arguments.
#define OZ_POINT_OF(l) CPoint(static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l)))
#define ON_WM_CREATE() \
  {WM_CREATE, 0, 0, 0, OZ_THUNK(a.result = OZ_THIS(t)->OnCreate(nullptr); return TRUE;)},
#define ON_WM_DESTROY() {WM_DESTROY, 0, 0, 0, OZ_THUNK(OZ_THIS(t)->OnDestroy(); return TRUE;)},
#define ON_WM_NCDESTROY() {WM_NCDESTROY, 0, 0, 0, OZ_THUNK(OZ_THIS(t)->OnNcDestroy(); return TRUE;)},
#define ON_WM_CLOSE() {WM_CLOSE, 0, 0, 0, OZ_THUNK(OZ_THIS(t)->OnClose(); return TRUE;)},
#define ON_WM_PAINT() {WM_PAINT, 0, 0, 0, OZ_THUNK(OZ_THIS(t)->OnPaint(); return TRUE;)},
#define ON_WM_ERASEBKGND()                                                            \
  {WM_ERASEBKGND, 0, 0, 0,                                                            \
   OZ_THUNK(a.result = OZ_THIS(t)->OnEraseBkgnd(reinterpret_cast<CDC*>(a.wParam)); return TRUE;)},
#define ON_WM_SIZE()                                                                  \
  {WM_SIZE, 0, 0, 0,                                                                  \
   OZ_THUNK(OZ_THIS(t)->OnSize((UINT)a.wParam, LOWORD(a.lParam), HIWORD(a.lParam)); return TRUE;)},
#define ON_WM_TIMER() {WM_TIMER, 0, 0, 0, OZ_THUNK(OZ_THIS(t)->OnTimer((UINT_PTR)a.wParam); return TRUE;)},
#define ON_WM_ENABLE() {WM_ENABLE, 0, 0, 0, OZ_THUNK(OZ_THIS(t)->OnEnable((BOOL)a.wParam); return TRUE;)},
#define ON_WM_SETFOCUS() \
  {WM_SETFOCUS, 0, 0, 0, OZ_THUNK(OZ_THIS(t)->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(a.wParam))); return TRUE;)},
#define ON_WM_MDIACTIVATE()                                                                                  \
  {WM_MDIACTIVATE, 0, 0, 0,                                                                                  \
   OZ_THUNK(OZ_THIS(t)->OnMDIActivate(reinterpret_cast<HWND>(a.lParam) == OZ_THIS(t)->GetSafeHwnd(),        \
                                      CWnd::FromHandle(reinterpret_cast<HWND>(a.lParam)),                   \
                                      CWnd::FromHandle(reinterpret_cast<HWND>(a.wParam)));                  \
            return TRUE;)},
#define ON_WM_KILLFOCUS() \
  {WM_KILLFOCUS, 0, 0, 0, OZ_THUNK(OZ_THIS(t)->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(a.wParam))); return TRUE;)},
#define OZ_ON_MOUSE(msg, fn) \
  {msg, 0, 0, 0, OZ_THUNK(OZ_THIS(t)->fn((UINT)a.wParam, OZ_POINT_OF(a.lParam)); return TRUE;)},
#define ON_WM_MOUSEMOVE() OZ_ON_MOUSE(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() OZ_ON_MOUSE(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() OZ_ON_MOUSE(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() OZ_ON_MOUSE(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() OZ_ON_MOUSE(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() OZ_ON_MOUSE(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_HSCROLL()                                                               \
  {WM_HSCROLL, 0, 0, 0,                                                               \
   OZ_THUNK(OZ_THIS(t)->OnHScroll(LOWORD(a.wParam), HIWORD(a.wParam), reinterpret_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(a.lParam)))); return TRUE;)},
#define ON_WM_VSCROLL()                                                               \
  {WM_VSCROLL, 0, 0, 0,                                                               \
   OZ_THUNK(OZ_THIS(t)->OnVScroll(LOWORD(a.wParam), HIWORD(a.wParam), reinterpret_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(a.lParam)))); return TRUE;)},
#define ON_WM_KEYDOWN()                                                               \
  {WM_KEYDOWN, 0, 0, 0,                                                               \
   OZ_THUNK(OZ_THIS(t)->OnKeyDown((UINT)a.wParam, (UINT)(a.lParam & 0xFFFF), (UINT)((a.lParam >> 16) & 0xFFFF)); return TRUE;)},
#define ON_WM_CHAR()                                                                  \
  {WM_CHAR, 0, 0, 0,                                                                  \
   OZ_THUNK(OZ_THIS(t)->OnChar((UINT)a.wParam, (UINT)(a.lParam & 0xFFFF), (UINT)((a.lParam >> 16) & 0xFFFF)); return TRUE;)},
#define ON_WM_CONTEXTMENU()                                                           \
  {WM_CONTEXTMENU, 0, 0, 0,                                                           \
   OZ_THUNK(OZ_THIS(t)->OnContextMenu(CWnd::FromHandle(reinterpret_cast<HWND>(a.wParam)), OZ_POINT_OF(a.lParam)); return TRUE;)},
// The colour requests of the controls (and of a dialog's own ground), as
// OnCtlColor(CDC*, CWnd* control, UINT kind) with kind CTLCOLOR_EDIT,
// CTLCOLOR_DLG or CTLCOLOR_STATIC; a null brush leaves the standard colours.
#define OZ_ON_CTLCOLOR(message, kind)                                                               \
  {(UINT)(message), 0, 0, 0,                                                                        \
   OZ_THUNK(a.result = reinterpret_cast<LRESULT>(OZ_THIS(t)->OnCtlColor(                            \
                CDC::FromHandle(reinterpret_cast<HDC>(a.wParam)),                                    \
                CWnd::FromHandle(reinterpret_cast<HWND>(a.lParam)), (UINT)(kind)));                  \
            return TRUE;)},
#define ON_WM_CTLCOLOR()                                         \
  OZ_ON_CTLCOLOR(0x0133 /* WM_CTLCOLOREDIT */, 1 /* edit */)      \
  OZ_ON_CTLCOLOR(0x0136 /* WM_CTLCOLORDLG */, 4 /* dialog */)     \
  OZ_ON_CTLCOLOR(0x0138 /* WM_CTLCOLORSTATIC */, 6 /* static */)
#define ON_WM_DRAWITEM()                                                              \
  {WM_DRAWITEM, 0, 0, 0,                                                              \
   OZ_THUNK(OZ_THIS(t)->OnDrawItem((int)a.wParam, reinterpret_cast<LPDRAWITEMSTRUCT>(a.lParam)); a.result = TRUE; return TRUE;)},
