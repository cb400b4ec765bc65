#pragma once
// The print dialog as request and answer, and the record of a view's print
// job. The request is the PRINTDLG record (flags, page limits, range,
// copies); the answer names a printer (one of ui::Printers()), the range,
// the copies and collation, and for "print to file" the file. With
// PD_RETURNDEFAULT no dialog runs: the default printer is taken. With
// PD_RETURNDC the answer comes with the printer's context (m_pd.hDC,
// deleted with the dialog unless taken).
#include <string>

#include "platform/window/CDialog.h"
#include "platform/window/PrinterDC.h"

constexpr DWORD PD_ALLPAGES = 0x00000000;
constexpr DWORD PD_SELECTION = 0x00000001;
constexpr DWORD PD_PAGENUMS = 0x00000002;
constexpr DWORD PD_NOSELECTION = 0x00000004;
constexpr DWORD PD_NOPAGENUMS = 0x00000008;
constexpr DWORD PD_COLLATE = 0x00000010;
constexpr DWORD PD_PRINTTOFILE = 0x00000020;
constexpr DWORD PD_PRINTSETUP = 0x00000040;
constexpr DWORD PD_RETURNDC = 0x00000100;
constexpr DWORD PD_RETURNIC = 0x00000200;
constexpr DWORD PD_RETURNDEFAULT = 0x00000400;
constexpr DWORD PD_USEDEVMODECOPIES = 0x00040000;
constexpr DWORD PD_USEDEVMODECOPIESANDCOLLATE = 0x00040000;
constexpr DWORD PD_HIDEPRINTTOFILE = 0x00100000;
// CommDlgExtendedError codes.
constexpr DWORD PDERR_NODEFAULTPRN = 0x1008;
constexpr DWORD PDERR_PRINTERNOTFOUND = 0x100B;
constexpr DWORD PDERR_DEFAULTDIFFERENT = 0x100C;
constexpr UINT ID_FILE_PRINT_PREVIEW = 0xE109;

struct PRINTDLG {
  DWORD lStructSize = sizeof(PRINTDLG);
  HWND hwndOwner = nullptr;
  // Non-null once a printer is chosen (a token of the printer, not
  // memory); null: the default printer.
  HANDLE hDevMode = nullptr;
  HANDLE hDevNames = nullptr;
  HDC hDC = nullptr;
  DWORD Flags = 0;
  WORD nFromPage = 0xFFFF;
  WORD nToPage = 0xFFFF;
  WORD nMinPage = 0;
  WORD nMaxPage = 0;
  WORD nCopies = 1;
};

// The last failure of a common dialog (0: none, or cancelled).
DWORD CommDlgExtendedError();

class CPrintDialog : public CDialog {
public:
  explicit CPrintDialog(BOOL printSetupOnly,
                        DWORD flags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE |
                                      PD_NOSELECTION,
                        CWnd* parent = nullptr);
  ~CPrintDialog() override;

  INT_PTR DoModal() override;
  // The default printer, with no dialog (PD_RETURNDEFAULT).
  BOOL GetDefaults();
  PRINTDLG m_pd;

  BOOL IsSetupOnly() const { return m_setupOnly; }
  HDC GetPrinterDC() const { return m_pd.hDC; }
  // A new context for the chosen printer (the caller frees it, DeleteDC).
  HDC CreatePrinterDC();
  CString GetDeviceName() const;
  CString GetDriverName() const { return "PDF"; }
  // The file the chosen printer's jobs write ("print to file" or the
  // printer's port).
  CString GetPortName() const;
  int GetCopies() const { return m_pd.nCopies; }
  BOOL PrintCollate() const { return (m_pd.Flags & PD_COLLATE) != 0; }
  BOOL PrintSelection() const { return (m_pd.Flags & PD_SELECTION) != 0; }
  BOOL PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) != 0; }
  BOOL PrintAll() const { return !PrintRange() && !PrintSelection(); }
  BOOL PrintToFile() const { return (m_pd.Flags & PD_PRINTTOFILE) != 0; }
  int GetFromPage() const { return PrintRange() ? m_pd.nFromPage : -1; }
  int GetToPage() const { return PrintRange() ? m_pd.nToPage : -1; }
  // Forgets the chosen printer (the default is used again).
  void ClearPrinter();

  // The backend's answer.
  enum class Range { All, Pages, Selection };
  struct Choice {
    std::string printer;  // empty: the current (or default) printer
    Range range = Range::All;
    int from = 0, to = 0;
    int copies = 1;
    bool collate = false;
    std::string toFile;  // not empty: print to this file
  };
  // True when taken (the dialog ends with IDOK); false, with the dialog
  // open, for a printer that is not there, a page range outside the
  // minimum and maximum or backwards, a choice the flags do not offer
  // (pages with PD_NOPAGENUMS, the selection with PD_NOSELECTION, a file
  // with PD_HIDEPRINTTOFILE), or fewer than one copy.
  bool Choose(const Choice& choice);

private:
  const ui::PrinterDescription* Chosen() const;
  void MakeDc();

  bool m_setupOnly;
  std::string m_printer;
  std::string m_toFile;
};

// A view's print job: the dialog, the page limits and the page in work.
class CPrintInfo {
public:
  CPrintInfo();
  ~CPrintInfo();
  CPrintInfo(const CPrintInfo&) = delete;
  CPrintInfo& operator=(const CPrintInfo&) = delete;

  void SetMinPage(UINT page) { m_pPD->m_pd.nMinPage = static_cast<WORD>(page); }
  void SetMaxPage(UINT page) { m_pPD->m_pd.nMaxPage = static_cast<WORD>(page); }
  UINT GetMinPage() const { return m_pPD->m_pd.nMinPage; }
  UINT GetMaxPage() const { return m_pPD->m_pd.nMaxPage; }
  UINT GetFromPage() const;
  UINT GetToPage() const;
  UINT GetOffsetPage() const { return m_nOffsetPage; }

  CPrintDialog* m_pPD;
  BOOL m_bDirect = FALSE;
  BOOL m_bPreview = FALSE;
  BOOL m_bContinuePrinting = TRUE;
  UINT m_nCurPage = 1;
  UINT m_nNumPreviewPages = 1;
  UINT m_nOffsetPage = 0;
  CString m_strPageDesc;
  void* m_lpUserData = nullptr;
  CRect m_rectDraw;
};
