/*
 * Parses small markup pages, arranges them in a given rectangle and checks where named elements
 * land, what a click hits and what is drawn. A test stops with the parser's message if no tree
 * came back, and arranges the tree before it reads rectangles, clicks or renders. Expected
 * positions are built by hand from margins, column widths and the sizes Extent measures for the
 * same strings, so they follow the font. The last two tests only parse and look at the error text.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/toolkit/Markup.h"
#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/headless/Driver.h"

namespace {

// Column 1 holds both a text and the picture, so the wider of the two decides its Auto width.
// Margin='2,3' means 2 at the left and right, 3 at the top and bottom.
const char* kPage =
    "<Page Margin='10'>\n"
    " <Grid>\n"
    "  <Grid.ColumnDefinitions><ColumnDefinition Width='100'/><ColumnDefinition Width='Auto'/>"
    "<ColumnDefinition Width='*'/></Grid.ColumnDefinitions>\n"
    "  <Grid.RowDefinitions><RowDefinition Height='Auto'/><RowDefinition Height='40'/></Grid.RowDefinitions>\n"
    "  <TextBlock Grid.Row='0' Grid.Column='0' Margin='4' Name='first'>Hello</TextBlock>\n"
    "  <TextBlock Grid.Row='0' Grid.Column='1' Margin='2,3' Name='second'>Second cell</TextBlock>\n"
    "  <Image Grid.Row='1' Grid.Column='1' Source='7' Name='picture'/>\n"
    "  <TextBlock Grid.Row='1' Grid.Column='2' Margin='5' Name='third'>See <Hyperlink Tag='Open' "
    "Name='link'>the model</Hyperlink> now</TextBlock>\n"
    " </Grid>\n"
    "</Page>\n";

// Text extents in the Liberation Sans face the page uses (12 pixels).
CSize Extent(const std::string& text) {
  // Nothing is drawn here, so one pixel is enough for the DC to have a bitmap selected.
  CBitmap bitmap;
  bitmap.CreateBitmap(1, 1, 1, 32, nullptr);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  dc.SelectObject(&bitmap);
  CFont font;
  // A negative height asks for a character height of 12. A positive one would mean the cell
  // height, giving smaller letters and other extents.
  font.CreateFont(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, 0, 0, 0, 0, 0, 0, "Liberation Sans");
  dc.SelectObject(&font);
  const CSize s = dc.GetTextExtent(CString(text));
  // The font is declared after the DC and so is destroyed before it; deleting the DC here makes it
  // let go of the font first.
  dc.DeleteDC();
  return s;
}

// Turns the click callback into a string a test can compare: the link's name, a slash and its Tag.
// Each call overwrites the string, so it tells the last link clicked, not how many.
class Context : public CXTPMarkupContext {
public:
  std::string clicked;

protected:
  void OnHyperlinkClick(CXTPMarkupUIElement& link) override {
    clicked = link.GetName().str() + "/" + link.GetAttribute("Tag").str();
  }
};

TEST(MarkupTest, GridCellsAndTextMatchHandComputedLayout) {
  ui::test::Driver driver;
  Context context;
  // Key 7 is the Source of the picture in kPage. Its size is all this layout needs, so no image
  // data is given.
  context.SetImageManager({{7, CXTPMarkupImage{CSize(32, 32), nullptr}}});
  auto root = context.Parse(kPage);
  ASSERT_TRUE(root) << context.GetLastError().str();
  context.Arrange(*root, CRect(0, 0, 400, 300));

  const CSize hello = Extent("Hello"), second = Extent("Second cell");
  // The text needs its width plus 2 on either side, the picture 32 without a margin. A text 60
  // wide makes the column 64.
  const int autoWidth = std::max<int>(second.cx + 4, 32);
  // Row 0 is Auto too: margins add 4 + 4 to the first cell and 3 + 3 to the second, and the taller
  // cell sets the height.
  const int row0 = std::max<int>(hello.cy + 8, second.cy + 6);
  // The star column gets the rest. The page margin leaves 380 of the 400; with an Auto width of
  // 64, 380 - 100 - 64 gives 216.
  const int col2 = 380 - 100 - autoWidth;
  // The grid starts at 10,10 because of the page margin. Column 0 therefore runs from 10 to 110,
  // and the cell's own margin of 4 narrows that to 14 to 106.
  EXPECT_EQ(root->FindName("first")->GetRect(), CRect(14, 14, 106, 10 + row0 - 4));
  EXPECT_EQ(root->FindName("second")->GetRect(), CRect(112, 13, 110 + autoWidth - 2, 10 + row0 - 3));
  EXPECT_EQ(root->FindName("picture")->GetRect(), CRect(110, 10 + row0, 110 + autoWidth, 10 + row0 + 40));
  const CRect third = root->FindName("third")->GetRect();
  EXPECT_EQ(third, CRect(110 + autoWidth + 5, 10 + row0 + 5, 110 + autoWidth + col2 - 5, 10 + row0 + 35));
  CXTPMarkupUIElement* link = root->FindName("link");
  // A link has one rectangle per piece of laid-out text. This one must fit on a single line, as
  // the checks below read only the first entry.
  ASSERT_EQ(link->GetTextRects().size(), 1u);
  // The blank after "See" is measured too; without it the link would be expected one space too far
  // left.
  const CSize see = Extent("See "), model = Extent("the model");
  EXPECT_EQ(link->GetTextRects()[0],
            CRect(third.left + see.cx, third.top, third.left + see.cx + model.cx, third.top + model.cy));

  // A click on the link raises its event; beside it, nothing.
  EXPECT_FALSE(context.Click(*root, CPoint(third.left + 1, third.top + 2)));
  EXPECT_TRUE(context.Click(*root, link->GetTextRects()[0].CenterPoint()));
  EXPECT_EQ(context.clicked, "link/Open");

  // Drawn text lands at the laid-out places.
  ui::DcRecording recording;
  CBitmap bitmap;
  bitmap.CreateBitmap(400, 300, 1, 32, nullptr);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  dc.SelectObject(&bitmap);
  dc.SetRecording(&recording);
  context.Render(dc, *root);
  dc.DeleteDC();
  // The recorded call has to match as a whole, position and text, so the link's words must be
  // drawn in a call of their own.
  const std::string expected = "TextOut " + std::to_string(link->GetTextRects()[0].left) + "," +
                               std::to_string(link->GetTextRects()[0].top) + " \"the model\"";
  EXPECT_NE(std::find(recording.calls.begin(), recording.calls.end(), expected), recording.calls.end());
}

// A centred page of equal star columns, as a ribbon's summary label is:
// measured without bounds, every column is as wide as the widest cell
// needs, a cell over two columns gets both, and a label never runs into
// the value in the next column.
TEST(MarkupTest, EqualStarColumnsStayEqualWithoutBoundsAndSpansCoverTheirColumns) {
  ui::test::Driver driver;
  CXTPMarkupContext context;
  auto root = context.Parse(
      "<Page HorizontalAlignment='Center'><Grid>"
      "<Grid.ColumnDefinitions><ColumnDefinition Width='*'/><ColumnDefinition Width='*'/>"
      "<ColumnDefinition Width='*'/><ColumnDefinition Width='*'/></Grid.ColumnDefinitions>"
      "<Grid.RowDefinitions><RowDefinition Height='16'/><RowDefinition Height='16'/></Grid.RowDefinitions>"
      "<TextBlock Grid.Row='0' Grid.Column='0' Margin='10,0,0,0' Name='label'>Components:</TextBlock>"
      "<TextBlock Grid.Row='0' Grid.Column='1' TextAlignment='Right' Name='value'>3</TextBlock>"
      "<TextBlock Grid.Row='1' Grid.Column='2' Grid.ColumnSpan='2' Name='title'>A title over two whole columns"
      "</TextBlock></Grid></Page>");
  ASSERT_TRUE(root) << context.GetLastError().str();
  const int label = Extent("Components:").cx + 10, title = Extent("A title over two whole columns").cx;
  // The title needs half its width from each of its two columns, rounded up so that an odd width
  // still fits: 181 gives 91. The value "3" is narrower than the label and cannot decide the unit.
  const int unit = std::max(label, (title + 1) / 2);
  // A size of -1 stands for no bound in that direction.
  EXPECT_EQ(context.Measure(*root, CSize(-1, -1)).cx, 4 * unit);
  // The page gets 200 more than it needs. Being centred, it leaves 100 free on each side, which is
  // where left comes from.
  context.Arrange(*root, CRect(0, 0, 4 * unit + 200, 32));
  const int left = 100;
  EXPECT_EQ(root->FindName("label")->GetRect().left, left + 10);
  EXPECT_EQ(root->FindName("value")->GetRect(), CRect(left + unit, 0, left + 2 * unit, 16));
  EXPECT_LE(root->FindName("label")->GetRect().left + Extent("Components:").cx, root->FindName("value")->GetRect().left);
  EXPECT_EQ(root->FindName("title")->GetRect(), CRect(left + 2 * unit, 16, left + 4 * unit, 32));

  // The right-aligned value is drawn against its cell's right edge.
  ui::DcRecording recording;
  CBitmap bitmap;
  bitmap.CreateBitmap(4 * unit + 200, 32, 1, 32, nullptr);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  dc.SelectObject(&bitmap);
  dc.SetRecording(&recording);
  context.Render(dc, *root);
  dc.DeleteDC();
  // The right edge of column 1 is left + 2 * unit; the text starts its own width before that.
  const std::string expected = "TextOut " + std::to_string(left + 2 * unit - Extent("3").cx) + ",0 \"3\"";
  EXPECT_NE(std::find(recording.calls.begin(), recording.calls.end(), expected), recording.calls.end())
      << ::testing::PrintToString(recording.calls);
}

TEST(MarkupTest, WrappingTextBlockBreaksAtTheWidth) {
  ui::test::Driver driver;
  CXTPMarkupContext context;
  auto root = context.Parse("<StackPanel><TextBlock TextWrapping='Wrap' Name='t'>alpha beta gamma</TextBlock>"
                            "<TextBlock Name='u'>x<LineBreak/>y</TextBlock></StackPanel>");
  ASSERT_TRUE(root) << context.GetLastError().str();
  // Wide enough for "alpha beta" with 2 pixels to spare, but not for " gamma" as well, so the text
  // must break before the third word.
  const int width = Extent("alpha beta").cx + 2;
  context.Arrange(*root, CRect(0, 0, width, 200));
  const CSize line = Extent("alpha beta");
  EXPECT_EQ(root->FindName("t")->GetRect(), CRect(0, 0, width, 2 * line.cy));
  // The second block does not wrap; its LineBreak alone makes it two lines high. It starts where
  // the wrapped block ends.
  EXPECT_EQ(root->FindName("u")->GetRect(), CRect(0, 2 * line.cy, width, 4 * line.cy));
}

TEST(MarkupTest, CollapsedElementsTakeNoRoomAndHiddenLinksCannotBeClicked) {
  ui::test::Driver driver;
  Context context;
  auto root = context.Parse(
      "<Page><StackPanel>"
      "<TextBlock Name='one'><Hyperlink Name='first' Tag='A'>first</Hyperlink></TextBlock>"
      "<TextBlock Name='two'><Hyperlink Name='second' Tag='B'>second</Hyperlink></TextBlock>"
      "<TextBlock Name='three'>third</TextBlock>"
      "</StackPanel></Page>");
  ASSERT_TRUE(root) << context.GetLastError().str();
  // All lines use the same font, so one height serves for each of them.
  const int line = Extent("first").cy;
  root->FindName("one")->SetAttribute("Visibility", "Collapsed");
  context.Arrange(*root, CRect(0, 0, 400, 300));
  EXPECT_EQ(0, root->FindName("two")->GetRect().top) << "the collapsed line left no gap";
  EXPECT_EQ(line, root->FindName("three")->GetRect().top);
  // Two lines remain, ending at 2 * line. With a line of 14 the click is at 35, below 28.
  EXPECT_FALSE(context.Click(*root, CPoint(2, line / 2 + line * 2))) << "nothing below the last line";
  // A hidden line keeps its room; its link does not answer.
  root->FindName("one")->SetAttribute("Visibility", "Visible");
  root->FindName("two")->SetAttribute("Visibility", "Hidden");
  // Changed attributes reach the rectangles through a new Arrange, so one follows each change
  // before anything is checked.
  context.Arrange(*root, CRect(0, 0, 400, 300));
  EXPECT_EQ(2 * line, root->FindName("three")->GetRect().top);
  EXPECT_FALSE(context.Click(*root, CPoint(2, line + line / 2)));
  // New link text is laid out in place of the old (a click beyond the old
  // text hits it).
  root->FindName("first")->SetContentText("a much longer caption");
  context.Arrange(*root, CRect(0, 0, 400, 300));
  // The x lies past the end of the old word "first" but inside the new caption, so a link
  // rectangle kept from the earlier layout would miss.
  EXPECT_TRUE(context.Click(*root, CPoint(Extent("a much longer").cx, line / 2)));
  EXPECT_EQ("first/A", context.clicked);
}

TEST(MarkupTest, ParseErrorsNameTheirLine) {
  CXTPMarkupContext context;
  // Each part is only a piece of the expected message. Line numbers count from 1, and one context
  // serves all cases, so every failure has to replace the message of the one before.
  const struct {
    const char* markup;
    const char* part;
  } cases[] = {
      {"<Page>\n<Grid>\n<TextBlock>x</Grid>\n</Page>", "(line 3)"},
      {"<Page>\n\n<Canvas/>\n</Page>", "unknown element 'Canvas' (line 3)"},
      {"<Page>\n<TextBlock Blink='1'>x</TextBlock></Page>", "unknown attribute 'Blink' of 'TextBlock' (line 2)"},
      {"<Page>\n<Run>x</Run></Page>", "outside a TextBlock (line 2)"},
      {"<!DOCTYPE Page [<!ENTITY e 'boom'>]>\n<Page><TextBlock>&e;</TextBlock></Page>", "not allowed"},
      {"<Page Margin='a,b'/>", "bad thickness"},
      {"<Border><TextBlock/><TextBlock/></Border>", "takes one child"},
      {"", "empty"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(context.Parse(c.markup), nullptr) << c.markup;
    EXPECT_NE(context.GetLastError().str().find(c.part), std::string::npos)
        << c.markup << " -> " << context.GetLastError().str();
  }
}

TEST(MarkupTest, DeepNestingIsRefused) {
  CXTPMarkupContext context;
  // The tags are balanced and the element is a known one, which leaves the depth of 300 as the
  // only ground for refusal.
  std::string deep;
  for (int i = 0; i < 300; ++i) deep += "<StackPanel>";
  for (int i = 0; i < 300; ++i) deep += "</StackPanel>";
  EXPECT_EQ(context.Parse(deep.c_str()), nullptr);
  EXPECT_NE(context.GetLastError().str().find("nested too deeply"), std::string::npos);
}

}  // namespace
