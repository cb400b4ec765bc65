// The 2D renderer and picture output: a three-series scatter with hole
// values written to PNG and read back, the picture formats, and the chart
// window painting inside its parent and telling it so.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/charts/ch2d/Chart2DControl.h"
#include "platform/charts/ch2d/Xrt2d.h"
#include "platform/charts/ch3d/Xrt3d.h"
#include "platform/charts/tests/ChartTestSupport.h"
#include "platform/testing/ToolOutput.h"
#include "platform/window/CDC.h"
#include "platform/window/CWnd.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/UiContext.h"
#include "platform/window/headless/Driver.h"
#include "utilities/tests/FileTestSupport.h"

namespace {

using charttest::ChartTempDir;
using charttest::ReadPng;
using charttest::RgbOf;

// The value of one "Name:   value" line of pdfinfo's output.
std::string PdfinfoField(const std::string& output, const std::string& name) {
  size_t at = output.find("\n" + name + ":");
  if (at == std::string::npos) return "";
  size_t start = output.find_first_not_of(' ', at + name.size() + 2);
  size_t end = output.find('\n', start);
  return output.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

constexpr COLORREF kSeriesColour[3] = {0x000000C8, 0x0000A000, 0x00C80000};

// 484 x 260 pixels give a 400 x 200 plot: 40 pixels per x unit over 0..10
// and 2 per y unit over 0..100, so every point lies on a whole pixel.
class ThreeSeriesScatter : public ::testing::Test {
protected:
  void SetUp() override {
    handle = XrtCreateWindow("", 0, 0, 484, 260, nullptr, nullptr);
    ASSERT_NE(handle, 0);
    XrtDataHandle data = XrtDataCreate(2, 3, 3);
    const float xs[3][3] = {{1, 2, 3}, {4, 5, 6}, {7, -99, 9}};
    const float ys[3][3] = {{10, 20, 30}, {40, -99, 60}, {70, 80, 90}};
    for (int s = 0; s < 3; ++s) {
      XrtDataSetXData(data, s, xs[s], 3, 0);
      XrtDataSetYData(data, s, ys[s], 3, 0);
      XrtDataStyle style{1, 2, kSeriesColour[s], 1, 3, kSeriesColour[s], 6, 0, 0};
      ASSERT_EQ(XrtSetNthDataStyle(handle, s, &style), 1);
    }
    ASSERT_EQ(XrtSetValues(handle, 768, data, 0), 1);
    XrtDataDestroy(data);
  }
  void TearDown() override { XrtDestroy(handle); }
  void FixRanges() { XrtSetValues(handle, 1814, 0.0, 1811, 10.0, 1815, 0.0, 1812, 100.0, 0); }

  int handle = 0;
  ChartTempDir dir;
};

TEST_F(ThreeSeriesScatter, PngHasEverySymbolButTheHoles) {
  FixRanges();
  const std::string path = dir.File("scatter.png");
  ASSERT_EQ(XrtSaveImageAsPng(handle, path.c_str(), 1), 1);
  charttest::PngPixels png = ReadPng(path);
  ASSERT_EQ(png.width, 484);
  ASSERT_EQ(png.height, 260);
  std::map<uint32_t, int> counts;
  for (uint32_t p : png.rgb) ++counts[p];
  // A 6-pixel box on a whole pixel covers 36 pixels; the -99 points of
  // series 2 and 3 are not drawn.
  EXPECT_EQ(counts[RgbOf(kSeriesColour[0])], 3 * 36);
  EXPECT_EQ(counts[RgbOf(kSeriesColour[1])], 2 * 36);
  EXPECT_EQ(counts[RgbOf(kSeriesColour[2])], 2 * 36);

  // The picked point's pixel carries its series' symbol colour.
  XrtPickResult picked{};
  EXPECT_EQ(XrtPick(handle, 1, 306, 95, &picked, 3), XRT_REGION_PLOT);
  EXPECT_EQ(picked.set, 1);
  EXPECT_EQ(picked.point, 2);
  EXPECT_EQ(picked.pix_x, 304);
  EXPECT_EQ(picked.pix_y, 92);
  EXPECT_EQ(png.At(picked.pix_x, picked.pix_y), RgbOf(kSeriesColour[1]));
  EXPECT_EQ(png.At(picked.pix_x + 10, picked.pix_y), 0xFFFFFFu);
}

// The little-endian number of width bytes at offset of a metafile's bytes.
uint32_t EmfNumberAt(const std::string& bytes, size_t offset, int width = 4) {
  uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
  return value;
}

// An enhanced metafile is its records, each a type and a size; the picture
// is one stretched bitmap holding the chart as the PNG shows it.
TEST_F(ThreeSeriesScatter, EmfHoldsThePictureAsOneBitmapOfItsSize) {
  FixRanges();
  const std::string path = dir.File("scatter.emf");
  ASSERT_EQ(XrtDrawToFile(handle, path.c_str(), XRT_FORMAT_EMF), 1);
  const std::string emf = filetest::ReadAll(path);
  ASSERT_GE(emf.size(), 108u);

  std::vector<uint32_t> types;
  std::vector<size_t> starts;
  for (size_t at = 0; at + 8 <= emf.size();) {
    const uint32_t size = EmfNumberAt(emf, at + 4);
    ASSERT_TRUE(size >= 8 && size % 4 == 0 && at + size <= emf.size()) << "record at " << at;
    types.push_back(EmfNumberAt(emf, at));
    starts.push_back(at);
    at += size;
  }
  ASSERT_EQ(types, (std::vector<uint32_t>{1, 81, 14})) << "header, stretched bitmap, end";

  // The header: its bounds in pixels, its frame in hundredths of a
  // millimetre at 96 pixels per inch (484 px = 12806 and 260 px = 6879,
  // both inclusive), the signature, the file's size and record count.
  const struct {
    size_t offset;
    uint32_t value;
    const char* what;
  } header[] = {
      {8, 0, "bounds left"},      {12, 0, "bounds top"},          {16, 483, "bounds right"},
      {20, 259, "bounds bottom"}, {24, 0, "frame left"},          {28, 0, "frame top"},
      {32, 12805, "frame right"}, {36, 6878, "frame bottom"},     {40, 0x464D4520u, "signature"},
      {44, 0x10000u, "version"},  {48, static_cast<uint32_t>(emf.size()), "bytes"}, {52, 3, "records"},
  };
  for (const auto& field : header) EXPECT_EQ(EmfNumberAt(emf, field.offset), field.value) << field.what;
  // Device pixels and millimetres of the reference device: 96 per inch.
  EXPECT_EQ(EmfNumberAt(emf, 72) * 254, EmfNumberAt(emf, 80) * 960) << "device width against its millimetres";

  const size_t record = starts[1];
  EXPECT_EQ(EmfNumberAt(emf, record + 40), 484u) << "source width";
  EXPECT_EQ(EmfNumberAt(emf, record + 44), 260u) << "source height";
  EXPECT_EQ(EmfNumberAt(emf, record + 64), 0u) << "RGB colours";
  EXPECT_EQ(EmfNumberAt(emf, record + 68), 0x00CC0020u) << "a plain copy";
  EXPECT_EQ(EmfNumberAt(emf, record + 72), 484u) << "destination width";
  EXPECT_EQ(EmfNumberAt(emf, record + 76), 260u) << "destination height";
  const size_t info = record + EmfNumberAt(emf, record + 48);
  const size_t bits = record + EmfNumberAt(emf, record + 56);
  ASSERT_EQ(EmfNumberAt(emf, info), 40u);
  ASSERT_EQ(EmfNumberAt(emf, info + 4), 484u);
  ASSERT_EQ(EmfNumberAt(emf, info + 8), 260u) << "bottom-up rows";
  ASSERT_EQ(EmfNumberAt(emf, info + 14, 2), 24u);
  const size_t stride = 484 * 3;
  ASSERT_EQ(EmfNumberAt(emf, record + 60), stride * 260);
  ASSERT_LE(bits + stride * 260, starts[2]);
  const auto pixel = [&](int x, int y) {
    const size_t at = bits + static_cast<size_t>(259 - y) * stride + static_cast<size_t>(x) * 3;
    return EmfNumberAt(emf, at, 3);
  };

  std::map<uint32_t, int> counts;
  for (int y = 0; y < 260; ++y)
    for (int x = 0; x < 484; ++x) ++counts[pixel(x, y)];
  EXPECT_EQ(counts[RgbOf(kSeriesColour[0])], 3 * 36);
  EXPECT_EQ(counts[RgbOf(kSeriesColour[1])], 2 * 36);
  EXPECT_EQ(counts[RgbOf(kSeriesColour[2])], 2 * 36);
  // The second series' third point, as the PNG test picks it.
  EXPECT_EQ(pixel(304, 92), RgbOf(kSeriesColour[1]));
  EXPECT_EQ(pixel(314, 92), 0xFFFFFFu);

  // Another program reads the metafile back to the same picture.
  if (!OzHaveTool("emf2svg-conv") || !OzHaveTool("rsvg-convert")) GTEST_SKIP() << "emf2svg or rsvg-convert missing";
  const std::string svg = dir.File("scatter-from-emf.svg");
  const std::string png = dir.File("scatter-from-emf.png");
  ASSERT_EQ(std::system(("emf2svg-conv -i '" + path + "' -o '" + svg + "'").c_str()), 0);
  ASSERT_EQ(std::system(("rsvg-convert -o '" + png + "' '" + svg + "'").c_str()), 0);
  charttest::PngPixels back = ReadPng(png);
  ASSERT_GT(back.width, 0);
  // The reader may scale the picture: the point is found at the same share
  // of its width and height.
  const int x = 304 * back.width / 484, y = 92 * back.height / 260;
  EXPECT_EQ(back.At(x, y), RgbOf(kSeriesColour[1])) << back.width << " x " << back.height;
  EXPECT_EQ(back.At(314 * back.width / 484, y), 0xFFFFFFu);
}

// Forty thousand bars over a plot of 400 pixels, a hundred to a pixel
// column: each column shows its highest bar, so that the three tall ones
// among the low ones stand out, and nothing stands above the others.
TEST(ChartBars, ManyBarsToAColumnShowTheColumnsHighest) {
  ChartTempDir dir;
  const int handle = XrtCreateWindow("", 0, 0, 484, 260, nullptr, nullptr);
  ASSERT_NE(handle, 0);
  constexpr int kBars = 40000;
  std::vector<float> xs(kBars), ys(kBars, 10.0f);
  for (int i = 0; i < kBars; ++i) xs[static_cast<size_t>(i)] = 10.0f * (static_cast<float>(i) + 0.5f) / kBars;
  const int tall[] = {kBars / 4, kBars / 2, 3 * kBars / 4};
  for (int i : tall) ys[static_cast<size_t>(i)] = 90.0f;
  XrtDataHandle data = XrtDataCreate(2, 1, kBars);
  XrtDataSetXData(data, 0, xs.data(), kBars, 0);
  XrtDataSetYData(data, 0, ys.data(), kBars, 0);
  ASSERT_EQ(XrtSetValues(handle, 768, data, 20736, 2, 0), 1);
  XrtDataDestroy(data);
  XrtSetValues(handle, 1814, 0.0, 1811, 10.0, 1815, 0.0, 1812, 100.0, 0);
  const std::string path = dir.File("bars.png");
  ASSERT_EQ(XrtSaveImageAsPng(handle, path.c_str(), 1), 1);
  XrtDestroy(handle);
  charttest::PngPixels png = ReadPng(path);
  ASSERT_EQ(png.width, 484);
  // 40 pixels per x unit from column 64, 2 per y unit up from row 212.
  const auto column = [](float x) { return 64 + static_cast<int>(x * 40.0f); };
  for (int i : tall) {
    const int c = column(xs[static_cast<size_t>(i)]);
    SCOPED_TRACE(c);
    EXPECT_NE(png.At(c, 212 - 2 * 80), 0xFFFFFFu) << "a tall bar among a hundred low ones";
    EXPECT_EQ(png.At(c + 10, 212 - 2 * 80), 0xFFFFFFu) << "its neighbours are low";
  }
  for (float x : {0.3f, 3.3f, 6.6f, 9.7f}) EXPECT_NE(png.At(column(x), 212 - 2 * 5), 0xFFFFFFu) << x;
  for (float x : {0.3f, 3.3f, 6.6f, 9.7f}) EXPECT_EQ(png.At(column(x), 212 - 2 * 20), 0xFFFFFFu) << x;
}

TEST_F(ThreeSeriesScatter, MarkersCrossThePlot) {
  FixRanges();
  XrtSetValues(handle, 263, 1, 1807, 5.0, 264, 1, 1808, 50.0, 0);
  const std::string path = dir.File("markers.png");
  ASSERT_EQ(XrtSaveImageAsPng(handle, path.c_str(), 1), 1);
  charttest::PngPixels png = ReadPng(path);
  EXPECT_EQ(png.At(264, 30), 0u) << "x marker at 5";
  EXPECT_EQ(png.At(400, 112), 0u) << "y marker at 50";
  EXPECT_EQ(png.At(400, 30), 0xFFFFFFu);
}

TEST_F(ThreeSeriesScatter, HolesDoNotWidenTheAutomaticRanges) {
  float xMin = 0, yMin = 0, yMax = 0;
  XrtGetValues(handle, 1814, &xMin, 1815, &yMin, 1812, &yMax, 0);
  EXPECT_GE(xMin, 0.0f);
  EXPECT_GE(yMin, 0.0f);
  EXPECT_GE(yMax, 90.0f);
  XrtPickResult picked{};
  XrtPick(handle, 1, 0, 1000, &picked, 2);
  EXPECT_FALSE(picked.set == 1 && picked.point == 1) << "a hole is never picked";
}

TEST_F(ThreeSeriesScatter, PdfOpensInPdfinfo) {
  const std::string path = dir.File("scatter.pdf");
  ASSERT_EQ(XrtDrawToFile(handle, path.c_str(), XRT_FORMAT_PDF), 1);
  if (std::system("command -v pdfinfo >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdfinfo (poppler-utils) missing";
  FILE* pipe = popen(("pdfinfo '" + path + "' 2>&1").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  EXPECT_EQ(pclose(pipe), 0) << output;
  EXPECT_EQ(PdfinfoField(output, "Pages"), "1") << output;
  EXPECT_EQ(PdfinfoField(output, "Page size"), "484 x 260 pts") << output;
}

TEST_F(ThreeSeriesScatter, PictureFormats) {
  struct Case {
    int format;
    const char* name;
    std::string magic;
  };
  const Case cases[] = {
      {XRT_FORMAT_BMP, "c.bmp", "BM"},
      {XRT_FORMAT_EMF, "c.emf", std::string("\x01\0\0\0", 4)},
      {XRT_FORMAT_SVG, "c.svg", "<?xml"},
      {XRT_FORMAT_PNG, "c.png", "\x89PNG"},
      {XRT_FORMAT_JPEG, "c.jpg", "\xFF\xD8\xFF"},
  };
  for (const Case& c : cases) {
    const std::string path = dir.File(c.name);
    ASSERT_EQ(XrtDrawToFile(handle, path.c_str(), c.format), 1) << c.name;
    EXPECT_EQ(filetest::ReadAll(path).substr(0, c.magic.size()), c.magic) << c.name;
  }
  const std::string bmp = filetest::ReadAll(dir.File("c.bmp"));
  EXPECT_EQ(bmp.size(), 54u + 484u * 3u * 260u) << "24-bit rows of 1452 bytes, already a multiple of 4";
  const std::string jpeg = dir.File("j.jpg");
  EXPECT_EQ(XrtSaveImageAsJpeg(handle, jpeg.c_str(), 75, 0, 1, 1), 1);
  EXPECT_EQ(XrtDrawToFile(handle, dir.File("c.xyz").c_str(), 2), 0) << "an unknown format";
  EXPECT_EQ(XrtSaveImageAsPng(handle, dir.File("missing/c.png").c_str(), 1), 0) << "a folder that does not exist";
}

// A parent that keeps the repaint notifications it receives.
class NotifiedParent : public CWnd {
public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == XRT_NOTIFY_REPAINTED || message == XRT3D_NOTIFY_REPAINTED) {
      notices.push_back({message, reinterpret_cast<HWND>(wParam), *reinterpret_cast<const XrtRepaintNotice*>(lParam)});
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  struct Notice {
    UINT message;
    HWND chart;
    XrtRepaintNotice record;
  };
  std::vector<Notice> notices;
};

TEST(ChartWindow, PaintsAsAChildAndNotifiesItsParent) {
  ui::test::Driver driver;
  NotifiedParent parent;
  ASSERT_TRUE(parent.Create(nullptr, "Plot", WS_VISIBLE, CRect(0, 0, 500, 340), nullptr, 0));
  const int chart = XrtCreateWindow("", 10, 20, 410, 320, parent.GetSafeHwnd(), nullptr);
  ASSERT_NE(chart, 0);
  const int chart3d = Xrt3dCreateWindow("", 420, 20, 490, 90, parent.GetSafeHwnd(), nullptr);
  ASSERT_NE(chart3d, 0);
  HWND window = XrtGetWindow(chart);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(CWnd::FromHandle(window)->GetParent(), &parent);
  XrtSetValues(chart, 522, 0x00C0FFFF, 0);
  Xrt3dSetValues(chart3d, 512, 0x00FFC0C0, 0);

  ChartTempDir dir;
  const std::string path = dir.File("window.png");
  ASSERT_TRUE(driver.RenderPng(parent, path));
  charttest::PngPixels png = ReadPng(path);
  ASSERT_EQ(png.width, 500);
  EXPECT_EQ(png.At(10 + 200, 20 + 100), RgbOf(0x00C0FFFF)) << "the plot area, inside the chart window";
  EXPECT_EQ(png.At(450, 50), RgbOf(0x00FFC0C0)) << "the 3D chart's background";

  EXPECT_TRUE(parent.notices.empty()) << "notifications are posted, not sent";
  driver.Idle();
  ASSERT_EQ(parent.notices.size(), 2u);
  EXPECT_EQ(parent.notices[0].message, static_cast<UINT>(XRT_NOTIFY_REPAINTED));
  EXPECT_EQ(parent.notices[0].chart, window);
  EXPECT_EQ(parent.notices[0].record.handle, chart);
  EXPECT_EQ(parent.notices[0].record.rect.right, 400);
  EXPECT_EQ(parent.notices[0].record.rect.bottom, 300);
  EXPECT_EQ(parent.notices[1].message, static_cast<UINT>(XRT3D_NOTIFY_REPAINTED));
  EXPECT_EQ(parent.notices[1].chart, Xrt3dGetWindow(chart3d));

  // Drawing into a memory device context at a size of the caller's.
  CDC memory;
  ASSERT_TRUE(memory.CreateCompatibleDC(nullptr));
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&memory, 200, 100));
  CBitmap* old = memory.SelectObject(&bitmap);
  EXPECT_EQ(XrtDrawToDC(chart, memory.GetSafeHdc(), 1, 4, 0, 0, 200, 100), 1);
  EXPECT_EQ(memory.GetPixel(120, 30), static_cast<COLORREF>(0x00C0FFFF)) << "plot area of a 200 x 100 drawing";
  memory.SelectObject(old);
  RECT kept{};
  CWnd::FromHandle(window)->GetClientRect(&kept);
  EXPECT_EQ(kept.right, 400) << "the window keeps its size";

  // The clipboard receives a PNG.
  ASSERT_EQ(XrtDrawToClipboard(chart, 1), 1);
  std::string picture;
  ASSERT_TRUE(ui::Context::Get().GetClipboard().GetData("image/png", picture));
  EXPECT_EQ(picture.substr(0, 4), "\x89PNG");

  // Destroying the charts takes their windows away.
  XrtDestroy(chart);
  Xrt3dDestroy(chart3d);
  EXPECT_EQ(CWnd::FromHandle(window), nullptr);
  EXPECT_EQ(XrtCreateWindow("", 0, 0, 10, 10, reinterpret_cast<HWND>(0x1234), nullptr), 0) << "an unknown parent";
}

TEST(ChartWindow, ParentDestroyedBeforeTheChart) {
  ui::test::Driver driver;
  auto parent = std::make_unique<CWnd>();
  ASSERT_TRUE(parent->Create(nullptr, "Plot", WS_VISIBLE, CRect(0, 0, 200, 200), nullptr, 0));
  const int chart = XrtCreateWindow("", 0, 0, 200, 200, parent->GetSafeHwnd(), nullptr);
  const int chart3d = Xrt3dCreateWindow("", 0, 0, 200, 200, parent->GetSafeHwnd(), nullptr);
  ASSERT_NE(chart, 0);
  parent->DestroyWindow();
  parent.reset();
  // The charts still answer and go without touching the windows that went.
  XrtSetValues(chart, 512, 0x00FFFFFF, 0);
  XrtForceRedraw(chart);
  XrtDestroy(chart);
  Xrt3dDestroy(chart3d);
  EXPECT_EQ(XrtSetValues(chart, 512, 0, 0), 0);
}

}  // namespace

namespace {

// A plot of lines without symbols (a control chart's batches, average and
// limits): each legend entry shows its series' line in the series' colour
// beside the name, so that the lines can be told apart; a series with a
// symbol keeps it, drawn over its line.
TEST(ChartLegend, AnEntryShowsItsSeriesLine) {
  const int handle = XrtCreateWindow("", 0, 0, 400, 300, nullptr, nullptr);
  ASSERT_NE(handle, 0);
  XrtDataHandle data = XrtDataCreate(1, 3, 3);
  const float xs[] = {1, 5, 9}, ys[3][3] = {{10, 50, 90}, {20, 30, 40}, {60, 70, 80}};
  XrtDataSetXData(data, 0, xs, 3, 0);
  for (int s = 0; s < 3; ++s) XrtDataSetYData(data, s, ys[s], 3, 0);
  ASSERT_EQ(XrtSetValues(handle, 768, data, 1814, 0.0, 1811, 10.0, 1815, 0.0, 1812, 100.0, 257, 0, 0), 1);
  XrtDataDestroy(data);
  const COLORREF colours[3] = {0x000000C8, 0x0000A000, 0x00C80000};
  // Two line-only series (symbol 1: none) and one with a line and boxes.
  const int points[3] = {1, 1, 3};
  const char* names[3] = {"Batch B1", "Average", "Marked"};
  for (int s = 0; s < 3; ++s) {
    XrtDataStyle style{2, 2, colours[s], 2, points[s], colours[s], 6, 0, 0};
    ASSERT_EQ(XrtSetNthDataStyle(handle, s, &style), 1);
    XrtInsertSetLabel(handle, s, names[s]);
  }
  ASSERT_EQ(XrtSetValues(handle, 257, 1, 0), 1);
  int x = 0, y = 0, width = 0, height = 0;
  XrtGetValues(handle, 2822, &x, 2823, &y, 1542, &width, 1543, &height, 0);
  ASSERT_GT(width, 0);
  ChartTempDir dir;
  const std::string path = dir.File("legend.png");
  ASSERT_EQ(XrtSaveImageAsPng(handle, path.c_str(), 1), 1);
  const charttest::PngPixels png = ReadPng(path);
  ASSERT_EQ(png.width, 400);
  // Entry i is the 18-pixel line below y + 4 + 18 i; its picture lies left
  // of the name, which starts 20 pixels in.
  for (int s = 0; s < 3; ++s) {
    SCOPED_TRACE(names[s]);
    int coloured = 0;
    for (int py = y + 4 + 18 * s; py < y + 4 + 18 * (s + 1); ++py)
      for (int px = x + 1; px < x + 19; ++px)
        if (png.rgb[static_cast<size_t>(py) * static_cast<size_t>(png.width) + static_cast<size_t>(px)] ==
            RgbOf(colours[s]))
          ++coloured;
    EXPECT_GE(coloured, 12) << "pixels of the series' colour beside its name";
  }
  XrtDestroy(handle);
}

}  // namespace
