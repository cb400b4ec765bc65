/*
 * Turns drawing calls into a PDF file or a list of page images by swapping the cairo surface
 * beneath one device context. A job runs StartDoc, then StartPage and EndPage for each page, then
 * EndDoc or AbortDoc; a call out of turn returns SP_ERROR. A page that fails sets m_failed, which
 * makes EndDoc throw the job away. Discard is the common way out: it puts the context back on a
 * tiny scratch surface and removes the unfinished file. CreateDC picks from the process-wide
 * printer list and works on its own copy of the entry.
 */
#include "platform/window/PrinterDC.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <stdlib.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

std::vector<ui::PrinterDescription>& PrinterList() {
  static std::vector<ui::PrinterDescription> printers{ui::PrinterDescription{}};
  return printers;
}

std::string PrinterTempFolder() {
  const char* tmp = std::getenv("TMPDIR");
  // An unset, empty or relative TMPDIR falls back to /tmp, so folder is not empty when back() is
  // read.
  std::string folder = tmp && *tmp == '/' ? tmp : "/tmp";
  if (folder.back() != '/') folder += '/';
  return folder;
}

// A document name as a file name: no folders, no control characters.
std::string PrinterFileName(const char* name) {
  // "../a/b" turns into ".._a_b", loses its leading dots and ends as "_a_b.pdf". The result stays
  // in the folder it is appended to.
  std::string out;
  for (const char* p = name ? name : ""; *p; ++p) {
    // Where char is signed, the bytes of UTF-8 text would be negative and pass for control
    // characters without this cast.
    const auto c = static_cast<unsigned char>(*p);
    out += (c < 0x20 || c == '/' || c == '\\' || c == 0x7F) ? '_' : static_cast<char>(c);
  }
  while (!out.empty() && (out.front() == '.' || out.front() == ' ')) out.erase(out.begin());
  if (out.empty()) out = "document";
  // The length is tested first so that size() - 4 cannot wrap. The comparison minds case: "A.PDF"
  // becomes "A.PDF.pdf".
  if (out.size() < 4 || out.compare(out.size() - 4, 4, ".pdf") != 0) out += ".pdf";
  return out;
}

// A context on surface with the old one's transform, so that what the
// caller set up (mapping, origins) outlives the change of surface.
cairo_t* PrinterContextLike(cairo_t* old, cairo_surface_t* surface) {
  // The new context holds its own reference to the surface, so a caller may drop its own. The
  // caller owns the returned context.
  cairo_t* cr = cairo_create(surface);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  // Without metric hinting, text widths are not rounded to device pixels, so lines keep their
  // proportions at different resolutions.
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
  if (old != nullptr) {
    cairo_matrix_t m;
    cairo_get_matrix(old, &m);
    cairo_set_matrix(cr, &m);
  }
  return cr;
}

}  // namespace

namespace ui {

// Replaces the whole list, which ends the life of the entries that pointers from FindPrinter refer
// to.
void SetPrinters(std::vector<PrinterDescription> printers) { PrinterList() = std::move(printers); }
const std::vector<PrinterDescription>& Printers() { return PrinterList(); }
// The match is exact, including case; of two printers with the same name the first is found.
const PrinterDescription* FindPrinter(const std::string& name) {
  for (const PrinterDescription& p : PrinterList())
    if (p.name == name) return &p;
  return nullptr;
}

PreviewPage::~PreviewPage() {
  if (image) cairo_surface_destroy(image);
}
bool PreviewPage::WritePng(const std::string& path) const {
  return image && cairo_surface_write_to_png(image, path.c_str()) == CAIRO_STATUS_SUCCESS;
}
int PreviewPage::Width() const { return image ? cairo_image_surface_get_width(image) : 0; }
int PreviewPage::Height() const { return image ? cairo_image_surface_get_height(image) : 0; }
// Cairo keeps an RGB24 pixel as a native 32-bit word with red in bits 16 to 23, while a COLORREF
// has red lowest. The word 0x00FF8000 gives RGB(255, 128, 0). Rows are stepped by the stride,
// which may be larger than four bytes per pixel.
COLORREF PreviewPage::Pixel(int x, int y) const {
  if (image == nullptr || x < 0 || y < 0 || x >= Width() || y >= Height()) return 0;
  cairo_surface_flush(image);
  const unsigned char* row = cairo_image_surface_get_data(image) + static_cast<std::size_t>(y) * cairo_image_surface_get_stride(image);
  std::uint32_t v;
  std::memcpy(&v, row + static_cast<std::size_t>(x) * 4, 4);
  return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

}  // namespace ui

// The printing members of contexts that are no printers.
int CDC::StartDoc(const DOCINFO*) { return SP_ERROR; }
// Goes through the virtual StartDoc, so on a printer context this reaches CPrinterDC's version.
int CDC::StartDoc(LPCTSTR name) {
  DOCINFO info;
  info.lpszDocName = name;
  return StartDoc(&info);
}
int CDC::StartPage() { return SP_ERROR; }
int CDC::EndPage() { return SP_ERROR; }
int CDC::EndDoc() { return SP_ERROR; }
int CDC::AbortDoc() { return SP_ERROR; }
int CDC::Escape(int, int, LPCSTR, void*) { return 0; }

CPrinterDC::CPrinterDC(const ui::PrinterDescription& printer, bool preview, int previewDpi)
    : m_printer(printer), m_preview(preview), m_previewDpi(previewDpi > 0 ? previewDpi : 96) {
  // The resolution is a divisor in the scales below and must be positive.
  if (m_printer.dpi <= 0) m_printer.dpi = 600;
  // A context exists from the start (and with it the handle), so objects
  // can be selected before the document starts.
  cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
  MakeContext(scratch);
  cairo_surface_destroy(scratch);
  m_bPrinting = FALSE;
}

// Destroying the context in the middle of a job has the effect of AbortDoc: the unfinished file is
// removed.
CPrinterDC::~CPrinterDC() { Discard(); }

// 210 mm at 600 dpi is 4960.6, rounded to 4961. Both axes share the one resolution.
int CPrinterDC::PixelsX(double mm) const { return static_cast<int>(std::lround(mm / 25.4 * m_printer.dpi)); }
int CPrinterDC::PixelsY(double mm) const { return PixelsX(mm); }

int CPrinterDC::GetDeviceCaps(int index) const {
  // The margin is rounded once and taken off twice, so offset, HORZRES and offset add up to
  // PHYSICALWIDTH exactly. With 5 mm at 600 dpi the margin is 118 and an A4 width of 4961 leaves
  // 4725.
  const int margin = PixelsX(m_printer.marginMm);
  switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY: return m_printer.dpi;
    case PHYSICALWIDTH: return PixelsX(m_printer.paperWidthMm);
    case PHYSICALHEIGHT: return PixelsY(m_printer.paperHeightMm);
    case PHYSICALOFFSETX:
    case PHYSICALOFFSETY: return margin;
    case HORZRES: return PixelsX(m_printer.paperWidthMm) - 2 * margin;
    case VERTRES: return PixelsY(m_printer.paperHeightMm) - 2 * margin;
    case HORZSIZE: return static_cast<int>(std::lround(m_printer.paperWidthMm - 2 * m_printer.marginMm));
    case VERTSIZE: return static_cast<int>(std::lround(m_printer.paperHeightMm - 2 * m_printer.marginMm));
    case TECHNOLOGY: return DT_RASPRINTER;
    case BITSPIXEL: return 24;
    default: return 0;
  }
}

// Refuses a second document while one is open and leaves the open one untouched. Otherwise the
// preview pages of the previous document are dropped here.
int CPrinterDC::StartDoc(const DOCINFO* info) {
  if (m_inDoc) return SP_ERROR;
  m_failed = false;
  m_pageCount = 0;
  m_pages.clear();
  const double widthPt = m_printer.paperWidthMm / 25.4 * 72;
  const double heightPt = m_printer.paperHeightMm / 25.4 * 72;
  const double marginPx = PixelsX(m_printer.marginMm);
  if (m_preview) {
    // At 96 dpi for a 600 dpi printer the scale is 0.16. It is set on the surface, not in the
    // context's matrix, so callers go on drawing in printer pixels and their own transform stays
    // as it was.
    const double s = static_cast<double>(m_previewDpi) / m_printer.dpi;
    m_surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(std::lround(m_printer.paperWidthMm / 25.4 * m_previewDpi)),
                                           static_cast<int>(std::lround(m_printer.paperHeightMm / 25.4 * m_previewDpi)));
    cairo_surface_set_device_scale(m_surface, s, s);
    // The offset counts in the surface's own pixels, after scaling, hence marginPx * s. It puts
    // (0, 0) at the corner of the printable area.
    cairo_surface_set_device_offset(m_surface, marginPx * s, marginPx * s);
  } else {
    // The document's own output name comes first, then the printer's port, then a file in the
    // temporary folder named after the document.
    std::string output = info && info->lpszOutput && *info->lpszOutput ? info->lpszOutput : m_printer.port;
    if (output.empty()) output = PrinterTempFolder() + PrinterFileName(info ? info->lpszDocName : nullptr);
    m_outputPath = output;
    // The part file lies in the same folder as the result, so the rename in EndDoc stays within
    // one folder.
    m_partPath = output + ".part";
    m_surface = cairo_pdf_surface_create(m_partPath.c_str(), widthPt, heightPt);
    const double s = 72.0 / m_printer.dpi;
    cairo_surface_set_device_scale(m_surface, s, s);
    cairo_surface_set_device_offset(m_surface, marginPx * s, marginPx * s);
  }
  // Cairo reports a failure, such as a path it cannot open, through the status and not by a null
  // surface.
  if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS) {
    Discard();
    return SP_ERROR;
  }
  // The old context must still exist here, because its transform is read for the new one.
  cairo_t* cr = PrinterContextLike(m_cr, m_surface);
  if (m_cr) cairo_destroy(m_cr);
  m_cr = cr;
  // The new context starts with an empty cairo save stack, so the records of clip level and saved
  // states start afresh too.
  m_clipLevel = -1;
  m_saved.clear();
  m_inDoc = true;
  m_bPrinting = TRUE;
  return 1;
}

int CPrinterDC::StartPage() {
  if (!m_inDoc || m_inPage || m_failed) return SP_ERROR;
  m_inPage = true;
  m_bandGiven = false;
  if (m_preview) {
    // All preview pages are drawn on the same image, so the last page's drawing has to be painted
    // over. The caller's matrix and clip are set aside for this, as a clip would leave old drawing
    // outside it, and come back with the restore.
    cairo_save(m_cr);
    cairo_identity_matrix(m_cr);
    cairo_reset_clip(m_cr);
    cairo_set_source_rgb(m_cr, 1, 1, 1);
    cairo_surface_t* target = cairo_get_target(m_cr);
    double sx = 1, sy = 1, ox = 0, oy = 0;
    cairo_surface_get_device_scale(target, &sx, &sy);
    cairo_surface_get_device_offset(target, &ox, &oy);
    // Even under the identity matrix the surface's scale and offset still apply, so the image's
    // bounds are converted back. An offset of 18.88 at scale 0.16 makes the rectangle start at
    // -118.
    cairo_rectangle(m_cr, -ox / sx, -oy / sy, cairo_image_surface_get_width(target) / sx,
                    cairo_image_surface_get_height(target) / sy);
    cairo_fill(m_cr);
    cairo_restore(m_cr);
  }
  return 1;
}

int CPrinterDC::EndPage() {
  if (!m_inDoc || !m_inPage) return SP_ERROR;
  m_inPage = false;
  // Counted before the test below, so failEndPageAt is 1-based and 0 matches no page.
  ++m_pageCount;
  if (m_printer.failEndPageAt == m_pageCount) m_failed = true;
  if (m_failed) return SP_ERROR;
  if (m_preview) {
    cairo_surface_flush(m_surface);
    const int w = cairo_image_surface_get_width(m_surface), h = cairo_image_surface_get_height(m_surface);
    ui::PreviewPage page;
    page.image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* copy = cairo_create(page.image);
    // A source surface is read through its scale and offset. Both are neutralised for a copy pixel
    // by pixel, then put back for the next page.
    cairo_surface_set_device_scale(m_surface, 1, 1);
    double ox = 0, oy = 0;
    cairo_surface_get_device_offset(m_surface, &ox, &oy);
    cairo_surface_set_device_offset(m_surface, 0, 0);
    cairo_set_source_surface(copy, m_surface, 0, 0);
    cairo_paint(copy);
    cairo_destroy(copy);
    const double s = static_cast<double>(m_previewDpi) / m_printer.dpi;
    cairo_surface_set_device_scale(m_surface, s, s);
    cairo_surface_set_device_offset(m_surface, ox, oy);
    m_pages.push_back(std::move(page));
  } else {
    cairo_show_page(m_cr);
  }
  // Cairo errors stick to the context and surface, so this one test also catches a drawing call
  // that failed earlier on the page.
  if (cairo_status(m_cr) != CAIRO_STATUS_SUCCESS || cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS) {
    m_failed = true;
    return SP_ERROR;
  }
  return 1;
}

int CPrinterDC::EndDoc() {
  if (!m_inDoc) return SP_ERROR;
  // A page left open is ended here as if the caller had called EndPage.
  if (m_inPage && EndPage() < 0) m_failed = true;
  if (m_failed || m_pageCount == 0) {
    const bool noPages = !m_failed;
    Discard();
    // A document without pages is no failure, but writes no file either.
    return noPages ? 1 : SP_ERROR;
  }
  if (!m_preview) {
    // Finishing writes the rest of the PDF and closes the file. It has to precede both the status
    // test, which then covers write errors, and the rename.
    cairo_surface_finish(m_surface);
    if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS) {
      Discard();
      return SP_ERROR;
    }
    std::error_code ec;
    std::filesystem::rename(m_partPath, m_outputPath, ec);
    if (ec) {
      Discard();
      return SP_ERROR;
    }
    m_finishedPath = m_outputPath;
    m_partPath.clear();
  }
  // Discard empties m_pages, so the pages are taken out and put back afterwards. They remain
  // readable until the next StartDoc.
  std::vector<ui::PreviewPage> pages = std::move(m_pages);
  Discard();
  m_pages = std::move(pages);
  return 1;
}

int CPrinterDC::AbortDoc() {
  if (!m_inDoc) return SP_ERROR;
  Discard();
  return 1;
}

// Works with no job open too, since each resource is tested before it is released; the destructor
// relies on that.
void CPrinterDC::Discard() {
  if (m_surface != nullptr) {
    // Back to a scratch context; the document's surface goes.
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    cairo_t* cr = PrinterContextLike(m_cr, scratch);
    cairo_surface_destroy(scratch);
    if (m_cr) cairo_destroy(m_cr);
    m_cr = cr;
    m_clipLevel = -1;
    m_saved.clear();
    // Closes the PDF file before it is removed below.
    if (!m_preview) cairo_surface_finish(m_surface);
    cairo_surface_destroy(m_surface);
    m_surface = nullptr;
  }
  if (!m_partPath.empty()) {
    std::error_code ec;
    std::filesystem::remove(m_partPath, ec);
    m_partPath.clear();
  }
  m_pages.clear();
  m_inDoc = m_inPage = false;
  m_bPrinting = FALSE;
}

int CPrinterDC::Escape(int escape, int inputSize, LPCSTR input, void* output) {
  switch (escape) {
    case QUERYESCSUPPORT: {
      if (input == nullptr || inputSize < static_cast<int>(sizeof(int))) return 0;
      int asked = 0;
      std::memcpy(&asked, input, sizeof asked);
      // An escape is reported as supported only if it is handled below; BANDINFO gets 0 in both
      // places.
      return asked == SETCOPYCOUNT || asked == NEWFRAME || asked == NEXTBAND || asked == ABORTDOC ? 1 : 0;
    }
    case SETCOPYCOUNT: {
      int wanted = 1;
      if (input != nullptr && inputSize >= static_cast<int>(sizeof(int))) std::memcpy(&wanted, input, sizeof wanted);
      // Asking for 3 copies stores 3 if the printer makes copies itself, else 1; zero or less
      // counts as 1. The caller reads the granted number back from output.
      m_copies = m_printer.makesCopies ? std::max(1, wanted) : 1;
      if (output != nullptr) std::memcpy(output, &m_copies, sizeof m_copies);
      return 1;
    }
    // Banding and the old page escape succeed and do nothing: the surface
    // takes the whole page at once.
    case NEXTBAND:
      if (output != nullptr) {
        // The band is the whole page once, then empty.
        RECT* band = static_cast<RECT*>(output);
        *band = m_bandGiven ? RECT{0, 0, 0, 0} : RECT{0, 0, GetDeviceCaps(HORZRES), GetDeviceCaps(VERTRES)};
        // Callers loop until they get an empty band, so calls alternate between the whole page and
        // nothing. StartPage begins the alternation again.
        m_bandGiven = !m_bandGiven;
      }
      return 1;
    case NEWFRAME:
      return 1;
    case ABORTDOC:
      return AbortDoc();
    default:
      return 0;
  }
}

// The driver and the device mode are ignored. The port replaces the one in this context's copy of
// the description, not in the list. The context stays allocated until DeleteDC finds it again by
// its handle.
HDC CreateDC(LPCTSTR, LPCTSTR device, LPCTSTR port, const void*) {
  const ui::PrinterDescription* printer =
      device && *device ? ui::FindPrinter(device) : (ui::Printers().empty() ? nullptr : &ui::Printers().front());
  if (printer == nullptr) return nullptr;
  ui::PrinterDescription description = *printer;
  if (port && *port) description.port = port;
  auto* dc = new CPrinterDC(description);
  return dc->GetSafeHdc();
}

BOOL DeleteDC(HDC handle) {
  // The cast tells printer contexts from others, which are left alone.
  auto* dc = dynamic_cast<CPrinterDC*>(CDC::FromHandle(handle));
  if (dc == nullptr) return FALSE;
  delete dc;
  return TRUE;
}
