// Reads arbitrary bytes as a stored open-options record and as the text
// format's option bytes: no crash, no allocation a damaged length claims.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fileimport/SpreadsheetOpenOptions.h"
#include "fileimport/TextFile.h"
#include "utilities/typedstream/StreamException.h"
#include "utilities/typedstream/StreamReader.h"
#include "fuzz/record_fuzz_support.h"
#include "utilities/typedstream/StreamWriter.h"

// Each input is tried two independent ways: parsed from a stream as an options record, then handed
// over raw as the option block for opening a small fixed text file.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::WriteSeedsIfAsked([] {
    std::ostringstream out(std::ios::binary);
    StreamWriter writer(out);
    SpreadsheetOpenOptions options;
    options.Write(writer);
    return std::vector<std::string>{out.str()};
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  StreamReader reader(in);
  try {
    // A throw here skips the copy, so only a record that parsed is copied; any exception other
    // than StreamException escapes and ends the run.
    SpreadsheetOpenOptions options(reader);
    SpreadsheetOpenOptions copy(options);
  } catch (const StreamException&) {
  }

  // The lambda runs once per process, and its temporary stream closes at the end of its statement,
  // so the text is on disk before Open.
  static const std::string path = [] {
    const std::string p = "/tmp/oz-import-options-fuzz-" + std::to_string(getpid()) + ".txt";
    std::ofstream(p, std::ios::binary) << "a;b;;c\n1\t2\n";
    return p;
  }();
  // The block points into this mutable copy, because libFuzzer's input must stay unchanged.
  std::vector<unsigned char> bytes(data, data + size);
  OvImportOpenOptions block{static_cast<std::int32_t>(size), bytes.empty() ? nullptr : bytes.data()};
  TextFile text;
  if (size > 0 && text.Open(true, path.c_str(), &block) == 0) {
    if (text.GetNumCols() < 0) std::abort();
  }
  return 0;
}
