/*
 * Prints a worksheet to a PDF file through a printer description and checks the page layout, the
 * proposed page range, the footer and the preview. SetUp registers one printer whose port is a
 * file path of this process and fixes the screen resolution, and TearDown undoes both and deletes
 * the file. Open fills the cells with their own names, so the text extracted from a page tells
 * which cells landed there. Some tests skip the window and drive VWSPrintOut with a small page
 * source or ask the sheet directly.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/PrintPreview.h"
#include "platform/window/PrinterDC.h"
#include "platform/window/headless/Driver.h"
#include "winframework/printing/OVPrinter.h"
#include "worksheet/printing/VWSPrintOut.h"
#include "worksheet/printing/VWS_VWSPrintOutAccess.h"
#include "worksheet/tests/TestSheet.h"
#include "worksheet/window/VirtualWorksheet.h"

namespace {

// The process id keeps test processes that run at the same time from writing to one file. An unset
// or empty TMPDIR falls back to /tmp.
std::string PrintTempPath(const std::string& name) {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir && *dir ? dir : "/tmp") + "/ws-print-" + std::to_string(::getpid()) + "-" + name;
}

// pdftotext of one page; empty when the tool cannot run.
std::string PageText(const std::string& pdf, int page) {
  // First and last page are the same number, which limits the output to one page. The lone dash
  // sends the text to standard output, and error messages are dropped.
  const std::string command = "pdftotext -q -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" + pdf +
                              "' - 2>/dev/null";
  // The deleter is pclose because popen made the stream; unique_ptr does not call it for a null
  // pipe.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string text;
  if (!pipe) return text;
  std::array<char, 4096> buffer{};
  std::size_t n;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0) text.append(buffer.data(), n);
  return text;
}

// A source of exactly one page that keeps the last page rectangle it was given.
class RecordingSource : public VWS_VWSPrintOutAccess {
public:
  void BeginPrint(bool, int, int) override {}
  void GetPrintDialogInfo(CRect& page, unsigned short& minPage, unsigned short& maxPage, unsigned short&,
                          unsigned short&, HDC) override {
    seen = page;
    minPage = 1;
    maxPage = 1;
  }
  bool HasMoreToPrint(int page) override { return page == 1; }
  void PrintPage(int, HDC, CRect* page) override { seen = *page; }
  CRect seen;
};

class PrintTest : public ::testing::Test {
protected:
  // Layout depends on the ratio of printer to screen resolution, so both are fixed here: 300 dpi
  // against 96.
  void SetUp() override {
    ui::PrinterDescription a4;
    a4.name = "A4";
    a4.dpi = 300;
    a4.port = pdf;
    ui::SetPrinters({a4});
    VWSPrintOut::SetScreenResolution(96, 96);
  }
  void TearDown() override {
    ui::SetPrinters({});
    VWSPrintOut::SetScreenResolution(0, 0);
    std::remove(pdf.c_str());
  }
  void Open(int cols, int rows) {
    sheet.SetSize(cols, rows);
    sheet.SetDefaultRowHeight(50);
    // Cell texts such as c12r1 name their column and row, so they are unique across the sheet.
    for (int c = 1; c <= cols; ++c)
      for (int r = 1; r <= rows; ++r) sheet.texts[{c, r}] = ("c" + std::to_string(c) + "r" + std::to_string(r)).c_str();
    ASSERT_TRUE(parent.Create(nullptr, "parent", WS_VISIBLE, CRect(0, 0, 450, 350), nullptr, 0));
    ASSERT_TRUE(window.CreateWorksheet(&parent, &sheet, CRect(0, 0, 400, 300), 1));
    CBitmap bitmap;
    bitmap.CreateBitmap(400, 300, 1, 32, nullptr);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&bitmap);
    window.Paint(dc, CRect(0, 0, 400, 300));
  }

  // Initialised when the fixture is built, before SetUp copies it into the printer's port.
  std::string pdf = PrintTempPath("sheet.pdf");
  ui::test::Driver driver;
  CWnd parent;
  TestSheet sheet{"Print test"};
  VirtualWorksheet window;
};

}  // namespace

TEST_F(PrintTest, AnA4PageAt300DpiIsLaidOutInScreenPixels) {
  CPrinterDC dc(ui::Printers().front());
  RecordingSource source;
  VWSPrintOut out("t", &source, nullptr);
  out.SetPrintParams(&dc, CSize(dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES)));
  ASSERT_EQ(dc.GetDeviceCaps(HORZRES), 2480);
  ASSERT_EQ(dc.GetDeviceCaps(VERTRES), 3508);
  CRect rect;
  out.BeginPage(rect);
  // Device pixels scaled by 96/300: 2480 becomes 793.6, rounded to 794, and 3508 becomes 1122.56,
  // rounded to 1123.
  EXPECT_EQ(rect, CRect(0, 0, 794, 1123));
  EXPECT_EQ(dc.GetMapMode(), MM_ANISOTROPIC);
  EXPECT_EQ(dc.GetViewportExt(), CSize(2480, 3508));
  EXPECT_EQ(dc.GetWindowExt(), CSize(794, 1123));
  out.EndPage();
  // EndPage must take back the mapping that BeginPage set, or drawing after the page would still
  // be scaled.
  EXPECT_NE(dc.GetMapMode(), MM_ANISOTROPIC);
}

// The print dialog opens on the range the sheet proposes (its first to its
// last page), not on the one left in the printer's dialog data.
TEST_F(PrintTest, ThePrintDialogOpensOnThePagesTheSheetProposes) {
  class ThreePages : public RecordingSource {
  public:
    void GetPrintDialogInfo(CRect&, unsigned short& minPage, unsigned short& maxPage, unsigned short& fromPage,
                            unsigned short& toPage, HDC) override {
      minPage = fromPage = 1;
      maxPage = toPage = 3;
    }
  } source;
  OVPrinter printer;
  // Both fields start with a value the sheet does not propose, so a range that was never written
  // would show.
  printer.Dialog().m_pd.nFromPage = printer.Dialog().m_pd.nToPage = 0xFFFF;
  VWSPrintOut out("t", &source, &printer);
  unsigned short minPage = 0, maxPage = 0, first = 0, last = 0;
  out.GetDialogInfo(minPage, maxPage, first, last);
  EXPECT_EQ(minPage, 1);
  EXPECT_EQ(maxPage, 3);
  EXPECT_EQ(printer.Dialog().m_pd.nFromPage, 1);
  EXPECT_EQ(printer.Dialog().m_pd.nToPage, 3);
  EXPECT_EQ(first, 1);
  // The range handed back is separate from the dialog's fields: its end is 10000 while nToPage
  // holds 3.
  EXPECT_EQ(last, 10000);
}

TEST_F(PrintTest, FooterIsTheTextASpaceAndThePageText) {
  sheet.SetPrintFooter("Foot", true);
  // The text, one space and " - Page 2" join to two spaces before the dash. A null text drops the
  // joining space as well, and without the page text the space stays at the end.
  EXPECT_EQ(sheet.MakeFooterText(2), "Foot  - Page 2");
  sheet.SetPrintFooter(nullptr, true);
  EXPECT_EQ(sheet.MakeFooterText(2), " - Page 2");
  sheet.SetPrintFooter("Foot", false);
  EXPECT_EQ(sheet.MakeFooterText(2), "Foot ");
}

TEST_F(PrintTest, PrintButtonsDecideTheFirstPrintedRowAndColumn) {
  EXPECT_EQ(sheet.GetFirstPrintRow(), 1);
  sheet.SetPrintButtons(true);
  // Row 0 and column 0 are the header buttons, so printing them moves the start from 1 to 0.
  EXPECT_EQ(sheet.GetFirstPrintRow(), 0);
  EXPECT_EQ(sheet.GetFirstPrintCol(), 0);
}

// 718 x 1009 units remain inside the margins: 11 columns of 60 and 20 rows
// of 50 fit a page, so 33 columns and 40 rows make three pages across and
// two down.
TEST_F(PrintTest, PagesPrintAcrossThenDown) {
  Open(33, 40);
  sheet.SetPrintFooter("Foot", true);
  ASSERT_TRUE(window.Print(false));
  ASSERT_EQ(window.GetPrintPageCount(), 6);
  // The top left cell of pages 1 to 6. Columns advance by 11 and rows by 20, so page 4 returns to
  // column 1 at row 21.
  const char* first[] = {"c1r1", "c12r1", "c23r1", "c1r21", "c12r21", "c23r21"};
  const char* notOn[] = {"c12r1", "c1r21", "c1r21", "c12r21", "c23r21", "c1r1"};
  // The page count above is still checked where the tool is missing; only the text checks are
  // skipped.
  if (PageText(pdf, 1).empty()) GTEST_SKIP() << "pdftotext is not available";
  for (int page = 1; page <= 6; ++page) {
    const std::string text = PageText(pdf, page);
    EXPECT_NE(text.find(first[page - 1]), std::string::npos) << "page " << page << ":\n" << text;
    // The newline marks the end of a cell's text, so that c1r1 is not found inside c1r10.
    EXPECT_EQ(text.find(std::string(notOn[page - 1]) + "\n"), std::string::npos) << "page " << page;
    EXPECT_NE(text.find("Page " + std::to_string(page)), std::string::npos) << page;
    EXPECT_NE(text.find("Print test"), std::string::npos) << "the caption heads every page";
  }
  EXPECT_TRUE(PageText(pdf, 7).empty());
}

TEST_F(PrintTest, LockedColumnsRepeatAndTheSelectionHasItsOwnPages) {
  Open(33, 40);
  sheet.SetLockedCols(1);
  ASSERT_TRUE(window.Print(false));
  // 10 scrollable columns a page beside the locked one: 32 need four pages.
  EXPECT_EQ(window.GetPrintPageCount(), 8);
  // Page 2 starts 10 columns after column 2, at 12. Page 5 is the first of the second row of pages
  // and starts at column 2, because the locked column 1 is not part of the scrolling range.
  EXPECT_EQ(window.GetPageStart(2, false), CPoint(12, 1));
  EXPECT_EQ(window.GetPageStart(5, false), CPoint(2, 21));
  const CPoint from(3, 3), to(5, 4);
  window.SetSelection(&from, &to, 1);
  ASSERT_TRUE(window.Print(false));
  // The selection of 3 columns by 2 rows fits one page. Its pages are counted apart from the
  // sheet's, and the second argument of GetPageStart chooses between them.
  EXPECT_EQ(window.GetSelectionPageCount(), 1);
  EXPECT_EQ(window.GetPageStart(1, true), CPoint(3, 3));
}

TEST_F(PrintTest, ColumnWiderThanThePageStillPrintsOnItsPage) {
  Open(3, 2);
  // At 2000 units the column is wider than the 718 a page has room for. It must still take a page
  // of its own, or the layout could not get past it to column 3.
  sheet.SetColumnWidth(2, 2000);
  ASSERT_TRUE(window.Print(false));
  EXPECT_EQ(window.GetPrintPageCount(), 3);
  EXPECT_EQ(window.GetPageStart(2, false), CPoint(2, 1));
  EXPECT_EQ(window.GetPageStart(3, false), CPoint(3, 1));
}

TEST_F(PrintTest, PreviewMakesThePagesThroughTheSameLayout) {
  Open(33, 40);
  std::vector<ui::PreviewPage> pages;
  EXPECT_EQ(window.PrintPreview(false, &pages), 6);
  ASSERT_EQ(pages.size(), 6u);
  // The width is compared with a tolerance of 2 around the 794 of a printed page.
  EXPECT_NEAR(pages[0].Width(), 794, 2);
  // The preview command runs the view's printing cycle into the preview
  // window.
  window.SendMessage(WM_COMMAND, 0xE109, 0);
  CPrintPreviewWnd* preview = CPrintPreviewWnd::Active();
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->GetPageCount(), 6);
  // The test did not create this window itself and reached it through Active, so it closes it
  // before ending.
  preview->DestroyWindow();
}
