// Reads arbitrary bytes as a MAT file, level 4 or level 5 (plain or
// compressed elements): a status or cells within the size announced to the
// sink, never a crash, and no allocation a few bytes of header can claim.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "fileimport/matlab/MatFile.h"
#include "import_fuzz_support.h"
#include "platform/win/MessageBox.h"

namespace {
int AnswerYesWithoutAWindow(CWnd*, const char*, const char*, UINT) { return IDYES; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  OvSetMessageBoxHandler(AnswerYesWithoutAWindow);
  const std::string path = "/tmp/oz-mat-fuzz-" + std::to_string(getpid()) + ".mat";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  MatFile reader;
  if (reader.Open(true, path.c_str(), nullptr) != 0) return 0;
  const int columns = reader.GetNumCols();
  const int rows = reader.GetNumRows();
  if (columns < 0 || rows < 0) return 0;
  ImportFuzzSink sink;
  sink.SetDataSize(columns, rows);
  reader.Read(&sink);
  return 0;
}
