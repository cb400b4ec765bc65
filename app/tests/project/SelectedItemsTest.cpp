#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/core/ApplicationSignals.h"
#include "app/project/SelectedItems.h"

namespace {

// A model whose observation k is dataset observation 10 k; X term t (t <= 2)
// is dataset variable 100 + t, Y term t is 200 + t.
class MarksTestModel : public MarkedModelData {
public:
  int ModelToDatasetObservation(int obs, int) override { return obs * 10; }
  // The inverse of the mapping above where there is one: 30 gives 3, while 15 has no model
  // observation and gives -1.
  int DatasetToModelObservation(int obs) override { return obs % 10 == 0 ? obs / 10 : -1; }
  // An X term above 2 has no names, which makes the caller turn to the Y term: term 3 gives
  // nothing as X and 203 as Y.
  std::vector<int> GetXTermNames(int term, bool x) override {
    if (x) return term <= 2 ? std::vector<int>{100 + term} : std::vector<int>{};
    return {200 + term};
  }
  int FindXTerm(int position) override { return position > 100 && position <= 102 ? position - 100 : -1; }
};

class MarksTestProject : public MarkedItemsOwner {
public:
  int GetActiveModelNumber() const override { return active; }
  // Number and object agree: with active at 0 there is no active model and the pointer is null.
  MarkedModelData* GetActiveModelData() override { return active ? &activeModel : nullptr; }
  std::unique_ptr<MarkedModelData> CreateModelData(int) override {
    // Counts the models made, so a test can tell a cached model from one made again.
    ++created;
    return std::make_unique<MarksTestModel>();
  }
  int active = 3;
  int created = 0;
  MarksTestModel activeModel;
};

class SelectedItemsTest : public ::testing::Test {
protected:
  // Declared before items, which holds a pointer to it, so the project is built first and
  // destroyed last.
  MarksTestProject project;
  SelectedItems items{false, &project};
};

TEST_F(SelectedItemsTest, ModelZeroResolvesToTheFirstMarkedModelThenTheActiveOne) {
  // With nothing marked, 0 becomes the active model, 3. Once model 5 has a mark, 0 becomes 5 even
  // though 3 is still active.
  int model = 0;
  EXPECT_TRUE(items.GetMarkedObservations(0, model).empty());
  EXPECT_EQ(3, model);

  model = 5;
  items.AddMarkedObservation(0, 2, model);
  model = 0;
  EXPECT_EQ(SelectedItems::Marks{2}, items.GetMarkedObservations(0, model));
  EXPECT_EQ(5, model);
  EXPECT_EQ(SelectedItems::Marks{20}, items.PrimaryDatasetMarks[0]);
  // An empty entry left behind by a lookup does not count as marked.
  EXPECT_EQ(5, items.GetFirstMarkedModel());
  EXPECT_FALSE(items.HasMarkedObservations(1));
}

TEST_F(SelectedItemsTest, MoveToSecondaryReachesEveryModelEvenForAnUnmarkedObservation) {
  int two = 2, five = 5;
  items.AddMarkedObservation(0, 1, two);
  items.AddMarkedObservation(0, 1, five);
  int model = 0;
  // Observation 7 is marked nowhere, yet it becomes secondary in both models that have marks, 2
  // and 5. The number returned is the first of them, and the primary mark on 1 is left alone.
  items.MoveObservationToSecondary(0, 7, model);
  EXPECT_EQ(2, model);
  EXPECT_EQ(SelectedItems::Marks{7}, items.SecondaryMarks[2][0]);
  EXPECT_EQ(SelectedItems::Marks{7}, items.SecondaryMarks[5][0]);
  EXPECT_EQ(SelectedItems::Marks{70}, items.SecondaryDatasetMarks[0]);
  EXPECT_EQ(SelectedItems::Marks{1}, items.PrimaryMarks[2][0]);

  model = 0;
  // This time the observation is a primary mark, so it leaves the primary sets of both models and
  // joins 7 in the secondary ones.
  items.MoveObservationToSecondary(0, 1, model);
  EXPECT_FALSE(items.HasAnyMarkedObservations());
  EXPECT_EQ((SelectedItems::Marks{1, 7}), items.SecondaryMarks[5][0]);
  EXPECT_EQ((SelectedItems::Marks{10, 70}), items.SecondaryDatasetMarks[0]);
}

TEST_F(SelectedItemsTest, ReplacingAMarkingKeepsTheOldOneAsSecondary) {
  int model = 3;
  items.SetMarkedObservations(0, {1, 2}, model);
  // The copy must come before the clearing, which would otherwise leave nothing to keep as
  // secondary.
  items.CopyMarksToSecondary();
  items.ClearMarkedObservations();
  EXPECT_FALSE(items.HasAnyMarkedObservations());
  EXPECT_TRUE(items.HasSecondaryMarkedObservations(0));
  EXPECT_EQ(3, items.GetFirstSecondaryMarkedModel());

  items.SetMarkedObservations(0, {1, 2, 4}, model);
  EXPECT_EQ((SelectedItems::Marks{10, 20, 40}), items.PrimaryDatasetMarks[0]);
  // Observations 1 and 2 are in both sets and are dropped from the secondary one, which ends up
  // empty; the primary marks stay at 1, 2 and 4.
  items.RemoveOverlappingMarks();
  EXPECT_TRUE(items.SecondaryMarks[3][0].empty());
  EXPECT_TRUE(items.SecondaryDatasetMarks[0].empty());
  EXPECT_FALSE(items.HasSecondaryMarkedObservations(0));

  // Setting a set to itself keeps it.
  items.SetMarkedObservations(0, items.PrimaryMarks[3][0], model);
  // The argument was a reference into the store itself, so the setter must not empty its set
  // before it has taken the new values.
  EXPECT_EQ((SelectedItems::Marks{1, 2, 4}), items.PrimaryMarks[3][0]);
}

TEST_F(SelectedItemsTest, DatasetNumberedMarksUseTheActiveModelAndDropUnmapped) {
  int other = 7;
  items.AddMarkedVariable(1, other);
  // Observation 15 maps to -1 and is left out of model 3's marks, but remains among the dataset
  // marks, which keep the numbers as given.
  items.SetMarkedDatasetObservations({10, 15, 30});
  EXPECT_EQ((SelectedItems::Marks{1, 3}), items.PrimaryMarks[3][0]);
  EXPECT_EQ((SelectedItems::Marks{10, 15, 30}), items.PrimaryDatasetMarks[0]);

  items.SetMarkedDatasetVariables({101, 102, 150});
  // Setting variables by dataset number discards the marks of other models, here model 7's. Asking
  // with count avoids creating the entry that operator[] would add.
  EXPECT_EQ(0u, items.MarkedVariables.count(7));
  EXPECT_EQ((SelectedItems::Marks{1, 2}), items.MarkedVariables[3]);
}

TEST_F(SelectedItemsTest, VariableMarksFallBackToTheYTerm) {
  int model = 0;
  items.AddMarkedVariable(1, model);
  EXPECT_EQ(3, model);
  items.AddMarkedVariable(3, model);
  EXPECT_EQ((SelectedItems::Marks{101, 203}), items.MarkedDatasetVariables);
  EXPECT_TRUE(items.HasMarkedVariables());
  items.RemoveMarkedVariable(1, model);
  EXPECT_EQ(SelectedItems::Marks{203}, items.MarkedDatasetVariables);
  // Replaces the whole marking: 203 goes and term 2 gives 102.
  items.SetMarkedVariables({2});
  EXPECT_EQ(SelectedItems::Marks{102}, items.MarkedDatasetVariables);
  items.ClearMarkedVariables();
  EXPECT_FALSE(items.HasMarkedVariables());
}

TEST_F(SelectedItemsTest, ModelChangedEmptiesEveryMarkAndTheCache) {
  int model = 2;
  items.AddMarkedObservation(0, 1, model);
  items.AddMarkedObservation(1, 4, model);
  items.CopyMarksToSecondary();
  items.AddMarkedVariable(1, model);
  items.PrimaryMarkTag = 2;
  items.SecondaryMarkTag = 1;
  // Model 2 is not the active one, so the project had to make it, once for all the calls above.
  ASSERT_EQ(1, project.created);
  model = 2;
  items.GetModelData(model);
  EXPECT_EQ(1, project.created);  // cached

  // Set before the signal, because the store takes up the new active number when ModelChanged is
  // emitted; the slots have run by the time the call returns.
  project.active = 2;
  ApplicationSignals::Instance().ModelChanged();
  EXPECT_FALSE(items.HasAnyMarkedObservations());
  EXPECT_FALSE(items.HasSecondaryMarkedObservations(0));
  EXPECT_FALSE(items.HasMarkedVariables());
  EXPECT_TRUE(items.PrimaryDatasetMarks.empty());
  EXPECT_TRUE(items.SecondaryDatasetMarks.empty());
  EXPECT_TRUE(items.MarkedDatasetVariables.empty());
  EXPECT_EQ(-1, items.PrimaryMarkTag);
  EXPECT_EQ(-1, items.SecondaryMarkTag);
  EXPECT_EQ(2, items.GetActiveModelNumber());
  // The active model now comes from the project; others are made again.
  model = 2;
  EXPECT_EQ(&project.activeModel, items.GetModelData(model));
  model = 4;
  // Model 4 is made on demand, the second creation; asking for model 2 above made none, since it
  // is now the project's own object.
  items.GetModelData(model);
  EXPECT_EQ(2, project.created);
}

TEST(SelectedItemsWithoutProjectTest, MarksWithoutModelObjects) {
  SelectedItems items(true, nullptr);
  EXPECT_TRUE(items.IsRawDataProject());
  int model = 0;
  // Without a project there is neither an active model to resolve 0 to nor anyone to make one.
  // Marks under an explicit model number still work.
  EXPECT_EQ(nullptr, items.GetModelData(model));
  model = 1;
  items.AddMarkedObservation(0, 3, model);
  EXPECT_TRUE(items.HasMarkedObservations(0));
  ApplicationSignals::Instance().ModelChanged();
  EXPECT_FALSE(items.HasAnyMarkedObservations());
  EXPECT_EQ(-1, items.GetActiveModelNumber());
}

// A receiver as views write them: it keeps its connections in scoped members.
struct HubReceiver {
  // The slots capture this, so a receiver has to stay at the address where it was built.
  explicit HubReceiver(std::vector<std::string>& log, const char* name) : log(log), name(name) {
    ApplicationSignals& hub = ApplicationSignals::Instance();
    model = hub.ModelChanged.connect([this] { this->log.push_back(this->name + ":model"); });
    marking = hub.MarkingChanged.connect(
        [this](OzDataSeriesHolder* holder) { this->log.push_back(this->name + (holder ? ":holder" : ":null")); });
    info = hub.ObservationInfoChanged.connect(
        [this](int n) { this->log.push_back(this->name + ":info" + std::to_string(n)); });
  }
  std::vector<std::string>& log;
  std::string name;
  // Declared last and so destroyed first: the slots are disconnected while log and name still
  // exist.
  boost::signals2::scoped_connection model, marking, info;
};

TEST(ApplicationSignalsTest, SlotsRunInConnectionOrderAndDestroyedReceiversAreNotCalled) {
  ApplicationSignals& hub = ApplicationSignals::Instance();
  EXPECT_EQ(&hub, &ApplicationSignals::Instance());
  EXPECT_EQ(&UserSettings::Instance(), &UserSettings::Instance());
  hub.DatasetEdited();  // no receiver: nothing happens
  hub.ViewActivated(nullptr);

  std::vector<std::string> log;
  HubReceiver first(log, "a");
  {
    auto second = std::make_unique<HubReceiver>(log, "b");
    HubReceiver third(log, "c");
    hub.MarkingChanged(nullptr);
    EXPECT_EQ((std::vector<std::string>{"a:null", "b:null", "c:null"}), log);
    log.clear();
    // Destroying the receiver in the middle leaves the order of the others unchanged: a, then c.
    second.reset();
    hub.ModelChanged();
    hub.ObservationInfoChanged(-1);
    EXPECT_EQ((std::vector<std::string>{"a:model", "c:model", "a:info-1", "c:info-1"}), log);
  }
  log.clear();
  // A store destroyed before the signal is not reached either.
  {
    MarksTestProject project;
    auto items = std::make_unique<SelectedItems>(false, &project);
    // The signal below would call into a deleted store if its connection outlived it.
    items.reset();
  }
  hub.ModelChanged();
  EXPECT_EQ(std::vector<std::string>{"a:model"}, log);
}

}  // namespace
