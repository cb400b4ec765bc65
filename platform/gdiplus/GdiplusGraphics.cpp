/*
 * Draws GDI+ calls through a Cairo context that is borrowed from a device context or window, or
 * made here for an image. A constructor that finds a context calls Init, which saves the target's
 * Cairo state and notes its matrix; the destructor undoes all of it. Shape methods lay down a path
 * and pass it to Stroke or Fill, while the string methods share Text for drawing and measuring.
 * When the target is a metafile with an EMF writer, strokes, fills and text are recorded there
 * too, in device pixels. A failed constructor leaves m_cr null, and the drawing methods check for
 * that before they touch Cairo.
 */
#include "platform/gdiplus/GdiplusGraphics.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/emf/EmfWriter.h"
#include "platform/gdiplus/GdiplusImage.h"
#include "platform/window/CDC.h"
#include "platform/window/CWnd.h"

namespace Gdiplus {

namespace {

// Both forms hold their six numbers in the same order: x' = m[0]*x + m[2]*y + m[4] and y' = m[1]*x
// + m[3]*y + m[5].
cairo_matrix_t ToCairo(const Matrix& m) {
  cairo_matrix_t c;
  cairo_matrix_init(&c, m.m[0], m.m[1], m.m[2], m.m[3], m.m[4], m.m[5]);
  return c;
}

Matrix FromCairo(const cairo_matrix_t& c) { return Matrix(static_cast<REAL>(c.xx), static_cast<REAL>(c.yx), static_cast<REAL>(c.xy), static_cast<REAL>(c.yy), static_cast<REAL>(c.x0), static_cast<REAL>(c.y0)); }

}  // namespace

// Borrows the device context's Cairo context, so both draw with the same one until the destructor
// restores its state. The device context must outlive this object.
Graphics::Graphics(HDC dc) {
  CDC* target = CDC::FromHandle(dc);
  if (target == nullptr || target->GetCairo() == nullptr) {
    m_status = InvalidParameter;
    return;
  }
  m_dc = dc;
  Init(target->GetCairo(), false, target->GetDeviceCaps(LOGPIXELSX));
}

Graphics::Graphics(HWND window, BOOL) {
  CWnd* w = CWnd::FromHandle(window);
  if (w == nullptr) {
    m_status = InvalidParameter;
    return;
  }
  // Keeps the client context alive as long as this object. As a member it goes only after the
  // destructor's body has restored the Cairo state.
  m_windowDc = std::make_unique<CClientDC>(w);
  if (m_windowDc->GetCairo() == nullptr) {
    m_status = GenericError;
    return;
  }
  m_dc = m_windowDc->GetSafeHdc();
  Init(m_windowDc->GetCairo(), false, 96);
}

Graphics::Graphics(Image* image) {
  if (image == nullptr || image->Surface() == nullptr) {
    m_status = InvalidParameter;
    return;
  }
  // cairo_create takes its own reference to the surface, and the true flag makes the destructor
  // destroy this context. m_emf is a plain pointer into the metafile, which therefore has to
  // outlive the drawing.
  Init(cairo_create(image->Surface()), true, 96);
  if (auto* metafile = dynamic_cast<Metafile*>(image)) m_emf = metafile->Emf();
}

void Graphics::Init(cairo_t* cr, bool owns, double dpi) {
  m_cr = cr;
  m_ownsContext = owns;
  m_dpi = dpi > 0 ? dpi : 96;
  // The target's state is kept apart: everything set here goes at the end.
  cairo_save(m_cr);
  m_outerSaves = 1;
  cairo_matrix_t base;
  // The matrix already on the context becomes the base under the world transform, so
  // ResetTransform goes back to it and not to the identity. cairo_matrix_t is six doubles like
  // m_base, so the bytes can be copied both ways.
  cairo_get_matrix(m_cr, &base);
  std::memcpy(m_base, &base, sizeof m_base);
  Antialias();
}

// Saves and restores have to balance: one restore for each container still open, then the one from
// Init. A missing one would leave this object's clip and transform on a borrowed context; one too
// many would put that context into an error state.
Graphics::~Graphics() {
  if (m_cr == nullptr) return;
  while (!m_states.empty()) {
    cairo_restore(m_cr);
    m_states.pop_back();
  }
  for (int i = 0; i < m_outerSaves; ++i) cairo_restore(m_cr);
  if (m_ownsContext) {
    cairo_surface_flush(cairo_get_target(m_cr));
    cairo_destroy(m_cr);
  }
}

// Sets the mode for shapes; Text chooses its own. Without a context it does nothing, so
// SetSmoothingMode can store a mode at any time.
void Graphics::Antialias() const {
  if (m_cr == nullptr) return;
  const bool smooth = m_smoothing == SmoothingModeAntiAlias || m_smoothing == SmoothingModeHighQuality;
  cairo_set_antialias(m_cr, smooth ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

Status Graphics::SetSmoothingMode(SmoothingMode mode) {
  if (mode == SmoothingModeInvalid) return InvalidParameter;
  m_smoothing = mode;
  Antialias();
  return Ok;
}
Status Graphics::SetInterpolationMode(InterpolationMode mode) {
  m_interpolation = mode;
  return Ok;
}
Status Graphics::SetPixelOffsetMode(PixelOffsetMode mode) {
  m_pixelOffset = mode;
  return Ok;
}
Status Graphics::SetTextRenderingHint(TextRenderingHint hint) {
  m_textHint = hint;
  return Ok;
}
// Coordinates are taken as pixels throughout, so there is nothing to store.
Status Graphics::SetPageUnit(Unit unit) { return unit == UnitPixel || unit == UnitDisplay ? Ok : NotImplemented; }

Status Graphics::SetTransform(const Matrix* matrix) {
  if (m_cr == nullptr) return WrongState;
  if (matrix == nullptr) return InvalidParameter;
  const cairo_matrix_t world = ToCairo(*matrix);
  cairo_matrix_t result, base;
  std::memcpy(&base, m_base, sizeof base);
  // Cairo applies the first operand first: a point goes through the world transform and then the
  // base. With a world scale of 2 over a base offset of 10, x = 5 becomes 10 and then 20.
  cairo_matrix_multiply(&result, &world, &base);
  cairo_set_matrix(m_cr, &result);
  return Ok;
}

Status Graphics::GetTransform(Matrix* matrix) const {
  if (m_cr == nullptr) return WrongState;
  if (matrix == nullptr) return InvalidParameter;
  cairo_matrix_t now, inverseBase, world;
  std::memcpy(&inverseBase, m_base, sizeof inverseBase);
  cairo_get_matrix(m_cr, &now);
  // The context holds world times base, so multiplying by the inverse of the base leaves the world
  // transform. If the base cannot be inverted, *matrix stays as it was.
  if (cairo_matrix_invert(&inverseBase) != CAIRO_STATUS_SUCCESS) return GenericError;
  cairo_matrix_multiply(&world, &now, &inverseBase);
  *matrix = FromCairo(world);
  return Ok;
}

Status Graphics::ResetTransform() {
  const Matrix identity;
  return SetTransform(&identity);
}

// Reads the world transform back, combines it and sets it again, so the base never enters the
// product. Translate, scale and rotate all come through here. With MatrixOrderPrepend the new
// matrix acts on points first: translating by 10 and then scaling by 2 maps x = 3 to 16.
Status Graphics::MultiplyTransform(const Matrix* matrix, MatrixOrder order) {
  if (matrix == nullptr) return InvalidParameter;
  Matrix world;
  const Status s = GetTransform(&world);
  if (s != Ok) return s;
  world.Multiply(matrix, order);
  return SetTransform(&world);
}

Status Graphics::TranslateTransform(REAL dx, REAL dy, MatrixOrder order) {
  const Matrix t(1, 0, 0, 1, dx, dy);
  return MultiplyTransform(&t, order);
}

Status Graphics::ScaleTransform(REAL sx, REAL sy, MatrixOrder order) {
  const Matrix t(sx, 0, 0, sy, 0, 0);
  return MultiplyTransform(&t, order);
}

Status Graphics::RotateTransform(REAL degrees, MatrixOrder order) {
  Matrix t;
  t.Rotate(degrees);
  return MultiplyTransform(&t, order);
}

Status Graphics::SetClip(const RectF& rect, CombineMode mode) {
  if (m_cr == nullptr) return WrongState;
  // cairo_clip can only shrink the clip, so a replacing rectangle needs the old one removed first.
  // It also uses the whole current path, which is why that is emptied before the rectangle is
  // added.
  if (mode == CombineModeReplace) cairo_reset_clip(m_cr);
  cairo_new_path(m_cr);
  cairo_rectangle(m_cr, rect.X, rect.Y, rect.Width, rect.Height);
  cairo_clip(m_cr);
  return Ok;
}

Status Graphics::SetClip(const Rect& rect, CombineMode mode) {
  return SetClip(RectF(static_cast<REAL>(rect.X), static_cast<REAL>(rect.Y), static_cast<REAL>(rect.Width),
                       static_cast<REAL>(rect.Height)),
                 mode);
}

Status Graphics::ResetClip() {
  if (m_cr == nullptr) return WrongState;
  cairo_reset_clip(m_cr);
  return Ok;
}

Status Graphics::GetClipBounds(RectF* rect) const {
  if (m_cr == nullptr) return WrongState;
  if (rect == nullptr) return InvalidParameter;
  double x1, y1, x2, y2;
  // Cairo gives the extents in user space, so they follow the current world transform; under a
  // rotation this is the upright box around the clip.
  cairo_clip_extents(m_cr, &x1, &y1, &x2, &y2);
  *rect = RectF(static_cast<REAL>(x1), static_cast<REAL>(y1), static_cast<REAL>(x2 - x1), static_cast<REAL>(y2 - y1));
  return Ok;
}

// Ids count up from 1, and 0 means that there is no context. m_states mirrors Cairo's stack: each
// push goes with one cairo_save and each pop with one cairo_restore.
GraphicsContainer Graphics::BeginContainer() {
  if (m_cr == nullptr) return 0;
  cairo_save(m_cr);
  m_states.push_back(m_nextState);
  return m_nextState++;
}

Status Graphics::EndContainer(GraphicsContainer state) {
  if (m_cr == nullptr) return WrongState;
  bool found = false;
  // The id is looked up before anything is popped, so an unknown or already closed one changes
  // nothing.
  for (unsigned s : m_states) found = found || s == state;
  if (!found) return InvalidParameter;
  // States opened after this one close with it: with 1, 2 and 3 open, ending 2 restores 3 and then
  // 2, and leaves 1 open.
  while (!m_states.empty()) {
    const unsigned top = m_states.back();
    m_states.pop_back();
    cairo_restore(m_cr);
    if (top == state) break;
  }
  // cairo_restore also brings back the antialias setting from the time of the save, so the one for
  // m_smoothing is set again.
  Antialias();
  return Ok;
}

GraphicsState Graphics::Save() { return BeginContainer(); }
Status Graphics::Restore(GraphicsState state) { return EndContainer(state); }

Status Graphics::Clear(const Color& color) {
  if (m_cr == nullptr) return WrongState;
  cairo_save(m_cr);
  // SOURCE replaces colour and alpha instead of blending, so a transparent colour really empties
  // the pixels. The clip still limits the paint, and the restore keeps the operator from later
  // drawing.
  cairo_set_operator(m_cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(m_cr, color.GetR() / 255.0, color.GetG() / 255.0, color.GetB() / 255.0, color.GetA() / 255.0);
  cairo_paint(m_cr);
  cairo_restore(m_cr);
  return Ok;
}

namespace {

// The current path in the picture's pixels, one point list per sub-path.
struct GraphicsDevicePath {
  std::vector<ozemf::EmfPoint> points;
  bool closed = false;
};

std::vector<GraphicsDevicePath> GraphicsDevicePaths(cairo_t* cr) {
  // Cairo keeps the path in device space and outside the saved state. Under the identity matrix
  // the copy comes out in device pixels, and the restore brings back the transform without
  // touching the path, which the caller still has to draw.
  cairo_save(cr);
  cairo_identity_matrix(cr);
  // Flattening turns curves into short lines, so the switch below needs no case for them.
  cairo_path_t* path = cairo_copy_path_flat(cr);
  cairo_restore(cr);
  std::vector<GraphicsDevicePath> out;
  if (path == nullptr) return out;
  // An element is a header followed by its points, and header.length counts both, so a move's or
  // line's point is at i + 1. On an error Cairo returns a path without data and the loop does not
  // run.
  for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
    const cairo_path_data_t& d = path->data[i];
    switch (d.header.type) {
      case CAIRO_PATH_MOVE_TO:
        out.emplace_back();
        out.back().points.push_back({path->data[i + 1].point.x, path->data[i + 1].point.y});
        break;
      case CAIRO_PATH_LINE_TO:
        if (out.empty()) out.emplace_back();
        out.back().points.push_back({path->data[i + 1].point.x, path->data[i + 1].point.y});
        break;
      case CAIRO_PATH_CLOSE_PATH:
        if (!out.empty()) out.back().closed = true;
        break;
      default: break;
    }
  }
  cairo_path_destroy(path);
  return out;
}

// GDI's hatch nearest to a GDI+ one, -1 for a solid fill.
int GraphicsGdiHatch(HatchStyle style) {
  // The numbers are GDI's, from HS_HORIZONTAL as 0 to HS_DIAGCROSS as 5. For -1 RecordPath mixes
  // one flat colour instead.
  switch (style) {
    case HatchStyleHorizontal: case HatchStyleNarrowHorizontal: return 0;
    case HatchStyleVertical: case HatchStyleNarrowVertical: return 1;
    case HatchStyleForwardDiagonal: case HatchStyleLightDownwardDiagonal: return 2;
    case HatchStyleBackwardDiagonal: case HatchStyleLightUpwardDiagonal: case HatchStyleWideUpwardDiagonal: return 3;
    case HatchStyleCross: case HatchStyleSmallGrid: return 4;
    case HatchStyleDiagonalCross: return 5;
    default: return -1;
  }
}

ARGB GraphicsMix(const Color& a, const Color& b, double t) {
  // Each channel is mixed on its own, alpha included: t = 0 gives a, t = 1 gives b, and 0 with 255
  // at 0.5 gives 127.5, rounded to 128.
  auto m = [&](BYTE x, BYTE y) { return static_cast<BYTE>(std::lround(x * (1 - t) + y * t)); };
  return Color::MakeARGB(m(a.GetA(), b.GetA()), m(a.GetR(), b.GetR()), m(a.GetG(), b.GetG()), m(a.GetB(), b.GetB()));
}

}  // namespace

// Stroke and Fill call this before they draw, because cairo_stroke and cairo_fill empty the path.
// With a pen the brush is not looked at.
void Graphics::RecordPath(const Pen* pen, const Brush* brush, bool winding) {
  if (m_emf == nullptr || !m_emf->IsOpen()) return;
  const std::vector<GraphicsDevicePath> paths = GraphicsDevicePaths(m_cr);
  if (pen != nullptr) {
    Color c;
    pen->GetColor(&c);
    // The points are in device pixels, so the width must be too: a pen of 3 under a scale of 2 is
    // recorded as 6. hypot keeps the length right when the transform turns the vector.
    double wx = pen->GetWidth(), wy = 0;
    cairo_user_to_device_distance(m_cr, &wx, &wy);
    const double width = std::hypot(wx, wy);
    for (const GraphicsDevicePath& p : paths) m_emf->Polyline(p.points, c.GetValue(), width, pen->GetDashStyle(), p.closed);
    return;
  }
  if (brush == nullptr) return;
  ARGB colour = 0;
  int hatch = -1;
  ARGB back = 0xFFFFFFFF;
  if (auto* solid = dynamic_cast<const SolidBrush*>(brush)) {
    Color c;
    solid->GetColor(&c);
    colour = c.GetValue();
  } else if (auto* hatched = dynamic_cast<const HatchBrush*>(brush)) {
    Color fore, background;
    hatched->GetForegroundColor(&fore);
    hatched->GetBackgroundColor(&background);
    hatch = GraphicsGdiHatch(hatched->GetHatchStyle());
    back = background.GetValue();
    if (hatch < 0) {
      // The dotted fills become their share of the foreground.
      BYTE rows[8];
      HatchPattern(hatched->GetHatchStyle(), rows);
      int on = 0;
      for (BYTE r : rows) for (int b = 0; b < 8; ++b) on += (r >> b) & 1;
      // With 16 of the pattern's 64 bits set, the fill becomes a quarter foreground and three
      // quarters background.
      colour = GraphicsMix(background, fore, on / 64.0);
    } else {
      colour = fore.GetValue();
    }
  } else if (auto* gradient = dynamic_cast<const LinearGradientBrush*>(brush)) {
    Color ends[2];
    gradient->GetLinearColors(ends);
    // A gradient is recorded as one flat colour, halfway between its ends.
    colour = GraphicsMix(ends[0], ends[1], 0.5);
  } else {
    return;
  }
  for (const GraphicsDevicePath& p : paths) m_emf->FillPolygon(p.points, colour, winding, hatch, back);
}

// Uses up the current path, also when there is no pen. Callers have already checked m_cr. The save
// and restore keep what ApplyTo sets for this pen away from the next shape.
Status Graphics::Stroke(const Pen* pen) {
  if (pen == nullptr) {
    cairo_new_path(m_cr);
    return InvalidParameter;
  }
  RecordPath(pen, nullptr, false);
  cairo_save(m_cr);
  pen->ApplyTo(m_cr);
  cairo_stroke(m_cr);
  cairo_restore(m_cr);
  return Ok;
}

Status Graphics::Fill(const Brush* brush) {
  if (brush == nullptr || brush->Pattern() == nullptr) {
    cairo_new_path(m_cr);
    return InvalidParameter;
  }
  // The fill rule is read back from the context, so the EMF fills self-crossing outlines by the
  // same rule as Cairo.
  RecordPath(nullptr, brush, cairo_get_fill_rule(m_cr) == CAIRO_FILL_RULE_WINDING);
  cairo_save(m_cr);
  cairo_set_source(m_cr, brush->Pattern());
  cairo_fill(m_cr);
  cairo_restore(m_cr);
  return Ok;
}

Status Graphics::DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2) {
  if (m_cr == nullptr) return WrongState;
  cairo_new_path(m_cr);
  cairo_move_to(m_cr, x1, y1);
  cairo_line_to(m_cr, x2, y2);
  return Stroke(pen);
}

Status Graphics::DrawLines(const Pen* pen, const PointF* points, INT count) {
  if (m_cr == nullptr) return WrongState;
  if (points == nullptr || count < 2) return InvalidParameter;
  cairo_new_path(m_cr);
  cairo_move_to(m_cr, points[0].X, points[0].Y);
  for (INT i = 1; i < count; ++i) cairo_line_to(m_cr, points[i].X, points[i].Y);
  return Stroke(pen);
}

Status Graphics::DrawRectangle(const Pen* pen, REAL x, REAL y, REAL width, REAL height) {
  if (m_cr == nullptr) return WrongState;
  cairo_new_path(m_cr);
  cairo_rectangle(m_cr, x, y, width, height);
  return Stroke(pen);
}

Status Graphics::FillRectangle(const Brush* brush, REAL x, REAL y, REAL width, REAL height) {
  if (m_cr == nullptr) return WrongState;
  cairo_new_path(m_cr);
  cairo_rectangle(m_cr, x, y, width, height);
  return Fill(brush);
}

namespace {
// Builds a unit circle, moved to the middle of the box and scaled by half its sides: x = 10 and w
// = 20 give a centre at 20 and a radius of 10. An empty box leaves the path empty, because a scale
// of 0 would put the context into an error state.
void EllipsePath(cairo_t* cr, REAL x, REAL y, REAL w, REAL h) {
  cairo_new_path(cr);
  if (w <= 0 || h <= 0) return;
  cairo_save(cr);
  cairo_translate(cr, x + w / 2.0, y + h / 2.0);
  cairo_scale(cr, w / 2.0, h / 2.0);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  // The scale is undone before the outline is stroked, or the pen would be stretched with it; the
  // path itself stays.
  cairo_restore(cr);
}
}  // namespace

Status Graphics::DrawEllipse(const Pen* pen, REAL x, REAL y, REAL width, REAL height) {
  if (m_cr == nullptr) return WrongState;
  EllipsePath(m_cr, x, y, width, height);
  return Stroke(pen);
}

Status Graphics::FillEllipse(const Brush* brush, REAL x, REAL y, REAL width, REAL height) {
  if (m_cr == nullptr) return WrongState;
  EllipsePath(m_cr, x, y, width, height);
  return Fill(brush);
}

Status Graphics::DrawPolygon(const Pen* pen, const PointF* points, INT count) {
  if (m_cr == nullptr) return WrongState;
  if (points == nullptr || count < 2) return InvalidParameter;
  cairo_new_path(m_cr);
  cairo_move_to(m_cr, points[0].X, points[0].Y);
  for (INT i = 1; i < count; ++i) cairo_line_to(m_cr, points[i].X, points[i].Y);
  // Closing gives the first point a proper join, where a line back to it would leave two loose
  // ends.
  cairo_close_path(m_cr);
  return Stroke(pen);
}

Status Graphics::FillPolygon(const Brush* brush, const PointF* points, INT count, FillMode mode) {
  if (m_cr == nullptr) return WrongState;
  if (points == nullptr || count < 3) return InvalidParameter;
  cairo_new_path(m_cr);
  cairo_move_to(m_cr, points[0].X, points[0].Y);
  for (INT i = 1; i < count; ++i) cairo_line_to(m_cr, points[i].X, points[i].Y);
  cairo_close_path(m_cr);
  // With the even-odd rule the middle of a five-pointed star drawn in one stroke stays empty,
  // while winding fills it. This has to come before Fill, which reads the rule for the EMF.
  cairo_set_fill_rule(m_cr, mode == FillModeWinding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
  return Fill(brush);
}

// Lays the string out with Pango and then measures or draws it, so both go through the same steps.
// If boxed is false only the corner of box counts. When measure is set nothing is drawn.
Status Graphics::Text(const WCHAR* text, INT length, const Font* font, const RectF& box, bool boxed,
                      const StringFormat* format, const Brush* brush, RectF* measure) const {
  if (m_cr == nullptr) return WrongState;
  if (text == nullptr || font == nullptr || !font->IsAvailable()) return InvalidParameter;
  const std::string utf8 = WideToUtf8(text, length);
  PangoLayout* layout = pango_cairo_create_layout(m_cr);
  cairo_font_options_t* options = cairo_font_options_create();
  // Without hinting, glyph advances are not snapped to whole pixels, so text widths grow evenly
  // with the font size.
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(options, m_textHint == TextRenderingHintSingleBitPerPixel ||
                                                    m_textHint == TextRenderingHintSingleBitPerPixelGridFit
                                                ? CAIRO_ANTIALIAS_NONE
                                                : CAIRO_ANTIALIAS_GRAY);
  pango_cairo_context_set_font_options(pango_layout_get_context(layout), options);
  cairo_font_options_destroy(options);
  // The layout keeps results worked out from its context and has to be told that the font options
  // changed.
  pango_layout_context_changed(layout);
  PangoFontDescription* desc = pango_font_description_new();
  pango_font_description_set_family(desc, font->FaceName().c_str());
  // An absolute size skips Pango's own dpi scaling, since PixelSize has already been given m_dpi.
  // Pango counts in 1/1024 units: 12 pixels are 12288.
  pango_font_description_set_absolute_size(desc, font->PixelSize(m_dpi) * PANGO_SCALE);
  pango_font_description_set_weight(desc, (font->GetStyle() & FontStyleBold) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(desc, (font->GetStyle() & FontStyleItalic) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  pango_layout_set_font_description(layout, desc);
  pango_font_description_free(desc);
  PangoAttrList* attributes = pango_attr_list_new();
  if (font->GetStyle() & FontStyleUnderline) pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
  if (font->GetStyle() & FontStyleStrikeout) pango_attr_list_insert(attributes, pango_attr_strikethrough_new(TRUE));
  pango_layout_set_attributes(layout, attributes);
  pango_attr_list_unref(attributes);
  pango_layout_set_text(layout, utf8.c_str(), static_cast<int>(utf8.size()));
  if (boxed && box.Width > 0) {
    // The width has to be set before the size is read, so that h covers the wrapped lines when the
    // vertical alignment uses it.
    pango_layout_set_width(layout, static_cast<int>(box.Width * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
  }
  int w = 0, h = 0;
  pango_layout_get_pixel_size(layout, &w, &h);
  double x = box.X, y = box.Y;
  const StringAlignment align = format ? format->GetAlignment() : StringAlignmentNear;
  const StringAlignment lineAlign = format ? format->GetLineAlignment() : StringAlignmentNear;
  // In a box Pango aligns the lines within the width, so x stays at the left edge. The height is
  // placed by hand: text 16 high, centred in a box of 40, starts 12 lower.
  if (boxed) {
    if (box.Width > 0)
      pango_layout_set_alignment(layout, align == StringAlignmentCenter ? PANGO_ALIGN_CENTER
                                         : align == StringAlignmentFar  ? PANGO_ALIGN_RIGHT
                                                                        : PANGO_ALIGN_LEFT);
    if (lineAlign == StringAlignmentCenter) y += (box.Height - h) / 2.0;
    if (lineAlign == StringAlignmentFar) y += box.Height - h;
  } else {
    // At a point the alignment places the text around it.
    if (align == StringAlignmentCenter) x -= w / 2.0;
    if (align == StringAlignmentFar) x -= w;
    if (lineAlign == StringAlignmentCenter) y -= h / 2.0;
    if (lineAlign == StringAlignmentFar) y -= h;
  }
  if (measure != nullptr) {
    *measure = RectF(static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(boxed && box.Width > 0 ? box.Width : w),
                     static_cast<REAL>(h));
  } else if (brush != nullptr && brush->Pattern() != nullptr) {
    cairo_save(m_cr);
    cairo_set_source(m_cr, brush->Pattern());
    cairo_move_to(m_cr, x, y);
    pango_cairo_show_layout(m_cr, layout);
    cairo_restore(m_cr);
    if (m_emf != nullptr) {
      // The EMF gets device pixels, so unit vectors along x and y are sent through the transform.
      // The x vector gives the angle, negated because device y points down: a clockwise quarter
      // turn makes (1, 0) into (0, 1) and yields -90. The length of the y vector scales the font,
      // so 12 pixels under a scale of 2 become 24.
      double dx = x, dy = y, ax = 1, ay = 0, ex = 0, ey = 1;
      cairo_user_to_device(m_cr, &dx, &dy);
      cairo_user_to_device_distance(m_cr, &ax, &ay);
      cairo_user_to_device_distance(m_cr, &ex, &ey);
      // The record carries one colour; a brush that is not solid is written as opaque black.
      Color c(0xFF000000);
      if (auto* solid = dynamic_cast<const SolidBrush*>(brush)) solid->GetColor(&c);
      const int style = font->GetStyle();
      m_emf->Text(utf8, dx, dy, -std::atan2(ay, ax) * 180 / M_PI, font->FaceName(),
                  font->PixelSize(m_dpi) * std::hypot(ex, ey), (style & FontStyleBold) != 0,
                  (style & FontStyleItalic) != 0, (style & FontStyleUnderline) != 0,
                  (style & FontStyleStrikeout) != 0, c.GetValue());
    }
  }
  g_object_unref(layout);
  return measure != nullptr || brush != nullptr ? Ok : InvalidParameter;
}

Status Graphics::DrawString(const WCHAR* text, INT length, const Font* font, const PointF& origin, const Brush* brush) {
  return Text(text, length, font, RectF(origin.X, origin.Y, 0, 0), false, nullptr, brush, nullptr);
}

Status Graphics::DrawString(const WCHAR* text, INT length, const Font* font, const PointF& origin,
                            const StringFormat* format, const Brush* brush) {
  return Text(text, length, font, RectF(origin.X, origin.Y, 0, 0), false, format, brush, nullptr);
}

Status Graphics::DrawString(const WCHAR* text, INT length, const Font* font, const RectF& rect,
                            const StringFormat* format, const Brush* brush) {
  return Text(text, length, font, rect, true, format, brush, nullptr);
}

Status Graphics::MeasureString(const WCHAR* text, INT length, const Font* font, const PointF& origin,
                               RectF* bounds) const {
  // Text takes a null measure to mean drawing, so a missing result pointer is caught here.
  if (bounds == nullptr) return InvalidParameter;
  return Text(text, length, font, RectF(origin.X, origin.Y, 0, 0), false, nullptr, nullptr, bounds);
}

Status Graphics::MeasureString(const WCHAR* text, INT length, const Font* font, const PointF& origin,
                               const StringFormat* format, RectF* bounds) const {
  if (bounds == nullptr) return InvalidParameter;
  return Text(text, length, font, RectF(origin.X, origin.Y, 0, 0), false, format, nullptr, bounds);
}

Status Graphics::DrawImage(Image* image, REAL x, REAL y) {
  if (image == nullptr) return InvalidParameter;
  return DrawImage(image, x, y, static_cast<REAL>(image->GetWidth()), static_cast<REAL>(image->GetHeight()));
}

Status Graphics::DrawImage(Image* image, REAL x, REAL y, REAL width, REAL height) {
  if (m_cr == nullptr) return WrongState;
  // A metafile reports a width of 0 and is refused here, before the division below.
  if (image == nullptr || image->Surface() == nullptr || image->GetWidth() == 0) return InvalidParameter;
  const double iw = image->GetWidth(), ih = image->GetHeight();
  cairo_save(m_cr);
  cairo_translate(m_cr, x, y);
  // From here on one unit is one image pixel, so the rectangle filled below is the image's own
  // size. An image 100 wide drawn 50 wide gets a scale of 0.5.
  cairo_scale(m_cr, width / iw, height / ih);
  cairo_set_source_surface(m_cr, image->Surface(), 0, 0);
  cairo_pattern_t* source = cairo_get_source(m_cr);
  // Filtering at the border reads beyond the image. Padding repeats the edge pixels there, where
  // the default would blend in transparency.
  cairo_pattern_set_extend(source, CAIRO_EXTEND_PAD);
  switch (m_interpolation) {
    case InterpolationModeNearestNeighbor: cairo_pattern_set_filter(source, CAIRO_FILTER_NEAREST); break;
    case InterpolationModeBilinear:
    case InterpolationModeLowQuality: cairo_pattern_set_filter(source, CAIRO_FILTER_BILINEAR); break;
    default: cairo_pattern_set_filter(source, CAIRO_FILTER_BEST); break;
  }
  cairo_new_path(m_cr);
  cairo_rectangle(m_cr, 0, 0, iw, ih);
  cairo_fill(m_cr);
  cairo_restore(m_cr);
  return Ok;
}

Status Graphics::DrawCachedBitmap(CachedBitmap* bitmap, INT x, INT y) {
  if (m_cr == nullptr) return WrongState;
  if (bitmap == nullptr || bitmap->Surface() == nullptr) return InvalidParameter;
  cairo_save(m_cr);
  cairo_set_source_surface(m_cr, bitmap->Surface(), x, y);
  cairo_paint(m_cr);
  cairo_restore(m_cr);
  return Ok;
}

Status Graphics::Flush(FlushIntention) {
  if (m_cr == nullptr) return WrongState;
  cairo_surface_flush(cairo_get_target(m_cr));
  return Ok;
}

BOOL Graphics::IsClipEmpty() const {
  if (m_cr == nullptr) return TRUE;
  double x1, y1, x2, y2;
  cairo_clip_extents(m_cr, &x1, &y1, &x2, &y2);
  return x2 <= x1 || y2 <= y1 ? TRUE : FALSE;
}

// For a window this is the client context in m_windowDc, so the handle is good only while this
// object lives.
HDC Graphics::GetHDC() { return m_dc; }

void Graphics::ReleaseHDC(HDC) {}

}  // namespace Gdiplus
