#pragma once
// Pens, brushes, fonts and bitmaps: small value models with handles in the
// process's handle table. A bitmap owns a Cairo image surface; fonts name a
// face that Pango resolves (the common dialog faces map onto the Liberation
// fonts so that text renders the same on every machine).
#include <cstddef>

#include "platform/classlib/CString.h"
#include "platform/window/WinDefs.h"

#include <vector>

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo_region cairo_region_t;

struct HRGN__;
struct HPALETTE__;
typedef HRGN__* HRGN;
typedef HPALETTE__* HPALETTE;

constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_NULL = 5;

constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_BOLD = 700;

// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int DEFAULT_GUI_FONT = 17;

struct LOGFONT {
  LONG lfHeight;  // negative: character height in pixels; positive: cell height
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  char lfFaceName[32];
};
typedef LOGFONT* LPLOGFONT;

struct BITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  void* bmBits;
};

// Device-independent bitmaps: the stored layouts, byte for byte.
constexpr DWORD BI_RGB = 0;
constexpr DWORD BI_RLE8 = 1;
constexpr DWORD BI_RLE4 = 2;
constexpr DWORD BI_BITFIELDS = 3;
constexpr UINT DIB_RGB_COLORS = 0;
constexpr UINT DIB_PAL_COLORS = 1;

struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;  // positive: rows bottom up; negative: top down
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40, "BITMAPINFOHEADER is a 40-byte record");

struct BITMAPCOREHEADER {
  DWORD bcSize;
  WORD bcWidth;
  WORD bcHeight;
  WORD bcPlanes;
  WORD bcBitCount;
};
static_assert(sizeof(BITMAPCOREHEADER) == 12, "BITMAPCOREHEADER is a 12-byte record");

struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};
struct RGBTRIPLE {
  BYTE rgbtBlue;
  BYTE rgbtGreen;
  BYTE rgbtRed;
};
struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};
typedef BITMAPINFO* LPBITMAPINFO;
typedef BITMAPINFOHEADER* LPBITMAPINFOHEADER;

// Bytes of one row of a DIB: padded to a multiple of 4.
constexpr DWORD DibRowBytes(LONG width, WORD bitCount) {
  return ((static_cast<DWORD>(width < 0 ? -width : width) * bitCount + 31) / 32) * 4;
}
// Entries of the colour table that follows a header (0 for 16 bits and more
// unless biClrUsed names some); the three masks of BI_BITFIELDS are not counted.
DWORD DibColorCount(const BITMAPINFOHEADER& header);
// Bytes from the start of the header to the first pixel row of a packed DIB
// (header, masks, colour table); 0 when the header is not one this layer reads.
DWORD DibBitsOffset(const BITMAPINFOHEADER& header);

struct PALETTEENTRY {
  BYTE peRed;
  BYTE peGreen;
  BYTE peBlue;
  BYTE peFlags;
};
struct LOGPALETTE {
  WORD palVersion;  // 0x300
  WORD palNumEntries;
  PALETTEENTRY palPalEntry[1];
};
typedef LOGPALETTE* LPLOGPALETTE;

// Region results and combine modes.
constexpr int RGN_ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;
constexpr int RGN_AND = 1;
constexpr int RGN_OR = 2;
constexpr int RGN_XOR = 3;
constexpr int RGN_DIFF = 4;
constexpr int RGN_COPY = 5;
constexpr int ALTERNATE = 1;
constexpr int WINDING = 2;

class CDC;

// A Cairo image surface (ARGB32) decoded from PNG bytes, or null; the
// caller destroys it.
cairo_surface_t* OvDecodePng(const void* data, std::size_t size);

class CGdiObject {
public:
  enum class Kind { None, Pen, Brush, Font, Bitmap, Region, Palette };
  CGdiObject();
  virtual ~CGdiObject();
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;

  HGDIOBJ m_hObject = nullptr;
  HGDIOBJ GetSafeHandle() const { return m_hObject; }
  operator HGDIOBJ() const { return m_hObject; }
  BOOL DeleteObject();
  Kind GetKind() const { return m_kind; }
  static CGdiObject* FromHandle(HGDIOBJ handle);
  // The stock object of that number; never deleted.
  static CGdiObject* Stock(int index);

protected:
  void Attach(Kind kind);
  virtual void Release() {}
  Kind m_kind = Kind::None;
};

class CPen : public CGdiObject {
public:
  CPen() = default;
  CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
  BOOL CreatePen(int style, int width, COLORREF color);
  operator HPEN() const { return static_cast<HPEN>(m_hObject); }
  static CPen* FromHandle(HPEN handle);
  int m_style = PS_SOLID;
  int m_width = 1;
  COLORREF m_color = 0;
};

class CBrush : public CGdiObject {
public:
  CBrush() = default;
  explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
  BOOL CreateSolidBrush(COLORREF color);
  // A brush that paints nothing.
  BOOL CreateNullBrush();
  operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
  static CBrush* FromHandle(HBRUSH handle);
  COLORREF m_color = 0;
  bool m_null = false;
};

class CFont : public CGdiObject {
public:
  CFont() = default;
  BOOL CreateFontIndirect(const LOGFONT* logFont);
  BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                  BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                  BYTE pitchAndFamily, LPCTSTR faceName);
  // pointSize in tenths of a point, at 96 pixels per inch.
  BOOL CreatePointFont(int pointSize, LPCTSTR faceName, CDC* dc = nullptr);
  int GetLogFont(LOGFONT* logFont) const;
  operator HFONT() const { return static_cast<HFONT>(m_hObject); }
  static CFont* FromHandle(HFONT handle);
  // The face Pango is asked for.
  CString GetRenderFace() const;
  LOGFONT m_logFont{};
};

class CBitmap : public CGdiObject {
public:
  CBitmap() = default;
  ~CBitmap() override { DeleteObject(); }
  BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
  // bits, when given, are 32-bit pixels 0x00RRGGBB, rows top down.
  BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
  // From the RT_BITMAP resource (PNG bytes) of the first module that has it
  // (the current resource module first); false when none has or it does not
  // decode. Transparent pixels come out black, as in a 24-bit bitmap.
  BOOL LoadBitmap(UINT id);
  BOOL LoadBitmap(LPCTSTR name);
  BOOL LoadPng(const void* data, std::size_t size);
  int GetBitmap(BITMAP* info) const;
  CSize GetBitmapDimension() const { return CSize(m_width, m_height); }
  operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
  static CBitmap* FromHandle(HBITMAP handle);
  cairo_surface_t* GetSurface() const { return m_surface; }
  // Writes the bitmap as PNG; false when it cannot.
  bool WritePng(const char* path) const;

  // A DIB section: the bits live in memory of the layout info describes (1,
  // 4, 8, 16, 24 or 32 bits, BI_RGB or BI_BITFIELDS for 16/32, rows bottom up
  // or top down) and *bits points at them for the bitmap's life. Drawing
  // goes to the bitmap's surface; the two meet when the bitmap is selected
  // into a context (bits to picture), selected out of it or the context is
  // deleted, and at GdiFlush (picture to bits).
  BOOL CreateDIBSection(CDC* dc, const BITMAPINFO* info, UINT usage, void** bits);
  bool IsDibSection() const { return !m_dibInfo.empty(); }
  const BITMAPINFO* GetDibInfo() const;
  void* GetDibBits() { return m_dibBits.empty() ? nullptr : m_dibBits.data(); }
  // Gives up the bitmap: the handle stays valid, owned by whoever takes it
  // (the clipboard for CF_BITMAP, or ::DeleteObject); this object is empty.
  HBITMAP Detach();
  bool IsDetached() const { return m_detached; }
  void PushDibBits();  // bits to picture
  void PullDibBits();  // picture to bits, and the picture to what they hold

protected:
  void Release() override;

private:
  cairo_surface_t* m_surface = nullptr;
  int m_width = 0;
  int m_height = 0;
  std::vector<BYTE> m_dibInfo;  // header, masks and colour table
  std::vector<BYTE> m_dibBits;
  bool m_detached = false;
};

// Deletes an object whose owner let it go (CBitmap::Detach); FALSE for a
// handle some object still owns or no object has.
BOOL DeleteObject(HGDIOBJ handle);

// A region: a set of pixels made of rectangles, in device units.
class CRgn : public CGdiObject {
public:
  CRgn() = default;
  ~CRgn() override { DeleteObject(); }
  BOOL CreateRectRgn(int x1, int y1, int x2, int y2);
  BOOL CreateRectRgnIndirect(LPCRECT rect);
  // The pixels whose centres lie inside the polygon (ALTERNATE or WINDING).
  BOOL CreatePolygonRgn(const POINT* points, int count, int fillMode);
  void SetRectRgn(int x1, int y1, int x2, int y2);
  // This region becomes a op b (b unused for RGN_COPY); returns the kind
  // of the result or RGN_ERROR.
  int CombineRgn(const CRgn* a, const CRgn* b, int mode);
  int CopyRgn(const CRgn* source) { return CombineRgn(source, nullptr, RGN_COPY); }
  BOOL EqualRgn(const CRgn* other) const;
  int OffsetRgn(int dx, int dy);
  int GetRgnBox(LPRECT rect) const;
  BOOL PtInRegion(int x, int y) const;
  BOOL PtInRegion(POINT p) const { return PtInRegion(p.x, p.y); }
  BOOL RectInRegion(LPCRECT rect) const;
  // The rectangles that make the region, in bands from top to bottom.
  std::vector<CRect> GetRects() const;
  operator HRGN() const { return static_cast<HRGN>(m_hObject); }
  static CRgn* FromHandle(HRGN handle);
  cairo_region_t* GetCairoRegion() const { return m_region; }

protected:
  void Release() override;

private:
  int RegionKind() const;
  cairo_region_t* m_region = nullptr;
};

// A logical palette: the colour table of indexed bitmaps.
class CPalette : public CGdiObject {
public:
  CPalette() = default;
  BOOL CreatePalette(const LOGPALETTE* logPalette);
  int GetEntryCount() const { return static_cast<int>(m_entries.size()); }
  UINT GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* entries) const;
  UINT SetPaletteEntries(UINT start, UINT count, const PALETTEENTRY* entries);
  // The entry nearest the colour (exact first, then least squared distance).
  UINT GetNearestPaletteIndex(COLORREF color) const;
  operator HPALETTE() const { return static_cast<HPALETTE>(m_hObject); }
  static CPalette* FromHandle(HPALETTE handle);
  std::vector<PALETTEENTRY> m_entries;
};

// Pixel conversion of DIB rows to and from a picture (Cairo RGB24 image):
// decodes lines [start, start + lines) of the DIB's scan order into the
// picture's rows, or encodes them; indexed formats use colors (entries of
// the colour table) and the nearest entry when encoding. False for a layout
// this layer does not read (compressed, bad sizes).
bool DibDecodeRows(const BITMAPINFO* info, const RGBQUAD* colors, const void* bits, UINT start, UINT lines,
                   cairo_surface_t* picture);
bool DibEncodeRows(cairo_surface_t* picture, const BITMAPINFO* info, const RGBQUAD* colors, void* bits,
                   UINT start, UINT lines);
// The colour table that follows a DIB header.
std::vector<RGBQUAD> DibColorTable(const BITMAPINFO* info);
// The table an indexed DIB gets when no palette is selected: black and
// white; the 16 standard colours; a 3-3-2 colour cube.
std::vector<RGBQUAD> DibDefaultColorTable(int bitCount);
