// Reads arbitrary bytes as a JCAMP-DX file (every block chosen, the first
// series as the interpolation axis): a status or a table within the
// announced size, never a crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "fileimport/jcamp/JCAMPFile.h"
#include "import_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = "/tmp/oz-jcamp-fuzz-" + std::to_string(getpid()) + ".jdx";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  std::string buffer = path;
  buffer.push_back('\0');
  buffer.push_back('\0');
  JCAMPFile reader;
  if (reader.Open(true, buffer.c_str(), nullptr) != 0) return 0;
  const int columns = reader.GetNumCols();
  const int rows = reader.GetNumRows();
  if (columns < 0 || rows < 0) return 0;
  ImportFuzzSink sink;
  sink.SetDataSize(columns, rows);
  reader.Read(&sink);
  reader.GetWarningMessage();
  return 0;
}
