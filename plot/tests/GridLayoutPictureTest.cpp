// The grid as one picture: the bands that CalcSize takes from the cells,
// the picture files of the whole grid and one printed page with the
// header, the footer and every plot's axis numbers.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/ToolOutput.h"
#include "platform/window/CDC.h"
#include "platform/window/PrinterDC.h"
#include "platform/window/UiContext.h"
#include "plot/grid/GridLayout.h"
#include "plot/window/PlotWindowHelpers.h"
#include "plot/tests/Plot2DTestSupport.h"
#include "plot/tests/PlotToolsTestSupport.h"
#include "plot/tests/PlotWindowTestSupport.h"

namespace {

// Two plots of the 10..90 points (axes 0 .. 100 by 10) side by side.
class GridPictureTest : public ::testing::Test {
protected:
  // The parent window comes first because CreatePlots makes the plots' windows inside it, and the
  // plots are added before that call so that it finds them. SetSize then lays the cells out over
  // the same client rectangle. If the window can't be created, the fatal assertion ends the set-up
  // and the test body does not run.
  void SetUp() override {
    ASSERT_TRUE(m_parent.Create(nullptr, "Grid", WS_VISIBLE, CRect(0, 0, 640, 300), nullptr, 0));
    grid.AddPlot(new plottest::GridPointsInfo);
    grid.AddPlot(new plottest::GridPointsInfo);
    m_parent.GetClientRect(&client);
    grid.CreatePlots(&m_parent, client);
    grid.SetSize(client);
  }
  std::string File(const char* name) const { return m_dir.File(name); }

  // Members are destroyed in reverse order, so the grid goes before its parent window, and the
  // driver, declared first, outlives them both.
  ui::test::Driver m_driver;
  plottest::TempDir m_dir;
  CWnd m_parent;
  CRect client;
  GridLayout grid{2, 1};
};

}  // namespace

// CalcSize returns what is left of the given rectangle for the cells. The test switches one band
// at a time and reads the change from the top and bottom edges.
TEST_F(GridPictureTest, TheBandsComeOffTheCellsOnlyWhenShown) {
  const CRect r(0, 0, 600, 400);
  grid.ShowCopyrightNotice(false);
  EXPECT_EQ(grid.CalcSize(r), r) << "no texts, no notice";
  grid.SetHeader("Header");
  grid.SetFooter("Footer");
  const CRect both = grid.CalcSize(r);
  EXPECT_GT(both.top, 0);
  EXPECT_LT(both.bottom, 400);
  grid.SetIsHeaderVisible(false);
  EXPECT_EQ(grid.CalcSize(r).top, 0) << "a hidden header takes no room even with a text";
  grid.SetIsFooterVisible(false);
  EXPECT_EQ(grid.CalcSize(r).bottom, 400);
  // With the footer hidden, the notice alone comes off the bottom.
  grid.ShowCopyrightNotice(true);
  // The height of the notice is kept as a number so that the next step can show the footer adding
  // to it. If the result were 380, the notice would be 20 pixels high, and footer and notice
  // together would have to take more than 20.
  const int notice = 400 - grid.CalcSize(r).bottom;
  EXPECT_GT(notice, 0);
  grid.SetIsFooterVisible(true);
  EXPECT_GT(400 - grid.CalcSize(r).bottom, notice) << "footer and notice";
  // A sub-grid shows no notice.
  auto* sub = new GridLayout(1, 1);
  GridLayout outer(1, 1);
  sub->ShowCopyrightNotice(true);
  ASSERT_TRUE(outer.AddGridLayout(sub));
  EXPECT_FALSE(sub->IsCopyrightNoticeVisible());
}

TEST_F(GridPictureTest, APictureFileHasTheGridsPixelSize) {
  grid.SetHeader("Two plots");
  const std::string png = File("a.PNG");
  ASSERT_TRUE(grid.SavePlot(png.c_str())) << "the extension is compared without regard to case";
  const plottest::Pixels pixels = plottest::ReadPngPixels(png);
  EXPECT_EQ(pixels.width, client.Width());
  EXPECT_EQ(pixels.height, client.Height());
  // The external tool is a second opinion on the size. Where it is not installed, the pixel check
  // above stands alone.
  if (OzHaveTool("identify")) {
    const std::string size = OzToolOutput("identify -format '%w %h' '" + png + "'");
    EXPECT_EQ(size, std::to_string(client.Width()) + " " + std::to_string(client.Height()));
  }
  // Each plot's red symbols are in its half.
  int left = 0, right = 0;
  // A pixel is packed as 0xRRGGBB and counts as red when red is above 150 and both green and blue
  // are below 80: 0xFF0000 counts, while white, 0xFFFFFF, fails on green. The conditional
  // expression picks the counter to increment, so x = 0 goes to the left half and x = width / 2 to
  // the right.
  for (int y = 0; y < pixels.height; ++y)
    for (int x = 0; x < pixels.width; ++x) {
      const uint32_t p = pixels.At(x, y);
      if (((p >> 16) & 0xFF) > 150 && ((p >> 8) & 0xFF) < 80 && (p & 0xFF) < 80) ++(x < pixels.width / 2 ? left : right);
    }
  EXPECT_GT(left, 0);
  EXPECT_GT(right, 0);

  const std::string bmp = File("grid.bmp");
  EXPECT_TRUE(grid.SavePlot(bmp.c_str()));
  // A lower bound of one byte per pixel is enough to show that the file holds a picture and not
  // just a header. The cast keeps the comparison unsigned on both sides.
  EXPECT_GT(std::filesystem::file_size(bmp), static_cast<uintmax_t>(client.Width() * client.Height()));
  // A name without an extension and an extension that is not supported are both refused with
  // false.
  EXPECT_FALSE(grid.SavePlot(File("noextension").c_str()));
  EXPECT_FALSE(grid.SavePlot(File("grid.gif").c_str()));
  EXPECT_FALSE(grid.SavePlot(File("missing/folder/grid.png").c_str())) << "a write that fails is reported";
  EXPECT_FALSE(grid.CopyToClipboard(3));
  EXPECT_TRUE(grid.CopyToClipboard(0));
}

// The page is printed into a PDF file and read back with command-line tools, so the test sees the
// text that really reached the paper.
TEST_F(GridPictureTest, APrintedGridIsOnePageWithItsTextsAndEveryPlotsNumbers) {
  // This check stands before the printer list is changed, so a skipped run leaves that list alone.
  if (!OzHaveTool("pdfinfo") || !OzHaveTool("pdftotext")) GTEST_SKIP() << "poppler-utils is not installed";
  grid.SetHeader("Grid header");
  grid.SetFooter("Grid footer");
  ui::PrinterDescription pdf;
  pdf.name = "PDF";
  pdf.port = File("grid.pdf");
  // The PDF printer becomes the sole entry of the list, which is why CreateDC can be called
  // without any names and still print into the file in the temporary folder.
  ui::SetPrinters({pdf});
  HDC handle = CreateDC(nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(handle, nullptr);
  CDC* dc = CDC::FromHandle(handle);
  // The calls must come in the order StartDoc, StartPage, EndPage, EndDoc. Each returns a value
  // above zero on success, and the file is looked for after the document has ended.
  ASSERT_GT(dc->StartDoc("Grid"), 0);
  ASSERT_GT(dc->StartPage(), 0);
  // HORZRES and VERTRES give the printable size in device pixels, so the grid is asked to fill the
  // whole page.
  grid.OnPrint(*dc, CRect(0, 0, dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES)));
  ASSERT_GT(dc->EndPage(), 0);
  ASSERT_GT(dc->EndDoc(), 0);
  DeleteDC(handle);
  // The printer list is shared state. A default description replaces the PDF entry so that later
  // tests do not print into this test's file.
  ui::SetPrinters({ui::PrinterDescription{}});
  ASSERT_TRUE(std::filesystem::exists(pdf.port));
  const std::string info = OzToolOutput("pdfinfo '" + pdf.port + "'");
  // The line break in the pattern matters: without it, "Pages: 12" would match as well.
  EXPECT_TRUE(std::regex_search(info, std::regex("Pages: +1\n"))) << info;
  const std::string text = OzToolOutput("pdftotext -raw '" + pdf.port + "' -");
  EXPECT_NE(text.find("Grid header"), std::string::npos) << text;
  EXPECT_NE(text.find("Grid footer"), std::string::npos) << text;
  // Both plots number both axes 0 .. 100 by 10: each number four times.
  std::istringstream words(text);
  // A multiset keeps duplicates, which is what the count needs. Splitting at white space makes
  // "100" a word of its own, so it is not counted as a "10".
  std::multiset<std::string> seen;
  for (std::string word; words >> word;) seen.insert(word);
  // Two plots with two axes each give four. More is allowed, since the same number may turn up
  // elsewhere on the page.
  for (int n = 0; n <= 100; n += 10) EXPECT_GE(seen.count(std::to_string(n)), 4u) << n << "\n" << text;
}

TEST(GridEraseTest, EmptyCellsAndBandsAreClearedAndPlotCellsLeftToTheirCharts) {
  ui::test::Driver driver;
  CWnd parent;
  ASSERT_TRUE(parent.Create(nullptr, "Grid", WS_VISIBLE, CRect(0, 0, 400, 200), nullptr, 0));
  GridLayout grid(2, 1);
  EXPECT_FALSE(grid.EraseBackground(nullptr)) << "no window yet";
  ASSERT_TRUE(grid.AddPlot(new plottest::GridPointsInfo));  // cell (1, 1); (2, 1) stays empty
  CRect client;
  parent.GetClientRect(&client);
  grid.CreatePlots(&parent, client);
  grid.SetSize(client);
  grid.SetHeader("Header");
  // The erasing is done into a bitmap in memory, where single pixels can be read back whatever is
  // on the screen.
  CClientDC screen(&parent);
  CDC memory;
  ASSERT_TRUE(memory.CreateCompatibleDC(&screen));
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, client.Width(), client.Height()));
  CBitmap* old = memory.SelectObject(&bitmap);
  // Black marks what has not been touched: a pixel that is white afterwards was cleared by the
  // grid, and one still black was left to the chart.
  memory.FillSolidRect(&client, RGB(0, 0, 0));
  ASSERT_TRUE(grid.EraseBackground(&memory));
  // The area is taken after the header was set, so the cell rectangles start below the band and
  // area.top / 2 lies in the middle of it.
  const CRect area = grid.CalcSize(client);
  CRect plotCell, emptyCell;
  grid.GetPlotPosition(1, 1, area, plotCell);
  grid.GetPlotPosition(2, 1, area, emptyCell);
  EXPECT_EQ(memory.GetPixel(emptyCell.CenterPoint().x, emptyCell.CenterPoint().y), RGB(255, 255, 255));
  EXPECT_EQ(memory.GetPixel(plotCell.CenterPoint().x, plotCell.CenterPoint().y), RGB(0, 0, 0));
  EXPECT_EQ(memory.GetPixel(plotCell.CenterPoint().x, area.top / 2), RGB(255, 255, 255)) << "the header band";
  // The bitmap is destroyed before the device context, and GDI does not delete a bitmap that is
  // still selected, so the old one goes back first.
  memory.SelectObject(old);
}

TEST(GridSubGridZoomTest, ASubGridFillsTheWindowAndZoomingOutGoesOneLevelUp) {
  ui::test::Driver driver;
  CWnd parent;
  ASSERT_TRUE(parent.Create(nullptr, "Grid", WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
  GridLayout grid(2, 1);
  auto* a = new plottest::GridPointsInfo;
  ASSERT_TRUE(grid.AddPlot(a));
  auto* sub = new GridLayout(1, 2);
  auto* b = new plottest::GridPointsInfo;
  auto* c = new plottest::GridPointsInfo;
  sub->AddPlot(b);
  sub->AddPlot(c);
  ASSERT_TRUE(grid.AddGridLayout(sub));
  // The notice would take room at the bottom, and the exact rectangles below need the full 300
  // pixels of height.
  grid.ShowCopyrightNotice(false);
  CRect client;
  parent.GetClientRect(&client);
  grid.CreatePlots(&parent, client);
  grid.SetSize(client);
  // Window rectangles come in screen coordinates. They are converted to the parent's client area
  // so that they can be compared with cell positions.
  auto rectOf = [&](PlotInfo* info) {
    CRect r;
    CWnd::FromHandle(info->GetPlot()->GetPlotWnd())->GetWindowRect(&r);
    parent.ScreenToClient(&r);
    return r;
  };
  auto shown = [](PlotInfo* info) { return CWnd::FromHandle(info->GetPlot()->GetPlotWnd())->IsWindowVisible() != 0; };
  // The sub-grid has the second of two columns, x from 200 to 400, and its first of two rows ends
  // at 150.
  EXPECT_EQ(rectOf(b), CRect(200, 0, 400, 150));

  grid.ZoomGrid(sub);
  EXPECT_TRUE(grid.IsSubGridZoomed());
  EXPECT_FALSE(shown(a));
  EXPECT_TRUE(shown(b));
  EXPECT_EQ(rectOf(b), CRect(0, 0, 400, 150)) << "the sub-grid's rows fill the window";
  EXPECT_EQ(rectOf(c), CRect(0, 150, 400, 300));
  // The point (10, 10) lies in the first plot's cell in the normal layout, so getting b here shows
  // that the hit test follows the zoom.
  EXPECT_EQ(grid.GetPlotFromPixel(CPoint(10, 10)), b) << "the zoomed sub-grid answers hit tests";
  grid.SetSize(client);
  EXPECT_EQ(rectOf(c), CRect(0, 150, 400, 300)) << "resizing keeps the sub-grid zoomed";

  grid.ZoomOutGrid();
  EXPECT_FALSE(grid.IsSubGridZoomed());
  EXPECT_TRUE(shown(a));
  EXPECT_EQ(rectOf(b), CRect(200, 0, 400, 150));
  EXPECT_EQ(grid.GetPlotFromPixel(CPoint(10, 10)), a);

  grid.ZoomGrid(sub);
  grid.ZoomOutAll();
  EXPECT_FALSE(grid.IsSubGridZoomed());
  EXPECT_TRUE(shown(a));
}

namespace {
// Stands in for the real dialogs and writes each request down as text: the kind, its number, then
// "plot" and "grid" for the pointers that are not null. A plot area request with both becomes
// "area 1 plot grid".
struct RecordedDialogs : OvPlot::PlotSettingsDialogs {
  void ShowAxisDialog(PlotInfo* info, int axis, Chart*, GridLayout* layout, CWnd*) override {
    calls.push_back("axis " + std::to_string(axis) + (info ? " plot" : "") + (layout ? " grid" : ""));
  }
  void ShowLabelDialog(PlotInfo* info, Chart*, int part, GridLayout* layout) override {
    calls.push_back("label " + std::to_string(part) + (info ? " plot" : "") + (layout ? " grid" : ""));
  }
  void ShowPlotAreaDialog(PlotInfo* info, Chart*, int page, GridLayout* layout, int) override {
    calls.push_back("area " + std::to_string(page) + (info ? " plot" : "") + (layout ? " grid" : ""));
  }
  std::vector<std::string> calls;
};
}  // namespace

TEST_F(GridPictureTest, SettingsOpenForThePlotOrTheGridsBandsWithTheGrid) {
  RecordedDialogs dialogs;
  OvPlot::SetPlotSettingsDialogs(&dialogs);
  grid.SetHeader("Header");
  grid.SetFooter("Footer");
  // The texts change the room for the cells, so the grid is laid out again before any point is
  // derived from the area.
  grid.SetSize(client);
  const CRect area = grid.CalcSize(client);
  grid.ShowSettings(nullptr, CPoint(10, area.top / 2));
  // Halfway between the bottom of the cells and the bottom of the window.
  grid.ShowSettings(nullptr, CPoint(10, (area.bottom + client.bottom) / 2));
  grid.ShowSettings(nullptr, CPoint(10, area.CenterPoint().y));  // a cell, but no plot given
  PlotInfo* first = grid.GetPlot(1, 1);
  CRect plotArea;
  first->GetPlot()->GetPlotAreaRect(plotArea);
  grid.ShowSettings(first, plotArea.CenterPoint());
  // The registered pointer outlives this test, while the recorder is a local variable, so it is
  // taken back before the recorder goes away.
  OvPlot::SetPlotSettingsDialogs(nullptr);
  // Four requests were made but three are recorded, as the click on a cell without a plot opens
  // nothing.
  EXPECT_EQ(dialogs.calls, (std::vector<std::string>{"label 0 grid", "label 1 grid", "area 1 plot grid"}));
}
