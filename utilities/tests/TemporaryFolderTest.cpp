/*
 * Tests that a TemporaryFolder makes a unique private directory and removes it with its contents
 * when the object goes, or reports the system error when none can be made. The fixture gives each
 * test its own base directory, so emptiness of that base proves that nothing was left behind. The
 * last test covers the choice of the base from the environment and puts the variable back
 * afterwards.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "utilities/files/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;

class TemporaryFolderTest : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp replaces the X's in this very string, so the pattern holds the real path afterwards.
    std::string pattern = TemporaryFolder::SystemBase() + "/ozfolder-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_base = pattern;
  }
  void TearDown() override {
    // With an error code remove_all reports failure without throwing, so cleanup cannot raise out
    // of TearDown.
    std::error_code ec;
    fs::remove_all(m_base, ec);
  }
  std::string m_base;
};

TEST_F(TemporaryFolderTest, MadeUniqueUnderItsBaseAndRemovedWithWhatItHolds) {
  std::string first;
  {
    TemporaryFolder one(m_base, "run-");
    TemporaryFolder two(m_base, "run-");
    ASSERT_TRUE(one.IsMade()) << one.Reason();
    ASSERT_TRUE(two.IsMade()) << two.Reason();
    EXPECT_EQ(one.Error(), 0);
    EXPECT_EQ(one.Reason(), "");
    EXPECT_NE(one.Path(), two.Path());
    EXPECT_EQ(fs::path(one.Path()).parent_path(), fs::path(m_base));
    EXPECT_EQ(fs::path(one.Path()).filename().string().rfind("run-", 0), 0u);
    EXPECT_TRUE(fs::is_directory(one.Path()));
    // Only its maker may look inside.
    EXPECT_EQ(fs::status(one.Path()).permissions() & fs::perms::all, fs::perms::owner_all);
    // Nested, filled directories make a plain rmdir insufficient: removal has to be recursive.
    fs::create_directories(fs::path(one.Path()) / "pictures" / "deeper");
    std::ofstream(fs::path(one.Path()) / "pictures" / "deeper" / "plot.png") << "bytes";
    std::ofstream(fs::path(one.Path()) / "page.htm") << "<html>";
    first = one.Path();
  }
  EXPECT_FALSE(fs::exists(first));
  EXPECT_TRUE(fs::is_empty(m_base));
}

TEST_F(TemporaryFolderTest, AFolderThatCannotBeMadeSaysWhy) {
  const std::string file = m_base + "/plain-file";
  std::ofstream(file) << "not a folder";
  struct Case {
    std::string base;
    int error;
  };
  // Neither depends on permission bits, so they hold for any user.
  const Case cases[] = {
      {file, ENOTDIR},
      {m_base + "/gone/deeper", ENOENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base);
    {
      TemporaryFolder folder(c.base, "run-");
      EXPECT_FALSE(folder.IsMade());
      EXPECT_EQ(folder.Path(), "");
      EXPECT_EQ(folder.Error(), c.error);
      EXPECT_EQ(folder.Reason(), std::strerror(c.error));
    }
    // Going without a folder touches nothing.
    EXPECT_TRUE(fs::is_regular_file(file));
  }
}

TEST(TemporaryFolderBase, TakesTmpdirWhenSet) {
  const char* before = std::getenv("TMPDIR");
  // Copied before setenv, which may invalidate the pointer that getenv returned.
  const std::string saved = before != nullptr ? before : "";
  setenv("TMPDIR", "/some/where", 1);
  EXPECT_EQ(TemporaryFolder::SystemBase(), "/some/where");
  // A variable that is set but empty counts as not set.
  setenv("TMPDIR", "", 1);
  EXPECT_EQ(TemporaryFolder::SystemBase(), "/tmp");
  if (before != nullptr)
    setenv("TMPDIR", saved.c_str(), 1);
  else
    unsetenv("TMPDIR");
}

}  // namespace
