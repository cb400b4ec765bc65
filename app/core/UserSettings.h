#pragma once
// The program's per-user preferences in the application's profile, with
// their defaults and limits, and the table of visual themes. The object
// holds no data: every accessor reads or writes the profile anew, so what
// another part of the program stored is seen at once.
#include "platform/classlib/CString.h"
#include "platform/window/WinDefs.h"

// One visual theme: the number stored in "Theme", the caption of the Theme
// page, the paint theme and docking-pane theme it stands for, and the style
// file of its resource images (null for none).
struct ThemeDescription {
  int number;
  const char* caption;
  int paintTheme;
  int dockingTheme;
  const char* styleFile;
};

class UserSettings {
public:
  static UserSettings& Instance();

  // "SelectXYTool" or "SelectTool"; anything else stored reads as "SelectXYTool".
  void GetDefaultTool(CString& text) const;
  // 800 x 500 when absent; no limits on reading.
  void GetPlotSize(CSize& size) const;
  // (0, 0) becomes 800 x 500; then each side is limited to 80..1800. The
  // limited size is written back into size and stored.
  void SetPlotSize(CSize& size) const;
  int GetOpenConnectedPlotsBelow() const;
  int GetAutoUpdateConnectedPlots() const;
  int GetEnableAddAndRemoveSeriesCommand() const;
  // Backslash-"n" pairs read as line breaks.
  void GetFileNameFormat(CString& text) const;
  // An empty stored text reads as the default; backslash-"n" as a line break.
  void GetHeaderFormat(CString& text) const;
  // The "Plugins" folder inside the application-data folder when absent.
  void GetPluginDirectorySetting(CString& text) const;

  // 0-12; any other stored value (taken as unsigned) reads as 10.
  int GetTheme() const;
  // Resolves the theme (see ResolveTheme), hands it to the theme applier
  // installed by the main window, and stores the number.
  void SetTheme(int number) const;

  // The paint and docking theme a number stands for: the table's, except
  // that the resource-image themes (5-12) give the Office 2003 look (2, 2)
  // when no resource-image library is valid, and a number above 12 gives
  // paint theme 6 with docking theme 10.
  static void ResolveTheme(int number, bool resourceImagesValid, int& paintTheme, int& dockingTheme,
                           const char*& styleFile);
  // The thirteen themes by number.
  static const ThemeDescription* GetThemes(int& count);

  // What applies a theme to the windows: set by the main window (none
  // without one, so a run without a screen only stores the number).
  typedef void (*ThemeApplier)(int paintTheme, int dockingTheme, const char* styleFile);
  static ThemeApplier SetThemeApplier(ThemeApplier applier, bool resourceImagesValid);

  static const char* DefaultHeaderFormat();

private:
  UserSettings() = default;
};
