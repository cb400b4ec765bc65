// Reads arbitrary text as an Unscrambler data file, the first byte choosing
// the dataset: a status or cells within the announced size, never a crash
// or a table sized beyond what the file can hold.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "fileimport/unscrambler/UnscramblerFile.h"
#include "fuzz/import_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const std::string path = "/tmp/oz-import-unscrambler-fuzz-" + std::to_string(getpid()) + ".uns";
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      << std::string(reinterpret_cast<const char*>(data + 1), size - 1);
  UnscramblerFile::IsUnscramblerFile(path.c_str());
  UnscramblerFile reader;
  if (reader.Open(true, path.c_str(), nullptr) == 0) {
    if (reader.GetNumberOfDataSets() > 1) reader.SetCurrentDataSet(data[0] % reader.GetNumberOfDataSets());
    const int columns = reader.GetNumCols();
    const int rows = reader.GetNumRows();
    if (columns >= 0 && rows >= 0) {
      if (static_cast<long long>(rows - 1) * (columns - 2) > static_cast<long long>(size)) std::abort();
      ImportFuzzSink sink;
      sink.SetDataSize(columns, rows);
      reader.Read(&sink);
    }
  }
  reader.Close();
  return 0;
}
