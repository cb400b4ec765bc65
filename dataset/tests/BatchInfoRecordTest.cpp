// The batch information record of a reduced project: what it keeps per
// dataset number, its stored form and how it reads damaged or old data.
#include <gtest/gtest.h>

#include <memory>

#include "dataset/batch/RUSPData.h"
#include "dataset/descriptors/VariableInfo.h"
#include "dataset/project/NCDataContainerBase.h"
#include "dataset/testing/MemoryProject.h"
#include "dataset/tests/BatchTestSupport.h"
#include "streams/persist/StreamDirectory.h"

using batchtest::Bytes;
using batchtest::IDs;

namespace {

// A dataset as the record sees it: a number, observation IDs and perhaps a
// batch list.
class RecordDataset : public NCDataContainerBase {
public:
  // The IDs are copied into the object, while the batch list is only pointed to, so the list
  // passed in must outlive the dataset. A null list stands for a dataset without batches.
  RecordDataset(int number, std::initializer_list<unsigned long> ids, const BatchInfoVector* batches)
      : m_number(number), m_batches(batches) {
    for (unsigned long id : ids) m_ids.push_back(id);
  }
  int SizeObservations() const override { return m_ids.Size(); }
  int SizeVariables() const override { return 0; }
  int GetNumber() const override { return m_number; }
  const NCIntegralVector<unsigned long, 0>* GetObsIDs() const override { return &m_ids; }
  const NCIntegralVector<unsigned long, 0>* GetVarIDs() const override { return nullptr; }
  const NCProjectBase* GetProjectBase() const override { return nullptr; }
  const ObservationInfo* GetObservationInfo(int) const override { return nullptr; }
  const char* GetVariableID(int, int) const override { return ""; }
  const char* GetObservationID(int, int) const override { return ""; }
  CString GetObservationIDLabel(int, bool) const override { return CString(); }
  CString GetVariableIDLabel(int, bool) const override { return CString(); }
  const NCDataMatrix<float>* GetData() const override { return nullptr; }
  const BatchInfoVector* GetBatchInfoVector() const override { return m_batches; }
  NCStringVector* GetNewBCVariableNames() const override { return nullptr; }
  int GetDSSource(int) const override { return m_number; }

private:
  int m_number;
  NCIntegralVector<unsigned long, 0> m_ids;
  const BatchInfoVector* m_batches;
};

// The new batches are handed to the list, which is indexed from 0 here, so batches[1] is "B2". Its
// count of 4 is what the round trip test looks for later.
BatchInfoVector SampleBatches() {
  BatchInfoVector batches;
  batches.push_back(new BatchInfo("B1"));
  batches.push_back(new BatchInfo("B2"));
  batches[1]->SetNumObs(4);
  return batches;
}

// EXPECT is used instead of ASSERT because gtest's ASSERT macros return without a value and so do
// not compile in a function that returns a string.
std::string RecordBytes(const RUSPData& record) {
  std::ostringstream os;
  EXPECT_TRUE(record.WriteObject(os));
  return os.str();
}

}  // namespace

TEST(BatchInfoRecordTest, KeepsBatchListsAndObservationsPerDataset) {
  MemoryProject project;
  const BatchInfoVector batches = SampleBatches();
  const RecordDataset withBatches(1, {11, 12, 13}, &batches);
  const RecordDataset withoutBatches(2, {21}, nullptr);
  RUSPData record(&project);
  record.Add(&withBatches);
  record.Add(&withoutBatches);

  const OvPointer<BatchInfoVector> one = record.GetBatchInfoVector(1);
  ASSERT_NE(one.Get(), nullptr);
  // The record holds a list of its own, not the pointer the dataset gave it.
  EXPECT_NE(one.Get(), &batches);
  EXPECT_EQ(one->size(), 2);
  // A null list has two meanings: dataset 2 was added without batches, dataset 3 was never added.
  // GetObsIDs tells them apart, as it gives a vector for 2 and null for 3.
  EXPECT_EQ(record.GetBatchInfoVector(2).Get(), nullptr);
  EXPECT_EQ(record.GetBatchInfoVector(3).Get(), nullptr);
  ASSERT_NE(record.GetObsIDs(2), nullptr);
  EXPECT_EQ(*record.GetObsIDs(2), IDs({21}));
  EXPECT_EQ(record.GetObsIDs(3), nullptr);

  // Copying a record copies the holders and not the lists, so both records lead to the same
  // BatchInfoVector and a change made through one shows in the other.
  RUSPData copy(record);
  EXPECT_EQ(copy.GetBatchInfoVector(1).Get(), one.Get());  // shared holders
}

TEST(BatchInfoRecordTest, StoredBytesFollowTheLayout) {
  MemoryProject project;
  const BatchInfoVector batches = SampleBatches();
  const RecordDataset dataset(1, {11, 12}, &batches);
  RUSPData record(&project);
  record.Add(&dataset);
  const OvPointer<BatchInfoVector> kept = record.GetBatchInfoVector(1);
  const NCIntegralVector<unsigned long, 0> ids = IDs({11, 12});
  // Two directory entries are expected, one per map. Both start with a count and the dataset
  // number; entry 0 then has a presence byte before the list, while entry 1 goes straight on to
  // the IDs.
  Bytes expected;
  expected.tag("RUSPDATA", 1).directory(2, {{0, [&](Bytes& b) { b.u32(1).i32(1).u8(1).object(*kept); }},
                                            {1, [&](Bytes& b) { b.u32(1).i32(1).object(ids); }}});
  EXPECT_EQ(RecordBytes(record), expected.data());
}

TEST(BatchInfoRecordTest, RoundTripKeepsEntriesWithoutList) {
  MemoryProject project;
  const BatchInfoVector batches = SampleBatches();
  RUSPData record(&project);
  record.Add(1, OvPointer<BatchInfoVector>(new BatchInfoVector(batches)), IDs({1, 2, 3}));
  // An empty holder enters dataset 4 without a batch list but with observation IDs.
  record.Add(4, OvPointer<BatchInfoVector>(), IDs({7}));
  const std::string written = RecordBytes(record);

  RUSPData read(&project);
  std::istringstream is(written);
  ASSERT_TRUE(read.ReadObject(is));
  ASSERT_NE(read.GetBatchInfoVector(1).Get(), nullptr);
  EXPECT_EQ(read.GetBatchInfoVector(1)->GetBatchInfo("B2")->GetNumObs(), 4);
  // Null would also come back if entry 4 had been lost on the way, so this check cannot prove that
  // the entry survived. The byte comparison at the end does.
  EXPECT_EQ(read.GetBatchInfoVector(4).Get(), nullptr);
  EXPECT_EQ(*read.GetObsIDs(1), IDs({1, 2, 3}));
  EXPECT_EQ(*read.GetObsIDs(4), IDs({7}));
  // The entry without list is still there: written again, the bytes agree.
  EXPECT_EQ(RecordBytes(read), written);
}

TEST(BatchInfoRecordTest, TheTagIsCheckedButNotItsVersion) {
  MemoryProject project;
  const NCIntegralVector<unsigned long, 0> ids = IDs({5});
  // Both streams share this body, so the tag is the sole difference between the one that is
  // accepted and the one that is refused. Entry 0 holds no lists, entry 1 holds ID 5 for dataset
  // 2.
  auto body = [&](Bytes& b) {
    b.directory(2, {{0, [](Bytes& x) { x.u32(0); }}, {1, [&](Bytes& x) { x.u32(1).i32(2).object(ids); }}});
  };
  Bytes later;
  // The record is written with version 1; a 7 in its place must not stop the read.
  later.tag("RUSPDATA", 7);
  body(later);
  RUSPData read(&project);
  std::istringstream laterStream(later.data());
  EXPECT_TRUE(read.ReadObject(laterStream));
  EXPECT_EQ(*read.GetObsIDs(2), ids);

  Bytes wrong;
  // The wrong tag is as long as the right one, eight letters, so the letters themselves must be
  // compared and not just the length.
  wrong.tag("ROTPDATX", 1);
  body(wrong);
  std::istringstream wrongStream(wrong.data());
  EXPECT_FALSE(read.ReadObject(wrongStream));
}

TEST(BatchInfoRecordTest, ADamagedEntryLeavesOnlyThatMapEmpty) {
  MemoryProject project;
  const BatchInfoVector batches = SampleBatches();
  const NCIntegralVector<unsigned long, 0> ids = IDs({5, 6});
  struct Case {
    const char* name;
    std::function<void(Bytes&)> lists;
  };
  // Each case spoils entry 0 in another way: 1000 lists announced with one present, a presence
  // byte of 3, and a list header of version 9 with nothing behind it.
  const std::vector<Case> cases = {
      {"a count beyond the entry", [&](Bytes& b) { b.u32(1000).i32(1).u8(1).object(batches); }},
      {"a presence byte that is neither 0 nor 1", [&](Bytes& b) { b.u32(1).i32(1).u8(3).object(batches); }},
      {"a damaged batch list", [&](Bytes& b) { b.u32(1).i32(1).u8(1).head("BI", 9); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes bytes;
    // Entry 1 stays intact in all cases. The directory lets the reader find it even when reading
    // entry 0 broke off in the middle.
    bytes.tag("RUSPDATA", 1).directory(2, {{0, c.lists}, {1, [&](Bytes& b) { b.u32(1).i32(1).object(ids); }}});
    RUSPData read(&project);
    // Dataset 9 is put in beforehand to show that a failed map ends up empty and does not keep its
    // earlier content.
    read.Add(9, OvPointer<BatchInfoVector>(new BatchInfoVector), IDs({1}));
    std::istringstream is(bytes.data());
    // The read reports success although one map was lost, so a caller cannot learn of the damage
    // from the return value.
    EXPECT_TRUE(read.ReadObject(is));
    EXPECT_EQ(read.GetBatchInfoVector(1).Get(), nullptr);
    EXPECT_EQ(read.GetBatchInfoVector(9).Get(), nullptr);  // the read replaces what was held
    ASSERT_NE(read.GetObsIDs(1), nullptr);
    EXPECT_EQ(*read.GetObsIDs(1), ids);
  }
}

TEST(BatchInfoRecordTest, ListsOfTheOldLayoutGetTheirConditionVariables) {
  MemoryProject project;
  // The old list layout stores the names of its condition variables where the current one stores
  // variable IDs. Reading the record has to turn "Pressure" into a variable of the project.
  NCStringVector oldNames;
  oldNames.push_back("Pressure");
  BatchInfo batch("B1");
  NCDataVector<float> values;
  // The value belongs to the condition name at the same position, here the first.
  values.push_back(2.5f);
  batch.SetBatchConditionValues(&values);
  Bytes bytes;
  bytes.tag("RUSPDATA", 1).directory(2, {{0, [&](Bytes& b) {
                                            b.u32(1).i32(1).u8(1);
                                            // This is a version 1 list inside a current record:
                                            // entry 0 has the batches, entry 1 the names. Entry 2
                                            // with the condition types is left out, which makes
                                            // the condition quantitative.
                                            b.head("BI", 1).directory(5, {{0, [&](Bytes& x) { x.u32(1).u8(1).object(batch); }},
                                                                          {1, [&](Bytes& x) { x.object(oldNames); }}});
                                          }},
                                         {1, [](Bytes& b) { b.u32(0); }}});
  RUSPData read(&project);
  std::istringstream is(bytes.data());
  ASSERT_TRUE(read.ReadObject(is));
  const OvPointer<BatchInfoVector> list = read.GetBatchInfoVector(1);
  ASSERT_NE(list.Get(), nullptr);
  ASSERT_EQ(list->GetBCVariableIDs().Size(), 1);
  // The ID vector counts from 1. The ID is looked up in the project given to the record's
  // constructor, which shows that the read added the variable there.
  const VariableInfo* pressure = project.variables[list->GetBCVariableIDs()[1]];
  ASSERT_NE(pressure, nullptr);
  EXPECT_STREQ(pressure->GetUserID(1), "Pressure");
  // The batch is found by name and the condition by its position from 1, and 2.5 comes back as
  // text.
  EXPECT_EQ(list->GetBCStringValue("B1", 1, project.variables), "2.5");
}
