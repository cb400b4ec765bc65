// The property grid's rows, values and editors; pictures are checked at the
// positions the grid's layout rules give.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "guicomponents/InfoTipWnd.h"
#include "guicomponents/propertygrid/PropertyInPlaceEdit.h"
#include "guicomponents/propertygrid/PropertyItems.h"
#include "guicomponents/propertygrid/PropertyListCtrl.h"
#include "platform/window/CDC.h"
#include "platform/window/CFileDialog.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/SystemServices.h"
#include "platform/window/headless/Driver.h"

namespace {

// Records the row of each change notice. The item hooks are empty because the fixture adds its
// items itself.
struct Manager : PropertyItemManager {
  void InitItems(int) override {}
  void ExitItems(int) override {}
  void OnDataChanged(PropertyItem*, PropertyListCtrl*, int row) override { changedRows.push_back(row); }
  std::vector<int> changedRows;
};

// Sets up a 400 x 300 grid with two categories. "General" is open and "Colours" is closed, so the
// rows are 0 General, 1 Count, 2 Legend, 3 Colours; once Colours is opened, 4 is Back and 5 is
// Bold. Tests use these row numbers throughout, whereas SetCurSelByID takes the item ids 1 to 4.
class PropertyGridTest : public ::testing::Test {
protected:
  void SetUp() override {
    parent.Create(nullptr, "page", WS_CHILD | WS_VISIBLE, CRect(0, 0, 420, 320), nullptr, 100);
    list.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), &parent, 16038);
    PropertyItemCategory* general = manager.AddPropertyCategory("General", "All of it", true);
    // The fixture keeps plain pointers for looking at the items; no test deletes them.
    number = new PropertyItemNumber("Count", 1, "How many");
    yesNo = new PropertyItemListYesNo("Legend", 2, "");
    general->AddPropertyItem(number);
    general->AddPropertyItem(yesNo);
    PropertyItemCategory* colours = manager.AddPropertyCategory("Colours", "", false);
    colour = new PropertyItemColorPopup("Back", 3, "");
    colours->AddPropertyItem(colour);
    colours->AddPropertyItem(new PropertyItemFloat("Bold", 4, ""));
    // Handed over last, when both categories already hold their items.
    list.SetPropertyItemManager(&manager);
  }
  // The grid drawn into a picture of its client size.
  void Render(CDC& dc, CBitmap& bitmap) {
    CClientDC screen(&list);
    dc.CreateCompatibleDC(&screen);
    bitmap.CreateCompatibleBitmap(&screen, kWidth, kHeight);
    dc.SelectObject(&bitmap);
    list.Paint(dc);
  }
  // The drop-down editor of the "Legend" row, reached by selecting the row.
  PropertyInPlaceComboBox* OpenLegendEditor() {
    // Going through row 1 first makes the choice of row 2 a real change of selection. The result
    // is null if the editor is of another kind, so callers assert on it.
    list.SelectRow(1);
    list.SelectRow(2);
    return dynamic_cast<PropertyInPlaceComboBox*>(list.GetInPlaceControl());
  }
  // What draw paints over window's client size, on a ground of RGB(1, 2, 3),
  // row by row.
  static std::vector<COLORREF> Pixels(CWnd& window, const std::function<void(CDC&, const CRect&)>& draw) {
    CRect client;
    window.GetClientRect(&client);
    CDC dc;
    CBitmap bitmap;
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, client.Width(), client.Height());
    dc.SelectObject(&bitmap);
    dc.FillSolidRect(&client, RGB(1, 2, 3));
    draw(dc, client);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < client.Height(); ++y)
      for (int x = 0; x < client.Width(); ++x) pixels.push_back(dc.GetPixel(x, y));
    return pixels;
  }
  static constexpr int kWidth = 400;
  static constexpr int kHeight = 300;
  ui::test::Driver driver;
  CWnd parent;
  PropertyListCtrl list;
  Manager manager;
  PropertyItemNumber* number = nullptr;
  PropertyItemListYesNo* yesNo = nullptr;
  PropertyItemColorPopup* colour = nullptr;
};

TEST_F(PropertyGridTest, RowsFollowTheCategoriesAndOnlyExpandedChildren) {
  ASSERT_EQ(list.GetCount(), 4);  // General, Count, Legend, Colours
  EXPECT_EQ(list.GetPropertyItem(1), number);
  EXPECT_EQ(list.GetPropertyItem(4), nullptr);
  // Opening the category adds its two items to the four rows, which makes six, and Back, the first
  // of them, lands at index 4.
  EXPECT_TRUE(list.SetCurSelByID(3));  // in the collapsed category: it opens
  EXPECT_EQ(list.GetCount(), 6);
  EXPECT_EQ(list.GetCurSel(), 4);
  EXPECT_EQ(list.GetInPlaceControl(), nullptr);  // no notification, no editor
  // An unknown id is reported as a failure.
  EXPECT_FALSE(list.SetCurSelByID(99));
}

TEST_F(PropertyGridTest, PictureFollowsTheLayoutRules) {
  list.SelectRow(1);
  CDC dc;
  CBitmap bitmap;
  Render(dc, bitmap);
  const CRect category = list.GetRowRect(0);
  const CRect row = list.GetRowRect(1);
  // The gutter takes 16 pixels and the two columns share the rest equally: for a row 400 wide
  // starting at 0 the line stands at 16 + 384 / 2 = 208.
  const int split = row.left + 16 + (row.Width() - 16) / 2;
  const COLORREF grid = RGB(198, 198, 198);
  EXPECT_EQ(dc.GetPixel(16, row.top + 2), grid);
  EXPECT_EQ(dc.GetPixel(split, row.top + 1), grid);
  EXPECT_EQ(dc.GetPixel(kWidth - 1, row.top + 1), grid);
  EXPECT_EQ(dc.GetPixel(30, row.bottom - 1), grid);
  // The selected row's name column is highlighted, the gutter is not.
  EXPECT_EQ(dc.GetPixel(18, row.top + 1), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(dc.GetPixel(8, row.top + 1), GetSysColor(COLOR_WINDOW));
  // The category's expand box: 9 x 9 at x 3, centred, framed black, a bar only (expanded).
  const int boxTop = category.top + (category.Height() - 9) / 2;
  EXPECT_EQ(dc.GetPixel(3, boxTop), RGB(0, 0, 0));
  EXPECT_EQ(dc.GetPixel(11, boxTop + 8), RGB(0, 0, 0));
  EXPECT_EQ(dc.GetPixel(6, boxTop + 4), RGB(0, 0, 0));  // the bar through the centre (7, boxTop + 4)
  EXPECT_EQ(dc.GetPixel(8, boxTop + 4), RGB(0, 0, 0));
  // Two pixels above the centre is still white, so there is no upright stroke; together with the
  // bar this reads as a minus.
  EXPECT_EQ(dc.GetPixel(7, boxTop + 2), RGB(255, 255, 255));
  // The details band: 64 pixels at the bottom, a button-face panel inside.
  const int bottom = kHeight - 1 - 1;
  // The band starts at 298 - 64 = 234; 2 pixels of margin and 10 more lead to y = 246, well inside
  // the panel.
  EXPECT_EQ(dc.GetPixel(kWidth / 2, bottom - 64 + 2 + 10), GetSysColor(COLOR_BTNFACE));
  // The rows end at 300 - 64 = 236, where the space kept for the details begins.
  EXPECT_EQ(list.GetRowsRect().bottom, kHeight - 64);
}

TEST_F(PropertyGridTest, SwitchingTheDetailsOffGivesTheRowsTheBand) {
  list.ShowDetails(false);
  EXPECT_EQ(list.GetRowsRect().bottom, kHeight);
  CDC dc;
  CBitmap bitmap;
  Render(dc, bitmap);
  // y = 280 lay inside the details band before; now it is plain list ground below the last row.
  EXPECT_EQ(dc.GetPixel(kWidth / 2, kHeight - 20), GetSysColor(COLOR_WINDOW));
}

TEST_F(PropertyGridTest, ColourItemDrawsItsSwatchAndText) {
  CDC dc;
  CBitmap bitmap;
  CClientDC screen(&list);
  dc.CreateCompatibleDC(&screen);
  bitmap.CreateCompatibleBitmap(&screen, 200, 20);
  dc.SelectObject(&bitmap);
  colour->SetData(static_cast<unsigned long>(RGB(10, 20, 30)));
  colour->DrawValue(&dc, CRect(0, 0, 200, 20));
  EXPECT_EQ(dc.GetPixel(1, 1), GetSysColor(COLOR_BTNFACE));  // the frame
  // A point inside the swatch shows exactly the colour that was set, while (1, 1) still belongs to
  // the frame.
  EXPECT_EQ(dc.GetPixel(15, 10), RGB(10, 20, 30));
  EXPECT_STREQ(PropertyInPlaceBrowseForColor::FormatEditString(0xFFFFFF), "R: 255 G: 255 B: 255");
}

TEST_F(PropertyGridTest, CommitTakesTheEditorsTextIntoTheSelectedItem) {
  list.SelectRow(1);
  // The in-place control belongs to the selected row, so it has to be fetched after SelectRow.
  auto* edit = dynamic_cast<PropertyInPlaceEdit*>(list.GetInPlaceControl());
  ASSERT_NE(edit, nullptr);
  EXPECT_NE(edit->GetStyle() & ES_NUMBER, 0u);  // digits only
  edit->SetFocus();
  edit->SetWindowText("42");
  // The selection moves to row 2, but the text typed for row 1 must go into the item of row 1
  // first.
  list.SelectRow(2);  // moving on commits the old row
  int value = 0;
  number->GetData(value);
  EXPECT_EQ(value, 42);
  // Comparing the whole vector proves two things: exactly one notice was sent, and it named the
  // old row rather than the new one.
  EXPECT_EQ(manager.changedRows, std::vector<int>{1});
}

TEST_F(PropertyGridTest, LargestIntegerIsOutOfRangeAndKeepsTheValue) {
  // Set before the row is selected, so that the editor opens on a known value to fall back to.
  number->SetData(3);
  list.SelectRow(1);
  auto* edit = dynamic_cast<PropertyInPlaceEdit*>(list.GetInPlaceControl());
  ASSERT_NE(edit, nullptr);
  edit->SetFocus();
  // This is the largest 32-bit int. It can be parsed, yet the editor treats the upper end itself
  // as out of range.
  edit->SetWindowText("2147483647");
  // Losing the focus is what makes the editor check its text.
  list.SetFocus();
  int value = 0;
  number->GetData(value);
  EXPECT_EQ(value, 3);
  ASSERT_NE(InfoTipWnd::CurrentMessageTip(), nullptr);
  EXPECT_STREQ(InfoTipWnd::CurrentMessageTip()->GetBodyText(), "Value out of range");
  // The tip is reached through a static accessor, so it would outlive this test's grid; it is
  // removed here to keep it out of later tests.
  InfoTipWnd::DestroyMessageTip();
}

TEST_F(PropertyGridTest, FloatEditorRestoresThePreviousTextForLetters) {
  // This item is not part of the grid. The list serves only as parent for its editor.
  PropertyItemFloat item("f", 9, "");
  item.SetData(2.5f);
  CWnd* editor = item.CreateInPlaceControl(&list, CRect(200, 0, 400, 20));
  ASSERT_NE(editor, nullptr);
  editor->SetWindowText("abc");
  list.SetFocus();
  CString text;
  editor->GetWindowText(text);
  EXPECT_STREQ(text, "2.5");
  // Reading the item back from the editor must give the restored 2.5 and not a zero parsed from
  // "abc".
  item.SetData(editor);
  float value = 0;
  item.GetData(value);
  EXPECT_FLOAT_EQ(value, 2.5f);
  // The test created this editor itself, so it has to destroy the window and then delete the
  // object.
  editor->DestroyWindow();
  delete editor;
}

TEST_F(PropertyGridTest, ListValuesAndPlainRows) {
  yesNo->SetData(true);
  bool value = false;
  yesNo->GetData(value);
  EXPECT_TRUE(value);
  EXPECT_STREQ(yesNo->GetItemData(1), "Yes");
  // The qualified name sets a raw list index. Index 5 has no entry, and asking for its text gives
  // an empty string instead of failing.
  yesNo->PropertyItemList::SetData(5);
  EXPECT_STREQ(yesNo->GetItemData(5), "");
  PropertyItem plain("Read only", 7, "");
  // The base item offers no editor, which is what makes its row read-only; callers have to expect
  // null.
  EXPECT_EQ(plain.CreateInPlaceControl(&list, CRect(0, 0, 100, 20)), nullptr);
}

TEST_F(PropertyGridTest, LeftCollapsesAnExpandedCategoryAndIsConsumedAfterwards) {
  list.SetCurSel(0);
  // The message is handed straight to PreTranslateMessage, whose result tells whether the key was
  // consumed.
  MSG left{list.GetSafeHwnd(), WM_KEYDOWN, VK_LEFT, 0};
  EXPECT_TRUE(list.PreTranslateMessage(&left));
  // Collapsing General hides Count and Legend, leaving the two category rows.
  EXPECT_EQ(list.GetCount(), 2);
  // Nothing is left to collapse, yet the key is still reported as handled and the rows stay as
  // they are.
  EXPECT_TRUE(list.PreTranslateMessage(&left));
  EXPECT_EQ(list.GetCount(), 2);
  MSG right{list.GetSafeHwnd(), WM_KEYDOWN, VK_RIGHT, 0};
  EXPECT_TRUE(list.PreTranslateMessage(&right));
  EXPECT_EQ(list.GetCount(), 4);
}

TEST_F(PropertyGridTest, LetterKeysFindTheNextNameAndWrap) {
  // "Bold" is under the collapsed Colours; open it: rows General, Count, Legend, Colours, Back, Bold.
  list.SetCurSelByID(4);
  // The focus is put back on the list before each key, so that every search starts alike whatever
  // the previous selection did with the focus.
  list.SetFocus();
  list.SetCurSel(0);
  MSG b{list.GetSafeHwnd(), WM_KEYDOWN, 'B', 0};
  EXPECT_TRUE(list.PreTranslateMessage(&b));
  // The search starts after the current row: from 0 it finds Back at 4, from 4 it finds Bold at 5,
  // and from 5 it runs past the end and comes round to Back again.
  EXPECT_EQ(list.GetCurSel(), 4);
  list.SetFocus();
  EXPECT_TRUE(list.PreTranslateMessage(&b));
  EXPECT_EQ(list.GetCurSel(), 5);
  list.SetFocus();
  EXPECT_TRUE(list.PreTranslateMessage(&b));
  EXPECT_EQ(list.GetCurSel(), 4);
}

TEST_F(PropertyGridTest, DropDownListHeights) {
  PropertyInPlaceComboBox* combo = PropertyInPlaceComboBox::CreateInPlaceControl(&list, CRect(200, 0, 400, 20));
  ASSERT_NE(combo, nullptr);
  // An empty list does not shrink to nothing but has a fixed height of 100.
  EXPECT_EQ(combo->ListHeight(), 100);
  for (int i = 0; i < 20; ++i) combo->AddString("entry", 0);
  const int eight = combo->ListHeight();
  combo->ResetContent();
  combo->AddString("entry", 0);
  // A list is as high as its rows plus 2 pixels, and stops growing at eight rows. If one row took
  // 16 pixels, a single entry would give 18, and twenty entries would give 8 * 16 + 2 = 130.
  EXPECT_EQ(eight, 8 * (combo->ListHeight() - 2) + 2);
  // With one entry the valid index is 0, so 1 is refused with -1.
  EXPECT_EQ(combo->SetCurSel(1, false), -1);
  combo->DestroyWindow();
  delete combo;
}

}  // namespace

namespace {

TEST_F(PropertyGridTest, CancelledBrowseDialogsChangeNothingAndSendNothing) {
  PropertyInPlaceBrowseForColor* editor =
      PropertyInPlaceBrowseForColor::CreateInPlaceControl(&list, CRect(233, 0, 400, 20));
  ASSERT_NE(editor, nullptr);
  // The grid becomes the owner, as it is for an editor in use, so a change notice would have
  // somewhere to go and the empty record below means something.
  editor->SetOwner(&list);
  editor->SetData(RGB(1, 2, 3));
  EXPECT_NE(editor->GetEdit().GetStyle() & ES_READONLY, 0u);  // colours are chosen, not typed
  // Dropped here so that only notices sent by Browse could show up.
  manager.changedRows.clear();
  editor->Browse();  // the unscripted colour dialog is cancelled
  COLORREF colour = 0;
  editor->GetData(colour);
  EXPECT_EQ(colour, RGB(1, 2, 3));
  CString text;
  editor->GetEdit().GetWindowText(text);
  // The visible text must agree with the stored colour after a cancel, so both are checked.
  EXPECT_STREQ(text, "R: 1 G: 2 B: 3");
  EXPECT_TRUE(manager.changedRows.empty());
  editor->DestroyWindow();
  delete editor;
}

TEST_F(PropertyGridTest, FolderEditorOverALongPathTakesTheChosenFolder) {
  PropertyInPlaceBrowseForFolder* editor =
      PropertyInPlaceBrowseForFolder::CreateInPlaceControl(&list, CRect(200, 0, 400, 20));
  ASSERT_NE(editor, nullptr);
  const std::string folder = ::testing::TempDir();
  // 300 characters is more than the classic MAX_PATH of 260, so the starting value can be neither
  // a real folder nor fit a buffer of that size.
  editor->SetData(CString(std::string(300, 'x')));
  driver.ScriptFolderDialog(folder.c_str());
  EXPECT_TRUE(editor->OnBrowse());
  CString data;
  editor->GetData(data);
  // Comparing the first four characters is enough to tell the chosen folder from the row of x's,
  // and leaves later differences, such as a closing separator, out of account.
  EXPECT_EQ(std::string(data.GetString()).substr(0, 4), folder.substr(0, 4));
  editor->DestroyWindow();
  delete editor;
}

}  // namespace

namespace {

TEST_F(PropertyGridTest, EscapeKeepsTheTypedTextAndUpCommitsBeforeTheListMoves) {
  // Leaving and returning makes row 1 a fresh selection with its own editor.
  list.SelectRow(2);  // "Legend"
  list.SelectRow(1);  // "Count"
  auto* edit = dynamic_cast<PropertyInPlaceEdit*>(list.GetInPlaceControl());
  ASSERT_NE(edit, nullptr);
  edit->SetFocus();
  edit->SetWindowText("12");
  MSG escape{edit->GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0};
  // Escape here does not undo: it passes the focus to the list, and the loss of focus commits the
  // text as it would on any other way out.
  EXPECT_TRUE(edit->PreTranslateMessage(&escape));
  int value = 0;
  number->GetData(value);
  EXPECT_EQ(value, 12);  // committed as the focus went to the list
  EXPECT_EQ(CWnd::GetFocus(), &list);
  // The same editor is used again, since Escape moved the focus but left the row selected.
  edit->SetFocus();
  edit->SetWindowText("13");
  MSG up{edit->GetSafeHwnd(), WM_KEYDOWN, VK_UP, 0};
  // The value must be stored by the time this returns, because the list then moves on to another
  // row.
  EXPECT_TRUE(edit->PreTranslateMessage(&up));
  number->GetData(value);
  EXPECT_EQ(value, 13);
}

}  // namespace

namespace {

// The open drop-down list of the "Legend" row holds the mouse: a drag over it
// picks, the release inside takes the entry, a press beside it takes the
// highlighted one (it does not cancel), and the text part opens it as the
// arrow does.
TEST_F(PropertyGridTest, OpenDropDownListTakesTheEntryByMouse) {
  PropertyInPlaceComboBox* combo = OpenLegendEditor();
  ASSERT_NE(combo, nullptr);
  CListBox& popup = combo->GetList();
  ASSERT_GE(popup.GetCount(), 2);

  struct Case {
    const char* name;
    bool pressOutside;
  };
  // Both ways of choosing run on the same drop-down and must end in the same state.
  for (const Case& c : {Case{"release inside", false}, Case{"press outside", true}}) {
    SCOPED_TRACE(c.name);
    // Back to entry 0, so that finding entry 1 chosen at the end proves that this round picked it.
    combo->SetCurSel(0, false);
    driver.PressMouse(combo->GetEdit(), CPoint(2, 2));
    driver.ReleaseMouse(combo->GetEdit(), CPoint(2, 2));
    ASSERT_TRUE(popup.IsWindowVisible());
    EXPECT_EQ(CWnd::GetCapture(), &popup);
    // Cleared after the list has opened, so that the notice checked below comes from the choice
    // itself.
    manager.changedRows.clear();
    CRect second;
    popup.GetItemRect(1, &second);
    if (c.pressOutside) {
      popup.SetCurSel(1);  // highlighted, not yet taken
      // A negative y lies above the popup's client area. The press still reaches the popup because
      // it holds the mouse capture.
      driver.PressMouse(popup, CPoint(second.left + 2, -40));
      driver.ReleaseMouse(popup, CPoint(second.left + 2, -40));
    } else {
      // The press lands on the first entry, so it is the drag that moves the highlight to the
      // second.
      driver.PressMouse(popup, CPoint(second.left + 2, 1));
      driver.DragMouse(popup, second.CenterPoint());
      EXPECT_EQ(popup.GetCurSel(), 1);
      driver.ReleaseMouse(popup, second.CenterPoint());
    }
    EXPECT_FALSE(popup.IsWindowVisible());
    // Capture must be given up with the popup, or later mouse input would keep going to a hidden
    // window.
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    EXPECT_EQ(combo->GetCurSel(), 1);
    CString shown, wanted;
    combo->GetEdit().GetWindowText(shown);
    popup.GetText(1, wanted);
    EXPECT_STREQ(shown, wanted);
    // Asks for at least one notice and leaves the number open.
    EXPECT_FALSE(manager.changedRows.empty());
  }
}

}  // namespace

namespace {

TEST_F(PropertyGridTest, FileEditorAsksWithASaveStyleSelectDialog) {
  PropertyInPlaceBrowseForFile* editor = PropertyInPlaceBrowseForFile::CreateInPlaceControl(&list, CRect(200, 0, 400, 20));
  ASSERT_NE(editor, nullptr);
  editor->SetOwner(&list);
  // The name belongs to a file that is not expected to exist, which a save-style dialog accepts.
  const CString fresh((::testing::TempDir() + "not-there-yet.txt").c_str());
  CString title, accept;
  // Starts as TRUE so that the check after Browse fails if the script does not run.
  BOOL open = TRUE;
  // The script runs inside Browse while the dialog is up. What it sees is copied into locals,
  // because the dialog is gone by the time of the checks.
  driver.ScriptCommonDialog<CFileDialog>([&](CFileDialog& dialog) {
    // The title pointer may be null and cannot be assigned to the string unchecked.
    title = dialog.m_ofn.lpstrTitle != nullptr ? dialog.m_ofn.lpstrTitle : "";
    accept = dialog.GetControlText(IDOK);
    open = dialog.IsOpenDialog();
    EXPECT_TRUE(dialog.ChooseFiles({fresh}));
  });
  editor->Browse();
  EXPECT_STREQ(title, "Select File");
  EXPECT_STREQ(accept, "Select");
  EXPECT_FALSE(open);
  CString data;
  editor->GetData(data);
  EXPECT_STREQ(data, fresh);
  editor->DestroyWindow();
  delete editor;
}

}  // namespace

namespace {

// The drop-down's arrow button draws a scroll-down arrow, pushed while the
// list is open and released once it closes.
TEST_F(PropertyGridTest, DropDownArrowIsDrawnPushedWhileTheListIsOpen) {
  PropertyInPlaceComboBox* combo = OpenLegendEditor();
  ASSERT_NE(combo, nullptr);
  CButton& arrow = combo->GetButton();
  auto picture = [&]() {
    return Pixels(arrow, [&](CDC& dc, const CRect& client) {
      // The structure is zeroed, so itemState carries no pushed flag. A pushed look must therefore
      // come from the button's own state.
      DRAWITEMSTRUCT dis{};
      dis.hDC = dc.GetSafeHdc();
      dis.rcItem = client;
      arrow.DrawItem(&dis);
    });
  };
  const std::vector<COLORREF> closed = picture();
  EXPECT_EQ(std::count(closed.begin(), closed.end(), RGB(1, 2, 3)), 0);  // the arrow fills its place
  EXPECT_GT(std::count(closed.begin(), closed.end(), GetSysColor(COLOR_BTNTEXT)), 0);
  // The arrow is addressed by its control id within the drop-down; the next line confirms that the
  // click opened the list.
  driver.Click(*combo, 1);
  ASSERT_TRUE(combo->GetList().IsWindowVisible());
  const std::vector<COLORREF> open = picture();
  // Any differing pixel counts, so the exact look of the pushed arrow is left open.
  EXPECT_NE(open, closed);
  MSG escape{combo->GetList().GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0};
  combo->GetList().PreTranslateMessage(&escape);
  ASSERT_FALSE(combo->GetList().IsWindowVisible());
  // After closing, the picture must match the first one pixel for pixel, which shows that no
  // pushed state is left behind.
  EXPECT_EQ(picture(), closed);
}

}  // namespace

namespace {

// The drop-down's text part shows the chosen entry on the window colour,
// with no frame, in the window-text colour.
TEST_F(PropertyGridTest, DropDownTextPartShowsTheValueOnTheWindowColour) {
  PropertyInPlaceComboBox* combo = OpenLegendEditor();
  ASSERT_NE(combo, nullptr);
  combo->SetCurSel(1, false);
  CEdit& text = combo->GetEdit();
  CRect client;
  text.GetClientRect(&client);
  // The paint message carries the target CDC in its last parameter, which makes the control draw
  // into the test's bitmap.
  const std::vector<COLORREF> pixels =
      Pixels(text, [&](CDC& dc, const CRect&) { text.SendMessage(WM_PAINT, 0, reinterpret_cast<LPARAM>(&dc)); });
  int window = 0, ink = 0, other = 0;
  for (COLORREF c : pixels) {
    if (c == GetSysColor(COLOR_WINDOW)) ++window;
    else if (c == GetSysColor(COLOR_WINDOWTEXT)) ++ink;
    else ++other;
  }
  // The first pixel is the top left corner, which a frame would have coloured.
  EXPECT_EQ(pixels[0], GetSysColor(COLOR_WINDOW));  // no frame
  // Column 1 of the middle row: in a client area 100 wide and 20 high this is index 10 * 100 + 1 =
  // 1001.
  EXPECT_EQ(pixels[static_cast<std::size_t>(client.Height() / 2 * client.Width() + 1)], GetSysColor(COLOR_WINDOW));  // the inset
  EXPECT_GT(ink + other, 0);  // the text is drawn
  // Ground must outweigh everything else, so a part filled with another colour would fail here
  // even if text were drawn.
  EXPECT_GT(window, ink + other);
}

}  // namespace
