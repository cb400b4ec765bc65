// The template lock dialogs, scripted: when "Lock" may be pressed, what a
// mismatch does, what the unlock dialog hands back, and the project's
// password question answered through the unlock dialog.
#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "app/templates/TemplateLockDialogs.h"
#include "platform/window/CWnd.h"
#include "platform/window/SystemServices.h"
#include "platform/window/headless/Driver.h"

namespace {

// BOOL is an integer in which any nonzero value means true, so it is compared with FALSE rather
// than with TRUE.
bool LockEnabled(CDialog& d) { return d.GetDlgItem(IDOK)->IsWindowEnabled() != FALSE; }

CString LockTestText(CDialog& d, int id) {
  CString text;
  d.GetDlgItemText(id, text);
  return text;
}

// The dialog painted: the padlock stands left of the texts, its body in its
// colour at the middle of the body and the dialog's face beside it.
void ExpectPadlock(ui::test::Driver& driver, CDialog& d, UINT iconId) {
  CWnd* icon = d.GetDlgItem(static_cast<int>(iconId));
  // A failed ASSERT leaves only this helper, not the script that called it, so the script still
  // reaches its Cancel click and the modal dialog ends.
  ASSERT_NE(icon, nullptr);
  CRect place;
  icon->GetWindowRect(&place);
  // GetWindowRect answers in screen coordinates, whereas the pixels below are addressed from the
  // dialog's client origin.
  d.ScreenToClient(&place);
  ASSERT_GT(place.Width(), 8);
  ASSERT_GT(place.Height(), 8);
  // The process id and the icon id in the name keep test runs side by side, and the two dialogs,
  // from sharing a picture.
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("ozlockicon-" + std::to_string(::getpid()) + "-" + std::to_string(iconId) + ".png"))
                               .string();
  ASSERT_TRUE(driver.RenderPng(d, path));
  cairo_surface_t* picture = cairo_image_surface_create_from_png(path.c_str());
  // The surface holds the pixels in memory by now. Removing the file before the status check means
  // that a failed check leaves no picture behind.
  std::filesystem::remove(path);
  ASSERT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS);
  // Cairo keeps a pixel as a 32-bit word with red in bits 16 to 23, while RGB puts red in the
  // lowest byte, so the channels are repacked before comparing. The stride counts bytes and may
  // exceed four times the width, hence the row offset is added before the cast.
  const auto pixel = [&](int x, int y) {
    const unsigned char* data = cairo_image_surface_get_data(picture);
    const std::uint32_t p =
        reinterpret_cast<const std::uint32_t*>(data + y * cairo_image_surface_get_stride(picture))[x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  };
  // The body is worked out for an icon at the origin, so place.left and place.top have to be added
  // to each coordinate taken from it.
  const CRect body = TemplateLockIcon::BodyRect(CRect(0, 0, place.Width(), place.Height()));
  // Beside the keyhole, half way down the body.
  const int x = place.left + body.left + body.Width() / 5, y = place.top + body.top + body.Height() / 2;
  EXPECT_EQ(pixel(x, y), TemplateLockIcon::kBodyColour) << x << "," << y;
  // The icon's bottom left corner lies outside the body and must show the dialog's face, so the
  // icon may not fill its whole rectangle with a colour of its own.
  EXPECT_EQ(pixel(place.left + 1, place.top + place.Height() - 1), GetSysColor(COLOR_BTNFACE));
  // The shackle over the body.
  bool shackle = false;
  // Searches the rows above the body and stops at the first exact match. One pixel is enough,
  // because smoothed edges may carry blended colours.
  for (int row = place.top; row < place.top + body.top && !shackle; ++row)
    for (int column = place.left; column < place.right && !shackle; ++column)
      shackle = pixel(column, row) == TemplateLockIcon::kShackleColour;
  EXPECT_TRUE(shackle);
  // The pixel lambda reads the surface's own memory, so the surface is released only after the
  // last sample.
  cairo_surface_destroy(picture);
}

TEST(TemplateLockDialogTest, BothDialogsShowThePadlockBesideTheirTexts) {
  ui::test::Driver driver;
  {
    OzmiraLockDlg dialog;
    // The script runs while DoModal has the dialog open, so the rectangles belong to live windows.
    // It has to end with a click that closes the dialog, or DoModal would not return.
    driver.ScriptModal(OzmiraLockDlg::kTemplateId, [&](CDialog& d) {
      ExpectPadlock(driver, d, OzmiraLockDlg::kIconId);
      CRect icon, edit;
      d.GetDlgItem(static_cast<int>(OzmiraLockDlg::kIconId))->GetWindowRect(&icon);
      d.GetDlgItem(static_cast<int>(OzmiraLockDlg::kPasswordId))->GetWindowRect(&edit);
      // Both rectangles are in screen coordinates, so they compare without conversion.
      EXPECT_LT(icon.right, edit.left);
      driver.Click(d, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  }
  OzmiraUnLockDlg dialog;
  driver.ScriptModal(OzmiraUnLockDlg::kTemplateId, [&](CDialog& d) {
    ExpectPadlock(driver, d, OzmiraUnLockDlg::kIconId);
    CRect icon, message;
    d.GetDlgItem(static_cast<int>(OzmiraUnLockDlg::kIconId))->GetWindowRect(&icon);
    d.GetDlgItem(static_cast<int>(OzmiraUnLockDlg::kMessageId))->GetWindowRect(&message);
    EXPECT_LT(icon.right, message.left);
    driver.Click(d, IDCANCEL);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST(TemplateLockDialogTest, LockIsEnabledOnlyForTwoTextsOfEqualLength) {
  // Only the lengths count for the button: "secret" and "SECRET" enable it although they differ.
  // The contents are compared when it is pressed, which the next test covers.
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
    // A new driver and dialog for each row keep typed text and scripts from carrying over to the
    // next.
    ui::test::Driver driver;
    OzmiraLockDlg dialog;
    // Starts as true, so the check for false below also fails if the script never ran.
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
  // The placeholder "x" shows that an empty result was really read from the field and is not just
  // the variable's first value.
  CString afterPassword = "x", afterConfirmation = "x";
  bool stillOpen = false;
  driver.ScriptModal(OzmiraLockDlg::kTemplateId, [&](CDialog& d) {
    CString caption;
    d.GetWindowText(caption);
    EXPECT_EQ(caption, CString("Lock Template"));
    driver.ReplaceText(d, OzmiraLockDlg::kPasswordId, "secret");
    // Six characters like the password but with another capital, so the button is enabled and the
    // press itself has to refuse.
    driver.ReplaceText(d, OzmiraLockDlg::kConfirmationId, "Secret");
    driver.Click(d, IDOK);
    // A refused press leaves the dialog open. This is noted before the second press, which does
    // end it.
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
  // Only the mismatch raises a message; the accepted press adds none.
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].text, "The two passwords are not identical.");
  EXPECT_EQ(dialog.GetPassword(), CString("Secret"));
}

TEST(TemplateLockDialogTest, UnlockHandsBackWhatWasTypedAndShowsTheCallersTexts) {
  ui::test::Driver driver;
  CString caption, message;
  // AskPasswordWithUnlockDialog opens the dialog itself, so the script must be waiting before it
  // is called.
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
    // Text is typed before Cancel, so an empty result shows that it was dropped and not merely
    // never entered.
    driver.ReplaceText(d, OzmiraUnLockDlg::kPasswordId, "typed");
    driver.Click(d, IDCANCEL);
  });
  CString cancelled;
  EXPECT_FALSE(AskPasswordWithUnlockDialog("text", "Unlock Project", cancelled));
  EXPECT_TRUE(cancelled.IsEmpty());

  // The template's own texts by default.
  OzmiraUnLockDlg plain;
  // The dialog is never shown here: its default texts are in place once it has been constructed.
  EXPECT_EQ(plain.m_title, CString("Unlock Template"));
  EXPECT_EQ(plain.m_message, CString("The template is locked. You need to provide the password to unlock it."));
}

}  // namespace
