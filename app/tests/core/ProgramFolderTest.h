#pragma once
// Tests that run a program of the build in a private folder of their own:
// its settings, data and temporary folders, and "out" for what it writes.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/tests/core/ProgramRunner.h"

// A file of the repository's examples folder, found from the test data
// folder's place in the repository (an absolute path, whatever form the
// compiler was given the test's own file name in).
inline std::string ExamplePath(const char* name) {
  return (std::filesystem::path(OZ_TEST_DATA_DIR).parent_path().parent_path().parent_path() / "examples" / name)
      .string();
}

class ProgramFolderTest : public ::testing::Test {
protected:
  // prefix names the folder, so a leftover one tells which test made it.
  explicit ProgramFolderTest(const char* prefix) : m_prefix(prefix) {}

  void SetUp() override {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + m_prefix + "-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    for (const char* sub : {"/config", "/data", "/tmp", "/out"}) std::filesystem::create_directories(folder + sub);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  // Runs a program without a display, in the private folders, in the
  // test's folder.
  programrunner::RunResult Run(const std::string& program, const std::vector<std::string>& arguments) {
    return programrunner::RunWithoutDisplay(program, arguments, Folders());
  }

  // The same with the child's address space bounded to bytes (0: none);
  // with measurePeak the result tells the most it held.
  programrunner::RunResult RunBounded(const std::string& program, const std::vector<std::string>& arguments,
                                      long long bytes, bool measurePeak = false) {
    return programrunner::RunWithoutDisplay(
        program, arguments, {folder + "/config", folder + "/data", folder + "/tmp", folder, folder, {}, {}, bytes, measurePeak});
  }

  // The same with every file the child writes bounded to bytes.
  programrunner::RunResult RunWithFileSizeLimit(const std::string& program, const std::vector<std::string>& arguments,
                                                long long bytes) {
    programrunner::RunFolders folders = Folders();
    folders.fileSize = bytes;
    return programrunner::RunWithoutDisplay(program, arguments, folders);
  }

  std::string folder;

private:
  // The private folders, with the test's folder as the child's.
  programrunner::RunFolders Folders() const {
    programrunner::RunFolders folders = programrunner::FoldersBelow(folder);
    folders.workDir = folder;
    return folders;
  }

  const char* m_prefix;
};
