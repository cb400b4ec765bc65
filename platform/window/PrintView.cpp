// The view's printing cycle and the print preview window.
#include <cairo.h>

#include <algorithm>

#include "platform/win/MessageBox.h"
#include "platform/window/CDocument.h"
#include "platform/window/PrintDialog.h"
#include "platform/window/PrintPreview.h"

namespace {

CPrintPreviewWnd* g_activePreview = nullptr;

// Runs the pages of info on dc: OnPrepareDC and OnPrint per page, each
// copy the printer does not make itself printed here (collated: the whole
// range again; otherwise each page again). False when a page failed.
bool PrintPages(CView& view, CDC& dc, CPrintInfo& info) {
  const UINT from = info.GetFromPage();
  const UINT to = info.GetToPage();
  int copies = std::max<int>(1, info.m_pPD->GetCopies());
  const bool collate = info.m_pPD->PrintCollate() != FALSE;
  if (info.m_bPreview) copies = 1;
  int made = copies;
  if (copies > 1) {
    // The printer's own copies, where it makes them.
    dc.Escape(SETCOPYCOUNT, sizeof copies, reinterpret_cast<LPCSTR>(&copies), &made);
    if (made < 1) made = 1;
  }
  const int rounds = made >= copies ? 1 : copies;
  const int outer = collate ? rounds : 1;
  const int inner = collate ? 1 : rounds;
  for (int round = 0; round < outer; ++round) {
    info.m_bContinuePrinting = TRUE;
    for (info.m_nCurPage = from; info.m_nCurPage <= to; ++info.m_nCurPage) {
      for (int repeat = 0; repeat < inner; ++repeat) {
        view.OnPrepareDC(&dc, &info);
        if (!info.m_bContinuePrinting) break;
        if (dc.StartPage() < 0) return false;
        info.m_rectDraw.SetRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
        dc.DPtoLP(&info.m_rectDraw);
        view.OnPrint(&dc, &info);
        if (dc.EndPage() < 0) return false;
      }
      if (!info.m_bContinuePrinting) break;
    }
  }
  return true;
}

// The whole job: document, pages, end; false (with nothing left behind)
// when it failed.
bool RunPrintJob(CView& view, CDC& dc, CPrintInfo& info) {
  CString title = view.GetDocument() ? view.GetDocument()->GetTitle() : CString();
  DOCINFO doc;
  doc.lpszDocName = title.IsEmpty() ? "document" : title.GetString();
  const CString port = info.m_pPD->GetPortName();
  doc.lpszOutput = port.IsEmpty() ? nullptr : port.GetString();
  view.OnBeginPrinting(&dc, &info);
  bool ok = dc.StartDoc(&doc) != SP_ERROR;
  if (ok) {
    ok = PrintPages(view, dc, info);
    if (ok) ok = dc.EndDoc() >= 0;
    else dc.AbortDoc();
  }
  view.OnEndPrinting(&dc, &info);
  return ok;
}

const ui::PrinterDescription* PreviewPrinter(CPrintInfo& info) {
  const CString name = info.m_pPD->GetDeviceName();
  return name.IsEmpty() ? nullptr : ui::FindPrinter(name.str());
}

}  // namespace

BOOL CView::OnPreparePrinting(CPrintInfo* info) { return DoPreparePrinting(info); }

BOOL CView::DoPreparePrinting(CPrintInfo* info) {
  if (info == nullptr) return FALSE;
  CPrintDialog& dialog = *info->m_pPD;
  PRINTDLG& pd = dialog.m_pd;
  if (pd.nMinPage > pd.nMaxPage) pd.nMaxPage = pd.nMinPage;
  // Page numbers start within the limits.
  if (pd.nFromPage == 0xFFFF || pd.nFromPage < pd.nMinPage) pd.nFromPage = pd.nMinPage;
  if (pd.nToPage == 0xFFFF || pd.nToPage > pd.nMaxPage) pd.nToPage = pd.nMaxPage;
  if (info->m_bPreview || info->m_bDirect) {
    pd.Flags |= PD_RETURNDC;
    if (!dialog.GetDefaults()) return FALSE;
  } else {
    pd.Flags |= PD_RETURNDC;
    pd.Flags &= ~PD_RETURNDEFAULT;
    if (dialog.DoModal() != IDOK) return FALSE;
  }
  return dialog.GetPrinterDC() != nullptr || info->m_bPreview;
}

void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}
void CView::OnEndPrinting(CDC*, CPrintInfo*) {}

void CView::OnPrepareDC(CDC* dc, CPrintInfo* info) {
  // A document that did not say how many pages it has prints one.
  if (info != nullptr && dc != nullptr && dc->IsPrinting() && info->GetMaxPage() == 0xFFFF)
    info->m_bContinuePrinting = info->m_nCurPage == info->GetMinPage();
}

void CView::OnPrint(CDC* dc, CPrintInfo*) {
  if (dc) OnDraw(dc);
}

void CView::OnFilePrint() {
  CPrintInfo info;
  if (!OnPreparePrinting(&info)) return;
  CDC* dc = CDC::FromHandle(info.m_pPD->GetPrinterDC());
  if (dc == nullptr) return;
  if (!RunPrintJob(*this, *dc, info)) OvMessageBox(this, "Printing failed.", "", MB_OK | MB_ICONWARNING);
}

void CView::OnFilePrintPreview() {
  CPrintInfo info;
  info.m_bPreview = TRUE;
  if (!OnPreparePrinting(&info)) return;
  const ui::PrinterDescription* printer = PreviewPrinter(info);
  if (printer == nullptr) return;
  CPrinterDC dc(*printer, true);
  if (!RunPrintJob(*this, dc, info)) {
    OvMessageBox(this, "Printing failed.", "", MB_OK | MB_ICONWARNING);
    return;
  }
  auto* preview = new CPrintPreviewWnd(this, std::move(dc.PreviewPages()));
  if (!preview->Show(GetTopLevelParent())) delete preview;
}

CPrintPreviewWnd::CPrintPreviewWnd(CView* view, std::vector<ui::PreviewPage> pages)
    : m_view(view), m_pages(std::move(pages)) {}

CPrintPreviewWnd::~CPrintPreviewWnd() {
  if (g_activePreview == this) g_activePreview = nullptr;
}

CPrintPreviewWnd* CPrintPreviewWnd::Active() { return g_activePreview; }

BOOL CPrintPreviewWnd::Show(CWnd* owner) {
  if (m_pages.empty()) return FALSE;
  const int w = m_pages.front().Width(), h = m_pages.front().Height();
  if (!CreateEx(0, "OvPrintPreview", "Print Preview", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
                CRect(0, 0, std::min(w, 900) + 20, std::min(h, 700) + 20), owner, 0))
    return FALSE;
  if (g_activePreview != nullptr && g_activePreview != this) g_activePreview->DestroyWindow();
  g_activePreview = this;
  ShowWindow(SW_SHOW);
  return TRUE;
}

void CPrintPreviewWnd::NextPage() {
  if (m_current + 1 < GetPageCount()) {
    ++m_current;
    Invalidate();
  }
}

void CPrintPreviewWnd::PrevPage() {
  if (m_current > 0) {
    --m_current;
    Invalidate();
  }
}

void CPrintPreviewWnd::Print() {
  CView* view = m_view;
  DestroyWindow();
  if (view) view->OnFilePrint();
}

// The page scaled to fit the client area, centred on grey.
void CPrintPreviewWnd::DrawDefault(CDC& dc) {
  cairo_t* cr = dc.GetCairo();
  if (cr == nullptr || m_pages.empty()) return;
  CRect client;
  GetClientRect(&client);
  const ui::PreviewPage& page = m_pages[static_cast<std::size_t>(m_current)];
  cairo_save(cr);
  cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
  cairo_rectangle(cr, 0, 0, client.Width(), client.Height());
  cairo_fill(cr);
  const double scale = std::min(1.0, std::min((client.Width() - 20.0) / page.Width(), (client.Height() - 20.0) / page.Height()));
  if (scale > 0) {
    const double x = (client.Width() - page.Width() * scale) / 2, y = (client.Height() - page.Height() * scale) / 2;
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, page.image, 0, 0);
    cairo_paint(cr);
  }
  cairo_restore(cr);
}

void CPrintPreviewWnd::PostNcDestroy() {
  if (g_activePreview == this) g_activePreview = nullptr;
  delete this;
}
