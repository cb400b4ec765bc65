/*
 * Reads and writes the user's choices in the application profile and supplies a default for each.
 * The getters go to the profile on every call, so nothing is cached and a written value is seen by
 * the next read. Themes take a further step: SetTheme turns the number into toolkit values through
 * ResolveTheme, hands them to the applier registered with SetThemeApplier, and then stores the
 * number.
 */
#include "app/core/UserSettings.h"

#include "app/core/AppFolders.h"
#include "platform/window/CWinApp.h"
#include "utilities/files/OvPath.h"

namespace {

const char kSettings[] = "Settings";
const char kPlotSettings[] = "Settings\\Plot";
constexpr int kDefaultPlotWidth = 800;
constexpr int kDefaultPlotHeight = 500;
constexpr int kSmallestPlotSide = 80;
constexpr int kLargestPlotSide = 1800;
constexpr int kDefaultTheme = 10;

// Both "$if" blocks disappear when their value is missing. The "\n" here is already a line break,
// so the conversion in GetHeaderFormat leaves it alone.
const char kDefaultHeaderFormat[] =
    "$(PlotLongName) $if{$(ColorBy);colored by $(ColorBy)}$if{$(DataSources);\n$(DataSources)}";

// ResolveTheme uses the theme number as the index, so each row must stand at the position of its
// number. The limits 13 in GetTheme and 12 in ResolveTheme have to change along with the table.
const ThemeDescription kThemes[] = {
    {0, "Office2000", 0, 1, nullptr},
    {1, "Office XP", 1, 1, nullptr},
    {2, "Office 2003", 2, 2, nullptr},
    {3, "Native Win XP", 3, 3, nullptr},
    {4, "Whidbey", 4, 9, nullptr},
    {5, "Office 2007 Aqua", 5, 10, "OFFICE2007AQUA.INI"},
    {6, "Office 2007 Black", 5, 10, "OFFICE2007BLACK.INI"},
    {7, "Office 2007 Blue", 5, 10, "OFFICE2007BLUE.INI"},
    {8, "Office 2007 Silver", 5, 10, "OFFICE2007SILVER.INI"},
    {9, "Office 2010 Black", 5, 10, "OFFICE2010BLACK.INI"},
    {10, "Office 2010 Blue", 5, 10, "OFFICE2010BLUE.INI"},
    {11, "Office 2010 Silver", 5, 10, "OFFICE2010SILVER.INI"},
    {12, "Windows 7 Blue", 5, 10, "WINDOWS7BLUE.INI"},
};

// While this is null, SetTheme stores the number without applying anything.
UserSettings::ThemeApplier g_themeApplier = nullptr;
bool g_resourceImagesValid = false;

// Profile reads without an application object give the defaults, so that
// code running before start-up (or in a tool) sees the documented values.
int ReadInt(const char* section, const char* entry, int defaultValue) {
  CWinApp* app = AfxGetApp();
  return app ? static_cast<int>(app->GetProfileInt(section, entry, defaultValue)) : defaultValue;
}

CString ReadText(const char* section, const char* entry, const char* defaultValue) {
  CWinApp* app = AfxGetApp();
  return app ? app->GetProfileString(section, entry, defaultValue) : CString(defaultValue);
}

// Without an application object the value is dropped silently.
void WriteInt(const char* section, const char* entry, int value) {
  if (CWinApp* app = AfxGetApp()) app->WriteProfileInt(section, entry, value);
}

// Stored formats can spell a line break as a backslash followed by "n"; this turns the two
// characters into a real one.
CString BackslashNToLineBreak(const CString& text) {
  CString result(text);
  result.Replace("\\n", "\n");
  return result;
}

}  // namespace

UserSettings& UserSettings::Instance() {
  static UserSettings instance;
  return instance;
}

const char* UserSettings::DefaultHeaderFormat() { return kDefaultHeaderFormat; }

void UserSettings::GetDefaultTool(CString& text) const {
  text = ReadText(kSettings, "DefaultTool", "SelectXYTool");
  // Any name other than these two, for example from an edited profile, counts as the default tool.
  if (text != "SelectXYTool" && text != "SelectTool") text = "SelectXYTool";
}

// Gives the sizes as stored; the limits are applied in SetPlotSize, before writing.
void UserSettings::GetPlotSize(CSize& size) const {
  size.cx = ReadInt(kSettings, "PlotSizeX", kDefaultPlotWidth);
  size.cy = ReadInt(kSettings, "PlotSizeY", kDefaultPlotHeight);
}

// Changes the caller's size to what was stored. A size of 0 by 0 asks for the default 800 by 500,
// while a single 0 is just limited: 0 by 3000 becomes 80 by 1800.
void UserSettings::SetPlotSize(CSize& size) const {
  if (size.cx == 0 && size.cy == 0) size = CSize(kDefaultPlotWidth, kDefaultPlotHeight);
  auto limit = [](LONG side) {
    if (side > kLargestPlotSide) side = kLargestPlotSide;
    if (side < kSmallestPlotSide) side = kSmallestPlotSide;
    return side;
  };
  size.cx = limit(size.cx);
  size.cy = limit(size.cy);
  WriteInt(kSettings, "PlotSizeX", size.cx);
  WriteInt(kSettings, "PlotSizeY", size.cy);
}

int UserSettings::GetOpenConnectedPlotsBelow() const { return ReadInt(kSettings, "OpenConnectedPlotsBelow", 1); }

int UserSettings::GetAutoUpdateConnectedPlots() const { return ReadInt(kSettings, "AutoUpdateConnectedPlots", 1); }

int UserSettings::GetEnableAddAndRemoveSeriesCommand() const {
  return ReadInt(kSettings, "EnableAddAndRemoveSeriesCommand", 0);
}

void UserSettings::GetFileNameFormat(CString& text) const {
  text = BackslashNToLineBreak(ReadText(kSettings, "FileNameFormat", "$(InputFileTitle)"));
}

void UserSettings::GetHeaderFormat(CString& text) const {
  text = ReadText(kPlotSettings, "HeaderFormat", kDefaultHeaderFormat);
  // A stored but empty format counts as not set, so the header cannot be switched off by clearing
  // it.
  if (text.IsEmpty()) text = kDefaultHeaderFormat;
  text = BackslashNToLineBreak(text);
}

void UserSettings::GetPluginDirectorySetting(CString& text) const {
  const CString fallback = OvPathAppend(GetApplicationDataFolder(), "Plugins");
  text = ReadText(kSettings, "PluginDirectory", fallback);
}

int UserSettings::GetTheme() const {
  // The cast makes negative numbers very large, so one comparison rejects both ends: -1 and 13
  // both give theme 10.
  const unsigned stored = static_cast<unsigned>(ReadInt(kSettings, "Theme", kDefaultTheme));
  return stored < 13u ? static_cast<int>(stored) : kDefaultTheme;
}

// Works from its arguments and the table alone. Theme 10 gives 5, 10 and "OFFICE2010BLUE.INI" with
// valid images, but 2, 2 and no style file without them.
void UserSettings::ResolveTheme(int number, bool resourceImagesValid, int& paintTheme, int& dockingTheme,
                                const char*& styleFile) {
  styleFile = nullptr;
  if (number < 0 || number > 12) {
    paintTheme = 6;
    dockingTheme = 10;
    return;
  }
  const ThemeDescription& theme = kThemes[number];
  paintTheme = theme.paintTheme;
  dockingTheme = theme.dockingTheme;
  // Rows from 5 on are the ones with a style file; without the images they fall back to the values
  // of row 2.
  if (number >= 5) {
    if (resourceImagesValid) {
      styleFile = theme.styleFile;
    } else {
      paintTheme = 2;
      dockingTheme = 2;
    }
  }
}

void UserSettings::SetTheme(int number) const {
  int paintTheme = 0, dockingTheme = 0;
  const char* styleFile = nullptr;
  ResolveTheme(number, g_resourceImagesValid, paintTheme, dockingTheme, styleFile);
  if (g_themeApplier) g_themeApplier(paintTheme, dockingTheme, styleFile);
  // Stores the number asked for, not the fallback, so the choice takes effect once the images are
  // valid. The number is not checked here; GetTheme does that when reading.
  WriteInt(kSettings, "Theme", number);
}

// The table is static and stays owned here; the count follows its size.
const ThemeDescription* UserSettings::GetThemes(int& count) {
  count = static_cast<int>(sizeof kThemes / sizeof kThemes[0]);
  return kThemes;
}

// Registers without applying, so a theme shows at the next SetTheme. The previous applier is
// returned but the previous image flag is not, so a caller that restores the applier must supply
// the flag itself.
UserSettings::ThemeApplier UserSettings::SetThemeApplier(ThemeApplier applier, bool resourceImagesValid) {
  const ThemeApplier previous = g_themeApplier;
  g_themeApplier = applier;
  g_resourceImagesValid = resourceImagesValid;
  return previous;
}
