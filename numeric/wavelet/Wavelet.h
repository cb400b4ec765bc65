#pragma once
// Discrete wavelet transforms of signals measured along one axis (spectra,
// time series): the periodic transform with optional detrending and padding,
// the bookkeeping of compressed coefficient sets, energy per detail level,
// and wavelet packets with a best basis chosen by entropy.
//
// Every member is static and the class holds no state beyond the built-in
// coefficient tables and the display names, so the functions may run on
// several threads at once for different data. Functions that produce a
// vector or a matrix fill the object passed as their last argument (and
// return it) or, when that argument is null, return a new object that the
// caller owns; they report failure by a null result.
#include <cstdint>

#include "numeric/containers/BoolVector.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCDataVector.h"
#include "numeric/containers/NCIntegralVector.h"

class NCStringVector;

class Wavelet {
public:
  // What is removed from a signal before it is transformed.
  enum DetrendMode : int32_t {
    DetrendNone = 0,
    DetrendMean = 1,
    DetrendLinear = 2,
  };

  // The built-in wavelet families; each offers the orders listed by
  // GetNumFunctionOrder and GetFunctionOrderName.
  enum WaveletFunctionType : int32_t {
    Beylkin = 0,
    Coiflet = 1,
    Daubechies = 2,
    Symmlet = 3,
    Biorthogonal1 = 4,
    Biorthogonal2 = 5,
    Biorthogonal3 = 6,
    Biorthogonal4 = 7,
    Biorthogonal5 = 8,
    Biorthogonal6 = 9,
  };

  // The filter pair of one family and order, for analysis or synthesis.
  // Copies share the two vectors; whoever holds the pair last calls
  // CleanUp() once.
  struct WaveletFilters {
    NCDataVector<float>* highPass = nullptr;  // the wavelet filter
    NCDataVector<float>* lowPass = nullptr;   // the scaling filter

    // Deletes both vectors and forgets them.
    void CleanUp();
  };

  // Names and tables. The texts belong to the library.
  static const char* DetrendStr(DetrendMode mode);
  static DetrendMode Detrend(const char* name, DetrendMode fallback);
  static const char* WaveletFunctionStr(WaveletFunctionType type);
  static WaveletFunctionType WaveletFunction(const char* name, WaveletFunctionType fallback);
  static int GetNumFunctionOrder(WaveletFunctionType type);
  static const char* GetFunctionOrderName(WaveletFunctionType type, int order);
  static int GetFunctionOrderIndex(WaveletFunctionType type, const char* name);

  // Filter pairs; both members null for an unknown family or order.
  static WaveletFilters GetDecompositionFilter(WaveletFunctionType type, int order);
  static WaveletFilters GetReconstructionFilter(WaveletFunctionType type, int order);

  // The discrete wavelet transform and its inverse.
  static NCDataVector<float>* ForwardTransform(const NCDataVector<float>* x, const WaveletFilters& analysis,
                                               DetrendMode mode, double& offset, double& slope,
                                               NCDataVector<float>* out, bool pad);
  static NCDataMatrix<float>* ForwardTransformObswise(const NCDataMatrix<float>* X, const WaveletFilters& analysis,
                                                      DetrendMode mode, NCDataVector<float>*& offsets,
                                                      NCDataVector<float>*& slopes, NCDataMatrix<float>* out,
                                                      bool pad);
  static NCDataMatrix<float>* ForwardTransformVarwise(const NCDataMatrix<float>* X, const WaveletFilters& analysis,
                                                      DetrendMode mode, NCDataVector<float>*& offsets,
                                                      NCDataVector<float>*& slopes, NCDataMatrix<float>* out,
                                                      bool pad);
  static NCDataVector<float>* BackwardTransform(const NCDataVector<float>* coefficients,
                                                const WaveletFilters& synthesis, DetrendMode mode, int n,
                                                double offset, double slope, NCDataVector<float>* out);
  // Positions per level (level 1 first) and positions left untransformed
  // (finest level first) of an unpadded transform of length n.
  static NCIntegralVector<int, -99> GetNumInDetails(int n, int levels);
  static NCIntegralVector<int, -99> GetMovedIndexses(int n, int levels);

  // Compressed representations.
  static NCDataVector<float>* CompressVector(const NCDataVector<float>* coefficients,
                                             const NCIntegralVector<int, -99>* keep, NCDataVector<float>* out);
  static NCDataVector<float>* UncompressVector(const NCDataVector<float>* kept, const NCIntegralVector<int, -99>* keep,
                                               int n, NCDataVector<float>* out, bool pad);
  static NCStringVector* MakeVarNames(const char* prefix, int n);
  static NCStringVector* MakeVarNames(const char* prefix, const NCIntegralVector<int, -99>* positions);

  // Energy.
  static NCDataVector<float> CalcWCEnergy(const NCDataMatrix<float>* W);
  static NCDataMatrix<float>* PowerSpectrum(const NCDataVector<float>* coefficients, bool limit,
                                            NCDataMatrix<float>* out);

  // Wavelet packets and the best basis.
  static BoolVector* FindBestBasis(const NCDataVector<float>* x, const WaveletFilters& analysis, DetrendMode mode,
                                   BoolVector* basis);
  static BoolVector* FindBestBasisObswise(const NCDataMatrix<float>* X, int row, WaveletFilters analysis,
                                          DetrendMode mode, BoolVector* basis);
  static NCDataVector<float>* ForwardTransformBestBasis(const NCDataVector<float>* x, const BoolVector* basis,
                                                        WaveletFilters analysis, DetrendMode mode, double& offset,
                                                        double& slope, NCDataVector<float>* out);
  static NCDataMatrix<float>* ForwardTransformBestBasisObswise(const NCDataMatrix<float>* X, const BoolVector* basis,
                                                               WaveletFilters analysis, DetrendMode mode,
                                                               NCDataVector<float>*& offsets,
                                                               NCDataVector<float>*& slopes,
                                                               NCDataMatrix<float>* out);
  static NCDataMatrix<float>* ForwardTransformBestBasisVarwise(const NCDataMatrix<float>* X, const BoolVector* basis,
                                                               WaveletFilters analysis, DetrendMode mode,
                                                               NCDataVector<float>*& offsets,
                                                               NCDataVector<float>*& slopes,
                                                               NCDataMatrix<float>* out);
  static NCDataVector<float>* BackwardTransformBestBasis(const NCDataVector<float>* coefficients,
                                                         const BoolVector* basis, WaveletFilters synthesis,
                                                         DetrendMode mode, int n, double offset, double slope,
                                                         NCDataVector<float>* out);
  static NCStringVector* MakeVarNames(const char* prefix, const NCIntegralVector<int, -99>* positions,
                                      const BoolVector* basis);
  // Heap number of the index-th node (from 1) of tree level `level` (the
  // root is level 1).
  static int Node(int level, int index);

protected:
  static NCDataVector<float>* GetWaveletFunction(WaveletFunctionType type, int order);
  static NCDataVector<float>* GetWaveletFunctionD(WaveletFunctionType type, int order);
  static NCDataVector<float>* GetWaveletFunctionR(WaveletFunctionType type, int order);

  static void DetrendVector(NCDataVector<float>* v, DetrendMode mode, double& offset, double& slope);
  static void RetrendVector(NCDataVector<float>* v, DetrendMode mode, double offset, double slope);
  static void PadVector(NCDataVector<float>* v, int length);

  // One analysis (synthesis) step on the segment of `length` elements that
  // starts at min(approximationStart, detailStart); false when the segment
  // or the filters do not fit.
  static bool SubForwardTransform(const NCDataVector<float>* in, NCDataVector<float>* out, int length,
                                  int approximationStart, int detailStart, const WaveletFilters& filters);
  static bool SubBackwardTransform(const NCDataVector<float>* in, NCDataVector<float>* out, int length,
                                   int approximationStart, int detailStart, const WaveletFilters& filters);

  static double CalcEntropy(const NCDataVector<float>* v, int start, int count, double norm);
  static NCDataVector<float>* MakeEntropyTree(const NCDataVector<float>* x, const WaveletFilters& analysis);
  static bool GetBestBasisTree(NCDataVector<float>* costs, BoolVector* basis);
  static void SubForwardTransFormBestBasis(NCDataVector<float>* in, NCDataVector<float>* out, const BoolVector* basis,
                                           const WaveletFilters& analysis, int depth, int index, bool alternate);
  static void SubBackwardTransFormBestBasis(NCDataVector<float>* in, NCDataVector<float>* out,
                                            const BoolVector* basis, const WaveletFilters& synthesis, int depth,
                                            int index, bool alternate);

private:
  // Copies x's preparation into v: missing values interpolated, the trend
  // removed by mode and, when padTo exceeds the length, the ramp padding.
  static bool PrepareSignal(NCDataVector<float>& v, DetrendMode mode, double& offset, double& slope, int padTo);

  // Transforms every row (byRows) or column of X with transform, which
  // returns null on failure. width is the transformed length; with
  // exactSize a given result must already have the result's shape; with
  // alwaysTrend offsets and slopes are filled whatever the mode.
  template <typename Transform>
  static NCDataMatrix<float>* TransformSignals(const NCDataMatrix<float>* X, bool byRows, int width, DetrendMode mode,
                                               bool alwaysTrend, bool exactSize, NCDataVector<float>*& offsets,
                                               NCDataVector<float>*& slopes, NCDataMatrix<float>* out,
                                               Transform transform);
};
