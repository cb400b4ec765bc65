/*
 * Records lines, filled polygons and text into an enhanced metafile through function pointers
 * looked up in libEMF at run time. Open must succeed before the drawing calls have an effect; they
 * return silently while no device context is held. Each drawing call makes a GDI object, selects
 * it, draws, puts the former object back and deletes its own, so none of these objects outlives
 * its call. Close ends the recording and tells whether the file came out complete; the destructor
 * runs it too but drops the answer.
 */
#include "platform/emf/EmfWriter.h"

// libEMF's own Windows declarations: no header of the window layer here.
#include <libEMF/emf.h>
#undef min
#undef max

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <type_traits>

namespace ozemf {

namespace {

// libEMF is loaded on first use with its own names bound first (deep
// binding), so that its calls among its own functions never reach the
// window layer's functions of the same names.
struct EmfApi {
  decltype(&::CreateEnhMetaFileWithFILEA) CreateEnhMetaFileWithFILEA = nullptr;
  decltype(&::CloseEnhMetaFileWithFILE) CloseEnhMetaFileWithFILE = nullptr;
  decltype(&::DeleteEnhMetaFile) DeleteEnhMetaFile = nullptr;
  decltype(&::SetMapMode) SetMapMode = nullptr;
  decltype(&::SetWindowExtEx) SetWindowExtEx = nullptr;
  decltype(&::SetViewportExtEx) SetViewportExtEx = nullptr;
  decltype(&::GetDeviceCaps) GetDeviceCaps = nullptr;
  decltype(&::SetBkMode) SetBkMode = nullptr;
  decltype(&::SetBkColor) SetBkColor = nullptr;
  decltype(&::ExtCreatePen) ExtCreatePen = nullptr;
  decltype(&::CreateBrushIndirect) CreateBrushIndirect = nullptr;
  decltype(&::SelectObject) SelectObject = nullptr;
  decltype(&::DeleteObject) DeleteObject = nullptr;
  decltype(&::GetStockObject) GetStockObject = nullptr;
  decltype(&::Polyline) Polyline = nullptr;
  decltype(&::Polygon) Polygon = nullptr;
  decltype(&::SetPolyFillMode) SetPolyFillMode = nullptr;
  decltype(&::CreateFontIndirectW) CreateFontIndirectW = nullptr;
  decltype(&::SetTextColor) SetTextColor = nullptr;
  decltype(&::SetTextAlign) SetTextAlign = nullptr;
  decltype(&::ExtTextOutW) ExtTextOutW = nullptr;
  bool loaded = false;
};

// The table is filled once per process, even if several threads arrive together. A missing library
// or a single missing name leaves loaded false for good, as call_once does not run again. Open
// tests loaded; the drawing calls need not, since a nonzero dc can only come from an Open that
// passed that test.
const EmfApi& EmfLibrary() {
  static EmfApi api;
  static std::once_flag once;
  std::call_once(once, [] {
    // RTLD_NOW makes an unresolved symbol fail here and not in the middle of a drawing. The handle
    // stays open, because the pointers are valid only while the library is loaded.
    void* lib = dlopen("libEMF.so.1", RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND);
    if (lib == nullptr) return;
    bool all = true;
    // The cast takes its type from the pointer's declaration in EmfApi, so only the string has to
    // match the exported name.
    auto bind = [&](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
      all = all && fn != nullptr;
    };
    bind(api.CreateEnhMetaFileWithFILEA, "CreateEnhMetaFileWithFILEA");
    bind(api.CloseEnhMetaFileWithFILE, "CloseEnhMetaFileWithFILE");
    bind(api.DeleteEnhMetaFile, "DeleteEnhMetaFile");
    bind(api.SetMapMode, "SetMapMode");
    bind(api.SetWindowExtEx, "SetWindowExtEx");
    bind(api.SetViewportExtEx, "SetViewportExtEx");
    bind(api.GetDeviceCaps, "GetDeviceCaps");
    bind(api.SetBkMode, "SetBkMode");
    bind(api.SetBkColor, "SetBkColor");
    bind(api.ExtCreatePen, "ExtCreatePen");
    bind(api.CreateBrushIndirect, "CreateBrushIndirect");
    bind(api.SelectObject, "SelectObject");
    bind(api.DeleteObject, "DeleteObject");
    bind(api.GetStockObject, "GetStockObject");
    bind(api.Polyline, "Polyline");
    bind(api.Polygon, "Polygon");
    bind(api.SetPolyFillMode, "SetPolyFillMode");
    bind(api.CreateFontIndirectW, "CreateFontIndirectW");
    bind(api.SetTextColor, "SetTextColor");
    bind(api.SetTextAlign, "SetTextAlign");
    bind(api.ExtTextOutW, "ExtTextOutW");
    api.loaded = all;
  });
  return api;
}

// Alpha is dropped, since a COLORREF has none, and the byte order turns round: 0xFF102030 becomes
// 0x00302010.
COLORREF EmfColor(std::uint32_t argb) { return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF); }

// lround takes halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
POINT EmfRound(const EmfPoint& p) {
  POINT q;
  q.x = static_cast<LONG>(std::lround(p.x));
  q.y = static_cast<LONG>(std::lround(p.y));
  return q;
}

// UTF-8 as the 16-bit wide characters of the records (surrogate pairs
// above the basic plane; a broken sequence gives U+FFFD).
std::vector<unsigned short> EmfWide(const std::string& text) {
  std::vector<unsigned short> out;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    unsigned code = 0xFFFD;
    std::size_t n = 1;
    // The lead byte gives the length n and the first payload bits: 0xE2 >> 4 is 14, so three
    // bytes, starting with 0x02. A continuation byte in this place, such as 0x80, matches no case
    // and gets n = 0, which fails the test below.
    if (c < 0x80) code = c;
    else if ((c >> 5) == 6) n = 2, code = c & 0x1F;
    else if ((c >> 4) == 14) n = 3, code = c & 0x0F;
    else if ((c >> 3) == 30) n = 4, code = c & 0x07;
    else n = 0;
    bool ok = n > 0 && i + n <= text.size();
    // Each further byte must have the form 10xxxxxx and adds six bits: E2 82 AC goes from 0x02
    // over 0x82 to 0x20AC.
    for (std::size_t k = 1; ok && k < n; ++k) {
      const unsigned char d = static_cast<unsigned char>(text[i + k]);
      ok = (d >> 6) == 2;
      code = (code << 6) | (d & 0x3F);
    }
    // Only one byte is skipped after an error, so the loop moves on and a good character right
    // behind the broken one is still read.
    if (!ok) {
      code = 0xFFFD;
      n = 1;
    }
    i += n;
    if (code >= 0x10000 && code <= 0x10FFFF) {
      // U+1F600 leaves 0xF600 here, which splits into 0xD83D and 0xDE00.
      code -= 0x10000;
      out.push_back(static_cast<unsigned short>(0xD800 + (code >> 10)));
      out.push_back(static_cast<unsigned short>(0xDC00 + (code & 0x3FF)));
    } else {
      // Four bytes can carry values above 0x10FFFF; they have no surrogate pair and end up here as
      // U+FFFD.
      out.push_back(static_cast<unsigned short>(code > 0xFFFF ? 0xFFFD : code));
    }
  }
  return out;
}

}  // namespace

// A nonzero dc marks the writer as open, and file is then valid too. The path is kept so that
// Close can remove a file that failed.
struct EmfWriter::Impl {
  HDC dc = 0;
  std::string path;
  FILE* file = nullptr;
};

EmfWriter::EmfWriter() : m_impl(std::make_unique<Impl>()) {}

EmfWriter::~EmfWriter() { Close(); }

bool EmfWriter::IsOpen() const { return m_impl->dc != 0; }

bool EmfWriter::Open(const std::string& path, int width, int height) {
  // A picture still open is finished first, even if this call then fails.
  Close();
  const EmfApi& api = EmfLibrary();
  if (!api.loaded) return false;
  if (width < 1) width = 1;
  if (height < 1) height = 1;
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  // The frame in hundredths of a millimetre, at 96 pixels per inch.
  RECT frame;
  frame.left = frame.top = 0;
  // 96 pixels are one inch, or 2540 units, so a width of 960 gives 25400.
  frame.right = static_cast<LONG>(std::lround(width * 2540.0 / 96));
  frame.bottom = static_cast<LONG>(std::lround(height * 2540.0 / 96));
  // The description is two strings with a zero after each; the literal's own terminator adds the
  // second zero that ends the list.
  HDC dc = api.CreateEnhMetaFileWithFILEA(0, file, &frame, "Ozmira\0Plot\0");
  // fopen has already created the file, so a failure here must remove it again.
  if (dc == 0) {
    std::fclose(file);
    std::remove(path.c_str());
    return false;
  }
  // One logical unit is one pixel of the picture, whatever the reference
  // device's resolution.
  api.SetMapMode(dc, MM_ANISOTROPIC);
  // The extents count only in a scalable mode, so the map mode has to be set before them.
  api.SetWindowExtEx(dc, width, height, nullptr);
  // Device pixels per millimetre; max keeps a reported size of 0 from dividing by zero.
  const double perMmX = double(api.GetDeviceCaps(dc, HORZRES)) / std::max(1, api.GetDeviceCaps(dc, HORZSIZE));
  const double perMmY = double(api.GetDeviceCaps(dc, VERTRES)) / std::max(1, api.GetDeviceCaps(dc, VERTSIZE));
  // The viewport is the picture's physical size in device pixels: 960 pixels are 254 mm, which at
  // 4 device pixels per millimetre makes 1016.
  api.SetViewportExtEx(dc, std::max(1, int(std::lround(width * 25.4 / 96 * perMmX))),
                   std::max(1, int(std::lround(height * 25.4 / 96 * perMmY))), nullptr);
  // Text relies on this mode to leave the picture behind the letters visible; FillPolygon returns
  // to it after a hatch.
  api.SetBkMode(dc, TRANSPARENT);
  // The members are set last, so that a failed Open leaves the writer closed.
  m_impl->dc = dc;
  m_impl->file = file;
  m_impl->path = path;
  return true;
}

void EmfWriter::Polyline(const std::vector<EmfPoint>& points, std::uint32_t argb, double width, int dash, bool closed) {
  const EmfApi& api = EmfLibrary();
  // Alpha 0 is invisible and draws nothing; any other alpha draws opaque.
  if (m_impl->dc == 0 || points.size() < 2 || (argb >> 24) == 0) return;
  static const int styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT};
  const int style = dash >= 0 && dash <= 4 ? styles[dash] : PS_SOLID;
  LOGBRUSH brush;
  brush.lbStyle = BS_SOLID;
  brush.lbColor = EmfColor(argb);
  brush.lbHatch = 0;
  const DWORD w = static_cast<DWORD>(std::max(1L, std::lround(width)));
  // A geometric pen takes its colour from the LOGBRUSH and its width in logical units, which Open
  // made pixels.
  HPEN pen = api.ExtCreatePen(PS_GEOMETRIC | style | PS_ENDCAP_FLAT | PS_JOIN_MITER, w, &brush, 0, nullptr);
  HGDIOBJ old = api.SelectObject(m_impl->dc, pen);
  std::vector<POINT> p;
  for (const EmfPoint& q : points) p.push_back(EmfRound(q));
  // Polyline does not join the ends itself. The size test above guarantees a first point.
  if (closed) p.push_back(p.front());
  api.Polyline(m_impl->dc, p.data(), static_cast<int>(p.size()));
  // A pen must not be deleted while it is selected, so the old one goes back first.
  api.SelectObject(m_impl->dc, old);
  api.DeleteObject(pen);
}

void EmfWriter::FillPolygon(const std::vector<EmfPoint>& points, std::uint32_t argb, bool winding, int hatch,
                            std::uint32_t background) {
  const EmfApi& api = EmfLibrary();
  if (m_impl->dc == 0 || points.size() < 3 || (argb >> 24) == 0) return;
  LOGBRUSH lb;
  lb.lbStyle = hatch >= 0 && hatch <= 5 ? BS_HATCHED : BS_SOLID;
  lb.lbColor = EmfColor(argb);
  lb.lbHatch = hatch >= 0 && hatch <= 5 ? hatch : 0;
  // The gaps between hatch lines get the background colour only in OPAQUE mode.
  if (lb.lbStyle == BS_HATCHED) {
    api.SetBkMode(m_impl->dc, OPAQUE);
    api.SetBkColor(m_impl->dc, EmfColor(background));
  }
  HBRUSH brush = api.CreateBrushIndirect(&lb);
  HGDIOBJ oldBrush = api.SelectObject(m_impl->dc, brush);
  // Without the null pen, Polygon would also draw an outline with the pen selected in the context.
  HGDIOBJ oldPen = api.SelectObject(m_impl->dc, api.GetStockObject(NULL_PEN));
  api.SetPolyFillMode(m_impl->dc, winding ? WINDING : ALTERNATE);
  std::vector<POINT> p;
  for (const EmfPoint& q : points) p.push_back(EmfRound(q));
  api.Polygon(m_impl->dc, p.data(), static_cast<int>(p.size()));
  api.SelectObject(m_impl->dc, oldPen);
  api.SelectObject(m_impl->dc, oldBrush);
  api.DeleteObject(brush);
  if (lb.lbStyle == BS_HATCHED) api.SetBkMode(m_impl->dc, TRANSPARENT);
}

void EmfWriter::Text(const std::string& utf8, double x, double y, double angle, const std::string& face,
                     double emPixels, bool bold, bool italic, bool underline, bool strikeout, std::uint32_t argb) {
  const EmfApi& api = EmfLibrary();
  if (m_impl->dc == 0 || utf8.empty()) return;
  LOGFONTW lf;
  std::memset(&lf, 0, sizeof lf);
  // A negative height asks for the em height; a positive one would mean the cell height.
  lf.lfHeight = -static_cast<LONG>(std::max(1L, std::lround(emPixels)));
  // GDI counts angles in tenths of a degree: 90 becomes 900.
  lf.lfEscapement = lf.lfOrientation = static_cast<LONG>(std::lround(angle * 10));
  lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = italic ? 1 : 0;
  lf.lfUnderline = underline ? 1 : 0;
  lf.lfStrikeOut = strikeout ? 1 : 0;
  lf.lfCharSet = DEFAULT_CHARSET;
  const std::vector<unsigned short> name = EmfWide(face);
  // The copy stops one short of the array, so the zero from memset always ends the name.
  for (std::size_t i = 0; i < name.size() && i + 1 < LF_FACESIZE; ++i) lf.lfFaceName[i] = name[i];
  HFONT font = api.CreateFontIndirectW(&lf);
  HGDIOBJ old = api.SelectObject(m_impl->dc, font);
  api.SetTextColor(m_impl->dc, EmfColor(argb));
  api.SetTextAlign(m_impl->dc, TA_TOP | TA_LEFT);
  const std::vector<unsigned short> text = EmfWide(utf8);
  // The length counts 16-bit units, so a character above the basic plane counts as two.
  api.ExtTextOutW(m_impl->dc, static_cast<INT>(std::lround(x)), static_cast<INT>(std::lround(y)), 0, nullptr,
              reinterpret_cast<LPCWSTR>(text.data()), static_cast<UINT>(text.size()), nullptr);
  api.SelectObject(m_impl->dc, old);
  api.DeleteObject(font);
}

bool EmfWriter::Close() {
  const EmfApi& api = EmfLibrary();
  // A second Close, or one without an Open, returns false and touches nothing.
  if (m_impl->dc == 0) return false;
  HENHMETAFILE metafile = api.CloseEnhMetaFileWithFILE(m_impl->dc);
  m_impl->dc = 0;
  bool ok = metafile != 0;
  // This frees the handle only; the file on disk stays.
  if (metafile != 0) api.DeleteEnhMetaFile(metafile);
  // ok stands last in these lines so that each call runs even after an earlier failure; otherwise
  // fclose could be skipped and the file left open.
  ok = std::fflush(m_impl->file) == 0 && ok;
  ok = std::ferror(m_impl->file) == 0 && ok;
  ok = std::fclose(m_impl->file) == 0 && ok;
  m_impl->file = nullptr;
  if (!ok) std::remove(m_impl->path.c_str());
  return ok;
}

}  // namespace ozemf
