#pragma once
// The window system's process-wide services the controls ask for: system
// colours and metrics (fixed values, so drawing is the same everywhere),
// cursors, the state of the keyboard's modifier keys and the mouse
// position. The headless driver sets the keys and the position; the
// cursor is a model the backend shows.
#include "platform/window/WinDefs.h"

struct HCURSOR__;
typedef HCURSOR__* HCURSOR;

// System colour indexes.
constexpr int COLOR_SCROLLBAR = 0;
constexpr int COLOR_BACKGROUND = 1;
constexpr int COLOR_MENU = 4;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_MENUTEXT = 7;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_APPWORKSPACE = 12;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_3DFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_3DSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_3DHILIGHT = 20;
constexpr int COLOR_3DDKSHADOW = 21;
constexpr int COLOR_3DLIGHT = 22;
constexpr int COLOR_INFOTEXT = 23;
constexpr int COLOR_INFOBK = 24;
constexpr int COLOR_HOTLIGHT = 26;
constexpr int COLOR_MENUHILIGHT = 29;

// System metric indexes.
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CYVTHUMB = 9;
constexpr int SM_CXHTHUMB = 10;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CXCURSOR = 13;
constexpr int SM_CYCURSOR = 14;
constexpr int SM_CYMENU = 15;
constexpr int SM_CYVSCROLL = 20;
constexpr int SM_CXHSCROLL = 21;
constexpr int SM_SWAPBUTTON = 23;
constexpr int SM_CXDOUBLECLK = 36;
constexpr int SM_CYDOUBLECLK = 37;
constexpr int SM_CXEDGE = 45;
constexpr int SM_CYEDGE = 46;
constexpr int SM_CXSMICON = 49;
constexpr int SM_CYSMICON = 50;
constexpr int SM_CXDRAG = 68;
constexpr int SM_CYDRAG = 69;

// Standard cursors.
constexpr int IDC_ARROW = 32512;
constexpr int IDC_IBEAM = 32513;
constexpr int IDC_WAIT = 32514;
constexpr int IDC_CROSS = 32515;
constexpr int IDC_SIZEALL = 32646;
constexpr int IDC_SIZENWSE = 32642;
constexpr int IDC_SIZENESW = 32643;
constexpr int IDC_SIZEWE = 32644;
constexpr int IDC_SIZENS = 32645;
constexpr int IDC_NO = 32648;
constexpr int IDC_HAND = 32649;

COLORREF GetSysColor(int index);
// Gives the system colours of elements[i] the values values[i] until they
// are set again (a toolkit backend sets the grounds of its theme, so that
// what the windows paint sits on what the toolkit shows around them).
BOOL SetSysColors(int count, const int* elements, const COLORREF* values);
int GetSystemMetrics(int index);

// A standard cursor's handle (its id stands for it); SetCursor makes it the
// current cursor and returns the previous one.
HCURSOR LoadStandardCursor(int id);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// The standard cursor id of a handle, 0 when it is none.
int CursorId(HCURSOR cursor);

// The state of a key: bit 15 set while it is down (VK_SHIFT, VK_CONTROL,
// mouse buttons as VK_LBUTTON 1 / VK_RBUTTON 2), bit 0 while its toggle is
// on (VK_CAPITAL, VK_NUMLOCK, VK_SCROLL).
short GetKeyState(int key);
short GetAsyncKeyState(int key);
BOOL GetCursorPos(LPPOINT point);

namespace ui {
// Set by the backend (or the test driver) as input arrives.
void SetKeyDown(int key, bool down);
void SetKeyToggled(int key, bool on);
void SetCursorPosition(CPoint screenPoint);
// The screen's colour depth, as a window's device context reports it
// (GetDeviceCaps BITSPIXEL): 32 until the backend tells the display's.
int ScreenBitsPerPixel();
void SetScreenBitsPerPixel(int bits);
// Where GetAsyncKeyState reads a key from the keyboard itself (so that a
// long operation that runs no event loop still sees Esc held down): true
// with down set when the reader knows the key. Null: the state the input
// events left, as GetKeyState.
void SetAsyncKeyReader(bool (*reader)(int key, bool& down));
// The backend's way of showing the current cursor, told each change of it
// (the standard id of the new cursor, 0 for a picture or none); null:
// the cursor is only the model's.
void SetCursorShower(void (*shower)(int cursorId));
}  // namespace ui
