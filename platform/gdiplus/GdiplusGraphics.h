#pragma once
// GDI+ graphics over a Cairo context: on a device context (its Cairo
// context, state kept apart), a window (its client context), a bitmap or a
// metafile. World transforms, clip, containers; lines, rectangles,
// ellipses, polygons, strings (Pango) and images.
#include <memory>
#include <vector>

#include "platform/gdiplus/GdiplusBrush.h"
#include "platform/gdiplus/GdiplusFont.h"
#include "platform/gdiplus/GdiplusImage.h"

class CDC;
namespace ozemf {
class EmfWriter;
}

namespace Gdiplus {

class Graphics {
public:
  explicit Graphics(HDC dc);
  explicit Graphics(HWND window, BOOL icm = FALSE);
  explicit Graphics(Image* image);
  ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;
  static Graphics* FromHDC(HDC dc) { return new Graphics(dc); }
  static Graphics* FromHWND(HWND window, BOOL icm = FALSE) { return new Graphics(window, icm); }
  static Graphics* FromImage(Image* image) { return new Graphics(image); }
  Status GetLastStatus() const { return m_status; }

  Status SetSmoothingMode(SmoothingMode mode);
  SmoothingMode GetSmoothingMode() const { return m_smoothing; }
  Status SetInterpolationMode(InterpolationMode mode);
  InterpolationMode GetInterpolationMode() const { return m_interpolation; }
  Status SetPixelOffsetMode(PixelOffsetMode mode);
  PixelOffsetMode GetPixelOffsetMode() const { return m_pixelOffset; }
  Status SetTextRenderingHint(TextRenderingHint hint);
  TextRenderingHint GetTextRenderingHint() const { return m_textHint; }
  Status SetPageUnit(Unit unit);
  REAL GetDpiX() const { return static_cast<REAL>(m_dpi); }
  REAL GetDpiY() const { return static_cast<REAL>(m_dpi); }

  Status SetTransform(const Matrix* matrix);
  Status GetTransform(Matrix* matrix) const;
  Status ResetTransform();
  Status MultiplyTransform(const Matrix* matrix, MatrixOrder order = MatrixOrderPrepend);
  Status TranslateTransform(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend);
  Status ScaleTransform(REAL sx, REAL sy, MatrixOrder order = MatrixOrderPrepend);
  Status RotateTransform(REAL degrees, MatrixOrder order = MatrixOrderPrepend);

  // Clips are in world coordinates at the time they are set.
  Status SetClip(const RectF& rect, CombineMode mode = CombineModeReplace);
  Status SetClip(const Rect& rect, CombineMode mode = CombineModeReplace);
  Status IntersectClip(const RectF& rect) { return SetClip(rect, CombineModeIntersect); }
  Status ResetClip();
  Status GetClipBounds(RectF* rect) const;
  // True when nothing can be drawn through the clip.
  BOOL IsClipEmpty() const;

  GraphicsContainer BeginContainer();
  Status EndContainer(GraphicsContainer state);
  GraphicsState Save();
  Status Restore(GraphicsState state);

  Status Clear(const Color& color);
  Status DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2);
  Status DrawLine(const Pen* pen, const PointF& a, const PointF& b) { return DrawLine(pen, a.X, a.Y, b.X, b.Y); }
  Status DrawLines(const Pen* pen, const PointF* points, INT count);
  Status DrawRectangle(const Pen* pen, REAL x, REAL y, REAL width, REAL height);
  Status DrawRectangle(const Pen* pen, const RectF& r) { return DrawRectangle(pen, r.X, r.Y, r.Width, r.Height); }
  Status FillRectangle(const Brush* brush, REAL x, REAL y, REAL width, REAL height);
  Status FillRectangle(const Brush* brush, const RectF& r) { return FillRectangle(brush, r.X, r.Y, r.Width, r.Height); }
  Status FillRectangle(const Brush* brush, const Rect& r) {
    return FillRectangle(brush, static_cast<REAL>(r.X), static_cast<REAL>(r.Y), static_cast<REAL>(r.Width),
                         static_cast<REAL>(r.Height));
  }
  Status DrawEllipse(const Pen* pen, REAL x, REAL y, REAL width, REAL height);
  Status FillEllipse(const Brush* brush, REAL x, REAL y, REAL width, REAL height);
  Status DrawPolygon(const Pen* pen, const PointF* points, INT count);
  Status FillPolygon(const Brush* brush, const PointF* points, INT count, FillMode mode = FillModeAlternate);

  // The text's layout box starts at origin (top left) or fills rect as
  // format aligns it.
  Status DrawString(const WCHAR* text, INT length, const Font* font, const PointF& origin, const Brush* brush);
  Status DrawString(const WCHAR* text, INT length, const Font* font, const PointF& origin, const StringFormat* format,
                    const Brush* brush);
  Status DrawString(const WCHAR* text, INT length, const Font* font, const RectF& rect, const StringFormat* format,
                    const Brush* brush);
  Status MeasureString(const WCHAR* text, INT length, const Font* font, const PointF& origin, RectF* bounds) const;
  Status MeasureString(const WCHAR* text, INT length, const Font* font, const PointF& origin,
                       const StringFormat* format, RectF* bounds) const;

  Status DrawImage(Image* image, REAL x, REAL y);
  Status DrawImage(Image* image, REAL x, REAL y, REAL width, REAL height);
  Status DrawImage(Image* image, const RectF& dest) { return DrawImage(image, dest.X, dest.Y, dest.Width, dest.Height); }
  Status DrawCachedBitmap(CachedBitmap* bitmap, INT x, INT y);
  Status Flush(FlushIntention intention = FlushIntentionFlush);
  // The device context the graphics draws on (null on a bitmap or a
  // metafile); ReleaseHDC hands it back.
  HDC GetHDC();
  void ReleaseHDC(HDC dc);

private:
  void Init(cairo_t* cr, bool ownsContext, double dpi);
  // Metafiles written as EMF: each stroke, fill and text also goes there.
  void RecordPath(const Pen* pen, const Brush* brush, bool winding);
  void Antialias() const;
  Status Fill(const Brush* brush);
  Status Stroke(const Pen* pen);
  Status Text(const WCHAR* text, INT length, const Font* font, const RectF& box, bool boxed,
              const StringFormat* format, const Brush* brush, RectF* measure) const;

  cairo_t* m_cr = nullptr;
  bool m_ownsContext = false;
  int m_outerSaves = 0;
  double m_dpi = 96;
  // The target's own matrix (a cairo_matrix_t) under the world transform.
  double m_base[6] = {1, 0, 0, 1, 0, 0};
  std::unique_ptr<CDC> m_windowDc;
  HDC m_dc = nullptr;
  ozemf::EmfWriter* m_emf = nullptr;
  SmoothingMode m_smoothing = SmoothingModeDefault;
  InterpolationMode m_interpolation = InterpolationModeDefault;
  PixelOffsetMode m_pixelOffset = PixelOffsetModeDefault;
  TextRenderingHint m_textHint = TextRenderingHintSystemDefault;
  Status m_status = Ok;
  std::vector<unsigned> m_states;
  unsigned m_nextState = 1;
};

}  // namespace Gdiplus
