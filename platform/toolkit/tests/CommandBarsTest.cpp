/*
 * Tests the command bars from their stored layout down to single controls: saving, loading and
 * resetting the Quick Access controls, theme colours, icon strips, fonts, tooltips, menus,
 * torn-off bars and shortcuts. The layout tests share a fixture that gives each one its own
 * registry folder and an empty log, because they count log entries exactly. Menu tests tell the
 * driver which command to pick before they open the menu, then compare the returned value with the
 * commands the frame received. Objects handed out with a reference are released by the test that
 * took them.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/toolkit/commandbars/XTPImageManager.h"
#include "platform/toolkit/commandbars/XTPPaintManager.h"
#include "platform/toolkit/commandbars/XTPToolTipContext.h"
#include "platform/toolkit/tests/RibbonFrameTestFixture.h"
#include "platform/win/Registry.h"
#include "platform/window/Accelerators.h"
#include "platform/window/CToolTipCtrl.h"
#include "platform/window/CWinApp.h"
#include "platform/window/headless/Driver.h"

namespace {

using namespace ribbontest;
namespace fs = std::filesystem;

// Used as the profile section; the layout text itself is stored in it under the entry "Layout".
constexpr const char* kBarLayoutKey = "Layout\\CommandBars-1";

// An application with its profile in a registry store of its own folder.
class LayoutTest : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the six X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/ozbarsXXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    m_folder = pattern;
    OvRegistryStore::SetFolder(m_folder);
    app.SetRegistryKey("Nordveil");
    app.m_pszProfileName = "Ozmira\\1.0";
    // The log is shared by the whole process, so entries left by an earlier test would upset the
    // exact counts below.
    XTPClearLog();
  }
  void TearDown() override {
    OvRegistryStore::SetFolder("");
    // With an error code passed in, remove_all reports a failure there instead of throwing, so a
    // folder that cannot be deleted does not fail the test.
    std::error_code ignored;
    fs::remove_all(m_folder, ignored);
  }
  // Describes each control as type, id and caption, such as "button 32818 Save", so that two
  // layouts compare as plain lists and a change of order counts as a difference.
  static std::vector<std::string> QuickAccess(MainFrame& f) {
    std::vector<std::string> ids;
    CXTPControls* quick = f.ribbon->GetQuickAccessControls();
    for (int i = 0; i < quick->GetCount(); ++i) ids.push_back(quick->GetAt(i)->Describe());
    return ids;
  }

  ui::test::Driver driver;
  CWinApp app{"Ozmira"};
  std::string m_folder;
};

TEST_F(LayoutTest, LayoutSavedAtCloseIsTheLayoutOfTheNextStart) {
  // Declared outside the block because it must outlive the first frame, which is destroyed before
  // the second one is built.
  std::vector<std::string> saved;
  {
    MainFrame first;
    ASSERT_TRUE(first.Build());
    CXTPControls* quick = first.ribbon->GetQuickAccessControls();
    // The defaults are Save at 0 and Print at 1. Removing index 1 and adding New at the end leaves
    // Save, New, which the stored layout must bring back.
    quick->Remove(1);                          // Print out
    quick->Add(xtpControlButton, kNew);        // New in
    first.ribbon->ShowQuickAccessBelowRibbon();
    first.ribbon->SetMinimized(TRUE);
    saved = QuickAccess(first);
    first.GetCommandBars()->SaveCommandBars(kBarLayoutKey);
    first.DestroyWindow();
  }
  OvRegistryStore::SetFolder(m_folder);  // what the next process reads
  MainFrame next;
  ASSERT_TRUE(next.Build());
  // Checked before loading: a new frame starts with the defaults, so the changed list seen
  // afterwards can only come from the stored layout.
  EXPECT_EQ(QuickAccess(next), (std::vector<std::string>{"button 32818 Save", "button 57607 Print"}));
  ASSERT_TRUE(next.GetCommandBars()->LoadCommandBars(kBarLayoutKey));
  EXPECT_EQ(QuickAccess(next), saved);
  EXPECT_EQ(saved, (std::vector<std::string>{"button 32818 Save", "button 57600 New"}));
  EXPECT_TRUE(next.ribbon->IsQuickAccessBelowRibbon());
  EXPECT_TRUE(next.ribbon->IsRibbonMinimized());
  EXPECT_TRUE(XTPGetLog().empty());
  // A Quick Access control loaded back routes like the one saved.
  next.ribbon->SetMinimized(FALSE);
  EXPECT_TRUE(driver.PressItem(*next.ribbon, kSave));
  EXPECT_EQ(next.commands, (std::vector<int>{kSave}));
  next.DestroyWindow();
}

TEST_F(LayoutTest, ADamagedLayoutLeavesTheDefaultsAndALogEntry) {
  // The third value gives bar 0 a title other than the ribbon's, the fourth holds a control of
  // type 99, and the fifth has a sound root element but brings a DOCTYPE with an entity. All six
  // must be refused in the same way.
  const char* damaged[] = {
      "<CommandBars version=\"1\"><Bar id=\"0\"",                                   // cut off
      "<CommandBars version=\"2\"></CommandBars>",                                  // another version
      "<CommandBars version=\"1\"><Bar id=\"0\" title=\"Gone\" visible=\"1\" position=\"0\"/></CommandBars>",
      "<CommandBars version=\"1\"><Bar id=\"0\" title=\"The Ribbon\" visible=\"1\" position=\"0\">"
      "<QuickAccess visible=\"1\" below=\"0\"><Control id=\"32818\" type=\"99\"/></QuickAccess></Bar></CommandBars>",
      "<!DOCTYPE x [<!ENTITY e \"boom\">]><CommandBars version=\"1\"/>",
      "not xml at all",
  };
  for (const char* value : damaged) {
    SCOPED_TRACE(value);
    // Cleared for every value, since each refused layout must add exactly one entry of its own.
    XTPClearLog();
    ASSERT_TRUE(app.WriteProfileString(kBarLayoutKey, "Layout", value));
    MainFrame f;
    ASSERT_TRUE(f.Build());
    EXPECT_FALSE(f.GetCommandBars()->LoadCommandBars(kBarLayoutKey));
    EXPECT_EQ(QuickAccess(f), (std::vector<std::string>{"button 32818 Save", "button 57607 Print"}));
    EXPECT_FALSE(f.ribbon->IsRibbonMinimized());
    // Asserted rather than expected, because the next line reads entry 0 and would run past the
    // end of an empty log.
    ASSERT_EQ(XTPGetLog().size(), 1u);
    // Find gives -1 when the text is absent, so this demands that the entry name the key of the
    // layout it refused.
    EXPECT_NE(XTPGetLog()[0].Find("Layout\\CommandBars-1"), -1);
    f.DestroyWindow();
  }
}

TEST_F(LayoutTest, ALayoutNamingAnUnknownBarIsNotHalfApplied) {
  // The ribbon's part comes first and is sound; the unknown bar after it
  // must still keep the whole layout out.
  ASSERT_TRUE(app.WriteProfileString(kBarLayoutKey, "Layout",
                                     "<CommandBars version=\"1\">"
                                     "<Bar id=\"0\" title=\"The Ribbon\" visible=\"1\" position=\"0\" minimized=\"1\">"
                                     "<QuickAccess visible=\"0\" below=\"1\"/></Bar>"
                                     "<Bar id=\"7\" title=\"Old tools\" visible=\"1\" position=\"0\"/></CommandBars>"));
  MainFrame f;
  ASSERT_TRUE(f.Build());
  EXPECT_FALSE(f.GetCommandBars()->LoadCommandBars(kBarLayoutKey));
  // The ribbon's part asked for a minimised ribbon, a hidden Quick Access bar and no controls in
  // it. Each of the three checks would catch one of these being applied before the unknown bar was
  // met.
  EXPECT_FALSE(f.ribbon->IsRibbonMinimized());
  EXPECT_TRUE(f.ribbon->IsQuickAccessVisible());
  EXPECT_EQ(QuickAccess(f).size(), 2u);
  EXPECT_EQ(XTPGetLog().size(), 1u);
  f.DestroyWindow();
}

TEST_F(LayoutTest, NoStoredLayoutIsNoError) {
  MainFrame f;
  ASSERT_TRUE(f.Build());
  // The result is FALSE just as for a damaged layout; only the empty log tells the two cases
  // apart.
  EXPECT_FALSE(f.GetCommandBars()->LoadCommandBars(kBarLayoutKey));
  EXPECT_TRUE(XTPGetLog().empty());
  f.DestroyWindow();
}

TEST_F(LayoutTest, ResetReturnsQuickAccessToItsDefaultsAndTellsTheSite) {
  MainFrame f;
  ASSERT_TRUE(f.Build());
  // Emptied first, so that the two controls seen after the reset must have come from the recorded
  // defaults.
  f.ribbon->GetQuickAccessControls()->RemoveAll();
  f.GetCommandBars()->ResetAll();
  EXPECT_EQ(QuickAccess(f), (std::vector<std::string>{"button 32818 Save", "button 57607 Print"}));
  EXPECT_EQ(f.resets, 1);
  f.DestroyWindow();
}

// ---- colours, images ----

TEST(PaintManagerTest, LightenColorMovesEachChannelTowardWhiteByThousandths) {
  // A positive scale adds that many thousandths of the distance to 255: 100 at 150 gives 100 +
  // 23.25, so 123. A negative one takes the share from the channel itself: 255 at -500 changes by
  // -127.5, which rounds to -128 and leaves 127.
  struct Case {
    long scale;
    COLORREF in, out;
  } cases[] = {
      {125, RGB(0, 0, 0), RGB(32, 32, 32)},          // 255 * 0.125 = 31.875
      {150, RGB(100, 200, 255), RGB(123, 208, 255)},  // 155 * 0.15 = 23.25, 55 * 0.15 = 8.25
      {0, RGB(12, 34, 56), RGB(12, 34, 56)},
      {1000, RGB(12, 34, 56), RGB(255, 255, 255)},
      {2000, RGB(12, 34, 56), RGB(255, 255, 255)},  // stays within 255
      {-500, RGB(100, 200, 255), RGB(50, 100, 127)},  // darkens: 127.5 rounds away from zero
  };
  for (const Case& c : cases) {
    // The same function is offered by two classes, and both must give the same result for each
    // case.
    EXPECT_EQ(CXTPDrawHelpers::LightenColor(c.scale, c.in), c.out) << c.scale;
    EXPECT_EQ(CXTPPaintManager::LightenColor(c.scale, c.in), c.out) << c.scale;
  }
}

TEST(PaintManagerTest, ThemeNumbersAreKeptAndOutsideOnesCountAsTheFirst) {
  // CreateTheme hands over an object that the caller must delete, hence the unique_ptr around each
  // one.
  for (int theme = 0; theme <= 6; ++theme)
    EXPECT_EQ(std::unique_ptr<CXTPPaintManager>(CXTPPaintManager::CreateTheme(static_cast<XTPPaintTheme>(theme)))
                  ->GetCurrentTheme(),
              theme);
  EXPECT_EQ(std::unique_ptr<CXTPPaintManager>(CXTPPaintManager::CreateTheme(static_cast<XTPPaintTheme>(10)))
                ->GetCurrentTheme(),
            xtpThemeOffice2000);
}

// Binary mode and the stream buffer iterators keep every byte, white space included. A file that
// cannot be opened gives an empty string, so the failure shows only in the tests that use the
// picture.
std::string ReadFixture(const char* name) {
  std::ifstream in(std::string(OZ_TEST_DATA_DIR) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class ImageStripTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    // The resource table points straight at the bytes of this string. Both are static so that
    // those pointers stay valid after this function returns, for as long as the tests look the
    // strip up.
    static const std::string strip = ReadFixture("icon_strip_16x15.png");
    static const OvResource resources[] = {{RT_BITMAP, 29096, nullptr, strip.data(), strip.size()}};
    OvRegisterResources(nullptr, resources, std::size(resources));
  }
  // Slot k of the fixture strip (reference/make_icon_strip.py).
  static std::uint32_t SlotColour(int k) {
    // Packed as alpha, red, green, blue from the top byte down. Slot 2 has red 100, green 140 and
    // blue 20, so 0xFF648C14. The formula holds for slots 0 to 5; at 6 red would be 260 and no
    // longer fit its byte.
    return 0xFF000000u | (static_cast<std::uint32_t>(40 * k + 20) << 16) | (static_cast<std::uint32_t>(200 - 30 * k) << 8) |
           static_cast<std::uint32_t>(10 * k);
  }
};

TEST_F(ImageStripTest, StripsSliceLeftToRightWithZeroSkippingASlot) {
  CXTPImageManager images;
  // Six ids for a strip of five slots: the sixth has no picture.
  const UINT ids[] = {100, 0, 102, 103, 0, 105};
  ASSERT_TRUE(images.SetIcons(29096, ids, 6, CSize(16, 15)));
  // Of the six ids, the two zeros are passed over and 105 falls beyond the fifth slot, which
  // leaves 100, 102 and 103.
  EXPECT_EQ(images.GetCount(), 3);
  EXPECT_EQ(images.GetImage(101), nullptr);
  EXPECT_EQ(images.GetImage(105), nullptr);
  // Pairs with slotIds below. A zero still uses up its slot, so 102 has the picture of slot 2 and
  // not of slot 1.
  const int slots[] = {0, 2, 3};
  const UINT slotIds[] = {100, 102, 103};
  for (int i = 0; i < 3; ++i) {
    CXTPImageManagerIcon* icon = images.GetImage(slotIds[i], 16);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetExtent(), CSize(16, 15));
    EXPECT_EQ(icon->GetPixel(5, 5), SlotColour(slots[i]));
    EXPECT_EQ(icon->GetPixel(0, 0), 0u);  // the mask colour is transparent
    EXPECT_EQ(icon->GetPixel(15, 14) >> 24, 128u);  // alpha kept
    // The half-transparent corner must still be full white. If the colour had been multiplied by
    // its alpha, it would read about 0x808080 here.
    EXPECT_EQ(icon->GetPixel(15, 14) & 0xFFFFFFu, 0xFFFFFFu);
  }
  EXPECT_FALSE(images.SetIcons(29097, ids, 6, CSize(16, 15)));  // no such strip
}

TEST_F(ImageStripTest, IconsCopyAcrossIdsAndSizes) {
  CXTPImageManager images;
  const UINT ids[] = {57601};
  // Only one id is given for a strip of five slots, so just the first picture is taken.
  ASSERT_TRUE(images.SetIcons(29096, ids, 1, CSize(16, 15)));
  // Stores the picture under a second id at width 32. The height follows in proportion: 15 * 32 /
  // 16 = 30.
  ASSERT_TRUE(images.SetIcon(*images.GetImage(57601, 16), 33000, 32));
  CXTPImageManagerIcon* copy = images.GetImage(33000, 32, true);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetExtent(), CSize(32, 30));
  EXPECT_EQ(copy->GetPixel(10, 10), SlotColour(0));
  // The last argument asks for the exact size. Id 33000 has only the 32-wide picture, so a strict
  // request for 16 finds nothing, while the loose one below falls back to it.
  EXPECT_EQ(images.GetImage(33000, 16, true), nullptr);
  EXPECT_EQ(images.GetImage(33000, 16, false), copy);  // the nearest size
  CXTPGraphicBitmapPng png;
  EXPECT_TRUE(png.LoadFromResource(nullptr, 29096));
  // The whole strip is loaded here without slicing: five slots of 16 pixels make 80.
  EXPECT_EQ(png.GetSize(), CSize(80, 15));
  EXPECT_FALSE(png.LoadFromBytes("not a png", 9));
}

// ---- fonts, tips ----

TEST(FontComboTest, ListsTheFontconfigFamiliesAndResolvesCommonFacesToLiberation) {
  CXTPControlFontComboBox fonts(1);
  ASSERT_GT(fonts.GetCount(), 0);
  // A start of -1 searches from the first entry, and a missing name would give -1. The machine
  // running the test must therefore have the Liberation fonts installed.
  EXPECT_GE(fonts.FindStringExact(-1, "Liberation Sans"), 0);
  EXPECT_GE(fonts.FindStringExact(-1, "Liberation Mono"), 0);
  // A result below 1 allows equal names, so the list must be in order without regard to case but
  // may hold neighbours that differ in case alone.
  for (int i = 1; i < fonts.GetCount(); ++i)
    EXPECT_LT(fonts.GetLBText(i - 1).CompareNoCase(fonts.GetLBText(i)), 1) << i;
  EXPECT_EQ(CXTPControlFontComboBoxList::ResolveFace("Arial"), "Liberation Sans");
  EXPECT_EQ(CXTPControlFontComboBoxList::ResolveFace("Courier New"), "Liberation Mono");
  EXPECT_EQ(CXTPControlFontComboBoxList::ResolveFace("Times New Roman"), "Liberation Serif");
  for (const CXTPFontDesc& d : CXTPControlFontComboBoxList::CFontDescHolder::Instance().GetFonts())
    EXPECT_FALSE(d.m_strRenderFace.IsEmpty()) << d.m_strFaceName.str();
  // The box keeps the name it was given, although Arial is drawn with Liberation Sans; a document
  // would otherwise lose the font it asked for.
  fonts.SetFontName("Arial");
  EXPECT_EQ(fonts.GetEditText(), "Arial");
}

TEST(ToolTipContextTest, StylesTitlesAndToolInfo) {
  CXTPToolTipContext tips;
  // 7 is a known style and is kept as the markup one, while 42 is none of them and falls back to
  // the standard style.
  tips.SetStyle(7);
  EXPECT_EQ(tips.GetStyle(), xtpToolTipMarkup);
  tips.SetStyle(42);
  EXPECT_EQ(tips.GetStyle(), xtpToolTipStandard);
  tips.SetMargin(CRect(2, 2, 2, 2));
  tips.SetMaxTipWidth(400);
  EXPECT_EQ(tips.GetMaxTipWidth(), 400);
  CXTPControlButton button;
  button.SetCaption("&Cut");
  button.SetDescription("Cut the selection");
  // The ampersand marks the access key in a caption and must not appear in the tip.
  EXPECT_EQ(tips.GetTipText(button), "Cut");
  tips.ShowTitleAndDescription(TRUE);
  EXPECT_EQ(tips.GetTipText(button), "Cut\nCut the selection");

  TOOLINFO info;
  // A made-up handle that stands for no window; the checks below only compare its value.
  HWND window = reinterpret_cast<HWND>(0x1234);
  EXPECT_EQ(CXTPToolTipContext::FillInToolInfo(&info, window, CRect(6, 6, 14, 14), 77, "t[1] = 0.25"), 77);
  EXPECT_EQ(info.hwnd, window);
  // With TTF_IDISHWND set, uId carries the window handle, so the tool's own number, 77, comes back
  // only as the return value.
  EXPECT_EQ(info.uId, reinterpret_cast<UINT_PTR>(window));
  EXPECT_TRUE(info.uFlags & TTF_IDISHWND);
  EXPECT_EQ(CRect(info.rect), CRect(6, 6, 14, 14));
  ASSERT_NE(info.lpszText, nullptr);
  EXPECT_STREQ(info.lpszText, "t[1] = 0.25");
  // The text was allocated for the receiver of the structure, who must free it with free.
  std::free(info.lpszText);
}

// A markup tip shows the words of its page, not its tags: the plot
// windows hand their point labels in markup.
TEST(ToolTipContextTest, AMarkupTipShowsItsTextLaidOutInLines) {
  CXTPToolTipContext tips;
  tips.SetStyle(xtpToolTipMarkup);
  // A LineBreak gives one new line, and separate blocks are set apart by an empty line. A break
  // that opens a block adds nothing further. Runs of white space shrink to one space, so "B  =\n
  // 2" becomes "B = 2", and a space before a break is dropped.
  const struct {
    const char* given;
    const char* shown;
  } cases[] = {
      {"<StackPanel Margin='1'><TextBlock Padding='6, 6, 30, 6' TextWrapping='Wrap'>Name = 17<LineBreak/>"
       "t[1] = 2.5 <LineBreak/>t[2] = -0.25</TextBlock></StackPanel>",
       "Name = 17\nt[1] = 2.5\nt[2] = -0.25"},
      // Two points' blocks, and the closing block that starts with a break.
      {"<StackPanel><TextBlock>A = 1</TextBlock><TextBlock>B  =\n 2</TextBlock>"
       "<TextBlock><LineBreak/>... (+ 3 more points)</TextBlock></StackPanel>",
       "A = 1\n\nB = 2\n\n... (+ 3 more points)"},
      {"<TextBlock>Setosa &amp; <Bold>Virginica</Bold></TextBlock>", "Setosa & Virginica"},
      // Text that is no markup is shown as it is.
      {"x < 3", "x < 3"},
      {"plain", "plain"},
  };
  for (const auto& c : cases) EXPECT_EQ(tips.GetDisplayText(c.given), c.shown) << c.given;
  tips.SetStyle(xtpToolTipStandard);
  EXPECT_EQ(tips.GetDisplayText("<TextBlock>a</TextBlock>"), "<TextBlock>a</TextBlock>");
}

// A window whose one tool's text is a page of markup, as a plot view's
// points are; its tooltip context sees its messages first.
class MarkupTipWindow : public CWnd {
public:
  INT_PTR OnToolHitTest(CPoint point, TOOLINFO* info) const override {
    // The tool is an 8 by 8 square around whatever point is asked about, so the window has a tip
    // everywhere. The returned id is the 1 passed here.
    return CXTPToolTipContext::FillInToolInfo(info, GetSafeHwnd(), CRect(point.x - 4, point.y - 4, point.x + 4, point.y + 4),
                                              1, "<StackPanel><TextBlock>Name = 5<LineBreak/>t[1] = 2</TextBlock></StackPanel>");
  }
  BOOL PreTranslateMessage(void* msg) override {
    // The context must see the message before the base class handles it.
    tips.FilterToolTipMessage(this, static_cast<const MSG*>(msg));
    return CWnd::PreTranslateMessage(msg);
  }
  CXTPToolTipContext tips;
};

TEST(ToolTipContextTest, TheTipOfAMarkupContextsWindowShowsThePagesText) {
  ui::test::Driver driver;
  MarkupTipWindow view;
  ASSERT_TRUE(view.Create(nullptr, "view", WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
  view.EnableToolTips(TRUE);
  CToolTipCtrl* tip = OvGetThreadToolTip();
  ASSERT_NE(tip, nullptr);
  // Rests the mouse at a point: the move is first given to PreTranslateMessage by hand, so the
  // context sees it, then made through the driver. Advancing the clock lets the tip's delay pass
  // without real waiting.
  auto rest = [&](CPoint at) {
    MSG move{};
    move.hwnd = view.GetSafeHwnd();
    move.message = WM_MOUSEMOVE;
    move.lParam = MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y));
    view.PreTranslateMessage(&move);
    driver.MoveMouse(view, at);
    driver.AdvanceClock(1000);
  };
  view.tips.SetStyle(xtpToolTipMarkup);
  rest(CPoint(30, 40));
  ASSERT_TRUE(tip->IsTipShown());
  EXPECT_EQ(tip->GetShownText(), "Name = 5\nt[1] = 2");
  // The break must reach the tip as two separate lines, not as one line with a new-line character
  // inside.
  EXPECT_EQ(tip->GetShownLines().size(), 2u);
}

// ---- bars ----

TEST(CommandBarTest, ControlsCloneIntoTheirOwnClassWithTheirState) {
  CXTPControlComboBox combo;
  combo.SetID(29322);
  combo.SetCaption("Size");
  combo.AddString("1");
  combo.AddString("2");
  combo.SetCurSel(1);
  combo.SetFlags(xtpFlagManualUpdate);
  CXTPControl* copy = combo.Clone();
  // Clone returns the base type, so the cast proves that the copy is a real combo box and gives
  // access to its entries.
  auto* same = dynamic_cast<CXTPControlComboBox*>(copy);
  ASSERT_NE(same, nullptr);
  EXPECT_EQ(same->GetCount(), 2);
  EXPECT_EQ(same->GetCurSel(), 1);
  EXPECT_EQ(same->GetCaption(), "Size");
  EXPECT_EQ(same->GetFlags(), static_cast<DWORD>(xtpFlagManualUpdate));
  same->AddString("3");
  EXPECT_EQ(combo.GetCount(), 2);  // the entries are the copy's own
  // combo lives on the stack and goes by itself; the clone holds a reference that must be
  // released.
  copy->InternalRelease();
}

// A combo box's list shown as a menu (a ribbon's drop-down button) checks
// the entry that holds, and hands back the pick without choosing it.
TEST(CommandBarTest, AComboBoxsEntriesMenuChecksTheCurrentEntry) {
  ui::test::Driver driver;
  MainFrame frame;
  ASSERT_TRUE(frame.Build());
  CXTPControlComboBox combo;
  for (const char* text : {"Default", "None", "Species"}) combo.AddString(text);
  struct Case {
    const char* what;
    int selected;
    UINT command;  // the menu item the user picks, 0 dismisses
    std::vector<std::string> shown;
    int picked;
  };
  // Menu commands are the entry's index plus one, because 0 already means dismissed. Picking
  // command 1 therefore returns index 0, command 2 returns index 1, and a dismissed menu returns
  // -1.
  const Case cases[] = {
      {"the last entry holds, the first is picked", 2, 1, {"Default#1", "None#2", "Species#3 checked"}, 0},
      {"the first holds, the menu dismissed", 0, 0, {"Default#1 checked", "None#2", "Species#3"}, -1},
      {"none holds", -1, 2, {"Default#1", "None#2", "Species#3"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    combo.SetCurSel(c.selected);
    // The choice has to be set beforehand, since TrackEntriesMenu returns only once the menu is
    // closed.
    driver.ChoosePopupCommand(c.command);
    EXPECT_EQ(combo.TrackEntriesMenu(10, 10, &frame), c.picked);
    ASSERT_FALSE(driver.PopupMenus().empty());
    EXPECT_EQ(driver.PopupMenus().back(), c.shown);
    EXPECT_EQ(combo.GetCurSel(), c.selected) << "showing the menu chooses nothing";
  }
  CXTPControlComboBox empty;
  // The driver keeps every menu it has shown, so an unchanged count proves that none was opened.
  const std::size_t shown = driver.PopupMenus().size();
  EXPECT_EQ(empty.TrackEntriesMenu(10, 10, &frame), -1);
  EXPECT_EQ(driver.PopupMenus().size(), shown) << "no menu without entries";
  frame.DestroyWindow();
}

TEST(CommandBarTest, ContextMenusTrackAndReturnTheCommandWithoutRunningIt) {
  ui::test::Driver driver;
  MainFrame frame;
  ASSERT_TRUE(frame.Build());
  CXTPCommandBars* bars = frame.GetCommandBars();
  CXTPPopupBar* sortMenu = bars->GetContextMenus()->Add(kSortMenu, "Sort Context Menu");
  ASSERT_NE(sortMenu, nullptr);
  EXPECT_EQ(bars->GetContextMenus()->FindCommandBar(kSortMenu), sortMenu);
  CXTPMiniToolBar* mini = CXTPMiniToolBar::CreateMiniToolBar("Mini", bars, 199);
  mini->SetWidth(180);
  mini->GetControls()->Add(xtpControlButton, kCut);
  bars->GetContextMenus()->Add(mini);
  // The menu list took the bar in the line before, so the creator's reference can go. The bar is
  // used through mini further down and must stay in the list until then.
  mini->InternalRelease();
  EXPECT_EQ(bars->GetContextMenus()->FindCommandBar(199)->GetWidth(), 180);

  driver.ChoosePopupCommand(kSortUp);
  // With TPM_RETURNCMD the pick is only the return value, and the frame must receive nothing.
  EXPECT_EQ(CXTPCommandBars::TrackPopupMenu(sortMenu, TPM_RETURNCMD, 10, 10, &frame), static_cast<UINT>(kSortUp));
  EXPECT_TRUE(frame.commands.empty());
  driver.ChoosePopupCommand(kSortDown);
  // Without that flag the result is just 1 for success, and the command goes to the frame instead,
  // as the list below shows.
  EXPECT_EQ(CXTPCommandBars::TrackPopupMenu(sortMenu, 0, 10, 10, &frame), 1u);
  driver.ChoosePopupCommand(kCut);
  EXPECT_TRUE(mini->TrackMiniBar(0, 5, 5));
  EXPECT_EQ(frame.commands, (std::vector<int>{kSortDown, kCut}));
  driver.ChoosePopupCommand(0);
  EXPECT_EQ(bars->TrackPopupMenu(kSortMenu, TPM_RETURNCMD, 0, 0), 0u);  // dismissed
  // The mini bar over a context menu: one popup, the mini bar's controls first.
  driver.ChoosePopupCommand(kSortUp);
  EXPECT_EQ(mini->TrackPopupMenu(sortMenu, TPM_RETURNCMD, 5, 5), static_cast<UINT>(kSortUp));
  // Each item reads as caption, # and command id; "-" is the separator between the mini bar's
  // controls and the menu's.
  EXPECT_EQ(driver.PopupMenus().back(),
            (std::vector<std::string>{"Cut#57635", "-", "Sort ascending#33038", "Sort descending#33039"}));
  frame.DestroyWindow();
}

TEST(CommandBarTest, ATearOffPopupBecomesAFloatingBarTheSiteCanAdjust) {
  ui::test::Driver driver;
  struct TearOffFrame : MainFrame {
    UINT seen = 0;
    int OnCreateCommandBar(LPCREATEBARSTRUCT request) override {
      // Answers only for the torn-off bar with the expected id and leaves every other request to
      // the default. The bar is adjusted here, before TearOff returns it.
      if (!request->bTearOffBar || request->nID != 1025) return FALSE;
      seen = request->nID;
      request->pCommandBar->EnableDocking(xtpFlagFloating);
      request->pCommandBar->EnableCustomization(FALSE);
      return TRUE;
    }
  } frame;
  ASSERT_TRUE(frame.Build());
  CXTPPopupToolBar* colours = CXTPPopupToolBar::CreatePopupToolBar(frame.GetCommandBars());
  colours->GetControls()->Add(xtpControlButton, 9948, "Automatic");
  colours->SetTearOffPopup("Text Color", 1025, 250);
  CXTPToolBar* bar = colours->TearOff();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(frame.seen, 1025u);
  EXPECT_EQ(bar->GetDockingFlags(), xtpFlagFloating);
  EXPECT_FALSE(bar->IsCustomizable());
  EXPECT_EQ(bar->GetTitle(), "Text Color");
  EXPECT_EQ(bar->GetControls()->GetCount(), 1);
  // The id given to SetTearOffPopup becomes the new bar's id, by which the command bars find it
  // again.
  EXPECT_EQ(frame.GetCommandBars()->GetToolBar(1025), bar);
  colours->InternalRelease();
  frame.DestroyWindow();
}

TEST(CommandBarTest, ShortcutsComeFromTheAcceleratorTable) {
  // Both tables are static so that the registered resource keeps pointing at live data after this
  // test ends.
  static const ACCEL table[] = {{FVIRTKEY | FCONTROL, 'S', kSave}, {FVIRTKEY, VK_DELETE, kCut}};
  static const OvResource resources[] = {{RT_ACCELERATOR, 128, nullptr, table, sizeof table}};
  OvRegisterResources(nullptr, resources, std::size(resources));
  CXTPShortcutManager shortcuts;
  ASSERT_TRUE(shortcuts.SetAccelerators(128));
  CString text;
  ASSERT_TRUE(shortcuts.FindDefaultAccelerator(kSave, text));
  EXPECT_EQ(text, "Ctrl+S");
  ASSERT_TRUE(shortcuts.FindDefaultAccelerator(kCut, text));
  EXPECT_EQ(text, "Del");
  // No table entry has this command, so the lookup fails; likewise no accelerator table was
  // registered as 129.
  EXPECT_FALSE(shortcuts.FindDefaultAccelerator(kPrint, text));
  EXPECT_FALSE(shortcuts.SetAccelerators(129));
}

}  // namespace

namespace {

TEST(CommandBarThemeTest, ThemesKeepThePaintManagerSoItsFontsStayValid) {
  ui::test::Driver driver;
  MainFrame frame;
  ASSERT_TRUE(frame.Build());
  CXTPCommandBars* bars = frame.GetCommandBars();
  CXTPPaintManager* paint = bars->GetPaintManager();
  // The font is compared by address after the theme changes: anyone holding this pointer would be
  // left with a dead one if the paint manager were replaced.
  CFont* font = paint->GetRegularFont();  // as a status bar would keep it
  bars->SetTheme(xtpThemeRibbon);
  EXPECT_EQ(bars->GetTheme(), xtpThemeRibbon);
  EXPECT_EQ(bars->GetPaintManager(), paint);
  EXPECT_EQ(paint->GetRegularFont(), font);
  // A number outside the known themes selects the first theme, just as CreateTheme does.
  bars->SetTheme(static_cast<XTPPaintTheme>(13));
  EXPECT_EQ(bars->GetTheme(), xtpThemeOffice2000);
  frame.DestroyWindow();
}

TEST(CommandBarThemeTest, AResetWithoutARecordedSetKeepsTheControls) {
  CXTPControls controls;
  controls.Add(xtpControlButton, 1, "One");
  controls.Add(xtpControlButton, 2, "Two");
  // Nothing has been recorded yet, so there is no set to go back to and Reset must leave the
  // controls alone rather than empty the list.
  controls.Reset();
  EXPECT_EQ(controls.GetCount(), 2);
  // Records the present two controls as the defaults. After RemoveAll, Reset rebuilds both from
  // that record and in the same order, so index 1 is again id 2.
  controls.CreateOriginalControls();
  controls.RemoveAll();
  controls.Reset();
  EXPECT_EQ(controls.GetCount(), 2);
  EXPECT_EQ(controls.GetAt(1)->GetID(), 2);
}

}  // namespace
