#pragma once
// The background colours of the program's lists, one palette for every
// list view: 33 COLORREF entries (0x00BBGGRR), indexes 11 to 32 in use,
// 0 to 10 zero. Filled on the first call, whichever static table of cell
// formats asks first; never changed afterwards.
#include "platform/window/WinDefs.h"

const COLORREF* GetColorTable();
constexpr int kColorTableSize = 33;
