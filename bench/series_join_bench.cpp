// Joining series tables on their common columns, as a plot of many selected
// series does: 50 one-row tables over 200,000 observation columns joined
// into one, the others holding the same observations in the same order, in
// reverse order, or half of them (the other half new). The same joins over
// 50,000 columns show how the time grows with the width.
//
//   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DOZ_BUILD_BENCH=ON
//   cmake --build build-rel --target series_join_bench
//   build-rel/bin/series_join_bench
//
// Counters: "cells" the values of the joined table; "cells/s" those over the
// run's time. The column matching sorts one side once per join and looks up
// the other by bisection; copying the rows is linear in the cells.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCIntegralVector.h"
#include "project/seriestables/ColumnIDs.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestables/RowIDs.h"

namespace {

constexpr int kTables = 50;

enum Layout { SameOrder = 0, Reversed = 1, HalfOverlap = 2 };

std::unique_ptr<ProjectData> OneRowTable(int columns, unsigned long first, bool reversed, float value) {
  NCIntegralVector<unsigned long, 0> numbers(columns, 0);
  for (int i = 1; i <= columns; ++i)
    numbers(i) =
        reversed ? first + static_cast<unsigned long>(columns - i) : first + static_cast<unsigned long>(i - 1);
  NCDataMatrix<float> values(1, columns, value);
  return std::make_unique<ProjectData>(RowIDs("t", nullptr), ColumnIDs(ColumnIDs::ObsDSSource, numbers, nullptr, 1),
                                       values);
}

void BM_JoinTables(benchmark::State& state) {
  const Layout layout = static_cast<Layout>(state.range(0));
  const int columns = static_cast<int>(state.range(1));
  std::vector<std::unique_ptr<ProjectData>> others;
  for (int k = 1; k < kTables; ++k) {
    const unsigned long first = layout == HalfOverlap ? 1 + static_cast<unsigned long>(columns / 2) : 1;
    others.push_back(OneRowTable(columns, first, layout == Reversed, static_cast<float>(k)));
  }
  const std::unique_ptr<ProjectData> start = OneRowTable(columns, 1, false, 0.0f);
  long long cells = 0;
  for (auto _ : state) {
    ProjectData joined(*start);
    joined.Reserve(kTables);
    for (const auto& other : others)
      if (!joined.InterSection(*other)) state.SkipWithError("no common columns");
    cells += static_cast<long long>(joined.SizeRows()) * joined.SizeColumns();
    benchmark::DoNotOptimize(joined.GetData(joined.SizeRows(), 1));
  }
  state.counters["cells"] = benchmark::Counter(static_cast<double>(cells) / static_cast<double>(state.iterations()));
  state.counters["cells/s"] = benchmark::Counter(static_cast<double>(cells), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_JoinTables)
    ->ArgNames({"layout", "columns"})
    ->ArgsProduct({{SameOrder, Reversed, HalfOverlap}, {50000, 200000}})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
