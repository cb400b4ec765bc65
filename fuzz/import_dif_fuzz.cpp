// Reads arbitrary bytes as a DIF(OEM) file: no crash, every cell inside the
// counted size, and a status from the reader's own list.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "fileimport/DIFFile.h"
#include "fuzz/import_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  DIFFileOEM reader;
  const int opened =
      reader.Open(new std::istringstream(std::string(reinterpret_cast<const char*>(data), size)), "fuzz");
  if (opened != 0) {
    if (opened != 768 && opened != 769) std::abort();
    return 0;
  }
  const int columns = reader.GetNumCols();
  const int rows = reader.GetNumRows();
  if (columns < 0 || rows < 0) return 0;
  ImportFuzzSink sink;
  sink.SetDataSize(columns, rows);
  // The read sizes the sink once more at its end, from what it met.
  const int status = reader.Read(&sink);
  if (status != 0 && status != 770) std::abort();
  return 0;
}
