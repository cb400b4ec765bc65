// Matrices parked in the scratch file: they come back with their cells,
// missing values and counts, and so with the record they had; small ones
// stay in memory; a parked entry stays parked through copies and reads
// until it is brought back or forgotten. A PCA model that parks its rounds'
// score sets stores and shows the sets it would have kept in memory.
#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "model/tests/PCATestSupport.h"
#include "model/tests/RecordTestSupport.h"
#include "model/utilities/ParkedMatrices.h"
#include "numeric/containers/NCDataMatrix.h"

namespace {

// The parking size for the length of a test.
class ParkingCells {
public:
  explicit ParkingCells(std::size_t cells) : before(ParkedMatrices::GetParkingCells()) {
    ParkedMatrices::SetParkingCells(cells);
  }
  ~ParkingCells() { ParkedMatrices::SetParkingCells(before); }
  ParkingCells(const ParkingCells&) = delete;
  ParkingCells& operator=(const ParkingCells&) = delete;

private:
  std::size_t before;
};

// rows x columns with a missing cell in every third row.
NCDataMatrix<float> ParkingTable(int rows, int columns, float offset) {
  NCDataMatrix<float> m(rows, columns, 0.0f);
  for (int i = 1; i <= rows; ++i)
    for (int j = 1; j <= columns; ++j) m(i, j, i % 3 == 0 && j == 2 ? -99.0f : offset + 0.25f * i - 0.5f * j);
  return m;
}

TEST(ParkedMatrices, EntriesComeBackAsTheyWereWhileSmallOnesStay) {
  const ParkingCells cells(12);
  ParkedMatrices store;
  // Entries 0 and 2 are parked; entry 1 is below the parking size.
  NCDataMatrix<float> first = ParkingTable(7, 5, 1.0f), small = ParkingTable(2, 5, 2.0f),
                      third = ParkingTable(30, 4, -3.0f);
  const NCDataMatrix<float> firstCopy = ParkingTable(7, 5, 1.0f), smallCopy = ParkingTable(2, 5, 2.0f),
                            thirdCopy = ParkingTable(30, 4, -3.0f);
  ASSERT_EQ(firstCopy.GetNumMisVal(), 2);
  EXPECT_TRUE(store.Park(0, first));
  EXPECT_FALSE(store.Park(1, small));
  EXPECT_TRUE(store.Park(2, third));
  EXPECT_EQ(first.SizeRows(), 0) << "a parked matrix leaves memory";
  EXPECT_EQ(small, smallCopy) << "a small one stays as it is";
  EXPECT_TRUE(store.IsParked(0));
  EXPECT_FALSE(store.IsParked(1));
  EXPECT_TRUE(store.IsParked(2));
  EXPECT_FALSE(store.IsParked(3));
  // Waiting for an entry's write returns for parked entries and for those
  // never parked alike, and leaves every entry where it was.
  for (std::size_t index : {0, 1, 2, 3, 40}) store.WaitWritten(index);
  EXPECT_TRUE(store.IsParked(0));
  EXPECT_FALSE(store.IsParked(1));

  // Read leaves the entry parked, and a copy of the store reads it too.
  const ParkedMatrices copy(store);
  struct Case {
    std::size_t index;
    const NCDataMatrix<float>* expected;
  };
  for (const Case& c : {Case{0, &firstCopy}, Case{2, &thirdCopy}}) {
    NCDataMatrix<float> read, fromCopy;
    ASSERT_TRUE(store.Read(c.index, read)) << c.index;
    ASSERT_TRUE(copy.Read(c.index, fromCopy)) << c.index;
    EXPECT_EQ(read, *c.expected) << c.index;
    EXPECT_EQ(read.GetNumMisVal(), c.expected->GetNumMisVal()) << c.index;
    EXPECT_EQ(read.GetColumnMisVal(2), c.expected->GetColumnMisVal(2)) << c.index;
    EXPECT_EQ(modelrecordtest::Bytes(read), modelrecordtest::Bytes(*c.expected)) << c.index;
    EXPECT_EQ(fromCopy, *c.expected) << c.index;
    EXPECT_TRUE(store.IsParked(c.index));
  }

  // Bring takes the entry out of the store; the copy still holds it.
  NCDataMatrix<float> brought;
  ASSERT_TRUE(store.Bring(2, brought));
  EXPECT_EQ(brought, thirdCopy);
  EXPECT_FALSE(store.IsParked(2));
  EXPECT_FALSE(store.Bring(2, brought));
  EXPECT_TRUE(copy.IsParked(2));

  store.Forget();
  EXPECT_FALSE(store.IsParked(0));
  NCDataMatrix<float> none;
  EXPECT_FALSE(store.Read(0, none));
  EXPECT_EQ(none.SizeRows(), 0);
}

// A matrix that alone holds its storage goes to the writer as it is; one
// whose rows or row array another holder shares goes as a copy, and the
// other holder keeps its cells. Either comes back as it was parked.
TEST(ParkedMatrices, MatricesGoOverWholeOnlyWhereNothingElseHoldsTheirStorage) {
  const ParkingCells cells(12);
  ParkedMatrices store;
  NCDataMatrix<float> alone = ParkingTable(40, 5, 1.0f), sharedWhole = ParkingTable(40, 5, 2.0f),
                      sharedRow = ParkingTable(40, 5, 3.0f);
  const NCDataMatrix<float> holder(sharedWhole);
  const NCDataVector<float> row = sharedRow[7];
  EXPECT_TRUE(alone.TakeStorageAlone());
  EXPECT_FALSE(sharedWhole.TakeStorageAlone());
  EXPECT_FALSE(sharedRow.TakeStorageAlone());
  ASSERT_TRUE(store.Park(0, alone));
  ASSERT_TRUE(store.Park(1, sharedWhole));
  ASSERT_TRUE(store.Park(2, sharedRow));
  for (const NCDataMatrix<float>* parked : {&alone, &sharedWhole, &sharedRow}) EXPECT_EQ(parked->SizeRows(), 0);
  EXPECT_EQ(holder, ParkingTable(40, 5, 2.0f));
  EXPECT_EQ(row, ParkingTable(40, 5, 3.0f)[7]);
  for (std::size_t index = 0; index < 3; ++index) {
    NCDataMatrix<float> read;
    ASSERT_TRUE(store.Read(index, read)) << index;
    const NCDataMatrix<float> expected = ParkingTable(40, 5, 1.0f + static_cast<float>(index));
    EXPECT_EQ(read, expected) << index;
    EXPECT_EQ(modelrecordtest::Bytes(read), modelrecordtest::Bytes(expected)) << index;
  }
}

// A matrix record kept as a stream held it reads back from the position it
// had there (its directories hold positions of that stream); a damaged one
// is not given back, and leaves nothing in its place.
TEST(ParkedMatrices, KeptRecordsReadFromWhereTheyStood) {
  const NCDataMatrix<float> table = ParkingTable(9, 3, 4.0f);
  const std::string prefix(1001, 'p');
  std::ostringstream os(std::ios::binary);
  os << prefix << table;
  const std::string record = os.str().substr(prefix.size());
  std::string spoilt = record;
  spoilt[spoilt.find("xA")] = 'y';
  struct Case {
    const char* name;
    std::string bytes;
    std::int64_t stood;
    bool reads;
  };
  const Case cases[] = {
      {"as it stood", record, static_cast<std::int64_t>(prefix.size()), true},
      {"somewhere else", record, 7, false},
      {"cut short", record.substr(0, record.size() - 5), static_cast<std::int64_t>(prefix.size()), false},
      {"a spoilt directory", spoilt, static_cast<std::int64_t>(prefix.size()), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParkedMatrices store;
    ASSERT_TRUE(store.Keep(3, c.bytes.data(), c.bytes.size(), c.stood));
    EXPECT_TRUE(store.IsParked(3));
    EXPECT_FALSE(store.IsParked(0));
    NCDataMatrix<float> read;
    EXPECT_EQ(store.Read(3, read), c.reads);
    if (c.reads) {
      EXPECT_EQ(read, table);
      EXPECT_EQ(read.GetNumMisVal(), table.GetNumMisVal());
      EXPECT_EQ(modelrecordtest::Bytes(read), modelrecordtest::Bytes(table));
    }
    NCDataMatrix<float> brought = ParkingTable(2, 2, 0.0f);
    EXPECT_EQ(store.Bring(3, brought), c.reads);
    EXPECT_EQ(brought.SizeRows(), c.reads ? table.SizeRows() : 0);
    EXPECT_FALSE(store.IsParked(3));
  }
  ParkedMatrices store;
  EXPECT_FALSE(store.Keep(0, record.data(), 0, 5)) << "no bytes";
  EXPECT_FALSE(store.Keep(0, record.data(), record.size(), -1)) << "no position";
}

TEST(ParkedMatrices, ReadsRightAfterParkingGetWhatWasParked) {
  const ParkingCells cells(1);
  std::vector<NCDataMatrix<float>> expected;
  {
    ParkedMatrices store;
    // Entries handed over one after the other are read at once, last first,
    // while the file may still be taking the earlier ones.
    for (int k = 0; k < 12; ++k) {
      expected.push_back(ParkingTable(40 + k, 6, static_cast<float>(k)));
      NCDataMatrix<float> m = ParkingTable(40 + k, 6, static_cast<float>(k));
      // The owner's copy of a parked matrix is its own: changing it after
      // the hand-over does not change what was parked.
      NCDataMatrix<float> kept(m);
      ASSERT_TRUE(store.Park(static_cast<std::size_t>(k), m)) << k;
      kept(1, 1, 1000.0f);
    }
    for (int k = 11; k >= 0; --k) {
      NCDataMatrix<float> read;
      ASSERT_TRUE(store.Read(static_cast<std::size_t>(k), read)) << k;
      EXPECT_EQ(read, expected[static_cast<std::size_t>(k)]) << k;
      EXPECT_EQ(modelrecordtest::Bytes(read), modelrecordtest::Bytes(expected[static_cast<std::size_t>(k)])) << k;
    }
    NCDataMatrix<float> brought;
    ASSERT_TRUE(store.Bring(5, brought));
    EXPECT_EQ(brought, expected[5]);
  }
  // A store that goes while its entries are still on their way.
  ParkedMatrices gone;
  for (int k = 0; k < 4; ++k) {
    NCDataMatrix<float> m = ParkingTable(3000, 8, 1.0f);
    EXPECT_TRUE(gone.Park(static_cast<std::size_t>(k), m));
  }
}

TEST(ParkedMatrices, EmptyMatricesAreNeverParked) {
  const ParkingCells cells(0);
  ParkedMatrices store;
  NCDataMatrix<float> empty, noColumns(5, 0, 0.0f);
  EXPECT_FALSE(store.Park(0, empty));
  EXPECT_FALSE(store.Park(1, noColumns));
  EXPECT_EQ(noColumns.SizeRows(), 5);
  EXPECT_FALSE(store.IsParked(0));
}

class ParkedScoreSetsTest : public pcatest::PCAProjectFixture {
protected:
  struct Fit {
    std::string record;
    std::vector<NCDataMatrix<float>> sets;
  };
  // The automatic fit of the model with the parking size.
  Fit AutoFit(NCPCModel& model, std::size_t cells) {
    const ParkingCells parking(cells);
    model.AutoFit(nullptr);
    Fit fit;
    fit.record = StreamBytes("ncmodel1");
    for (int a = 1; a <= model.GetComponentsCalculated(); ++a) {
      const NCDataMatrix<float>* set = model.GetTCVSet(a);
      EXPECT_NE(set, nullptr) << a;
      if (set != nullptr) fit.sets.push_back(*set);
    }
    return fit;
  }
  // Model 1 of the US arrests table, fitted with its sets in memory.
  pcatest::PCAHold FittedInMemory(Fit& fit) {
    options.cvWhenFitting = true;
    project->SetProjectModelOptions(options);
    MakeDataSet(pcatest::USArrestsTable());
    EXPECT_EQ(SaveWorkset(), 1);
    pcatest::PCAHold model = Model(1);
    if (model) fit = AutoFit(*model, std::numeric_limits<std::size_t>::max());
    return model;
  }
};

TEST_F(ParkedScoreSetsTest, ParkedSetsAreStoredAndShownAsSetsKeptInMemory) {
  Fit kept;
  pcatest::PCAHold model = FittedInMemory(kept);
  ASSERT_TRUE(model);
  ASSERT_GE(kept.sets.size(), 2u);
  ASSERT_EQ(kept.sets[0].SizeRows(), 4) << "a row per round";

  // Parked as the fit makes them: the same record, and the sets come back
  // when asked for, also to a copy made while they were parked.
  const ParkingCells parking(1);
  model->LoadWSData();  // unfitted again
  ASSERT_EQ(model->GetComponentsCalculated(), 0);
  model->AutoFit(nullptr);
  auto copy = std::make_unique<NCPCModel>(*model);
  EXPECT_EQ(StreamBytes("ncmodel1"), kept.record);
  EXPECT_EQ(modelrecordtest::Bytes(*model), kept.record) << "written again with every set parked";
  for (std::size_t i = 0; i < kept.sets.size(); ++i) {
    const NCDataMatrix<float>* set = model->GetTCVSet(static_cast<int>(i) + 1);
    ASSERT_NE(set, nullptr) << i;
    EXPECT_EQ(*set, kept.sets[i]) << i;
  }
  EXPECT_EQ(modelrecordtest::Bytes(*model), kept.record) << "with every set brought back";
  model.reset();
  for (std::size_t i = 0; i < kept.sets.size(); ++i) {
    const NCDataMatrix<float>* set = copy->GetTCVSet(static_cast<int>(i) + 1);
    ASSERT_NE(set, nullptr) << i;
    EXPECT_EQ(*set, kept.sets[i]) << i;
  }
  EXPECT_EQ(modelrecordtest::Bytes(*copy), kept.record);

  // Read from the project, the sets are the stored ones.
  copy.reset();
  Reopen();
  pcatest::PCAHold read = Model(1);
  ASSERT_TRUE(read);
  ASSERT_NE(read->GetTCVSet(1), nullptr);
  EXPECT_EQ(*read->GetTCVSet(1), kept.sets[0]);
}

TEST_F(ParkedScoreSetsTest, SetsReadFromTheProjectStayThereUntilAskedFor) {
  {
    Fit fit;
    ASSERT_TRUE(FittedInMemory(fit));
    ASSERT_GE(fit.sets.size(), 2u);
  }
  const std::string stored = StreamBytes("ncmodel1");
  std::vector<NCDataMatrix<float>> eager;  // read with the model
  for (std::size_t cells : {std::numeric_limits<std::size_t>::max(), std::size_t{1}}) {
    SCOPED_TRACE(cells);
    const ParkingCells parking(cells);
    Reopen();
    pcatest::PCAHold read = Model(1);
    ASSERT_TRUE(read);
    // Written again before and after the sets are asked for, and by a copy
    // made before: the stored record.
    auto copy = std::make_unique<NCPCModel>(*read);
    EXPECT_EQ(modelrecordtest::Bytes(*read), stored);
    std::vector<NCDataMatrix<float>> sets;
    for (int a = 1; a <= read->GetComponentsCalculated(); ++a) {
      const NCDataMatrix<float>* set = read->GetTCVSet(a);
      ASSERT_NE(set, nullptr) << a;
      ASSERT_EQ(set->SizeRows(), 4) << a;
      sets.push_back(*set);
    }
    EXPECT_EQ(modelrecordtest::Bytes(*read), stored);
    if (eager.empty()) eager = sets;
    EXPECT_EQ(sets, eager);
    read.reset();
    for (std::size_t i = 0; i < sets.size(); ++i) {
      const NCDataMatrix<float>* set = copy->GetTCVSet(static_cast<int>(i) + 1);
      ASSERT_NE(set, nullptr) << i;
      EXPECT_EQ(*set, sets[i]) << i;
    }
    EXPECT_EQ(modelrecordtest::Bytes(*copy), stored);
  }
}

}  // namespace
