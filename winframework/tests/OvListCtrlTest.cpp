// The system's list: the "HTML Format" block, remembered column widths,
// header-click sorting in natural order, selection helpers, drag selection,
// colours of the disabled state, the empty-list text, the copies as text and
// HTML, the flat header with its sort mark, and in-place cell editing.
#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/window/SystemServices.h"
#include "platform/window/headless/Driver.h"
#include "winframework/controls/CFlatHeaderCtrl.h"
#include "winframework/controls/CInPlaceEdit.h"
#include "winframework/controls/HtmlClipboard.h"
#include "winframework/controls/OvListCtrl.h"
#include "winframework/tests/ControlsTestSupport.h"
#include "winframework/tests/FrameworkTestSupport.h"

namespace {

// The parent's main list has this id; tests that create further lists under the same parent add 1,
// 2 or 3 to it.
constexpr UINT kIdList = 500;

// ---- the HTML clipboard block ----

std::size_t Field(const std::string& block, const char* name) {
  // The first match counts. The header with the offsets stands at the front of the block, so text
  // inside the fragment cannot be found in its place.
  const std::size_t at = block.find(std::string(name) + ":");
  EXPECT_NE(at, std::string::npos) << name;
  // Nine characters are taken: eight digits and the line feed that must follow them. A number of
  // another width would fail here and would also shift the offsets behind it.
  const std::string digits = block.substr(at + std::strlen(name) + 1, 9);
  EXPECT_EQ(digits.size(), 9u);
  EXPECT_EQ(digits[8], '\n') << name << " has 8 digits";
  return std::stoul(digits.substr(0, 8));
}

TEST(HtmlClipboard, TheOffsetsAgreeWithTheFormatsDescription) {
  // Numbers from reference/html_clip_offsets.py.
  struct Case {
    const char* text;
    std::size_t startHtml, endHtml, startFragment, endFragment;
  } cases[] = {{"abc", 155, 257, 219, 223}, {"", 155, 254, 219, 220}};
  // For "abc" the fragment is the text and a line feed, 4 bytes from 219 to 223; for the empty
  // text it is the line feed alone, 219 to 220. In both cases 34 bytes follow the fragment, which
  // gives 257 and 254.
  for (const Case& c : cases) {
    const std::string block(MakeHTMLClipBlock(c.text));
    EXPECT_EQ(Field(block, "StartHTML"), c.startHtml) << c.text;
    EXPECT_EQ(Field(block, "EndHTML"), c.endHtml) << c.text;
    EXPECT_EQ(Field(block, "StartFragment"), c.startFragment) << c.text;
    EXPECT_EQ(Field(block, "EndFragment"), c.endFragment) << c.text;
    // EndHTML is the size of the block in bytes, so the terminating zero is not part of it.
    EXPECT_EQ(block.size(), c.endHtml);
    EXPECT_EQ(block.compare(c.startHtml, 6, "<html>"), 0);
    EXPECT_EQ(block.substr(c.startFragment, c.endFragment - c.startFragment), std::string(c.text) + "\n");
    EXPECT_EQ(block.compare(c.endFragment, 18, "<!--EndFragment-->"), 0);
    // Line ends are single line feeds. A carriage return added later would make the offsets
    // written in the header wrong.
    EXPECT_EQ(block.find('\r'), std::string::npos);
  }
}

TEST(HtmlClipboard, AFragmentHoldingTheMarkersComesBackWhole) {
  // The text holds both markers and an html tag. Whoever searched for the end marker would stop
  // inside the fragment, so the whole text can be had only by the offsets.
  const std::string fragment = "<p>a <!--EndFragment--> b <html> <!--StartFragment --></p>";
  const std::string block(MakeHTMLClipBlock(fragment.c_str()));
  const std::size_t start = Field(block, "StartFragment"), end = Field(block, "EndFragment");
  EXPECT_EQ(block.substr(start, end - start), fragment + "\n");
  // The numbers have a fixed width, so the header stays 155 bytes long whatever the fragment
  // holds.
  EXPECT_EQ(Field(block, "StartHTML"), 155u);
  EXPECT_EQ(Field(block, "EndHTML"), block.size());
}

TEST(HtmlClipboard, TheGlobalBlockHoldsTheBlockAndFourMoreBytes) {
  ui::test::Driver driver;
  HGLOBAL memory = MakeHTMLClipStringFromText("abc");
  ASSERT_NE(memory, nullptr);
  // The text block for "abc" is 257 bytes, so the memory has 261. The comparison below reads up to
  // the first zero byte, which therefore has to come directly after the block.
  EXPECT_EQ(GlobalSize(memory), 257u + 4u);
  const char* bytes = static_cast<const char*>(GlobalLock(memory));
  EXPECT_EQ(std::string(bytes), std::string(MakeHTMLClipBlock("abc")));
  // The memory was never given to the clipboard, so it still belongs to the test, which unlocks
  // and frees it.
  GlobalUnlock(memory);
  GlobalFree(memory);
}

// ---- the list ----

class ListTest : public wftest::FrameworkWorld {
protected:
  void SetUp() override {
    // The framework is set up before the first window is created, and TearDown goes the other way
    // round: list, parent, framework.
    wftest::FrameworkWorld::SetUp();
    ASSERT_TRUE(parent.Create(nullptr, "parent", WS_VISIBLE, CRect(0, 0, 400, 400), nullptr, 0));
  }
  void TearDown() override {
    // Some tests never call Make and use lists of their own, so the member may have no window
    // here.
    if (list.GetSafeHwnd()) list.DestroyWindow();
    parent.DestroyWindow();
    wftest::FrameworkWorld::TearDown();
  }
  // The list is 300 pixels wide in every test that uses this, and the expected widths and
  // rectangles are worked out from that. A failed assertion leaves only this helper, not the
  // calling test.
  void Make(DWORD style = 0, int height = 300) {
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | style, CRect(0, 0, 300, height), &parent, kIdList));
  }
  std::vector<int> Selected() {
    std::vector<int> out;
    list.GetSelIndexes(out);
    return out;
  }
  std::vector<std::string> Column(int column) {
    std::vector<std::string> out;
    for (int i = 0; i < list.GetItemCount(); ++i) out.emplace_back(list.GetItemText(i, column));
    return out;
  }

  // Declared first, the driver is constructed before the windows below and destroyed after them.
  ui::test::Driver driver;
  ctltest::LogParent parent;
  OvListCtrl list;
};

TEST_F(ListTest, SetUpAddsTheListStylesAndPercentColumnsFillTheClientWidth) {
  Make();
  EXPECT_TRUE(list.GetStyle() & LVS_SHOWSELALWAYS);
  EXPECT_TRUE(list.GetExtendedStyle() & LVS_EX_FULLROWSELECT);
  const float percents[] = {25.0f, 50.0f, 25.0f};
  const char* titles[] = {"A", "B", "C"};
  list.SetColumns(percents, titles, 3);
  const int v = GetSystemMetrics(SM_CXVSCROLL);
  // With a scroll bar of 17 pixels, for example, the base is 287: the first column gets 71 (71.75
  // cut off) and the second 143 (143.5 cut off).
  const int base = 300 + 4 - v;
  ASSERT_EQ(list.GetColumnCount(), 3);
  EXPECT_EQ(list.GetColumnWidth(0), static_cast<int>(base * 25.0f / 100));
  EXPECT_EQ(list.GetColumnWidth(1), static_cast<int>(base * 50.0f / 100));
  // The last column is not computed from its percentage but takes what is left, so that rounding
  // leaves no gap. In the example it gets 283 - 71 - 143 = 69.
  EXPECT_EQ(list.GetColumnWidth(0) + list.GetColumnWidth(1) + list.GetColumnWidth(2), 300 - v);
  EXPECT_EQ(list.GetColumnText(1), "B");
  // A width of -1 repeats the last column's width.
  EXPECT_EQ(list.AddColumn("D", -1), 3);
  EXPECT_EQ(list.GetColumnWidth(3), list.GetColumnWidth(2));
}

TEST_F(ListTest, ColumnsShareAWidthChangeInProportion) {
  Make();
  list.AddColumn("a", 100);
  list.AddColumn("b", 100);
  // The second argument is the threshold: a change of 5 pixels is ignored, one of 40 is shared
  // out.
  list.EnableColumnAutoSize(true, 10);
  list.MoveWindow(0, 0, 305, 300);  // below the threshold: nothing moves
  EXPECT_EQ(list.GetColumnWidth(0), 100);
  // 40 more pixels over two equal columns: 20 each, the last takes the rest.
  list.MoveWindow(0, 0, 340, 300);
  // The 40 pixels are counted from 300, the last width that was applied. The 5 ignored before are
  // not lost; counted from 305 there would be only 35 to share.
  EXPECT_EQ(list.GetColumnWidth(0), 120);
  EXPECT_EQ(list.GetColumnWidth(1), 120);
  list.MoveWindow(0, 0, 300, 300);
  EXPECT_EQ(list.GetColumnWidth(0), 100);
  EXPECT_EQ(list.GetColumnWidth(1), 100);
  // Columns already wider than the window do not grow.
  list.SetColumnWidth(0, 250);
  // The columns now need 500 pixels. The growth from 300 to 320 is above the threshold, so only
  // the columns' own width keeps them from changing.
  list.SetColumnWidth(1, 250);
  list.MoveWindow(0, 0, 320, 300);
  EXPECT_EQ(list.GetColumnWidth(0), 250);
  list.EnableColumnAutoSize(false);
  list.MoveWindow(0, 0, 200, 300);
  EXPECT_EQ(list.GetColumnWidth(0), 250);
}

TEST_F(ListTest, StoredWidthsApplyOnlyWhenTheirCountMatchesTheColumns) {
  App();
  // The first number is the count of columns and the widths follow, so this entry describes three
  // columns.
  AfxGetApp()->WriteProfileString("ListColumnWidths", "Widths", "3,50,60,70");
  struct Case {
    int columns;
    std::vector<int> widths;
  } cases[] = {{3, {50, 60, 70}}, {4, {80, 80, 80, 80}}};
  for (const Case& c : cases) {
    OvListCtrl other;
    ASSERT_TRUE(other.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 300, 100), &parent, kIdList + 1));
    for (int i = 0; i < c.columns; ++i) other.AddColumn("c", 80);
    // The stored widths are applied during this call and their count is compared with the columns
    // present, so the columns must have been added before it.
    other.EnableSaveRestore("Widths");
    std::vector<int> widths;
    for (int i = 0; i < c.columns; ++i) widths.push_back(other.GetColumnWidth(i));
    EXPECT_EQ(widths, c.widths) << c.columns << " columns";
    // Destroying the window writes the current widths back. The list with four columns ignored the
    // entry when reading, yet replaces it with its own here.
    other.SetColumnWidth(0, 42);
    other.DestroyWindow();
    const CString stored = AfxGetApp()->GetProfileString("ListColumnWidths", "Widths", "");
    EXPECT_EQ(stored, c.columns == 3 ? "3,42,60,70" : "4,42,80,80,80");
    // The loop has just overwritten the entry; it is put back so that the next case starts from
    // the same three widths.
    AfxGetApp()->WriteProfileString("ListColumnWidths", "Widths", "3,50,60,70");
  }
  // A value that is no list of numbers is left alone.
  AfxGetApp()->WriteProfileString("ListColumnWidths", "Bad", "2,x,5");
  OvListCtrl bad;
  ASSERT_TRUE(bad.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 300, 100), &parent, kIdList + 2));
  bad.AddColumn("a", 30);
  bad.AddColumn("b", 30);
  bad.EnableSaveRestore("Bad");
  // The count of 2 fits the two columns and the 5 is a valid number, but one bad field rejects the
  // whole entry, so column 1 keeps its 30.
  EXPECT_EQ(bad.GetColumnWidth(1), 30);
}

TEST_F(ListTest, HeaderClicksSortInNaturalOrderAndToggleTheDirection) {
  Make();
  list.AddColumn("Name", 100);
  list.AddColumn("Other", 100);
  const char* names[] = {"item10", "item2", "item1", "item33", "item3", "b2", "a10", "a9"};
  for (int i = 0; i < 8; ++i) {
    list.AddItem(names[i], static_cast<DWORD>(i));
    // The second column counts down from 8 to 1 while the item data counts up from 0. This tells
    // where a row came from after sorting.
    list.SetItemText(i, 1, std::to_string(8 - i).c_str());
  }
  list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);  // "item2" keeps its selection
  // reference/natural_order.sh (GNU sort -V).
  const std::vector<std::string> natural = {"a9", "a10", "b2", "item1", "item2", "item3", "item10", "item33"};
  driver.ClickHeader(list, 0);
  // Runs of digits compare as numbers: "a9" comes before "a10" and "item3" before "item10".
  // Compared character by character, both pairs would be the other way round.
  EXPECT_EQ(Column(0), natural);
  EXPECT_EQ(list.GetSortColumn(), 0);
  EXPECT_TRUE(list.GetSortAscending());
  // Rows move whole: their other texts, data and state go with them.
  EXPECT_EQ(list.GetItemText(4, 1), "7");
  // "item2" was added at index 1, with data 1 and the second text 8 - 1 = 7. It is the fifth name
  // in natural order, so all of this is now found at index 4.
  EXPECT_EQ(list.GetItemData(4), 1u);
  EXPECT_EQ(Selected(), std::vector<int>{4});
  driver.ClickHeader(list, 0);
  EXPECT_EQ(Column(0), std::vector<std::string>(natural.rbegin(), natural.rend()));
  EXPECT_FALSE(list.GetSortAscending());
  // Another column starts ascending again; the platform header shows the mark.
  driver.ClickHeader(list, 1);
  EXPECT_TRUE(list.GetSortAscending());
  EXPECT_EQ(Column(1), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8"}));
  HDITEM item{};
  item.mask = HDI_FORMAT;
  list.GetHeaderCtrl()->GetItem(1, &item);
  EXPECT_TRUE(item.fmt & HDF_SORTUP);
  list.GetHeaderCtrl()->GetItem(0, &item);
  // Only the sorted column shows a mark, so sorting by column 1 has to remove the one on column 0.
  EXPECT_FALSE(item.fmt & (HDF_SORTUP | HDF_SORTDOWN));
  // Missing columns and empty ranges fail.
  EXPECT_FALSE(list.SortItems(5, true, 0, -1));
  // Column 0 exists here, but a range from 3 to 3 holds no rows.
  EXPECT_FALSE(list.SortItems(0, true, 3, 3));
}

TEST_F(ListTest, ColumnSizingCanBeRefusedAndHasAMinimum) {
  Make();
  list.AddColumn("a", 100);
  list.SetMinimumColumnSize(30);
  HDITEM item{};
  item.mask = HDI_WIDTH;
  item.cxy = 10;
  // The width is set through the header, as a user's drag would do it. The 10 asked for is raised
  // to the minimum of 30.
  list.GetHeaderCtrl()->SetItem(0, &item);
  EXPECT_EQ(list.GetColumnWidth(0), 30);
  list.DisableColumnSizing(true);
  NMHEADER nm{};
  nm.iItem = 0;
  // The answer 1 to this notification forbids the header to start tracking, and 0 allows it.
  EXPECT_EQ(list.GetHeaderCtrl()->NotifyParent(nm.hdr, HDN_BEGINTRACK), 1);
  list.DisableColumnSizing(false);
  EXPECT_EQ(list.GetHeaderCtrl()->NotifyParent(nm.hdr, HDN_BEGINTRACK), 0);
}

TEST_F(ListTest, SelectionHelpers) {
  Make();
  list.AddColumn("Name", 100);
  const char* names[] = {"alpha", "beta", "gamma", "alps", "delta", "Alto", "x"};
  for (const char* name : names) list.AddItem(name);
  list.SelectAllItems(true);
  list.SetItemState(5, 0, LVIS_SELECTED);
  list.SetItemState(6, 0, LVIS_SELECTED);
  ASSERT_EQ(Selected().size(), 5u);
  int out[7] = {-1, -1, -1, -1, -1, -1, -1};
  // Five rows are selected but the array is said to hold two. The result is the number written,
  // not the number selected.
  EXPECT_EQ(list.GetSelIndexes(out, 2), 2);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], 1);
  EXPECT_EQ(out[2], -1) << "nothing written past max";
  list.ComplementSelection();
  EXPECT_EQ(Selected(), (std::vector<int>{5, 6}));
  const int extra[] = {0, 6};
  // The range is given backwards, from 4 to 2, and still covers rows 2 to 4. The extra rows 0 and
  // 6 are added, and row 5, selected before, is dropped.
  list.SetSelection(4, 2, extra, 2);
  EXPECT_EQ(Selected(), (std::vector<int>{0, 2, 3, 4, 6}));
  // "Alto" is found as well as "alpha" and "alps", so case does not matter in this call. The
  // earlier selection is replaced, not extended.
  list.SelectWithWildcards("al*", 0, false);
  EXPECT_EQ(Selected(), (std::vector<int>{0, 3, 5}));
  list.SetSelIndexes({});
  EXPECT_TRUE(Selected().empty());
  EXPECT_EQ(list.SetSelIndex(9), -1);
  EXPECT_EQ(list.SetSelIndex(2), 2);
  EXPECT_EQ(list.GetSelIndex(), 2);
  // Moving a row carries its texts to the new place.
  EXPECT_TRUE(list.MoveRow(0, 3));
  // The target is counted before the row is taken out: "alpha" goes in front of old row 3, and the
  // removal of row 0 then moves it up to index 2.
  EXPECT_EQ(Column(0)[2], "alpha");
  EXPECT_FALSE(list.MoveRow(1, 1));
  EXPECT_FALSE(list.CopyRow(-1, 2));
  list.SelectAllItems(true);
  list.DeleteSelectedItems();
  EXPECT_EQ(list.GetItemCount(), 0);
}

TEST_F(ListTest, CheckHelpersNeedCheckBoxes) {
  Make();
  list.AddColumn("Name", 100);
  for (int i = 0; i < 4; ++i) list.AddItem("r", static_cast<DWORD>(10 + i));
  // Without check boxes the answer is -1, so that it cannot be mistaken for a list in which no
  // item is checked, which would give 0.
  EXPECT_EQ(list.GetCheckedItemCount(), -1);
  DWORD data[4];
  EXPECT_EQ(list.GetCheckedItemData(data, 4), -1);
  list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_CHECKBOXES);
  list.SetCheckedIndexes({1, 3}, true);
  EXPECT_EQ(list.GetCheckedItemCount(), 2);
  std::vector<int> checked;
  list.GetCheckedIndexes(checked);
  EXPECT_EQ(checked, (std::vector<int>{1, 3}));
  // Two rows are checked but there is room for one. The data is that of the first checked row, 10
  // + 1 = 11.
  EXPECT_EQ(list.GetCheckedItemData(data, 1), 1);
  EXPECT_EQ(data[0], 11u);
  // A click on the box of one of several selected rows sets them all.
  list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  // Row 1 was checked and row 0 was not. Both end unchecked, because the other selected row takes
  // the clicked row's new state; toggling each by itself would have checked row 0.
  driver.ClickListCheckBox(list, 1);
  EXPECT_FALSE(list.GetCheck(0));
  EXPECT_FALSE(list.GetCheck(1));
  list.CheckAllItems(true);
  EXPECT_EQ(list.GetCheckedItemCount(), 4);
}

TEST_F(ListTest, ADragSelectsARangeAndWithCtrlKeepsTheEarlierSelection) {
  // Without a header row 0 starts at the top of the client area, and the height is exactly eight
  // rows. The points and the expected scrolling depend on both.
  Make(LVS_NOCOLUMNHEADER, 8 * CListCtrl::kRowHeight);
  list.AddColumn("Name", 150);
  for (int i = 0; i < 30; ++i) list.AddItem(("row " + std::to_string(i)).c_str());
  auto rowPoint = [&](int row) {
    // The point is in the middle of the row, counted from the row now at the top, so it stays
    // right after scrolling. With row 0 on top, row 4 is at 4 row heights and a half.
    return CPoint(20, (row - list.GetTopIndex()) * CListCtrl::kRowHeight + CListCtrl::kRowHeight / 2);
  };
  list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  driver.PressMouse(list, rowPoint(4), MK_CONTROL);
  driver.DragMouse(list, rowPoint(6));
  EXPECT_TRUE(list.IsDragging());
  // The drag does its work on timer ticks, so the clock has to run before the release and once
  // more after it before the result is looked at.
  driver.AdvanceClock(50);
  driver.ReleaseMouse(list, rowPoint(6));
  driver.AdvanceClock(50);
  EXPECT_FALSE(list.IsDragging());
  EXPECT_EQ(CWnd::GetCapture(), nullptr);
  EXPECT_EQ(Selected(), (std::vector<int>{0, 4, 5, 6}));
  // Without Ctrl the old selection goes; below the rows the list scrolls.
  driver.PressMouse(list, rowPoint(2));
  // The point lies 30 pixels under the eighth row, outside the client area, which makes the list
  // scroll by one row at the next tick.
  driver.DragMouse(list, CPoint(20, 8 * CListCtrl::kRowHeight + 30));
  driver.AdvanceClock(50);
  EXPECT_EQ(list.GetTopIndex(), 1);
  driver.ReleaseMouse(list, CPoint(20, 8 * CListCtrl::kRowHeight + 30));
  driver.AdvanceClock(50);
  const std::vector<int> selected = Selected();
  ASSERT_FALSE(selected.empty());
  EXPECT_EQ(selected.front(), 2);
  // The row below the last whole one: top index 0 (before the tick's
  // scroll) plus eight rows a page.
  EXPECT_EQ(selected.back(), 8);
}

TEST_F(ListTest, DisabledColoursSwitchWithTheWindowState) {
  Make();
  list.SetRowColors(RGB(1, 1, 1), RGB(2, 2, 2), RGB(3, 3, 3));
  // The third colour is -1, meaning none is given, so the disabled list uses the row background
  // RGB(5, 5, 5) for its own background too.
  list.SetDisabledRowColors(RGB(4, 4, 4), RGB(5, 5, 5), static_cast<COLORREF>(-1));
  EXPECT_EQ(list.GetDisabledBackgroundColor(), RGB(5, 5, 5));
  list.EnableWindow(FALSE);
  EXPECT_EQ(list.GetBkColor(), RGB(3, 3, 3)) << "disabled colours are off";
  list.EnableWindow(TRUE);
  // The switch is turned on while the window is enabled. The colours change when the window is
  // next disabled and go back when it is enabled again.
  list.EnableDisabledColors(true);
  list.EnableWindow(FALSE);
  EXPECT_EQ(list.GetBkColor(), RGB(5, 5, 5));
  EXPECT_EQ(list.GetTextColor(), RGB(4, 4, 4));
  list.EnableWindow(TRUE);
  EXPECT_EQ(list.GetBkColor(), RGB(3, 3, 3));
  EXPECT_EQ(list.GetTextColor(), RGB(1, 1, 1));
}

TEST_F(ListTest, AnEmptyListShowsItsTextTenPixelsBelowTheHeader) {
  Make();
  list.AddColumn("Name", 100);
  list.SetEmptyCtrlText("Nothing to show");
  const std::string calls = ctltest::Picture(list).Calls();
  CRect item;
  list.GetHeaderCtrl()->GetItemRect(0, &item);
  // The header's lower edge is taken from the header itself. With a header 20 pixels high the
  // text's rectangle is "0,30,300,300".
  const std::string rect = "0," + std::to_string(item.bottom + 10) + ",300,300";
  EXPECT_NE(calls.find("DrawText " + rect + " " + std::to_string(DT_CENTER | DT_WORDBREAK | DT_NOCLIP | DT_NOPREFIX) +
                       " \"Nothing to show\""),
            std::string::npos)
      << calls;
  list.AddItem("one");
  EXPECT_EQ(ctltest::Picture(list).Calls().find("Nothing to show"), std::string::npos);
}

// ---- copies ----

// The cells of an HTML table, row by row, as libxml2 reads them.
std::vector<std::vector<std::string>> TableCells(const std::string& html, std::string* caption = nullptr) {
  std::vector<std::vector<std::string>> rows;
  htmlDocPtr doc = htmlReadMemory(html.data(), static_cast<int>(html.size()), nullptr, "UTF-8",
                                  HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
  if (doc == nullptr) return rows;
  std::vector<xmlNode*> stack{xmlDocGetRootElement(doc)};
  // A lambda cannot name itself, so it is handed to itself as the first argument. The loop goes
  // through the siblings and the call through the children.
  auto walk = [&](auto&& self, xmlNode* node) -> void {
    for (xmlNode* n = node; n != nullptr; n = n->next) {
      if (n->type != XML_ELEMENT_NODE) continue;
      const std::string name = reinterpret_cast<const char*>(n->name);
      if (name == "tr") rows.emplace_back();
      if (name == "td" || name == "th" || name == "caption") {
        // libxml2 returns a newly allocated copy, which the caller has to release with xmlFree; it
        // may also be null, which counts as empty text.
        xmlChar* text = xmlNodeGetContent(n);
        const std::string value = text ? reinterpret_cast<const char*>(text) : "";
        xmlFree(text);
        if (name == "caption") {
          if (caption) *caption = value;
        } else if (!rows.empty()) {
          // A cell belongs to the row opened last. One that came before the first row would be
          // left out.
          rows.back().push_back(value);
        }
        // The content already includes the text of nested elements, so the walk does not go into a
        // cell.
        continue;
      }
      self(self, n->children);
    }
  };
  walk(walk, xmlDocGetRootElement(doc));
  xmlFreeDoc(doc);
  return rows;
}

TEST_F(ListTest, TheTextCopyHasCaptionUnderlinesTabsAndLineEnds) {
  Make();
  list.AddColumn("A", 50);
  list.AddColumn("BB", 50);
  list.AddItem("1");
  list.SetItemText(0, 1, "x y");
  list.AddItem("2");
  list.SetItemText(1, 1, "<b>z</b>");
  // Each underline is as long as the text above it: seven signs under "Caption", one under "A" and
  // two under "BB". The list of indexes below gives just the row, without caption or header.
  EXPECT_EQ(std::string(list.ToString("Caption")),
            "Caption\r\n=======\r\nA\tBB\r\n-\t--\r\n1\tx y\r\n2\t<b>z</b>\r\n");
  EXPECT_EQ(std::string(list.ToString(std::vector<int>{1})), "2\t<b>z</b>\r\n");
  EXPECT_EQ(std::string(list.ToHTML("Caption")),
            "<table><caption>Caption</caption><thead><tr><th>A</th><th>BB</th></tr></thead><tbody>"
            "<tr><td>1</td><td>x y</td></tr><tr><td>2</td><td><b>z</b></td></tr></tbody></table>");
  std::string caption;
  const auto cells = TableCells(std::string(list.ToHTML("Caption")), &caption);
  EXPECT_EQ(caption, "Caption");
  // The cell with the b element reads as "z" here, because the HTML copy passes its tags on as
  // markup, while the text copy shows them as characters.
  EXPECT_EQ(cells, (std::vector<std::vector<std::string>>{{"A", "BB"}, {"1", "x y"}, {"2", "z"}}));
}

TEST_F(ListTest, CopiesGoToTheClipboardAsTextAndHtml) {
  Make();
  list.AddColumn("A", 50);
  list.AddColumn("BB", 50);
  for (int i = 0; i < 3; ++i) {
    list.AddItem(("r" + std::to_string(i)).c_str());
    list.SetItemText(i, 1, std::to_string(i * 10).c_str());
  }
  const UINT html = RegisterClipboardFormat("HTML Format");
  // Nothing selected: an empty text and an empty table.
  list.CopySelection();
  // An empty selection still replaces what the clipboard held, in both formats.
  EXPECT_EQ(ctltest::ClipboardBytes(CF_TEXT), "");
  std::string block = ctltest::ClipboardBytes(html);
  EXPECT_NE(block.find("<!--StartFragment -->\n<table><tbody></tbody></table>\n<!--EndFragment-->"), std::string::npos);
  // Ctrl+C copies the selection, Ctrl+Shift+C the whole list with its header.
  list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
  // Row 2 was selected before row 0, but the copy comes in the order of the rows.
  list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  // The key message carries only the C; the modifiers are set separately and must be down before
  // it is sent. They are released again below, so that later steps do not see them.
  ui::SetKeyDown(VK_CONTROL, true);
  driver.KeyDown(list, 'C');
  EXPECT_EQ(ctltest::ClipboardBytes(CF_TEXT), "r0\t0\r\nr2\t20\r\n");
  block = ctltest::ClipboardBytes(html);
  // The table is cut out by the offsets in the header, the way a program that pastes would do it.
  const std::size_t start = Field(block, "StartFragment"), end = Field(block, "EndFragment");
  EXPECT_EQ(TableCells(block.substr(start, end - start)),
            (std::vector<std::vector<std::string>>{{"r0", "0"}, {"r2", "20"}}));
  ui::SetKeyDown(VK_SHIFT, true);
  driver.KeyDown(list, 'C');
  ui::SetKeyDown(VK_SHIFT, false);
  ui::SetKeyDown(VK_CONTROL, false);
  EXPECT_EQ(ctltest::ClipboardBytes(CF_TEXT), "A\tBB\r\n-\t--\r\nr0\t0\r\nr1\t10\r\nr2\t20\r\n");
  // Without a header row the list never writes one.
  list.ModifyStyle(0, LVS_NOCOLUMNHEADER);
  // Rows 0 and 2 are still selected, but this call copies the whole list.
  list.EditCopy();
  EXPECT_EQ(ctltest::ClipboardBytes(CF_TEXT), "r0\t0\r\nr1\t10\r\nr2\t20\r\n");
}

// ---- the flat header ----

TEST_F(ListTest, TheFlatHeaderDrawsTheEngravedSortMark) {
  Make();
  list.AddColumn("Name", 100);
  list.AddColumn("Value", 80);
  list.AddItem("b");
  list.AddItem("a");
  ASSERT_TRUE(list.SubclassHeader(true));
  CFlatHeaderCtrl* flat = list.GetFlatHeader();
  ASSERT_NE(flat, nullptr);
  driver.ClickHeader(list, 0);
  EXPECT_EQ(flat->GetSortColumn(), 0);
  EXPECT_EQ(list.GetItemText(0, 0), "a");
  HDITEM item{};
  item.mask = HDI_FORMAT;
  list.GetHeaderCtrl()->GetItem(0, &item);
  // The sorted item is marked as owner-drawn instead of getting the platform's sort flags; with
  // both, the mark could appear twice.
  EXPECT_TRUE(item.fmt & HDF_OWNERDRAW);
  EXPECT_FALSE(item.fmt & (HDF_SORTUP | HDF_SORTDOWN)) << "the flat header draws its own mark";
  // Item 0 spans 0..100 and is 20 high: with spacing 6 the highlight edge of
  // an ascending mark runs from (100 - 12, 5) to (100 - 9, 20 - 6).
  ASSERT_EQ(CHeaderCtrl::kHeight, 20);
  // The mark's lines as drawn for item 0.
  auto markLines = [&]() {
    CBitmap bitmap;
    bitmap.CreateBitmap(200, 20, 1, 32, nullptr);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&bitmap);
    // DrawItem is called directly and its drawing calls are recorded, of which only the lines are
    // kept. The strings below thus check the mark's geometry and the order of its strokes, but not
    // its colours.
    ui::DcRecording recording;
    dc.SetRecording(&recording);
    DRAWITEMSTRUCT dis{};
    dis.itemID = 0;
    dis.hDC = dc.GetSafeHdc();
    dis.rcItem = CRect(0, 0, 100, 20);
    flat->DrawItem(&dis);
    std::string lines;
    for (const auto& call : recording.calls)
      if (call.rfind("MoveTo", 0) == 0 || call.rfind("LineTo", 0) == 0) lines += call + "\n";
    return lines;
  };
  // The tip is at the top: from (88, 5) down to (91, 14), along the base to (83, 14), then from
  // (84, 13) back up to (88, 4).
  EXPECT_EQ(markLines(), "MoveTo 88,5\nLineTo 91,14\nLineTo 83,14\nMoveTo 84,13\nLineTo 88,4\n");
  // The painted header shows the engraved dividers at the column edges.
  const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
  {
    const ctltest::Picture picture(list);
    // A divider is a shadow line at the column's right edge with a highlight line beside it: 100
    // and 101 for the first column, and 100 + 80 = 180 for the second.
    EXPECT_EQ(picture.At(100, 10), shadow);
    EXPECT_EQ(picture.At(101, 10), light);
    EXPECT_EQ(picture.At(180, 10), shadow);
  }
  driver.ClickHeader(list, 0);
  // The second click sorts descending, so the mark is turned over: the base is at y 5 and the tip
  // at y 15.
  EXPECT_EQ(markLines(), "MoveTo 91,5\nLineTo 87,15\nMoveTo 87,14\nLineTo 84,5\nLineTo 91,5\n");
  // Another column sorted: the first stays owner-drawn, without the mark.
  EXPECT_EQ(flat->SetSortImage(1, 1), 0);
  list.GetHeaderCtrl()->GetItem(0, &item);
  EXPECT_TRUE(item.fmt & HDF_OWNERDRAW);
  // The header keeps the parent's client width.
  list.MoveWindow(0, 0, 250, 200);
  CRect header;
  list.GetHeaderCtrl()->GetClientRect(&header);
  EXPECT_EQ(header.Width(), 250);
}

// ---- in-place editing ----

class AcceptingList : public OvListCtrl {
public:
  // Returning true takes the text without asking the parent.
  bool AcceptEdit(CString& text, int, int) override { return text != "refuse"; }
};

TEST_F(ListTest, TheCellEditorSitsOverTheCellAndMovesWithTheKeys) {
  Make();
  list.AddColumn("Name", 100);
  list.AddColumn("Value", 80, LVCFMT_RIGHT);
  for (int i = 0; i < 3; ++i) {
    list.AddItem(("n" + std::to_string(i)).c_str());
    list.SetItemText(i, 1, std::to_string(i).c_str());
  }
  CEdit* editor = list.EditSubLabel(1, 1);
  ASSERT_NE(editor, nullptr);
  CRect cell, rect;
  list.GetItemRect(1, &cell, LVIR_BOUNDS);
  rect = editor->GetRectInParent();
  // Column 1 starts at 100 and the editor 4 pixels further in. Its right edge is at 104 + 80 - 3 -
  // 6 = 175.
  EXPECT_EQ(rect.left, 100 + 4);
  EXPECT_EQ(rect.right, 100 + 4 + 80 - 3 - 6) << "a right-aligned column is 6 pixels narrower";
  EXPECT_EQ(rect.top, cell.top);
  EXPECT_TRUE(editor->GetStyle() & ES_RIGHT);
  // The style is taken away while an editor is open and is back once editing has ended, as checked
  // at the end of the test.
  EXPECT_FALSE(list.GetStyle() & LVS_SHOWSELALWAYS);
  // Nobody takes the text: the parent is asked and answers no.
  driver.ReplaceText(list, CInPlaceEdit::kEditorId, "changed  ");
  // The key goes to the editor itself: it is gone once the key moved it.
  editor->SendMessage(WM_KEYDOWN, VK_TAB, 1);  // the editor moves to (2, 0)
  // The parent's answer was no, so the cell keeps its old text although the editor moved on.
  EXPECT_EQ(list.GetItemText(1, 1), "1");
  ASSERT_FALSE(parent.notifications.empty());
  EXPECT_EQ(parent.notifications.back(), LVN_ENDLABELEDITA);
  // Each Tab closes one editor and opens another, so the pointer is fetched again from the list
  // after every key.
  auto* next = dynamic_cast<CInPlaceEdit*>(list.GetDlgItem(CInPlaceEdit::kEditorId));
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->GetRow(), 2);
  EXPECT_EQ(next->GetColumn(), 0);
  // Tab on the last cell opens the same cell; the parent takes this text.
  next->SendMessage(WM_KEYDOWN, VK_TAB, 1);
  next = dynamic_cast<CInPlaceEdit*>(list.GetDlgItem(CInPlaceEdit::kEditorId));
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->GetColumn(), 1);
  next->SendMessage(WM_KEYDOWN, VK_TAB, 1);
  next = dynamic_cast<CInPlaceEdit*>(list.GetDlgItem(CInPlaceEdit::kEditorId));
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->GetRow(), 2);
  EXPECT_EQ(next->GetColumn(), 1);
  // From here on the parent accepts, and the next text that is ended goes into the cell.
  parent.notifyAnswer = 1;
  driver.ReplaceText(list, CInPlaceEdit::kEditorId, "taken  ");
  // Taking the focus away from the editor ends the edit. The trailing blanks are gone from the
  // stored text.
  list.SetFocus();
  EXPECT_EQ(list.GetItemText(2, 1), "taken");
  EXPECT_EQ(list.GetDlgItem(CInPlaceEdit::kEditorId), nullptr);
  EXPECT_TRUE(list.GetStyle() & LVS_SHOWSELALWAYS);
  // A missing or too narrow column gives no editor.
  EXPECT_EQ(list.EditSubLabel(0, 5), nullptr);
  list.SetColumnWidth(0, 4);
  EXPECT_EQ(list.EditSubLabel(0, 0), nullptr);
}

TEST_F(ListTest, ADerivedListThatAcceptsEditsNeverAsksTheParent) {
  AcceptingList own;
  ASSERT_TRUE(own.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 200), &parent, kIdList + 3));
  own.AddColumn("Name", 100);
  own.AddItem("old");
  ASSERT_NE(own.EditSubLabel(0, 0), nullptr);
  driver.ReplaceText(own, CInPlaceEdit::kEditorId, "new");
  // Cleared before the edit ends, so that the search below sees only what ending it sends.
  parent.notifications.clear();
  own.SetFocus();
  EXPECT_EQ(own.GetItemText(0, 0), "new");
  EXPECT_TRUE(std::find(parent.notifications.begin(), parent.notifications.end(), LVN_ENDLABELEDITA) ==
              parent.notifications.end());
  // Escape: nothing is taken unless the parent answers 1.
  CEdit* editor = own.EditSubLabel(0, 0);
  ASSERT_NE(editor, nullptr);
  driver.ReplaceText(own, CInPlaceEdit::kEditorId, "typed");
  // AcceptEdit would return true for "typed", yet the cell keeps "new": Escape goes past it and
  // asks the parent, which has not been set to answer 1.
  editor->SendMessage(WM_CHAR, VK_ESCAPE, 0);
  EXPECT_EQ(own.GetItemText(0, 0), "new");
  EXPECT_EQ(parent.notifications.back(), LVN_ENDLABELEDITA);
  // The list is local to the test and its parent window is destroyed only in TearDown, so its
  // window is closed here first.
  own.DestroyWindow();
}

}  // namespace
