#pragma once
// Savitzky-Golay smoothing of each row with moving quadratic or cubic local
// fits. Settings only. Record "SavitzkyGolayTransform" 1.
#include "numeric/signal/Derivate.h"
#include "spectral/SpectralModel.h"

class SavitzkyGolayTransform : public SpectralModel {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  SavitzkyGolayTransform() = default;
  SavitzkyGolayTransform(Derivate<float>::PolynomialOrder order, int window) : m_order(order), m_window(window) {}
  explicit SavitzkyGolayTransform(std::istream& is);
  SavitzkyGolayTransform(const SavitzkyGolayTransform& other) = default;

  Derivate<float>::PolynomialOrder GetPolynomOrder() const { return m_order; }
  int GetSubModelLength() const { return m_window; }

  std::string GetModelSummary(const ModelProject* project) const override;
  CString GetTransformedVariablePreefix(int) const override { return CString("S-G:"); }
  const char* GetTransformName() const override { return "Savitzky-Golay"; }
  NCDataMatrix<float> Transform(const NCDataMatrix<float>* data) const override;
  EFilterType GetFilterType() const override { return FilterSavitzkyGolay; }

protected:
  bool UStreamableStartWrite(std::ostream& os) override;
  bool UStreamableStartRead(std::istream& is) override;
  void UStreamableReset() override;

private:
  bool m_sgStarted = false;
  Derivate<float>::PolynomialOrder m_order = Derivate<float>::Quadratic;
  int m_window = 5;
};
