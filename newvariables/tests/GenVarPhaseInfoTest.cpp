// The batch and phase segments of a formula's data and their selection.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "newvariables/GenVarMatrix.h"
#include "newvariables/GenVarPhaseInfo.h"
#include "newvariables/VariableSource.h"

namespace {

// A batch source with given segment starts and phases, and no data.
class SegmentSource : public VariableSource {
public:
  // The lists run in parallel: starts[s] is the 1-based first observation of segment s, in
  // ascending order, and phases[s] its phase.
  SegmentSource(std::vector<int> starts, std::vector<int> phases, int observations, int phaseCount)
      : starts(std::move(starts)), phases(std::move(phases)), observations(observations), phaseCount(phaseCount) {}
  int GetObservationPhase(int obs) const override {
    // Scans from the last segment back, so the first start not above obs belongs to the segment
    // holding it. With starts 1, 5, 9, 12, observation 10 fails against 12, passes 9 and gets
    // phases[2]. An observation before the first start, or an empty list, gives phase 0.
    for (std::size_t s = starts.size(); s-- > 0;)
      if (obs >= starts[s]) return phases[s];
    return 0;
  }
  // The count and the vector differ in meaning: count receives the number of phases, the vector
  // one start per segment. The two-batch test below yields count 2 with four starts.
  NCIntegralVector<int, -99> GetPhaseInfo(int& count) const override {
    count = phaseCount;
    NCIntegralVector<int, -99> v;
    for (int s : starts) v.push_back(s);
    return v;
  }
  GenVarMatrixStruct* GetVar(const std::set<int>&, int) const override { return nullptr; }
  unsigned long GetVariableID(int) const override { return 0; }
  const NCIntegralVector<unsigned long, 0>* GetObservationIDs() const override { return nullptr; }
  const NCProjectBase* GetProject() const override { return nullptr; }
  bool IsBatchProject() const override { return true; }
  int SizeSettings(int) const override { return 1; }
  // The starts alone leave the last segment open; this size closes it.
  int SizeTargetValues() const override { return observations; }
  int SizeVariables() const override { return 0; }

private:
  std::vector<int> starts, phases;
  int observations, phaseCount;
};

// Declared after the source it installs, so it is destroyed first and the default pointer is
// cleared while the source still exists.
struct InstalledSource {
  explicit InstalledSource(VariableSource* s) { VariableSource::SetDefaultVariableSource(s); }
  ~InstalledSource() { VariableSource::SetDefaultVariableSource(nullptr); }
};

TEST(GenVarPhaseInfoTest, SegmentsAndPhaseSelectionOfTwoBatches) {
  // Gives segments 1-4, 5-8, 9-11 and 12-15, alternating between phases 1 and 2.
  SegmentSource source({1, 5, 9, 12}, {1, 2, 1, 2}, 15, 2);
  InstalledSource installed(&source);
  GenVarPhaseInfo info;
  info.Update(&source);
  ASSERT_EQ(info.SizeBatchesTimesPhases(), 4);
  int offset = 0, length = 0;
  // No start follows segment 4, so its length comes from the observation count: 15 - 12 + 1 = 4.
  ASSERT_TRUE(info.GetPhaseOffsetAndLength(4, offset, length));
  EXPECT_EQ(offset, 12);
  EXPECT_EQ(length, 4);
  int first = 0, last = 0;
  // A group number out of range is refused, yet the outputs are still written: last changes from 0
  // to -1, an empty range for a loop from first to last.
  EXPECT_FALSE(info.GetObservationGroupStartAndEnd(5, first, last));
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, -1);
  const std::set<int> two{2};
  ASSERT_TRUE(info.SelectPhase(&two, false));
  for (int obs = 1; obs <= 15; ++obs) {
    const bool phase2 = (obs >= 5 && obs <= 8) || obs >= 12;
    EXPECT_EQ(info.IsObsSelected(obs), phase2) << obs;
  }
  EXPECT_FALSE(info.IsPhaseSelected(1));
  EXPECT_TRUE(info.IsPhaseSelected(2));
  // One past the last observation: it belongs to no segment and so is not selected, although the
  // phase of the last segment is.
  EXPECT_FALSE(info.IsObsSelected(16));
  // Update lifts the restriction.
  info.Update(&source);
  EXPECT_TRUE(info.IsObsSelected(1));
}

TEST(GenVarPhaseInfoTest, NonBatchDataIsOneGroupWithEverythingSelected) {
  struct PlainSource : SegmentSource {
    PlainSource() : SegmentSource({}, {}, 7, 0) {}
    bool IsBatchProject() const override { return false; }
  } source;
  InstalledSource installed(&source);
  GenVarPhaseInfo info;
  info.Update(&source);
  EXPECT_EQ(info.SizeObservationGroups(), 1);
  int first = 0, last = 0;
  ASSERT_TRUE(info.GetObservationGroupStartAndEnd(1, first, last));
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 7);
  const std::set<int> one{1};
  // Without batches the request succeeds but restricts nothing, so callers need no special case
  // for plain data.
  EXPECT_TRUE(info.SelectPhase(&one, false));
  EXPECT_TRUE(info.IsObsSelected(3));
  EXPECT_TRUE(info.IsAllSelected());
}

TEST(GenVarPhaseInfoTest, AveragePhaseLengthIsTheSmallerOfMedianAndMean) {
  // Phase 1 in segments of 4, 6 and 10 observations.
  SegmentSource source({1, 5, 11}, {1, 1, 1}, 20, 1);
  InstalledSource installed(&source);
  GenVarPhaseInfo info;
  info.Update(&source);
  // The deleter also runs when a failed ASSERT leaves the test early.
  std::unique_ptr<GenVarMatrixStruct, void (*)(GenVarMatrixStruct*)> m(NewGenVarMatrix(20, 1), DeleteGenVarMatrix);
  // Each cell holds its own row number, so the expected means can be read as rows: starts 2, 5, 11
  // and ends 4, 10, 20.
  for (int r = 1; r <= 20; ++r) m->columns[1][r] = static_cast<float>(r);
  m->columns[1][1] = -99;  // the first segment starts at its second cell
  float start = 0, end = 0;
  int length = 0;
  ASSERT_TRUE(info.GetAveragePhaseLenghtAndMaturity(m.get(), 1, 2, start, end, length));
  EXPECT_EQ(length, 6);
  EXPECT_FLOAT_EQ(start, (2.0f + 5 + 11) / 3);
  EXPECT_FLOAT_EQ(end, (4.0f + 10 + 20) / 3);
  // Differs from the call above in one argument, 4 in place of 2, and that is enough for a
  // refusal.
  EXPECT_FALSE(info.GetAveragePhaseLenghtAndMaturity(m.get(), 1, 4, start, end, length));
}

TEST(GenVarPhaseInfoTest, AnEndWithoutValuesHasTheMissingValueNotAQuotientOfZeros) {
  // One segment of 4: the start looks at cells 1-2, the end at cells 4-3.
  SegmentSource source({1}, {1}, 4, 1);
  InstalledSource installed(&source);
  GenVarPhaseInfo info;
  info.Update(&source);
  std::unique_ptr<GenVarMatrixStruct, void (*)(GenVarMatrixStruct*)> m(NewGenVarMatrix(4, 1), DeleteGenVarMatrix);
  // Cells 1 and 2 are both missing, so no start value can be found, while the end finds 4 in the
  // last cell.
  const float cells[] = {-99, -99, 3, 4};
  for (int r = 1; r <= 4; ++r) m->columns[1][r] = cells[r - 1];
  float start = 0, end = 0;
  int length = 0;
  ASSERT_TRUE(info.GetAveragePhaseLenghtAndMaturity(m.get(), 1, 1, start, end, length));
  EXPECT_EQ(start, -99.0f);
  EXPECT_EQ(end, 4.0f);
  EXPECT_EQ(length, 4);
  // Nothing at either end: the end mean is 1, the start stays missing.
  m->columns[1][3] = -99;
  m->columns[1][4] = -99;
  ASSERT_TRUE(info.GetAveragePhaseLenghtAndMaturity(m.get(), 1, 1, start, end, length));
  EXPECT_EQ(start, -99.0f);
  EXPECT_EQ(end, 1.0f);
}

}  // namespace
