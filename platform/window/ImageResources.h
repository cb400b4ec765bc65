#pragma once
// Icons, cursors and pictures loaded from resources by number or name. The
// resource bytes are PNG: RT_GROUP_ICON (or RT_ICON) for icons, RT_CURSOR
// for cursors with their hot spot first (two little-endian WORDs, x then
// y), RT_BITMAP for bitmaps. Handles are checked against a table: a
// destroyed or made-up handle is refused, never followed.
#include <cstddef>
#include <cstdint>

#include "platform/win/ModuleResources.h"
#include "platform/window/SystemServices.h"
#include "platform/window/WinDefs.h"

struct HICON__;
typedef HICON__* HICON;

constexpr UINT IMAGE_BITMAP = 0;
constexpr UINT IMAGE_ICON = 1;
constexpr UINT IMAGE_CURSOR = 2;
constexpr UINT LR_DEFAULTCOLOR = 0x0000;
constexpr UINT LR_DEFAULTSIZE = 0x0040;
constexpr UINT LR_CREATEDIBSECTION = 0x2000;
constexpr UINT LR_SHARED = 0x8000;
constexpr UINT DI_NORMAL = 0x0003;
constexpr WPARAM ICON_SMALL = 0;
constexpr WPARAM ICON_BIG = 1;
constexpr UINT WM_SETICON = 0x0080;

// A module's icon (null module: the first module that has it, the current
// resource module first). Icons of the same module and name are loaded
// once and shared; DestroyIcon leaves a shared icon alone.
HICON LoadIcon(HINSTANCE module, LPCTSTR name);
HICON CreateIconFromPng(const void* data, std::size_t size);
// The system's own icons (LoadIcon without a module on the desktop this
// stands for): 32 x 32 pictures drawn once and shared; null for an id that
// is none of them.
#define IDI_APPLICATION MAKEINTRESOURCE(32512)
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)
#define IDI_WINLOGO MAKEINTRESOURCE(32517)
#define IDI_ERROR IDI_HAND
#define IDI_WARNING IDI_EXCLAMATION
#define IDI_INFORMATION IDI_ASTERISK
HICON OvLoadSystemIcon(LPCTSTR name);
// A new icon of width x height pixels from premultiplied ARGB rows (as
// CImageList::GetImagePixels gives them); the caller destroys it.
HICON OvCreateIconFromPixels(const std::uint32_t* argb, int width, int height);
BOOL DestroyIcon(HICON icon);
// Width and height of the icon's picture; false for a bad handle.
BOOL OvGetIconSize(HICON icon, SIZE* size);
// Draws the icon at (x, y), scaled to cx × cy (0: its own size).
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT step, HBRUSH background, UINT flags);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);

// A module's cursor; a null module gives the standard cursor of that id
// (IDC_ARROW …). Resource cursors are shared like icons.
HCURSOR LoadCursor(HINSTANCE module, LPCTSTR name);
// The hot spot and picture size of a resource cursor; false for standard
// cursors and bad handles.
BOOL OvGetCursorImage(HCURSOR cursor, POINT* hotSpot, SIZE* size);
// A resource cursor's pixels, row by row as premultiplied ARGB words, into
// argb (room for the size OvGetCursorImage gives); false as it is.
BOOL OvGetCursorPixels(HCURSOR cursor, std::uint32_t* argb);

// IMAGE_BITMAP: a new bitmap (free it with DeleteObject); IMAGE_ICON: as
// LoadIcon, and IMAGE_CURSOR as LoadCursor. Null when the resource is
// missing or does not decode.
HANDLE LoadImage(HINSTANCE module, LPCTSTR name, UINT type, int cx, int cy, UINT flags);
// Deletes the bitmap behind handle when LoadImage made it; false for any
// other handle (DeleteObject of GdiObjects.h asks this first).
bool OvDeleteLoadedPicture(HGDIOBJ handle);
