#pragma once
// The record of a time-series wavelet compression (the compressed dataset is
// built by the spectral project); applied to new data it only centres each
// variable. Record "WCTSMODEL" 2.
#include <memory>

#include "numeric/containers/BoolVector.h"
#include "numeric/containers/NCDataVector.h"
#include "numeric/containers/NCIntegralVector.h"
#include "spectral/SpectralModel.h"
#include "spectral/WaveletOptions.h"

class NCStringVector;
class VariableInfo;

class WCTSModel : public SpectralModel {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  WCTSModel();
  WCTSModel(const NCDataVector<float>* means, const WaveletOptions* options, const IndexVector* detailLevels,
            float energy, int coefficientCount, const VariableInfo* target);
  explicit WCTSModel(std::istream& is);
  WCTSModel(const WCTSModel& other);
  ~WCTSModel() override;

  const NCDataVector<float>& GetMeans() const { return m_means; }
  const WaveletOptions& GetOptions() const { return m_options; }
  int GetCoefficientCount() const { return m_coefficientCount; }
  const VariableInfo* GetTarget() const { return m_target.get(); }
  // Observation names "$WTS_<position>" for the kept coefficients; owned by
  // the caller.
  static NCStringVector* MakeObsNames(const IndexVector* kept, const BoolVector* basis);

  std::string GetModelSummary(const ModelProject* project) const override;
  CString GetTransformedVariablePreefix(int) const override { return CString(); }
  const char* GetTransformName() const override;
  // Each column minus its own mean when there are more than 10 rows, else
  // minus the stored mean of that variable.
  NCDataMatrix<float> Transform(const NCDataMatrix<float>* data) const override;
  EFilterType GetFilterType() const override { return FilterWCTS; }
  int GetMinNumYVariables() const override { return 1; }

protected:
  bool UStreamableStartWrite(std::ostream& os) override;
  bool UStreamableStartRead(std::istream& is) override;
  void UStreamableReset() override;

private:
  NCDataVector<float> m_means;
  WaveletOptions m_options;
  std::unique_ptr<IndexVector> m_detailLevels;
  float m_energy = -99;
  int m_coefficientCount = 0;
  std::unique_ptr<VariableInfo> m_target;
  bool m_wctsStarted = false;
};
