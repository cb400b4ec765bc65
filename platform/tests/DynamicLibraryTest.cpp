/*
 * Checks the loading of shared libraries: by bare name from a plug-in folder, the listing of that
 * folder, and the Windows-style calls for loading, export lookup and release. The fixture copies
 * the test library into a new folder for each test, so a test may add links and subfolders freely.
 * Failures are told by a null or false result, and most are also checked to leave a text in
 * OvLastLibraryError.
 */
#include "platform/win/DynamicLibrary.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// A fresh plug-in folder holding a copy of the test library.
class PluginFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "oz-plugins-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    fs::copy_file(OZ_PLATFORM_TEST_PLUGIN, folder_ / "answer.so");
  }
  void TearDown() override { fs::remove_all(folder_); }
  fs::path folder_;
};

using AnswerFunction = int (*)();

TEST_F(PluginFolder, LoadsByBareNameAndFindsTheExport) {
  HMODULE module = OvPlugins::LoadFromFolder(folder_, "answer.so");
  ASSERT_NE(module, nullptr) << OvLastLibraryError();
  auto answer = reinterpret_cast<AnswerFunction>(GetProcAddress(module, "OvTestPluginAnswer"));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);
  // A missing export gives null and an error text, and the module stays loaded until FreeLibrary.
  EXPECT_EQ(GetProcAddress(module, "NoSuchExport"), nullptr);
  EXPECT_FALSE(OvLastLibraryError().empty());
  EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(PluginFolder, ListsOnlyRegularLibraryFiles) {
  // The link leads to a loadable library and the folder has the right extension, yet neither is a
  // regular file, so only "answer.so" is listed.
  fs::create_symlink(folder_ / "answer.so", folder_ / "linked.so");
  fs::create_directory(folder_ / "folder.so");
  { std::ofstream(folder_ / "notes.txt") << "x"; }
  const auto found = OvPlugins::ListLibraries(folder_);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].filename(), "answer.so");
  EXPECT_TRUE(OvPlugins::ListLibraries(folder_ / "absent").empty());
}

TEST_F(PluginFolder, RefusesNamesThatLeaveTheFolder) {
  fs::create_directory(folder_ / "inner");
  fs::copy_file(folder_ / "answer.so", folder_ / "inner" / "other.so");
  fs::create_symlink(folder_ / "answer.so", folder_ / "linked.so");
  // "inner/other.so" and "linked.so" do exist as loadable libraries, so their refusal comes from
  // the rule on names and links, not from a missing file.
  for (const char* name : {"inner/other.so", "../answer.so", "/tmp/answer.so", "linked.so", "answer",
                           "missing.so", ".so", ""}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(OvPlugins::LoadFromFolder(folder_, name), nullptr);
    EXPECT_FALSE(OvLastLibraryError().empty());
  }
}

TEST(DynamicLibrary, FailuresAreReported) {
  EXPECT_EQ(LoadLibrary("/nonexistent/library.so"), nullptr);
  EXPECT_FALSE(OvLastLibraryError().empty());
  EXPECT_EQ(LoadLibrary(nullptr), nullptr);
  EXPECT_FALSE(FreeLibrary(nullptr));
  EXPECT_EQ(GetProcAddress(nullptr, "x"), nullptr);
}

}  // namespace
