// Reads arbitrary text as a Brookside package and as a center package
// handed over in memory: a status or cells within the size the reader set,
// never a crash.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "fileimport/brookside/BrooksideFile.h"
#include "fuzz/import_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  {
    BrooksideFile reader(text.c_str(), "fuzz.pkg", false);
    reader.SetIsPicky(size > 0 && (data[0] & 1));
    ImportFuzzSink sink;
    sink.SetDataSize(1, 1);
    reader.Read(&sink);
    char message[256];
    reader.GetErrorMessage(message, sizeof message);
    reader.GetWarningMessage();
    BrooksideFile copy(reader);
    copy.Read(&sink);
  }
  BrooksideFile center(text.c_str(), "fuzz.pkg", true);
  std::map<CString, float> keys;
  center.GetCentering(keys);
  CString first, second, third;
  float value = 0;
  center.GetCentering(first, second, third, value);
  return 0;
}
