#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/core/CurrentObjects.h"
#include "app/dataseries/OzDataSeries.h"
#include "app/lists/ClassificationListInterface.h"
#include "app/lists/DescriptiveStatisticsListInterface.h"
#include "app/lists/ListFactory.h"
#include "app/project/OzmiraProject.h"
#include "app/projectdata/OzProjectData.h"
#include "app/tests/lists/ClassModelsProjectFixture.h"
#include "app/tests/projectdata/LinnerudProject.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCIntegralVector.h"
#include "platform/window/headless/Driver.h"
#include "project/seriestables/ProjectData.h"
#include "utilities/config/XMLSection.h"
#include "workset/spec/WorksetSpec.h"

namespace {

// The linnerud data, all six columns X: model 1 PLS-DA of three classes
// (observations 1-7, 8-14, 15-20), model 2 PLS-DA of two classes (1-10,
// 11-20) named like the first two of model 1, model 3 PCA.
class DiscriminantListTest : public classmodelstest::ClassModelsProjectTest {
protected:
  static std::vector<std::string> Names(const OzDataSeries* series) {
    std::vector<std::string> out;
    for (int i = 0; series != nullptr && i < series->GetSeriesCount(0); ++i)
      out.emplace_back(series->GetSeries(0, i)->GetName());
    return out;
  }

  ui::test::Driver driver;
};

TEST_F(DiscriminantListTest, StatisticsFollowTheModelAndKeepTheirChoices) {
  DescriptiveStatisticsListInterface list;
  list.SetAutoDestruct(false);
  list.Build();
  EXPECT_EQ(Names(list.GetDataSeries()), (std::vector<std::string>{"pValues", "VarAvg", "StdDev", "N"}));
  EXPECT_EQ(list.GetClasses(), (std::vector<int>{1, 2, 3}));
  EXPECT_GT(list.GetCols(), 0);
  EXPECT_EQ(list.GetListType(), "UnivariateList");

  // Classes chosen by name come back by name in the next model, where K2
  // is class 1 and K3 is missing.
  list.SetClasses({3, 2});
  list.ShowStatisticsColumn("StdDev", false);
  EXPECT_FALSE(list.IsStatisticShown("StdDev"));
  ASSERT_TRUE(project.SetActiveModel(2));
  list.Refill();
  EXPECT_EQ(list.GetClasses(), (std::vector<int>{1}));
  EXPECT_FALSE(list.IsStatisticShown("StdDev"));

  // Not a discriminant model: no p-values, no classes.
  ASSERT_TRUE(project.SetActiveModel(3));
  list.Refill();
  EXPECT_EQ(Names(list.GetDataSeries()), (std::vector<std::string>{"VarAvg", "StdDev", "N"}));
  EXPECT_TRUE(list.GetClasses().empty());
  EXPECT_FALSE(list.IsStatisticShown("StdDev"));
}

// A project without prediction sets: classification settings that name a
// prediction set, or none, open the work set.
TEST_F(DiscriminantListTest, ClassificationSettingsWithoutPredictionSetsOpenTheWorkSet) {
  ASSERT_EQ(project.GetNumPredictionSets(), 1);
  for (int source : {0, 2, 5}) {
    XMLSection document;
    std::unique_ptr<ConfigurationSection> section(document.CreateSubSection("List"));
    section->WriteKey("Type", "ClassificationList");
    if (source != 0) section->WriteInt("Source", source);
    std::unique_ptr<OzmiraListInterface> built(CreateListFromSettings(*section));
    auto* list = dynamic_cast<ClassificationListInterface*>(built.get());
    ASSERT_NE(list, nullptr) << source;
    EXPECT_EQ(list->GetSource(), 1) << source;
    EXPECT_EQ(list->GetRows(), 4) << source;
  }
}

TEST_F(DiscriminantListTest, ClassificationOfTheWorkSetCountsThePredictedValues) {
  std::unique_ptr<OzProjectData> request(OzProjectDataRegistry::Instance().Create("YPred"));
  ASSERT_TRUE(request);
  request->miIndex1 = 0;
  request->miComponent1 = -1;
  std::unique_ptr<ProjectData> table = request->GetData();
  ASSERT_TRUE(table);
  ASSERT_EQ(table->SizeRows(), 3);
  ASSERT_EQ(table->SizeColumns(), 20);
  // The same count over the same values, one observation at a time.
  std::vector<int> correct(3, 0), incorrect(3, 0), none(3, 0);
  const std::vector<int> observations{7, 7, 6};
  for (int j = 1; j <= 20; ++j) {
    const int own = j <= 7 ? 1 : j <= 14 ? 2 : 3;
    for (int i = 1; i <= 3; ++i) {
      if (!(table->GetData(i, j) > 0.65f)) continue;
      (i == own ? correct : incorrect)[static_cast<std::size_t>(own - 1)]++;
    }
  }
  // Unknown: what each class's observations leave over.
  for (std::size_t k = 0; k < 3; ++k) none[k] = std::max(0, observations[k] - correct[k] - incorrect[k]);
  ClassificationListInterface list(1, true);
  list.SetAutoDestruct(false);
  list.Fill();
  ASSERT_EQ(list.GetRows(), 4);
  for (int k = 1; k <= 3; ++k) {
    const std::size_t at = static_cast<std::size_t>(k - 1);
    EXPECT_EQ(std::string(list.GetData(1, k + 1)), "K" + std::to_string(k));
    EXPECT_EQ(std::string(list.GetData(3, k + 1)), std::to_string(correct[at])) << k;
    EXPECT_EQ(std::string(list.GetData(4, k + 1)), std::to_string(incorrect[at])) << k;
    EXPECT_EQ(std::string(list.GetData(5, k + 1)), std::to_string(none[at])) << k;
  }
  EXPECT_EQ(std::string(list.GetData(2, 2)), "7");
}

}  // namespace
