// Reads arbitrary bytes as a netCDF file of the "NetCDF Files" format (MVACDF
// or AIA/ANDI, the wizard answered by its defaults): a status or cells within
// the size announced, never a crash. A crash inside the netCDF library itself
// is reported by the fuzzer with the input that caused it, like any other.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "fileimport/netcdf/NetCDFFile.h"
#include "import_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = "/tmp/oz-netcdf-fuzz-" + std::to_string(getpid()) + ".nc";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  std::string buffer = path;
  buffer.push_back('\0');
  buffer.push_back('\0');
  NetCDFFile reader;
  if (reader.Open(true, buffer.c_str(), nullptr) != 0) return 0;
  const int columns = reader.GetNumCols();
  const int rows = reader.GetNumRows();
  if (columns < 0 || rows < 0) return 0;
  ImportFuzzSink sink;
  sink.SetDataSize(columns, rows);
  reader.Read(&sink);
  return 0;
}
