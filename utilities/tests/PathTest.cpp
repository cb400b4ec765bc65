/*
 * Checks the path, file and folder functions, the text functions with tables of inputs and
 * results, the others on real files in a temporary directory. The PathTest fixture makes a fresh
 * directory for each of its tests and removes it afterwards; BrowseForFolderTest adds a recorded
 * folder browser to it. Questions and messages to the user go to a recording UserComm, installed
 * for one scope and then replaced by the previous one. Some tests change state of the whole
 * process, such as TMPDIR or the current folder, and must put it back before they end.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "utilities/files/FNClass.h"
#include "platform/win/Shell.h"
#include "utilities/files/OvPath.h"
#include "utilities/usercomm/UserComm.h"
#include "utilities/tests/FileTestSupport.h"

namespace {

namespace fs = std::filesystem;

class PathTest : public ::testing::Test {
protected:
  void SetUp() override {
    const char* tmp = std::getenv("TMPDIR");
    // An unset and an empty TMPDIR both lead to /tmp. mkdtemp overwrites the six X characters in
    // place, so the pattern has to be a writable buffer and holds the real name afterwards.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/ovpath-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_dir = pattern;
  }
  void TearDown() override {
    // Owner rights are added to m_dir alone, not to what lies in it. A test that locks a folder
    // with contents must therefore unlock it itself, or the contents may stay behind. The error
    // code keeps both calls from throwing.
    std::error_code ec;
    fs::permissions(m_dir, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(m_dir, ec);
  }
  std::string Path(const std::string& name) const { return m_dir + "/" + name; }
  void Write(const std::string& name, const std::string& content) const {
    // The temporary stream is closed at the end of the statement, so the content can be read back
    // as soon as Write returns. A missing parent folder makes the write fail without any sign.
    std::ofstream(Path(name), std::ios::binary) << content;
  }
  std::string Read(const std::string& name) const { return filetest::ReadAll(Path(name)); }

  std::string m_dir;
};

struct TextCase {
  const char* in;
  const char* out;
};

// A separator is put in only when the first part is not empty and neither side brings one: "/data"
// with "" gives "/data/", while "" with "a.otp" stays relative. Backslashes come out as slashes.
TEST(PathTextTest, Append) {
  struct Case {
    const char* first;
    const char* second;
    const char* out;
  };
  const Case cases[] = {
      {"/data/projects", "a.otp", "/data/projects/a.otp"},
      {"/data/projects/", "a.otp", "/data/projects/a.otp"},
      {"/data/projects", "/a.otp", "/data/projects/a.otp"},
      {"/data/projects/", "/a.otp", "/data/projects//a.otp"},  // nothing is removed
      {"C:\\data", "sub\\a.otp", "C:/data/sub/a.otp"},
      {"", "a.otp", "a.otp"},
      {"", "", ""},
      {"/data", "", "/data/"},
      {"/data/", "", "/data/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " + " + c.second);
    EXPECT_EQ(OvPathAppend(c.first, c.second), c.out);
  }
}

// The result ends in a separator only for a root: "C:/a.otp" gives "C:/", but "C:\data\a.otp"
// gives "C:/data". A bare file name and a server without a share both give an empty string.
TEST(PathTextTest, Directory) {
  const TextCase cases[] = {
      {"C:\\", "C:/"},                  // a drive root stays as it is
      {"C:\\data\\", "C:/data"},        // the trailing separator goes
      {"C:\\data\\a.otp", "C:/data"},
      {"C:/a.otp", "C:/"},
      {"/data/projects/a.otp", "/data/projects"},
      {"/a.otp", "/"},                  // the root of this platform keeps its separator
      {"/", "/"},
      {"a.otp", ""},
      {"a/b.otp", "a"},                 // a one-letter folder is a folder
      {"ab/c.otp", "ab"},
      {"\\\\server", ""},
      {"\\\\server\\share\\a.otp", "//server/share"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(OvGetDirectory(c.in), c.out);
  }
}

// The title is the name up to its last dot. With an extension argument only that extension is cut,
// in upper or lower case: for "otp", "A.OTP" becomes "A" but "a.txt" stays whole. The extension is
// what follows the last dot of the whole path.
TEST(PathTextTest, FileNameTitleAndExtension) {
  struct Case {
    const char* path;
    const char* name;
    const char* title;
    const char* titleOtp;  // title with the extension argument "otp"
    const char* extension;
  };
  const Case cases[] = {
      {"C:\\data\\a.otp", "a.otp", "a", "a", "otp"},
      {"/data/A.OTP", "A.OTP", "A", "A", "OTP"},
      {"/data/a.b.otp", "a.b.otp", "a.b", "a.b", "otp"},
      {"/data/a.txt", "a.txt", "a", "a.txt", "txt"},
      {"/data/a.tar.gz", "a.tar.gz", "a.tar", "a.tar.gz", "gz"},
      {"/data/.hidden", ".hidden", "", ".hidden", "hidden"},
      {"/data/readme", "readme", "readme", "readme", ""},
      {"/data.d/readme", "readme", "readme", "readme", "d/readme"},  // a dot in a folder counts
      {"/data/", "", "", "", ""},
      {"plain", "plain", "plain", "plain", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(OvGetFileName(c.path), c.name);
    EXPECT_EQ(OvGetFileTitle(c.path), c.title);
    EXPECT_EQ(OvGetFileTitle(c.path, "otp"), c.titleOtp);
    EXPECT_EQ(OvGetFileExtension(c.path), c.extension);
  }
}

// Split leaves the dot with the extension and the separators with the directory, so joining the
// four parts needs no extra characters: "C:", "/data/sub/", "a" and ".otp" give
// "C:/data/sub/a.otp".
TEST(PathTextTest, SplitAndMake) {
  struct Case {
    const char* path;
    const char* drive;
    const char* dir;
    const char* name;
    const char* ext;
  };
  const Case cases[] = {
      {"C:\\data\\sub\\a.otp", "C:", "/data/sub/", "a", ".otp"},
      {"/data/a.b.otp", "", "/data/", "a.b", ".otp"},
      {"a.otp", "", "", "a", ".otp"},
      {"/data/readme", "", "/data/", "readme", ""},
      {"/data/", "", "/data/", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    FNClass fn(c.path);
    fn.Split();
    EXPECT_EQ(fn.drive, c.drive);
    EXPECT_EQ(fn.directory, c.dir);
    EXPECT_EQ(fn.name, c.name);
    EXPECT_EQ(fn.extension, c.ext);
    EXPECT_EQ(fn.GetNameAndExt(), std::string(c.name) + c.ext);
    // With the path emptied, Merge has to rebuild it from the stored parts. The result differs
    // from the input only in its backslashes, which have become slashes.
    fn.path.Empty();
    fn.Merge();
    std::string expected = c.path;
    for (char& ch : expected)
      if (ch == '\\') ch = '/';
    EXPECT_EQ(fn.path, expected);
  }
  // These parts carry no punctuation of their own. The colon, the slash after the folder and the
  // dot are added, but nothing goes between drive and folder, so the path stays relative to the
  // drive.
  EXPECT_EQ(OvMakePath("D", "data", "a", "otp"), "D:data/a.otp");
  FNClass fn;
  fn.Merge("", "/x/", "n", ".e");
  EXPECT_EQ(fn.path, "/x/n.e");
  EXPECT_EQ(fn.name, "");  // the stored parts stay
}

// The extension is accepted with or without its dot, and an empty one still leaves the dot:
// "/data/a.". The change is made in the CString itself, which has to grow when needed:
// "longerext1" is seven characters longer than "txt".
TEST(PathTextTest, ChangeNameAndExtension) {
  struct Case {
    const char* path;
    const char* extension;
    const char* out;
  };
  const Case cases[] = {
      {"/data/a.txt", "cs", "/data/a.cs"},
      {"/data/a.txt", "otp", "/data/a.otp"},
      {"/data/a.txt", "longerext1", "/data/a.longerext1"},
      {"/data/a.txt", ".csv", "/data/a.csv"},
      {"/data/a.txt", "", "/data/a."},
      {"/data/a", "otp", "/data/a.otp"},
      {"C:\\data\\a.txt", "otp", "C:/data/a.otp"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + c.extension);
    CString p(c.path);
    FNClass::ChangeExtInPath(p, c.extension);
    EXPECT_EQ(p, c.out);
  }
  CString p("/data/old.txt");
  // Only the title is exchanged; the folder and ".txt" are kept although the argument names
  // neither.
  FNClass::ChangeFileInPath(p, "new");
  EXPECT_EQ(p, "/data/new.txt");

  FNClass fn("/data/a.txt");
  fn.Split();
  fn.SetNameAndExt("readme");  // no ".": the extension stays
  EXPECT_EQ(fn.name, "readme");
  EXPECT_EQ(fn.extension, ".txt");
  // The last dot divides the text, so this call replaces both the name and the extension.
  fn.SetNameAndExt("b.tar.gz");
  EXPECT_EQ(fn.name, "b.tar");
  EXPECT_EQ(fn.extension, ".gz");
  // Given a path, GetNameAndExt answers for that path and not for the stored parts, which are
  // "b.tar" and ".gz" at this point.
  EXPECT_EQ(fn.GetNameAndExt("/x/y.z"), "y.z");
}

TEST_F(PathTest, ExistenceKindsAndAccess) {
  Write("file.txt", "x");
  fs::create_directory(Path("folder"));
  // The result is a kind and not a yes or no: 2 for a file, 1 for a folder, 0 for nothing. Code
  // that needs a file must compare with 2, since a folder also counts as true.
  EXPECT_EQ(FileExist(Path("file.txt").c_str()), 2);
  EXPECT_EQ(FileExist(Path("folder").c_str()), 1);
  EXPECT_EQ(FileExist(Path("missing").c_str()), 0);
  std::string backslashed = Path("folder");
  for (char& ch : backslashed)
    if (ch == '/') ch = '\\';
  EXPECT_EQ(FileExist(backslashed.c_str()), 1);

  FNClass fn(Path("file.txt").c_str());
  // The modes follow access(): 0 asks whether the file exists, 6 asks for reading (4) and writing
  // (2) together.
  EXPECT_TRUE(fn.Access(0));
  EXPECT_TRUE(fn.Access(6));
  FNClass missing(Path("missing").c_str());
  EXPECT_FALSE(missing.Access(0));
}

TEST_F(PathTest, TextFiles) {
  struct Case {
    std::string content;
    bool text;
  };
  // The long text has 61553 characters and the zero byte sits at index 30773, so a check of just
  // the first few thousand bytes would take lateZero for text.
  std::string longText(0x7830 * 2 + 17, 'a');
  std::string lateZero = longText;
  lateZero[0x7830 + 5] = '\0';
  // A zero byte makes a file binary unless a Ctrl-Z comes before it, and an empty file is text.
  // The lengths 3 and 11 are spelled out because a string made from the literal alone would end at
  // its first zero byte.
  const Case cases[] = {
      {"", true},
      {"plain text\r\n", true},
      {std::string("a\0b", 3), false},
      {longText, true},
      {lateZero, false},
      {std::string("text\x1A\0after", 11), true},  // Ctrl-Z ends the text
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(n);
    const std::string name = "t" + std::to_string(n++);
    Write(name, c.content);
    EXPECT_EQ(IsTextFile(Path(name).c_str()), c.text);
  }
  EXPECT_FALSE(IsTextFile(Path("missing").c_str()));
}

TEST_F(PathTest, CanCreateFile) {
  int kind = -1;
  CString error;
  EXPECT_TRUE(OvCanCreateFile(Path("new.otp").c_str(), &error, &kind));
  // The kind tells what stood at the path before the call, with the same values as FileExist. It
  // is also set when the answer is no, as for the folder below.
  EXPECT_EQ(kind, 0);
  EXPECT_FALSE(fs::exists(Path("new.otp")));  // nothing left behind

  Write("old.otp", "data");
  EXPECT_TRUE(OvCanCreateFile(Path("old.otp").c_str(), &error, &kind));
  EXPECT_EQ(kind, 2);
  EXPECT_EQ(Read("old.otp"), "data");

  fs::create_directory(Path("folder"));
  // A folder is refused without an error text, so the kind is the only hint at the reason. The
  // preset text shows that error is left as it was.
  error = "untouched";
  EXPECT_FALSE(OvCanCreateFile(Path("folder").c_str(), &error, &kind));
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(error, "untouched");

  EXPECT_FALSE(OvCanCreateFile(Path("no/such/dir/x").c_str(), &error, &kind));
  EXPECT_NE(error.Find("was not found"), -1);

  if (geteuid() != 0) {  // permissions do not bind the super-user
    fs::create_directory(Path("locked"));
    // Without the write right the folder can still be listed and entered, but takes no new
    // entries, which brings out the "denied" text.
    fs::permissions(Path("locked"), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(OvCanCreateFile(Path("locked/x").c_str(), &error, nullptr));
    EXPECT_NE(error.Find("denied"), -1);
    fs::permissions(Path("locked"), fs::perms::owner_all);
  }
}

TEST_F(PathTest, ComparePathsAndCanonicalForms) {
  Write("a.otp", "x");
  fs::create_directory(Path("sub"));
  fs::create_symlink(Path("a.otp"), Path("link.otp"));
  const std::string dotted = m_dir + "/sub/../a.otp";
  std::string backslashed = Path("a.otp");
  for (char& ch : backslashed)
    if (ch == '/') ch = '\\';

  // Paths are equal when they lead to the same file, however they are spelled. The file must
  // exist: a missing path is not even equal to itself, so a false result does not prove that two
  // texts differ.
  EXPECT_TRUE(OvComparePaths(Path("a.otp").c_str(), dotted.c_str()));
  EXPECT_TRUE(OvComparePaths(Path("a.otp").c_str(), backslashed.c_str()));
  EXPECT_TRUE(OvComparePaths(Path("a.otp").c_str(), Path("link.otp").c_str()));
  EXPECT_FALSE(OvComparePaths(Path("a.otp").c_str(), Path("sub").c_str()));
  EXPECT_FALSE(OvComparePaths(Path("missing").c_str(), Path("missing").c_str()));

  // The temporary directory may itself lie behind a symbolic link, so the expected text comes from
  // fs::canonical and is not put together from m_dir.
  const std::string canonical = fs::canonical(Path("a.otp")).string();
  EXPECT_EQ(OvGetCanonicalPath(dotted.c_str()), canonical);
  EXPECT_EQ(OvGetCanonicalPath(backslashed.c_str()), canonical);
  EXPECT_EQ(OvGetCanonicalPath(Path("link.otp").c_str()), canonical);
  EXPECT_EQ(OvGetCanonicalPath(Path("missing").c_str()), "");
  EXPECT_EQ(OvGetCanonicalPath(""), "");

  // The target is written in both outcomes: "stale" gives way to the resolved path, and that in
  // turn to an empty string when the path is no link. A caller cannot count on its old value after
  // a failure.
  CString target("stale");
  EXPECT_TRUE(OvResolveShortcut(Path("link.otp").c_str(), target));
  EXPECT_EQ(target, canonical);
  EXPECT_FALSE(OvResolveShortcut(Path("a.otp").c_str(), target));
  EXPECT_EQ(target, "");

  // The expected text drops "sub/.." by text alone and resolves no links, unlike the canonical
  // path above. A missing file gives an empty string here too.
  EXPECT_EQ(OvGetLongPathName(dotted.c_str()), fs::path(dotted).lexically_normal().string());
  EXPECT_EQ(OvGetLongPathName(Path("missing").c_str()), "");

  // A relative path becomes absolute.
  const fs::path old = fs::current_path();
  // The current folder belongs to the whole process, so it is set back before the directory is
  // removed and other tests run.
  fs::current_path(m_dir);
  EXPECT_EQ(OvGetCanonicalPath("a.otp"), canonical);
  fs::current_path(old);
}

TEST_F(PathTest, TempFileNames) {
  const CString plain = OvGetTempFileName(m_dir.c_str(), "project", nullptr);
  ASSERT_FALSE(plain.IsEmpty());
  EXPECT_EQ(OvGetDirectory(plain), m_dir);
  // Three characters of the prefix are used, "pro" from "project"; without a prefix the name
  // begins with "tmp".
  EXPECT_EQ(OvGetFileName(plain).Left(3), "pro");
  // The call creates the file as well as naming it. That reserves the name, so the second "clu"
  // request below has to come up with a different one.
  EXPECT_EQ(FileExist(plain), 2);

  const CString clu = OvGetTempFileName(m_dir.c_str(), nullptr, "clu");
  ASSERT_FALSE(clu.IsEmpty());
  EXPECT_EQ(OvGetFileName(clu).Left(3), "tmp");
  EXPECT_EQ(OvGetFileExtension(clu), "clu");
  EXPECT_EQ(FileExist(clu), 2);
  EXPECT_NE(OvGetTempFileName(m_dir.c_str(), "", "clu"), clu);

  // A folder that does not exist gives an empty name; the call does not turn to the temporary
  // folder in its place.
  const CString elsewhere = OvGetTempFileName(Path("missing").c_str(), "x", nullptr);
  EXPECT_EQ(elsewhere, "");
}

TEST_F(PathTest, TempFolderFollowsTmpdir) {
  const char* old = std::getenv("TMPDIR");
  // The text is copied because setenv may invalidate the pointer that getenv returned. After that,
  // old serves only to tell an unset variable from one that was set.
  const std::string saved = old ? old : "";
  setenv("TMPDIR", m_dir.c_str(), 1);
  EXPECT_EQ(OvGetTempFolder(), m_dir);
  // A null folder stands for the temporary folder, so the file lands in m_dir, where TearDown
  // removes it.
  const CString name = OvGetTempFileName(nullptr, nullptr, nullptr);
  EXPECT_EQ(OvGetDirectory(name), m_dir);
  // A TMPDIR that names no existing folder is passed over in favour of /tmp.
  setenv("TMPDIR", Path("missing").c_str(), 1);
  EXPECT_EQ(OvGetTempFolder(), "/tmp");
  if (old)
    setenv("TMPDIR", saved.c_str(), 1);
  else
    unsetenv("TMPDIR");
}

TEST_F(PathTest, CreateFolderMakesEveryLevel) {
  // None of the three levels exists yet, so a single call has to make "a", then "a/b", then
  // "a/b/c".
  EXPECT_TRUE(CreateFolder(Path("a/b/c").c_str()));
  EXPECT_TRUE(fs::is_directory(Path("a/b/c")));
  EXPECT_TRUE(CreateFolder(Path("a/b/c/").c_str()));  // already there, trailing separator
  // The part from m_dir keeps its slashes, so this path mixes both separators and also ends in
  // one.
  std::string backslashed = Path("x\\y\\");
  EXPECT_TRUE(CreateFolder(backslashed.c_str()));
  EXPECT_TRUE(fs::is_directory(Path("x/y")));
  EXPECT_TRUE(CreateFolder("/"));

  Write("file", "x");
  EXPECT_FALSE(CreateFolder(Path("file").c_str()));  // a file is not a folder
  EXPECT_FALSE(CreateFolder(Path("file/sub").c_str()));
  EXPECT_FALSE(CreateFolder(""));

  // Short and bare names are made in the current folder.
  const fs::path old = fs::current_path();
  fs::current_path(m_dir);
  EXPECT_TRUE(CreateFolder("ab"));
  EXPECT_TRUE(CreateFolder("longer_name"));
  fs::current_path(old);
  // The check uses absolute paths after the old current folder is back, which proves that the bare
  // names were made inside m_dir.
  EXPECT_TRUE(fs::is_directory(Path("ab")));
  EXPECT_TRUE(fs::is_directory(Path("longer_name")));
}

TEST_F(PathTest, RemoveDirectoryRemovesEverythingButFollowsNoLinks) {
  fs::create_directories(Path("tree/a/b"));
  Write("tree/a/b/f1", "1");
  Write("tree/f2", "2");
  fs::create_directory(Path("outside"));
  Write("outside/keep", "k");
  // The link sits in the tree but leads to a folder beside it. The link itself has to go, while
  // the file behind it must survive.
  fs::create_directory_symlink(Path("outside"), Path("tree/link"));
  EXPECT_TRUE(OvRemoveDirectory(Path("tree").c_str()));
  EXPECT_FALSE(fs::exists(Path("tree")));
  EXPECT_EQ(Read("outside/keep"), "k");

  EXPECT_FALSE(OvRemoveDirectory(Path("missing").c_str()));
  Write("file", "x");
  EXPECT_FALSE(OvRemoveDirectory(Path("file").c_str()));

  if (geteuid() != 0) {
    fs::create_directories(Path("stuck/inner"));
    Write("stuck/inner/f", "x");
    Write("stuck/g", "y");
    // Without the write right on "inner" its file cannot be unlinked, so "inner" and "stuck" must
    // stay as well. The result is false, yet "stuck/g" is gone: a failed removal can leave half a
    // tree.
    fs::permissions(Path("stuck/inner"), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(OvRemoveDirectory(Path("stuck").c_str()));
    EXPECT_FALSE(fs::exists(Path("stuck/g")));  // the rest goes on
    EXPECT_TRUE(fs::exists(Path("stuck/inner/f")));
    // TearDown can delete the file in "inner" only once its folder is writable again.
    fs::permissions(Path("stuck/inner"), fs::perms::owner_all);
  }
}

TEST_F(PathTest, CopyFile) {
  // The size is 98315 bytes, and i * 7 runs through all 256 byte values, zero included. A lost
  // last piece or a copy that treats the data as text would show in the comparison.
  std::string big(0x8000 * 3 + 11, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  Write("src", big);
  EXPECT_TRUE(OvCopyFile(Path("src").c_str(), Path("dst").c_str(), false));
  EXPECT_EQ(Read("dst"), big);

  Write("dst", "old");
  // The last argument decides about a target that exists: true refuses the copy and leaves the old
  // content, false overwrites it.
  EXPECT_FALSE(OvCopyFile(Path("src").c_str(), Path("dst").c_str(), true));
  EXPECT_EQ(Read("dst"), "old");
  EXPECT_TRUE(OvCopyFile(Path("src").c_str(), Path("dst").c_str(), false));
  EXPECT_EQ(Read("dst"), big);

  // The missing source must be noticed before the target is left behind as an empty file.
  EXPECT_FALSE(OvCopyFile(Path("missing").c_str(), Path("dst2").c_str(), false));
  EXPECT_FALSE(fs::exists(Path("dst2")));
  EXPECT_FALSE(OvCopyFile(Path("src").c_str(), Path("no/such/dst").c_str(), false));
}

// A file copied onto itself, under any spelling, is never truncated.
TEST_F(PathTest, CopyFileOntoItselfLeavesItAlone) {
  Write("self", "precious");
  fs::create_directory(Path("sub"));
  fs::create_symlink(Path("self"), Path("alias"));
  // A hard link is a second name with nothing to resolve, so even the canonical paths differ. Only
  // the identity of the file itself shows that source and target are the same.
  fs::create_hard_link(Path("self"), Path("hard"));
  std::string backslashed = Path("self");
  for (char& ch : backslashed)
    if (ch == '/') ch = '\\';
  const std::string spellings[] = {Path("self"), m_dir + "/sub/../self", backslashed,
                                   Path("alias"), Path("hard")};
  for (const auto& target : spellings) {
    SCOPED_TRACE(target);
    // Copying a file onto itself counts as done when overwriting is allowed. With true it fails
    // like a copy onto any other existing target, and in both cases the content stays.
    EXPECT_TRUE(OvCopyFile(Path("self").c_str(), target.c_str(), false));
    EXPECT_EQ(Read("self"), "precious");
    EXPECT_FALSE(OvCopyFile(Path("self").c_str(), target.c_str(), true));
    EXPECT_EQ(Read("self"), "precious");
  }
}

// Records what the user was told and answers questions with a fixed answer.
class AnsweringUserComm : public MuteUserComm {
public:
  explicit AnsweringUserComm(int answer) : m_answer(answer) {}
  int AskUserYesNo(const char* text, const char* caption, int) override {
    // Caption and text are joined as "caption: text", so one comparison covers both.
    questions.push_back(std::string(caption) + ": " + text);
    return m_answer;
  }
  void InformUser(const char* text, const char* caption, ULONG) override {
    messages.push_back(std::string(caption) + ": " + text);
  }
  std::vector<std::string> questions, messages;

private:
  int m_answer;
};

// Installs a UserComm and puts the previous one back at the end of the scope. Declare it after the
// object it installs: locals are destroyed in reverse order, so the installed pointer is withdrawn
// before its object goes.
class UserCommScope {
public:
  explicit UserCommScope(UserComm* comm) : m_previous(UserComm::SetUserComm(comm)) {}
  ~UserCommScope() { UserComm::SetUserComm(m_previous); }

private:
  UserComm* m_previous;
};

TEST_F(PathTest, ValidateFolderAsksAndCreates) {
  fs::create_directory(Path("exists"));
  Write("file", "x");
  {
    AnsweringUserComm comm(UserComm::AnswerYes);
    UserCommScope scope(&comm);
    EXPECT_TRUE(ValidateFolder(Path("exists").c_str(), nullptr));
    EXPECT_TRUE(comm.questions.empty());
    EXPECT_TRUE(comm.messages.empty());

    // A file in the way is reported by a message alone. That no question was asked shows below,
    // where the first question makes the count 1.
    EXPECT_FALSE(ValidateFolder(Path("file").c_str(), nullptr));
    ASSERT_EQ(comm.messages.size(), 1u);
    EXPECT_EQ(comm.messages[0], "Select Folder: A file with the same name as the specified folder "
                                "already exists.\n" + Path("file") +
                                    "\nPlease change the folder name to something else.");

    EXPECT_TRUE(ValidateFolder(Path("new/inner").c_str(), nullptr));
    ASSERT_EQ(comm.questions.size(), 1u);
    EXPECT_EQ(comm.questions[0], "Select Folder: The specified folder '" + Path("new/inner") +
                                     "' does not exist, do you want to create it?");
    EXPECT_TRUE(fs::is_directory(Path("new/inner")));

    comm.messages.clear();
    // The name begins with a blank after the last separator. It is refused even though this user
    // would answer yes to creating it.
    EXPECT_FALSE(ValidateFolder(Path(" padded").c_str(), nullptr));
    ASSERT_EQ(comm.messages.size(), 1u);
    EXPECT_EQ(comm.messages[0], "Select Folder: A folder name may not start or end with spaces, "
                                "please change the folder name.");
    EXPECT_FALSE(fs::exists(Path(" padded")));

    comm.messages.clear();
    // The user agrees, but "file" is no folder and nothing can be made below it. The failure is
    // reported under the caption "Create Folder", not "Select Folder".
    EXPECT_FALSE(ValidateFolder(Path("file/below").c_str(), nullptr));
    ASSERT_EQ(comm.messages.size(), 1u);
    EXPECT_EQ(comm.messages[0], "Create Folder: The folder could not be created.");
  }
  {
    AnsweringUserComm comm(UserComm::AnswerNo);
    UserCommScope scope(&comm);
    EXPECT_FALSE(ValidateFolder(Path("declined").c_str(), nullptr));
    EXPECT_FALSE(fs::exists(Path("declined")));
  }
}


// A browser that records what it was asked and answers as told.
struct RecordedFolderBrowser {
  // Browse is static so that its address is a plain function pointer, and what it records has to
  // be static too. The values outlive a test, which is why the fixture's SetUp clears them.
  static FolderBrowseRequest request;
  static int calls;
  static CString answer;  // empty: cancelled
  static bool Browse(const FolderBrowseRequest& asked, CString& chosen) {
    request = asked;
    ++calls;
    if (answer.IsEmpty()) return false;
    chosen = answer;
    return true;
  }
};
FolderBrowseRequest RecordedFolderBrowser::request;
int RecordedFolderBrowser::calls = 0;
CString RecordedFolderBrowser::answer;

class BrowseForFolderTest : public PathTest {
protected:
  void SetUp() override {
    PathTest::SetUp();
    RecordedFolderBrowser::request = FolderBrowseRequest();
    RecordedFolderBrowser::calls = 0;
    RecordedFolderBrowser::answer = "";
    SetFolderBrowser(&RecordedFolderBrowser::Browse);
  }
  void TearDown() override {
    // The browser setting is shared by the whole process, so it is cleared here and no later test
    // runs into the recorder.
    SetFolderBrowser(nullptr);
    PathTest::TearDown();
  }
};

// Where the browser starts: a valid path as it is (a trailing separator
// dropped), the fallback after a path that ValidateFolder refuses, nothing
// for an empty path; the title is the caller's or text 17078.
TEST_F(BrowseForFolderTest, StartFolderAndTitle) {
  fs::create_directory(Path("start"));
  fs::create_directory(Path("fallback"));
  Write("file", "x");
  struct Case {
    std::string path;
    std::string fallback;
    const char* title;
    std::string start;
    const char* shownTitle;
  };
  const Case cases[] = {
      {Path("start"), "", "", Path("start"), "Browse for a folder."},
      {Path("start") + "/", "", nullptr, Path("start"), "Browse for a folder."},
      {Path("start") + "\\", "", "Choose the plug-in folder", Path("start"), "Choose the plug-in folder"},
      {Path("file"), Path("fallback"), "", Path("fallback"), "Browse for a folder."},
      {Path("missing"), Path("fallback"), "", Path("fallback"), "Browse for a folder."},
      {"", Path("fallback"), "", "", "Browse for a folder."},
  };
  AnsweringUserComm comm(UserComm::AnswerNo);
  UserCommScope scope(&comm);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // The buffer works both ways: it brings in the start folder and receives the chosen one.
    char path[260];
    std::snprintf(path, sizeof path, "%s", c.path.c_str());
    // The answer is still empty from SetUp, so Browse records the request and then returns false.
    // Start folder and title can be checked this way without choosing anything.
    EXPECT_FALSE(BrowseForFolder(path, nullptr, c.fallback.c_str(), c.title)) << "the recorded browser was cancelled";
    // For "start/" the browser gets "start", while the caller's text still ends in its slash.
    EXPECT_EQ(std::string(path), c.path) << "a cancelled browse leaves the path";
    EXPECT_EQ(std::string(RecordedFolderBrowser::request.startFolder.GetString()), c.start);
    EXPECT_STREQ(RecordedFolderBrowser::request.title, c.shownTitle);
    EXPECT_TRUE(RecordedFolderBrowser::request.selectionChanged != nullptr);
  }
  EXPECT_FALSE(fs::exists(Path("missing"))) << "the user declined to create it";
  // One question in six rounds: "missing" could be created and is asked about, "file" is refused
  // without asking, and the remaining paths need no question.
  EXPECT_EQ(comm.questions.size(), 1u);
  char refused[260];
  std::snprintf(refused, sizeof refused, "%s", Path("file").c_str());
  EXPECT_FALSE(BrowseForFolder(refused, nullptr, nullptr, nullptr));
  EXPECT_EQ(std::string(RecordedFolderBrowser::request.startFolder.GetString()), "") << "no fallback: no start";
}

TEST_F(BrowseForFolderTest, ChosenFolderReplacesThePath) {
  fs::create_directory(Path("chosen"));
  RecordedFolderBrowser::answer = Path("chosen").c_str();
  char path[260] = "";
  EXPECT_TRUE(BrowseForFolder(path, nullptr, "", ""));
  EXPECT_EQ(std::string(path), Path("chosen"));

  // A folder that does not fit the caller's buffer is refused, not cut.
  RecordedFolderBrowser::answer = CString(("/" + std::string(300, 'd')).c_str());
  // The answer has 301 characters and the buffer 260, with the final zero to fit in as well. The
  // buffer has to come out with the folder it had before.
  std::snprintf(path, sizeof path, "%s", Path("chosen").c_str());
  EXPECT_FALSE(BrowseForFolder(path, nullptr, "", ""));
  EXPECT_EQ(std::string(path), Path("chosen"));

  // Without a browser (no window layer) nothing is browsed.
  SetFolderBrowser(nullptr);
  // The two calls above were counted, so the counter starts again at zero.
  RecordedFolderBrowser::calls = 0;
  EXPECT_FALSE(BrowseForFolder(path, nullptr, "", ""));
  EXPECT_EQ(RecordedFolderBrowser::calls, 0);
}

// The status line of a selection, and whether OK takes it.
TEST_F(PathTest, BrowsedFolderStatus) {
  fs::create_directory(Path("open"));
  Write("file", "x");
  CString status;
  // The flag starts as the opposite of the expected answer, which proves that the call sets it.
  bool ok = false;
  DescribeBrowsedFolder(Path("open").c_str(), status, ok);
  EXPECT_TRUE(ok);
  // The path follows five blanks. A path that is no folder is put in brackets with the reason
  // after it.
  EXPECT_EQ(std::string(status.GetString()), "     " + Path("open"));

  DescribeBrowsedFolder(Path("file").c_str(), status, ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(std::string(status.GetString()), "     [" + Path("file") + "]  (Not a valid folder)");
  DescribeBrowsedFolder("", status, ok);
  EXPECT_FALSE(ok);
}

TEST_F(PathTest, BrowsedReadOnlyFolderStatus) {
  fs::create_directory(Path("locked"));
  CString status;
  bool ok = true;
  fs::permissions(Path("locked"), fs::perms::owner_read | fs::perms::owner_exec);
  // Asking access() covers every way of having the right to write, not just the super-user. The
  // folder may stay locked: it is empty, so the rights on m_dir are enough to remove it.
  if (::access(Path("locked").c_str(), W_OK) == 0) GTEST_SKIP() << "this user writes read-only folders";
  DescribeBrowsedFolder(Path("locked").c_str(), status, ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(std::string(status.GetString()), "     " + Path("locked") + "  (Read-only folder)");
}


// The shell's item list of a path: its absolute form, null for nothing.
TEST_F(PathTest, ItemListOfAPath) {
  Write("file", "x");
  ITEMIDLIST* item = OvGetIDListFromPath((m_dir + "/./file").c_str());
  ASSERT_NE(item, nullptr);
  // The "." step is gone from the path of the item. The list belongs to the caller, who frees it
  // with ILFree.
  EXPECT_EQ(OvItemPath(item), Path("file"));
  ILFree(item);
  EXPECT_EQ(OvGetIDListFromPath(Path("missing").c_str()), nullptr);
  EXPECT_EQ(OvGetIDListFromPath(""), nullptr);
}

}  // namespace
