// Column identifiers used as selection objects: merging selected columns
// and finding other columns in a selection.
#include <gtest/gtest.h>

#include <list>
#include <map>
#include <vector>

#include "project/seriestables/ColumnIDs.h"
#include "project/tests/SeriesTableTestSupport.h"
#include "workset/spec/ColumnTerm.h"

namespace {

using seriestest::MakeFloats;
using seriestest::MakeNumbers;
using seriestest::MakeStrings;
using seriestest::SeriesProject;

typedef ColumnIDs::AlignmentObject Aligned;

// Gives 0 for a column without a term, so a selection of the wrong kind fails the comparison and
// no null pointer is followed.
std::vector<unsigned long> TermVariables(const ColumnIDs& selection) {
  std::vector<unsigned long> variables;
  for (int i = 1; i <= selection.Size(); ++i) {
    const ColumnTerm* term = selection.GetColumnTerm(i);
    variables.push_back(term != nullptr ? term->GetMotherVariable(1) : 0);
  }
  return variables;
}

// Keeps the stored order, so that comparing the result also checks the sorting.
std::vector<unsigned long> SelectedNumbers(const ColumnIDs& selection) {
  std::vector<unsigned long> numbers;
  for (int i = 1; i <= selection.Size(); ++i) numbers.push_back(selection.GetColumnID(i));
  return numbers;
}

TEST(ColumnSelectionTest, UpdateSelectedMergesWithoutDuplicates) {
  SeriesProject series;
  ColumnIDs selection(series.Get());
  ASSERT_TRUE(selection.IsSelectionObject());
  // A selection stores variables as terms and keeps them sorted, so 7, 3 becomes 3, 7. A null list
  // of positions means that all columns are taken.
  selection.UpdateSelected(ColumnIDs(ColumnIDs::VarDSSource, MakeNumbers({7, 3}), series.Get(), 1), nullptr);
  EXPECT_EQ(selection.GetNameSource(), ColumnIDs::ColumnTermSource);
  EXPECT_EQ(TermVariables(selection), (std::vector<unsigned long>{3, 7}));
  // Variable 3 is already selected, so only 5 is added, at its sorted place.
  selection.UpdateSelected(ColumnIDs(ColumnIDs::VarDSSource, MakeNumbers({3, 5}), series.Get(), 1), nullptr);
  EXPECT_EQ(TermVariables(selection), (std::vector<unsigned long>{3, 5, 7}));
  EXPECT_EQ(selection.Size(), 3);

  // The list holds 1-based positions in the columns passed in, not observation numbers: {2}
  // selects observation 4 out of 9, 4, 6.
  const std::list<int> second{2};
  ColumnIDs observations(series.Get());
  observations.UpdateSelected(ColumnIDs(ColumnIDs::ObsDSSource, MakeNumbers({9, 4, 6}), series.Get(), 1), &second);
  EXPECT_EQ(observations.Size(), 1);
  // Positions 0 and 4 lie outside the three columns and are skipped without an error. Position 1
  // adds observation 9, which makes two.
  const std::list<int> outside{0, 4, 1};
  observations.UpdateSelected(ColumnIDs(ColumnIDs::ObsDSSource, MakeNumbers({9, 4, 6}), series.Get(), 1), &outside);
  EXPECT_EQ(observations.Size(), 2);

  // Another kind replaces the selection.
  ColumnIDs components(ColumnIDs::ComponentSource, MakeNumbers({1, 2}), series.Get(), 1);
  components.UpdateSelected(ColumnIDs(ColumnIDs::ObsDSSource, MakeNumbers({8, 2}), series.Get(), 1), nullptr);
  EXPECT_EQ(components.GetNameSource(), ColumnIDs::ObsDSSource);
  // GetColumnID names observations only: the numbers are the observations'.
  EXPECT_EQ(SelectedNumbers(components), (std::vector<unsigned long>{2, 8}));

  // Floats of another model replace the selection and bring their model.
  ColumnIDs bins(MakeFloats({1, 2}), "Bins", series.Get(), ColumnIDs::FloatSource, 1);
  // 2.00001 counts as the 2 already selected, within the tolerance for floats, so only 5 is new
  // and the size becomes 3.
  bins.UpdateSelected(ColumnIDs(MakeFloats({5, 2.00001f}), "Bins", series.Get(), ColumnIDs::FloatSource, 1),
                      nullptr);
  EXPECT_EQ(bins.Size(), 3);
  bins.UpdateSelected(ColumnIDs(MakeFloats({3}), "Bins", series.Get(), ColumnIDs::FloatSource, 2), nullptr);
  EXPECT_EQ(bins.Size(), 1);
  EXPECT_EQ(bins.GetModelNumber(), 2);
  EXPECT_EQ(bins.GetFloatValue(1, 1), 3.0f);

  // Merging columns of no kind leaves the selection cleared.
  bins.UpdateSelected(ColumnIDs(series.Get()), nullptr);
  EXPECT_EQ(bins.Size(), 0);
  EXPECT_EQ(bins.GetNameSource(), ColumnIDs::NoSource);
}

TEST(ColumnSelectionTest, ARestartedSelectionNamesItsColumns) {
  SeriesProject series;
  const unsigned long temp = series.AddVariable("Temp");
  ColumnIDs selection(ColumnIDs::ComponentSource, MakeNumbers({1}), series.Get(), 1);
  // The change of kind restarts the selection. It must keep its project through that, because the
  // name "Temp" is looked up there.
  selection.UpdateSelected(ColumnIDs(ColumnIDs::VarDSSource, MakeNumbers({temp}), series.Get(), 1), nullptr);
  ASSERT_EQ(selection.GetNameSource(), ColumnIDs::ColumnTermSource);
  EXPECT_EQ(selection.GetProject(), series.Get());
  EXPECT_EQ(selection.GetName(1, 1), CString("Temp"));
}

TEST(ColumnSelectionTest, FindIndexMapOfObservations) {
  SeriesProject series;
  const ColumnIDs other(ColumnIDs::ObsDSSource, MakeNumbers({30, 40, 10}), series.Get(), 1);
  ColumnIDs sorted(ColumnIDs::ObsDSSource, MakeNumbers({10, 20, 30}), series.Get(), 1);
  // The keys are positions in the columns passed in and the values are positions in the selection.
  // Observation 30 is first there and third here, 10 is third there and first here, and 40 has no
  // entry.
  EXPECT_EQ(*sorted.FindIndexMap(other, false), (std::map<int, int>{{1, 3}, {3, 1}}));
  ColumnIDs unsorted(ColumnIDs::ObsDSSource, MakeNumbers({30, 10, 20}), series.Get(), 1);
  const std::vector<int> classes{1, 2, 3};
  ColumnIDs::Positions classVector;
  for (const int c : classes) classVector.push_back(c);
  // Classes are set only to show that the search below drops them.
  unsorted.SetClasses(&classVector);
  // The first search turns the columns into a sorted selection. With true it still answers with
  // the positions from before the sorting: 30 was at 1 and 10 at 2. The order of calls matters,
  // since the same search gives other positions afterwards.
  EXPECT_EQ(*unsorted.FindIndexMap(other, true), (std::map<int, int>{{1, 1}, {3, 2}}));
  EXPECT_TRUE(unsorted.IsSelectionObject());
  EXPECT_FALSE(unsorted.HasClasses());
  // Once a selection object, positions are those of the sorted selection.
  EXPECT_EQ(*unsorted.FindIndexMap(other, true), (std::map<int, int>{{1, 3}, {3, 1}}));

  std::list<int> here;
  ColumnIDs again(ColumnIDs::ObsDSSource, MakeNumbers({30, 10, 20}), series.Get(), 1);
  // Find returns the positions in the columns passed in and fills the list with the matching
  // positions here. Those refer to the sorted selection 10, 20, 30, not to the order given at
  // construction.
  EXPECT_EQ(*again.Find(other, &here), (std::list<int>{1, 3}));
  EXPECT_EQ(here, (std::list<int>{3, 1}));
}

TEST(ColumnSelectionTest, FindIndexMapOfTextsAlignedAndBatches) {
  SeriesProject series;
  ColumnIDs texts(MakeStrings({"b", "a"}), "Classes", series.Get(), ColumnIDs::StringSource, 1);
  // Case counts, so "A" and "B" find nothing.
  EXPECT_TRUE(texts.FindIndexMap(ColumnIDs(MakeStrings({"A", "B"}), "Classes", series.Get(),
                                           ColumnIDs::StringSource, 1),
                                 false)
                  ->empty());
  // "a" was given second but is found at position 1, because the selection has been sorted.
  EXPECT_EQ(*texts.FindIndexMap(ColumnIDs(MakeStrings({"a"}), "Classes", series.Get(), ColumnIDs::StringSource, 1),
                                false),
            (std::map<int, int>{{1, 1}}));

  const auto aligned = [&series](float value, std::vector<CString> batches) {
    return ColumnIDs({Aligned(value, batches)}, series.Get(), true, 1, nullptr);
  };
  // The values match within the tolerance, but two batch lists with no common name prevent a
  // match. An empty list on either side matches any batches.
  ColumnIDs b1 = aligned(5.0f, {CString("B1")});
  EXPECT_TRUE(b1.FindIndexMap(aligned(5.00001f, {CString("B2")}), false)->empty());
  EXPECT_EQ(b1.FindIndexMap(aligned(5.00001f, {}), false)->size(), 1u);
  ColumnIDs anyBatch = aligned(5.0f, {});
  EXPECT_EQ(anyBatch.FindIndexMap(aligned(5.00001f, {CString("B2")}), false)->size(), 1u);
  // Value and batches would match here; the model number alone keeps the two apart.
  ColumnIDs otherModel(std::vector<Aligned>{Aligned(5.0f, {})}, series.Get(), true, 2, nullptr);
  EXPECT_TRUE(otherModel.FindIndexMap(aligned(5.0f, {}), false)->empty());

  // A descending selection is kept and searched in its own direction.
  ColumnIDs down(std::vector<Aligned>{Aligned(1, {}), Aligned(3, {}), Aligned(2, {})}, series.Get(), false, 1,
                 nullptr);
  // The values 1, 3, 2 are sorted downwards to 3, 2, 1, so 1 is found at position 3 and 3 at
  // position 1.
  EXPECT_EQ(*down.FindIndexMap(ColumnIDs(std::vector<Aligned>{Aligned(1, {}), Aligned(3, {})}, series.Get(), false,
                                         1, nullptr),
                               false),
            (std::map<int, int>{{1, 3}, {2, 1}}));
  // A merged value must go in by the same direction: 2.5 lands between 3 and 2, at position 2.
  down.UpdateSelected(ColumnIDs(std::vector<Aligned>{Aligned(2.5f, {CString("X")})}, series.Get(), false, 1, nullptr),
                      nullptr);
  ASSERT_EQ(down.Size(), 4);
  EXPECT_EQ(down.GetFloatValue(2, 1), 2.5f);

  // Batch names against observations: each observation of a batch maps to it.
  std::vector<unsigned long> numbers;
  for (const auto& [name, batch] : std::vector<std::pair<const char*, const char*>>{
           {"a", "B1"}, {"b", "B1"}, {"c", "B2"}})
    numbers.push_back(series.AddObservation({name, batch}));
  // The batch names are the second identifier, and this must be set before the search, or the
  // observations have no batch to match.
  series.UseBatchAlias(2);
  // Sorting puts B1 at 1 and B2 at 2, the reverse of the order given. Observations 1 and 2
  // therefore map to 1, and observation 3 to 2.
  ColumnIDs batches(MakeStrings({"B2", "B1"}), "Batches", series.Get(), ColumnIDs::BatchStrSource, 1);
  const ColumnIDs observations(ColumnIDs::ObsDSSource, MakeNumbers(numbers), series.Get(), 1);
  EXPECT_EQ(*batches.FindIndexMap(observations, false), (std::map<int, int>{{1, 1}, {2, 1}, {3, 2}}));
  std::list<int> perBatch;
  // The lists differ in length here: every matching observation is returned, but each batch is
  // listed only once.
  EXPECT_EQ(*batches.Find(observations, &perBatch), (std::list<int>{1, 2, 3}));
  EXPECT_EQ(perBatch, (std::list<int>{1, 2}));
}

}  // namespace
