// The system's message boxes: remembered answers in the profile and in a
// settings section, the check-box box, muted information boxes, the button
// row and custom button texts.
#include <memory>

#include "platform/win/MessageBox.h"
#include "platform/window/BasicControls.h"
#include "platform/window/DialogTemplate.h"
#include "platform/window/headless/Driver.h"
#include "utilities/config/XMLSection.h"
#include "winframework/dialogs/CustomMessageBoxDlg.h"
#include "winframework/dialogs/MessageBoxes.h"
#include "winframework/resources/FrameworkResources.h"
#include "winframework/tests/FrameworkTestSupport.h"

namespace {

// The driver matches a script to a modal dialog by this template id.
constexpr UINT kBox = OvFrameworkIds::kCustomMessageBox;

// Answers the modal boxes from scripts set up beforehand, since DoModal would otherwise wait for a
// user. A script must be queued before the call that opens its box.
class MessageBoxTest : public wftest::FrameworkWorld {
protected:
  void SetUp() override {
    FrameworkWorld::SetUp();
    App();
  }
  // The next box: optionally ticks the check box, then presses button.
  void Answer(UINT button, bool tick) {
    // The script runs later, when the box opens and Answer has already returned, so button and
    // tick are captured by value. The check box is ticked first because pressing the button ends
    // the dialog.
    driver.ScriptModal(kBox, [this, button, tick](CDialog& d) {
      ++m_shown;
      if (tick) driver.Click(d, CustomMessageBoxDlg::kCheckBoxId);
      driver.Click(d, button);
    });
  }
  ui::test::Driver driver;
  // Counts only the boxes answered through Answer; tests that call ScriptModal directly do not
  // change it.
  int m_shown = 0;
};

// With a stored answer the function returns it without opening a box. The check on unscripted
// modals is the one that proves this, because m_shown would also stay 0 if a box appeared that had
// no script.
TEST_F(MessageBoxTest, AStoredAnswerComesBackWithoutAnyBox) {
  App().WriteProfileInt(GetDontShowAgainRegistrySection(), "WarnOnSaveNewFormat", IDNO);
  EXPECT_FALSE(ShowDontShowAgainMessage("WarnOnSaveNewFormat"));
  EXPECT_EQ(OvDontShowAgainMessageBox("WarnOnSaveNewFormat", "Save in the new format?", MB_YESNO), IDNO);
  EXPECT_TRUE(driver.UnscriptedModals().empty());
  EXPECT_EQ(m_shown, 0);
}

// -1 stands for "nothing stored", so it can never count as a remembered answer. The box is shown
// and its own result is returned.
TEST_F(MessageBoxTest, AStoredMinusOneCountsAsMissing) {
  App().WriteProfileInt(GetDontShowAgainRegistrySection(), "LabelsOnBigProjects", -1);
  EXPECT_TRUE(ShowDontShowAgainMessage("LabelsOnBigProjects"));
  Answer(IDOK, false);
  EXPECT_EQ(OvDontShowAgainMessageBox("LabelsOnBigProjects", "Many labels.", MB_OK), IDOK);
  EXPECT_EQ(m_shown, 1);
}

// Cancel means no decision was made, so it is not stored even with the box ticked, and the
// question comes up again. After a ticked No the third call has no script and must be answered
// from the profile, which keeps the count at 2.
TEST_F(MessageBoxTest, ACheckedAnswerIsRememberedButACancelledOneNever) {
  Answer(IDCANCEL, true);
  EXPECT_EQ(OvDontShowAgainMessageBox("Overwrite", "Overwrite the file?", MB_YESNOCANCEL), IDCANCEL);
  EXPECT_TRUE(ShowDontShowAgainMessage("Overwrite"));

  Answer(IDNO, true);
  EXPECT_EQ(OvDontShowAgainMessageBox("Overwrite", "Overwrite the file?", MB_YESNOCANCEL), IDNO);
  EXPECT_FALSE(ShowDontShowAgainMessage("Overwrite"));
  EXPECT_EQ(OvDontShowAgainMessageBox("Overwrite", "Overwrite the file?", MB_YESNOCANCEL), IDNO);
  EXPECT_EQ(m_shown, 2);
  // The section name is spelled out here instead of calling GetDontShowAgainRegistrySection, so a
  // change of that name, which would lose the stored answers, fails the test.
  EXPECT_EQ(App().GetProfileInt("DontShowAgainMessages", "Overwrite", -1), static_cast<UINT>(IDNO));
}

TEST_F(MessageBoxTest, AnUncheckedAnswerIsNotRemembered) {
  Answer(IDYES, false);
  EXPECT_EQ(OvDontShowAgainMessageBox("Ask", "Go on?", MB_YESNO), IDYES);
  EXPECT_TRUE(ShowDontShowAgainMessage("Ask"));
}

// With a section passed in, the answer is kept there under the message's key as the plain button
// id. The second call has no script, so the IDYES it returns can only come from the section.
TEST_F(MessageBoxTest, TheSectionVariantRemembersInTheSection) {
  std::unique_ptr<ConfigurationSection> section(XMLSection::CreateXMLSectionFromString("<Options/>"));
  ASSERT_TRUE(section);
  // Both pointers own their sections. This one is declared later and is therefore destroyed before
  // the section it was taken from.
  std::unique_ptr<ConfigurationSection> options(section->CopyAndChangeSubSection("Options"));
  ASSERT_TRUE(options);
  Answer(IDYES, true);
  EXPECT_EQ(OvDontShowAgainMessageBox(options.get(), "ShowAuditTrailSaveMessage", "Save the trail?", MB_YESNO), IDYES);
  int stored = 0;
  ASSERT_TRUE(options->ReadInt("ShowAuditTrailSaveMessage", stored));
  EXPECT_EQ(stored, IDYES);
  EXPECT_EQ(OvDontShowAgainMessageBox(options.get(), "ShowAuditTrailSaveMessage", "Save the trail?", MB_YESNO), IDYES);
  EXPECT_EQ(m_shown, 1);
}

TEST_F(MessageBoxTest, YesAndNoTextsApplyOnlyToYesNoBoxes) {
  driver.ScriptModal(kBox, [&](CDialog& d) {
    CString yes;
    d.GetDlgItem(IDYES)->GetWindowText(yes);
    EXPECT_EQ(yes, CString("Replace all of them"));
    CRect r;
    d.GetDlgItem(IDYES)->GetWindowRect(&r);
    // 50 dialog units is the width compared against; the longer custom text must make the button
    // wider than that.
    EXPECT_GT(r.Width(), ui::DialogUnitsToPixels(CRect(0, 0, 50, 14)).Width());
    CString no;
    d.GetDlgItem(IDNO)->GetWindowText(no);
    EXPECT_EQ(no, CString("&No"));
    EXPECT_TRUE(d.GetDlgItem(IDYES)->IsWindowVisible());
    // The dialog holds the buttons of the other styles too and merely hides them, so a test has to
    // check visibility and not whether the control exists.
    EXPECT_FALSE(d.GetDlgItem(IDOK)->IsWindowVisible());
    driver.Click(d, IDYES);
  });
  EXPECT_EQ(OvMessageBox("Replace?", MB_YESNO, "Replace all of them", ""), IDYES);

  driver.ScriptModal(kBox, [&](CDialog& d) {
    EXPECT_TRUE(d.GetDlgItem(IDOK)->IsWindowVisible());
    EXPECT_FALSE(d.GetDlgItem(IDYES)->IsWindowVisible());
    driver.Click(d, IDOK);
  });
  // The custom texts are passed but have no Yes or No button to go to, so the box keeps its plain
  // OK.
  EXPECT_EQ(OvMessageBox("Done.", MB_OK, "ignored", "ignored"), IDOK);
}

TEST_F(MessageBoxTest, AYesNoBoxCannotBeCancelled) {
  // Starts as true so that the check for a missing close box fails if the script never runs. The
  // style has to be read inside the script, while the dialog exists.
  bool closeBox = true;
  driver.ScriptModal(kBox, [&](CDialog& d) {
    closeBox = (d.GetStyle() & WS_SYSMENU) != 0;
    driver.Close(d);
    driver.Click(d, IDCANCEL);
    driver.KeyDown(d, VK_ESCAPE);
    // Closing, a Cancel command and Escape have all been tried by now and none may end the dialog;
    // only Yes or No does.
    EXPECT_FALSE(d.IsEnded());
    driver.Click(d, IDNO);
  });
  EXPECT_EQ(OvMessageBox("Keep?", MB_YESNO), IDNO);
  EXPECT_FALSE(closeBox) << "a Yes/No question shows no close box";
  // Any other box ends with Cancel on Escape, even one without a Cancel
  // button, and keeps its close box.
  driver.ScriptModal(kBox, [&](CDialog& d) {
    closeBox = (d.GetStyle() & WS_SYSMENU) != 0;
    driver.KeyDown(d, VK_ESCAPE);
  });
  // A box with nothing but an OK button can therefore return IDCANCEL, so callers must not assume
  // IDOK is the only result.
  EXPECT_EQ(OvMessageBox("Done.", MB_OK), IDCANCEL);
  EXPECT_TRUE(closeBox);
  driver.ScriptModal(kBox, [&](CDialog& d) {
    closeBox = (d.GetStyle() & WS_SYSMENU) != 0;
    driver.Click(d, IDCANCEL);
  });
  EXPECT_EQ(OvMessageBox("Save?", MB_YESNOCANCEL), IDCANCEL);
  EXPECT_TRUE(closeBox);
}

// Muting applies to the plain OK box with the information icon, which returns IDOK as if it had
// been pressed. A box that offers a choice is still shown, because no answer could be assumed for
// it.
TEST_F(MessageBoxTest, MutedInformationBoxesAnswerAtOnceWhileQuestionsAreStillShown) {
  App().MuteInfoMessages(true);
  EXPECT_EQ(OvMessageBox("Saved.", MB_OK | MB_ICONINFORMATION), IDOK);
  EXPECT_EQ(m_shown, 0);
  Answer(IDCANCEL, false);
  EXPECT_EQ(OvMessageBox("Continue?", MB_OKCANCEL), IDCANCEL);
  EXPECT_EQ(m_shown, 1);
  EXPECT_TRUE(driver.UnscriptedModals().empty());
}

// The box is ticked and then cancelled, and checked must still read false. Only the second round,
// ended with OK, reports the tick.
TEST_F(MessageBoxTest, TheCheckBoxBoxReportsTheStateUnlessCancelled) {
  driver.ScriptModal(kBox, [&](CDialog& d) {
    CString text;
    d.GetDlgItem(CustomMessageBoxDlg::kCheckBoxId)->GetWindowText(text);
    EXPECT_EQ(text, CString("&Don't show this message again"));
    EXPECT_TRUE(d.GetDlgItem(CustomMessageBoxDlg::kCheckBoxId)->IsWindowVisible());
    driver.Click(d, CustomMessageBoxDlg::kCheckBoxId);
    driver.Click(d, IDCANCEL);
  });
  bool checked = false;
  EXPECT_EQ(CheckBoxMessageBox("Note.", checked, MB_OKCANCEL), IDCANCEL);
  EXPECT_FALSE(checked);

  Answer(IDOK, true);
  EXPECT_EQ(CheckBoxMessageBox("Note.", checked, MB_OKCANCEL, "Remember"), IDOK);
  EXPECT_TRUE(checked);
}

TEST_F(MessageBoxTest, TextsOfResourceIdsFillTheBox) {
  driver.ScriptModal(kBox, [&](CDialog& d) {
    CString text;
    d.GetDlgItem(CustomMessageBoxDlg::kMessageId)->GetWindowText(text);
    EXPECT_EQ(text, CString("Unknown error occurred."));
    driver.Click(d, IDOK);
  });
  // Passes a string resource id instead of a text; the box must show the string behind it.
  EXPECT_EQ(OvMessageBox(OvFrameworkIds::kUnknownErrorTitle, MB_OK), IDOK);
}

// A box or dialog without a given owner belongs to the top-level window of
// the main window, or to none when there is no main window; a given owner
// is kept.
TEST_F(MessageBoxTest, WithoutAGivenOwnerABoxBelongsToTheMainWindowsTopLevelWindow) {
  CWnd frame, pane;
  ASSERT_TRUE(frame.Create(nullptr, "main", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
  ASSERT_TRUE(pane.Create(nullptr, "pane", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &frame, 1));
  // One row of the table: the application's main window, the owner passed in, and the owner the
  // box should end up with. The third row has a child pane as main window, so the search must
  // climb to its top-level frame. The last row shows that a given owner is kept even when it is a
  // child window.
  struct Case {
    CWnd* mainWindow;
    CWnd* given;
    CWnd* owner;
  } cases[] = {{nullptr, nullptr, nullptr}, {&frame, nullptr, &frame}, {&pane, nullptr, &frame},
               {&frame, &pane, &pane}};
  for (const Case& c : cases) {
    App().m_pMainWnd = c.mainWindow;
    // Starts as a window that the first three rows do not expect, so a leftover value cannot pass
    // for a result there.
    CWnd* owner = &pane;
    bool shown = false;
    driver.ScriptModal(kBox, [&](CDialog& d) {
      shown = true;
      owner = d.GetOwner();
      driver.Click(d, IDOK);
    });
    CustomMessageBoxDlg box(MB_OK, 0xFFFFFFFFu, c.given);
    box.m_message = "Owned?";
    EXPECT_EQ(box.DoModal(), IDOK);
    EXPECT_TRUE(shown);
    EXPECT_EQ(owner, c.owner) << (c.mainWindow == &pane ? "pane" : c.mainWindow ? "frame" : "none");
  }
  // frame and pane are local to this test, so the application must not keep pointing at them after
  // it ends.
  App().m_pMainWnd = nullptr;
}

// The four icon values of the Windows MB_ICON flags map to themselves. No icon (0x00) and
// unassigned combinations such as 0x50 fall back to 0x30, the warning icon. The kind is known
// right after construction, so no box has to be opened.
TEST(CustomMessageBoxIconTest, TheIconBitsChooseTheIconAndEverythingElseWarns) {
  const std::pair<unsigned, unsigned> cases[] = {{0x10, 0x10}, {0x20, 0x20}, {0x30, 0x30}, {0x40, 0x40},
                                                 {0x00, 0x30}, {0x50, 0x30}, {0xF0, 0x30}};
  for (const auto& [style, icon] : cases) {
    CustomMessageBoxDlg box(style, 0, nullptr);
    EXPECT_EQ(box.GetIconKind(), icon) << style;
  }
}

}  // namespace
