#pragma once
// Row centring: the mean of each row's present values is subtracted from
// them. No settings. Record "RowCenterTransform" 1.
#include "spectral/SpectralModel.h"

class RowCenterTransform : public SpectralModel {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  RowCenterTransform() = default;
  explicit RowCenterTransform(std::istream& is);
  RowCenterTransform(const RowCenterTransform& other) = default;
  RowCenterTransform& operator=(const RowCenterTransform& other) = default;

  std::string GetModelSummary(const ModelProject* project) const override;
  CString GetTransformedVariablePreefix(int) const override { return CString("RC:"); }
  const char* GetTransformName() const override { return "Row Center"; }
  NCDataMatrix<float> Transform(const NCDataMatrix<float>* data) const override;
  EFilterType GetFilterType() const override { return FilterRowCenter; }

protected:
  bool UStreamableStartWrite(std::ostream& os) override;
  bool UStreamableStartRead(std::istream& is) override;
  void UStreamableReset() override;

private:
  bool m_rowCenterStarted = false;
};
