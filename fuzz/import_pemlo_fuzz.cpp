// Reads arbitrary bytes as a design-of-experiments worksheet, as text and
// as a project file (an OLE compound file; a seed in
// fuzz/corpus/import_pemlo_fuzz): a status or cells within the counted size,
// never a crash, and no temporary copy left behind. Run with
// LSAN_OPTIONS=suppressions=fuzz/lsan_libraries.supp:fast_unwind_on_malloc=0:
// the compound-file library leaks a little on some malformed directories,
// and only the full unwinder at each allocation records the stack that
// names it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fileimport/SpreadsheetOpenOptions.h"
#include "fileimport/doe/PemloFile.h"
#include "fuzz/import_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string base = "/tmp/oz-import-pemlo-fuzz-" + std::to_string(getpid());
  OvImportOpenOptions* options = TextFile::GetImportOptions("\t", false);
  for (const char* extension : {".mip", ".dat"}) {
    const std::string path = base + extension;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        << std::string(reinterpret_cast<const char*>(data), size);
    std::string copy;
    {
      PemloFile reader;
      if (reader.Open(true, path.c_str(), options) == 0) {
        copy = reader.GetTemporaryPath();
        ImportFuzzSink sink;
        const int columns = reader.GetNumCols();
        const int rows = reader.GetNumRows();
        if (columns < 0 || rows < 0) std::abort();
        sink.SetDataSize(columns, rows);
        reader.Read(&sink);
      }
      copy = reader.GetTemporaryPath().empty() ? copy : reader.GetTemporaryPath();
      reader.Close();
    }
    if (!copy.empty() && std::filesystem::exists(copy)) std::abort();
  }
  SpreadsheetOpenOptions::DeleteOpenOptions(options);
  return 0;
}
