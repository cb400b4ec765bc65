/*
 * Collapses judgement sheets to a row per product, merges them with product data and adds score
 * summary columns, comparing the results with known values. Small sheets are built in memory by
 * Table, passed through the merging functions and read back as text rows or single cells. The
 * first fixture records message box texts, so a refused merge shows as a null result plus one
 * recorded text. Those texts are shared state and have to be cleared before a refusal is counted.
 * The second fixture runs the aggregation from a project page, with a temporary folder of its own
 * that must end up empty.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/project/SpreadsheetLayout.h"
#include "app/projectcreation/CreateProjectView.h"
#include "app/projectcreation/TableMerging.h"
#include "app/sheet/OzmiraSpreadSheet.h"
#include "app/tests/project/ProjectObjectSupport.h"
#include "app/templates/ProjectSettings.h"
#include "app/templates/TemplateConfiguration.h"
#include "platform/win/MessageBox.h"
#include "utilities/Exception.h"
#include "platform/window/headless/Driver.h"

namespace {

// A names row, then data rows; numbers where the type is numeric.
std::shared_ptr<OzmiraSpreadSheet> Table(const std::vector<int>& types,
                                         const std::vector<std::vector<std::string>>& rows) {
  auto table = std::make_shared<OzmiraSpreadSheet>();
  // The names row counts as a row: five types and nine rows give a sheet of five columns by nine
  // rows.
  table->SetDataSize(static_cast<int>(types.size()), static_cast<int>(rows.size()));
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < types.size(); ++c) {
      // Sheet cells count from 1, so rows[0][0] lands in column 1, row 1.
      const int col = static_cast<int>(c) + 1, row = static_cast<int>(r) + 1;
      // ID columns stay text even when they look like numbers. In a numeric column each text below
      // the names must parse, as std::stof throws otherwise.
      if (r > 0 && (types[c] & (ContinuousX | ContinuousY)) != 0) table->SetCellValue(col, row, std::stof(rows[r][c]));
      else table->SetCellText(col, row, rows[r][c].c_str());
    }
  // All rows are marked as data before the first is changed to the names row, so rows must hold at
  // least that one; front() on an empty vector is undefined.
  table->mRowTypes.assign(rows.size(), DataRow);
  table->mRowTypes.front() = PrimaryVarID;
  table->mColumnTypes = types;
  return table;
}

// The individual judgements: two assessors per product.
std::shared_ptr<OzmiraSpreadSheet> Judgements() {
  // P4 has no partner in the product table used below, so it tests that unmatched products are
  // dropped.
  return Table({PrimaryObsID, SecondaryObsID, SecondaryObsID, ContinuousY, ContinuousX},
               {{"Primary ID", "Product", "Assessor", "Liking", "Sweet"},
                {"1", "P1", "a1", "7", "3"},
                {"2", "P1", "a2", "5", "4"},
                {"3", "P2", "a1", "6", "2"},
                {"4", "P2", "a2", "8", "2.5"},
                {"5", "P3", "a1", "4", "1"},
                {"6", "P3", "a2", "2", "1.5"},
                {"7", "P4", "a1", "9", "5"},
                {"8", "P4", "a2", "3", "4"}});
}

// Takes its rows by value because the names row is inserted in front of them; callers pass data
// rows only.
std::shared_ptr<OzmiraSpreadSheet> Products(std::vector<std::vector<std::string>> rows) {
  rows.insert(rows.begin(), {"Primary ID", "Product", "Price"});
  return Table({PrimaryObsID, SecondaryObsID, ContinuousX}, rows);
}

// Returns a sheet row, counted from 1, as text, so a stored 3.5 is compared as "3.5".
std::vector<std::string> Row(const OzmiraSpreadSheet& table, int row) {
  std::vector<std::string> out;
  for (int c = 1; c <= table.ColumnCount(); ++c) out.emplace_back(table.GetStringValue(c, row));
  return out;
}

class TableMergingTest : public ::testing::Test {
protected:
  void SetUp() override {
    projectobjecttest::MessageBoxTexts().clear();
    // The earlier handler is kept so that TearDown can put it back for whatever test runs next.
    previous = OvSetMessageBoxHandler(&projectobjecttest::RecordMessageBox);
  }
  void TearDown() override { OvSetMessageBoxHandler(previous); }
  OvMessageBoxHandler previous = nullptr;
};

TEST_F(TableMergingTest, ProductMeansJoinTheProductTableOnCommonProductsOnly) {
  const auto judgements = Judgements();
  EXPECT_TRUE(CanAggregateBy(judgements.get(), "Product"));
  EXPECT_FALSE(CanAggregateBy(judgements.get(), "Primary ID"));
  EXPECT_FALSE(CanAggregateBy(judgements.get(), "Missing"));
  // Repeated products: no merge until aggregated.
  const auto products = Products({{"1", "p1", "1.5"}, {"2", "P2", "2.5"}, {"3", "P3", "3.5"}, {"4", "P5", "9.9"}});
  EXPECT_EQ(MergeTables(judgements, products, "Product"), nullptr);
  // An ASSERT, since reading element 0 of an empty list would be undefined.
  ASSERT_EQ(projectobjecttest::MessageBoxTexts().size(), 1u);
  EXPECT_EQ(projectobjecttest::MessageBoxTexts()[0],
            "The files cannot be merged: the observation ID Product does not uniquely identify the observations in "
            "the datasets.");

  const std::shared_ptr<OzmiraSpreadSheet> means = AggregateSpreadsheetRows(*judgements, "Product");
  ASSERT_TRUE(means);
  const std::shared_ptr<OzmiraSpreadSheet> merged = MergeTables(means, products, "Product");
  ASSERT_TRUE(merged);
  // Expected values from reference/table_merging.py.
  EXPECT_EQ(Row(*merged, 1), (std::vector<std::string>{"Primary ID", "Product", "Liking", "Sweet", "Price"}));
  // The product table spells this one p1: the match ignores case and the spelling of the means
  // table stays. Liking is (7 + 5) / 2 = 6 and Sweet is (3 + 4) / 2 = 3.5.
  EXPECT_EQ(Row(*merged, 2), (std::vector<std::string>{"1", "P1", "6", "3.5", "1.5"}));
  EXPECT_EQ(Row(*merged, 3), (std::vector<std::string>{"2", "P2", "7", "2.25", "2.5"}));
  EXPECT_EQ(Row(*merged, 4), (std::vector<std::string>{"3", "P3", "3", "1.25", "3.5"}));
  // The names row plus three products. P4 occurs only in the judgements and P5 only in the product
  // table, so both are gone.
  ASSERT_EQ(merged->RowCount(), 4);
  EXPECT_EQ(merged->GetColumnType(1), PrimaryObsID);
  EXPECT_EQ(merged->GetColumnType(2), SecondaryObsID);
  EXPECT_EQ(merged->GetColumnType(3), ContinuousY);
  EXPECT_EQ(merged->GetColumnType(5), ContinuousX);
  EXPECT_FLOAT_EQ(merged->GetCellValue(4, 3), 2.25f);

  // With one table missing there is nothing to merge, and the very same pointer to the other table
  // comes back.
  EXPECT_EQ(MergeTables(nullptr, products, "Product"), products);
  EXPECT_EQ(MergeTables(means, nullptr, "Product"), means);
}

TEST_F(TableMergingTest, TooFewOrNoCommonObservationsAreRefused) {
  const auto means = AggregateSpreadsheetRows(*Judgements(), "Product");
  // Two common products are still too few, while the three in the test above are enough; none at
  // all has its own message.
  struct Case {
    std::vector<std::vector<std::string>> rows;
    const char* message;
  } cases[] = {
      {{{"1", "P1", "1"}, {"2", "P2", "2"}, {"3", "Q", "3"}},
       "The files cannot be merged: the datasets have too few common observations."},
      {{{"1", "X", "1"}, {"2", "Y", "2"}}, "The files cannot be merged: the datasets have no common observations."},
  };
  for (const Case& c : cases) {
    // Texts pile up over the cases, so without this the count of one would fail in the second
    // round.
    projectobjecttest::MessageBoxTexts().clear();
    EXPECT_EQ(MergeTables(means, Products(c.rows), "Product"), nullptr);
    ASSERT_EQ(projectobjecttest::MessageBoxTexts().size(), 1u);
    EXPECT_EQ(projectobjecttest::MessageBoxTexts()[0], c.message);
  }
}

TEST_F(TableMergingTest, ScoreSummariesOfLikersNonLikersAndAll) {
  // P1 has a score exactly at the limit of 0.4, and P3 of the table has no entry here at all.
  const ScoreGroups scores{{"P1", {0.9f, 0.4f, -0.2f}}, {"P2", {-0.5f, -0.45f}}};
  auto table = [] {
    return Table({PrimaryObsID, SecondaryObsID, ContinuousX},
                 {{"Primary ID", "Product", "t1avg"}, {"1", "P1", "1"}, {"2", "P2", "2"}, {"3", "P3", "3"}});
  };
  {
    auto likers = table();
    AddScoreSummaries(*likers, "Product", AggregateLikers, 0.4f, scores, {"Product"});
    EXPECT_EQ(Row(*likers, 1)[0], "T_Limit");
    EXPECT_EQ(Row(*likers, 1)[1], "SegAv_T1_Over");
    EXPECT_EQ(Row(*likers, 1)[2], "NrObs_Over");
    EXPECT_FLOAT_EQ(likers->GetCellValue(1, 2), 0.4f);
    // The limit itself counts as over: (0.9 + 0.4) / 2 = 0.65 from two scores, with -0.2 left out.
    EXPECT_FLOAT_EQ(likers->GetCellValue(2, 2), 0.65f);
    EXPECT_FLOAT_EQ(likers->GetCellValue(3, 2), 2.0f);
    EXPECT_EQ(likers->GetColumnType(1), SecondaryObsID);
    EXPECT_EQ(likers->GetColumnType(2), ContinuousExcluded);
  }
  {
    auto non = table();
    AddScoreSummaries(*non, "Product", AggregateNonLikers, 0.4f, scores, {});
    EXPECT_EQ(Row(*non, 1)[1], "SegAv_T1_Under");
    // For non-likers the limit is used with its sign turned, and scores must lie on its low side.
    EXPECT_FLOAT_EQ(non->GetCellValue(1, 2), -0.4f);
    // -0.2 lies above -0.4: nothing of P1 stays.
    EXPECT_TRUE(non->IsMissingValue(2, 2));
    // An empty selection leaves the average missing but the count a real zero.
    EXPECT_FLOAT_EQ(non->GetCellValue(3, 2), 0.0f);
    // Both scores of P2 stay: (-0.5 - 0.45) / 2 = -0.475.
    EXPECT_FLOAT_EQ(non->GetCellValue(2, 3), -0.475f);
    EXPECT_FLOAT_EQ(non->GetCellValue(3, 3), 2.0f);
  }
  {
    auto all = table();
    // A loaded table already has t1avg: the new column is t1avg_3.
    AddScoreSummaries(*all, "Product", AggregateComplete, 0.4f, scores, {"Product", "t1avg"});
    EXPECT_EQ(Row(*all, 1)[0], "t1avg_3");
    EXPECT_EQ(Row(*all, 1)[1], "t1std");
    // The limit plays no part here: all three scores of P1 are averaged, giving about 0.3667.
    EXPECT_NEAR(all->GetCellValue(1, 2), (0.9 + 0.4 - 0.2) / 3, 1e-6);
    // A product without scores.
    EXPECT_TRUE(all->IsMissingValue(1, 4));
    EXPECT_TRUE(all->IsMissingValue(2, 4));
  }
}

// The aggregation of the first table fits a temporary model; the
// program's temporary folder is the fixture's.
class TableAggregationTest : public projectobjecttest::ProjectFolderTest {
protected:
  void SetUp() override {
    // The base class goes first because the temporary folder is made inside its folder.
    ProjectFolderTest::SetUp();
    const char* tmp = std::getenv("TMPDIR");
    // The value is copied, as the pointer from getenv may not survive the setenv below.
    if (tmp != nullptr) previousTmp = tmp;
    temporary = folder + "/tmp";
    std::filesystem::create_directory(temporary);
    ::setenv("TMPDIR", temporary.c_str(), 1);
  }
  void TearDown() override {
    if (previousTmp.empty()) ::unsetenv("TMPDIR");
    else ::setenv("TMPDIR", previousTmp.c_str(), 1);
    ProjectFolderTest::TearDown();
  }
  std::string temporary, previousTmp;
  // Built before the test body makes its page and destroyed after it, so the page lives entirely
  // within the driver's lifetime.
  ui::test::Driver driver;
};

// Three assessors per product, four judgements that go together.
std::shared_ptr<OzmiraSpreadSheet> ManyJudgements() {
  std::vector<std::vector<std::string>> rows{{"Primary ID", "Product", "Assessor", "Liking", "Sweet", "Sour", "Bitter"}};
  int n = 0;
  for (int p = 1; p <= 4; ++p)
    for (int a = 1; a <= 3; ++a) {
      ++n;
      // The n % 3 term adds a small ripple. For the first row base is 1.7 + 0.3 + 0.11 = 2.11, so
      // Sweet is 4.42, Sour -2.06 and Bitter 0.055.
      const double base = p * 1.7 + a * 0.3 + (n % 3) * 0.11;
      rows.push_back({std::to_string(n), "P" + std::to_string(p), "a" + std::to_string(a), std::to_string(base),
                      std::to_string(2 * base + 0.2 * a), std::to_string(-base + 0.05 * n), std::to_string(base * 0.5 - a)});
    }
  return Table({PrimaryObsID, SecondaryObsID, SecondaryObsID, ContinuousX, ContinuousX, ContinuousX, ContinuousX}, rows);
}

TEST_F(TableAggregationTest, TheFirstTableGetsScoreSummariesAndNoTemporaryProjectStays) {
  CreateProjectView page(nullptr);
  page.SetFirstSheet(*ManyJudgements());
  page.m_templateConfig.LoadBuiltIn(147, false);
  // Sweet is named as Y on the template while the sheet still has it as ContinuousX; the
  // aggregated table must show it as ContinuousY.
  page.m_templateConfig.SetYVariables({"Sweet"});
  // The page's own first sheet is passed on, because another table gets no score columns, as the
  // plain case below shows.
  const std::shared_ptr<OzmiraSpreadSheet> first = page.m_inputs[0].sheet;
  const std::shared_ptr<OzmiraSpreadSheet> likers = AggregateTable(page, first, "Product", AggregateLikers, 0.4f);
  ASSERT_TRUE(likers);
  ASSERT_EQ(likers->CountRowsOfType(DataRow), 4);
  const std::vector<std::string> header = Row(*likers, 1);
  ASSERT_GE(header.size(), 3u);
  EXPECT_EQ(header[0], "T_Limit");
  EXPECT_EQ(header[1], "SegAv_T1_Over");
  EXPECT_EQ(header[2], "NrObs_Over");
  for (const std::string& text : projectobjecttest::MessageBoxTexts()) ADD_FAILURE() << text;
  // The scores of the temporary model, three per product, are the ones
  // summarised: the products' counts add up to the scores at or over the
  // limit.
  std::vector<float> scores;
  std::vector<CString> keys;
  // Computes the scores a second time, apart from the aggregation, so the counts have something to
  // be checked against.
  ASSERT_TRUE(ComputeFirstScores(*first, "Product", page.m_templateConfig, scores, keys));
  ASSERT_EQ(scores.size(), 12u);
  int over = 0, counted = 0;
  for (std::size_t i = 0; i < scores.size(); ++i) {
    // Scores follow the sheet's row order, three per product: indexes 0 to 2 are P1 and 9 to 11
    // are P4.
    EXPECT_EQ(std::string(keys[i]), "P" + std::to_string(i / 3 + 1));
    if (scores[i] >= 0.4f) ++over;
  }
  // Column 3 is NrObs_Over, and rows 2 to 5 are the four products below the names.
  for (int r = 2; r <= 5; ++r) counted += static_cast<int>(likers->GetCellValue(3, r));
  EXPECT_EQ(counted, over);
  EXPECT_EQ(likers->GetColumnType(likers->FindColumn("Sweet")), ContinuousY);
  EXPECT_EQ(likers->GetColumnType(likers->FindColumn("Liking")), ContinuousX);

  // Another table is only collapsed.
  const std::shared_ptr<OzmiraSpreadSheet> plain = AggregateTable(page, Judgements(), "Product", AggregateComplete, 0.4f);
  ASSERT_TRUE(plain);
  EXPECT_EQ(Row(*plain, 1)[0], "Primary ID");
  // Looks after both aggregations, so a file or folder left by either of them fails the test.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(temporary))
    ADD_FAILURE() << "left behind: " << entry.path();

  // A template with a spectral filter stops the aggregation with its message.
  SpectralFilter filter;
  filter.type = kFilterSNV;
  // Comes last because the filter stays in the page's template and would stop any later
  // aggregation of the first table.
  page.m_templateConfig.filterSettings.filters.push_back(filter);
  projectobjecttest::MessageBoxTexts().clear();
  // This failure is thrown, unlike a refused merge, which returns null.
  EXPECT_THROW(AggregateTable(page, first, "Product", AggregateComplete, 0.4f), Exception);
  EXPECT_EQ(projectobjecttest::MessageBoxTexts(),
            std::vector<std::string>{"Spectral filters are not supported by this application."});
}

}  // namespace
