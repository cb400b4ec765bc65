// The template lock dialogs, scripted: when "Lock" may be pressed, what a
// mismatch does, what the unlock dialog hands back, and the project's
// password question answered through the unlock dialog.
#include <gtest/gtest.h>

#include <string>

#include "app/templates/TemplateLockDialogs.h"
#include "platform/window/CWnd.h"
#include "platform/window/headless/Driver.h"

namespace {

bool LockEnabled(CDialog& d) { return d.GetDlgItem(IDOK)->IsWindowEnabled() != FALSE; }

CString LockTestText(CDialog& d, int id) {
  CString text;
  d.GetDlgItemText(id, text);
  return text;
}

TEST(TemplateLockDialogTest, LockIsEnabledOnlyForTwoTextsOfEqualLength) {
  const struct {
    const char* password;
    const char* confirmation;
    bool enabled;
  } cases[] = {
      {"", "", false},         {"secret", "", false},      {"secret", "secre", false},
      {"secret", "secrets", false}, {"secret", "secret", true}, {"secret", "SECRET", true},
      {"", "x", false},
  };
  for (const auto& c : cases) {
    ui::test::Driver driver;
    OzmiraLockDlg dialog;
    bool initiallyEnabled = true, enabled = false;
    driver.ScriptModal(OzmiraLockDlg::kTemplateId, [&](CDialog& d) {
      initiallyEnabled = LockEnabled(d);
      driver.ReplaceText(d, OzmiraLockDlg::kPasswordId, c.password);
      driver.ReplaceText(d, OzmiraLockDlg::kConfirmationId, c.confirmation);
      enabled = LockEnabled(d);
      driver.Click(d, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_FALSE(initiallyEnabled);
    EXPECT_EQ(enabled, c.enabled) << c.password << " / " << c.confirmation;
    EXPECT_TRUE(dialog.GetPassword().IsEmpty()) << "Cancel keeps no password";
  }
}

TEST(TemplateLockDialogTest, DifferentTextsAreRefusedAndEmptiedThenEqualOnesLock) {
  ui::test::Driver driver;
  OzmiraLockDlg dialog;
  CString afterPassword = "x", afterConfirmation = "x";
  bool stillOpen = false;
  driver.ScriptModal(OzmiraLockDlg::kTemplateId, [&](CDialog& d) {
    CString caption;
    d.GetWindowText(caption);
    EXPECT_EQ(caption, CString("Lock Template"));
    driver.ReplaceText(d, OzmiraLockDlg::kPasswordId, "secret");
    driver.ReplaceText(d, OzmiraLockDlg::kConfirmationId, "Secret");
    driver.Click(d, IDOK);
    stillOpen = !d.IsEnded();
    afterPassword = LockTestText(d, OzmiraLockDlg::kPasswordId);
    afterConfirmation = LockTestText(d, OzmiraLockDlg::kConfirmationId);
    EXPECT_FALSE(LockEnabled(d)) << "empty again";
    driver.ReplaceText(d, OzmiraLockDlg::kPasswordId, "Secret");
    driver.ReplaceText(d, OzmiraLockDlg::kConfirmationId, "Secret");
    driver.Click(d, IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(stillOpen);
  EXPECT_TRUE(afterPassword.IsEmpty());
  EXPECT_TRUE(afterConfirmation.IsEmpty());
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].text, "The two passwords are not identical.");
  EXPECT_EQ(dialog.GetPassword(), CString("Secret"));
}

TEST(TemplateLockDialogTest, UnlockHandsBackWhatWasTypedAndShowsTheCallersTexts) {
  ui::test::Driver driver;
  CString caption, message;
  driver.ScriptModal(OzmiraUnLockDlg::kTemplateId, [&](CDialog& d) {
    d.GetWindowText(caption);
    message = LockTestText(d, OzmiraUnLockDlg::kMessageId);
    driver.ReplaceText(d, OzmiraUnLockDlg::kPasswordId, "Right one");
    driver.Click(d, IDOK);
  });
  CString password;
  ASSERT_TRUE(AskPasswordWithUnlockDialog("The project is locked. You need to provide the password to unlock it.",
                                          "Unlock Project", password));
  EXPECT_EQ(caption, CString("Unlock Project"));
  EXPECT_EQ(message, CString("The project is locked. You need to provide the password to unlock it."));
  EXPECT_EQ(password, CString("Right one"));

  // Cancel answers false and leaves the password empty.
  driver.ScriptModal(OzmiraUnLockDlg::kTemplateId, [&](CDialog& d) {
    driver.ReplaceText(d, OzmiraUnLockDlg::kPasswordId, "typed");
    driver.Click(d, IDCANCEL);
  });
  CString cancelled;
  EXPECT_FALSE(AskPasswordWithUnlockDialog("text", "Unlock Project", cancelled));
  EXPECT_TRUE(cancelled.IsEmpty());

  // The template's own texts by default.
  OzmiraUnLockDlg plain;
  EXPECT_EQ(plain.m_title, CString("Unlock Template"));
  EXPECT_EQ(plain.m_message, CString("The template is locked. You need to provide the password to unlock it."));
}

}  // namespace
