#pragma once
// The device context: drawing with the selected pen, brush, font and text
// colours onto a Cairo context, text through Pango. A memory context draws
// into the bitmap selected into it. An optional recording logs every call
// with its arguments, so tests can check what was drawn without pixels.
#include <string>
#include <vector>

#include "platform/classlib/CString.h"
#include "platform/window/WinDefs.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

class CBitmap;
class CBrush;
class CFont;
class CGdiObject;
class CPen;
class CWnd;

// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
// DrawText formats.
constexpr UINT DT_LEFT = 0x0;
constexpr UINT DT_TOP = 0x0;
constexpr UINT DT_CENTER = 0x1;
constexpr UINT DT_RIGHT = 0x2;
constexpr UINT DT_VCENTER = 0x4;
constexpr UINT DT_BOTTOM = 0x8;
constexpr UINT DT_WORDBREAK = 0x10;
constexpr UINT DT_SINGLELINE = 0x20;
constexpr UINT DT_NOCLIP = 0x100;
constexpr UINT DT_CALCRECT = 0x400;
constexpr UINT DT_NOPREFIX = 0x800;
constexpr UINT DT_END_ELLIPSIS = 0x8000;
// Raster operations of BitBlt.
constexpr DWORD SRCCOPY = 0x00CC0020;
// GetDeviceCaps indexes.
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;

namespace ui {
// The log of a recording device context, one line per call.
struct DcRecording {
  std::vector<std::string> calls;
};
}  // namespace ui

class CDC {
public:
  CDC();
  virtual ~CDC();
  CDC(const CDC&) = delete;
  friend class CPaintDC;
  CDC& operator=(const CDC&) = delete;

  HDC m_hDC = nullptr;
  HDC GetSafeHdc() const { return m_hDC; }
  operator HDC() const { return m_hDC; }
  static CDC* FromHandle(HDC handle);

  // A memory context; it draws into the bitmap selected into it.
  BOOL CreateCompatibleDC(CDC* dc);
  // A context over an existing Cairo surface (the backend's window surface
  // or an image); the surface stays the caller's.
  BOOL AttachSurface(cairo_surface_t* surface);
  BOOL DeleteDC();
  cairo_t* GetCairo() const { return m_cr; }

  // Every later call is logged into recording (null ends the logging).
  void SetRecording(ui::DcRecording* recording) { m_recording = recording; }

  CGdiObject* SelectObject(CGdiObject* object);
  CPen* SelectObject(CPen* pen);
  CBrush* SelectObject(CBrush* brush);
  CFont* SelectObject(CFont* font);
  CBitmap* SelectObject(CBitmap* bitmap);
  CGdiObject* SelectStockObject(int index);
  CPen* GetCurrentPen() const;
  CBrush* GetCurrentBrush() const;
  CFont* GetCurrentFont() const;
  CBitmap* GetCurrentBitmap() const;

  COLORREF SetTextColor(COLORREF color);
  COLORREF GetTextColor() const { return m_textColor; }
  COLORREF SetBkColor(COLORREF color);
  COLORREF GetBkColor() const { return m_bkColor; }
  int SetBkMode(int mode);
  int GetBkMode() const { return m_bkMode; }

  int SaveDC();
  BOOL RestoreDC(int saved);
  CPoint SetViewportOrg(int x, int y);
  CPoint OffsetViewportOrg(int dx, int dy);
  CPoint GetViewportOrg() const { return m_origin; }
  int IntersectClipRect(LPCRECT rect);
  int GetClipBox(LPRECT rect) const;
  int GetDeviceCaps(int index) const;

  CPoint MoveTo(int x, int y);
  CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
  BOOL LineTo(int x, int y);
  BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
  BOOL Polyline(const POINT* points, int count);
  BOOL Polygon(const POINT* points, int count);
  BOOL Rectangle(int x1, int y1, int x2, int y2);
  BOOL Rectangle(LPCRECT rect) { return Rectangle(rect->left, rect->top, rect->right, rect->bottom); }
  BOOL Ellipse(int x1, int y1, int x2, int y2);
  BOOL Ellipse(LPCRECT rect) { return Ellipse(rect->left, rect->top, rect->right, rect->bottom); }
  void FillRect(LPCRECT rect, CBrush* brush);
  void FillSolidRect(LPCRECT rect, COLORREF color);
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
  void FrameRect(LPCRECT rect, CBrush* brush);
  void Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight);
  void DrawFocusRect(LPCRECT rect);
  COLORREF SetPixel(int x, int y, COLORREF color);
  COLORREF GetPixel(int x, int y) const;

  BOOL TextOut(int x, int y, const CString& text);
  // Returns the height of the text; DT_CALCRECT sets the rectangle instead.
  int DrawText(const CString& text, LPRECT rect, UINT format);
  CSize GetTextExtent(const CString& text) const;

  BOOL BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, DWORD rop);

protected:
  void Record(const std::string& call);
  void MakeContext(cairo_surface_t* surface);
  void SetSourceColor(COLORREF color) const;
  // Strokes and fills the current path with the selected pen and brush.
  void StrokeAndFill(bool fill);
  bool PenDraws() const;

  cairo_t* m_cr = nullptr;
  ui::DcRecording* m_recording = nullptr;
  HGDIOBJ m_pen = nullptr;
  HGDIOBJ m_brush = nullptr;
  HGDIOBJ m_font = nullptr;
  HGDIOBJ m_bitmap = nullptr;
  COLORREF m_textColor = 0;
  COLORREF m_bkColor = 0xFFFFFF;
  int m_bkMode = OPAQUE;
  CPoint m_origin;
  CPoint m_position;
  struct Saved {
    HGDIOBJ pen, brush, font;
    COLORREF textColor, bkColor;
    int bkMode;
    CPoint origin, position;
  };
  std::vector<Saved> m_saved;
};

// The context of a WM_PAINT: the one the painting pass hands the window, or
// a scratch context when the window is painted outside a pass.
class CPaintDC : public CDC {
public:
  explicit CPaintDC(CWnd* window);
  ~CPaintDC() override;
  CDC* GetTarget() const { return m_target; }

private:
  CDC* m_target = nullptr;
  bool m_shared = false;
};

// A context for drawing on a window outside WM_PAINT; headless it draws
// into a scratch image.
class CClientDC : public CDC {
public:
  explicit CClientDC(CWnd* window);
};
