// The page margins, header and footer a worksheet interface adds to each
// printed page.
#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/PrinterDC.h"
#include "winframework/drawing/StandardFont.h"
#include "worksheet/interface/BaseWorksheetInterface.h"
#include "worksheet/model/WorksheetTexts.h"
#include "worksheet/printing/VWSPrintOut.h"

// Shrinks the caller's rectangle by the margins on each call, but draws the header only when print
// is set, so a pass that merely lays out pages gets the same area as the printing one.
void BaseWorksheetInterface::BeginPage(CRect* rect, HDC hdc, int, bool print) {
  if (rect == nullptr || hdc == nullptr) return;
  CDC* dc = CDC::FromHandle(hdc);
  // Kept before the rectangle shrinks, because the header is placed against the full page.
  const CRect whole = *rect;
  // 10 mm across and 15 mm down in device pixels, then in the page's
  // logical units.
  const int vertSize = dc->GetDeviceCaps(VERTSIZE), horzSize = dc->GetDeviceCaps(HORZSIZE);
  int dx = vertSize > 0 ? WorksheetMulDiv(10, dc->GetDeviceCaps(VERTRES), vertSize) : 0;
  int dy = horzSize > 0 ? WorksheetMulDiv(15, dc->GetDeviceCaps(HORZRES), horzSize) : 0;
  // In this mode logical units differ from pixels, so the margins are scaled by window over
  // viewport extent: 200 pixels with extents 1000 and 2000 become 100 units. A zero viewport
  // extent leaves the margin unscaled.
  if (dc->GetMapMode() == MM_ANISOTROPIC) {
    const CSize window = dc->GetWindowExt(), viewport = dc->GetViewportExt();
    if (viewport.cx != 0) dx = WorksheetMulDiv(dx, window.cx, viewport.cx);
    if (viewport.cy != 0) dy = WorksheetMulDiv(dy, window.cy, viewport.cy);
  }
  rect->DeflateRect(dx, dy);
  if (!print) return;
  TextDisplayer header;
  header.SetLabelAdjustment(TextDisplayer::LeftOfBlock);
  header.SetDisplayRect(whole);
  CFont* font = CFont::FromHandle(StandardFont::GetFont(StandardFont::Message12Bold));
  CFont* old = font ? dc->SelectObject(font) : nullptr;
  // The flag, not the text, decides: a header set to an empty string prints nothing instead of the
  // caption.
  const CString text = m_hasPrintHeader ? m_printHeader : GetCaption();
  header.DrawText(*dc, text);
  if (old) dc->SelectObject(old);
}

// The page number is put in by replacement, so the loaded text never serves as a format string.
// With footer "Study", page 3 and the pattern given here, the result is "Study  - Page 3".
CString BaseWorksheetInterface::MakeFooterText(int page) const {
  CString footer;
  if (!m_printFooter.IsEmpty()) footer = m_printFooter + " ";
  if (m_footerPageNumbers) {
    CString pattern = LoadWorksheetText(22029, " - Page %i");
    CString number;
    number.Format("%d", page);
    pattern.Replace("%i", number);
    footer += pattern;
  }
  return footer;
}

void BaseWorksheetInterface::EndPage(CRect* rect, HDC hdc, int page, bool print) {
  if (!print || rect == nullptr || hdc == nullptr) return;
  CDC* dc = CDC::FromHandle(hdc);
  CFont* font = CFont::FromHandle(StandardFont::GetFont(StandardFont::Message8));
  CFont* old = font ? dc->SelectObject(font) : nullptr;
  // Writes just below the rectangle, which lies in the bottom margin if the caller passes the one
  // BeginPage shrank.
  dc->TextOut(rect->left, rect->bottom + 4, MakeFooterText(page));
  if (old) dc->SelectObject(old);
}
