/*
 * Checks shell calls in the Win32 style against a desktop that follows the XDG conventions:
 * opening addresses and folders, finding special folders, item lists, shortcuts kept as desktop
 * entries, and the list of font families. The fixture replaces the launcher of default
 * applications with one that records each address, so no application is started and a test can
 * compare exactly what would have been passed on. It also gives each test its own folder and
 * restores the environment variables that decide where folders are.
 */
#include "platform/win/Shell.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/testing/OwnFontConfig.h"
#include "platform/testing/ToolOutput.h"
#include "platform/win/DefaultApplication.h"
#include "platform/win/ShellLink.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// A folder of the test's own, and the desktop's default application in
// place: it writes down each address it is given, one a line, or, where the
// desktop has none, answers so. The folders' variables a test points into
// its folder are put back afterwards, so that the tests after it in the
// same process do not look into a folder that is gone.
class ShellTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Only variables that are set get saved. TearDown therefore unsets the whole list first and
    // then sets the saved ones, so that one that was absent before is absent again.
    for (const char* name : kFolderVariables)
      if (const char* value = getenv(name)) m_savedVariables.emplace_back(name, value);
    char pattern[] = "/tmp/ozshellXXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    m_folder = pattern;
    // The function holds a pointer to this fixture, so TearDown has to put the previous launcher
    // back before the fixture is destroyed.
    m_previousLauncher = OvSetDefaultApplicationLauncher([this](const std::string& uri, std::string& error) {
      if (!m_desktopAnswers) {
        error = "No application is registered as handling this file";
        return false;
      }
      m_calls += uri + "\n";
      return true;
    });
  }
  void TearDown() override {
    OvSetDefaultApplicationLauncher(m_previousLauncher);
    for (const char* name : kFolderVariables) unsetenv(name);
    for (const auto& [name, value] : m_savedVariables) setenv(name.c_str(), value.c_str(), 1);
    std::error_code ignored;
    fs::remove_all(m_folder, ignored);
  }
  static constexpr const char* kFolderVariables[] = {"HOME", "XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME",
                                                     "TMPDIR"};
  std::vector<std::pair<std::string, std::string>> m_savedVariables;
  fs::path m_folder;
  std::string m_calls;
  // Set to false by a test to play a desktop without a matching application; the launcher then
  // records nothing and returns a fixed reason.
  bool m_desktopAnswers = true;
  OvDefaultApplicationLauncher m_previousLauncher;
};

TEST_F(ShellTest, AnAddressGoesToTheDesktopAsItIs) {
  // As with ShellExecute on Windows, a result above 32 means success and smaller ones are error
  // codes.
  const int r = OvShellExecuteResult(ShellExecute(nullptr, "open", "http://example.org/a b", nullptr, nullptr, 1));
  EXPECT_GT(r, 32);
  EXPECT_EQ(OvShellExecuteError(), "");
  EXPECT_EQ(m_calls, "http://example.org/a b\n");
}

TEST_F(ShellTest, RefusedTargetsStartNothingAndSayWhy) {
  struct Case {
    const char* verb;
    const char* file;
    const char* parameters;
    int expected;
  };
  // Schemes are refused whatever their case. A line break anywhere in the target, or parameters
  // beside an address, is denied even where the address alone would pass. The verb counts too:
  // "runas" is refused for an address that "open" accepts.
  const Case cases[] = {
      {"open", "javascript:x", nullptr, SE_ERR_NOASSOC},
      {"open", "JavaScript:alert(1)", nullptr, SE_ERR_NOASSOC},
      {nullptr, "ftp://example.org/", nullptr, SE_ERR_NOASSOC},
      {"open", "http://example.org/\nsecond", nullptr, SE_ERR_ACCESSDENIED},
      {"open", "/tmp/a\rb", nullptr, SE_ERR_ACCESSDENIED},
      {"open", "http://example.org/", "--version", SE_ERR_ACCESSDENIED},
      {"runas", "http://example.org/", nullptr, SE_ERR_NOASSOC},
      {"open", "", nullptr, SE_ERR_FNF},
      {"open", "/no/such/file/anywhere", nullptr, SE_ERR_FNF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(OvShellExecuteResult(ShellExecute(nullptr, c.verb, c.file, c.parameters, nullptr, 1)), c.expected);
    EXPECT_FALSE(OvShellExecuteError().empty());
  }
  // Checked once after the loop, so it covers each row: not one refused target reached the
  // launcher.
  EXPECT_EQ(m_calls, "");
}

TEST_F(ShellTest, LocalFoldersGoAsAbsoluteFileAddressesWithoutQuotesOrBackslashes) {
  // A folder whose name starts with a dash could be taken for an option by a program that received
  // it bare.
  fs::create_directories(m_folder / "templates" / "-x");
  const std::string quoted = "\"" + (m_folder / "templates").string() + "\"";
  EXPECT_GT(OvShellExecuteResult(ShellExecute(nullptr, "explore", quoted.c_str(), nullptr, nullptr, 1)), 32);
  // A relative name that looks like an option reaches the desktop as a path.
  EXPECT_GT(OvShellExecuteResult(ShellExecute(nullptr, nullptr, "templates\\-x", nullptr, m_folder.c_str(), 1)), 32);
  EXPECT_GT(OvShellExecuteResult(ShellExecute(nullptr, "open", "mailto:a@example.org", nullptr, nullptr, 1)), 32);
  // The quotes are gone, the backslash has become a slash, and the relative name is joined to the
  // directory passed with the call. The mail address stays as it was, without a file prefix.
  EXPECT_EQ(m_calls, "file://" + (m_folder / "templates").string() + "\nfile://" +
                         (m_folder / "templates" / "-x").string() + "\nmailto:a@example.org\n");
}

TEST_F(ShellTest, WhereNoApplicationAnswersTheCallFailsWithTheDesktopsReason) {
  m_desktopAnswers = false;
  fs::create_directories(m_folder / "templates");
  // A web address and a local folder take different ways through the call, and both must pass on
  // the launcher's reason.
  for (const std::string& target : {std::string("https://example.org/"), (m_folder / "templates").string()}) {
    SCOPED_TRACE(target);
    EXPECT_EQ(OvShellExecuteResult(ShellExecute(nullptr, "open", target.c_str(), nullptr, nullptr, 1)), SE_ERR_NOASSOC);
    EXPECT_EQ(OvShellExecuteError(), "No application is registered as handling this file");
  }
  // A later success leaves no reason behind.
  m_desktopAnswers = true;
  EXPECT_GT(OvShellExecuteResult(ShellExecute(nullptr, "open", "https://example.org/", nullptr, nullptr, 1)), 32);
  EXPECT_EQ(OvShellExecuteError(), "");
}

TEST_F(ShellTest, FoldersComeFromTheXdgLocations) {
  // All five variables are set, so the results do not depend on the account that runs the test.
  setenv("HOME", m_folder.c_str(), 1);
  setenv("XDG_DATA_HOME", (m_folder / "data").c_str(), 1);
  setenv("XDG_DATA_DIRS", "/usr/share/ozcommon:/usr/share", 1);
  setenv("XDG_CONFIG_HOME", (m_folder / "config").c_str(), 1);
  setenv("TMPDIR", (m_folder / "tmp").c_str(), 1);
  char path[MAX_PATH];
  // No user-dirs.dirs: the documents are the home folder.
  ASSERT_EQ(SHGetFolderPath(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path), 0);
  EXPECT_EQ(std::string(path), m_folder.string());
  fs::create_directories(m_folder / "config");
  // The unnamed stream is closed at the end of the statement, so the text is in the file before
  // the next call reads it.
  std::ofstream(m_folder / "config" / "user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                        << "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n";
  // The folder "Docs" does not exist yet; the flag added to the folder's number asks for it to be
  // made. $HOME in the file stands for the variable set above.
  ASSERT_EQ(SHGetFolderPath(nullptr, CSIDL_PERSONAL | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, path), 0);
  EXPECT_EQ(std::string(path), (m_folder / "Docs").string());
  EXPECT_TRUE(fs::is_directory(m_folder / "Docs"));

  ASSERT_TRUE(SHGetSpecialFolderPath(nullptr, path, CSIDL_APPDATA, TRUE));
  EXPECT_EQ(std::string(path), (m_folder / "data").string());
  EXPECT_TRUE(fs::is_directory(m_folder / "data"));
  // The first entry of XDG_DATA_DIRS is taken, and with FALSE nothing is created.
  ASSERT_TRUE(SHGetSpecialFolderPath(nullptr, path, CSIDL_COMMON_APPDATA, FALSE));
  EXPECT_EQ(std::string(path), "/usr/share/ozcommon");
  ASSERT_TRUE(SHGetSpecialFolderPath(nullptr, path, CSIDL_PROGRAM_FILES, FALSE));
  EXPECT_TRUE(fs::is_directory(path));

  const std::vector<std::string> fonts = OvFontFolders();
  ASSERT_FALSE(fonts.empty());
  ASSERT_TRUE(SHGetSpecialFolderPath(nullptr, path, CSIDL_FONTS, FALSE));
  EXPECT_EQ(std::string(path), fonts.front());

  // Folders with no counterpart here must fail and also clear the output, so a caller that ignores
  // the result does not go on with the path from an earlier call.
  for (int virtualFolder : {CSIDL_WINDOWS, CSIDL_NETWORK, CSIDL_PRINTERS}) {
    EXPECT_TRUE(FAILED(SHGetFolderPath(nullptr, virtualFolder, nullptr, SHGFP_TYPE_CURRENT, path)));
    EXPECT_STREQ(path, "");
    // Starts as something other than null, so that the check below shows the call really cleared
    // it.
    LPITEMIDLIST item = reinterpret_cast<LPITEMIDLIST>(1);
    EXPECT_TRUE(FAILED(SHGetSpecialFolderLocation(nullptr, virtualFolder, &item)));
    EXPECT_EQ(item, nullptr);
  }

  char temp[MAX_PATH];
  // The length counts the slash added at the end but not the terminating zero.
  EXPECT_EQ(GetTempPath(MAX_PATH, temp), (m_folder / "tmp").string().size() + 1);
  EXPECT_EQ(std::string(temp), (m_folder / "tmp").string() + "/");
  // A buffer of three is too small; the call then returns the size needed, which is larger than
  // the size given.
  EXPECT_GT(GetTempPath(3, temp), 3u);
}

TEST_F(ShellTest, ItemListsCarryPathsWithinTheLimit) {
  LPITEMIDLIST item = OvItemFromPath("C:\\data\\x");
  char path[MAX_PATH];
  ASSERT_TRUE(SHGetPathFromIDList(item, path));
  EXPECT_STREQ(path, "C:/data/x");
  ILFree(item);
  // MAX_PATH characters leave no room for the terminating zero in a buffer of MAX_PATH. The item
  // still holds the whole path; only copying it out is refused.
  item = OvItemFromPath(std::string(MAX_PATH, 'a').c_str());
  EXPECT_FALSE(SHGetPathFromIDList(item, path));
  EXPECT_STREQ(path, "");
  EXPECT_EQ(OvItemPath(item).size(), std::size_t(MAX_PATH));
  CoTaskMemFree(item);
  EXPECT_FALSE(SHGetPathFromIDList(nullptr, path));
}

TEST_F(ShellTest, LinksRoundTripAsDesktopEntries) {
  // The blank in the name has to appear as %20 in the stored address and as a blank again after
  // loading.
  const fs::path target = m_folder / "my data.txt";
  std::ofstream(target) << "x";
  IShellLink* link = nullptr;
  ASSERT_EQ(OvCreateShellLink(&link), 0);
  ASSERT_EQ(link->SetPath(target.c_str()), 0);
  ASSERT_EQ(link->SetWorkingDirectory(m_folder.c_str()), 0);
  // A leading blank, a line break and a backslash each need an escape in a desktop entry: \s, \n
  // and a doubled backslash.
  ASSERT_EQ(link->SetDescription(" two\nlines \\ here"), 0);
  ASSERT_EQ(link->SetArguments("--open \"x y\""), 0);
  IPersistFile* file = nullptr;
  ASSERT_EQ(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)), 0);
  const std::string lnk = (m_folder / "Shortcut.lnk").string();
  ASSERT_EQ(file->Save(lnk.c_str(), TRUE), 0);
  // QueryInterface added a reference of its own, so both pointers have to be released before the
  // object goes.
  file->Release();
  link->Release();

  // The caller asks for a name ending in .lnk and the file is stored with .desktop in its place.
  // Load below is given the .lnk name and must find the same file.
  const fs::path stored = m_folder / "Shortcut.desktop";
  ASSERT_TRUE(fs::exists(stored));
  const std::string text = ReadFile(stored);
  EXPECT_NE(text.find("Type=Link\n"), std::string::npos);
  EXPECT_NE(text.find("URL=file://" + m_folder.string() + "/my%20data.txt\n"), std::string::npos);
  EXPECT_NE(text.find("Comment=\\stwo\\nlines \\\\ here\n"), std::string::npos);

  // A new object, so everything read from it below comes from the file and not from what was set
  // before.
  ASSERT_EQ(OvCreateShellLink(&link), 0);
  ASSERT_EQ(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)), 0);
  ASSERT_EQ(file->Load(lnk.c_str(), STGM_READ), 0);
  EXPECT_EQ(link->Resolve(nullptr, 0), 0);
  char buffer[MAX_PATH];
  ASSERT_EQ(link->GetPath(buffer, MAX_PATH, nullptr, SLGP_UNCPRIORITY), 0);
  EXPECT_EQ(std::string(buffer), target.string());
  ASSERT_EQ(link->GetDescription(buffer, MAX_PATH), 0);
  EXPECT_STREQ(buffer, " two\nlines \\ here");
  ASSERT_EQ(link->GetWorkingDirectory(buffer, MAX_PATH), 0);
  EXPECT_EQ(std::string(buffer), m_folder.string());
  ASSERT_EQ(link->GetArguments(buffer, MAX_PATH), 0);
  EXPECT_STREQ(buffer, "--open \"x y\"");
  // Too small a buffer gets nothing rather than a cut path.
  EXPECT_TRUE(FAILED(link->GetPath(buffer, 4, nullptr, 0)));
  EXPECT_STREQ(buffer, "");

  fs::remove(target);
  // Resolve looks for the target itself, so it succeeds before the removal and fails after it,
  // with the link unchanged.
  EXPECT_TRUE(FAILED(link->Resolve(nullptr, 0)));
  // A file that is no link leaves the object as it was.
  std::ofstream(m_folder / "other.desktop") << "[Desktop Entry]\nType=Application\nExec=rm -rf /\n";
  EXPECT_TRUE(FAILED(file->Load((m_folder / "other.desktop").c_str(), STGM_READ)));
  EXPECT_TRUE(FAILED(file->Load((m_folder / "missing.lnk").c_str(), STGM_READ)));
  // The old path is still there after two failed loads, so Load replaces the contents only once it
  // has succeeded.
  ASSERT_EQ(link->GetPath(buffer, MAX_PATH, nullptr, 0), 0);
  EXPECT_EQ(std::string(buffer), target.string());
  file->Release();
  link->Release();
}

// The machine's families and one whose name holds a '-', listed as
// fontconfig names them (no escapes).
TEST(FontFamiliesTest, EachInstalledFamilyOnceUnderItsFirstName) {
  if (!OzHaveTool("fc-list")) GTEST_SKIP() << "fc-list is not installed";
  // Has to live until the end of the test, since both listings below must see the family it adds.
  const OzOwnFontConfig fonts;
  if (!fonts.Active()) GTEST_SKIP() << "no font file to list under a family of the test's own";
  std::set<std::string> expected;
  std::istringstream lines(OzToolOutput(OzFontFamiliesCommand()));
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) expected.insert(line);
  // Makes sure the tool's own list holds the family with the dash; without it the comparison would
  // not test that case.
  EXPECT_EQ(1u, expected.count(OzOwnFontConfig::kDashedFamily));
  const std::vector<std::string> families = OvFontFamilies();
  const std::set<std::string> listed(families.begin(), families.end());
  // The set drops duplicates, so a smaller set means that some family came twice.
  EXPECT_EQ(listed.size(), families.size()) << "a family listed twice";
  EXPECT_EQ(listed, expected);
}

}  // namespace
