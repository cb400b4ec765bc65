// The tree combo box: items by path with a chosen delimiter, the list's
// placement on the screen, accepting and cancelling a drop-down with the
// notifications a combo box sends, and an edit that cannot be typed in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/SystemServices.h"
#include "platform/window/headless/Driver.h"
#include "winframework/controls/tree/CTreeCombo.h"

namespace {

constexpr UINT kIdCombo = 920;

// Keeps the combo's notification codes in the order they arrive, so that tests can compare whole
// sequences. Commands with another id go on to the base class.
class CommandLog : public CWnd {
public:
  std::vector<UINT> codes;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(wParam) == kIdCombo) {
      // A control's WM_COMMAND carries its id in the low word and the notification code in the
      // high word.
      codes.push_back(HIWORD(wParam));
      return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
  }
};

// Members are destroyed in reverse order, so the combo goes before its parent and the driver goes
// last.
struct ComboFixture : ::testing::Test {
  ui::test::Driver driver;
  CommandLog parent;
  CTreeCombo combo;
  // The first rectangle places the parent on the screen, the second places the combo inside the
  // parent. A failed assertion here leaves only this function, not the test that called it.
  void Make(CRect where = CRect(100, 100, 500, 400), CRect at = CRect(10, 10, 160, 32)) {
    ASSERT_TRUE(parent.Create(nullptr, "dialog", WS_VISIBLE, where, nullptr, 0));
    ASSERT_TRUE(combo.Create(at, &parent, kIdCombo));
  }
  std::string Text(HTREEITEM item) { return combo.GetTree().GetItemText(item).GetString(); }
};

TEST_F(ComboFixture, PathsMakeFindAndNameItems) {
  Make();
  // One path creates each missing level and returns the item of its last label, so three items
  // exist afterwards.
  HTREEITEM red = combo.AddString("Fruit/Apple/Red");
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(Text(red), "Red");
  EXPECT_EQ(combo.GetTree().GetCount(), 3u);
  HTREEITEM apple = combo.GetTree().GetParentItem(red);
  EXPECT_EQ(Text(apple), "Apple");
  EXPECT_EQ(Text(combo.GetTree().GetParentItem(apple)), "Fruit");
  // A path that already exists in full gives null instead of the existing item; FindString is the
  // way to get that.
  EXPECT_EQ(combo.AddString("Fruit/Apple/Red"), nullptr);
  EXPECT_EQ(combo.GetTree().GetCount(), 3u);
  HTREEITEM pear = combo.AddString("Fruit/Pear");
  // Only Pear is new, because the existing Fruit is used again.
  EXPECT_EQ(combo.GetTree().GetCount(), 4u);
  EXPECT_EQ(combo.GetTree().GetParentItem(pear), combo.GetTree().GetParentItem(apple));
  EXPECT_EQ(combo.AddString(""), nullptr);
  EXPECT_EQ(combo.AddString(nullptr), nullptr);
  EXPECT_EQ(combo.AddString("Fruit//Plum"), nullptr);  // an empty label names nothing
  EXPECT_EQ(combo.GetTree().GetCount(), 4u);

  EXPECT_EQ(combo.FindString("Fruit/Apple"), apple);
  EXPECT_EQ(combo.FindString("Fruit/Plum"), nullptr);
  EXPECT_EQ(combo.FindString(""), nullptr);
  // A leading delimiter makes the first label empty, and that matches nothing.
  EXPECT_EQ(combo.FindString("/Fruit"), nullptr);
  EXPECT_EQ(combo.FindString("fruit/apple"), nullptr);  // labels compare exactly
  // The search starts at the given item itself, not among its children: the path begins with
  // Apple's own label.
  EXPECT_EQ(combo.FindString("Apple/Red", apple), red);
  EXPECT_EQ(std::string(combo.GetTreePath(red).GetString()), "Fruit/Apple/Red");
  EXPECT_TRUE(combo.GetTreePath(nullptr).IsEmpty());
  CString label;
  EXPECT_EQ(combo.GetLBText(pear, label), 0);
  EXPECT_EQ(std::string(label.GetString()), "Pear");
  EXPECT_EQ(combo.SetItemData(pear, 5), 0);
  EXPECT_EQ(combo.GetItemData(pear), 5u);

  // The edit shows only the label of the selected item; the full path comes from
  // GetCurrentTreePath.
  EXPECT_EQ(combo.SelectString("Fruit/Apple/Red"), red);
  EXPECT_EQ(combo.GetCurSel(), red);
  EXPECT_EQ(std::string(combo.GetWindowText().GetString()), "Red");
  EXPECT_EQ(std::string(combo.GetCurrentTreePath().GetString()), "Fruit/Apple/Red");
  // The parent is notified even though the program, not the user, made the selection.
  EXPECT_EQ(parent.codes.back(), static_cast<UINT>(CBN_SELCHANGE));
  // Deleting the branch of the selection empties the edit.
  EXPECT_EQ(combo.DeleteString(apple), 0);
  EXPECT_EQ(combo.GetCurSel(), nullptr);
  EXPECT_TRUE(combo.GetWindowText().IsEmpty());
  EXPECT_EQ(combo.DeleteString(apple), CB_ERR);
}

TEST_F(ComboFixture, ABackslashDelimiterMakesASlashPartOfALabel) {
  Make();
  // The delimiter is set before any item is added, so all paths here are split and joined with it.
  combo.SetPathDelimiter('\\');
  HTREEITEM one = combo.AddString("a/b");
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(Text(one), "a/b");
  EXPECT_EQ(combo.GetTree().GetParentItem(one), nullptr);
  HTREEITEM b = combo.AddString("a\\b");
  // The item "a" is a new root beside "a/b", whose label merely contains a slash.
  EXPECT_EQ(Text(combo.GetTree().GetParentItem(b)), "a");
  EXPECT_EQ(std::string(combo.GetTreePath(b).GetString()), "a\\b");
}

TEST_F(ComboFixture, TheListOpensBelowOrAboveAndInsideTheScreen) {
  const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
  // The combo ends 18 pixels above the bottom of the screen and 10 from its right edge, which
  // leaves no room for the list below it.
  Make(CRect(0, 0, cx, cy), CRect(cx - 100, cy - 40, cx - 10, cy - 18));
  CRect r;
  // The rectangle is available while the list is still closed.
  combo.GetDroppedControlRect(&r);
  CRect self;
  combo.GetClientRect(&self);
  // The list's rectangle is in screen coordinates, so the combo's own has to be converted before
  // the two are compared.
  combo.ClientToScreen(&self);
  EXPECT_EQ(r.bottom, self.top);  // above
  EXPECT_EQ(r.Height(), combo.GetDroppedHeight());
  EXPECT_EQ(r.right, self.right);  // right-aligned
  EXPECT_EQ(r.Width(), combo.GetDroppedWidth());
  combo.GetDroppedControlRect(nullptr);
}

TEST_F(ComboFixture, EscapeRestoresEnterAccepts) {
  Make();
  combo.AddString("Fruit/Apple");
  HTREEITEM pear = combo.AddString("Fruit/Pear");
  combo.SelectString("Fruit/Apple");
  // Drops the CBN_SELCHANGE of the selection above, so that the exact comparison below sees only
  // what opening sends.
  parent.codes.clear();
  // This is the message the button would send its parent, the combo, when clicked.
  combo.SendMessage(WM_COMMAND, MAKEWPARAM(CTreeCombo::kButtonId, BN_CLICKED),
                    reinterpret_cast<LPARAM>(combo.GetDropDownButton().m_hWnd));
  EXPECT_TRUE(combo.GetDroppedState());
  EXPECT_TRUE(combo.GetTree().IsWindowVisible());
  EXPECT_EQ(parent.codes, (std::vector<UINT>{CBN_SETFOCUS, CBN_DROPDOWN}));
  // While the list is open a selection in the tree is provisional: Escape goes back to Apple, the
  // selection from before the opening.
  combo.GetTree().SelectItem(pear);
  combo.GetTree().SendMessage(WM_CHAR, VK_ESCAPE, 1);
  EXPECT_EQ(std::string(combo.GetCurrentTreePath().GetString()), "Fruit/Apple");
  EXPECT_FALSE(combo.GetTree().IsWindowVisible());
  EXPECT_FALSE(combo.GetDroppedState());
  EXPECT_NE(std::find(parent.codes.begin(), parent.codes.end(), 10u), parent.codes.end());  // CBN_SELENDCANCEL

  combo.ShowDropDown(TRUE);
  combo.GetTree().SelectItem(pear);
  // Cleared after the selection in the tree, so the acceptance found below can only come from the
  // Enter key.
  parent.codes.clear();
  combo.GetTree().SendMessage(WM_CHAR, VK_RETURN, 1);
  EXPECT_EQ(std::string(combo.GetWindowText().GetString()), "Pear");  // the label, not the path
  EXPECT_EQ(combo.GetCurSel(), pear);
  EXPECT_NE(std::find(parent.codes.begin(), parent.codes.end(), static_cast<UINT>(CBN_SELENDOK)), parent.codes.end());
  EXPECT_FALSE(combo.GetTree().IsWindowVisible());
}

// Where the mouse is when the open list loses the focus decides the outcome: away from the combo
// the old selection returns, over the drop-down button the new one is kept.
TEST_F(ComboFixture, LosingTheFocusElsewhereRestoresOnTheButtonAccepts) {
  Make();
  combo.AddString("a");
  HTREEITEM b = combo.AddString("b");
  combo.SelectString("a");
  combo.ShowDropDown(TRUE);
  combo.GetTree().SelectItem(b);
  // This point lies outside the combo, which is near the parent's top left corner at 100, 100.
  ui::SetCursorPosition(CPoint(1000, 1000));
  // Moving the focus to the parent takes it from the open list.
  parent.SetFocus();
  EXPECT_EQ(std::string(combo.GetCurrentTreePath().GetString()), "a");
  EXPECT_EQ(parent.codes.back(), static_cast<UINT>(CBN_KILLFOCUS));
  EXPECT_FALSE(combo.GetDroppedState());

  combo.ShowDropDown(TRUE);
  combo.GetTree().SelectItem(b);
  CRect button;
  combo.GetDropDownButton().GetClientRect(&button);
  combo.GetDropDownButton().ClientToScreen(&button);
  // The client rectangle was converted to screen coordinates first, because the cursor position is
  // one.
  ui::SetCursorPosition(button.CenterPoint());
  parent.codes.clear();
  parent.SetFocus();
  EXPECT_EQ(std::string(combo.GetWindowText().GetString()), "b");
  // Acceptance is reported before the loss of the focus, and nothing else is sent.
  EXPECT_EQ(parent.codes, (std::vector<UINT>{CBN_SELENDOK, CBN_KILLFOCUS}));
}

TEST_F(ComboFixture, TheEditCannotBeTypedInOrPastedInto) {
  Make();
  combo.AddString("x");
  combo.SelectString("x");
  CComboEdit& edit = combo.GetEdit();
  // The cast keeps a character above 127 from becoming a negative, sign-extended message
  // parameter.
  for (char ch : std::string("typed")) edit.SendMessage(WM_CHAR, static_cast<unsigned char>(ch), 1);
  edit.SendMessage(0x0302);  // paste
  edit.SendMessage(0x0300);  // cut
  EXPECT_EQ(std::string(combo.GetWindowText().GetString()), "x");
  // A click on the text opens the list, as the button does.
  edit.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
  // Lets pending messages run before the state is checked.
  driver.Idle();
  EXPECT_TRUE(combo.GetDroppedState());
}

TEST_F(ComboFixture, TabAcceptsAndMovesToTheNextTabStop) {
  Make();
  CEdit next;
  // Created after the combo, this edit follows it in the tab order. Its different id keeps its own
  // notifications out of the log.
  ASSERT_TRUE(next.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 40, 100, 60), &parent, kIdCombo + 1));
  HTREEITEM x = combo.AddString("x");
  combo.ShowDropDown(TRUE);
  combo.GetTree().SelectItem(x);
  parent.codes.clear();
  combo.GetTree().SendMessage(WM_CHAR, VK_TAB, 1);
  EXPECT_EQ(std::string(combo.GetWindowText().GetString()), "x");
  // The acceptance must come first, ahead of whatever the move of the focus sends.
  EXPECT_EQ(parent.codes.front(), static_cast<UINT>(CBN_SELENDOK));
  EXPECT_EQ(CWnd::GetFocus(), &next);
  EXPECT_FALSE(combo.GetTree().IsWindowVisible());
}

}  // namespace
