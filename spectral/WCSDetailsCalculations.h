#pragma once
// Choosing wavelet coefficients by whole detail levels: the selected data
// are wavelet-transformed, the share of the detail energy in each level is
// measured, and every coefficient of the levels the user marks is kept (with
// the approximation coefficient, except for time-series compression).
//
// A driving class derives from this one: it runs the transform and energy
// steps, sets the level marks, compresses, and hands the kept positions and
// the compressed data to the filter it builds. Copies share every result.
#include <vector>

#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCDataVector.h"
#include "numeric/containers/NCIntegralVector.h"
#include "spectral/SpectralModel.h"
#include "utilities/OvPointer.h"

class OSCDataSelected;
class OSCDataSourceAdapter;
class WaveletOptions;


class WCSDetailsCalculations {
public:
  typedef std::vector<unsigned char> LevelMarks;  // entries 1..levels; entry 0 unused

  WCSDetailsCalculations(const WCSDetailsCalculations&) = default;
  WCSDetailsCalculations& operator=(const WCSDetailsCalculations&) = default;
  virtual ~WCSDetailsCalculations() = default;

  // Results of the steps; null before the step that makes them.
  const NCDataVector<float>* GetDetailEnergies() const { return m_energies.Get(); }
  const NCDataVector<float>* GetVariableMeans() const { return m_means.Get(); }
  const NCDataVector<float>* GetVariableStdDevs() const { return m_stdDevs.Get(); }
  const NCDataMatrix<float>* GetXCoefficients() const { return m_xCoefficients.Get(); }
  const NCDataMatrix<float>* GetYCoefficients() const { return m_yCoefficients.Get(); }
  const NCIntegralVector<int, -99>* GetKeptCoefficients() const { return m_kept.Get(); }
  const NCDataMatrix<float>* GetCompressedData() const { return m_compressed.Get(); }
  const LevelMarks* GetLevelsUsed() const { return m_levelsUsed.Get(); }
  int GetNumLevels() const { return m_numLevels; }
  int GetNumCoefficients() const { return m_numCoefficients; }

protected:
  WCSDetailsCalculations(OSCDataSourceAdapter* source, WaveletOptions* options);

  // Transform step; transformed says the selected data already carry the
  // selection's X transformation.
  virtual void CalcWC(SpectralModel::EFilterType type, const OSCDataSelected* selected, bool transformed);
  virtual void CalcWCEnergy(SpectralModel::EFilterType type);
  virtual void Compress(SpectralModel::EFilterType type);

  // Level marks for the driving class to set (1 keeps the level); made by
  // the energy step.
  LevelMarks* GetLevelMarks() { return m_levelMarks.Get(); }

private:
  static NCDataMatrix<float>* ExtractRow(const NCDataMatrix<float>* m, int row, NCDataMatrix<float>* target);

  OvPointer<NCDataVector<float>> m_energies;
  OvPointer<NCDataVector<float>> m_means;
  OvPointer<LevelMarks> m_levelsUsed;
  OvPointer<NCDataMatrix<float>> m_xCoefficients;
  OvPointer<LevelMarks> m_levelMarks;
  int m_numLevels = 0;
  WaveletOptions* m_options = nullptr;
  int m_numCoefficients = 0;
  OvPointer<NCIntegralVector<int, -99>> m_kept;
  OvPointer<NCDataMatrix<float>> m_compressed;
  OvPointer<NCDataVector<float>> m_stdDevs;
  OSCDataSourceAdapter* m_source = nullptr;
  OvPointer<NCDataMatrix<float>> m_yCoefficients;
};
