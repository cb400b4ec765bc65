#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "app/core/HeadlessMode.h"
#include "app/core/feedback/RunStage.h"
#include "platform/ncutil/NCProgress.h"
#include "platform/win/MessageBox.h"
#include "utilities/usercomm/UserComm.h"

namespace {

constexpr UINT kDefButton2 = 0x100u;
constexpr UINT kDefButton3 = 0x200u;

TEST(HeadlessModeTest, MessageBoxesAnswerTheirDefaultButton) {
  struct Case {
    UINT type;
    int answer;
  };
  const Case cases[] = {
      {MB_OK, IDOK},
      {MB_OK | MB_ICONERROR, IDOK},
      {MB_OKCANCEL, IDOK},
      {MB_OKCANCEL | kDefButton2, IDCANCEL},
      {MB_YESNO, IDYES},
      {MB_YESNO | MB_ICONQUESTION | kDefButton2, IDNO},
      {MB_YESNOCANCEL, IDYES},
      {MB_YESNOCANCEL | kDefButton2, IDNO},
      {MB_YESNOCANCEL | kDefButton3, IDCANCEL},
      // A third default on a two-button box falls back to the first.
      {MB_YESNO | kDefButton3, IDYES},
  };
  for (const Case& c : cases) EXPECT_EQ(c.answer, GetDefaultMessageBoxAnswer(c.type)) << std::hex << c.type;
}

TEST(HeadlessModeTest, OneLinePerText) {
  EXPECT_EQ("Ozmira: The project could not be opened. Bad file.",
            FormatHeadlessLine("Ozmira", "The project could not be opened.\n", "Bad\n\tfile."));
  EXPECT_EQ("Ozmira: A switch was specified on the command line but no parameter was supplied.",
            FormatHeadlessLine("Ozmira", "A switch was specified on the command line\nbut no parameter was supplied."));
  EXPECT_EQ("just text", FormatHeadlessLine(nullptr, "just text"));
  EXPECT_EQ("Caption", FormatHeadlessLine("Caption", "", ""));
  EXPECT_EQ("", FormatHeadlessLine(nullptr, nullptr, nullptr));
}

class HeadlessOutputTest : public ::testing::Test {
protected:
  void SetUp() override {
    out_ = std::tmpfile();
    ASSERT_NE(nullptr, out_);
    previous_ = SetHeadlessOutput(out_);
    InstallHeadlessAnswers();
  }
  void TearDown() override {
    UninstallHeadlessAnswers();
    SetHeadlessOutput(previous_);
    std::fclose(out_);
  }
  std::string Written() {
    std::fflush(out_);
    std::rewind(out_);
    std::string text;
    char buffer[256];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, out_)) > 0) text.append(buffer, n);
    return text;
  }
  std::FILE* out_ = nullptr;
  std::FILE* previous_ = nullptr;
};

TEST_F(HeadlessOutputTest, BoxesAndQuestionsAreWrittenAndAnswered) {
  EXPECT_EQ(IDNO, OvMessageBox(nullptr, "Save changes?", "Ozmira", MB_YESNOCANCEL | kDefButton2));
  UserComm* comm = UserComm::GetUserComm();
  EXPECT_EQ(UserComm::AnswerNo, comm->AskUserYesNo("Replace it?", "It exists.", "Import", UserComm::AnswerNo));
  EXPECT_EQ(UserComm::AnswerCancel,
            comm->AskUserYesCancel("Go on?", nullptr, "Fit", UserComm::AnswerCancel));
  comm->InformUser("Done.", "Ozmira", 0);
  EXPECT_EQ(IDOK, OvMessageBox(nullptr, "Saved.", "Ozmira", MB_OK | MB_ICONINFORMATION));
  // A question's line says what was chosen; a box that only tells does not.
  EXPECT_EQ(
      "Ozmira: Save changes? \u2014 answered No\nImport: Replace it? It exists. \u2014 answered No\n"
      "Fit: Go on? \u2014 answered Cancel\nOzmira: Done.\nOzmira: Saved.\n",
      Written());
}

TEST_F(HeadlessOutputTest, EveryDefaultAnswerIsNamed) {
  const struct {
    UINT type;
    const char* answer;
  } boxes[] = {
      {MB_OKCANCEL, "OK"},         {MB_OKCANCEL | kDefButton2, "Cancel"}, {MB_YESNO, "Yes"},
      {MB_YESNO | kDefButton2, "No"}, {MB_YESNOCANCEL | kDefButton3, "Cancel"}, {0x5u, "Retry"},
      {0x2u | kDefButton3, "Ignore"}, {0x6u | kDefButton2, "Try Again"},
  };
  for (const auto& box : boxes) {
    std::fflush(out_);
    std::rewind(out_);
    OvMessageBox(nullptr, "Truncate it?", "Ozmira", box.type);
    const std::string line = Written();
    EXPECT_EQ(0u, line.find(std::string("Ozmira: Truncate it? \u2014 answered ") + box.answer + "\n"))
        << std::hex << box.type << " " << line;
  }
  const struct {
    int answer;
    const char* name;
  } questions[] = {{UserComm::AnswerYes, "Yes"}, {UserComm::AnswerYesToAll, "Yes to All"},
                   {UserComm::AnswerNoToAll, "No to All"}};
  for (const auto& q : questions) {
    std::fflush(out_);
    std::rewind(out_);
    UserComm::GetUserComm()->AskUserYesYesToAllNoNoToAllCancel("Go on?", nullptr, "Import", q.answer);
    EXPECT_EQ(0u, Written().find(std::string("Import: Go on? \u2014 answered ") + q.name + "\n")) << q.name;
  }
}

TEST(HeadlessModeTest, ProgressBarHasAFixedWidth) {
  EXPECT_EQ("Fitting [                              ]   0%", FormatProgressBar("Fitting", 0.0f));
  EXPECT_EQ("Fitting [###############               ]  50%", FormatProgressBar("Fitting", 0.5f));
  EXPECT_EQ("[##############################] 100%", FormatProgressBar("", 2.0f));
  EXPECT_EQ("[                              ]   0%", FormatProgressBar(nullptr, -1.0f));
}

// What a run without a window draws on its terminal while work runs: a
// pseudo-terminal stands in for stderr, and what reached it is read back.
void DrawOnATerminal(const std::function<void()>& work, std::string& drawn) {
  int terminal = -1, side = -1;
  ASSERT_EQ(0, ::openpty(&terminal, &side, nullptr, nullptr, nullptr));
  std::fflush(stderr);
  const int savedErr = ::dup(STDERR_FILENO);
  ASSERT_GE(savedErr, 0);
  ::dup2(side, STDERR_FILENO);
  InstallHeadlessAnswers();
  work();
  UninstallHeadlessAnswers();
  std::fflush(stderr);
  ::dup2(savedErr, STDERR_FILENO);
  ::close(savedErr);
  ::close(side);
  ::fcntl(terminal, F_SETFL, ::fcntl(terminal, F_GETFL) | O_NONBLOCK);
  char chunk[4096];
  for (ssize_t n; (n = ::read(terminal, chunk, sizeof chunk)) > 0;) drawn.append(chunk, static_cast<std::size_t>(n));
  ::close(terminal);
}

// The bar a run without a window draws on its terminal, read back from a
// pseudo-terminal standing in for stderr: each stage's name shows, with an
// empty bar, before the first step of the stage's work; the previous
// stage's full bar never stands beside the next stage's name.
TEST(HeadlessModeTest, AStageIsNamedBeforeItsFirstStep) {
  std::string drawn;
  ASSERT_NO_FATAL_FAILURE(DrawOnATerminal([] {
    RunProgress run;
    const char* stages[] = {"Reading the data file", "Fitting the model", "Saving the project"};
    for (const char* stage : stages) {
      RunStage named(stage);
      NCProgress work("", 0.0f, 4.0f);
      for (int step = 1; step <= 4; ++step) work.SetValue(static_cast<float>(step));
    }
  }, drawn));

  std::size_t from = 0;
  for (const char* stage : {"Reading the data file", "Fitting the model", "Saving the project"}) {
    SCOPED_TRACE(stage);
    // The stage's work has no name of its own: it shows under the stage's.
    const std::string firstStep = FormatProgressBar(stage, 0.25f);
    const std::size_t named = drawn.find(FormatProgressBar(stage, 0.0f), from);
    ASSERT_NE(std::string::npos, named) << drawn;
    const std::size_t step = drawn.find(firstStep, named);
    ASSERT_NE(std::string::npos, step) << drawn;
    EXPECT_EQ(std::string::npos, drawn.substr(from, step - from).find(FormatProgressBar(stage, 1.0f))) << drawn;
    from = step;
  }
}

// Work with a name of its own inside a stage (a step of the fit) shows by
// that name; once it ends the line names the stage again, which goes on,
// rather than standing empty until the next work begins.
TEST(HeadlessModeTest, TheStageIsNamedAgainWhenAStepInsideItEnds) {
  std::string drawn;
  ASSERT_NO_FATAL_FAILURE(DrawOnATerminal([] {
    RunProgress run;
    RunStage named("Fitting the model");
    {
      NCProgress step("Block Scaling", 0.0f, 2.0f);
      step.SetValue(2.0f);
    }
    RunStage next("Saving the project");
  }, drawn));

  std::size_t at = 0;
  for (const std::string& line :
       {FormatProgressBar("Fitting the model", 0.0f), FormatProgressBar("Block Scaling", 1.0f),
        "\r\033[K" + FormatProgressBar("Fitting the model", 0.0f), FormatProgressBar("Saving the project", 0.0f)}) {
    at = drawn.find(line, at);
    ASSERT_NE(std::string::npos, at) << line << " in its place; drawn:\n" << drawn;
    at += line.size();
  }
}

}  // namespace
