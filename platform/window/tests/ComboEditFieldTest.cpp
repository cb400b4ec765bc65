// Typing into a combo box's edit field: the text limit, the selection that
// typing replaces, and the parent's notifications.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/BasicControls.h"
#include "platform/window/headless/Driver.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/InputDelivery.h"
#include "platform/window/tests/WindowPicture.h"

namespace {

// Keeps the notification codes its child combo sends, with the text the
// combo holds at each.
class ComboEditParent : public CWnd {
public:
  std::vector<std::string> heard;

protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    CString text;
    if (CWnd* child = GetDlgItem(LOWORD(wParam))) child->GetWindowText(text);
    heard.push_back(std::to_string(HIWORD(wParam)) + " " + text.GetString());
    return CWnd::OnCommand(wParam, lParam);
  }
};

TEST(ComboEditFieldTest, TypingKeepsToTheLimitAndTellsTheParentOfEachChange) {
  ui::test::Driver driver;
  const struct {
    const char* name;
    DWORD style;
    int limit;
    const char* typed;
    const char* text;
    std::size_t notices;  // CBN_EDITUPDATE and CBN_EDITCHANGE per change
  } cases[] = {
      {"typing replaces the chosen entry", CBS_DROPDOWN, 4, "72", "72", 4},
      {"characters past the limit are dropped", CBS_DROPDOWN, 4, "123456", "1234", 8},
      {"backspace makes room again", CBS_DROPDOWN, 4, "1234\b5", "1235", 12},
      {"no limit", CBS_DROPDOWN, 0, "123456", "123456", 12},
      {"a simple combo has an edit field too", CBS_SIMPLE, 2, "123", "12", 4},
      {"a drop-down list has none", CBS_DROPDOWNLIST, 4, "72", "10", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ComboEditParent parent;
    ASSERT_TRUE(parent.Create(nullptr, "parent", WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | c.style, CRect(10, 10, 80, 120), &parent, 55));
    for (const char* entry : {"8", "10", "12"}) combo.AddString(entry);
    ASSERT_EQ(combo.SetCurSel(1), 1);
    EXPECT_EQ(combo.LimitText(c.limit), c.style != CBS_DROPDOWNLIST ? TRUE : FALSE);
    driver.Type(parent, 55, c.typed);
    CString text;
    combo.GetWindowText(text);
    EXPECT_EQ(std::string(text.GetString()), c.text);
    EXPECT_EQ(parent.heard.size(), c.notices);
    if (!parent.heard.empty()) {
      EXPECT_EQ(parent.heard[0].substr(0, 2), "6 ") << "CBN_EDITUPDATE first";
      EXPECT_EQ(parent.heard.back(), std::string("5 ") + c.text) << "CBN_EDITCHANGE with the new text";
    }
    // The program's own text is not cut.
    combo.SetWindowText("123456");
    combo.GetWindowText(text);
    EXPECT_EQ(text, CString("123456"));
  }
}

TEST(ComboEditFieldTest, TheSelectionTypingReplacesStaysInsideTheText) {
  ui::test::Driver driver;
  ComboEditParent parent;
  ASSERT_TRUE(parent.Create(nullptr, "parent", WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
  CComboBox combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(10, 10, 80, 120), &parent, 55));
  combo.AddString("Arial");
  combo.SetCurSel(0);
  EXPECT_EQ(combo.GetEditSel(), static_cast<DWORD>(MAKELONG(0, 5))) << "the chosen entry stands selected";
  EXPECT_TRUE(combo.SetEditSel(1, 99));
  EXPECT_EQ(combo.GetEditSel(), static_cast<DWORD>(MAKELONG(1, 5)));
  driver.Type(parent, 55, "x");
  CString text;
  combo.GetWindowText(text);
  EXPECT_EQ(text, CString("Ax"));
  EXPECT_TRUE(combo.SetEditSel(-1, 0));
  EXPECT_EQ(combo.GetEditSel(), static_cast<DWORD>(MAKELONG(2, 2))) << "no selection: the caret at the end";
  CComboBox list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(90, 10, 160, 120), &parent, 56));
  // A click into a box puts the typing there.
  list.SetFocus();
  combo.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(CWnd::GetFocus(), &combo);
  // A text the program set since the last typing (a value picked from a
  // popup) stands selected: typing replaces it, Backspace erases it.
  for (const char* typed : {"6.5", "\b6.5"}) {
    SCOPED_TRACE(typed);
    combo.SetWindowText("4.48");
    combo.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    driver.Type(parent, 55, typed);
    combo.GetWindowText(text);
    EXPECT_EQ(text, CString("6.5"));
  }
  EXPECT_FALSE(list.SetEditSel(0, 1));
  EXPECT_EQ(list.GetEditSel(), static_cast<DWORD>(CB_ERR));
}

}  // namespace

namespace {

// A parent window for the combo under test.
struct ComboParentFixture {
  ui::test::Driver driver;
  ComboEditParent parent;
  ComboParentFixture() { EXPECT_TRUE(parent.Create(nullptr, "parent", WS_VISIBLE, CRect(0, 0, 200, 200), nullptr, 0)); }
};

// The texts a window's picture draws, in drawing order.
std::vector<std::string> DrawnTexts(CWnd& window) {
  windowtest::WindowPicture picture(window);
  std::vector<std::string> texts;
  for (const std::string& call : picture.recording.calls)
    if (call.rfind("DrawText ", 0) == 0) texts.push_back(call.substr(call.find('"')));
  return texts;
}

}  // namespace

// A simple combo's list is open below its edit field: the rows are drawn,
// a click on one chooses it, the wheel and the keys move through them, and
// the list follows the choice the program makes.
TEST(SimpleComboTest, TheOpenListShowsItsRowsAndAClickOnOneChoosesIt) {
  ComboParentFixture f;
  ui::test::Driver& driver = f.driver;
  ComboEditParent& parent = f.parent;
  CComboBox combo;
  // The edit field and four rows of the list (two pixels of frame).
  const int height = CComboBox::kSimpleEditHeight + 1 + 2 + 4 * CComboBox::kSimpleRowHeight;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_SIMPLE | CBS_SORT, CRect(10, 10, 110, 10 + height),
                           &parent, 55));
  for (const char* entry : {"Regular", "Bold", "Italic", "Bold Italic", "Light", "Black"}) combo.AddString(entry);
  EXPECT_EQ(combo.SimpleVisibleRows(), 4);
  EXPECT_FALSE(combo.IsListClickAt(CPoint(95, 5))) << "no popup opens: the list is open already";

  EXPECT_EQ(DrawnTexts(combo), (std::vector<std::string>{"\"\"", "\"Black\"", "\"Bold\"", "\"Bold Italic\"",
                                                          "\"Italic\""}))
      << "the empty edit field, then the first four rows in sorted order";

  // The third row: Bold Italic.
  const int listTop = CComboBox::kSimpleEditHeight + 1 + 1;
  const CPoint third(20, listTop + 2 * CComboBox::kSimpleRowHeight + CComboBox::kSimpleRowHeight / 2);
  EXPECT_EQ(combo.SimpleEntryAt(third), 2);
  EXPECT_EQ(combo.SimpleEntryAt(CPoint(20, 5)), CB_ERR) << "the edit field is no row";
  parent.heard.clear();
  driver.PressMouse(combo, third);
  EXPECT_EQ(combo.GetCurSel(), 2);
  CString text;
  combo.GetWindowText(text);
  EXPECT_EQ(text, CString("Bold Italic")) << "the chosen row's text stands in the edit field";
  ASSERT_EQ(parent.heard.size(), 2u);
  EXPECT_EQ(parent.heard[0], "1 Bold Italic") << "CBN_SELCHANGE";
  EXPECT_EQ(parent.heard[1], "9 Bold Italic") << "CBN_SELENDOK";

  // The down key moves the choice past the last shown row; the list follows.
  driver.KeyDown(combo, VK_DOWN);
  driver.KeyDown(combo, VK_DOWN);
  EXPECT_EQ(combo.GetCurSel(), 4);
  EXPECT_EQ(combo.GetTopIndex(), 1);
  EXPECT_EQ(DrawnTexts(combo).front(), "\"Light\"");

  // The wheel scrolls within the rows there are.
  ui::DeliverMouseInput(combo, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), CPoint(20, listTop + 4));
  EXPECT_EQ(combo.GetTopIndex(), 0);
  ui::DeliverMouseInput(combo, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), CPoint(20, listTop + 4));
  EXPECT_EQ(combo.GetTopIndex(), 2) << "six rows, four shown: the top stops at the third";

  // Typing marks the first row that begins with the text, and no row when
  // none does.
  driver.Type(parent, 55, "It");
  EXPECT_EQ(combo.GetCurSel(), 3);
  combo.GetWindowText(text);
  EXPECT_EQ(text, CString("It")) << "the typing stays as typed";
  driver.Type(parent, 55, "x");
  EXPECT_EQ(combo.GetCurSel(), CB_ERR);

  // A choice the program makes scrolls the list to it.
  combo.SetCurSel(0);
  EXPECT_EQ(combo.GetTopIndex(), 0);
  combo.ResetContent();
  EXPECT_EQ(combo.GetTopIndex(), 0);
  EXPECT_EQ(combo.SimpleEntryAt(third), CB_ERR);
}

namespace {

// An owner-drawn simple combo that keeps what it is asked: rows of 12
// pixels, entries ordered by their last character, and each row it draws.
class OwnerDrawnCombo : public CComboBox {
public:
  std::vector<std::string> drawn;
  void MeasureItem(LPMEASUREITEMSTRUCT measure) override { measure->itemHeight = 12; }
  int CompareItem(LPCOMPAREITEMSTRUCT compare) override {
    const std::string a = reinterpret_cast<const char*>(compare->itemData1);
    const std::string b = reinterpret_cast<const char*>(compare->itemData2);
    return a.back() - b.back();
  }
  void DrawItem(LPDRAWITEMSTRUCT draw) override {
    CString text;
    GetLBText(static_cast<int>(draw->itemID), text);
    drawn.push_back(std::string(text) + " " + std::to_string(draw->rcItem.top) + "-" +
                    std::to_string(draw->rcItem.bottom) + ((draw->itemState & ODS_SELECTED) ? " chosen" : "") +
                    " data " + std::to_string(draw->itemData));
  }
};

}  // namespace

TEST(SimpleComboTest, AnOwnerDrawnListMeasuresOrdersAndDrawsItsRowsThroughItsOwner) {
  ComboParentFixture f;
  ComboEditParent& parent = f.parent;
  OwnerDrawnCombo combo;
  const int listTop = CComboBox::kSimpleEditHeight + 1;
  // The edit field and three rows of 12 pixels (two of frame).
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_SIMPLE | CBS_OWNERDRAWFIXED | CBS_SORT | CBS_HASSTRINGS,
                           CRect(10, 10, 110, 10 + listTop + 2 + 3 * 12), &parent, 56));
  for (const char* entry : {"b3", "a2", "c1", "d4"}) combo.SetItemData(combo.AddString(entry), entry[0]);
  std::vector<std::string> order;
  for (int i = 0; i < combo.GetCount(); ++i) {
    CString text;
    combo.GetLBText(i, text);
    order.push_back(std::string(text));
  }
  EXPECT_EQ(order, (std::vector<std::string>{"c1", "a2", "b3", "d4"})) << "the owner's order, not the alphabet's";
  EXPECT_EQ(combo.SimpleRowHeight(), 12);
  EXPECT_EQ(combo.SimpleVisibleRows(), 3);
  combo.SetCurSel(1);
  { windowtest::WindowPicture picture(combo); }
  const int top = listTop + 1;
  EXPECT_EQ(combo.drawn, (std::vector<std::string>{
                             "c1 " + std::to_string(top) + "-" + std::to_string(top + 12) + " data 99",
                             "a2 " + std::to_string(top + 12) + "-" + std::to_string(top + 24) + " chosen data 97",
                             "b3 " + std::to_string(top + 24) + "-" + std::to_string(top + 36) + " data 98"}))
      << "three rows fit; the fourth is drawn after scrolling";
  EXPECT_EQ(combo.SimpleEntryAt(CPoint(20, top + 12 * 2 + 6)), 2) << "a click finds the rows at their own height";
}

// BitBlt with SRCAND keeps the target where the source is white and darkens
// it where the source is dark, as a glyph copied onto a coloured row.
TEST(SimpleComboTest, AnAndCopyKeepsTheTargetUnderTheWhiteOfTheSource) {
  CBitmap sourceBits, targetBits;
  ASSERT_TRUE(sourceBits.CreateBitmap(2, 1, 1, 32, nullptr));
  ASSERT_TRUE(targetBits.CreateBitmap(2, 1, 1, 32, nullptr));
  CDC source, target;
  source.CreateCompatibleDC(nullptr);
  target.CreateCompatibleDC(nullptr);
  source.SelectObject(&sourceBits);
  target.SelectObject(&targetBits);
  source.FillSolidRect(0, 0, 1, 1, RGB(255, 255, 255));
  source.FillSolidRect(1, 0, 1, 1, RGB(0, 0, 0));
  target.FillSolidRect(0, 0, 2, 1, RGB(0, 120, 215));
  ASSERT_TRUE(target.BitBlt(0, 0, 2, 1, &source, 0, 0, SRCAND));
  EXPECT_EQ(target.GetPixel(0, 0), RGB(0, 120, 215)) << "white keeps the row's colour";
  EXPECT_EQ(target.GetPixel(1, 0), RGB(0, 0, 0)) << "black stays black";
}
