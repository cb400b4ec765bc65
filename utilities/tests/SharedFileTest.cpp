/*
 * Checks which opens of a shared file succeed, within one process and across two. Each test works
 * in its own temporary folder, which the fixture creates before the test and removes after it, so
 * a file exists only if the test made it. A stream states at open how it will use the file and
 * what it lets others do; the outcome is read from the stream's state, since a refused open shows
 * as fail(). Holders have to stay open while the second opener tries, so the scope and order of
 * the stream objects are part of each test.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "utilities/files/ShFStream.h"

namespace {

namespace fs = std::filesystem;

class SharedFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    const char* tmp = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp. mkdtemp replaces the six X characters in place,
    // so it needs the writable buffer of a std::string, and the folder's real name is known only
    // after the call.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/shfstream-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_dir = pattern;
  }
  void TearDown() override {
    // With the error_code overload, a failed removal is ignored and does not throw out of the
    // cleanup.
    std::error_code ec;
    fs::remove_all(m_dir, ec);
  }
  // Returns a temporary string when used inline: Path("a").c_str() is valid until the end of the
  // full expression, which covers the open call. Longer use needs a named string.
  std::string Path(const char* name) const { return (fs::path(m_dir) / name).string(); }

  std::string m_dir;
};

const int kIn = std::ios::in | std::ios::binary;
const int kOut = std::ios::out | std::ios::binary;
// None of the three modes contains trunc or app.
const int kInOut = std::ios::in | std::ios::out | std::ios::binary;

TEST_F(SharedFileTest, OpeningAMissingFileCreatesItEmpty) {
  const std::string path = Path("new.bin");
  ShFStream in;
  in.open(path.c_str(), kIn, ShFStream::ShareReadOnly);
  EXPECT_TRUE(in.good());
  EXPECT_TRUE(in.is_open());
  EXPECT_TRUE(fs::exists(path));
  EXPECT_EQ(fs::file_size(path), 0u);

  // Input and output without truncation on a new file.
  ShFStream rw;
  const std::string other = Path("rw.bin");
  rw.open(other.c_str(), kInOut, ShFStream::ShareNone);
  ASSERT_TRUE(rw.good());
  rw << "abc";
  // A file stream needs a seek between writing and reading. This one also moves back to the start,
  // so that the extraction finds "abc" and not the end of the file.
  rw.seekg(0);
  std::string text;
  rw >> text;
  EXPECT_EQ(text, "abc");
}

TEST_F(SharedFileTest, BackslashesAreSeparators) {
  std::string path = Path("slashed.bin");
  // The separators of the temporary folder are turned as well, not just the last one. On Linux a
  // backslash is an ordinary name character, so without translation the file would not appear
  // under the path checked below.
  for (char& ch : path)
    if (ch == '/') ch = '\\';
  ShFStream s;
  s.open(path.c_str(), kOut, ShFStream::ShareReadWrite);
  EXPECT_TRUE(s.good());
  EXPECT_TRUE(fs::exists(Path("slashed.bin")));
}

TEST_F(SharedFileTest, ShareValuesOutsideTheTableFailButLeaveTheCreatedFile) {
  // Each value gets its own file name in a fresh folder, so an existing file afterwards can only
  // come from the refused open itself.
  for (unsigned share : {0u, 5u, 100u}) {
    const std::string path = Path(("bad" + std::to_string(share)).c_str());
    ShFStream s;
    s.open(path.c_str(), kIn, share);
    EXPECT_TRUE(s.fail()) << share;
    EXPECT_FALSE(s.is_open()) << share;
    EXPECT_TRUE(fs::exists(path)) << share;
  }
}

TEST_F(SharedFileTest, PathThatCannotBeCreatedFails) {
  const std::string path = Path("no/such/folder/file.bin");
  ShFStream s;
  s.open(path.c_str(), kIn, ShFStream::ShareReadWrite);
  EXPECT_TRUE(s.fail());
  EXPECT_FALSE(fs::exists(path));
}

// What a second opener in this process may do while a first holds the file.
TEST_F(SharedFileTest, SecondOpenerHonoursTheFirstOnesShareMode) {
  // The check runs both ways: the first's share mode must allow what the second does, and the
  // second's must allow what the first already does. In the fourth row the second only reads,
  // which the first permits, but it denies writing while the first has the file open for writing,
  // so it is refused.
  struct Case {
    int firstMode;
    unsigned firstShare;
    int secondMode;
    unsigned secondShare;
    bool secondOpens;
  };
  const Case cases[] = {
      {kIn, ShFStream::ShareReadOnly, kIn, ShFStream::ShareReadOnly, true},
      {kIn, ShFStream::ShareReadOnly, kInOut, ShFStream::ShareReadWrite, false},
      {kIn, ShFStream::ShareReadOnly, kOut, ShFStream::ShareReadWrite, false},
      {kInOut, ShFStream::ShareReadOnly, kIn, ShFStream::ShareReadOnly, false},  // it writes
      {kInOut, ShFStream::ShareReadOnly, kIn, ShFStream::ShareReadWrite, true},
      {kInOut, ShFStream::ShareReadWrite, kInOut, ShFStream::ShareReadWrite, true},
      {kIn, ShFStream::ShareNone, kIn, ShFStream::ShareReadWrite, false},
      {kIn, ShFStream::ShareNone, kOut, ShFStream::ShareReadWrite, false},
      {kIn, ShFStream::ShareWriteOnly, kOut, ShFStream::ShareReadWrite, true},
      {kIn, ShFStream::ShareWriteOnly, kIn, ShFStream::ShareReadWrite, false},
      {kIn, ShFStream::ShareReadWrite, kIn, ShFStream::ShareNone, false},  // it reads
      {kOut, ShFStream::ShareReadWrite, kIn, ShFStream::ShareWriteOnly, true},
  };
  int n = 0;
  for (const auto& c : cases) {
    // The number is traced before n++ uses it for the file name, so a failure reported with 3
    // belongs to the file "case3". Separate files keep the cases from influencing each other.
    SCOPED_TRACE(n);
    const std::string path = Path(("case" + std::to_string(n++)).c_str());
    ShFStream first;
    first.open(path.c_str(), c.firstMode, c.firstShare);
    ASSERT_TRUE(first.good());
    // Declared after first, which therefore still holds the file during this open.
    ShFStream second;
    second.open(path.c_str(), c.secondMode, c.secondShare);
    EXPECT_EQ(second.good(), c.secondOpens);
    EXPECT_EQ(second.is_open(), c.secondOpens);
  }
}

TEST_F(SharedFileTest, ClosingGivesUpTheShareMode) {
  const std::string path = Path("closed.bin");
  {
    // This block's last stream stays open until the brace ends it. The next block asks for
    // ShareNone on the same path and would be refused if that stream were still there.
    ShFStream holder;
    holder.open(path.c_str(), kInOut, ShFStream::ShareNone);
    ASSERT_TRUE(holder.good());
    ShFStream blocked;
    blocked.open(path.c_str(), kIn, ShFStream::ShareReadWrite);
    EXPECT_TRUE(blocked.fail());
    // The same request that was refused two lines earlier must now succeed, so the earlier refusal
    // came from the holder.
    holder.close();
    ShFStream after;
    after.open(path.c_str(), kIn, ShFStream::ShareReadWrite);
    EXPECT_TRUE(after.good());
  }
  {
    auto* holder = new ShFStream;
    holder->open(path.c_str(), kInOut, ShFStream::ShareNone);
    ASSERT_TRUE(holder->good());
    delete holder;  // the destructor closes as well
    ShFStream after;
    after.open(path.c_str(), kInOut, ShFStream::ShareNone);
    EXPECT_TRUE(after.good());
  }
}

TEST_F(SharedFileTest, OpeningAnOpenStreamAgainFails) {
  ShFStream s;
  s.open(Path("a").c_str(), kIn, ShFStream::ShareReadWrite);
  ASSERT_TRUE(s.good());
  // A different file is named here, so a share conflict cannot explain the failure; what remains
  // is that the stream is already open.
  s.open(Path("b").c_str(), kIn, ShFStream::ShareReadWrite);
  EXPECT_TRUE(s.fail());
}

// A deny-write holder in another process blocks writers here, while readers
// that let it write still get in; once it ends, writers get in too.
TEST_F(SharedFileTest, DenyWriteHoldsAcrossProcesses) {
  const std::string path = Path("shared.bin");
  // Two pipes order the processes: the child reports on ready once its open is done, then holds
  // the file until a byte arrives on release.
  int ready[2], release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ShFStream s;
    s.open(path.c_str(), kInOut, ShFStream::ShareReadOnly);
    char status = s.good() ? 'y' : 'n';
    (void)!write(ready[1], &status, 1);
    char dummy;
    (void)!read(release[0], &dummy, 1);
    // _exit runs no destructors, so the stream is not closed by its own code. The share mode has
    // to end with the process.
    _exit(0);
  }
  char status = 0;
  // Blocks until the child has tried its open; without this the parent's opens could come first.
  ASSERT_EQ(read(ready[0], &status, 1), 1);
  ASSERT_EQ(status, 'y');

  ShFStream writer;
  writer.open(path.c_str(), kOut, ShFStream::ShareReadWrite);
  EXPECT_TRUE(writer.fail());
  ShFStream exclusive;
  // Reading alone would be permitted, but ShareNone also denies the reading and writing that the
  // child already does.
  exclusive.open(path.c_str(), kIn, ShFStream::ShareNone);
  EXPECT_TRUE(exclusive.fail());
  ShFStream reader;
  reader.open(path.c_str(), kIn, ShFStream::ShareReadWrite);
  EXPECT_TRUE(reader.good());
  // Needed for the last open, whose ShareNone would conflict with a reader still open in this
  // process.
  reader.close();

  char go = 'g';
  ASSERT_EQ(write(release[1], &go, 1), 1);
  int wstatus = 0;
  // Waiting for the child's end, not just sending the byte, ensures that its hold is gone before
  // the final open.
  ASSERT_EQ(waitpid(child, &wstatus, 0), child);
  for (int fd : {ready[0], ready[1], release[0], release[1]}) close(fd);

  ShFStream after;
  after.open(path.c_str(), kOut, ShFStream::ShareNone);
  EXPECT_TRUE(after.good());
}

}  // namespace
