// Reads arbitrary bytes as an Excel 97-2003 file (a bare record stream or,
// when the bytes start with the signature, a compound file): no crash,
// every cell inside the size the reader gave, a status of its own list.
// Run with
// LSAN_OPTIONS=suppressions=fuzz/lsan_libraries.supp:fast_unwind_on_malloc=0:
// the compound-file library leaks a little on some malformed directories,
// and only the full unwinder at each allocation records the stack that
// names it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "fileimport/excel/ExcelFile.h"
#include "fuzz/import_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = "/tmp/oz-xls-fuzz-" + std::to_string(getpid()) + ".xls";
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                 static_cast<std::streamsize>(size));
  ExcelFile reader;
  const int opened = reader.Open(true, path.c_str(), nullptr);
  if (opened != 0) {
    if (opened < 256 || opened > 264) std::abort();
    return 0;
  }
  const int columns = reader.GetNumCols();
  const int rows = reader.GetNumRows();
  if (columns < 0 || rows < 0) std::abort();
  ImportFuzzSink sink;
  sink.SetDataSize(columns, rows);
  const int status = reader.Read(&sink);
  if (status != 0 && status != 258) std::abort();
  return 0;
}
