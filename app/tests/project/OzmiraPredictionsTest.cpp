#include <gtest/gtest.h>

#include <vector>

#include "app/project/OzmiraPredictions.h"

namespace {

typedef std::vector<int> Ints;

// Sources without predictions or project: the state only keeps positions and
// flags, which is what these cases are about.
void StoreAll(OzmiraPredictions& state, int count, int model = 0) {
  for (int i = 1; i <= count; ++i) state.Store(nullptr, nullptr, i, model);
}

TEST(OzmiraPredictionsTest, ActiveListsFollowSetActive) {
  OzmiraPredictions state(3, 1);
  EXPECT_EQ(Ints{0}, state.GetActive());
  StoreAll(state, 3);
  EXPECT_EQ(Ints{0}, state.GetActive());  // stored sources start inactive

  state.SetActive({2});
  EXPECT_EQ(Ints{2}, state.GetActive());
  state.SetActive({0, 2, 3, 9});  // 9 has no source and is ignored
  EXPECT_EQ((Ints{0, 2, 3}), state.GetActive());
  state.SetActive({});
  EXPECT_EQ(Ints{0}, state.GetActive());
}

TEST(OzmiraPredictionsTest, RemoveKeepsTheFirstAndRenumbersTheRest) {
  OzmiraPredictions state(4, 1);
  StoreAll(state, 4);
  PredictionSetSource* fourth = state.Find(4, 0);
  state.Store(nullptr, nullptr, 2, 7);
  state.SetActive({0, 2, 4});
  ASSERT_EQ((Ints{0, 2, 4}), state.GetActive());

  state.Remove({1, 3});
  EXPECT_EQ(3, state.GetCount());
  EXPECT_EQ(fourth, state.Find(3, 0));
  EXPECT_EQ(nullptr, state.Find(4, 0));
  EXPECT_EQ((Ints{0, 2, 3}), state.GetActive());
  EXPECT_EQ(nullptr, state.Find(2, 7));  // other models are dropped
}

TEST(OzmiraPredictionsTest, FindAndStoreForOtherModels) {
  OzmiraPredictions state(3, 2);
  EXPECT_EQ(nullptr, state.Find(0, 0));
  EXPECT_EQ(nullptr, state.Find(1, 0));  // not computed yet
  EXPECT_EQ(nullptr, state.Find(4, 0));

  const auto source = state.Store(nullptr, nullptr, 4, 5);
  EXPECT_EQ(source.get(), state.Find(4, 5));
  EXPECT_EQ(nullptr, state.Find(3, 5));
  EXPECT_EQ(nullptr, state.Find(4, 0));
  EXPECT_EQ(nullptr, state.Find(4, 6));
  // The state's own number is the same as 0.
  const auto own = state.Store(nullptr, nullptr, 1, 2);
  EXPECT_EQ(own.get(), state.Find(1, 0));
  EXPECT_EQ(-1, own->datasetNumber);
  EXPECT_FALSE(own->active);

  // Storing again replaces the source; one stored beyond the end grows the list.
  const auto again = state.Store(nullptr, nullptr, 1, 0);
  EXPECT_NE(own.get(), again.get());
  EXPECT_EQ(again.get(), state.Find(1, 0));
  state.Store(nullptr, nullptr, 4, 0);
  EXPECT_EQ(4, state.GetCount());
  EXPECT_EQ(nullptr, state.Store(nullptr, nullptr, 0, 0));
}

}  // namespace
