// Reads arbitrary bytes as the "PModel" part of a stored model (the flat
// layout of version 1 and the directories of versions 2 and 3) through a
// model class that adds no record of its own. Nothing may crash or
// allocate what a corrupt count claims; a model that was read is written
// and read again, and its plain statistics are asked for.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "model/projection/ProjectionModel.h"
#include "fuzz/record_fuzz_support.h"

namespace {

class FuzzedModel : public ProjectionModel {
public:
  FuzzedModel() : ProjectionModel(0, nullptr, nullptr) {}
  void AutoFit(NCProgress*) override {}
  void SetZeroComponentModel() override {}
  NCDataVector<float> GetDModX(int, TriState::State, TriState::State) const override { return {}; }
  NCDataVector<float> GetPModX(int) const override { return {}; }
  NCDataMatrix<float> GetXPred(int, TriState::State, TriState::State, TriState::State) const override { return {}; }
  NCPredictions* Predict(PSData*, const char*) const override { return nullptr; }

protected:
  SignificanceE::Significance GetSignificance() const override { return SignificanceE::NA; }
  NCDataMatrix<float> GetRawXResiduals(int) const override { return NCDataMatrix<float>(); }
  void SetOldMembersToDerivedClass(OldMembers&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::MuteUser();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  auto* model = new FuzzedModel;
  if (fuzzsupport::ReadRecord(bytes, static_cast<UStreamBase&>(*model))) {
    for (int a = -1; a <= model->GetComponents() + 1 && a <= 64; ++a) {
      model->GetR2X(a);
      model->GetR2XCum(a);
      model->GetEigenValue(a);
      model->GetT2(a);
      model->GetTCVSet(a);
      model->GetPCVStdDev(a, TriState::No);
    }
    model->GetT();
    model->GetP(TriState::No);
    std::ostringstream os;
    os << static_cast<const UStreamBase&>(*model);
    auto* again = new FuzzedModel;
    fuzzsupport::ReadRecord(os.str(), static_cast<UStreamBase&>(*again));
    again->DecrementUseCount();
  }
  model->DecrementUseCount();
  return 0;
}
