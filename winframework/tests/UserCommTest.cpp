// User communication on screen: which dialog each question opens, answer
// codes, "to all" answers remembered by MemoryUserComm, suppressed and
// collected information messages.
#include <string>
#include <vector>

#include "platform/win/MessageBox.h"
#include "platform/window/BasicControls.h"
#include "platform/window/headless/Driver.h"
#include "winframework/dialogs/CustomMessageBoxDlg.h"
#include "winframework/dialogs/FatalErrorDialog.h"
#include "winframework/dialogs/QuestionDialogs.h"
#include "winframework/resources/FrameworkResources.h"
#include "winframework/tests/FrameworkTestSupport.h"
#include "winframework/usercomm/StandardUserComm.h"

namespace {

using OvFrameworkIds::kCustomMessageBox;
using OvFrameworkIds::kFatalErrorDialog;
using OvFrameworkIds::kYesNoCancelAll;
using OvFrameworkIds::kYesNoDialog;

std::string Lines(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += (i ? "\nline " : "line ") + std::to_string(i);
  return text;
}

// A thread's user communication for the time of a test.
class InstalledUserComm {
public:
  // SetUserComm returns the one that was installed before, which the destructor puts back. The
  // object passed in is not owned: declare it before this guard, so that it is still alive when
  // the guard is destroyed.
  explicit InstalledUserComm(UserComm* comm) : m_previous(UserComm::SetUserComm(comm)) {}
  ~InstalledUserComm() { UserComm::SetUserComm(m_previous); }

private:
  UserComm* m_previous;
};

class UserCommTest : public wftest::FrameworkWorld {
protected:
  void SetUp() override {
    FrameworkWorld::SetUp();
    App();
  }
  // Scripts one opening of the dialog, so a test calls it once for every question it expects to be
  // shown, before asking, because the question returns after the dialog has closed. Several
  // scripts are used up in the order they were given.
  void PressInYesNoCancelAll(UINT button) {
    driver.ScriptModal(kYesNoCancelAll, [this, button](CDialog& d) {
      ++m_questions;
      driver.Click(d, button);
    });
  }
  ui::test::Driver driver;
  // Dialogs that really opened; a question answered from memory leaves it unchanged.
  int m_questions = 0;
};

TEST_F(UserCommTest, ButtonsOfTheQuestionsMapToAnswerCodes) {
  StandardUserComm comm;
  struct Case {
    UINT button;
    int answer;
  };
  const Case cases[] = {{YesNoCancelAll::kYesId, 1}, {YesNoCancelAll::kYesToAllId, 2}, {YesNoCancelAll::kNoId, 3},
                        {YesNoCancelAll::kNoToAllId, 4}, {IDCANCEL, 5}};
  for (const Case& c : cases) {
    PressInYesNoCancelAll(c.button);
    EXPECT_EQ(comm.AskUserYesYesToAllNoNoToAllCancel("Replace?", "a.txt", "Copy", 0), c.answer);
  }
  // Every question asked adds one to the usage; the information messages further down leave it at
  // 0.
  EXPECT_EQ(comm.GetUsage(), 5);
}

TEST_F(UserCommTest, YesCancelShowsOnlyYesAndCancelAndClosingGivesCancel) {
  StandardUserComm comm;
  driver.ScriptModal(kYesNoCancelAll, [&](CDialog& d) {
    EXPECT_TRUE(d.GetDlgItem(YesNoCancelAll::kYesId)->IsWindowVisible());
    EXPECT_TRUE(d.GetDlgItem(IDCANCEL)->IsWindowVisible());
    EXPECT_FALSE(d.GetDlgItem(YesNoCancelAll::kNoId)->IsWindowVisible());
    EXPECT_FALSE(d.GetDlgItem(YesNoCancelAll::kYesToAllId)->IsWindowVisible());
    EXPECT_FALSE(d.GetDlgItem(YesNoCancelAll::kNoToAllId)->IsWindowVisible());
    // Closed without a button, the dialog gives 5 (cancel), although the default answer passed
    // below is 1 (yes).
    driver.Close(d);
  });
  EXPECT_EQ(comm.AskUserYesCancel("Go on?", "", "", 1), 5);
}

TEST_F(UserCommTest, UnderMemoryUserCommYesToAllAnswersLaterQuestionsWithoutADialog) {
  PressInYesNoCancelAll(YesNoCancelAll::kYesToAllId);
  {
    // The constructor installs the object as the current UserComm; the inner block ends its life
    // before the final checks.
    MemoryUserComm memory;
    EXPECT_EQ(UserComm::GetUserComm(), &memory);
    EXPECT_EQ(memory.GetLastAnsver(), -1);
    // The dialog's answer is 2 (yes to all), but the caller gets a plain 1 and the 2 stays in
    // GetLastAnsver. The next two questions are answered from it, even the one asked through the
    // variant without No buttons.
    EXPECT_EQ(UserComm::GetUserComm()->AskUserYesYesToAllNoNoToAllCancel("Replace a?", "", "", 0), 1);
    EXPECT_EQ(UserComm::GetUserComm()->AskUserYesYesToAllNoNoToAllCancel("Replace b?", "", "", 0), 1);
    EXPECT_EQ(UserComm::GetUserComm()->AskUserYesYesToAllCancel("Replace c?", "", "", 0), 1);
    EXPECT_EQ(memory.GetLastAnsver(), 2);
  }
  EXPECT_EQ(m_questions, 1);
  EXPECT_TRUE(driver.UnscriptedModals().empty());
}

TEST_F(UserCommTest, AfterAPlainYesTheNextQuestionIsShownAgainAndNoToAllAnswersNo) {
  PressInYesNoCancelAll(YesNoCancelAll::kYesId);
  PressInYesNoCancelAll(YesNoCancelAll::kNoToAllId);
  MemoryUserComm memory;
  EXPECT_EQ(memory.AskUserYesYesToAllNoNoToAllCancel("a?", "", "", 0), 1);
  // No to all works the same way: the pressed button's code is 4, the caller sees 3, and "c?" gets
  // 3 with no script left for a dialog.
  EXPECT_EQ(memory.AskUserYesYesToAllNoNoToAllCancel("b?", "", "", 0), 3);
  EXPECT_EQ(memory.AskUserYesYesToAllNoNoToAllCancel("c?", "", "", 0), 3);
  EXPECT_EQ(m_questions, 2);
}

TEST_F(UserCommTest, AFortyLineYesNoQuestionOpensYesNoDialogWithTheTextInTheScrollingField) {
  StandardUserComm comm;
  const std::string text = Lines(40);
  driver.ScriptModal(kYesNoDialog, [&](CDialog& d) {
    auto& dialog = dynamic_cast<YesNoDialog&>(d);
    // A long text leaves the question field empty and goes to the details field, complete to its
    // last line. Its bare line feeds arrive there as "\r\n", which a Windows edit control needs to
    // break lines.
    EXPECT_EQ(dialog.GetQuestion(), CString(""));
    CString shown;
    d.GetDlgItem(YesNoDialog::kDetailsId)->GetWindowText(shown);
    EXPECT_NE(std::string(shown).find("line 39"), std::string::npos);
    EXPECT_NE(std::string(shown).find("\r\n"), std::string::npos);
    driver.Click(d, IDOK);
  });
  EXPECT_EQ(comm.AskUserYesNo(text.c_str(), "Check", 3), 1);
  EXPECT_TRUE(driver.MessageBoxes().empty());
}

TEST_F(UserCommTest, AShortYesNoQuestionIsAPlainBoxWithNoAsDefaultUnlessYesIsTheDefault) {
  StandardUserComm comm;
  driver.AnswerMessageBox(IDYES);
  EXPECT_EQ(comm.AskUserYesNo("Delete?", "", 3), 1);
  driver.AnswerMessageBox(IDNO);
  EXPECT_EQ(comm.AskUserYesNo("Delete?", "", 1), 3);
  ASSERT_EQ(driver.MessageBoxes().size(), 2u);
  // The type packs three choices: the low four bits hold the buttons, 0xF0 the icon and 0xF00 the
  // default button. The value 0x100 means the second button, which is No in a Yes/No box; 0 means
  // the first, Yes.
  EXPECT_EQ(driver.MessageBoxes()[0].type & 0x0Fu, MB_YESNO);
  EXPECT_EQ(driver.MessageBoxes()[0].type & 0xF00u, 0x100u);  // No is the default
  EXPECT_EQ(driver.MessageBoxes()[1].type & 0xF00u, 0u);
  EXPECT_EQ(driver.MessageBoxes()[0].type & 0xF0u, MB_ICONWARNING);
  // An empty caption is replaced by the application's name.
  EXPECT_EQ(driver.MessageBoxes()[0].caption, "WfTestApp");
}

TEST_F(UserCommTest, LongFatalErrorsAndMessagesGoToTheScrollingDialogShortOnesToABox) {
  StandardUserComm comm;
  bool iconHidden = false;
  driver.ScriptModal(kFatalErrorDialog, [&](CDialog& d) {
    iconHidden = !d.GetDlgItem(FatalErrorDialog::kIconId)->IsWindowVisible();
    driver.Click(d, IDOK);
  });
  // Nineteen lines are the fewest that open the scrolling dialog for a fatal error; the 18 lines
  // sent further down still fit a box.
  comm.FatalError(Lines(19).c_str(), "Failed");
  EXPECT_FALSE(iconHidden);
  driver.ScriptModal(kFatalErrorDialog, [&](CDialog& d) {
    iconHidden = !d.GetDlgItem(FatalErrorDialog::kIconId)->IsWindowVisible();
    driver.Click(d, IDOK);
  });
  // A long information message shares the fatal error dialog, with the error icon hidden.
  comm.InformUser(Lines(25).c_str(), "Report", 0);
  EXPECT_TRUE(iconHidden);
  comm.FatalError(Lines(18).c_str(), "Failed");
  comm.InformUser("Done.", "", 0);
  // An empty fatal error shows nothing, so the count of boxes stays at two.
  comm.FatalError("", "");
  ASSERT_EQ(driver.MessageBoxes().size(), 2u);
  EXPECT_EQ(driver.MessageBoxes()[0].type, MB_OK | MB_ICONERROR);
  EXPECT_EQ(driver.MessageBoxes()[1].type, MB_OK | MB_ICONINFORMATION);
  EXPECT_TRUE(driver.UnscriptedModals().empty());
}

TEST_F(UserCommTest, ACheckedInformationMessageIsNeverShownNorCollectedAgain) {
  StandardUserComm comm;
  int shown = 0;
  // A message with a non-zero id opens the box with the check box, while id 0 gives a plain
  // message box. The tick has to come before OK, which ends the dialog.
  driver.ScriptModal(kCustomMessageBox, [&](CDialog& d) {
    ++shown;
    driver.Click(d, CustomMessageBoxDlg::kCheckBoxId);
    driver.Click(d, IDOK);
  });
  comm.InformUser("The file was converted.", "", 4711);
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(StandardUserComm::IsSuppressed(4711));
  comm.InformUser("The file was converted.", "", 4711);
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(driver.UnscriptedModals().empty());

  // Suppression goes by the id and is not tied to one object: a fresh communication of another
  // class drops the message too.
  MuteInformUserComm mute;
  mute.InformUser("The file was converted.", "", 4711);
  EXPECT_EQ(mute.GetInformUserMessages(), CString(""));
}

TEST_F(UserCommTest, MuteInformUserCommCollectsHeaderPrefixedLinesAndShowsNothing) {
  MuteInformUserComm mute;
  mute.SetHeader("H\n");
  mute.SetPrefix("- ");
  mute.InformUser("a", "caption", 0);
  mute.InformUser("b", "caption", 0);
  // The header comes once, the prefix before each message and a line feed after it.
  EXPECT_EQ(mute.GetInformUserMessages(), CString("H\n- a\n- b\n"));
  EXPECT_EQ(mute.GetUsage(), 0);
  mute.Empty();
  mute.InformUser("c", "", 0);
  // After Empty the prefix still applies, but the header does not come back.
  EXPECT_EQ(mute.GetInformUserMessages(), CString("- c\n"));
  EXPECT_TRUE(driver.MessageBoxes().empty());
}

TEST_F(UserCommTest, MemoryUserCommHandsItsMessagesToThePreviousOneAtItsEnd) {
  MuteInformUserComm outer;
  InstalledUserComm installed(&outer);
  {
    MemoryUserComm memory;
    memory.SetPrefix("* ");
    UserComm::GetUserComm()->InformUser("first", "", 0);
    UserComm::GetUserComm()->InformUser("second", "", 0);
    EXPECT_EQ(memory.GetInformUserMessages(), CString(""));
  }
  EXPECT_EQ(UserComm::GetUserComm(), &outer);
  // The collected text "* first\n* second\n" arrives as a single message when memory is destroyed,
  // and outer adds its own line feed, hence the two at the end.
  EXPECT_EQ(outer.GetInformUserMessages(), CString("* first\n* second\n\n"));
  {
    // With nothing collected nothing is handed over; an empty message would have added another
    // line feed to outer.
    MemoryUserComm quiet;
  }
  EXPECT_EQ(outer.GetInformUserMessages(), CString("* first\n* second\n\n"));
}

TEST_F(UserCommTest, TheDefaultAnswerChoosesTheDefaultButton) {
  StandardUserComm comm;
  const std::pair<int, YesNoCancelAll::ButtonPressed> cases[] = {
      {0, YesNoCancelAll::None}, {1, YesNoCancelAll::Yes},     {2, YesNoCancelAll::YesToAll},
      {3, YesNoCancelAll::No},   {4, YesNoCancelAll::NoToAll}, {5, YesNoCancelAll::Cancel}};
  for (const auto& [answer, button] : cases) {
    // The init capture copies button, since C++17 does not let a lambda capture a structured
    // binding directly.
    driver.ScriptModal(kYesNoCancelAll, [&, button = button](CDialog& d) {
      EXPECT_EQ(dynamic_cast<YesNoCancelAll&>(d).GetDefaultButton(), button);
      driver.Click(d, IDCANCEL);
    });
    comm.AskUserYesYesToAllNoNoToAllCancel("q", "", "", answer);
  }
}

// The callback captures nothing, so it reaches the test's local vector through this pointer.
std::vector<bool>* g_progressShown = nullptr;

TEST_F(UserCommTest, TheProgressWindowIsHiddenWhileABoxIsShown) {
  std::vector<bool> shown;
  g_progressShown = &shown;
  StandardUserComm::SetProgressVisibility([](bool show) { g_progressShown->push_back(show); });
  StandardUserComm comm;
  driver.AnswerMessageBox(IDYES);
  comm.AskUserYesNo("Delete?", "", 1);
  PressInYesNoCancelAll(IDCANCEL);
  comm.AskUserYesCancel("Go on?", "", "", 1);
  // The callback is set on the class and outlives comm. It is removed before the pointer is
  // cleared, as a later call would go through a null pointer.
  StandardUserComm::SetProgressVisibility(nullptr);
  g_progressShown = nullptr;
  // One hide and show pair for the message box, then one for the dialog.
  EXPECT_EQ(shown, (std::vector<bool>{false, true, false, true}));
}

std::vector<std::string>* g_shownAndHidden = nullptr;

// The program's wait notice goes too while a question is up (it lay over
// the question's text), and comes back after it, inside the progress.
TEST_F(UserCommTest, TheWaitNoticeIsHiddenWhileABoxIsShownAndBackAfterIt) {
  std::vector<std::string> events;
  g_shownAndHidden = &events;
  StandardUserComm::SetProgressVisibility(
      [](bool show) { g_shownAndHidden->push_back(show ? "progress+" : "progress-"); });
  StandardUserComm::SetWaitNoticeVisibility(
      [](bool show) { g_shownAndHidden->push_back(show ? "notice+" : "notice-"); });
  StandardUserComm comm;
  PressInYesNoCancelAll(YesNoCancelAll::kNoId);
  EXPECT_EQ(comm.AskUserYesYesToAllNoNoToAllCancel("Do you want to exclude this observation", "missing", "Loading", 3),
            3);
  StandardUserComm::SetWaitNoticeVisibility(nullptr);
  StandardUserComm::SetProgressVisibility(nullptr);
  g_shownAndHidden = nullptr;
  // The calls nest: the progress goes first and returns last.
  EXPECT_EQ(events, (std::vector<std::string>{"progress-", "notice-", "notice+", "progress+"}));
}

TEST_F(UserCommTest, LineCountCountsLineFeedsAfterTheFirstCharacter) {
  EXPECT_EQ(StandardUserComm::LineCount(nullptr), 0);
  // The count is one plus the line feeds from the second character on. "\n" has its feed in first
  // place and gives 1; "a\nb\n" has two later ones and gives 3. A null pointer gives 0, unlike an
  // empty text.
  EXPECT_EQ(StandardUserComm::LineCount(""), 1);
  EXPECT_EQ(StandardUserComm::LineCount("\n"), 1);
  EXPECT_EQ(StandardUserComm::LineCount("a\nb\n"), 3);
}

}  // namespace
