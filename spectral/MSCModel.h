#pragma once
// Multiplicative scatter correction: each row is regressed on a reference
// spectrum (the column means of the data the filter was fitted on) and
// corrected with the row's intercept and slope. Record "MSCMODEL" 2.
#include "numeric/containers/NCDataVector.h"
#include "spectral/SpectralModel.h"

class MSCModel : public SpectralModel {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  // An empty reference spectrum.
  MSCModel() = default;
  // Fits the reference spectrum on the listed 1-based rows and columns of
  // data (null: all, in order). Raises Exception "Unable to perform MSC,
  // every column has the same average." when no reference value is present
  // or all present ones are equal.
  MSCModel(const IndexVector* observations, const IndexVector* variables, const NCDataMatrix<float>* data);
  explicit MSCModel(std::istream& is);
  MSCModel(const MSCModel& other) = default;
  MSCModel& operator=(const MSCModel& other) = default;

  const NCDataVector<float>& GetReference() const { return m_reference; }

  std::string GetModelSummary(const ModelProject* project) const override;
  CString GetTransformedVariablePreefix(int) const override { return CString("MSC:"); }
  const char* GetTransformName() const override { return "MSC"; }
  // A matrix whose width differs from the reference raises Exception.
  NCDataMatrix<float> Transform(const NCDataMatrix<float>* data) const override;
  EFilterType GetFilterType() const override { return FilterMSC; }

protected:
  bool UStreamableStartWrite(std::ostream& os) override;
  bool UStreamableStartRead(std::istream& is) override;
  void UStreamableReset() override;

private:
  bool m_mscStarted = false;
  NCDataVector<float> m_reference;
};
