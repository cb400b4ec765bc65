#pragma once
// Power spectra, auto-correlations and cross-correlations of equally spaced
// series through the fast Fourier transform. Missing values (-99) are
// interpolated before any transform; the inputs are never changed. Invalid
// arguments leave the result untouched; only a spectrum that cannot be
// computed raises NCError.
#include <vector>

#include "numeric/containers/NCDataVector.h"

class FFT {
public:
  enum DetrendMode : int { DetrendNone = 0, DetrendMean = 1, DetrendLinear = 2 };
  // Normalisation of the spectrum: by the sum of the squared window weights
  // ("Unbiased") or by the squared sum of the weights ("Peaks").
  enum ScalingMode : int { ScalingUnbiased = 0, ScalingPeaks = 1 };
  enum DataWindowMode : int { WindowBartlett = 0, WindowHann = 1, WindowWelch = 2 };

  FFT() = default;
  FFT(const FFT&) = default;
  FFT& operator=(const FFT&) { return *this; }

  // Averaged periodogram of windowed segments of segmentLength values (a
  // power of two), half overlapping when overlap is set: segmentLength/2 + 1
  // values into result[1..]; entry j belongs to the frequency
  // (j - 1) / segmentLength cycles per sample. The result is grown to that
  // size when it is shorter.
  static void PowerSpectrum(const NCDataVector<float>* x, int segmentLength, bool overlap, DetrendMode detrend,
                            ScalingMode scaling, DataWindowMode window, NCDataVector<float>* result);
  // Correlations at lags 0..maxLag into result[1..maxLag + 1].
  static void AutoCorrelation(const NCDataVector<float>* x, DetrendMode detrend, int maxLag,
                              NCDataVector<float>* result);
  // Correlations sum_k x(j + k) y(k) at lags -maxLag..maxLag into
  // result[1..2 maxLag + 1]; x and y must have the same length.
  static void CrossCorrelation(const NCDataVector<float>* x, const NCDataVector<float>* y, DetrendMode detrend,
                               int maxLag, NCDataVector<float>* result);

protected:
  // Subtracts the mean (a) or the least-squares line a + b i over the
  // 1-based index i; other modes change nothing.
  static void DetrendVector(std::vector<double>& v, DetrendMode mode, double& a, double& b);
  static void PadVectorZeros(std::vector<double>& v, int n);
  // Appends values that fall linearly from the last value back to the first.
  static void PadVectorLinearly(std::vector<double>& v, int n);
  // Centres on the mean of all entries and scales to unit length.
  static void DetrendVecMeanStd(std::vector<double>& v);
  // Wrap-around lag order (1-based source of n entries) to lags -L..L in
  // target[1..count], count = 2L + 1.
  static void ReorderFromVec(const float* source, float* target, int n, int count);
  // The circular correlation c(j) = sum_k g((j + k) mod n) h(k) of two
  // sequences of a power-of-two length, lag 0 first.
  static std::vector<double> CircularCorrelation(const std::vector<double>& g, const std::vector<double>& h);

private:
  // Copies x with its missing values interpolated; false when none is
  // present to interpolate from.
  static bool Prepare(const NCDataVector<float>& x, std::vector<double>& out);
};
