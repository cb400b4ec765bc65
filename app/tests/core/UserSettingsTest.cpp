/*
 * Checks how settings are limited, defaulted and read back, through both the UserSettings
 * singleton and the raw profile entries of the application object. Each test starts with an empty
 * store, because the fixture makes fresh folders. Values written directly with WriteProfileInt or
 * WriteProfileString bypass the setters, which shows the rules that belong to reading alone. Theme
 * changes are observed by a recording function that stands in for the applier while SetTheme runs.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/core/UserSettings.h"
#include "app/tests/core/ShellTestSupport.h"
#include "platform/window/CWinApp.h"

namespace {

class UserSettingsTest : public ::testing::Test {
protected:
  void SetUp() override { app_.SetRegistryKey("OzmiraTest"); }
  // Declared first, so the private store is in place before the application object is built and
  // goes away only after that object is destroyed.
  ScopedShellFolders folders_;
  CWinApp app_{"Ozmira"};
  UserSettings& settings_ = UserSettings::Instance();
};

TEST_F(UserSettingsTest, PlotSizeIsLimitedWhenStored) {
  struct Case {
    CSize given, stored;
  };
  // Each side is brought into 80 to 1800 on its own: 2000 x 40 becomes 1800 x 80, and 640 x 0
  // becomes 640 x 80. A size of 0 x 0 is the exception and becomes the default 800 x 500.
  const Case cases[] = {
      {{0, 0}, {800, 500}},   {{2000, 40}, {1800, 80}}, {{0, 600}, {80, 600}},
      {{80, 1800}, {80, 1800}}, {{-5, 3000}, {80, 1800}}, {{640, 0}, {640, 80}},
  };
  for (const Case& c : cases) {
    CSize size = c.given;
    // The argument is also an output: the caller's size is changed to the one that was stored.
    settings_.SetPlotSize(size);
    EXPECT_EQ(c.stored, size) << c.given.cx << " x " << c.given.cy;
    CSize read;
    settings_.GetPlotSize(read);
    EXPECT_EQ(c.stored, read) << c.given.cx << " x " << c.given.cy;
  }
  // Reading applies no limit.
  app_.WriteProfileInt("Settings", "PlotSizeX", 5000);
  CSize read;
  settings_.GetPlotSize(read);
  EXPECT_EQ(5000, read.cx);
}

TEST_F(UserSettingsTest, DefaultsWhenNothingIsStored) {
  CSize size;
  settings_.GetPlotSize(size);
  EXPECT_EQ(CSize(800, 500), size);
  CString text;
  settings_.GetDefaultTool(text);
  EXPECT_EQ(CString("SelectXYTool"), text);
  settings_.GetFileNameFormat(text);
  EXPECT_EQ(CString("$(InputFileTitle)"), text);
  settings_.GetHeaderFormat(text);
  EXPECT_EQ(CString(UserSettings::DefaultHeaderFormat()), text);
  EXPECT_NE(-1, text.Find('\n'));
  settings_.GetPluginDirectorySetting(text);
  EXPECT_EQ(CString((folders_.Data() + "/Ozmira/Plugins").c_str()), text);
  EXPECT_EQ(1, settings_.GetOpenConnectedPlotsBelow());
  EXPECT_EQ(1, settings_.GetAutoUpdateConnectedPlots());
  EXPECT_EQ(0, settings_.GetEnableAddAndRemoveSeriesCommand());
  EXPECT_EQ(10, settings_.GetTheme());
}

TEST_F(UserSettingsTest, StoredTextsWithTheirReadingRules) {
  struct Case {
    const char* section;
    const char* entry;
    const char* stored;
    const char* read;
  };
  // A tool name must match exactly, so a different case falls back to SelectXYTool just as
  // ZoomTool does. The formats are stored with a backslash and the letter n, which reading turns
  // into a real line break. A null read text stands for the default header, which an empty stored
  // header gives.
  const Case cases[] = {
      {"Settings", "DefaultTool", "ZoomTool", "SelectXYTool"},
      {"Settings", "DefaultTool", "SelectTool", "SelectTool"},
      {"Settings", "DefaultTool", "selecttool", "SelectXYTool"},
      {"Settings", "FileNameFormat", "$(InputFileTitle)\\n2", "$(InputFileTitle)\n2"},
      {"Settings\\Plot", "HeaderFormat", "", nullptr},
      {"Settings\\Plot", "HeaderFormat", "Top\\nBottom", "Top\nBottom"},
  };
  for (const Case& c : cases) {
    app_.WriteProfileString(c.section, c.entry, c.stored);
    CString text;
    if (CString(c.entry) == "DefaultTool") settings_.GetDefaultTool(text);
    else if (CString(c.entry) == "FileNameFormat") settings_.GetFileNameFormat(text);
    else settings_.GetHeaderFormat(text);
    EXPECT_EQ(CString(c.read ? c.read : UserSettings::DefaultHeaderFormat()), text) << c.stored;
  }
}

TEST_F(UserSettingsTest, ThemeNumbersOutsideTheTableReadAsTen) {
  struct Case {
    int stored, read;
  };
  // The valid numbers are 0 to 12, so 12 is kept while 13 and -1, just past either end, read as
  // 10.
  for (const Case c : {Case{0, 0}, Case{12, 12}, Case{13, 10}, Case{-1, 10}, Case{1000, 10}, Case{5, 5}}) {
    app_.WriteProfileInt("Settings", "Theme", c.stored);
    EXPECT_EQ(c.read, settings_.GetTheme()) << c.stored;
  }
}

struct AppliedTheme {
  int paint = -1, docking = -1;
  const char* style = nullptr;
  int calls = 0;
};
AppliedTheme g_applied;
void RecordTheme(int paint, int docking, const char* style) {
  // The right side is built from the old record before the assignment, so the count goes on from
  // call to call.
  g_applied = {paint, docking, style, g_applied.calls + 1};
}

TEST_F(UserSettingsTest, SetThemeAppliesTheResolvedLookAndStoresTheNumber) {
  struct Case {
    int number;
    bool imagesValid;
    int paint, docking;
    const char* style;
  };
  // Different numbers can share paint and docking and differ only in the style file, as 6 and 12
  // do with 5 and 10. Theme 10 without valid images gives 2 and 2. The case with 13 must stay
  // last, because the check after the loop reads what it stored.
  const Case cases[] = {
      {0, true, 0, 1, nullptr},   {4, true, 4, 9, nullptr},
      {6, true, 5, 10, "OFFICE2007BLACK.INI"}, {12, true, 5, 10, "WINDOWS7BLUE.INI"},
      {10, false, 2, 2, nullptr}, {13, true, 6, 10, nullptr},
  };
  for (const Case& c : cases) {
    const auto previous = UserSettings::SetThemeApplier(&RecordTheme, c.imagesValid);
    // Clearing the record sets the count back to 0, so exactly one call is expected for each case.
    g_applied = {};
    settings_.SetTheme(c.number);
    UserSettings::SetThemeApplier(previous, false);
    EXPECT_EQ(1, g_applied.calls) << c.number;
    EXPECT_EQ(c.paint, g_applied.paint) << c.number;
    EXPECT_EQ(c.docking, g_applied.docking) << c.number;
    EXPECT_STREQ(c.style ? c.style : "", g_applied.style ? g_applied.style : "") << c.number;
    // The fallback -7 is none of the numbers used, so a missing entry cannot pass for a stored
    // one.
    EXPECT_EQ(c.number, static_cast<int>(app_.GetProfileInt("Settings", "Theme", -7))) << c.number;
  }
  // 13 was stored as it stands and reads back as 10.
  EXPECT_EQ(10, settings_.GetTheme());
}

TEST_F(UserSettingsTest, ThemeTableHasThirteenDistinctCaptions) {
  int count = 0;
  const ThemeDescription* themes = UserSettings::GetThemes(count);
  ASSERT_EQ(13, count);
  std::set<std::string> captions;
  for (int i = 0; i < count; ++i) {
    // The position in the table is the theme's number, so entries cannot be reordered without
    // changing what stored numbers mean.
    EXPECT_EQ(i, themes[i].number);
    captions.insert(themes[i].caption);
  }
  EXPECT_EQ(13u, captions.size());
  EXPECT_STREQ("Office 2010 Blue", themes[10].caption);
}

}  // namespace
