// The application selection dialog: when it asks at all, which row it
// starts on, what OK stores as the default and the last choice, and rows
// whose package texts cannot break the markup.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/templates/ApplicationPackage.h"
#include "app/templates/SelectApplicationDialog.h"
#include "platform/win/Registry.h"
#include "platform/window/CWinApp.h"
#include "platform/window/headless/Driver.h"
#include "platform/toolkit/Markup.h"

namespace {

class SelectApplicationDialogTest : public testing::Test {
protected:
  void SetUp() override {
    char name[] = "/tmp/ozselectappXXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    folder = name;
    OvRegistryStore::SetFolder(folder);
    app.SetRegistryKey("OzmiraSelectApplicationTest");
    keptFolder = ApplicationRegistry::Instance().folder;
    ApplicationRegistry::Instance().folder.Empty();  // the dialog's reload finds nothing on disk
  }
  void TearDown() override {
    ApplicationRegistry::Instance().packages.clear();
    ApplicationRegistry::Instance().folder = keptFolder;
    OvRegistryStore::SetFolder("");
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  // Packages as the registry would have loaded them.
  void Install(std::initializer_list<std::pair<const char*, const char*>> packages) {
    int id = 10;
    for (const auto& [file, name] : packages) {
      ApplicationPackage package((folder + "/" + file + ".ozapplication").c_str());
      package.settings.name = name;
      package.settings.description = CString(name) + " data";
      package.id = id++;
      ApplicationRegistry::Instance().packages.push_back(package);
    }
  }
  std::string Profile(const char* key) { return app.GetProfileString("Settings", key, "").GetString(); }

  std::string folder;
  CString keptFolder;
  CWinApp app{"Ozmira"};
  ui::test::Driver driver;
};

TEST_F(SelectApplicationDialogTest, WithoutPackagesOrWithADefaultNoDialogAppears) {
  {
    SelectApplicationDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetSelectedId(), 0);
  }
  const struct {
    const char* stored;
    bool asks;
    int id;
  } cases[] = {{"Default", false, 0}, {"foods", false, 11}, {"Gone", true, 0}, {"", true, 0}};
  for (const auto& c : cases) {
    app.WriteProfileString("Settings", "DefaultApplication", c.stored);
    SelectApplicationDialog dialog;
    Install({{"metals", "Metals"}, {"foods", "Foods"}});
    bool shown = false;
    driver.ScriptModal(SelectApplicationDialog::kTemplateId, [&](CDialog& d) {
      shown = true;
      driver.Click(d, IDCANCEL);
    });
    const INT_PTR result = dialog.DoModal();
    EXPECT_EQ(shown, c.asks) << c.stored;
    EXPECT_EQ(result, c.asks ? IDCANCEL : IDOK) << c.stored;
    if (!c.asks) {
      EXPECT_EQ(dialog.GetSelectedId(), c.id) << c.stored;
    }
    ApplicationRegistry::Instance().packages.clear();
    // A dialog that was not answered leaves the profile alone.
    EXPECT_EQ(Profile("DefaultApplication"), c.stored);
  }
}

TEST_F(SelectApplicationDialogTest, GenericWithTheBoxStoresDefaultAndAPackageChoiceIsRemembered) {
  SelectApplicationDialog dialog;
  Install({{"metals", "Metals"}, {"foods", "Foods"}});
  std::vector<CString> rows;
  int startRow = -1;
  driver.ScriptModal(SelectApplicationDialog::kTemplateId, [&](CDialog& d) {
    auto& self = static_cast<SelectApplicationDialog&>(d);
    for (int i = 0; i < self.GetList().GetCount(); ++i)
      if (const MarkupListItem* item = self.GetList().GetMarkupItem(i)) rows.push_back(item->markup);
    startRow = self.GetList().GetCurSel();
    driver.Click(d, SelectApplicationDialog::kDefaultCheckId);
    driver.Click(d, IDOK);
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  ASSERT_EQ(rows.size(), 3u) << "two packages and Generic";
  EXPECT_NE(std::string(rows[2].GetString()).find(">Generic<"), std::string::npos);
  EXPECT_EQ(startRow, 2) << "without a default package and a last choice, Generic";
  EXPECT_EQ(dialog.GetSelectedId(), 0);
  EXPECT_EQ(Profile("DefaultApplication"), "Default");
  EXPECT_EQ(Profile("SelectedApplication"), "");

  // With "Default" stored nobody is asked; cleared, the box unchecked and
  // "Foods" chosen, the choice is remembered without becoming the default.
  app.WriteProfileString("Settings", "DefaultApplication", "");
  SelectApplicationDialog third;
  Install({{"metals", "Metals"}, {"foods", "Foods"}});
  driver.ScriptModal(SelectApplicationDialog::kTemplateId, [&](CDialog& d) {
    auto& self = static_cast<SelectApplicationDialog&>(d);
    self.GetList().SetCurSel(1);
    driver.Click(d, IDOK);
  });
  ASSERT_EQ(third.DoModal(), IDOK);
  EXPECT_EQ(third.GetSelectedId(), 11);
  EXPECT_EQ(Profile("DefaultApplication"), "");
  EXPECT_EQ(Profile("SelectedApplication"), "Foods");
}

// The dialog keeps its size and place among the windows' placements, which
// resetting the window layouts removes as one key; a stored place is where
// the dialog opens next time.
TEST_F(SelectApplicationDialogTest, ItsPlacementIsKeptUnderTheWindowPlacements) {
  {
    SelectApplicationDialog dialog;  // reloads the registry: the packages come after
    Install({{"metals", "Metals"}});
    driver.ScriptModal(SelectApplicationDialog::kTemplateId, [&](CDialog& d) { driver.Click(d, IDCANCEL); });
    ASSERT_EQ(dialog.DoModal(), IDCANCEL);
  }
  const std::string stored = app.GetProfileString("WindowPos\\SelectApplicationDialog", "WindowRect", "").GetString();
  EXPECT_FALSE(stored.empty());
  EXPECT_EQ(app.GetProfileString("SelectApplicationDialog", "WindowRect", "").GetString(), std::string());

  app.WriteProfileString("WindowPos\\SelectApplicationDialog", "WindowRect", "40,30,740,430,1");
  SelectApplicationDialog again;
  Install({{"metals", "Metals"}});
  CRect placed;
  driver.ScriptModal(SelectApplicationDialog::kTemplateId, [&](CDialog& d) {
    d.GetWindowRect(&placed);
    driver.Click(d, IDCANCEL);
  });
  ASSERT_EQ(again.DoModal(), IDCANCEL);
  EXPECT_EQ(placed, CRect(40, 30, 740, 430));
}

TEST_F(SelectApplicationDialogTest, PackageTextsStayTextInTheRowMarkup) {
  const CString markup = SelectApplicationDialog::ItemMarkup("3", "A & B <Image Source='x'/>", "It's \"fine\"");
  CXTPMarkupContext context;
  std::unique_ptr<CXTPMarkupUIElement> root = context.Parse(markup);
  ASSERT_NE(root, nullptr) << context.GetLastError().GetString();
  // Exactly one picture, and the title's text as typed.
  int images = 0;
  std::string texts;
  std::function<void(const CXTPMarkupUIElement&)> walk = [&](const CXTPMarkupUIElement& e) {
    if (e.GetType() == "Image") ++images;
    texts += e.GetText();
    for (const auto& child : e.GetChildren()) walk(*child);
  };
  walk(*root);
  EXPECT_EQ(images, 1);
  EXPECT_NE(texts.find("A & B <Image Source='x'/>"), std::string::npos) << texts;
  EXPECT_NE(texts.find("It's \"fine\""), std::string::npos) << texts;
}

}  // namespace
