// Reads arbitrary bytes as an HPLC ChemStation chromatogram (.ch) and as a
// spectrum file (.uv): a status or a table within the announced size, never
// a crash or a table sized by a count the file does not back.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "fileimport/chemstation/ChemStationFile.h"
#include "import_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (const char* extension : {".ch", ".uv"}) {
    const std::string path = "/tmp/oz-chemstation-fuzz-" + std::to_string(getpid()) + extension;
    {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::string buffer = path;
    buffer.push_back('\0');
    buffer.push_back('\0');
    ChemStationFile reader;
    if (reader.Open(true, buffer.c_str(), nullptr) != 0) continue;
    const int columns = reader.GetNumCols();
    const int rows = reader.GetNumRows();
    if (columns < 0 || rows < 0) continue;
    if (static_cast<long long>(columns) * rows > 4 * static_cast<long long>(size) + 64) std::abort();
    ImportFuzzSink sink;
    reader.Read(&sink);
  }
  return 0;
}
