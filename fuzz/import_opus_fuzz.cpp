// Reads arbitrary bytes as a Bruker OPUS file: a status or cells within the
// size announced, never a crash, and no table sized by points the file does
// not hold.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "fileimport/opus/BrukerOPUS.h"
#include "import_fuzz_support.h"
#include "platform/win/MessageBox.h"

namespace {
int AnswerYesToTheOpusQuestion(CWnd*, const char*, const char*, UINT) { return IDYES; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  OvSetMessageBoxHandler(AnswerYesToTheOpusQuestion);
  const std::string path = "/tmp/oz-opus-fuzz-" + std::to_string(getpid()) + ".0";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  std::string buffer = path;
  buffer.push_back('\0');
  buffer.push_back('\0');
  BrukerOPUS reader;
  if (reader.Open(true, buffer.c_str(), nullptr) != 0) return 0;
  const int columns = reader.GetNumCols();
  const int rows = reader.GetNumRows();
  if (columns < 0 || rows < 0) return 0;
  if (static_cast<long long>(columns) > static_cast<long long>(size) / 4 + 6) std::abort();
  ImportFuzzSink sink;
  sink.SetDataSize(columns, rows);
  reader.Read(&sink);
  return 0;
}
