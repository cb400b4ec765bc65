/*
 * Prints device-independent bitmaps and, built on that, the picture of a window. PrintWindow
 * captures the window, lets the user choose a printer, and writes one page per copy with two
 * centred text lines above the picture. It gets whole-number factors from PrintWindowScale and
 * hands them to PrintDIB, which asks PrintDIBRect for the target rectangle and draws it through
 * DrawBand, either once or band by band. The captured bitmap and the printer context belong to
 * PrintWindow, which frees them by hand on its exit paths.
 */
#include "winframework/printing/PrintWindow.h"

#include <algorithm>
#include <cstring>

#include "platform/window/CDC.h"
#include "platform/window/CWnd.h"
#include "platform/window/Clipboard.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/PrintDialog.h"
#include "platform/window/PrinterDC.h"
#include "winframework/images/DibImages.h"
#include "winframework/printing/OVPrinter.h"

namespace {

// A negative biHeight marks a bitmap stored top row first; the size calculations need the plain
// row count.
long DibHeight(const BITMAPINFOHEADER* h) { return h->biHeight < 0 ? -static_cast<long>(h->biHeight) : h->biHeight; }

// Draws the part of the picture that falls into one band. The target is the overlap of print and
// band, and dividing by the scale factors leads back to source pixels. A band without overlap, or
// one the driver does not want graphics for, counts as success.
unsigned short DrawBand(CDC* dc, const BITMAPINFOHEADER* info, const void* bits, const RECT& print, const RECT& band,
                        bool graphics) {
  if (!graphics) return kPrintDibOk;
  const long w = info->biWidth, h = DibHeight(info);
  const double xf = static_cast<double>(print.right - print.left) / w;
  const double yf = static_cast<double>(print.bottom - print.top) / h;
  CRect dest;
  dest.left = std::max(print.left, band.left);
  dest.top = std::max(print.top, band.top);
  dest.right = std::min(print.right, band.right);
  dest.bottom = std::min(print.bottom, band.bottom);
  if (dest.IsRectEmpty() || xf <= 0 || yf <= 0) return kPrintDibOk;
  const int srcX = static_cast<int>((dest.left - print.left) / xf + 0.5);
  const int srcTop = static_cast<int>((dest.top - print.top) / yf + 0.5);
  const int srcBottom = static_cast<int>(dest.Height() / yf + srcTop + 0.5);
  const int srcWidth = static_cast<int>(dest.Width() / xf + 0.5);
  // Source rows count from the bottom in a bottom-up bitmap. Take a 50-row picture printed 100
  // dots high: the band of dots 0 to 40 needs rows 0 to 20 from the top, so srcY is 50 - 20 = 30.
  // The next band, 40 to 100, needs rows 20 to 50 and gets srcY 0, so the bands join without a
  // gap.
  const int srcY = static_cast<int>(h) - srcBottom;
  if (StretchDIBits(dc->GetSafeHdc(), dest.left, dest.top, dest.Width(), dest.Height(), srcX, srcY, srcWidth,
                    srcBottom - srcTop, bits, reinterpret_cast<const BITMAPINFO*>(info), DIB_RGB_COLORS,
                    SRCCOPY) == 0)
    return kPrintDibStretchFailed;
  return kPrintDibOk;
}

}  // namespace

RECT PrintDIBRect(HDC handle, long w, long h, unsigned short mode, unsigned short xScale, unsigned short yScale,
                  int top) {
  CDC* dc = CDC::FromHandle(handle);
  const int pageWidth = dc->GetDeviceCaps(HORZRES), pageHeight = dc->GetDeviceCaps(VERTRES);
  RECT r{};
  if (mode == 1) {
    r.left = 0;
    r.right = pageWidth;
    r.top = top;
    // The ratio of the two resolutions keeps the shape where dots are not square. At 600 by 300
    // dots per inch and a page 4800 dots wide, a 400x200 picture becomes 4800 * 200 * 300 / (600 *
    // 400) = 1200 dots high, which is 8 by 4 inches.
    r.bottom = top + static_cast<LONG>(static_cast<double>(pageWidth) * h * dc->GetDeviceCaps(LOGPIXELSY) /
                                       (static_cast<double>(dc->GetDeviceCaps(LOGPIXELSX)) * w));
  } else if (mode == 3) {
    const long width = w * xScale, height = h * yScale;
    // Centres across the page only: 300 pixels times 3 on a page of 2400 dots gives left 750 and
    // right 1650.
    r.left = (pageWidth - width) / 2;
    r.right = r.left + width;
    r.top = top;
    r.bottom = top + height;
  } else {
    r.left = 0;
    r.top = top;
    r.right = pageWidth;
    // The distance top is kept free at the bottom of the page as well.
    r.bottom = pageHeight - top;
  }
  return r;
}

unsigned short PrintDIB(HDIB dib, unsigned short mode, unsigned short xScale, unsigned short yScale, HDC handle,
                        int top) {
  if (!dib) return kPrintDibNull;
  void* data = GlobalLock(dib);
  if (!data) return kPrintDibCannotLock;
  // Releases the lock on whichever return is taken below.
  struct Unlock {
    HGLOBAL block;
    ~Unlock() { GlobalUnlock(block); }
  } unlock{dib};
  if (!handle) return kPrintDibNoDC;
  const std::size_t offset = DIBCheckedBitsOffset(data, GlobalSize(dib));
  // The offset is tested first, so the header is read only after the block has passed the check.
  // Headers under 40 bytes are refused because the code below reads the fields of a
  // BITMAPINFOHEADER.
  if (offset == 0 || static_cast<const BITMAPINFOHEADER*>(data)->biSize < 40) return kPrintDibCannotLock;
  const auto* info = static_cast<const BITMAPINFOHEADER*>(data);
  const void* bits = static_cast<const unsigned char*>(data) + offset;
  CDC* dc = CDC::FromHandle(handle);
  dc->SetStretchBltMode(COLORONCOLOR);
  const RECT print = PrintDIBRect(handle, info->biWidth, DibHeight(info), mode, xScale, yScale, top);
  // Asks whether the driver works in bands. If so, each NEXTBAND hands out the next rectangle, and
  // an empty one marks the end of the page.
  int asked = NEXTBAND;
  if (dc->Escape(QUERYESCSUPPORT, sizeof asked, reinterpret_cast<LPCSTR>(&asked), nullptr) > 0) {
    asked = BANDINFO;
    const bool bandInfo = dc->Escape(QUERYESCSUPPORT, sizeof asked, reinterpret_cast<LPCSTR>(&asked), nullptr) > 0;
    RECT band{};
    unsigned short result = kPrintDibOk;
    if (dc->Escape(NEXTBAND, 0, nullptr, &band) <= 0) return result;
    while (band.right > band.left && band.bottom > band.top) {
      struct {
        BOOL text, graphics;
        // Both flags start as TRUE, so a driver without BANDINFO still gets its graphics drawn in
        // every band.
        RECT rect;
      } exchange{TRUE, TRUE, {}};
      if (bandInfo) dc->Escape(BANDINFO, sizeof exchange, reinterpret_cast<LPCSTR>(&exchange), &exchange);
      result = DrawBand(dc, info, bits, print, band, exchange.graphics != FALSE);
      if (dc->Escape(NEXTBAND, 0, nullptr, &band) <= 0) return result;
    }
    return result;
  }
  // Passing the print rectangle as the band makes the clipping in DrawBand have no effect.
  const unsigned short result = DrawBand(dc, info, bits, print, print, true);
  if (dc->Escape(NEWFRAME, 0, nullptr, nullptr) < 0) return kPrintDibNewFrameFailed;
  return result;
}

PrintWindowFactors PrintWindowScale(int dpiX, int dpiY, long w, long h, int pageWidth, int imageHeight) {
  // About one printer dot per screen pixel at 100 dots per inch, shrunk
  // alike in both directions until the picture fits the image area.
  float sx = static_cast<float>(dpiX / 100);
  float sy = static_cast<float>(dpiY / 100);
  const float a = imageHeight > 0 ? sy * h / imageHeight : 0.0f;
  const float b = pageWidth > 0 ? sx * w / pageWidth : 0.0f;
  const float m = std::max(a, b);
  // For a 1000x800 picture at 600 dots per inch, on a width of 4800 and a height of 6000, the
  // factors start at 6. The overruns are 0.8 and 1.25, so 6 / 1.25 = 4.8, and the cast cuts it to
  // 4. Cutting down rather than rounding keeps the picture, here 4000 dots wide, inside the page.
  if (m >= 1) {
    sx /= m;
    sy /= m;
  }
  return {static_cast<unsigned short>(sx), static_cast<unsigned short>(sy)};
}

bool PrintWindow(const CWnd* window, const char* title, const char* documentName) {
  if (!window) return false;
  // The capture comes before the dialog, so the picture shows the window as it was when printing
  // was requested.
  HDIB dib = CaptureWindowAsDIB(const_cast<CWnd*>(window), 1);
  if (!dib) return false;
  CPrintDialog dialog(FALSE, 0x14000C);
  if (dialog.DoModal() != IDOK) {
    GlobalFree(dib);
    return false;
  }
  HDC handle = dialog.GetPrinterDC();
  if (handle) {
    // The context is deleted at the end of this function, so the dialog gives up its handle.
    dialog.m_pd.hDC = nullptr;
  } else {
    handle = dialog.CreatePrinterDC();
  }
  if (!handle) {
    GlobalFree(dib);
    return false;
  }
  CDC* dc = CDC::FromHandle(handle);
  const int copies = std::max(dialog.GetCopies(), 1);
  CFont font;
  font.CreatePointFont(100, "Arial", dc);
  CFont* previous = dc->SelectObject(&font);
  const int pageWidth = dc->GetDeviceCaps(HORZRES), pageHeight = dc->GetDeviceCaps(VERTRES);
  DOCINFO info;
  info.lpszDocName = documentName;
  const CString port = dialog.GetPortName();
  info.lpszOutput = port.IsEmpty() ? nullptr : static_cast<LPCTSTR>(port);
  bool good = dc->StartDoc(&info) > 0;
  const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(dib));
  const long w = header->biWidth, h = DibHeight(header);
  GlobalUnlock(dib);
  // Copies are pages of a single document, unlike in OVPrinter::Print, which can start a new
  // document for each pass.
  for (int copy = 0; copy < copies && good; ++copy) {
    good = dc->StartPage() > 0;
    if (!good) break;
    const CString footer = MakePrintFooter("");
    const CSize footerSize = dc->GetTextExtent(footer);
    const int line = footerSize.cy;
    dc->TextOut(pageWidth / 2 - footerSize.cx / 2, 3 * line, footer);
    CString heading;
    heading.Format("%s", title ? title : "");
    const CSize headingSize = dc->GetTextExtent(heading);
    dc->TextOut(pageWidth / 2 - headingSize.cx / 2, 4 * line, heading);
    // The image height leaves out the same seven lines that PrintDIB is given as its top, so text
    // and picture cannot overlap. The two values must change together.
    const PrintWindowFactors factors = PrintWindowScale(dc->GetDeviceCaps(LOGPIXELSX), dc->GetDeviceCaps(LOGPIXELSY),
                                                        w, h, pageWidth, pageHeight - 7 * line);
    PrintDIB(dib, 3, factors.x, factors.y, handle, 7 * line);
    const int ended = dc->EndPage();
    good = ended > 0;
  }
  // GDI requires the font to be deselected from the context before it is deleted.
  dc->SelectObject(previous);
  font.DeleteObject();
  // A failed page leaves no half-printed job behind.
  if (good) {
    good = dc->EndDoc() > 0;
  } else {
    dc->AbortDoc();
  }
  DeleteDC(handle);
  GlobalFree(dib);
  return good;
}
