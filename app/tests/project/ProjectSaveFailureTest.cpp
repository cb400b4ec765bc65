#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "app/project/OzmiraProject.h"
#include "app/tests/core/FileSizeLimit.h"
#include "app/tests/project/ProjectObjectSupport.h"
#include "utilities/Exception.h"

namespace {

using namespace projectobjecttest;

class ProjectSaveFailureTest : public ProjectFolderTest {};

TEST_F(ProjectSaveFailureTest, SaveAsThatFailsTellsTheSystemsReasonAndKeepsTheProject) {
  const std::string path = PathOf("kept.otp");
  ASSERT_NO_FATAL_FAILURE(MakeProjectFile(path));
  std::ofstream(PathOf("plain")) << "a file, not a folder";
  std::filesystem::create_directory(PathOf("full"));
  // None of these rests on permission bits, which a privileged user passes.
  const struct {
    const char* name;
    std::string target;
    int error;
    bool boundedFiles;
    std::string message;
  } cases[] = {
      {"a file where the folder should be", PathOf("plain/copy.otp"), ENOTDIR, false,
       "Could not read/write to/from disk!"},
      {"a folder that is gone", PathOf("gone/copy.otp"), ENOENT, false, "Could not read/write to/from disk!"},
      // A write the file system refused: the status of a file that could not be written.
      {"no room for the file", PathOf("full/copy.otp"), EFBIG, true,
       "The project file '" + PathOf("full/copy.otp") + "'\nis corrupt!"},
  };
  OzmiraProject project(false);
  ASSERT_TRUE(project.Open(path.c_str()));
  const CString own = project.GetFilePath();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text;
    {
      std::unique_ptr<FileSizeLimit> limit;
      if (c.boundedFiles) {
        limit = std::make_unique<FileSizeLimit>();
        ASSERT_TRUE(limit->IsSet());
      }
      text = RaisedText([&] { project.SaveAs(c.target.c_str()); });
    }
    // The message of the failure, a blank line, and the file system's why.
    const std::size_t gap = text.find("\n\n");
    ASSERT_NE(gap, std::string::npos) << text;
    EXPECT_EQ(text.substr(0, gap), c.message);
    EXPECT_NE(text.find(std::strerror(c.error), gap), std::string::npos) << text;
    EXPECT_FALSE(std::filesystem::exists(c.target));
    EXPECT_EQ(project.GetFilePath(), own);
  }
  EXPECT_TRUE(std::filesystem::is_empty(PathOf("full"))) << "no half-written file left";
  // The project is still whole and saves where there is room.
  ASSERT_TRUE(project.SaveAs(PathOf("full/copy.otp").c_str()));
  EXPECT_TRUE(project.Close());
}

}  // namespace
