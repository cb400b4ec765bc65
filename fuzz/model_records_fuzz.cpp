// Reads arbitrary bytes as the stored records of the model library that do
// not need a project: the model information record (all seven versions),
// the model and prediction options (current and legacy layouts) and the
// PLS-tree settings. Nothing may crash or allocate what a corrupt count
// claims; a record that was read is written and read again.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "model/info/ModelInfo.h"
#include "model/info/PLSTreeProperties.h"
#include "model/options/NCModelOptions.h"
#include "model/options/NCPredictionOptions.h"
#include "fuzz/record_fuzz_support.h"

namespace {

template <class T>
void ReadWriteRead(const std::string& bytes) {
  T object;
  if (!fuzzsupport::ReadRecord(bytes, object)) return;
  std::ostringstream os;
  os << object;
  T again;
  fuzzsupport::ReadRecord(os.str(), again);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::WriteSeedsIfAsked([] {
    ModelInfo info;
    NCModelOptions options;
    NCPredictionOptions prediction;
    PLSTreeProperties tree;
    std::ostringstream treeBytes;
    tree.WriteObject(treeBytes);
    return std::vector<std::string>{fuzzsupport::Written(info), fuzzsupport::Written(options),
                                    fuzzsupport::Written(prediction), treeBytes.str()};
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::MuteUser();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  ReadWriteRead<ModelInfo>(bytes);
  ReadWriteRead<NCModelOptions>(bytes);
  ReadWriteRead<NCPredictionOptions>(bytes);
  {
    std::istringstream is(bytes);
    NCModelOptions options;
    options.OldRead(is);
  }
  {
    std::istringstream is(bytes);
    PLSTreeProperties tree;
    if (tree.ReadObject(is)) {
      std::ostringstream os;
      tree.WriteObject(os);
    }
  }
  return 0;
}
