// Parses arbitrary bytes as a Brookside 2.6 XML document (from memory, and
// from a file through the validating check) and reads its raw data: a
// status or cells within the announced size, never a crash, a fetch of an
// outside resource or an unbounded expansion. Run with
// LSAN_OPTIONS=suppressions=fuzz/lsan_libraries.supp:fast_unwind_on_malloc=0:
// the XML library itself leaks a little on every external DTD it loads, and
// only the full unwinder at each allocation records the stack that names it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include <xercesc/util/PlatformUtils.hpp>

#include "fileimport/brookside/BrooksideXML.h"
#include "fuzz/import_fuzz_support.h"

// The program holds the XML library open, as the application does, so that
// each reader's own start and end of it stay cheap.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  xercesc::XMLPlatformUtils::Initialize();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  BrooksideXML reader;
  if (reader.Open(text.c_str(), "fuzz.xml") == 0) {
    reader.SetPhaseID(size > 0 && (data[0] & 1) ? "Step" : nullptr);
    ImportFuzzSink sink;
    reader.Read(&sink);
  }
  char message[512];
  reader.GetErrorMessage(message, sizeof message);
  if (size > 0 && (data[size - 1] & 1)) {
    static const std::string path = "/tmp/oz-import-brookside-xml-fuzz-" + std::to_string(getpid()) + ".xml";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    BrooksideXML::IsMyKindOfFile(path.c_str());
  }
  return 0;
}
