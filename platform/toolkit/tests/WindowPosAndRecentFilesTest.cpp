// The window-position store and the toolkit's recent-file list.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/toolkit/docking/RecentFileList.h"
#include "platform/toolkit/docking/WindowPos.h"
#include "platform/toolkit/tests/DockingFixture.h"
#include "platform/window/NormalRect.h"

namespace {

using WindowPosTest = docking_test::ProfileFixture;
using RecentFileListTest = docking_test::ProfileFixture;

// The window's own rectangle and whether it was shown maximised are what
// the next start finds: a maximised window keeps the size it has when not
// maximised, to come back to, also once the screen has given it the
// maximised size (its children are laid out in that).
TEST_F(WindowPosTest, PlacementAndShowCommandComeBackAtTheNextStart) {
  // The stored text is one line of ten numbers. The second is the show command (3 maximised, 1
  // normal) and the last four are the left, top, right and bottom of the rectangle the window has
  // when not maximised.
  struct Case {
    int shownWith;
    bool screenGivesItsSize;
    UINT stored;
    const char* text;
  };
  for (const Case c : {Case{SW_SHOWMAXIMIZED, false, SW_SHOWMAXIMIZED, "0,3,-1,-1,-1,-1,120,80,1020,720"},
                       Case{SW_SHOWMAXIMIZED, true, SW_SHOWMAXIMIZED, "0,3,-1,-1,-1,-1,120,80,1020,720"},
                       Case{SW_SHOWNORMAL, false, SW_SHOWNORMAL, "0,1,-1,-1,-1,-1,120,80,1020,720"}}) {
    SCOPED_TRACE(c.text);
    SCOPED_TRACE(c.screenGivesItsSize ? "the screen gave it the maximised size" : "no screen");
    {
      ui::test::Driver driver;
      CFrameWnd frame;
      ASSERT_TRUE(frame.Create(nullptr, "Ozmira", WS_OVERLAPPEDWINDOW, CRect(40, 30, 1040, 730)));
      // MoveWindow takes a width and a height where CRect takes edges: 120 + 900 = 1020 and 80 +
      // 640 = 720. The place differs from the one given to Create, so storing the creation
      // rectangle would fail the test.
      frame.MoveWindow(120, 80, 900, 640);
      // Maximised first, then as the case shows it (restored again for a
      // window shown normally).
      frame.ShowWindow(SW_SHOWMAXIMIZED);
      frame.ShowWindow(c.shownWith);
      EXPECT_EQ(frame.IsZoomed() != FALSE, c.shownWith == SW_SHOWMAXIMIZED);
      EXPECT_EQ(frame.GetRectInParent(), CRect(120, 80, 1020, 720));
      if (c.screenGivesItsSize) {
        // Plays the screen's part: the maximised frame's own rectangle changes, while the normal
        // rectangle checked next must not follow it.
        frame.MoveWindow(0, 0, 1400, 1000);
        EXPECT_EQ(frame.GetRectInParent(), CRect(0, 0, 1400, 1000));
      }
      EXPECT_EQ(OvGetNormalRect(frame), CRect(120, 80, 1020, 720));
      CXTPWindowPos position;
      ASSERT_TRUE(position.SaveWindowPos(&frame));
    }
    // The first frame, its position object and the driver ended with the block above, so what is
    // loaded below can come only from the stored profile.
    Restart();
    ui::test::Driver driver;
    CFrameWnd frame;
    // Created at another place and size, so that the rectangle checked below can come only from
    // the load.
    ASSERT_TRUE(frame.Create(nullptr, "Ozmira", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600)));
    CXTPWindowPos position;
    ASSERT_TRUE(position.LoadWindowPos(&frame));
    EXPECT_EQ(position.showCmd, c.stored);
    EXPECT_EQ(CRect(position.rcNormalPosition), CRect(120, 80, 1020, 720));
    // Holds for the maximised cases too: right after loading, the frame has its normal rectangle.
    EXPECT_EQ(frame.GetRectInParent(), CRect(120, 80, 1020, 720));
    EXPECT_EQ(m_app->GetProfileString(CXTPWindowPos::kDefaultSection, CXTPWindowPos::kDefaultEntry, ""), c.text);
  }
}

// A value is taken whole or not at all: one bad number also keeps the good ones beside it from
// being used.
TEST_F(WindowPosTest, AStoredValueThatDoesNotReadLeavesTheWindowWhereItIs) {
  const struct {
    const char* value;
    bool reads;
    UINT showCmd;
  } cases[] = {
      {"", false, 1},
      {"0,3,-1,-1,-1,-1,120,80,1020", false, 1},           // too few numbers
      {"0,3,-1,-1,-1,-1,120,80,1020,720,5", false, 1},     // too many
      {"0,3,-1,-1,-1,-1,120,80,100,720", false, 1},        // right left of left
      {"0,3,-1,-1,-1,-1,120,80,99999,720", false, 1},      // absurd
      {"0,42,-1,-1,-1,-1,120,80,1020,720", false, 1},      // no such show command
      {"0,3,-1,-1,-1,-1,120,80,1020,720x", false, 1},      // text after it
      {"0,2,-1,-1,-1,-1,120,80,1020,720", true, 1},        // minimised comes back normal
      {"0,0,-1,-1,-1,-1,120,80,1020,720", true, 1},        // hidden comes back shown
      {"0,3,-1,-1,-1,-1,120,80,1020,720", true, 3},
  };
  ui::test::Driver driver;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    // Written straight to the profile, since SaveWindowPos is not the way to get malformed text
    // there.
    m_app->WriteProfileString(CXTPWindowPos::kDefaultSection, CXTPWindowPos::kDefaultEntry, c.value);
    CFrameWnd frame;
    ASSERT_TRUE(frame.Create(nullptr, "Ozmira", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600)));
    // A new object for each row, so that a show command read for one row cannot pass for the next
    // row's result.
    CXTPWindowPos position;
    EXPECT_EQ(position.LoadWindowPos(&frame) != FALSE, c.reads);
    EXPECT_EQ(position.showCmd, c.showCmd);
    EXPECT_EQ(frame.GetRectInParent(), c.reads ? CRect(120, 80, 1020, 720) : CRect(0, 0, 800, 600));
  }
}

TEST_F(RecentFileListTest, EntriesLiveInTheSectionAndShortenAtFolderBoundaries) {
  {
    CXTPRecentFileList list(0, "Recent File List", "File%d", 16, 30);
    EXPECT_EQ(list.GetStartIndex(), 0u);
    EXPECT_EQ(list.GetSize(), 16);
    EXPECT_EQ(list.GetMaxDisplayLength(), 30);
    list.Add("/home/anna/projects/2024/wine/wine.otp");
    list.Add("/data/a.otp");
    // Three adds leave two entries: the repeated path is moved, not added again, so /data/a.otp
    // ends up second.
    list.Add("/home/anna/projects/2024/wine/wine.otp");  // moves to the front
    list.WriteList();
  }
  Restart();
  CXTPRecentFileList list(0, "Recent File List", "File%d", 16, 30);
  list.ReadList();
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list[0], "/home/anna/projects/2024/wine/wine.otp");
  // Entry names count from 1 while the list counts from 0, so list[1] is stored as File2.
  EXPECT_EQ(m_app->GetProfileString("Recent File List", "File2", ""), "/data/a.otp");

  // For the second row, keeping "projects" as well would make 37 characters, over the limit of 30,
  // so the dots replace it too. A file in the current directory shows its bare name.
  const struct {
    const char* path;
    const char* currentDirectory;
    const char* shown;
  } cases[] = {
      {"/data/a.otp", "", "/data/a.otp"},                                                  // fits
      {"/home/anna/projects/2024/wine/wine.otp", "", "/home/.../2024/wine/wine.otp"},      // 28 of 30
      {"/home/anna/projects/2024/wine/wine.otp", "/home/anna/projects/2024/wine", "wine.otp"},
      {"C:\\Users\\anna\\Documents\\Projects\\wine.otp", "", "C:/.../Projects/wine.otp"},
      {"/home/anna/a-very-long-project-file-name.otp", "", "a-very-long-project-file-name.otp"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    CXTPRecentFileList one(0, "Recent File List", "File%d", 4, 30);
    one.Add(c.path);
    CString shown;
    ASSERT_TRUE(one.GetDisplayName(shown, 0, c.currentDirectory, static_cast<int>(std::strlen(c.currentDirectory))));
    EXPECT_EQ(shown, c.shown);
    // The limit gives way only for a bare file name: the last row's name has 33 characters and is
    // still shown whole.
    EXPECT_TRUE(shown.GetLength() <= 30 || std::string(c.shown).find('/') == std::string::npos);
  }
  CString none;
  // Index 5 is within the list's size of 16 but past its two entries, so there is no name to give.
  EXPECT_FALSE(list.GetDisplayName(none, 5, "", 0));
}

}  // namespace
