#include <gtest/gtest.h>

#include <regex>

#include "platform/window/headless/Driver.h"
#include "winframework/about/AboutDialog.h"
#include "winframework/drawing/StandardFont.h"
#include "winframework/tests/FrameworkTestSupport.h"

namespace {

class AboutDialogTest : public wftest::FrameworkWorld {
protected:
  // The box's fonts go while the window layer that made them still lives.
  void TearDown() override {
    StandardFont::UnloadFonts();
    FrameworkWorld::TearDown();
  }
};

TEST_F(AboutDialogTest, DefaultsAreTheApplicationAndItsBitmap) {
  ui::test::Driver driver;
  App();
  AboutDialog dialog(nullptr, nullptr, 0xFFFFFFFFu);
  EXPECT_EQ(dialog.GetBitmapId(), 13024u);
  CString caption, title, version;
  driver.ScriptModal(AboutDialog::kTemplateId, [&](CDialog& d) {
    d.GetWindowText(caption);
    d.GetDlgItemText(13085, title);
    d.GetDlgItemText(13335, version);
    driver.Click(d, IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(title, CString(wftest::kAppName));
  EXPECT_EQ(caption, CString("About ") + wftest::kAppName);
  EXPECT_EQ(std::string(static_cast<const char*>(version)).rfind("Version ", 0), 0u);
  // The library's build date, which need not be the day this test was
  // compiled: a build can pass midnight, and the cache keeps objects.
  EXPECT_TRUE(std::regex_search(std::string(static_cast<const char*>(version)),
                                std::regex(", (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [ 0-9][0-9] [0-9]{4}$")))
      << version;
}

TEST_F(AboutDialogTest, TitleColoursAndTheMakersBox) {
  EXPECT_EQ(AboutDialog::TitleColor("Tarvo-K+"), static_cast<long>(RGB(65, 44, 104)));
  EXPECT_EQ(AboutDialog::TitleColor("Tarvo-K"), static_cast<long>(RGB(85, 39, 101)));
  EXPECT_EQ(AboutDialog::TitleColor("Tarvo-K "), -1);
  ui::test::Driver driver;
  App();
  AboutDialog dialog(nullptr, "Product", 7);
  bool makerShown = false;
  driver.ScriptModal(AboutNordveDialog::kTemplateId, [&](CDialog&) { makerShown = true; });
  driver.ScriptModal(AboutDialog::kTemplateId, [&](CDialog& d) {
    driver.Click(d, 13000);
    driver.Click(d, IDOK);
  });
  dialog.DoModal();
  EXPECT_TRUE(makerShown);
}

}  // namespace
