// Formulas that ask for far more than the data allow: Lag(v2, 1:100000) on
// 10,000 rows is refused before a column is repeated, and Bins(v1, 100000)
// asks one question for all its small bins. Each benchmark reports the
// questions asked and the peak resident memory of the process so far.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <set>
#include <string>
#include <vector>

#include "newvariables/GenVarMatrix.h"
#include "newvariables/MakeNewVar.h"
#include "newvariables/VariableSource.h"
#include "utilities/usercomm/ScriptedUserComm.h"
#include "utilities/usercomm/UserComm.h"

namespace {

// Columns held in memory, without batches or phases.
class TableSource : public VariableSource {
public:
  explicit TableSource(std::vector<std::vector<float>> columns) : m_columns(std::move(columns)) {
    for (std::size_t r = 1; r <= Rows(); ++r) m_ids.push_back(static_cast<unsigned long>(r));
  }
  int GetObservationPhase(int) const override { return 1; }
  NCIntegralVector<int, -99> GetPhaseInfo(int& phaseCount) const override {
    phaseCount = 0;
    return {};
  }
  GenVarMatrixStruct* GetVar(const std::set<int>& indices, int) const override {
    if (indices.empty() || *indices.begin() < 1 || *indices.rbegin() > SizeVariables()) return nullptr;
    GenVarMatrixStruct* m = NewGenVarMatrix(static_cast<int>(Rows()), static_cast<int>(indices.size()));
    int c = 1;
    for (int index : indices) {
      std::string name("v");
      name += std::to_string(index);
      SetGenVarColumnName(m, c, name);
      for (std::size_t r = 0; r < Rows(); ++r) m->columns[c][r + 1] = m_columns[index - 1][r];
      ++c;
    }
    return m;
  }
  unsigned long GetVariableID(int index) const override { return static_cast<unsigned long>(index); }
  const NCIntegralVector<unsigned long, 0>* GetObservationIDs() const override { return &m_ids; }
  const NCProjectBase* GetProject() const override { return nullptr; }
  bool IsBatchProject() const override { return false; }
  int SizeSettings(int) const override { return 1; }
  int SizeTargetValues() const override { return static_cast<int>(Rows()); }
  int SizeVariables() const override { return static_cast<int>(m_columns.size()); }

private:
  std::size_t Rows() const { return m_columns.empty() ? 0 : m_columns[0].size(); }
  std::vector<std::vector<float>> m_columns;
  NCIntegralVector<unsigned long, 0> m_ids;
};

double PeakResidentMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

std::vector<float> Ramp(int rows) {
  std::vector<float> values(static_cast<std::size_t>(rows));
  for (int r = 0; r < rows; ++r) values[static_cast<std::size_t>(r)] = 2.5f + 0.5f * static_cast<float>(r);
  return values;
}

void RunFormula(benchmark::State& state, const char* formula, int rows, bool expectResult) {
  TableSource source({Ramp(rows), Ramp(rows)});
  VariableSource::SetDefaultVariableSource(&source);
  auto* comm = new ScriptedUserComm();
  delete UserComm::SetUserComm(comm);
  for (auto _ : state) {
    GenVarMatrixStruct* m = MakeNewVar::GetNewVar(formula);
    if ((m != nullptr) != expectResult) state.SkipWithError("unexpected outcome of the formula");
    DeleteGenVarMatrix(m);
  }
  state.counters["questions_per_formula"] =
      static_cast<double>(comm->QuestionsAsked()) / static_cast<double>(state.iterations());
  state.counters["peak_rss_MB"] = PeakResidentMegabytes();
  VariableSource::SetDefaultVariableSource(nullptr);
}

// Refused: no lag of 1..100000 but the first 9,999 fits 10,000 rows.
void BM_LagBeyondTheRows(benchmark::State& state) { RunFormula(state, "Lag(v2, 1:100000)", 10000, false); }
BENCHMARK(BM_LagBeyondTheRows)->Unit(benchmark::kMillisecond);

// Every one of the 100,000 bins is small; answered Yes by default, once.
void BM_BinsWithEveryBinSmall(benchmark::State& state) { RunFormula(state, "Bins(v1, 100000)", 40, true); }
BENCHMARK(BM_BinsWithEveryBinSmall)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
