// Reads arbitrary bytes as a delimited text file, the first byte choosing
// the delimiter and the flag: no crash, every cell inside the counted size.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "fileimport/SpreadsheetOpenOptions.h"
#include "fileimport/TextFile.h"
#include "fuzz/import_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const std::string path = "/tmp/oz-import-text-fuzz-" + std::to_string(getpid()) + ".txt";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  }
  static const char* const delimiters[] = {"\t", ";", ",", " ", "::", "ab"};
  OvImportOpenOptions* options = TextFile::GetImportOptions(delimiters[data[0] % 6], (data[0] & 0x80) != 0);
  TextFile reader;
  if (reader.Open(true, path.c_str(), options) == 0) {
    ImportFuzzSink sink;
    const int columns = reader.GetNumCols();
    const int rows = reader.GetNumRows();
    if (columns < 0 || rows < 0) std::abort();
    sink.SetDataSize(columns, rows);
    if (reader.Read(&sink) != 0) std::abort();
  }
  SpreadsheetOpenOptions::DeleteOpenOptions(options);
  return 0;
}
