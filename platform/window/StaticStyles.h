#pragma once
// Styles of a static control beyond its text alignment (WinDefs.h): kept
// apart so that the few templates that use them are all that include them.
#include "platform/classlib/WinTypes.h"

// An etched horizontal line along the control's top: a group's rule, which
// the group's heading label interrupts where it lies over it.
constexpr DWORD SS_ETCHEDHORZ = 0x10;

// The style of a dialog template's dividing line between two blocks of
// controls (WS_CHILD | WS_VISIBLE | SS_ETCHEDHORZ): an empty static of no
// style draws nothing.
constexpr DWORD kEtchedRule = 0x40000000 | 0x10000000 | SS_ETCHEDHORZ;
