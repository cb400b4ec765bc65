// Reads arbitrary bytes as a CSV file: no crash, every cell inside the size
// announced before it, and a status from the reader's own list.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fileimport/CsvFile.h"
#include "fuzz/import_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CsvFile reader;
  reader.Open(true, "fuzz.csv", nullptr);
  ImportFuzzSink sink;
  const int status = reader.ReadBytes(reinterpret_cast<const char*>(data), size, &sink);
  if (status != 0 && status != 769 && status != 772 && status != 773) std::abort();
  return 0;
}
