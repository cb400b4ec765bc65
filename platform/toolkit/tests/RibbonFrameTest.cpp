#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/toolkit/tests/RibbonFrameTestFixture.h"
#include "platform/window/headless/Driver.h"

namespace {

using namespace ribbontest;
using Lines = std::vector<std::string>;

class RibbonFrameTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(frame.Build());
    driver.Idle();
  }
  void TearDown() override { frame.DestroyWindow(); }
  CXTPRibbonBar& Ribbon() { return *frame.ribbon; }
  int FontCount() {
    auto* fonts = dynamic_cast<CXTPControlFontComboBox*>(Ribbon().FindGroup(kGroupFont)->FindControl(kFontName));
    return fonts != nullptr ? fonts->GetCount() : -1;
  }

  ui::test::Driver driver;
  MainFrame frame;
};

TEST_F(RibbonFrameTest, DriverListsTabsGroupsAndControlsInConstructionOrder) {
  const Lines expected = {
      "system popup 32851",
      "tab 32951 Report selected",
      "  group 57637 Clipboard",
      "    button 57635 Cut",
      "    button 57634 Copy",
      "    button 57637 Paste",
      "    button 57643 Undo disabled",
      "  group 57696 Font",
      "    combobox 29321 Font name disabled [] " + std::to_string(FontCount()) + " entries",
      "    combobox 29322 Font size [] 7 entries",
      "    buttonpopup 32923 Templates",
      "tab 32947 &Model",
      "  group 32793 Filter",
      "    button 32830 Unfiltered",
      "  group 32891 Observation plots",
      "    splitbutton 32891 Scores",
      "    gallery 32835 3 items",
      "tab 32948 &Tools",
      "  group 33090 Editing",
      "    splitbutton 33082 Sort",
      "tabrow button 57664 About disabled",
      "quickaccess button 32818 Save",
      "quickaccess button 57607 Print",
  };
  EXPECT_EQ(ui::test::Driver::ListItems(Ribbon()), expected);
  // Controls made for command ids went through the frame's request; the
  // sort popup's items were asked for as menu items.
  for (const char* note : {"create 57635 toolbar", "create 32923 toolbar", "create 33038 menu", "create 33039 menu"})
    EXPECT_NE(std::find(frame.notes.begin(), frame.notes.end(), note), frame.notes.end()) << note;
}

TEST_F(RibbonFrameTest, HidingATabAndAGroupLeavesTheRestInOrder) {
  Ribbon().FindTab(kTabModel)->SetVisible(FALSE);
  Ribbon().FindGroup(kGroupClipboard)->SetVisible(FALSE);
  driver.Idle();
  Lines tabsAndGroups;
  for (const std::string& line : ui::test::Driver::ListItems(Ribbon()))
    if (line.rfind("tab ", 0) == 0 || line.rfind("  group", 0) == 0) tabsAndGroups.push_back(line);
  EXPECT_EQ(tabsAndGroups, (Lines{"tab 32951 Report selected", "  group 57696 Font", "tab 32948 &Tools",
                                  "  group 33090 Editing"}));
  // A hidden group's controls are out of reach.
  EXPECT_FALSE(driver.PressItem(Ribbon(), kCut));
  EXPECT_TRUE(frame.commands.empty());
}

TEST_F(RibbonFrameTest, HidingTheSelectedTabSelectsTheNextVisibleOneAndTheLastLeavesNone) {
  Ribbon().FindTab(kTabReport)->SetVisible(FALSE);
  EXPECT_EQ(Ribbon().GetSelectedTab()->GetID(), kTabModel);
  Ribbon().FindTab(kTabModel)->SetVisible(FALSE);
  Ribbon().FindTab(kTabTools)->SetVisible(FALSE);
  EXPECT_EQ(Ribbon().GetSelectedTab(), nullptr);
  EXPECT_EQ(Ribbon().GetCurSel(), -1);
  EXPECT_FALSE(Ribbon().SetCurSel(0));  // hidden tabs cannot be selected
}

TEST_F(RibbonFrameTest, PressingControlsRoutesTheirCommandsThroughTheFrame) {
  EXPECT_TRUE(driver.PressItem(Ribbon(), kCut));
  EXPECT_TRUE(driver.PressItem(Ribbon(), kSave));  // Quick Access
  EXPECT_FALSE(driver.PressItem(Ribbon(), kUndo));  // disabled: nobody handles it
  EXPECT_FALSE(driver.PressItem(Ribbon(), kSort));  // on a tab that is not selected
  ASSERT_TRUE(driver.SelectItem(Ribbon(), kTabTools));
  EXPECT_TRUE(driver.PressItem(Ribbon(), kSort));  // a split button's main part runs its command
  driver.ChoosePopupCommand(kSortDown);
  EXPECT_TRUE(driver.OpenItem(Ribbon(), kSort));  // its arrow opens the popup
  EXPECT_EQ(frame.commands, (std::vector<int>{kCut, kSave, kSort, kSortDown}));
  ASSERT_EQ(driver.PopupMenus().size(), 1u);
  EXPECT_EQ(driver.PopupMenus()[0], (Lines{"Sort ascending#33038", "Sort descending#33039"}));
  // The site initialised the popup before it opened.
  EXPECT_NE(std::find(frame.notes.begin(), frame.notes.end(), "initpopup 2"), frame.notes.end());
}

// A right press on the ribbon opens its customise menu only while the
// command bars allow customisation; the menu offers the Quick Access bar's
// and the ribbon's customisation.
TEST_F(RibbonFrameTest, ARightPressOpensTheCustomiseMenuWhileCustomisationIsOn) {
  CXTPCommandBars* bars = Ribbon().GetCommandBars();
  bars->EnableCustomization(FALSE);
  Ribbon().SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(200, 10));
  EXPECT_TRUE(driver.PopupMenus().empty());
  bars->EnableCustomization(TRUE);
  Ribbon().SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(200, 10));
  ASSERT_EQ(driver.PopupMenus().size(), 1u);
  // Greyed here: this frame handles neither command.
  EXPECT_EQ(driver.PopupMenus()[0],
            (Lines{"Customize Quick Access Toolbar...#9607 grey", "&Customize...#35001 grey"}));
}

TEST_F(RibbonFrameTest, ChoosingComboAndGalleryEntriesExecutesThem) {
  EXPECT_TRUE(driver.ChooseItem(Ribbon(), kFontSize, 2));
  auto* size = dynamic_cast<CXTPControlComboBox*>(Ribbon().FindGroup(kGroupFont)->FindControl(kFontSize));
  EXPECT_EQ(size->GetCurSel(), 2);
  EXPECT_EQ(size->GetEditText(), "3");
  EXPECT_FALSE(driver.ChooseItem(Ribbon(), kFontSize, 7));  // no such entry
  ASSERT_TRUE(driver.SelectItem(Ribbon(), kTabModel));
  EXPECT_FALSE(driver.ChooseItem(Ribbon(), kGallery, 0));  // a label
  EXPECT_TRUE(driver.ChooseItem(Ribbon(), kGallery, 2));
  auto* gallery = dynamic_cast<CXTPControlGallery*>(Ribbon().FindGroup(kGroupPlots)->FindControl(kGallery));
  EXPECT_EQ(gallery->GetSelectedItem(), 2);
  EXPECT_EQ(gallery->GetItem(2)->GetID(), 2);
  EXPECT_EQ(frame.commands, (std::vector<int>{kFontSize, kGallery}));
}

TEST_F(RibbonFrameTest, SelectingATabTellsTheSiteWhichMayRefuse) {
  frame.notes.clear();
  ASSERT_TRUE(driver.SelectItem(Ribbon(), kTabTools));
  EXPECT_EQ(frame.notes, (Lines{"changing 32948", "changed 32948"}));
  frame.refuseTabChange = true;
  frame.notes.clear();
  EXPECT_FALSE(driver.SelectItem(Ribbon(), kTabModel));
  EXPECT_EQ(frame.notes, (Lines{"changing 32947"}));
  EXPECT_EQ(Ribbon().GetSelectedTab()->GetID(), kTabTools);
}

TEST_F(RibbonFrameTest, TheIdlePassHidesAndDisablesByTheUpdateHandlers) {
  frame.hideCopy = true;
  frame.disablePaste = true;
  driver.Idle();
  CXTPRibbonGroup* clipboard = Ribbon().FindGroup(kGroupClipboard);
  EXPECT_FALSE(clipboard->FindControl(kCopy)->IsVisible());
  EXPECT_FALSE(clipboard->FindControl(kPaste)->GetEnabled());
  Lines clip;
  for (const std::string& line : ui::test::Driver::ListItems(Ribbon()))
    if (line.rfind("    button 5763", 0) == 0 || line.rfind("    button 5764", 0) == 0) clip.push_back(line);
  EXPECT_EQ(clip, (Lines{"    button 57635 Cut", "    button 57637 Paste disabled", "    button 57643 Undo disabled"}));
  // Shown and enabled again on the next pass.
  frame.hideCopy = false;
  frame.disablePaste = false;
  driver.Idle();
  EXPECT_TRUE(clipboard->FindControl(kCopy)->IsVisible());
  EXPECT_TRUE(clipboard->FindControl(kPaste)->GetEnabled());
}

// Copy's update handler only shows or hides it: its enabling is its
// command handler's, so a Copy left disabled by a pass when nothing took
// the command is enabled again by the next one.
TEST_F(RibbonFrameTest, AnUpdateHandlerThatLeavesTheEnablingAloneLeavesItToTheCommandHandler) {
  CXTPControl* copy = Ribbon().FindGroup(kGroupClipboard)->FindControl(kCopy);
  ASSERT_TRUE(copy->GetEnabled());
  copy->SetEnabled(FALSE);
  driver.Idle();
  EXPECT_TRUE(copy->GetEnabled());
}

TEST_F(RibbonFrameTest, AControlWithoutAHandlerIsDisabledOnlyWhenTheFrameSaysSo) {
  CXTPControl* undo = Ribbon().FindGroup(kGroupClipboard)->FindControl(kUndo);
  EXPECT_FALSE(undo->GetEnabled());
  frame.m_bAutoMenuEnable = FALSE;
  undo->SetEnabled(TRUE);
  driver.Idle();
  EXPECT_TRUE(undo->GetEnabled());
  // Manual-update controls are the caller's alone.
  frame.m_bAutoMenuEnable = TRUE;
  undo->SetFlags(xtpFlagManualUpdate);
  driver.Idle();
  EXPECT_TRUE(undo->GetEnabled());
}

TEST_F(RibbonFrameTest, TheTabRowRuleShowsAndHidesWholeGroups) {
  EXPECT_EQ(Ribbon().GetUpdatedControls().front(), Ribbon().GetControlTab());
  EXPECT_EQ(frame.tabRowSaw, "Report");
  frame.hideFontGroup = true;
  driver.Idle();
  EXPECT_FALSE(Ribbon().FindGroup(kGroupFont)->IsVisible());
  EXPECT_FALSE(driver.ChooseItem(Ribbon(), kFontSize, 1));
  frame.hideFontGroup = false;
  driver.Idle();
  EXPECT_TRUE(driver.ChooseItem(Ribbon(), kFontSize, 1));
}

// A caption that counts something (a contextual tab's "(3)") changes while
// nothing else of the ribbon does: the screen must hear of it.
TEST_F(RibbonFrameTest, ANewTabOrGroupCaptionRedrawsTheRibbonAndTheSameOneDoesNot) {
  auto invalidations = [&] {
    int count = 0;
    for (const std::string& line : driver.PeerLog()) count += line.find(" invalidate") != std::string::npos;
    return count;
  };
  struct Case {
    const char* what;
    std::function<void(const char*)> set;
    const char* same;
  };
  const Case cases[] = {
      {"tab", [&](const char* c) { Ribbon().FindTab(kTabTools)->SetCaption(c); }, "&Tools"},
      {"group", [&](const char* c) { Ribbon().FindGroup(kGroupFilter)->SetCaption(c); }, "Filter"},
  };
  for (const Case& c : cases) {
    Ribbon().SendMessage(WM_PAINT, 0, 0);
    driver.ClearPeerLog();
    c.set(c.same);
    EXPECT_EQ(0, invalidations()) << c.what << ": an unchanged caption";
    c.set("Counted (3)");
    EXPECT_EQ(1, invalidations()) << c.what;
    const std::vector<std::string> items = ui::test::Driver::ListItems(Ribbon());
    EXPECT_NE(items.end(), std::find_if(items.begin(), items.end(), [](const std::string& line) {
                return line.find("Counted (3)") != std::string::npos;
              })) << c.what;
  }
}

TEST_F(RibbonFrameTest, TheRibbonSitsAtTheTopWithTheTabsLaidOutAfterTheAppButton) {
  frame.RecalcLayout();
  CRect r = Ribbon().GetRectInParent();
  CRect client;
  frame.GetClientRect(&client);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.Width(), client.Width());
  EXPECT_EQ(r.Height(), Ribbon().GetRibbonHeight());
  const CRect first = Ribbon().GetTabRect(0), second = Ribbon().GetTabRect(1);
  EXPECT_GT(first.left, 0);
  EXPECT_EQ(second.left, first.right);
  Ribbon().FindTab(kTabReport)->SetVisible(FALSE);
  EXPECT_EQ(Ribbon().GetTabRect(0), CRect(0, 0, 0, 0));
  EXPECT_EQ(Ribbon().GetTabRect(1).left, first.left);
}

}  // namespace

namespace {

using namespace ribbontest;

TEST(RibbonApplicationMenuTest, TheApplicationButtonOpensItsMenuAndRoutesTheChoice) {
  static const OvMenuTemplateItem menu[] = {
      {MF_POPUP | MF_END, 0, "&File"},
      {MF_STRING, kNew, "&New"},
      {MF_SEPARATOR, 0, nullptr},
      {MF_STRING | MF_END, kSave, "&Save"},
  };
  static const OvResource resources[] = {{RT_MENU, 22140, nullptr, menu, sizeof menu}};
  OvRegisterResources(nullptr, resources, std::size(resources));
  ui::test::Driver driver;
  MainFrame frame;
  ASSERT_TRUE(frame.Build());
  CMenu loaded;
  ASSERT_TRUE(loaded.LoadMenu(22140));
  auto* system = dynamic_cast<CXTPRibbonSystemPopupBar*>(frame.ribbon->GetSystemButton()->GetCommandBar());
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->GetIconSize(), CSize(32, 32));
  frame.notes.clear();
  system->LoadMenu(loaded.GetSubMenu(0));
  // The application menu's items are asked for as menu items.
  EXPECT_EQ(frame.notes, (std::vector<std::string>{"create 57600 menu", "create 32818 menu"}));
  driver.Idle();
  driver.ChoosePopupCommand(kSave);
  EXPECT_TRUE(driver.PressItem(*frame.ribbon, kAppButton));
  ASSERT_EQ(driver.PopupMenus().size(), 1u);
  // New has no handler: the popup's update pass greys it.
  EXPECT_EQ(driver.PopupMenus()[0], (std::vector<std::string>{"&New#57600 grey", "-", "&Save#32818"}));
  EXPECT_EQ(frame.commands, (std::vector<int>{kSave}));
  // Hidden with the start controls, the button is out of reach.
  frame.ribbon->ShowSystemButton(FALSE);
  frame.ribbon->ShowQuickAccess(FALSE);
  EXPECT_FALSE(driver.PressItem(*frame.ribbon, kAppButton));
  EXPECT_FALSE(driver.PressItem(*frame.ribbon, kSave));
  frame.DestroyWindow();
}

// Where the popup menus were asked to open (screen points), in order.
std::vector<CPoint> gMenuPlaces;
int RecordMenuPlace(CMenu*, UINT, int x, int y, CWnd*) {
  gMenuPlaces.emplace_back(x, y);
  return 0;
}

TEST(RibbonApplicationMenuTest, TheKeyboardOpensTheMenuWhereAClickDoes) {
  ui::test::Driver driver;
  MainFrame frame;
  ASSERT_TRUE(frame.Build());
  driver.Idle();
  CXTPControlPopup* button = frame.ribbon->GetSystemButton();
  ASSERT_NE(button, nullptr);
  gMenuPlaces.clear();
  const OvPopupMenuHandler previous = OvSetPopupMenuHandler(&RecordMenuPlace);
  // No place known: the menu system decides, as for any popup.
  EXPECT_TRUE(driver.PressKey(frame, 'F', ui::test::Driver::kAlt));
  // The face drawn elsewhere tells where its lower left corner is.
  bool known = true;
  button->SetPopupPlace([&known](CPoint& screen) {
    screen = CPoint(17, 64);
    return known;
  });
  EXPECT_TRUE(driver.PressKey(frame, 'F', ui::test::Driver::kAlt));
  EXPECT_TRUE(driver.PressItem(*frame.ribbon, kAppButton));
  known = false;
  EXPECT_TRUE(driver.PressKey(frame, 'F', ui::test::Driver::kAlt));
  OvSetPopupMenuHandler(previous);
  EXPECT_EQ(gMenuPlaces, (std::vector<CPoint>{CPoint(0, 0), CPoint(17, 64), CPoint(17, 64), CPoint(0, 0)}));
  frame.DestroyWindow();
}

// An item that records where the gallery asked it to draw itself.
class RecordingItem : public CXTPControlGalleryItem {
public:
  std::vector<std::string>* log = nullptr;
  void Draw(CDC*, CXTPControlGallery*, CRect r, BOOL enabled, BOOL selected, BOOL, BOOL checked) override {
    log->push_back(GetCaption().str() + " " + std::to_string(r.left) + "," + std::to_string(r.top) + " " +
                   std::to_string(r.Width()) + "x" + std::to_string(r.Height()) + (enabled ? "" : " off") +
                   (selected ? " selected" : "") + (checked ? " checked" : ""));
  }
};

TEST(GalleryTest, ItemsLieInRowsOfTheGallerysWidthAndDrawThemselves) {
  std::vector<std::string> log;
  CXTPControlGalleryItems* items = CXTPControlGalleryItems::CreateItems(nullptr, 32908);
  items->SetItemSize(CSize(72, 56));
  items->AddLabel("Scores");
  for (const char* caption : {"a", "b", "c"}) {
    auto* item = new RecordingItem;
    item->log = &log;
    item->SetCaption(caption);
    items->AddItem(item);
  }
  items->GetItem(3)->SetID(7);
  CXTPControlGallery gallery;
  gallery.SetControlSize(CSize(150, 200));  // two items to a row
  gallery.SetItems(items);
  items->InternalRelease();  // the gallery holds its own reference
  const std::vector<CRect> rects = gallery.GetItemRects();
  ASSERT_EQ(rects.size(), 4u);
  EXPECT_EQ(rects[0], CRect(0, 0, 150, 56));  // the label: a whole row
  EXPECT_EQ(rects[1], CRect(0, 56, 72, 112));
  EXPECT_EQ(rects[2], CRect(72, 56, 144, 112));
  EXPECT_EQ(rects[3], CRect(0, 112, 72, 168));
  gallery.SetSelectedItem(2);
  gallery.SetCheckedItem(7);
  gallery.Draw(nullptr, CRect(10, 20, 160, 220));
  EXPECT_EQ(log, (std::vector<std::string>{"a 10,76 72x56", "b 82,76 72x56 selected", "c 10,132 72x56 checked"}));
  gallery.SetSelectedItem(0);  // a label cannot be selected
  EXPECT_EQ(gallery.GetSelectedItem(), -1);
}

}  // namespace
