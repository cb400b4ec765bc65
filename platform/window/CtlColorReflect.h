#pragma once
// A control's own answer to the colour request its parent gets
// (HBRUSH CtlColor(CDC*, UINT kind), kind CTLCOLOR_EDIT or CTLCOLOR_STATIC):
// asked before the parent, a null brush passes the request on to it.
#include "platform/window/CCmdTarget.h"
#include "platform/window/CDC.h"
#include "platform/window/WinDefs.h"

constexpr UINT kReflectedCtlColor = WM_REFLECT_BASE + 0x0019;  // WM_CTLCOLOR

#define ON_WM_CTLCOLOR_REFLECT()                                                                         \
  {kReflectedCtlColor, 0, 0, 0,                                                                          \
   OZ_THUNK(a.result = reinterpret_cast<LRESULT>(                                                        \
                OZ_THIS(t)->CtlColor(CDC::FromHandle(reinterpret_cast<HDC>(a.wParam)), (UINT)a.lParam)); \
            return TRUE;)},
