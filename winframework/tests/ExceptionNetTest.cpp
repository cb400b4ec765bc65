// The exception net of the dialog base: what is caught by which mask bit,
// what the internal-error screen shows, that Ignore keeps the dialog open
// and that Exit ends the process with status 1; the help button and the
// dialog-unit conversion.
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

#include "platform/classlib/CException.h"
#include "platform/window/BasicControls.h"
#include "platform/window/DialogTemplate.h"
#include "platform/window/headless/Driver.h"
#include "winframework/app/OvHtmlHelp.h"
#include "winframework/dialogs/OvDialog.h"
#include "winframework/errors/InternalErrorDialog.h"
#include "winframework/errors/OvSystemException.h"
#include "winframework/tests/FrameworkTestSupport.h"

namespace {

// Ties the registered template to ThrowingDialog's constructor and to each ScriptModal call that
// waits for the dialog, so all of these must use the same number.
constexpr UINT kIddThrowing = 41100;
constexpr UINT kThrowSystem = 5001;
constexpr UINT kThrowStandard = 5002;
constexpr UINT kThrowFramework = 5003;
constexpr UINT kThrowOther = 5004;
constexpr UINT kThrowStandardPointer = 5005;

// Makes the dialog known by its id; it has to run before a ThrowingDialog is shown, because the
// dialog brings only the id and no layout of its own. Each throwing button has one handler in the
// message map below.
void RegisterThrowingTemplate() {
  using ui::WidgetKind;
  ui::DialogTemplate t;
  t.id = kIddThrowing;
  t.caption = "Throwing";
  t.rect = CRect(0, 0, 200, 100);
  const DWORD tab = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  t.controls = {{WidgetKind::Button, kThrowSystem, "System", CRect(5, 5, 60, 19), tab},
                {WidgetKind::Button, kThrowStandard, "Standard", CRect(65, 5, 120, 19), tab},
                {WidgetKind::Button, kThrowFramework, "Framework", CRect(125, 5, 180, 19), tab},
                {WidgetKind::Button, kThrowOther, "Other", CRect(5, 25, 60, 39), tab},
                {WidgetKind::Button, kThrowStandardPointer, "Pointer", CRect(65, 25, 120, 39), tab},
                {WidgetKind::Button, IDHELP, "Help", CRect(5, 80, 55, 94), tab},
                {WidgetKind::Button, IDOK, "OK", CRect(90, 80, 140, 94), tab | BS_DEFPUSHBUTTON},
                {WidgetKind::Button, IDCANCEL, "Cancel", CRect(145, 80, 195, 94), tab}};
  ui::DialogTemplates::Register(t);
}

// Its text of 300 characters is longer than what reaches the screen, so the tests can see where
// the text is cut.
class LongFrameworkException : public CException {
public:
  CString GetErrorMessage() const override { return CString(std::string(300, 'x').c_str()); }
};

// One button per kind of thrown value, each thrown from inside message handling, where the dialog
// base has to catch it. The using declarations make the two unit conversions callable from a test.
class ThrowingDialog : public OvDialog {
public:
  explicit ThrowingDialog(unsigned helpTopic = 0) : OvDialog(kIddThrowing, nullptr, helpTopic) {}
  using OvDialog::FromDlgX;
  using OvDialog::FromDlgY;

protected:
  void OnSystem() { throw Exception(CString("The settings could not be read.")); }
  void OnStandard() { throw std::runtime_error("standard failure"); }
  // Thrown as a pointer, in the manner of MFC exceptions, so a handler that catches by reference
  // would not match it.
  void OnFramework() { throw new LongFrameworkException; }
  // An int matches no handler for an exception type, so only a catch-all can take it.
  void OnOther() { throw 42; }
  void OnStandardPointer() {
    // Static, because the thrown pointer is read after this function's locals are gone.
    static std::logic_error kept("pointer failure");
    // The type of a throw is the static type of its expression, so the cast makes this a
    // std::exception* and not a std::logic_error*.
    throw static_cast<std::exception*>(&kept);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ThrowingDialog, OvDialog)
  ON_BN_CLICKED(kThrowSystem, &ThrowingDialog::OnSystem)
  ON_BN_CLICKED(kThrowStandard, &ThrowingDialog::OnStandard)
  ON_BN_CLICKED(kThrowFramework, &ThrowingDialog::OnFramework)
  ON_BN_CLICKED(kThrowOther, &ThrowingDialog::OnOther)
  ON_BN_CLICKED(kThrowStandardPointer, &ThrowingDialog::OnStandardPointer)
END_MESSAGE_MAP()

class ExceptionNetTest : public wftest::FrameworkWorld {
protected:
  void SetUp() override {
    FrameworkWorld::SetUp();
    RegisterThrowingTemplate();
    // 15 is 1 + 2 + 4 + 8, the four low mask bits together. It is set before a test builds a
    // dialog, since a dialog takes its mask from the default when it is constructed.
    SetDefaultExceptionsHandled(15);
    App();
  }
  void TearDown() override {
    // The default outlives the dialogs, so a test that set it to 0 or 1 must not hand that value
    // on to the next one.
    SetDefaultExceptionsHandled(15);
    FrameworkWorld::TearDown();
  }
  // Clicks button in a modal ThrowingDialog; the internal-error screen, if
  // it comes, records its details and is answered with Ignore. Returns the
  // details shown ("" when no screen came); the dialog is closed with OK
  // afterwards when it is still open.
  std::string ClickAndIgnore(ThrowingDialog& dialog, UINT button, bool* stayedOpen = nullptr) {
    std::string shown;
    // The scripts nest in the order the windows appear: the outer one runs inside DoModal, and it
    // queues the sheet's script before the click, because the click returns only after the
    // internal-error screen has been answered.
    driver.ScriptModal(kIddThrowing, [&](CDialog& d) {
      driver.ScriptSheet([&](CPropertySheet& sheet) {
        auto* page = dynamic_cast<HandleExceptionPage*>(sheet.GetActivePage());
        // A failed ASSERT here leaves only the lambda, not the test, and the sheet is then not
        // answered by this script.
        ASSERT_NE(page, nullptr);
        shown = std::string(page->m_details);
        CString cancelText;
        // The screen's Cancel button is the one that carries the Ignore caption; it is read before
        // the click closes the sheet.
        sheet.GetDlgItem(IDCANCEL)->GetWindowText(cancelText);
        m_ignoreCaption = std::string(cancelText);
        driver.Click(sheet, IDCANCEL);
      });
      driver.Click(d, button);
      // Taken before the click on OK, which ends the dialog and would make the answer false every
      // time.
      if (stayedOpen) *stayedOpen = !d.IsEnded() && d.m_hWnd != nullptr;
      driver.Click(d, IDOK);
    });
    dialog.DoModal();
    return shown;
  }
  ui::test::Driver driver;
  // Filled only when the screen came up; otherwise it stays empty.
  std::string m_ignoreCaption;
};

TEST_F(ExceptionNetTest, ASystemExceptionFromAButtonShowsTheScreenAndIgnoreKeepsTheDialogOpen) {
  ThrowingDialog dialog;
  bool stayedOpen = false;
  EXPECT_EQ(ClickAndIgnore(dialog, kThrowSystem, &stayedOpen), "The settings could not be read.");
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(m_ignoreCaption, "&Ignore");
}

TEST_F(ExceptionNetTest, EachKindIsReportedWithItsText) {
  struct Case {
    UINT button;
    std::string text;
  };
  // The framework text goes in with 300 characters and is expected back with 255. The int carries
  // no text, so a fixed sentence stands in for it.
  const Case cases[] = {{kThrowStandard, "standard failure"},
                        {kThrowStandardPointer, "pointer failure"},
                        {kThrowFramework, std::string(255, 'x')},
                        {kThrowOther, "An unknown exception was caught in WindowProc()."}};
  for (const Case& c : cases) {
    // A fresh dialog for each case, because the helper ends the one it is given.
    ThrowingDialog dialog;
    EXPECT_EQ(ClickAndIgnore(dialog, c.button), c.text) << c.button;
  }
}

TEST_F(ExceptionNetTest, WithTheDefaultMaskSetToOneAStandardExceptionReachesTheCallerOfDoModal) {
  SetDefaultExceptionsHandled(1);
  ThrowingDialog dialog;
  // No sheet is scripted: the exception has to leave through the click, this script and DoModal.
  // Had the net caught it, the screen would have turned up among the unscripted modals.
  driver.ScriptModal(kIddThrowing, [&](CDialog& d) { driver.Click(d, kThrowStandard); });
  EXPECT_THROW(dialog.DoModal(), std::runtime_error);
  EXPECT_TRUE(driver.UnscriptedModals().empty());
}

TEST_F(ExceptionNetTest, ChangingTheDefaultLeavesDialogsThatExistAsTheyWere) {
  // Built while the default is 15 and keeps that value after the change; the dialog built after it
  // starts with 0. The click at the end shows that the kept mask still works, not just that it is
  // reported.
  ThrowingDialog before;
  SetDefaultExceptionsHandled(0);
  ThrowingDialog after;
  EXPECT_EQ(before.GetExceptionsHandled(), 15);
  EXPECT_EQ(after.GetExceptionsHandled(), 0);
  EXPECT_EQ(ClickAndIgnore(before, kThrowOther), "An unknown exception was caught in WindowProc().");
}

TEST_F(ExceptionNetTest, TheHelpButtonIsGreyWithoutATopicAndOpensTheTopicWithOne) {
  std::vector<unsigned long> opened;
  // The viewer sits in a shared instance and refers to the local vector, so it has to be taken out
  // again before the test returns.
  OvHtmlHelp::Instance()->SetViewer([&](const OvHelpRequest& r) { opened.push_back(r.topicId); });
  // Both 0 and 0xFFFFFFFF count as no topic; only 77 enables the button, so exactly one request is
  // expected.
  for (unsigned topic : {0u, 0xFFFFFFFFu, 77u}) {
    ThrowingDialog dialog(topic);
    driver.ScriptModal(kIddThrowing, [&](CDialog& d) {
      EXPECT_EQ(d.GetDlgItem(IDHELP)->IsWindowEnabled() != FALSE, topic == 77u) << topic;
      if (topic == 77u) driver.Click(d, IDHELP);
      driver.Click(d, IDCANCEL);
    });
    dialog.DoModal();
  }
  OvHtmlHelp::Instance()->SetViewer(nullptr);
  EXPECT_EQ(opened, std::vector<unsigned long>{77});
}

TEST_F(ExceptionNetTest, DialogUnitsConvertThroughTheDialogFont) {
  ThrowingDialog dialog;
  EXPECT_EQ(dialog.FromDlgX(0), 0);
  EXPECT_EQ(dialog.FromDlgY(0), 0);
  CRect r(0, 0, 1000, 1000);
  // Turns 1000 units into pixels, which gives the scale without knowing the font. With a height of
  // 1630, for example, -8 units are -13040 / 1000 = -13, since integer division cuts toward zero.
  dialog.MapDialogRect(&r);
  EXPECT_EQ(dialog.FromDlgX(4), 4 * r.Width() / 1000);
  EXPECT_EQ(dialog.FromDlgY(-8), -8 * r.Height() / 1000);
  EXPECT_LT(dialog.FromDlgX(-4), 0);
}

TEST_F(ExceptionNetTest, TheScreenOffersRestartAndTurnsItIntoExitAndShowsTheDetailsOnRequest) {
  driver.ScriptSheet([&](CPropertySheet& sheet) {
    CString text;
    sheet.GetDlgItem(ID_WIZFINISH)->GetWindowText(text);
    EXPECT_EQ(text, CString("R&estart"));
    EXPECT_EQ(sheet.GetDlgItem(ID_WIZBACK), nullptr);
    CPropertyPage* page = sheet.GetActivePage();
    page->GetDlgItem(13040)->GetWindowText(text);
    EXPECT_EQ(text, CString("&Restart WfTestApp."));
    EXPECT_TRUE(page->IsDlgButtonChecked(13040));
    // Clearing the restart box changes the finish button from restart to exit; the second click
    // sets it again and brings the first caption back.
    driver.Click(*page, 13040);
    sheet.GetDlgItem(ID_WIZFINISH)->GetWindowText(text);
    EXPECT_EQ(text, CString("&Exit"));
    driver.Click(*page, 13040);
    sheet.GetDlgItem(ID_WIZFINISH)->GetWindowText(text);
    EXPECT_EQ(text, CString("R&estart"));
    driver.Click(*page, 13026);
    driver.Click(sheet, IDCANCEL);
  });
  ShowInternalErrorDialog("");
  // The driver keeps the message boxes of the whole test, so the second call below is found at
  // index 1 and the count goes to 2.
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].text, "There were no more information about this problem.");

  driver.ScriptSheet([&](CPropertySheet& sheet) {
    driver.Click(*sheet.GetActivePage(), 13026);
    driver.Click(sheet, IDCANCEL);
  });
  ShowInternalErrorDialog("disk full");
  ASSERT_EQ(driver.MessageBoxes().size(), 2u);
  EXPECT_EQ(driver.MessageBoxes()[1].text, "Error reported by the exception handler:\n\ndisk full");
}

TEST_F(ExceptionNetTest, ExitOnTheScreenEndsTheProcessWithStatusOne) {
  // Empties the output buffers before the fork; otherwise the child would hold a copy of unwritten
  // text and could print it a second time.
  std::fflush(nullptr);
  // The exit is tried in a child, because it would end the test runner itself.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    bool reachedEnd = false;
    driver.ScriptSheet([&](CPropertySheet& sheet) {
      CPropertyPage* page = sheet.GetActivePage();
      driver.Click(*page, 13040);  // no restart
      driver.Click(sheet, ID_WIZFINISH);
    });
    ShowInternalErrorDialog("fatal");
    // Reached only when the screen returns instead of ending the process; the child then leaves
    // with 3, which the parent tells apart from the expected 1. _exit keeps the child from running
    // on into the remaining tests.
    reachedEnd = true;
    ::_exit(reachedEnd ? 3 : 4);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Rules out death by a signal, for which the exit status would mean nothing.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

TEST(SystemExceptionTest, CodesGiveTheirTextsAndAnUnknownCodeTheUnknownText) {
  struct Case {
    unsigned code;
    const char* text;
  };
  const Case cases[] = {
      {0xC0000094u, "A system exception occurred: The thread attempted to divide an integer value by an integer "
                    "divisor of zero"},
      {0xC0000005u, "A system exception occurred: Memory access violation"},
      {0x80000001u, "A system exception occurred: Guard page exception"},
      {0xC00000FDu, "A system exception occurred: The thread used up its stack"},
      {0x12345678u, "Unknown exception."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::string(OvSystemExceptionMessage(c.code)), c.text);
    try {
      // Called directly with a code and no exception details, so no real fault is needed; it must
      // throw, and returning counts as a failure.
      OvSETranslator(c.code, nullptr);
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      EXPECT_NE(dynamic_cast<const OvSystemException*>(&e), nullptr);
      EXPECT_EQ(std::string(e.Why()), c.text);
      // The clone belongs to the caller. It must keep the derived type even though it is made
      // through a reference to the base.
      std::unique_ptr<Exception> copy(e.Clone());
      EXPECT_NE(dynamic_cast<OvSystemException*>(copy.get()), nullptr);
    }
  }
}

TEST(SystemExceptionTest, ErrorTextsOfTheClassLibraryAndTheSystem) {
  class Trailing : public CException {
  public:
    CString GetErrorMessage() const override { return CString("bad file\n \t"); }
  };
  class Silent : public CException {
  public:
    CString GetErrorMessage() const override { return CString(); }
  };
  Trailing trailing;
  Silent silent;
  // White space at the end of a message is cut off, and an empty message is replaced by a general
  // text. For system codes the number is appended in brackets, also when the code has no text.
  EXPECT_EQ(CExceptionHelper::GetErrorMessage(&trailing), CString("bad file"));
  EXPECT_EQ(CExceptionHelper::GetErrorMessage(&silent), CString("Unknown error"));
  EXPECT_EQ(CExceptionHelper::GetErrorText(2), CString("No such file or directory (2)"));
  EXPECT_EQ(CExceptionHelper::GetErrorText(99999), CString("Unknown error. (99999)"));
}

}  // namespace
