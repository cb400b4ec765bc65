/*
 * Builds a task panel with two groups inside an owner window and checks its layout, clicks, theme
 * colours and caption painting. The fixture creates the windows and fills the groups before each
 * test, so the expected rectangles follow from the items added there. Clicks reach the tests by
 * two ways, the panel's own virtual handler and a notification message to the owner, and each is
 * recorded in a list. The wrapping test compares with a separate text measurement, and the gripper
 * test reads recorded drawing calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/toolkit/TaskPanel.h"
#include "platform/toolkit/ToolkitMetrics.h"
#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/headless/Driver.h"

namespace {

class Panel : public CXTPTaskPanel {
public:
  std::vector<UINT> clicked;

protected:
  void OnClick(CXTPTaskPanelGroupItem* item) override { clicked.push_back(item->GetID()); }
};

// Stands in for the window that hosts the panel. The notification carries its code in wParam and
// the item pointer in lParam; the id is copied out at once, so the list does not depend on the
// item living on.
class Owner : public CWnd {
public:
  std::vector<std::pair<WPARAM, UINT>> notes;

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == XTPWM_TASKPANEL_NOTIFY) {
      notes.emplace_back(wParam, reinterpret_cast<CXTPTaskPanelItem*>(lParam)->GetID());
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// A theme whose gripper is a wide slot: the caption text gets what is left.
class WideGripper : public CXTPTaskPanelShortcutBarOffice2007Theme {
public:
  int GetCaptionGripperWidth(CXTPTaskPanelGroup*, CRect) override { return 40; }
};

class TaskPanelTest : public ::testing::Test {
protected:
  void SetUp() override {
    owner.CreateEx(0, "Owner", "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 250, 500), nullptr, 0);
    panel.Create(WS_VISIBLE, CRect(0, 0, 250, 500), &owner, 100);
    panel.SetTheme(xtpTaskPanelThemeShortcutBarOffice2007);  // no margins, no spacing
    tasks = panel.AddGroup(32964);
    tasks->SetCaption("Tasks");
    // Makes this group take the special set of group colours, while the second group stays a
    // normal one; the back colour test relies on having both.
    tasks->SetSpecialGroup();
    tasks->AddLinkItem(501)->SetCaption("Update report");
    tasks->AddTextItem("Choose a series");
    CXTPTaskPanelGroupItem* off = tasks->AddLinkItem(502);
    off->SetCaption("Edit list");
    off->SetEnabled(FALSE);
    find = panel.AddGroup(32965);
    find->SetCaption("Find");
    // Created 200 wide and 60 high. The hosting item keeps the height but stretches the window to
    // the item width, 244 - 6 = 238.
    form.CreateEx(0, "Form", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 60), &panel, 300);
    control = find->AddControlItem(form.GetSafeHwnd());
  }
  // Members are destroyed in reverse order: the hosted form goes before the panel, the panel
  // before its owner, and the driver last, after every window.
  ui::test::Driver driver;
  Owner owner;
  Panel panel;
  CWnd form;
  // These point at groups and items that the panel handed out; the fixture never deletes them.
  CXTPTaskPanelGroup* tasks = nullptr;
  CXTPTaskPanelGroup* find = nullptr;
  CXTPTaskPanelGroupItem* control = nullptr;
};

TEST_F(TaskPanelTest, GroupsStackWithTheirItemsAndHostedWindow) {
  // Caption 25, inner margin 6, items 20 each.
  EXPECT_EQ(tasks->GetCaptionRect(), CRect(0, 0, 250, 25));
  EXPECT_EQ(tasks->GetAt(0)->GetItemRect(), CRect(6, 31, 244, 51));
  EXPECT_EQ(tasks->GetAt(2)->GetItemRect(), CRect(6, 71, 244, 91));
  // The three items of 20 run from 31 to 91, and the lower inner margin of 6 ends the group at 97,
  // where the next caption starts.
  const int findTop = 91 + 6;
  EXPECT_EQ(find->GetCaptionRect(), CRect(0, findTop, 250, findTop + 25));
  // The item starts 31 below the group's top (25 for the caption and 6 for the margin) and is as
  // high as the form: 31 + 60 = 91.
  EXPECT_EQ(control->GetItemRect(), CRect(6, findTop + 31, 244, findTop + 91));
  EXPECT_EQ(form.GetRectInParent(), control->GetItemRect());
  EXPECT_EQ(panel.FindItem(501), tasks->GetAt(0));
  // Collapsing the first group moves the second up and hides nothing of it.
  panel.ClickAt(CPoint(100, 10));
  // The point (100, 10) lies in the first caption, which covers rows 0 to 24, so the click toggles
  // that group.
  EXPECT_FALSE(tasks->IsExpanded());
  // Only the caption of the collapsed group still takes room, so the second group moves from 97 up
  // to 25 and its form from 128 to 56.
  EXPECT_EQ(find->GetCaptionRect().top, 25);
  EXPECT_EQ(form.GetRectInParent().top, 25 + 31);
  find->SetExpanded(FALSE);
  // Collapsing the form's own group has to hide the hosted window too, since it is a real child
  // window and not something the panel paints.
  EXPECT_FALSE(form.IsWindowVisible());
}

// A caption wider than the panel wraps: its item grows by the lines it
// takes, so the whole sentence shows and the items below move down; a
// caption that fits keeps the one-line height.
TEST_F(TaskPanelTest, ACaptionWiderThanThePanelWrapsAndItsItemGrows) {
  CXTPTaskPanelGroup* apply = panel.AddGroup(32966);
  apply->SetCaption("Apply changes");
  CXTPTaskPanelGroupItem* note =
      apply->AddTextItem("The predictionset is modified. Click 'Apply' to save the changes.");
  CXTPTaskPanelGroupItem* after = apply->AddLinkItem(503);
  after->SetCaption("Apply");
  panel.Reposition();
  const int width = note->GetItemRect().Width();
  // Measured with the body font at the item's own width, so the expected height follows the font
  // instead of being a fixed number.
  const CSize wrapped = toolkit::TextMeasure().Wrapped(note->GetCaption(), toolkit::FontRole::Body, width);
  // Makes sure that the sentence really wraps; on one line the height check below would prove
  // nothing.
  ASSERT_GT(wrapped.cy, 20) << "the sentence takes more than one line at " << width << " pixels";
  EXPECT_GE(note->GetItemRect().Height(), wrapped.cy);
  EXPECT_EQ(after->GetItemRect().top, note->GetItemRect().bottom);
  EXPECT_EQ(after->GetItemRect().Height(), 20);
  EXPECT_EQ(tasks->GetAt(0)->GetItemRect().Height(), 20);
}

TEST_F(TaskPanelTest, LinkClicksNotifyAndDisabledOrTextItemsDoNot) {
  // The point lies in the first link, whose rectangle is (6, 31, 244, 51). Press and release go
  // through the mouse handling, while the two refused items are tried through ClickItem.
  driver.PressMouse(panel, CPoint(50, 40));
  driver.ReleaseMouse(panel, CPoint(50, 40));
  EXPECT_FALSE(panel.ClickItem(tasks->GetAt(1)));  // text
  EXPECT_FALSE(panel.ClickItem(tasks->GetAt(2)));  // disabled link
  // A single entry shows both that the link was reported once and that the refused items never
  // reached the handler.
  EXPECT_EQ(panel.clicked, std::vector<UINT>{501});
  ASSERT_EQ(owner.notes.size(), 1u);
  EXPECT_EQ(owner.notes[0], std::make_pair(XTP_TPN_CLICK, 501u));
}

TEST_F(TaskPanelTest, ThemeChangeChangesItemBackColourAndCustomGripper) {
  const COLORREF before = control->GetBackColor();
  panel.SetTheme(xtpTaskPanelThemeShortcutBarOffice2003);
  EXPECT_NE(control->GetBackColor(), before);
  // A colour set on the item itself outranks the theme, so it has to survive the next theme
  // change.
  control->SetBackColor(RGB(1, 2, 3));
  panel.SetTheme(xtpTaskPanelThemeNativeWinXP);
  EXPECT_EQ(control->GetBackColor(), RGB(1, 2, 3));

  panel.SetCustomTheme(new WideGripper);
  EXPECT_EQ(panel.GetCurrentTheme(), xtpTaskPanelThemeCustom);
  ui::DcRecording recording;
  CBitmap bitmap;
  bitmap.CreateBitmap(250, 500, 1, 32, nullptr);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  dc.SelectObject(&bitmap);
  dc.SetRecording(&recording);
  panel.PaintTree(dc);
  dc.DeleteDC();
  // The caption text ends where the 40-pixel gripper slot begins.
  bool found = false;
  // The slot is taken from the right of the 250-pixel caption: 250 - 40 = 210. The space after the
  // rectangle keeps 25 from matching a longer number.
  for (const std::string& call : recording.calls)
    if (call.find("\"Tasks\"") != std::string::npos) found = call.find("DrawText 8,0,210,25 ") == 0;
  EXPECT_TRUE(found);
}

}  // namespace

namespace {

TEST_F(TaskPanelTest, ItemBackColourIsItsGroupKindsSecondColourOrFirst) {
  CXTPTaskPanelPaintManager* pm = panel.GetPaintManager();
  // The index picks the kind of group: FALSE for normal ones, TRUE for special ones. With one
  // colour given, the item uses that one; with two, it uses the second.
  pm->GetGroupColors(FALSE)->clrClient.SetStandardValue(RGB(10, 10, 10));
  pm->GetGroupColors(TRUE)->clrClient.SetStandardValue(RGB(20, 20, 20), RGB(30, 30, 30));
  EXPECT_EQ(control->GetBackColor(), RGB(10, 10, 10));  // normal group, one colour
  CXTPTaskPanelGroupItem* link = tasks->GetAt(0);
  EXPECT_EQ(link->GetBackColor(), RGB(30, 30, 30));  // special group, the second colour
}

}  // namespace
