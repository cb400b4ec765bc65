// The worksheet window's printing: pages laid out across before down with
// the header rows and locked columns on every page, the printed cells, and
// the print preview through the printer's layout.
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/PrintPreview.h"
#include "platform/window/PrinterDC.h"
#include "winframework/colors/StandardColor.h"
#include "winframework/printing/OVPrinter.h"
#include "worksheet/printing/VWSPrintOut.h"
#include "worksheet/window/VirtualWorksheet.h"

// Sets the end column and row of the job. Where a page starts comes later, from HasMoreToPrint,
// which reads the lists made by GetPrintDialogInfo; that has to run first. For a selection the
// page range is not stored, as HasMoreToPrint ignores it.
void VirtualWorksheet::BeginPrint(bool selectionOnly, int fromPage, int toPage) {
  m_print.selectionOnly = selectionOnly;
  m_print.printThisPage = true;
  m_print.done = false;
  if (selectionOnly) {
    int c1, c2, r1, r2;
    PrimaryRange(c1, c2, r1, r2);
    m_print.lastColumn = c2;
    m_print.lastRow = r2;
  } else {
    m_print.fromPage = fromPage;
    m_print.toPage = toPage;
    m_print.lastColumn = m_interface ? m_interface->GetCols() : 0;
    m_print.lastRow = m_interface ? m_interface->GetRows() : 0;
  }
}

// Counts by a dry run: with printThisPage off, PrintPage measures without drawing cells, moves the
// start on to the next page and sets done after the last one. The start is put back at the end,
// but printThisPage stays false until BeginPrint or HasMoreToPrint sets it again.
int VirtualWorksheet::CountPages(const CRect& page, HDC dc, std::vector<CPoint>* starts) {
  const int startColumn = m_print.startColumn, startRow = m_print.startRow;
  m_print.printThisPage = false;
  m_print.done = false;
  int count = 0;
  while (!m_print.done) {
    ++count;
    // The start is noted before PrintPage moves it on, so entry 0 belongs to page 1.
    if (starts) starts->emplace_back(m_print.startColumn, m_print.startRow);
    // Each page gets a fresh copy, because PrintPage hands the rectangle on by pointer to the
    // interface.
    CRect rect = page;
    PrintPage(count, dc, &rect);
  }
  m_print.startColumn = startColumn;
  m_print.startRow = startRow;
  m_print.done = false;
  return count;
}

void VirtualWorksheet::GetPrintDialogInfo(CRect& page, unsigned short& minPage, unsigned short& maxPage,
                                          unsigned short& fromPage, unsigned short& toPage, HDC dc) {
  // Without an interface the outputs keep the values the caller gave them.
  if (m_interface == nullptr) return;
  m_print.lastColumn = m_interface->GetCols();
  m_print.lastRow = m_interface->GetRows();
  m_print.startColumn = m_interface->GetFirstPrintCol();
  m_print.startRow = m_interface->GetFirstPrintRow();
  m_print.pageStarts.clear();
  m_print.pageCount = CountPages(page, dc, &m_print.pageStarts);
  minPage = fromPage = 1;
  // The outputs are 16 bits wide: 70000 pages are reported as 65535 where a plain cast would give
  // 4464. pageCount keeps the full number.
  maxPage = toPage = static_cast<unsigned short>(std::min(m_print.pageCount, 65535));

  int c1, c2, r1, r2;
  PrimaryRange(c1, c2, r1, r2);
  // The second pass counts the pages of the selection, which are kept for HasMoreToPrint and not
  // reported. It leaves the bounds at the selection, so BeginPrint must follow before the whole
  // sheet is printed.
  m_print.startColumn = c1;
  m_print.lastColumn = c2;
  m_print.startRow = r1;
  m_print.lastRow = r2;
  m_print.selectionPageStarts.clear();
  m_print.selectionPageCount = CountPages(page, dc, &m_print.selectionPageStarts);
}

CPoint VirtualWorksheet::GetPageStart(int page, bool selection) const {
  const std::vector<CPoint>& starts = selection ? m_print.selectionPageStarts : m_print.pageStarts;
  // Pages count from 1; a page outside the list gives (-1, -1).
  return page >= 1 && page <= static_cast<int>(starts.size()) ? starts[static_cast<std::size_t>(page - 1)]
                                                               : CPoint(-1, -1);
}

// Does more than answer: it moves the start to the given page, so it must be called before
// PrintPage for that page. As the starts are looked up in the list, pages can be asked for in any
// order.
bool VirtualWorksheet::HasMoreToPrint(int page) {
  const bool selection = m_print.selectionOnly;
  const int count = selection ? m_print.selectionPageCount : m_print.pageCount;
  if (page < 1 || page > count) return false;
  const CPoint start = GetPageStart(page, selection);
  m_print.startColumn = start.x;
  m_print.startRow = start.y;
  m_print.done = false;
  // A page outside the chosen range still returns true, but PrintPage then only measures it.
  m_print.printThisPage = selection || (m_print.fromPage <= page && page <= m_print.toPage);
  return true;
}

// Lays out one page from the current start: locked rows and columns first, then the rows and
// columns that fit. It then leaves the start of the next page in m_print, or sets done. Measuring
// is the same whether or not the page is drawn, so the counted pages match the printed ones.
void VirtualWorksheet::PrintPage(int page, HDC hdc, CRect* pageRect) {
  if (m_interface == nullptr) {
    m_print.done = true;
    return;
  }
  m_interface->BeginPage(pageRect, hdc, page, m_print.printThisPage);
  const bool drawNow = VWS_UpdateControl.bDrawNow;
  VWS_UpdateControl.bDrawNow = false;
  const int lockedCols = m_interface->GetLockedCols(), lockedRows = m_interface->GetLockedRows();
  const int firstCol = m_interface->GetFirstPrintCol(), firstRow = m_interface->GetFirstPrintRow();
  // The maximum keeps the free columns from repeating the locked ones: with 2 locked columns and a
  // start of 1, the first free column is 3.
  int right = pageRect->left, lastPrintedColumn = std::max(m_print.startColumn, lockedCols + 1) - 1;
  // Prints one row and notes in right and lastPrintedColumn how far it got. Widths depend on the
  // column alone, so every row of a page ends at the same column.
  auto printRow = [&](int row, int y) {
    const int h = m_interface->GetRowHeight(row);
    int x = pageRect->left;
    for (int c = firstCol; c <= lockedCols; ++c) {
      const int w = m_interface->GetColWidth(c);
      PrintTheCell(hdc, c, row, CRect(x, y, x + w, y + h));
      x += w;
    }
    int c = std::max(m_print.startColumn, lockedCols + 1);
    bool first = true;
    while (c <= m_print.lastColumn) {
      const int w = m_interface->GetColWidth(c);
      // A column that would cross the right edge waits for the next page: at x 650 with width 100
      // it does not fit a right edge of 700. The first free column is exempt, since a column wider
      // than the page would otherwise never be passed and CountPages would not end.
      if (!first && x + w > pageRect->right) break;
      PrintTheCell(hdc, c, row, CRect(x, y, x + w, y + h));
      x += w;
      ++c;
      first = false;
    }
    right = x;
    lastPrintedColumn = c - 1;
  };
  int y = pageRect->top;
  for (int row = firstRow; row <= lockedRows; ++row) {
    printRow(row, y);
    y += m_interface->GetRowHeight(row);
  }
  int row = std::max(m_print.startRow, lockedRows + 1);
  bool first = true;
  while (row <= m_print.lastRow) {
    const int h = m_interface->GetRowHeight(row);
    // The same rule holds downwards: the first free row is printed even when it is taller than the
    // space left.
    if (!first && y + h > pageRect->bottom) break;
    printRow(row, y);
    y += h;
    ++row;
    first = false;
  }
  // The frame follows the printed cells, not the page: y and right are where the last row and
  // column ended.
  if (m_print.printThisPage && hdc != nullptr) {
    CDC* dc = CDC::FromHandle(hdc);
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* old = dc->SelectObject(&black);
    dc->MoveTo(pageRect->left, y);
    dc->LineTo(pageRect->left, pageRect->top);
    dc->LineTo(right, pageRect->top);
    dc->LineTo(right, y);
    dc->LineTo(pageRect->left, y);
    // The old pen goes back before black is destroyed, as a pen must not be deleted while it is
    // selected.
    dc->SelectObject(old);
  }
  // Pages go across before down.
  if (lastPrintedColumn + 1 <= m_print.lastColumn) {
    // The row start stays, so the next page shows the same rows further right. For a whole sheet
    // of 10 columns and 50 rows, nothing locked, with 4 columns and 30 rows to a page, the starts
    // are (1,1), (5,1), (9,1), (1,31), (5,31) and (9,31).
    m_print.startColumn = lastPrintedColumn + 1;
  } else if (row > m_print.lastRow) {
    // Neither columns nor rows are left, which ends the loop in CountPages.
    m_print.done = true;
  } else {
    m_print.startColumn = lockedCols + 1;
    m_print.startRow = row;
  }
  VWS_UpdateControl.bDrawNow = drawNow;
  m_interface->EndPage(pageRect, hdc, page, m_print.printThisPage);
}

// Draws through a temporary cell or, in row 0 or column 0, a temporary button. The update flags
// are changed only for this call and put back at the end, because PrintPage relies on bDrawNow as
// well.
void VirtualWorksheet::PrintTheCell(HDC hdc, int column, int row, const CRect& rect) {
  if (!m_print.printThisPage || hdc == nullptr) return;
  CDC* dc = CDC::FromHandle(hdc);
  const bool drawNow = VWS_UpdateControl.bDrawNow;
  const bool noUpdates = VWS_UpdateControl.bNoUpdates;
  VWS_UpdateControl.bNoUpdates = false;
  if (column != 0 && row != 0) {
    WorksheetCell cell(column, row, "", rect.left, rect.top, rect.Width(), rect.Height());
    cell.SetVisibility(true);
    const FieldDef* def = m_interface->GetFieldDef(column, row, true);
    // The colours are changed on a copy, so the sheet's own definition stays as it is. A cell with
    // no definition prints with the default one.
    FieldDef printable = def ? *def : FieldDef();
    if (m_interface->PrintInBlackAndWhite()) {
      printable.SetColor(RGB(255, 255, 255));
      printable.SetTextColor(RGB(0, 0, 0));
    } else {
      printable.SetColor(StandardColor::GetPrintColor(static_cast<COLORREF>(printable.GetColor())));
      printable.SetTextColor(StandardColor::GetPrintColor(static_cast<COLORREF>(printable.GetTextColor())));
    }
    // bDrawNow is off while the cell is filled and on only for Show, which draws to the printer's
    // context.
    VWS_UpdateControl.bDrawNow = false;
    cell.SetCellProperties(&printable, nullptr);
    cell.SetData(GetWorksheetData(column, row), nullptr);
    VWS_UpdateControl.bDrawNow = true;
    cell.Show(dc);
  } else {
    WorksheetButton button(column, row, "", rect.left, rect.top, rect.Width(), rect.Height(), &m_printPens);
    button.SetVisibility(true);
    VWS_UpdateControl.bDrawNow = false;
    button.SetData(GetWorksheetData(column, row), nullptr);
    VWS_UpdateControl.bDrawNow = true;
    button.Show(dc);
  }
  VWS_UpdateControl.bDrawNow = drawNow;
  VWS_UpdateControl.bNoUpdates = noUpdates;
}

bool VirtualWorksheet::Print(bool showDialog) {
  if (m_interface == nullptr) return false;
  // The header buttons draw with these pens, so they are set before the job starts. The view's
  // cycle does the same in OnBeginPrinting.
  if (m_interface->PrintInBlackAndWhite()) m_printPens.SetPens(RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0));
  else m_printPens.SetPens(m_screenPens.ShadowColor(), m_screenPens.FaceColor(), m_screenPens.HighlightColor());
  OVPrinter printer;
  VWSPrintOut out(m_interface->GetCaption(), this, &printer);
  return printer.Print(this, out, showDialog);
}

int VirtualWorksheet::PrintPreview(bool show, std::vector<ui::PreviewPage>* pages) {
  // An empty printer list must end here, because front() below needs an entry.
  if (m_interface == nullptr || ui::Printers().empty()) return 0;
  if (show) {
    CView::OnFilePrintPreview();
    CPrintPreviewWnd* preview = CPrintPreviewWnd::Active();
    return preview ? preview->GetPageCount() : 0;
  }
  // The same cycle without a window: the default printer's pages at screen
  // resolution.
  CPrintInfo info;
  info.m_bPreview = TRUE;
  if (!OnPreparePrinting(&info)) return 0;
  CPrinterDC dc(ui::Printers().front(), true);
  // This counts the pages and sets the page limits in info, so it has to run before the loop reads
  // them.
  OnBeginPrinting(&dc, &info);
  DOCINFO doc;
  doc.lpszDocName = m_interface->GetCaption();
  if (dc.StartDoc(&doc) <= 0) return 0;
  int printed = 0;
  for (info.m_nCurPage = info.GetMinPage(); info.m_nCurPage <= info.GetMaxPage(); ++info.m_nCurPage) {
    OnPrepareDC(&dc, &info);
    // OnPrepareDC clears the flag for a page past the counted ones, and the loop stops before that
    // page is started.
    if (!info.m_bContinuePrinting || dc.StartPage() <= 0) break;
    // OnPrint takes its viewport from m_rectDraw, so the rectangle is set for each page first.
    info.m_rectDraw.SetRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
    OnPrint(&dc, &info);
    dc.EndPage();
    ++printed;
  }
  dc.EndDoc();
  OnEndPrinting(&dc, &info);
  // The pages are moved out of the context, which is about to go away. A caller that passes null
  // gets the count alone.
  if (pages != nullptr) *pages = std::move(dc.PreviewPages());
  return printed;
}

// ---- the view's printing cycle ----

namespace {
// The printer page in screen pixels: the size the pages are laid out in.
CSize ScreenPage(CDC* dc) {
  int sx = 96, sy = 96;
  {
    CClientDC screen(nullptr);
    if (screen.GetDeviceCaps(LOGPIXELSX) > 0) sx = screen.GetDeviceCaps(LOGPIXELSX);
    if (screen.GetDeviceCaps(LOGPIXELSY) > 0) sy = screen.GetDeviceCaps(LOGPIXELSY);
  }
  // The lower limit of 1 keeps a zero out of WorksheetMulDiv, which would return -1 as the page
  // size. A width of 4800 dots at 600 per inch becomes 768 pixels at 96.
  const int px = std::max(1, dc->GetDeviceCaps(LOGPIXELSX)), py = std::max(1, dc->GetDeviceCaps(LOGPIXELSY));
  return CSize(WorksheetMulDiv(dc->GetDeviceCaps(HORZRES), sx, px), WorksheetMulDiv(dc->GetDeviceCaps(VERTRES), sy, py));
}
}  // namespace

BOOL VirtualWorksheet::OnPreparePrinting(CPrintInfo* info) {
  if (!DoPreparePrinting(info)) return FALSE;
  info->m_nNumPreviewPages = 1;
  return TRUE;
}

void VirtualWorksheet::OnBeginPrinting(CDC* dc, CPrintInfo* info) {
  if (dc == nullptr || info == nullptr || m_interface == nullptr) return;
  if (m_interface->PrintInBlackAndWhite()) m_printPens.SetPens(RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0));
  else m_printPens.SetPens(m_screenPens.ShadowColor(), m_screenPens.FaceColor(), m_screenPens.HighlightColor());
  // The pages are counted in the units OnPrint lays them out in (screen
  // pixels), so that counting and printing agree.
  const CSize page = ScreenPage(dc);
  CRect rect(0, 0, page.cx, page.cy);
  unsigned short minimum = 1, maximum = 1, from = 1, to = 1;
  const int mode = dc->SetMapMode(MM_ANISOTROPIC);
  const CSize viewport = dc->SetViewportExt(dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES));
  const CSize window = dc->SetWindowExt(page.cx, page.cy);
  GetPrintDialogInfo(rect, minimum, maximum, from, to, dc->GetSafeHdc());
  dc->SetWindowExt(window.cx, window.cy);
  dc->SetViewportExt(viewport.cx, viewport.cy);
  dc->SetMapMode(mode);
  // The range 0 to 0 is never used, since OnPrint sets its own before each page. The call is
  // needed to move the end column and row from the selection back to the whole sheet.
  BeginPrint(false, 0, 0);
  info->SetMinPage(minimum);
  info->SetMaxPage(maximum);
  info->m_pPD->m_pd.nFromPage = minimum;
  info->m_pPD->m_pd.nToPage = maximum;
}

void VirtualWorksheet::OnPrepareDC(CDC* dc, CPrintInfo* info) {
  // Relies on the count made in OnBeginPrinting: with 6 pages, page 7 ends the job.
  if (info != nullptr && dc != nullptr && dc->IsPrinting())
    info->m_bContinuePrinting = static_cast<int>(info->m_nCurPage) <= m_print.pageCount;
}

void VirtualWorksheet::OnPrint(CDC* dc, CPrintInfo* info) {
  if (dc == nullptr || info == nullptr) return;
  // The range must be in place before HasMoreToPrint, which decides from it whether the page is
  // drawn. A page it refuses returns before the mapping is touched.
  m_print.fromPage = static_cast<int>(info->GetMinPage());
  m_print.toPage = static_cast<int>(info->GetMaxPage());
  if (!HasMoreToPrint(static_cast<int>(info->m_nCurPage))) return;
  const CSize page = ScreenPage(dc);
  const int mode = dc->SetMapMode(MM_ANISOTROPIC);
  // The page in screen pixels is stretched over m_rectDraw, so a smaller rectangle shrinks the
  // drawing but leaves the page breaks where they were counted.
  const CSize viewport = dc->SetViewportExt(info->m_rectDraw.Width(), info->m_rectDraw.Height());
  const CSize window = dc->SetWindowExt(page.cx, page.cy);
  CRect rect(0, 0, page.cx, page.cy);
  PrintPage(static_cast<int>(info->m_nCurPage), dc->GetSafeHdc(), &rect);
  dc->SetWindowExt(window.cx, window.cy);
  dc->SetViewportExt(viewport.cx, viewport.cy);
  dc->SetMapMode(mode);
}
