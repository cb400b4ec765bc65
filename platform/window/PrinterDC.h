#pragma once
// Printers. A printer is a Cairo surface: a PDF file with one page per
// StartPage/EndPage, its page size and resolution from the printer's
// description, or (for print preview) one image per page at screen
// resolution that the same drawing fills. The descriptions are a list the
// backend (or a test) sets; without one there is a single "PDF" printer,
// A4 at 600 dpi, writing next to the document's name in the temporary
// folder (or handed to a print queue). A job is written to "<output>.part"
// and renamed at EndDoc: a job
// that failed or was aborted leaves no file (and an older file of that name
// is kept).
#include <memory>
#include <string>
#include <vector>

#include "platform/window/CDC.h"

struct DOCINFO {
  int cbSize = sizeof(DOCINFO);
  LPCTSTR lpszDocName = nullptr;
  // The file to write (a "print to file" name, or the printer's port);
  // null: the printer's own.
  LPCTSTR lpszOutput = nullptr;
  LPCTSTR lpszDatatype = nullptr;
  DWORD fwType = 0;
};
typedef DOCINFO* LPDOCINFO;

constexpr int SP_ERROR = -1;
// Escapes.
constexpr int NEWFRAME = 1;
constexpr int ABORTDOC = 2;
constexpr int NEXTBAND = 3;
constexpr int QUERYESCSUPPORT = 8;
constexpr int SETCOPYCOUNT = 17;
constexpr int BANDINFO = 24;
// Further GetDeviceCaps indexes.
constexpr int TECHNOLOGY = 2;
constexpr int HORZSIZE = 4;
constexpr int VERTSIZE = 6;
constexpr int PHYSICALWIDTH = 110;
constexpr int PHYSICALHEIGHT = 111;
constexpr int PHYSICALOFFSETX = 112;
constexpr int PHYSICALOFFSETY = 113;
constexpr int DT_RASDISPLAY = 1;
constexpr int DT_RASPRINTER = 2;

typedef struct _cairo_surface cairo_surface_t;

namespace ui {

struct PrinterDescription {
  std::string name = "PDF";
  // The file a job writes when the document names none.
  std::string port;
  double paperWidthMm = 210;
  double paperHeightMm = 297;
  int dpi = 600;
  // The unprintable margin on each side (PHYSICALOFFSETX/Y).
  double marginMm = 0;
  // Whether the printer makes copies itself (SETCOPYCOUNT); one that
  // does not reports 1, and callers print the copies.
  bool makesCopies = false;
  // The system print queue a finished job goes to ("lp -d <queue>", run
  // with an argument list); the PDF is deleted once the queue took it.
  // Empty: the PDF is the result.
  std::string spoolQueue;
  // A printer that fails on this page's EndPage (1-based; 0: never), as a
  // printer does that runs out of paper or whose spool file cannot be
  // written.
  int failEndPageAt = 0;
};

void SetPrinters(std::vector<PrinterDescription> printers);
// The printers; the first is the default.
const std::vector<PrinterDescription>& Printers();
// The description named name; null when there is none.
const PrinterDescription* FindPrinter(const std::string& name);
// A printer's name as the handle print dialog records keep
// (PRINTDLG::hDevNames), the same for the same name; and back (empty for
// a handle no name gave).
HANDLE PrinterToken(const std::string& name);
std::string PrinterNameOf(HANDLE token);

// One page of a preview: an RGB image the page was drawn on.
struct PreviewPage {
  cairo_surface_t* image = nullptr;
  PreviewPage() = default;
  PreviewPage(const PreviewPage&) = delete;
  PreviewPage& operator=(const PreviewPage&) = delete;
  PreviewPage(PreviewPage&& other) noexcept : image(other.image) { other.image = nullptr; }
  ~PreviewPage();
  bool WritePng(const std::string& path) const;
  int Width() const;
  int Height() const;
  // The colour at (x, y); 0 outside.
  COLORREF Pixel(int x, int y) const;
};

}  // namespace ui

// A printer context: device units are the printer's pixels (HORZRES by
// VERTRES at LOGPIXELSX/Y), with (0, 0) at the printable area's corner.
class CPrinterDC : public CDC {
public:
  // preview: pages become images at previewDpi instead of a PDF file.
  explicit CPrinterDC(const ui::PrinterDescription& printer, bool preview = false, int previewDpi = 96);
  ~CPrinterDC() override;

  int GetDeviceCaps(int index) const override;
  using CDC::StartDoc;
  int StartDoc(const DOCINFO* info) override;
  int StartPage() override;
  int EndPage() override;
  int EndDoc() override;
  int AbortDoc() override;
  int Escape(int escape, int inputSize, LPCSTR input, void* output) override;

  const ui::PrinterDescription& Printer() const { return m_printer; }
  bool IsPreview() const { return m_preview; }
  int Copies() const { return m_copies; }
  // The file the last finished job wrote (empty before one).
  const std::string& OutputPath() const { return m_finishedPath; }
  // Preview pages of the last document, in order.
  std::vector<ui::PreviewPage>& PreviewPages() { return m_pages; }

private:
  void Discard();
  int PixelsX(double mm) const;
  int PixelsY(double mm) const;

  ui::PrinterDescription m_printer;
  bool m_preview;
  int m_previewDpi;
  int m_copies = 1;
  bool m_inDoc = false;
  bool m_inPage = false;
  bool m_failed = false;
  bool m_bandGiven = false;
  int m_pageCount = 0;
  cairo_surface_t* m_surface = nullptr;
  std::string m_outputPath;
  std::string m_docName;
  std::string m_partPath;
  std::string m_finishedPath;
  std::vector<ui::PreviewPage> m_pages;
};

// A printer context for the printer named device (null or empty: the
// default); null when there is no such printer. driver and port are taken
// as the platform passes them: port, when given, is the file the jobs
// write. Freed by DeleteDC.
HDC CreateDC(LPCTSTR driver, LPCTSTR device, LPCTSTR port, const void* deviceMode);
// Frees a printer context CreateDC made; FALSE for any other handle.
BOOL DeleteDC(HDC dc);
