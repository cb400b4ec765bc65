#pragma once
// Takes vectors and variable lists of a model fitted on wavelet-compressed
// spectra back to the original spectral variables, so that loadings,
// weights, coefficients and VIP can be shown as spectra; and decides whether
// a workset allows that. The coefficient variables form one block in the
// model's variable order; the variables before and after it are kept.
#include "numeric/containers/NCDataVector.h"
#include "numeric/containers/NCIntegralVector.h"

class ColumnTerms;
class NCStringVector;
class NCVariables;
class PSPipe;
class ProjectionModel;
class WCSModel;
class WorksetSpec;

class WaveletReconstructor {
public:
  // The kind of vector: 0 to 4 are in the model's scaled units (0 loadings
  // and coefficients, 1 W, 2 W*, 3 and 4 as 0) and are divided by their
  // scaling weights first; 5 is in the units of the data; 6 is VIP, computed
  // anew over the original variables.
  enum RecVecType : int {
    Loading = 0,
    Weight = 1,
    WeightStar = 2,
    Scaled3 = 3,
    Scaled4 = 4,
    Unscaled = 5,
    VIP = 6,
  };
  typedef NCIntegralVector<unsigned long, 0> IDVector;

  // New vectors owned by the caller; null for a type above 6, or VIP of a
  // model without a predictive part. A vector without coefficients comes
  // back as a copy.
  static NCDataVector<float>* ReconstructVector(const WCSModel* wcs, RecVecType type, const NCDataVector<float>* v,
                                                const IDVector* ids, const ProjectionModel* model,
                                                const NCDataVector<float>* weights);
  static NCDataVector<float>* ReconstructVector(const WCSModel* wcs, RecVecType type, const NCDataVector<float>* v,
                                                const ColumnTerms* terms, const ProjectionModel* model,
                                                const PSPipe* pipe, const ColumnTerms* terms2);

  static IDVector* ReconstructVariableNames(const WCSModel* wcs, const IDVector* ids, bool unique);
  static ColumnTerms* ReconstructVariableNames(const WCSModel* wcs, const ColumnTerms* terms,
                                               const ColumnTerms* terms2, bool unique);
  static NCStringVector* ReconstructVariableNames(const WCSModel* wcs, const NCVariables* variables,
                                                  const IDVector* ids, int idIndex, const NCStringVector* names);

  // False, with one message the user can switch off, when a term on a
  // compressed variable is expanded, lagged, transformed or in Y.
  static bool IsReconstructableModel(const WCSModel* wcs, const WorksetSpec* spec);
};
