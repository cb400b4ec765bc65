/*
 * Exercises TemplateRegistry against real files that each test writes below the fixture's
 * templates folder. A test builds small HTML pages with a configuration inside, lets Reload scan
 * the folder, then changes the disk and passes the matching notification by hand. The disk change
 * comes first in each case, because the registry reads the file when it is told about it. The
 * later tests query the registry by columns, application and lock, and load files that lie outside
 * the templates folder.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "app/templates/TemplateRegistry.h"
#include "TemplateTestSupport.h"

namespace {

// The text is placed verbatim inside an HTML comment, so a configuration containing "-->" would
// end that comment early. It need not be well-formed, which one test uses to write a damaged
// template.
std::string Page(const std::string& configuration) {
  return "<html><head>\n<!--NOCRYPT" + configuration + "-->\n</head><body></body></html>\n";
}

// The extra text lands directly behind the Version attribute, so it must begin with a space, as in
// " Password=\"abc\"". An empty yVariables gives a template without Y roles.
std::string RolesPage(const char* yVariables, const char* extra = "") {
  return Page(std::string("<Configuration Version=\"1\"") + extra +
              "><ProjectSettings><ModelSettings><Variables YVariables=\"" + yVariables +
              "\"/></ModelSettings></ProjectSettings></Configuration>");
}

class TemplateRegistryTest : public TemplateFolderTest {
protected:
  std::string At(const std::filesystem::path& path) const { return path.string(); }
  // Moves the file's modification time, so that no test waits for the clock.
  static void Touch(const std::filesystem::path& path, int seconds) {
    // The shift is relative to the time the file has now, so it belongs after the rewrite. Two
    // writes in quick succession could otherwise carry the same time, and the registry would take
    // the file as unchanged.
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(seconds));
  }
};

TEST_F(TemplateRegistryTest, NestedFoldersAndNotificationsKeepTheRegistryCurrent) {
  const auto top = templates / "Yield_pls_.oztemplate";
  const auto deep = templates / "Tablets" / "Inner" / "Deep_pca_.oztemplate";
  WriteFile(top, RolesPage("Yield"));
  WriteFile(deep, RolesPage(""));
  // The text file sits beside the templates but is not counted, so the size after Reload is 2: top
  // and deep.
  WriteFile(templates / "notes.txt", "not a template");
  TemplateRegistry registry;
  registry.Reload();
  EXPECT_EQ(registry.GetTemplates().size(), 2u);
  EXPECT_TRUE(registry.Contains(At(deep).c_str()));
  // Keys are case folded.
  EXPECT_TRUE(registry.Contains((templates / "YIELD_PLS_.OZTEMPLATE").c_str()));

  // Create.
  const auto created = templates / "Tablets" / "New_opls_.oztemplate";
  WriteFile(created, RolesPage("Hardness"));
  registry.FileAdded(created.c_str());
  ASSERT_TRUE(registry.Contains(created.c_str()));
  EXPECT_EQ(registry.GetTemplates().size(), 3u);

  // Rename to ".txt": gone.
  const auto text = templates / "Tablets" / "New_opls_.txt";
  std::filesystem::rename(created, text);
  // The extension of the new name decides the outcome: ".txt" removes the old key without adding a
  // new one.
  registry.FileRenamed(created.c_str(), text.c_str());
  EXPECT_FALSE(registry.Contains(created.c_str()));
  EXPECT_FALSE(registry.Contains(text.c_str()));

  // Renaming an unknown file to a template name registers it.
  std::filesystem::rename(text, created);
  registry.FileRenamed(text.c_str(), created.c_str());
  EXPECT_TRUE(registry.Contains(created.c_str()));

  // Renaming a registered template keeps its settings under the new name.
  const auto moved = templates / "Tablets" / "Moved_opls_.oztemplate";
  std::filesystem::rename(created, moved);
  registry.FileRenamed(created.c_str(), moved.c_str());
  ASSERT_TRUE(registry.Contains(moved.c_str()));
  // The name follows the new file name, while the Y role written when the file was created is
  // still there.
  EXPECT_EQ(registry.GetTemplates().at(moved.c_str()).name, "Moved_opls_");
  EXPECT_TRUE(registry.GetTemplates().at(moved.c_str()).IsYVariable("Hardness"));

  // Modify: a rewrite with a new modification time is read again.
  WriteFile(top, RolesPage("Assay"));
  Touch(top, 10);
  registry.FileModified(top.c_str());
  EXPECT_TRUE(registry.GetTemplates().at(top.c_str()).IsYVariable("Assay"));
  // A rewrite that keeps the modification time is not.
  const auto unchanged = std::filesystem::last_write_time(top);
  WriteFile(top, RolesPage("Other"));
  // Puts the old time back after the write. The file now says "Other", but the registry goes by
  // the time and keeps "Assay".
  std::filesystem::last_write_time(top, unchanged);
  registry.FileModified(top.c_str());
  EXPECT_TRUE(registry.GetTemplates().at(top.c_str()).IsYVariable("Assay"));

  // Delete.
  std::filesystem::remove(top);
  registry.FileRemoved(top.c_str());
  EXPECT_FALSE(registry.Contains(top.c_str()));
  // Of the three registered templates top is gone, which leaves deep and moved.
  EXPECT_EQ(registry.GetTemplates().size(), 2u);
}

TEST_F(TemplateRegistryTest, ModifiedTemplateKeepsItsApplication) {
  // The application file holds no real archive. The template in the folder of the same name still
  // gets "Tablets" as its application.
  WriteFile(templates / "Tablets.ozapplication", "zip");
  const auto path = templates / "Tablets" / "Hard_pls_.oztemplate";
  WriteFile(path, RolesPage("Yield"));
  TemplateRegistry registry;
  registry.Reload();
  EXPECT_EQ(registry.GetTemplates().at(path.c_str()).application, "Tablets");
  // A damaged rewrite leaves the file listed without settings.
  WriteFile(path, Page("<Configuration><Open>"));
  Touch(path, 10);
  registry.FileModified(path.c_str());
  ASSERT_TRUE(registry.Contains(path.c_str()));
  EXPECT_EQ(registry.GetTemplates().at(path.c_str()).application, "Tablets");
  EXPECT_TRUE(registry.GetTemplates().at(path.c_str()).GetYVariables().empty());
  // A file first seen through a write notification is registered.
  const auto fresh = templates / "Tablets" / "Fresh_pca_.oztemplate";
  WriteFile(fresh, RolesPage(""));
  registry.FileModified(fresh.c_str());
  ASSERT_TRUE(registry.Contains(fresh.c_str()));
  EXPECT_EQ(registry.GetTemplates().at(fresh.c_str()).application, "Tablets");
}

TEST_F(TemplateRegistryTest, QueriesByColumnsApplicationAndLock) {
  WriteFile(templates / "Yield_pls_.oztemplate", RolesPage("Yield"));
  WriteFile(templates / "Assay_pls_.oztemplate", RolesPage("Assay"));
  WriteFile(templates / "default_pls_.oztemplate", RolesPage(""));
  WriteFile(templates / "Secret_pca_.oztemplate", RolesPage("", " Password=\"abc\""));
  WriteFile(templates / "Tablets.ozapplication", "zip");
  WriteFile(templates / "Tablets" / "default_opls_.oztemplate", RolesPage(""));
  WriteFile(templates / "Tablets" / "Hard_opls_.oztemplate", RolesPage("Yield"));
  TemplateRegistry registry;
  registry.Reload();

  // The lower-case "yield" matches the role "Yield", while the Assay template lacks its column.
  // default_pls_ has no roles either, yet it is not among the two results, and the empty
  // application leaves out the templates of Tablets.
  const auto fits = registry.FindTemplatesForColumns({"yield", "Flow"}, "");
  ASSERT_EQ(fits.size(), 2u);  // Yield_pls_ and Secret_pca_ (no roles)
  EXPECT_TRUE(fits.count((templates / "Yield_pls_.oztemplate").c_str()));
  EXPECT_FALSE(fits.count((templates / "Assay_pls_.oztemplate").c_str()));
  // default_opls_ of the application is left out in the same way, so Hard_opls_ is the sole
  // result.
  const auto tablets = registry.FindTemplatesForColumns({"Yield"}, "Tablets");
  ASSERT_EQ(tablets.size(), 1u);
  EXPECT_EQ(tablets.begin()->second.name, "Hard_opls_");

  const auto names = registry.GetDisplayNames(false);
  EXPECT_EQ(std::count(names.begin(), names.end(), CString("Secret (PCA) (locked)")), 0);
  const auto all = registry.GetDisplayNames(true);
  EXPECT_EQ(std::count(all.begin(), all.end(), CString("Secret (PCA) (locked)")), 1);
  EXPECT_EQ(std::count(all.begin(), all.end(), CString("Hard (OPLS - Tablets)")), 1);
  // Secret_pca_ is the one template with a password, hence a difference of exactly one path.
  EXPECT_EQ(registry.GetFilePaths(false).size(), registry.GetFilePaths(true).size() - 1);

  CString path;
  EXPECT_TRUE(registry.FindApplicationDefaultTemplate("Tablets", 8, path));
  EXPECT_EQ(path, (templates / "Tablets" / "default_opls_.oztemplate").c_str());
  // path still holds the hit of the call before, so the check after this one shows that a miss
  // empties it.
  EXPECT_FALSE(registry.FindApplicationDefaultTemplate("Tablets", 2, path));
  EXPECT_TRUE(path.IsEmpty());
}

TEST_F(TemplateRegistryTest, UnregisteredPathsLoadIntoOneScratchRecord) {
  const auto outside = root / "a_pls_.oztemplate";
  const auto other = root / "b_pca_.oztemplate";
  WriteFile(outside, RolesPage("Yield"));
  WriteFile(other, RolesPage("Assay"));
  TemplateRegistry registry;
  registry.Reload();
  // The reference points into the registry's scratch record, not to a record of its own. The next
  // unregistered path overwrites it, so code that needs the settings longer must copy them.
  const TemplateConfiguration& first = registry.GetConfiguration(outside.c_str());
  EXPECT_TRUE(first.IsYVariable("Yield"));
  const TemplateConfiguration& second = registry.GetConfiguration(other.c_str());
  EXPECT_EQ(&first, &second);
  EXPECT_TRUE(first.IsYVariable("Assay"));
  EXPECT_FALSE(registry.Contains(outside.c_str()));
}

}  // namespace
