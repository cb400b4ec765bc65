// The batch utilities that work on lists alone: finding where the next
// group of rows begins, the direction of maturity, and lookups of batches
// and phases by name.
#include <gtest/gtest.h>

#include <memory>

#include "dataset/batch/BatchInfoVector.h"
#include "dataset/batch/BatchUtilities.h"
#include "dataset/descriptors/DescriptorConstants.h"
#include "dataset/descriptors/QuantitativeVariableInfo.h"
#include "dataset/tests/BatchTestSupport.h"
#include "numeric/containers/NCStringVector.h"
#include "utilities/Exception.h"

using batchtest::AddRuns;

namespace {

// Every beginning by repeated calls, as the batch import settings collect them.
std::vector<int> AllBeginnings(const NCObservations& list, const NCIntegralVector<unsigned long, 0>& ids,
                               bool alsoSecond) {
  std::vector<int> result;
  // An empty ID vector has to be caught here, because row 1 is recorded before the first search
  // and would otherwise be reported as a beginning.
  if (ids.Size() == 0) return result;
  int position = 1;
  // The answer of one search is the start row of the next, and -1 ends the loop. For A A A B B the
  // position runs 1, 4, -1, which gives {1, 4}. An answer that did not lie beyond its start row
  // would keep the loop running for ever.
  while (position > 0) {
    result.push_back(position);
    position = BatchUtilities::FindNextBatchOrPhase(&list, &ids, position, alsoSecond, 3, 2);
  }
  return result;
}

std::vector<std::string> Names(const NCStringVector& v) {
  std::vector<std::string> names;
  for (const CString& s : v) names.push_back(s.str());
  return names;
}

// The flag sets whether the phase is included at all; exclusion for a single variable is a
// separate setting that takes a variable ID.
OvPointer<ClassInfo> ListedPhase(const char* name, bool included = true) {
  OvPointer<ClassInfo> phase(new ClassInfo(name));
  phase->SetIncluded(included);
  return phase;
}

}  // namespace

TEST(BatchUtilTest, NextBatchOnShortLists) {
  NCObservations list;
  // Both layouts put their descriptors into the same list, so it is the ID vector passed to the
  // search that decides which rows it sees.
  const NCIntegralVector<unsigned long, 0> aaabb = AddRuns(list, {{"A", "", 3}, {"B", "", 2}});
  const NCIntegralVector<unsigned long, 0> aaba = AddRuns(list, {{"A", "", 2}, {"B", "", 1}, {"A", "", 1}});
  struct Case {
    const char* name;
    const NCIntegralVector<unsigned long, 0>* ids;
    int start;
    int expected;
  };
  // The last case fixes a limit of the search: rows with the same key must be contiguous. In A A B
  // A the last row matches the start row, so the answer is -1 although B begins at row 3.
  const std::vector<Case> cases = {
      {"A A A B B from 1", &aaabb, 1, 4},
      {"A A A B B from 2", &aaabb, 2, 4},
      {"A A A B B from 4: the last group", &aaabb, 4, -1},
      {"A A A B B from the last row", &aaabb, 5, -1},
      {"A A A B B beyond the list", &aaabb, 6, -1},
      {"a start below 1 gives the first row", &aaabb, 0, 1},
      {"A A B A: the last row has the key, so the group runs to the end", &aaba, 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(BatchUtilities::FindNextBatchOrPhase(&list, c.ids, c.start, false, -1, 2), c.expected);
  }
  // With no rows the answer is -1 even for start row 1, the same value that means the last group
  // has been reached.
  const NCIntegralVector<unsigned long, 0> none;
  EXPECT_EQ(BatchUtilities::FindNextBatchOrPhase(&list, &none, 1, false, -1, 2), -1);
}

TEST(BatchUtilTest, NextBatchFindsTheExactRowAfterLongBatches) {
  NCObservations list;
  const NCIntegralVector<unsigned long, 0> ids = AddRuns(list, {{"A", "", 200}, {"B", "", 3}, {"C", "", 2}});
  EXPECT_EQ(BatchUtilities::FindNextBatchOrPhase(&list, &ids, 1, false, -1, 2), 201);
  // Row 137 lies inside the first batch with 64 of its rows left, counting itself. The answer must
  // depend on where the batch ends, not on how far the start is from it.
  EXPECT_EQ(BatchUtilities::FindNextBatchOrPhase(&list, &ids, 137, false, -1, 2), 201);
  // B fills rows 201 to 203, so a start on its first row must give 204 and not 201 again.
  EXPECT_EQ(BatchUtilities::FindNextBatchOrPhase(&list, &ids, 201, false, -1, 2), 204);
}

TEST(BatchUtilTest, BeginningsAgreeWithARowByRowScanForManyLayouts) {
  // Batch lengths around the search's powers of two and the list's end.
  const std::vector<std::vector<int>> layouts = {
      {1}, {1, 1}, {2, 1}, {1, 2, 1}, {31, 1}, {32, 1}, {33, 2}, {63, 64, 65}, {64, 1, 64}, {1, 129, 1},
      {200, 3, 2}, {5, 300}, {97, 1, 1, 1, 98}, {255, 256, 257}, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3},
  };
  for (const std::vector<int>& lengths : layouts) {
    NCObservations list;
    std::vector<batchtest::Run> runs;
    std::vector<int> expected;
    std::vector<std::string> names;
    // The expected beginnings are running sums of the lengths: {63, 64, 65} gives rows 1, 64 and
    // 128.
    int row = 1;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
      // The names differ from batch to batch, because a key that came back in the last row would
      // make the search take the group as running to the end.
      names.push_back("B" + std::to_string(i));
      expected.push_back(row);
      row += lengths[i];
    }
    // The character pointers are taken in a second loop, once the names are complete. Growing the
    // vector while they are in use could move the strings and leave earlier pointers dangling.
    for (std::size_t i = 0; i < lengths.size(); ++i) runs.push_back({names[i].c_str(), "", lengths[i]});
    const NCIntegralVector<unsigned long, 0> ids = AddRuns(list, runs);
    SCOPED_TRACE(testing::PrintToString(lengths));
    EXPECT_EQ(AllBeginnings(list, ids, false), expected);
  }
}

TEST(BatchUtilTest, PhasesWithinBatchesCompareBothIdentifiers) {
  NCObservations list;
  const NCIntegralVector<unsigned long, 0> ids = AddRuns(
      list, {{"A", "Heat", 40}, {"A", "Cool", 3}, {"B", "Cool", 1}, {"B", "Heat", 70}, {"C", "Heat", 2}});
  // The beginnings follow from the lengths: 1 + 40 = 41, then 44, 45 and 45 + 70 = 115. Row 44
  // counts although its phase is Cool like the row before it, since the batch changes there from A
  // to B.
  EXPECT_EQ(AllBeginnings(list, ids, true), (std::vector<int>{1, 41, 44, 45, 115}));
  // With the batch alone compared, A covers 43 rows and B 71, so the changes of phase at rows 41
  // and 45 drop out.
  EXPECT_EQ(AllBeginnings(list, ids, false), (std::vector<int>{1, 44, 115}));
}

TEST(BatchUtilTest, AProbedRowWithoutDescriptorIsAnError) {
  NCObservations list;
  NCIntegralVector<unsigned long, 0> ids = AddRuns(list, {{"A", "", 3}, {"B", "", 2}});
  // Row 4 is the first row of B and thus the answer, so the search cannot settle on a result
  // without looking at it.
  ids(4) = 0x7777;  // no descriptor
  try {
    BatchUtilities::FindNextBatchOrPhase(&list, &ids, 1, false, -1, 2);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Why(), "Observation ID is NULL.");
  }
  // Row 4 still has no descriptor, yet now nothing is thrown: the start row is looked up first,
  // and without a key to compare the search gives -1.
  ids(1) = 0x7778;  // the start row itself: no further group can be told
  EXPECT_EQ(BatchUtilities::FindNextBatchOrPhase(&list, &ids, 1, false, -1, 2), -1);
}

// The direction comes from the present values at the ends of each batch, not from neighbouring
// values across batches.
TEST(BatchUtilTest, MaturityDirectionOverTheBatches) {
  struct Case {
    const char* name;
    std::vector<float> maturity;
    std::vector<int> lengths;
    bool ascending;
  };
  // In {-99, 5, 1, -99} the ends that count are 5 and 1, a fall; taking -99 as a value would make
  // a tie and so ascending. In {10, 9, 1, 5} a fall of 1 stands against a rise of 4. In {-99, 7,
  // -99, 3} neither batch has two values, and comparing 7 with 3 across the batches would wrongly
  // give a fall.
  const std::vector<Case> cases = {
      {"rising batches", {1, 2, 3, 2, 3, 4}, {3, 3}, true},
      {"falling batches", {3, 2, 1, 9, 8}, {3, 2}, false},
      {"missing ends are passed over", {-99, 5, 1, -99}, {4}, false},
      {"one falling batch outweighed", {10, 9, 1, 5}, {2, 2}, true},
      {"ties count as ascending", {4, 4}, {2}, true},
      {"batches with one present value add nothing", {-99, 7, -99, 3}, {2, 2}, true},
      {"lengths beyond the vector stop at its end", {5, 1}, {4, 4}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NCDataVector<float> maturity;
    for (float v : c.maturity) maturity.push_back(v);
    NCIntegralVector<int, -99> lengths;
    for (int l : c.lengths) lengths.push_back(l);
    EXPECT_EQ(BatchUtilities::IsAscending(&maturity, &lengths), c.ascending);
  }
}

TEST(BatchUtilTest, BatchAndPhaseNameLists) {
  BatchInfoVector batches;
  batches.push_back(new BatchInfo("B1"));
  batches.push_back(new BatchInfo("B2"));
  // This name differs from the first by case alone and still appears in the list, so batch names
  // are told apart by case.
  batches.push_back(new BatchInfo("b1"));
  batches[1]->SetIncluded(false);
  // The returned list belongs to the caller, hence the smart pointer here and for the lists below.
  std::unique_ptr<NCStringVector> all(BatchUtilities::GetBatchNames(&batches, false));
  EXPECT_EQ(Names(*all), (std::vector<std::string>{"B1", "B2", "b1"}));
  std::unique_ptr<NCStringVector> included(BatchUtilities::GetBatchNames(&batches, true));
  EXPECT_EQ(Names(*included), (std::vector<std::string>{"B1", "b1"}));

  // Unlike batch names, phase names that differ only in case count as one, and the first spelling
  // is kept: "heat" is dropped after "Heat". "Dry" is left out only when included phases are asked
  // for.
  const BatchUtilities::PhaseList phases = {ListedPhase("Heat"), ListedPhase("heat"), ListedPhase("Dry", false),
                                            ListedPhase("Cool")};
  std::unique_ptr<NCStringVector> phaseNames(BatchUtilities::GetPhaseNames(&phases, false));
  EXPECT_EQ(Names(*phaseNames), (std::vector<std::string>{"Heat", "Dry", "Cool"}));
  phaseNames.reset(BatchUtilities::GetPhaseNames(&phases, true));
  EXPECT_EQ(Names(*phaseNames), (std::vector<std::string>{"Heat", "Cool"}));
}

TEST(BatchUtilTest, FindingPhasesAndBatchesByName) {
  BatchUtilities::PhaseList phases = {ListedPhase("Heat"), ListedPhase("Cool")};
  // Renaming changes the current name and leaves "Cool" as the original one, so the look-ups below
  // can tell the two names apart.
  phases[1]->SetPhaseName("Cooling");
  const BatchUtilities::PhaseList empty;
  EXPECT_EQ(BatchUtilities::FindPhaseIndex(&empty, "Heat"), -1);
  // The index counts from 0 and the comparison ignores case, but it covers the current name only,
  // which is why "Cool" is not found.
  EXPECT_EQ(BatchUtilities::FindPhaseIndex(&phases, "COOLING"), 1);
  EXPECT_EQ(BatchUtilities::FindPhaseIndex(&phases, "Cool"), -1);

  // With the flag set the original name matches as well. Unlike the index look-up, this one
  // respects case, so "heat" finds nothing.
  EXPECT_EQ(BatchUtilities::FindPhase(&phases, "Cool", true), phases[1].Get());
  EXPECT_EQ(BatchUtilities::FindPhase(&phases, "Cool", false), nullptr);
  EXPECT_EQ(BatchUtilities::FindPhase(&phases, "heat", false), nullptr);
  const BatchUtilities::PhaseList* constPhases = &phases;
  EXPECT_EQ(BatchUtilities::FindPhase(constPhases, "Cooling", false), phases[1].Get());
  // The cast gives the null pointer a type and so picks one of the overloads for constant and
  // changeable lists. A null list is answered with null.
  EXPECT_EQ(BatchUtilities::FindPhase(static_cast<BatchUtilities::PhaseList*>(nullptr), "Heat", false), nullptr);

  BatchInfoVector batches;
  batches.push_back(new BatchInfo("B1"));
  EXPECT_EQ(BatchUtilities::FindBatch(&batches, "B1"), batches[0].Get());
  EXPECT_EQ(BatchUtilities::FindBatch(&batches, "b1"), nullptr);
  EXPECT_EQ(BatchUtilities::FindBatch(static_cast<const BatchInfoVector*>(nullptr), "B1"), nullptr);
}

TEST(BatchUtilTest, DefaultPhasesOfAVariable) {
  QuantitativeVariableInfo y(CString("y"), CString(), -1, -1, VariableInfo::Ordinary);
  // The block makes y a response, and that decides whether a phase tied to another Y variable is
  // held back from it. x has no such block and gets these phases too.
  y.SetVariableBlock(VariableInfo::YIncluded);
  QuantitativeVariableInfo x(CString("x"), CString(), -1, -1, VariableInfo::Ordinary);
  const unsigned long other = y.GetUniqueID() + 1000;

  BatchUtilities::PhaseList phases = {ListedPhase("Own"), ListedPhase("Other"), ListedPhase("None"),
                                      ListedPhase("Off", false), ListedPhase("Without"), ListedPhase("own")};
  // For y, "Own" stays because it is tied to y, "Other" falls out because it is tied to a
  // different ID, and "None" stays because it is tied to nothing. "Off" is excluded altogether,
  // and "own" repeats "Own" when case is ignored.
  phases[0]->SetYVariableID(y.GetUniqueID());
  phases[1]->SetYVariableID(other);
  // This exclusion holds for one variable at a time, so it is set for both x and y to keep
  // "Without" out of both results.
  phases[4]->SetIncluded(y.GetUniqueID(), false);
  phases[4]->SetIncluded(x.GetUniqueID(), false);
  EXPECT_EQ(Names(BatchUtilities::GetDefaultVarClasses(&phases, &y)), (std::vector<std::string>{"Own", "None"}));
  EXPECT_EQ(Names(BatchUtilities::GetDefaultVarClasses(&phases, &x)),
            (std::vector<std::string>{"Own", "Other", "None"}));
  EXPECT_EQ(BatchUtilities::GetDefaultVarClasses(nullptr, &x).Size(), 0);
}
