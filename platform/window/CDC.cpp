#include "platform/window/CDC.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdio>
#include <map>

#include "platform/window/CWnd.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/UiContext.h"

namespace {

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
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
  return buf;
}

// Text renders the same on every machine: grey antialiasing, no hinting.
void ApplyFixedFontOptions(cairo_t* cr) {
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
}

PangoLayout* MakeDcLayout(cairo_t* cr, const CFont* font, const CString& text) {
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
  int px = lf.lfHeight < 0 ? -lf.lfHeight : (lf.lfHeight * 4 + 2) / 5;
  if (px == 0) px = 11;
  pango_font_description_set_absolute_size(desc, static_cast<double>(px) * PANGO_SCALE);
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

void CDC::MakeContext(cairo_surface_t* surface) {
  static std::uintptr_t nextHandle = 0x200000;
  if (m_cr != nullptr) cairo_destroy(m_cr);
  m_cr = cairo_create(surface);
  ApplyFixedFontOptions(m_cr);
  if (m_hDC == nullptr) {
    ui::Context::Get().AssertUiThread();
    m_hDC = reinterpret_cast<HDC>(nextHandle);
    nextHandle += 0x10;
    DcHandleTable()[m_hDC] = this;
  }
  m_origin = CPoint();
}

BOOL CDC::CreateCompatibleDC(CDC*) {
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
  if (m_hDC == nullptr && m_cr == nullptr) return FALSE;
  if (m_cr != nullptr) cairo_destroy(m_cr);
  m_cr = nullptr;
  if (m_hDC != nullptr) DcHandleTable().erase(m_hDC);
  m_hDC = nullptr;
  return TRUE;
}

void CDC::Record(const std::string& call) {
  if (m_recording != nullptr) m_recording->calls.push_back(call);
}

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
  if (font) Record(std::string("SelectFont ") + font->m_logFont.lfFaceName + " " + std::to_string(font->m_logFont.lfHeight));
  return old;
}

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
  CBitmap* old = GetCurrentBitmap();
  if (bitmap == nullptr || bitmap->GetSurface() == nullptr) return nullptr;
  m_bitmap = bitmap->GetSafeHandle();
  const CPoint origin = m_origin;
  MakeContext(bitmap->GetSurface());
  (void)origin;
  const CSize size = bitmap->GetBitmapDimension();
  Record("SelectBitmap " + std::to_string(size.cx) + "x" + std::to_string(size.cy));
  return old;
}

CGdiObject* CDC::SelectStockObject(int index) { return SelectObject(CGdiObject::Stock(index)); }

CPen* CDC::GetCurrentPen() const {
  CPen* p = CPen::FromHandle(static_cast<HPEN>(m_pen));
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

int CDC::SaveDC() {
  if (m_cr) cairo_save(m_cr);
  m_saved.push_back({m_pen, m_brush, m_font, m_textColor, m_bkColor, m_bkMode, m_origin, m_position});
  return static_cast<int>(m_saved.size());
}

BOOL CDC::RestoreDC(int saved) {
  if (saved < 0) saved = static_cast<int>(m_saved.size()) + saved + 1;
  if (saved <= 0 || saved > static_cast<int>(m_saved.size())) return FALSE;
  while (static_cast<int>(m_saved.size()) >= saved) {
    const Saved s = m_saved.back();
    m_saved.pop_back();
    if (m_cr) cairo_restore(m_cr);
    m_pen = s.pen, m_brush = s.brush, m_font = s.font;
    m_textColor = s.textColor, m_bkColor = s.bkColor, m_bkMode = s.bkMode;
    m_origin = s.origin, m_position = s.position;
  }
  return TRUE;
}

CPoint CDC::SetViewportOrg(int x, int y) { return OffsetViewportOrg(x - m_origin.x, y - m_origin.y); }

CPoint CDC::OffsetViewportOrg(int dx, int dy) {
  const CPoint old = m_origin;
  m_origin.Offset(dx, dy);
  if (m_cr) cairo_translate(m_cr, dx, dy);
  return old;
}

int CDC::IntersectClipRect(LPCRECT rect) {
  if (m_cr == nullptr || rect == nullptr) return 0;
  cairo_rectangle(m_cr, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
  cairo_clip(m_cr);
  return 2;
}

int CDC::GetClipBox(LPRECT rect) const {
  if (m_cr == nullptr || rect == nullptr) return 0;
  double x1, y1, x2, y2;
  cairo_clip_extents(m_cr, &x1, &y1, &x2, &y2);
  *rect = CRect(static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2), static_cast<int>(y2));
  return 2;
}

int CDC::GetDeviceCaps(int index) const {
  switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case HORZRES:
    case VERTRES: {
      CBitmap* b = GetCurrentBitmap();
      const CSize s = b ? b->GetBitmapDimension() : CSize(1280, 1024);
      return index == HORZRES ? s.cx : s.cy;
    }
    default: return 0;
  }
}

void CDC::SetSourceColor(COLORREF color) const {
  cairo_set_source_rgb(m_cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0);
}

bool CDC::PenDraws() const {
  const CPen* pen = GetCurrentPen();
  return pen->m_style != PS_NULL;
}

void CDC::StrokeAndFill(bool fill) {
  if (m_cr == nullptr) return;
  const CBrush* brush = GetCurrentBrush();
  if (fill && !brush->m_null) {
    SetSourceColor(brush->m_color);
    cairo_fill_preserve(m_cr);
  }
  if (PenDraws()) {
    const CPen* pen = GetCurrentPen();
    SetSourceColor(pen->m_color);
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
    cairo_new_path(m_cr);
  }
}

CPoint CDC::MoveTo(int x, int y) {
  const CPoint old = m_position;
  m_position = CPoint(x, y);
  Record("MoveTo " + std::to_string(x) + "," + std::to_string(y));
  return old;
}

BOOL CDC::LineTo(int x, int y) {
  Record("LineTo " + std::to_string(x) + "," + std::to_string(y));
  if (m_cr) {
    // Pixel centres, so one-pixel lines cover whole pixels.
    cairo_move_to(m_cr, m_position.x + 0.5, m_position.y + 0.5);
    cairo_line_to(m_cr, x + 0.5, y + 0.5);
    StrokeAndFill(false);
  }
  m_position = CPoint(x, y);
  return TRUE;
}

BOOL CDC::Polyline(const POINT* points, int count) {
  if (points == nullptr || count < 2) return FALSE;
  Record("Polyline " + std::to_string(count));
  if (m_cr) {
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
    cairo_close_path(m_cr);
    StrokeAndFill(true);
  }
  return TRUE;
}

BOOL CDC::Rectangle(int x1, int y1, int x2, int y2) {
  Record("Rectangle " + DcRectText(x1, y1, x2, y2));
  if (m_cr) {
    cairo_rectangle(m_cr, x1 + 0.5, y1 + 0.5, x2 - x1 - 1, y2 - y1 - 1);
    StrokeAndFill(true);
  }
  return TRUE;
}

BOOL CDC::Ellipse(int x1, int y1, int x2, int y2) {
  Record("Ellipse " + DcRectText(x1, y1, x2, y2));
  if (m_cr && x2 > x1 && y2 > y1) {
    cairo_save(m_cr);
    cairo_translate(m_cr, (x1 + x2) / 2.0, (y1 + y2) / 2.0);
    cairo_scale(m_cr, (x2 - x1) / 2.0, (y2 - y1) / 2.0);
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
    cairo_set_dash(m_cr, nullptr, 0, 0);
    cairo_rectangle(m_cr, rect->left + 0.5, rect->top + 0.5, rect->right - rect->left - 1, rect->bottom - rect->top - 1);
    cairo_stroke(m_cr);
  }
}

void CDC::Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight) {
  if (rect == nullptr) return;
  const CRect r(*rect);
  FillSolidRect(r.left, r.top, r.Width() - 1, 1, topLeft);
  FillSolidRect(r.left, r.top, 1, r.Height() - 1, topLeft);
  FillSolidRect(r.right - 1, r.top, 1, r.Height(), bottomRight);
  FillSolidRect(r.left, r.bottom - 1, r.Width(), 1, bottomRight);
}

void CDC::DrawFocusRect(LPCRECT rect) {
  if (rect == nullptr) return;
  Record("DrawFocusRect " + DcRectText(rect->left, rect->top, rect->right, rect->bottom));
  if (m_cr) {
    const double dot[] = {1.0, 1.0};
    cairo_set_source_rgb(m_cr, 0, 0, 0);
    cairo_set_line_width(m_cr, 1);
    cairo_set_dash(m_cr, dot, 2, 0);
    cairo_rectangle(m_cr, rect->left + 0.5, rect->top + 0.5, rect->right - rect->left - 1, rect->bottom - rect->top - 1);
    cairo_stroke(m_cr);
    cairo_set_dash(m_cr, nullptr, 0, 0);
  }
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
  cairo_user_to_device(m_cr, &dx, &dy);
  const int px = static_cast<int>(dx), py = static_cast<int>(dy);
  if (px < 0 || py < 0 || px >= cairo_image_surface_get_width(s) || py >= cairo_image_surface_get_height(s))
    return static_cast<COLORREF>(-1);
  cairo_surface_flush(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  const std::uint32_t v = *reinterpret_cast<const std::uint32_t*>(
      data + static_cast<std::size_t>(py) * cairo_image_surface_get_stride(s) + static_cast<std::size_t>(px) * 4);
  return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

CSize CDC::GetTextExtent(const CString& text) const {
  cairo_t* cr = m_cr;
  cairo_surface_t* scratch = nullptr;
  if (cr == nullptr) {
    scratch = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    cr = cairo_create(scratch);
    ApplyFixedFontOptions(cr);
  }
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
  if (m_cr == nullptr) return TRUE;
  PangoLayout* layout = MakeDcLayout(m_cr, GetCurrentFont(), text);
  int w = 0, h = 0;
  pango_layout_get_pixel_size(layout, &w, &h);
  if (m_bkMode == OPAQUE) {
    SetSourceColor(m_bkColor);
    cairo_rectangle(m_cr, x, y, w, h);
    cairo_fill(m_cr);
  }
  SetSourceColor(m_textColor);
  cairo_move_to(m_cr, x, y);
  pango_cairo_show_layout(m_cr, layout);
  g_object_unref(layout);
  return TRUE;
}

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
  if ((format & DT_WORDBREAK) && !single) {
    pango_layout_set_width(layout, std::max(r.Width(), 1) * PANGO_SCALE);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  }
  if (format & DT_END_ELLIPSIS) {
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
    rect->right = rect->left + ((format & DT_WORDBREAK) && !single ? std::min(w, r.Width()) : w);
    rect->bottom = rect->top + h;
  } else if (m_cr != nullptr) {
    // A layout with a width aligns inside it; without one, place it here.
    const bool hasWidth = pango_layout_get_width(layout) >= 0;
    int x = r.left;
    if (!hasWidth) {
      if (format & DT_CENTER) x = r.left + (r.Width() - w) / 2;
      else if (format & DT_RIGHT) x = r.right - w;
    } else if (format & (DT_CENTER | DT_RIGHT)) {
      pango_layout_set_width(layout, std::max(r.Width(), 1) * PANGO_SCALE);
    }
    int y = r.top;
    if (single && (format & DT_VCENTER)) y = r.top + (r.Height() - h) / 2;
    else if (single && (format & DT_BOTTOM)) y = r.bottom - h;
    cairo_save(m_cr);
    if ((format & DT_NOCLIP) == 0) {
      cairo_rectangle(m_cr, r.left, r.top, r.Width(), r.Height());
      cairo_clip(m_cr);
    }
    if (m_bkMode == OPAQUE) {
      SetSourceColor(m_bkColor);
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

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, DWORD) {
  if (source == nullptr || source->m_cr == nullptr) return FALSE;
  Record("BitBlt " + DcRectText(x, y, x + width, y + height) + " from " + std::to_string(xSrc) + "," +
         std::to_string(ySrc));
  if (m_cr == nullptr) return TRUE;
  cairo_surface_t* s = cairo_get_target(source->m_cr);
  cairo_surface_flush(s);
  cairo_save(m_cr);
  cairo_rectangle(m_cr, x, y, width, height);
  cairo_clip(m_cr);
  cairo_set_source_surface(m_cr, s, x - xSrc, y - ySrc);
  cairo_paint(m_cr);
  cairo_restore(m_cr);
  return TRUE;
}

// ---- paint and client contexts ----

CPaintDC::CPaintDC(CWnd* window) {
  m_target = window ? window->GetPaintTarget() : nullptr;
  if (m_target != nullptr && m_target->m_cr != nullptr) {
    // Draw through the painting pass's context, from its present state.
    m_cr = cairo_reference(m_target->m_cr);
    cairo_save(m_cr);
    m_shared = true;
    m_recording = m_target->m_recording;
    m_pen = m_target->m_pen, m_brush = m_target->m_brush, m_font = m_target->m_font;
    m_origin = m_target->m_origin;
    static std::uintptr_t nextPaintHandle = 0x300000;
    m_hDC = reinterpret_cast<HDC>(nextPaintHandle);
    nextPaintHandle += 0x10;
    DcHandleTable()[m_hDC] = this;
  } else {
    CreateCompatibleDC(nullptr);
  }
  if (window != nullptr && window->GetFont() != nullptr) m_font = window->GetFont()->GetSafeHandle();
}

CPaintDC::~CPaintDC() {
  if (m_shared && m_cr != nullptr) {
    while (!m_saved.empty()) RestoreDC(static_cast<int>(m_saved.size()));
    cairo_restore(m_cr);
  }
}

CClientDC::CClientDC(CWnd* window) {
  CreateCompatibleDC(nullptr);
  if (window != nullptr && window->GetFont() != nullptr) m_font = window->GetFont()->GetSafeHandle();
}
