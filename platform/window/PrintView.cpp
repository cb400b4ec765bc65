// The view's printing cycle and the print preview window.
#include <cairo.h>

#include <algorithm>
#include <memory>

#include "platform/win/MessageBox.h"
#include "platform/window/CDocument.h"
#include "platform/window/PrintDialog.h"
#include "platform/window/PrintPreview.h"

namespace {

// Does not own the window. Show sets it; the destructor and PostNcDestroy clear it only if it
// still points to the window going away.
CPrintPreviewWnd* g_activePreview = nullptr;

// Runs the pages of info on dc: OnPrepareDC and OnPrint per page, each
// copy the printer does not make itself printed here (collated: the whole
// range again; otherwise each page again). False when a page failed.
bool PrintPages(CView& view, CDC& dc, CPrintInfo& info) {
  const UINT from = info.GetFromPage();
  const UINT to = info.GetToPage();
  int copies = std::max<int>(1, info.m_pPD->GetCopies());
  const bool collate = info.m_pPD->PrintCollate() != FALSE;
  // The preview shows each page once, whatever number of copies is set.
  if (info.m_bPreview) copies = 1;
  int made = copies;
  if (copies > 1) {
    // The printer's own copies, where it makes them.
    dc.Escape(SETCOPYCOUNT, sizeof copies, reinterpret_cast<LPCSTR>(&copies), &made);
    if (made < 1) made = 1;
  }
  // One round is enough when the printer makes all the copies. For 3 copies of pages 1 and 2 on a
  // printer that makes 1, collated gives outer 3 and inner 1 (1 2 1 2 1 2), uncollated gives outer
  // 1 and inner 3 (1 1 1 2 2 2).
  const int rounds = made >= copies ? 1 : copies;
  const int outer = collate ? rounds : 1;
  const int inner = collate ? 1 : rounds;
  for (int round = 0; round < outer; ++round) {
    // Set again for each round: a view that ended the previous round by clearing the flag would
    // otherwise get no pages in the next one, unless it set the flag itself.
    info.m_bContinuePrinting = TRUE;
    for (info.m_nCurPage = from; info.m_nCurPage <= to; ++info.m_nCurPage) {
      for (int repeat = 0; repeat < inner; ++repeat) {
        // Comes before StartPage so that a view can end the job here without leaving an empty page
        // behind. The break leaves only the repeat loop; the same test below then leaves the page
        // loop.
        view.OnPrepareDC(&dc, &info);
        if (!info.m_bContinuePrinting) break;
        if (dc.StartPage() < 0) return false;
        // The printable area in device units, turned into logical units with the mapping that
        // OnPrepareDC has just set up. An OnPrint override can read it from info.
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
  // doc only points into title and port, so both strings must stay alive and unchanged while it is
  // used.
  doc.lpszDocName = title.IsEmpty() ? "document" : title.GetString();
  const CString port = info.m_pPD->GetPortName();
  doc.lpszOutput = port.IsEmpty() ? nullptr : port.GetString();
  // Paired with OnEndPrinting below, which also runs when StartDoc or a page fails, so a view can
  // release there what it set up here.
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

// Null when there is no printer, or when the named one can't be found.
const ui::PrinterDescription* PreviewPrinter(CPrintInfo& info) {
  const CString name = info.m_pPD->GetDeviceName();
  return name.IsEmpty() ? nullptr : ui::FindPrinter(name.str());
}

}  // namespace

BOOL CView::OnPreparePrinting(CPrintInfo* info) { return DoPreparePrinting(info); }

// Settles the page limits, then gets a printer: the default one for a preview or direct job,
// otherwise the one from the dialog. An override of OnPreparePrinting should set its page limits
// before calling this, as they are applied here. With a maximum of 5 and no pages preset, the
// range becomes 1 to 5.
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
    // A default request left in the flags would make DoModal return without showing the dialog.
    pd.Flags &= ~PD_RETURNDEFAULT;
    if (dialog.DoModal() != IDOK) return FALSE;
  }
  // The preview can do without this context, since OnFilePrintPreview draws on a CPrinterDC of its
  // own.
  return dialog.GetPrinterDC() != nullptr || info->m_bPreview;
}

void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}
void CView::OnEndPrinting(CDC*, CPrintInfo*) {}

// With the limits untouched (1 to 0xFFFF), page 1 equals the minimum and prints, while page 2
// clears the flag and ends the loop. Once a maximum is set, the flag is left alone.
void CView::OnPrepareDC(CDC* dc, CPrintInfo* info) {
  // A document that did not say how many pages it has prints one.
  if (info != nullptr && dc != nullptr && dc->IsPrinting() && info->GetMaxPage() == 0xFFFF)
    info->m_bContinuePrinting = info->m_nCurPage == info->GetMinPage();
}

void CView::OnPrint(CDC* dc, CPrintInfo*) {
  if (dc) OnDraw(dc);
}

// info must live until the job is over: its destructor deletes the dialog, and with it the printer
// context used here.
void CView::OnFilePrint() {
  CPrintInfo info;
  if (!OnPreparePrinting(&info)) return;
  CDC* dc = CDC::FromHandle(info.m_pPD->GetPrinterDC());
  if (dc == nullptr) return;
  if (!RunPrintJob(*this, *dc, info)) OvMessageBox(this, "Printing failed.", "", MB_OK | MB_ICONWARNING);
}

void CView::OnFilePrintPreview() {
  CPrintInfo info;
  // Must be set before OnPreparePrinting, which uses it to skip the dialog.
  info.m_bPreview = TRUE;
  if (!OnPreparePrinting(&info)) return;
  const ui::PrinterDescription* printer = PreviewPrinter(info);
  if (printer == nullptr) return;
  CPrinterDC dc(*printer, true);
  if (!RunPrintJob(*this, dc, info)) {
    OvMessageBox(this, "Printing failed.", "", MB_OK | MB_ICONWARNING);
    return;
  }
  // The pages are moved out of dc, which ends with this function while the window lives on. A
  // window that was shown deletes itself in PostNcDestroy.
  auto* preview = new CPrintPreviewWnd(this, std::move(dc.PreviewPages()));
  if (!preview->Show(GetTopLevelParent())) delete preview;
}

// The page on grey, drawn by the preview's current page and zoom.
class CPrintPreviewWnd::PageArea : public CWnd {
public:
  explicit PageArea(CPrintPreviewWnd& preview) : m_preview(preview) {}

protected:
  // Fills the area with grey, then paints the page image scaled to the rectangle from PagePlace.
  // One factor taken from the widths serves both axes, so the page keeps its shape. Save and
  // restore keep the translation and scale from leaking into later drawing.
  void DrawDefault(CDC& dc) override {
    cairo_t* cr = dc.GetCairo();
    if (cr == nullptr || m_preview.m_pages.empty()) return;
    CRect client;
    GetClientRect(&client);
    const ui::PreviewPage& page = m_preview.m_pages[static_cast<std::size_t>(m_preview.m_current)];
    cairo_save(cr);
    cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
    cairo_rectangle(cr, 0, 0, client.Width(), client.Height());
    cairo_fill(cr);
    const CRect place = m_preview.PagePlace(client);
    if (place.Width() > 0 && page.Width() > 0) {
      const double scale = static_cast<double>(place.Width()) / page.Width();
      cairo_translate(cr, place.left, place.top);
      cairo_scale(cr, scale, scale);
      cairo_set_source_surface(cr, page.image, 0, 0);
      cairo_paint(cr);
    }
    cairo_restore(cr);
  }

private:
  CPrintPreviewWnd& m_preview;
};

CPrintPreviewWnd::CPrintPreviewWnd(CView* view, std::vector<ui::PreviewPage> pages)
    : m_view(view), m_pages(std::move(pages)) {}

CPrintPreviewWnd::~CPrintPreviewWnd() {
  if (g_activePreview == this) g_activePreview = nullptr;
}

CPrintPreviewWnd* CPrintPreviewWnd::Active() { return g_activePreview; }

// Creates the frame, the buttons and the page area, and only then replaces the preview already
// open, so a failure up to that point leaves the old one in place.
BOOL CPrintPreviewWnd::Show(CWnd* owner) {
  if (m_pages.empty()) return FALSE;
  // As large as the page at screen resolution, within a common screen.
  const int w = m_pages.front().Width(), h = m_pages.front().Height();
  // For a page image of 850 by 1100 the window is 870 wide and 754 high: 700 for the capped page,
  // 20 for margins and 34 for the bar.
  CRect place(0, 0, std::min(w, 900) + 20, std::min(h, 700) + 20 + kBarHeight);
  if (owner != nullptr) {
    CRect over;
    owner->GetWindowRect(&over);
    place.OffsetRect(over.left + 40, over.top + 40);
  }
  if (!CreateEx(0, "OvPrintPreview", "Print Preview", WS_OVERLAPPEDWINDOW, place, owner, 0)) return FALSE;
  struct Tool {
    UINT id;
    const char* text;
  };
  static const Tool kTools[] = {{kPrintButton, "Print..."},   {kNextButton, "Next Page"},
                                {kPrevButton, "Prev Page"},   {kZoomInButton, "Zoom In"},
                                {kZoomOutButton, "Zoom Out"}, {kCloseButton, "Close"}};
  for (const Tool& tool : kTools) {
    auto button = std::make_unique<CButton>();
    if (!button->Create(tool.text, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 80, 26), this, tool.id)) return FALSE;
    m_buttons.push_back(std::move(button));
  }
  m_area = std::make_unique<PageArea>(*this);
  if (!m_area->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, kBarHeight, 10, kBarHeight + 10), this, 1))
    return FALSE;
  Layout();
  UpdateButtons();
  // The old window goes first, while the pointer still leads to it; its PostNcDestroy clears the
  // pointer, which is then set to this window.
  if (g_activePreview != nullptr && g_activePreview != this) g_activePreview->DestroyWindow();
  g_activePreview = this;
  ShowWindow(SW_SHOW);
  return TRUE;
}

CButton* CPrintPreviewWnd::GetButton(UINT id) {
  for (auto& button : m_buttons)
    if (static_cast<UINT>(button->GetDlgCtrlID()) == id) return button.get();
  return nullptr;
}

// Fits the page with 10 units of margin on each side, then enlarges it by the zoom. A 400 by 800
// page in a 520 by 420 area fits at 0.5, so it is 200 by 400 at (160, 10). At zoom 4 the scale is
// 1.5, so it is 600 by 1200 at (10, 10). An empty rectangle means there is nothing to draw.
CRect CPrintPreviewWnd::PagePlace(const CRect& area) const {
  if (m_pages.empty()) return CRect();
  const ui::PreviewPage& page = m_pages[static_cast<std::size_t>(m_current)];
  if (page.Width() <= 0 || page.Height() <= 0) return CRect();
  const double fit = std::min((area.Width() - 20.0) / page.Width(), (area.Height() - 20.0) / page.Height());
  if (fit <= 0) return CRect();
  const double scale = fit * (1.0 + 0.5 * m_zoom);
  const int width = static_cast<int>(page.Width() * scale), height = static_cast<int>(page.Height() * scale);
  // Centred; a page larger than the area starts at its top.
  const int left = std::max(10, (area.Width() - width) / 2);
  const int top = height + 20 > area.Height() ? 10 : (area.Height() - height) / 2;
  return CRect(left, top, left + width, top + height);
}

// Also reached through WM_SIZE, which may come before the buttons and the page area exist, hence
// the checks.
void CPrintPreviewWnd::Layout() {
  if (GetSafeHwnd() == nullptr) return;
  CRect client;
  GetClientRect(&client);
  int x = 4;
  for (auto& button : m_buttons) {
    CString text;
    button->GetWindowText(text);
    // Estimates the width from the text length: "Print..." has 8 characters and gets 80, so the
    // next button starts at 4 + 80 + 4 = 88.
    const int width = 16 + 8 * static_cast<int>(text.GetLength());
    button->MoveWindow(x, 4, width, kBarHeight - 8);
    x += width + 4;
  }
  if (m_area && m_area->GetSafeHwnd() != nullptr)
    m_area->MoveWindow(0, kBarHeight, client.Width(), std::max(0, static_cast<int>(client.Height()) - kBarHeight));
}

// Uses the same bounds as the paging and zoom methods, so a button is enabled just when its
// command would change something. GetButton gives null for a button not yet made, which is
// skipped.
void CPrintPreviewWnd::UpdateButtons() {
  auto enable = [this](UINT id, bool on) {
    if (CButton* button = GetButton(id)) button->EnableWindow(on ? TRUE : FALSE);
  };
  enable(kNextButton, m_current + 1 < GetPageCount());
  enable(kPrevButton, m_current > 0);
  enable(kZoomInButton, m_zoom < kMostZoom);
  enable(kZoomOutButton, m_zoom > 0);
  enable(kPrintButton, m_view != nullptr);
}

void CPrintPreviewWnd::Redraw() {
  UpdateButtons();
  if (m_area && m_area->GetSafeHwnd() != nullptr) m_area->Invalidate();
}

void CPrintPreviewWnd::NextPage() {
  if (m_current + 1 < GetPageCount()) {
    ++m_current;
    Redraw();
  }
}

void CPrintPreviewWnd::PrevPage() {
  if (m_current > 0) {
    --m_current;
    Redraw();
  }
}

void CPrintPreviewWnd::ZoomIn() {
  if (m_zoom < kMostZoom) {
    ++m_zoom;
    Redraw();
  }
}

void CPrintPreviewWnd::ZoomOut() {
  if (m_zoom > 0) {
    --m_zoom;
    Redraw();
  }
}

// The view is copied first because DestroyWindow leads to PostNcDestroy, which deletes this
// object; no member may be used after that call.
void CPrintPreviewWnd::Print() {
  CView* view = m_view;
  DestroyWindow();
  if (view) view->OnFilePrint();
}

void CPrintPreviewWnd::Close() {
  // Fetched before DestroyWindow, since this object is gone afterwards.
  CWnd* owner = GetOwner();
  DestroyWindow();
  // The window below paints itself again where the preview was.
  if (owner != nullptr && owner->GetSafeHwnd() != nullptr) owner->Invalidate();
}

// Keys pressed while a button has the focus also arrive here when the message loop offers them to
// the parents. After Close the object no longer exists, so TRUE is returned without touching a
// member.
BOOL CPrintPreviewWnd::PreTranslateMessage(void* msg) {
  const auto* message = static_cast<const MSG*>(msg);
  if (message == nullptr || message->message != WM_KEYDOWN) return FALSE;
  constexpr WPARAM kPageUp = 0x21, kPageDown = 0x22;
  switch (message->wParam) {
    case VK_ESCAPE: Close(); return TRUE;
    case kPageDown: NextPage(); return TRUE;
    case kPageUp: PrevPage(); return TRUE;
    default: return FALSE;
  }
}

LRESULT CPrintPreviewWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
          // Print and Close delete this object, so these cases return at once instead of going on
          // to CWnd::WindowProc.
          case kPrintButton: Print(); return 0;
          case kNextButton: NextPage(); return 0;
          case kPrevButton: PrevPage(); return 0;
          case kZoomInButton: ZoomIn(); return 0;
          case kZoomOutButton: ZoomOut(); return 0;
          case kCloseButton: Close(); return 0;
          default: break;
        }
      }
      break;
    case WM_CLOSE: Close(); return 0;
    case WM_SIZE: {
      // The base class handles the new size first; the bar and page area are then laid out from
      // the client rectangle.
      const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
      Layout();
      return result;
    }
    default: break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

// The window owns itself, so it must be created with new and nothing may use it after this.
void CPrintPreviewWnd::PostNcDestroy() {
  if (g_activePreview == this) g_activePreview = nullptr;
  delete this;
}
