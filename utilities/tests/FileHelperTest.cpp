#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "utilities/files/OvFile.h"
#include "utilities/files/OvPath.h"

namespace {

namespace fs = std::filesystem;
using namespace OvFile;

class FileHelperTest : public ::testing::Test {
protected:
  void SetUp() override {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/ovfile-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_dir = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(m_dir, ec);
  }
  std::string Path(const std::string& name) const { return m_dir + "/" + name; }
  void Write(const std::string& name, const std::string& content) const {
    std::ofstream(Path(name), std::ios::binary) << content;
  }

  std::string m_dir;
};

TEST_F(FileHelperTest, ExistsRemoveAndRename) {
  Write("a", "x");
  EXPECT_TRUE(FileExists(Path("a").c_str()));
  EXPECT_FALSE(FileExists(Path("b").c_str()));

  CString error("untouched");
  EXPECT_TRUE(Remove(Path("missing").c_str(), &error));
  EXPECT_EQ(error, "untouched");

  EXPECT_TRUE(Rename(Path("a").c_str(), Path("b").c_str(), &error));
  EXPECT_TRUE(FileExists(Path("b").c_str()));
  EXPECT_FALSE(FileExists(Path("a").c_str()));

  // Renaming never replaces a file that is there.
  Write("c", "keep");
  EXPECT_FALSE(Rename(Path("b").c_str(), Path("c").c_str(), &error));
  EXPECT_NE(error.Find("already exists"), -1);
  std::ifstream in(Path("c"));
  std::string content;
  in >> content;
  EXPECT_EQ(content, "keep");

  EXPECT_FALSE(Rename(Path("missing").c_str(), Path("d").c_str(), &error));
  EXPECT_NE(error.Find("was not found"), -1);

  EXPECT_TRUE(Remove(Path("b").c_str(), &error));
  EXPECT_FALSE(FileExists(Path("b").c_str()));

  fs::create_directory(Path("folder"));
  EXPECT_FALSE(Remove(Path("folder").c_str(), &error));  // folders are not files
  EXPECT_FALSE(error.IsEmpty());
  EXPECT_TRUE(FileExists(Path("folder").c_str()));
}

TEST(FileHelperNameTest, ValidNamesAndExtensions) {
  const std::pair<const char*, bool> names[] = {
      {"report.otp", true}, {"a:b", false},     {"a/b", false},   {"a\\b", false},
      {"a*", false},        {"a?", false},      {"<a>", false},   {"\"a\"", false},
      {"a|b", false},       {"", true},         {"con", true},    {"trailing. ", true},
  };
  for (const auto& [name, valid] : names) {
    SCOPED_TRACE(name);
    EXPECT_EQ(IsValidFileName(name), valid);
  }
  EXPECT_EQ(SetFileExtension("/data/a.txt", "otp"), "/data/a.otp");
  EXPECT_EQ(SetFileExtension("/data/a", "otp"), "/data/a.otp");
  EXPECT_EQ(SetFileExtension("/data.d/a", "otp"), "/data.otp");  // the last "." anywhere
  EXPECT_EQ(SetFileExtension("a.b.c", "x"), "a.b.x");
}

TEST_F(FileHelperTest, FreeNamesForCopies) {
  EXPECT_EQ(GetTempFileNameA(Path("p.otp").c_str()), Path("p.otp"));
  Write("p.otp", "");
  EXPECT_EQ(GetTempFileNameA(Path("p.otp").c_str()), Path("p2.otp"));
  Write("p2.otp", "");
  Write("p3.otp", "");
  EXPECT_EQ(GetTempFileNameA(Path("p.otp").c_str()), Path("p4.otp"));
  Write("noext", "");
  EXPECT_EQ(GetTempFileNameA(Path("noext").c_str()), Path("noext2."));

  const char* old = std::getenv("TMPDIR");
  const std::string saved = old ? old : "";
  setenv("TMPDIR", m_dir.c_str(), 1);
  EXPECT_EQ(GetTempFileNameA("fresh.csv"), Path("fresh.csv"));
  EXPECT_EQ(GetTempFileNameA("p.otp"), Path("p4.otp"));
  if (old)
    setenv("TMPDIR", saved.c_str(), 1);
  else
    unsetenv("TMPDIR");
}

TEST_F(FileHelperTest, TextAndEncoding) {
  struct Case {
    std::string content;
    ETextFileEncoding withTest, withoutTest;
    bool firstBlockText, wholeText;
  };
  std::string lateZero(0x7830 + 10, 'a');
  lateZero[0x7830 + 3] = '\0';
  const Case cases[] = {
      {"", EncodingUnknown, EncodingUnknown, true, true},
      {"a", EncodingUnknown, EncodingUnknown, true, true},
      {"plain", EncodingAnsi, EncodingUnknown, true, true},
      {std::string("a\0b", 3), EncodingUnknown, EncodingUnknown, false, false},
      {lateZero, EncodingAnsi, EncodingUnknown, true, false},
      {"\xEF\xBB\xBFtext", EncodingUtf8, EncodingUtf8, true, true},
      {"\xFF\xFE", EncodingUtf16LE, EncodingUtf16LE, true, true},
      {std::string("\xFF\xFE" "a\0", 4), EncodingUtf16LE, EncodingUtf16LE, false, false},
      {std::string("\xFE\xFF\0a", 4), EncodingUtf16BE, EncodingUtf16BE, false, false},
      {std::string("\xFF\xFE\0\0", 4), EncodingUtf32LE, EncodingUtf32LE, false, false},
      {std::string("\0\0\xFE\xFF", 4), EncodingUtf32BE, EncodingUtf32BE, false, false},
      {std::string("\xFF\xFE\0", 3), EncodingUnknown, EncodingUnknown, false, false},
      {std::string("\xFF\xFE\0\0x", 5), EncodingUtf32LE, EncodingUtf32LE, false, false},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(n);
    const std::string name = "f" + std::to_string(n++);
    Write(name, c.content);
    EXPECT_EQ(GetEncoding(Path(name).c_str(), true), c.withTest);
    EXPECT_EQ(GetEncoding(Path(name).c_str(), false), c.withoutTest);
    EXPECT_EQ(IsTextFile(Path(name).c_str(), false), c.firstBlockText);
    EXPECT_EQ(IsTextFile(Path(name).c_str(), true), c.wholeText);
  }
  EXPECT_EQ(GetEncoding(Path("missing").c_str(), true), EncodingUnknown);
  EXPECT_FALSE(IsTextFile(Path("missing").c_str(), false));
}

std::string BufferText(const char* buffer, std::size_t length) { return std::string(buffer, length); }

TEST_F(FileHelperTest, MultipleFileBuffers) {
  for (const char* name : {"a.csv", "b.csv", "c.csv"}) Write(name, "");
  const std::vector<std::string> three = {Path("a.csv"), Path("b.csv"), Path("c.csv")};

  char* buffer = GetFileNames(three);
  const std::string expected = m_dir + std::string("\0a.csv\0b.csv\0c.csv\0\0", 20);
  EXPECT_EQ(BufferText(buffer, expected.size()), expected);
  std::vector<std::string> back = {"kept"};
  GetFileNames(buffer, back);
  delete[] buffer;
  std::vector<std::string> wanted = {"kept"};
  wanted.insert(wanted.end(), three.begin(), three.end());
  EXPECT_EQ(back, wanted);

  buffer = GetFileNames(three, ';');
  EXPECT_STREQ(buffer, (m_dir + ";a.csv;b.csv;c.csv").c_str());
  back.clear();
  GetFileNames(std::string(buffer), back, ';');
  delete[] buffer;
  EXPECT_EQ(back, three);

  buffer = GetFileNames(std::vector<std::string>{Path("a.csv")});
  EXPECT_STREQ(buffer, Path("a.csv").c_str());
  back.clear();
  GetFileNames(buffer, back);
  delete[] buffer;
  EXPECT_EQ(back, std::vector<std::string>{Path("a.csv")});

  buffer = GetFileNames(std::vector<std::string>{});
  EXPECT_EQ(buffer[0], '\0');
  back.clear();
  GetFileNames(buffer, back);
  delete[] buffer;
  EXPECT_TRUE(back.empty());

  back.clear();
  GetFileNames(std::string("no separator here"), back, ';');
  EXPECT_EQ(back, std::vector<std::string>{"no separator here"});

  // Long folders and names are never written past the buffer.
  const std::string longName(300, 'n');
  buffer = GetFileNames(std::vector<std::string>{m_dir + "/" + longName, m_dir + "/x"});
  EXPECT_EQ(std::string(buffer), m_dir);
  EXPECT_EQ(std::string(buffer + m_dir.size() + 1), longName);
  delete[] buffer;

  // Bare names lie in the current folder.
  buffer = GetFileNames(std::vector<std::string>{"a.csv", "b.csv"});
  EXPECT_EQ(BufferText(buffer, 14), std::string(".\0a.csv\0b.csv\0", 14));
  delete[] buffer;
}

}  // namespace
