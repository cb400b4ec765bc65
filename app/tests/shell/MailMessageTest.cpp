// Mail handed to the desktop's mail program: a fake "xdg-email" first on
// PATH writes the arguments it got, one per NUL-terminated record, so the
// test sees exactly the argument vector (no command line in between).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/shell/mail/MailMessage.h"
#include "app/tests/core/ShellTestSupport.h"
#include "platform/window/headless/Driver.h"

namespace {

namespace fs = std::filesystem;

class MailMessageTest : public ::testing::Test {
protected:
  void SetUp() override {
    bin = fs::path(shell.Root()) / "bin";
    fs::create_directories(bin);
    log = fs::path(shell.Root()) / "mail-arguments";
    const char* path = std::getenv("PATH");
    savedPath = path ? path : "";
    // Runs again in TearDown, because each test may change PATH: an answer about the mail program
    // found under one PATH must not reach the next test.
    ResetMailAvailability();
  }
  void TearDown() override {
    ::setenv("PATH", savedPath.c_str(), 1);
    ::unsetenv("OZ_TEST_MAIL_LOG");
    ResetMailAvailability();
  }

  void InstallFakeMailProgram() {
    const fs::path script = bin / "xdg-email";
    // The shell receives `\0` in the printf format and ends each argument with a NUL byte. No
    // argument can contain that byte, so spaces and line breaks inside one survive.
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$OZ_TEST_MAIL_LOG\"\n";
    ::chmod(script.c_str(), 0755);
    ::setenv("OZ_TEST_MAIL_LOG", log.c_str(), 1);
    ::setenv("PATH", (bin.string() + ":" + savedPath).c_str(), 1);
  }

  std::vector<std::string> Arguments() const {
    // If the program never ran, the log is missing, the loop does not start and the result is
    // empty. An empty argument still gives an empty string of its own.
    std::ifstream in(log, std::ios::binary);
    std::vector<std::string> out;
    std::string item;
    while (std::getline(in, item, '\0')) out.push_back(item);
    return out;
  }

  ScopedShellFolders shell;
  ui::test::Driver driver;
  fs::path bin, log;
  std::string savedPath;
};

TEST_F(MailMessageTest, SubjectIsCutAndEachAttachmentIsItsOwnArgument) {
  InstallFakeMailProgram();
  ASSERT_TRUE(IsMailAvailable());
  const fs::path first = fs::path(shell.Root()) / "report one.mht";
  // The two names cover different hazards: a space would split the first in a command line, and
  // leading dashes would make the second look like an option if its folder were dropped.
  const fs::path second = fs::path(shell.Root()) / "--help.oztemplate";
  std::ofstream(first) << "a";
  std::ofstream(second) << "b";
  MailMessage message;
  message.subject = CString(std::string(300, 's').c_str());
  message.AddAttachment(first.string().c_str());
  message.AddAttachment(second.string().c_str());
  EXPECT_EQ(message.attachmentNames[0], "report one.mht");
  message.Send();
  EXPECT_TRUE(driver.MessageBoxes().empty());
  const std::vector<std::string> args = Arguments();
  std::vector<std::string> attached;
  std::string subject;
  // Stopping one short keeps `args[i + 1]` in range, and writing it as `i + 1 <` also holds for an
  // empty list, where `size() - 1` would wrap round.
  for (size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] == "--attach") attached.push_back(args[i + 1]);
    if (args[i] == "--subject") subject = args[i + 1];
  }
  EXPECT_EQ(subject, std::string(259, 's'));
  EXPECT_EQ(attached, (std::vector<std::string>{first.string(), second.string()}));
  for (const std::string& a : args) EXPECT_NE(a, "--body") << "an empty body is not passed";
}

TEST_F(MailMessageTest, SubjectCutKeepsCharactersWhole) {
  std::string text;
  for (int i = 0; i < 300; ++i) text += "\xC3\xA9";
  const CString cut = CutMailSubject(CString(text.c_str()));
  // Each character here is two bytes, so 259 characters are 518 of the 600 bytes. A cut at byte
  // 259 would end in the middle of the 130th character.
  EXPECT_EQ(std::string(cut.GetString()), text.substr(0, 2 * 259));
  EXPECT_EQ(CutMailSubject("short"), "short");
}

// No fake is installed here, so PATH names just an empty folder and even an xdg-email on the test
// machine stays out of reach.
TEST_F(MailMessageTest, WithoutTheMailProgramNothingStartsAndTheUserIsTold) {
  ::setenv("PATH", bin.c_str(), 1);
  EXPECT_FALSE(IsMailAvailable());
  MailMessage message;
  message.subject = "x";
  message.Send();
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_NE(driver.MessageBoxes()[0].text.find("xdg-email"), std::string::npos);
  EXPECT_FALSE(fs::exists(log));
}

}  // namespace
