#pragma once
// The device context: drawing with the selected pen, brush, font and text
// colours onto a Cairo context, text through Pango. A memory context draws
// into the bitmap selected into it. An optional recording logs every call
// with its arguments, so tests can check what was drawn without pixels.
#include <string>
#include <vector>

#include "platform/classlib/CString.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/WinDefs.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

class CBitmap;
class CBrush;
class CFont;
class CGdiObject;
class CPalette;
class CPen;
class CRgn;
class CWnd;
struct BITMAPINFO;
struct DOCINFO;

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
// Raster operations of BitBlt, StretchBlt and PatBlt.
constexpr DWORD SRCCOPY = 0x00CC0020;
// The source's pixels and the target's, bit by bit: a dark picture on white
// leaves the target where the picture is white.
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD PATINVERT = 0x005A0049;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;
// Mixing modes of pens and brushes (SetROP2).
constexpr int R2_BLACK = 1;
constexpr int R2_NOT = 6;
constexpr int R2_COPYPEN = 13;
constexpr int R2_WHITE = 16;
// Stretch modes; every mode samples the nearest source pixel.
constexpr int BLACKONWHITE = 1;
constexpr int WHITEONBLACK = 2;
constexpr int COLORONCOLOR = 3;
constexpr int HALFTONE = 4;
// Mapping modes.
constexpr int MM_TEXT = 1;
constexpr int MM_LOMETRIC = 2;
constexpr int MM_HIMETRIC = 3;
constexpr int MM_LOENGLISH = 4;
constexpr int MM_HIENGLISH = 5;
constexpr int MM_TWIPS = 6;
constexpr int MM_ISOTROPIC = 7;
constexpr int MM_ANISOTROPIC = 8;
// ExtTextOut options.
constexpr UINT ETO_OPAQUE = 0x0002;
constexpr UINT ETO_CLIPPED = 0x0004;
// Text alignment (SetTextAlign).
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_RIGHT = 2;
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_BOTTOM = 8;
constexpr UINT TA_BASELINE = 24;
// DrawEdge edges and borders.
constexpr UINT BDR_RAISEDOUTER = 0x0001;
constexpr UINT BDR_SUNKENOUTER = 0x0002;
constexpr UINT BDR_RAISEDINNER = 0x0004;
constexpr UINT BDR_SUNKENINNER = 0x0008;
constexpr UINT EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
constexpr UINT EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
constexpr UINT EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;
constexpr UINT EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;
constexpr UINT BF_LEFT = 0x0001;
constexpr UINT BF_TOP = 0x0002;
constexpr UINT BF_RIGHT = 0x0004;
constexpr UINT BF_BOTTOM = 0x0008;
constexpr UINT BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM;
constexpr UINT BF_MIDDLE = 0x0800;
constexpr UINT BF_SOFT = 0x1000;
constexpr UINT BF_ADJUST = 0x2000;
constexpr UINT BF_FLAT = 0x4000;
constexpr UINT BF_MONO = 0x8000;
// DrawFrameControl kinds and states.
constexpr UINT DFC_CAPTION = 1;
constexpr UINT DFC_MENU = 2;
constexpr UINT DFC_SCROLL = 3;
constexpr UINT DFC_BUTTON = 4;
constexpr UINT DFCS_BUTTONCHECK = 0x0000;
constexpr UINT DFCS_BUTTONRADIO = 0x0004;
constexpr UINT DFCS_BUTTONPUSH = 0x0010;
constexpr UINT DFCS_SCROLLUP = 0x0000;
constexpr UINT DFCS_SCROLLDOWN = 0x0001;
constexpr UINT DFCS_SCROLLLEFT = 0x0002;
constexpr UINT DFCS_SCROLLRIGHT = 0x0003;
constexpr UINT DFCS_SCROLLCOMBOBOX = 0x0005;
constexpr UINT DFCS_INACTIVE = 0x0100;
constexpr UINT DFCS_PUSHED = 0x0200;
constexpr UINT DFCS_CHECKED = 0x0400;
constexpr UINT DFCS_FLAT = 0x4000;
constexpr UINT DFCS_MONO = 0x8000;
// AlphaBlend.
constexpr BYTE AC_SRC_OVER = 0x00;
constexpr BYTE AC_SRC_ALPHA = 0x01;
struct BLENDFUNCTION {
  BYTE BlendOp;
  BYTE BlendFlags;
  BYTE SourceConstantAlpha;
  BYTE AlphaFormat;
};

struct TEXTMETRIC {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  char tmFirstChar;
  char tmLastChar;
  char tmDefaultChar;
  char tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
};
typedef TEXTMETRIC* LPTEXTMETRIC;
// GetDeviceCaps indexes.
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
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

  // Logical to device: device = (logical - window origin) * viewport
  // extent / window extent + viewport origin. The metric and English modes
  // fix the extents at 96 pixels per inch with y growing upwards; extents
  // can be set only in MM_ANISOTROPIC (and MM_ISOTROPIC, kept unadjusted).
  int SetMapMode(int mode);
  int GetMapMode() const { return m_mapMode; }
  CPoint SetViewportOrg(int x, int y);
  CPoint SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
  CPoint OffsetViewportOrg(int dx, int dy);
  CPoint GetViewportOrg() const { return m_origin; }
  CPoint SetWindowOrg(int x, int y);
  CPoint SetWindowOrg(POINT p) { return SetWindowOrg(p.x, p.y); }
  CPoint OffsetWindowOrg(int dx, int dy);
  CPoint GetWindowOrg() const { return m_windowOrg; }
  CSize SetWindowExt(int cx, int cy);
  CSize SetWindowExt(SIZE s) { return SetWindowExt(s.cx, s.cy); }
  CSize GetWindowExt() const { return m_windowExt; }
  CSize SetViewportExt(int cx, int cy);
  CSize SetViewportExt(SIZE s) { return SetViewportExt(s.cx, s.cy); }
  CSize GetViewportExt() const { return m_viewportExt; }
  void LPtoDP(LPPOINT points, int count = 1) const;
  void LPtoDP(LPRECT rect) const;
  void LPtoDP(SIZE* size) const;
  void DPtoLP(LPPOINT points, int count = 1) const;
  void DPtoLP(LPRECT rect) const;
  void DPtoLP(SIZE* size) const;

  int IntersectClipRect(LPCRECT rect);
  int IntersectClipRect(int x1, int y1, int x2, int y2) {
    const CRect r(x1, y1, x2, y2);
    return IntersectClipRect(&r);
  }
  // The region (device units) becomes the clip (RGN_COPY; null removes the
  // clip selected before) or cuts it down (RGN_AND).
  int SelectClipRgn(CRgn* region, int mode = RGN_COPY);
  BOOL PtVisible(int x, int y) const;
  int GetClipBox(LPRECT rect) const;
  virtual int GetDeviceCaps(int index) const;

  // Printing: a printer context (platform/window/PrinterDC.h) makes
  // documents and pages of these; on any other context they fail
  // (SP_ERROR) and Escape answers 0.
  virtual int StartDoc(const DOCINFO* info);
  int StartDoc(LPCTSTR name);
  virtual int StartPage();
  virtual int EndPage();
  virtual int EndDoc();
  virtual int AbortDoc();
  virtual int Escape(int escape, int inputSize, LPCSTR input, void* output);
  BOOL IsPrinting() const { return m_bPrinting; }
  BOOL m_bPrinting = FALSE;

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
  // Text at (x, y) by the text alignment; ETO_OPAQUE fills rect with the
  // background colour first, ETO_CLIPPED keeps every pixel outside rect.
  // dx (advances) is not used: glyphs keep their own advances.
  BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, const CString& text, LPINT dx = nullptr);
  BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCTSTR text, UINT count, LPINT dx);
  UINT SetTextAlign(UINT flags);
  UINT GetTextAlign() const { return m_textAlign; }
  BOOL GetTextMetrics(LPTEXTMETRIC metrics) const;
  // Advance widths of the characters first..last (code points).
  BOOL GetCharWidth(UINT first, UINT last, LPINT widths) const;
  // Returns the height of the text; DT_CALCRECT sets the rectangle instead.
  int DrawText(const CString& text, LPRECT rect, UINT format);
  CSize GetTextExtent(const CString& text) const;

  BOOL BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, DWORD rop);
  // Copies the source rectangle onto the destination rectangle, each
  // destination pixel taking the source pixel its centre falls on;
  // negative sizes mirror.
  BOOL StretchBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, int srcWidth,
                  int srcHeight, DWORD rop);
  int SetStretchBltMode(int mode);
  int GetStretchBltMode() const { return m_stretchMode; }
  // PATCOPY, PATINVERT (brush colour xor), DSTINVERT, BLACKNESS, WHITENESS.
  BOOL PatBlt(int x, int y, int width, int height, DWORD rop);
  // R2_NOT inverts what pens and brushes cover, so drawing twice restores;
  // R2_BLACK and R2_WHITE draw in that colour; anything else copies.
  int SetROP2(int mode);
  int GetROP2() const { return m_rop2; }
  void InvertRect(LPCRECT rect);
  BOOL DrawEdge(LPRECT rect, UINT edge, UINT flags);
  BOOL DrawFrameControl(LPRECT rect, UINT type, UINT state);
  BOOL FillRgn(CRgn* region, CBrush* brush);
  BOOL InvertRgn(CRgn* region);
  // A border width pixels wide and height high, inside the region's edge.
  BOOL FrameRgn(CRgn* region, CBrush* brush, int width, int height);
  // dst = (src * alpha + dst * (255 - alpha)) / 255, rounded, for the
  // constant alpha of AC_SRC_OVER; the source sampled as by StretchBlt.
  BOOL AlphaBlend(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, int srcWidth,
                  int srcHeight, BLENDFUNCTION blend);

  CPalette* SelectPalette(CPalette* palette, BOOL forceBackground);
  UINT RealizePalette();
  CPalette* GetCurrentPalette() const;

protected:
  void Record(const std::string& call);
  friend int GetDIBits(HDC, HBITMAP, UINT, UINT, void*, BITMAPINFO*, UINT);
  friend void GdiFlush();
  void ApplyMapping();
  void MapMatrix(double& sx, double& sy, double& tx, double& ty) const;
  // Pops the cairo level a selected clip region sits on.
  void DropClipLevel();
  BOOL DrawTextRun(int x, int y, UINT options, LPCRECT rect, const CString& text);
  // Computes every device pixel of the logical rectangle from its old value
  // and pastes the result inside the clip.
  template <class F>
  void ComputePixels(const CRect& logical, F f);
  // ComputePixels on a surface with a device scale (print preview pages).
  template <typename F>
  void ComputeScaledPixels(cairo_surface_t* target, double scaleX, double scaleY, double left, double top,
                           double right, double bottom, F f);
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
  int m_mapMode = MM_TEXT;
  CPoint m_windowOrg;
  CSize m_windowExt{1, 1};
  CSize m_viewportExt{1, 1};
  double m_applied[4] = {1, 1, 0, 0};  // sx, sy, tx, ty on the cairo matrix now
  UINT m_textAlign = TA_LEFT | TA_TOP;
  int m_rop2 = R2_COPYPEN;
  int m_stretchMode = BLACKONWHITE;
  HGDIOBJ m_palette = nullptr;
  int m_clipLevel = -1;  // saved-state depth of the clip region's cairo level
  struct Saved {
    HGDIOBJ pen, brush, font;
    COLORREF textColor, bkColor;
    int bkMode;
    CPoint origin, position;
    int mapMode;
    CPoint windowOrg;
    CSize windowExt, viewportExt;
    double applied[4];
    UINT textAlign;
    int rop2;
    int clipLevel;
  };
  std::vector<Saved> m_saved;
};

// Brings the bits of every DIB section selected into a context up to date
// with what was drawn on it.
void GdiFlush();
// The DIB functions. Scan lines count in the DIB's own row order (from the
// bottom for bottom-up bitmaps). GetDIBits with null bits fills the header
// (image size, and the bit count when it is 0) and the colour table; with
// bits, lines [start, start + lines) and the colour table of an indexed
// format (the selected palette or the default table). They return the
// lines done, 0 on failure.
int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage);
int SetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage);
int StretchDIBits(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
                  int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);
int SetDIBitsToDevice(HDC dc, int xDest, int yDest, DWORD width, DWORD height, int xSrc, int ySrc, UINT startScan,
                      UINT lines, const void* bits, const BITMAPINFO* info, UINT usage);
BOOL AlphaBlend(HDC dest, int x, int y, int width, int height, HDC source, int xSrc, int ySrc, int srcWidth,
                int srcHeight, BLENDFUNCTION blend);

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

// A context for drawing on a window outside WM_PAINT: it draws on what the
// window shows now (ui::GetShownPicture), so inverting feedback (R2_NOT,
// InvertRect) drawn twice puts the picture back. When the context goes,
// the window's peer is told (Change::Overlay) and shows the picture without
// painting the model; the next change of the model paints it afresh. The
// model is never painted for the context itself (it may be made in the
// middle of a handler, to measure text): while nothing is shown yet, it
// draws into a scratch image, as on a window not on the screen yet.
class CClientDC : public CDC {
public:
  explicit CClientDC(CWnd* window);
  ~CClientDC() override;

private:
  HWND m_window = nullptr;
};

namespace ui {
// What a window shows between two paintings of its model: its model's last
// picture (client area) with what client contexts drew on it since. Null
// when the model changed since, or nothing was kept. The caller does not
// own the surface.
cairo_surface_t* GetShownPicture(HWND window);
// One pixel of it (client coordinates); CLR_INVALID when nothing is shown
// or the point is outside.
COLORREF GetShownPixel(HWND window, int x, int y);
// The window's model painted with its children into a new image of its
// client area (white under it); the caller owns the surface.
cairo_surface_t* PaintWindowPicture(CWnd& window);
// The ground a dialog gives itself when asked (WM_CTLCOLORDLG, as before it
// fills its ground): true with the brush's colour, false for the standard one.
bool AskDialogGround(CWnd& dialog, COLORREF& ground);
// A peer that painted the model keeps the picture (a reference is taken),
// so that client contexts go on from what the screen shows.
void KeepShownPicture(HWND window, cairo_surface_t* picture);
// What a screen does between inputs, for the headless driver: every window
// a client context drew on, that shows nothing now, is painted and kept.
void PaintWantedPictures();
// The model changed: what was shown is gone (forget: the window too).
void DropShownPicture(HWND window, bool forget = false);
}  // namespace ui
