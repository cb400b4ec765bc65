#pragma once
// Exponentially weighted moving average along each row, through the EWMA
// control chart. Target, standard deviation and lambda of -99 are not set;
// without a lambda the chart estimates one per row. Record "EWMATransform" 1.
#include "spectral/SpectralModel.h"

class EWMATransform : public SpectralModel {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  EWMATransform() = default;
  explicit EWMATransform(float lambda) : m_lambda(lambda) {}
  explicit EWMATransform(std::istream& is);
  EWMATransform(const EWMATransform& other) = default;
  EWMATransform& operator=(const EWMATransform& other) = default;

  double GetLambda() const { return m_lambda; }
  double GetTarget() const { return m_target; }
  double GetStdDev() const { return m_stdDev; }
  int GetSubgroupSize() const { return m_subgroupSize; }

  std::string GetModelSummary(const ModelProject* project) const override;
  CString GetTransformedVariablePreefix(int) const override { return CString("EWMA:"); }
  const char* GetTransformName() const override { return "EWMA"; }
  // A chart series shorter than the row (subgroups above 1, only from a
  // stored record) leaves the rest of the output row missing.
  NCDataMatrix<float> Transform(const NCDataMatrix<float>* data) const override;
  EFilterType GetFilterType() const override { return FilterEWMA; }

protected:
  bool UStreamableStartWrite(std::ostream& os) override;
  bool UStreamableStartRead(std::istream& is) override;
  void UStreamableReset() override;

private:
  bool m_ewmaStarted = false;
  double m_target = -99;
  double m_stdDev = -99;
  double m_lambda = -99;
  int m_subgroupSize = 1;
};
