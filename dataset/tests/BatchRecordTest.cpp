// One batch and the batch list of a dataset: counts by phase, batch
// conditions, deep copies, lookups and their stored forms.
#include <gtest/gtest.h>

#include "dataset/batch/BatchInfo.h"
#include "dataset/batch/BatchInfoVector.h"
#include "dataset/tests/BatchTestSupport.h"

using batchtest::Bytes;
using batchtest::Values;

namespace {

// The holder is returned by value, so the phase stays alive while it moves into a list.
OvPointer<ClassInfo> CountedPhase(const char* name, int count, bool included = true) {
  OvPointer<ClassInfo> phase(new ClassInfo(name));
  phase->SetNumObs(count);
  phase->SetIncluded(included);
  return phase;
}

// The list is allocated for SetClassVectorPtr, which takes the raw pointer over; callers do not
// delete it.
BatchInfo::PhaseList* Phases(std::initializer_list<OvPointer<ClassInfo>> phases) {
  return new BatchInfo::PhaseList(phases);
}

// The counts are chosen to tell the ways of counting apart: 4 + 3 + 2 = 9 for all phases, 4 + 2 =
// 6 without the excluded "Cool", and "Heat" occurs twice so that a lookup by name has to add up.
// The batch's own count is 9 as well.
BatchInfo* SampleBatch(const char* name) {
  auto* batch = new BatchInfo(name);
  batch->SetNumObs(9);
  batch->SetClassVectorPtr(Phases({CountedPhase("Heat", 4), CountedPhase("Cool", 3, false), CountedPhase("Heat", 2)}));
  const NCDataVector<float> values = Values({1.5f, -99.0f});
  batch->SetBatchConditionValues(&values);
  return batch;
}

}  // namespace

TEST(BatchRecordTest, ObservationCountsByPhase) {
  // Without a phase list there is nothing to search, so the batch's own count is the answer even
  // when a phase name is given.
  BatchInfo withoutPhases("B1");
  withoutPhases.SetNumObs(17);
  std::unique_ptr<BatchInfo> withPhases(SampleBatch("B2"));
  struct Case {
    const char* name;
    const BatchInfo* batch;
    const char* phase;
    bool includeExcluded;
    int expected;
  };
  // The flag matters only when no name is given: null with false adds 4 + 2, null with true adds
  // the excluded 3. Asking for "Cool" by name gives 3 although the phase is excluded and the flag
  // is false. A name that matches no phase gives 0.
  const std::vector<Case> cases = {
      {"no phase list: own count", &withoutPhases, nullptr, false, 17},
      {"no phase list: own count for any name", &withoutPhases, "Heat", true, 17},
      {"included phases", withPhases.get(), nullptr, false, 6},
      {"all phases", withPhases.get(), nullptr, true, 9},
      {"phases of one name", withPhases.get(), "Heat", false, 6},
      {"an excluded phase by name", withPhases.get(), "Cool", false, 3},
      {"names compare exactly", withPhases.get(), "heat", false, 0},
      {"unknown phase", withPhases.get(), "Dry", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.batch->GetNumObs(c.phase, c.includeExcluded), c.expected);
  }
}

TEST(BatchRecordTest, ConditionValuesAreSetOnlyInRange) {
  BatchInfo batch("B");
  const NCDataVector<float> values = Values({1, 2, 3});
  batch.SetBatchConditionValues(&values);
  // Positions count from 1, so with three values 0 and 4 lie just outside at either end. Both
  // calls are ignored; the vector neither grows nor changes.
  batch.SetBatchConditionValue(0, 9);
  batch.SetBatchConditionValue(4, 9);
  batch.SetBatchConditionValue(2, 7);
  EXPECT_EQ(*batch.GetBatchConditionValues(), Values({1, 7, 3}));
  // Null clears the values. The getter still returns a vector, an empty one, so callers can ask
  // for its size without a null check.
  batch.SetBatchConditionValues(nullptr);
  EXPECT_EQ(batch.GetBatchConditionValues()->Size(), 0);

  // The vector starts with two elements, so position 2 can be set and position 3 is ignored, as
  // with the numeric values.
  NCStringVector texts(2);
  batch.SetBatchConditionQualitativeValues(&texts);
  batch.SetBatchConditionQualitativeValue(2, "wet");
  batch.SetBatchConditionQualitativeValue(3, "dry");
  ASSERT_EQ(batch.GetBatchConditionQualitativeValues()->Size(), 2);
  // The older getter shows the text that was set through the newer functions.
  EXPECT_EQ((*batch.OBSOLETE_GetQualitativeValues())[2], "wet");
  batch.SetBatchConditionQualitativeValues(nullptr);
  EXPECT_EQ(batch.GetBatchConditionQualitativeValues()->Size(), 0);
  EXPECT_STREQ(BatchInfo::GetGeneratedTimeVariableName(), "$Time");
}

TEST(BatchRecordTest, CopiesOwnTheirPhases) {
  std::unique_ptr<BatchInfo> batch(SampleBatch("B"));
  BatchInfo copy(*batch);
  ASSERT_NE(copy.GetClassVector(), nullptr);
  ASSERT_EQ(copy.GetClassVector()->size(), 3u);
  // A copied batch has ClassInfo objects of its own and not just another list of the same holders.
  EXPECT_NE((*copy.GetClassVector())[0].Get(), (*batch->GetClassVector())[0].Get());
  (*copy.GetClassVector())[0]->SetNumObs(100);
  // After the copy's first phase was set to 100, the original still adds up to 4 + 3 + 2.
  EXPECT_EQ(batch->GetNumObs(nullptr, true), 9);

  BatchInfo plain("P");
  // Assigning from a batch without phases must remove the list the target had. The result is null
  // and not an empty list, because the two are different states.
  copy = plain;
  EXPECT_EQ(copy.GetClassVector(), nullptr);
  EXPECT_EQ(copy.GetBatchName(), "P");

  // Self-assignment and setting the list already held are the two cases in which freeing the old
  // list first would destroy the one to keep. The pointer must be the same after both.
  BatchInfo::PhaseList* held = batch->GetClassVector();
  *batch = *batch;
  EXPECT_EQ(batch->GetClassVector(), held);
  batch->SetClassVectorPtr(held);
  EXPECT_EQ(batch->GetClassVector(), held);
  batch->SetClassVectorPtr(nullptr);
  EXPECT_EQ(batch->GetClassVector(), nullptr);
}

TEST(BatchRecordTest, PhaseHoldersOutliveTheirBatch) {
  OvPointer<ClassInfo> kept;
  {
    std::unique_ptr<BatchInfo> batch(SampleBatch("B"));
    // The holder shares the phase with the batch's list, so the phase lives on when the batch is
    // destroyed at the end of this block.
    kept = (*batch->GetClassVector())[1];
  }
  EXPECT_EQ(kept->GetPhaseName(), "Cool");
}

TEST(BatchRecordTest, BatchStoredBytesFollowTheDirectoryLayout) {
  BatchInfo batch("Batch 7");
  batch.SetNumObs(25);
  const NCDataVector<float> values = Values({2.5f});
  batch.SetBatchConditionValues(&values);
  // A batch without qualitative values still writes entry 5, with an empty vector.
  const NCStringVector texts;
  Bytes expected;
  // The directory has seven slots. Entry 3 is for the phases and is missing because this batch has
  // no phase list; entry 6 is not written either. Entry 2 is the included flag, which is on for a
  // new batch.
  expected.head("DBINFO", 2).directory(7, {
      {0, [](Bytes& b) { b.str("Batch 7"); }},
      {1, [](Bytes& b) { b.i32(25); }},
      {2, [](Bytes& b) { b.u8(1); }},
      {4, [&](Bytes& b) { b.object(values); }},
      {5, [&](Bytes& b) { b.object(texts); }},
  });
  EXPECT_EQ(batchtest::Written(batch), expected.data());
}

TEST(BatchRecordTest, BatchRoundTripsKeepThePhaseListAsItWas) {
  struct Case {
    const char* name;
    // The pointer passes to a batch inside the loop. It can be used for the comparison further
    // down because that batch lives until the end of the same pass.
    BatchInfo::PhaseList* phases;
  };
  // No list, an empty list and a list with an empty holder are three different states, and the
  // stored form must keep them apart.
  const std::vector<Case> cases = {
      {"without phase list", nullptr},
      {"with an empty phase list", Phases({})},
      {"with phases and a missing element",
       Phases({CountedPhase("Heat", 4), OvPointer<ClassInfo>(), CountedPhase("Cool", 2)})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BatchInfo batch("B");
    batch.SetNumObs(6);
    batch.SetIncluded(false);
    batch.SetClassVectorPtr(c.phases);
    const NCDataVector<float> values = Values({1, -99, 3});
    batch.SetBatchConditionValues(&values);
    NCStringVector texts(1);
    texts(1, "blue");
    batch.SetBatchConditionQualitativeValues(&texts);

    BatchInfo read("x");
    // The target starts with a phase, so the first case also shows that reading a batch without a
    // phase list removes an old one.
    read.SetClassVectorPtr(Phases({CountedPhase("old", 1)}));
    ASSERT_TRUE(batchtest::ReadFrom(batchtest::Written(batch), read));
    EXPECT_EQ(read.GetBatchName(), "B");
    EXPECT_EQ(read.GetNumObs(), batch.GetNumObs());
    EXPECT_FALSE(read.IsIncluded());
    EXPECT_EQ(*read.GetBatchConditionValues(), values);
    EXPECT_EQ(*read.GetBatchConditionQualitativeValues(), texts);
    if (c.phases == nullptr) {
      EXPECT_EQ(read.GetClassVector(), nullptr);
      continue;
    }
    ASSERT_NE(read.GetClassVector(), nullptr);
    // The sizes must agree before the loop uses the indices of one list on the other. A phase list
    // counts from 0, unlike the value and text vectors.
    ASSERT_EQ(read.GetClassVector()->size(), c.phases->size());
    for (std::size_t i = 0; i < c.phases->size(); ++i) {
      const ClassInfo* want = (*c.phases)[i].Get();
      const ClassInfo* got = (*read.GetClassVector())[i].Get();
      // An empty holder must come back as an empty holder in the same place, not be dropped or
      // replaced by a blank phase.
      ASSERT_EQ(got == nullptr, want == nullptr);
      if (want) {
        EXPECT_EQ(got->GetPhaseName(), want->GetPhaseName());
        EXPECT_EQ(got->GetNumObs(), want->GetNumObs());
      }
    }
  }
}

TEST(BatchRecordTest, BatchVersionOneReadsItsSequentialLayout) {
  const NCDataVector<float> values = Values({4, 5});
  Bytes bytes;
  // Version 1 has no directory: name, count, included flag, number of phases, the phases and the
  // condition values follow each other. The phases have no presence bytes, so reading one where
  // there is none would shift all that follows.
  bytes.head("DBINFO", 1).str("Old").i32(11).u8(1).u32(2);
  bytes.object(*CountedPhase("Heat", 6)).object(*CountedPhase("Cool", 5));
  bytes.object(values);
  BatchInfo read("x");
  NCStringVector texts(1);
  read.SetBatchConditionQualitativeValues(&texts);
  ASSERT_TRUE(batchtest::ReadFrom(bytes.data(), read));
  EXPECT_EQ(read.GetBatchName(), "Old");
  EXPECT_EQ(read.GetNumObs(), 11);
  ASSERT_NE(read.GetClassVector(), nullptr);
  // 5 is the count of the second phase, which shows that both phases were read in full.
  EXPECT_EQ(read.GetNumObs("Cool", false), 5);
  EXPECT_EQ(*read.GetBatchConditionValues(), values);

  Bytes noPhases;
  // A phase count of 0 stands for no phase list in version 1, so the result is null. Version 2 can
  // store an empty list as well.
  noPhases.head("DBINFO", 1).str("Old").i32(11).u8(0).u32(0).object(values);
  // The old list has to go even though the stream brings no phases to replace it.
  read.SetClassVectorPtr(Phases({CountedPhase("left over", 1)}));
  ASSERT_TRUE(batchtest::ReadFrom(noPhases.data(), read));
  EXPECT_EQ(read.GetClassVector(), nullptr);
  EXPECT_FALSE(read.IsIncluded());
}

TEST(BatchRecordTest, DamagedOrNewerBatchesAreRefused) {
  const NCDataVector<float> values = Values({4});
  std::unique_ptr<BatchInfo> sample(SampleBatch("B"));
  const std::string current = batchtest::Written(*sample);
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::vector<Case> cases;
  {
    Bytes b;
    b.head("DBINFO", 3);
    // The new header covers the old one of the same length, and the valid version 2 body is kept
    // behind it. The version number is then the sole reason to refuse the batch.
    cases.push_back({"newer version", b.data() + current.substr(b.size())});
  }
  {
    Bytes b;
    // Three phases are announced and one follows.
    b.head("DBINFO", 1).str("Old").i32(11).u8(1).u32(3).object(*CountedPhase("Heat", 6));
    cases.push_back({"version 1 whose phases end early", b.data()});
  }
  {
    Bytes b;
    // Entry 3 may be missing, as that means no phases, but a batch without entry 4 is refused.
    b.head("DBINFO", 2).directory(7, {{0, [](Bytes& x) { x.str("B"); }},
                                      {1, [](Bytes& x) { x.i32(1); }},
                                      {2, [](Bytes& x) { x.u8(1); }}});
    cases.push_back({"condition values missing", b.data()});
  }
  {
    Bytes b;
    // A million phases are announced and a single presence byte follows. The other entries are in
    // order, so the phase entry must make the read fail.
    b.head("DBINFO", 2).directory(7, {{0, [](Bytes& x) { x.str("B"); }},
                                      {1, [](Bytes& x) { x.i32(1); }},
                                      {2, [](Bytes& x) { x.u8(1); }},
                                      {3, [](Bytes& x) { x.u32(1000000).u8(1); }},
                                      {4, [&](Bytes& x) { x.object(values); }}});
    cases.push_back({"phase count beyond the stream", b.data()});
  }
  {
    Bytes b;
    // The count of 1 is right here; the presence byte of 7 is what must be refused.
    b.head("DBINFO", 2).directory(7, {{0, [](Bytes& x) { x.str("B"); }},
                                      {1, [](Bytes& x) { x.i32(1); }},
                                      {2, [](Bytes& x) { x.u8(1); }},
                                      {3, [](Bytes& x) { x.u32(1).u8(7); }},
                                      {4, [&](Bytes& x) { x.object(values); }}});
    cases.push_back({"presence byte neither 0 nor 1", b.data()});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BatchInfo read("x");
    EXPECT_FALSE(batchtest::ReadFrom(c.bytes, read));
  }
}

TEST(BatchRecordTest, ListLookupsCompareNamesExactly) {
  BatchInfoVector batches;
  batches.push_back(SampleBatch("B1"));
  batches.push_back(new BatchInfo("B2"));
  // A second "B1" is allowed in the list. The lookup then gives the first one, at index 0.
  batches.push_back(new BatchInfo("B1"));
  EXPECT_EQ(batches.size(), 3);
  EXPECT_EQ(batches.GetBatchInfo("B1").Get(), batches[0].Get());
  EXPECT_EQ(batches.GetBatchInfo("b1").Get(), nullptr);

  // This holder keeps the old "B2" alive when the list exchanges it for the new one.
  OvPointer<BatchInfo> heldElsewhere = batches[1];
  auto* replacement = new BatchInfo("B2");
  replacement->SetNumObs(99);
  // The batch to replace is found by its name, and the list takes over the pointer passed in,
  // without a copy.
  EXPECT_TRUE(batches.UpdateBatchInfo(replacement));
  EXPECT_EQ(batches[1].Get(), replacement);
  EXPECT_EQ(heldElsewhere->GetNumObs(), 0);  // the old batch lives on with its other holder

  // When no name matches, the list must not take the batch over. This one lives on the stack, so
  // the list could not own it; with a false result the caller keeps ownership.
  BatchInfo unknown("B9");
  EXPECT_FALSE(batches.UpdateBatchInfo(&unknown));
  EXPECT_EQ(batches.size(), 3);
}

TEST(BatchRecordTest, ListCopiesAreDeepAndDropTheOldLayout) {
  Bytes bytes;
  NCStringVector oldNames(2);
  oldNames(1, "Temp");
  oldNames(2, "Colour");
  BatchInfo batch("B1");
  // The old condition names get into a list by reading version 1 data, so the test builds such a
  // stream.
  bytes.head("BI", 1).directory(5, {{0, [&](Bytes& b) { b.u32(1).u8(1).object(batch); }},
                                    {1, [&](Bytes& b) { b.object(oldNames); }}});
  BatchInfoVector old;
  ASSERT_TRUE(batchtest::ReadFrom(bytes.data(), old));
  ASSERT_EQ(old.GetOldConditionNames().Size(), 2);

  NCIntegralVector<unsigned long, 0> ids;
  ids.push_back(5);
  old.SetBCVariableIDs(ids);
  BatchInfoVector copy(old);
  // The old names are left behind by the copy, while the variable IDs and the batches go along.
  EXPECT_EQ(copy.GetOldConditionNames().Size(), 0);
  EXPECT_EQ(copy.GetBCVariableIDs(), ids);
  ASSERT_EQ(copy.size(), 1);
  // The batch is a new object with the same name, so changing the copy does not touch the
  // original.
  EXPECT_NE(copy[0].Get(), old[0].Get());
  EXPECT_EQ(copy[0]->GetBatchName(), "B1");

  BatchInfoVector assigned;
  // The target is not empty, so the size of 1 below shows that assignment replaces the batches and
  // does not append to them.
  assigned.push_back(new BatchInfo("gone"));
  assigned = old;
  ASSERT_EQ(assigned.size(), 1);
  EXPECT_EQ(assigned[0]->GetBatchName(), "B1");
  EXPECT_EQ(assigned.GetOldConditionNames().Size(), 0);
}

TEST(BatchRecordTest, ListStoredBytesAndRoundTrip) {
  BatchInfoVector batches;
  batches.push_back(SampleBatch("B1"));
  batches.push_back(new BatchInfo("B2"));
  NCIntegralVector<unsigned long, 0> ids;
  ids.push_back(11);
  ids.push_back(12);
  batches.SetBCVariableIDs(ids);

  Bytes expected;
  // Each batch has a presence byte in front of it. Entries 1 and 2, the names and types of version
  // 1, are no longer written; the variable IDs in entry 3 take their place.
  expected.head("BI", 2).directory(5, {
      {0, [&](Bytes& b) { b.u32(2).u8(1).object(*batches[0]).u8(1).object(*batches[1]); }},
      {3, [&](Bytes& b) { b.object(ids); }},
  });
  const std::string written = batchtest::Written(batches);
  EXPECT_EQ(written, expected.data());

  BatchInfoVector read;
  ASSERT_TRUE(batchtest::ReadFrom(written, read));
  EXPECT_EQ(read.GetBCVariableIDs(), ids);
  ASSERT_EQ(read.size(), 2);
  // 9 comes from the phases, 4 + 3 + 2 with the excluded one, so the phases inside the batches
  // made the trip too.
  EXPECT_EQ(read[0]->GetNumObs(nullptr, true), 9);
  EXPECT_EQ(read[1]->GetBatchName(), "B2");
  EXPECT_EQ(read[1]->GetClassVector(), nullptr);
}

TEST(BatchRecordTest, ListVersionOneKeepsConditionsByNameAndType) {
  NCStringVector oldNames(3);
  oldNames(1, "Temp");
  oldNames(2, "Colour");
  oldNames(3, "Yield");
  BatchInfo batch("B1");
  struct Case {
    const char* name;
    bool withTypes;
    std::vector<BatchInfo::BatchConditionType> expected;
  };
  const std::vector<Case> cases = {
      {"types stored", true,
       {BatchInfo::QuantitativeCondition, BatchInfo::QualitativeCondition, BatchInfo::QuantitativeYCondition}},
      {"no types: all quantitative", false,
       {BatchInfo::QuantitativeCondition, BatchInfo::QuantitativeCondition, BatchInfo::QuantitativeCondition}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Bytes::Entry> entries = {{0, [&](Bytes& b) { b.u32(1).u8(1).object(batch); }},
                                         {1, [&](Bytes& b) { b.object(oldNames); }}};
    // The types are 16-bit numbers behind a count: 0 is quantitative, 1 qualitative and 2 a
    // quantitative Y condition. Without this entry each name counts as quantitative.
    if (c.withTypes) entries.push_back({2, [](Bytes& b) { b.u32(3).i16(0).i16(1).i16(2); }});
    Bytes bytes;
    bytes.head("BI", 1).directory(5, entries);
    BatchInfoVector read;
    ASSERT_TRUE(batchtest::ReadFrom(bytes.data(), read));
    EXPECT_EQ(read.size(), 1);
    EXPECT_EQ(read.GetOldConditionNames(), oldNames);
    EXPECT_EQ(read.GetOldConditionTypes(), c.expected);
    // The list alone cannot provide variable IDs for the names, as it knows no project. It keeps
    // names and types for its owner to turn into variables.
    EXPECT_EQ(read.GetBCVariableIDs().Size(), 0);
  }
}

TEST(BatchRecordTest, DamagedOrNewerListsAreRefused) {
  BatchInfo batch("B1");
  struct Case {
    const char* name;
    Bytes bytes;
  };
  std::vector<Case> cases(4);
  cases[0].name = "newer version";
  // Both entries that version 2 needs are present, so the header is what sets this case apart.
  cases[0].bytes.head("BI", 3).directory(5, {{0, [](Bytes& b) { b.u32(0); }}, {3, [](Bytes& b) { b.u32(0); }}});
  cases[1].name = "variable IDs missing";
  // The batches are fine, but version 2 does not accept a list without entry 3, not even as a list
  // without conditions.
  cases[1].bytes.head("BI", 2).directory(5, {{0, [&](Bytes& b) { b.u32(1).u8(1).object(batch); }}});
  cases[2].name = "batch count beyond the stream";
  // This is the largest count that 32 bits can hold, with one batch behind it.
  cases[2].bytes.head("BI", 2).directory(5, {{0, [&](Bytes& b) { b.u32(0xFFFFFFFF).u8(1).object(batch); }},
                                             {3, [](Bytes& b) { b.object(NCIntegralVector<unsigned long, 0>()); }}});
  cases[3].name = "version 1 without condition names";
  // Version 1 can do without the types but not without the names.
  cases[3].bytes.head("BI", 1).directory(5, {{0, [&](Bytes& b) { b.u32(1).u8(1).object(batch); }}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BatchInfoVector read;
    EXPECT_FALSE(batchtest::ReadFrom(c.bytes.data(), read));
  }
}
