// The create-project page that merges and aggregates several files,
// without a window: the page from resource 214 on the libxml2 document.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/projectcreation/CreateProjectViewForVORKE.h"
#include "app/sheet/OzmiraSpreadSheet.h"
#include "app/templates/TemplateConfiguration.h"
#include "app/projectcreation/TableMerging.h"
#include "guicomponents/dialogs/GuiDialogTemplates.h"
#include "platform/window/CListCtrl.h"
#include "platform/window/CDialog.h"
#include "platform/window/headless/Driver.h"

namespace {

namespace fs = std::filesystem;

// Feeds small generated CSV files into the page's input slots and works the page through its
// element values and handlers, with no window. The usual path is LoadInputFiles for slot 0, 1 or
// 2, then the merge column and the aggregate kind the page picks from them, and at last
// OnCreateProject, which writes an .otp file into the test's own temporary folder. Item selection
// dialogs are answered by scripts queued before the call that opens them. One generated table
// repeats each product and the other has one row per product, which is what makes aggregation and
// merging necessary.
class MergingPageTest : public ::testing::Test {
protected:
  void SetUp() override {
    const char* tmp = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/ozmerge-XXXXXX";
    // mkdtemp writes the unique name over the X's in the string's own buffer, so the folder is
    // copied from the pattern only afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    ASSERT_TRUE(page.LoadPage());
    ASSERT_NE(page.GetElement("MergeByCombo"), nullptr) << "the page is resource 214";
  }
  void TearDown() override { fs::remove_all(folder); }
  CString Write(const char* name, const std::string& text) {
    const std::string path = folder + "/" + name;
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the page reads it.
    std::ofstream(path, std::ios::binary) << text;
    return CString(path.c_str());
  }
  // Assessors' judgements: three per product.
  CString Individual(const char* idName = "Product") {
    std::string text = std::string("Assessor,") + idName + ",Liking,Sweet\n";
    // Three assessors times six products give 18 rows, the count the import summary shows. The
    // sines vary the values without chance: A1 with P1 gets 1.5 + 0.7 + 2 * sin(1.3), written as
    // 4.1271.
    for (int a = 1; a <= 3; ++a)
      for (int p = 1; p <= kProducts; ++p)
        text += "A" + std::to_string(a) + ",P" + std::to_string(p) + "," + Number(1.5 + a * 0.7 + std::sin(p * 1.3) * 2) +
                "," + Number(2.25 + std::cos(p * 0.9 + a) + a * 0.3) + "\n";
    return Write("individual.csv", text);
  }
  CString Means(const char* name, const char* idName) {
    // One row for each of the same keys P1 to P6. The caller names the identifier column and so
    // decides whether this table can be joined with the individual one.
    std::string text = std::string(idName) + ",Sugar,Price,Acid\n";
    for (int p = 1; p <= kProducts; ++p)
      text += "P" + std::to_string(p) + "," + Number(3.5 + std::sin(p * 2.1) * 1.25) + "," +
              Number(9.5 - p * 0.75 + std::cos(p * 1.7)) + "," + Number(std::sin(p * 0.7) + p % 3) + "\n";
    return Write(name, text);
  }
  static std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", value);
    return text;
  }
  // Both tables are built from this count, so their product keys match; the expected 18
  // observations depend on it too.
  static constexpr int kProducts = 6;
  std::string Html(const char* id) { return page.GetElementHtml(id).GetString(); }

  // Declared before the page, so the driver exists first and is destroyed last.
  ui::test::Driver driver;
  std::string folder;
  CreateProjectViewForVORKE page{nullptr};
};

TEST_F(MergingPageTest, TheMergeColumnIsTheCommonIdentifierNamedLikeProduct) {
  ASSERT_TRUE(page.LoadInputFiles({Individual()}, -1, 0));
  EXPECT_TRUE(page.IsElementShown("InputFileOptions")) << "the product repeats";
  EXPECT_EQ(page.GetMergeByColumn(), "Product");
  // One file: "none" first.
  EXPECT_NE(Html("AggregateCombo").find(">none<"), std::string::npos) << Html("AggregateCombo");
  // -1 stands for "none", which is offered while there is a single file.
  EXPECT_EQ(page.GetAggregateKind(), -1);
  EXPECT_NE(Html("ImportSummary").find("Summary: 18 observations"), std::string::npos) << Html("ImportSummary");

  // The lower-case "product" still matches, and the page keeps the first file's spelling.
  ASSERT_TRUE(page.LoadInputFiles({Means("means.csv", "product")}, -1, 1));
  EXPECT_EQ(page.GetMergeByColumn(), "Product");
  // The second file makes the first the Y block.
  EXPECT_TRUE(page.m_inputs[0].used);
  EXPECT_EQ(page.m_selectedObjective, "Objective1");
  EXPECT_EQ(Html("AggregateCombo").find(">none<"), std::string::npos) << Html("AggregateCombo");
  // With "none" gone from the list, the selection moves from -1 to 0.
  EXPECT_EQ(page.GetAggregateKind(), 0);
  EXPECT_FALSE(page.IsElementShown("InputFileOptionsError"));
}

TEST_F(MergingPageTest, FilesWithoutACommonIdentifierCannotBeMerged) {
  ASSERT_TRUE(page.LoadInputFiles({Individual()}, -1, 0));
  // "Sample" holds the same P1 to P6, but columns are matched by name, so the equal keys don't
  // help.
  ASSERT_TRUE(page.LoadInputFiles({Means("means.csv", "Sample")}, -1, 1));
  EXPECT_TRUE(page.IsElementShown("InputFileOptionsError"));
  EXPECT_FALSE(page.IsElementShown("InputFileOptions"));
  EXPECT_TRUE(page.GetMergeByColumn().IsEmpty());
  // Folder and name are filled in, so the refusal can only concern the files.
  page.SetElementValue("DestinationFolderEdit", folder.c_str());
  page.SetElementValue("ProjectNameEdit", "merged");
  EXPECT_FALSE(page.OnCreateProject());
  ASSERT_FALSE(driver.MessageBoxes().empty());
  EXPECT_EQ(driver.MessageBoxes().back().text, "The selected files cannot be merged.");
  EXPECT_FALSE(fs::exists(folder + "/merged.otp"));
}

TEST_F(MergingPageTest, LikersNeedTheirColumnsAndANumberForTheLimit) {
  ASSERT_TRUE(page.LoadInputFiles({Individual()}, -1, 0));
  // "likers only" with no liking columns yet: asked, and Cancel goes back
  // to the first option.
  driver.ScriptModal(GuiDialogIds::kSelectItems, [&](CDialog& d) { driver.Click(d, IDCANCEL); });
  // Setting the value doesn't run the handler, so the test calls OnAggregateChanged itself.
  page.SetElementValue("AggregateCombo", "2");
  page.OnAggregateChanged();
  EXPECT_EQ(page.GetAggregateKind(), -1);
  EXPECT_FALSE(page.IsElementShown("AggregateEdit"));
  EXPECT_TRUE(page.m_likingColumns.empty());

  driver.ScriptModal(GuiDialogIds::kSelectItems, [&](CDialog& d) {
    // Ticks one row of the list, hence the single liking column expected below.
    driver.ClickListCheckBox(ui::test::Driver::Get<CListCtrl>(d, GuiDialogIds::kSelectList), 1);
    driver.Click(d, IDOK);
  });
  page.SetElementValue("AggregateCombo", "2");
  page.OnAggregateChanged();
  EXPECT_EQ(page.GetAggregateKind(), AggregateLikers);
  EXPECT_TRUE(page.IsElementShown("AggregateEdit"));
  ASSERT_EQ(page.m_likingColumns.size(), 1u);

  // Not a number, while everything else is valid, so creation stops at the limit.
  page.SetElementValue("TLimit", "high");
  page.SetElementValue("DestinationFolderEdit", folder.c_str());
  page.SetElementValue("ProjectNameEdit", "likers");
  EXPECT_FALSE(page.OnCreateProject());
  ASSERT_FALSE(driver.MessageBoxes().empty());
  EXPECT_EQ(driver.MessageBoxes().back().text, "Please enter a valid number for the T-Limit.");
  EXPECT_FALSE(fs::exists(folder + "/likers.otp"));
}

TEST_F(MergingPageTest, OneFileWithoutAggregationIsCreatedAsItIs) {
  ASSERT_TRUE(page.LoadInputFiles({Individual()}, -1, 0));
  page.SetElementValue("DestinationFolderEdit", folder.c_str());
  page.SetElementValue("ProjectNameEdit", "plain");
  ASSERT_EQ(page.GetAggregateKind(), -1);
  ASSERT_TRUE(page.OnCreateProject()) << (driver.MessageBoxes().empty() ? "" : driver.MessageBoxes().back().text);
  EXPECT_TRUE(fs::exists(folder + "/plain.otp"));
  // Both pointers name the same sheet: without aggregation no collapsed copy is made.
  EXPECT_EQ(page.m_inputs[0].options, page.m_inputs[0].sheet);
}

TEST_F(MergingPageTest, ARefusedMergeOfTheFirstTwoFilesStopsTheCreation) {
  ASSERT_TRUE(page.LoadInputFiles({Means("first.csv", "Product")}, -1, 0));
  // Other products under the same column name: nothing to join on.
  ASSERT_TRUE(page.LoadInputFiles({Write("other.csv", "Product,Sugar2,Price2\nQ1,1.5,2.5\nQ2,2.5,3.5\nQ3,3.5,4.5\n"
                                                      "Q4,5.5,6.5\n")},
                                  -1, 1));
  // This file shares P1 to P6 with the first, so a creation that merely skipped the failed join
  // would still have something to write.
  ASSERT_TRUE(page.LoadInputFiles({Means("third.csv", "Product")}, -1, 2));
  page.m_inputs[0].used = false;
  page.SetElementValue("DestinationFolderEdit", folder.c_str());
  page.SetElementValue("ProjectNameEdit", "three");
  // The common column name is found although its values don't match, so the refusal comes only
  // when the tables are joined.
  ASSERT_EQ(page.GetMergeByColumn(), "Product");
  EXPECT_FALSE(page.OnCreateProject());
  // The third file alone is not what was asked for.
  EXPECT_FALSE(fs::exists(folder + "/three.otp"));
}

TEST_F(MergingPageTest, ARelationshipsObjectiveAsksForTheYBlockFiles) {
  ASSERT_TRUE(page.LoadInputFiles({Individual()}, -1, 0));
  ASSERT_TRUE(page.LoadInputFiles({Means("means.csv", "Product")}, -1, 1));
  // Every file in the Y block is refused.
  std::vector<std::string> offered;
  driver.ScriptModal(GuiDialogIds::kSelectItems, [&](CDialog& d) {
    auto& list = ui::test::Driver::Get<CListCtrl>(d, GuiDialogIds::kSelectList);
    // Each entry is the slot number counted from one and the file name without its extension.
    for (int i = 0; i < list.GetItemCount(); ++i) offered.emplace_back(list.GetItemText(i, 0).GetString());
    // The first file is already ticked, because loading the second made it the Y block. Ticking
    // row 1 as well leaves no file for the X block.
    driver.ClickListCheckBox(list, 1);
    driver.Click(d, IDOK);
  });
  TemplateConfiguration pls;
  EXPECT_FALSE(page.ApplyObjectiveToInputs(pls, "PLS", true));
  EXPECT_EQ(offered, (std::vector<std::string>{"1. individual", "2. means"}));
  ASSERT_FALSE(driver.MessageBoxes().empty());
  EXPECT_EQ(driver.MessageBoxes().back().text, "At least one data file need to belong to the X-Block.");
  EXPECT_TRUE(page.m_inputs[0].used);

  // The mean file alone as Y.
  driver.ScriptModal(GuiDialogIds::kSelectItems, [&](CDialog& d) {
    auto& list = ui::test::Driver::Get<CListCtrl>(d, GuiDialogIds::kSelectList);
    // A click toggles, so this one unticks the first file and the next ticks the means. It works
    // because the refused answer above was not kept and the list opens with the first file alone
    // ticked.
    driver.ClickListCheckBox(list, 0);
    driver.ClickListCheckBox(list, 1);
    driver.Click(d, IDOK);
  });
  EXPECT_TRUE(page.ApplyObjectiveToInputs(pls, "PLS", true));
  EXPECT_FALSE(page.m_inputs[0].used);
  EXPECT_TRUE(page.m_inputs[1].used);
  // An overview has no Y block.
  TemplateConfiguration pca;
  // No script is queued here, as this objective asks nothing and just clears the Y marks.
  EXPECT_TRUE(page.ApplyObjectiveToInputs(pca, "PCA", true));
  EXPECT_FALSE(page.m_inputs[1].used);

  // Marked by hand, since the objective before it had cleared both files; the summary is then
  // rebuilt from the present state.
  page.m_inputs[1].used = true;
  page.UpdateMergedSummary();
  const std::string summary = Html("ObjectiveSummary");
  EXPECT_NE(summary.find("aggregate data by Product"), std::string::npos) << summary;
  EXPECT_NE(summary.find("merge with means"), std::string::npos) << summary;
  EXPECT_NE(summary.find("objective = <strong>"), std::string::npos) << summary;
}

TEST_F(MergingPageTest, TheIndividualTableIsAggregatedAndMergedWithTheMeans) {
  const char* before = std::getenv("TMPDIR");
  const std::string previous = before != nullptr ? before : "";
  const std::string temporary = folder + "/tmp";
  // TMPDIR is pointed at an empty folder of the test's own, so that whatever creation leaves
  // behind can be found there at the end.
  fs::create_directory(temporary);
  ::setenv("TMPDIR", temporary.c_str(), 1);
  ASSERT_TRUE(page.LoadInputFiles({Individual()}, -1, 0));
  ASSERT_TRUE(page.LoadInputFiles({Means("means.csv", "Product")}, -1, 1));
  ASSERT_EQ(page.GetAggregateKind(), AggregateComplete);
  page.SetElementValue("DestinationFolderEdit", folder.c_str());
  page.SetElementValue("ProjectNameEdit", "merged");
  // The result is kept and asserted only once TMPDIR is restored, because a failing ASSERT leaves
  // the test at once and the changed variable would reach later tests.
  const bool created = page.OnCreateProject();
  if (previous.empty()) ::unsetenv("TMPDIR");
  else ::setenv("TMPDIR", previous.c_str(), 1);
  ASSERT_TRUE(created) << (driver.MessageBoxes().empty() ? "" : driver.MessageBoxes().back().text);
  EXPECT_TRUE(fs::exists(folder + "/merged.otp"));
  // Slot 0 was collapsed to one row per product; the mean file went as it is.
  ASSERT_TRUE(page.m_inputs[0].options);
  // A different object means that the 18 rows went into a new sheet, and the loaded one was not
  // replaced.
  EXPECT_NE(page.m_inputs[0].options, page.m_inputs[0].sheet);
  EXPECT_EQ(page.m_inputs[1].options, page.m_inputs[1].sheet);
  // The individual file was the Y block: its aggregated columns are Y.
  const auto aggregated = std::static_pointer_cast<OzmiraSpreadSheet>(page.m_inputs[0].options);
  const int liking = aggregated->FindColumn("Liking");
  ASSERT_GT(liking, 0);
  // The Y role belongs to the input slot and has to be carried over to the columns of the
  // aggregated sheet.
  EXPECT_EQ(aggregated->GetColumnType(liking), ContinuousY);
  // The search goes through subfolders too: no work file with this name part may outlive the
  // creation.
  for (const auto& entry : fs::recursive_directory_iterator(temporary))
    EXPECT_EQ(entry.path().filename().string().find("VORKE_tmp"), std::string::npos) << entry.path();
}

TEST_F(MergingPageTest, FileNamesAndMessagesAreTextOnThePage) {
  const CString missing = Write("dummy.csv", "x");
  // The slash in "</b>" also splits the path, so "<b>gone" belongs to the folder part and appears
  // only if the message shows more than the file name.
  const CString path = CString((folder + "/<b>gone</b>.csv").c_str());
  EXPECT_FALSE(page.LoadInputFiles({path}, -1, 1));
  // Slot 1 reports in the element ending in 2, since the page's element names count from one.
  const std::string html = Html("ImportSummary2");
  EXPECT_EQ(html.find("<b>"), std::string::npos) << html;
  EXPECT_NE(html.find("&lt;b&gt;gone"), std::string::npos) << html;
  // Even a failed load shows the slot's clear element.
  EXPECT_TRUE(page.IsElementShown("ClearInputFile2"));
  (void)missing;
}

}  // namespace
