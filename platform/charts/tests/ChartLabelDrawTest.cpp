// Point labels as the 2D chart draws them among others: every label of a
// chart with many is drawn with its own text, font and place exactly as the
// same label drawn alone, also after a label's text or font changes between
// two paints. The chart is compared with itself, so the test holds with
// whichever fonts the machine has.
#include <cairo-pdf.h>
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/charts/ch2d/Chart2DControl.h"
#include "platform/charts/ch2d/Xrt2d.h"
#include "platform/charts/tests/ChartTestSupport.h"
#include "platform/testing/ToolOutput.h"
#include "platform/window/GdiObjects.h"

namespace {

constexpr int kWidth = 480, kHeight = 360;

struct LabelPicture {
  int width = kWidth;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + static_cast<size_t>(x)]; }
  bool operator==(const LabelPicture& other) const { return width == other.width && pixels == other.pixels; }
};

using Rect = charttest::LabelRect;
using charttest::ReportedRect;

LOGFONT Font(int height, int weight, bool italic) {
  LOGFONT font{};
  font.lfHeight = height;
  font.lfWeight = weight;
  font.lfItalic = italic ? 1 : 0;
  std::strcpy(font.lfFaceName, "Arial");
  return font;
}

class LabelsAmongMany : public ::testing::Test {
protected:
  void SetUp() override { handle = MakeChart(); }
  void TearDown() override {
    for (int label : labels) XrtTextAreaDestroy(label);
    XrtDestroy(handle);
  }

  // Six points far apart on axes 0..10 and 0..100.
  static int MakeChart() {
    const int chart = XrtCreateWindow("", 0, 0, kWidth, kHeight, nullptr, nullptr);
    EXPECT_NE(chart, 0);
    XrtDataHandle data = XrtDataCreate(1, 1, 6);
    const float xs[] = {1, 5, 9, 1, 5, 9}, ys[] = {15, 15, 15, 80, 80, 80};
    XrtDataSetXData(data, 0, xs, 6, 0);
    XrtDataSetYData(data, 0, ys, 6, 0);
    EXPECT_EQ(XrtSetValues(chart, 768, data, 1814, 0.0, 1811, 10.0, 1815, 0.0, 1812, 100.0, 257, 0, 0), 1);
    XrtDataDestroy(data);
    return chart;
  }

  // A label at point `point` of the first set, east of it.
  int AddPointLabel(int point, std::vector<const char*> lines, const LOGFONT* font, int colour) {
    return AddPointLabel(handle, point, std::move(lines), font, colour);
  }
  int AddPointLabel(int chart, int point, std::vector<const char*> lines, const LOGFONT* font, int colour) {
    const int label = XrtTextAreaCreate(chart);
    EXPECT_NE(label, 0);
    lines.push_back(nullptr);
    EXPECT_EQ(XrtTextAreaSetValues(label, 3334, lines.data(), 16897, 1, 2317, 4, 21248, 2, 17922, 1, 2315, 0, 2316,
                                   point, 525, colour, 0),
              1);
    if (font) {
      EXPECT_EQ(XrtTextAreaSetValues(label, 2052, font, 0), 1);
    }
    labels.push_back(label);
    return label;
  }

  // The chart drawn on a picture `scale` times its size (as a picture saved
  // larger than the window).
  LabelPicture Draw(int scale = 1) { return Draw(handle, scale); }
  static LabelPicture Draw(int chartHandle, int scale) {
    ovch::Chart2DControl* chart = ovch::FindChart2D(chartHandle);
    EXPECT_NE(chart, nullptr);
    LabelPicture out;
    if (!chart) return out;
    out.width = kWidth * scale;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth * scale, kHeight * scale);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    chart->Draw(cr, kWidth, kHeight);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < kHeight * scale; ++y)
      for (int x = 0; x < kWidth * scale; ++x)
        out.pixels.push_back(reinterpret_cast<const uint32_t*>(data + y * stride)[x] & 0xFFFFFFu);
    cairo_surface_destroy(surface);
    return out;
  }

  void ShowOnly(int shown) {
    for (int label : labels) ASSERT_EQ(XrtTextAreaSetValues(label, 283, label == shown || shown == 0 ? 1 : 0, 0), 1);
  }

  // Every pixel of the label's box and a margin around it is the same in the
  // picture with all labels as in the one with the label alone, and the box
  // holds pixels of its text (it differs from the picture without labels).
  void ExpectDrawnAsAlone(const LabelPicture& all, int label, const std::string& what) {
    const Rect r = ReportedRect(label);
    ASSERT_GT(r.width, 0) << what;
    ShowOnly(label);
    const LabelPicture alone = Draw();
    ShowOnly(-1);
    const LabelPicture none = Draw();
    ShowOnly(0);
    int differing = 0, inked = 0;
    for (int y = std::max(0, r.y - 2); y < std::min(kHeight, r.y + r.height + 2); ++y)
      for (int x = std::max(0, r.x - 2); x < std::min(kWidth, r.x + r.width + 2); ++x) {
        differing += all.At(x, y) != alone.At(x, y);
        inked += alone.At(x, y) != none.At(x, y);
      }
    EXPECT_EQ(differing, 0) << what;
    EXPECT_GT(inked, 0) << what;
  }

  int handle = 0;
  std::vector<int> labels;
};

TEST_F(LabelsAmongMany, EachLabelIsDrawnAsTheSameLabelAlone) {
  const LOGFONT bold = Font(-16, 700, false), italic = Font(-10, 400, true);
  struct Case {
    const char* what;
    int point;
    std::vector<const char*> lines;
    const LOGFONT* font;
    int colour;
  };
  // The same text in three fonts and two colours, and texts that differ
  // in one character, so that a text or a font taken from another label
  // shows.
  const Case cases[] = {
      {"default font", 0, {"O12"}, nullptr, 0x000000},
      {"same text, bold and larger", 1, {"O12"}, &bold, 0x000000},
      {"same text, small italic, red", 2, {"O12"}, &italic, 0x0000C0},
      {"one character apart", 3, {"O13"}, nullptr, 0x000000},
      {"two lines", 4, {"O1", "second"}, &bold, 0x008000},
      {"same text as the first again", 5, {"O12"}, nullptr, 0x000000},
  };
  std::vector<int> made;
  for (const Case& c : cases) made.push_back(AddPointLabel(c.point, c.lines, c.font, c.colour));
  const LabelPicture all = Draw();
  EXPECT_TRUE(Draw() == all) << "a repaint with nothing changed";
  for (size_t k = 0; k < made.size(); ++k) ExpectDrawnAsAlone(all, made[k], cases[k].what);

  // A picture twice the size after a paint on the window's scale: its labels
  // are laid out for that scale, as when it is drawn first.
  const LabelPicture large = Draw(2);
  ShowOnly(0);  // every label written to, so nothing of the earlier paints is kept
  EXPECT_TRUE(Draw(2) == large) << "a larger picture after a paint at the window's size";
  EXPECT_TRUE(Draw() == all) << "and the window's size after the larger one";

  // A text and a font changed after a paint are drawn as changed: nothing
  // of the earlier paint is kept for them.
  const char* longer[] = {"O12345", nullptr};
  ASSERT_EQ(XrtTextAreaSetValues(made[0], 3334, longer, 0), 1);
  ASSERT_EQ(XrtTextAreaSetValues(made[1], 2052, &italic, 0), 1);
  const LabelPicture changed = Draw();
  ExpectDrawnAsAlone(changed, made[0], "text changed after a paint");
  ExpectDrawnAsAlone(changed, made[1], "font changed after a paint");
  EXPECT_GT(ReportedRect(made[0]).width, ReportedRect(made[5]).width);
  // The box asked for behind another value in one call is the box as laid
  // out now, not one left from before the change.
  {
    const char* shorter[] = {"O", nullptr};
    ASSERT_EQ(XrtTextAreaSetValues(made[5], 3334, shorter, 0), 1);
    int point = -1, width = -1;
    ASSERT_EQ(XrtTextAreaGetValues(made[5], 2316, &point, 1551, &width, 0), 1);
    EXPECT_EQ(point, 5);
    EXPECT_EQ(width, ReportedRect(made[5]).width);
    EXPECT_LT(width, ReportedRect(made[3]).width) << "\"O\" is narrower than \"O13\"";
    const char* again[] = {"O12", nullptr};
    ASSERT_EQ(XrtTextAreaSetValues(made[5], 3334, again, 0), 1);
  }
  // The same chart made afresh with the labels as they are now, drawn once.
  const int fresh = MakeChart();
  for (size_t k = 0; k < made.size(); ++k) {
    Case c = cases[k];
    if (k == 0) c.lines = {longer[0]};
    if (k == 1) c.font = &italic;
    labels.push_back(AddPointLabel(fresh, c.point, c.lines, c.font, c.colour));
  }
  EXPECT_TRUE(Draw(fresh, 1) == changed) << "the labels changed after a paint, drawn as made so";
  for (size_t k = made.size(); k < labels.size(); ++k) XrtTextAreaDestroy(labels[k]);
  labels.resize(made.size());
  XrtDestroy(fresh);
}

// A PDF keeps each label's text as text, also after the labels were drawn
// on the screen (where their glyphs are kept) and on a PDF before.
TEST_F(LabelsAmongMany, APdfOfTheChartHoldsEveryLabelsText) {
  if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdftotext (poppler-utils) missing";
  AddPointLabel(0, {"Alpha7"}, nullptr, 0);
  AddPointLabel(4, {"Beta8", "Gamma9"}, nullptr, 0x008000);
  Draw();
  charttest::ChartTempDir dir;
  for (const char* name : {"first.pdf", "second.pdf"}) {
    const std::string path = dir.File(name);
    cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    ovch::FindChart2D(handle)->Draw(cr, kWidth, kHeight);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    const std::string text = OzToolOutput("pdftotext '" + path + "' -");
    for (const char* word : {"Alpha7", "Beta8", "Gamma9"}) EXPECT_NE(text.find(word), std::string::npos) << name << ": " << text;
  }
}

}  // namespace
