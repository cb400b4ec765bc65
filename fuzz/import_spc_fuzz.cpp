// Reads arbitrary bytes as a Galactic SPC file, with every point kept and
// with an interval and averaging: a status or a table within the announced
// size, never a crash or an allocation the file's counts claim.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "fileimport/spc/GalacticSPCFile.h"
#include "fileimport/spectral/USDConstraints.h"
#include "import_fuzz_support.h"

namespace {

std::string SpcFuzzOptions(bool reduce) {
  USDConstraints constraints;
  if (reduce) {
    constraints.useAllPoints = false;
    constraints.averageCount = 3;
    const float starts[2] = {0, 400}, ends[2] = {100, 4000};
    constraints.SetIntervals(starts, ends, 2);
  }
  std::ostringstream out(std::ios::binary);
  constraints.Write(out);
  return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = "/tmp/oz-spc-fuzz-" + std::to_string(getpid()) + ".spc";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  std::string buffer = path;
  buffer.push_back('\0');
  buffer.push_back('\0');
  for (bool reduce : {false, true}) {
    std::string bytes = SpcFuzzOptions(reduce);
    OvImportOpenOptions options{static_cast<std::int32_t>(bytes.size()),
                                reinterpret_cast<unsigned char*>(bytes.data())};
    GalacticSPCFile reader;
    if (reader.Open(true, buffer.c_str(), &options) != 0) continue;
    const int columns = reader.GetNumCols();
    const int rows = reader.GetNumRows();
    if (columns < 0 || rows < 0) continue;
    ImportFuzzSink sink;
    sink.SetDataSize(columns, rows);
    reader.Read(&sink);
  }
  return 0;
}
