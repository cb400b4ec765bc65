// Reads arbitrary bytes as a stored PCA model ("PCA" of versions 2 to 4
// with the "OnMo" and "PModel" parts inside). Nothing may crash or read
// beyond what was stored; a model that was read answers its stored
// results, is written, and reads back.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "model/pca/NCPCModel.h"
#include "platform/ncutil/NCError.h"
#include "fuzz/record_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::MuteUser();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  auto* model = new NCPCModel(0, nullptr, nullptr);
  if (fuzzsupport::ReadRecord(bytes, static_cast<UStreamBase&>(*model))) {
    for (int a = -1; a <= model->GetComponentsCalculated() + 1 && a <= 64; ++a) {
      model->GetDModX(a, TriState::No, TriState::No);
      model->GetR2X(a);
      model->GetSignificance(a);
    }
    model->GetQ2VX();
    model->GetQ2VXCum();
    model->GetT();
    try {
      // Without a project the residuals cannot be had: an error, not a crash.
      model->GetPModX(1);
    } catch (const NCError&) {
    }
    std::ostringstream os;
    os << static_cast<const UStreamBase&>(*model);
    auto* again = new NCPCModel(0, nullptr, nullptr);
    fuzzsupport::ReadRecord(os.str(), static_cast<UStreamBase&>(*again));
    again->DecrementUseCount();
  }
  model->DecrementUseCount();
  return 0;
}
