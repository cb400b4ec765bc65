#pragma once
// Styles of a static control beyond its text alignment (WinDefs.h): kept
// apart so that the few templates that use them are all that include them.
#include "platform/classlib/WinTypes.h"

// An etched horizontal line along the control's top: a group's rule, which
// the group's heading label interrupts where it lies over it.
constexpr DWORD SS_ETCHEDHORZ = 0x10;
