#pragma once
// Packed device-independent bitmaps (header, colour table, rows bottom up
// and padded to 4 bytes) held in a global memory block, and their export:
// the bitmap file layout, JPEG through libjpeg and PNG through DibPng.
// Every returned block belongs to the caller, who frees it with GlobalFree.
#include <cstddef>

#include "platform/classlib/WinTypes.h"

class CBitmap;
class CFile;
class CPalette;
class CWnd;
struct BITMAPINFOHEADER;
typedef void* HGLOBAL;
typedef HGLOBAL HDIB;

// Entries of the colour table (biClrUsed, else 2, 16 or 256 up to 8 bits).
DWORD DIBNumColors(const void* dib);
// Bytes of the colour table (4 per entry, 3 for a core header).
DWORD DIBPaletteSize(const void* dib);
// Bytes of one pixel row.
DWORD DIBRowSize(long width, int bitCount);
// The bytes from the header to the first row when header, masks, colour
// table and rows fit in size bytes; 0 when they do not (a damaged header).
std::size_t DIBCheckedBitsOffset(const void* dib, std::size_t size);

// A DIB of the bitmap's picture, its depth the bitmap's, with the given
// compression (BI_BITFIELDS is refused); null on failure.
HDIB DDBToDIB(CBitmap& bitmap, DWORD compression, CPalette* palette);

// The bitmap file layout written to an open file: 0 for a null or damaged
// DIB or a header that is not 40 bytes, else 1. File errors raise.
int SaveDIB(HDIB dib, CFile& file);
// The block as a bitmap file at path; 0 when the DIB is null or damaged or
// the file cannot be written, else 1.
int WriteDIB(const char* path, HGLOBAL dib);
// JPEG at quality 80, top row first; 1 when the file was written, 0 when
// the DIB is damaged, of a depth not exported, or the file failed.
int SaveDIBAsJPEG(HDIB dib, const char* path);
// PNG with the sRGB mark and gamma 0.45455; 1 when the writer succeeded.
int SaveDIBAsPNG(HDIB dib, const char* path);
int SaveDIBAsPNG(const BITMAPINFOHEADER* dib, std::size_t size, const char* path);

// The window's picture (its model painted with its children) as a 24-bit
// DIB: kind 1 the whole window, 2 the client area (a window here has no
// frame of its own, so both are the client area); null for other kinds.
HDIB CaptureWindowAsDIB(CWnd* window, int kind);
// The window's picture as a bitmap file at path; 1 when written.
int WriteWindowToDIB(const char* path, CWnd* window);
