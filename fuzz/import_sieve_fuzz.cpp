// Reads arbitrary text as a SIEVE frame table, the first byte choosing the
// delimiter: a status or cells within the announced size, never a crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "fileimport/SpreadsheetOpenOptions.h"
#include "fileimport/sieve/ThermoSIEVEFile.h"
#include "fuzz/import_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const std::string path = "/tmp/oz-import-sieve-fuzz-" + std::to_string(getpid()) + ".txt";
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      << std::string(reinterpret_cast<const char*>(data + 1), size - 1);
  static const char* const delimiters[] = {"\t", ";", ","};
  OvImportOpenOptions* options = TextFile::GetImportOptions(delimiters[data[0] % 3], false);
  ThermoSIEVEFile::IsThermoSIEVEFile(path.c_str());
  ThermoSIEVEFile reader;
  if (reader.Open(true, path.c_str(), options) == 0) {
    ImportFuzzSink sink;
    reader.Read(&sink);
  }
  reader.Close();
  SpreadsheetOpenOptions::DeleteOpenOptions(options);
  return 0;
}
