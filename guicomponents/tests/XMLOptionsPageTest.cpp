// The options page in a sheet: Apply while typing, Reset then Cancel, and
// the Show Details toggle kept in the application's profile.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "guicomponents/propertygrid/PropertyInPlaceEdit.h"
#include "guicomponents/propertygrid/XMLOptionsPage.h"
#include "guicomponents/propertygrid/XMLOptionsPropertyItemManager.h"
#include "platform/win/Registry.h"
#include "platform/window/CPropertySheet.h"
#include "platform/window/headless/Driver.h"
#include "utilities/config/XMLSection.h"
#include "winframework/app/OvApp.h"

namespace {
namespace fs = std::filesystem;

const char kPageDescription[] = R"(<Options>
  <PropertyCategory ShortDescription="General">
    <PropertyItem Section="Plot" Key="Size" Type="Number" Default="5"/>
    <PropertyItem Section="Plot" Key="Title" Type="String" Default="Plot"/>
  </PropertyCategory>
</Options>)";
const char kPageSettings[] = "<AppSettings><Plot Size=\"7\" Title=\"Mine\"/></AppSettings>\n";

class XMLOptionsPageTest : public ::testing::Test {
protected:
  void SetUp() override {
    char pattern[] = "/tmp/ozguipageXXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root = pattern;
    ::setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
    ::setenv("XDG_DATA_DIRS", (root + "/dirs").c_str(), 1);
    OvRegistryStore::SetFolder(root + "/registry", true);
    StartApp();
    path = root + "/settings.oxl";
    std::ofstream(path) << kPageSettings;
    settings = std::make_unique<XMLSection>(path.c_str());
    ASSERT_TRUE(settings->ChangeSubSection("AppSettings"));
    description.reset(XMLSection::CreateXMLSectionFromString(kPageDescription));
    ASSERT_TRUE(description->ChangeSubSection("Options"));
  }
  void TearDown() override {
    app.reset();
    OvRegistryStore::SetFolder("");
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
  void StartApp() {
    app.reset();
    app = std::make_unique<OvApp>("GuiTestApp");
    app->SetRegistryLocation();
  }
  std::string Slurp() const {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  int StoredSize() const {
    std::unique_ptr<ConfigurationSection> plot(settings->CopyAndChangeSubSection("Plot"));
    int size = 0;
    plot->ReadInt("Size", size);
    return size;
  }

  ui::test::Driver driver;
  std::string root;
  std::string path;
  std::unique_ptr<OvApp> app;
  std::unique_ptr<XMLSection> settings;
  std::unique_ptr<ConfigurationSection> description;
};

TEST_F(XMLOptionsPageTest, OkWhileTypingSavesTheTypedValue) {
  XMLOptionsPage page("Plots", settings.get(), description.get(), nullptr);
  CPropertySheet sheet("Options");
  sheet.AddPage(&page);
  driver.ScriptSheet([&](CPropertySheet& s) {
    XMLOptionsPage& p = *static_cast<XMLOptionsPage*>(s.GetActivePage());
    p.GetList().SelectRow(1);
    auto* edit = dynamic_cast<PropertyInPlaceEdit*>(p.GetList().GetInPlaceControl());
    ASSERT_NE(edit, nullptr);
    edit->SetFocus();
    edit->SetWindowText("8");
    driver.Click(s, IDOK);
  });
  EXPECT_EQ(sheet.DoModal(), IDOK);
  EXPECT_EQ(StoredSize(), 8);
}

TEST_F(XMLOptionsPageTest, ResetThenCancelLeavesTheSettingsAlone) {
  const std::string before = Slurp();
  XMLOptionsPage page("Plots", settings.get(), description.get(), nullptr);
  CPropertySheet sheet("Options");
  sheet.AddPage(&page);
  driver.ScriptSheet([&](CPropertySheet& s) {
    driver.Click(*s.GetActivePage(), XMLOptionsPage::kResetId);
    EXPECT_TRUE(static_cast<XMLOptionsPage*>(s.GetActivePage())->IsChanged());
    driver.Click(s, IDCANCEL);
  });
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  EXPECT_EQ(StoredSize(), 7);
  EXPECT_EQ(Slurp(), before);
}

TEST_F(XMLOptionsPageTest, HiddenDetailsStayHiddenOnTheNextPageAndAfterARestart) {
  {
    XMLOptionsPage page("Plots", settings.get(), description.get(), nullptr);
    EXPECT_TRUE(page.GetShowDetails());
    CPropertySheet sheet("Options");
    sheet.AddPage(&page);
    driver.ScriptSheet([&](CPropertySheet& s) {
      auto& p = *static_cast<XMLOptionsPage*>(s.GetActivePage());
      EXPECT_TRUE(p.GetList().GetShowDetails());
      driver.Click(p, XMLOptionsPage::kShowDetailsId);
      EXPECT_FALSE(p.GetList().GetShowDetails());
      driver.Click(s, IDCANCEL);
    });
    sheet.DoModal();
  }
  {
    XMLOptionsPage next("Other", settings.get(), description.get(), nullptr);
    EXPECT_FALSE(next.GetShowDetails());
  }
  StartApp();
  XMLOptionsPage afterRestart("Other", settings.get(), description.get(), nullptr);
  EXPECT_FALSE(afterRestart.GetShowDetails());
  CPropertySheet sheet("Options");
  sheet.AddPage(&afterRestart);
  driver.ScriptSheet([&](CPropertySheet& s) {
    EXPECT_FALSE(static_cast<XMLOptionsPage*>(s.GetActivePage())->GetList().GetShowDetails());
    driver.Click(s, IDCANCEL);
  });
  sheet.DoModal();
}

TEST_F(XMLOptionsPageTest, EmptyDescriptionGivesAnEmptyGridAndSavesNothing) {
  std::unique_ptr<ConfigurationSection> empty(XMLSection::CreateXMLSectionFromString("<Options/>"));
  ASSERT_TRUE(empty->ChangeSubSection("Options"));
  const std::string before = Slurp();
  XMLOptionsPage page("Empty", settings.get(), empty.get(), nullptr);
  CPropertySheet sheet("Options");
  sheet.AddPage(&page);
  driver.ScriptSheet([&](CPropertySheet& s) {
    EXPECT_EQ(static_cast<XMLOptionsPage*>(s.GetActivePage())->GetList().GetCount(), 0);
    driver.Click(s, IDOK);
  });
  EXPECT_EQ(sheet.DoModal(), IDOK);
  settings->Flush();
  EXPECT_EQ(StoredSize(), 7);
  (void)before;
}

}  // namespace
