// Settings kept in INI files, and the private-profile reader and writer
// beneath them.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <sys/stat.h>

#include "platform/win/PrivateProfile.h"
#include "utilities/config/IniFileSection.h"
#include "utilities/tests/ConfigTestSupport.h"

using configtest::ReadAll;
using configtest::TempDir;
using configtest::WriteAll;

TEST(IniSection, WriteThenReadKeys) {
  TempDir dir;
  const std::string path = dir.File("SysLog.ini");
  IniFileSection s(path.c_str(), "SysLogSettings");
  EXPECT_TRUE(s.WriteKey("Address", "10.0.0.1"));
  CString value("unchanged");
  ASSERT_TRUE(s.ReadKey("Address", value));
  EXPECT_EQ(value, "10.0.0.1");
  EXPECT_FALSE(s.ReadKey("Port", value));
  EXPECT_EQ(value, "10.0.0.1");
  EXPECT_EQ(ReadAll(path), "[SysLogSettings]\nAddress=10.0.0.1\n");

  // Typed keys are the base helpers' text forms.
  EXPECT_TRUE(s.WriteInt("Port", 514));
  int port = 0;
  EXPECT_TRUE(s.ReadInt("Port", port));
  EXPECT_EQ(port, 514);
  s.WriteKey("Bad", "12abc");
  EXPECT_FALSE(s.ReadInt("Bad", port));
  EXPECT_EQ(port, 514);
  double d = 0;
  EXPECT_FALSE(s.ReadDouble("Bad", d));
  EXPECT_EQ(d, 12);

  // Names compare without regard to case; an existing key keeps its place.
  IniFileSection other(path.c_str(), "syslogsettings");
  EXPECT_TRUE(other.ReadKey("ADDRESS", value));
  EXPECT_TRUE(other.WriteKey("address", "10.0.0.2"));
  EXPECT_EQ(ReadAll(path), "[SysLogSettings]\naddress=10.0.0.2\nPort=514\nBad=12abc\n");
}

TEST(IniSection, LongValuesAreReadWhole) {
  TempDir dir;
  const std::string path = dir.File("long.ini");
  IniFileSection s(path.c_str(), "S");
  for (size_t length : {1022u, 1023u, 1024u, 3000u}) {
    const std::string text(length, 'v');
    ASSERT_TRUE(s.WriteKey("k", text.c_str()));
    CString value;
    ASSERT_TRUE(s.ReadKey("k", value));
    EXPECT_EQ(value.GetLength(), static_cast<int>(length));
  }
}

TEST(IniSection, MarkerValueCountsAsMissing) {
  TempDir dir;
  const std::string path = dir.File("m.ini");
  IniFileSection s(path.c_str(), "S");
  s.WriteKey("m", "!42!");
  s.WriteKey("n", "!42!x");
  CString value("kept");
  EXPECT_FALSE(s.ReadKey("m", value));
  EXPECT_EQ(value, "kept");
  EXPECT_FALSE(s.HasKey("m"));
  EXPECT_TRUE(s.HasKey("n"));
  EXPECT_FALSE(s.HasKey("absent"));
}

TEST(IniSection, SectionsAndKeyNames) {
  TempDir dir;
  const std::string path = dir.File("n.ini");
  IniFileSection s(path.c_str(), "First");
  EXPECT_TRUE(s.GetSectionNames().empty());
  EXPECT_TRUE(s.IsEmpty());
  s.WriteKey("b", "1");
  s.WriteKey("a", "2");
  EXPECT_FALSE(s.IsEmpty());
  std::vector<CString> keys = s.GetKeyNames();
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0], "b");
  EXPECT_EQ(keys[1], "a");

  s.ChangeSection("Second");
  EXPECT_EQ(s.CurrentSection(), "Second");
  EXPECT_FALSE(s.HasSection(nullptr, 1));
  s.WriteKey("c", "3");
  EXPECT_TRUE(s.HasSection(nullptr, 1));
  EXPECT_TRUE(s.HasSection("First", 7));

  // A section without keys is not reported.
  WriteAll(dir.File("bare.ini"), "[Bare]\n; comment\n[Full]\nk=v\n");
  IniFileSection bare(dir.File("bare.ini").c_str(), "Bare");
  EXPECT_FALSE(bare.HasSection("Bare", 1));
  EXPECT_TRUE(bare.HasSection("Full", 1));
  EXPECT_TRUE(bare.IsEmpty());

  // Many sections: the list grows past its first buffer.
  for (int i = 0; i < 60; ++i) {
    IniFileSection many(path.c_str(), ("Section" + std::to_string(i)).c_str());
    many.WriteKey("k", "v");
  }
  std::vector<CString> names = s.GetSectionNames();
  ASSERT_EQ(names.size(), 62u);
  EXPECT_EQ(names[0], "First");
  EXPECT_EQ(names[61], "Section59");

  EXPECT_TRUE(s.DeleteSection());
  EXPECT_FALSE(s.HasSection("Second", 1));
  EXPECT_TRUE(s.DeleteKey("absent"));
  s.ChangeSection("First");
  EXPECT_TRUE(s.DeleteKey("b"));
  keys = s.GetKeyNames();
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0], "a");
}

TEST(IniSection, NoSubSections) {
  TempDir dir;
  IniFileSection s(dir.File("x.ini").c_str(), "S");
  EXPECT_FALSE(s.SupportsSubSections());
  EXPECT_EQ(s.CopyAndChangeSubSection("A"), nullptr);
  EXPECT_EQ(s.CopyAndChangeSubSection("A", 1), nullptr);
  EXPECT_EQ(s.CreateSubSection("A"), nullptr);
  EXPECT_EQ(ConfigurationSectionUtilities::CreateSubSection(&s, "A/B"), nullptr);
  EXPECT_EQ(s.GetAllSubSections("A"), nullptr);
  EXPECT_EQ(s.NumSubSections("A"), -1);
  configtest::MapSection target;
  EXPECT_FALSE(s.WriteToSection(&target));
  EXPECT_TRUE(s.Flush());

  std::unique_ptr<ConfigurationSection> copy(s.CopyAndChangeSection("T"));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(static_cast<IniFileSection&>(*copy).CurrentSection(), "T");
  EXPECT_EQ(s.CurrentSection(), "S");
  s.ChangeIniFile(dir.File("y.ini").c_str());
  EXPECT_EQ(s.GetIniFile(), CString(dir.File("y.ini")));
}

TEST(IniSection, ExistingFilesKeepTheirLayout) {
  TempDir dir;
  const std::string path = dir.File("w.ini");
  WriteAll(path, "; settings\r\n[A]\r\n  x = 1 \r\nq=\"quoted\"\r\n\r\n[B]\r\ny=2\r\n");
  ::chmod(path.c_str(), 0640);
  IniFileSection a(path.c_str(), "A");
  CString value;
  ASSERT_TRUE(a.ReadKey("x", value));
  EXPECT_EQ(value, "1");
  ASSERT_TRUE(a.ReadKey("q", value));
  EXPECT_EQ(value, "quoted");
  EXPECT_TRUE(a.WriteKey("z", "3"));
  EXPECT_EQ(ReadAll(path), "; settings\r\n[A]\r\n  x = 1 \r\nq=\"quoted\"\r\nz=3\r\n\r\n[B]\r\ny=2\r\n");
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(IniSection, TextsAFileLineCannotHoldAreRefused) {
  TempDir dir;
  const std::string path = dir.File("r.ini");
  IniFileSection s(path.c_str(), "S");
  EXPECT_TRUE(s.WriteKey("ok", "v"));
  const std::string before = ReadAll(path);
  EXPECT_FALSE(s.WriteKey("a=b", "v"));
  EXPECT_FALSE(s.WriteKey("k", "line\nbreak"));
  EXPECT_FALSE(s.WriteKey("[k", "v"));
  IniFileSection badSection(path.c_str(), "S]x");
  EXPECT_FALSE(badSection.WriteKey("k", "v"));
  EXPECT_EQ(ReadAll(path), before);
  // A folder that does not exist cannot take the file.
  IniFileSection nowhere(dir.File("missing/x.ini").c_str(), "S");
  EXPECT_FALSE(nowhere.WriteKey("k", "v"));
}

TEST(IniSection, PrivateProfileBufferRules) {
  TempDir dir;
  const std::string path = dir.File("p.ini");
  ASSERT_TRUE(WritePrivateProfileString("Alpha", "key", "abcdef", path.c_str()));
  ASSERT_TRUE(WritePrivateProfileString("Beta", "k", "v", path.c_str()));
  char buffer[16];
  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_EQ(GetPrivateProfileString("Alpha", "key", "", buffer, 4, path.c_str()), 3u);
  EXPECT_STREQ(buffer, "abc");
  EXPECT_EQ(buffer[4], 'x');
  EXPECT_EQ(GetPrivateProfileString("Alpha", "none", "def ", buffer, 16, path.c_str()), 3u);
  EXPECT_STREQ(buffer, "def");

  // Lists: names with zeros and a final zero; cut lists give size - 2.
  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_EQ(GetPrivateProfileSectionNames(buffer, 16, path.c_str()), 11u);
  EXPECT_EQ(std::string(buffer, 12), std::string("Alpha\0Beta\0\0", 12));
  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_EQ(GetPrivateProfileSectionNames(buffer, 8, path.c_str()), 6u);
  EXPECT_EQ(buffer[6], '\0');
  EXPECT_EQ(buffer[7], '\0');
  EXPECT_EQ(buffer[8], 'x');
  EXPECT_EQ(GetPrivateProfileSectionNames(buffer, 7, path.c_str()), 5u);
  EXPECT_EQ(GetPrivateProfileString(nullptr, nullptr, "", buffer, 0, path.c_str()), 0u);
  EXPECT_EQ(GetPrivateProfileString("Missing", nullptr, "", buffer, 16, path.c_str()), 0u);
  EXPECT_EQ(GetPrivateProfileString("Alpha", "key", "", buffer, 16, dir.File("none.ini").c_str()), 0u);

  EXPECT_FALSE(WritePrivateProfileString(nullptr, "k", "v", path.c_str()));
  EXPECT_TRUE(WritePrivateProfileString(nullptr, nullptr, nullptr, path.c_str()));
}
