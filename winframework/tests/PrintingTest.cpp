// Printing: the footer line, the print rectangle and results of PrintDIB,
// a window printed on a 600-dpi PDF page, and a job whose page fails.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "platform/window/CDC.h"
#include "platform/testing/ToolOutput.h"
#include "platform/window/CWnd.h"
#include "platform/window/Clipboard.h"
#include "platform/window/PrintDialog.h"
#include "platform/window/PrinterDC.h"
#include "platform/window/headless/Driver.h"
#include "utilities/system/OvSystemInfo.h"
#include "winframework/images/DibImages.h"
#include "winframework/printing/OVPrinter.h"
#include "winframework/printing/PrintOut.h"
#include "winframework/printing/PrintWindow.h"

namespace printingtest {

namespace fs = std::filesystem;

// Builds the expected start of the footer from the running application's own name and version, so
// the tests need no edit when the version changes. One test also splices the result into a regular
// expression.
std::string Prefix() {
  return std::string(static_cast<const char*>(OvSystemInfo::GetApplicationName())) + " " +
         static_cast<const char*>(OvSystemInfo::GetApplicationVersion()) + " - ";
}

// A window showing a red left half and a blue right half.
class TwoColourWindow : public CWnd {
protected:
  // In a 200 pixel wide window, columns 0 to 99 turn red and 100 to 199 blue. The pixel checks on
  // the captured image rely on this split.
  void DrawDefault(CDC& dc) override {
    CRect r;
    GetClientRect(&r);
    dc.FillSolidRect(0, 0, r.Width() / 2, r.Height(), RGB(255, 0, 0));
    // The right half takes what the left half leaves, so an odd width has no unpainted column:
    // width 5 gives 2 and 3.
    dc.FillSolidRect(r.Width() / 2, 0, r.Width() - r.Width() / 2, r.Height(), RGB(0, 0, 255));
  }
};

// Gives each test a fresh temporary directory and a printer list holding one 600-dpi PDF printer
// that writes out.pdf there. Tests can thus check for the output file without seeing one from an
// earlier run.
class Printing : public ::testing::Test {
protected:
  void SetUp() override {
    char pattern[] = "/tmp/ozprintingXXXXXX";
    // mkdtemp writes the chosen name over the X characters, so the pattern has to be a writable
    // array and not a pointer to a literal.
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    m_dir = pattern;
    m_pdf.name = "PDF";
    m_pdf.port = m_dir + "/out.pdf";
    m_pdf.dpi = 600;
    ui::SetPrinters({m_pdf});
  }
  void TearDown() override {
    ui::SetPrinters({ui::PrinterDescription{}});
    // Setting OZ_KEEP to any value, even an empty one, keeps the directory so that the PDF can be
    // inspected after the run.
    if (!std::getenv("OZ_KEEP")) fs::remove_all(m_dir);
  }
  std::string m_dir;
  ui::PrinterDescription m_pdf;
  ui::test::Driver m_driver;
};

TEST(PrintFooter, NameVersionTextAndStandardOffset) {
  const char* old = std::getenv("TZ");
  // The text is copied because the setenv calls below may invalidate the pointer from getenv.
  // Afterwards the old pointer serves only to tell an unset TZ from an empty one.
  const std::string saved = old ? old : "";
  ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
  tzset();
  // 2024-05-06 05:08:09 UTC is 07:08:09 summer time; the standard offset is +1.
  const std::time_t when = 1714972089;
  EXPECT_EQ(std::string(MakePrintFooter("Plot", when)), Prefix() + "Plot - 2024-05-06 07:08:09 (UTC+1) ");
  // An empty text takes its separator with it, so the date follows the prefix directly. The null
  // text below gives the same form.
  EXPECT_EQ(std::string(MakePrintFooter("", when)), Prefix() + "2024-05-06 07:08:09 (UTC+1) ");
  ::setenv("TZ", "IST-5:30", 1);
  // POSIX zone strings count west as positive, so IST-5:30 lies east of UTC: 05:08:09 plus 5:30 is
  // 10:38:09. TZ changed without a tzset call here, so the expected text depends on the footer
  // code picking up the new zone.
  EXPECT_EQ(std::string(MakePrintFooter(nullptr, when)), Prefix() + "2024-05-06 10:38:09 (UTC+5.5) ");
  if (old) {
    ::setenv("TZ", saved.c_str(), 1);
  } else {
    ::unsetenv("TZ");
  }
  tzset();
}

TEST_F(Printing, PrintRectangleByMode) {
  HDC handle = CreateDC(nullptr, "PDF", nullptr, nullptr);
  ASSERT_NE(handle, nullptr);
  CDC* dc = CDC::FromHandle(handle);
  const int width = dc->GetDeviceCaps(HORZRES), height = dc->GetDeviceCaps(VERTRES);
  struct Case {
    unsigned short mode, xs, ys;
    int top;
    RECT expected;
  };
  // The expected edges come from the device's own page size, so they hold for any paper. Centring
  // is horizontal only: in mode 3 the top stays at 70 and the bottom is 70 + 100 x 6 = 670. Mode 0
  // leaves the top offset free at the bottom too.
  const std::vector<Case> cases = {
      // Page width, aspect kept: 200 × 100 becomes width × width / 2.
      {1, 0, 0, 50, {0, 50, width, 50 + width / 2}},
      // Scaled by 6 and centred.
      {3, 6, 6, 70, {(width - 1200) / 2, 70, (width - 1200) / 2 + 1200, 670}},
      // Stretched to the page.
      {0, 0, 0, 10, {0, 10, width, height - 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    const RECT r = PrintDIBRect(handle, 200, 100, c.mode, c.xs, c.ys, c.top);
    EXPECT_EQ(r.left, c.expected.left);
    EXPECT_EQ(r.top, c.expected.top);
    EXPECT_EQ(r.right, c.expected.right);
    EXPECT_EQ(r.bottom, c.expected.bottom);
  }
  EXPECT_EQ(PrintDIB(nullptr, 3, 1, 1, handle, 0), kPrintDibNull);
  // A 40-byte header and two rows of 12 bytes: three 24-bit pixels take 9 bytes, and DIB rows are
  // padded to a multiple of 4.
  HGLOBAL dib = GlobalAlloc(GPTR, 40 + 12 * 2);
  auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
  *header = BITMAPINFOHEADER{40, 3, 2, 1, 24, 0, 0, 0, 0, 0, 0};
  GlobalUnlock(dib);
  EXPECT_EQ(PrintDIB(dib, 3, 1, 1, nullptr, 0), kPrintDibNoDC);
  GlobalFree(dib);
  DeleteDC(handle);
}

TEST(PrintWindowScale, DotsPerPixelShrinkAlikeToFitThePage) {
  struct Case {
    int dpiX, dpiY;
    long w, h;
    int pageWidth, imageHeight;
    unsigned short x, y;
  };
  // The unshrunk factor is the resolution divided by 100: 600 gives 6, 300 gives 3, and 96
  // truncates to 0. One divisor then serves both axes, and a small window is not enlarged to fill
  // the page.
  const Case cases[] = {
      // 1000 pixels on a 4800-dot page: 6 / 1.25 = 4.8, truncated.
      {600, 600, 1000, 100, 4800, 6000, 4, 4},
      // A small window: 6 dots per pixel.
      {600, 600, 200, 100, 4800, 6000, 6, 6},
      // The height demands more: 6 × 1000 / 2000 = 3, so 2 dots per pixel.
      {600, 600, 200, 1000, 4800, 2000, 2, 2},
      // Below 100 dots per inch nothing is drawn.
      {96, 96, 200, 100, 800, 1000, 0, 0},
      // Unequal resolutions keep their ratio.
      {600, 300, 200, 100, 4800, 6000, 6, 3},
  };
  for (const Case& c : cases) {
    const PrintWindowFactors f = PrintWindowScale(c.dpiX, c.dpiY, c.w, c.h, c.pageWidth, c.imageHeight);
    EXPECT_EQ(f.x, c.x) << c.w << "x" << c.h;
    EXPECT_EQ(f.y, c.y) << c.w << "x" << c.h;
  }
}

TEST_F(Printing, WindowOnA600DpiPageWithTheFooter) {
  if (!OzHaveTool("pdfimages") || !OzHaveTool("pdftotext")) GTEST_SKIP() << "poppler-utils is not installed";
  TwoColourWindow window;
  ASSERT_TRUE(window.CreateEx(0, "", "", WS_CHILD, CRect(0, 0, 200, 100), nullptr, 1));
  HDIB captured = CaptureWindowAsDIB(&window, 1);
  ASSERT_NE(captured, nullptr);
  // The pixels follow the 40-byte header directly, since a 24-bit image has no colour table here.
  // Rows run bottom-up, so offset 0 is the bottom-left pixel.
  const auto* bits = static_cast<const unsigned char*>(GlobalLock(captured)) + 40;
  EXPECT_EQ(bits[2], 255);  // bottom-left pixel red (blue, green, red)
  EXPECT_EQ(bits[199 * 3], 255);  // bottom-right pixel blue
  GlobalUnlock(captured);
  GlobalFree(captured);
  // The script must be in place before PrintWindow opens the dialog, because an unscripted dialog
  // counts as cancelled.
  m_driver.ScriptCommonDialog<CPrintDialog>([](CPrintDialog& d) { EXPECT_TRUE(d.Choose({})); });
  ASSERT_TRUE(PrintWindow(&window, "Score plot", "Window job"));
  const std::string pdf = m_dir + "/out.pdf";
  ASSERT_TRUE(fs::exists(pdf));
  // 600 dpi: 6 printer dots per screen pixel, so 200 × 100 pixels print
  // 1200 × 600 dots: 2 × 1 inches.
  const std::string list = OzToolOutputAndErrors("pdfimages -list " + pdf);
  std::smatch m;
  // Matches the first image on page 1. Groups 1 and 2 are its width and height in pixels, groups 3
  // and 4 its horizontal and vertical pixels per inch.
  ASSERT_TRUE(std::regex_search(list, m, std::regex(R"(\n\s*1\s+0\s+image\s+(\d+)\s+(\d+)\s+\S+\s+\d+\s+\d+\s+\S+\s+\S+\s+\d+\s+\d+\s+(\d+)\s+(\d+))")))
      << list;
  // Pixels divided by pixels per inch give the printed size whatever resolution the image is
  // stored at: 1200 / 600 and 200 / 100 are both 2 inches.
  const double inchesWide = std::stod(m[1]) / std::stod(m[3]);
  const double inchesHigh = std::stod(m[2]) / std::stod(m[4]);
  EXPECT_NEAR(inchesWide, 2.0, 0.02) << list;
  EXPECT_NEAR(inchesHigh, 1.0, 0.02) << list;
  const std::string text = OzToolOutputAndErrors("pdftotext " + pdf + " -");
  // The time is that of the run, so only its shape is checked. The date must follow the prefix
  // directly, which means the footer carries no title; the title is looked for separately.
  EXPECT_TRUE(std::regex_search(text, std::regex(Prefix() + R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d \(UTC[-+]?[0-9.]+\))")))
      << text;
  EXPECT_NE(text.find("Score plot"), std::string::npos);
  window.DestroyWindow();
}

TEST_F(Printing, CancelledDialogPrintsNothing) {
  CWnd window;
  ASSERT_TRUE(window.CreateEx(0, "", "", WS_CHILD, CRect(0, 0, 20, 10), nullptr, 1));
  EXPECT_FALSE(PrintWindow(&window, "t", "d"));  // no script: the dialog is cancelled
  EXPECT_FALSE(fs::exists(m_dir + "/out.pdf"));
  window.DestroyWindow();
}

// Two pages that each say their number.
class TwoPages : public PrintOut {
public:
  std::vector<int> printed;
  int documents = 0;
  void BeginPrinting() override {}
  const char* GetTitle() override { return "Two pages"; }
  // Pages count from 1, and the refusal of page 3 is what ends the run.
  bool HasPage(int page) override { return page <= 2; }
  void PrintPage(int page, CRect&, unsigned) override {
    printed.push_back(page);
    // Uses the device context stored by SetPrintParams, which therefore has to be called before
    // the first page.
    m_dc->TextOut(100, 100, CString("Page ") + std::to_string(page).c_str());
  }
  void GetDialogInfo(unsigned short& minPage, unsigned short& maxPage, unsigned short& from,
                     unsigned short& to) override {
    minPage = maxPage = from = to = 0;
  }
  void BeginPage(CRect&) override {}
  void SetPrintParams(CDC* dc, CSize) override { m_dc = dc; }
  void BeginDocument(int, int, unsigned) override { ++documents; }
  void EndDocument() override {}
  void EndPrinting() override {}

private:
  CDC* m_dc = nullptr;
};

TEST_F(Printing, PrinterRunsPagesUntilHasPageEnds) {
  if (!OzHaveTool("pdfinfo")) GTEST_SKIP() << "poppler-utils is not installed";
  OVPrinter printer;
  TwoPages out;
  EXPECT_TRUE(printer.Print(nullptr, out, false));
  EXPECT_EQ(out.printed, (std::vector<int>{1, 2}));
  // The newline in the pattern keeps a count such as 20 from passing as 2.
  const std::string info = OzToolOutputAndErrors("pdfinfo " + m_dir + "/out.pdf");
  EXPECT_TRUE(std::regex_search(info, std::regex("Pages: +2\n"))) << info;
}

TEST_F(Printing, AFailingSecondPageFailsTheJobAndLeavesNoFile) {
  // The copy keeps the port, so the job still aims at out.pdf. Page 1 has already ended when page
  // 2 fails, so the checks cover a partly produced job: neither the final file nor the .part file
  // may remain.
  ui::PrinterDescription failing = m_pdf;
  failing.name = "Failing";
  failing.failEndPageAt = 2;
  ui::SetPrinters({failing});
  OVPrinter printer;
  TwoPages out;
  EXPECT_FALSE(printer.Print(nullptr, out, false));
  EXPECT_FALSE(fs::exists(m_dir + "/out.pdf"));
  EXPECT_FALSE(fs::exists(m_dir + "/out.pdf.part"));
}

TEST_F(Printing, CopiesWithoutACopyingDriverAreSeparateDocuments) {
  OVPrinter printer;
  // The copy count and the cleared collate flag go into the dialog's structure before Print runs.
  // Three copies must then show up as three BeginDocument calls.
  printer.Dialog().m_pd.nCopies = 3;
  printer.Dialog().m_pd.Flags &= ~PD_COLLATE;
  TwoPages out;
  EXPECT_TRUE(printer.Print(nullptr, out, false));
  EXPECT_EQ(out.documents, 3);
}

}  // namespace printingtest
