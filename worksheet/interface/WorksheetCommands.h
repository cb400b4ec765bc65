#pragma once
// The class library's standard edit command ids the worksheet answers.
#include "platform/window/WinDefs.h"

#ifndef OZ_EDIT_COMMAND_IDS
#define OZ_EDIT_COMMAND_IDS
constexpr UINT ID_EDIT_CLEAR = 0xE120;
constexpr UINT ID_EDIT_COPY = 0xE122;
constexpr UINT ID_EDIT_CUT = 0xE123;
constexpr UINT ID_EDIT_PASTE = 0xE125;
constexpr UINT ID_EDIT_UNDO = 0xE12B;
#endif
#ifndef WS_EX_CLIENTEDGE
constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
constexpr DWORD WS_EX_NOPARENTNOTIFY = 0x00000004;
#endif
