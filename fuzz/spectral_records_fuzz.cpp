// Reads arbitrary bytes as the stored record of every spectral filter class
// and as a filter chain. Nothing may crash or allocate what a corrupt count
// claims. A filter that was read is applied to a small matrix: it may refuse
// with the system's exception, never crash. Plug-in filters are left out:
// the fuzzer has no plug-in folder, so a stored plug-in filter only ever
// raises "Unable to load a plugin filter".
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "numeric/containers/NCDataMatrix.h"
#include "spectral/ChainedSModel.h"
#include "spectral/DerivateModel.h"
#include "spectral/EWMATransform.h"
#include "spectral/MSCModel.h"
#include "spectral/OSCModel.h"
#include "spectral/RowCenterTransform.h"
#include "spectral/SNVModel.h"
#include "spectral/SavitzkyGolayTransform.h"
#include "spectral/WCSModel.h"
#include "spectral/WCTSModel.h"
#include "spectral/WDSModel.h"
#include "spectral/WOSCModel.h"
#include "utilities/Exception.h"
#include "fuzz/record_fuzz_support.h"

namespace {

template <class Filter>
void CheckFilter(const std::string& bytes) {
  std::istringstream is(bytes);
  SpectralModel* filter = nullptr;
  try {
    filter = new Filter(is);
  } catch (const Exception&) {
    delete filter;
    return;
  }
  if (is.good()) {
    NCDataMatrix<float> m(3, 8, 1.0f);
    for (int j = 1; j <= 8; ++j) m(2, j, static_cast<float>(j));
    try {
      const NCDataMatrix<float> out = filter->Transform(&m);
      (void)out;
      (void)filter->GetModelSummary(nullptr);
    } catch (const Exception&) {
    }
  }
  filter->DecrementUseCount();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::WriteSeedsIfAsked([] {
    SNVModel snv;
    RowCenterTransform center;
    DerivateModel derivative;
    EWMATransform ewma;
    MSCModel msc;
    return std::vector<std::string>{fuzzsupport::Written(snv), fuzzsupport::Written(center),
                                    fuzzsupport::Written(derivative), fuzzsupport::Written(ewma),
                                    fuzzsupport::Written(msc)};
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 1 << 16) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  CheckFilter<ChainedSModel>(bytes);
  CheckFilter<DerivateModel>(bytes);
  CheckFilter<EWMATransform>(bytes);
  CheckFilter<MSCModel>(bytes);
  CheckFilter<OSCModel>(bytes);
  CheckFilter<RowCenterTransform>(bytes);
  CheckFilter<SNVModel>(bytes);
  CheckFilter<SavitzkyGolayTransform>(bytes);
  CheckFilter<WCSModel>(bytes);
  CheckFilter<WCTSModel>(bytes);
  CheckFilter<WDSModel>(bytes);
  CheckFilter<WDTSModel>(bytes);
  CheckFilter<WOSCModel>(bytes);
  CheckFilter<OSCWModel>(bytes);
  return 0;
}
