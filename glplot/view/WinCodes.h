#pragma once
// Window-message, style and virtual-key values the view reads that the
// window layer has no names for. Private to the view's sources.

#include "platform/window/WinDefs.h"

namespace OvPlot::win {

constexpr UINT kMButtonDown = 0x0207;
constexpr UINT kMButtonUp = 0x0208;
constexpr UINT kMButtonDblClk = 0x0209;
constexpr UINT kRButtonDblClk = 0x0206;
constexpr UINT kXButtonDown = 0x020B;
constexpr UINT kXButtonUp = 0x020C;
constexpr UINT kXButtonDblClk = 0x020D;
constexpr UINT kMouseActivate = 0x0021;
constexpr UINT kGetDlgCode = 0x0087;
constexpr UINT kMkMButton = 0x0010;
constexpr LRESULT kDlgcWantChars = 0x0080;
// Posted by a paint that drew a held spinning step: the spin goes on once
// what was posted or asked for before it has run.
constexpr UINT kSpinResume = 0x8000 + 0x03D1;
constexpr DWORD kClipChildren = 0x02000000;
constexpr DWORD kClipSiblings = 0x04000000;

// Virtual keys.
constexpr UINT kVkPause = 0x13;
constexpr UINT kVkCapital = 0x14;
constexpr UINT kVkClear = 0x0C;
constexpr UINT kVkPrior = 0x21;
constexpr UINT kVkNext = 0x22;
constexpr UINT kVkSnapshot = 0x2C;
constexpr UINT kVkHelp = 0x2F;
constexpr UINT kVkNumpad0 = 0x60;
constexpr UINT kVkMultiply = 0x6A;
constexpr UINT kVkAdd = 0x6B;
constexpr UINT kVkSeparator = 0x6C;
constexpr UINT kVkSubtract = 0x6D;
constexpr UINT kVkDivide = 0x6F;
constexpr UINT kVkF1 = 0x70;

}  // namespace OvPlot::win

namespace OvPlot::win {
constexpr UINT kIdEditCopy = 0xE122;
}  // namespace OvPlot::win
