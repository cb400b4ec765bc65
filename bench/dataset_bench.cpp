// Times the dataset operations that touch a whole large table: saving it
// into a project file and reading it back, writing the records of a
// million observations' descriptors, sorting its rows, merging the rows of
// a second dataset, and smoothing a long maturity column.
//
//   cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DOZ_BUILD_BENCH=ON
//   cmake --build build-bench --target dataset_bench
//   ./build-bench/bin/dataset_bench
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/descriptors/QuantitativeVariableInfo.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/smoothing/Smooth.h"
#include "dataset/testing/FileProject.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCDataVector.h"
#include "numeric/containers/ThreadingControl.h"
#include "streams/compound/CompoundFile.h"
#include "streams/source/CompoundFileStreamSource.h"
#include "utilities/OvPointer.h"
#include "utilities/usercomm/ScriptedUserComm.h"
#include "utilities/usercomm/UserComm.h"

namespace {

using Source = CompoundFileStreamSource;

constexpr int kRows = 10000;
constexpr int kColumns = 1000;

using Holder = OvPointer<NCDataSet, MemberFuncDeleter<NCDataSet>>;

// A project of kColumns variables and rows observations in a project file of
// its own folder, and a random table over them.
struct LargeProject {
  explicit LargeProject(int rows = kRows, const char* prefix = "O") {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp ? tmp : "/tmp") + "/oz-dsbench-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    folder = pattern;
    path = folder + "/project.otp";
    base = folder + "/base";
    ::mkdir(base.c_str(), 0700);
    {
      CompoundFile file;
      if (file.Open(path.c_str(), OvStreamE::ReadWrite) != OvStreamE::Ok) std::abort();
      file.Close();
    }
    for (int c = 1; c <= kColumns; ++c) {
      CString name;
      name.Format("X%d", c);
      varIDs.push_back(project.variables
                           .Add(new QuantitativeVariableInfo(name, CString(), -1, -1, VariableInfo::Ordinary), nullptr)
                           ->GetUniqueID());
    }
    obsIDs = Observations(rows, prefix);
    values = Table(rows, 1);
  }

  ~LargeProject() {
    Close(false);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  NCIntegralVector<unsigned long, 0> Observations(int rows, const char* prefix) {
    NCIntegralVector<unsigned long, 0> ids;
    for (int r = 1; r <= rows; ++r)
    {
      CString name;
      name.Format("%s%d", prefix, r);
      ids.push_back(project.observations.Add(new ObservationInfo(name), nullptr)->GetUniqueID());
    }
    return ids;
  }

  static NCDataMatrix<float> Table(int rows, unsigned seed) {
    NCDataMatrix<float> table(rows, kColumns, 0.0f);
    std::mt19937 random(seed);
    std::normal_distribution<float> normal;
    for (int r = 1; r <= rows; ++r)
      for (int c = 1; c <= kColumns; ++c) table(r, c, normal(random));
    return table;
  }

  void Open() {
    source = std::make_unique<Source>(path.c_str(), Source::GetTempFolderName(base.c_str(), path.c_str()));
    if (source->Open(Source::NewFolder, false) != Source::NoError) std::abort();
    project.SetSource(source.get());
  }

  void Close(bool keep) {
    project.SetSource(nullptr);
    if (source) source->Close(keep ? Source::KeepChanges : Source::DiscardChanges, false);
    source.reset();
  }

  NCDataSet* Make(int number) {
    return new NCDataSet(&project, "Data", number, &values, &obsIDs, &varIDs, "", nullptr, nullptr, false);
  }

  std::string folder, path, base;
  FileProject project;
  std::unique_ptr<Source> source;
  NCIntegralVector<unsigned long, 0> varIDs, obsIDs;
  NCDataMatrix<float> values;
};

// Writes the dataset's streams and saves the project file.
void BM_SaveIntoProjectFile(benchmark::State& state) {
  LargeProject p;
  for (auto _ : state) {
    p.Open();
    Holder dataSet(p.Make(1));
    if (!p.project.SaveDataSet(dataSet.Get())) state.SkipWithError("save failed");
    p.Close(true);
  }
  state.SetBytesProcessed(state.iterations() * int64_t(kRows) * kColumns * 4);
}
BENCHMARK(BM_SaveIntoProjectFile)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Opens the project file and reads the dataset back.
void BM_LoadFromProjectFile(benchmark::State& state) {
  LargeProject p;
  p.Open();
  {
    Holder dataSet(p.Make(1));
    p.project.SaveDataSet(dataSet.Get());
  }
  p.Close(true);
  for (auto _ : state) {
    p.Open();
    Holder back(p.project.LoadDataSet(1));
    if (back.Get() == nullptr || back->SizeObservations() != kRows) state.SkipWithError("load failed");
    p.Close(false);
  }
  state.SetBytesProcessed(state.iterations() * int64_t(kRows) * kColumns * 4);
}
BENCHMARK(BM_LoadFromProjectFile)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Writes the records of the 200 MB table's observations (1,020,000
// descriptors named O1, O2, ...) into a stream in memory, on the given
// number of threads.
void BM_WriteObservationRecords(benchmark::State& state) {
  using NCMultiThreading::ThreadingControl;
  constexpr int kObservations = 1020000;
  NCObservations list;
  for (int r = 1; r <= kObservations; ++r) {
    CString name;
    name.Format("O%d", r);
    list.Add(new ObservationInfo(name), nullptr);
  }
  const int threads = static_cast<int>(state.range(0));
  ThreadingControl::SetNumberOfProcessors(threads);
  ThreadingControl::SetThreadingIsOn(threads > 1);
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::ostringstream out(std::ios::binary);
    out << list;
    if (!out.good()) state.SkipWithError("write failed");
    bytes = out.str().size();
  }
  ThreadingControl::Reset();
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_WriteObservationRecords)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// Sorts the rows by one column, alternately ascending and descending.
void BM_SortRows(benchmark::State& state) {
  LargeProject p;
  Holder dataSet(p.Make(2));
  ScriptedUserComm* comm = new ScriptedUserComm{};
  UserComm* previous = UserComm::SetUserComm(comm);
  bool descending = false;
  for (auto _ : state) {
    comm->AddAnswer(1);
    if (!dataSet->SortDataset(7, false, true, descending, nullptr)) state.SkipWithError("sort refused");
    descending = !descending;
  }
  UserComm::SetUserComm(previous);
  delete comm;
}
BENCHMARK(BM_SortRows)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// Merges the rows of a second dataset of the same size over the same
// variables.
void BM_MergeRows(benchmark::State& state) {
  LargeProject p;
  const NCIntegralVector<unsigned long, 0> otherRows = p.Observations(kRows, "P");
  const NCDataMatrix<float> otherValues = LargeProject::Table(kRows, 2);
  Holder other(new NCDataSet(&p.project, "Second", 3, &otherValues, &otherRows, &p.varIDs, "", nullptr, nullptr,
                             true));
  for (auto _ : state) {
    state.PauseTiming();
    Holder dataSet(p.Make(2));
    state.ResumeTiming();
    dataSet->Merge(other.Get(), true, true);
    if (dataSet->SizeObservations() != 2 * kRows) state.SkipWithError("merge failed");
    state.PauseTiming();
    dataSet.Reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MergeRows)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Smooths a noisy rising maturity column of 100 batches of 1,000 points
// with one phase each.
void BM_SmoothMaturity(benchmark::State& state) {
  constexpr int kBatches = 100, kLength = 1000;
  NCDataVector<float> values(kBatches * kLength);
  NCIntegralVector<int, -99> starts;
  std::mt19937 random(3);
  std::normal_distribution<float> noise(0.0f, 0.3f);
  for (int b = 0; b < kBatches; ++b) {
    starts.push_back(b * kLength + 1);
    for (int k = 1; k <= kLength; ++k) values(b * kLength + k, static_cast<float>(k) + noise(random));
  }
  const NCDataMatrix<float> hat = Smooth::GetHatMatrix(kLength);
  for (auto _ : state) {
    NCDataVector<float> smoothed = Smooth::SmoothVector(&values, &starts, 1.0f, float(kLength), &hat);
    benchmark::DoNotOptimize(smoothed);
  }
  state.SetItemsProcessed(state.iterations() * int64_t(kBatches) * kLength);
}
BENCHMARK(BM_SmoothMaturity)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
