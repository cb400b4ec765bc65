#pragma once
// Standard normal variate: each row is centred on its mean and divided by
// its standard deviation. No settings, nothing fitted. Record "SNVMODEL" 2.
#include "spectral/SpectralModel.h"

class SNVModel : public SpectralModel {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  SNVModel() = default;
  explicit SNVModel(std::istream& is);
  SNVModel(const SNVModel& other) = default;
  SNVModel& operator=(const SNVModel& other) = default;

  std::string GetModelSummary(const ModelProject* project) const override;
  CString GetTransformedVariablePreefix(int) const override { return CString("SNV:"); }
  const char* GetTransformName() const override { return "SNV"; }
  NCDataMatrix<float> Transform(const NCDataMatrix<float>* data) const override;
  EFilterType GetFilterType() const override { return FilterSNV; }

protected:
  bool UStreamableStartWrite(std::ostream& os) override;
  bool UStreamableStartRead(std::istream& is) override;
  void UStreamableReset() override;

private:
  bool m_snvStarted = false;
};
