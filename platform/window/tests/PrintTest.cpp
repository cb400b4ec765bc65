// Printing: jobs through the print dialog into PDF files checked with
// poppler's tools, copies, failing pages and print preview.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "platform/window/CDC.h"
#include "platform/testing/ToolOutput.h"
#include "platform/window/CDocument.h"
#include "platform/window/CWinApp.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/PrintDialog.h"
#include "platform/window/PrintPreview.h"
#include "platform/window/headless/Driver.h"

namespace {

namespace fs = std::filesystem;

// Prints a two-page view, uses printer contexts directly and opens the print preview, then checks
// PDF contents, return codes and preview pixels. The fixture installs three printers that share
// one output path in a fresh temporary folder and creates the view. A test scripts the dialog's
// answer before it calls OnFilePrint, because the dialog opens inside that call. The view records
// the page numbers it is asked to draw, which shows the page order without reading a PDF. The
// printer list outlives a test, so TearDown replaces it.
constexpr int kDpi = 300;

// A view of a document of two pages: page n shows "Page<n>" at (300, 600 n)
// device pixels in a 50-pixel font and a blue square at (600, 600)-(1200, 1200).
class TwoPageView : public CView {
public:
  int pages = 2;
  // Grows with every OnPrint call, for print jobs and preview alike, and the view does not clear
  // it; a test that prints more than once clears it between jobs.
  std::vector<UINT> printed;
  BOOL OnPreparePrinting(CPrintInfo* info) override {
    // Set before DoPreparePrinting, which works from the page range in info.
    info->SetMaxPage(static_cast<UINT>(pages));
    return DoPreparePrinting(info);
  }
  void OnPrint(CDC* dc, CPrintInfo* info) override {
    printed.push_back(info->m_nCurPage);
    CFont font;
    // A negative height asks for a character height of 50 device units, without the internal
    // leading.
    font.CreateFont(-50, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Liberation Sans");
    CFont* old = dc->SelectObject(&font);
    dc->SetBkMode(TRANSPARENT);
    // Page 1 gets its word at y = 600 and page 2 at y = 1200, so the position in the PDF shows
    // which page was drawn.
    dc->TextOut(300, 600 * static_cast<int>(info->m_nCurPage), "Page" + std::to_string(info->m_nCurPage));
    // The font is a local, so it must be out of the context before it is destroyed at the end of
    // this function.
    dc->SelectObject(old);
    // The last two numbers are width and height, so the square ends at 1200 in both directions.
    dc->FillSolidRect(600, 600, 600, 600, RGB(0, 0, 255));
  }
};

class PrintTest : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X characters, so this has to be a writable array and
    // the folder is read from it after the call.
    char pattern[] = "/tmp/ozprintXXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    m_folder = pattern;
    ui::PrinterDescription pdf;
    pdf.name = "PDF";
    pdf.port = (m_folder / "out.pdf").string();
    pdf.dpi = kDpi;
    // Copied from the first printer, so port and resolution are the same and only the name and the
    // copy ability differ.
    ui::PrinterDescription copier = pdf;
    copier.name = "Copier";
    copier.makesCopies = true;
    ui::PrinterDescription failing = pdf;
    failing.name = "Failing";
    // The first EndPage of a job succeeds and the second one fails.
    failing.failEndPageAt = 2;
    // The first entry acts as the default printer, which is why an unchanged dialog choice prints
    // to "PDF".
    ui::SetPrinters({pdf, copier, failing});
    ASSERT_TRUE(m_view.CreateEx(0, "", "", WS_CHILD, CRect(0, 0, 100, 100), nullptr, 1));
  }
  void TearDown() override {
    m_view.DestroyWindow();
    ui::SetPrinters({ui::PrinterDescription{}});
    std::error_code ignored;
    // The error_code overload reports a failed removal through its argument instead of throwing
    // out of TearDown.
    fs::remove_all(m_folder, ignored);
  }
  void ScriptPrint(CPrintDialog::Choice choice) {
    // The choice is captured by value because the script runs later, when the dialog opens. A
    // script answers one dialog, so it is set again for each job. A refused choice becomes a
    // cancel, and the missing output then fails the test.
    m_driver.ScriptCommonDialog<CPrintDialog>([choice](CPrintDialog& d) {
      if (!d.Choose(choice)) d.EndDialog(IDCANCEL);
    });
  }
  std::string PageText(const fs::path& pdf, int page) {
    // Equal -f and -l values limit the text to one page, and the final "-" sends it to standard
    // output.
    return OzToolOutput("pdftotext -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" + pdf.string() + "' -");
  }
  ui::test::Driver m_driver;
  fs::path m_folder;
  TwoPageView m_view;
};

TEST_F(PrintTest, TwoPagesBecomeATwoPagePdfWithTheTextWhereItWasDrawn) {
  if (!OzHaveTool("pdfinfo") || !OzHaveTool("pdftotext")) GTEST_SKIP() << "poppler-utils is not installed";
  ScriptPrint({});
  m_view.OnFilePrint();
  const fs::path pdf = m_folder / "out.pdf";
  ASSERT_TRUE(fs::exists(pdf));
  EXPECT_FALSE(fs::exists(m_folder / "out.pdf.part"));
  const std::string info = OzToolOutput("pdfinfo '" + pdf.string() + "'");
  // The line end in the pattern keeps a count such as 20 from matching.
  EXPECT_TRUE(std::regex_search(info, std::regex("Pages: +2\n"))) << info;
  EXPECT_TRUE(std::regex_search(info, std::regex("Page size: +595\\.2\\d* x 841\\.8\\d* pts \\(A4\\)"))) << info;

  const std::string bbox = OzToolOutput("pdftotext -bbox '" + pdf.string() + "' -");
  const std::regex word("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\">(Page[12])</word>");
  // Counts the matches, since a loop that found no word would otherwise pass without checking
  // anything.
  int found = 0;
  for (auto it = std::sregex_iterator(bbox.begin(), bbox.end(), word); it != std::sregex_iterator(); ++it) {
    const int page = (*it)[4].str() == "Page1" ? 1 : 2;
    // Groups 1 to 3 are left, top and bottom in points, with y measured down from the top of the
    // page.
    const double x = std::stod((*it)[1]), top = std::stod((*it)[2]), bottom = std::stod((*it)[3]);
    // Device pixels / dpi * 72 points; the box's height is the 50-pixel line.
    EXPECT_NEAR(x, 300.0 / kDpi * 72, 1.5) << page;
    // Page 1 is expected at 600 / 300 * 72 = 144 points and page 2 at 288; the tolerance leaves
    // room for font metrics.
    EXPECT_NEAR(top, 600.0 * page / kDpi * 72, 2.5) << page;
    EXPECT_NEAR(bottom - top, 50.0 / kDpi * 72, 2.5) << page;
    ++found;
  }
  EXPECT_EQ(found, 2) << bbox;
  EXPECT_NE(PageText(pdf, 1).find("Page1"), std::string::npos);
  EXPECT_NE(PageText(pdf, 2).find("Page2"), std::string::npos);
  EXPECT_TRUE(m_driver.MessageBoxes().empty());
}

TEST_F(PrintTest, DeviceCapsFollowThePrinterDescription) {
  ui::PrinterDescription a4;
  a4.dpi = 600;
  a4.marginMm = 5;
  CPrinterDC dc(a4);
  EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 600);
  EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 600);
  // 210 / 25.4 * 600 = 4960.6, rounded to 4961; the height is 7015.7, rounded to 7016.
  EXPECT_EQ(dc.GetDeviceCaps(PHYSICALWIDTH), 4961);   // 210 mm
  EXPECT_EQ(dc.GetDeviceCaps(PHYSICALHEIGHT), 7016);  // 297 mm
  // The 5 mm margin is 5 / 25.4 * 600 = 118.1 pixels. It is taken off on both sides, so the
  // printable width is 4961 - 236 = 4725.
  EXPECT_EQ(dc.GetDeviceCaps(PHYSICALOFFSETX), 118);
  EXPECT_EQ(dc.GetDeviceCaps(PHYSICALOFFSETY), 118);
  EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 4961 - 236);
  EXPECT_EQ(dc.GetDeviceCaps(VERTRES), 7016 - 236);
  // Banding: the whole page once, then an empty band; the old page escape
  // succeeds.
  ASSERT_GT(dc.StartDoc("bands"), 0);
  ASSERT_GT(dc.StartPage(), 0);
  RECT band{};
  EXPECT_GT(dc.Escape(NEXTBAND, 0, nullptr, &band), 0);
  // The band is given in printable coordinates: it starts at 0, 0 and not at the physical offset.
  EXPECT_EQ(CRect(band), CRect(0, 0, 4961 - 236, 7016 - 236));
  EXPECT_GT(dc.Escape(NEXTBAND, 0, nullptr, &band), 0);
  EXPECT_TRUE(CRect(band).IsRectEmpty());
  EXPECT_GT(dc.Escape(NEWFRAME, 0, nullptr, nullptr), 0);
  EXPECT_GT(dc.AbortDoc(), 0);
  // A context that is no printer prints nothing.
  CDC screen;
  screen.CreateCompatibleDC(nullptr);
  EXPECT_EQ(screen.StartDoc("x"), SP_ERROR);
  EXPECT_EQ(screen.StartPage(), SP_ERROR);
}

TEST_F(PrintTest, CopyCountIsOneOnAPrinterWithoutCopies) {
  struct Case {
    const char* printer;
    int expected;
  };
  for (const Case c : {Case{"PDF", 1}, Case{"Copier", 3}}) {
    HDC handle = CreateDC(nullptr, c.printer, nullptr, nullptr);
    ASSERT_NE(handle, nullptr);
    // The test ends the context through DeleteDC on the handle, so dc must not be used after that.
    CDC* dc = CDC::FromHandle(handle);
    int wanted = 3, made = 0;
    // The wanted count goes in through the third argument and the granted one comes back in made.
    // A request for 3 succeeds on both printers, but "PDF" grants 1 and "Copier" 3.
    EXPECT_GT(dc->Escape(SETCOPYCOUNT, sizeof wanted, reinterpret_cast<LPCSTR>(&wanted), &made), 0);
    EXPECT_EQ(made, c.expected) << c.printer;
    int escape = SETCOPYCOUNT;
    // The query takes the escape's number as its input and answers 1 even for the printer that
    // grants a single copy.
    EXPECT_EQ(dc->Escape(QUERYESCSUPPORT, sizeof escape, reinterpret_cast<LPCSTR>(&escape), nullptr), 1);
    EXPECT_TRUE(DeleteDC(handle));
  }
  EXPECT_EQ(CreateDC(nullptr, "No such printer", nullptr, nullptr), nullptr);
}

TEST_F(PrintTest, CopiesThePrinterCannotMakeArePrintedByTheView) {
  if (!OzHaveTool("pdfinfo")) GTEST_SKIP() << "poppler-utils is not installed";
  struct Case {
    bool collate;
    std::vector<UINT> order;
  };
  // Without collation each page is repeated before the next one; with it the whole run is
  // repeated. Either way 2 pages times 2 copies make 4 pages in the PDF.
  for (const Case& c : {Case{false, {1, 1, 2, 2}}, Case{true, {1, 2, 1, 2}}}) {
    CPrintDialog::Choice choice;
    choice.copies = 2;
    choice.collate = c.collate;
    ScriptPrint(choice);
    // The same view serves both cases, so the order of the earlier job has to go first.
    m_view.printed.clear();
    m_view.OnFilePrint();
    EXPECT_EQ(m_view.printed, c.order);
    EXPECT_TRUE(std::regex_search(OzToolOutput("pdfinfo '" + (m_folder / "out.pdf").string() + "'"), std::regex("Pages: +4\n")));
  }
}

TEST_F(PrintTest, AFailingPageFailsTheJobAndLeavesNoPdf) {
  CPrintDialog::Choice choice;
  choice.printer = "Failing";
  ScriptPrint(choice);
  m_view.OnFilePrint();
  EXPECT_FALSE(fs::exists(m_folder / "out.pdf"));
  EXPECT_FALSE(fs::exists(m_folder / "out.pdf.part"));
  ASSERT_EQ(m_driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(m_driver.MessageBoxes()[0].text, "Printing failed.");

  // The same on the context itself: the second EndPage fails, EndDoc
  // reports it, and an aborted document leaves nothing either.
  HDC handle = CreateDC(nullptr, "Failing", (m_folder / "direct.pdf").c_str(), nullptr);
  CDC* dc = CDC::FromHandle(handle);
  ASSERT_GT(dc->StartDoc("direct"), 0);
  ASSERT_GT(dc->StartPage(), 0);
  EXPECT_GT(dc->EndPage(), 0);
  // An open job is written under the .part name; the final name appears when the job succeeds.
  EXPECT_TRUE(fs::exists(m_folder / "direct.pdf.part"));
  ASSERT_GT(dc->StartPage(), 0);
  EXPECT_EQ(dc->EndPage(), SP_ERROR);
  // The failed page is remembered: EndDoc reports it and removes the partial file instead of
  // giving it its final name.
  EXPECT_EQ(dc->EndDoc(), SP_ERROR);
  EXPECT_FALSE(fs::exists(m_folder / "direct.pdf"));
  EXPECT_FALSE(fs::exists(m_folder / "direct.pdf.part"));
  DeleteDC(handle);

  handle = CreateDC(nullptr, "PDF", (m_folder / "aborted.pdf").c_str(), nullptr);
  dc = CDC::FromHandle(handle);
  ASSERT_GT(dc->StartDoc("aborted"), 0);
  ASSERT_GT(dc->StartPage(), 0);
  ASSERT_GT(dc->EndPage(), 0);
  // The finished page does not save the job; aborting removes what was written so far.
  EXPECT_GT(dc->AbortDoc(), 0);
  EXPECT_FALSE(fs::exists(m_folder / "aborted.pdf"));
  EXPECT_FALSE(fs::exists(m_folder / "aborted.pdf.part"));
  DeleteDC(handle);
}

TEST_F(PrintTest, AQueuePrinterHandsTheFinishedPdfToLpAndKeepsNoCopy) {
  // A stand-in "lp" first on PATH: writes its arguments and the size of the
  // file it was given, exits with the code in "lp-code" (0 without one).
  const fs::path bin = m_folder / "bin";
  fs::create_directories(bin);
  // The loop overwrites last on every turn, so it ends up holding the final argument, which is the
  // file to print.
  std::ofstream(bin / "lp") << "#!/bin/sh\nfor a in \"$@\"; do last=\"$a\"; printf '%s\\n' \"$a\"; done > \""
                             << (m_folder / "lp-args").string() << "\"\nwc -c < \"$last\" > \""
                             << (m_folder / "lp-size").string() << "\"\ncode=0\n[ -f \"" << (m_folder / "lp-code").string()
                             << "\" ] && code=$(cat \"" << (m_folder / "lp-code").string() << "\")\nexit $code\n";
  // The script must be executable to be run. The stream above was a temporary, so the file is
  // already written and closed here.
  fs::permissions(bin / "lp", fs::perms::owner_all);
  const std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
  setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);
  const char* oldTmp = getenv("TMPDIR");
  // Copied at once because a later setenv may invalidate the string getenv returned; oldTmp itself
  // is afterwards tested only for null.
  const std::string savedTmp = oldTmp ? oldTmp : "";
  // Temporary files of the job now land in the test's folder, where the count at the end would
  // find any that stayed.
  setenv("TMPDIR", m_folder.c_str(), 1);
  ui::PrinterDescription queue;
  queue.name = "Office";
  queue.spoolQueue = "office-2";
  queue.dpi = kDpi;
  ui::SetPrinters({queue});
  HDC handle = CreateDC(nullptr, "Office", nullptr, nullptr);
  CDC* dc = CDC::FromHandle(handle);
  // The leading dash checks that a title which looks like an option is still passed as the value
  // of -t.
  ASSERT_GT(dc->StartDoc("-report"), 0);
  ASSERT_GT(dc->StartPage(), 0);
  dc->TextOut(100, 100, "x");
  ASSERT_GT(dc->EndPage(), 0);
  ASSERT_GT(dc->EndDoc(), 0);
  std::ifstream argsFile(m_folder / "lp-args");
  std::vector<std::string> args;
  for (std::string line; std::getline(argsFile, line);) args.push_back(line);
  // The arguments are -d, the queue, -t, the title, "--" and the file; "--" ends the options
  // before the file name.
  ASSERT_EQ(args.size(), 6u);
  EXPECT_EQ(args[0], "-d");
  EXPECT_EQ(args[1], "office-2");
  EXPECT_EQ(args[2], "-t");
  EXPECT_EQ(args[3], "-report");
  EXPECT_EQ(args[4], "--");
  EXPECT_FALSE(fs::exists(args[5]));  // the queue has it; no copy is left
  std::ifstream sizeFile(m_folder / "lp-size");
  long size = 0;
  sizeFile >> size;
  // The size was measured while lp ran, so it proves that the file existed with content then,
  // although it is gone now.
  EXPECT_GT(size, 500);
  // A queue that refuses the job fails it.
  std::ofstream(m_folder / "lp-code") << "1";
  ASSERT_GT(dc->StartDoc("again"), 0);
  ASSERT_GT(dc->StartPage(), 0);
  ASSERT_GT(dc->EndPage(), 0);
  EXPECT_EQ(dc->EndDoc(), SP_ERROR);
  DeleteDC(handle);
  setenv("PATH", oldPath.c_str(), 1);
  // Later tests of the same process keep their temporary folder.
  if (oldTmp) setenv("TMPDIR", savedTmp.c_str(), 1);
  else unsetenv("TMPDIR");
  int pdfs = 0;
  for (const auto& entry : fs::directory_iterator(m_folder))
    if (entry.path().extension() == ".pdf" || entry.path().extension() == ".part") ++pdfs;
  // The script's own files have other extensions, so a count above zero means that a job left its
  // output behind.
  EXPECT_EQ(pdfs, 0);
}

TEST_F(PrintTest, DialogChoicesAreCheckedAgainstTheRequest) {
  // These flags and the page limits 1 to 5 below are what the choices are checked against.
  CPrintDialog dialog(FALSE, PD_ALLPAGES | PD_NOSELECTION | PD_HIDEPRINTTOFILE);
  dialog.m_pd.nMinPage = 1;
  dialog.m_pd.nMaxPage = 5;
  struct Case {
    CPrintDialog::Range range;
    int from, to, copies;
    const char* printer;
    const char* toFile;
  };
  // Each row breaks one rule: page 0 is below the minimum, page 6 above the maximum, 4 to 3 runs
  // backwards, the selection is ruled out by PD_NOSELECTION, zero copies are too few, "Nowhere" is
  // not installed, and a target file conflicts with PD_HIDEPRINTTOFILE.
  const Case refused[] = {
      {CPrintDialog::Range::Pages, 0, 2, 1, "", ""},  {CPrintDialog::Range::Pages, 2, 6, 1, "", ""},
      {CPrintDialog::Range::Pages, 4, 3, 1, "", ""},  {CPrintDialog::Range::Selection, 0, 0, 1, "", ""},
      {CPrintDialog::Range::All, 0, 0, 0, "", ""},    {CPrintDialog::Range::All, 0, 0, 1, "Nowhere", ""},
      {CPrintDialog::Range::All, 0, 0, 1, "", "/tmp/x.pdf"},
  };
  for (const Case& c : refused) {
    CPrintDialog::Choice choice;
    choice.range = c.range;
    choice.from = c.from;
    choice.to = c.to;
    choice.copies = c.copies;
    choice.printer = c.printer;
    choice.toFile = c.toFile;
    EXPECT_FALSE(dialog.Choose(choice)) << c.from << "-" << c.to << " " << c.printer;
  }
  m_driver.ScriptCommonDialog<CPrintDialog>([](CPrintDialog& d) {
    CPrintDialog::Choice choice;
    choice.range = CPrintDialog::Range::Pages;
    choice.from = 2;
    choice.to = 4;
    choice.printer = "Copier";
    EXPECT_TRUE(d.Choose(choice));
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(dialog.PrintRange());
  EXPECT_EQ(dialog.GetFromPage(), 2);
  EXPECT_EQ(dialog.GetToPage(), 4);
  EXPECT_EQ(dialog.GetDeviceName(), CString("Copier"));
  EXPECT_EQ(dialog.GetPrinterDC(), nullptr);  // no PD_RETURNDC
  // Cancel leaves the earlier answer as it was.
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.GetFromPage(), 2);

  // The default printer without a dialog.
  CPrintDialog defaults(FALSE, PD_RETURNDC);
  ASSERT_TRUE(defaults.GetDefaults());
  EXPECT_EQ(defaults.GetDeviceName(), CString("PDF"));
  // PD_RETURNDC makes the dialog create a context for the default printer, which has the fixture's
  // 300 dpi.
  ASSERT_NE(defaults.GetPrinterDC(), nullptr);
  EXPECT_EQ(CDC::FromHandle(defaults.GetPrinterDC())->GetDeviceCaps(LOGPIXELSX), kDpi);
  // With no printer installed GetDefaults fails, and the reason is read through
  // CommDlgExtendedError.
  ui::SetPrinters({});
  CPrintDialog none(FALSE);
  EXPECT_FALSE(none.GetDefaults());
  EXPECT_EQ(CommDlgExtendedError(), PDERR_NODEFAULTPRN);
}

TEST_F(PrintTest, TheApplicationKeepsThePrinterChosenLast) {
  CWinApp app("PrintApp");
  PRINTDLG defaults;
  ASSERT_TRUE(app.GetPrinterDeviceDefaults(&defaults));
  EXPECT_EQ(ui::PrinterNameOf(defaults.hDevNames), "PDF");
  // Print set-up chooses the copier; the next print dialog starts there.
  m_driver.ScriptCommonDialog<CPrintDialog>([](CPrintDialog& d) {
    EXPECT_TRUE(d.IsSetupOnly());
    CPrintDialog::Choice choice;
    choice.printer = "Copier";
    EXPECT_TRUE(d.Choose(choice));
  });
  app.OnFilePrintSetup();
  CString seen;
  m_driver.ScriptCommonDialog<CPrintDialog>([&](CPrintDialog& d) {
    // Read before the dialog ends, to see the printer it started with and not one chosen in it.
    seen = d.GetDeviceName();
    d.EndDialog(IDCANCEL);
  });
  CPrintDialog next(FALSE);
  EXPECT_EQ(app.DoPrintDialog(&next), IDCANCEL);
  EXPECT_EQ(seen, CString("Copier"));
  // The cancelled dialog has not changed the application's printer.
  ASSERT_TRUE(app.GetPrinterDeviceDefaults(&defaults));
  EXPECT_EQ(ui::PrinterNameOf(defaults.hDevNames), "Copier");
  // A printer that went away is not offered again.
  ui::SetPrinters({ui::PrinterDescription{}});
  // "Copier" is no longer in the list, so the application falls back to the default printer, whose
  // name is "PDF".
  ASSERT_TRUE(app.GetPrinterDeviceDefaults(&defaults));
  EXPECT_EQ(ui::PrinterNameOf(defaults.hDevNames), "PDF");
  EXPECT_EQ(ui::PrinterNameOf(reinterpret_cast<HANDLE>(&defaults)), "");
}

TEST_F(PrintTest, PreviewShowsThePagesAtScreenResolution) {
  m_view.OnFilePrintPreview();
  CPrintPreviewWnd* preview = CPrintPreviewWnd::Active();
  ASSERT_NE(preview, nullptr);
  ASSERT_EQ(preview->GetPageCount(), 2);
  // Opening the preview draws both pages at once, before any page is turned. These numbers start
  // at 1, while GetPage and GetCurrentPage count from 0.
  EXPECT_EQ(m_view.printed, (std::vector<UINT>{1, 2}));
  const ui::PreviewPage& page = preview->GetPage(0);
  // A4 at 96 dpi.
  EXPECT_EQ(page.Width(), 794);
  EXPECT_EQ(page.Height(), 1123);
  // The square (600..1200 printer pixels at 300 dpi) covers 192..384.
  EXPECT_EQ(page.Pixel(288, 288), RGB(0, 0, 255));
  EXPECT_EQ(page.Pixel(194, 194), RGB(0, 0, 255));
  // 189 and 387 lie three pixels outside the edges at 192 and 384, which leaves room for rounding.
  EXPECT_EQ(page.Pixel(189, 288), RGB(255, 255, 255));
  EXPECT_EQ(page.Pixel(387, 288), RGB(255, 255, 255));
  // Dark text pixels in the word's line (y 192..208 on page 1).
  int dark = 0;
  // The scale is 96 / 300 = 0.32, so the word starts at x = 96, y = 192 and its line is 16 pixels
  // high. The scan stops at x = 190 because the blue square begins at 192, and its red value of 0
  // would count as dark.
  for (int y = 192; y < 210; ++y)
    for (int x = 96; x < 190; ++x)
      if (GetRValue(page.Pixel(x, y)) < 128) ++dark;
  EXPECT_GT(dark, 20);
  preview->NextPage();
  EXPECT_EQ(preview->GetCurrentPage(), 1);
  EXPECT_TRUE(m_driver.RenderPng(*preview, (m_folder / "preview.png").string()));
  preview->DestroyWindow();
  EXPECT_EQ(CPrintPreviewWnd::Active(), nullptr);
}

}  // namespace

// The preview is a window of its own with a bar of buttons: the page
// buttons turn the pages (grey at either end), the zoom buttons enlarge the
// page within their range, and each of its closing roads (the Close
// button, Escape, the window's close box) takes it away.
TEST_F(PrintTest, PreviewBarTurnsZoomsAndCloses) {
  using Preview = CPrintPreviewWnd;
  enum class Road { CloseButton, Escape, CloseBox };
  // Each pass opens a new preview, because the one before it ended closed.
  for (Road road : {Road::CloseButton, Road::Escape, Road::CloseBox}) {
    m_view.OnFilePrintPreview();
    Preview* preview = Preview::Active();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetWidgetKind(), ui::WidgetKind::Frame) << "a window of its own, not painted into another";
    for (UINT id : {Preview::kPrintButton, Preview::kNextButton, Preview::kPrevButton, Preview::kZoomInButton,
                    Preview::kZoomOutButton, Preview::kCloseButton})
      ASSERT_NE(preview->GetButton(id), nullptr) << id;
    // The preview opens on the first page at the lowest zoom, so there is nothing to go back to in
    // either direction.
    EXPECT_FALSE(preview->GetButton(Preview::kPrevButton)->IsWindowEnabled());
    EXPECT_FALSE(preview->GetButton(Preview::kZoomOutButton)->IsWindowEnabled());
    m_driver.Click(*preview, Preview::kNextButton);
    EXPECT_EQ(preview->GetCurrentPage(), 1);
    EXPECT_FALSE(preview->GetButton(Preview::kNextButton)->IsWindowEnabled()) << "the last page";
    EXPECT_TRUE(preview->GetButton(Preview::kPrevButton)->IsWindowEnabled());
    m_driver.Click(*preview, Preview::kPrevButton);
    EXPECT_EQ(preview->GetCurrentPage(), 0);
    const CRect area(0, 0, 400, 300);
    const CRect fitted = preview->PagePlace(area);
    // The unzoomed page leaves at least 20 pixels of the height free: at most 280 of 300 here.
    EXPECT_LE(fitted.Height(), area.Height() - 20);
    // Clicks once more than there are zoom steps; the extra click meets a disabled button and must
    // not raise the zoom.
    for (int step = 1; step <= Preview::kMostZoom + 1; ++step) m_driver.Click(*preview, Preview::kZoomInButton);
    EXPECT_EQ(preview->GetZoom(), Preview::kMostZoom);
    // Each step adds half of the fitted size, so a page 280 pixels high would be 420 at zoom 1;
    // the tolerance covers rounding.
    EXPECT_NEAR(preview->PagePlace(area).Height(), fitted.Height() * (1 + 0.5 * Preview::kMostZoom), 2);
    EXPECT_FALSE(preview->GetButton(Preview::kZoomInButton)->IsWindowEnabled());
    m_driver.Click(*preview, Preview::kZoomOutButton);
    EXPECT_EQ(preview->GetZoom(), Preview::kMostZoom - 1);
    switch (road) {
      case Road::CloseButton: m_driver.Click(*preview, Preview::kCloseButton); break;
      case Road::Escape: EXPECT_TRUE(m_driver.PressKey(*preview, VK_ESCAPE)); break;
      case Road::CloseBox: m_driver.Close(*preview); break;
    }
    EXPECT_EQ(Preview::Active(), nullptr) << static_cast<int>(road);
  }
}
