/*
 * Estimates power spectra and correlations of float series by working on double copies. A public
 * call checks its arguments, lets Prepare copy the series and fill its gaps, then detrends, pads
 * and transforms it. The correlations multiply two transforms and go back, while the spectrum
 * averages squared magnitudes over windowed segments. Detrending comes before padding, so the
 * trend is fitted to real samples and not to the fill. NCDataVector is indexed from 1 and the
 * working vectors from 0, so indices shift by one on entry and exit.
 */
#include "numeric/signal/FFT.h"

#include <cmath>
#include <complex>

#include "numeric/signal/PowerOfTwo.h"
#include "platform/ncutil/NCError.h"

namespace {

using Complex = std::complex<double>;

// In-place iterative radix-2 transform; inverse without the 1/n factor.
void Transform(std::vector<Complex>& a, bool inverse) {
  // Lengths 0 and 1 pass through unchanged; from 2 up the length must be a power of two, since the
  // passes below double len until it equals n.
  const size_t n = a.size();
  // Bit-reversal permutation: j counts up with its carry running from the top bit down. For n = 8,
  // i = 1 meets j = 4 and swaps; i = 4 meets j = 1 and is skipped by i < j, as a second swap would
  // undo the first.
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    const double angle = 2.0 * M_PI / static_cast<double>(len) * (inverse ? 1.0 : -1.0);
    for (size_t start = 0; start < n; start += len) {
      for (size_t k = 0; k < len / 2; ++k) {
        // The factor comes straight from its angle instead of by repeated multiplication, so
        // rounding errors do not build up along k.
        const Complex w = std::polar(1.0, angle * static_cast<double>(k));
        const Complex u = a[start + k];
        const Complex v = a[start + k + len / 2] * w;
        a[start + k] = u + v;
        a[start + k + len / 2] = u - v;
      }
    }
  }
}

// A double result is usable when it is a normal number or zero.
bool IsValid(double x) {
  // Rejects NaN, infinities and subnormals. PowerSpectrum relies on this to catch the 0/0 of an
  // empty average or of a window without weight.
  const int c = std::fpclassify(x);
  return c == FP_NORMAL || c == FP_ZERO;
}

void EnsureSize(NCDataVector<float>& v, int n) {
  // Only grows: a longer vector keeps its old entries beyond the first n.
  if (v.Size() < n) v.Resize(n, NCMisVal<float>);
}

}  // namespace

bool FFT::Prepare(const NCDataVector<float>& x, std::vector<double>& out) {
  NCDataVector<float> copy(x);
  if (copy.GetNumMisVal() > 0 && !copy.InterpolateMisVals(nullptr)) return false;
  out.resize(copy.Size());
  for (int i = 1; i <= copy.Size(); ++i) out[i - 1] = copy[i];
  return true;
}

void FFT::DetrendVector(std::vector<double>& v, DetrendMode mode, double& a, double& b) {
  a = 0.0;
  b = 0.0;
  const int n = static_cast<int>(v.size());
  if (n == 0 || (mode != DetrendMean && mode != DetrendLinear)) return;
  double mean = 0.0;
  for (double x : v) mean += x;
  mean /= n;
  // One point has no slope (sxx would be 0), so the linear mode falls back to the mean.
  if (mode == DetrendMean || n < 2) {
    for (double& x : v) x -= mean;
    a = mean;
    return;
  }
  // Least-squares line over the positions 1..n.
  const double iMean = (n + 1) / 2.0;
  double sxy = 0.0;
  double sxx = 0.0;
  for (int i = 0; i < n; ++i) {
    const double di = (i + 1) - iMean;
    sxy += di * (v[i] - mean);
    sxx += di * di;
  }
  // For the values 1, 3, 5: mean 3, iMean 2, sxy 4 and sxx 2 give b = 2 and a = -1, and the
  // residuals are zero.
  b = sxy / sxx;
  a = mean - b * iMean;
  for (int i = 0; i < n; ++i) v[i] -= a + b * (i + 1);
}

void FFT::PadVectorZeros(std::vector<double>& v, int n) {
  if (static_cast<int>(v.size()) < n) v.resize(n, 0.0);
}

void FFT::PadVectorLinearly(std::vector<double>& v, int n) {
  const int a = static_cast<int>(v.size());
  if (n <= a) return;
  // Nothing to fall back from: an empty series is padded with zeros.
  if (a == 0) {
    v.assign(n, 0.0);
    return;
  }
  const double first = v.front();
  const double last = v.back();
  const int added = n - a;
  // A single value takes the midpoint, as added - 1 would be a zero divisor below.
  if (added == 1) {
    v.push_back((last + first) / 2.0);
    return;
  }
  // The first appended value repeats last and the final one arrives at first, hence added - 1
  // steps. From last = 1 to first = 4 with four values, step is -1 and 1, 2, 3, 4 are appended.
  const double step = static_cast<float>((last - first) / (added - 1));
  for (int k = 0; k < added; ++k) v.push_back(last - k * step);
}

void FFT::DetrendVecMeanStd(std::vector<double>& v) {
  if (v.empty()) return;
  double mean = 0.0;
  for (double x : v) mean += x;
  mean /= static_cast<double>(v.size());
  double ss = 0.0;
  for (double& x : v) {
    x -= mean;
    ss += x * x;
  }
  // The sum is not divided by the count: with unit length, a series correlated with itself gives 1
  // at lag 0. A norm of 0 leaves the zeros as they are.
  const double norm = std::sqrt(ss);
  if (norm > 0.0)
    for (double& x : v) x /= norm;
}

void FFT::ReorderFromVec(const float* source, float* target, int n, int count) {
  const int lags = (count - 1) / 2;
  // Negative lags sit at the end of the source. With n = 8 and count = 5, target[1] takes
  // source[7] (lag -2), target[2] takes source[8] (lag -1) and target[3] takes source[1] (lag 0).
  for (int i = 1; i <= lags; ++i) target[i] = source[n - lags + i];
  for (int i = 0; i <= lags; ++i) target[lags + 1 + i] = source[1 + i];
}

std::vector<double> FFT::CircularCorrelation(const std::vector<double>& g, const std::vector<double>& h) {
  const size_t n = g.size();
  std::vector<Complex> G(g.begin(), g.end());
  std::vector<Complex> H(h.begin(), h.end());
  Transform(G, false);
  Transform(H, false);
  // The conjugate turns the product into a correlation instead of a convolution. H is read up to
  // the length of g, so h must not be shorter.
  for (size_t i = 0; i < n; ++i) G[i] *= std::conj(H[i]);
  Transform(G, true);
  std::vector<double> c(n);
  for (size_t i = 0; i < n; ++i) c[i] = G[i].real() / static_cast<double>(n);
  return c;
}

void FFT::AutoCorrelation(const NCDataVector<float>* x, DetrendMode detrend, int maxLag,
                          NCDataVector<float>* result) {
  if (x == nullptr || result == nullptr || x->Size() == 0) return;
  const int c = x->Size();
  if (maxLag < 0 || maxLag > c) return;
  std::vector<double> g;
  if (!Prepare(*x, g)) return;
  double a = 0.0;
  double b = 0.0;
  DetrendVector(g, detrend, a, b);
  // The padding keeps wrapped products out: at lag maxLag the highest index reached from a sample
  // is maxLag + c - 1, still below the new length. With c = 100 and maxLag = 20 that length is
  // 128.
  PadVectorZeros(g, NextPowerOfTwo(c + maxLag));
  DetrendVecMeanStd(g);
  const std::vector<double> corr = CircularCorrelation(g, g);
  EnsureSize(*result, maxLag + 1);
  for (int lag = 0; lag <= maxLag; ++lag) (*result)(lag + 1, static_cast<float>(corr[lag]));
}

void FFT::CrossCorrelation(const NCDataVector<float>* x, const NCDataVector<float>* y, DetrendMode detrend,
                           int maxLag, NCDataVector<float>* result) {
  if (x == nullptr || y == nullptr || result == nullptr) return;
  const int c = x->Size();
  if (c == 0 || y->Size() != c) return;
  if (maxLag < 0 || maxLag > c) return;
  std::vector<double> g;
  std::vector<double> h;
  if (!Prepare(*x, g) || !Prepare(*y, h)) return;
  const int n = NextPowerOfTwo(c + maxLag);
  double a = 0.0;
  double b = 0.0;
  for (std::vector<double>* v : {&g, &h}) {
    DetrendVector(*v, detrend, a, b);
    PadVectorZeros(*v, n);
    DetrendVecMeanStd(*v);
  }
  const std::vector<double> corr = CircularCorrelation(g, h);
  // Shifted by one because ReorderFromVec counts from 1; element 0 is unused in both arrays.
  std::vector<float> source(n + 1, 0.0f);
  for (int i = 0; i < n; ++i) source[i + 1] = static_cast<float>(corr[i]);
  const int count = 2 * maxLag + 1;
  std::vector<float> target(count + 1, 0.0f);
  ReorderFromVec(source.data(), target.data(), n, count);
  EnsureSize(*result, count);
  for (int i = 1; i <= count; ++i) (*result)(i, target[i]);
}

void FFT::PowerSpectrum(const NCDataVector<float>* x, int segmentLength, bool overlap, DetrendMode detrend,
                        ScalingMode scaling, DataWindowMode window, NCDataVector<float>* result) {
  if (x == nullptr || result == nullptr || !IsPowerOfTwo(segmentLength)) return;
  // A segment of one value has no half to overlap or transform.
  if (segmentLength < 2) return;
  const int m = segmentLength / 2;
  const int a = x->Size();
  int transforms;
  int used;
  // One transform handles two segments. With overlap, 2T segments that advance by m span m(2T + 1)
  // values: a = 10 and m = 2 give T = 2 and used = 10. At most m values give T = 0, which ends in
  // the exception below.
  if (overlap) {
    transforms = ((a + m - 1) / m) / 2;
    used = m * (2 * transforms + 1);
  } else {
    // Here pairs counts segments of 2m values, and two of them fill a transform: a = 10 and m = 2
    // give 3 segments, 2 transforms and used = 16, so six values are padded.
    const int pairs = (a + 2 * m - 1) / (2 * m);
    transforms = (pairs + 1) / 2;
    used = 4 * m * transforms;
  }

  std::vector<double> data;
  if (!Prepare(*x, data)) throw NCError("Power spectrum could not be computed.");
  double offset = 0.0;
  double slope = 0.0;
  DetrendVector(data, detrend, offset, slope);
  PadVectorLinearly(data, used);

  const int length = 2 * m;
  std::vector<double> weights(length, 0.0);
  // f is the centre of the segment, and s is chosen a little below 1 / f so that the end weights
  // stay above zero: m = 2 gives Bartlett weights 0.4, 0.8, 0.8, 0.4.
  const double f = m - 0.5;
  const double s = 1.0 / (m + 0.5);
  for (int j = 1; j <= length; ++j) {
    switch (window) {
      case WindowBartlett:
        weights[j - 1] = 1.0 - std::fabs((j - 1 - f) * s);
        break;
      case WindowHann:
        weights[j - 1] = 0.5 * (1.0 - std::cos(M_PI * j * s));
        break;
      case WindowWelch:
        weights[j - 1] = 1.0 - ((j - 1 - f) * s) * ((j - 1 - f) * s);
        break;
      default:
        break;  // unknown windows weigh nothing: the spectrum fails below
    }
  }
  double sumSquares = 0.0;
  double sum = 0.0;
  for (double w : weights) {
    sumSquares += w * w;
    sum += w;
  }

  std::vector<double> power(m + 1, 0.0);
  std::vector<Complex> z(length);
  for (int k = 0; k < transforms; ++k) {
    const size_t startA = overlap ? static_cast<size_t>(2 * k) * m : static_cast<size_t>(4) * m * k;
    const size_t startB = startA + (overlap ? m : length);
    // Two real segments travel as the real and imaginary parts of one complex transform.
    for (int j = 0; j < length; ++j) z[j] = Complex(weights[j] * data[startA + j], weights[j] * data[startB + j]);
    Transform(z, false);
    power[0] += std::norm(z[0]);
    // The cross terms of the two segments cancel in this sum, leaving twice their joint power at
    // j, which covers the mirrored negative frequency too. Entries 0 and m are their own mirrors
    // and are added once.
    for (int j = 1; j < m; ++j) power[j] += std::norm(z[j]) + std::norm(z[length - j]);
    power[m] += std::norm(z[m]);
  }
  // 2 * transforms is the number of segments averaged.
  const double divisor = scaling == ScalingPeaks ? 2.0 * transforms * sum * sum : 2.0 * transforms * sumSquares;
  for (double& p : power) {
    p /= divisor;
    if (!IsValid(p)) throw NCError("Power spectrum could not be computed.");
  }
  EnsureSize(*result, m + 1);
  for (int j = 0; j <= m; ++j) (*result)(j + 1, static_cast<float>(power[j]));
}
