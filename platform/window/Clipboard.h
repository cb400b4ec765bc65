#pragma once
// The clipboard functions and global memory blocks over ui::Clipboard.
// Data goes onto the process's clipboard by format name: CF_TEXT and
// CF_UNICODETEXT as "Text" (UTF-8), CF_DIB as "DIB" (the packed bitmap,
// header first) and, for the desktop's programs, as "image/bmp" (the BMP
// file) and, when it has 24 or 32 bits, "image/png", a registered format
// under its own name ("HTML Format").
// One UI thread, as for windows; global memory may be used from any thread.
#include <cstddef>

#include "platform/win/ModuleResources.h"
#include "platform/window/WinDefs.h"


// Global memory. A fixed block's handle is its address; a movable block's
// handle is a token that GlobalLock turns into the address.
constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_SHARE = 0x2000;
constexpr UINT GMEM_DDESHARE = 0x2000;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes);
// A grown block keeps its bytes; new bytes are zero when GMEM_ZEROINIT.
// The block may move (a fixed block gets a new handle); null on failure,
// the old block then unchanged.
HGLOBAL GlobalReAlloc(HGLOBAL block, std::size_t bytes, UINT flags);
void* GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);
// Null when freed; the handle back when it is not a block (nothing freed).
HGLOBAL GlobalFree(HGLOBAL block);
// 0 for a handle that is not a block.
std::size_t GlobalSize(HGLOBAL block);

// Standard formats.
constexpr UINT CF_TEXT = 1;
constexpr UINT CF_BITMAP = 2;
constexpr UINT CF_DIB = 8;
constexpr UINT CF_UNICODETEXT = 13;
// An enhanced metafile: here the SVG bytes of a GDI+ metafile, as
// "EnhMetaFile" (the toolkit offers it as image/svg+xml).
constexpr UINT CF_ENHMETAFILE = 14;
// A file list in the DROPFILES layout (platform/window/DropFiles.h), as
// "FileList" (the toolkit offers it as the desktop's file list).
constexpr UINT CF_HDROP = 15;

BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
// Only while open: clears every format and makes the opener the owner.
BOOL EmptyClipboard();
// Only while open. The clipboard owns data from then on (the block is
// freed at the next EmptyClipboard); returns data, null on failure (then
// the caller still owns it). CF_BITMAP takes an HBITMAP and puts its
// picture on as CF_DIB (24 bits, bottom up); a detached bitmap
// (CBitmap::Detach) is deleted then, one a CBitmap still owns stays its.
HANDLE SetClipboardData(UINT format, HANDLE data);
// Only while open; the block belongs to the clipboard (do not free it).
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
// The same number for the same name (compared without regard to case),
// from 0xC000 up; 0 for an empty name.
UINT RegisterClipboardFormat(LPCTSTR name);
int GetClipboardFormatName(UINT format, LPTSTR name, int size);
HWND GetClipboardOwner();
