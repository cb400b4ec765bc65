/*
 * Implements device contexts on cairo surfaces, with pango laying out the text. A context keeps
 * its selected objects as handles and folds its logical-to-device mapping into the cairo matrix,
 * so shapes are drawn in logical units, while text runs and clip regions take the mapping off
 * again. Raster operations compute new pixels from old ones on image surfaces and paste the result
 * through the clip. A DIB section's bits are copied to its surface on selection and back when it
 * leaves or at a flush. The last part keeps one picture per window handle, on which client
 * contexts draw between paints.
 */
#include "platform/window/CDC.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>

#include "platform/window/CWnd.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/ShownPictureSerial.h"
#include "platform/window/SystemServices.h"
#include "platform/window/UiContext.h"

namespace {

// Live handles and the contexts they stand for; the table does not own the contexts. MakeContext
// and CPaintDC enter them and DeleteDC takes them out, so FromHandle gives null for a deleted
// context. Being a local static, the table exists from its first use on.
std::map<HDC, CDC*>& DcHandleTable() {
  static std::map<HDC, CDC*> table;
  return table;
}

std::string DcRectText(int l, int t, int r, int b) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%d,%d,%d,%d", l, t, r, b);
  return buf;
}

std::string DcColorText(COLORREF c) {
  char buf[16];
  // A COLORREF holds red in its lowest byte, so the channels are taken out by name: 0x0080FF
  // prints as "#FF8000".
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
  return buf;
}

// Text renders the same on every machine: grey antialiasing, no hinting.
void ApplyFixedFontOptions(cairo_t* cr) {
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  // cairo copies the options into the context, so they can be destroyed right after.
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
}

// Builds the layout for one text in the given font; the caller owns it and must unref it. scale
// multiplies the font size alone and is how DrawTextRun brings the mapping into text that it draws
// without the mapping in the matrix.
PangoLayout* MakeDcLayout(cairo_t* cr, const CFont* font, const CString& text, double scale = 1.0) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  LOGFONT lf{};
  CString face = "Liberation Sans";
  if (font != nullptr) {
    font->GetLogFont(&lf);
    face = font->GetRenderFace();
  } else {
    lf.lfHeight = -11;
    lf.lfWeight = FW_NORMAL;
  }
  PangoFontDescription* desc = pango_font_description_new();
  pango_font_description_set_family(desc, face);
  // A negative height is the character height in pixels, so -11 gives 11. A positive one is a cell
  // height, of which four fifths, rounded, are taken for the characters: 16 gives (64 + 2) / 5 =
  // 13. Zero falls to the default of 11 below.
  int px = lf.lfHeight < 0 ? -lf.lfHeight : (lf.lfHeight * 4 + 2) / 5;
  if (px == 0) px = 11;
  pango_font_description_set_absolute_size(desc, static_cast<double>(px) * scale * PANGO_SCALE);
  // A weight of 0 means "don't care" and becomes 400; other values are held within 100 to 900.
  pango_font_description_set_weight(desc, static_cast<PangoWeight>(std::clamp<LONG>(lf.lfWeight ? lf.lfWeight : 400, 100, 900)));
  pango_font_description_set_style(desc, lf.lfItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  pango_layout_set_font_description(layout, desc);
  pango_font_description_free(desc);
  pango_layout_set_text(layout, text.GetString(), text.GetLength());
  return layout;
}

}  // namespace

CDC::CDC() = default;

CDC::~CDC() { DeleteDC(); }

CDC* CDC::FromHandle(HDC handle) {
  auto it = DcHandleTable().find(handle);
  return it == DcHandleTable().end() ? nullptr : it->second;
}

// Replaces the cairo context by one on this surface. The handle stays the same across calls, so
// code holding the HDC keeps reaching this object. Pen, brush, font and colours also stay, while
// the mapping starts afresh. The cairo context holds its own reference to the surface, so the
// caller may drop its reference afterwards.
void CDC::MakeContext(cairo_surface_t* surface) {
  static std::uintptr_t nextHandle = 0x200000;
  if (m_cr != nullptr) cairo_destroy(m_cr);
  m_cr = cairo_create(surface);
  ApplyFixedFontOptions(m_cr);
  if (m_hDC == nullptr) {
    // The handle counter and the table have no lock, hence the check of the thread. Handles are
    // plain counted numbers, not addresses, and a deleted one is not given out again.
    ui::Context::Get().AssertUiThread();
    m_hDC = reinterpret_cast<HDC>(nextHandle);
    nextHandle += 0x10;
    DcHandleTable()[m_hDC] = this;
  }
  m_origin = CPoint();
  m_mapMode = MM_TEXT;
  m_windowOrg = CPoint();
  m_windowExt = m_viewportExt = CSize(1, 1);
  // Scale 1 and offset 0: the new cairo matrix holds no mapping yet, and m_applied must say so,
  // because ApplyMapping takes off what m_applied describes before it puts on the new mapping.
  m_applied[0] = m_applied[1] = 1;
  m_applied[2] = m_applied[3] = 0;
  // -1 means that SelectClipRgn has no cairo save level of its own open.
  m_clipLevel = -1;
}

BOOL CDC::CreateCompatibleDC(CDC*) {
  // A one-pixel surface gives the context something valid to measure text and keep state on until
  // a bitmap is selected. MakeContext's reference keeps it alive after the destroy below.
  cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
  MakeContext(scratch);
  cairo_surface_destroy(scratch);
  Record("CreateCompatibleDC");
  return TRUE;
}

BOOL CDC::AttachSurface(cairo_surface_t* surface) {
  if (surface == nullptr) return FALSE;
  MakeContext(surface);
  return TRUE;
}

BOOL CDC::DeleteDC() {
  // A second call finds nothing and returns FALSE, so an explicit DeleteDC followed by the
  // destructor does no harm.
  if (m_hDC == nullptr && m_cr == nullptr) return FALSE;
  // The drawing must reach the DIB section's bits before m_bitmap is cleared, because
  // GetCurrentBitmap finds the bitmap through that handle.
  if (CBitmap* b = GetCurrentBitmap(); b != nullptr && b->IsDibSection()) b->PullDibBits();
  m_bitmap = nullptr;
  if (m_cr != nullptr) cairo_destroy(m_cr);
  m_cr = nullptr;
  if (m_hDC != nullptr) DcHandleTable().erase(m_hDC);
  m_hDC = nullptr;
  return TRUE;
}

void CDC::Record(const std::string& call) {
  if (m_recording != nullptr) m_recording->calls.push_back(call);
}

// Sends the object to the overload for its kind, which stores the handle and returns the object
// selected before. Null and kinds without an overload here give null and change nothing.
CGdiObject* CDC::SelectObject(CGdiObject* object) {
  if (object == nullptr) return nullptr;
  switch (object->GetKind()) {
    case CGdiObject::Kind::Pen: return SelectObject(static_cast<CPen*>(object));
    case CGdiObject::Kind::Brush: return SelectObject(static_cast<CBrush*>(object));
    case CGdiObject::Kind::Font: return SelectObject(static_cast<CFont*>(object));
    case CGdiObject::Kind::Bitmap: return SelectObject(static_cast<CBitmap*>(object));
    default: return nullptr;
  }
}

CPen* CDC::SelectObject(CPen* pen) {
  CPen* old = GetCurrentPen();
  // The handle is stored, not the pointer; GetCurrentPen looks it up again at each use. A null pen
  // leaves the selection as it is and merely returns the current one. The brush and font overloads
  // work the same way.
  if (pen) m_pen = pen->GetSafeHandle();
  if (pen) Record("SelectPen " + std::to_string(pen->m_style) + " " + std::to_string(pen->m_width) + " " + DcColorText(pen->m_color));
  return old;
}

CBrush* CDC::SelectObject(CBrush* brush) {
  CBrush* old = GetCurrentBrush();
  if (brush) m_brush = brush->GetSafeHandle();
  if (brush) Record(brush->m_null ? std::string("SelectBrush null") : "SelectBrush " + DcColorText(brush->m_color));
  return old;
}

CFont* CDC::SelectObject(CFont* font) {
  CFont* old = GetCurrentFont();
  if (font) m_font = font->GetSafeHandle();
  if (font)
    Record(std::string("SelectFont ") + font->m_logFont.lfFaceName + " " + std::to_string(font->m_logFont.lfHeight) +
           (font->m_logFont.lfWeight >= FW_BOLD ? " bold" : ""));
  return old;
}

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
  CBitmap* old = GetCurrentBitmap();
  // Null means failure here, and the bitmap selected before stays in place. A first successful
  // selection returns null as well, since there is no stock bitmap to stand in.
  if (bitmap == nullptr || bitmap->GetSurface() == nullptr) return nullptr;
  // A DIB section's bits are what it shows while selected; what was drawn
  // reaches the bits when it leaves.
  if (old != nullptr && old != bitmap && old->IsDibSection()) old->PullDibBits();
  // The program may have written to the bits directly while the section was not selected, so they
  // are copied to the surface before drawing starts on it.
  if (bitmap->IsDibSection()) bitmap->PushDibBits();
  m_bitmap = bitmap->GetSafeHandle();
  const CPoint origin = m_origin;
  // This also resets the origin, map mode and extents, so a caller that needs a mapping must set
  // it after selecting the bitmap.
  MakeContext(bitmap->GetSurface());
  (void)origin;
  const CSize size = bitmap->GetBitmapDimension();
  Record("SelectBitmap " + std::to_string(size.cx) + "x" + std::to_string(size.cy));
  return old;
}

CGdiObject* CDC::SelectStockObject(int index) { return SelectObject(CGdiObject::Stock(index)); }

CPen* CDC::GetCurrentPen() const {
  CPen* p = CPen::FromHandle(static_cast<HPEN>(m_pen));
  // StrokeAndFill and PenDraws use the result without a null test, so the stock pen stands in when
  // nothing is selected or the handle finds no pen. The brush and the font have the same fallback.
  return p ? p : static_cast<CPen*>(CGdiObject::Stock(BLACK_PEN));
}
CBrush* CDC::GetCurrentBrush() const {
  CBrush* b = CBrush::FromHandle(static_cast<HBRUSH>(m_brush));
  return b ? b : static_cast<CBrush*>(CGdiObject::Stock(WHITE_BRUSH));
}
CFont* CDC::GetCurrentFont() const {
  CFont* f = CFont::FromHandle(static_cast<HFONT>(m_font));
  return f ? f : static_cast<CFont*>(CGdiObject::Stock(DEFAULT_GUI_FONT));
}
// Unlike pen, brush and font this has no stock fallback: null means that no bitmap is selected,
// and callers test for it.
CBitmap* CDC::GetCurrentBitmap() const { return CBitmap::FromHandle(static_cast<HBITMAP>(m_bitmap)); }

COLORREF CDC::SetTextColor(COLORREF color) {
  const COLORREF old = m_textColor;
  m_textColor = color;
  Record("SetTextColor " + DcColorText(color));
  return old;
}

COLORREF CDC::SetBkColor(COLORREF color) {
  const COLORREF old = m_bkColor;
  m_bkColor = color;
  Record("SetBkColor " + DcColorText(color));
  return old;
}

int CDC::SetBkMode(int mode) {
  const int old = m_bkMode;
  m_bkMode = mode;
  Record("SetBkMode " + std::to_string(mode));
  return old;
}

// Pushes two stacks in step: cairo's, which holds the matrix and clip, and m_saved, which holds
// this class's own state. The result is the new depth, 1 for the first save, and is the number
// RestoreDC takes.
int CDC::SaveDC() {
  if (m_cr) cairo_save(m_cr);
  Saved s{m_pen, m_brush, m_font, m_textColor, m_bkColor, m_bkMode, m_origin, m_position, m_mapMode,
          m_windowOrg, m_windowExt, m_viewportExt, {}, m_textAlign, m_rop2, m_clipLevel};
  // The list above leaves applied empty because an array cannot be initialised from another array;
  // it is filled here. It must be saved along with the matrix it describes.
  std::copy(m_applied, m_applied + 4, s.applied);
  m_saved.push_back(s);
  return static_cast<int>(m_saved.size());
}

BOOL CDC::RestoreDC(int saved) {
  // A negative number counts back from the latest save: with three saved, -1 means level 3 and -2
  // means level 2. Numbers that name no existing level fail and change nothing.
  if (saved < 0) saved = static_cast<int>(m_saved.size()) + saved + 1;
  if (saved <= 0 || saved > static_cast<int>(m_saved.size())) return FALSE;
  // Levels above the wanted one are undone on the way, and the wanted one is undone too, so after
  // RestoreDC(1) the stack is empty.
  while (static_cast<int>(m_saved.size()) >= saved) {
    // A clip set at this depth has a cairo save of its own on top of the level's. It has to go
    // first, or the cairo_restore below would pop that one and the two stacks would part.
    DropClipLevel();
    const Saved s = m_saved.back();
    m_saved.pop_back();
    if (m_cr) cairo_restore(m_cr);
    m_pen = s.pen, m_brush = s.brush, m_font = s.font;
    m_textColor = s.textColor, m_bkColor = s.bkColor, m_bkMode = s.bkMode;
    m_origin = s.origin, m_position = s.position;
    m_mapMode = s.mapMode, m_windowOrg = s.windowOrg, m_windowExt = s.windowExt, m_viewportExt = s.viewportExt;
    // cairo_restore brought the old matrix back, so m_applied must return to the mapping contained
    // in it; otherwise the next ApplyMapping would take off the wrong one.
    std::copy(s.applied, s.applied + 4, m_applied);
    m_textAlign = s.textAlign, m_rop2 = s.rop2, m_clipLevel = s.clipLevel;
  }
  return TRUE;
}

// The origin is set by moving it the remaining distance, so the matrix is updated in one place.
// The result is the origin before the call.
CPoint CDC::SetViewportOrg(int x, int y) { return OffsetViewportOrg(x - m_origin.x, y - m_origin.y); }

CPoint CDC::OffsetViewportOrg(int dx, int dy) {
  const CPoint old = m_origin;
  m_origin.Offset(dx, dy);
  ApplyMapping();
  return old;
}

CPoint CDC::SetWindowOrg(int x, int y) { return OffsetWindowOrg(x - m_windowOrg.x, y - m_windowOrg.y); }

CPoint CDC::OffsetWindowOrg(int dx, int dy) {
  const CPoint old = m_windowOrg;
  // Moving the window origin shifts the picture the other way: MapMatrix subtracts it, so with
  // scale 1 a window origin of (10, 0) brings logical x = 10 to the viewport origin.
  m_windowOrg.Offset(dx, dy);
  ApplyMapping();
  return old;
}

int CDC::SetMapMode(int mode) {
  const int old = m_mapMode;
  // Logical units per inch of the fixed modes; y grows upwards in them.
  int perInch = 0;
  // One inch is 25.4 mm, so tenths of a millimetre give 254 units and hundredths give 2540; a twip
  // is 1/1440 inch. The modes that leave perInch at 0 are handled apart below.
  switch (mode) {
    case MM_TEXT: break;
    case MM_LOMETRIC: perInch = 254; break;
    case MM_HIMETRIC: perInch = 2540; break;
    case MM_LOENGLISH: perInch = 100; break;
    case MM_HIENGLISH: perInch = 1000; break;
    case MM_TWIPS: perInch = 1440; break;
    case MM_ISOTROPIC:
    case MM_ANISOTROPIC: break;
    // An unknown mode returns before anything is stored, so mode, extents and matrix stay as they
    // were.
    default: return 0;
  }
  m_mapMode = mode;
  if (mode == MM_TEXT) {
    m_windowExt = m_viewportExt = CSize(1, 1);
  } else if (perInch != 0) {
    // perInch logical units cover 96 device units, the resolution GetDeviceCaps reports. In
    // MM_TWIPS 1440 units become 96 pixels, 15 units to a pixel. The minus sign turns the y axis:
    // in MM_LOENGLISH y = 100 lands 96 pixels above the origin.
    m_windowExt = CSize(perInch, perInch);
    m_viewportExt = CSize(96, -96);
  }
  // The two free modes keep the extents of the mode before them.
  Record("SetMapMode " + std::to_string(mode));
  ApplyMapping();
  return old;
}

CSize CDC::SetWindowExt(int cx, int cy) {
  const CSize old = m_windowExt;
  // The extents can be changed in the two free modes; elsewhere the call just returns the present
  // value. Zero is refused because MapMatrix divides by the window extent.
  if ((m_mapMode == MM_ANISOTROPIC || m_mapMode == MM_ISOTROPIC) && cx != 0 && cy != 0) {
    m_windowExt = CSize(cx, cy);
    ApplyMapping();
  }
  return old;
}

CSize CDC::SetViewportExt(int cx, int cy) {
  const CSize old = m_viewportExt;
  // A zero here would make the scale zero, and both ApplyMapping and DPtoLP divide by the scale.
  if ((m_mapMode == MM_ANISOTROPIC || m_mapMode == MM_ISOTROPIC) && cx != 0 && cy != 0) {
    m_viewportExt = CSize(cx, cy);
    ApplyMapping();
  }
  return old;
}

// Gives the mapping as device = logical * s + t on each axis. The window origin lands on the
// viewport origin: with scale 2, viewport origin 5 and window origin 10, tx is 5 - 20 = -15, and
// logical 10 becomes 20 - 15 = 5.
void CDC::MapMatrix(double& sx, double& sy, double& tx, double& ty) const {
  sx = static_cast<double>(m_viewportExt.cx) / m_windowExt.cx;
  sy = static_cast<double>(m_viewportExt.cy) / m_windowExt.cy;
  tx = m_origin.x - m_windowOrg.x * sx;
  ty = m_origin.y - m_windowOrg.y * sy;
}

void CDC::ApplyMapping() {
  double sx, sy, tx, ty;
  MapMatrix(sx, sy, tx, ty);
  if (m_cr != nullptr) {
    // The cairo matrix is the mapping before the base transform of the
    // surface (a child's place in its window): take the old mapping off,
    // put the new one on.
    cairo_matrix_t undo, now, base, next;
    // The inverse of x * s + t is x / s - t / s, written out from the mapping last applied.
    cairo_matrix_init(&undo, 1 / m_applied[0], 0, 0, 1 / m_applied[1], -m_applied[2] / m_applied[0],
                      -m_applied[3] / m_applied[1]);
    cairo_get_matrix(m_cr, &now);
    // cairo_matrix_multiply applies its first matrix first. Undoing the mapping and then going
    // through the present matrix leaves the base alone; the new mapping is put in front of that
    // base below. Swapping the arguments would scale the base's translation as well.
    cairo_matrix_multiply(&base, &undo, &now);
    cairo_matrix_init(&next, sx, 0, 0, sy, tx, ty);
    cairo_matrix_multiply(&now, &next, &base);
    cairo_set_matrix(m_cr, &now);
  }
  // Records what the matrix now contains. The next call here, SelectClipRgn and DrawTextRun use it
  // to get back to the base.
  m_applied[0] = sx, m_applied[1] = sy, m_applied[2] = tx, m_applied[3] = ty;
}

namespace {
// Rounds to the nearest whole number, halves away from zero: 2.5 gives 3 and -2.5 gives -3.
LONG RoundToLong(double v) { return static_cast<LONG>(std::lround(v)); }
}  // namespace

// Converts in place. Only the context's own mapping is applied, not the base transform of the
// surface, so for a child the result counts from the child's own corner.
void CDC::LPtoDP(LPPOINT points, int count) const {
  if (points == nullptr) return;
  double sx, sy, tx, ty;
  MapMatrix(sx, sy, tx, ty);
  for (int i = 0; i < count; ++i)
    points[i].x = RoundToLong(points[i].x * sx + tx), points[i].y = RoundToLong(points[i].y * sy + ty);
}

// A rectangle is four LONGs in the order of two points, left-top and right-bottom. In a mode whose
// y axis grows upwards the result can have top below bottom, which is why DrawTextRun normalises
// it.
void CDC::LPtoDP(LPRECT rect) const { LPtoDP(reinterpret_cast<LPPOINT>(rect), 2); }

void CDC::LPtoDP(SIZE* size) const {
  if (size == nullptr) return;
  double sx, sy, tx, ty;
  MapMatrix(sx, sy, tx, ty);
  // Sizes are lengths: no origin, no sign of the axes.
  size->cx = RoundToLong(std::fabs(size->cx * sx));
  // In MM_TWIPS a height of 1440 has the scale -1/15 and comes out as 96, not -96.
  size->cy = RoundToLong(std::fabs(size->cy * sy));
}

// The inverse of LPtoDP, which needs scales other than zero; the extent setters keep them so.
// Rounding makes a round trip inexact: in MM_TWIPS 7 units become pixel 0, which comes back as 0.
void CDC::DPtoLP(LPPOINT points, int count) const {
  if (points == nullptr) return;
  double sx, sy, tx, ty;
  MapMatrix(sx, sy, tx, ty);
  for (int i = 0; i < count; ++i)
    points[i].x = RoundToLong((points[i].x - tx) / sx), points[i].y = RoundToLong((points[i].y - ty) / sy);
}

void CDC::DPtoLP(LPRECT rect) const { DPtoLP(reinterpret_cast<LPPOINT>(rect), 2); }

void CDC::DPtoLP(SIZE* size) const {
  if (size == nullptr) return;
  double sx, sy, tx, ty;
  MapMatrix(sx, sy, tx, ty);
  size->cx = RoundToLong(std::fabs(size->cx / sx));
  size->cy = RoundToLong(std::fabs(size->cy / sy));
}

void CDC::DropClipLevel() {
  // The clip can be taken off only at the SaveDC depth where it was set. At a deeper level the top
  // of cairo's stack belongs to a later SaveDC, and popping it would lose that state.
  if (m_cr == nullptr || m_clipLevel < 0 || m_clipLevel != static_cast<int>(m_saved.size())) return;
  cairo_matrix_t now;
  cairo_get_matrix(m_cr, &now);
  cairo_restore(m_cr);
  // The restore also brought back the matrix from before the clip, while m_applied describes the
  // present one. Putting the matrix back keeps the two in agreement and lets the clip alone
  // change.
  cairo_set_matrix(m_cr, &now);
  m_clipLevel = -1;
}

// RGN_COPY replaces the region set before at this depth, and with a null region just removes it;
// RGN_AND narrows the clip in force and needs a region. The result tells how many rectangles the
// region has: none, one or more.
int CDC::SelectClipRgn(CRgn* region, int mode) {
  if (m_cr == nullptr) return RGN_ERROR;
  if (mode != RGN_COPY && mode != RGN_AND) return RGN_ERROR;
  if (mode == RGN_AND && region == nullptr) return RGN_ERROR;
  // cairo can only narrow a clip, so the old one has to be popped before a new one is set.
  if (mode == RGN_COPY) DropClipLevel();
  if (region == nullptr || region->GetCairoRegion() == nullptr) return region == nullptr ? SIMPLEREGION : RGN_ERROR;
  // The clip gets a cairo save level of its own, which is what DropClipLevel later pops to remove
  // it. Narrowing an existing clip stays on the level already open.
  if (m_clipLevel < 0) {
    cairo_save(m_cr);
    m_clipLevel = static_cast<int>(m_saved.size());
  }
  // Region rectangles are device units of this context: clip without the
  // mapping.
  cairo_matrix_t now, undo, base;
  cairo_get_matrix(m_cr, &now);
  cairo_matrix_init(&undo, 1 / m_applied[0], 0, 0, 1 / m_applied[1], -m_applied[2] / m_applied[0],
                    -m_applied[3] / m_applied[1]);
  cairo_matrix_multiply(&base, &undo, &now);
  cairo_set_matrix(m_cr, &base);
  cairo_new_path(m_cr);
  // The rectangles form one path, so the clip is their union. A region without rectangles leaves
  // the path empty, and clipping to that hides everything.
  for (const CRect& r : region->GetRects()) cairo_rectangle(m_cr, r.left, r.top, r.Width(), r.Height());
  cairo_clip(m_cr);
  // cairo keeps the clip in device space, so it stays where it is when the mapping returns.
  cairo_set_matrix(m_cr, &now);
  Record("SelectClipRgn " + std::to_string(region->GetRects().size()));
  const auto n = region->GetRects().size();
  return n == 0 ? NULLREGION : n == 1 ? SIMPLEREGION : COMPLEXREGION;
}

BOOL CDC::PtVisible(int x, int y) const {
  if (m_cr == nullptr) return FALSE;
  // Tests the middle of the pixel in logical units; a test at its corner would lie on the edge
  // shared with the neighbouring pixels.
  return cairo_in_clip(m_cr, x + 0.5, y + 0.5) ? TRUE : FALSE;
}

int CDC::IntersectClipRect(LPCRECT rect) {
  if (m_cr == nullptr || rect == nullptr) return 0;
  // The rectangle is in logical units, unlike the region of SelectClipRgn. No save level is opened
  // here, so to widen the clip again the caller needs a SaveDC before this call and a RestoreDC
  // after it.
  cairo_rectangle(m_cr, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
  cairo_clip(m_cr);
  return 2;
}

int CDC::GetClipBox(LPRECT rect) const {
  if (m_cr == nullptr || rect == nullptr) return 0;
  double x1, y1, x2, y2;
  // cairo gives the extents in user space, so the box comes out in this context's logical units.
  cairo_clip_extents(m_cr, &x1, &y1, &x2, &y2);
  *rect = CRect(static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2), static_cast<int>(y2));
  return 2;
}

int CDC::GetDeviceCaps(int index) const {
  switch (index) {
    case LOGPIXELSX:
    // The same 96 per inch that SetMapMode uses for its fixed modes; the two must agree for an
    // inch computed from either to have the same length.
    case LOGPIXELSY: return 96;
    case HORZRES:
    case VERTRES: {
      CBitmap* b = GetCurrentBitmap();
      // The area is that of the selected bitmap, with a fixed screen size standing in when there
      // is none.
      const CSize s = b ? b->GetBitmapDimension() : CSize(1280, 1024);
      return index == HORZRES ? s.cx : s.cy;
    }
    case BITSPIXEL: return ui::ScreenBitsPerPixel();
    default: return 0;
  }
}

void CDC::SetSourceColor(COLORREF color) const {
  // Needs a cairo context; the callers test for one first. cairo takes channels from 0 to 1, so
  // 255 becomes 1.0.
  cairo_set_source_rgb(m_cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0);
}

bool CDC::PenDraws() const {
  const CPen* pen = GetCurrentPen();
  return pen->m_style != PS_NULL;
}

// Fills and then outlines the cairo path that the caller has just built, and uses the path up. The
// brush goes first so that the pen's line lies over the fill's edge. Line, polyline, polygon,
// rectangle and ellipse all end here, which is where the mixing mode takes effect.
void CDC::StrokeAndFill(bool fill) {
  if (m_cr == nullptr) return;
  const CBrush* brush = GetCurrentBrush();
  // The mixing mode: under R2_NOT what the pen and brush cover together is
  // inverted once (a difference with white), so drawing twice restores.
  const cairo_operator_t op = cairo_get_operator(m_cr);
  const bool invert = m_rop2 == R2_NOT;
  // Whole pixels only: a half-covered pixel inverted twice would not come back.
  const cairo_antialias_t antialias = cairo_get_antialias(m_cr);
  if (invert) {
    // Brush and pen are first drawn together in white on a transparent group. Inverting each
    // straight on the surface would turn the pixels covered by both back to their old colour.
    cairo_push_group_with_content(m_cr, CAIRO_CONTENT_COLOR_ALPHA);
    cairo_set_antialias(m_cr, CAIRO_ANTIALIAS_NONE);
  }
  auto mixColor = [&](COLORREF c) {
    // White and black modes ignore the colour of the pen and brush. For the inversion white is
    // needed, because the difference with white is the inverse.
    if (invert || m_rop2 == R2_WHITE)
      c = RGB(255, 255, 255);
    else if (m_rop2 == R2_BLACK)
      c = 0;
    SetSourceColor(c);
  };
  if (fill && !brush->m_null) {
    mixColor(brush->m_color);
    // The path is kept for the pen.
    cairo_fill_preserve(m_cr);
  }
  if (PenDraws()) {
    const CPen* pen = GetCurrentPen();
    mixColor(pen->m_color);
    // A pen of width 0 still draws a line one unit wide. The width is in logical units, so the
    // mapping scales it.
    cairo_set_line_width(m_cr, std::max(pen->m_width, 1));
    const double dash[] = {4.0, 2.0};
    const double dot[] = {1.0, 1.0};
    if (pen->m_style == PS_DASH)
      cairo_set_dash(m_cr, dash, 2, 0);
    else if (pen->m_style == PS_DOT)
      cairo_set_dash(m_cr, dot, 2, 0);
    else
      cairo_set_dash(m_cr, nullptr, 0, 0);
    cairo_stroke(m_cr);
  } else {
    // With no stroke to use it up, the path has to be dropped, or the next shape would be drawn
    // joined to this one.
    cairo_new_path(m_cr);
  }
  if (invert) {
    cairo_pop_group_to_source(m_cr);
    // The difference of a channel with white is 255 minus it: 0x30 becomes 0xCF, and a second pass
    // turns 0xCF back into 0x30. Where the group stayed transparent the surface keeps its pixels.
    cairo_set_operator(m_cr, CAIRO_OPERATOR_DIFFERENCE);
    cairo_paint(m_cr);
    cairo_set_antialias(m_cr, antialias);
  }
  cairo_set_operator(m_cr, op);
}

// Nothing is drawn and cairo is not told; LineTo starts from m_position. The old position is
// returned.
CPoint CDC::MoveTo(int x, int y) {
  const CPoint old = m_position;
  m_position = CPoint(x, y);
  Record("MoveTo " + std::to_string(x) + "," + std::to_string(y));
  return old;
}

BOOL CDC::LineTo(int x, int y) {
  Record("LineTo " + std::to_string(x) + "," + std::to_string(y));
  if (m_cr) {
    // Pixel centres, so one-pixel lines cover whole pixels; the line holds
    // its first point and stops short of its last, as the drawing calls
    // count lines (so a line to right + 1 ends on right).
    const double dx = x - m_position.x, dy = y - m_position.y;
    const double length = std::hypot(dx, dy);
    // Half a unit along the line's direction; a line of no length has no direction, and the test
    // avoids dividing by zero. From (10, 5) to (20, 5) the stroke runs from x = 10 to x = 20 at y
    // = 5.5, covering pixels 10 to 19.
    const double ux = length > 0 ? dx / length * 0.5 : 0, uy = length > 0 ? dy / length * 0.5 : 0;
    cairo_move_to(m_cr, m_position.x + 0.5 - ux, m_position.y + 0.5 - uy);
    cairo_line_to(m_cr, x + 0.5 - ux, y + 0.5 - uy);
    StrokeAndFill(false);
  }
  // The position moves even without a cairo context, so a following LineTo starts at the right
  // point.
  m_position = CPoint(x, y);
  return TRUE;
}

BOOL CDC::Polyline(const POINT* points, int count) {
  if (points == nullptr || count < 2) return FALSE;
  Record("Polyline " + std::to_string(count));
  if (m_cr) {
    // Runs through pixel centres from the first point to the last, without the half-pixel shift of
    // LineTo. The current position is neither used nor moved.
    cairo_move_to(m_cr, points[0].x + 0.5, points[0].y + 0.5);
    for (int i = 1; i < count; ++i) cairo_line_to(m_cr, points[i].x + 0.5, points[i].y + 0.5);
    StrokeAndFill(false);
  }
  return TRUE;
}

BOOL CDC::Polygon(const POINT* points, int count) {
  if (points == nullptr || count < 2) return FALSE;
  Record("Polygon " + std::to_string(count));
  if (m_cr) {
    cairo_move_to(m_cr, points[0].x + 0.5, points[0].y + 0.5);
    for (int i = 1; i < count; ++i) cairo_line_to(m_cr, points[i].x + 0.5, points[i].y + 0.5);
    // Joins the last point to the first, so the outline gets its closing side and a proper corner
    // there.
    cairo_close_path(m_cr);
    StrokeAndFill(true);
  }
  return TRUE;
}

BOOL CDC::Rectangle(int x1, int y1, int x2, int y2) {
  Record("Rectangle " + DcRectText(x1, y1, x2, y2));
  if (m_cr) {
    // Right and bottom are exclusive. For (0, 0, 10, 5) the path runs from 0.5 to 9.5 and from 0.5
    // to 4.5, so a pen one pixel wide covers columns 0 to 9 and rows 0 to 4.
    cairo_rectangle(m_cr, x1 + 0.5, y1 + 0.5, x2 - x1 - 1, y2 - y1 - 1);
    StrokeAndFill(true);
  }
  return TRUE;
}

BOOL CDC::Ellipse(int x1, int y1, int x2, int y2) {
  Record("Ellipse " + DcRectText(x1, y1, x2, y2));
  // An empty box would give a scale of zero, which cairo cannot invert, so nothing is drawn for
  // it.
  if (m_cr && x2 > x1 && y2 > y1) {
    cairo_save(m_cr);
    // A unit circle is stretched to the box. The matrix is restored before the stroke, so the pen
    // keeps an even width all round; the path survives because it is not part of what cairo saves.
    cairo_translate(m_cr, (x1 + x2) / 2.0, (y1 + y2) / 2.0);
    cairo_scale(m_cr, (x2 - x1) / 2.0, (y2 - y1) / 2.0);
    // A new sub-path: without it the arc is joined to the point the last
    // text left, and a line runs across the picture to the ellipse.
    cairo_new_sub_path(m_cr);
    cairo_arc(m_cr, 0, 0, 1, 0, 6.283185307179586);
    cairo_restore(m_cr);
    StrokeAndFill(true);
  }
  return TRUE;
}

void CDC::FillRect(LPCRECT rect, CBrush* brush) {
  if (rect == nullptr || brush == nullptr) return;
  Record("FillRect " + DcRectText(rect->left, rect->top, rect->right, rect->bottom) +
         (brush->m_null ? std::string(" null") : " " + DcColorText(brush->m_color)));
  // A null brush is recorded but paints nothing. The rectangle's right and bottom edges are
  // exclusive, and neither the pen nor the mixing mode plays a part.
  if (m_cr && !brush->m_null) {
    SetSourceColor(brush->m_color);
    cairo_rectangle(m_cr, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
    cairo_fill(m_cr);
  }
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF color) {
  if (rect == nullptr) return;
  Record("FillSolidRect " + DcRectText(rect->left, rect->top, rect->right, rect->bottom) + " " + DcColorText(color));
  if (m_cr) {
    SetSourceColor(color);
    cairo_rectangle(m_cr, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
    cairo_fill(m_cr);
  }
  // As the class library's does, the background colour becomes this colour.
  m_bkColor = color;
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
  const CRect r(x, y, x + cx, y + cy);
  FillSolidRect(&r, color);
}

void CDC::FrameRect(LPCRECT rect, CBrush* brush) {
  if (rect == nullptr || brush == nullptr) return;
  Record("FrameRect " + DcRectText(rect->left, rect->top, rect->right, rect->bottom) + " " + DcColorText(brush->m_color));
  if (m_cr && !brush->m_null) {
    SetSourceColor(brush->m_color);
    cairo_set_line_width(m_cr, 1);
    // The dash pattern of an earlier pen is still set in cairo and would break up the frame.
    cairo_set_dash(m_cr, nullptr, 0, 0);
    // The line runs through the middle of the outermost pixels, so the frame lies wholly inside
    // the rectangle.
    cairo_rectangle(m_cr, rect->left + 0.5, rect->top + 0.5, rect->right - rect->left - 1, rect->bottom - rect->top - 1);
    cairo_stroke(m_cr);
  }
}

void CDC::Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight) {
  if (rect == nullptr) return;
  const CRect r(*rect);
  // The two top-left lines stop one pixel short, which leaves the top-right and bottom-left
  // corners to the bottomRight colour. FillSolidRect also changes the background colour, so it
  // ends up as bottomRight; DrawFrameControl puts its caller's colour back.
  FillSolidRect(r.left, r.top, r.Width() - 1, 1, topLeft);
  FillSolidRect(r.left, r.top, 1, r.Height() - 1, topLeft);
  FillSolidRect(r.right - 1, r.top, 1, r.Height(), bottomRight);
  FillSolidRect(r.left, r.bottom - 1, r.Width(), 1, bottomRight);
}

void CDC::DrawFocusRect(LPCRECT rect) {
  if (rect == nullptr) return;
  Record("DrawFocusRect " + DcRectText(rect->left, rect->top, rect->right, rect->bottom));
  const int left = rect->left, top = rect->top, right = rect->right, bottom = rect->bottom;
  if (m_cr == nullptr || right <= left || bottom <= top) return;
  // Every other pixel of the frame, the top-left one first, whole pixels
  // (a dashed stroke on the pixels' middles gave grey smudges). In the
  // text colour, as the desktop's theme draws the focus in the colour of
  // the text it surrounds: black on a face, white on a selection's
  // highlight, where a black mark could hardly be seen.
  SetSourceColor(m_textColor);
  const auto dot = [&](int x, int y) {
    // The parity counts from the frame's own corner, so the pattern does not change when the
    // rectangle moves, and it runs on around the corners.
    if (((x - left) + (y - top)) % 2 == 0) cairo_rectangle(m_cr, x, y, 1, 1);
  };
  for (int x = left; x < right; ++x) {
    dot(x, top);
    // In a frame one pixel high the bottom row is the top row and is left out; the column loop
    // does the same for a frame one pixel wide.
    if (bottom - 1 > top) dot(x, bottom - 1);
  }
  // The first and last rows are already done, corners included.
  for (int y = top + 1; y < bottom - 1; ++y) {
    dot(left, y);
    if (right - 1 > left) dot(right - 1, y);
  }
  cairo_fill(m_cr);
}

COLORREF CDC::SetPixel(int x, int y, COLORREF color) {
  Record("SetPixel " + std::to_string(x) + "," + std::to_string(y) + " " + DcColorText(color));
  if (m_cr) {
    SetSourceColor(color);
    cairo_rectangle(m_cr, x, y, 1, 1);
    cairo_fill(m_cr);
  }
  return color;
}

COLORREF CDC::GetPixel(int x, int y) const {
  if (m_cr == nullptr) return static_cast<COLORREF>(-1);
  cairo_surface_t* s = cairo_get_target(m_cr);
  if (cairo_surface_get_type(s) != CAIRO_SURFACE_TYPE_IMAGE) return static_cast<COLORREF>(-1);
  double dx = x, dy = y;
  // The point goes through the whole cairo matrix, mapping and base transform both, to find the
  // pixel in the surface.
  cairo_user_to_device(m_cr, &dx, &dy);
  const int px = static_cast<int>(dx), py = static_cast<int>(dy);
  // Points outside the surface give the same -1 as a missing context or a surface that is not an
  // image, such as a PDF page.
  if (px < 0 || py < 0 || px >= cairo_image_surface_get_width(s) || py >= cairo_image_surface_get_height(s))
    return static_cast<COLORREF>(-1);
  // cairo may still hold back drawing; the flush brings it into memory before the bytes are read.
  cairo_surface_flush(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  const std::uint32_t v = *reinterpret_cast<const std::uint32_t*>(
      data + static_cast<std::size_t>(py) * cairo_image_surface_get_stride(s) + static_cast<std::size_t>(px) * 4);
  // The pixel holds red in bits 16 to 23 and blue in the lowest byte, while a COLORREF has them
  // the other way round.
  return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

CSize CDC::GetTextExtent(const CString& text) const {
  cairo_t* cr = m_cr;
  cairo_surface_t* scratch = nullptr;
  // Text can be measured without a cairo context: a one-pixel surface with the same font options
  // serves for the length of the call, so the numbers agree with those of a real one.
  if (cr == nullptr) {
    scratch = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    cr = cairo_create(scratch);
    ApplyFixedFontOptions(cr);
  }
  // The font is taken at its own size, without the scale of the mapping.
  PangoLayout* layout = MakeDcLayout(cr, GetCurrentFont(), text);
  int w = 0, h = 0;
  pango_layout_get_pixel_size(layout, &w, &h);
  g_object_unref(layout);
  if (scratch) {
    cairo_destroy(cr);
    cairo_surface_destroy(scratch);
  }
  return CSize(w, h);
}

BOOL CDC::TextOut(int x, int y, const CString& text) {
  Record("TextOut " + std::to_string(x) + "," + std::to_string(y) + " \"" + text.str() + "\"");
  return DrawTextRun(x, y, 0, nullptr, text);
}

// Lays the text out in the rectangle and draws it, or with DT_CALCRECT only fits the rectangle to
// it. Either way the result is the height of the text. Where the layout has a width, pango aligns
// the lines within it; otherwise the position is computed here.
int CDC::DrawText(const CString& text, LPRECT rect, UINT format) {
  if (rect == nullptr) return 0;
  CRect r(*rect);
  Record("DrawText " + DcRectText(r.left, r.top, r.right, r.bottom) + " " + std::to_string(format) + " \"" +
         text.str() + "\"");
  cairo_t* cr = m_cr;
  cairo_surface_t* scratch = nullptr;
  if (cr == nullptr) {
    scratch = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    cr = cairo_create(scratch);
    ApplyFixedFontOptions(cr);
  }
  PangoLayout* layout = MakeDcLayout(cr, GetCurrentFont(), text);
  const bool single = (format & DT_SINGLELINE) != 0;
  // DT_SINGLELINE wins over DT_WORDBREAK.
  if ((format & DT_WORDBREAK) && !single) {
    // A negative width means "no width" to pango, so a rectangle turned inside out would switch
    // the wrapping off; the minimum of one pixel prevents that.
    pango_layout_set_width(layout, std::max(r.Width(), 1) * PANGO_SCALE);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  }
  if (format & DT_END_ELLIPSIS) {
    // Without a width pango has nothing to shorten the text to.
    pango_layout_set_width(layout, std::max(r.Width(), 1) * PANGO_SCALE);
    pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
  }
  if (format & DT_CENTER)
    pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
  else if (format & DT_RIGHT)
    pango_layout_set_alignment(layout, PANGO_ALIGN_RIGHT);
  int w = 0, h = 0;
  pango_layout_get_pixel_size(layout, &w, &h);
  if (format & DT_CALCRECT) {
    // The left and top edges stay. Wrapped text does not make the rectangle wider than it was,
    // whereas a single line takes the width it needs.
    rect->right = rect->left + ((format & DT_WORDBREAK) && !single ? std::min(w, r.Width()) : w);
    rect->bottom = rect->top + h;
  } else if (m_cr != nullptr) {
    // A layout with a width aligns inside it; without one, place it here.
    const bool hasWidth = pango_layout_get_width(layout) >= 0;
    int x = r.left;
    if (!hasWidth) {
      // Text 40 wide in a rectangle from 0 to 100 starts at (100 - 40) / 2 = 30.
      if (format & DT_CENTER) x = r.left + (r.Width() - w) / 2;
      else if (format & DT_RIGHT) x = r.right - w;
    } else if (format & (DT_CENTER | DT_RIGHT)) {
      pango_layout_set_width(layout, std::max(r.Width(), 1) * PANGO_SCALE);
    }
    int y = r.top;
    // Vertical placement applies to single lines; other text starts at the top.
    if (single && (format & DT_VCENTER)) y = r.top + (r.Height() - h) / 2;
    else if (single && (format & DT_BOTTOM)) y = r.bottom - h;
    // The clip to the rectangle must not outlive this text, so it sits between a save and a
    // restore.
    cairo_save(m_cr);
    if ((format & DT_NOCLIP) == 0) {
      cairo_rectangle(m_cr, r.left, r.top, r.Width(), r.Height());
      cairo_clip(m_cr);
    }
    if (m_bkMode == OPAQUE) {
      SetSourceColor(m_bkColor);
      // The ground covers the full width when the layout has one, because the text may stand
      // anywhere in it; otherwise it covers just the text.
      cairo_rectangle(m_cr, x, y, hasWidth ? r.Width() : w, h);
      cairo_fill(m_cr);
    }
    SetSourceColor(m_textColor);
    cairo_move_to(m_cr, x, y);
    pango_cairo_show_layout(m_cr, layout);
    cairo_restore(m_cr);
  }
  g_object_unref(layout);
  if (scratch) {
    cairo_destroy(cr);
    cairo_surface_destroy(scratch);
  }
  return h;
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, DWORD rop) {
  // The source must have a context; a destination without one still records the call and reports
  // success.
  if (source == nullptr || source->m_cr == nullptr) return FALSE;
  Record("BitBlt " + DcRectText(x, y, x + width, y + height) + " from " + std::to_string(xSrc) + "," +
         std::to_string(ySrc) + (rop == SRCAND ? " and" : ""));
  if (m_cr == nullptr) return TRUE;
  cairo_surface_t* s = cairo_get_target(source->m_cr);
  // Drawing still pending in the source has to be in its surface before that is used as a picture.
  cairo_surface_flush(s);
  cairo_save(m_cr);
  cairo_rectangle(m_cr, x, y, width, height);
  cairo_clip(m_cr);
  // Multiplying the channels is the AND of each bit for black and white.
  if (rop == SRCAND) cairo_set_operator(m_cr, CAIRO_OPERATOR_MULTIPLY);
  // The offset places the source surface so that its pixel (xSrc, ySrc) falls on (x, y): with x =
  // 10 and xSrc = 4 the surface starts at 6 and its column 4 lands on 10. The clip above cuts off
  // the rest.
  cairo_set_source_surface(m_cr, s, x - xSrc, y - ySrc);
  cairo_paint(m_cr);
  cairo_restore(m_cr);
  return TRUE;
}

// ---- text runs ----

UINT CDC::SetTextAlign(UINT flags) {
  const UINT old = m_textAlign;
  m_textAlign = flags;
  return old;
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rect, const CString& text, LPINT) {
  std::string call = "ExtTextOut " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(options);
  if (rect != nullptr) call += " " + DcRectText(rect->left, rect->top, rect->right, rect->bottom);
  Record(call + " \"" + text.str() + "\"");
  return DrawTextRun(x, y, options, rect, text);
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCTSTR text, UINT count, LPINT dx) {
  // A null text becomes an empty one, so the ground asked for by ETO_OPAQUE is still painted.
  return ExtTextOut(x, y, options, rect, text == nullptr ? CString() : CString(text, static_cast<int>(count)), dx);
}

// The common end of TextOut and ExtTextOut. The alignment flags say which point of the text lies
// on (x, y). Without a cairo context there is nothing to draw and the call counts as done.
BOOL CDC::DrawTextRun(int x, int y, UINT options, LPCRECT rect, const CString& text) {
  if (m_cr == nullptr) return TRUE;
  // Text stands upright in device space whatever the mapping: place the
  // run at the device point of (x, y) with a font scaled as the y axis.
  CPoint at(x, y);
  // Position and rectangle are converted while the logical values are at hand; from the matrix
  // change on, everything is in device units.
  LPtoDP(&at);
  CRect box;
  if (rect != nullptr) {
    box = *rect;
    LPtoDP(&box);
    // A y axis growing upwards swaps top and bottom, and cairo needs a positive height for the
    // clip and the fill.
    box.NormalizeRect();
  }
  cairo_save(m_cr);
  cairo_matrix_t now, undo, base;
  cairo_get_matrix(m_cr, &now);
  // Removes the mapping from the matrix in the same way as ApplyMapping, leaving the base
  // transform, so a child's text stays in its place.
  cairo_matrix_init(&undo, 1 / m_applied[0], 0, 0, 1 / m_applied[1], -m_applied[2] / m_applied[0],
                    -m_applied[3] / m_applied[1]);
  cairo_matrix_multiply(&base, &undo, &now);
  cairo_set_matrix(m_cr, &base);
  // The rectangle's ground goes down before the clip and the text, since it would cover text drawn
  // earlier in this call.
  if (rect != nullptr && (options & ETO_OPAQUE)) {
    SetSourceColor(m_bkColor);
    cairo_rectangle(m_cr, box.left, box.top, box.Width(), box.Height());
    cairo_fill(m_cr);
  }
  if (rect != nullptr && (options & ETO_CLIPPED)) {
    cairo_rectangle(m_cr, box.left, box.top, box.Width(), box.Height());
    cairo_clip(m_cr);
  }
  // The y scale goes into the font size instead of the matrix, without its sign, so letters are
  // not turned over. In MM_TWIPS a font height of -240 becomes 240 / 15 = 16 pixels.
  PangoLayout* layout = MakeDcLayout(m_cr, GetCurrentFont(), text, std::fabs(m_applied[1]));
  int w = 0, h = 0;
  pango_layout_get_pixel_size(layout, &w, &h);
  const int baseline = pango_layout_get_baseline(layout) / PANGO_SCALE;
  int left = at.x, top = at.y;
  // TA_CENTER contains the bit of TA_RIGHT, and TA_BASELINE that of TA_BOTTOM. The wider pattern
  // is therefore compared whole and first; a plain bit test would take centred text for
  // right-aligned.
  if ((m_textAlign & TA_CENTER) == TA_CENTER)
    left -= w / 2;
  else if (m_textAlign & TA_RIGHT)
    left -= w;
  if ((m_textAlign & TA_BASELINE) == TA_BASELINE)
    top -= baseline;
  else if (m_textAlign & TA_BOTTOM)
    top -= h;
  // This ground lies behind the text alone and depends on the background mode; the one for
  // ETO_OPAQUE covers the caller's rectangle and depends on the option.
  if (m_bkMode == OPAQUE) {
    SetSourceColor(m_bkColor);
    cairo_rectangle(m_cr, left, top, w, h);
    cairo_fill(m_cr);
  }
  SetSourceColor(m_textColor);
  cairo_move_to(m_cr, left, top);
  pango_cairo_show_layout(m_cr, layout);
  g_object_unref(layout);
  cairo_restore(m_cr);
  return TRUE;
}

BOOL CDC::GetTextMetrics(LPTEXTMETRIC metrics) const {
  if (metrics == nullptr) return FALSE;
  // Measured on a surface of its own, so neither the mapping nor the state of this context affects
  // the numbers.
  cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
  cairo_t* cr = cairo_create(scratch);
  ApplyFixedFontOptions(cr);
  const CFont* font = GetCurrentFont();
  PangoLayout* layout = MakeDcLayout(cr, font, "x");
  int w = 0, h = 0;
  pango_layout_get_pixel_size(layout, &w, &h);
  const int ascent = pango_layout_get_baseline(layout) / PANGO_SCALE;
  int widest = w;
  // Tries the printable ASCII characters, 32 to 126, for the widest; the average width reported is
  // that of "x".
  for (char c = ' '; c < 127; ++c) {
    pango_layout_set_text(layout, &c, 1);
    int cw = 0, ch = 0;
    pango_layout_get_pixel_size(layout, &cw, &ch);
    widest = std::max(widest, cw);
  }
  g_object_unref(layout);
  cairo_destroy(cr);
  cairo_surface_destroy(scratch);
  LOGFONT lf{};
  if (font != nullptr) font->GetLogFont(&lf);
  // The character height is known directly when lfHeight is negative; for a positive height em
  // stays 0 and the internal leading is reported as 0.
  const int em = lf.lfHeight < 0 ? -lf.lfHeight : 0;
  *metrics = TEXTMETRIC{};
  metrics->tmHeight = h;
  metrics->tmAscent = ascent;
  metrics->tmDescent = h - ascent;
  metrics->tmInternalLeading = em > 0 ? std::max(0, h - em) : 0;
  metrics->tmAveCharWidth = w;
  metrics->tmMaxCharWidth = widest;
  metrics->tmWeight = lf.lfWeight ? lf.lfWeight : FW_NORMAL;
  metrics->tmDigitizedAspectX = metrics->tmDigitizedAspectY = 96;
  metrics->tmFirstChar = ' ';
  metrics->tmLastChar = '~';
  metrics->tmDefaultChar = '?';
  metrics->tmBreakChar = ' ';
  metrics->tmItalic = lf.lfItalic;
  metrics->tmUnderlined = lf.lfUnderline;
  metrics->tmStruckOut = lf.lfStrikeOut;
  metrics->tmPitchAndFamily = lf.lfPitchAndFamily;
  metrics->tmCharSet = lf.lfCharSet;
  return TRUE;
}

BOOL CDC::GetCharWidth(UINT first, UINT last, LPINT widths) const {
  // widths must have room for last - first + 1 numbers. The upper limit is the last Unicode code
  // point; it also keeps c from wrapping round, which would make the loop endless if last were the
  // largest UINT.
  if (widths == nullptr || last < first || last > 0x10FFFF) return FALSE;
  for (UINT c = first; c <= last; ++c) {
    // The text functions take UTF-8, so the code point is encoded in one to four bytes, with the
    // zeros left in the buffer ending the string. 0x20AC becomes E2 82 AC.
    char utf8[5] = {};
    if (c < 0x80) {
      utf8[0] = static_cast<char>(c);
    } else if (c < 0x800) {
      utf8[0] = static_cast<char>(0xC0 | (c >> 6)), utf8[1] = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      utf8[0] = static_cast<char>(0xE0 | (c >> 12)), utf8[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      utf8[2] = static_cast<char>(0x80 | (c & 0x3F));
    } else {
      utf8[0] = static_cast<char>(0xF0 | (c >> 18)), utf8[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      utf8[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F)), utf8[3] = static_cast<char>(0x80 | (c & 0x3F));
    }
    widths[c - first] = GetTextExtent(CString(utf8)).cx;
  }
  return TRUE;
}

// ---- raster operations ----

template <class F>
void CDC::ComputePixels(const CRect& logical, F f) {
  // Hands f the offset within the rectangle and the old pixel, and puts what f returns in its
  // place. The new pixels are built in a separate picture, so f sees old values throughout, even
  // when source and target are the same surface. Surfaces without readable pixels are left alone.
  if (m_cr == nullptr) return;
  cairo_surface_t* target = cairo_get_target(m_cr);
  if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) return;
  // The device rectangle (the whole cairo transform), inside the surface
  // and the clip's extents.
  double x1 = logical.left, y1 = logical.top, x2 = logical.right, y2 = logical.bottom;
  cairo_user_to_device(m_cr, &x1, &y1);
  cairo_user_to_device(m_cr, &x2, &y2);
  double scaleX = 1, scaleY = 1;
  cairo_surface_get_device_scale(target, &scaleX, &scaleY);
  // With a device scale one unit is not one pixel, and the pixels have to be found in another way.
  if (scaleX != 1 || scaleY != 1) {
    ComputeScaledPixels(target, scaleX, scaleY, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2),
                        std::max(y1, y2), f);
    return;
  }
  // A turned axis swaps the ends of the rectangle, hence the minimum and maximum.
  CRect dev(static_cast<int>(std::lround(std::min(x1, x2))), static_cast<int>(std::lround(std::min(y1, y2))),
            static_cast<int>(std::lround(std::max(x1, x2))), static_cast<int>(std::lround(std::max(y1, y2))));
  const CRect bounds(0, 0, cairo_image_surface_get_width(target), cairo_image_surface_get_height(target));
  CRect area;
  // Limits the work to pixels that exist. f still counts from the uncut rectangle: if that starts
  // at -5, the first pixel computed has dx = 5, so a picture partly outside keeps its alignment.
  if (!area.IntersectRect(&dev, &bounds)) return;
  cairo_surface_flush(target);
  const unsigned char* data = cairo_image_surface_get_data(target);
  const int stride = cairo_image_surface_get_stride(target);
  cairo_surface_t* computed = cairo_image_surface_create(CAIRO_FORMAT_RGB24, area.Width(), area.Height());
  unsigned char* out = cairo_image_surface_get_data(computed);
  const int outStride = cairo_image_surface_get_stride(computed);
  for (int y = area.top; y < area.bottom; ++y) {
    const auto* in = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
    auto* row = reinterpret_cast<std::uint32_t*>(out + static_cast<std::size_t>(y - area.top) * outStride);
    // The mask clears the unused top byte, which operations such as ~old would set.
    for (int x = area.left; x < area.right; ++x) row[x - area.left] = f(x - dev.left, y - dev.top, in[x]) & 0xFFFFFF;
  }
  // cairo must be told that the memory was written to directly, or it may go on using what it knew
  // before.
  cairo_surface_mark_dirty(computed);
  // Paste in device space, so the clip (kept in device space) decides.
  cairo_save(m_cr);
  cairo_identity_matrix(m_cr);
  // SOURCE replaces the pixels instead of blending them.
  cairo_set_operator(m_cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(m_cr, computed, area.left, area.top);
  cairo_rectangle(m_cr, area.left, area.top, area.Width(), area.Height());
  cairo_fill(m_cr);
  cairo_restore(m_cr);
  cairo_surface_destroy(computed);
}

// The same on a surface whose device units are not its pixels (the pages of
// a print preview, drawn in printer units on a screen-sized picture): every
// pixel asks for the logical point at its centre.
template <typename F>
void CDC::ComputeScaledPixels(cairo_surface_t* target, double scaleX, double scaleY, double left, double top,
                              double right, double bottom, F f) {
  // Rounds outwards so that partly covered pixels are included. f can therefore be given offsets
  // just outside the rectangle, which is why StretchBlt and AlphaBlend test the range and return
  // the old pixel.
  const CRect pixels(static_cast<int>(std::floor(left * scaleX)), static_cast<int>(std::floor(top * scaleY)),
                     static_cast<int>(std::ceil(right * scaleX)), static_cast<int>(std::ceil(bottom * scaleY)));
  const CRect bounds(0, 0, cairo_image_surface_get_width(target), cairo_image_surface_get_height(target));
  CRect area;
  if (!area.IntersectRect(&pixels, &bounds)) return;
  cairo_surface_flush(target);
  const unsigned char* data = cairo_image_surface_get_data(target);
  const int stride = cairo_image_surface_get_stride(target);
  cairo_surface_t* computed = cairo_image_surface_create(CAIRO_FORMAT_RGB24, area.Width(), area.Height());
  unsigned char* out = cairo_image_surface_get_data(computed);
  const int outStride = cairo_image_surface_get_stride(computed);
  for (int y = area.top; y < area.bottom; ++y) {
    const auto* in = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
    auto* row = reinterpret_cast<std::uint32_t*>(out + static_cast<std::size_t>(y - area.top) * outStride);
    // At a scale of 0.5 the centre of pixel 10 lies at 10.5 / 0.5 = 21 units, counted from the top
    // of the rectangle.
    const int dy = static_cast<int>(std::floor((y + 0.5) / scaleY - top));
    for (int x = area.left; x < area.right; ++x) {
      const int dx = static_cast<int>(std::floor((x + 0.5) / scaleX - left));
      row[x - area.left] = f(dx, dy, in[x]) & 0xFFFFFF;
    }
  }
  cairo_surface_mark_dirty(computed);
  cairo_save(m_cr);
  cairo_identity_matrix(m_cr);
  // cancels the surface's device scale, so one unit of the paste is one pixel.
  cairo_scale(m_cr, 1 / scaleX, 1 / scaleY);
  cairo_set_operator(m_cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(m_cr, computed, area.left, area.top);
  cairo_rectangle(m_cr, area.left, area.top, area.Width(), area.Height());
  cairo_fill(m_cr);
  cairo_restore(m_cr);
  cairo_surface_destroy(computed);
}

namespace {

// 0x00RRGGBB of a colour reference, the layout of the pictures.
std::uint32_t PixelOf(COLORREF c) {
  // Swaps red and blue against the COLORREF, so 0x0000FF, which is red there, becomes 0xFF0000.
  return (static_cast<std::uint32_t>(GetRValue(c)) << 16) | (static_cast<std::uint32_t>(GetGValue(c)) << 8) |
         static_cast<std::uint32_t>(GetBValue(c));
}

// The source pixel a destination pixel's centre falls on: floor((d + 0.5)
// * source / destination), for one axis of a possibly mirrored stretch.
int NearestSource(int d, int destSize, int srcSize) {
  // Stretching 2 pixels to 4, d = 1 gives 1.5 * 2 / 4 = 0.75 and so pixel 0, and d = 2 gives 1.25
  // and so pixel 1. For d from 0 to destSize - 1 the result stays within 0 to srcSize - 1.
  const double t = (d + 0.5) * static_cast<double>(srcSize) / destSize;
  return static_cast<int>(std::floor(t));
}

}  // namespace

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, int srcWidth,
                     int srcHeight, DWORD rop) {
  // Zero sizes are refused because the scaling divides by them; negative ones are allowed and
  // mirror the picture.
  if (source == nullptr || source->m_cr == nullptr || width == 0 || height == 0 || srcWidth == 0 ||
      srcHeight == 0)
    return FALSE;
  Record("StretchBlt " + DcRectText(x, y, x + width, y + height) + " from " +
         DcRectText(xSrc, ySrc, xSrc + srcWidth, ySrc + srcHeight));
  if (m_cr == nullptr) return TRUE;
  cairo_surface_t* s = cairo_get_target(source->m_cr);
  if (cairo_surface_get_type(s) != CAIRO_SURFACE_TYPE_IMAGE) return FALSE;
  cairo_surface_flush(s);
  const int sw = cairo_image_surface_get_width(s), sh = cairo_image_surface_get_height(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  // A mirrored side counts from its far edge.
  const bool flipX = (width < 0) != (srcWidth < 0), flipY = (height < 0) != (srcHeight < 0);
  const int dw = std::abs(width), dh = std::abs(height), aw = std::abs(srcWidth), ah = std::abs(srcHeight);
  // The lowest source column and row covered: xSrc = 10 with a width of -4 covers 6 to 9, so
  // counting starts at 6.
  const int sx0 = srcWidth < 0 ? xSrc + srcWidth : xSrc, sy0 = srcHeight < 0 ? ySrc + srcHeight : ySrc;
  const CRect dest(std::min(x, x + width), std::min(y, y + height), std::max(x, x + width), std::max(y, y + height));
  // A vector target (a printer's PDF page) cannot be read back pixel by
  // pixel: a plain copy goes down as the scaled picture itself.
  if (cairo_surface_get_type(cairo_get_target(m_cr)) != CAIRO_SURFACE_TYPE_IMAGE) {
    if (rop != SRCCOPY) return FALSE;
    cairo_save(m_cr);
    cairo_rectangle(m_cr, dest.left, dest.top, dest.Width(), dest.Height());
    cairo_clip(m_cr);
    // The scale may be negative, and then mirrors about (x, y), the same corner from which a
    // negative width extends.
    cairo_translate(m_cr, x, y);
    cairo_scale(m_cr, static_cast<double>(width) / srcWidth, static_cast<double>(height) / srcHeight);
    cairo_set_source_surface(m_cr, s, -xSrc, -ySrc);
    cairo_pattern_set_filter(cairo_get_source(m_cr), CAIRO_FILTER_NEAREST);
    cairo_paint(m_cr);
    cairo_restore(m_cr);
    return TRUE;
  }
  const std::uint32_t black = 0;
  ComputePixels(dest, [&](int dx, int dy, std::uint32_t old) -> std::uint32_t {
    if (dx < 0 || dy < 0 || dx >= dw || dy >= dh) return old;
    // When mirrored, the first destination column takes the last source column: with dw = 4, dx =
    // 0 reads position 3.
    int sx = NearestSource(flipX ? dw - 1 - dx : dx, dw, aw) + sx0;
    int sy = NearestSource(flipY ? dh - 1 - dy : dy, dh, ah) + sy0;
    // Where the source rectangle reaches beyond the source surface, the destination keeps its
    // pixels.
    if (sx < 0 || sy < 0 || sx >= sw || sy >= sh) return old;
    const std::uint32_t v =
        *reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(sy) * stride + sx * 4u);
    // The operations work on all three channels at once, bit by bit; ComputePixels clears the top
    // byte afterwards. A code not listed is treated as a plain copy.
    switch (rop) {
      case SRCCOPY: return v;
      case 0x008800C6: return v & old;  // SRCAND
      case 0x00EE0086: return v | old;  // SRCPAINT
      case 0x00660046: return v ^ old;  // SRCINVERT
      case 0x00330008: return ~v;       // NOTSRCCOPY
      case BLACKNESS: return black;
      case WHITENESS: return 0xFFFFFF;
      default: return v;
    }
  });
  return TRUE;
}

int CDC::SetStretchBltMode(int mode) {
  const int old = m_stretchMode;
  m_stretchMode = mode;
  return old;
}

BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop) {
  Record("PatBlt " + DcRectText(x, y, x + width, y + height) + " " + std::to_string(rop));
  const CBrush* brush = GetCurrentBrush();
  // The pattern is the brush's solid colour in the pixel layout. The value 0 for a null brush goes
  // unused, as the two pattern operations return before computing.
  const std::uint32_t pattern = brush->m_null ? 0 : PixelOf(brush->m_color);
  const CRect r(std::min(x, x + width), std::min(y, y + height), std::max(x, x + width), std::max(y, y + height));
  switch (rop) {
    case PATCOPY:
      if (brush->m_null) return TRUE;
      ComputePixels(r, [&](int, int, std::uint32_t) { return pattern; });
      return TRUE;
    case PATINVERT:
      if (brush->m_null) return TRUE;
      // Exclusive or with the same colour a second time brings the old pixels back.
      ComputePixels(r, [&](int, int, std::uint32_t old) { return old ^ pattern; });
      return TRUE;
    case DSTINVERT: ComputePixels(r, [](int, int, std::uint32_t old) { return ~old; }); return TRUE;
    case BLACKNESS: ComputePixels(r, [](int, int, std::uint32_t) { return 0u; }); return TRUE;
    case WHITENESS: ComputePixels(r, [](int, int, std::uint32_t) { return 0xFFFFFFu; }); return TRUE;
    // Codes not listed paint nothing and report failure, though the call has already been
    // recorded.
    default: return FALSE;
  }
}

int CDC::SetROP2(int mode) {
  const int old = m_rop2;
  // StrokeAndFill reads this, so it affects shapes drawn with pen and brush; FillRect and
  // FillSolidRect paint their colour regardless.
  m_rop2 = mode;
  Record("SetROP2 " + std::to_string(mode));
  return old;
}

void CDC::InvertRect(LPCRECT rect) {
  if (rect == nullptr) return;
  Record("InvertRect " + DcRectText(rect->left, rect->top, rect->right, rect->bottom));
  CRect r(*rect);
  // ComputePixels does not paint where the clip forbids it, so inverting the same rectangle twice
  // restores it only if the clip is the same both times.
  r.NormalizeRect();
  ComputePixels(r, [](int, int, std::uint32_t old) { return ~old; });
}

BOOL CDC::FillRgn(CRgn* region, CBrush* brush) {
  if (region == nullptr || brush == nullptr || region->GetCairoRegion() == nullptr) return FALSE;
  if (brush->m_null) return TRUE;
  // Device units, as for the clip.
  SaveDC();
  SetMapMode(MM_TEXT);
  SetViewportOrg(0, 0);
  for (const CRect& r : region->GetRects()) FillRect(&r, brush);
  // -1 names the save made above, whatever depth the caller had reached, and brings back the
  // caller's mapping.
  RestoreDC(-1);
  return TRUE;
}

BOOL CDC::FrameRgn(CRgn* region, CBrush* brush, int width, int height) {
  if (region == nullptr || brush == nullptr || region->GetCairoRegion() == nullptr || width < 0 || height < 0)
    return FALSE;
  // The border is what the region loses when it shrinks by the border's
  // width on both sides and its height at top and bottom.
  CRgn inner, moved;
  inner.CopyRgn(region);
  // The intersection of the region with its four shifted copies is the inner part. A region from
  // (0, 0) to (10, 10) with width 1 and height 2 keeps x from 1 to 9 and y from 2 to 8; the rest
  // is the border. With both at 0 nothing is left to paint.
  const int shifts[4][2] = {{width, 0}, {-width, 0}, {0, height}, {0, -height}};
  for (const auto& shift : shifts) {
    moved.CopyRgn(region);
    moved.OffsetRgn(shift[0], shift[1]);
    inner.CombineRgn(&inner, &moved, RGN_AND);
  }
  CRgn border;
  border.CopyRgn(region);
  border.CombineRgn(&border, &inner, RGN_DIFF);
  return FillRgn(&border, brush);
}

BOOL CDC::InvertRgn(CRgn* region) {
  if (region == nullptr || region->GetCairoRegion() == nullptr) return FALSE;
  SaveDC();
  SetMapMode(MM_TEXT);
  SetViewportOrg(0, 0);
  // The rectangles must not overlap, as a pixel in two of them would be inverted back.
  for (const CRect& r : region->GetRects()) InvertRect(&r);
  RestoreDC(-1);
  return TRUE;
}

BOOL CDC::AlphaBlend(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, int srcWidth,
                     int srcHeight, BLENDFUNCTION blend) {
  if (source == nullptr || source->m_cr == nullptr || width <= 0 || height <= 0 || srcWidth <= 0 ||
      srcHeight <= 0 || blend.BlendOp != AC_SRC_OVER)
    return FALSE;
  Record("AlphaBlend " + DcRectText(x, y, x + width, y + height) + " " + std::to_string(blend.SourceConstantAlpha));
  if (m_cr == nullptr) return TRUE;
  cairo_surface_t* s = cairo_get_target(source->m_cr);
  if (cairo_surface_get_type(s) != CAIRO_SURFACE_TYPE_IMAGE) return FALSE;
  cairo_surface_flush(s);
  const int sw = cairo_image_surface_get_width(s), sh = cairo_image_surface_get_height(s);
  // The source rectangle must lie inside the source surface as a whole. With this test done, the
  // reads below need no check per pixel, since NearestSource stays within the given size.
  if (xSrc < 0 || ySrc < 0 || xSrc + srcWidth > sw || ySrc + srcHeight > sh) return FALSE;
  const unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  const unsigned a = blend.SourceConstantAlpha;
  ComputePixels(CRect(x, y, x + width, y + height), [&](int dx, int dy, std::uint32_t old) -> std::uint32_t {
    if (dx < 0 || dy < 0 || dx >= width || dy >= height) return old;
    const int sx = NearestSource(dx, width, srcWidth) + xSrc, sy = NearestSource(dy, height, srcHeight) + ySrc;
    const std::uint32_t v =
        *reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(sy) * stride + sx * 4u);
    std::uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
      const unsigned sc = (v >> shift) & 0xFF, dc = (old >> shift) & 0xFF;
      // Mixes one channel, with 127 added to round to the nearest value: source 200 over 100 at
      // alpha 128 gives (25600 + 12700 + 127) / 255 = 150. Alpha 255 gives exactly the source and
      // 0 exactly the old value.
      out |= ((sc * a + dc * (255 - a) + 127) / 255) << shift;
    }
    return out;
  });
  return TRUE;
}

BOOL AlphaBlend(HDC dest, int x, int y, int width, int height, HDC source, int xSrc, int ySrc, int srcWidth,
                int srcHeight, BLENDFUNCTION blend) {
  // Both handles must belong to living contexts; otherwise the call fails without drawing.
  CDC* d = CDC::FromHandle(dest);
  CDC* s = CDC::FromHandle(source);
  if (d == nullptr || s == nullptr) return FALSE;
  return d->AlphaBlend(x, y, width, height, s, xSrc, ySrc, srcWidth, srcHeight, blend);
}

// ---- edges and frame controls ----

BOOL CDC::DrawEdge(LPRECT rect, UINT edge, UINT flags) {
  if (rect == nullptr) return FALSE;
  Record("DrawEdge " + DcRectText(rect->left, rect->top, rect->right, rect->bottom) + " " + std::to_string(edge) +
         " " + std::to_string(flags));
  CRect r(*rect);
  // FillSolidRect changes the background colour with each line it draws, so the caller's is put
  // back at the end.
  const COLORREF saveBk = m_bkColor;
  // One ring per border kind, outer first: (top-left colour, bottom-right colour).
  struct Ring {
    COLORREF topLeft, bottomRight;
  };
  std::vector<Ring> rings;
  const bool mono = (flags & BF_MONO) != 0, flat = (flags & BF_FLAT) != 0;
  // The outer bits give the first ring and the inner bits the second. A raised ring is light at
  // the top left and dark at the bottom right, a sunken one the reverse; the mono and flat styles
  // use one colour all round.
  if (edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) {
    if (mono)
      rings.push_back({GetSysColor(COLOR_WINDOWFRAME), GetSysColor(COLOR_WINDOWFRAME)});
    else if (flat)
      rings.push_back({GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW)});
    else if (edge & BDR_RAISEDOUTER)
      rings.push_back({GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW)});
    else
      rings.push_back({GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT)});
  }
  if (edge & (BDR_RAISEDINNER | BDR_SUNKENINNER)) {
    if (mono || flat)
      rings.push_back({GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNFACE)});
    else if (edge & BDR_RAISEDINNER)
      rings.push_back({GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW)});
    else
      rings.push_back({GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT)});
  }
  for (const Ring& ring : rings) {
    // A small rectangle can be used up by the outer ring.
    if (r.IsRectEmpty()) break;
    // Top and left lines stop short of the corner the bottom-right colour owns.
    if (flags & BF_TOP) FillSolidRect(r.left, r.top, r.Width() - ((flags & BF_RIGHT) ? 1 : 0), 1, ring.topLeft);
    if (flags & BF_LEFT) FillSolidRect(r.left, r.top, 1, r.Height() - ((flags & BF_BOTTOM) ? 1 : 0), ring.topLeft);
    if (flags & BF_RIGHT) FillSolidRect(r.right - 1, r.top, 1, r.Height(), ring.bottomRight);
    if (flags & BF_BOTTOM) FillSolidRect(r.left, r.bottom - 1, r.Width(), 1, ring.bottomRight);
    // Moves in by one pixel, on the drawn sides only, so the next ring lies inside this one. With
    // two rings on all sides a rectangle from 0 to 10 shrinks to 2 to 8.
    if (flags & BF_LEFT) ++r.left;
    if (flags & BF_TOP) ++r.top;
    if (flags & BF_RIGHT) --r.right;
    if (flags & BF_BOTTOM) --r.bottom;
  }
  if ((flags & BF_MIDDLE) && !r.IsRectEmpty()) FillSolidRect(&r, GetSysColor(mono ? COLOR_WINDOW : COLOR_BTNFACE));
  // Gives the caller what is left inside the edge; DrawFrameControl places its contents by it.
  // Without the flag the caller's rectangle stays unchanged.
  if (flags & BF_ADJUST) *rect = r;
  m_bkColor = saveBk;
  return TRUE;
}

namespace {

// A filled arrow in box: rows of pixels, each one narrower by two, the
// tip pointing the way of kind; n rows for a box of the smaller side s,
// n = max(1, (s + 2) / 4).
void DrawArrowPixels(CDC& dc, const CRect& box, UINT kind, COLORREF color) {
  const int side = std::min(box.Width(), box.Height());
  // A side of 16 gives 18 / 4 = 4 rows, 7, 5, 3 and 1 pixels wide.
  const int n = std::max(1, (side + 2) / 4);
  const CPoint c = box.CenterPoint();
  for (int i = 0; i < n; ++i) {
    const int half = n - 1 - i;  // half the width of row i, counted from the base
    switch (kind) {
      // Row 0 is the base and lies farthest from the tip. With n = 4 the base of the upward arrow
      // is at c.y + 2 and its tip at c.y - 1; the other directions follow the same count.
      case DFCS_SCROLLUP: dc.FillSolidRect(c.x - half, c.y + n / 2 - i, 2 * half + 1, 1, color); break;
      case DFCS_SCROLLDOWN:
      case DFCS_SCROLLCOMBOBOX: dc.FillSolidRect(c.x - half, c.y - n / 2 + i, 2 * half + 1, 1, color); break;
      case DFCS_SCROLLLEFT: dc.FillSolidRect(c.x + n / 2 - i, c.y - half, 1, 2 * half + 1, color); break;
      case DFCS_SCROLLRIGHT: dc.FillSolidRect(c.x - n / 2 + i, c.y - half, 1, 2 * half + 1, color); break;
      default: break;
    }
  }
}

}  // namespace

BOOL CDC::DrawFrameControl(LPRECT rect, UINT type, UINT state) {
  if (rect == nullptr) return FALSE;
  Record("DrawFrameControl " + DcRectText(rect->left, rect->top, rect->right, rect->bottom) + " " +
         std::to_string(type) + " " + std::to_string(state));
  const COLORREF saveBk = m_bkColor;
  CRect r(*rect);
  const bool flat = (state & DFCS_FLAT) != 0, pushed = (state & DFCS_PUSHED) != 0;
  const bool inactive = (state & DFCS_INACTIVE) != 0;
  // Draws the button's face and shrinks box to the part inside its edge, which callers then draw
  // in.
  auto face = [&](CRect& box) {
    if (flat) {
      Draw3dRect(&box, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW));
      box.DeflateRect(1, 1);
      FillSolidRect(&box, GetSysColor(COLOR_BTNFACE));
    } else {
      DrawEdge(&box, pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST);
    }
  };
  // The low bits of state name the sort of button or arrow; pushed, checked, inactive and flat are
  // separate flags above them.
  if (type == DFC_BUTTON && (state & 0x1F) == DFCS_BUTTONPUSH) {
    face(r);
  } else if (type == DFC_BUTTON) {
    // Check box (and radio button drawn square): a sunken well, white when
    // active, with a tick of pixels when checked.
    const int side = std::min(r.Width(), r.Height());
    // A square at the left, centred in height: a rectangle 13 wide and 21 high puts a box of 13 at
    // (21 - 13) / 2 = 4 from the top.
    CRect box(r.left, r.top + (r.Height() - side) / 2, r.left + side, r.top + (r.Height() - side) / 2 + side);
    if (flat) {
      Draw3dRect(&box, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW));
      box.DeflateRect(1, 1);
    } else {
      DrawEdge(&box, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    }
    FillSolidRect(&box, inactive || pushed ? GetSysColor(COLOR_BTNFACE) : GetSysColor(COLOR_WINDOW));
    if (state & DFCS_CHECKED) {
      const COLORREF ink = inactive ? GetSysColor(COLOR_GRAYTEXT) : GetSysColor(COLOR_WINDOWTEXT);
      // A tick: down from the left third to the bottom third, then up to the right.
      const int w = box.Width(), h = box.Height();
      // In a box of 10 by 10 the tick goes from (2, 5) down to (4, 7) and up to (8, 2), in columns
      // two pixels high. The max(1, ...) below keeps very small boxes from dividing by zero.
      const int x0 = box.left + w / 5, x1 = box.left + w * 2 / 5, x2 = box.right - w / 5;
      const int yMid = box.top + h / 2, yLow = box.top + h * 3 / 4;
      for (int x = x0; x <= x1; ++x) FillSolidRect(x, yMid + (x - x0) * (yLow - yMid) / std::max(1, x1 - x0), 1, 2, ink);
      for (int x = x1; x <= x2; ++x)
        FillSolidRect(x, yLow - (x - x1) * (yLow - box.top - h / 4) / std::max(1, x2 - x1), 1, 2, ink);
    }
  } else if (type == DFC_SCROLL) {
    face(r);
    CRect arrowBox = r;
    // A pushed arrow sits one pixel down and right, flat or not.
    if (pushed) arrowBox.OffsetRect(1, 1);
    DrawArrowPixels(*this, arrowBox, state & 0x1F, inactive ? GetSysColor(COLOR_GRAYTEXT) : GetSysColor(COLOR_BTNTEXT));
  } else {
    return FALSE;
  }
  m_bkColor = saveBk;
  return TRUE;
}

// ---- palettes ----

CPalette* CDC::SelectPalette(CPalette* palette, BOOL) {
  CPalette* old = GetCurrentPalette();
  // GetDIBits uses the selected palette for the colour table of indexed formats. Null leaves the
  // selection as it is.
  if (palette != nullptr) m_palette = palette->GetSafeHandle();
  return old;
}

UINT CDC::RealizePalette() {
  CPalette* p = GetCurrentPalette();
  // No system palette is changed; the result is just the number of entries, or 0 without a
  // palette.
  return p ? static_cast<UINT>(p->GetEntryCount()) : 0;
}

CPalette* CDC::GetCurrentPalette() const { return CPalette::FromHandle(static_cast<HPALETTE>(m_palette)); }

// ---- device-independent bitmaps ----

void GdiFlush() {
  // Goes through the living contexts and copies the drawing on each selected DIB section to its
  // bits, so that a program reading the bits directly sees what was drawn.
  for (auto& entry : DcHandleTable()) {
    CBitmap* b = entry.second->GetCurrentBitmap();
    if (b != nullptr && b->IsDibSection()) b->PullDibBits();
  }
}

// Answers three questions by what the caller passes: a bit count of 0 asks for the header alone,
// null bits for the completed header with its colour table or masks, and otherwise rows are
// written in the requested format. The result is 1, the height or the number of rows, and 0 on
// failure.
int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage) {
  CBitmap* b = CBitmap::FromHandle(bitmap);
  if (b == nullptr || info == nullptr || usage != DIB_RGB_COLORS) return 0;
  BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER)) return 0;
  const CSize size = b->GetBitmapDimension();
  if (h.biBitCount == 0) {
    // Only the header is asked for: the bitmap's own layout.
    h.biWidth = size.cx;
    h.biHeight = size.cy;
    h.biPlanes = 1;
    h.biBitCount = 32;
    h.biCompression = BI_RGB;
    h.biSizeImage = DibRowBytes(size.cx, 32) * static_cast<DWORD>(size.cy);
    return 1;
  }
  // Sizes left at zero are filled in from the bitmap. A negative height means rows from the top
  // down and keeps its sign in the header; the row count uses its absolute value.
  if (h.biWidth <= 0) h.biWidth = size.cx;
  if (h.biHeight == 0) h.biHeight = size.cy;
  const int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  if (h.biSizeImage == 0 && h.biCompression == BI_RGB)
    h.biSizeImage = DibRowBytes(h.biWidth, h.biBitCount) * static_cast<DWORD>(height);
  // An indexed format takes a DIB section's own table of that depth, else
  // the context's palette, else the default table.
  std::vector<RGBQUAD> table;
  if (h.biBitCount <= 8) {
    CDC* d = CDC::FromHandle(dc);
    CPalette* palette = d ? d->GetCurrentPalette() : nullptr;
    const BITMAPINFO* own = b->GetDibInfo();
    // The section's own table fits only if it has the requested depth, as indices of another depth
    // would mean other colours.
    if (own != nullptr && own->bmiHeader.biBitCount == h.biBitCount) {
      table = DibColorTable(own);
      table.resize(std::size_t{1} << h.biBitCount, RGBQUAD{0, 0, 0, 0});
    } else if (palette != nullptr) {
      for (const PALETTEENTRY& e : palette->m_entries) table.push_back({e.peBlue, e.peGreen, e.peRed, 0});
      // An indexed format has 2 to the power of its bit count entries, 16 for 4 bits; a shorter
      // palette is filled up with black and a longer one cut.
      table.resize(std::size_t{1} << h.biBitCount, RGBQUAD{0, 0, 0, 0});
    } else {
      table = DibDefaultColorTable(h.biBitCount);
    }
    if (h.biClrUsed != 0 && h.biClrUsed < table.size()) table.resize(h.biClrUsed);
    // The table is written directly behind the header, so the caller's info must have room for it:
    // up to 256 entries of four bytes for 8 bits.
    std::memcpy(reinterpret_cast<BYTE*>(info) + h.biSize, table.data(), table.size() * sizeof(RGBQUAD));
  } else if (h.biCompression == BI_BITFIELDS && h.biSize == sizeof(BITMAPINFOHEADER)) {
    // The caller's masks stay; none given means the standard ones.
    DWORD* masks = reinterpret_cast<DWORD*>(reinterpret_cast<BYTE*>(info) + sizeof(BITMAPINFOHEADER));
    if ((masks[0] | masks[1] | masks[2]) == 0) {
      if (h.biBitCount == 16)
        masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
      else
        masks[0] = 0xFF0000, masks[1] = 0x00FF00, masks[2] = 0x0000FF;
    }
  }
  if (bits == nullptr) return static_cast<int>(height);
  if (b->IsDibSection()) GdiFlush();
  if (static_cast<int>(start) >= height) return 0;
  // start is below height here, so the unsigned subtraction cannot wrap. Asking for more rows than
  // remain gives those that remain.
  const UINT n = std::min<UINT>(lines, static_cast<UINT>(height) - start);
  if (!DibEncodeRows(b->GetSurface(), info, table.empty() ? nullptr : table.data(), bits, start, n)) return 0;
  return static_cast<int>(n);
}

int SetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage) {
  CBitmap* b = CBitmap::FromHandle(bitmap);
  if (b == nullptr || info == nullptr || bits == nullptr || usage != DIB_RGB_COLORS) return 0;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  const int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  // Has to come before the subtraction below, which is unsigned.
  if (static_cast<int>(start) >= height) return 0;
  const UINT n = std::min<UINT>(lines, static_cast<UINT>(height) - start);
  const std::vector<RGBQUAD> colors = DibColorTable(info);
  if (!DibDecodeRows(info, colors.empty() ? nullptr : colors.data(), bits, start, n, b->GetSurface())) return 0;
  // The rows were decoded into the surface. A DIB section's bits must follow, or the next
  // selection would push the old bits over them.
  if (b->IsDibSection()) b->PullDibBits();
  return static_cast<int>(n);
}

namespace {

// The DIB as a picture with the rows in image order, for drawing from it.
cairo_surface_t* DibPicture(const void* bits, const BITMAPINFO* info) {
  // The caller owns the result and must destroy it. Null comes back for missing data, sizes
  // outside 1 to 32767 and rows that cannot be decoded.
  if (bits == nullptr || info == nullptr) return nullptr;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  const int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  if (h.biWidth <= 0 || height <= 0 || h.biWidth > 32767 || height > 32767) return nullptr;
  cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, h.biWidth, height);
  // cairo reports failure by returning a surface in an error state, not null, and that too has to
  // be destroyed.
  if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(picture);
    return nullptr;
  }
  const std::vector<RGBQUAD> colors = DibColorTable(info);
  if (!DibDecodeRows(info, colors.empty() ? nullptr : colors.data(), bits, 0, static_cast<UINT>(height), picture)) {
    cairo_surface_destroy(picture);
    return nullptr;
  }
  return picture;
}

}  // namespace

int StretchDIBits(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
                  int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
  CDC* d = CDC::FromHandle(dc);
  if (d == nullptr || usage != DIB_RGB_COLORS) return 0;
  cairo_surface_t* picture = DibPicture(bits, info);
  if (picture == nullptr) return 0;
  // In a bottom-up DIB 100 rows high, ySrc = 0 with srcHeight = 30 means the lowest 30 rows, which
  // begin at row 100 - 0 - 30 = 70 of the picture.
  const int height = cairo_image_surface_get_height(picture);
  // Source coordinates of a bottom-up DIB count from its bottom row.
  const int top = info->bmiHeader.biHeight > 0 ? height - ySrc - srcHeight : ySrc;
  // StretchBlt reads from a context, so the picture is wrapped in one for the length of the call.
  CDC source;
  source.AttachSurface(picture);
  const BOOL ok = d->StretchBlt(xDest, yDest, destWidth, destHeight, &source, xSrc, top, srcWidth, srcHeight, rop);
  source.DeleteDC();
  cairo_surface_destroy(picture);
  // On success the result is the height of the DIB, not the number of rows drawn.
  return ok ? height : 0;
}

int SetDIBitsToDevice(HDC dc, int xDest, int yDest, DWORD width, DWORD height, int xSrc, int ySrc, UINT startScan,
                      UINT lines, const void* bits, const BITMAPINFO* info, UINT usage) {
  CDC* d = CDC::FromHandle(dc);
  // The image has to arrive in one piece: a start other than 0, or fewer lines than the image has,
  // gives 0. Source and destination sizes are the same below, so nothing is stretched.
  if (d == nullptr || info == nullptr || usage != DIB_RGB_COLORS || startScan != 0) return 0;
  const int total = info->bmiHeader.biHeight < 0 ? -info->bmiHeader.biHeight : info->bmiHeader.biHeight;
  if (static_cast<int>(lines) < total) return 0;
  if (StretchDIBits(dc, xDest, yDest, static_cast<int>(width), static_cast<int>(height), xSrc, ySrc,
                    static_cast<int>(width), static_cast<int>(height), bits, info, usage, SRCCOPY) == 0)
    return 0;
  return static_cast<int>(lines);
}

// ---- paint and client contexts ----

CPaintDC::CPaintDC(CWnd* window) {
  // During a painting pass the window has a target, and this context draws through it. Outside one
  // it gets a scratch surface, so a paint handler can run without its drawing showing.
  m_target = window ? window->GetPaintTarget() : nullptr;
  if (m_target != nullptr && m_target->m_cr != nullptr) {
    // Draw through the painting pass's context, from its present state.
    m_cr = cairo_reference(m_target->m_cr);
    // Matrix and clip belong to the shared cairo context. This save, matched in the destructor,
    // keeps the handler's changes from reaching the rest of the pass.
    cairo_save(m_cr);
    m_shared = true;
    m_recording = m_target->m_recording;
    m_pen = m_target->m_pen, m_brush = m_target->m_brush, m_font = m_target->m_font;
    // The mapping is copied along with m_applied, because the shared matrix already contains it;
    // with defaults here the next ApplyMapping would take off the wrong mapping.
    m_origin = m_target->m_origin;
    m_mapMode = m_target->m_mapMode, m_windowOrg = m_target->m_windowOrg;
    m_windowExt = m_target->m_windowExt, m_viewportExt = m_target->m_viewportExt;
    std::copy(m_target->m_applied, m_target->m_applied + 4, m_applied);
    static std::uintptr_t nextPaintHandle = 0x300000;
    // The context needs a handle of its own, as the target's already stands for the target in the
    // table. These numbers count from a different start than those of MakeContext.
    m_hDC = reinterpret_cast<HDC>(nextPaintHandle);
    nextPaintHandle += 0x10;
    DcHandleTable()[m_hDC] = this;
  } else {
    CreateCompatibleDC(nullptr);
  }
  if (window != nullptr && window->GetFont() != nullptr) m_font = window->GetFont()->GetSafeHandle();
}

CPaintDC::~CPaintDC() {
  // Undone in the reverse order of nesting: open saves first, then a clip set outside them, then
  // the constructor's save. The base destructor afterwards drops the reference and the handle,
  // leaving the pass's context usable.
  if (m_shared && m_cr != nullptr) {
    while (!m_saved.empty()) RestoreDC(static_cast<int>(m_saved.size()));
    DropClipLevel();
    cairo_restore(m_cr);
  }
}

namespace {

// The surface is a reference owned by the table. A null surface in an entry means that a picture
// is wanted but not painted yet. The serial takes a new value when the picture is replaced or
// dropped.
struct ShownPicture {
  cairo_surface_t* surface = nullptr;
  unsigned serial = 0;
};

unsigned NextShownSerial() {
  static unsigned serial = 0;
  // Counts from 1, so that ShownPictureSerial can use 0 for a window without an entry.
  return ++serial;
}

// Windows that client contexts drew on, with what they show.
std::map<HWND, ShownPicture>& ShownPictures() {
  static std::map<HWND, ShownPicture> pictures;
  return pictures;
}

}  // namespace

namespace ui {

cairo_surface_t* GetShownPicture(HWND window) {
  auto it = ShownPictures().find(window);
  // The caller gets no reference of its own; the pointer holds until the picture is replaced or
  // dropped. Null covers both an unknown window and a wanted picture not yet painted.
  return it == ShownPictures().end() ? nullptr : it->second.surface;
}

COLORREF GetShownPixel(HWND window, int x, int y) {
  cairo_surface_t* s = GetShownPicture(window);
  if (s == nullptr || x < 0 || y < 0 || x >= cairo_image_surface_get_width(s) || y >= cairo_image_surface_get_height(s))
    return CLR_INVALID;
  cairo_surface_flush(s);
  const unsigned char* row = cairo_image_surface_get_data(s) + static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(s);
  std::uint32_t p;
  // Copying the four bytes avoids reading them through a pointer of another type.
  std::memcpy(&p, row + x * 4, 4);
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

// A child shown as a widget of its own stands where its parents' grounds
// are: what the child leaves unpainted (a label's ground) shows what its
// parents erase there, outermost first, as it does when the window it
// belongs to is painted with its children.
static void PaintAncestorGrounds(CDC& dc, CWnd& window) {
  std::vector<CWnd*> ancestors;
  // Climbs as long as the window is a child with a parent, so a top-level window stops the climb.
  // The list runs from the nearest ancestor outwards and is walked backwards below.
  for (CWnd* w = &window; (w->GetStyle() & WS_CHILD) != 0 && w->GetParent() != nullptr; w = w->GetParent())
    ancestors.push_back(w->GetParent());
  CPoint origin(0, 0);
  window.ClientToScreen(&origin);
  for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) {
    CPoint ancestorOrigin(0, 0);
    (*it)->ClientToScreen(&ancestorOrigin);
    const int saved = dc.SaveDC();
    // Places the ancestor's origin relative to this window: with the parent at (100, 100) and the
    // child at (110, 120) on the screen the shift is (-10, -20). The save and restore around it
    // keep one ancestor's shift from adding to the next. The erase message carries the CDC pointer
    // itself, which is how ON_WM_ERASEBKGND unpacks it.
    dc.OffsetViewportOrg(ancestorOrigin.x - origin.x, ancestorOrigin.y - origin.y);
    (*it)->SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(&dc), 0);
    dc.RestoreDC(saved);
  }
}

bool AskDialogGround(CWnd& dialog, COLORREF& ground) {
  if (dialog.GetSafeHwnd() == nullptr) return false;
  constexpr UINT kDialogColourRequest = 0x0136;  // WM_CTLCOLORDLG
  CDC dc;
  if (!dc.CreateCompatibleDC(nullptr)) return false;
  // Here wParam carries the HDC, not the CDC pointer, because the colour thunks look the context
  // up by handle. The dialog asks about itself, so its own handle goes in lParam.
  const LRESULT answer = dialog.SendMessage(kDialogColourRequest, reinterpret_cast<WPARAM>(dc.GetSafeHdc()),
                                            reinterpret_cast<LPARAM>(dialog.GetSafeHwnd()));
  CBrush* brush = answer != 0 ? CBrush::FromHandle(reinterpret_cast<HBRUSH>(answer)) : nullptr;
  // Without an answer, or with a null brush, ground stays untouched and the caller keeps its
  // standard colour.
  if (brush == nullptr || brush->m_null) return false;
  ground = brush->m_color;
  return true;
}

cairo_surface_t* PaintWindowPicture(CWnd& window) {
  CRect r;
  window.GetClientRect(&r);
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(r.Width(), 1), std::max(r.Height(), 1));
  CDC dc;
  dc.AttachSurface(surface);
  dc.FillSolidRect(&r, RGB(255, 255, 255));
  // White goes down first, then the grounds of the ancestors, then the window with its children,
  // so later layers cover earlier ones.
  PaintAncestorGrounds(dc, window);
  window.PaintTree(dc);
  // The caller owns the surface returned; the context's reference to it ends here.
  dc.DeleteDC();
  cairo_surface_flush(surface);
  return surface;
}

void KeepShownPicture(HWND window, cairo_surface_t* picture) {
  ShownPicture& shown = ShownPictures()[window];
  // The new reference is taken before the old one is released, so passing the picture already kept
  // does not destroy it. The caller keeps its own reference. A null picture leaves an entry that
  // PaintWantedPictures will fill.
  if (picture != nullptr) cairo_surface_reference(picture);
  if (shown.surface != nullptr) cairo_surface_destroy(shown.surface);
  shown.surface = picture;
  shown.serial = NextShownSerial();
}

unsigned ShownPictureSerial(HWND window) {
  auto it = ShownPictures().find(window);
  // A caller can compare this with the number it saw before to learn whether the picture was
  // replaced.
  return it == ShownPictures().end() ? 0 : it->second.serial;
}

void PaintWantedPictures() {
  // The handles are collected first because painting runs window code, which may add or drop
  // entries while the table is being walked.
  std::vector<HWND> wanted;
  for (const auto& [handle, shown] : ShownPictures())
    if (shown.surface == nullptr) wanted.push_back(handle);
  for (HWND handle : wanted) {
    CWnd* window = CWnd::FromHandle(handle);
    // The window may be gone by now, and a hidden one is passed over; its entry stays wanted for a
    // later call.
    if (window == nullptr || !window->IsWindowVisible()) continue;
    cairo_surface_t* picture = PaintWindowPicture(*window);
    KeepShownPicture(handle, picture);
    // The table took its own reference, so the one from PaintWindowPicture is given up.
    cairo_surface_destroy(picture);
  }
}

void DropShownPicture(HWND window, bool forget) {
  auto it = ShownPictures().find(window);
  if (it == ShownPictures().end()) return;
  if (it->second.surface != nullptr) cairo_surface_destroy(it->second.surface);
  // Without forget the entry stays, now with no surface, so the picture is painted anew by
  // PaintWantedPictures. With forget the window is no longer tracked at all.
  it->second.surface = nullptr;
  it->second.serial = NextShownSerial();
  if (forget) ShownPictures().erase(it);
}

}  // namespace ui

CClientDC::CClientDC(CWnd* window) {
  const HWND handle = window != nullptr ? window->GetSafeHwnd() : nullptr;
  if (handle == nullptr) {
    CreateCompatibleDC(nullptr);
  } else {
    // Creates an entry on first use, which by itself marks the window's picture as wanted.
    ShownPicture& shown = ShownPictures()[handle];
    CRect r;
    window->GetClientRect(&r);
    // A picture of another size is of an older layout.
    if (shown.surface != nullptr && (cairo_image_surface_get_width(shown.surface) != std::max(r.Width(), 1) ||
                                     cairo_image_surface_get_height(shown.surface) != std::max(r.Height(), 1)))
      ui::DropShownPicture(handle);
    // Null here means a new entry or a picture just dropped for its size. This context then draws
    // on a scratch surface, and a later one finds the picture once it has been painted.
    if (shown.surface != nullptr) {
      AttachSurface(shown.surface);
      m_window = handle;
    } else {
      CreateCompatibleDC(nullptr);
    }
  }
  if (window != nullptr && window->GetFont() != nullptr) m_font = window->GetFont()->GetSafeHandle();
}

CClientDC::~CClientDC() {
  // Set only when the context drew on a kept picture; otherwise there is nothing to show and the
  // base destructor cleans up.
  if (m_window == nullptr) return;
  // The drawing must be in the picture before the window is told of it, and the flush needs the
  // cairo context that DeleteDC is about to release.
  if (m_cr != nullptr) cairo_surface_flush(cairo_get_target(m_cr));
  DeleteDC();
  // The window is looked up again by its handle, since it may have been destroyed while this
  // context existed.
  if (CWnd* window = CWnd::FromHandle(m_window)) window->NotifyPeer(ui::Change::Overlay);
}
