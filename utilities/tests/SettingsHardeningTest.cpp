// Settings files written on a full disk, and settings files made to hurt:
// nesting and entities that would cost the stack, the memory or the time,
// and INI values and section lists far longer than usual.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "utilities/Exception.h"
#include "utilities/config/IniFileSection.h"
#include "utilities/config/SafeXMLParser.h"
#include "utilities/config/XMLSection.h"
#include "utilities/tests/ConfigTestSupport.h"

using configtest::ReadAll;
using configtest::TempDir;
using configtest::WriteAll;

namespace {

// One level costs seven characters, "<a>" plus "</a>", so Nested(2) is "<a><a></a></a>" and 100000
// levels make 700000. The cast comes before the multiplication so that the size is computed in
// size_t and not in int.
std::string Nested(int depth) {
  std::string text;
  text.reserve(static_cast<std::size_t>(depth) * 7);
  for (int i = 0; i < depth; ++i) text += "<a>";
  for (int i = 0; i < depth; ++i) text += "</a>";
  return text;
}

// Parses text as a settings text; false when it is refused with the
// system's exception.
bool Parses(const std::string& text) {
  // Just the Exception family counts as a refusal. Any other exception leaves this function and
  // fails the calling test instead of passing as a refused text.
  try {
    std::istringstream in(text);
    XMLSection section(in, false);
    return true;
  } catch (const Exception&) {
    return false;
  }
}

// On Linux ru_maxrss is in kilobytes and is the highest resident size the process has reached so
// far. It never falls, so a caller compares two readings: memory that was taken and freed between
// them still shows if it raised the peak.
long PeakMegabytes() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

// Counts the direct entries of the folder, subfolders included, without descending into them.
int CountFiles(const std::string& folder) {
  int n = 0;
  for (const auto& item : std::filesystem::directory_iterator(folder)) {
    (void)item;
    ++n;
  }
  return n;
}

}  // namespace

TEST(SettingsHardening, XmlFlushOnAFullDiskKeepsTheOldFile) {
  TempDir dir;
  const std::string path = dir.File("settings.oxl");
  {
    // The block ends both section objects before the file is read as the reference and before the
    // fork.
    XMLSection settings(path.c_str(), false);
    std::unique_ptr<ConfigurationSection> root(settings.CreateSubSection("Settings"));
    root->WriteKey("Address", "old value");
    ASSERT_TRUE(settings.Flush());
  }
  const std::string before = ReadAll(path);

  // A child whose files may not grow beyond 4 KB stands for the full disk.
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    // The limit holds for the child process alone, so the parent can go on writing files. With
    // SIGXFSZ ignored, a write past 4096 bytes returns an error; otherwise the signal would end
    // the child before Flush could report anything.
    rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // Exit codes: 0 when Flush returned false, 1 when it claimed success, 2 for an exception, 3
    // when the Settings section was not found.
    int code = 3;
    try {
      XMLSection settings(path.c_str(), false);
      std::unique_ptr<ConfigurationSection> root(settings.CopyAndChangeSubSection("Settings"));
      if (root) {
        root->WriteKey("Address", "new value");
        // 100000 characters cannot fit under the 4096 byte limit, so this flush is bound to fail.
        root->WriteKey("Large", std::string(100000, 'x'));
        code = settings.Flush() ? 1 : 0;
      }
    } catch (...) {
      code = 2;
    }
    ::_exit(code);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the flush reports the failure";

  // The bytes must be identical, and the file must also still load with the old value.
  EXPECT_EQ(ReadAll(path), before);
  XMLSection again(path.c_str(), false);
  std::unique_ptr<ConfigurationSection> root(again.CopyAndChangeSubSection("Settings"));
  ASSERT_TRUE(root);
  CString value;
  EXPECT_TRUE(root->ReadKey("Address", value));
  EXPECT_STREQ(value.GetString(), "old value");
  EXPECT_EQ(CountFiles(dir.Path()), 1) << "no cut-off copy is left beside the file";
}

TEST(SettingsHardening, XmlFlushReplacesTheFileAndKeepsItsPermissions) {
  TempDir dir;
  const std::string path = dir.File("settings.oxl");
  WriteAll(path, "<?xml version=\"1.0\"?><Settings a=\"1\"/>");
  // 0640 differs from the 0644 that a new file gets under the common umask 022, so a replacement
  // that forgot the old mode would show.
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  XMLSection settings(path.c_str(), false);
  std::unique_ptr<ConfigurationSection> root(settings.CopyAndChangeSubSection("Settings"));
  ASSERT_TRUE(root);
  root->WriteKey("a", "2");
  ASSERT_TRUE(settings.Flush());
  EXPECT_NE(ReadAll(path).find("a=\"2\""), std::string::npos);
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // The mask drops the file type bits from st_mode and leaves the nine permission bits.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(CountFiles(dir.Path()), 1);
}

// Both sides of the boundary are tested: exactly MaxDepth levels pass, one more is refused. The
// string factory reports the same refusal by returning a null pointer, not by an exception.
TEST(SettingsHardening, NestingBeyondTheLimitIsRefusedWhileReading) {
  EXPECT_TRUE(Parses(Nested(static_cast<int>(SafeXMLParser::MaxDepth))));
  EXPECT_FALSE(Parses(Nested(static_cast<int>(SafeXMLParser::MaxDepth) + 1)));
  EXPECT_FALSE(Parses(Nested(100000)));
  EXPECT_EQ(XMLSection::CreateXMLSectionFromString(Nested(100000).c_str()), nullptr);
}

TEST(SettingsHardening, DeepTreesAreCopiedWithoutRecursionAndNotWrittenPastTheLimit) {
  // A tree built in memory is not limited by the reader; copying it must
  // not depend on the depth of the call stack.
  const int depth = 100000;
  XMLSection source;
  {
    std::unique_ptr<ConfigurationSection> at(source.CreateSubSection("a"));
    at->WriteKey("level", "0");
    for (int i = 1; i < depth; ++i) {
      // Names alternate by level: the root is "a", i = 1 creates "b", i = 2 creates "a". The walk
      // further down relies on this pattern.
      std::unique_ptr<ConfigurationSection> next(at->CreateSubSection(i % 2 ? "b" : "a", 2 - i % 2));
      // The move destroys the parent's section object, so the new section has to stay usable
      // without it. Just one such object is kept however deep the tree gets.
      at = std::move(next);
    }
    // Overwrites nothing but the deepest section's own key: the root keeps "0", the last level
    // gets 99999. Reading it back proves that the copy reached the end.
    at->WriteInt("level", depth - 1);
  }
  XMLSection target;
  std::unique_ptr<ConfigurationSection> root(source.CopyAndChangeSubSection("a"));
  std::unique_ptr<ConfigurationSection> targetRoot(target.CreateSubSection("a"));
  ASSERT_TRUE(root->WriteToSection(targetRoot.get()));

  std::unique_ptr<ConfigurationSection> walk(target.CopyAndChangeSubSection("a"));
  // The root counts as level 1, so an odd count asks for "b" and an even one for "a". The walk
  // stops at 100000, where the next "a" does not exist.
  int levels = 1;
  while (walk->ChangeSubSection(levels % 2 ? "b" : "a")) ++levels;
  EXPECT_EQ(levels, depth);
  int last = 0;
  EXPECT_TRUE(walk->ReadInt("level", last));
  EXPECT_EQ(last, depth - 1);

  CString text;
  EXPECT_FALSE(target.Flush(text, false, true)) << "too deep to write";
}

// The text itself stays near 145 KB: one entity of 100000 characters and 9000 references of five
// characters. Expanded, it would be 9000 * 100000 = 900 million characters, far over the 200 MB of
// growth allowed here.
TEST(SettingsHardening, EntityAmplificationIsRefusedBeforeItExpands) {
  const long before = PeakMegabytes();
  std::string text = "<?xml version=\"1.0\"?><!DOCTYPE s [<!ENTITY big \"" + std::string(100000, 'x') + "\">]><s v=\"";
  for (int i = 0; i < 9000; ++i) text += "&big;";
  text += "\"/>";
  EXPECT_FALSE(Parses(text));
  EXPECT_LT(PeakMegabytes() - before, 200) << "900 MB were expanded";

  // Entities of an ordinary size still serve.
  EXPECT_TRUE(Parses("<?xml version=\"1.0\"?><!DOCTYPE s [<!ENTITY co \"Company\">]><s v=\"&co; &amp; &co;\"/>"));
}

TEST(SettingsHardening, LongIniValuesAndManySectionsAreReadWhole) {
  TempDir dir;
  const std::string path = dir.File("settings.ini");
  std::string value(8 * 1024 * 1024, 'v');
  // Different first and last characters make a value that lost either end, or was shifted, compare
  // unequal.
  value[0] = 'A';
  value.back() = 'Z';
  std::string file = "[Big]\nValue=" + value + "\n";
  for (int i = 0; i < 30000; ++i) file += "[S" + std::to_string(i) + "]\nk=1\n";
  WriteAll(path, file);

  IniFileSection ini(path.c_str(), "Big");
  CString read;
  ASSERT_TRUE(ini.ReadKey("Value", read));
  EXPECT_EQ(read.GetLength(), static_cast<int>(value.size()));
  // Compared inside EXPECT_TRUE so that a failure does not print two strings of 8 MB, as EXPECT_EQ
  // would try to.
  EXPECT_TRUE(std::string(read.GetString()) == value);
  const std::vector<CString> names = ini.GetSectionNames();
  // 30000 numbered sections plus Big. The assertion must stop the test on a wrong count, because
  // front() and back() are undefined on an empty vector. The names are expected in file order.
  ASSERT_EQ(names.size(), 30001u);
  EXPECT_STREQ(names.front().GetString(), "Big");
  EXPECT_STREQ(names.back().GetString(), "S29999");
}
