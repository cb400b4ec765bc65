// The HTML editor's own dialogs, driven by control id: what each answers,
// what it refuses, and what it leaves alone on Cancel.
#include <gtest/gtest.h>

#include <vector>

#include "platform/window/BasicControls.h"
#include "platform/window/FindTextDialog.h"
#include "platform/window/HyperlinkDialog.h"
#include "platform/window/ImageDialog.h"
#include "platform/window/headless/Driver.h"

namespace {

// Runs the hyperlink, picture and find dialogs modally without a user. Each test hands the driver
// a callback for a dialog template and then calls DoModal; the callback fills fields and clicks
// buttons while the dialog is up, and results are checked on the dialog object once DoModal has
// returned. The callback must be in place before DoModal. A refused OK shows as IsEnded() still
// being false, so the same callback can correct the input and go on.
TEST(EditorDialogsTest, TheHyperlinkKindFollowsTheAddressAndBarePrefixesAreRefused) {
  ui::test::Driver driver(false);
  struct Case {
    const char* start;
    int kind;
  } cases[] = {{"mailto:a@b.org", 3}, {"file:///tmp/x.htm", 0}, {"ftp://x", 4}, {"", 1}};
  for (const Case& c : cases) {
    CHyperlinkDialog dialog(c.start);
    driver.ScriptModal(CHyperlinkDialog::kTemplateId, [&](CDialog& d) {
      EXPECT_EQ(driver.Get<CComboBox>(d, CHyperlinkDialog::kTypeBox).GetCurSel(), c.kind) << c.start;
      driver.Click(d, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // Cancel keeps the caller's address (an empty one is offered as "http://").
    EXPECT_EQ(std::string(dialog.m_url.GetString()), *c.start ? c.start : "http://");
  }
  CHyperlinkDialog dialog;
  driver.ScriptModal(CHyperlinkDialog::kTemplateId, [&](CDialog& d) {
    // Blanks around a bare prefix do not turn it into an address, so OK must leave the dialog
    // open.
    driver.ReplaceText(d, CHyperlinkDialog::kUrlEdit, "  https://  ");
    driver.Click(d, IDOK);
    EXPECT_FALSE(d.IsEnded());
    // "(other)" keeps the text as typed.
    driver.ReplaceText(d, CHyperlinkDialog::kUrlEdit, "news:group");
    driver.ChooseComboEntry(d, CHyperlinkDialog::kTypeBox, 4);
    driver.Click(d, IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(std::string(dialog.m_url.GetString()), "news:group");
}

TEST(EditorDialogsTest, ThePictureDialogNeedsASourceAndKeepsItWhenBrowseIsCancelled) {
  ui::test::Driver driver(false);
  CImageDialog dialog;
  dialog.m_source = "old.png";
  driver.ScriptModal(CImageDialog::kTemplateId, [&](CDialog& d) {
    // An empty script stands for a cancelled file dialog; it is set before the click because the
    // click opens that dialog.
    driver.ScriptFileDialog({});
    driver.Click(d, CImageDialog::kBrowse);
    CString source;
    d.GetDlgItemText(CImageDialog::kSourceEdit, source);
    EXPECT_EQ(std::string(source.GetString()), "old.png");
    driver.ReplaceText(d, CImageDialog::kSourceEdit, "   ");
    driver.Click(d, IDOK);
    EXPECT_FALSE(d.IsEnded());
    driver.ReplaceText(d, CImageDialog::kSourceEdit, "new.png");
    driver.ChooseComboEntry(d, CImageDialog::kAlignBox, 3);
    driver.Click(d, IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(std::string(dialog.m_source.GetString()), "new.png");
  EXPECT_EQ(std::string(dialog.GetAlignment().GetString()), "top");
  // GetAlignment works from m_align at the time of the call: entry 3 gave "top", entry 0 gives an
  // empty string.
  dialog.m_align = 0;
  EXPECT_TRUE(dialog.GetAlignment().IsEmpty());
}

TEST(EditorDialogsTest, FindNextHandsOverTheRequestAndSaysWhenNothingIsFound) {
  ui::test::Driver driver(false);
  std::vector<CFindTextDialog::Request> asked;
  int answers = 2;
  CFindTextDialog dialog([&](const CFindTextDialog::Request& r) {
    asked.push_back(r);
    // Two searches succeed and the third fails, as the counter is 2, 1 and then 0 when it is
    // compared.
    return answers-- > 0;
  });
  driver.ScriptModal(CFindTextDialog::kTemplateId, [&](CDialog& d) {
    driver.Click(d, IDOK);  // nothing to find yet: nobody is asked
    driver.ReplaceText(d, CFindTextDialog::kFindWhat, "needle");
    driver.Click(d, CFindTextDialog::kMatchCase);
    driver.Click(d, IDOK);
    // Match case stays checked from the first search, so the second request carries it together
    // with the new direction and whole word.
    driver.Click(d, CFindTextDialog::kUp);
    driver.Click(d, CFindTextDialog::kWholeWord);
    driver.Click(d, IDOK);
    // Checked before the third search: neither the OK with no text nor the two successful searches
    // may raise a message.
    EXPECT_TRUE(driver.MessageBoxes().empty());
    driver.Click(d, IDOK);
    EXPECT_FALSE(d.IsEnded());
    driver.Click(d, IDCANCEL);
  });
  dialog.DoModal();
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_TRUE(asked[0].matchCase && asked[0].forward && !asked[0].wholeWord);
  EXPECT_TRUE(asked[1].matchCase && !asked[1].forward && asked[1].wholeWord);
  EXPECT_EQ(dialog.GetFoundCount(), 2);
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].text, "Cannot find \"needle\".");
  EXPECT_EQ(driver.MessageBoxes()[0].caption, "Find");
}

}  // namespace
