// The markup list: each item is as high as its page at the list's width (a
// wrapping text grows when the list narrows), a press chooses the item under
// it, the selected item shows on its light blue ground, and a page that
// does not parse adds no item.
#include <cairo.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/core/controls/OvXtpMarkupListCtrl.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/SystemServices.h"
#include "platform/window/headless/Driver.h"

namespace {

const char kOneLine[] = "<TextBlock Margin='2'>Dataset</TextBlock>";
const char kWrapping[] =
    "<TextBlock Margin='2' TextWrapping='Wrap'>A prediction set with a long description that needs several lines "
    "when the list is narrow</TextBlock>";

class OvXtpMarkupListCtrlTest : public ::testing::Test {
protected:
  void SetUp() override {
    parent = new CFrameWnd;
    ASSERT_TRUE(parent->Create(nullptr, "Parent"));
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300),
                            parent, 1001));
  }
  void TearDown() override {
    list.DestroyWindow();
    parent->DestroyWindow();
  }
  // What a page measures at width on its own.
  static int HeightAt(const char* markup, int width) {
    CXTPMarkupContext context;
    std::unique_ptr<CXTPMarkupUIElement> page = context.Parse(markup);
    return page != nullptr ? context.Measure(*page, CSize(width, 300)).cy : -1;
  }

  ui::test::Driver driver;
  CFrameWnd* parent = nullptr;
  OvXtpMarkupListCtrl list;
};

TEST_F(OvXtpMarkupListCtrlTest, ItemsAreAsHighAsTheirPagesAtTheListsWidth) {
  ASSERT_EQ(list.AddMarkupItem(kOneLine), 0);
  ASSERT_EQ(list.AddMarkupItem(kWrapping), 1);
  EXPECT_EQ(list.GetMarkupItemHeight(0), HeightAt(kOneLine, 400));
  EXPECT_EQ(list.GetMarkupItemHeight(1), HeightAt(kWrapping, 400));
  const int wide = list.GetMarkupItemHeight(1);
  list.MoveWindow(0, 0, 150, 300);
  EXPECT_EQ(list.GetMarkupItemHeight(0), HeightAt(kOneLine, 150));
  EXPECT_EQ(list.GetMarkupItemHeight(1), HeightAt(kWrapping, 150));
  EXPECT_GT(list.GetMarkupItemHeight(1), wide);
  EXPECT_EQ(list.GetMarkupItem(1)->context, &list);

  // A page that does not parse adds nothing.
  EXPECT_EQ(list.AddMarkupItem("<TextBlock>unclosed"), LB_ERR);
  EXPECT_EQ(list.GetCount(), 2);
  EXPECT_FALSE(list.GetLastError().IsEmpty());
  // Deleting the first item leaves the second's record.
  EXPECT_EQ(list.DeleteMarkupItem(0), 1);
  EXPECT_EQ(list.GetMarkupItem(0)->markup, CString(kWrapping));
  EXPECT_EQ(list.GetMarkupItemHeight(0), HeightAt(kWrapping, 150));
}

TEST_F(OvXtpMarkupListCtrlTest, APressChoosesTheItemUnderItWhichShowsSelected) {
  list.AddMarkupItem(kWrapping);
  list.AddMarkupItem(kOneLine);
  const int first = list.GetMarkupItemHeight(0), second = list.GetMarkupItemHeight(1);
  ASSERT_GT(first, 16) << "taller than a plain list row";
  driver.PressMouse(list, CPoint(10, first + second / 2));
  EXPECT_EQ(list.GetCurSel(), 1);
  EXPECT_EQ(list.ItemFromPoint(CPoint(10, first + second + 5)), LB_ERR);

  const std::string path = (std::filesystem::temp_directory_path() / ("ozmarkuplist-" + std::to_string(::getpid()) + ".png")).string();
  ASSERT_TRUE(driver.RenderPng(list, path));
  cairo_surface_t* picture = cairo_image_surface_create_from_png(path.c_str());
  std::filesystem::remove(path);
  ASSERT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS);
  auto pixel = [&](int x, int y) {
    const unsigned char* data = cairo_image_surface_get_data(picture);
    const std::uint32_t p =
        reinterpret_cast<const std::uint32_t*>(data + y * cairo_image_surface_get_stride(picture))[x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  };
  // The grounds at the items' right ends, where no text reaches.
  EXPECT_EQ(pixel(395, first + second / 2), OvXtpMarkupListCtrl::kSelectedColour);
  EXPECT_EQ(pixel(395, first / 2), GetSysColor(COLOR_WINDOW));
  cairo_surface_destroy(picture);
}

// The rows' rectangles are where the list draws and hit-tests them, from
// the top index down, so that a caller (a screen test) can aim at a row.
TEST_F(OvXtpMarkupListCtrlTest, EachRowsRectangleIsWhereThePressFindsIt) {
  list.AddMarkupItem(kWrapping);
  list.AddMarkupItem(kOneLine);
  list.AddMarkupItem(kWrapping);
  const int h0 = list.GetMarkupItemHeight(0), h1 = list.GetMarkupItemHeight(1), h2 = list.GetMarkupItemHeight(2);
  // As high as the last two rows, so that the second can stand at the top.
  list.MoveWindow(0, 0, 400, h1 + h2);
  struct Case {
    int top, index;
    CRect row;
  };
  for (const Case& c : {Case{0, 0, CRect(0, 0, 400, h0)}, Case{0, 1, CRect(0, h0, 400, h0 + h1)},
                        Case{0, 2, CRect(0, h0 + h1, 400, h0 + h1 + h2)}, Case{1, 1, CRect(0, 0, 400, h1)},
                        Case{1, 2, CRect(0, h1, 400, h1 + h2)}}) {
    SCOPED_TRACE(::testing::Message() << "top " << c.top << ", row " << c.index);
    list.SetTopIndex(c.top);
    ASSERT_EQ(list.GetTopIndex(), c.top);
    CRect row;
    ASSERT_EQ(list.GetItemRect(c.index, &row), 0);
    EXPECT_EQ(row, c.row);
    EXPECT_EQ(list.ItemFromPoint(row.CenterPoint()), c.index);
  }
  // Above the top, past the end, or nowhere to put it: no row.
  CRect row;
  list.SetTopIndex(1);
  EXPECT_EQ(list.GetItemRect(0, &row), LB_ERR);
  EXPECT_EQ(list.GetItemRect(3, &row), LB_ERR);
  EXPECT_EQ(list.GetItemRect(1, nullptr), LB_ERR);
}

}  // namespace
