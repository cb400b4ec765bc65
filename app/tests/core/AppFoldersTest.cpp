/*
 * Checks the program's temp and templates folders against a real directory tree. Each test makes
 * its own ScopedShellFolders, plants a link, a plain file or nothing where a folder should go,
 * then compares the path handed back with what is on disk. The last test also routes message boxes
 * into a vector through a handler and a global pointer, both set before the call and undone after
 * it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/core/AppFolders.h"
#include "app/tests/core/ShellTestSupport.h"
#include "platform/win/MessageBox.h"

namespace {

// Points at a vector local to the running test, so it must go back to null before that vector
// dies; while null, box texts are dropped.
std::vector<std::string>* g_folderBoxes = nullptr;
// Answers IDOK at once, so no one has to press a button.
int RecordFolderBox(CWnd*, const char* text, const char*, UINT) {
  if (g_folderBoxes) g_folderBoxes->push_back(text);
  return IDOK;
}

// Uses lstat to see a link itself rather than its target, though a path ending in a slash is still
// followed. On failure the zeroed st gives mode 0.
mode_t ModeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(0, ::lstat(path.c_str(), &st)) << path;
  return st.st_mode & 0777;
}

TEST(AppFoldersTest, TempFolderIsPrivateAndCreatedOnFirstUse) {
  ScopedShellFolders folders;
  const std::string expected = folders.Temp() + "/Ozmira/Ozmira/";
  EXPECT_EQ(expected, std::string(GetProgramTempFolder("Ozmira", "Ozmira").GetString()));
  EXPECT_TRUE(std::filesystem::is_directory(expected));
  EXPECT_EQ(0700u, ModeOf(folders.Temp() + "/Ozmira"));
  EXPECT_EQ(0700u, ModeOf(expected));
  // Asked again: the same folder, and a looser mode is tightened.
  ::chmod(expected.c_str(), 0755);
  EXPECT_EQ(expected, std::string(GetProgramTempFolder("Ozmira", "Ozmira").GetString()));
  EXPECT_EQ(0700u, ModeOf(expected));
}

TEST(AppFoldersTest, ALinkInPlaceOfTheFolderIsRefused) {
  ScopedShellFolders folders;
  // Someone put a link where the program's folder goes, aiming at a folder
  // they can read.
  const std::string elsewhere = folders.Root() + "/elsewhere";
  std::filesystem::create_directories(elsewhere);
  std::filesystem::create_directory_symlink(elsewhere, folders.Temp() + "/Ozmira");
  const std::string chosen = GetProgramTempFolder("Ozmira", "Ozmira").GetString();
  // Position 0 means the path starts with this prefix; what follows the last dash varies and is
  // left unchecked.
  EXPECT_EQ(0u, chosen.find(folders.Temp() + "/Ozmira-Ozmira-")) << chosen;
  EXPECT_EQ('/', chosen.back());
  // The closing slash is cut off so that a link here would show its own mode.
  EXPECT_EQ(0700u, ModeOf(chosen.substr(0, chosen.size() - 1)));
  EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
  // The run keeps its one fresh folder.
  EXPECT_EQ(chosen, std::string(GetProgramTempFolder("Ozmira", "Ozmira").GetString()));
}

TEST(AppFoldersTest, AFileInPlaceOfTheProfileLevelIsRefused) {
  ScopedShellFolders folders;
  std::filesystem::create_directories(folders.Temp() + "/Key");
  std::ofstream(folders.Temp() + "/Key/Profile") << "not a folder";
  const std::string chosen = GetProgramTempFolder("Key", "Profile").GetString();
  EXPECT_EQ(0u, chosen.find(folders.Temp() + "/Key-Profile-")) << chosen;
  // A profile written with "\\" gives a level per part; ".." climbs nowhere.
  EXPECT_EQ(folders.Temp() + "/Nordveil/Ozmira/1.0/",
            std::string(GetProgramTempFolder("Nordveil", "Ozmira\\1.0").GetString()));
  // A forward slash splits levels too, and ".." turns into "_": "../x" gives _/x and "a/b" gives
  // a/b.
  EXPECT_EQ(folders.Temp() + "/_/x/a/b/", std::string(GetProgramTempFolder("../x", "a/b").GetString()));
}

TEST(AppFoldersTest, TemplatesFolderInsideTheApplicationData) {
  ScopedShellFolders folders;
  EXPECT_EQ(folders.Data() + "/Ozmira/Templates/", std::string(GetProgramTemplatesFolder().GetString()));
  EXPECT_TRUE(std::filesystem::is_directory(folders.Data() + "/Ozmira/Templates"));
}

TEST(AppFoldersTest, APlainFileNamedTemplatesGivesTheInternalError) {
  ScopedShellFolders folders;
  std::filesystem::create_directories(folders.Data() + "/Ozmira");
  std::ofstream(folders.Data() + "/Ozmira/Templates") << "x";
  std::vector<std::string> boxes;
  g_folderBoxes = &boxes;
  const auto previous = OvSetMessageBoxHandler(&RecordFolderBox);
  const CString folder = GetProgramTemplatesFolder();
  // Restored ahead of the checks, because a failing ASSERT_EQ returns from the test at once.
  OvSetMessageBoxHandler(previous);
  g_folderBoxes = nullptr;
  EXPECT_TRUE(folder.IsEmpty());
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ("Internal Error: Unable to create the templates folder.", boxes[0]);
}

}  // namespace
