#pragma once
// Wavelet denoising of spectra: each row is wavelet-transformed, every
// coefficient outside the kept set is set to zero and the row is
// transformed back (detrended: the removed offset and slope are not added
// back). Record "WDSMODEL" 3. WDTSModel denoises each variable's series over
// the observations and records the decimation and the target variable
// (record "WDTSMODEL" 2).
#include <memory>

#include "numeric/containers/BoolVector.h"
#include "numeric/containers/NCIntegralVector.h"
#include "spectral/SpectralModel.h"
#include "spectral/WaveletOptions.h"

class VariableInfo;

class WDSModel : public SpectralModel {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  WDSModel();
  WDSModel(const IndexVector* kept, const BoolVector* basis, const WaveletOptions* options, float energy,
           const IndexVector* detailLevels);
  explicit WDSModel(std::istream& is);
  WDSModel(const WDSModel& other);
  ~WDSModel() override;

  const WaveletOptions& GetOptions() const { return m_options; }
  float GetEnergy() const { return m_energy; }
  const IndexVector* GetDetailLevels() const { return m_detailLevels.get(); }

  const IndexVector* GetCompressedIndex() const override { return &m_kept; }
  std::string GetModelSummary(const ModelProject* project) const override;
  CString GetTransformedVariablePreefix(int) const override { return CString("WDS:"); }
  const char* GetTransformName() const override;
  // Raises Exception (text 21016 or 21017) for a row without present values.
  NCDataMatrix<float> Transform(const NCDataMatrix<float>* data) const override;
  EFilterType GetFilterType() const override { return FilterWDS; }
  int GetMinNumObservations() const override { return 1; }

protected:
  bool UStreamableStartWrite(std::ostream& os) override;
  bool UStreamableStartRead(std::istream& is) override;
  void UStreamableReset() override;
  std::string GetHTMLBody() const;
  NCDataMatrix<float> DenoiseRows(const NCDataMatrix<float>& data) const;

private:
  bool ReadStreamDirectory(std::istream& is);

  bool m_wdsStarted = false;
  IndexVector m_kept;
  BoolVector m_basis;
  WaveletOptions m_options;
  float m_energy = -99;
  std::unique_ptr<IndexVector> m_detailLevels;
};

class WDTSModel : public WDSModel {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  WDTSModel();
  WDTSModel(const IndexVector* kept, const BoolVector* basis, const WaveletOptions* options, float energy,
            const IndexVector* detailLevels, int decimation, const VariableInfo* target);
  explicit WDTSModel(std::istream& is);
  WDTSModel(const WDTSModel& other);
  ~WDTSModel() override;

  int GetDecimation() const { return m_decimation; }
  const VariableInfo* GetTarget() const { return m_target.get(); }

  std::string GetModelSummary(const ModelProject* project) const override;
  CString GetTransformedVariablePreefix(int) const override { return CString("WDTS:"); }
  const char* GetTransformName() const override;
  NCDataMatrix<float> Transform(const NCDataMatrix<float>* data) const override;
  EFilterType GetFilterType() const override { return FilterWDTS; }

protected:
  bool UStreamableStartWrite(std::ostream& os) override;
  bool UStreamableStartRead(std::istream& is) override;
  void UStreamableReset() override;

private:
  bool m_wdtsStarted = false;
  int m_decimation = 1;
  std::unique_ptr<VariableInfo> m_target;
};
