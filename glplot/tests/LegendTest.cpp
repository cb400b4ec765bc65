/*
 * Checks the legend, its entries, and the border, shape and label styles, mostly through measured
 * sizes and saved settings. A legend adds up the sizes of its items, adds the border extent, and
 * places the box by its attach point; the label tests follow the same path with lines of text.
 * Items of a fixed size keep the legend arithmetic apart from fonts and symbols. Tests that need a
 * font or off-screen OpenGL skip themselves when there is none.
 */
#include "glplot/base/OvGeometry.h"
#include "glplot/context/OpenGLContext.h"
#include "glplot/fonts/OvFont.h"
#include "glplot/settings/ConfigObj.h"
#include "glplot/styles/OvBorderStyle.h"
#include "glplot/styles/OvLegend.h"
#include "glplot/styles/OvMultiLineLabel.h"
#include "glplot/styles/ShapeStyle.h"
#include "glplot/styles/SymbolStyle.h"
#include "glplot/styles/SymbolStyleLegendItem.h"

#include "glplot/tests/ViewTestSupport.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace OvPlot;

namespace {

// An entry of a fixed size.
class SizedItem : public OvLegend::OvLegendItem {
public:
  SizedItem(float w, float h, bool visible = true, bool always = false)
      : w_(w), h_(h), visible_(visible), always_(always) {}
  // Returns a new object on the heap, which the caller has to own.
  OvLegendItem* Copy() const override { return new SizedItem(*this); }
  // Both overloads ignore the font, context and orientation, so the expected totals depend only on
  // how the legend adds sizes up.
  void GetSize(const GLContext&, OvLegend::Orientation, float& w, float& h) const override { w = w_, h = h_; }
  void GetSize(OvFont&, OvLegend::Orientation, float& w, float& h) const override { w = w_, h = h_; }
  void Draw(OvLegend::Orientation, const OvRectF&, const OvLegend&, const Camera*) const override {}
  void DrawToGLContext(GLContext&, OvLegend::Orientation, const OvRectF&, const OvLegend&) const override {}
  void InitFromConfig(const ConfigNode&) override {}
  void SaveToConfig(ConfigNode&) const override {}
  bool IsVisible() const override { return visible_; }
  bool IsAlwaysVisible() const override { return always_; }

private:
  float w_, h_;
  bool visible_, always_;
};

OvLegend::ItemPtr Item(float w, float h, bool visible = true, bool always = false) {
  return OvLegend::ItemPtr(new SizedItem(w, h, visible, always));
}

}  // namespace

TEST(OvLegend, ShownWithTwoToSixItemsByDefault) {
  struct Case {
    unsigned items;
    bool always;
    bool shown;
  };
  // The default limits are 1 and 7, and both are exclusive: 2 to 6 items show the legend, 1 and 7
  // do not. An item that is always visible lifts the lower limit, so one is enough, but not the
  // upper one.
  const Case cases[] = {{0, false, false}, {1, false, false}, {1, true, true}, {2, false, true},
                        {6, false, true},  {7, false, false}, {7, true, false}};
  for (const Case& c : cases) {
    OvLegend legend;
    for (unsigned i = 0; i < c.items; ++i) legend.AddLegendItem(Item(10, 10, true, c.always));
    EXPECT_EQ(legend.IsLegendVisible(), c.shown) << c.items << " " << c.always;
  }
  // Without the default rule only the label style's flag counts.
  OvLegend legend;
  legend.SetUseDefaultVisibility(false);
  EXPECT_TRUE(legend.IsLegendVisible());
  // Three items would satisfy the default rule, so the legend staying hidden shows that the flag
  // alone decides.
  legend.SetVisible(false);
  for (int i = 0; i < 3; ++i) legend.AddLegendItem(Item(10, 10));
  EXPECT_FALSE(legend.IsLegendVisible());
}

TEST(OvLegend, ItemsStackWithTheItemDistance) {
  OvLegend legend;
  OvFont* font = legend.GetFontPointer();
  if (!font) GTEST_SKIP() << "no font";
  struct Case {
    OvLegend::Orientation orientation;
    std::vector<OvLegend::ItemPtr> items;
    float width, height;
  };
  // Along the stacking direction sizes add up with a distance of 4 between them; across it the
  // largest counts. Two entries 14 high give 14 + 4 + 14 = 32 and the wider one gives 40. Side by
  // side, widths of 12 and 40 give 12 + 4 + 40 = 56. In the last row 14.4 stays as it is while
  // 14.6 becomes 15, which makes 33.4.
  const Case cases[] = {
      {OvLegend::Vertical, {Item(12, 14), Item(40, 14)}, 40, 32},
      // A hidden last entry still leaves one distance after the last shown one.
      {OvLegend::Vertical, {Item(12, 14), Item(40, 14), Item(90, 90, false)}, 40, 36},
      {OvLegend::Horisontal, {Item(12, 14), Item(40, 20)}, 56, 20},
      // Sizes after the first are rounded to whole units.
      {OvLegend::Vertical, {Item(12.3f, 14.4f), Item(40.4f, 14.6f)}, 40, 14.4f + 4 + 15},
  };
  for (const Case& c : cases) {
    // The legend is reused for each case, so the entries of the previous one must go first.
    legend.clear();
    legend.SetOrientation(c.orientation);
    for (const auto& item : c.items) legend.AddLegendItem(item);
    float w = 0, h = 0;
    OvLegend::Sizes sizes;
    legend.GetSize(*font, w, h, sizes);
    EXPECT_FLOAT_EQ(w, c.width);
    EXPECT_FLOAT_EQ(h, c.height);
  }
  // The box lies the border extent around the content, placed by the attach
  // point: top left puts its corner on the anchor.
  legend.clear();
  legend.SetOrientation(OvLegend::Vertical);
  legend.AddLegendItem(Item(12, 14));
  legend.AddLegendItem(Item(40, 14));
  legend.SetAttachPoint(AttachEnum::TopLeft);
  legend.SetDistance(Vector3D(10, 20, 0));
  OvRectF r;
  legend.GetRect(r, OvRectF(0, 0, 300, 200));
  // The content is 40 x 32, and a border extent of 6 on each side adds 12 both ways, giving 52 x
  // 44.
  EXPECT_EQ(r, OvRectF(10, 20, 40 + 12, 32 + 12));
  legend.SetAttachPoint(AttachEnum::BottomRight);
  legend.GetRect(r, OvRectF(0, 0, 300, 200));
  // At the bottom right the distance is measured inwards from the far edges: 300 - 10 - 52 = 238
  // and 200 - 20 - 44 = 136.
  EXPECT_EQ(r, OvRectF(300 - 10 - 52, 200 - 20 - 44, 52, 44));
}

TEST(OvLegend, SettingsRoundTripAndItemsShareOneElement) {
  auto style = boost::shared_ptr<SymbolStyle>(new SymbolStyle);
  style->SetTitle("Alpha");
  auto first = boost::shared_ptr<SymbolStyleLegendItem>(new SymbolStyleLegendItem(style));
  auto second = boost::shared_ptr<SymbolStyleLegendItem>(new SymbolStyleLegendItem(style));
  first->SetSymbolSize(30);
  second->SetSymbolSize(24);
  OvLegend legend;
  legend.SetItemDistance(7);
  legend.SetMaxVisible(9);
  legend.SetBorderColor(0x112233);
  legend.AddLegendItem(first);
  legend.AddLegendItem(second);
  ConfigObj a;
  ConfigNode na = a.AddNode("Legend");
  legend.SaveToConfig(na);
  // Both items write to the same LegendItem element, so the second one's 24 replaces the first
  // one's 30.
  EXPECT_EQ(na.GetChild("LegendItem").GetFloatAttribute("SymbolSize"), 24.0f);
  EXPECT_TRUE(na.GetChild("LegendItem").HasChild("RotVector"));

  OvLegend back;
  back.InitFromConfig(na);
  // Has to come before the items are added: an item added afterwards picks up its settings from
  // this node, which is how the third gets size 24 without a call to SetSymbolSize.
  back.SetConfigNode(na);
  auto third = boost::shared_ptr<SymbolStyleLegendItem>(new SymbolStyleLegendItem(style));
  back.AddLegendItem(third);
  back.AddLegendItem(OvLegend::ItemPtr(new SymbolStyleLegendItem(style)));
  EXPECT_EQ(third->GetSymbolSize(), 24.0f);
  EXPECT_EQ(third->GetText(), "Alpha");
  ConfigObj b;
  ConfigNode nb = b.AddNode("Legend");
  back.SaveToConfig(nb);
  // Comparing the whole text covers every setting that was written, not just those read back
  // above.
  EXPECT_EQ(a.ToString(), b.ToString());
  // Copies share their items.
  OvLegend copy(legend);
  // The change is made after copying and through the original pointer, so the copy sees it only if
  // both legends hold the same item. The cast below relies on item 0 being a text item.
  first->SetText("changed");
  EXPECT_EQ(static_cast<OvLegendTextItem&>(*copy.GetItem(0)).GetText(), "changed");
}

TEST(OvLegend, NegativeCountsFromTheFileKeepTheCurrentOnes) {
  // Read as unsigned, -5 would become a minimum no plot reaches and hide
  // the legend for good.
  ConfigObj doc;
  ConfigNode n = doc.AddNode("Legend");
  n.SetIntAttribute("MinVisible", -5);
  n.SetIntAttribute("MaxVisible", -1);
  OvLegend legend;
  legend.InitFromConfig(n);
  // Negative values are ignored one by one, leaving the defaults 1 and 7, between which three
  // items show the legend.
  EXPECT_EQ(legend.GetMinVisible(), 1u);
  EXPECT_EQ(legend.GetMaxVisible(), 7u);
  for (int i = 0; i < 3; ++i) legend.AddLegendItem(Item(10, 10));
  EXPECT_TRUE(legend.IsLegendVisible());
  // Zero is a valid minimum and is taken over; only negative numbers are turned down.
  n.SetIntAttribute("MinVisible", 0);
  n.SetIntAttribute("MaxVisible", 2);
  legend.InitFromConfig(n);
  EXPECT_EQ(legend.GetMinVisible(), 0u);
  EXPECT_EQ(legend.GetMaxVisible(), 2u);
}

TEST(SymbolStyleLegendItem, SizeFollowsTheFontResolutionAndTheStyleHidesIt) {
  auto style = boost::shared_ptr<SymbolStyle>(new SymbolStyle);
  style->SetTitle("Alpha");
  SymbolStyleLegendItem item(style);
  OvLegend legend;
  OvFont* font = legend.GetFontPointer();
  if (!font) GTEST_SKIP() << "no font";
  float tw = 0, th = 0;
  font->GetTextSize("Alpha", tw, th);
  float w = 0, h = 0;
  item.GetSize(*font, OvLegend::Vertical, w, h);
  // Symbol measures are given for 96 dots per inch and grow with the font's resolution. At 192, k
  // is 2, so the 23 units beside the text become 46 and the minimum height of 20 becomes 40. The
  // text is measured by the font itself and only rounded.
  const float k = font->GetResolution() == 96 ? 1.0f : font->GetResolution() / 96.0f;
  EXPECT_FLOAT_EQ(w, std::floor(tw + 0.5f) + 23 * k);
  EXPECT_FLOAT_EQ(h, std::max(std::floor(th + 0.5f), 20 * k));
  EXPECT_TRUE(item.IsVisible());
  // The item keeps a pointer to the style, so hiding the style afterwards hides the entry as well.
  style->SetVisible(false);
  EXPECT_FALSE(item.IsVisible());
  // An empty title measures nothing.
  auto untitled = boost::shared_ptr<SymbolStyle>(new SymbolStyle);
  SymbolStyleLegendItem empty(untitled);
  // w and h still hold the sizes of the titled item, so the zeros below show that GetSize writes
  // them even when there is no text.
  empty.GetSize(*font, OvLegend::Vertical, w, h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
}

TEST(OvBorderStyle, BoxesByAttachPoint) {
  struct Case {
    AttachEnum::AttachPoint attach;
    float left, top;
  };
  // Content 100 x 20 at (200, 100) with extent 6.
  const Case cases[] = {{AttachEnum::Center, 144, 84},     {AttachEnum::BottomRight, 88, 68},
                        {AttachEnum::TopLeft, 200, 100},   {AttachEnum::TopRight, 88, 100},
                        {AttachEnum::BottomLeft, 200, 68}, {AttachEnum::Left, 200, 84},
                        {AttachEnum::Top, 144, 100}};
  OvBorderStyle b;
  EXPECT_FLOAT_EQ(b.GetBorderExtent(), 6.0f);
  for (const Case& c : cases) {
    OvRectF r;
    // The extent is added on both sides before placing, so the box is 100 + 12 by 20 + 12. Centred
    // on (200, 100) it starts at 200 - 56 = 144 and 100 - 16 = 84; with its bottom right corner
    // there it starts at 200 - 112 = 88 and 100 - 32 = 68.
    b.GetBorderRect(c.attach, 200, 100, 100, 20, b.GetBorderExtent(), r);
    EXPECT_EQ(r, OvRectF(c.left, c.top, 112, 32)) << c.attach;
  }
  // A hidden frame takes up no room: its width of 1 drops out and 5 units of margin remain.
  b.SetBorderVisible(false);
  EXPECT_FLOAT_EQ(b.GetBorderExtent(), 5.0f);
  ConfigObj doc;
  ConfigNode n = doc.AddNode("Box");
  // Only the border colour is in the node, so visibility and background have to keep their
  // defaults when loaded.
  n.SetIntAttribute("BorderColor", 0x123456);
  OvBorderStyle r;
  r.InitBorderFromConfig(n);
  EXPECT_EQ(r.GetBorderColor(), 0x123456u);
  EXPECT_TRUE(r.IsBorderVisible());
  EXPECT_EQ(r.GetBackgroundColor(), 0xFFFFFFFFu);
}

// A frame of width 0 is no frame, on screen and in a printed or saved picture.
TEST(OvBorderStyle, AFrameOfWidthZeroIsDrawnNowhere) {
  // Provides the OpenGL context that all later GL calls draw into, so it must be created first and
  // outlive them.
  CurrentBitmapGL gl(100, 100);
  if (!gl.Ok()) GTEST_SKIP() << "no off-screen GL: " << OvGL::LastError();
  // Viewport and bitmap have the same size, so one screen unit is one pixel and the loop below
  // covers everything drawn.
  glViewport(0, 0, 100, 100);
  OpenGLContext context;
  OvBorderStyle border;
  // OpenGL rejects a line width of 0 and keeps the previous one, so a frame drawn with GL lines
  // would still appear unless this width is handled separately.
  border.SetBorderWidth(0);
  const OvRectF box(20, 20, 60, 60);
  // The black pixels of the frame drawn on one road.
  auto blackPixels = [&](bool throughContext) {
    // Clearing to white on each call removes the previous picture, so black pixels come only from
    // the frame just drawn.
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    context.Init2DGL();
    context.StartScreenCoordinatesSystem(-1, -1, false);
    if (throughContext)
      border.DrawBorderToGLContext(context, box);
    else
      border.DrawBorder(box);
    context.StopScreenCoordinatesSystem();
    const OvGLDib picture = gl.Picture();
    int n = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) n += picture.Pixel(x, y) == 0x000000u ? 1 : 0;
    return n;
  };
  for (bool throughContext : {false, true}) EXPECT_EQ(blackPixels(throughContext), 0) << throughContext;
  // The same frame 2 wide shows on both roads.
  border.SetBorderWidth(2);
  // The outline of a 60 x 60 box 2 pixels wide covers roughly 4 * 60 * 2 = 480 pixels, so 100
  // leaves room for differences in rasterising. The lambda captures the border by reference and
  // therefore sees the new width.
  for (bool throughContext : {false, true}) EXPECT_GT(blackPixels(throughContext), 100) << throughContext;
}

TEST(ShapeStyle, SettingsRoundTrip) {
  ShapeStyle s;
  s.SetLineColor(0xFF00FF);
  s.SetLineWidth(3);
  s.SetLineStyle(LineStyleEnum::Dotted);
  s.SetVisible(false);
  ConfigObj a;
  ConfigNode n = a.AddNode("ShapeStyle");
  s.SaveToConfig(n);
  ShapeStyle r;
  r.InitFromConfig(n);
  EXPECT_EQ(r.GetLineColor(), 0xFF00FFu);
  EXPECT_EQ(r.GetLineStyle(), LineStyleEnum::Dotted);
  EXPECT_FALSE(r.IsVisible());
  // The fill colour was never set on s, so this checks that an untouched default survives saving
  // and loading too.
  EXPECT_EQ(r.GetFillColor(), s.GetFillColor());
}

TEST(OvMultiLineLabel, TextSplitsIntoLines) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
    std::string joined;
    int signals;
  };
  // A carriage return with line feed counts as one break, and a break at the very end adds no
  // line, while empty lines at the start or in the middle are kept. GetText joins the lines with a
  // plain line feed, so the first text comes back shorter than it went in. Empty text on a new
  // label sends no signal.
  const Case cases[] = {
      {"one\r\ntwo\r\n", {"one", "two"}, "one\ntwo", 1},
      {"\nword", {"", "word"}, "\nword", 1},
      {"a\n\nb", {"a", "", "b"}, "a\n\nb", 1},
      {"", {}, "", 0},
  };
  for (const Case& c : cases) {
    OvMultiLineLabel label;
    int heard = 0;
    label.TextChangedSignal.connect([&] { ++heard; });
    label.SetText(c.text, true);
    EXPECT_EQ(label.GetNumLines(), c.lines.size()) << c.text;
    EXPECT_EQ(label.GetText(), c.joined);
    EXPECT_EQ(heard, c.signals);
    label.SetText(c.text, false);
    EXPECT_EQ(heard, c.signals);
  }
}

TEST(OvMultiLineLabel, BoxAtTheCornerOfTheArea) {
  OvMultiLineLabel label;
  OvFont* font = label.GetFontPointer();
  if (!font) GTEST_SKIP() << "no font";
  label.SetText("Header\nsecond line", false);
  float w = 0, h = 0;
  std::vector<std::pair<float, float>> sizes;
  label.GetSize(*font, w, h, label.GetLineDistance(), sizes);
  ASSERT_EQ(sizes.size(), 2u);
  // Two lines have one gap, which is the default line distance of 4; the wider line sets the
  // width.
  EXPECT_FLOAT_EQ(h, sizes[0].second + 4 + sizes[1].second);
  EXPECT_FLOAT_EQ(w, std::max(sizes[0].first, sizes[1].first));
  label.SetAttachPoint(AttachEnum::TopLeft);
  label.SetDistance(Vector3D(10, 10, 0));
  OvRectF r;
  label.GetRect(r, OvRectF(0, 0, 400, 300));
  // The 12 is the border extent of 6 on both sides, and the distance of 10 is measured to the
  // outer edge of the box, not to the text.
  EXPECT_EQ(r, OvRectF(10, 10, w + 12, h + 12));
}
