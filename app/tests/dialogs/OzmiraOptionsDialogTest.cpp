/*
 * Runs the options dialog under a headless driver, edits items of its property grid and checks
 * which values end up in the stored settings or in files. A script is registered first and is
 * played while DoModal blocks, so what a test expects from closing the dialog is checked after
 * DoModal has returned. Most tests go through the fixture's Run. The two tests of a successful
 * plot settings restore build the dialog themselves, because they question it after it has closed,
 * and they redirect XDG_CONFIG_HOME for the whole process and put it back at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/dialogs/OzmiraOptionsDialog.h"
#include "app/tests/core/ShellTestSupport.h"
#include "glplotviews/config/ConfigHandler.h"
#include "platform/win/Registry.h"
#include "platform/window/CWinApp.h"
#include "platform/window/headless/Driver.h"
#include "plot/views/PlotSettingsHandler.h"
#include "utilities/system/OvSystemInfo.h"
#include "winframework/dialogs/MessageBoxes.h"

namespace optionsdialogtest {

typedef GeneralOptionsPropertyGrid Grid;

// Holds what the tests share. The members are built in the order written and destroyed in reverse,
// so the scoped folders exist before the application and the driver and outlive both.
class OzmiraOptionsDialogTest : public ::testing::Test {
protected:
  // The key is set before a test body runs, so the values the dialog writes and those a test reads
  // back through app_ belong to the same application key.
  void SetUp() override { app_.SetRegistryKey("OzmiraTest"); }
  // Runs the dialog with script and closes it with Close.
  void Run(const std::function<void(OzmiraOptionsDialog&, Grid&)>& script) {
    OzmiraOptionsDialog dialog;
    // The script has to be registered before DoModal, which does not return until the dialog is
    // closed. A failed ASSERT inside script leaves just that lambda, so the click on IDOK still
    // follows and the modal loop ends.
    driver_.ScriptModal(OzmiraOptionsDialog::kTemplateId, [&](CDialog&) {
      script(dialog, dialog.GetGrid());
      driver_.Click(dialog, IDOK);
    });
    EXPECT_EQ(IDOK, dialog.DoModal());
  }
  // The fallback -7 is a value no test here stores, so reading it back means that the entry is
  // absent. The cast to int turns the result back into a negative number if it arrives unsigned.
  int Stored(const char* entry, int fallback = -7) {
    return static_cast<int>(app_.GetProfileInt("Settings", entry, fallback));
  }
  ScopedShellFolders folders_;
  CWinApp app_{"Ozmira"};
  ui::test::Driver driver_;
};

// Each side of the size is limited by itself: from "2000; 50" the width comes down to 1800 and the
// height goes up to 80. The later edit "wide" is refused and must leave that pair in place, since
// 1800 and 80 are what gets stored.
TEST_F(OzmiraOptionsDialogTest, AReportPlotSizeIsKeptWithinItsLimits) {
  Run([&](OzmiraOptionsDialog& dialog, Grid& grid) {
    CString caption;
    dialog.GetWindowText(caption);
    EXPECT_EQ(OvSystemInfo::GetApplicationName() + " Options", caption);
    CXTPPropertyGridItem* size = grid.FindItem(Grid::kPlotSize);
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(CString("800; 500"), size->GetValue());
    EXPECT_EQ(CString("The size of the plots to appear in the report."), size->GetDescription());
    EXPECT_TRUE(grid.EditItemValue(size, "2000; 50"));
    EXPECT_EQ(CString("1800; 80"), size->GetValue());
    EXPECT_FALSE(grid.EditItemValue(size, "wide")) << "not a size";
  });
  EXPECT_EQ(1800, Stored("PlotSizeX"));
  EXPECT_EQ(80, Stored("PlotSizeY"));
}

// Covers a switch turned on, a switch turned off, a text and a switch left alone. The header
// format is read from the subsection Settings\Plot, while the switches lie directly in Settings.
TEST_F(OzmiraOptionsDialogTest, SwitchesAndTheHeaderFormatAreStoredAsEdited) {
  Run([&](OzmiraOptionsDialog&, Grid& grid) {
    std::vector<CString> categories;
    for (CXTPPropertyGridItem* category : grid.GetCategories()) {
      categories.push_back(category->GetCaption());
      EXPECT_TRUE(category->IsExpanded());
    }
    // Compares the whole list, so a category that is added, missing or out of order fails here.
    EXPECT_EQ((std::vector<CString>{"Interface", "Plot settings", "Default directories", "Restore"}), categories);
    EXPECT_TRUE(grid.EditItemValue(grid.FindItem(Grid::kEnableHtmlView), "True"));
    EXPECT_TRUE(grid.EditItemValue(grid.FindItem(Grid::kOpenConnectedPlotsBelow), "False"));
    EXPECT_TRUE(grid.EditItemValue(grid.FindItem(Grid::kHeaderFormat), "$(ModelName)"));
  });
  EXPECT_EQ(1, Stored("EnableHtmlView"));
  EXPECT_EQ(0, Stored("OpenConnectedPlotsBelow"));
  EXPECT_EQ(-7, Stored("AutoUpdateConnectedPlots")) << "untouched values are not written";
  EXPECT_EQ(CString("$(ModelName)"), app_.GetProfileString("Settings\\Plot", "HeaderFormat", ""));
}

TEST_F(OzmiraOptionsDialogTest, ThePluginFolderIsStoredWhenChosenOrTyped) {
  Run([&](OzmiraOptionsDialog&, Grid& grid) {
    CXTPPropertyGridItem* folder = grid.FindItem(Grid::kPluginDirectory);
    ASSERT_NE(folder, nullptr);
    EXPECT_NE(folder->GetValue().Find("Plugins"), -1) << "the default folder is shown";
    // The answer is queued before the button is pressed, because the press is what opens the
    // folder dialog. The chosen path must then appear in the item at once, before OK stores it.
    driver_.ScriptFolderDialog(CString(folders_.Root().c_str()));
    EXPECT_TRUE(grid.PressInplaceButton(folder, XTP_ID_PROPERTYGRID_EXPANDBUTTON));
    EXPECT_EQ(CString(folders_.Root().c_str()), folder->GetValue());
  });
  EXPECT_EQ(CString(folders_.Root().c_str()), app_.GetProfileString("Settings", "PluginDirectory", ""));
  // A second dialog replaces the stored folder by typing, which shows that an earlier choice can
  // be overwritten and that the text is kept as typed.
  Run([&](OzmiraOptionsDialog&, Grid& grid) {
    EXPECT_TRUE(grid.EditItemValue(grid.FindItem(Grid::kPluginDirectory), "/opt/plugins"));
  });
  EXPECT_EQ(CString("/opt/plugins"), app_.GetProfileString("Settings", "PluginDirectory", ""));
}

// Every value changed is shown changed when the dialog opens again, and
// after a restart, which reads the stored settings afresh; a header format
// emptied gives the built-in one back.
TEST_F(OzmiraOptionsDialogTest, EveryChangedValueIsKeptAcrossReopeningAndRestarting) {
  // One edit and what it should lead to. A null before skips the check of the initial value; after
  // differs from typed where the item rewrites its input.
  struct Change {
    UINT id;
    const char* before;
    const char* typed;
    const char* after;
  };
  // The size is the one row whose text is rewritten: "640 x 480" is accepted and shown as "640;
  // 480". In the header format, \\n is a backslash followed by the letter n, not a line break, and
  // both characters must survive storing and reading.
  const Change changes[] = {
      {Grid::kOpenConnectedPlotsBelow, "True", "False", "False"},
      {Grid::kAutoUpdateConnectedPlots, "True", "False", "False"},
      {Grid::kEnableHtmlView, "False", "True", "True"},
      {Grid::kEnableAddAndRemoveSeries, "False", "True", "True"},
      {Grid::kPlotSize, "800; 500", "640 x 480", "640; 480"},
      {Grid::kHeaderFormat, nullptr, "$(ModelName)\\n$(PlotLongName)", "$(ModelName)\\n$(PlotLongName)"},
      {Grid::kPluginDirectory, nullptr, "/opt/ozmira plugins", "/opt/ozmira plugins"},
  };
  CString builtInHeader;
  Run([&](OzmiraOptionsDialog&, Grid& grid) {
    // Taken before the loop below overwrites the header, because the last step of the test
    // compares against it.
    builtInHeader = grid.FindItem(Grid::kHeaderFormat)->GetValue();
    for (const Change& change : changes) {
      CXTPPropertyGridItem* item = grid.FindItem(change.id);
      ASSERT_NE(item, nullptr) << change.id;
      if (change.before) {
        EXPECT_EQ(CString(change.before), item->GetValue()) << change.id;
      }
      EXPECT_TRUE(grid.EditItemValue(item, change.typed)) << change.id;
    }
  });
  EXPECT_FALSE(builtInHeader.IsEmpty());
  // Opens a new dialog, edits nothing and closes it with OK. The second call therefore also shows
  // that the OK of the first one, given without an edit, lost no value.
  auto expectKept = [&](const char* when) {
    Run([&](OzmiraOptionsDialog&, Grid& grid) {
      for (const Change& change : changes) {
        CXTPPropertyGridItem* item = grid.FindItem(change.id);
        ASSERT_NE(item, nullptr) << change.id;
        EXPECT_EQ(CString(change.after), item->GetValue()) << change.id << " " << when;
      }
    });
  };
  expectKept("reopened");
  // Plays the restart. The folder has to be the one the settings were written to, since the same
  // edited values are expected again straight afterwards.
  OvRegistryStore::SetFolder(folders_.Root() + "/config");
  expectKept("after a restart");

  Run([&](OzmiraOptionsDialog&, Grid& grid) {
    EXPECT_TRUE(grid.EditItemValue(grid.FindItem(Grid::kHeaderFormat), ""));
  });
  // The header is looked at in a new dialog, as the built-in text is expected on the next opening;
  // what the emptied item shows before OK is not checked.
  Run([&](OzmiraOptionsDialog&, Grid& grid) {
    EXPECT_EQ(builtInHeader, grid.FindItem(Grid::kHeaderFormat)->GetValue());
  });
  EXPECT_TRUE(driver_.MessageBoxes().empty());
}

TEST_F(OzmiraOptionsDialogTest, HiddenMessagesComeBackOnlyWhenAsked) {
  for (bool restore : {false, true}) {
    // Written anew in each pass, so both start from a remembered answer. Without the tick the
    // entry must still read IDNO; with it the entry must be gone, which the fallback -1 reveals.
    app_.WriteProfileInt(GetDontShowAgainRegistrySection(), "WarnOnSaveNewFormat", IDNO);
    Run([&](OzmiraOptionsDialog&, Grid& grid) {
      if (restore) {
        EXPECT_TRUE(grid.ToggleCheckBox(grid.FindItem(Grid::kRestoreMessages)));
      }
    });
    EXPECT_EQ(restore ? -1 : IDNO,
              static_cast<int>(app_.GetProfileInt(GetDontShowAgainRegistrySection(), "WarnOnSaveNewFormat", -1)))
        << restore;
  }
  EXPECT_TRUE(driver_.MessageBoxes().empty());
}

TEST_F(OzmiraOptionsDialogTest, AFailedPlotSettingsRestoreIsTold) {
  // The data folder is static state that outlives this test, so the old one is remembered and set
  // again at the end.
  const std::string previous = PlotSettingsHandler::GetDataFolder();
  PlotSettingsHandler::SetDataFolder(folders_.Root() + "/nothing-shipped-here");
  // A failed copy does not keep the dialog open: Run still expects IDOK, and the failure shows as
  // exactly one message box.
  Run([&](OzmiraOptionsDialog&, Grid& grid) {
    EXPECT_TRUE(grid.ToggleCheckBox(grid.FindItem("Restore plot settings")));
    EXPECT_TRUE(grid.m_restorePlotSettings);
  });
  ASSERT_EQ(1u, driver_.MessageBoxes().size());
  EXPECT_EQ("The default Nordveil plot settings could not be copied.", driver_.MessageBoxes()[0].text);
  PlotSettingsHandler::SetDataFolder(previous);
}

// Restoring puts back the 3D plots' settings file too, and tells the
// caller, which regenerates the report and reloads the open plots.
TEST_F(OzmiraOptionsDialogTest, RestoringPlotSettingsPutsBackThe3DFileAndIsTold) {
  const char* kept = std::getenv("XDG_CONFIG_HOME");
  // The text is copied because setenv may invalidate the pointer getenv returned. After that, kept
  // serves just to tell whether the variable was set at all.
  const std::string keptValue = kept != nullptr ? kept : "";
  ::setenv("XDG_CONFIG_HOME", (folders_.Root() + "/config").c_str(), 1);
  const std::string shipped = folders_.Root() + "/shipped-glplotconfig.xml";
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before anything reads it.
  std::ofstream(shipped) << "<PlotSettings Shipped=\"1\"/>";
  OvPlot::ConfigHandler::SetDefaultFile(shipped);
  // Asked after XDG_CONFIG_HOME points into the test's folder, so that the file edited and
  // overwritten below is not the one of the person running the tests.
  const std::string user = OvPlot::ConfigHandler::UserFile();
  std::filesystem::create_directories(std::filesystem::path(user).parent_path());
  std::ofstream(user) << "<PlotSettings Edited=\"1\"/>";
  // Reads a whole file. A file that cannot be opened gives an empty string and no error, so
  // callers have to rule that out themselves.
  auto contents = [](const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  };
  // The pass without the tick must come first: it expects the edited file untouched, and the
  // second pass replaces that file with the shipped one.
  for (const bool restore : {false, true}) {
    OzmiraOptionsDialog dialog;
    driver_.ScriptModal(OzmiraOptionsDialog::kTemplateId, [&](CDialog&) {
      if (restore) {
        EXPECT_TRUE(dialog.GetGrid().ToggleCheckBox(dialog.GetGrid().FindItem("Restore plot settings")));
      }
      driver_.Click(dialog, IDOK);
    });
    EXPECT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ(restore, dialog.PlotSettingsWereRestored());
    EXPECT_EQ(contents(user), restore ? "<PlotSettings Shipped=\"1\"/>" : "<PlotSettings Edited=\"1\"/>") << restore;
  }
  // The 2D settings come from the file the program ships in its own data
  // folder: the restore says nothing, and the user's file is that file.
  EXPECT_TRUE(driver_.MessageBoxes().empty());
  const std::string shipped2D = PlotSettingsHandler::GetDataFolder() + "/nordveilplotsettings.oxl";
  // Without this check the comparison below would also succeed if both files were missing, as two
  // empty strings are equal.
  EXPECT_FALSE(contents(shipped2D).empty()) << shipped2D;
  EXPECT_EQ(contents(folders_.Root() + "/config/ozmira/plotsettings.oxl"), contents(shipped2D));
  OvPlot::ConfigHandler::SetDefaultFile("");
  // An unset variable and one set to an empty text are different states, so a variable that was
  // not set before is removed again.
  if (kept != nullptr) ::setenv("XDG_CONFIG_HOME", keptValue.c_str(), 1);
  else ::unsetenv("XDG_CONFIG_HOME");
}

// The same Restore with the files the program ships, where the built
// program finds them (its data folder, as an installed one has it): the
// user's 3D settings become the shipped ones and nothing is reported.
TEST_F(OzmiraOptionsDialogTest, RestoringPlotSettingsCopiesThe3DFileTheProgramShips) {
  const char* kept = std::getenv("XDG_CONFIG_HOME");
  const std::string keptValue = kept != nullptr ? kept : "";
  ::setenv("XDG_CONFIG_HOME", (folders_.Root() + "/config").c_str(), 1);
  OvPlot::ConfigHandler::SetDefaultFile("");
  auto contents = [](const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  };
  // Read straight from the source tree and not through DefaultFile, so the test also fails when
  // the program finds a different copy. DefaultFile is printed at the end to show which one it
  // found.
  const std::string source = contents(std::string(OZ_TEST_DATA_DIR) + "/../../../glplotviews/data/glplotconfig.xml");
  ASSERT_FALSE(source.empty());
  const std::string user = OvPlot::ConfigHandler::UserFile();
  std::filesystem::create_directories(std::filesystem::path(user).parent_path());
  // Starts the user's file with other content, so that equality with the source later proves it
  // was overwritten.
  std::ofstream(user) << "<PlotSettings Edited=\"1\"/>";
  OzmiraOptionsDialog dialog;
  driver_.ScriptModal(OzmiraOptionsDialog::kTemplateId, [&](CDialog&) {
    EXPECT_TRUE(dialog.GetGrid().ToggleCheckBox(dialog.GetGrid().FindItem("Restore plot settings")));
    driver_.Click(dialog, IDOK);
  });
  EXPECT_EQ(IDOK, dialog.DoModal());
  EXPECT_TRUE(dialog.PlotSettingsWereRestored());
  EXPECT_TRUE(driver_.MessageBoxes().empty());
  EXPECT_EQ(contents(user), source) << OvPlot::ConfigHandler::DefaultFile();
  if (kept != nullptr) ::setenv("XDG_CONFIG_HOME", keptValue.c_str(), 1);
  else ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace optionsdialogtest
