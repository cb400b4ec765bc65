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

TEST_F(ChartPrinting, DrawToDCOnAPrinterPage) {
  // A preview printer's pages are images at 96 dpi; the chart is drawn at
  // the caller's rectangle on the page.
  XrtSetValues(chart, 522, 0x0000FFFF, 0);
  CPrinterDC printer(ui::Printers().front(), true, 96);
  ASSERT_GT(printer.StartDoc("preview"), 0);
  ASSERT_GT(printer.StartPage(), 0);
  EXPECT_EQ(XrtDrawToDC(chart, printer.GetSafeHdc(), 1, 4, 100, 100, 400, 300), 1);
  ASSERT_GT(printer.EndPage(), 0);
  ASSERT_GT(printer.EndDoc(), 0);
  ASSERT_EQ(printer.PreviewPages().size(), 1u);
  // Device units are the printer's pixels, the preview image is smaller.
  const double shrink = 96.0 / printer.GetDeviceCaps(LOGPIXELSX);
  auto pixel = [&](int x, int y) {
    return printer.PreviewPages()[0].Pixel(static_cast<int>(x * shrink), static_cast<int>(y * shrink));
  };
  EXPECT_EQ(pixel(300, 250), static_cast<COLORREF>(0x0000FFFF)) << "the plot area, at (200, 150) of the chart";
  EXPECT_EQ(pixel(50, 50), static_cast<COLORREF>(0x00FFFFFF)) << "outside the rectangle";
  EXPECT_EQ(pixel(140, 250), static_cast<COLORREF>(0x00FFFFFF)) << "left of the plot area";
}

}  // namespace
