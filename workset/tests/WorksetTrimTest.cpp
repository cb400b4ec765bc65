// Phase trimming: the trim specifications and their records, the trims and
// phase exclusions of a batch workset, and the workset record with trims.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/testing/DataSetTable.h"
#include "numeric/containers/NCDataVector.h"
#include "utilities/config/XMLSection.h"
#include "workset/spec/BlockSpec.h"
#include "workset/spec/ExcludeValuesContainer.h"
#include "workset/spec/TrimPhasSpecs.h"
#include "workset/spec/WorksetSpec.h"
#include "workset/tests/WorksetTestSupport.h"

using worksettest::Ints;

namespace {

struct ReleaseTrimWorkset {
  void operator()(WorksetSpec* w) const {
    if (w != nullptr) w->DecrementUseCount();
  }
};
typedef std::unique_ptr<WorksetSpec, ReleaseTrimWorkset> TrimWorksetHolder;

// A batch project: row r (1-based) belongs to batch batches[r-1] and, when
// phases are given, to phase phases[r-1] (named "P1", "P2", ...). V1 holds
// the values, V2 the row number.
struct BatchPhaseProject {
  MemoryProject project;
  BatchImportSettings settings;
  NCIntegralVector<unsigned long, 0> variables, observations;
  datasettest::DataSetHolder dataSet;

  BatchPhaseProject(const std::vector<const char*>& batches, const std::vector<int>& phases = {},
                    const std::vector<float>& values = {}) {
    const int rows = static_cast<int>(batches.size());
    for (int r = 1; r <= rows; ++r) {
      std::vector<CString> ids{CString(("r" + std::to_string(r)).c_str()), CString(batches[r - 1])};
      if (!phases.empty()) ids.push_back(CString(("P" + std::to_string(phases[r - 1])).c_str()));
      auto* info = new ObservationInfo(ids);
      if (!phases.empty()) info->SetDefaultClass(phases[r - 1]);
      project.observations.Add(info, nullptr);
      observations.push_back(info->GetUniqueID());
    }
    project.observations.SetBatchID(2);
    settings.SetBatchID(2);
    if (!phases.empty()) {
      project.observations.SetPhaseID(3);
      settings.SetPhaseID(3);
    }
    project.batchImportSettings = &settings;
    variables.push_back(datasettest::AddVariable(project, "V1"));
    variables.push_back(datasettest::AddVariable(project, "V2"));
    NCDataMatrix<float> table(rows, 2, 0.0f);
    for (int r = 1; r <= rows; ++r) {
      table(r, 1, values.empty() ? static_cast<float>(r) : values[r - 1]);
      table(r, 2, static_cast<float>(r));
    }
    dataSet.reset(new NCDataSet(&project, "Data", 1, &table, &observations, &variables, "", nullptr, nullptr, false));
  }
  TrimWorksetHolder Default() {
    TrimWorksetHolder w(new WorksetSpec(dataSet.get(), nullptr));
    w->MakeDefaultWorkset(false);
    return w;
  }
};

std::vector<const char*> BatchRuns(std::initializer_list<std::pair<const char*, int>> runs) {
  std::vector<const char*> out;
  for (const auto& [name, count] : runs)
    for (int i = 0; i < count; ++i) out.push_back(name);
  return out;
}

NCIntegralVector<int, -99> RowsFromTo(int first, int last) {
  NCIntegralVector<int, -99> v;
  for (int i = first; i <= last; ++i) v.push_back(i);
  return v;
}

NCIntegralVector<int, -99> JoinRowLists(std::initializer_list<NCIntegralVector<int, -99>> parts) {
  NCIntegralVector<int, -99> v;
  for (const auto& part : parts)
    for (int i = 1; i <= part.Size(); ++i) v.push_back(part[i]);
  return v;
}

}  // namespace

TEST(TrimPhasSpecsTest, ExpressionsVariablesAndComparison) {
  struct Case {
    TrimPhasSpecs spec;
    const char* name;
    const char* expected;
  };
  const Case cases[] = {
      {TrimPhasSpecs(3, 2, 3, 0, -99, -99, 0xC271D501ul, 1), nullptr,
       "2 first observations excluded and 3 last observations excluded from each batch/phase."},
      {TrimPhasSpecs(8, 0, 0, 0, -99, -99, 0xC271D501ul, 1), nullptr, ""},
      {TrimPhasSpecs(9, 1, 0, 0, -99, -99, 0xC271D501ul, 3), nullptr,
       "1 first observations excluded and downsized to use every 3rd observation from each batch/phase."},
      {TrimPhasSpecs(8, 0, 0, 0, -99, -99, 0xC271D501ul, 2), nullptr,
       "Downsized to use every 2nd observation from each batch/phase."},
      {TrimPhasSpecs(4, 0, 0, 4, 5, 2, 17, 1), "Temp", "Observations with 'Temp' outside the range 5 - 2 are excluded."},
      {TrimPhasSpecs(6, 0, 1, 3, 2.5f, -99, 17, 1), nullptr,
       "1 last observations excluded from each batch/phase.\nObservations with var '17' >= 2.5 are excluded."},
  };
  for (const Case& c : cases) EXPECT_EQ(c.spec.GetExpression(c.name), CString(c.expected)) << c.expected;

  TrimPhasSpecs byValue(4, 0, 0, 1, 3, -99, 17, 1);
  unsigned long id = 0;
  EXPECT_TRUE(byValue.SupplyVar(id));
  EXPECT_EQ(id, 17u);
  TrimPhasSpecs counts(1, 2, 0, 1, 3, -99, 17, 1);  // a variable, but no value trim
  EXPECT_FALSE(counts.SupplyVar(id));
  EXPECT_EQ(id, 0xC271D501ul);

  const TrimPhasSpecs a(9, 2, 0, 0, -99, -99, 0xC271D501ul, 3), b(9, 2, 0, 0, -99, -99, 0xC271D501ul, 5);
  EXPECT_TRUE(a == b);  // the sampling rate takes no part
  EXPECT_FALSE(a < b || b < a);
  EXPECT_TRUE(TrimPhasSpecs(1, 1, 0, 0, -99, -99, 3, 1) < TrimPhasSpecs(1, 1, 0, 0, -99, -99, 4, 1));

  // A fresh specification drops its first 0 observations of each run.
  const TrimPhasSpecs defaults;
  EXPECT_EQ(defaults.GetType(), 1);
  EXPECT_EQ(defaults.GetVar(), 0xC271D501ul);
  EXPECT_EQ(defaults.GetSamplingRate(), 1);
  EXPECT_EQ(defaults.GetLimit1(), -99.0f);
}

TEST(TrimPhasSpecsTest, ExcludedRowsOfPredictionData) {
  // Ten rows in two segments (1-5, 6-10); values with one missing.
  const NCIntegralVector<int, -99> starts = Ints({1, 6});
  NCDataVector<float> values(10, 0.0f);
  const float raw[10] = {1, 6, 3, worksettest::M, 2, 7, 5, 1, 4, 9};
  for (int i = 1; i <= 10; ++i) values(i, raw[i - 1]);
  struct Case {
    TrimPhasSpecs spec;
    bool withValues;
    NCIntegralVector<int, -99> expected;
  };
  const Case cases[] = {
      {TrimPhasSpecs(1, 2, 0, 0, -99, -99, 1, 1), false, Ints({1, 2, 6, 7})},
      {TrimPhasSpecs(2, 0, 1, 0, -99, -99, 1, 1), false, Ints({5, 10})},
      {TrimPhasSpecs(3, 4, 4, 0, -99, -99, 1, 1), false, RowsFromTo(1, 10)},
      // Counts of a damaged record: the whole run, no overflow.
      {TrimPhasSpecs(3, INT_MAX, INT_MAX, 0, -99, -99, 1, 1), false, RowsFromTo(1, 10)},
      {TrimPhasSpecs(10, 0, INT_MAX, 0, -99, -99, 1, INT_MIN), false, RowsFromTo(1, 10)},
      // Limits given the wrong way round: the values from 2 to 5 stay, and
      // the missing one is kept.
      {TrimPhasSpecs(4, 0, 0, 4, 5, 2, 1, 1), true, Ints({1, 2, 6, 8, 10})},
      {TrimPhasSpecs(8, 0, 0, 0, -99, -99, 1, 2), false, Ints({2, 4, 7, 9})},
      // Sampling within the value trim: counters not on the rate go first.
      {TrimPhasSpecs(12, 0, 0, 1, 4, -99, 1, 2), true, Ints({2, 4, 6, 7, 9, 10})},
  };
  for (const Case& c : cases) {
    TrimPhasSpecs spec = c.spec;
    NCIntegralVector<int, -99> excluded;
    const NCIntegralVector<int, -99> added = spec.GetExcluded(10, &excluded, &starts, c.withValues ? &values : nullptr);
    EXPECT_EQ(added, c.expected) << spec.GetExpression(nullptr).GetString();
    EXPECT_EQ(excluded, c.expected);
  }
  // Rows already excluded are not added again; the list stays sorted.
  TrimPhasSpecs first(1, 1, 0, 0, -99, -99, 1, 1);
  NCIntegralVector<int, -99> excluded = Ints({7, 1});
  EXPECT_EQ(first.GetExcluded(10, &excluded, &starts, nullptr), Ints({6}));
  EXPECT_EQ(excluded, Ints({1, 6, 7}));
}

TEST(TrimPhasSpecsTest, RecordsAndSettings) {
  const TrimPhasSpecs spec(13, 2, 1, 4, 1.5f, 7.25f, 42, 3);
  const std::string bytes = worksettest::Bytes(spec);
  TrimPhasSpecs back;
  ASSERT_TRUE(worksettest::ReadBytes(bytes, back));
  EXPECT_TRUE(back == spec);
  EXPECT_EQ(back.GetSamplingRate(), 3);
  EXPECT_EQ(worksettest::Bytes(back), bytes);

  // Version 1: seven 4-byte fields in sequence, no sampling rate.
  std::ostringstream v1(std::ios::binary);
  worksettest::WriteHead(v1, "TrimPhasSpecs", 1);
  const std::uint32_t var = 42;
  const float limits[2] = {1.5f, 7.25f};
  const std::int32_t rest[4] = {2, 1, 5, 4};
  v1.write(reinterpret_cast<const char*>(&var), 4);
  v1.write(reinterpret_cast<const char*>(limits), 8);
  v1.write(reinterpret_cast<const char*>(rest), 16);
  TrimPhasSpecs old(8, 9, 9, 0, 0, 0, 0, 7);
  ASSERT_TRUE(worksettest::ReadBytes(v1.str(), old));
  EXPECT_TRUE(old == TrimPhasSpecs(5, 2, 1, 4, 1.5f, 7.25f, 42, 1));
  EXPECT_EQ(old.GetSamplingRate(), 1);

  std::string v3 = bytes;
  v3[2 + 13] = 3;  // the version after 0D 00 "TrimPhasSpecs"
  TrimPhasSpecs refused;
  EXPECT_FALSE(worksettest::ReadBytes(v3, refused));

  // The vector: phases in ascending order, each list in the order added.
  TrimPhaseSpecsVector trims;
  trims.Add(&spec, 3);
  trims.Add(&old, 1);
  trims.Add(&spec, 1);
  const std::string vectorBytes = worksettest::Bytes(trims);
  TrimPhaseSpecsVector readBack;
  readBack.Add(&spec, 9);  // cleared by the read
  ASSERT_TRUE(worksettest::ReadBytes(vectorBytes, readBack));
  EXPECT_TRUE(readBack == trims);
  EXPECT_EQ(worksettest::Bytes(readBack), vectorBytes);
  for (std::size_t cut = 0; cut < vectorBytes.size(); cut += 5) {
    TrimPhaseSpecsVector damaged;
    EXPECT_FALSE(worksettest::ReadBytes(vectorBytes.substr(0, cut), damaged)) << cut;
  }

  // Version 1 of the vector: phase, count and the specifications.
  std::ostringstream vv1(std::ios::binary);
  worksettest::WriteHead(vv1, "TrimPhaseSpecsVector", 1);
  const std::int32_t head[3] = {1, 4, 1};
  vv1.write(reinterpret_cast<const char*>(head), 12);
  vv1 << spec;
  TrimPhaseSpecsVector oldVector;
  ASSERT_TRUE(worksettest::ReadBytes(vv1.str(), oldVector));
  ASSERT_EQ(oldVector.Size(), 1u);
  ASSERT_EQ(oldVector.Get()->count(4), 1u);
  EXPECT_TRUE(*oldVector.Get()->at(4)->at(0) == spec);

  // The settings form.
  XMLSection doc;
  std::unique_ptr<ConfigurationSection> root(doc.CreateSubSection("Template"));
  trims.Save(root.get());
  TrimPhaseSpecsVector loaded;
  loaded.Load(root.get());
  EXPECT_TRUE(loaded == trims);

  // Adding a list for a phase replaces the one there.
  auto* list = new TrimPhaseSpecsVector::SpecList{new TrimPhasSpecs(spec)};
  trims.Add(list, 1);
  EXPECT_EQ(trims.Get()->at(1)->size(), 1u);
  trims.Remove(1);
  trims.Remove(8);
  EXPECT_EQ(trims.Size(), 1u);
}

TEST(WorksetTrimTest, CountsAndSamplingInEveryBatch) {
  // Two batches without phases: rows 1-9 and 10-20.
  BatchPhaseProject p(BatchRuns({{"b1", 9}, {"b2", 11}}));
  TrimWorksetHolder w = p.Default();
  const TrimPhasSpecs none(0, 5, 5, 0, -99, -99, 0xC271D501ul, 1);
  EXPECT_FALSE(w->TrimPhase(1, &none, false));
  EXPECT_EQ(w->GetTrimPhaseSpecsVector()->Size(), 0u);

  // Two first observations dropped, then every third: 12, 15, 18 of the run
  // that starts at 10.
  const TrimPhasSpecs trim(9, 2, 0, 0, -99, -99, 0xC271D501ul, 3);
  EXPECT_TRUE(w->TrimPhase(1, &trim, false));
  EXPECT_EQ(*w->GetObservations(), Ints({3, 6, 9, 12, 15, 18}));
  // Without phases the trim is kept under phase 0.
  ASSERT_EQ(w->GetTrimPhaseSpecsVector()->Size(), 1u);
  EXPECT_EQ(w->GetTrimPhaseSpecsVector()->Get()->count(0), 1u);

  // A batch that comes back gets the stored trims again.
  EXPECT_TRUE(w->ExcludeBatch(2));
  EXPECT_EQ(*w->GetObservations(), Ints({3, 6, 9}));
  EXPECT_TRUE(w->IncludeBatch(2));
  EXPECT_EQ(*w->GetObservations(), Ints({3, 6, 9, 12, 15, 18}));

  // Counts beyond the run drop the whole run.
  for (const TrimPhasSpecs& big :
       {TrimPhasSpecs(1, 50, 0, 0, -99, -99, 0, 1), TrimPhasSpecs(2, 0, 50, 0, -99, -99, 0, 1),
        TrimPhasSpecs(3, INT_MAX, INT_MAX, 0, -99, -99, 0, INT_MIN)}) {
    TrimWorksetHolder fresh = p.Default();
    EXPECT_TRUE(fresh->TrimPhase(1, &big, false));
    EXPECT_EQ(fresh->SizeObservations(), 0);
  }
  // A count trim at the end of each run.
  TrimWorksetHolder ends = p.Default();
  const TrimPhasSpecs lastTwo(2, 0, 2, 0, -99, -99, 0, 1);
  ends->TrimPhase(1, &lastTwo, false);
  EXPECT_EQ(*ends->GetObservations(), JoinRowLists({RowsFromTo(1, 7), RowsFromTo(10, 18)}));
}

TEST(WorksetTrimTest, PhasesAreTrimmedExcludedAndIncludedInEveryBatch) {
  // Batch b1: phase 1 rows 1-3, phase 2 rows 4-7; b2: phase 1 rows 8-9,
  // phase 2 rows 10-14; b3: phase 1 rows 15-17, phase 2 rows 18-19.
  const std::vector<int> phases = {1, 1, 1, 2, 2, 2, 2, 1, 1, 2, 2, 2, 2, 2, 1, 1, 1, 2, 2};
  std::vector<float> values;
  for (int r = 1; r <= 19; ++r) values.push_back(r == 12 ? worksettest::M : static_cast<float>(r % 5));
  BatchPhaseProject p(BatchRuns({{"b1", 7}, {"b2", 7}, {"b3", 5}}), phases, values);
  TrimWorksetHolder w = p.Default();
  ASSERT_EQ(w->SizeObservations(), 19);

  // The last observation of every run of phase 2.
  const TrimPhasSpecs last(2, 0, 1, 0, -99, -99, 0, 1);
  EXPECT_TRUE(w->TrimPhase(2, &last, false));
  EXPECT_EQ(*w->GetObservations(), JoinRowLists({RowsFromTo(1, 6), RowsFromTo(8, 13), RowsFromTo(15, 18)}));
  EXPECT_EQ(w->GetTrimPhaseSpecsVector()->Get()->count(2), 1u);

  // A value trim on V1 in phase 1: values above 2 go (rows 3, 8, 9, 15 hold
  // 3, 3, 4, 0 ...); a variable the dataset lacks changes nothing.
  TrimWorksetHolder byValue = p.Default();
  const TrimPhasSpecs above(4, 0, 0, 1, 2.0f, -99, p.variables[1], 1);
  EXPECT_TRUE(byValue->TrimPhase(1, &above, false));
  NCIntegralVector<int, -99> expected;
  for (int r = 1; r <= 19; ++r)
    if (!(phases[r - 1] == 1 && values[r - 1] > 2.0f)) expected.push_back(r);
  EXPECT_EQ(*byValue->GetObservations(), expected);
  const TrimPhasSpecs unknown(4, 0, 0, 1, 2.0f, -99, 987654, 1);
  TrimWorksetHolder untouched = p.Default();
  EXPECT_TRUE(untouched->TrimPhase(2, &unknown, false));
  EXPECT_EQ(untouched->SizeObservations(), 19);
  // The missing value of row 12 (phase 2) is never trimmed by value.
  const TrimPhasSpecs outside(4, 0, 0, 4, 10, 20, p.variables[1], 1);
  TrimWorksetHolder range = p.Default();
  range->TrimPhase(2, &outside, false);
  EXPECT_EQ(*range->GetObservations(), JoinRowLists({RowsFromTo(1, 3), RowsFromTo(8, 9), Ints({12}), RowsFromTo(15, 17)}));

  // Excluding phase 1 drops it in every batch and is remembered.
  EXPECT_TRUE(w->ExcludePhase(1));
  EXPECT_EQ(*w->GetExcludedPhases(), Ints({1}));
  EXPECT_EQ(*w->GetObservations(), JoinRowLists({RowsFromTo(4, 6), RowsFromTo(10, 13), Ints({18})}));
  // A batch that comes back gets the trims and the phase exclusion again.
  w->ExcludeBatch(2);
  EXPECT_EQ(*w->GetObservations(), JoinRowLists({RowsFromTo(4, 6), Ints({18})}));
  w->IncludeBatch(2);
  EXPECT_EQ(*w->GetObservations(), JoinRowLists({RowsFromTo(4, 6), RowsFromTo(10, 13), Ints({18})}));

  // Including phase 2 undoes its trims in the batches that are not
  // excluded; phase 1 stays out.
  NCStringVector excluded;
  excluded.push_back(CString("B3"));  // batch names compare without case
  w->SetExcludedBatches(excluded);
  EXPECT_TRUE(w->IncludePhase(2));
  EXPECT_EQ(w->GetTrimPhaseSpecsVector()->Get()->count(2), 0u);
  EXPECT_EQ(*w->GetObservations(), JoinRowLists({RowsFromTo(4, 7), RowsFromTo(10, 14), Ints({18})}));
  EXPECT_TRUE(w->IncludePhase(1));
  EXPECT_EQ(w->GetExcludedPhases()->Size(), 0);
  EXPECT_EQ(*w->GetObservations(), JoinRowLists({RowsFromTo(1, 14), Ints({18})}));
  // Rows that come back through their phase carry it as their class.
  ASSERT_NE(w->GetObservationClasses(), nullptr);
  EXPECT_EQ((*w->GetObservationClasses())[2], 1);
  EXPECT_EQ((*w->GetObservationClasses())[5], 2);
}

TEST(WorksetTrimTest, BatchProjectWithoutPhases) {
  BatchPhaseProject p(BatchRuns({{"b1", 3}, {"b2", 4}}));
  TrimWorksetHolder w = p.Default();
  // Any phase stands for the whole batch: every row goes, phase 0 is kept.
  EXPECT_TRUE(w->ExcludePhase(3));
  EXPECT_EQ(w->SizeObservations(), 0);
  EXPECT_EQ(*w->GetExcludedPhases(), Ints({0}));
  EXPECT_TRUE(w->IncludePhase(5));
  EXPECT_EQ(*w->GetObservations(), RowsFromTo(1, 7));
  EXPECT_EQ(w->GetExcludedPhases()->Size(), 0);

  // In a project without batches or phases the phase operations change
  // nothing: there is no phase to exclude.
  MemoryProject plain;
  NCIntegralVector<unsigned long, 0> variables, observations;
  variables.push_back(datasettest::AddVariable(plain, "V"));
  for (const char* name : {"a", "b"}) observations.push_back(datasettest::AddObservation(plain, name));
  const NCDataMatrix<float> values = worksettest::Matrix({{1}, {2}});
  datasettest::DataSetHolder set(
      new NCDataSet(&plain, "Data", 1, &values, &observations, &variables, "", nullptr, nullptr, false));
  TrimWorksetHolder q(new WorksetSpec(set.get(), nullptr));
  q->MakeDefaultWorkset(false);
  EXPECT_TRUE(q->ExcludePhase(1));
  EXPECT_TRUE(q->IncludePhase(1));
  const TrimPhasSpecs trim(1, 1, 0, 0, -99, -99, 0, 1);
  q->TrimPhase(1, &trim, false);
  EXPECT_EQ(q->SizeObservations(), 2);
  EXPECT_EQ(q->GetExcludedPhases()->Size(), 0);
}

// A project without batches whose observations carry a phase: the phase of
// each row is its class, and a phase excluded or trimmed is so in every run
// of it in the table, not kept as if nothing had been asked.
TEST(WorksetTrimTest, PhasesOfAProjectWithoutBatches) {
  const std::vector<int> phases{1, 1, 2, 2, 2, 1, 1, 3};
  MemoryProject project;
  BatchImportSettings settings;
  NCIntegralVector<unsigned long, 0> variables, observations;
  for (std::size_t r = 0; r < phases.size(); ++r) {
    std::vector<CString> ids{CString(("r" + std::to_string(r + 1)).c_str()),
                             CString(("P" + std::to_string(phases[r])).c_str())};
    auto* info = new ObservationInfo(ids);
    info->SetDefaultClass(phases[r]);
    project.observations.Add(info, nullptr);
    observations.push_back(info->GetUniqueID());
  }
  project.observations.SetPhaseID(2);
  project.batchImportSettings = &settings;
  ASSERT_FALSE(project.IsBatchProject());
  variables.push_back(datasettest::AddVariable(project, "V"));
  NCDataMatrix<float> table(static_cast<int>(phases.size()), 1, 0.0f);
  for (int r = 1; r <= table.SizeRows(); ++r) table(r, 1, static_cast<float>(r));
  datasettest::DataSetHolder set(
      new NCDataSet(&project, "Data", 1, &table, &observations, &variables, "", nullptr, nullptr, false));
  auto workset = [&] {
    TrimWorksetHolder w(new WorksetSpec(set.get(), nullptr));
    w->MakeDefaultWorkset(false);
    return w;
  };

  TrimWorksetHolder w = workset();
  EXPECT_TRUE(w->ExcludePhase(2));
  EXPECT_EQ(*w->GetExcludedPhases(), Ints({2}));
  EXPECT_EQ(*w->GetObservations(), Ints({1, 2, 6, 7, 8}));
  // Both runs of phase 1 go.
  EXPECT_TRUE(w->ExcludePhase(1));
  EXPECT_EQ(*w->GetObservations(), Ints({8}));
  EXPECT_TRUE(w->IncludePhase(2));
  EXPECT_EQ(*w->GetObservations(), Ints({3, 4, 5, 8}));
  EXPECT_EQ(*w->GetExcludedPhases(), Ints({1}));
  EXPECT_TRUE(w->IncludePhase(1));
  EXPECT_EQ(*w->GetObservations(), RowsFromTo(1, 8));
  EXPECT_EQ(w->GetExcludedPhases()->Size(), 0);

  // A trim of the first observation of phase 1 drops it from each run.
  TrimWorksetHolder trimmed = workset();
  const TrimPhasSpecs first(1, 1, 0, 0, -99, -99, 0, 1);
  EXPECT_TRUE(trimmed->TrimPhase(1, &first, false));
  EXPECT_EQ(*trimmed->GetObservations(), Ints({2, 3, 4, 5, 7, 8}));
  // The whole table is no batch: excluding "batch 1" changes nothing.
  EXPECT_TRUE(trimmed->ExcludeBatch(1));
  EXPECT_EQ(trimmed->SizeObservations(), 6);
}

TEST(WorksetTrimTest, ObservationNamesOfTheSelection) {
  BatchPhaseProject p(BatchRuns({{"b1", 2}, {"b2", 2}}));
  TrimWorksetHolder w = p.Default();
  const NCIntegralVector<int, -99> some = Ints({2, 4});
  w->SetObservations(&some);
  EXPECT_EQ(w->GetObservationName(1, 1), CString("r2"));
  EXPECT_EQ(w->GetObservationName(2, 2), CString("b2"));
  EXPECT_EQ(w->GetObservationName(3, 1), CString());
  EXPECT_EQ(w->GetObservationName(0, 1), CString());
  const NCStringVector names = w->GetObservationNames(1);
  ASSERT_EQ(names.Size(), 2);
  EXPECT_EQ(names[1], CString("r2"));
  EXPECT_EQ(names[2], CString("r4"));
}

TEST(WorksetTrimTest, WorksetRecordsCarryTheirTrims) {
  BatchPhaseProject p(BatchRuns({{"b1", 9}, {"b2", 11}}));
  TrimWorksetHolder w = p.Default();
  const TrimPhasSpecs trim(9, 2, 0, 0, -99, -99, 0xC271D501ul, 3);
  w->TrimPhase(1, &trim, false);
  w->ExcludePhase(1);
  const std::string bytes = worksettest::Bytes(*w);
  TrimWorksetHolder back(new WorksetSpec(p.dataSet.get(), nullptr));
  ASSERT_TRUE(worksettest::ReadBytes(bytes, *back));
  ASSERT_NE(back->GetTrimPhaseSpecsVector(), nullptr);
  EXPECT_TRUE(*back->GetTrimPhaseSpecsVector() == *w->GetTrimPhaseSpecsVector());
  EXPECT_EQ(*back->GetExcludedPhases(), Ints({0}));
  EXPECT_EQ(worksettest::Bytes(*back), bytes);

  // A copy shares the trims until one of them changes them.
  TrimWorksetHolder copy(new WorksetSpec(*w));
  EXPECT_EQ(copy->GetTrimPhaseSpecsVector(), w->GetTrimPhaseSpecsVector());
  copy->TrimPhase(1, &trim, false);
  EXPECT_NE(copy->GetTrimPhaseSpecsVector(), w->GetTrimPhaseSpecsVector());
  EXPECT_EQ(w->GetTrimPhaseSpecsVector()->Get()->at(0)->size(), 1u);

  // Versions 2 and 3 carry the trims after a presence byte.
  for (int version = 2; version <= 3; ++version) {
    SCOPED_TRACE(version);
    std::ostringstream out(std::ios::binary);
    worksettest::WriteHead(out, "WorksetSpec", static_cast<std::uint16_t>(version));
    if (version == 3) out << NCStringVector();
    const char zero = 0, one = 1;
    out.write(&one, 1);
    out << *w->GetTrimPhaseSpecsVector();
    const std::int32_t model = 2;
    out.write(reinterpret_cast<const char*>(&model), 4);
    out << *w->GetXBlock() << *w->GetYBlock();
    out.write(&zero, 1);
    out.write(&zero, 1);
    out << ExcludeValuesContainer() << ExcludeValuesContainer();
    const std::uint32_t wsid = 77;
    out.write(reinterpret_cast<const char*>(&wsid), 4);
    const float tolerances[2] = {0.5f, 0.5f};
    out.write(reinterpret_cast<const char*>(tolerances), 8);
    TrimWorksetHolder old(new WorksetSpec(p.dataSet.get(), nullptr));
    ASSERT_TRUE(worksettest::ReadBytes(out.str(), *old));
    ASSERT_NE(old->GetTrimPhaseSpecsVector(), nullptr);
    EXPECT_TRUE(*old->GetTrimPhaseSpecsVector() == *w->GetTrimPhaseSpecsVector());
    EXPECT_EQ(old->GetWSID(), 77u);
  }

  // An empty list of trims reads back empty.
  TrimWorksetHolder plain = p.Default();
  const std::string withEmpty = worksettest::Bytes(*plain);
  TrimWorksetHolder readEmpty(new WorksetSpec(p.dataSet.get(), nullptr));
  ASSERT_TRUE(worksettest::ReadBytes(withEmpty, *readEmpty));
  ASSERT_NE(readEmpty->GetTrimPhaseSpecsVector(), nullptr);
  EXPECT_EQ(readEmpty->GetTrimPhaseSpecsVector()->Size(), 0u);
}
