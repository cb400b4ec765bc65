/*
 * Implements the drawing objects on cairo and Pango: each one gets a number as its handle, and a
 * process-wide table leads from that number back to the object. The create methods fill an object
 * and then call Attach, while DeleteObject releases the contents and takes the handle out of the
 * table. Bitmaps keep their picture in a 32-bit cairo surface; a DIB section has its own bits
 * beside it, and PushDibBits and PullDibBits carry changes between the two through the row decoder
 * and encoder. Regions wrap cairo regions, and palettes share the bitmaps' nearest-colour search.
 */
#include "platform/window/GdiObjects.h"

#include "platform/window/ImageResources.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>

#include "platform/win/ModuleResources.h"
#include "platform/window/CDC.h"
#include "platform/window/UiContext.h"

namespace {

// Never destroyed: GDI objects held by statics of the program and its
// libraries are deleted at exit, after a table of ordinary lifetime would be.
std::map<HGDIOBJ, CGdiObject*>& GdiHandleTable() {
  static auto* const table = new std::map<HGDIOBJ, CGdiObject*>;
  return *table;
}

std::string LowerAscii(const char* text) {
  // Null becomes an empty string. Only A to Z are changed, so the result does not depend on the
  // locale and bytes of UTF-8 names pass through.
  std::string lower(text != nullptr ? text : "");
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

// The families Pango can draw, by their lower-case names, each with its own
// spelling: read once, as the font list of the program's first text.
const std::unordered_map<std::string, std::string>& InstalledFamilies() {
  static const std::unordered_map<std::string, std::string> families = [] {
    std::unordered_map<std::string, std::string> found;
    PangoFontFamily** list = nullptr;
    int count = 0;
    // The call allocates the array but not the families in it, so only the array is freed. Should
    // two names differ just in case, emplace keeps the first.
    pango_font_map_list_families(pango_cairo_font_map_get_default(), &list, &count);
    for (int i = 0; i < count; ++i)
      if (const char* name = pango_font_family_get_name(list[i]); name != nullptr && *name != '\0')
        found.emplace(LowerAscii(name), name);
    g_free(list);
    return found;
  }();
  return families;
}

std::uintptr_t& NextGdiHandle() {
  // Numbers step upwards from here and are not given back, so the handle of a deleted object is
  // not taken over by a newer one and FromHandle answers null for it.
  static std::uintptr_t next = 0x100000;
  return next;
}

void CopyFaceName(LOGFONT& lf, const char* face) {
  // Clearing the whole array and copying at most its size less one leaves a zero at the end
  // however long the name is.
  std::memset(lf.lfFaceName, 0, sizeof lf.lfFaceName);
  if (face != nullptr) std::strncpy(lf.lfFaceName, face, sizeof lf.lfFaceName - 1);
}

}  // namespace

CGdiObject::CGdiObject() = default;

CGdiObject::~CGdiObject() { DeleteObject(); }

void CGdiObject::Attach(Kind kind) {
  ui::Context::Get().AssertUiThread();
  // An object that already has a handle keeps it: creating again changes what the handle shows,
  // not its number, so copies of the handle stay valid.
  if (m_hObject == nullptr) {
    m_hObject = reinterpret_cast<HGDIOBJ>(NextGdiHandle());
    NextGdiHandle() += 0x10;
    GdiHandleTable()[m_hObject] = this;
  }
  m_kind = kind;
}

BOOL CGdiObject::DeleteObject() {
  // An object without a handle has nothing to release, which makes a second call, or the
  // destructor after an explicit one, do nothing.
  if (m_hObject == nullptr) return FALSE;
  // Release drops the contents while the object is still registered; afterwards the object can be
  // created anew and gets a new handle.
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
  // These two are built empty, so they are created here on the first call, and again if a caller
  // has deleted them since.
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
  // A negative width is stored as 0.
  m_width = std::max(width, 0);
  m_color = color;
  Attach(Kind::Pen);
  return TRUE;
}

CPen* CPen::FromHandle(HPEN handle) {
  CGdiObject* o = CGdiObject::FromHandle(handle);
  // The table holds objects of every kind, so the kind is tested before the cast; a pen's handle
  // asked for as a brush gives null. The other FromHandle methods work the same way.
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
  // The caller's record may fill the whole array with its face name; the forced zero lets later
  // code read it as a string.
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

BOOL CFont::CreatePointFont(int pointSize, LPCTSTR faceName, CDC* dc) {
  LOGFONT lf{};
  // Tenths of a point at the context's pixels per inch (96 without one, or
  // for a screen), rounded: a printer's font is as tall on paper.
  const int dpi = dc != nullptr && dc->GetDeviceCaps(LOGPIXELSY) > 0 ? dc->GetDeviceCaps(LOGPIXELSY) : 96;
  // Adding 360, half of 720, rounds to the nearest pixel: 80 tenths at 96 per inch give (7680 +
  // 360) / 720 = 11, stored as -11 because a negative height means character height.
  lf.lfHeight = -((pointSize * dpi + 360) / 720);
  lf.lfWeight = FW_NORMAL;
  CopyFaceName(lf, faceName);
  return CreateFontIndirect(&lf);
}

int CFont::GetLogFont(LOGFONT* logFont) const {
  // Returns the size of the record on success, so callers can test the result as a flag; a font
  // not yet created gives 0 and leaves the record untouched.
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
  // These names are mapped before the installed families are looked up, so they are drawn in the
  // replacement face even where the named font exists. Changing the order would make text widths
  // differ between machines.
  if (face.CompareNoCase("Courier New") == 0 || face.CompareNoCase("Courier") == 0 ||
      face.CompareNoCase("Consolas") == 0 || face.CompareNoCase("Lucida Console") == 0)
    return "Liberation Mono";
  if (face.CompareNoCase("Times New Roman") == 0 || face.CompareNoCase("Times") == 0) return "Liberation Serif";
  // A family the machine has is drawn in its own face (the user chose it
  // from the list of those families); any other name, the faces of the
  // dialogs' templates among them, falls back to one face on every machine.
  const auto& families = InstalledFamilies();
  // The lookup ignores ASCII case and returns the family's own spelling, not the one in the
  // LOGFONT.
  if (auto found = families.find(LowerAscii(m_logFont.lfFaceName)); found != families.end())
    return found->second.c_str();
  return "Liberation Sans";
}

BOOL CBitmap::CreateCompatibleBitmap(CDC*, int width, int height) {
  return CreateBitmap(width, height, 1, 32, nullptr);
}

BOOL CBitmap::CreateBitmap(int width, int height, UINT, UINT, const void* bits) {
  // Tested before Release, so a refused size leaves the present picture as it was; a failure after
  // Release leaves the bitmap without one.
  if (width <= 0 || height <= 0 || width > 32767 || height > 32767) return FALSE;
  Release();
  // The surface is 32 bits a pixel whatever plane and bit counts are passed, and bits, when given,
  // are read as rows of width 32-bit pixels without padding.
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
    // The stride counts bytes, so the row is found on the byte pointer before the cast. Widening y
    // first keeps the product out of int arithmetic.
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
    for (int x = 0; x < width; ++x)
      row[x] = bits ? (static_cast<const std::uint32_t*>(bits)[static_cast<std::size_t>(y) * width + x] & 0xFFFFFF)
                    : 0;
  }
  // Pixels were written behind cairo's back; the flush before and this mark after make it use the
  // new ones.
  cairo_surface_mark_dirty(m_surface);
  Attach(Kind::Bitmap);
  return TRUE;
}

namespace {
// A read position over memory that belongs to the caller. The position never passes the size, so
// the subtraction in ReadPng cannot wrap.
struct PngSource {
  const unsigned char* data;
  std::size_t size;
  std::size_t at;
};

cairo_status_t ReadPng(void* closure, unsigned char* out, unsigned int length) {
  auto* source = static_cast<PngSource*>(closure);
  // A request for more than is left fails as a whole, which turns a truncated picture into a cairo
  // error instead of a read past the end.
  if (length > source->size - source->at) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(out, source->data + source->at, length);
  source->at += length;
  return CAIRO_STATUS_SUCCESS;
}
}  // namespace

cairo_surface_t* OvDecodePng(const void* data, std::size_t size) {
  static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The signature test turns away other formats before the decoder starts. The returned surface
  // belongs to the caller, who must destroy it.
  if (data == nullptr || size < 8 || std::memcmp(data, signature, 8) != 0) return nullptr;
  PngSource source{static_cast<const unsigned char*>(data), size, 0};
  cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(&ReadPng, &source);
  // On failure cairo returns an error surface rather than null, so the status has to be asked, and
  // that surface is destroyed too.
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
  // The picture is copied into a surface of the bitmap's own format, which starts black;
  // transparent parts of the PNG therefore come out blended with black.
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
  // The resource's bytes must be a PNG, since LoadPng is the only reader they are given to.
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
  // Points into the surface itself, so it stays usable only until the bitmap is released or
  // created again.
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
  // Frees the contents but leaves handle and kind alone, which lets CreateBitmap refill the object
  // under its old handle.
  if (m_surface != nullptr) cairo_surface_destroy(m_surface);
  m_surface = nullptr;
  m_width = m_height = 0;
  m_dibInfo.clear();
  m_dibBits.clear();
}

// ---- device-independent bitmaps ----

DWORD DibColorCount(const BITMAPINFOHEADER& header) {
  // A stated count wins, capped at 256. Without one, indexed formats have a full table (4 bits
  // give 16 entries) and deeper formats have none.
  if (header.biClrUsed != 0) return std::min<DWORD>(header.biClrUsed, 256);
  return header.biBitCount <= 8 ? (1u << header.biBitCount) : 0;
}

DWORD DibBitsOffset(const BITMAPINFOHEADER& header) {
  // 0 means the header is too short to be understood.
  if (header.biSize < sizeof(BITMAPINFOHEADER)) return 0;
  // The three masks follow the header only when it is the plain 40-byte one; longer headers hold
  // them inside. So 8 bits with a full table start at 40 + 256 * 4 = 1064, and 16-bit fields
  // without a table at 40 + 12 = 52.
  const DWORD masks = header.biCompression == BI_BITFIELDS && header.biSize == sizeof(BITMAPINFOHEADER) ? 12 : 0;
  return header.biSize + masks + DibColorCount(header) * 4;
}

namespace {

// The layouts the decoder and encoder take: uncompressed, or bit fields of
// 16 and 32 bits, sizes a picture can hold.
bool DibLayoutSupported(const BITMAPINFOHEADER& h) {
  // Height may be negative, which marks a picture stored from the top down, but not zero. The
  // bounds also let later code negate the height without overflow.
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biWidth <= 0 || h.biHeight == 0 || h.biWidth > 32767 ||
      h.biHeight > 32767 || h.biHeight < -32767)
    return false;
  switch (h.biBitCount) {
    case 1:
    case 4:
    case 8:
    case 24: return h.biCompression == BI_RGB;
    case 16:
    case 32: return h.biCompression == BI_RGB || h.biCompression == BI_BITFIELDS;
    default: return false;
  }
}

// For each component, where its bits sit in a pixel: the mask, the distance to its lowest bit and
// the number of bits.
struct DibMasks {
  DWORD mask[3]{};  // red, green, blue
  int shift[3]{};
  int bits[3]{};
};

DibMasks DibMasksOf(const BITMAPINFO* info) {
  const BITMAPINFOHEADER& h = info->bmiHeader;
  DibMasks m;
  if (h.biCompression == BI_BITFIELDS) {
    // The masks lie 40 bytes in for both header kinds: behind the plain header, or as the next
    // fields of a longer one.
    std::memcpy(m.mask, reinterpret_cast<const BYTE*>(info) + sizeof(BITMAPINFOHEADER), 12);
  } else if (h.biBitCount == 16) {
    m.mask[0] = 0x7C00, m.mask[1] = 0x03E0, m.mask[2] = 0x001F;
  } else {
    m.mask[0] = 0xFF0000, m.mask[1] = 0x00FF00, m.mask[2] = 0x0000FF;
  }
  for (int c = 0; c < 3; ++c) {
    // First the zeros below the mask are counted, then its ones: 0x03E0 gives shift 5 and 5 bits.
    // An empty mask gives 0 and 0, and WidenComponent turns that into 0.
    DWORD v = m.mask[c];
    while (v != 0 && (v & 1) == 0) v >>= 1, ++m.shift[c];
    while (v & 1) v >>= 1, ++m.bits[c];
  }
  return m;
}

// A component of b bits widened to 8 by repeating its high bits.
unsigned WidenComponent(DWORD value, int bits) {
  if (bits <= 0) return 0;
  // A component wider than 8 bits keeps its top 8.
  if (bits >= 8) return static_cast<unsigned>(value >> (bits - 8)) & 0xFF;
  // The value is repeated until at least 8 bits are filled and the surplus is cut off below. For 5
  // bits, 16 becomes 528 in 10 bits and then 528 >> 2 = 132, while 31 becomes 255, so full
  // brightness stays full.
  unsigned out = 0;
  int filled = 0;
  while (filled < 8) {
    out = (out << bits) | value;
    filled += bits;
  }
  return (out >> (filled - 8)) & 0xFF;
}

unsigned NearestColor(const RGBQUAD* colors, std::size_t count, unsigned r, unsigned g, unsigned b) {
  // Compares squared distances in red, green and blue. The first of equal entries wins and an
  // exact match ends the search. An empty table also gives 0, so callers test for one beforehand.
  unsigned best = 0;
  long bestDistance = -1;
  for (std::size_t i = 0; i < count; ++i) {
    const long dr = static_cast<long>(colors[i].rgbRed) - r, dg = static_cast<long>(colors[i].rgbGreen) - g,
               db = static_cast<long>(colors[i].rgbBlue) - b;
    const long d = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || d < bestDistance) best = static_cast<unsigned>(i), bestDistance = d;
    if (d == 0) break;
  }
  return best;
}

// The picture row that scan line s of the DIB is.
int PictureRow(const BITMAPINFOHEADER& h, UINT s) {
  return h.biHeight > 0 ? h.biHeight - 1 - static_cast<int>(s) : static_cast<int>(s);
}

}  // namespace

std::vector<RGBQUAD> DibColorTable(const BITMAPINFO* info) {
  std::vector<RGBQUAD> table;
  if (info == nullptr) return table;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  const DWORD n = DibColorCount(h);
  if (n == 0) return table;
  const BYTE* colors = reinterpret_cast<const BYTE*>(info) + h.biSize;
  table.resize(n);
  // Reads the entries that follow the header, so the caller's block must reach that far; the count
  // comes from the header alone.
  std::memcpy(table.data(), colors, n * sizeof(RGBQUAD));
  return table;
}

namespace {

// The colour table GetDIBits gives an indexed format when the context has
// no palette: black and white; the 16 standard colours; a 3-3-2 cube.
std::vector<RGBQUAD> DefaultColorTable(int bitCount) {
  std::vector<RGBQUAD> t;
  if (bitCount == 1) {
    t = {{0, 0, 0, 0}, {255, 255, 255, 0}};
  } else if (bitCount == 4) {
    static const BYTE vga[16][3] = {{0, 0, 0},     {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                    {0, 0, 128},   {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                    {128, 128, 128}, {255, 0, 0}, {0, 255, 0},   {255, 255, 0},
                                    {0, 0, 255},   {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    // The rows above are red, green, blue, while an RGBQUAD begins with blue.
    for (const auto& c : vga) t.push_back({c[2], c[1], c[0], 0});
  } else if (bitCount == 8) {
    // The index holds blue in bits 0 and 1, green in bits 2 to 4 and red in bits 5 to 7, each
    // stretched to 0 to 255. Index 28 is full green and 255 is white.
    for (int i = 0; i < 256; ++i)
      t.push_back({static_cast<BYTE>((i & 3) * 85), static_cast<BYTE>(((i >> 2) & 7) * 255 / 7),
                   static_cast<BYTE>(((i >> 5) & 7) * 255 / 7), 0});
  }
  return t;
}

}  // namespace

std::vector<RGBQUAD> DibDefaultColorTable(int bitCount) { return DefaultColorTable(bitCount); }

bool DibDecodeRows(const BITMAPINFO* info, const RGBQUAD* colors, const void* bits, UINT start, UINT lines,
                   cairo_surface_t* picture) {
  if (info == nullptr || bits == nullptr || picture == nullptr) return false;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  if (!DibLayoutSupported(h)) return false;
  const int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  // Columns beyond the narrower of the two are left out, but the row length below still uses the
  // DIB's full width, or every row after the first would be read from the wrong place.
  const int width = std::min(h.biWidth, static_cast<LONG>(cairo_image_surface_get_width(picture)));
  const DWORD rowBytes = DibRowBytes(h.biWidth, h.biBitCount);
  const DWORD ncolors = h.biBitCount <= 8 ? DibColorCount(h) : 0;
  if (h.biBitCount <= 8 && colors == nullptr) return false;
  const DibMasks masks = DibMasksOf(info);
  if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS ||
      cairo_image_surface_get_format(picture) != CAIRO_FORMAT_RGB24)
    return false;
  cairo_surface_flush(picture);
  unsigned char* data = cairo_image_surface_get_data(picture);
  const int stride = cairo_image_surface_get_stride(picture);
  const int pictureHeight = cairo_image_surface_get_height(picture);
  for (UINT line = 0; line < lines; ++line) {
    const UINT s = start + line;
    // Lines past the DIB's height end the loop. Rows that fall outside the picture are merely
    // skipped, because in a bottom-up DIB later lines may still land inside.
    if (static_cast<int>(s) >= height) break;
    const int y = PictureRow(h, s);
    if (y < 0 || y >= pictureHeight) continue;
    const BYTE* src = static_cast<const BYTE*>(bits) + static_cast<std::size_t>(line) * rowBytes;
    auto* out = reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      unsigned r = 0, g = 0, b = 0;
      if (h.biBitCount <= 8) {
        const int bpp = h.biBitCount;
        const unsigned bitPos = static_cast<unsigned>(x) * bpp;
        // The leftmost pixel sits in the high bits of a byte. At 4 bits, pixel 0 is shifted by 4
        // and pixel 1 by 0; at 1 bit, pixel 10 is in byte 1, shifted by 5.
        const unsigned index = (src[bitPos / 8] >> (8 - bpp - bitPos % 8)) & ((1u << bpp) - 1);
        // An index past a shortened colour table is drawn black instead of reading beyond it.
        if (index < ncolors) r = colors[index].rgbRed, g = colors[index].rgbGreen, b = colors[index].rgbBlue;
      } else if (h.biBitCount == 24) {
        b = src[x * 3], g = src[x * 3 + 1], r = src[x * 3 + 2];
      } else {
        DWORD v = 0;
        if (h.biBitCount == 16)
          v = static_cast<DWORD>(src[x * 2]) | (static_cast<DWORD>(src[x * 2 + 1]) << 8);
        else
          std::memcpy(&v, src + x * 4, 4);
        r = WidenComponent((v & masks.mask[0]) >> masks.shift[0], masks.bits[0]);
        g = WidenComponent((v & masks.mask[1]) >> masks.shift[1], masks.bits[1]);
        b = WidenComponent((v & masks.mask[2]) >> masks.shift[2], masks.bits[2]);
      }
      out[x] = (r << 16) | (g << 8) | b;
    }
  }
  cairo_surface_mark_dirty(picture);
  return true;
}

// The reverse of DibDecodeRows, with the same numbering of lines and the same clipping; bits must
// have room for all the requested lines inside the DIB.
bool DibEncodeRows(cairo_surface_t* picture, const BITMAPINFO* info, const RGBQUAD* colors, void* bits, UINT start,
                   UINT lines) {
  if (info == nullptr || bits == nullptr || picture == nullptr) return false;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  if (!DibLayoutSupported(h)) return false;
  const int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  const int width = std::min(h.biWidth, static_cast<LONG>(cairo_image_surface_get_width(picture)));
  const DWORD rowBytes = DibRowBytes(h.biWidth, h.biBitCount);
  const DWORD ncolors = h.biBitCount <= 8 ? DibColorCount(h) : 0;
  // NearestColor would answer 0 for an empty table, so a table without entries is refused as well.
  if (h.biBitCount <= 8 && (colors == nullptr || ncolors == 0)) return false;
  const DibMasks masks = DibMasksOf(info);
  if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS ||
      cairo_image_surface_get_format(picture) != CAIRO_FORMAT_RGB24)
    return false;
  cairo_surface_flush(picture);
  const unsigned char* data = cairo_image_surface_get_data(picture);
  const int stride = cairo_image_surface_get_stride(picture);
  const int pictureHeight = cairo_image_surface_get_height(picture);
  for (UINT line = 0; line < lines; ++line) {
    const UINT s = start + line;
    if (static_cast<int>(s) >= height) break;
    const int y = PictureRow(h, s);
    if (y < 0 || y >= pictureHeight) continue;
    BYTE* dst = static_cast<BYTE*>(bits) + static_cast<std::size_t>(line) * rowBytes;
    const auto* in = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      const unsigned r = (in[x] >> 16) & 0xFF, g = (in[x] >> 8) & 0xFF, b = in[x] & 0xFF;
      if (h.biBitCount <= 8) {
        const int bpp = h.biBitCount;
        const unsigned index = NearestColor(colors, ncolors, r, g, b);
        const unsigned bitPos = static_cast<unsigned>(x) * bpp;
        const unsigned shift = 8 - bpp - bitPos % 8;
        BYTE& cell = dst[bitPos / 8];
        // Clears this pixel's bits and then sets them, so the neighbours in the same byte survive,
        // including those beyond the copied width.
        cell = static_cast<BYTE>((cell & ~(((1u << bpp) - 1) << shift)) | (index << shift));
      } else if (h.biBitCount == 24) {
        dst[x * 3] = static_cast<BYTE>(b), dst[x * 3 + 1] = static_cast<BYTE>(g), dst[x * 3 + 2] = static_cast<BYTE>(r);
      } else {
        const unsigned comp[3] = {r, g, b};
        DWORD v = 0;
        for (int c = 0; c < 3; ++c) {
          const int nb = masks.bits[c];
          // Narrowing drops low bits: 200 in 5 bits is 200 >> 3 = 25. A field wider than 8 bits
          // gets zeros below instead.
          const DWORD part = nb >= 8 ? static_cast<DWORD>(comp[c]) << (nb - 8) : comp[c] >> (8 - nb);
          v |= (part << masks.shift[c]) & masks.mask[c];
        }
        if (h.biBitCount == 16) {
          // The unused top bit of 5-5-5 stays as the caller left it.
          const DWORD keep = ~(masks.mask[0] | masks.mask[1] | masks.mask[2]) & 0xFFFF;
          const DWORD old = static_cast<DWORD>(dst[x * 2]) | (static_cast<DWORD>(dst[x * 2 + 1]) << 8);
          v |= old & keep;
          dst[x * 2] = static_cast<BYTE>(v & 0xFF), dst[x * 2 + 1] = static_cast<BYTE>(v >> 8);
        } else {
          DWORD old = 0;
          std::memcpy(&old, dst + x * 4, 4);
          // Bits outside the three masks, such as an alpha byte, keep what the caller had there.
          v |= old & ~(masks.mask[0] | masks.mask[1] | masks.mask[2]);
          std::memcpy(dst + x * 4, &v, 4);
        }
      }
    }
  }
  return true;
}

BOOL CBitmap::CreateDIBSection(CDC*, const BITMAPINFO* info, UINT usage, void** bits) {
  // Cleared first, so every failure below leaves the caller with null rather than an old pointer.
  if (bits != nullptr) *bits = nullptr;
  if (info == nullptr || usage != DIB_RGB_COLORS) return FALSE;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  if (!DibLayoutSupported(h)) return FALSE;
  const int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  // Must come before the DIB fields are filled: CreateBitmap calls Release, which clears them.
  if (!CreateBitmap(h.biWidth, height, 1, 32, nullptr)) return FALSE;
  const DWORD infoBytes = DibBitsOffset(h);
  m_dibInfo.assign(reinterpret_cast<const BYTE*>(info), reinterpret_cast<const BYTE*>(info) + infoBytes);
  auto* own = reinterpret_cast<BITMAPINFOHEADER*>(m_dibInfo.data());
  own->biSize = sizeof(BITMAPINFOHEADER);
  own->biSizeImage = DibRowBytes(h.biWidth, h.biBitCount) * static_cast<DWORD>(height);
  // The caller writes through a pointer into this vector, so it must not be resized while the
  // section lives.
  m_dibBits.assign(own->biSizeImage, 0);
  // The bits start as zeros, and the picture has to show what zeros mean in this format: for an
  // indexed one that is entry 0 of its table, which need not be black.
  PushDibBits();
  if (bits != nullptr) *bits = m_dibBits.data();
  return TRUE;
}

const BITMAPINFO* CBitmap::GetDibInfo() const {
  return m_dibInfo.empty() ? nullptr : reinterpret_cast<const BITMAPINFO*>(m_dibInfo.data());
}

void CBitmap::PushDibBits() {
  // Carries the section's bits into the picture, as is needed after the caller wrote through the
  // pointer and before the surface is read. Ordinary bitmaps have no such bits and are left alone.
  if (!IsDibSection() || m_surface == nullptr) return;
  const BITMAPINFO* info = GetDibInfo();
  const std::vector<RGBQUAD> colors = DibColorTable(info);
  DibDecodeRows(info, colors.empty() ? nullptr : colors.data(), m_dibBits.data(), 0, static_cast<UINT>(m_height),
                m_surface);
}

void CBitmap::PullDibBits() {
  if (!IsDibSection() || m_surface == nullptr) return;
  const BITMAPINFO* info = GetDibInfo();
  const std::vector<RGBQUAD> colors = DibColorTable(info);
  // Carries drawing on the surface back into the bits. In a 5-bit format a component of 200 is
  // stored as 25, and the second pass shows it as 206.
  DibEncodeRows(m_surface, info, colors.empty() ? nullptr : colors.data(), m_dibBits.data(), 0,
                static_cast<UINT>(m_height));
  // The picture shows what the bits hold: colours the format cannot keep
  // become the ones it stores (the nearest palette entry, 5 bits a
  // component), as reading the pixels back would give them.
  DibDecodeRows(info, colors.empty() ? nullptr : colors.data(), m_dibBits.data(), 0, static_cast<UINT>(m_height),
                m_surface);
}

// ---- regions ----

void CRgn::Release() {
  if (m_region != nullptr) cairo_region_destroy(m_region);
  m_region = nullptr;
}

int CRgn::RegionKind() const {
  if (m_region == nullptr) return RGN_ERROR;
  const int n = cairo_region_num_rectangles(m_region);
  // The number of rectangles cairo keeps decides the kind: none is an empty region, which is not
  // an error, one is simple, more are complex.
  return n == 0 ? NULLREGION : n == 1 ? SIMPLEREGION : COMPLEXREGION;
}

BOOL CRgn::CreateRectRgn(int x1, int y1, int x2, int y2) {
  Release();
  // The corners may come in either order: (10, 10, 4, 2) gives a rectangle at 4, 2 of width 6 and
  // height 8. Right and bottom edges are outside.
  const cairo_rectangle_int_t r{std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1)};
  m_region = cairo_region_create_rectangle(&r);
  Attach(Kind::Region);
  return TRUE;
}

BOOL CRgn::CreateRectRgnIndirect(LPCRECT rect) {
  if (rect == nullptr) return FALSE;
  return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

BOOL CRgn::CreatePolygonRgn(const POINT* points, int count, int fillMode) {
  if (points == nullptr || count < 3) return FALSE;
  Release();
  m_region = cairo_region_create();
  LONG top = points[0].y, bottom = points[0].y;
  for (int i = 1; i < count; ++i) top = std::min(top, points[i].y), bottom = std::max(bottom, points[i].y);
  // Coordinates of the 16-bit range, as pictures have: a wild point costs
  // rows of that range only.
  top = std::clamp<LONG>(top, -32768, 32768);
  bottom = std::clamp<LONG>(bottom, -32768, 32768);
  // Scan each pixel row at its centre: spans between crossings of the edges
  // (even-odd or non-zero winding), a pixel in when its centre is.
  for (LONG y = top; y < bottom; ++y) {
    const double cy = y + 0.5;
    std::vector<std::pair<double, int>> crossings;
    for (int i = 0; i < count; ++i) {
      const POINT a = points[i], b = points[(i + 1) % count];
      // A level edge has no single crossing with a row, and skipping it also avoids a division by
      // zero below.
      if (a.y == b.y) continue;
      const bool down = a.y < b.y;
      const double ylo = down ? a.y : b.y, yhi = down ? b.y : a.y;
      // Row centres lie at halves and corners at whole numbers, so no row runs through a corner,
      // and two edges that meet there are not both counted by accident.
      if (cy < ylo || cy >= yhi) continue;
      // In doubles: the differences of far points overflow 32 bits.
      const double x = a.x + (cy - a.y) * (static_cast<double>(b.x) - a.x) / (static_cast<double>(b.y) - a.y);
      crossings.emplace_back(x, down ? 1 : -1);
    }
    // The spans below pair neighbours from left to right, whatever order the edges were given in.
    std::sort(crossings.begin(), crossings.end());
    int winding = 0;
    for (std::size_t k = 0; k + 1 < crossings.size(); ++k) {
      winding += crossings[k].second;
      // For two nested outlines drawn in the same direction the sums are 1, 2, 1, 0: WINDING fills
      // the middle, while the even-odd rule leaves it as a hole.
      const bool inside = fillMode == WINDING ? winding != 0 : (k % 2) == 0;
      if (!inside) continue;
      // Picks the first pixel whose centre is at or right of the crossing. Crossings at 2.0 and
      // 5.0 cover pixels 2 to 4; one at 2.5 includes pixel 2 on the left side and excludes it on
      // the right, so shapes sharing an edge do not overlap.
      const int x1 = static_cast<int>(std::ceil(crossings[k].first - 0.5));
      const int x2 = static_cast<int>(std::ceil(crossings[k + 1].first - 0.5));
      if (x2 > x1) {
        const cairo_rectangle_int_t r{x1, static_cast<int>(y), x2 - x1, 1};
        cairo_region_union_rectangle(m_region, &r);
      }
    }
  }
  Attach(Kind::Region);
  return TRUE;
}

void CRgn::SetRectRgn(int x1, int y1, int x2, int y2) { CreateRectRgn(x1, y1, x2, y2); }

int CRgn::CombineRgn(const CRgn* a, const CRgn* b, int mode) {
  if (a == nullptr || a->m_region == nullptr) return RGN_ERROR;
  // RGN_COPY uses only the first operand, so the second may be null for it.
  if (mode != RGN_COPY && (b == nullptr || b->m_region == nullptr)) return RGN_ERROR;
  cairo_region_t* result = cairo_region_copy(a->m_region);
  cairo_status_t status = CAIRO_STATUS_SUCCESS;
  switch (mode) {
    case RGN_COPY: break;
    case RGN_AND: status = cairo_region_intersect(result, b->m_region); break;
    case RGN_OR: status = cairo_region_union(result, b->m_region); break;
    case RGN_XOR: status = cairo_region_xor(result, b->m_region); break;
    case RGN_DIFF: status = cairo_region_subtract(result, b->m_region); break;
    default: status = CAIRO_STATUS_INVALID_STATUS;
  }
  // An unknown mode or a failed operation gives up the copy and leaves this region as it was.
  if (status != CAIRO_STATUS_SUCCESS) {
    cairo_region_destroy(result);
    return RGN_ERROR;
  }
  // a or b may be this region: replace only once the result is made.
  Release();
  m_region = result;
  Attach(Kind::Region);
  return RegionKind();
}

BOOL CRgn::EqualRgn(const CRgn* other) const {
  // An object with no region equals nothing, not even another such object.
  if (other == nullptr || m_region == nullptr || other->m_region == nullptr) return FALSE;
  return cairo_region_equal(m_region, other->m_region) ? TRUE : FALSE;
}

int CRgn::OffsetRgn(int dx, int dy) {
  if (m_region == nullptr) return RGN_ERROR;
  cairo_region_translate(m_region, dx, dy);
  return RegionKind();
}

int CRgn::GetRgnBox(LPRECT rect) const {
  if (m_region == nullptr || rect == nullptr) return RGN_ERROR;
  cairo_rectangle_int_t e;
  cairo_region_get_extents(m_region, &e);
  *rect = CRect(e.x, e.y, e.x + e.width, e.y + e.height);
  return RegionKind();
}

BOOL CRgn::PtInRegion(int x, int y) const {
  return m_region != nullptr && cairo_region_contains_point(m_region, x, y) ? TRUE : FALSE;
}

BOOL CRgn::RectInRegion(LPCRECT rect) const {
  if (m_region == nullptr || rect == nullptr) return FALSE;
  CRect r(*rect);
  r.NormalizeRect();
  const cairo_rectangle_int_t c{r.left, r.top, r.Width(), r.Height()};
  // Any overlap counts, not only a rectangle wholly inside. It is normalised first because cairo
  // expects a width and height that are not negative.
  return cairo_region_contains_rectangle(m_region, &c) != CAIRO_REGION_OVERLAP_OUT ? TRUE : FALSE;
}

std::vector<CRect> CRgn::GetRects() const {
  std::vector<CRect> rects;
  if (m_region == nullptr) return rects;
  const int n = cairo_region_num_rectangles(m_region);
  for (int i = 0; i < n; ++i) {
    cairo_rectangle_int_t r;
    cairo_region_get_rectangle(m_region, i, &r);
    rects.emplace_back(r.x, r.y, r.x + r.width, r.y + r.height);
  }
  return rects;
}

CRgn* CRgn::FromHandle(HRGN handle) {
  CGdiObject* o = CGdiObject::FromHandle(handle);
  return o && o->GetKind() == Kind::Region ? static_cast<CRgn*>(o) : nullptr;
}

// ---- palettes ----

BOOL CPalette::CreatePalette(const LOGPALETTE* logPalette) {
  // Refused before anything is changed, so an object that already holds a palette keeps it.
  if (logPalette == nullptr || logPalette->palNumEntries == 0) return FALSE;
  m_entries.assign(logPalette->palPalEntry, logPalette->palPalEntry + logPalette->palNumEntries);
  Attach(Kind::Palette);
  return TRUE;
}

UINT CPalette::GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* entries) const {
  if (entries == nullptr || start >= m_entries.size()) return 0;
  // The test above keeps the subtraction from wrapping. With 16 entries, start 10 and count 20
  // give 6, and that is the number returned.
  const UINT n = std::min<UINT>(count, static_cast<UINT>(m_entries.size()) - start);
  std::copy_n(m_entries.begin() + start, n, entries);
  return n;
}

UINT CPalette::SetPaletteEntries(UINT start, UINT count, const PALETTEENTRY* entries) {
  if (entries == nullptr || start >= m_entries.size()) return 0;
  // Overwrites existing entries only; the palette does not grow, and surplus input is ignored.
  const UINT n = std::min<UINT>(count, static_cast<UINT>(m_entries.size()) - start);
  std::copy_n(entries, n, m_entries.begin() + start);
  return n;
}

UINT CPalette::GetNearestPaletteIndex(COLORREF color) const {
  std::vector<RGBQUAD> quads;
  // Copied into the bitmaps' entry type so that both use the same search; positions are kept, so
  // the result is a palette index.
  for (const PALETTEENTRY& e : m_entries) quads.push_back({e.peBlue, e.peGreen, e.peRed, 0});
  // No entry can be nearest in an empty palette, and 0 would look like a valid index.
  if (quads.empty()) return static_cast<UINT>(-1);
  return NearestColor(quads.data(), quads.size(), GetRValue(color), GetGValue(color), GetBValue(color));
}

CPalette* CPalette::FromHandle(HPALETTE handle) {
  CGdiObject* o = CGdiObject::FromHandle(handle);
  return o && o->GetKind() == Kind::Palette ? static_cast<CPalette*>(o) : nullptr;
}

HBITMAP CBitmap::Detach() {
  if (m_hObject == nullptr) return nullptr;
  // The picture and its handle move to an object of their own.
  auto* owner = new CBitmap;
  owner->m_hObject = m_hObject;
  owner->m_kind = Kind::Bitmap;
  owner->m_surface = m_surface;
  owner->m_width = m_width;
  owner->m_height = m_height;
  // Moving a vector hands over its storage, so a pointer that CreateDIBSection gave out still
  // leads to the section's bits.
  owner->m_dibInfo = std::move(m_dibInfo);
  owner->m_dibBits = std::move(m_dibBits);
  // Nothing else holds the new object, so this mark tells the free DeleteObject that it must
  // delete the object itself and not just its contents.
  owner->m_detached = true;
  // The same number now leads to the new owner, so handles already given out go on working.
  GdiHandleTable()[m_hObject] = owner;
  const HBITMAP handle = static_cast<HBITMAP>(m_hObject);
  // Without a handle this object's destructor releases nothing, and the object can be created
  // again under a new number.
  m_hObject = nullptr;
  m_kind = Kind::None;
  m_surface = nullptr;
  m_width = m_height = 0;
  m_dibInfo.clear();
  m_dibBits.clear();
  return handle;
}

BOOL DeleteObject(HGDIOBJ handle) {
  // A bitmap LoadImage made, or one detached from its object (handed to the
  // clipboard), goes with its object; any other object's handle is released
  // as CGdiObject::DeleteObject does.
  if (OvDeleteLoadedPicture(handle)) return TRUE;
  // The cast proves nothing about the handle; CBitmap::FromHandle checks the kind and gives null
  // for any other object.
  if (CBitmap* b = CBitmap::FromHandle(static_cast<HBITMAP>(handle)); b != nullptr && b->IsDetached()) {
    delete b;
    return TRUE;
  }
  CGdiObject* gdi = CGdiObject::FromHandle(handle);
  // Here the C++ object belongs to someone else and lives on empty. An unknown or already deleted
  // handle gives FALSE.
  return gdi != nullptr && gdi->DeleteObject() ? TRUE : FALSE;
}
