// Reads arbitrary bytes as a stored PLS model ("PLS" of versions 2 to 5
// with the "OnMo", "PModel" and "PMo" parts inside). Nothing may crash or
// read beyond what was stored; a model that was read answers its stored
// results, is written, and reads back.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "model/pls/NCPLSModel.h"
#include "platform/ncutil/NCError.h"
#include "fuzz/record_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::MuteUser();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  auto* model = new NCPLSModel(0, nullptr, nullptr, true);
  if (fuzzsupport::ReadRecord(bytes, static_cast<UStreamBase&>(*model))) {
    const int A = model->GetComponents();
    // Shapes the kernels refuse (stored P, W and C that do not multiply)
    // are errors, not crashes.
    for (int a = -1; a <= model->GetComponentsCalculated() + 1 && a <= 64; ++a) try {
      model->GetDModX(a, TriState::No, TriState::No);
      model->GetR2X(a);
      model->GetR2Y(a);
      model->GetSSY(a);
      model->GetSSVarY(a);
      model->GetYResidualVariance(a);
      for (int m = 1; m <= model->SizeYTerms() + 1 && m <= 64; ++m) model->GetR2VYCum(a, m);
      model->GetVIP(a, TriState::No);
      model->GetRawCoefficients(a);
      model->GetYPred(a, TriState::No, TriState::No);
    } catch (const NCError&) {
    }
    model->GetW(TriState::No);
    model->GetC();
    model->GetU();
    model->GetQ2VY();
    model->GetQ2VYCum();
    try {
      model->GetWStar(TriState::No);
    } catch (const NCError&) {
    }
    for (int a = 0; a <= A + 1 && a <= 64; ++a) {
      model->GetCCVSet(a);
      model->GetWCVSet(a, TriState::No);
      try {
        model->GetWStarCVSet(a, TriState::No);
        model->GetVIPCVSet(a, TriState::No);
      } catch (const NCError&) {
      }
    }
    try {
      // Without a project the residuals cannot be had: an error, not a crash.
      model->GetRawYResiduals(1);
    } catch (const NCError&) {
    }
    std::ostringstream os;
    os << static_cast<const UStreamBase&>(*model);
    auto* again = new NCPLSModel(0, nullptr, nullptr, true);
    fuzzsupport::ReadRecord(os.str(), static_cast<UStreamBase&>(*again));
    again->DecrementUseCount();
  }
  model->DecrementUseCount();
  return 0;
}
