// The test program's settings live in its private folder, never in the
// user's own: the program's profile values, the plot settings file and
// anything under the data and state folders.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/tests/PrivateSettingsFolder.h"
#include "glplotviews/config/ConfigHandler.h"
#include "platform/win/Registry.h"
#include "platform/window/CWinApp.h"

namespace {

namespace fs = std::filesystem;

bool LiesIn(const std::string& path, const std::string& folder) {
  const std::string inside = fs::weakly_canonical(path).string(), base = fs::weakly_canonical(folder).string();
  return inside.size() > base.size() && inside.compare(0, base.size(), base) == 0 && inside[base.size()] == '/';
}

TEST(PrivateSettingsFolder, SettingsAndDataFoldersAreTheTestProgramsOwn) {
  const std::string& root = apptests::PrivateSettingsRoot();
  struct stat info {};
  ASSERT_EQ(::stat(root.c_str(), &info), 0) << root;
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  EXPECT_FALSE(LiesIn(root, apptests::UsersConfigHome()));
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"}) {
    const char* value = std::getenv(name);
    ASSERT_NE(value, nullptr) << name;
    EXPECT_TRUE(LiesIn(value, root)) << name << "=" << value;
  }
}

TEST(PrivateSettingsFolder, TheProgramsProfileAndPlotSettingsAreWrittenThere) {
  const std::string& root = apptests::PrivateSettingsRoot();
  // The store reads the folders again once a test's own folder is given back.
  OvRegistryStore::SetFolder("");
  const std::string userFile = OvRegistryStore::FilePath(HKEY_CURRENT_USER);
  EXPECT_TRUE(LiesIn(userFile, root)) << userFile;
  EXPECT_FALSE(LiesIn(userFile, apptests::UsersConfigHome())) << userFile;
  const std::string plotFile = OvPlot::ConfigHandler::UserFile();
  EXPECT_TRUE(LiesIn(plotFile, root)) << plotFile;

  {
    CWinApp app("Ozmira");
    app.SetRegistryKey("Nordveil");
    ASSERT_TRUE(app.WriteProfileString("PrivateSettingsFolder", "Written", "yes"));
    EXPECT_EQ(app.GetProfileString("PrivateSettingsFolder", "Written", ""), "yes");
  }
  EXPECT_TRUE(fs::exists(userFile)) << userFile;
}

}  // namespace
