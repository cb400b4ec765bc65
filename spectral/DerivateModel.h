#pragma once
// First, second or third derivative of each row from moving quadratic or
// cubic local fits (Savitzky-Golay). Settings only. Record "DerivateModel" 2
// (a directory); version 1 held the same four values packed.
#include "numeric/signal/Derivate.h"
#include "spectral/SpectralModel.h"

class DerivateModel : public SpectralModel {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  DerivateModel() = default;
  DerivateModel(Derivate<float>::PolynomialOrder order, int window, int derivativeOrder, float xStride);
  explicit DerivateModel(std::istream& is);
  DerivateModel(const DerivateModel& other) = default;

  Derivate<float>::PolynomialOrder GetPolynomOrder() const { return m_order; }
  int GetSubModelLength() const { return m_window; }
  int GetDerivateOrder() const { return m_derivativeOrder; }
  float GetXStride() const { return m_xStride; }

  std::string GetModelSummary(const ModelProject* project) const override;
  CString GetTransformedVariablePreefix(int n) const override;
  const char* GetTransformName() const override;
  // Fewer columns than the window raise Exception (text 21001 with both
  // numbers).
  NCDataMatrix<float> Transform(const NCDataMatrix<float>* data) const override;
  EFilterType GetFilterType() const override { return FilterDerivate; }
  int GetMinNumObservations() const override { return 1; }
  int GetMinNumXVariables() const override { return 6; }

protected:
  bool UStreamableStartWrite(std::ostream& os) override;
  bool UStreamableStartRead(std::istream& is) override;
  void UStreamableReset() override;

private:
  Derivate<float>::PolynomialOrder m_order = Derivate<float>::Quadratic;
  int m_window = 5;
  int m_derivativeOrder = 1;
  float m_xStride = 1.0f;
  bool m_derivateStarted = false;
};

// The window check and row loop that the derivative and smoothing filters
// share; throws the text of string 21001 when the data are narrower than the
// window.
void CheckSubModelLength(int window, int columns);
