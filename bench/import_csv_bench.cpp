// Reading a large CSV file (10 million rows of 12 numbers and one quoted
// text, about 1 GB) through the import front end into a numeric table,
// against a plain single pass over the same mapped bytes with memchr and
// strtod. The file is generated first (in OZ_BENCH_DIR, else the temporary
// folder) and removed at the end; OZ_CSV_BENCH_ROWS sets another row count.
//
// Counters: rows and bytes read; table_MB the numeric table;
// peak_anon_MB the largest anonymous (non-file) memory seen during the read,
// so the mapped file, which the kernel may page out, is not counted.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fileimport/ImportHelper.h"
#include "fileimport/SpreadsheetData.h"

namespace {

// The numbers before the quoted text in each row. The generator, the sink's 13 columns and the
// plain parser all rest on this layout, so they have to change together.
constexpr int kNumericColumns = 12;

// Set once in main before any benchmark runs; both benchmarks then only read it.
std::string g_csvPath;
long long g_rows = 10'000'000;

// Anonymous resident memory of the process, in bytes.
double AnonymousResidentBytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  // The kernel gives this figure in kB, hence the factor 1024. The 8 skips the label "RssAnon:",
  // and strtod skips the blanks after it. Without such a line the result is 0.
  while (std::getline(status, line))
    if (line.rfind("RssAnon:", 0) == 0) return std::strtod(line.c_str() + 8, nullptr) * 1024.0;
  return 0.0;
}

// Writes the names x1 to x12 and "name", then the rows, through a 4 MB buffer. The generator
// starts from a fixed state, so a given row count yields the same file in every run.
void GenerateCsv(const std::string& path, long long rows) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) std::abort();
  std::string header;
  for (int c = 1; c <= kNumericColumns; ++c) {
    header.push_back('x');
    header.append(std::to_string(c));
    header.push_back(',');
  }
  header += "name\n";
  std::fwrite(header.data(), 1, header.size(), out);
  std::vector<char> buffer;
  buffer.reserve(1 << 22);
  // The start must not be zero: the shifts and exclusive-ors below would then give zero for ever.
  unsigned long long state = 88172645463325252ULL;
  for (long long row = 0; row < rows; ++row) {
    for (int c = 0; c < kNumericColumns; ++c) {
      state ^= state << 13, state ^= state >> 7, state ^= state << 17;
      // Numbers like -123.45: an integer part and two decimals.
      const long long whole = static_cast<long long>(state % 1000) - 500;
      // Taken from higher bits than the integer part. A remainder of 377 and decimals of 45 give
      // 377 - 500 = -123 and the text "-123.45,"; decimals of 7 are written "07".
      const int decimals = static_cast<int>((state >> 20) % 100);
      char text[32];
      // to_chars writes no terminating zero; the returned end is where the point, the decimals and
      // the comma go.
      char* end = std::to_chars(text, text + 24, whole).ptr;
      *end++ = '.';
      *end++ = static_cast<char>('0' + decimals / 10);
      *end++ = static_cast<char>('0' + decimals % 10);
      *end++ = ',';
      buffer.insert(buffer.end(), text, end);
    }
    char name[48];
    // The comma inside the quotes makes a reader honour quoting: split at each comma, a row would
    // have 14 fields instead of 13.
    const int length = std::snprintf(name, sizeof name, "\"batch, %lld\"\n", row % 977);
    buffer.insert(buffer.end(), name, name + length);
    // A row takes at most 12 * 8 + 13 = 109 bytes, so flushing 256 bytes before the reserved size
    // keeps the buffer from ever reallocating.
    if (buffer.size() > (1u << 22) - 256) {
      std::fwrite(buffer.data(), 1, buffer.size(), out);
      buffer.clear();
    }
  }
  std::fwrite(buffer.data(), 1, buffer.size(), out);
  std::fclose(out);
}

// A numeric table: 13 float columns; text cells count as missing.
class NumericSink : public SpreadsheetData {
public:
  using ReadSpreadSheetData::Set;
  int GetNumberOfColumns() override { return columns_; }
  int GetNumberOfRows() override { return rows_; }
  // Only text that strtod consumes to its end counts as a number. "12.50" is stored as 12.5; "x1",
  // "batch, 5" and an empty cell become -99, the missing value.
  void Set(int col, int row, const char* text) override {
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    Set(col, row, end != text && *end == '\0' ? static_cast<float>(value) : -99.0f);
  }
  // Cells are numbered from 1 and stored row by row: with 13 columns, column 3 of row 2 lands at
  // index 1 * 13 + 2 = 15. Cells outside the current size are dropped.
  void Set(int col, int row, float value) override {
    if (col < 1 || row < 1 || col > columns_ || row > rows_) return;
    values_[static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(col - 1)] =
        value;
    // Samples memory once every 1,048,576 rows, as reading the status file for each cell would
    // swamp the time being measured.
    if (col == 1 && (row & 0xFFFFF) == 0) peakAnonymous_ = std::max(peakAnonymous_, AnonymousResidentBytes());
  }
  void SetDataSize(int columns, int rows) override {
    if (columns != columns_) {
      // Only ever while the table holds its first row.
      std::vector<float> widened(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), -99.0f);
      // A new column count moves every row after the first: going from 2 to 3 columns, the first
      // cell of row 2 moves from index 2 to 3.
      for (int r = 0; r < std::min(rows, rows_); ++r)
        for (int c = 0; c < std::min(columns, columns_); ++c)
          widened[static_cast<std::size_t>(r) * columns + c] = values_[static_cast<std::size_t>(r) * columns_ + c];
      values_.swap(widened);
    } else {
      // With the column count unchanged, each cell keeps its index, so only the added rows are
      // filled with -99.
      values_.resize(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), -99.0f);
    }
    columns_ = columns;
    rows_ = rows;
    peakAnonymous_ = std::max(peakAnonymous_, AnonymousResidentBytes());
  }
  // The queries from here on give fixed answers, whatever was stored; Checksum reads the values
  // directly.
  float GetFloatData(int, int) override { return -99.0f; }
  const char* GetStringData(int, int) override { return ""; }
  bool GetFirstDataCell(int*, int*) const override { return false; }
  bool IsFloat(int, int) override { return false; }
  bool IsMisVal(int, int) override { return true; }
  bool IsString(int, int) override { return false; }

  // Uses the stored values so that the read has a visible result, at little cost. As 4097 = 315 *
  // 13 + 2, each step in a 13-column table moves two columns on, so the samples pass through all
  // columns.
  double Checksum() const {
    double sum = 0;
    for (std::size_t i = 0; i < values_.size(); i += 4097) sum += values_[i];
    return sum;
  }
  // Capacity, not size, so room reserved by growth counts too.
  double TableBytes() const { return static_cast<double>(values_.capacity()) * sizeof(float); }
  double PeakAnonymous() const { return peakAnonymous_; }

private:
  int columns_ = 0;
  int rows_ = 0;
  std::vector<float> values_;
  double peakAnonymous_ = 0;
};

void BM_ImportHelperCsv(benchmark::State& state) {
  for (auto _ : state) {
    NumericSink table;
    ImportHelper helper;
    helper.SetVerboseMode(false, false);
    std::string buffer = g_csvPath;
    buffer.append(2, '\0');
    // The baseline, subtracted from the peak below so that memory held before the read is left
    // out.
    const double before = AnonymousResidentBytes();
    // Open-dialog filter index 7 is "CSV Files (*.csv)".
    if (!helper.ReadSpreadsheetFile(buffer.c_str(), 7, &table, nullptr, nullptr, false))
      state.SkipWithError("the CSV import failed");
    benchmark::DoNotOptimize(table.Checksum());
    // The line of names occupies a row of the table too.
    state.counters["rows"] = table.GetNumberOfRows() - 1;
    state.counters["table_MB"] = table.TableBytes() / 1e6;
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(g_csvPath)) / 1e6;
    state.counters["peak_anon_MB"] = (table.PeakAnonymous() - before) / 1e6;
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(std::filesystem::file_size(g_csvPath)));
}

// Relies on GenerateCsv's exact layout: no line breaks inside quotes, and a line break at the end
// of the last row. It counts lines first, so the table is allocated once.
void BM_PlainParseCsv(benchmark::State& state) {
  for (auto _ : state) {
    const int fd = ::open(g_csvPath.c_str(), O_RDONLY);
    struct stat info {};
    ::fstat(fd, &info);
    const std::size_t size = static_cast<std::size_t>(info.st_size);
    auto* data = static_cast<const char*>(::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0));
    ::close(fd);
    const char* end = data + size;
    long long lines = 0;
    for (const char* p = data; (p = static_cast<const char*>(std::memchr(p, '\n', end - p))); ++p) ++lines;
    // The count includes the names line, so one row at the end stays at -99.
    std::vector<float> values(static_cast<std::size_t>(lines) * (kNumericColumns + 1), -99.0f);
    const char* p = static_cast<const char*>(std::memchr(data, '\n', size)) + 1;  // past the names
    std::size_t at = 0;
    while (p < end) {
      const char* lineEnd = static_cast<const char*>(std::memchr(p, '\n', end - p));
      for (int c = 0; c < kNumericColumns; ++c) {
        char* next = nullptr;
        values[at++] = static_cast<float>(std::strtod(p, &next));
        // strtod stops at the comma; one further is the next number, or the opening quote after
        // the twelfth.
        p = next + 1;
      }
      ++at;  // the text column
      // Jumping to the next line skips the quoted text, whose comma is never looked at.
      p = lineEnd + 1;
    }
    ::munmap(const_cast<char*>(data), size);
    benchmark::DoNotOptimize(values.data());
    state.counters["rows"] = static_cast<double>(lines - 1);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(std::filesystem::file_size(g_csvPath)));
}

// One iteration, as each reads the whole file.
BENCHMARK(BM_PlainParseCsv)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_ImportHelperCsv)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

// A main of its own, because the file must exist before the benchmarks run and be removed after
// them. Generating it stays outside the timings.
int main(int argc, char** argv) {
  if (const char* rows = std::getenv("OZ_CSV_BENCH_ROWS")) g_rows = std::atoll(rows);
  const char* dir = std::getenv("OZ_BENCH_DIR");
  const std::filesystem::path folder = dir && *dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
  std::string name = "oz-import-bench-";
  // The process number keeps runs at the same time from sharing a file.
  name.append(std::to_string(getpid())).append(".csv");
  g_csvPath = (folder / name).string();
  GenerateCsv(g_csvPath, g_rows);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove(g_csvPath);
  return 0;
}
