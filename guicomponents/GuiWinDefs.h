/*
 * Gives names to colour and metric indices, messages, style bits, key codes and notification codes
 * of the window system. The system fixes the values, so they are not free to change; being
 * constexpr, they can be included by several sources without clashing.
 */
#pragma once
// Window-system numbers this library uses that the window layer does not
// name (yet); private to the library.
#include "platform/window/WinDefs.h"

namespace guiwin {
constexpr int kColorActiveCaption = 2;
constexpr int kColorMenu = 4;
constexpr int kColorMenuText = 7;
constexpr int kSmCxEdge = 45;
constexpr UINT kWmNcActivate = 0x0086;
constexpr UINT kVkF4 = 0x73;
constexpr int kColorActiveBorder = 10;
constexpr int kColorInactiveBorder = 11;
// Style bits have a meaning only for their own control class: 0x0020 stands for variable-height
// owner drawing in both the list-box and the combo-box names, but 0x0100 and 0x0200 belong to one
// class each.
constexpr DWORD kLbsNotify = 0x0001;
constexpr DWORD kLbsOwnerDrawVariable = 0x0020;
constexpr DWORD kLbsNoIntegralHeight = 0x0100;
constexpr DWORD kBsPushLike = 0x1000;
constexpr UINT kWmWindowPosChanging = 0x0046;
constexpr UINT kWmWindowPosChanged = 0x0047;
constexpr UINT kWmMoving = 0x0216;
constexpr UINT kWmNcLButtonDown = 0x00A1;
constexpr UINT kWmNcLButtonDblClk = 0x00A3;
constexpr UINT kWmNcRButtonDown = 0x00A4;
constexpr UINT kWmNcRButtonDblClk = 0x00A6;
constexpr UINT kWmNcMButtonDown = 0x00A7;
constexpr UINT kWmNcMButtonDblClk = 0x00A9;
constexpr UINT kWmRButtonDblClk = 0x0206;
constexpr UINT kWmMButtonDown = 0x0207;
constexpr UINT kWmMButtonDblClk = 0x0209;
constexpr UINT kWmNcDestroy = 0x0082;
constexpr int kVkMButton = 0x04;
constexpr UINT kDtExpandTabs = 0x0040;
constexpr UINT kWmGetTextLength = 0x000E;
constexpr UINT kWmCtlColorListBox = 0x0134;
constexpr UINT kCbnEditUpdate = 6;
constexpr DWORD kCbsOwnerDrawVariable = 0x0020;
constexpr DWORD kCbsHasStrings = 0x0200;
constexpr UINT kLbGetCurSel = 0x0188;
}  // namespace guiwin
