// Values let go while the dataset's stored record holds them, and read back
// from that record on first use.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "dataset/tests/DataSetTestSupport.h"
#include "numeric/containers/MissingValue.h"
#include "platform/ncutil/NCError.h"

using namespace datasettest;

namespace {

CString DataSetStreamName(const MemoryProject& project, int number) {
  return project.GetStreamName(NCProjectBase::DataSetStream, number);
}

// Writes the dataset into its project's stream, as the project saves it.
bool Store(NCDataSet& dataSet, MemoryProject& project) {
  std::unique_ptr<std::ostream> out(
      project.source.GetOStream(DataSetStreamName(project, dataSet.GetNumber()).GetString()));
  if (!out) return false;
  *out << dataSet;
  return out->good();
}

// Stored, then its values let go: where most cases start.
bool StoreAndRelease(NCDataSet& dataSet, MemoryProject& project) {
  return Store(dataSet, project) && dataSet.ReleaseValues();
}

// The fixture's table with missing cells, so that the counts are checked too.
struct ReleaseFixture : Fixture {
  ReleaseFixture() {
    values(2, 1, NCMisVal<float>);
    values(4, 3, NCMisVal<float>);
    values(3, 3, NCMisVal<float>);
  }
};

// Writes another dataset's record in the place of the fixture's dataset 1.
void StoreInItsPlace(ReleaseFixture& f, NCDataMatrix<float>* values, NCIntegralVector<unsigned long, 0>* obsIDs) {
  DataSetHolder other(new NCDataSet(&f.project, "Other", 1, values, obsIDs, &f.varIDs, "", nullptr, nullptr, false));
  ASSERT_TRUE(Store(*other, f.project));
  other->ProjectDestroyed();
}

void ExpectSameTable(const NCDataMatrix<float>& got, const NCDataMatrix<float>& want) {
  ASSERT_EQ(got.SizeRows(), want.SizeRows());
  ASSERT_EQ(got.SizeColumns(), want.SizeColumns());
  EXPECT_EQ(got.GetNumMisVal(), want.GetNumMisVal());
  for (int c = 1; c <= want.SizeColumns(); ++c) EXPECT_EQ(got.GetColumnMisVal(c), want.GetColumnMisVal(c));
  for (int r = 1; r <= want.SizeRows(); ++r)
    for (int c = 1; c <= want.SizeColumns(); ++c) EXPECT_EQ(got[r][c], want[r][c]) << r << "," << c;
}

// Records the dataset messages 64 it hears.
class ReleaseListener : public ConstructDestructMessage {
public:
  ReleaseListener() { IWantToKnow(NCDataSet::GetClassID(), this, NCDataSet::ValuesReleased); }
  void CDMessage(int message, ClassID*, ConstructDestructMessageWrapper* wrapper) override {
    if (message == NCDataSet::ValuesReleased) values.push_back(wrapper != nullptr ? wrapper->value : -1);
  }
  std::vector<int> values;
};

}  // namespace

TEST(DataSetReleaseTest, ReleasedValuesComeBackTheSameWithTheirMissingCounts) {
  ReleaseFixture f;
  DataSetHolder dataSet(f.Make(1));
  ASSERT_TRUE(Store(*dataSet, f.project));
  ASSERT_FALSE(dataSet->IsDirty());
  const std::string before = Write(*dataSet);

  ReleaseListener listener;
  ASSERT_TRUE(dataSet->ReleaseValues());
  EXPECT_FALSE(dataSet->HasValuesInMemory());
  EXPECT_EQ(listener.values, std::vector<int>{1});
  // The shape is the IDs', known without the values.
  EXPECT_EQ(dataSet->SizeObservations(), 4);
  EXPECT_EQ(dataSet->SizeVariables(), 3);
  EXPECT_FALSE(dataSet->HasValuesInMemory());

  ExpectSameTable(*dataSet->GetData(), f.values);
  EXPECT_TRUE(dataSet->HasValuesInMemory());
  EXPECT_FALSE(dataSet->IsDirty());
  // Read back unchanged, they may go again; every getter reads them back.
  ASSERT_TRUE(dataSet->ReleaseValues());
  EXPECT_EQ(dataSet->GetStrValue(3, 2, -1), dataSet->GetVariableInfo(2, -1)->Decode(32.0f));
  ASSERT_TRUE(dataSet->ReleaseValues());
  ExpectSameTable(dataSet->GetDataMatrix(-1), f.values);
  ASSERT_TRUE(dataSet->ReleaseValues());
  EXPECT_EQ(dataSet->GetSortOrder(1, false, true, false).Size(), 4);
  // A dataset written while released writes the same record.
  ASSERT_TRUE(dataSet->ReleaseValues());
  EXPECT_EQ(Write(*dataSet), before);
}

TEST(DataSetReleaseTest, ValuesStayWhereTheRecordCannotGiveThemBack) {
  struct Case {
    const char* name;
    bool temporary;
    bool store;
    void (*after)(NCDataSet&, ReleaseFixture&);
  };
  const Case cases[] = {
      {"never stored", false, false, nullptr},
      {"temporary", true, true, nullptr},
      {"unsaved change of the name", false, true, [](NCDataSet& d, ReleaseFixture&) { d.SetName("Renamed"); }},
      {"values replaced without marking the dataset changed", false, true,
       [](NCDataSet& d, ReleaseFixture& f) {
         NCDataMatrix<float> other(f.values);
         other(1, 1, 5.0f);
         d.SetValues(&other);
       }},
      {"a column replaced", false, true,
       [](NCDataSet& d, ReleaseFixture&) {
         const float column[4] = {1, 2, 3, 4};
         d.SetColValues(column, 2);
       }},
      {"record gone", false, true,
       [](NCDataSet&, ReleaseFixture& f) { f.project.source.Streams().erase("ncdataset1"); }},
      {"no project", false, true, [](NCDataSet& d, ReleaseFixture&) { d.ProjectDestroyed(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReleaseFixture f;
    DataSetHolder dataSet(f.Make(1, c.temporary));
    if (c.store) {
      ASSERT_TRUE(Store(*dataSet, f.project));
    }
    if (c.after != nullptr) c.after(*dataSet, f);
    const NCDataMatrix<float> kept(*dataSet->GetData());
    ReleaseListener listener;
    EXPECT_FALSE(dataSet->ReleaseValues());
    EXPECT_TRUE(dataSet->HasValuesInMemory());
    EXPECT_TRUE(listener.values.empty());
    ExpectSameTable(*dataSet->GetData(), kept);
    dataSet->ProjectDestroyed();
  }
}

TEST(DataSetReleaseTest, AChangeAfterAReleaseReadsBackFirstAndIsKept) {
  ReleaseFixture f;
  DataSetHolder dataSet(f.Make(1));
  ASSERT_TRUE(StoreAndRelease(*dataSet, f.project));
  ASSERT_TRUE(dataSet->SetValue(2, 1, 7.5f, false, false));
  NCDataMatrix<float> want(f.values);
  want(2, 1, 7.5f);
  ExpectSameTable(*dataSet->GetData(), want);
  EXPECT_TRUE(dataSet->IsDirty());
  // The record no longer holds these values.
  EXPECT_FALSE(dataSet->ReleaseValues());

  // Saved, they may go, and come back with the change.
  ASSERT_TRUE(StoreAndRelease(*dataSet, f.project));
  ExpectSameTable(*dataSet->GetData(), want);

  // A shape change after a release keeps the values read back.
  ASSERT_TRUE(dataSet->ReleaseValues());
  NCIntegralVector<unsigned long, 0> added(1, AddObservation(f.project, "O5"));
  dataSet->AddObservations(&added, -1, false);
  ASSERT_EQ(dataSet->GetData()->SizeRows(), 5);
  for (int c = 1; c <= 3; ++c) EXPECT_EQ((*dataSet->GetData())[2][c], want[2][c]);
  EXPECT_EQ((*dataSet->GetData())[5][1], NCMisVal<float>);
  EXPECT_FALSE(dataSet->ReleaseValues());
  dataSet->ProjectDestroyed();
}

TEST(DataSetReleaseTest, ARecordThatCannotGiveTheValuesBackRaises) {
  struct Case {
    const char* name;
    void (*spoil)(ReleaseFixture&);
  };
  const Case cases[] = {
      {"record removed", [](ReleaseFixture& f) { f.project.source.Streams().erase("ncdataset1"); }},
      {"record cut short",
       [](ReleaseFixture& f) {
         std::string& bytes = f.project.source.Streams()["ncdataset1"];
         bytes.resize(bytes.size() / 2);
       }},
      {"record of other rows",
       [](ReleaseFixture& f) {
         NCIntegralVector<unsigned long, 0> fewer(f.obsIDs);
         fewer.RemoveValues(4, 1);
         NCDataMatrix<float> three(3, 3, 1.0f);
         StoreInItsPlace(f, &three, &fewer);
       }},
      {"record of the same values in other rows",
       [](ReleaseFixture& f) {
         NCIntegralVector<unsigned long, 0> others(f.obsIDs);
         others(1) = f.obsIDs[2];
         others(2) = f.obsIDs[1];
         StoreInItsPlace(f, &f.values, &others);
       }},
      {"record of other values",
       [](ReleaseFixture& f) {
         NCDataMatrix<float> full(4, 3, 1.0f);
         StoreInItsPlace(f, &full, &f.obsIDs);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReleaseFixture f;
    DataSetHolder dataSet(f.Make(1));
    ASSERT_TRUE(StoreAndRelease(*dataSet, f.project));
    c.spoil(f);
    EXPECT_THROW(dataSet->GetData(), NCError);
    EXPECT_FALSE(dataSet->HasValuesInMemory());
    // Nothing is made up: it raises again, and a change is refused the same way.
    EXPECT_THROW(dataSet->SetValue(1, 1, 2.0f, false, false), NCError);
    dataSet->ProjectDestroyed();
  }
}

// A change that is not about the values (name, log, auxiliary data) still
// marks the dataset changed, and a changed dataset is written from memory
// while its record is being replaced: the values come back first, so the
// record written is whole and gives the same table back.
TEST(DataSetReleaseTest, AChangeBesideTheValuesBringsThemBackBeforeTheRecordIsRewritten) {
  struct Case {
    const char* name;
    void (*change)(NCDataSet&);
  };
  const Case cases[] = {
      {"name", [](NCDataSet& d) { d.SetName("Renamed"); }},
      {"import log", [](NCDataSet& d) { d.SetImportLog("read again"); }},
      {"auxiliary data",
       [](NCDataSet& d) {
         const NCDataVector<float> indicator(d.SizeObservations(), 1.0f);
         d.AddAuxiliaryData(1, "$M1.DA1", &indicator, 1, VariableInfo::ClassIndicator, 0, nullptr);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReleaseFixture f;
    DataSetHolder dataSet(f.Make(1));
    ASSERT_TRUE(StoreAndRelease(*dataSet, f.project));
    c.change(*dataSet);
    EXPECT_TRUE(dataSet->IsDirty());
    EXPECT_TRUE(dataSet->HasValuesInMemory());
    ASSERT_TRUE(Store(*dataSet, f.project));
    EXPECT_FALSE(dataSet->IsDirty());
    ASSERT_TRUE(dataSet->ReleaseValues());
    ExpectSameTable(*dataSet->GetData(), f.values);
  }
}
