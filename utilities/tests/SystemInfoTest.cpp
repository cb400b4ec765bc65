/*
 * Tests the version, name and domain queries of OvSystemInfo. A table first pins how FormatVersion
 * turns four numbers into text; the program's own version is then compared with that formatter, so
 * no actual version number is written into the test. The computer name is checked against what the
 * system reports, and unknown names must yield an empty domain. The application name is replaced
 * and then reset with null, so its test leaves the default in place.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/classlib/AppModule.h"
#include "utilities/system/OvSystemInfo.h"

using namespace OvSystemInfo;

TEST(SystemInfoVersion, FormatsByPartsWanted) {
  struct Case {
    int format;
    int major, minor, build, revision;
    const char* expected;
  } cases[] = {
      {VersionAuto, 6, 0, 0, 0, "6"},
      {VersionAuto, 6, 1, 0, 0, "6.1"},
      {VersionAuto, 6, 1, 2, 0, "6.1.2"},
      {VersionAuto, 6, 0, 0, 3, "6.0.0.3"},  // a revision always shows all four
      {VersionAuto, 6, 0, 5, 0, "6.0.5"},
      {VersionAuto, 0, 0, 0, 0, "0"},
      {VersionMajor, 6, 1, 2, 3, "6"},
      {VersionMajorMinor, 6, 1, 2, 3, "6.1"},
      {VersionMajorMinorBuild, 6, 0, 0, 0, "6.0.0"},
      {VersionFull, 6, 1, 0, 0, "6.1.0.0"},
      {9, 1, 2, 3, 4, "1.2.3.4"},  // above four prints four
  };
  for (const Case& c : cases)
    EXPECT_STREQ(FormatVersion(c.format, c.major, c.minor, c.build, c.revision), c.expected)
        << c.format << " " << c.expected;
}

TEST(SystemInfoVersion, ProgramVersionIsReadOnceAndAgreesWithItsParts) {
  // Starting from -1 shows that the call assigns all four, since a part left alone would fail the
  // checks below.
  int major = -1, minor = -1, build = -1, revision = -1;
  GetApplicationVersion(major, minor, build, revision);
  EXPECT_GE(major, 0);
  EXPECT_GE(minor, 0);
  EXPECT_GE(build, 0);
  EXPECT_GE(revision, 0);
  EXPECT_STREQ(GetApplicationVersion(VersionFull), FormatVersion(VersionFull, major, minor, build, revision));
  EXPECT_STREQ(GetApplicationVersion(), FormatVersion(VersionAuto, major, minor, build, revision));

  // Every caller, on any thread and naming any module, gets the same numbers.
  std::vector<std::thread> threads;
  // Sized before the threads start, so each one writes its own element without a lock; the joins
  // come before the reads.
  std::vector<std::string> seen(4);
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&seen, t] { seen[t] = GetApplicationVersion(VersionFull).GetString(); });
  for (auto& thread : threads) thread.join();
  for (const std::string& text : seen) EXPECT_EQ(text, GetApplicationVersion(VersionFull).GetString());
  int again[4];
  GetApplicationVersion(again[0], again[1], again[2], again[3], reinterpret_cast<HMODULE>(0x1234));
  EXPECT_EQ(again[0], major);
  EXPECT_EQ(again[3], revision);
}

TEST(SystemInfoNames, UserAndComputerAreKnown) {
  CString user = GetUserNameA();
  EXPECT_FALSE(user.IsEmpty());
  EXPECT_STRNE(user, "<unknown>");

  char host[256] = {};
  // One byte less than the zeroed buffer, so the name stays terminated even if it is cut.
  ASSERT_EQ(::gethostname(host, sizeof(host) - 1), 0);
  std::string computer = GetComputerNameA().GetString();
  // The fully qualified name starts with the host's own name.
  std::string shortName = std::string(host).substr(0, std::string(host).find('.'));
  EXPECT_EQ(computer.compare(0, shortName.size(), shortName), 0) << computer;
}

TEST(SystemInfoNames, DomainOfAnUnknownNameIsEmpty) {
  const char* const names[] = {"\\\\no-such-host.invalid", "//no-such-host.invalid", "", "\\\\", nullptr};
  for (const char* name : names)
    EXPECT_STREQ(GetDomainName(name), "") << (name ? name : "(null)");
  // A known name gives some answer without failing.
  std::string own = std::string("\\\\") + GetComputerNameA().GetString();
  CString domain = GetDomainName(own.c_str());
  EXPECT_EQ(domain.Find('\\'), -1);
}

TEST(SystemInfoNames, ApplicationNameFromTheModuleState) {
  EXPECT_STREQ(GetApplicationName(), "utilities_tests");
  OvSetAppName("Analyst");
  EXPECT_STREQ(GetApplicationName(), "Analyst");
  OvSetAppName(nullptr);
  EXPECT_STREQ(GetApplicationName(), "utilities_tests");
}
