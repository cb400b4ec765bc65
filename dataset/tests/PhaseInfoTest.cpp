// The phase record: membership of variables, copying, and its stored form
// in the current and the older layouts.
#include <gtest/gtest.h>

#include "dataset/batch/ClassInfo.h"
#include "dataset/descriptors/DescriptorConstants.h"
#include "dataset/tests/BatchTestSupport.h"

using batchtest::Bytes;
using batchtest::IDs;

namespace {

// Each field that the record stores gets a value other than the one a new phase starts with, and
// the two names differ. A field lost or swapped in copying, writing or reading therefore shows up.
// The phase status is left alone, so tests that need one set it themselves.
ClassInfo SamplePhase() {
  ClassInfo phase("Heat");
  phase.SetPhaseName("Heating");
  phase.SetYVariableID(77);
  phase.SetNumObs(12);
  phase.SetAverageLength(5);
  // With one argument the call sets the flag of the phase itself; with an ID in front it sets the
  // membership of that one variable. The two are kept apart, and each is read back by its own form
  // of IsIncluded.
  phase.SetIncluded(false);
  phase.SetIncluded(100ul, false);
  phase.SetIncluded(200ul, false);
  return phase;
}

}  // namespace

TEST(PhaseInfoTest, NewPhaseTakesNameTwiceAndDefaults) {
  ClassInfo phase("Heat");
  EXPECT_EQ(phase.GetOriginalName(), "Heat");
  EXPECT_EQ(phase.GetPhaseName(), "Heat");
  EXPECT_EQ(phase.GetYVariableID(), NCNoUniqueID);
  EXPECT_EQ(phase.GetNumObs(), 0);
  EXPECT_EQ(phase.GetAverageLength(), -1);
  EXPECT_TRUE(phase.IsIncluded());
  EXPECT_EQ(phase.GetExcludedVariablesVector().Size(), 0);
  EXPECT_EQ(phase.GetPhaseStatus(), ClassInfo::PhaseUnchanged);

  // A null name is accepted and gives two empty names.
  ClassInfo unnamed(nullptr);
  EXPECT_EQ(unnamed.GetOriginalName(), "");
  EXPECT_EQ(unnamed.GetPhaseName(), "");
}

TEST(PhaseInfoTest, ExcludedVariablesAreListedOnce) {
  ClassInfo phase("P");
  phase.SetIncluded(5ul, true);  // not excluded: nothing to remove
  EXPECT_EQ(phase.GetExcludedVariablesVector().Size(), 0);
  phase.SetIncluded(5ul, false);
  phase.SetIncluded(9ul, false);
  // Excluding 5 a second time adds no second entry, so the list stays {5, 9}.
  phase.SetIncluded(5ul, false);
  EXPECT_EQ(phase.GetExcludedVariablesVector(), IDs({5, 9}));
  EXPECT_FALSE(phase.IsIncluded(5ul));
  EXPECT_TRUE(phase.IsIncluded(6ul));
  phase.SetIncluded(5ul, true);
  EXPECT_EQ(phase.GetExcludedVariablesVector(), IDs({9}));
  EXPECT_TRUE(phase.IsIncluded(5ul));
}

TEST(PhaseInfoTest, CopiesAreIndependentAndKeepTheStatus) {
  ClassInfo phase = SamplePhase();
  // A status other than the initial PhaseUnchanged is needed here, or a copy that dropped it would
  // go unnoticed.
  phase.SetPhaseStatus(ClassInfo::PhaseRenamed);
  ClassInfo copy(phase);
  EXPECT_EQ(copy.GetPhaseStatus(), ClassInfo::PhaseRenamed);
  EXPECT_EQ(copy.GetExcludedVariablesVector(), IDs({100, 200}));
  // Changing the copy after it was made shows that the two do not share one vector of excluded
  // variables.
  copy.SetIncluded(300ul, false);
  EXPECT_TRUE(phase.IsIncluded(300ul));

  ClassInfo assigned("x");
  assigned = phase;
  EXPECT_EQ(assigned.GetPhaseName(), "Heating");
  EXPECT_EQ(assigned.GetPhaseStatus(), ClassInfo::PhaseRenamed);
  // Assigning a phase to itself must leave its fields as they were.
  assigned = assigned;
  EXPECT_EQ(assigned.GetNumObs(), 12);
}

TEST(PhaseInfoTest, StoredBytesFollowTheDirectoryLayout) {
  const ClassInfo phase = SamplePhase();
  const NCIntegralVector<unsigned long, 0> excluded = IDs({100, 200});
  // The expected bytes are put together entry by entry, without the class's own writer, so a
  // change to the stored form fails here even if writer and reader still agree with each other.
  // The average length comes first, as entry 1, and the included flag takes a single byte.
  Bytes expected;
  expected.head("DPINFO", 4).directory(7, {
      {1, [](Bytes& b) { b.i32(5); }},
      {2, [](Bytes& b) { b.str("Heat"); }},
      {3, [](Bytes& b) { b.str("Heating"); }},
      {4, [](Bytes& b) { b.u32(77); }},
      {5, [](Bytes& b) { b.i32(12); }},
      {6, [](Bytes& b) { b.u8(0); }},
      {7, [&](Bytes& b) { b.object(excluded); }},
  });
  EXPECT_EQ(batchtest::Written(phase), expected.data());
}

TEST(PhaseInfoTest, RoundTripKeepsEverythingButTheStatus) {
  ClassInfo phase = SamplePhase();
  phase.SetPhaseStatus(ClassInfo::PhaseMerged);
  // The target starts with another name and default values, so the values checked below must come
  // from the record.
  ClassInfo read("other");
  ASSERT_TRUE(batchtest::ReadFrom(batchtest::Written(phase), read));
  EXPECT_EQ(ClassInfo::GetUStreamVersionNumber(), 4);
  EXPECT_EQ(read.GetOriginalName(), "Heat");
  EXPECT_EQ(read.GetPhaseName(), "Heating");
  EXPECT_EQ(read.GetYVariableID(), 77ul);
  EXPECT_EQ(read.GetNumObs(), 12);
  EXPECT_EQ(read.GetAverageLength(), 5);
  EXPECT_FALSE(read.IsIncluded());
  EXPECT_EQ(read.GetExcludedVariablesVector(), IDs({100, 200}));
  // PhaseMerged was set before writing, yet the phase read has the initial status: the record has
  // no entry for it.
  EXPECT_EQ(read.GetPhaseStatus(), ClassInfo::PhaseUnchanged);
}

namespace {

// The version 1 body: original name, phase name, Y ID, count, included,
// excluded variables.
void OldPhaseBody(Bytes& b, const NCIntegralVector<unsigned long, 0>& excluded) {
  // The three older versions all end with this body and differ only in what stands before it. The
  // fields follow one another without a directory, so their order alone tells them apart.
  b.str("Cool").str("Cooling").u32(42).i32(7).u8(1).object(excluded);
}

}  // namespace

TEST(PhaseInfoTest, OlderVersionsReadFromTheirSequentialLayouts) {
  const NCIntegralVector<unsigned long, 0> excluded = IDs({3});
  struct Case {
    const char* name;
    std::uint16_t version;
    std::function<void(Bytes&)> body;
    int averageLength;
  };
  const std::vector<Case> cases = {
      {"version 1 has no average length", 1, [&](Bytes& b) { OldPhaseBody(b, excluded); }, -1},
      {"version 2 puts it in front", 2,
       [&](Bytes& b) {
         b.i32(9);
         OldPhaseBody(b, excluded);
       },
       9},
      {"version 3 drops the leading triples", 3,
       [&](Bytes& b) {
         // The count 2 announces two triples, (1, 2, 3) and (4, 5, 6). The reader has to pass over
         // these six numbers to find the average length, 11, behind them.
         b.u32(2).i32(1).i32(2).i32(3).i32(4).i32(5).i32(6).i32(11);
         OldPhaseBody(b, excluded);
       },
       11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes bytes;
    bytes.head("DPINFO", c.version);
    c.body(bytes);
    ClassInfo read("x");
    // Version 1 stores no average length, so the expected -1 shows that reading resets the field;
    // without this line a reader that left it untouched would pass too.
    read.SetAverageLength(123);
    ASSERT_TRUE(batchtest::ReadFrom(bytes.data(), read));
    EXPECT_EQ(read.GetAverageLength(), c.averageLength);
    EXPECT_EQ(read.GetOriginalName(), "Cool");
    EXPECT_EQ(read.GetPhaseName(), "Cooling");
    EXPECT_EQ(read.GetYVariableID(), 42ul);
    EXPECT_EQ(read.GetNumObs(), 7);
    EXPECT_TRUE(read.IsIncluded());
    EXPECT_EQ(read.GetExcludedVariablesVector(), excluded);
  }
}

TEST(PhaseInfoTest, UnknownVersionsWrongTagsAndMissingEntriesAreRefused) {
  const std::string current = batchtest::Written(SamplePhase());
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::vector<Case> cases;
  {
    Bytes b;
    b.head("DPINFO", 5);
    // The new head replaces one of the same length, so everything behind it keeps its position and
    // the version number is the only difference from a valid record.
    cases.push_back({"newer version", b.data() + current.substr(b.size())});
  }
  {
    Bytes b;
    b.head("DPINFO", 0);
    cases.push_back({"version 0", b.data() + current.substr(b.size())});
  }
  {
    Bytes b;
    b.head("DBINFO", 4);
    cases.push_back({"another class's tag", b.data() + current.substr(b.size())});
  }
  {
    Bytes b;
    // Entries 1 and 2 are there, but nothing is given for 3 to 7.
    b.head("DPINFO", 4).directory(7, {{1, [](Bytes& x) { x.i32(1); }}, {2, [](Bytes& x) { x.str("a"); }}});
    cases.push_back({"required entries missing", b.data()});
  }
  {
    Bytes b;
    // The count claims 2147483647 triples, but a single number follows. The read has to fail on
    // this and not take the count at its word.
    b.head("DPINFO", 3).u32(0x7FFFFFFF).i32(1);
    cases.push_back({"version 3 with a count the stream cannot hold", b.data()});
  }
  cases.push_back({"cut short", current.substr(0, current.size() - 3)});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClassInfo read("x");
    // Only the failure is checked; what the phase holds after a refused read is left open.
    EXPECT_FALSE(batchtest::ReadFrom(c.bytes, read));
  }
}
