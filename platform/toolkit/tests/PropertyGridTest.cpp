/*
 * Drives a property grid inside a host window and checks values, notifications, row layout and
 * painting. The fixture builds two categories with four items. Edits made through the grid, by
 * call or by mouse, reach the item and then the host, which logs a code and an item ID; setters
 * called on an item change the value without a log entry. Tests compare that log with the items'
 * values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/toolkit/PropertyGrid.h"
#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/headless/Driver.h"

namespace {

// The grid's owner: records the notifications it gets.
class Host : public CWnd {
public:
  // Notification code first, then the item's ID, or 0 when the message carries no item.
  std::vector<std::pair<WPARAM, UINT>> notes;

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The item's pointer travels in lParam. Only its ID is kept, so the log can be compared
    // without touching the item again. Other messages go on to the base class.
    if (message == XTPWM_PROPERTYGRID_NOTIFY) {
      auto* item = reinterpret_cast<CXTPPropertyGridItem*>(lParam);
      notes.emplace_back(wParam, item ? item->GetID() : 0);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class BrowseItem : public CXTPPropertyGridItem {
public:
  using CXTPPropertyGridItem::CXTPPropertyGridItem;
  std::vector<UINT> pressed;
  // Stands in for a folder dialog: it notes which button was pressed and enters a fixed path
  // through OnValueChanged, so the test needs no user input.
  void OnInplaceButtonDown(CXTPPropertyGridInplaceButton* button) override {
    pressed.push_back(button->GetID());
    OnValueChanged("/chosen/folder");
  }
};

class PropertyGridTest : public ::testing::Test {
protected:
  // Layout tests depend on these settings: no tool bar, so rows start at 0; no sorting, so they
  // keep the order in which items are added; and in-place buttons on every row, so one can be
  // clicked without selecting its row first.
  void SetUp() override {
    host.CreateEx(0, "Host", "host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0);
    grid.Create(CRect(0, 0, 400, 300), &host, 1074);
    grid.ShowHelp(TRUE);
    grid.ShowToolBar(FALSE);
    grid.SetShowInplaceButtonsAlways(TRUE);
    grid.SetTheme(8);
    grid.HighlightChangedItems(TRUE);
    grid.SetPropertySort(xtpGridSortNoSort);
    CXTPPropertyGridItem* interface = grid.AddCategory("Interface");
    boolItem = static_cast<CXTPPropertyGridItemBool*>(
        interface->AddChildItem(new CXTPPropertyGridItemBool("Enable HTML source\nAdds a tab.", TRUE)));
    boolItem->SetID(13);
    // The item is created with value 2 before any constraint exists; its text "UV" comes from the
    // constraint added below.
    enumItem = static_cast<CXTPPropertyGridItemEnum*>(interface->AddChildItem(new CXTPPropertyGridItemEnum("Scaling", 2)));
    enumItem->SetID(20);
    enumItem->GetConstraints()->AddConstraint("None", 0);
    enumItem->GetConstraints()->AddConstraint("UV", 2);
    enumItem->GetConstraints()->AddConstraint("Pareto", 5);
    numberItem = static_cast<CXTPPropertyGridItemNumber*>(
        interface->AddChildItem(new CXTPPropertyGridItemNumber("Components", 3)));
    numberItem->SetID(21);
    CXTPPropertyGridItem* dirs = grid.AddCategory("Default directories");
    browse = static_cast<BrowseItem*>(dirs->AddChildItem(new BrowseItem("Plugin directory", "/plugins")));
    browse->SetID(11);
    // The expand button is what makes PressInplaceButton and the click at the right edge work for
    // this item; the number item has none.
    browse->SetFlags(xtpGridItemHasEdit | xtpGridItemHasExpandButton);
    interface->Expand();
    dirs->Expand();
    // Drops whatever the setup itself may have sent, so each test counts from an empty log.
    host.notes.clear();
  }

  // Declared first, so the driver exists before the windows are constructed and outlives them.
  ui::test::Driver driver;
  Host host;
  CXTPPropertyGrid grid;
  CXTPPropertyGridItemBool* boolItem = nullptr;
  CXTPPropertyGridItemEnum* enumItem = nullptr;
  CXTPPropertyGridItemNumber* numberItem = nullptr;
  BrowseItem* browse = nullptr;
};

TEST_F(PropertyGridTest, CaptionCarriesDescriptionAndItemsAreFoundById) {
  // The first line break splits the text given to the constructor: the caption before it, the
  // description after it.
  EXPECT_EQ(boolItem->GetCaption(), CString("Enable HTML source"));
  EXPECT_EQ(boolItem->GetDescription(), CString("Adds a tab."));
  EXPECT_EQ(grid.FindItem(13u), boolItem);
  EXPECT_EQ(grid.FindItem("Plugin directory"), browse);
  EXPECT_EQ(grid.FindItem(999u), nullptr);
  EXPECT_EQ(enumItem->GetValue(), CString("UV"));
  EXPECT_EQ(boolItem->GetValue(), CString("True"));
  EXPECT_EQ(numberItem->GetValue(), CString("3"));
  for (auto* item : {static_cast<CXTPPropertyGridItem*>(boolItem), static_cast<CXTPPropertyGridItem*>(enumItem),
                     static_cast<CXTPPropertyGridItem*>(numberItem)})
    EXPECT_FALSE(item->IsValueChanged());
}

TEST_F(PropertyGridTest, EditsNotifyAndHighlightChangedItems) {
  struct Case {
    CXTPPropertyGridItem* item;
    const char* text;
    bool accepted;
    const char* after;
  };
  // The order matters: each refused text follows an accepted one for the same item, and the value
  // must stay as that edit left it. "Log" is not among the constraints, "1.5" is not a whole
  // number and the last text is too large for an integer.
  const Case cases[] = {
      {boolItem, "False", true, "False"},   {boolItem, "maybe", false, "False"}, {enumItem, "Pareto", true, "Pareto"},
      {enumItem, "Log", false, "Pareto"},   {numberItem, "12", true, "12"},     {numberItem, "1.5", false, "12"},
      {numberItem, "99999999999999999999", false, "12"},
  };
  for (const Case& c : cases) {
    host.notes.clear();
    EXPECT_EQ(grid.EditItemValue(c.item, c.text), c.accepted) << c.text;
    EXPECT_EQ(c.item->GetValue(), CString(c.after)) << c.text;
    // An accepted edit notifies exactly once, a refused one not at all.
    EXPECT_EQ(host.notes.size(), c.accepted ? 1u : 0u) << c.text;
    if (c.accepted) {
      EXPECT_EQ(host.notes[0], std::make_pair(XTP_PGN_ITEMVALUE_CHANGED, c.item->GetID()));
    }
    // This holds for refused texts too, since the accepted edit before them already moved the item
    // off its default.
    EXPECT_TRUE(grid.IsDrawnChanged(c.item)) << c.text;
  }
  EXPECT_FALSE(boolItem->GetBool());
  EXPECT_EQ(enumItem->GetEnum(), 5);
  EXPECT_EQ(numberItem->GetNumber(), 12);
  // Back to the default value: no longer highlighted.
  EXPECT_TRUE(grid.EditItemValue(numberItem, "3"));
  // The mark depends on comparing with the starting value 3, not on whether an edit ever took
  // place.
  EXPECT_FALSE(grid.IsDrawnChanged(numberItem));
  grid.HighlightChangedItems(FALSE);
  // The scaling still differs from its default, 5 against 2, so only the switched-off highlighting
  // can clear its mark.
  EXPECT_FALSE(grid.IsDrawnChanged(enumItem));
}

TEST_F(PropertyGridTest, EnumOutsideConstraintsKeepsOldValue) {
  // No constraint has the value 7, so the setter leaves the 2 in place. Zero, tried next, is an
  // ordinary value here because "None" uses it.
  enumItem->SetEnum(7);
  EXPECT_EQ(enumItem->GetEnum(), 2);
  EXPECT_EQ(enumItem->GetValue(), CString("UV"));
  enumItem->SetEnum(0);
  EXPECT_EQ(enumItem->GetValue(), CString("None"));
}

TEST_F(PropertyGridTest, CheckBoxClickTogglesABoolWithItsOwnTexts) {
  boolItem->SetCheckBoxStyle(TRUE);
  ASSERT_TRUE(boolItem->SetTrueFalseText("Yes", "No"));
  EXPECT_EQ(boolItem->GetValue(), CString("Yes"));
  EXPECT_TRUE(grid.ToggleCheckBox(boolItem));
  EXPECT_FALSE(boolItem->GetBool());
  EXPECT_EQ(boolItem->GetValue(), CString("No"));
  // The driver's click on the value cell (left of the in-place button).
  CRect cell;
  for (const CXTPPropertyGrid::Row& row : grid.GetRows())
    if (row.item == boolItem) cell = row.rect;
  // An empty rectangle would mean that the item has no row, and the click below would hit
  // something else.
  ASSERT_FALSE(cell.IsRectEmpty());
  // The row is 400 wide, so this is x = 210, just right of the middle and in the value column. The
  // press alone toggles the item.
  driver.PressMouse(grid, CPoint(cell.left + cell.Width() / 2 + 10, cell.CenterPoint().y));
  EXPECT_TRUE(boolItem->GetBool());
  EXPECT_EQ(boolItem->GetValue(), CString("Yes"));
  // One notification from ToggleCheckBox and one from the click; 13 is the ID of the item.
  EXPECT_EQ(std::count(host.notes.begin(), host.notes.end(), std::make_pair(XTP_PGN_ITEMVALUE_CHANGED, 13u)), 2);
}

TEST_F(PropertyGridTest, PlainSetterDoesNotNotify) {
  boolItem->SetBool(FALSE);
  numberItem->SetNumber(8);
  EXPECT_TRUE(host.notes.empty());
}

TEST_F(PropertyGridTest, ReadOnlyAndHiddenItemsRefuseEdits) {
  numberItem->SetReadOnly(TRUE);
  EXPECT_FALSE(grid.EditItemValue(numberItem, "5"));
  boolItem->SetHidden(TRUE);
  // Hiding blocks edits as well as removing the row, even when the item is addressed directly.
  EXPECT_FALSE(grid.EditItemValue(boolItem, "False"));
  EXPECT_TRUE(host.notes.empty());
  for (const auto& row : grid.GetRows()) EXPECT_NE(row.item, boolItem);
}

TEST_F(PropertyGridTest, InplaceButtonAndRowsFollowLayout) {
  EXPECT_FALSE(grid.PressInplaceButton(numberItem, XTP_ID_PROPERTYGRID_EXPANDBUTTON));
  // A copy, so the rectangles used for the clicks stay the same while the grid changes.
  const auto rows = grid.GetRows();
  // Two categories, four items, rows from the top (no tool bar).
  ASSERT_EQ(rows.size(), 6u);
  // Rows are stacked without gaps over the full width: row i runs from i to i + 1 row heights.
  // Categories take a row like any item, which puts the last item at index 5.
  for (size_t i = 0; i < rows.size(); ++i)
    EXPECT_EQ(rows[i].rect, CRect(0, int(i) * CXTPPropertyGrid::kRowHeight, 400, int(i + 1) * CXTPPropertyGrid::kRowHeight));
  EXPECT_EQ(rows[5].item, browse);
  EXPECT_EQ(grid.GetHelpRect(), CRect(0, 300 - CXTPPropertyGrid::kHelpHeight, 400, 300));
  // A click on the "..." button of the row (always shown).
  driver.PressMouse(grid, CPoint(395, rows[5].rect.top + 5));
  driver.ReleaseMouse(grid, CPoint(395, rows[5].rect.top + 5));
  // Exactly one entry: press and release together count as one button press. The same click also
  // selects the row.
  EXPECT_EQ(browse->pressed, std::vector<UINT>{XTP_ID_PROPERTYGRID_EXPANDBUTTON});
  EXPECT_EQ(browse->GetValue(), CString("/chosen/folder"));
  EXPECT_EQ(grid.GetSelectedItem(), browse);
  // Collapsing a category hides its items.
  grid.GetCategories()[0]->Collapse();
  // The three items of the first category disappear while its own row stays: 6 - 3 = 3.
  EXPECT_EQ(grid.GetRows().size(), 3u);
  grid.ShowToolBar(TRUE);
  EXPECT_EQ(grid.GetRows()[0].rect.top, CXTPPropertyGrid::kToolBarHeight);
}

TEST_F(PropertyGridTest, HelpPanelShowsSelectedCaptionAndDescription) {
  boolItem->Select();
  ui::DcRecording recording;
  CBitmap bitmap;
  bitmap.CreateBitmap(400, 300, 1, 32, nullptr);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  dc.SelectObject(&bitmap);
  dc.SetRecording(&recording);
  grid.PaintTree(dc);
  dc.DeleteDC();
  const CRect help = grid.GetHelpRect();
  bool caption = false, description = false;
  for (const std::string& call : recording.calls) {
    // The description appears in the help panel 6 pixels in and 20 down, below the caption.
    if (call.find("\"Adds a tab.\"") != std::string::npos)
      description = call.find(std::to_string(help.left + 6) + "," + std::to_string(help.top + 20)) != std::string::npos;
    // The caption is also drawn in the item's own row, so the text alone proves nothing. The
    // search looks for the panel's y as well, and a later call for the row cannot undo a match.
    if (call.find("\"Enable HTML source\"") != std::string::npos &&
        call.find(std::to_string(help.top + 4)) != std::string::npos)
      caption = true;
  }
  EXPECT_TRUE(caption);
  EXPECT_TRUE(description);
}

TEST_F(PropertyGridTest, ResetContentEmptiesGrid) {
  // Something is selected first, so the test shows that the reset clears the selection along with
  // the rows and the lookup by ID.
  boolItem->Select();
  grid.ResetContent();
  EXPECT_EQ(grid.GetSelectedItem(), nullptr);
  EXPECT_TRUE(grid.GetRows().empty());
  EXPECT_EQ(grid.FindItem(13u), nullptr);
}

}  // namespace
