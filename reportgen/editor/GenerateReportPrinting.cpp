// The report page on paper. Where a web engine shows the page it also lays
// it out for the printer, so the printed report keeps the page's styles,
// pictures and tables as they are seen; without one (headless) the page's
// text blocks are laid out one under the other.
#include <string>
#include <vector>

#include "platform/html/HtmlDocument.h"
#include "platform/html/HtmlPrintPages.h"
#include "platform/window/PrintDialog.h"
#include "reportgen/editor/GenerateReportView.h"
#include "reportgen/editor/ReportPrintLayout.h"

namespace {

// The printable area of dc as paper for the engine: the printer's own
// margin is already outside it, so the engine adds only a narrow one.
HtmlPrintPaper ReportPrintPaper(CDC& dc) {
  HtmlPrintPaper paper;
  const int dpiX = dc.GetDeviceCaps(LOGPIXELSX), dpiY = dc.GetDeviceCaps(LOGPIXELSY);
  if (dpiX > 0 && dpiY > 0) {
    paper.widthMm = dc.GetDeviceCaps(HORZRES) * 25.4 / dpiX;
    paper.heightMm = dc.GetDeviceCaps(VERTRES) * 25.4 / dpiY;
  }
  paper.marginMm = 10;
  return paper;
}

}  // namespace

BOOL GenerateReportView::OnPreparePrinting(CPrintInfo* info) {
  // The page count is known once the printer's page is: OnBeginPrinting.
  info->SetMinPage(1);
  return DoPreparePrinting(info);
}

void GenerateReportView::OnBeginPrinting(CDC* dc, CPrintInfo* info) {
  m_pageStarts.clear();
  m_enginePages.reset();
  HtmlDocument* document = GetHtmlDocument();
  if (!dc || !document) return;
  UINT pages = 0;
  std::string error;
  if (HasHtmlPagePrinter()) m_enginePages = PrintHtmlPages(*this, ReportPrintPaper(*dc), error);
  if (m_enginePages) {
    pages = static_cast<UINT>(m_enginePages->PageCount());
  } else {
    const CRect page(0, 0, dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES));
    m_pageStarts = ReportPrintLayout::Paginate(*dc, ReportPrintLayout::Blocks(*document), page);
    pages = static_cast<UINT>(m_pageStarts.size());
  }
  info->SetMaxPage(pages);
  if (info->m_pPD->PrintRange() && info->m_pPD->m_pd.nToPage > info->GetMaxPage())
    info->m_pPD->m_pd.nToPage = static_cast<WORD>(info->GetMaxPage());
}

void GenerateReportView::OnPrint(CDC* dc, CPrintInfo* info) {
  if (!dc || !info || info->m_nCurPage < 1) return;
  if (m_enginePages) {
    cairo_t* cr = dc->GetCairo();
    const CRect& r = info->m_rectDraw;
    if (cr != nullptr)
      m_enginePages->DrawPage(cr, static_cast<int>(info->m_nCurPage) - 1, r.left, r.top, r.Width(), r.Height());
    return;
  }
  HtmlDocument* document = GetHtmlDocument();
  if (!document || info->m_nCurPage > m_pageStarts.size()) return;
  const std::vector<ReportPrintBlock> blocks = ReportPrintLayout::Blocks(*document);
  const std::size_t page = info->m_nCurPage - 1;
  const std::size_t last = page + 1 < m_pageStarts.size() ? m_pageStarts[page + 1] : blocks.size();
  ReportPrintLayout::Draw(*dc, blocks, m_pageStarts[page], last, info->m_rectDraw);
}

void GenerateReportView::OnEndPrinting(CDC*, CPrintInfo*) {
  m_pageStarts.clear();
  m_enginePages.reset();
}
