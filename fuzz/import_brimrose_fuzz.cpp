// Reads arbitrary bytes as a Brimrose spectra file: a status or cells
// within the announced size, and a failed read where the counts claim
// records the file does not hold.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "fileimport/brimrose/BrimroseFile.h"
#include "fuzz/import_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = "/tmp/oz-import-brimrose-fuzz-" + std::to_string(getpid()) + ".dat";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // Most inputs carry the signature, so that the reader gets past it.
    if (size > 0 && (data[0] & 1)) out.write("\xFF\x10\x0C\x0D", 4);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  BrimroseFile::IsBrimroseFile(path.c_str());
  BrimroseFile reader;
  if (reader.Open(true, path.c_str(), nullptr) == 0) {
    const int columns = reader.GetNumCols();
    const int rows = reader.GetNumRows();
    if (columns >= 0 && rows >= 0) {
      ImportFuzzSink sink;
      sink.SetDataSize(columns, rows);
      const int status = reader.Read(&sink);
      // Every spectrum row holds a 128-byte sub header and 4 bytes per point.
      const long long held = static_cast<long long>(size) + ((size > 0 && (data[0] & 1)) ? 4 : 0);
      const bool claimsMore = rows > 1 && 512 + static_cast<long long>(rows - 1) * (128 + 4LL * (columns - 2)) > held;
      if (claimsMore && status != BrimroseFile::StatusShortSubHeader && status != BrimroseFile::StatusShortData)
        std::abort();
    }
  }
  reader.Close();
  return 0;
}
