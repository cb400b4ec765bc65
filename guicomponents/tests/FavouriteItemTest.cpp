#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "guicomponents/favourites/FavouriteItem.h"
#include "platform/win/Resources.h"
#include "utilities/config/XMLSection.h"

namespace {

const OvStringResource kFavouriteTestStrings[] = {
    {32901, "Opens a data set\nOpen Data"},
    {32902, "Plain name"},
    {32903, "open data\nOpen Data"},
};
const OvStringResourceRegistrar kFavouriteTestRegistrar(kFavouriteTestStrings, 3);

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class FavouriteDocumentTest : public ::testing::Test {
protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("oz-favourites-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  // Writes the favourites as "FavouriteItem" elements of "Favourites".
  void Write(const std::filesystem::path& path, const std::vector<const FavouriteItem*>& items) {
    XMLSection doc(path.c_str());
    std::unique_ptr<ConfigurationSection> root(doc.CreateSubSection("Favourites"));
    int n = 1;
    for (const FavouriteItem* item : items) {
      std::unique_ptr<ConfigurationSection> element(root->CreateSubSection("FavouriteItem", n++));
      item->Save(*element);
    }
    ASSERT_TRUE(doc.Flush());
  }
  std::vector<std::unique_ptr<FavouriteItem>> Read(const std::filesystem::path& path) {
    XMLSection doc(path.c_str());
    std::vector<std::unique_ptr<FavouriteItem>> items;
    if (!doc.ChangeSubSection("Favourites")) return items;
    const int count = doc.NumSubSections("FavouriteItem");
    for (int i = 1; i <= count; ++i) {
      std::unique_ptr<ConfigurationSection> element(doc.CopyAndChangeSubSection("FavouriteItem", i));
      if (element) items.emplace_back(FavouriteBuilder::Instance().Load(*element));
    }
    return items;
  }
  std::filesystem::path folder;
};

TEST_F(FavouriteDocumentTest, SavedLoadedAndSavedAgainIsByteIdentical) {
  FavouriteCommandItem command("Open Data", 32901);
  FavouriteFileItem file("Report", "C:\\data\\report.ozp");
  FavouriteFolderItem folderItem("Group", "(empty)");
  folderItem.SetTreatAsItem(true);
  folderItem.SetDefaultItemType("FileItem");
  const auto first = folder / "first.xml";
  const auto second = folder / "second.xml";
  Write(first, {&command, &file, &folderItem});
  auto items = Read(first);
  ASSERT_EQ(items.size(), 3u);
  auto* c = dynamic_cast<FavouriteCommandItem*>(items[0].get());
  auto* f = dynamic_cast<FavouriteFileItem*>(items[1].get());
  auto* d = dynamic_cast<FavouriteFolderItem*>(items[2].get());
  ASSERT_TRUE(c && f && d);
  EXPECT_EQ(c->GetCommandID(), 32901u);
  EXPECT_EQ(c->GetName(), CString("Open Data"));
  EXPECT_EQ(f->GetFileName(), CString("C:\\data\\report.ozp"));  // stored as given
  EXPECT_TRUE(d->GetTreatAsItem());
  EXPECT_EQ(d->GetEmptyFolderText(), CString("(empty)"));
  EXPECT_EQ(d->GetDefaultItemType(), CString("FileItem"));
  Write(second, {items[0].get(), items[1].get(), items[2].get()});
  EXPECT_EQ(ReadAll(first), ReadAll(second));
  const std::string text = ReadAll(first);
  EXPECT_NE(text.find("Type=\"CommandItem\""), std::string::npos);
  EXPECT_NE(text.find("CommandID=\"32901\""), std::string::npos);
  EXPECT_NE(text.find("TreatAsItem=\"1\""), std::string::npos);
  if (std::system("command -v xmllint >/dev/null 2>&1") == 0) {
    const std::string check = "xmllint --noout '" + first.string() + "'";
    EXPECT_EQ(std::system(check.c_str()), 0);
  }
}

TEST_F(FavouriteDocumentTest, UnknownOrMissingTypesAndSeparatorsGiveNoItem) {
  const auto path = folder / "types.xml";
  {
    std::ofstream out(path);
    out << "<?xml version=\"1.0\"?>\n<Favourites>"
           "<FavouriteItem Name=\"a\" Type=\"SeparatorItem\"/>"
           "<FavouriteItem Name=\"b\" Type=\"NoSuchKind\"/>"
           "<FavouriteItem Name=\"c\"/>"
           "<FavouriteItem Name=\"d\" Type=\"fileitem\"/>"
           "<FavouriteItem Name=\" e \" Type=\"FavouritesFolder\"/>"
           "</Favourites>\n";
  }
  auto items = Read(path);
  ASSERT_EQ(items.size(), 5u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(items[i], nullptr) << i;
  auto* d = dynamic_cast<FavouriteFolderItem*>(items[4].get());
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->GetName(), CString("e"));
  EXPECT_FALSE(d->GetTreatAsItem());  // no "TreatAsItem": the flag stays false
}

TEST(FavouriteItemTest, CommandNamesAndTips) {
  EXPECT_EQ(FavouriteCommandItem(32999u).GetName(), CString("Favorites"));  // no string resource
  EXPECT_EQ(FavouriteCommandItem(32902u).GetName(), CString("Plain name"));
  FavouriteCommandItem open(32901u);
  EXPECT_EQ(open.GetName(), CString("Open Data"));
  EXPECT_EQ(open.GetToolTipText(), CString("Open Data\n\nOpens a data set"));
  FavouriteCommandItem same(32903u);
  EXPECT_EQ(same.GetToolTipText(), CString("Open Data"));  // description equals the name but for case
  EXPECT_FALSE(same.Enable());                             // no main window
}

TEST(FavouriteItemTest, KindsAndNames) {
  FavouriteFileItem file("  spaced  ", "/no/such/file.ozp");
  EXPECT_EQ(file.GetName(), CString("spaced"));
  EXPECT_EQ(file.GetToolTipText(), CString("/no/such/file.ozp"));
  EXPECT_FALSE(file.Enable());
  EXPECT_TRUE(file.IsGlobal());
  SeparatorItem separator;
  EXPECT_EQ(separator.Copy(), nullptr);
  EXPECT_FALSE(separator.IsGlobal());
  EXPECT_FALSE(separator.IsDraggable());
  EXPECT_EQ(separator.GetType(), CString("SeparatorItem"));
}

TEST(FavouriteItemTest, HandlesOwnIndependentCopies) {
  FavouriteItemHandle empty;
  EXPECT_EQ(empty.Copy(), nullptr);
  EXPECT_EQ(empty.GetType(), CString());
  FavouriteFolderItem folder("Group", "");
  auto handle = std::make_unique<FavouriteItemHandle>(folder);
  EXPECT_EQ(handle->GetType(), CString("FavouritesFolder"));
  EXPECT_FALSE(handle->IsGlobal());
  auto copy = std::make_unique<FavouriteItemHandle>(*handle);
  EXPECT_NE(copy->Get(), handle->Get());
  handle.reset();
  ASSERT_NE(copy->Get(), nullptr);
  EXPECT_EQ(copy->Get()->GetName(), CString("Group"));
  *copy = FavouriteFileItem("f", "/x");
  EXPECT_EQ(copy->GetType(), CString("FileItem"));
  *copy = *copy;  // self-assignment keeps the favourite
  EXPECT_EQ(copy->GetType(), CString("FileItem"));
}

// A prototype of its own for "FileItem" marks what it reads.
class MarkedFile : public FavouriteFileItem {
public:
  MarkedFile() : FavouriteFileItem("marked", "") {}
  FavouriteItem* Copy() const override { return new MarkedFile(*this); }
};

TEST(FavouriteItemTest, SecondPrototypeReplacesTheFirst) {
  FavouriteFileItem original("", "");
  MarkedFile marked;
  FavouriteBuilder::Instance().Add("FileItem", &marked);
  std::unique_ptr<XMLSection> section(
      XMLSection::CreateXMLSectionFromString("<FavouriteItem Name=\"n\" Type=\"FileItem\" File=\"/p\"/>"));
  ASSERT_TRUE(section);
  section->ChangeSubSection("FavouriteItem");
  std::unique_ptr<FavouriteItem> item(FavouriteBuilder::Instance().Load(*section));
  EXPECT_NE(dynamic_cast<MarkedFile*>(item.get()), nullptr);
  FavouriteBuilder::Instance().Add("FileItem", &original);
  item.reset(FavouriteBuilder::Instance().Load(*section));
  EXPECT_EQ(dynamic_cast<MarkedFile*>(item.get()), nullptr);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(static_cast<FavouriteFileItem*>(item.get())->GetFileName(), CString("/p"));
}

}  // namespace
