#include "platform/window/GdiObjects.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/win/ModuleResources.h"
#include "platform/window/UiContext.h"

namespace {

std::map<HGDIOBJ, CGdiObject*>& GdiHandleTable() {
  static std::map<HGDIOBJ, CGdiObject*> table;
  return table;
}

std::uintptr_t& NextGdiHandle() {
  static std::uintptr_t next = 0x100000;
  return next;
}

void CopyFaceName(LOGFONT& lf, const char* face) {
  std::memset(lf.lfFaceName, 0, sizeof lf.lfFaceName);
  if (face != nullptr) std::strncpy(lf.lfFaceName, face, sizeof lf.lfFaceName - 1);
}

}  // namespace

CGdiObject::CGdiObject() = default;

CGdiObject::~CGdiObject() { DeleteObject(); }

void CGdiObject::Attach(Kind kind) {
  ui::Context::Get().AssertUiThread();
  if (m_hObject == nullptr) {
    m_hObject = reinterpret_cast<HGDIOBJ>(NextGdiHandle());
    NextGdiHandle() += 0x10;
    GdiHandleTable()[m_hObject] = this;
  }
  m_kind = kind;
}

BOOL CGdiObject::DeleteObject() {
  if (m_hObject == nullptr) return FALSE;
  Release();
  GdiHandleTable().erase(m_hObject);
  m_hObject = nullptr;
  m_kind = Kind::None;
  return TRUE;
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ handle) {
  auto it = GdiHandleTable().find(handle);
  return it == GdiHandleTable().end() ? nullptr : it->second;
}

CGdiObject* CGdiObject::Stock(int index) {
  static CBrush white(RGB(255, 255, 255)), ltgray(RGB(192, 192, 192)), gray(RGB(128, 128, 128)),
      black(RGB(0, 0, 0)), nullBrush;
  static CPen whitePen(PS_SOLID, 1, RGB(255, 255, 255)), blackPen(PS_SOLID, 1, RGB(0, 0, 0)),
      nullPen(PS_NULL, 0, 0);
  static CFont guiFont;
  if (nullBrush.m_hObject == nullptr) nullBrush.CreateNullBrush();
  if (guiFont.m_hObject == nullptr) guiFont.CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "MS Shell Dlg");
  switch (index) {
    case WHITE_BRUSH: return &white;
    case LTGRAY_BRUSH: return &ltgray;
    case GRAY_BRUSH: return &gray;
    case BLACK_BRUSH: return &black;
    case NULL_BRUSH: return &nullBrush;
    case WHITE_PEN: return &whitePen;
    case BLACK_PEN: return &blackPen;
    case NULL_PEN: return &nullPen;
    case DEFAULT_GUI_FONT: return &guiFont;
    default: return nullptr;
  }
}

BOOL CPen::CreatePen(int style, int width, COLORREF color) {
  m_style = style;
  m_width = std::max(width, 0);
  m_color = color;
  Attach(Kind::Pen);
  return TRUE;
}

CPen* CPen::FromHandle(HPEN handle) {
  CGdiObject* o = CGdiObject::FromHandle(handle);
  return o && o->GetKind() == Kind::Pen ? static_cast<CPen*>(o) : nullptr;
}

BOOL CBrush::CreateSolidBrush(COLORREF color) {
  m_color = color;
  m_null = false;
  Attach(Kind::Brush);
  return TRUE;
}

BOOL CBrush::CreateNullBrush() {
  m_null = true;
  Attach(Kind::Brush);
  return TRUE;
}

CBrush* CBrush::FromHandle(HBRUSH handle) {
  CGdiObject* o = CGdiObject::FromHandle(handle);
  return o && o->GetKind() == Kind::Brush ? static_cast<CBrush*>(o) : nullptr;
}

BOOL CFont::CreateFontIndirect(const LOGFONT* logFont) {
  if (logFont == nullptr) return FALSE;
  m_logFont = *logFont;
  m_logFont.lfFaceName[sizeof m_logFont.lfFaceName - 1] = '\0';
  Attach(Kind::Font);
  return TRUE;
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                       BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                       BYTE quality, BYTE pitchAndFamily, LPCTSTR faceName) {
  LOGFONT lf{};
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = italic;
  lf.lfUnderline = underline;
  lf.lfStrikeOut = strikeOut;
  lf.lfCharSet = charSet;
  lf.lfOutPrecision = outPrecision;
  lf.lfClipPrecision = clipPrecision;
  lf.lfQuality = quality;
  lf.lfPitchAndFamily = pitchAndFamily;
  CopyFaceName(lf, faceName);
  return CreateFontIndirect(&lf);
}

BOOL CFont::CreatePointFont(int pointSize, LPCTSTR faceName, CDC*) {
  LOGFONT lf{};
  // Tenths of a point at 96 pixels per inch, rounded.
  lf.lfHeight = -((pointSize * 96 + 360) / 720);
  lf.lfWeight = FW_NORMAL;
  CopyFaceName(lf, faceName);
  return CreateFontIndirect(&lf);
}

int CFont::GetLogFont(LOGFONT* logFont) const {
  if (logFont == nullptr || m_hObject == nullptr) return 0;
  *logFont = m_logFont;
  return static_cast<int>(sizeof(LOGFONT));
}

CFont* CFont::FromHandle(HFONT handle) {
  CGdiObject* o = CGdiObject::FromHandle(handle);
  return o && o->GetKind() == Kind::Font ? static_cast<CFont*>(o) : nullptr;
}

CString CFont::GetRenderFace() const {
  const CString face(m_logFont.lfFaceName);
  if (face.CompareNoCase("Courier New") == 0 || face.CompareNoCase("Courier") == 0 ||
      face.CompareNoCase("Consolas") == 0 || face.CompareNoCase("Lucida Console") == 0)
    return "Liberation Mono";
  if (face.CompareNoCase("Times New Roman") == 0 || face.CompareNoCase("Times") == 0) return "Liberation Serif";
  return "Liberation Sans";
}

BOOL CBitmap::CreateCompatibleBitmap(CDC*, int width, int height) {
  return CreateBitmap(width, height, 1, 32, nullptr);
}

BOOL CBitmap::CreateBitmap(int width, int height, UINT, UINT, const void* bits) {
  if (width <= 0 || height <= 0 || width > 32767 || height > 32767) return FALSE;
  Release();
  m_surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(m_surface);
    m_surface = nullptr;
    return FALSE;
  }
  m_width = width;
  m_height = height;
  cairo_surface_flush(m_surface);
  unsigned char* data = cairo_image_surface_get_data(m_surface);
  const int stride = cairo_image_surface_get_stride(m_surface);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
    for (int x = 0; x < width; ++x)
      row[x] = bits ? (static_cast<const std::uint32_t*>(bits)[static_cast<std::size_t>(y) * width + x] & 0xFFFFFF)
                    : 0;
  }
  cairo_surface_mark_dirty(m_surface);
  Attach(Kind::Bitmap);
  return TRUE;
}

namespace {
struct PngSource {
  const unsigned char* data;
  std::size_t size;
  std::size_t at;
};

cairo_status_t ReadPng(void* closure, unsigned char* out, unsigned int length) {
  auto* source = static_cast<PngSource*>(closure);
  if (length > source->size - source->at) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(out, source->data + source->at, length);
  source->at += length;
  return CAIRO_STATUS_SUCCESS;
}
}  // namespace

cairo_surface_t* OvDecodePng(const void* data, std::size_t size) {
  static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (data == nullptr || size < 8 || std::memcmp(data, signature, 8) != 0) return nullptr;
  PngSource source{static_cast<const unsigned char*>(data), size, 0};
  cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(&ReadPng, &source);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  return surface;
}

BOOL CBitmap::LoadPng(const void* data, std::size_t size) {
  cairo_surface_t* picture = OvDecodePng(data, size);
  if (picture == nullptr) return FALSE;
  const int width = cairo_image_surface_get_width(picture), height = cairo_image_surface_get_height(picture);
  if (!CreateBitmap(width, height, 1, 32, nullptr)) {
    cairo_surface_destroy(picture);
    return FALSE;
  }
  cairo_t* cr = cairo_create(m_surface);
  cairo_set_source_surface(cr, picture, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(picture);
  cairo_surface_flush(m_surface);
  return TRUE;
}

BOOL CBitmap::LoadBitmap(UINT id) { return LoadBitmap(MAKEINTRESOURCE(id)); }

BOOL CBitmap::LoadBitmap(LPCTSTR name) {
  HINSTANCE module = AfxFindResourceHandle(name, RT_BITMAP);
  HRSRC resource = module != nullptr ? FindResource(module, name, RT_BITMAP) : nullptr;
  if (resource == nullptr) return FALSE;
  return LoadPng(LockResource(LoadResource(module, resource)), SizeofResource(module, resource));
}

int CBitmap::GetBitmap(BITMAP* info) const {
  if (info == nullptr || m_surface == nullptr) return 0;
  info->bmType = 0;
  info->bmWidth = m_width;
  info->bmHeight = m_height;
  info->bmWidthBytes = cairo_image_surface_get_stride(m_surface);
  info->bmPlanes = 1;
  info->bmBitsPixel = 32;
  info->bmBits = cairo_image_surface_get_data(m_surface);
  return static_cast<int>(sizeof(BITMAP));
}

CBitmap* CBitmap::FromHandle(HBITMAP handle) {
  CGdiObject* o = CGdiObject::FromHandle(handle);
  return o && o->GetKind() == Kind::Bitmap ? static_cast<CBitmap*>(o) : nullptr;
}

bool CBitmap::WritePng(const char* path) const {
  if (m_surface == nullptr || path == nullptr) return false;
  cairo_surface_flush(m_surface);
  return cairo_surface_write_to_png(m_surface, path) == CAIRO_STATUS_SUCCESS;
}

void CBitmap::Release() {
  if (m_surface != nullptr) cairo_surface_destroy(m_surface);
  m_surface = nullptr;
  m_width = m_height = 0;
}
