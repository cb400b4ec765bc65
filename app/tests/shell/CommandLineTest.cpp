/*
 * Feeds token lists to OzmiraCommandLineInfo and checks the record they leave: file names, flags,
 * the value still pending, the shell command and the usage output. The fixture redirects message
 * boxes into a list for as long as a test runs, so a test can count them and read their text
 * without a screen. Its Parse helper calls ParseParam once per token, and the tests then compare
 * the fields of the record. Headless mode is set through a free function rather than the fixture,
 * so the tests that depend on it set it themselves before parsing.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/core/HeadlessMode.h"
#include "app/shell/OzmiraCommandLineInfo.h"
#include "platform/win/MessageBox.h"
#include "platform/window/CWinApp.h"

namespace {

// The box handler is a plain function with no context argument, so it reaches the running test's
// list through this pointer. It is null outside a test, and RecordBox then drops the text.
std::vector<std::string>* g_boxes = nullptr;

// Answers IDOK as if the user had closed the box. A null text is stored as an empty string, so the
// box still counts.
int RecordBox(CWnd*, const char* text, const char*, UINT) {
  if (g_boxes) g_boxes->push_back(text ? text : "");
  return IDOK;
}

// Parses tokens the way the class library's parser hands them over, with
// every box recorded instead of shown.
class CommandLineTest : public ::testing::Test {
protected:
  void SetUp() override {
    g_boxes = &boxes_;
    previous_ = OvSetMessageBoxHandler(&RecordBox);
  }
  // The pointer must not outlive boxes_, which is destroyed with the fixture after each test.
  void TearDown() override {
    OvSetMessageBoxHandler(previous_);
    g_boxes = nullptr;
  }
  // ParseParam gets the token without its prefix, while m_strToken keeps it whole. A path such as
  // "/home/u/run.otp" therefore arrives as the switch "home/u/run.otp", and its leading slash is
  // still found in m_strToken. An empty token counts as no switch and is passed unshortened.
  void Parse(OzmiraCommandLineInfo& info, const std::vector<std::string>& tokens) {
    for (std::size_t i = 0; i < tokens.size(); ++i) {
      const std::string& token = tokens[i];
      const bool isSwitch = !token.empty() && (token[0] == '/' || token[0] == '-');
      info.m_strToken = token.c_str();
      info.ParseParam(token.c_str() + (isSwitch ? 1 : 0), isSwitch, i + 1 == tokens.size());
    }
    info.m_strToken.Empty();
  }
  std::vector<std::string> boxes_;
  OvMessageBoxHandler previous_ = nullptr;
};

// The defaults describe the record when no token touches a field, so a row names just what its
// tokens change. Designated initializers must follow the order of declaration here.
struct Expected {
  std::vector<std::string> tokens;
  const char* input = "";
  const char* output = "";
  const char* report = "";
  const char* templ = "";
  const char* project = "";
  const char* predictionSet = "";
  const char* name = "";
  const char* fileName = "";
  bool overwrite = false;
  bool tab = false;
  bool hide = false;
  bool onlyActive = false;
  int pending = OzmiraCommandLineInfo::PendingNone;
  // Checked twice, against the boxes recorded and against the record's own count of missing
  // values.
  int boxes = 0;
};

// A missing value is reported when another switch arrives in its place, not at the end of the
// line: "/i", "/o", "x" gives one box, while a lone "/u" gives none and just stays pending. The
// "/po" and "/p" rows differ in onlyActive alone.
TEST_F(CommandLineTest, TokenListsFillTheRecord) {
  const Expected cases[] = {
      {.tokens = {"/i", "data.csv", "/o", "out.otp", "/Y", "/t"},
       .input = "data.csv", .output = "out.otp", .overwrite = true, .tab = true},
      // The value of "o" is missing: one message, and the next plain token
      // still fills the input file.
      {.tokens = {"/i", "/o", "x"}, .input = "x", .boxes = 1},
      {.tokens = {"/u", "p.otp", "/po", "pred.csv"}, .project = "p.otp", .predictionSet = "pred.csv",
       .onlyActive = true},
      {.tokens = {"/u", "p.otp", "/p", "pred.csv"}, .project = "p.otp", .predictionSet = "pred.csv"},
      {.tokens = {"/HIDE"}, .hide = true},
      {.tokens = {"hide"}, .hide = true},
      {.tokens = {"-hide"}, .hide = true},
      {.tokens = {"y", "T"}, .overwrite = true, .tab = true},
      // A plain "a" is the switch too: the template is pending.
      {.tokens = {"a", "Basic"}, .templ = "Basic"},
      {.tokens = {"/n", "My title", "file.otp"}, .name = "My title", .fileName = "file.otp"},
      {.tokens = {"/r", "report.html", "/a", "Spectra"}, .report = "report.html", .templ = "Spectra"},
      // Linux paths after the switches that take them.
      {.tokens = {"/i", "/home/u/data.csv", "/o", "/home/u/out.otp"}, .input = "/home/u/data.csv",
       .output = "/home/u/out.otp"},
      {.tokens = {"/u", "/srv/projects/run.otp", "/hide"}, .project = "/srv/projects/run.otp", .hide = true},
      // A path alone opens that file.
      {.tokens = {"/home/u/run.otp"}, .fileName = "/home/u/run.otp"},
      // "/tmp" is no switch even though "t" is one: only whole names count.
      {.tokens = {"/o", "/tmp"}, .output = "/tmp"},
      // A value left pending at the end stays empty.
      {.tokens = {"/u"}, .pending = OzmiraCommandLineInfo::PendingProject},
      {.tokens = {"/i", "a.csv", "/hide", "/o"}, .input = "a.csv", .hide = true,
       .pending = OzmiraCommandLineInfo::PendingOutputFile},
  };
  for (const Expected& c : cases) {
    std::string label;
    for (const auto& t : c.tokens) label += t + " ";
    // The rows share one fixture, so boxes of an earlier row would otherwise be counted again.
    boxes_.clear();
    OzmiraCommandLineInfo info;
    Parse(info, c.tokens);
    EXPECT_EQ(CString(c.input), info.m_inputFile) << label;
    EXPECT_EQ(CString(c.output), info.m_outputFile) << label;
    EXPECT_EQ(CString(c.report), info.m_reportFile) << label;
    EXPECT_EQ(CString(c.templ), info.m_template) << label;
    EXPECT_EQ(CString(c.project), info.m_project) << label;
    EXPECT_EQ(CString(c.predictionSet), info.m_predictionSet) << label;
    EXPECT_EQ(CString(c.name), info.m_applicationName) << label;
    EXPECT_EQ(CString(c.fileName), info.m_strFileName) << label;
    EXPECT_EQ(c.overwrite, info.m_overwrite) << label;
    EXPECT_EQ(c.tab, info.m_tabSeparated) << label;
    EXPECT_EQ(c.hide, info.m_hide) << label;
    EXPECT_EQ(c.onlyActive, info.m_onlyActive) << label;
    EXPECT_EQ(c.pending, info.m_pending) << label;
    EXPECT_EQ(c.pending != OzmiraCommandLineInfo::PendingNone, info.IsValueLeftPending()) << label;
    EXPECT_EQ(c.boxes, static_cast<int>(boxes_.size())) << label;
    EXPECT_EQ(c.boxes, info.GetMissingValueCount()) << label;
    for (const auto& box : boxes_) EXPECT_EQ(GetMissingCommandLineValueText(), box) << label;
  }
}

TEST_F(CommandLineTest, ClassLibrarySwitchesStillReachTheBaseRecord) {
  struct Case {
    const char* token;
    int shellCommand;
    bool embedded;
    bool automated;
  };
  // The rows mix both prefixes and upper and lower case. The embedding and automation switches set
  // their own flag and leave the shell command at FileNew.
  const Case cases[] = {
      {"/register", CCommandLineInfo::AppRegister, false, false},
      {"/Unregister", CCommandLineInfo::AppUnregister, false, false},
      {"/regserver", CCommandLineInfo::AppRegister, false, false},
      {"-unregserver", CCommandLineInfo::AppUnregister, false, false},
      {"-Embedding", CCommandLineInfo::FileNew, true, false},
      {"/Automation", CCommandLineInfo::FileNew, false, true},
  };
  for (const Case& c : cases) {
    OzmiraCommandLineInfo info;
    Parse(info, {c.token});
    EXPECT_EQ(c.shellCommand, info.m_nShellCommand) << c.token;
    EXPECT_EQ(c.embedded, info.m_bRunEmbedded != FALSE) << c.token;
    EXPECT_EQ(c.automated, info.m_bRunAutomated != FALSE) << c.token;
  }
  // A file name turns the plain start into File Open.
  OzmiraCommandLineInfo info;
  Parse(info, {"/hide", "/home/u/x.otp"});
  EXPECT_EQ(CCommandLineInfo::FileOpen, info.m_nShellCommand);
  EXPECT_TRUE(info.m_hide);
}

TEST_F(CommandLineTest, KnownSwitchNames) {
  for (const char* name : {"?", "Y", "y", "t", "HIDE", "a", "o", "r", "i", "u", "p", "po", "PO", "n", "register",
                           "unregister", "regserver", "unregserver", "embedding", "Automation"}) {
    EXPECT_TRUE(OzmiraCommandLineInfo::IsKnownSwitch(name)) << name;
  }
  // Near misses: "tmp" and "hidden" merely begin with a known name, and "pt" and "dde" are MFC
  // switches that this lookup does not count.
  for (const char* name : {"tmp", "home/u", "x", "", "hidden", "pt", "dde"}) {
    EXPECT_FALSE(OzmiraCommandLineInfo::IsKnownSwitch(name)) << name;
  }
}

TEST_F(CommandLineTest, QuestionMarkPrintsTheUsageTextExactly) {
  std::ifstream file(std::string(OZ_TEST_DATA_DIR) + "/command_line_usage.txt", std::ios::binary);
  ASSERT_TRUE(file) << "the transcribed usage text is missing";
  std::stringstream expected;
  expected << file.rdbuf();
  // The file ends with one newline more than the text itself; the same newline is expected on
  // standard output below.
  EXPECT_EQ(expected.str(), std::string(GetCommandLineUsageText()) + "\n");

  // Headless the usage goes only to standard output, no box.
  SetHeadlessRun(true);
  OzmiraCommandLineInfo info;
  ::testing::internal::CaptureStdout();
  Parse(info, {"/?"});
  const std::string printed = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(expected.str(), printed);
  EXPECT_TRUE(info.m_usageShown);
  EXPECT_TRUE(boxes_.empty());
  // "?" is compared exactly: it is no plain word, and a quiet record prints nothing.
  OzmiraCommandLineInfo quiet;
  quiet.SetQuiet(true);
  ::testing::internal::CaptureStdout();
  // "/i" loses its value to "/o", which counts as one missing value though no box appears. "/o" is
  // still pending at the end and adds nothing.
  Parse(quiet, {"/?", "/i", "/o"});
  EXPECT_EQ("", ::testing::internal::GetCapturedStdout());
  EXPECT_TRUE(quiet.m_usageShown);
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(1, quiet.GetMissingValueCount());
}

TEST_F(CommandLineTest, UsageOnScreenAlsoShowsTheBox) {
  SetHeadlessRun(false);
  OzmiraCommandLineInfo info;
  ::testing::internal::CaptureStdout();
  Parse(info, {"-?"});
  ::testing::internal::GetCapturedStdout();
  // Set back before the assertions, because a failing ASSERT_EQ leaves the test at once and
  // TearDown does not restore this mode.
  SetHeadlessRun(true);
  ASSERT_EQ(1u, boxes_.size());
  EXPECT_EQ(GetCommandLineUsageText(), boxes_[0]);
}

}  // namespace
