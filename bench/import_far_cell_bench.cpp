// Reading the far-cell files of the file-import tests (an xlsx whose one
// cell is its sheet's last, xlsb, xls and Lotus extents claiming most of a
// sheet, a text file of 49 kB spanning 16384 by 16384) as the import reads
// them: size, table, cells. The time of one read is what a user waits
// before the table shows or is refused. Run from the repository's root or
// name the files' folder in OZ_FAR_CELL_DIR.
//
// Counters: claimed_cells the extent's area; stored_cells the cells held;
// peak_rss_MB the process's largest resident size so far (getrusage).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "fileimport/MemorySpreadsheetData.h"
#include "fileimport/SpreadsheetOpenOptions.h"
#include "fileimport/TextFile.h"
#include "fileimport/excel/Excel2007File.h"
#include "fileimport/excel/ExcelFile.h"
#include "fileimport/lotus/LotusFile.h"

namespace {

// The files' folder: OZ_FAR_CELL_DIR, else the tests' data folder as seen
// from the repository's root.
std::string FarFile(const char* name) {
  const char* folder = std::getenv("OZ_FAR_CELL_DIR");
  return (std::filesystem::path(folder != nullptr && *folder ? folder : "fileimport/tests/data/far") / name).string();
}

double PeakResidentMegabytes() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void ReadFar(benchmark::State& state, const char* file, const std::function<SpreadsheetFile*()>& make, bool text) {
  const std::string path = file[0] == '/' ? std::string(file) : FarFile(file);
  double claimed = 0.0, stored = 0.0;
  for (auto _ : state) {
    std::unique_ptr<SpreadsheetFile> reader(make());
    OvImportOpenOptions empty{0, nullptr};
    OvImportOpenOptions* options = text ? TextFile::GetImportOptions("\t", false) : &empty;
    const int opened = reader->Open(true, path.c_str(), options);
    if (text) SpreadsheetOpenOptions::DeleteOpenOptions(options);
    if (opened != 0) {
      state.SkipWithError("the file does not open");
      break;
    }
    const int rows = reader->GetNumRows(), columns = reader->GetNumCols();
    MemorySpreadsheetData table;
    table.SetDataSize(columns, rows);
    if (reader->Read(&table) != 0) {
      state.SkipWithError("the file is not read");
      break;
    }
    reader->Close();
    claimed = static_cast<double>(table.GetNumberOfColumns()) * table.GetNumberOfRows();
    stored = static_cast<double>(table.StoredCells());
    benchmark::DoNotOptimize(table);
  }
  state.counters["claimed_cells"] = claimed;
  state.counters["stored_cells"] = stored;
  state.counters["peak_rss_MB"] = PeakResidentMegabytes();
}

void BM_FarXlsx(benchmark::State& state) {
  ReadFar(state, "far_cell.xlsx", [] { return new Excel2007File; }, false);
}
void BM_FarXlsb(benchmark::State& state) {
  ReadFar(state, "far_dimension.xlsb", [] { return new Excel2007File; }, false);
}
void BM_FarXls(benchmark::State& state) {
  ReadFar(state, "far_dimension.xls", [] { return new ExcelFile; }, false);
}
void BM_FarLotus(benchmark::State& state) {
  ReadFar(state, "far_range.wk1", [] { return new LotusFile; }, false);
}
// 49 kB of tabs and line breaks spanning 16384 by 16384, written to the
// temporary folder for the run.
void BM_FarText(benchmark::State& state) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "oz_far_columns_bench.txt";
  std::ofstream(path, std::ios::binary) << std::string(16383, '\t') << "8\n"
                                        << std::string(16382, '\n') << std::string(16383, '\t') << "9\n";
  ReadFar(state, path.c_str(), [] { return new TextFile; }, true);
  std::filesystem::remove(path);
}

}  // namespace

BENCHMARK(BM_FarXlsx)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FarXlsb)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FarXls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FarLotus)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FarText)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
