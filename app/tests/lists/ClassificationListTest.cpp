/*
 * Counts how predicted class values assign observations to classes, once against known true
 * classes and once without them, and checks how the list lays those counts out. One small matrix
 * feeds both the counting and the layout tests, so changing a value in it changes expectations in
 * several places. The layout test passes ready counts to the list through ShowCounts, which needs
 * no project. The last test goes through the factory and expects an exception, since no model is
 * there to supply classes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/lists/ClassificationListInterface.h"
#include "app/lists/ListFactory.h"
#include "numeric/containers/NCDataMatrix.h"
#include "platform/window/headless/Driver.h"
#include "utilities/Exception.h"
#include "utilities/config/XMLSection.h"

namespace {

// Classes in rows, observations in columns; the expected counts come from
// reference/classification_counts.py over the same values.
NCDataMatrix<float> Predicted() {
  // The values sit on and around the limit of 0.65, which a prediction must exceed to count.
  const std::vector<std::vector<float>> rows{
      {0.65f, 0.6501f, 0.9f, 0.1f, 0.2f, 0.0f, 0.7f, 0.3f, 0.66f, 0.1f},
      {0.1f, 0.2f, 0.8f, 0.9f, 0.65f, 0.1f, 0.1f, 0.7f, 0.67f, 0.2f},
      {0.2f, 0.1f, 0.0f, 0.0f, 0.1f, 0.95f, 0.1f, 0.1f, 0.9f, 0.3f},
  };
  NCDataMatrix<float> m(3, 10, 0.0f);
  // The matrix counts from 1 and the vectors from 0, hence the shift by one.
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 10; ++j) m(i, j, rows[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)]);
  return m;
}

// The class of each matrix column, numbered from 1: class 1 has observations 1 to 3, class 2 has
// 4, 5 and 8, class 3 has 6, 7, 9 and 10.
const std::vector<int> kTrueClasses{1, 1, 1, 2, 2, 3, 3, 2, 3, 3};

TEST(ClassificationCounts, KnownClassesCountOwnOtherAndNoClass) {
  const ClassificationCounts counts = CountClassifications(Predicted(), &kTrueClasses, 3);
  // 0.65 itself does not count, 0.6501 does; observation 3 of class 1 is
  // taken by classes 1 and 2 and counts once each way, so class 1 leaves
  // nothing unknown though observation 1 is taken by none. Observation 9 of
  // class 3 is taken by all three: more counts than observations, and
  // unknown stops at 0.
  EXPECT_EQ(counts.observations, (std::vector<int>{3, 3, 4}));
  EXPECT_EQ(counts.correct, (std::vector<int>{2, 2, 2}));
  // Counted by the true class of the observation. Class 3 gets 3: observation 7 is taken by class
  // 1, and observation 9 by classes 1 and 2.
  EXPECT_EQ(counts.incorrect, (std::vector<int>{1, 0, 3}));
  // Observations less correct less incorrect, not below 0: 3-2-1 = 0, 3-2-0 = 1, and 4-2-3 = -1
  // becomes 0.
  EXPECT_EQ(counts.unknown, (std::vector<int>{0, 1, 0}));
}

TEST(ClassificationCounts, UnknownClassesCountOneMultipleAndNone) {
  const ClassificationCounts counts = CountClassifications(Predicted(), nullptr, 3);
  EXPECT_EQ(counts.total, 10);
  // Observations 2, 4, 6, 7 and 8 exceed the limit in one class, 3 and 9 in several, and 1, 5 and
  // 10 in none.
  EXPECT_EQ(counts.oneClass, 5);
  EXPECT_EQ(counts.multipleClasses, 2);
  EXPECT_EQ(counts.noClass, 3);
  // No observations, no counts.
  const ClassificationCounts empty = CountClassifications(NCDataMatrix<float>(3, 0, 0.0f), nullptr, 3);
  EXPECT_EQ(empty.total + empty.oneClass + empty.multipleClasses + empty.noClass, 0);
}

std::vector<std::string> Row(ClassificationListInterface& list, int row) {
  std::vector<std::string> out;
  // GetData takes the column first, and both numbers start at 1.
  for (int c = 1; c <= list.GetCols(); ++c) out.emplace_back(list.GetData(c, row));
  return out;
}

TEST(ClassificationListLayout, RowsPerClassOrOneRowOfTotalsAndEditsAreDropped) {
  ui::test::Driver driver;
  ClassificationListInterface work(1, true);
  // The list is a local object here, so it must not delete itself.
  work.SetAutoDestruct(false);
  work.ShowCounts(CountClassifications(Predicted(), &kTrueClasses, 3), {"A", "B", "C"}, "");
  ASSERT_EQ(work.GetCols(), 5);
  ASSERT_EQ(work.GetRows(), 4);
  const std::vector<std::string> header = Row(work, 1);
  EXPECT_EQ(header[0], "Group name");
  // No unreplaced "$(" placeholder may remain in a column title.
  EXPECT_EQ(header[1].find("$("), std::string::npos) << header[1];
  EXPECT_EQ(header[1].rfind("Number of ", 0), 0u) << header[1];
  EXPECT_EQ(Row(work, 2), (std::vector<std::string>{"A", "3", "2", "1", "0"}));
  EXPECT_EQ(Row(work, 4), (std::vector<std::string>{"C", "4", "2", "3", "0"}));
  // The counts are derived, so a typed value is dropped and the cell keeps its 3.
  work.UserChangedData(2, 2, "99");
  EXPECT_EQ(std::string(work.GetData(2, 2)), "3");

  ClassificationListInterface prediction(2, false);
  prediction.SetAutoDestruct(false);
  prediction.ShowCounts(CountClassifications(Predicted(), nullptr, 3), {"A", "B", "C"}, "Kind");
  // Without true classes there is no name column and one row of totals, although class names are
  // passed in.
  ASSERT_EQ(prediction.GetCols(), 4);
  ASSERT_EQ(prediction.GetRows(), 2);
  EXPECT_EQ(Row(prediction, 2), (std::vector<std::string>{"10", "5", "2", "3"}));
  EXPECT_EQ(std::string(prediction.GetData(2, 1)), "Classified in one class");

  XMLSection document;
  std::unique_ptr<ConfigurationSection> section(document.CreateSubSection("List"));
  prediction.WriteSettings(*section);
  CString type;
  int source = 0;
  ASSERT_TRUE(section->ReadKey("Type", type));
  ASSERT_TRUE(section->ReadInt("Source", source));
  EXPECT_EQ(type, "ClassificationList");
  EXPECT_EQ(source, 2);
}

TEST(ClassificationListLayout, WithoutADiscriminantModelTheFactoryRefuses) {
  ui::test::Driver driver;
  XMLSection document;
  std::unique_ptr<ConfigurationSection> section(document.CreateSubSection("List"));
  section->WriteKey("Type", "ClassificationList");
  try {
    // The delete frees a list that is returned against expectation, before FAIL reports it.
    delete CreateListFromSettings(*section);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.Why()), "No classes present in the model.");
  }
}

}  // namespace
