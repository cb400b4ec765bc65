// Reads arbitrary bytes as the spectral import's options block and as an
// interval file of its wizard: no crash, no allocation a damaged count
// claims, and a block that reads writes back to the same bytes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "fileimport/spectral/USDBase.h"
#include "fileimport/spectral/USDConstraints.h"
#include "fileimport/spectral/USDImportWizard.h"
#include "utilities/typedstream/StreamException.h"
#include "fuzz/record_fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::WriteSeedsIfAsked([] {
    USDConstraints constraints;
    std::ostringstream out(std::ios::binary);
    constraints.Write(out);
    return std::vector<std::string>{out.str()};
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::istringstream in(bytes, std::ios::binary);
  USDConstraints constraints;
  try {
    constraints.Read(in);
    std::ostringstream out(std::ios::binary);
    constraints.Write(out);
    // The two flag bytes come back as 0 or 1; everything after them as read.
    const std::string written = out.str();
    if (bytes.compare(2, written.size() - 2, written, 2, std::string::npos) != 0) std::abort();
    USDBase filter;
    filter.SetConstraints(constraints);
    if (filter.CountAcceptedPoints(512, 0, 1) < 0) std::abort();
  } catch (const StreamException&) {
  }

  static const std::string path = "/tmp/oz-spectral-options-fuzz-" + std::to_string(getpid()) + ".inv";
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  std::vector<std::pair<float, float>> intervals;
  if (USDImportWiz2::ReadIntervalFile(path, intervals) && intervals.size() > USDImportWiz2::kMaxIntervals)
    std::abort();
  return 0;
}
