/*
 * Passes the printer's page calls on to the worksheet window, with the device context scaled so
 * that the window can work in screen pixels. BeginPage sets the mapping and EndPage restores the
 * earlier one; they must come in pairs, as there is only one set of saved values. The device
 * context and page size have to be set before a page begins. GetDialogInfo measures on a temporary
 * context and then puts the members back.
 */
#include "worksheet/printing/VWSPrintOut.h"

#include <cmath>

#include "platform/window/CDC.h"
#include "platform/window/PrintDialog.h"
#include "platform/window/PrinterDC.h"
#include "winframework/printing/OVPrinter.h"
#include "worksheet/printing/VWS_VWSPrintOutAccess.h"

namespace {
int g_screenX = 0, g_screenY = 0;

void ScreenResolution(int& x, int& y) {
  // While g_screenX is 0 the screen is asked on each call; a positive value set beforehand takes
  // its place.
  if (g_screenX > 0) {
    x = g_screenX;
    y = g_screenY;
    return;
  }
  CClientDC screen(nullptr);
  x = screen.GetDeviceCaps(LOGPIXELSX);
  y = screen.GetDeviceCaps(LOGPIXELSY);
  if (x <= 0) x = 96;
  if (y <= 0) y = 96;
}
}  // namespace

int WorksheetMulDiv(int a, int b, int c) {
  // A zero divisor gives -1. The product is formed in double, so it cannot overflow an int: 4960 *
  // 96 / 600 is 793.6 and gives 794.
  if (c == 0) return -1;
  return static_cast<int>(std::llround(static_cast<double>(a) * b / c));
}

void VWSPrintOut::SetScreenResolution(int x, int y) {
  g_screenX = x;
  g_screenY = y;
}

VWSPrintOut::VWSPrintOut(const char* title, VWS_VWSPrintOutAccess* source, OVPrinter* printer)
    : m_source(source), m_title(title ? title : ""), m_printer(printer) {}

void VWSPrintOut::SetPrintParams(CDC* dc, CSize pageSize) {
  m_dc = dc;
  SetPageSize(pageSize);
}

void VWSPrintOut::BeginPage(CRect& rect) {
  int sx = 96, sy = 96;
  ScreenResolution(sx, sy);
  // Without a device context both resolutions are the same, so the page size passes through
  // unscaled.
  const int px = m_dc ? m_dc->GetDeviceCaps(LOGPIXELSX) : sx, py = m_dc ? m_dc->GetDeviceCaps(LOGPIXELSY) : sy;
  rect = CRect(0, 0, WorksheetMulDiv(m_pageWidth, sx, px), WorksheetMulDiv(m_pageHeight, sy, py));
  if (m_dc == nullptr) return;
  // The mode comes first because the fixed mapping modes ignore changes to the extents. The window
  // extent in screen pixels then covers the viewport extent in printer pixels.
  m_savedMapMode = m_dc->SetMapMode(MM_ANISOTROPIC);
  const CSize viewport = m_dc->SetViewportExt(m_pageWidth, m_pageHeight);
  const CSize window = m_dc->SetWindowExt(rect.Width(), rect.Height());
  m_savedViewportX = viewport.cx;
  m_savedViewportY = viewport.cy;
  m_savedWindowX = window.cx;
  m_savedWindowY = window.cy;
}

void VWSPrintOut::EndPage() {
  if (m_dc == nullptr) return;
  // The extents go back while the mode is still anisotropic; the saved mode might ignore them.
  m_dc->SetWindowExt(m_savedWindowX, m_savedWindowY);
  m_dc->SetViewportExt(m_savedViewportX, m_savedViewportY);
  m_dc->SetMapMode(m_savedMapMode);
}

void VWSPrintOut::PrintPage(int page, CRect&, unsigned) {
  // The caller's rectangle is not used; BeginPage works the page out from the stored page size.
  CRect rect;
  BeginPage(rect);
  m_source->PrintPage(page, m_dc ? m_dc->GetSafeHdc() : nullptr, &rect);
  EndPage();
}

bool VWSPrintOut::HasPage(int page) { return m_source->HasMoreToPrint(page); }

void VWSPrintOut::BeginPrinting() {
  CRect rect;
  BeginPage(rect);
  unsigned short minimum = 1, maximum = 1, from = 1, to = 1;
  // The pages are counted on the real device before BeginPrint. The order matters: in
  // VirtualWorksheet the count leaves the end column and row at the selection, and BeginPrint sets
  // them for the job.
  m_source->GetPrintDialogInfo(rect, minimum, maximum, from, to, m_dc ? m_dc->GetSafeHdc() : nullptr);
  EndPage();
  CPrintDialog* dialog = m_printer ? &m_printer->Dialog() : nullptr;
  if (dialog && dialog->PrintSelection()) {
    m_source->BeginPrint(true, 0, 0);
  } else if (dialog && dialog->PrintRange()) {
    m_source->BeginPrint(false, dialog->m_pd.nFromPage, dialog->m_pd.nToPage);
  } else {
    m_source->BeginPrint(false, minimum, maximum);
  }
}

void VWSPrintOut::GetDialogInfo(unsigned short& minPage, unsigned short& maxPage, unsigned short& selectionFirst,
                                unsigned short& selectionLast) {
  CDC* previous = m_dc;
  const int previousWidth = m_pageWidth, previousHeight = m_pageHeight;
  HDC handle = CreateDC(nullptr, nullptr, nullptr, nullptr);
  CDC* dc = handle ? CDC::FromHandle(handle) : nullptr;
  if (dc == nullptr) {
    // No mapping has been set and the page size is untouched at this point, so EndPage is not
    // needed.
    minPage = maxPage = selectionFirst = selectionLast = 0;
    m_dc = previous;
    return;
  }
  m_dc = dc;
  m_pageWidth = dc->GetDeviceCaps(HORZRES);
  m_pageHeight = dc->GetDeviceCaps(VERTRES);
  CRect rect;
  BeginPage(rect);
  unsigned short from = 1, to = 1;
  m_source->GetPrintDialogInfo(rect, minPage, maxPage, from, to, handle);
  // The dialog opens on the pages the sheet proposes (all of them), not on
  // whatever range an earlier job left behind.
  if (m_printer != nullptr) {
    m_printer->Dialog().m_pd.nFromPage = from;
    m_printer->Dialog().m_pd.nToPage = to;
  }
  selectionFirst = 1;
  selectionLast = 10000;
  // The mapping is restored while m_dc still points to the temporary context, which must happen
  // before DeleteDC.
  EndPage();
  DeleteDC(handle);
  m_dc = previous;
  m_pageWidth = previousWidth;
  m_pageHeight = previousHeight;
}
