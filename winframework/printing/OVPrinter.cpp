/*
 * Runs a print job by driving a PrintOut through the dialog, the printer context, documents and
 * pages. Print settles the page limits and flags, obtains a context, agrees the number of copies
 * with the driver and then repeats the document until the copies are made. m_result carries the
 * state through the loops: a value above zero means go on, and anything else ends the page loop
 * and the copy loop. The context taken from the dialog belongs to Print from then on and is
 * deleted at its end. The footer functions stand apart and only build text.
 */
#include "winframework/printing/OVPrinter.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "platform/window/CDC.h"
#include "platform/window/CWnd.h"
#include "platform/window/PrinterDC.h"
#include "utilities/Exception.h"
#include "utilities/system/OvSystemInfo.h"
#include "winframework/printing/PrintOut.h"

OVPrinter::OVPrinter()
    : m_dialog(std::make_shared<CPrintDialog>(FALSE, PD_COLLATE | PD_NOPAGENUMS | PD_NOSELECTION | PD_HIDEPRINTTOFILE,
                                              nullptr)) {}
// Copies share one dialog through the shared pointer, so a setting changed in one printer shows in
// the other.
OVPrinter::OVPrinter(const OVPrinter& other) = default;
OVPrinter& OVPrinter::operator=(const OVPrinter& other) = default;
OVPrinter::~OVPrinter() = default;

bool OVPrinter::ExecPrintDialog(CWnd*) { return m_dialog->DoModal() == IDOK; }
bool OVPrinter::PrinterSetup(CWnd*) { return m_dialog->DoModal() == IDOK; }
PRINTDLG OVPrinter::GetSetup() const { return m_dialog->m_pd; }

// Clearing the dialog's handle passes ownership on, so a second call returns null until the dialog
// obtains a new context.
CDC* OVPrinter::TransferDC() {
  HDC handle = m_dialog->m_pd.hDC;
  if (!handle) return nullptr;
  m_dialog->m_pd.hDC = nullptr;
  return CDC::FromHandle(handle);
}

void OVPrinter::ClearDevice() { m_dialog->ClearPrinter(); }

bool OVPrinter::Print(CWnd* window, PrintOut& out, bool showDialog) {
  m_result = 1;
  PRINTDLG& pd = m_dialog->m_pd;
  unsigned short minPage = 0, maxPage = 0, selFrom = 0, selTo = 0;
  out.GetDialogInfo(minPage, maxPage, selFrom, selTo);
  pd.nMinPage = minPage;
  pd.nMaxPage = maxPage;
  pd.Flags = selFrom == 0 ? (pd.Flags | PD_NOSELECTION) : (pd.Flags & ~PD_NOSELECTION);
  pd.Flags = minPage == 0 ? (pd.Flags | PD_NOPAGENUMS) : (pd.Flags & ~PD_NOPAGENUMS);
  if (minPage != 0) {
    // The upper bound is raised to at least minPage because std::clamp is undefined when the upper
    // bound lies below the lower one.
    pd.nFromPage = std::clamp<WORD>(pd.nFromPage, minPage, std::max(minPage, maxPage));
    pd.nToPage = std::clamp<WORD>(pd.nToPage, minPage, std::max(minPage, maxPage));
  }
  HDC handle = nullptr;
  if (showDialog) {
    pd.Flags = (pd.Flags & ~(PD_PRINTSETUP | PD_RETURNDEFAULT)) | PD_RETURNDC;
    if (m_dialog->DoModal() != IDOK) {
      m_setupError = static_cast<int>(CommDlgExtendedError());
      // A plain cancel leaves another code here and ends the job. Only when the remembered default
      // printer no longer matches is the device cleared and the dialog offered once more.
      if (m_setupError != static_cast<int>(PDERR_DEFAULTDIFFERENT)) return false;
      ClearDevice();
      if (m_dialog->DoModal() != IDOK) return false;
    }
    // Print deletes this context itself, so the dialog must not keep the handle.
    handle = pd.hDC;
    pd.hDC = nullptr;
  } else {
    handle = m_dialog->CreatePrinterDC();
  }
  CDC* dc = handle ? CDC::FromHandle(handle) : nullptr;
  if (!dc) throw Exception();
  m_pageWidth = dc->GetDeviceCaps(HORZRES);
  m_pageHeight = dc->GetDeviceCaps(VERTRES);
  out.SetPrintParams(dc, CSize(m_pageWidth, m_pageHeight));
  if (window && window->GetSafeHwnd()) window->EnableWindow(FALSE);
  CRect page(0, 0, m_pageWidth, m_pageHeight);

  // Without collation the driver may repeat pages itself; with it, driverCopies stays 1 and the
  // loop below prints whole documents one after another. The driver reports in made what it
  // grants, which can be less than asked.
  int driverCopies = 1;
  if (!(pd.Flags & PD_COLLATE)) {
    int wanted = pd.nCopies, made = 0;
    if (dc->Escape(SETCOPYCOUNT, sizeof wanted, reinterpret_cast<LPCSTR>(&wanted), &made) > 0)
      driverCopies = std::max(made, 1);
  }
  // The open upper end leaves it to HasPage to stop the page loop.
  int from = minPage == 0 ? 1 : minPage, to = 2147483647;
  if (showDialog) {
    if (m_dialog->PrintSelection() && selFrom != 0) {
      from = selFrom;
      to = selTo;
    } else if (m_dialog->PrintRange()) {
      from = pd.nFromPage;
      to = pd.nToPage;
    }
  }
  out.BeginPrinting();
  int copiesLeft = std::max<int>(pd.nCopies, 1);
  const CString port = m_dialog->GetPortName();
  while (copiesLeft > 0 && m_result > 0) {
    // The last pass may need fewer copies than the driver makes. For 5 copies with 2 granted, the
    // passes print 2, 2 and then 1, after the count is lowered here.
    if (driverCopies > 1 && driverCopies > copiesLeft) {
      int wanted = copiesLeft, made = 0;
      dc->Escape(SETCOPYCOUNT, sizeof wanted, reinterpret_cast<LPCSTR>(&wanted), &made);
      driverCopies = std::max(made, 1);
    }
    DOCINFO info;
    info.lpszDocName = out.GetTitle();
    // lpszOutput points into port, which therefore has to outlive StartDoc.
    info.lpszOutput = port.IsEmpty() ? nullptr : static_cast<LPCTSTR>(port);
    m_result = dc->StartDoc(&info);
    // Called even when StartDoc failed, so that BeginDocument and EndDocument stay paired.
    out.BeginDocument(from, to, pd.Flags);
    if (m_result > 0) {
      for (int p = from; p <= to && m_result > 0 && out.HasPage(p); ++p) {
        const int started = dc->StartPage();
        if (started > 0 && !page.IsRectEmpty()) out.PrintPage(p, page, pd.Flags);
        m_result = started;
        if (started > 0) {
          const int ended = dc->EndPage();
          // Zero is turned into 1 here, so only a negative result from EndPage stops the job.
          m_result = ended == 0 ? 1 : ended;
        }
      }
      // A failed page ends the document unfinished: nothing half-printed is
      // left for the user to take for the whole job.
      if (m_result > 0) {
        m_result = dc->EndDoc();
      } else {
        dc->AbortDoc();
      }
    }
    out.EndDocument();
    copiesLeft -= driverCopies;
  }
  out.EndPrinting();
  // Sets the context back to single copies if the driver is still repeating pages.
  if (driverCopies > 1) {
    int one = 1, made = 0;
    dc->Escape(SETCOPYCOUNT, sizeof one, reinterpret_cast<LPCSTR>(&one), &made);
  }
  if (window && window->GetSafeHwnd()) window->EnableWindow(TRUE);
  DeleteDC(handle);
  return m_result > 0;
}

CString MakePrintFooter(const char* text, std::time_t now) {
  CString footer;
  footer.Format("%s %s - ", static_cast<const char*>(OvSystemInfo::GetApplicationName()),
                static_cast<const char*>(OvSystemInfo::GetApplicationVersion(OvSystemInfo::VersionAuto)));
  if (text && *text) footer += CString(text) + " - ";
  tzset();
  struct tm local {};
  localtime_r(&now, &local);
  char when[64];
  std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &local);
  // The zone's standard offset: daylight saving does not count.
  char offset[32];
  // timezone counts seconds west of UTC, hence the minus sign: -3600 prints as "+1" and -19800 as
  // "+5.5". It holds the local zone's value only after tzset has run.
  std::snprintf(offset, sizeof offset, " (UTC%+g) ", -static_cast<double>(timezone) / 3600.0);
  return footer + when + offset;
}

CString MakePrintFooter(const char* text) { return MakePrintFooter(text, std::time(nullptr)); }
