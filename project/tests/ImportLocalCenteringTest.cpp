/*
 * Checks how local centres are subtracted from the values of an imported batch dataset, and how
 * the averages of those centres are stored. Small tables and rows are turned into import parts,
 * Subtract changes the parts' data in place, and the result is compared with values worked out
 * independently by a helper. The averages returned for a primary dataset are passed on to a
 * secondary one, which falls back on them where its own table has no centre. Further cases cover
 * input without a table, a table that fails, and saving and loading the averages.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/centring/AVGLocalCenteringInfo.h"
#include "dataset/centring/LocalCenteringInfo.h"
#include "dataset/components/DatasetComponents.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/descriptors/QuantitativeVariableInfo.h"
#include "dataset/testing/MemoryStreamSource.h"
#include "numeric/containers/NCDataMatrix.h"
#include "project/centring/ImportLocalCentering.h"
#include "utilities/Exception.h"

namespace {

// Marks a missing value both in the data and in the centre table. It is only ever copied, never
// computed, so comparing floats for equality is exact.
constexpr float kMissingCell = -99.0f;

// Observations named by column 1, batch in column 2, phase in column 3.
struct CentringRow {
  const char* batch;
  const char* phase;
  // Temp first, then Press; both must be present, since the helpers read indices 0 and 1.
  std::vector<float> values;
};

// Imported parts of a batch dataset over the variables "Temp" and "Press".
std::unique_ptr<DatasetComponents> CentringComponents(const std::vector<CentringRow>& rows) {
  auto parts = std::make_unique<DatasetComponents>();
  parts->variables = new std::vector<VariableInfo*>{
      new QuantitativeVariableInfo(CString("Temp"), CString(), -1, -1, VariableInfo::Ordinary),
      new QuantitativeVariableInfo(CString("Press"), CString(), -1, -1, VariableInfo::Ordinary)};
  parts->observations = new std::vector<ObservationInfo*>;
  parts->data = new NCDataMatrix<float>(static_cast<int>(rows.size()), 2, 0.0f);
  for (std::size_t j = 0; j < rows.size(); ++j) {
    // The three identifiers are the row's name, batch and phase. Their order must match the
    // columns 2 and 3 set as batch and phase ID below.
    parts->observations->push_back(new ObservationInfo(
        std::vector<CString>{CString(("o" + std::to_string(j + 1)).c_str()), CString(rows[j].batch), CString(rows[j].phase)}));
    // The matrix counts from 1 and the vectors from 0, hence the + 1 on both indices.
    for (int i = 0; i < 2; ++i) (*parts->data)(static_cast<int>(j) + 1, i + 1, rows[j].values[i]);
  }
  parts->batchImportSettings = new BatchImportSettings();
  parts->batchImportSettings->SetBatchID(2);
  parts->batchImportSettings->SetPhaseID(3);
  return parts;
}

using CentreKey = std::tuple<std::string, std::string, std::string>;  // batch, phase, variable

// Returns a raw pointer that the tests hand over to parts->localCentering.
LocalCenteringInfo* CentringTable(const std::map<CentreKey, float>& centres, int centerID = -1) {
  auto* table = new LocalCenteringInfo(centerID, true);
  for (const auto& [key, centre] : centres)
    table->AddData(std::get<0>(key).c_str(), std::get<1>(key).c_str(), std::get<2>(key).c_str(), centre);
  return table;
}

// Same order as the variables and the columns built in CentringComponents.
const char* const kCentringVariables[] = {"Temp", "Press"};

// The expected values, computed cell by cell from the test's own table and
// the averages of that table over its batches.
std::vector<std::vector<float>> ExpectedCentred(const std::vector<CentringRow>& rows,
                                                const std::map<CentreKey, float>& table,
                                                const std::map<CentreKey, float>& averagesFrom) {
  std::vector<std::vector<float>> result;
  for (const CentringRow& row : rows) {
    std::vector<float> out;
    for (int i = 0; i < 2; ++i) {
      float value = row.values[i];
      // A missing cell stays missing: subtracting a centre would turn the marker into an
      // ordinary-looking number.
      if (value != kMissingCell) {
        auto found = table.find({row.batch, row.phase, kCentringVariables[i]});
        if (found != table.end()) {
          value -= found->second;
        } else {
          // With no centre for the exact batch, the phase average over the batches is used. For
          // B2/Heat/Press only B1's centre 2 is known, so 4 becomes 4 - 2 = 2. Where the phase has
          // no centre at all, as with Cool, the value stays as imported.
          float sum = 0;
          int count = 0;
          for (const auto& [key, centre] : averagesFrom)
            if (std::get<1>(key) == row.phase && std::get<2>(key) == kCentringVariables[i]) {
              sum += centre;
              ++count;
            }
          if (count > 0) value -= sum / static_cast<float>(count);
        }
      }
      out.push_back(value);
    }
    result.push_back(out);
  }
  return result;
}

void ExpectCentredValues(const DatasetComponents& parts, const std::vector<std::vector<float>>& expected) {
  // Stops before the loop if the row counts differ, which would otherwise index past the end.
  ASSERT_EQ(parts.data->SizeRows(), static_cast<int>(expected.size()));
  for (std::size_t j = 0; j < expected.size(); ++j)
    for (int i = 0; i < 2; ++i)
      EXPECT_FLOAT_EQ((*parts.data)[static_cast<int>(j) + 1][i + 1], expected[j][i]) << "row " << j << " var " << i;
}

// Two gaps are deliberate: B2/Heat/Press is present but missing, and the phase Cool does not
// occur.
const std::map<CentreKey, float> kPrimaryCentres = {
    {{"B1", "Fill", "Temp"}, 10.0f}, {{"B1", "Fill", "Press"}, 1.0f},  {{"B1", "Heat", "Temp"}, 50.0f},
    {{"B1", "Heat", "Press"}, 2.0f}, {{"B2", "Fill", "Temp"}, 14.0f},  {{"B2", "Fill", "Press"}, 3.0f},
    {{"B2", "Heat", "Temp"}, 54.0f}, {{"B2", "Heat", "Press"}, kMissingCell},
};

// Covers a cell with its own centre, a missing cell, one that needs the average, and a phase
// without centres.
const std::vector<CentringRow> kPrimaryRows = {
    {"B1", "Fill", {11.0f, 1.5f}}, {"B1", "Heat", {52.0f, 2.5f}},         {"B2", "Fill", {15.0f, kMissingCell}},
    {"B2", "Heat", {57.0f, 4.0f}}, {"B2", "Cool", {20.0f, 0.5f}},
};

TEST(ImportLocalCentering, PrimaryDatasetIsCentredByItsTableAndYieldsAverages) {
  auto parts = CentringComponents(kPrimaryRows);
  parts->localCentering = CentringTable(kPrimaryCentres);
  std::unique_ptr<AVGLocalCenteringInfo> averages(ImportLocalCentering::Subtract(*parts, nullptr, false));
  ASSERT_NE(averages, nullptr);
  // B2/Heat/Press has no centre of its own: the averages of Heat serve it.
  std::map<CentreKey, float> known;
  // Missing centres are dropped here, because the helper would otherwise take -99 for a real
  // centre and average it in.
  for (const auto& [key, centre] : kPrimaryCentres)
    if (centre != kMissingCell) known[key] = centre;
  ExpectCentredValues(*parts, ExpectedCentred(kPrimaryRows, known, known));
  const unsigned long tempID = (*parts->variables)[0]->GetUniqueID();
  // (10 + 14) / 2 = 12 for Fill, and (50 + 54) / 2 = 52 for Heat. Cool has no centres, so its
  // average is the missing marker rather than 0.
  EXPECT_FLOAT_EQ(averages->GetData("Fill", tempID), 12.0f);
  EXPECT_FLOAT_EQ(averages->GetData("Heat", tempID), 52.0f);
  EXPECT_FLOAT_EQ(averages->GetData("Cool", tempID), kMissingCell);
}

TEST(ImportLocalCentering, SecondaryDatasetFallsBackToStoredAverages) {
  auto primary = CentringComponents(kPrimaryRows);
  primary->localCentering = CentringTable(kPrimaryCentres);
  std::unique_ptr<AVGLocalCenteringInfo> stored(ImportLocalCentering::Subtract(*primary, nullptr, false));
  ASSERT_NE(stored, nullptr);

  // The averages are kept by variable ID: the secondary parts use the same
  // variables, as the project's merged identifiers give them.
  const std::vector<CentringRow> rows = {{"B3", "Fill", {16.0f, 3.0f}}, {"B1", "Heat", {49.0f, 1.0f}}};
  auto secondary = CentringComponents(rows);
  // Must happen before Subtract, which finds the stored averages by these IDs.
  for (int i = 0; i < 2; ++i) (*secondary->variables)[i]->SetUniqueID((*primary->variables)[i]->GetUniqueID());
  // Only B1/Heat/Temp has its own centre, giving 49 - 40 = 9. The rest use the primary's averages:
  // B3/Fill/Temp gives 16 - 12 = 4, Fill/Press 3 - 2 = 1 and Heat/Press 1 - 2 = -1.
  const std::map<CentreKey, float> ownTable = {{{"B1", "Heat", "Temp"}, 40.0f}};
  secondary->localCentering = CentringTable(ownTable);
  std::unique_ptr<AVGLocalCenteringInfo> used(ImportLocalCentering::Subtract(*secondary, stored.get(), true));
  ASSERT_NE(used, nullptr);
  std::map<CentreKey, float> known;
  for (const auto& [key, centre] : kPrimaryCentres)
    if (centre != kMissingCell) known[key] = centre;
  ExpectCentredValues(*secondary, ExpectedCentred(rows, ownTable, known));
}

TEST(ImportLocalCentering, NothingChangesWithoutTableOrAverages) {
  auto parts = CentringComponents(kPrimaryRows);
  // A copy taken beforehand, as Subtract works directly on the data of the parts.
  const NCDataMatrix<float> before(*parts->data);
  EXPECT_EQ(ImportLocalCentering::Subtract(*parts, nullptr, false), nullptr);
  EXPECT_EQ(ImportLocalCentering::Subtract(*parts, nullptr, true), nullptr);
  EXPECT_TRUE(*parts->data == before);
}

TEST(ImportLocalCentering, FailureLeavesTheImportedValues) {
  auto parts = CentringComponents(kPrimaryRows);
  // A table naming a variable that the parts lack cannot be averaged.
  parts->localCentering = CentringTable({{{"B1", "Fill", "Temp"}, 10.0f}, {{"B1", "Fill", "Flow"}, 1.0f}});
  // The Temp centre in the table is valid, so a subtraction begun before the failure would show up
  // against this copy.
  const NCDataMatrix<float> before(*parts->data);
  EXPECT_THROW(ImportLocalCentering::Subtract(*parts, nullptr, false), Exception);
  EXPECT_TRUE(*parts->data == before);
}

TEST(ImportLocalCentering, AveragesTravelThroughStreamOne) {
  MemoryStreamSource source;
  // A source without the stream gives null, not an empty object.
  EXPECT_EQ(ImportLocalCentering::Load(source, 1, 5), nullptr);
  AVGLocalCenteringInfo averages(true);
  averages.AddData("Fill", 7ul, 2.5f);
  ASSERT_TRUE(ImportLocalCentering::Save(source, &averages, 5));
  EXPECT_TRUE(source.StreamExists("ncLocalCenteringInfo1"));
  std::unique_ptr<AVGLocalCenteringInfo> back(ImportLocalCentering::Load(source, 1, 5));
  ASSERT_NE(back, nullptr);
  EXPECT_FLOAT_EQ(back->GetData("Fill", 7ul), 2.5f);

  // A stream cut to 5 bytes must load as null rather than as partly read averages.
  source.Streams()["ncLocalCenteringInfo1"].resize(5);
  EXPECT_EQ(ImportLocalCentering::Load(source, 1, 5), nullptr);
  // Saving null succeeds and removes the stream, so averages stored earlier do not linger.
  ASSERT_TRUE(ImportLocalCentering::Save(source, nullptr, 5));
  EXPECT_FALSE(source.StreamExists("ncLocalCenteringInfo1"));
  // A source that cannot be written makes Save return false, even with averages to store.
  source.SetReadOnly(true);
  EXPECT_FALSE(ImportLocalCentering::Save(source, &averages, 5));
}

}  // namespace
