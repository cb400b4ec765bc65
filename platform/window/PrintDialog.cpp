/*
 * Turns a print request into an answer kept in m_pd, m_printer and m_toFile. DoModal either takes
 * the default printer at once or runs the dialog, during which Choose checks the backend's answer,
 * stores it and ends the dialog. Both paths build the context through MakeDc, and the dialog's
 * destructor deletes it. CPrintInfo owns one such dialog for a print job and reads its page range
 * from it.
 */
#include "platform/window/PrintDialog.h"

#include <algorithm>

#include "platform/window/UiContext.h"

namespace {
// Shared by all dialogs: DoModal clears it on entry, so a plain cancel reads as 0 and an older
// failure does not linger.
DWORD g_commonDialogError = 0;
}  // namespace

DWORD CommDlgExtendedError() { return g_commonDialogError; }

CPrintDialog::CPrintDialog(BOOL printSetupOnly, DWORD flags, CWnd* parent) : m_setupOnly(printSetupOnly != FALSE) {
  m_pParentWnd = parent;
  m_pd.Flags = flags | (m_setupOnly ? PD_PRINTSETUP : 0);
  m_pd.hwndOwner = parent ? parent->GetSafeHwnd() : nullptr;
}

CPrintDialog::~CPrintDialog() {
  if (m_pd.hDC != nullptr) ::DeleteDC(m_pd.hDC);
}

// A null hDevNames means the first printer in the list. A chosen name is looked up afresh on each
// call, so the result is null once that printer has gone.
const ui::PrinterDescription* CPrintDialog::Chosen() const {
  if (m_pd.hDevNames != nullptr && !m_printer.empty()) return ui::FindPrinter(m_printer);
  return ui::Printers().empty() ? nullptr : &ui::Printers().front();
}

CString CPrintDialog::GetDeviceName() const {
  const ui::PrinterDescription* p = Chosen();
  return p ? CString(p->name) : CString();
}

CString CPrintDialog::GetPortName() const {
  if (PrintToFile() && !m_toFile.empty()) return CString(m_toFile);
  const ui::PrinterDescription* p = Chosen();
  return p ? CString(p->port) : CString();
}

void CPrintDialog::ClearPrinter() {
  m_pd.hDevMode = m_pd.hDevNames = nullptr;
  m_printer.clear();
}

HDC CPrintDialog::CreatePrinterDC() {
  const ui::PrinterDescription* p = Chosen();
  if (p == nullptr) return nullptr;
  const CString port = GetPortName();
  return ::CreateDC("PDF", p->name.c_str(), port.GetString(), nullptr);
}

// Deletes the previous context first, so a handle obtained earlier from GetPrinterDC is no longer
// valid after this.
void CPrintDialog::MakeDc() {
  if (m_pd.hDC != nullptr) ::DeleteDC(m_pd.hDC);
  m_pd.hDC = nullptr;
  if (m_pd.Flags & (PD_RETURNDC | PD_RETURNIC)) m_pd.hDC = CreatePrinterDC();
}

BOOL CPrintDialog::GetDefaults() {
  m_pd.Flags |= PD_RETURNDEFAULT;
  const INT_PTR result = DoModal();
  // The flag is set for this one call only; left on, a later DoModal would skip the dialog.
  m_pd.Flags &= ~PD_RETURNDEFAULT;
  return result == IDOK;
}

INT_PTR CPrintDialog::DoModal() {
  ui::Context& ctx = ui::Context::Get();
  ctx.AssertUiThread();
  g_commonDialogError = 0;
  EndDialogReset();
  if (m_pd.Flags & PD_RETURNDEFAULT) {
    if (ui::Printers().empty()) {
      g_commonDialogError = PDERR_NODEFAULTPRN;
      return IDCANCEL;
    }
    ClearPrinter();
    MakeDc();
    EndDialog(IDOK);
    return IDOK;
  }
  if (ui::Printers().empty()) {
    g_commonDialogError = PDERR_NODEFAULTPRN;
    return IDCANCEL;
  }
  if (m_pd.hDevNames != nullptr && Chosen() == nullptr) {
    // The printer chosen before is gone: the caller may forget it and ask
    // again.
    g_commonDialogError = PDERR_DEFAULTDIFFERENT;
    return IDCANCEL;
  }
  ctx.RunModal(*this);
  // A modal run that stopped without an answer counts as a cancel.
  if (!IsEnded()) EndDialog(IDCANCEL);
  return GetResult();
}

// Every check comes before the first write, so a refused choice leaves the earlier answer intact.
// With limits 1 to 5, pages 2 to 5 pass and 2 to 6 are refused; a limit of 0 is not checked.
bool CPrintDialog::Choose(const Choice& choice) {
  const ui::PrinterDescription* printer = choice.printer.empty() ? Chosen() : ui::FindPrinter(choice.printer);
  if (printer == nullptr || choice.copies < 1 || choice.copies > 0xFFFF) return false;
  if (choice.range == Range::Pages) {
    if (m_pd.Flags & PD_NOPAGENUMS) return false;
    if (choice.from < 1 || choice.to < choice.from) return false;
    if (m_pd.nMinPage != 0 && choice.from < m_pd.nMinPage) return false;
    if (m_pd.nMaxPage != 0 && choice.to > m_pd.nMaxPage) return false;
  }
  if (choice.range == Range::Selection && (m_pd.Flags & PD_NOSELECTION)) return false;
  if (!choice.toFile.empty() && (m_pd.Flags & PD_HIDEPRINTTOFILE)) return false;
  m_printer = printer->name;
  m_pd.hDevNames = m_pd.hDevMode = reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(1));
  // Drops the flags of an earlier answer, which would otherwise mix with this one.
  m_pd.Flags &= ~(PD_PAGENUMS | PD_SELECTION | PD_COLLATE | PD_PRINTTOFILE);
  if (choice.range == Range::Pages) {
    m_pd.Flags |= PD_PAGENUMS;
    m_pd.nFromPage = static_cast<WORD>(choice.from);
    m_pd.nToPage = static_cast<WORD>(choice.to);
  }
  if (choice.range == Range::Selection) m_pd.Flags |= PD_SELECTION;
  if (choice.collate) m_pd.Flags |= PD_COLLATE;
  m_toFile = choice.toFile;
  if (!m_toFile.empty()) m_pd.Flags |= PD_PRINTTOFILE;
  m_pd.nCopies = static_cast<WORD>(choice.copies);
  // Runs after the printer, file and flags are stored, because CreatePrinterDC reads them through
  // Chosen and GetPortName.
  MakeDc();
  EndDialog(IDOK);
  return true;
}

// PD_NOPAGENUMS is left out, so a page range may be chosen. The maximum of 0xFFFF stands for a
// page count not yet given, which CView::OnPrepareDC tests for.
CPrintInfo::CPrintInfo() : m_pPD(new CPrintDialog(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOSELECTION)) {
  m_pPD->m_pd.nMinPage = 1;
  m_pPD->m_pd.nMaxPage = 0xFFFF;
}

CPrintInfo::~CPrintInfo() { delete m_pPD; }

// Without a chosen range this falls back to the lowest page, unlike the dialog's own GetFromPage,
// which gives -1.
UINT CPrintInfo::GetFromPage() const {
  return m_pPD->PrintRange() ? m_pPD->m_pd.nFromPage : GetMinPage();
}

UINT CPrintInfo::GetToPage() const { return m_pPD->PrintRange() ? m_pPD->m_pd.nToPage : GetMaxPage(); }
