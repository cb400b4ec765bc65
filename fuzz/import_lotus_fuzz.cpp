// Reads arbitrary bytes as a Lotus 1-2-3 worksheet: no crash, every cell
// inside the size the RANGE record gave, a status of the reader's list.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "fileimport/lotus/LotusFile.h"
#include "fuzz/import_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = "/tmp/oz-lotus-fuzz-" + std::to_string(getpid()) + ".wk1";
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                 static_cast<std::streamsize>(size));
  LotusFile reader;
  const int opened = reader.Open(true, path.c_str(), nullptr);
  if (opened != 0) {
    if (opened < 2304 || opened > 2315) std::abort();
    return 0;
  }
  const int columns = reader.GetNumCols();
  const int rows = reader.GetNumRows();
  if (columns < 0 || rows < 0) {
    if (reader.GetStatus() != 2312) std::abort();
    return 0;
  }
  ImportFuzzSink sink;
  sink.SetDataSize(columns, rows);
  const int status = reader.Read(&sink);
  if (status != 0 && (status < 2312 || status > 2315)) std::abort();
  return 0;
}
