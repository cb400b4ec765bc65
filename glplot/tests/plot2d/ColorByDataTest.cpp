/*
 * Tests colouring by a numeric value, from the stored numbers to the pixels of the legend. The
 * colour data holds one value per row, the mapper derives a scale from it and turns each row into
 * a colour and a cached styles holder, and the legend shows that scale as shaded squares plus an
 * entry for missing values. Most tests need only the numbers; those that measure text or draw
 * first make an off-screen GL context and skip themselves if there is none. Throughout, -99 is a
 * missing value, 0xBEBEBE its colour, and the default scale runs from blue through green to red.
 */
#include "glplot/base/OvRGB.h"
#include "glplot/camera/Camera.h"
#include "glplot/context/OpenGLContext.h"
#include "glplot/fonts/FTHandler.h"
#include "glplot/fonts/OvFont.h"
#include "glplot/plots/Plot3D.h"
#include "glplot/plots/Plot3DData.h"
#include "glplot/settings/ConfigObj.h"
#include "glplot/styles/ColorByDataStyleMapper.h"
#include "glplot/styles/ColorLegendItems.h"
#include "glplot/styles/InfoLabelFormatter.h"
#include "glplot/styles/OvLegend.h"
#include "glplot/styles/Plot3DStyles.h"
#include "glplot/styles/SymbolStyle.h"
#include "glplot/base/Vector3D.h"

#include "glplot/tests/ViewTestSupport.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using namespace OvPlot;

namespace {

// The title given here comes back as the legend's title and in the info label's text.
boost::shared_ptr<VectorColorData> Values(std::vector<float> v) {
  return boost::shared_ptr<VectorColorData>(new VectorColorData("Temperature", v));
}

boost::shared_ptr<Plot3DStyles> ThreeStyles() {
  auto styles = boost::shared_ptr<Plot3DStyles>(new Plot3DStyles);
  for (int i = 0; i < 3; ++i) styles->AddStyle("s" + std::to_string(i), "s" + std::to_string(i));
  return styles;
}

// Every channel within the tolerance.
bool Near(std::uint32_t a, std::uint32_t b, int tolerance) {
  // Compares the three colour bytes and ignores the top one. The casts to int keep a negative
  // difference from wrapping round.
  for (int shift : {0, 8, 16})
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
  return true;
}

// The rounded height of the scale's first text in the context's font, as the
// scale lays itself out.
float FirstTextHeight(GLContext& context, const ColoredLegendItem& item) {
  float w = 0, h = 0;
  // GetTextSize cannot be called on a const font, and the context hands out only a const
  // reference.
  const_cast<OvFont&>(context.GetFont()).GetTextSize(item.GetTexts().front(), w, h);
  return std::floor(h + 0.5f);
}

}  // namespace

TEST(VectorColorData, RowsRepeatAndMissingValuesCount) {
  auto d = Values({});
  EXPECT_EQ(d->GetColorValue(3), -99.0f);  // no values: missing, no division by zero
  // Writing past the end grows the data to 6 values and leaves rows 0 to 4 missing.
  d->SetData(5, 1.0f);
  EXPECT_EQ(d->SizeColorData(), 6u);
  EXPECT_TRUE(d->HasMissing());
  // Rows beyond the data start over: 11 % 6 = 5, the one value that was set.
  EXPECT_EQ(d->GetColorValue(11), 1.0f);
  float lo, hi;
  // Missing values do not take part, or the minimum would be -99.
  d->GetMinMaxValue(lo, hi);
  EXPECT_EQ(lo, 1.0f);
  EXPECT_EQ(hi, 1.0f);
}

TEST(ColorByDataStyleMapper, ColoursOnTheScale) {
  ColorByDataStyleMapper mapper;
  mapper.SetColorData(Values({0, 10, 5, -99, 20, -3}));
  // The engine keeps a nice range that holds the values.
  ASSERT_LE(mapper.GetScaleMin(), -3.0f);
  ASSERT_GE(mapper.GetScaleMax(), 20.0f);
  ColorByDataStyleMapper exact;
  exact.SetColorData(Values({0, 10, 5, -99}));
  // The expected colours below hold only if the rounded range is exactly 0 to 10, so this is
  // asserted first.
  ASSERT_EQ(exact.GetScaleMin(), 0.0f);
  ASSERT_EQ(exact.GetScaleMax(), 10.0f);
  // Values from tests/reference/colour_by_data.py.
  EXPECT_EQ(exact.GetObjectColor(2), 0x00FF00u);
  EXPECT_EQ(exact.GetObjectColor(3), 0xBEBEBEu);
  EXPECT_EQ(exact.GetObjectColor(0), 0x0000FFu);
  EXPECT_EQ(exact.GetObjectColor(1), 0xFF0000u);
  // Beyond the scale: the end colours.
  exact.SetColorData(Values({0, 10}));
  auto wide = Values({0, 10});
  ColorByDataStyleMapper m2;
  m2.SetColorData(wide);
  // The mapper shares this data, but its scale was fixed at 0 to 10 when the data was set. Values
  // changed afterwards can therefore lie outside it, and they take the colour of the nearer end.
  wide->SetData(0, 50);
  wide->SetData(1, -50);
  EXPECT_EQ(m2.GetObjectColor(0), 0xFF0000u);
  EXPECT_EQ(m2.GetObjectColor(1), 0x0000FFu);
}

TEST(ColorByDataStyleMapper, RowsAreSeriesOfTheDataLength) {
  ColorByDataStyleMapper mapper;
  std::vector<float> v(10);
  for (int i = 0; i < 10; ++i) v[i] = float(i);
  mapper.SetColorData(Values(v));
  auto styles = ThreeStyles();
  mapper.SetStyles(styles);
  // With ten values, 30 rows make three series laid end to end: row / 10 picks the style and row %
  // 10 the value, so row 25 has the value of row 5 but the third style.
  for (unsigned row = 0; row < 30; ++row) {
    EXPECT_EQ(mapper.GetStyleIndex(row), row / 10) << row;
    EXPECT_EQ(mapper.GetDefaultStyle(row), styles->GetStyleIndex(row / 10)) << row;
  }
  EXPECT_EQ(mapper.GetObjectColor(25), mapper.GetObjectColor(5));
  // More series than styles wrap instead of reading past the styles.
  EXPECT_EQ(mapper.GetDefaultStyle(35), styles->GetStyleIndex(0));
}

TEST(ColorByDataStyleMapper, RowsOfOneBinShareAHolder) {
  ColorByDataStyleMapper mapper;
  auto d = Values({0, 10, 5.0f, 5.04f, 5.06f});
  mapper.SetColorData(d);
  // With a span of 10 a value's place on the scale is a tenth of it, so 5.04 lies at 0.504.
  ASSERT_EQ(mapper.GetScaleMax() - mapper.GetScaleMin(), 10.0f);
  // The bin is centred on the first row seen in it: row 2 comes first.
  const auto* first = &mapper.GetStylesHolder(2);
  // A shared holder means a shared address. A distance of 0.004 still falls in the bin and 0.006
  // does not, so which rows share a holder depends on which is asked for first.
  EXPECT_EQ(&mapper.GetStylesHolder(3), first);  // 0.500 and 0.504
  EXPECT_NE(&mapper.GetStylesHolder(4), first);  // 0.500 and 0.506
}

// The value mapper follows no style's change signal: a row of a hidden
// style stays uncached, so that showing the style again shows the row at
// the next draw without waiting for the plot to clear the caches.
TEST(ColorByDataStyleMapper, RowsOfAHiddenStyleAreLookedAtAgain) {
  // Declared before the mapper so that it is destroyed after it: the cached lists need the context
  // to be current as long as they live.
  CurrentBitmapGL gl(32, 32);
  if (!gl.Ok()) GTEST_SKIP() << "no off-screen GL: " << OvGL::LastError();
  ColorByDataStyleMapper mapper;
  mapper.SetColorData(Values({0, 10}));
  auto styles = ThreeStyles();
  mapper.SetStyles(styles);
  styles->GetStyleIndex(0)->SetVisible(false);
  // Two values make a series, so row 1 is in series 0 and uses the style just hidden.
  const auto& hidden = static_cast<const GLCachedObject&>(mapper.GetGLObject(1));
  EXPECT_FALSE(hidden.IsVisible());
  EXPECT_FALSE(hidden.IsCached());
  styles->GetStyleIndex(0)->SetVisible(true);
  const auto& shown = static_cast<const GLCachedObject&>(mapper.GetGLObject(1));
  EXPECT_TRUE(shown.IsVisible());
  EXPECT_TRUE(shown.IsCached());
  // A visible row once cached keeps its list until the caches are cleared.
  styles->GetStyleIndex(0)->SetVisible(false);
  // Hiding the style is not noticed here, because the cached object is returned without asking the
  // style again.
  EXPECT_TRUE(mapper.GetGLObject(1).IsVisible());
  mapper.ClearStyles(7);
  EXPECT_FALSE(mapper.GetGLObject(1).IsVisible());
}

// Guarded cases: no data, equal bounds, all missing, a colour range whose
// step does not fit. None may give a colour from a NaN.
TEST(ColorByDataStyleMapper, DegenerateScalesGiveDefinedColours) {
  ColorByDataStyleMapper none;
  EXPECT_EQ(none.GetObjectColor(4), 0xBEBEBEu);
  EXPECT_EQ(none.GetStyleIndex(4), 0u);
  // No result to compare: asking for a holder without any data just has to return.
  none.GetStylesHolder(4);

  // The three cases are no values, only missing values, and equal values; none of them offers a
  // span to divide by.
  for (const std::vector<float>& values : {std::vector<float>{}, std::vector<float>{-99, -99}, std::vector<float>{3, 3}}) {
    ColorByDataStyleMapper m;
    m.SetColorData(Values(values));
    EXPECT_TRUE(std::isfinite(m.GetScaleMin()) && std::isfinite(m.GetScaleMax()));
    const unsigned c = m.GetObjectColor(0);
    EXPECT_TRUE(c == 0xBEBEBEu || c == 0x0000FFu || c == m.GetEndColor() || (c >> 24) == 0) << std::hex << c;
    auto legend = boost::shared_ptr<OvLegend>(new OvLegend);
    m.SetLegend(legend);
    auto scale = boost::dynamic_pointer_cast<ColoredLegendItem>(legend->GetItem(0));
    ASSERT_TRUE(scale);
    // Even a scale without a span keeps two points, since a shaded square needs a colour at each
    // end.
    EXPECT_GE(scale->GetEntries().size(), 2u);
    for (const auto& e : scale->GetEntries()) EXPECT_TRUE(std::isfinite(e.first));
  }
}

TEST(ColorByDataStyleMapper, LegendListsScaleAndMissing) {
  ColorByDataStyleMapper mapper;
  mapper.SetColorData(Values({0, 10, -99}));
  auto legend = boost::shared_ptr<OvLegend>(new OvLegend);
  mapper.SetLegend(legend);
  EXPECT_EQ(legend->GetLegendTitle(), "Temperature");
  // The scale comes first, and the entry for missing values is added only because one value is
  // -99.
  ASSERT_EQ(legend->size(), 2u);
  auto missing = boost::dynamic_pointer_cast<ColorLegendItem>(legend->GetItem(1));
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->GetText(), "Missing");
  EXPECT_EQ(missing->GetItemColor(), 0xBEBEBEu);
  EXPECT_EQ(missing->GetHorisontalAttachPoint(), AttachEnum::TopLeft);

  ColorByDataStyleMapper noBegin;
  // An automatic begin colour cannot be drawn, so the scale in the legend falls back to blue.
  noBegin.SetBeginColor(0xFFFFFFFF);
  noBegin.SetColorData(Values({0, 10}));
  noBegin.SetLegend(legend);
  // The legend still held two items from the first mapper. Setting it again replaces them, and
  // this data has no missing value.
  ASSERT_EQ(legend->size(), 1u);
  EXPECT_EQ(boost::dynamic_pointer_cast<ColoredLegendItem>(legend->GetItem(0))->GetBeginColor(), 0x0000FFu);
}

TEST(ColorByDataStyleMapper, SettingsReachTheMapperOnce) {
  ConfigObj doc;
  ConfigNode node = doc.AddNode("StyleMapper");
  SetAttributeColor(node, "BeginColor", 0x112233);
  node.SetIntAttribute("Divisions", 4);
  ColorByDataStyleMapper mapper;
  mapper.InitFromConfig(node);
  EXPECT_EQ(mapper.GetBeginColor(), 0x112233u);
  mapper.SetBeginColor(0x445566);
  // A second read is ignored, so a colour set by the program survives it. Only Reset makes the
  // mapper take the settings again.
  mapper.InitFromConfig(node);
  EXPECT_EQ(mapper.GetBeginColor(), 0x445566u);
  mapper.Reset();
  mapper.InitFromConfig(node);
  EXPECT_EQ(mapper.GetBeginColor(), 0x112233u);
  ConfigNode out = doc.AddNode("Saved");
  mapper.SaveToConfig(out);
  // The saved settings include values never set, here the default colour for missing data.
  EXPECT_EQ(GetAttributeColor(out, "MissingColor"), 0xBEBEBEu);
}

TEST(ColoredLegendItem, ScalePointsAndTexts) {
  ColoredLegendItem item;
  item.SetColorRange(0, 10, 2);
  std::vector<float> values;
  for (const auto& e : item.GetEntries()) values.push_back(e.first);
  EXPECT_EQ(values, (std::vector<float>{0, 2, 4, 6, 8, 10}));
  EXPECT_EQ(item.GetEntries().front().second, 0x0000FFu);
  EXPECT_EQ(item.GetEntries().back().second, 0xFF0000u);
  // The range ends off the step. The upper end must be a scale point, and 8, less than a step from
  // it, gives way to 9.
  item.SetColorRange(0, 9, 2);
  values.clear();
  for (const auto& e : item.GetEntries()) values.push_back(e.first);
  EXPECT_EQ(values, (std::vector<float>{0, 2, 4, 6, 9}));
  // Steps that do not fit keep the two ends.
  for (float step : {0.0f, -1.0f, 20.0f}) {
    item.SetColorRange(0, 9, step);
    ASSERT_EQ(item.GetEntries().size(), 2u) << step;
    EXPECT_EQ(item.GetEntries()[1].first, 9.0f);
  }
  // Texts carry four significant digits, so the large end value switches to exponent form.
  item.SetColorRange(0.5f, 123456, 12.345f);
  const std::vector<std::string> texts = item.GetTexts();
  EXPECT_EQ(texts.front(), "0.5");
  EXPECT_EQ(texts[1], "12.85");  // 0.5 + 12.345
  EXPECT_EQ(texts.back(), "1.235e+05");
  // 0.1 has no exact binary form, so ten additions starting from -1 leave a tiny remainder that
  // would print as something like 1e-08.
  item.SetColorRange(-1, 1, 0.1f);
  EXPECT_EQ(item.GetTexts()[10], "0");  // the running sum that means zero
}

TEST(ColoredLegendItem, SettingsRoundTrip) {
  ColoredLegendItem item;
  item.SetEndColor(0x00AA00);
  item.SetPrecision(3);
  ConfigObj doc;
  ConfigNode node = doc.AddNode("LegendItem");
  item.SaveToConfig(node);
  EXPECT_EQ(GetAttributeColor(node, "EndColor"), 0x00AA00u);
  ColoredLegendItem read;
  read.InitFromConfig(node);
  EXPECT_EQ(read.GetEndColor(), 0x00AA00u);
  // A colour left at its default must come through the round trip unchanged.
  EXPECT_EQ(read.GetBeginColor(), 0x0000FFu);
  EXPECT_EQ(read.GetPrecision(), 3);
}

TEST(ColoredLegendItem, SizesFromTheTexts) {
  CurrentBitmapGL gl(64, 64);
  if (!gl.Ok()) GTEST_SKIP() << "no off-screen GL: " << OvGL::LastError();
  OpenGLContext context;
  FontInfo f;
  f.name = FTHandler::GetDefaultFontName();
  f.type = Pixmap;
  f.size = 12;
  context.SetFont(f);
  OvFont& font = const_cast<OvFont&>(context.GetFont());
  ColoredLegendItem item;
  item.SetColorRange(0, 10, 2);
  float tw = 0, th0 = 0, thL = 0, w, h;
  // The column is as wide as the widest text. Each size is rounded to whole pixels, as the item
  // itself does, so the comparisons below can be exact.
  for (const std::string& t : item.GetTexts()) {
    font.GetTextSize(t, w, h);
    tw = std::max(tw, std::floor(w + 0.5f));
  }
  font.GetTextSize("0", w, th0);
  font.GetTextSize("10", w, thL);
  th0 = std::floor(th0 + 0.5f), thL = std::floor(thL + 0.5f);
  item.GetSize(font, OvLegend::Vertical, w, h);
  // The widest text, a gap of 3 and a square of 20.
  EXPECT_EQ(w, tw + 3 + 20);
  // Six points bound five squares of 20. The texts are centred on the points, so half of the first
  // and half of the last stick out at the ends.
  EXPECT_EQ(h, 20 * 5 + th0 / 2 + thL / 2);

  ColorLegendItem square;
  square.SetText("Missing");
  float sw, sh;
  // The qualified call bypasses the override and measures the text alone, without the square.
  square.OvLegendTextItem::GetSize(font, OvLegend::Horisontal, sw, sh);
  square.SetHorisontalAttachPoint(AttachEnum::TopLeft);
  square.GetSize(font, OvLegend::Horisontal, w, h);
  // Attached at the top left, text and square are stacked: the wider one sets the width and the
  // heights add up with the gap.
  EXPECT_EQ(w, std::max(sw, 20.0f));
  EXPECT_EQ(h, sh + 3 + 20);
  square.SetHorisontalAttachPoint(AttachEnum::Left);
  square.GetSize(font, OvLegend::Horisontal, w, h);
  // Attached at the left they stand side by side, so now the widths add up, 20 + 3 = 23 more than
  // the text, and the taller one sets the height.
  EXPECT_EQ(w, sw + 23);
  EXPECT_EQ(h, std::max(sh, 20.0f));
}

TEST(ColorDataInfoLabelFormatter, AddsTheColouringValue) {
  // Two points with the same fixed coordinates, so the two labels can differ only in the colouring
  // value.
  class Points : public Plot3DData {
  public:
    Plot3DData* copy() const override { return new Points; }
    unsigned size() const override { return 2; }
    float GetXVal(unsigned) const override { return 1; }
    float GetYVal(unsigned) const override { return 2; }
    float GetZVal(unsigned) const override { return 3; }
    std::string GetValueTitle(unsigned) override { return ""; }
    bool HasAnyLabels() const override { return false; }
    bool HasLabel(unsigned) const override { return false; }
    std::string GetLabel(unsigned) override { return ""; }
  };
  Camera camera;
  Plot3D plot(&camera);
  plot.SetData(boost::shared_ptr<Plot3DData>(new Points));
  // The second value is missing and must be put into words instead of printed as -99.
  ColorDataInfoLabelFormatter formatter(Values({0.25f, -99}));
  EXPECT_EQ(formatter.Format(plot, 0), "X = 1\nY = 2\nZ = 3\nColored by: Temperature with value: 0.25");
  EXPECT_EQ(formatter.Format(plot, 1), "X = 1\nY = 2\nZ = 3\nColored by: Temperature with missing value");
}

// The guarded scales draw their legends without trouble, and every colour
// drawn is one of the scale's.
TEST(ColoredLegendItem, DegenerateScalesDraw) {
  CurrentBitmapGL gl(200, 200);
  if (!gl.Ok()) GTEST_SKIP() << "no off-screen GL: " << OvGL::LastError();
  // The viewport matches the bitmap, so screen coordinates map one to one to pixels in the checks
  // below.
  glViewport(0, 0, 200, 200);
  OpenGLContext context;
  for (const std::vector<float>& values : {std::vector<float>{}, std::vector<float>{-99}, std::vector<float>{3, 3}}) {
    ColorByDataStyleMapper m;
    m.SetColorData(Values(values));
    auto legend = boost::shared_ptr<OvLegend>(new OvLegend);
    m.SetLegend(legend);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    context.Init2DGL();
    context.StartScreenCoordinatesSystem(-1, -1, false);
    legend->DrawToGLContext(context, Vector3D(10, 10, 0), 1.0f);
    auto scale = boost::dynamic_pointer_cast<ColoredLegendItem>(legend->GetItem(0));
    // Draws the scale a second time, in a rectangle the test knows, so that the pixel to look at
    // can be worked out.
    scale->DrawToGLContext(context, OvLegend::Vertical, OvRectF(20, 20, 60, 120), *legend);
    context.StopScreenCoordinatesSystem();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    const OvGLDib picture = gl.Picture();
    // The lowest square starts in the begin colour at its lower edge.
    const int lower = int(std::floor(140 - FirstTextHeight(context, *scale) / 2));
    // The rectangle ends at y = 20 + 120 = 140, and the scale starts half a text height above
    // that. Screen y and picture rows run in opposite directions, hence 200 - lower: with a text
    // 10 high, lower is 135 and the row is 65.
    EXPECT_TRUE(Near(picture.Pixel(30, 200 - lower), 0x0000FFu, 16)) << values.size();
  }
}

// Through a drawing context (printing, saving a picture) each square of the
// scale runs from one scale point's colour to the next, as on screen.
TEST(ColoredLegendItem, ASquareDrawnThroughAContextIsShadedToTheNextPoint) {
  CurrentBitmapGL gl(200, 200);
  if (!gl.Ok()) GTEST_SKIP() << "no off-screen GL: " << OvGL::LastError();
  glViewport(0, 0, 200, 200);
  OpenGLContext context;
  OvLegend legend;
  ColoredLegendItem item;
  item.SetColorRange(0, 10, 5);  // three points: blue, the middle colour, red
  std::vector<unsigned> colors;
  // Works out the three expected colours separately from the item: blue, green and red.
  OvRGB::InterpolateColors(0x0000FF, 0xFF0000, colors, 3);
  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  context.Init2DGL();
  context.StartScreenCoordinatesSystem(-1, -1, false);
  item.DrawToGLContext(context, OvLegend::Vertical, OvRectF(20, 20, 60, 120), legend);
  context.StopScreenCoordinatesSystem();
  const OvGLDib picture = gl.Picture();
  // The lowest square: lower edge at the bottom less half the first text, 20 high.
  const float lower = 140 - FirstTextHeight(context, item) / 2;
  // The three samples lie 0, 10 and 19 pixels up a square of 20; one pixel further would touch the
  // next square.
  const std::uint32_t nearBottom = picture.Pixel(30, 200 - int(std::floor(lower)));
  const std::uint32_t middle = picture.Pixel(30, 200 - int(std::floor(lower - 10)));
  const std::uint32_t nearTop = picture.Pixel(30, 200 - int(std::floor(lower - 19)));
  EXPECT_TRUE(Near(nearBottom, colors[0], 16)) << std::hex << nearBottom;
  EXPECT_TRUE(Near(nearTop, colors[1], 16)) << std::hex << nearTop;
  // A square filled with one flat colour would match an end colour here. Real shading differs from
  // both ends by more than the tolerance.
  EXPECT_FALSE(Near(middle, colors[0], 16)) << std::hex << middle;
  EXPECT_FALSE(Near(middle, colors[1], 16)) << std::hex << middle;
}
