// Reads arbitrary bytes as NSAS spectra, the first byte choosing whether a
// constituents file of whole blocks (from the end of the input) lies beside
// them: a status or cells within the announced size, never a crash or a
// table sized by counts the files do not hold.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "fileimport/nsas/NsasFile.h"
#include "fuzz/import_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const std::string base = "/tmp/oz-import-nsas-fuzz-" + std::to_string(getpid());
  const std::size_t constituentBytes = (data[0] & 0x80) ? (data[0] & 0x7F) * std::size_t{128} : 0;
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  std::ofstream(base + ".da", std::ios::binary | std::ios::trunc) << bytes;
  if (constituentBytes) {
    std::string constituents = bytes.substr(bytes.size() > constituentBytes ? bytes.size() - constituentBytes : 0);
    constituents.resize(constituentBytes, '\0');
    std::ofstream(base + ".cn", std::ios::binary | std::ios::trunc) << constituents;
  } else {
    std::remove((base + ".cn").c_str());
  }
  NsasFile reader;
  if (reader.Open(true, (base + ".da").c_str(), nullptr) == 0) {
    const int columns = reader.GetNumCols();
    const int rows = reader.GetNumRows();
    if (columns >= 0 && rows >= 0) {
      // Each row is a record of at least 128 bytes; each grid column a point of 4.
      if (rows > static_cast<long long>(size) / 128 + 2) std::abort();
      if (columns > static_cast<long long>(size) / 4 + 4 + NsasFile::MaxConstituents) std::abort();
      ImportFuzzSink sink;
      sink.SetDataSize(columns, rows);
      reader.Read(&sink);
    }
  }
  reader.Close();
  return 0;
}
