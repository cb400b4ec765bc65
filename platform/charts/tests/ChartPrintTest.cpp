// Printing the charts on the window layer's printers, and drawing them
// into a printer context page by XrtDrawToDC.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "platform/charts/ch2d/Xrt2d.h"
#include "platform/testing/ToolOutput.h"
#include "platform/charts/ch3d/Xrt3d.h"
#include "platform/charts/common/ChartPrint.h"
#include "platform/charts/tests/ChartTestSupport.h"
#include "platform/window/PrinterDC.h"
#include "platform/window/headless/Driver.h"

namespace {

using charttest::ChartTempDir;

class ChartPrinting : public ::testing::Test {
protected:
  void SetUp() override {
    ui::PrinterDescription pdf;
    pdf.port = dir.File("chart.pdf");
    ui::SetPrinters({pdf});
    chart = XrtCreateWindow("", 0, 0, 400, 300, nullptr, nullptr);
    const char* header[] = {"Scores", nullptr};
    XrtDataHandle data = XrtDataCreate(1, 1, 3);
    const float xs[3] = {1, 2, 3}, ys[3] = {1, 5, 9};
    XrtDataSetXData(data, 0, xs, 3, 0);
    XrtDataSetYData(data, 0, ys, 3, 0);
    ASSERT_EQ(XrtSetValues(chart, 3332, header, 768, data, 1815, 0.0, 1812, 10.0, 1799, 2.0, 0), 1);
    XrtDataDestroy(data);
  }
  void TearDown() override {
    XrtDestroy(chart);
    ui::SetPrinters({ui::PrinterDescription{}});
  }
  ui::test::Driver driver;
  ChartTempDir dir;
  int chart = 0;
};

TEST_F(ChartPrinting, OnePageWithTheHeaderAndEveryAxisNumber) {
  if (std::system("command -v pdfinfo >/dev/null 2>&1 && command -v pdftotext >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "pdfinfo / pdftotext (poppler-utils) missing";
  ASSERT_EQ(XrtPrint(chart, 3, 4, 0, 0, 0, 0), 1);
  const std::string pdf = dir.File("chart.pdf");
  ASSERT_TRUE(std::filesystem::exists(pdf));
  const std::string info = OzToolOutput("pdfinfo '" + pdf + "'");
  EXPECT_TRUE(std::regex_search(info, std::regex("\nPages: +1\n"))) << info;
  const std::string text = OzToolOutput("pdftotext -layout '" + pdf + "' -");
  EXPECT_NE(text.find("Scores"), std::string::npos) << text;
  std::istringstream words(text);
  std::string word;
  std::set<std::string> seen;
  while (words >> word) seen.insert(word);
  for (const char* number : {"0", "2", "4", "6", "8", "10"}) EXPECT_TRUE(seen.count(number)) << number << "\n" << text;
}

TEST_F(ChartPrinting, WithoutAPrinterNothingIsPrinted) {
  ui::SetPrinters({});
  EXPECT_EQ(XrtPrint(chart, 3, 4, 0, 0, 0, 0), 0);
  const int chart3d = Xrt3dCreateWindow("", 0, 0, 200, 200, nullptr, nullptr);
  EXPECT_EQ(Xrt3dPrint(chart3d, 3, 4, 0, 0, 0, 0), 0);
  Xrt3dDestroy(chart3d);
  EXPECT_FALSE(std::filesystem::exists(dir.File("chart.pdf")));
}

TEST_F(ChartPrinting, PagesFitTheChartKeepingItsAspect) {
  const struct {
    int w, h, pw, ph;
    double scale, x, y;
  } cases[] = {{400, 300, 4000, 6000, 10, 0, 1500}, {400, 300, 1600, 600, 2, 400, 0}, {100, 100, 50, 50, 0.5, 0, 0}};
  for (const auto& c : cases) {
    ovch::PageFit fit = ovch::FitOnPage(c.w, c.h, c.pw, c.ph);
    EXPECT_DOUBLE_EQ(fit.scale, c.scale);
    EXPECT_DOUBLE_EQ(fit.x, c.x);
    EXPECT_DOUBLE_EQ(fit.y, c.y);
  }
  EXPECT_EQ(ovch::FitOnPage(0, 10, 100, 100).scale, 0);
}

TEST_F(ChartPrinting, DrawToDCOnAPrinterPageLaysTheChartOutInInchesOfThePage) {
  // A preview printer's pages are images at 96 dpi, its device units the
  // printer's 600 dpi. The chart fills the caller's rectangle on the page,
  // laid out in the screen pixels (96 to the inch) that rectangle spans:
  // 2500 x 1875 device units are the 400 x 300 pixels of the chart's window.
  XrtSetValues(chart, 522, 0x0000FFFF, 0);
  CPrinterDC printer(ui::Printers().front(), true, 96);
  ASSERT_EQ(printer.GetDeviceCaps(LOGPIXELSY), 600);
  ASSERT_GT(printer.StartDoc("preview"), 0);
  ASSERT_GT(printer.StartPage(), 0);
  const int left = 625, top = 625, width = 2500, height = 1875;
  EXPECT_EQ(XrtDrawToDC(chart, printer.GetSafeHdc(), 1, 4, left, top, width, height), 1);
  ASSERT_GT(printer.EndPage(), 0);
  ASSERT_GT(printer.EndDoc(), 0);
  ASSERT_EQ(printer.PreviewPages().size(), 1u);
  const ui::PreviewPage& page = printer.PreviewPages()[0];
  // Preview pixels of the chart's own pixels: the rectangle begins at 100.
  auto pixel = [&](int x, int y) { return page.Pixel(100 + x, 100 + y); };
  EXPECT_EQ(pixel(200, 150), static_cast<COLORREF>(0x0000FFFF)) << "the plot area's middle";
  EXPECT_EQ(pixel(-20, 150), static_cast<COLORREF>(0x00FFFFFF)) << "outside the rectangle";
  EXPECT_EQ(pixel(30, 150), static_cast<COLORREF>(0x00FFFFFF)) << "left of the plot area, where its numbers go";
  EXPECT_EQ(pixel(420, 150), static_cast<COLORREF>(0x00FFFFFF)) << "right of the rectangle";
}

// The chart's texts on a printed page have the size of their fonts in
// points of the paper, whatever the printer's resolution: the header's
// 9-point font (12 pixels of a 96-dpi screen) gives its words a box about
// one font size high in the PDF (pdftotext's boxes span the face's ascent
// and descent, 1.15 em for Liberation Sans), on printers of 72 to 1200 dpi.
TEST_F(ChartPrinting, PrintedTextsAreTheirFontSizeInPointsOfThePage) {
  if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdftotext (poppler-utils) missing";
  for (const int dpi : {72, 300, 600, 1200}) {
    ui::PrinterDescription pdf;
    pdf.port = dir.File("text" + std::to_string(dpi) + ".pdf");
    pdf.dpi = dpi;
    CPrinterDC printer(pdf);
    ASSERT_EQ(printer.GetDeviceCaps(LOGPIXELSY), dpi);
    ASSERT_GT(printer.StartDoc("text"), 0);
    ASSERT_GT(printer.StartPage(), 0);
    // Half the page's width, as a plot fitted into the page's corner.
    const int width = printer.GetDeviceCaps(HORZRES) / 2, height = width * 3 / 4;
    EXPECT_EQ(XrtDrawToDC(chart, printer.GetSafeHdc(), 1, 4, 0, 0, width, height), 1);
    ASSERT_GT(printer.EndPage(), 0);
    ASSERT_GT(printer.EndDoc(), 0);
    const std::string boxes = OzToolOutput("pdftotext -bbox '" + pdf.port + "' -");
    const std::regex word("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">Scores</word>");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(boxes, m, word)) << dpi << " dpi:\n" << boxes;
    const double points = std::stod(m[4]) - std::stod(m[2]);
    EXPECT_GT(points, 9.0 * 0.9) << "at " << dpi << " dpi the header's box is " << points << " points high";
    EXPECT_LT(points, 9.0 * 1.4) << "at " << dpi << " dpi the header's box is " << points << " points high";
    // And its place: in the page's upper half, left of the half width.
    EXPECT_LT(std::stod(m[3]), 595.0 / 2 + 1) << dpi << " dpi";
  }
}

}  // namespace
