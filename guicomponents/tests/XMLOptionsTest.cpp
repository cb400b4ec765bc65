#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "guicomponents/propertygrid/PropertyInPlaceEdit.h"
#include "guicomponents/propertygrid/XMLOptionValidator.h"
#include "guicomponents/propertygrid/XMLOptionsPropertyItemManager.h"
#include "guicomponents/InfoTipWnd.h"
#include "platform/window/headless/Driver.h"
#include "utilities/config/XMLSection.h"

namespace {

const char kDescription[] = R"(<Options>
  <PropertyCategory ShortDescription="General" LongDescription="General settings">
    <PropertyItem Section="Plot" Key="Size" Type="Number" ShortDescription="Size" Default="5">
      <Validator Type="Number" Min="1" Max="10"/>
    </PropertyItem>
    <PropertyItem Section="Plot" Key="Scale" Type="Float" Default="1.5">
      <Validator Type="Float" Min="0.5"/>
    </PropertyItem>
    <PropertyItem Key="NoSection" Type="Number"/>
    <PropertyItem Section="Plot" Key="Legend" Type="YesNo" Default="Yes"/>
    <PropertyItem Section="Plot" Key="Grid" Type="TrueFalse" Default="0"/>
    <PropertyItem Section="Plot" Key="Labels" Type="EnabledDisabled" Default="Enabled"/>
    <PropertyItem Section="Plot" Key="Unknown" Type="Spinner"/>
  </PropertyCategory>
  <PropertyCategory LongDescription="no name: skipped with its items">
    <PropertyItem Section="Plot" Key="Lost" Type="Number"/>
  </PropertyCategory>
  <PropertyCategory ShortDescription="Files">
    <PropertyItem Section="Files" Key="Title" Type="String" Default="Untitled"/>
    <PropertyItem Section="Files" Key="Folder" Type="FolderPath" Default="/tmp"/>
    <PropertyItem Section="Files" Key="Log" Type="FilePath"/>
    <PropertyItem Section="Colours" Key="Back" Type="ColorPopup" Default="255"/>
    <PropertyItem Section="Colours" Key="Mode" Type="CustomList" Default="b">
      <CustomList><Item Value="a" Name="Alpha"/><Item Value="b" Name="Beta"/><Item Name="NoValue"/></CustomList>
    </PropertyItem>
    <PropertyItem Section="Colours" Key="NoList" Type="CustomList"/>
  </PropertyCategory>
</Options>)";

const char kSettings[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<AppSettings><Plot Size="7" Scale="2.25" Legend="0"/></AppSettings>
)";

class XMLOptionsTest : public ::testing::Test {
protected:
  void SetUp() override {
    XMLSection::Initialize();
    dir = std::filesystem::temp_directory_path() /
          ("guicomp_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    path = (dir / "settings.oxl").string();
    std::ofstream(path) << kSettings;
    settings = std::make_unique<XMLSection>(path.c_str());
    description.reset(XMLSection::CreateXMLSectionFromString(kDescription));
    ASSERT_TRUE(settings->ChangeSubSection("AppSettings"));
    ASSERT_TRUE(description->ChangeSubSection("Options"));
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::string Slurp() const {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string XPath(const std::string& expr) const {
    const std::string command = "xmllint --xpath '" + expr + "' '" + path + "' 2>/dev/null";
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
      char buffer[256];
      while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
      ::pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
  }

  ui::test::Driver driver;
  std::filesystem::path dir;
  std::string path;
  std::unique_ptr<XMLSection> settings;
  std::unique_ptr<ConfigurationSection> description;
};

TEST_F(XMLOptionsTest, ItemsFollowTheDescriptionWithIdsInOrderAndDroppedElementsSkipped) {
  XMLOptionsPropertyItemManager manager(settings.get(), description.get(), nullptr);
  ASSERT_EQ(manager.GetNumCategories(), 2);
  const std::vector<PropertyItem*> items = manager.AllItems();
  const char* names[] = {"Size", "Scale", "Legend", "Grid", "Labels", "Title", "Folder", "Log", "Back", "Mode"};
  ASSERT_EQ(items.size(), std::size(names));
  for (std::size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i]->GetPropertyID(), i + 1);
    EXPECT_STREQ(items[i]->GetName(), names[i]);
  }
  EXPECT_STREQ(manager.GetPropertyCategory(0)->GetDescription(), "General settings");
}

TEST_F(XMLOptionsTest, ValuesLoadFromTheSettingsAndDefaultsFillTheRest) {
  XMLOptionsPropertyItemManager manager(settings.get(), description.get(), nullptr);
  const std::vector<PropertyItem*> items = manager.AllItems();
  int size = 0;
  static_cast<PropertyItemNumber*>(items[0])->GetData(size);
  EXPECT_EQ(size, 7);
  float scale = 0;
  static_cast<PropertyItemFloat*>(items[1])->GetData(scale);
  EXPECT_FLOAT_EQ(scale, 2.25f);
  bool legend = true, labels = false;
  static_cast<PropertyItemListYesNo*>(items[2])->GetData(legend);
  static_cast<PropertyItemListEnabledDisabled*>(items[4])->GetData(labels);
  EXPECT_FALSE(legend);  // stored 0 wins over the default "Yes"
  EXPECT_TRUE(labels);
  CString title, mode;
  static_cast<PropertyItemString*>(items[5])->GetData(title);
  EXPECT_STREQ(title, "Untitled");
  static_cast<XMLOptionsPropertyItemCustomList*>(items[9])->GetDataValue(mode);
  EXPECT_STREQ(mode, "b");
  unsigned long back = 0;
  static_cast<PropertyItemColorPopup*>(items[8])->GetData(back);
  EXPECT_EQ(back, 255u);
}

TEST_F(XMLOptionsTest, ValidatorMessagesAndLimits) {
  XMLOptionNumberValidator number;
  std::unique_ptr<ConfigurationSection> limits(XMLSection::CreateXMLSectionFromString(R"(<V Min="1" Max="10"/>)"));
  ASSERT_TRUE(limits->ChangeSubSection("V"));
  ASSERT_TRUE(number.ReadLimits(limits.get()));
  PropertyItemNumber item("n", 1, "");
  struct Case { int value; bool valid; };
  for (Case c : {Case{1, true}, Case{10, true}, Case{0, false}, Case{11, false}}) {
    item.SetData(c.value);
    EXPECT_EQ(number.IsValid(&item), c.valid) << c.value;
  }
  EXPECT_STREQ(number.GetErrorText(&item), "The value should be between 1 and 10.");
  PropertyItemFloat floatItem("f", 2, "");
  EXPECT_FALSE(number.IsValid(&floatItem));  // a number validator on a float item rejects all

  XMLOptionFloatValidator onlyMin;
  std::unique_ptr<ConfigurationSection> min(XMLSection::CreateXMLSectionFromString(R"(<V Min="0"/>)"));
  ASSERT_TRUE(min->ChangeSubSection("V"));
  ASSERT_TRUE(onlyMin.ReadLimits(min.get()));
  floatItem.SetData(-1.0f);
  EXPECT_STREQ(onlyMin.GetErrorText(&floatItem), "The value should be greater than 0.");
  floatItem.SetData(0.0f);
  EXPECT_TRUE(onlyMin.IsValid(&floatItem));

  XMLOptionNumberValidator none;
  std::unique_ptr<ConfigurationSection> words(XMLSection::CreateXMLSectionFromString(R"(<V Min="one"/>)"));
  ASSERT_TRUE(words->ChangeSubSection("V"));
  EXPECT_FALSE(none.ReadLimits(words.get()));
}

// The list with the manager over a parent window, as the options page has it.
struct Grid {
  explicit Grid(XMLOptionsPropertyItemManager& manager) {
    parent.Create(nullptr, "page", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 100);
    list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL, CRect(0, 0, 380, 280), &parent, 16038);
    list.SetPropertyItemManager(&manager);
  }
  CWnd parent;
  PropertyListCtrl list;
};

TEST_F(XMLOptionsTest, TypedNumberOutsideTheValidatorIsReportedAndReset) {
  XMLOptionsPropertyItemManager manager(settings.get(), description.get(), nullptr);
  Grid grid(manager);
  grid.list.SelectRow(1);  // "Size" under the category row
  auto* edit = dynamic_cast<PropertyInPlaceEdit*>(grid.list.GetInPlaceControl());
  ASSERT_NE(edit, nullptr);
  driver.AnswerMessageBox(IDOK);
  edit->SetWindowText("11");
  grid.list.SetFocus();  // the edit commits as it loses the focus
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].text,
            "The value should be between 1 and 10. The value will be reset to default.");
  int size = 0;
  static_cast<PropertyItemNumber*>(manager.AllItems()[0])->GetData(size);
  EXPECT_EQ(size, 5);
}

TEST_F(XMLOptionsTest, NumberBeyondTheIntegerRangeIsOutOfRangeNotWrapped) {
  XMLOptionsPropertyItemManager manager(settings.get(), description.get(), nullptr);
  Grid grid(manager);
  grid.list.SelectRow(1);
  auto* edit = dynamic_cast<PropertyInPlaceEdit*>(grid.list.GetInPlaceControl());
  ASSERT_NE(edit, nullptr);
  edit->SetWindowText("99999999999");
  grid.list.SetFocus();
  ASSERT_NE(InfoTipWnd::CurrentMessageTip(), nullptr);
  EXPECT_STREQ(InfoTipWnd::CurrentMessageTip()->GetBodyText(), "Value out of range");
  int size = 0;
  static_cast<PropertyItemNumber*>(manager.AllItems()[0])->GetData(size);
  EXPECT_EQ(size, 7);
  EXPECT_TRUE(driver.MessageBoxes().empty());
  InfoTipWnd::DestroyMessageTip();
}

TEST_F(XMLOptionsTest, SaveWritesAttributesThatXmllintReadsBack) {
  XMLOptionsPropertyItemManager manager(settings.get(), description.get(), nullptr);
  static_cast<PropertyItemNumber*>(manager.AllItems()[0])->SetData(9);
  static_cast<XMLOptionsPropertyItemCustomList*>(manager.AllItems()[9])->SetDataByValue("a");
  ASSERT_TRUE(manager.SaveValues());
  ASSERT_TRUE(settings->Flush());
  EXPECT_EQ(XPath("string(/AppSettings/Plot/@Size)"), "9");
  EXPECT_EQ(XPath("string(/AppSettings/Plot/@Legend)"), "0");
  EXPECT_EQ(XPath("string(/AppSettings/Files/@Title)"), "Untitled");
  EXPECT_EQ(XPath("string(/AppSettings/Colours/@Mode)"), "a");
  EXPECT_EQ(XPath("string(/AppSettings/Colours/@Back)"), "255");
}

TEST_F(XMLOptionsTest, ResetWithoutSaveLeavesTheFileByteIdentical) {
  const std::string before = Slurp();
  {
    XMLOptionsPropertyItemManager manager(settings.get(), description.get(), nullptr);
    manager.ResetToDefaults();
  }
  EXPECT_EQ(Slurp(), before);
  EXPECT_EQ(std::system(("cmp -s '" + path + "' - <<'EOF'\n" + std::string(kSettings) + "EOF\n").c_str()), 0);
}

}  // namespace

namespace {

TEST_F(XMLOptionsTest, DefaultsComeFromTheDefaultsSectionAndTwoEntryTextsFollowTheirWords) {
  std::unique_ptr<ConfigurationSection> describe(XMLSection::CreateXMLSectionFromString(R"(<Options>
    <PropertyCategory ShortDescription="c">
      <PropertyItem Section="" Key="Orphan" Type="Number" Default="3"/>
      <PropertyItem Section="View" Key="Width" Type="Number"/>
      <PropertyItem Section="View" Key="Lower" Type="YesNo" Default="yes"/>
      <PropertyItem Section="View" Key="Digits" Type="YesNo" Default="2abc"/>
      <PropertyItem Section="View" Key="Pick" Type="CustomList" Default="b">
        <CustomList><Item Value="a" Name="A"/><Item Value="b" Name="B"/></CustomList>
      </PropertyItem>
    </PropertyCategory></Options>)"));
  ASSERT_TRUE(describe->ChangeSubSection("Options"));
  std::unique_ptr<ConfigurationSection> defaults(
      XMLSection::CreateXMLSectionFromString(R"(<Defaults><View Width="640"/></Defaults>)"));
  ASSERT_TRUE(defaults->ChangeSubSection("Defaults"));
  std::unique_ptr<ConfigurationSection> view(settings->CreateSubSection("View"));
  view->WriteKey("Pick", "zzz");  // matches no value
  view->WriteInt("Orphan", 9);
  XMLOptionsPropertyItemManager manager(settings.get(), describe.get(), defaults.get());
  const std::vector<PropertyItem*> items = manager.AllItems();
  ASSERT_EQ(items.size(), 5u);
  int orphan = 0, width = 0;
  static_cast<PropertyItemNumber*>(items[0])->GetData(orphan);
  static_cast<PropertyItemNumber*>(items[1])->GetData(width);
  EXPECT_EQ(orphan, 3);  // an empty section is never loaded
  EXPECT_EQ(width, 640);
  bool lower = true, digits = false;
  static_cast<PropertyItemListYesNo*>(items[2])->GetData(lower);
  static_cast<PropertyItemListYesNo*>(items[3])->GetData(digits);
  EXPECT_FALSE(lower);
  EXPECT_TRUE(digits);
  int pick = 0;
  static_cast<XMLOptionsPropertyItemCustomList*>(items[4])->GetData(pick);
  EXPECT_EQ(pick, -1);
  view.reset();
  ASSERT_TRUE(manager.SaveValues());
  std::unique_ptr<ConfigurationSection> after(settings->CopyAndChangeSubSection("View"));
  CString stored;
  ASSERT_TRUE(after->ReadKey("Pick", stored));
  EXPECT_STREQ(stored, "zzz");  // nothing saved for an unmatched list value
  EXPECT_TRUE(after->ReadKey("Width", stored));
  EXPECT_STREQ(stored, "640");
}

TEST_F(XMLOptionsTest, RejectedValueWithoutDefaultStaysButIsReported) {
  std::unique_ptr<ConfigurationSection> describe(XMLSection::CreateXMLSectionFromString(R"(<Options>
    <PropertyCategory ShortDescription="c">
      <PropertyItem Section="Plot" Key="Free" Type="Number"><Validator Type="Number" Max="4"/></PropertyItem>
    </PropertyCategory></Options>)"));
  ASSERT_TRUE(describe->ChangeSubSection("Options"));
  XMLOptionsPropertyItemManager manager(settings.get(), describe.get(), nullptr);
  PropertyItem* item = manager.AllItems()[0];
  static_cast<PropertyItemNumber*>(item)->SetData(8);
  EXPECT_FALSE(manager.ValidateItem(item));
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].text, "The value should be lower than 4. The value will be reset to default.");
  int value = 0;
  static_cast<PropertyItemNumber*>(item)->GetData(value);
  EXPECT_EQ(value, 8);
  EXPECT_FALSE(manager.ValidateAllItems());
}

}  // namespace
