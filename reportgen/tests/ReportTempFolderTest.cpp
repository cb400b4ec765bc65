// The report generator's temporary folder is each process's own: two
// instances of the program with projects of one name unpack their pages
// there under the same file name.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "reportgen/GenerateReportUtilities.h"
#include "reportgen/tests/ReportTestSupport.h"

namespace {

namespace fs = std::filesystem;
using reporttest::ReadBytes;
using reporttest::TempFolder;
using reporttest::WriteBytes;

// One line through a pipe, without the buffering of streams (a forked
// child would write the parent's buffered bytes again).
void TempFolderSendLine(int fd, const std::string& text) {
  const std::string line = text + "\n";
  std::size_t done = 0;
  while (done < line.size()) {
    const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

std::string TempFolderReceiveLine(int fd) {
  std::string line;
  char c = 0;
  while (::read(fd, &c, 1) == 1 && c != '\n') line += c;
  return line;
}

std::string TempFolderWithoutSlash(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// The folder the child process gets, sent through the pipe; the child
// ends with _exit, as a process that crashed would, leaving it behind.
std::string FolderOfAProcessThatCrashed() {
  int toParent[2];
  if (::pipe(toParent) != 0) return std::string();
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(toParent[0]);
    std::string folder;
    try {
      folder = GenerateReportUtilities::GetTempFilesFolder().GetString();
    } catch (...) {
    }
    TempFolderSendLine(toParent[1], folder);
    ::_exit(0);
  }
  ::close(toParent[1]);
  const std::string folder = TempFolderReceiveLine(toParent[0]);
  ::close(toParent[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return TempFolderWithoutSlash(folder);
}

class ReportTempFolderTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (const char* tmp = std::getenv("TMPDIR")) previous = tmp;
    hadPrevious = std::getenv("TMPDIR") != nullptr;
    setenv("TMPDIR", temp.path.c_str(), 1);
  }
  void TearDown() override {
    if (hadPrevious)
      setenv("TMPDIR", previous.c_str(), 1);
    else
      unsetenv("TMPDIR");
  }
  TempFolder temp;
  std::string previous;
  bool hadPrevious = false;
};

TEST_F(ReportTempFolderTest, TwoProcessesWithProjectsOfOneNameKeepTheirPagesApart) {
  const std::string mine = TempFolderWithoutSlash(GenerateReportUtilities::GetTempFilesFolder().GetString());
  ASSERT_FALSE(mine.empty());
  EXPECT_EQ(TempFolderWithoutSlash(GenerateReportUtilities::GetTempFilesFolder().GetString()), mine)
      << "one folder for the process's life";
  const std::string myPage = mine + "/Tablets.htm";
  WriteBytes(myPage, "first instance");

  int toParent[2];
  int toChild[2];
  ASSERT_EQ(::pipe(toParent), 0);
  ASSERT_EQ(::pipe(toChild), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(toParent[0]);
    ::close(toChild[1]);
    std::string folder;
    try {
      folder = TempFolderWithoutSlash(GenerateReportUtilities::GetTempFilesFolder().GetString());
    } catch (...) {
    }
    WriteBytes(folder + "/Tablets.htm", "second instance");
    TempFolderSendLine(toParent[1], folder);
    // The first instance writes its page again meanwhile.
    TempFolderReceiveLine(toChild[0]);
    TempFolderSendLine(toParent[1], ReadBytes(folder + "/Tablets.htm"));
    // A normal exit: the folder goes with the process.
    std::exit(0);
  }
  ::close(toParent[1]);
  ::close(toChild[0]);
  const std::string theirs = TempFolderReceiveLine(toParent[0]);
  EXPECT_FALSE(theirs.empty());
  EXPECT_NE(theirs, mine);
  EXPECT_EQ(fs::path(theirs).parent_path(), fs::path(mine).parent_path()) << "both below the shared folder";
  EXPECT_EQ(ReadBytes(myPage), "first instance");
  WriteBytes(myPage, "first instance, written again");
  TempFolderSendLine(toChild[1], "go");
  EXPECT_EQ(TempFolderReceiveLine(toParent[0]), "second instance");
  ::close(toParent[0]);
  ::close(toChild[1]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_FALSE(fs::exists(theirs)) << "removed when its process ended";
  EXPECT_EQ(ReadBytes(myPage), "first instance, written again");
}

TEST_F(ReportTempFolderTest, FoldersOfProcessesThatHaveGoneAreRemovedWhenAProcessMakesItsOwn) {
  const std::string crashed = FolderOfAProcessThatCrashed();
  ASSERT_FALSE(crashed.empty());
  ASSERT_TRUE(fs::exists(crashed + "/.owner"));
  WriteBytes(crashed + "/Tablets.htm", "left behind");
  const fs::path shared = fs::path(crashed).parent_path();
  const std::string gonePid = fs::path(crashed).filename().string().substr(0, fs::path(crashed).filename().string().find('-'));

  // Beside it, folders of other kinds; the process 1 always runs.
  struct Case {
    std::string name;
    bool ownerFile;
    bool locked;
    bool removed;
  };
  const Case cases[] = {
      {gonePid + "-nolock", false, false, true},   // made, never locked, its process gone
      {gonePid + "-unlock", true, false, true},    // its lock free
      {gonePid + "-locked", true, true, false},    // its lock held: a process still uses it
      {"1-runsit", false, false, false},           // not yet locked, its process alive
      {"notaprocess", false, false, false},        // not a folder of this kind
  };
  int held = -1;
  for (const Case& c : cases) {
    fs::create_directories(shared / c.name);
    if (!c.ownerFile) continue;
    const int fd = ::open((shared / c.name / ".owner").c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    if (c.locked) {
      ASSERT_EQ(::flock(fd, LOCK_SH), 0);
      held = fd;
    } else {
      ::close(fd);
    }
  }
  // A link named like a folder of a gone process is not followed.
  fs::create_directories(temp.path / "elsewhere");
  WriteBytes((temp.path / "elsewhere" / "keep.htm").string(), "keep");
  fs::create_directory_symlink(temp.path / "elsewhere", shared / (gonePid + "-linked"));

  const std::string mine = TempFolderWithoutSlash(GenerateReportUtilities::GetTempFilesFolder().GetString());
  EXPECT_EQ(fs::path(mine).parent_path(), shared);
  EXPECT_FALSE(fs::exists(crashed)) << "the crashed process's folder";
  for (const Case& c : cases) EXPECT_EQ(fs::exists(shared / c.name), !c.removed) << c.name;
  EXPECT_EQ(ReadBytes((temp.path / "elsewhere" / "keep.htm").string()), "keep");
  EXPECT_TRUE(fs::is_symlink(shared / (gonePid + "-linked")));
  if (held >= 0) ::close(held);
}

}  // namespace
