#pragma once
// Choosing single wavelet coefficients: for spectra those whose values vary
// most over the observations (by sum of squares for denoising), for time
// series those that are largest for the target variable. The measure ranks
// the positions; compression keeps the first count of them in ascending
// order. Driven by a deriving class like WCSDetailsCalculations; copies
// share every result.
#include "numeric/containers/BoolVector.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCDataVector.h"
#include "numeric/containers/NCIntegralVector.h"
#include "spectral/SpectralModel.h"
#include "utilities/OvPointer.h"

class OSCDataSelected;
class OSCDataSourceAdapter;
class WaveletOptions;

class WCSVarianceCalculations {
public:
  WCSVarianceCalculations(const WCSVarianceCalculations&) = default;
  WCSVarianceCalculations& operator=(const WCSVarianceCalculations&) = default;
  virtual ~WCSVarianceCalculations() = default;

  // The measure, sorted by decreasing value once measured.
  const NCDataVector<float>* GetCoefficientMeasure() const { return m_measure.Get(); }
  const NCIntegralVector<int, -99>* GetCoefficientOrder() const { return m_order.Get(); }
  const NCDataMatrix<float>* GetCoefficients() const { return m_coefficients.Get(); }
  const NCDataMatrix<float>* GetXCoefficients() const { return m_xCoefficients.Get(); }
  const NCDataMatrix<float>* GetYCoefficients() const { return m_yCoefficients.Get(); }
  const NCDataVector<float>* GetVariableMeans() const { return m_means.Get(); }
  const NCDataVector<float>* GetVariableStdDevs() const { return m_stdDevs.Get(); }
  const NCIntegralVector<int, -99>* GetKeptCoefficients() const { return m_kept.Get(); }
  const BoolVector* GetBestBasis() const { return m_bestBasis.Get(); }
  const NCDataMatrix<float>* GetCompressedData() const { return m_compressed.Get(); }

protected:
  WCSVarianceCalculations(OSCDataSourceAdapter* source, WaveletOptions* options);

  virtual void CalcWC(SpectralModel::EFilterType type, const OSCDataSelected* selected, bool transformed);
  virtual void CalcWCVariance(SpectralModel::EFilterType type);
  // 1 <= count <= coefficients; the approximation coefficient is always kept.
  virtual void Compress(int count);
  // 2 <= count <= coefficients.
  virtual void Compress_WCTS(int count);
  virtual void CalcWC_WCTS();
  virtual void CalcWCVariance_WCTS();

private:
  static NCDataVector<float>* MakeColumn_WCTS(const NCDataMatrix<float>* m, int column, NCDataVector<float>* target);
  void RankMeasure();

  OvPointer<NCDataVector<float>> m_measure;
  WaveletOptions* m_options = nullptr;
  OvPointer<NCDataMatrix<float>> m_coefficients;
  OvPointer<NCDataVector<float>> m_stdDevs;
  OvPointer<NCIntegralVector<int, -99>> m_kept;
  OvPointer<BoolVector> m_bestBasis;
  OvPointer<NCDataMatrix<float>> m_compressed;
  OvPointer<NCDataVector<float>> m_means;
  OSCDataSourceAdapter* m_source = nullptr;
  OvPointer<NCIntegralVector<int, -99>> m_order;
  OvPointer<NCDataMatrix<float>> m_xCoefficients;
  OvPointer<NCDataMatrix<float>> m_yCoefficients;
};
