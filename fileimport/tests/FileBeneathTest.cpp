// Files named inside a folder are opened from the folder's descriptor: what
// is opened lies in the folder, also when a folder on the way is swapped for
// a symbolic link while the name is being resolved.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "fileimport/FileBeneath.h"
#include "fileimport/tests/ImportTestSupport.h"

namespace {

namespace fs = std::filesystem;
using importtest::TempFolder;

std::string ReadAll(int fd) {
  std::string text;
  char buffer[256];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  ::close(fd);
  return text;
}

// trend/ (the folder) with own.txt, sub/inner.txt and links; outside/ beside
// it with files of the same names.
struct Layout {
  TempFolder temp;
  int folderFd = -1;
  Layout() {
    fs::create_directories(temp.Path() / "trend" / "sub");
    fs::create_directories(temp.Path() / "outside" / "sub");
    temp.Write("trend/own.txt", "own");
    temp.Write("trend/sub/inner.txt", "inner");
    temp.Write("outside/own.txt", "OUTSIDE");
    temp.Write("outside/sub/inner.txt", "OUTSIDE");
    fs::create_symlink("own.txt", temp.Path() / "trend" / "alias.txt");
    fs::create_symlink("../own.txt", temp.Path() / "trend" / "sub" / "up.txt");
    fs::create_symlink("../outside/own.txt", temp.Path() / "trend" / "out.txt");
    fs::create_symlink(temp.Path() / "outside", temp.Path() / "trend" / "far");
    fs::create_symlink("loop", temp.Path() / "trend" / "loop");
    ::mkfifo((temp.Path() / "trend" / "fifo").c_str(), 0600);
    folderFd = ::open((temp.Path() / "trend").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  }
  ~Layout() { ::close(folderFd); }
};

using Opener = std::function<int(int, const std::string&, bool*)>;

TEST(FileBeneath, NamesInsideOpenAndNamesLeadingOutAreRefused) {
  const struct {
    const char* name;
    const char* text;  // null: nothing opens
    bool outside;
  } cases[] = {
      {"own.txt", "own", false},          {"sub/inner.txt", "inner", false}, {"./sub/../own.txt", "own", false},
      {"alias.txt", "own", false},        {"sub/up.txt", "own", false},      {"../outside/own.txt", nullptr, true},
      {"sub/../../outside/own.txt", nullptr, true}, {"/etc/passwd", nullptr, true},
      {"out.txt", nullptr, true},         {"far/own.txt", nullptr, true},    {"gone.txt", nullptr, false},
      {"sub", nullptr, false},            {"loop", nullptr, false},          {"fifo", nullptr, false},
  };
  Layout layout;
  ASSERT_GE(layout.folderFd, 0);
  const std::pair<const char*, Opener> openers[] = {
      {"kernel", [](int fd, const std::string& name, bool* out) { return OpenFileBeneath(fd, name, out); }},
      {"walk", [](int fd, const std::string& name, bool* out) { return OpenFileBeneathByWalk(fd, name, out); }},
  };
  for (const auto& [how, open] : openers) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(how) + ": " + c.name);
      bool outside = !c.outside;
      const int fd = open(layout.folderFd, c.name, &outside);
      EXPECT_EQ(outside, c.outside);
      if (c.text == nullptr) {
        EXPECT_LT(fd, 0);
        if (fd >= 0) ::close(fd);
      } else {
        ASSERT_GE(fd, 0);
        EXPECT_EQ(ReadAll(fd), c.text);
      }
    }
  }
}

// Renames elsewhere while the kernel resolves a ".." make it answer that it
// cannot tell; such an answer is never taken for "inside".
TEST(FileBeneath, RenamesElsewhereNeverMakeANameLeadingOutLookInside) {
  Layout layout;
  const fs::path other = layout.temp.Path() / "busy";
  fs::create_directories(other);
  layout.temp.Write("busy/a", "a");
  std::atomic<bool> done{false};
  std::thread renamer([&] {
    bool there = true;
    while (!done) {
      fs::rename(other / (there ? "a" : "b"), other / (there ? "b" : "a"));
      there = !there;
    }
  });
  int wrong = 0;
  for (int n = 0; n < 2000; ++n) {
    bool outside = false;
    const int fd = OpenFileBeneath(layout.folderFd, "sub/../../outside/own.txt", &outside);
    if (fd >= 0) ::close(fd);
    wrong += fd >= 0 || !outside;
  }
  done = true;
  renamer.join();
  EXPECT_EQ(wrong, 0);
}

// The swap that a check by name followed by an open by name lets through:
// the walk is stopped after each folder on its way and the folder is
// replaced there by a link to the outside folder.
TEST(FileBeneath, AFolderSwappedForALinkDuringTheOpenNeverLeadsOut) {
  Layout layout;
  const fs::path trend = layout.temp.Path() / "trend";
  const auto swapSub = [&] {
    fs::rename(trend / "sub", trend / "sub.moved");
    fs::create_symlink(layout.temp.Path() / "outside" / "sub", trend / "sub");
  };
  // Swapped after the walk holds "sub": it reads on in the folder it holds.
  int steps = 0;
  bool outside = true;
  int fd = OpenFileBeneathByWalk(layout.folderFd, "sub/inner.txt", &outside, [&](const std::string& walked) {
    ++steps;
    EXPECT_EQ(walked, "sub");
    swapSub();
  });
  EXPECT_EQ(steps, 1);
  EXPECT_FALSE(outside);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(ReadAll(fd), "inner");

  // Swapped before the walk reaches "sub": the link is met and refused.
  fs::remove(trend / "sub");
  fs::rename(trend / "sub.moved", trend / "sub");
  fs::create_directories(trend / "a");
  fs::rename(trend / "sub", trend / "a" / "sub");
  fd = OpenFileBeneathByWalk(layout.folderFd, "a/sub/inner.txt", &outside, [&](const std::string& walked) {
    if (walked != "a") return;
    fs::rename(trend / "a" / "sub", trend / "a" / "sub.moved");
    fs::create_symlink(layout.temp.Path() / "outside" / "sub", trend / "a" / "sub");
  });
  EXPECT_LT(fd, 0);
  EXPECT_TRUE(outside);
  // The kernel's form resolves the whole name in one step: after the swap
  // the link is refused there too.
  fd = OpenFileBeneath(layout.folderFd, "a/sub/inner.txt", &outside);
  EXPECT_LT(fd, 0);
  EXPECT_TRUE(outside);
}

}  // namespace
