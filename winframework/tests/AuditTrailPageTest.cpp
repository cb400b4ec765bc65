// The audit-trail settings page and the two questions behind it: the
// switches applied to a project's trail (with the events that say so), the
// administrator's lock, the page without a trail, clearing and saving the
// trail, and the extended user information asked for at a session's start.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/BasicControls.h"
#include "platform/window/headless/Driver.h"
#include "utilities/audit/AuditTrail.h"
#include "utilities/audit/AuditTrailSettings.h"
#include "utilities/config/XMLSection.h"
#include "utilities/system/OvSystemInfo.h"
#include "winframework/audit/AuditTrailPage.h"
#include "winframework/audit/AuditTrailSettingsUI.h"
#include "winframework/dialogs/CustomMessageBoxDlg.h"
#include "winframework/dialogs/OvInputDialog.h"
#include "winframework/resources/FrameworkResources.h"
#include "winframework/services/RegistrySection.h"
#include "winframework/tests/FrameworkTestSupport.h"

namespace {

namespace fs = std::filesystem;
using wftest::ReadAll;

// The control must exist in root, because the result of GetDlgItem is used without a check.
CString AuditPageTextOf(CWnd& root, UINT id) {
  CString text;
  root.GetDlgItem(static_cast<int>(id))->GetWindowText(text);
  return text;
}

// The trail's file, its settings document and the texts of answered boxes live in the fixture, so
// a test can compare what the page shows with what ended up in the file and in the settings. A
// trail returned by LoggingTrail is local to the test and is destroyed before these members.
class AuditTrailPageTest : public wftest::FrameworkWorld {
protected:
  void SetUp() override {
    FrameworkWorld::SetUp();
    App();
    m_trailPath = m_root + "/trail.xml";
  }
  // A logging trail of two sessions, saved, over a project settings section.
  std::unique_ptr<AuditTrail> LoggingTrail() {
    // The document is kept in the fixture because the trail works on a sub-section made from it. A
    // test can then open "AuditTrail" again from the same document and read what the trail stored
    // there.
    m_settings = std::make_unique<XMLSection>();
    auto trail = std::make_unique<AuditTrail>(m_trailPath.c_str(), "Gasoline",
                                              m_settings ? m_settings->CreateSubSection("AuditTrail") : nullptr);
    // Logging is switched on before the session begins and the event is added; the tests rely on
    // "Project created" being in the saved file.
    trail->GetAuditTrailSettings().SetLogEvents(1);
    trail->BeginSession();
    trail->AddEvent("Project created", nullptr, nullptr);
    EXPECT_TRUE(trail->Save());
    return trail;
  }
  // The next message box: its text is kept, button pressed.
  void AnswerBox(UINT button) {
    // Scripts are queued, so this must be called before the action that opens the box, once for
    // each expected box and in the order of the answers. The text is read before the click, since
    // the click ends the dialog.
    driver.ScriptModal(OvFrameworkIds::kCustomMessageBox, [this, button](CDialog& d) {
      m_boxes.push_back(AuditPageTextOf(d, CustomMessageBoxDlg::kMessageId).str());
      driver.Click(d, button);
    });
  }
  // Runs a sheet with the page; script acts on the page.
  int RunPage(AuditTrailPage& page, const std::function<void(CPropertySheet&)>& script) {
    // The sheet lives only for this call while the page belongs to the caller, who can still ask
    // it for IsDirty afterwards. The script has to be registered before DoModal, which does not
    // return until the script has pressed a button that closes the sheet. The result is that
    // button's id, such as IDOK.
    OvPropertySheet sheet("Options");
    sheet.AddPage(&page);
    driver.ScriptSheet(script);
    return static_cast<int>(sheet.DoModal());
  }
  bool Enabled(CWnd& page, UINT id) { return page.GetDlgItem(static_cast<int>(id))->IsWindowEnabled() != FALSE; }

  ui::test::Driver driver;
  std::string m_trailPath;
  std::unique_ptr<XMLSection> m_settings;
  // Texts of the answered message boxes, in the order they were shown.
  std::vector<std::string> m_boxes;
};

TEST_F(AuditTrailPageTest, TurningLoggingOffAndOnAgainIsRecordedInTheTrail) {
  auto trail = LoggingTrail();
  // Each run gets its own page object, so the check boxes seen in the script come from the trail's
  // settings at that moment and not from an earlier run.
  AuditTrailPage off(trail.get());
  EXPECT_EQ(RunPage(off,
                    [&](CPropertySheet& s) {
                      EXPECT_EQ(off.IsDlgButtonChecked(AuditTrailPage::kLogEventsId), static_cast<UINT>(BST_CHECKED));
                      EXPECT_EQ(off.IsDlgButtonChecked(AuditTrailPage::kPromptId), static_cast<UINT>(BST_UNCHECKED));
                      EXPECT_EQ(AuditPageTextOf(off, AuditTrailPage::kLogEventsId),
                                CString("&Log events to the Audit Trail"));
                      driver.Click(off, AuditTrailPage::kLogEventsId);
                      // The click marks the page as changed at once, but the trail's settings are
                      // looked at only after OK has closed the sheet.
                      EXPECT_TRUE(off.IsChanged());
                      driver.Click(s, IDOK);
                    }),
            IDOK);
  EXPECT_TRUE(off.IsDirty());
  EXPECT_FALSE(trail->GetAuditTrailSettings().GetLogEvents());
  int stored = -1;
  ASSERT_TRUE(m_settings);
  // This is a second section object over the same document, so a 0 read here proves that the
  // page's change went through the trail into the project's settings.
  std::unique_ptr<ConfigurationSection> section(m_settings->CreateSubSection("AuditTrail"));
  ASSERT_TRUE(section && section->ReadInt("LogEvents", stored));
  EXPECT_EQ(stored, 0);
  // The event is written before the session closes, and the file holds it.
  std::string file = ReadAll(m_trailPath);
  ASSERT_NE(file.find("Audit Trail turned off."), std::string::npos);
  EXPECT_LT(file.find("Audit Trail turned off."), file.rfind("CheckSum"));

  // The second page must open with the box cleared, which shows that the first page's change is
  // what a later page reads.
  AuditTrailPage on(trail.get());
  EXPECT_EQ(RunPage(on,
                    [&](CPropertySheet& s) {
                      EXPECT_EQ(on.IsDlgButtonChecked(AuditTrailPage::kLogEventsId), static_cast<UINT>(BST_UNCHECKED));
                      driver.Click(on, AuditTrailPage::kLogEventsId);
                      // Two switches are changed under a single OK, and both must arrive in the
                      // settings.
                      driver.Click(on, AuditTrailPage::kPromptId);
                      driver.Click(s, IDOK);
                    }),
            IDOK);
  EXPECT_TRUE(trail->GetAuditTrailSettings().GetLogEvents());
  EXPECT_TRUE(trail->GetAuditTrailSettings().GetPromptForExtendedUserInfo());
  // After logging was turned off the file already held the event without a Save from the test.
  // Here the test saves first, so that the file read next includes what was recorded since logging
  // came back on.
  ASSERT_TRUE(trail->Save());
  file = ReadAll(m_trailPath);
  // Everything recorded before is still there, and a new session says logging is on.
  EXPECT_NE(file.find("Project created"), std::string::npos);
  EXPECT_NE(file.find("Audit Trail turned off."), std::string::npos);
  EXPECT_GT(file.find("Audit Trail turned on."), file.find("Audit Trail turned off."));
}

TEST_F(AuditTrailPageTest, AnUnchangedPageLeavesTheTrailAlone) {
  auto trail = LoggingTrail();
  // The whole file is compared, so even a rewritten date or an added session without events would
  // be noticed.
  const std::string before = ReadAll(m_trailPath);
  AuditTrailPage page(trail.get());
  EXPECT_EQ(RunPage(page, [&](CPropertySheet& s) { driver.Click(s, IDOK); }), IDOK);
  EXPECT_FALSE(page.IsDirty());
  EXPECT_EQ(ReadAll(m_trailPath), before);
}

TEST_F(AuditTrailPageTest, ALockedPageOnlyLetsTheUserSaveTheTrail) {
  auto trail = LoggingTrail();
  struct Case {
    bool lockPage;
    bool lockedSettings;
  };
  // Either lock alone is enough, and the last case has neither. The trail is shared by the three
  // rounds, so that case also shows that SetLockedUI(false) takes back the lock set in the round
  // before.
  for (const Case c : {Case{true, false}, Case{false, true}, Case{false, false}}) {
    SCOPED_TRACE(testing::Message() << c.lockPage << c.lockedSettings);
    trail->GetAuditTrailSettings().SetLockedUI(c.lockedSettings);
    AuditTrailPage page(trail.get());
    // The page is locked before the sheet creates its controls, so the enabled states seen in the
    // script already reflect it.
    page.LockPage(c.lockPage);
    const bool locked = c.lockPage || c.lockedSettings;
    RunPage(page, [&](CPropertySheet& s) {
      EXPECT_EQ(Enabled(page, AuditTrailPage::kLogEventsId), !locked);
      EXPECT_EQ(Enabled(page, AuditTrailPage::kClearId), !locked);
      EXPECT_EQ(Enabled(page, AuditTrailPage::kPromptId), !locked);
      // Saving a copy does not change the trail, and its button stays enabled under both kinds of
      // lock.
      EXPECT_TRUE(Enabled(page, AuditTrailPage::kSaveId));
      driver.Click(s, IDCANCEL);
    });
  }
}

TEST_F(AuditTrailPageTest, WithoutATrailThePageShowsTheMachineWideValuesAndChangesNothing) {
  {
    // The block closes the registry section before the page is created and reads the values.
    RegistrySection admin(HKEY_LOCAL_MACHINE, AuditTrailSettingsUI::AdminKeyPath(), KEY_READ | KEY_WRITE, true);
    admin.WriteInt("LogEvents", 1);
    admin.WriteBool("PromptForExtendedUserInfo", true);
  }
  // Creating the page through its runtime class passes no trail, which is how this test gets a
  // page without one. The object is owned by made; page is only a typed view of it.
  std::unique_ptr<CCmdTarget> made(RUNTIME_CLASS(AuditTrailPage)->CreateObject());
  auto* page = dynamic_cast<AuditTrailPage*>(made.get());
  ASSERT_NE(page, nullptr);
  RunPage(*page, [&](CPropertySheet& s) {
    EXPECT_EQ(page->IsDlgButtonChecked(AuditTrailPage::kLogEventsId), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(page->IsDlgButtonChecked(AuditTrailPage::kPromptId), static_cast<UINT>(BST_CHECKED));
    // Unlike on a locked page, the Save button is disabled too, because there is no trail to save.
    for (UINT id : {AuditTrailPage::kLogEventsId, AuditTrailPage::kClearId, AuditTrailPage::kPromptId,
                    AuditTrailPage::kSaveId})
      EXPECT_FALSE(Enabled(*page, id)) << id;
    // OK is pressed on purpose instead of Cancel: even an accepted page must not count as dirty
    // when it has no trail.
    driver.Click(s, IDOK);
  });
  EXPECT_FALSE(page->IsDirty());
}

TEST_F(AuditTrailPageTest, ClearingAsksFirst) {
  auto trail = LoggingTrail();
  AuditTrailPage page(trail.get());
  // The answers are used in order: the first click on Clear gets No, the second gets Yes.
  AnswerBox(IDNO);
  AnswerBox(IDYES);
  RunPage(page, [&](CPropertySheet& s) {
    driver.Click(page, AuditTrailPage::kClearId);
    // Saving between the two clicks brings the file level with the trail in memory, so the search
    // below shows that No left the event there.
    ASSERT_TRUE(trail->Save());
    EXPECT_NE(ReadAll(m_trailPath).find("Project created"), std::string::npos);  // No keeps the trail
    driver.Click(page, AuditTrailPage::kClearId);
    // The sheet is cancelled, yet the checks below expect an empty trail: clearing takes effect
    // once the question is answered and does not wait for OK.
    driver.Click(s, IDCANCEL);
  });
  ASSERT_EQ(m_boxes.size(), 2u);
  EXPECT_EQ(m_boxes[0],
            "You are about to clear the entire Audit Trail of this investigation. Do you want to continue?");
  // The cleared trail is saved and read back. The old event must be gone, and the clearing itself
  // must be recorded as an event.
  ASSERT_TRUE(trail->Save());
  const std::string file = ReadAll(m_trailPath);
  EXPECT_EQ(file.find("Project created"), std::string::npos);
  EXPECT_NE(file.find("Audit Trail cleared."), std::string::npos);
}

TEST_F(AuditTrailPageTest, SavingWritesTheTrailWhereTheUserSaysAndTellsAboutTheStyleSheet) {
  auto trail = LoggingTrail();
  // The name has no extension; the file is expected as export.xml, so the dialog has to add it.
  const std::string target = m_root + "/export";
  driver.ScriptFileDialog({CString(target.c_str())});
  AnswerBox(IDOK);
  AuditTrailSettingsUI::AuditTrailViewSaveAsDialog(trail.get());
  ASSERT_TRUE(fs::exists(target + ".xml"));
  EXPECT_NE(ReadAll(target + ".xml").find("Project created"), std::string::npos);
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0],
            "The Audit Trail has been saved together with a .XSL file.\n\nTo view the .XML file, you must store the "
            ".XSL file in the same folder.");
  // A folder that does not exist is refused by the dialog: nothing is written.
  driver.ScriptFileDialog({CString((m_root + "/gone/export.xml").c_str())});
  AnswerBox(IDOK);
  AuditTrailSettingsUI::AuditTrailViewSaveAsDialog(trail.get());
  EXPECT_FALSE(fs::exists(m_root + "/gone"));
  // A null trail does nothing at all.
  AuditTrailSettingsUI::AuditTrailViewSaveAsDialog(nullptr);
  // A modal that opens without a script is listed here, so an empty list shows that the null trail
  // opened neither a file dialog nor a box.
  EXPECT_TRUE(driver.UnscriptedModals().empty());
}

TEST_F(AuditTrailPageTest, AnEmptyTrailIsNotOfferedForSaving) {
  // This trail has no session, no event and no settings section, and its file does not exist.
  AuditTrail trail((m_root + "/never-written.xml").c_str(), "Gasoline", nullptr);
  AnswerBox(IDOK);
  AuditTrailSettingsUI::AuditTrailViewSaveAsDialog(&trail);
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0], "Nothing to save. The audit trail is empty.");
  // No file dialog was opened: the only modal was the message.
  EXPECT_TRUE(driver.UnscriptedModals().empty());
}

TEST_F(AuditTrailPageTest, TheExtendedInformationIsKeptPerUserAndCancellingOffersToStopAsking) {
  // The text is stored under the current user's name, and the later calls without a name must find
  // that same entry.
  const CString user = OvSystemInfo::GetUserNameA();
  AuditTrailSettingsUI::SetExtendedUserInfo(user, "Chemist, lab 2");
  AuditTrailSettings settings(XMLSection::CreateXMLSectionFromString("<AuditTrail/>"));
  settings.SetPromptForExtendedUserInfo(true);
  // This starts as true so that the false expected below can only come from the call itself.
  bool disabled = true;
  driver.ScriptModal(0, [&](CDialog& d) {
    CString title;
    d.GetWindowText(title);
    EXPECT_EQ(title, CString("Edit Extended User Information"));
    EXPECT_EQ(AuditPageTextOf(d, OvInputDialog::kEditId), CString("Chemist, lab 2"));
    driver.ReplaceText(d, OvInputDialog::kEditId, "Chemist, lab 3");
    driver.Click(d, IDOK);
  });
  // OK returns the edited text and also stores it for the user, as the read without a name
  // confirms.
  EXPECT_EQ(AuditTrailSettingsUI::EditExtendedUserInfo(&settings, disabled, nullptr), CString("Chemist, lab 3"));
  EXPECT_FALSE(disabled);
  EXPECT_EQ(AuditTrailSettingsUI::GetExtendedUserInfo(), CString("Chemist, lab 3"));

  struct Case {
    bool fromWindow;
    bool locked;
    UINT answer;  // 0: no question expected
    bool disabled;
  };
  CWnd window;
  // Cancelling leads to the question only when no window is passed and the settings are not
  // locked. In the second case Yes sets disabled to true and turns the prompt off; in the third
  // and fourth no question appears, so the prompt stays on.
  for (const Case c : {Case{false, false, IDNO, false}, Case{false, false, IDYES, true}, Case{true, false, 0, false},
                       Case{false, true, 0, false}}) {
    SCOPED_TRACE(testing::Message() << c.fromWindow << c.locked << c.answer);
    // The Yes of the second case turned the prompt off in these shared settings. Without this
    // reset the third case would start with it off and fail its check that it is on.
    settings.SetPromptForExtendedUserInfo(true);
    settings.SetLockedUI(c.locked);
    m_boxes.clear();
    // The input dialog is scripted under 0 and the message box under its own id, so Cancel and the
    // answer that follows can both be set up before the call.
    driver.ScriptModal(0, [&](CDialog& d) { driver.Click(d, IDCANCEL); });
    if (c.answer != 0) AnswerBox(c.answer);
    EXPECT_EQ(AuditTrailSettingsUI::EditExtendedUserInfo(&settings, disabled, c.fromWindow ? &window : nullptr),
              CString(""));
    // The variable is not reset between rounds: it is true after the second case, so the third
    // passes only if the call writes false itself.
    EXPECT_EQ(disabled, c.disabled);
    EXPECT_EQ(settings.GetPromptForExtendedUserInfo(), !c.disabled);
    if (c.answer != 0) {
      ASSERT_EQ(m_boxes.size(), 1u);
      EXPECT_EQ(m_boxes[0], "Do you want to disable the prompting for extended user info on the current project?");
    } else {
      EXPECT_TRUE(m_boxes.empty());
    }
    // Cancel returns an empty text but must not erase the stored one, which is still the text
    // accepted in the first dialog.
    EXPECT_EQ(AuditTrailSettingsUI::GetExtendedUserInfo(), CString("Chemist, lab 3"));
  }
  EXPECT_TRUE(driver.UnscriptedModals().empty());
}

}  // namespace
