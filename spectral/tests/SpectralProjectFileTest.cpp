// The place of a new filtered project: an old file there is removed first,
// and one that cannot be removed stops the creation with a message.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "spectral/SpectralProjectForms.h"

namespace {

namespace fs = std::filesystem;

class FileCheckingProject : public FChainedSModel {
public:
  FileCheckingProject() : FChainedSModel(nullptr) {}
  using SpectralProject::ValidateFileName;
};

TEST(SpectralProjectFile, AnOldProjectIsRemovedAndOneThatCannotBeIsReported) {
  const fs::path folder = fs::temp_directory_path() / ("oz-spectral-file-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  ASSERT_TRUE(fs::create_directories(folder));
  FileCheckingProject builder;

  const fs::path fresh = folder / "fresh.otp";
  EXPECT_STREQ(builder.ValidateFileName(fresh.c_str()).GetString(), fresh.c_str());

  const fs::path old = folder / "old.otp";
  std::ofstream(old) << "old project";
  ASSERT_TRUE(fs::exists(old));
  EXPECT_STREQ(builder.ValidateFileName(old.c_str()).GetString(), old.c_str());
  EXPECT_FALSE(fs::exists(old)) << "the old file is gone before the new project is written";

  // A folder that holds a file cannot be removed as a file can.
  const fs::path held = folder / "held.otp";
  fs::create_directories(held);
  std::ofstream(held / "inside") << "x";
  try {
    builder.ValidateFileName(held.c_str());
    ADD_FAILURE() << "no error";
  } catch (const CString& text) {
    EXPECT_STREQ(text.GetString(), "Failed to remove the old project");
  }
  EXPECT_TRUE(fs::exists(held / "inside"));
  fs::remove_all(folder);
}

}  // namespace
