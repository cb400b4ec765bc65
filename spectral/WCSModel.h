#pragma once
// Wavelet compression of spectra: each row is wavelet-transformed and only
// the kept coefficients become the filtered dataset's variables. The filter
// also maps back: vectors on the kept coefficients to spectra, coefficient
// variables to the original variables' names. Record "WCSMODEL" 3.
#include <memory>

#include "numeric/containers/BoolVector.h"
#include "numeric/containers/NCDataVector.h"
#include "numeric/containers/NCIntegralVector.h"
#include "numeric/scaling/NCTransform.h"
#include "spectral/SpectralModel.h"

class NCStringVector;
class NCVariables;
class WaveletOptions;

class WCSModel : public SpectralModel {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  // Empty kept list and basis, a transformation that changes nothing.
  WCSModel();
  WCSModel(int length, const IndexVector* kept, const BoolVector* basis, const WaveletOptions* options,
           const NCTransform* transformation, const IndexVector* detailLevels, double energy);
  explicit WCSModel(std::istream& is);
  // Copies every owned part and shares the unique list.
  WCSModel(const WCSModel& other);
  ~WCSModel() override;

  int GetLength() const { return m_length; }
  const BoolVector& GetBasis() const { return m_basis; }
  int GetWaveletFunction() const { return m_function; }
  int GetWaveletOrder() const { return m_order; }
  int GetDetrendMode() const { return m_detrend; }
  double GetEnergy() const { return m_energy; }
  const IndexVector* GetDetailLevels() const { return m_detailLevels.get(); }
  const NCTransform& GetTransformation() const { return m_transform; }

  // v holds one value per kept coefficient; the spectrum of length values,
  // owned by the caller. Raises NCError (text 21013) when a value cannot be
  // back-transformed or v does not fit the kept coefficients.
  NCDataVector<float>* BackwardTransform(const NCDataVector<float>* v) const;
  // One value per transformed variable of the filter: the value of values
  // whose ID in ids equals it, 0 when absent. Owned by the caller.
  NCDataVector<float>* GetTransformedVector(const NCDataVector<float>* values, const IDVector* ids) const;
  // The names of ids with the block of coefficient variables replaced by the
  // original variables' names (identifier level idIndex); null when idIndex
  // exceeds the variables' identifier levels. Owned by the caller.
  NCStringVector* GetOriginalVarIDs(const NCVariables* variables, const IDVector* ids, int idIndex,
                                    const NCStringVector* names) const;
  const IDVector* GetWCSOriginalVarVec(bool unique) const;
  void SetWCSOriginalIDs(IDVector* ids);
  void SetUniqieOriginalVars(const IDVector& ids);
  const IDVector* GetUniqieOriginalVars() const { return m_unique.get(); }
  static CString GetVarName(int n);

  std::string GetModelSummaryBody() const;

  const IndexVector* GetCompressedIndex() const override { return &m_kept; }
  std::string GetModelSummary(const ModelProject* project) const override;
  const WCSModel* GetWCSModel() const override { return this; }
  // The name of the coefficient at that kept position ("$WC_17").
  CString GetTransformedVariablePreefix(int position) const override;
  const char* GetTransformName() const override;
  NCDataMatrix<float> Transform(const NCDataMatrix<float>* data) const override;
  bool TransformsToNewVariables() const override { return true; }
  EFilterType GetFilterType() const override { return FilterWCS; }

protected:
  bool UStreamableStartWrite(std::ostream& os) override;
  bool UStreamableStartRead(std::istream& is) override;
  void UStreamableReset() override;

private:
  bool ReadStreamDirectory(std::istream& is);
  bool ReadOldVersion(std::istream& is, int version);

  bool m_wcsStarted = false;
  int m_length = 0;
  std::unique_ptr<IDVector> m_wcsOriginalIDs;
  IndexVector m_kept;
  BoolVector m_basis;
  int m_function = 2;
  int m_order = 1;
  int m_detrend = 1;
  mutable std::unique_ptr<NCStringVector> m_names;
  std::unique_ptr<IndexVector> m_detailLevels;
  double m_energy = -99;
  NCTransform m_transform;
  std::shared_ptr<const IDVector> m_unique;
};

// The summary table and paragraph that the wavelet compression and
// denoising filters share.
std::string WaveletSummaryBody(int detrend, int function, int order, bool bestBasis, double energy,
                               const NCIntegralVector<int, -99>* detailLevels, int coefficients, bool energyRow);
// Reports the cells a transformation could not transform (at most 100) to
// the user, under the caption of string 21011.
class NCTransformErrors;
void InformTransformErrors(NCTransformErrors& errors);
