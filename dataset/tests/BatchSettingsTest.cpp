// The batch import settings: defaults and reset, sharing of the default
// phases, where batches and phases begin, the bookkeeping of derived
// variables, and the stored form in both versions.
#include <gtest/gtest.h>

#include <memory>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/batch/BatchInfoVector.h"
#include "dataset/descriptors/DescriptorConstants.h"
#include "dataset/descriptors/QuantitativeVariableInfo.h"
#include "dataset/lists/NCVariables.h"
#include "dataset/tests/BatchTestSupport.h"

using batchtest::AddRuns;
using batchtest::Bytes;
using batchtest::ToVector;

namespace {

typedef BatchImportSettings::PhaseList PhaseList;

OvPointer<ClassInfo> NewPhase(const char* name) { return OvPointer<ClassInfo>(new ClassInfo(name)); }

NCStringVector Strings(std::initializer_list<const char*> texts) {
  NCStringVector v;
  for (const char* t : texts) v.push_back(t);
  return v;
}

ColumnConcatenateInfo Concatenation(std::initializer_list<int> columns, const char* separator) {
  NCIntegralVector<int, -99> v;
  for (int c : columns) v.push_back(c);
  return ColumnConcatenateInfo(v, separator);
}

// The older layouts further down spell out the same values byte by byte, and ExpectSample checks
// both. A value changed here has to be changed in those two places as well.
BatchImportSettings SampleSettings() {
  BatchImportSettings s;
  s.SetProjectType(BatchImportSettings::ProjectTypeBatch);
  s.SetBatchID(2);
  s.SetPhaseID(3);
  s.SetBatchIDImportColumn(4);
  s.SetPhaseIDImportColumn(5);
  const NCStringVector blNames = Strings({"M1", "M2"});
  s.SetBLPhaseNames(&blNames);
  BatchInfoVector batches;
  batches.push_back(new BatchInfo("B1"));
  batches.push_back(new BatchInfo("B2"));
  // With false, batches that are excluded are taken as well; both are included here, so both names
  // are kept.
  s.SetBatchInfoVector(&batches, false);
  PhaseList phases = {NewPhase("Heat"), NewPhase("Cool")};
  // A Y variable in one phase and an excluded variable in the other let the tests see whether the
  // content of the phases was stored and not just their names.
  phases[0]->SetYVariableID(501);
  phases[1]->SetIncluded(77ul, false);
  s.SetDefaultClassInfoVector(&phases);
  s.SetHasBeenDownSized(true);
  s.SetDownSizeHeader(3);
  s.SetDownSizeInterval(10);
  s.PushBackColumnConcatInfo(Concatenation({1, 2}, "-"));
  return s;
}

// Downsizing is left out on purpose, because the older layouts do not store it; the callers check
// it themselves.
void ExpectSample(const BatchImportSettings& s) {
  EXPECT_EQ(s.GetProjectType(), BatchImportSettings::ProjectTypeBatch);
  EXPECT_EQ(s.GetBatchID(), 2);
  EXPECT_EQ(s.GetPhaseID(), 3);
  EXPECT_EQ(s.GetBatchIDImportColumn(), 4);
  EXPECT_EQ(s.GetPhaseIDImportColumn(), 5);
  EXPECT_EQ(*s.GetBLPhaseNames(), Strings({"M1", "M2"}));
  EXPECT_EQ(*s.GetBatchNames(), Strings({"B1", "B2"}));
  const PhaseList* phases = s.GetDefaultClassInfoVector(true);
  // A failed ASSERT leaves this helper only; the calling test goes on with its next line.
  ASSERT_NE(phases, nullptr);
  ASSERT_EQ(phases->size(), 2u);
  EXPECT_EQ((*phases)[0]->GetPhaseName(), "Heat");
  EXPECT_EQ((*phases)[0]->GetYVariableID(), 501ul);
  EXPECT_FALSE((*phases)[1]->IsIncluded(77ul));
  ASSERT_EQ(s.SizeColumnConcatInfos(), 1);
  EXPECT_EQ(s.GetColumnConcatInfo(1)->GetSeparatorChar(), "-");
  EXPECT_EQ(s.GetColumnConcatInfo(1)->GetColumns()->Size(), 2);
}

// Project type and column concatenations are not checked here, since Reset(true) keeps them and
// the callers expect different values.
void ExpectReset(const BatchImportSettings& s) {
  EXPECT_FALSE(s.IsBatch());
  EXPECT_FALSE(s.HasPhases());
  EXPECT_EQ(s.GetBatchID(), -1);
  EXPECT_EQ(s.GetPhaseID(), -1);
  EXPECT_EQ(s.GetBatchIDImportColumn(), -1);
  EXPECT_EQ(s.GetPhaseIDImportColumn(), -1);
  // The name vectors are empty but never null after a reset, whereas the phase list below is null.
  EXPECT_EQ(s.GetBatchNames()->Size(), 0);
  EXPECT_EQ(s.GetBLPhaseNames()->Size(), 0);
  EXPECT_EQ(s.GetDefaultClassInfoVector(false), nullptr);
  EXPECT_FALSE(s.HasSmoothedYs());
  EXPECT_FALSE(s.GetHasBeenDownSized());
  EXPECT_EQ(s.GetDownSizeHeader(), 1);
  EXPECT_EQ(s.GetDownSizeInterval(), 1);
}

}  // namespace

TEST(BatchSettingsTest, DefaultsDescribeAProjectWithoutBatches) {
  BatchImportSettings s;
  ExpectReset(s);
  EXPECT_EQ(s.GetProjectType(), BatchImportSettings::ProjectTypeNone);
  EXPECT_EQ(s.SizeColumnConcatInfos(), 0);
  NCObservations observations;
  const NCIntegralVector<unsigned long, 0> ids = AddRuns(observations, {{"A", "Heat", 2}});
  // Without a batch column there is no answer at all, hence null. An empty observation list with a
  // batch column gives an empty vector instead.
  EXPECT_EQ(s.GetBatchBeginnings(&observations, &ids), nullptr);
  EXPECT_EQ(s.GetPhaseBeginnings(&observations, &ids), nullptr);
  // The count starts at 5 to show that the call sets it to 0 even when it returns null.
  int phaseCount = 5;
  EXPECT_EQ(s.GetObsPhases(phaseCount, &observations, ids), nullptr);
  EXPECT_EQ(phaseCount, 0);
  // Removing from an empty list does nothing, and asking for position 1, the first one, then gives
  // null.
  s.PopBackColumnConcatInfo();
  EXPECT_EQ(s.SizeColumnConcatInfos(), 0);
  EXPECT_EQ(s.GetColumnConcatInfo(1), nullptr);
}

TEST(BatchSettingsTest, ResetKeepsTypeAndConcatenationsOnlyWhenAsked) {
  BatchImportSettings s = SampleSettings();
  // First the type and the one concatenation survive; the second reset, with false, clears these
  // two as well.
  s.Reset(true);
  ExpectReset(s);
  EXPECT_EQ(s.GetProjectType(), BatchImportSettings::ProjectTypeBatch);
  EXPECT_EQ(s.SizeColumnConcatInfos(), 1);
  s.Reset(false);
  EXPECT_EQ(s.GetProjectType(), BatchImportSettings::ProjectTypeNone);
  EXPECT_EQ(s.SizeColumnConcatInfos(), 0);
}

TEST(BatchSettingsTest, PhasesNeedAPhaseColumnAndABatchProject) {
  BatchImportSettings s;
  s.SetPhaseID(2);
  // The phase column is set, but the project type is still none, so the project has no phases.
  EXPECT_FALSE(s.HasPhases());
  s.SetProjectType(BatchImportSettings::ProjectTypeBatch);
  EXPECT_TRUE(s.HasPhases());

  PhaseList phases = {NewPhase("Heat")};
  s.SetPhaseID(-1);
  s.SetDefaultClassInfoVector(&phases);
  // With true the list is shown only while a phase column is set. It is hidden and not lost, as
  // the call with false still finds it.
  EXPECT_EQ(s.GetDefaultClassInfoVector(true), nullptr);
  ASSERT_NE(s.GetDefaultClassInfoVector(false), nullptr);
}

TEST(BatchSettingsTest, DefaultPhaseListsShareThePhaseObjects) {
  BatchImportSettings s;
  s.SetPhaseID(3);
  PhaseList phases = {NewPhase("Heat"), NewPhase("Cool")};
  s.SetDefaultClassInfoVector(&phases);
  PhaseList* held = s.GetDefaultClassInfoVector(true);
  ASSERT_NE(held, nullptr);
  // The settings build a list of their own but put the same ClassInfo objects in it, so a change
  // to a phase is seen through both lists.
  EXPECT_NE(held, &phases);
  EXPECT_EQ((*held)[0].Get(), phases[0].Get());

  // Setting the list already held must leave it as it is. Clearing the old list before copying
  // would empty the source too.
  s.SetDefaultClassInfoVector(held);
  EXPECT_EQ(s.GetDefaultClassInfoVector(true), held);

  BatchImportSettings copy(s);
  EXPECT_NE(copy.GetDefaultClassInfoVector(true), held);
  EXPECT_EQ((*copy.GetDefaultClassInfoVector(true))[1].Get(), phases[1].Get());
  BatchImportSettings assigned;
  assigned = s;
  // Self-assignment has the same danger and must keep the phases.
  assigned = assigned;
  EXPECT_EQ((*assigned.GetDefaultClassInfoVector(true))[1].Get(), phases[1].Get());

  // The settings give up their list, but the phases live on through the holders in the local one.
  s.SetDefaultClassInfoVector(nullptr);
  EXPECT_EQ(s.GetDefaultClassInfoVector(false), nullptr);
  EXPECT_EQ(phases[0]->GetPhaseName(), "Heat");
}

TEST(BatchSettingsTest, BatchNamesComeFromTheBatchList) {
  BatchInfoVector batches;
  batches.push_back(new BatchInfo("B1"));
  batches.push_back(new BatchInfo("B2"));
  batches.push_back(new BatchInfo("B3"));
  batches[1]->SetIncluded(false);
  BatchImportSettings s;
  // True takes only the included batches, so "B2" is missing; false takes all three.
  s.SetBatchInfoVector(&batches, true);
  EXPECT_EQ(*s.GetBatchNames(), Strings({"B1", "B3"}));
  s.SetBatchInfoVector(&batches, false);
  EXPECT_EQ(*s.GetBatchNames(), Strings({"B1", "B2", "B3"}));
}

TEST(BatchSettingsTest, BatchAndPhaseBeginnings) {
  NCObservations observations;
  // The runs fill nine rows: A has 1 to 3, B 4 to 6, C 7 to 9. Heat ends and Cool begins at rows 3
  // and 5.
  const NCIntegralVector<unsigned long, 0> ids = AddRuns(
      observations, {{"A", "Heat", 2}, {"A", "Cool", 1}, {"B", "Heat", 1}, {"B", "Cool", 2}, {"C", "Cool", 3}});
  struct Case {
    const char* name;
    int batchID;
    int phaseID;
    std::vector<int> batches;
    std::vector<int> phases;
  };
  // Row 7 begins a phase although rows 6 and 7 are both "Cool", because a new batch begins there.
  // Without a phase column the phase beginnings are simply 1, 4 and 7, those of the batches.
  const std::vector<Case> cases = {
      {"batches and phases within them", 2, 3, {1, 4, 7}, {1, 3, 4, 5, 7}},
      {"no phase column: phases are the batches", 2, -1, {1, 4, 7}, {1, 4, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BatchImportSettings s;
    s.SetBatchID(c.batchID);
    s.SetPhaseID(c.phaseID);
    // The returned vector belongs to the caller, so it goes into a unique_ptr.
    std::unique_ptr<NCIntegralVector<int, -99>> batches(s.GetBatchBeginnings(&observations, &ids));
    if (c.batchID < 1) {
      EXPECT_EQ(batches, nullptr);
    } else {
      ASSERT_NE(batches, nullptr);
      EXPECT_EQ(ToVector(*batches), c.batches);
    }
    std::unique_ptr<NCIntegralVector<int, -99>> phases(s.GetPhaseBeginnings(&observations, &ids));
    ASSERT_NE(phases, nullptr);
    EXPECT_EQ(ToVector(*phases), c.phases);
  }
}

TEST(BatchSettingsTest, WithoutBatchColumnThePhaseColumnGroupsTheRows) {
  NCObservations observations;
  const NCIntegralVector<unsigned long, 0> ids =
      AddRuns(observations, {{"A", "Fill", 2}, {"A", "Heat", 1}, {"B", "Cool", 3}});
  BatchImportSettings s;
  // Without a batch column the phase text alone separates the rows: Fill in 1 and 2, Heat in 3,
  // Cool from 4 on.
  s.SetBatchID(-1);
  s.SetPhaseID(3);
  std::unique_ptr<NCIntegralVector<int, -99>> phases(s.GetPhaseBeginnings(&observations, &ids));
  ASSERT_NE(phases, nullptr);
  EXPECT_EQ(ToVector(*phases), (std::vector<int>{1, 3, 4}));
  s.SetBatchID(0);  // an empty batch key: the phases within it
  phases.reset(s.GetPhaseBeginnings(&observations, &ids));
  ASSERT_NE(phases, nullptr);
  EXPECT_EQ(ToVector(*phases), (std::vector<int>{1, 3, 4}));
}

TEST(BatchSettingsTest, BeginningsOfAnEmptyListAreEmptyNotNull) {
  NCObservations observations;
  const NCIntegralVector<unsigned long, 0> none;
  BatchImportSettings s;
  s.SetBatchID(2);
  std::unique_ptr<NCIntegralVector<int, -99>> batches(s.GetBatchBeginnings(&observations, &none));
  ASSERT_NE(batches, nullptr);
  // No rows means no beginnings. Null is kept for the case without a batch column.
  EXPECT_EQ(batches->Size(), 0);
}

TEST(BatchSettingsTest, ObservationPhaseNumbers) {
  NCObservations observations;
  // The last number of a run is its phase number, and the result repeats it for each row of the
  // run: two rows of 1, one of 3, one of 1.
  const NCIntegralVector<unsigned long, 0> ids =
      AddRuns(observations, {{"A", "Heat", 2, 1}, {"A", "Cool", 1, 3}, {"B", "Heat", 1, 1}});
  BatchImportSettings s;
  s.SetPhaseID(3);  // project type 0: the phase operations still work
  EXPECT_FALSE(s.HasPhases());
  int phaseCount = 0;
  std::unique_ptr<NCIntegralVector<int, -99>> phases(s.GetObsPhases(phaseCount, &observations, ids));
  ASSERT_NE(phases, nullptr);
  EXPECT_EQ(ToVector(*phases), (std::vector<int>{1, 1, 3, 1}));
  // The count is 3 although just two different numbers occur. An array sized by it has room for
  // phase number 3.
  EXPECT_EQ(phaseCount, 3);
}

TEST(BatchSettingsTest, BatchAndPhaseRanges) {
  NCObservations observations;
  // The rows are A with 1 and 2 as Heat and 3 as Cool, B with 4 and 5 as Cool, C with 6 to 8 as
  // Dry.
  const NCIntegralVector<unsigned long, 0> ids =
      AddRuns(observations, {{"A", "Heat", 2}, {"A", "Cool", 1}, {"B", "Cool", 2}, {"C", "Dry", 3}});
  BatchImportSettings s;
  s.SetBatchID(2);
  s.SetPhaseID(3);
  const std::vector<BatchImportSettings::BatchIndex> ranges =
      s.GetBatchAndPhaseIndices({"Heat", "Cool"}, &observations, &ids);
  ASSERT_EQ(ranges.size(), 3u);
  typedef std::vector<std::pair<int, int>> Slots;
  // Ranges count from 1 and the end is one past the last row, so A covers rows 1 to 3 as 1 and 4.
  // A batch has one slot per requested phase, in the order requested.
  EXPECT_EQ(ranges[0].first, 1);
  EXPECT_EQ(ranges[0].end, 4);
  EXPECT_EQ(ranges[0].phases, (Slots{{1, 3}, {3, 4}}));
  EXPECT_EQ(ranges[1].first, 4);
  EXPECT_EQ(ranges[1].end, 6);
  // B has no Heat. Its slot stays in place as 0 and 0, so slot 1 is Cool in all batches.
  EXPECT_EQ(ranges[1].phases, (Slots{{0, 0}, {4, 6}}));
  EXPECT_EQ(ranges[2].first, 0);  // none of the requested phases
  EXPECT_EQ(ranges[2].end, 0);
  EXPECT_EQ(ranges[2].phases, (Slots{{0, 0}, {0, 0}}));

  const std::vector<BatchImportSettings::BatchIndex> whole = s.GetBatchAndPhaseIndices({}, &observations, &ids);
  ASSERT_EQ(whole.size(), 3u);
  // Without requested names only the unnamed phase would count.
  EXPECT_EQ(whole[0].phases, (Slots{{0, 0}}));

  // Without a phase column there is nothing to select by, and C gets its full range, rows 6 to 8,
  // where it had 0 and 0 before.
  s.SetPhaseID(-1);
  const std::vector<BatchImportSettings::BatchIndex> batchesOnly = s.GetBatchAndPhaseIndices({}, &observations, &ids);
  ASSERT_EQ(batchesOnly.size(), 3u);
  EXPECT_EQ(batchesOnly[2].first, 6);
  EXPECT_EQ(batchesOnly[2].end, 9);
}

namespace {

struct VariablesFixture {
  NCVariables variables;
  // The new variable is handed to the list, and its unique ID is returned because the settings
  // refer to variables by ID.
  unsigned long Add(const char* name, VariableInfo::EVariableBlock block) {
    auto* info = new QuantitativeVariableInfo(CString(name), CString(), -1, -1, VariableInfo::Ordinary);
    info->SetVariableBlock(block);
    variables.Add(info, nullptr);
    return info->GetUniqueID();
  }
  // The ID must be one that the list holds, as the pointer found is dereferenced directly.
  VariableInfo& operator[](unsigned long id) { return *variables[id]; }
};

}  // namespace

TEST(BatchSettingsTest, ExcludingAVariableReachesEveryDefaultPhase) {
  VariablesFixture v;
  const unsigned long x = v.Add("x", VariableInfo::XIncluded);
  const unsigned long y = v.Add("y", VariableInfo::YIncluded);
  BatchImportSettings s;
  s.SetPhaseID(3);
  PhaseList phases = {NewPhase("Heat"), NewPhase("Cool")};
  s.SetDefaultClassInfoVector(&phases);
  // With just the first flag set, the call records y as smoothed from x, which GetSourceVar then
  // confirms.
  s.IncludeNewVar(y, x, &v.variables, true, false, false);
  ASSERT_EQ(s.GetSourceVar(y, &v.variables), x);

  s.ExcludeVar(x, &v.variables);
  // Excluding changes the block within its own side: an included X becomes an excluded X, and y
  // below becomes an excluded Y.
  EXPECT_EQ(v[x].GetVariableBlock(), VariableInfo::XExcluded);
  // The test can look at its own list because the settings share the phase objects with it.
  EXPECT_FALSE(phases[0]->IsIncluded(x));
  EXPECT_FALSE(phases[1]->IsIncluded(x));
  s.ExcludeVar(y, &v.variables);
  EXPECT_EQ(v[y].GetVariableBlock(), VariableInfo::YExcluded);
  // Excluding the derived variable also removes the record that it was smoothed from x.
  EXPECT_FALSE(s.HasSmoothedYs());

  // An ID the variables do not hold still drops its smoothed entry.
  s.IncludeNewVar(y, x, &v.variables, true, false, false);
  v.variables.Delete(y);
  s.ExcludeVar(y, &v.variables);
  EXPECT_FALSE(s.HasSmoothedYs());
}

TEST(BatchSettingsTest, DerivedVariablesTakeOverFromTheirSource) {
  VariablesFixture v;
  const unsigned long source = v.Add("temp", VariableInfo::XIncluded);
  v[source].SetUnit("K");
  v[source].SetVariableType(VariableInfo::PhaseAverage);
  // The smoothed variable starts out excluded and without a unit, so what it has afterwards was
  // taken from its source.
  const unsigned long smoothed = v.Add("temp smoothed", VariableInfo::XExcluded);
  BatchImportSettings s;
  s.SetPhaseID(3);
  PhaseList phases = {NewPhase("Heat"), NewPhase("Cool")};
  // The two phases use the source differently, as Y in one and excluded in the other, and the new
  // variable must take the matching role in each.
  phases[0]->SetYVariableID(source);
  phases[1]->SetIncluded(source, false);
  s.SetDefaultClassInfoVector(&phases);

  s.IncludeNewVar(smoothed, source, &v.variables, true, true, false);
  // The two variables trade places: the smoothed one gets the source's included X block, and the
  // source is excluded.
  EXPECT_EQ(v[smoothed].GetVariableBlock(), VariableInfo::XIncluded);
  EXPECT_EQ(v[source].GetVariableBlock(), VariableInfo::XExcluded);
  EXPECT_EQ(v[smoothed].GetUnit(), "K");
  EXPECT_EQ(v[smoothed].GetVariableType(), VariableInfo::PhaseAverage);
  EXPECT_TRUE(phases[0]->IsIncluded(smoothed));
  EXPECT_FALSE(phases[0]->IsIncluded(source));
  // Were the Y not moved, the phase would still name a variable that is now excluded from it.
  EXPECT_EQ(phases[0]->GetYVariableID(), smoothed);
  EXPECT_FALSE(phases[1]->IsIncluded(smoothed));  // as its source was
  EXPECT_TRUE(s.IsSmoothed(source));
  EXPECT_EQ(s.GetSmoothed(source), smoothed);
  EXPECT_EQ(s.GetSourceVar(smoothed, &v.variables), source);
  // The lookup goes from derived to source. The source was not derived from anything, so there is
  // no ID to give.
  EXPECT_EQ(s.GetSourceVar(source, &v.variables), NCNoUniqueID);
}

TEST(BatchSettingsTest, NewYVariablesBecomePhaseYsWhereThereIsNone) {
  VariablesFixture v;
  const unsigned long existingY = v.Add("maturity", VariableInfo::YIncluded);
  const unsigned long time = v.Add("$Time", VariableInfo::XIncluded);
  BatchImportSettings s;
  s.SetPhaseID(3);
  PhaseList phases = {NewPhase("Heat"), NewPhase("Cool")};
  // The second phase already has a Y and must keep it; the first has none and can take the new
  // variable.
  phases[1]->SetYVariableID(existingY);
  s.SetDefaultClassInfoVector(&phases);

  // There is no source to take anything over from. The last flag asks for the variable to be a Y.
  s.IncludeNewVar(time, NCNoUniqueID, &v.variables, false, true, true);
  EXPECT_EQ(phases[0]->GetYVariableID(), time);
  EXPECT_TRUE(phases[0]->IsIncluded(time));
  EXPECT_EQ(phases[1]->GetYVariableID(), existingY);
  // Where the phase keeps its own Y, the new variable is excluded from that phase.
  EXPECT_FALSE(phases[1]->IsIncluded(time));
  // Another included Y exists: the new one is an excluded Y.
  EXPECT_EQ(v[time].GetVariableBlock(), VariableInfo::YExcluded);

  // With no other included Y among the variables, the new one may remain an included Y.
  VariablesFixture alone;
  const unsigned long onlyY = alone.Add("$Time", VariableInfo::YIncluded);
  BatchImportSettings plain;
  plain.IncludeNewVar(onlyY, NCNoUniqueID, &alone.variables, false, true, true);
  EXPECT_EQ(alone[onlyY].GetVariableBlock(), VariableInfo::YIncluded);
}

TEST(BatchSettingsTest, SmoothedLookupsPreferTheSmallerID) {
  BatchImportSettings s;
  VariablesFixture v;
  const unsigned long source = v.Add("s", VariableInfo::XIncluded);
  const unsigned long a = v.Add("a", VariableInfo::XIncluded);
  const unsigned long b = v.Add("b", VariableInfo::XIncluded);
  // The larger ID is recorded first, so the result below cannot come from the order of the calls.
  s.IncludeNewVar(b, source, &v.variables, true, false, false);
  s.IncludeNewVar(a, source, &v.variables, true, false, false);
  EXPECT_EQ(s.GetSmoothed(source), std::min(a, b));
  // A derived variable is not a source, so nothing is found when it is asked for as one.
  EXPECT_EQ(s.GetSmoothed(a), NCNoUniqueID);
  EXPECT_FALSE(s.IsSmoothed(a));
  s.IncludeNewVar(a, 12345, &v.variables, true, false, false);  // unknown source: nothing recorded
  // The earlier record of a with its real source is still there after the call with the unknown
  // one.
  EXPECT_EQ(s.GetSmoothedVariables().at(a), source);
}

TEST(BatchSettingsTest, StoredBytesFollowTheDirectoryLayout) {
  BatchImportSettings s;
  s.SetBatchID(2);
  s.SetPhaseID(3);
  const NCStringVector names = Strings({"B1"});
  BatchInfoVector batches;
  batches.push_back(new BatchInfo("B1"));
  s.SetBatchInfoVector(&batches, false);
  VariablesFixture v;
  const unsigned long source = v.Add("s", VariableInfo::XIncluded);
  const unsigned long derived = v.Add("d", VariableInfo::XIncluded);
  s.IncludeNewVar(derived, source, &v.variables, true, false, false);
  const ColumnConcatenateInfo concatenation = Concatenation({3, 4}, "_");
  s.PushBackColumnConcatInfo(concatenation);
  const NCStringVector noNames;
  Bytes expected;
  // Entry 8, the default phases, is missing because none are set. Entry 7 has the number of pairs,
  // then the derived ID before its source. IDs are written in 32 bits whatever the size of
  // unsigned long. Entries 10 to 12 hold the downsizing values, written even at their defaults.
  expected.head("WSINFO", 2).directory(13, {
      {0, [](Bytes& b) { b.i16(0); }},
      {1, [](Bytes& b) { b.i32(-1); }},
      {2, [](Bytes& b) { b.i32(-1); }},
      {3, [&](Bytes& b) { b.object(noNames); }},
      {4, [&](Bytes& b) { b.object(names); }},
      {5, [](Bytes& b) { b.i32(2); }},
      {6, [](Bytes& b) { b.i32(3); }},
      {7, [&](Bytes& b) { b.u32(1).u32(static_cast<std::uint32_t>(derived)).u32(static_cast<std::uint32_t>(source)); }},
      {9, [&](Bytes& b) { b.u32(1).object(concatenation); }},
      {10, [](Bytes& b) { b.u8(0); }},
      {11, [](Bytes& b) { b.i32(1); }},
      {12, [](Bytes& b) { b.i32(1); }},
  });
  EXPECT_EQ(batchtest::Written(s), expected.data());
}

TEST(BatchSettingsTest, RoundTripKeepsEverything) {
  const BatchImportSettings s = SampleSettings();
  BatchImportSettings read;
  // The batch column starts at 9 so that the expected 2 must come from the stream.
  read.SetBatchID(9);
  ASSERT_TRUE(batchtest::ReadFrom(batchtest::Written(s), read));
  ExpectSample(read);
  EXPECT_TRUE(read.GetHasBeenDownSized());
  EXPECT_EQ(read.GetDownSizeHeader(), 3);
  EXPECT_EQ(read.GetDownSizeInterval(), 10);
}

TEST(BatchSettingsTest, OlderLayoutsLeaveDownsizingAtItsDefaults) {
  const NCStringVector blNames = Strings({"M1", "M2"});
  const NCStringVector batchNames = Strings({"B1", "B2"});
  ClassInfo heat("Heat");
  heat.SetYVariableID(501);
  ClassInfo cool("Cool");
  cool.SetIncluded(77ul, false);
  const ColumnConcatenateInfo concatenation = Concatenation({1, 2}, "-");

  Bytes version1;
  // In order: project type, the two import columns, both name lists, batch and phase column.
  // Version 1 stores the type in 32 bits, version 2 in 16.
  version1.head("WSINFO", 1).i32(1).i32(4).i32(5).object(blNames).object(batchNames).i32(2).i32(3);
  // Three pairs follow the count: 10 from 1, 11 from 1 and 10 from 2, which leaves two entries in
  // the map.
  version1.u32(3).u32(10).u32(1).u32(11).u32(1).u32(10).u32(2);  // the later pair for 10 wins
  // The phases stand here without presence bytes; version 2 puts one before each.
  version1.u32(2).object(heat).object(cool);
  version1.u32(2);  // two default variable records, read past
  // These records are not used, but their length must be read exactly, because the concatenations
  // follow directly and there is no directory to find them by.
  for (int i = 0; i < 2; ++i)
    version1.head("DVINFO", 1).str("dv").i32(7).i32(1).u8(1).i32(2).i32(3);
  version1.u32(1).object(concatenation);

  Bytes version2;
  version2.head("WSINFO", 2).directory(13, {
      {0, [](Bytes& b) { b.i16(1); }},
      {1, [](Bytes& b) { b.i32(4); }},
      {2, [](Bytes& b) { b.i32(5); }},
      {3, [&](Bytes& b) { b.object(blNames); }},
      {4, [&](Bytes& b) { b.object(batchNames); }},
      {5, [](Bytes& b) { b.i32(2); }},
      {6, [](Bytes& b) { b.i32(3); }},
      {7, [](Bytes& b) { b.u32(2).u32(10).u32(2).u32(11).u32(1); }},
      {8, [&](Bytes& b) { b.u32(2).u8(1).object(heat).u8(1).object(cool); }},
      {9, [&](Bytes& b) { b.u32(1).object(concatenation); }},
  });

  for (const Bytes* bytes : {&version1, &version2}) {
    SCOPED_TRACE(bytes == &version1 ? "version 1" : "version 2 without entries 10 to 12");
    // The target starts with downsizing on, header 3 and interval 99, so the defaults checked
    // below show that the read resets what the stream does not mention.
    BatchImportSettings read = SampleSettings();
    read.SetDownSizeInterval(99);
    ASSERT_TRUE(batchtest::ReadFrom(bytes->data(), read));
    ExpectSample(read);
    EXPECT_FALSE(read.GetHasBeenDownSized());
    EXPECT_EQ(read.GetDownSizeHeader(), 1);
    EXPECT_EQ(read.GetDownSizeInterval(), 1);
    const std::map<unsigned long, unsigned long> smoothed = {{10, 2}, {11, 1}};
    EXPECT_EQ(read.GetSmoothedVariables(), smoothed);
  }
}

TEST(BatchSettingsTest, DamagedOrNewerSettingsAreRefused) {
  const std::string current = batchtest::Written(SampleSettings());
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::vector<Case> cases;
  {
    Bytes b;
    b.head("WSINFO", 3);
    // The header is exchanged and the valid body kept, so nothing but the version can cause the
    // refusal.
    cases.push_back({"newer version", b.data() + current.substr(b.size())});
  }
  {
    Bytes b;
    b.head("WSINFO", 1).i32(1).i32(4).i32(5).object(NCStringVector()).object(NCStringVector()).i32(2).i32(3);
    // One pair follows this count. At 8 bytes a pair the total is 2 to the power of 33, which
    // wraps to 0 in 32 bits, so a size check must not multiply in 32-bit arithmetic.
    b.u32(0x40000000).u32(1).u32(2);
    cases.push_back({"version 1 with more pairs than the stream holds", b.data()});
  }
  // The cut leaves the header whole and takes away data that it leads to.
  cases.push_back({"cut short", current.substr(0, current.size() / 2)});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BatchImportSettings read;
    EXPECT_FALSE(batchtest::ReadFrom(c.bytes, read));
  }
}

TEST(BatchSettingsTest, ColumnConcatenationRecords) {
  // The separator is a text and can be longer than one character.
  const ColumnConcatenateInfo info = Concatenation({2, 5, 7}, ", ");
  Bytes expected;
  expected.head("CCI", 2).object(*info.GetColumns()).str(", ");
  EXPECT_EQ(batchtest::Written(info), expected.data());

  Bytes version1;
  // Versions 1 and 2 both have the columns followed by the separator, so the same content reads
  // from either.
  version1.head("CCI", 1).object(*info.GetColumns()).str("+");
  ColumnConcatenateInfo read;
  ASSERT_TRUE(batchtest::ReadFrom(version1.data(), read));
  EXPECT_EQ(read.GetSeparatorChar(), "+");
  EXPECT_EQ(*read.GetColumns(), *info.GetColumns());

  Bytes version3;
  // The content is the same again, which leaves the version as the reason for the refusal.
  version3.head("CCI", 3).object(*info.GetColumns()).str("+");
  EXPECT_FALSE(batchtest::ReadFrom(version3.data(), read));
}
