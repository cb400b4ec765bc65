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
#include "utilities/usercomm/UserComm.h"

namespace {

template <class T>
bool ReadModelRecord(const std::string& bytes, T& object) {
  std::istringstream is(bytes);
  is >> object;
  return !(is.fail() || is.bad());
}

template <class T>
void ReadWriteRead(const std::string& bytes) {
  T object;
  if (!ReadModelRecord(bytes, object)) return;
  std::ostringstream os;
  os << object;
  T again;
  ReadModelRecord(os.str(), again);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static MuteUserComm* quiet = [] {
    auto* comm = new MuteUserComm;
    UserComm::SetUserComm(comm);
    return comm;
  }();
  (void)quiet;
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
