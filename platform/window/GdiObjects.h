#pragma once
// Pens, brushes, fonts and bitmaps: small value models with handles in the
// process's handle table. A bitmap owns a Cairo image surface; fonts name a
// face that Pango resolves (the common dialog faces map onto the Liberation
// fonts so that text renders the same on every machine).
#include <cstddef>

#include "platform/classlib/CString.h"
#include "platform/window/WinDefs.h"

typedef struct _cairo_surface cairo_surface_t;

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

class CDC;

// A Cairo image surface (ARGB32) decoded from PNG bytes, or null; the
// caller destroys it.
cairo_surface_t* OvDecodePng(const void* data, std::size_t size);

class CGdiObject {
public:
  enum class Kind { None, Pen, Brush, Font, Bitmap };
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

protected:
  void Release() override;

private:
  cairo_surface_t* m_surface = nullptr;
  int m_width = 0;
  int m_height = 0;
};
