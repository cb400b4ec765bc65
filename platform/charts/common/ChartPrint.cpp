/*
 * Fits a chart into a page or a rectangle of a device context and lets the caller's function draw
 * it under a scaled Cairo transform. PrintChartPage runs a whole print job with FitOnPage;
 * DrawAtPageResolution draws into a context whose job belongs to the caller.
 */
#include "platform/charts/common/ChartPrint.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/window/CDC.h"
#include "platform/window/PrinterDC.h"

namespace ovch {

// The smaller ratio wins: 800 x 600 on 2400 x 3000 gives min(3, 5) = 3, x = 0 and y = (3000 -
// 1800) / 2 = 600. An empty size leaves scale 0.
PageFit FitOnPage(int width, int height, int pageWidth, int pageHeight) {
  PageFit fit;
  if (width <= 0 || height <= 0 || pageWidth <= 0 || pageHeight <= 0) return fit;
  fit.scale = std::min(static_cast<double>(pageWidth) / width, static_cast<double>(pageHeight) / height);
  fit.x = (pageWidth - width * fit.scale) / 2;
  fit.y = (pageHeight - height * fit.scale) / 2;
  return fit;
}

void DrawAtPageResolution(CDC& target, int x, int y, int width, int height,
                          const std::function<void(cairo_t*, int, int)>& draw) {
  cairo_t* cr = target.GetCairo();
  if (!cr || width <= 0 || height <= 0) return;
  const int dpi = target.IsPrinting() ? target.GetDeviceCaps(LOGPIXELSY) : 0;
  const double scale = dpi > 0 ? dpi / 96.0 : 1.0;
  // At 600 dpi the scale is 6.25, so 3000 device units become a layout of 480 pixels, never less
  // than 1.
  const int w = std::max(1, static_cast<int>(std::lround(width / scale)));
  const int h = std::max(1, static_cast<int>(std::lround(height / scale)));
  cairo_save(cr);
  cairo_translate(cr, x, y);
  // Clipped before scaling, while the size is still in device units.
  cairo_rectangle(cr, 0, 0, width, height);
  cairo_clip(cr);
  cairo_scale(cr, scale, scale);
  draw(cr, w, h);
  cairo_restore(cr);
}

bool PrintChartPage(const std::string& documentName, int width, int height,
                    const std::function<void(cairo_t*)>& draw) {
  if (width <= 0 || height <= 0) return false;
  HDC handle = CreateDC(nullptr, nullptr, nullptr, nullptr);
  CDC* dc = handle ? CDC::FromHandle(handle) : nullptr;
  if (!dc) return false;
  bool ok = false;
  if (dc->StartDoc(documentName.c_str()) > 0) {
    if (dc->StartPage() > 0 && dc->GetCairo()) {
      const PageFit fit = FitOnPage(width, height, dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES));
      cairo_t* cr = dc->GetCairo();
      cairo_save(cr);
      cairo_translate(cr, fit.x, fit.y);
      cairo_scale(cr, fit.scale, fit.scale);
      cairo_rectangle(cr, 0, 0, width, height);
      cairo_clip(cr);
      draw(cr);
      cairo_restore(cr);
      ok = dc->EndPage() > 0;
    }
    // The job is completed only after a finished page, otherwise aborted.
    if (ok) ok = dc->EndDoc() > 0;
    else dc->AbortDoc();
  }
  DeleteDC(handle);
  return ok;
}

}  // namespace ovch
