/*
 * Fits noisy trajectories with a moving least-squares window while keeping them moving in one
 * direction. SmoothSegment does the central work: it has FillMissingInSegment close the gaps,
 * enforces a minimum step, then slides a hat matrix from GetHatMatrix over the segment through
 * FitWindow. SmoothVector and CreateSmoothedYForPhase wrap it for whole vectors and single phases,
 * while CollectPhaseSegments and GetMedianEndValues find the stretches and expected ends to pass
 * on. No state is kept between calls, but SmoothSegment and OLSmoothPhase overwrite the values
 * they are given.
 */
#include "dataset/smoothing/Smooth.h"
#include "dataset/smoothing/SmoothSupport.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "dataset/descriptors/VariableInfo.h"
#include "numeric/containers/MissingValue.h"
#include "platform/ncutil/NCError.h"
#include "utilities/strings/OvString.h"

namespace {

bool Missing(float x) { return IsNCMisVal(x); }

float Finite(float x) { return NCFiniteOrMisVal<float>(static_cast<double>(x)); }

bool IsTimeVariable(const VariableInfo* variable) {
  return variable != nullptr && Smooth::support::IsTimeName(variable->GetUserID(1));
}

// z = mean + H (y - mean) over y[from..from+w-1] (1-based), into z[1..w].
void FitWindow(const std::vector<float>& y, int from, const NCDataMatrix<float>& hat, std::vector<float>& z) {
  // The matrix alone sets the window width, so the caller must ensure that from + w - 1 stays
  // inside y and that gaps are already filled; a missing value would enter the mean as a number.
  const int w = hat.SizeRows();
  float mean = 0.0f;
  for (int i = 0; i < w; ++i) mean += y[from + i];
  mean /= static_cast<float>(w);
  z.assign(w + 1, 0.0f);
  for (int k = 1; k <= w; ++k) {
    float sum = 0.0f;
    for (int l = 1; l <= w; ++l) sum += hat[k][l] * (y[from + l - 1] - mean);
    z[k] = mean + sum;
  }
}

}  // namespace

namespace Smooth {

NCDataMatrix<float> GetHatMatrix(int n, bool quadratic) {
  if (n < 2) return n == 1 ? NCDataMatrix<float>(1, 1, 1.0f) : NCDataMatrix<float>();
  // For an odd n the positions are symmetric about 0: n = 5 gives c = 3, u = -2, -1, 0, 1, 2 and
  // squares = 10, and dividing by the root of 10 makes u a unit vector.
  const int c = (n + 1) / 2;
  std::vector<float> u(n + 1, 0.0f);
  float squares = 0.0f;
  for (int i = 1; i <= n; ++i) {
    u[i] = static_cast<float>(i - c);
    squares += u[i] * u[i];
  }
  const float norm = std::sqrt(squares);
  for (int i = 1; i <= n; ++i) u[i] /= norm;
  NCDataMatrix<float> hat(n, n, 0.0f);
  std::vector<float> q(n + 1, 0.0f);
  float qq = 0.0f;
  // Taking the mean off the squares makes q sum to zero and, for an odd n, leaves it at right
  // angles to u, so the two terms can simply be added in the matrix below.
  if (quadratic) {
    float mean = 0.0f;
    for (int i = 1; i <= n; ++i) mean += u[i] * u[i];
    mean /= static_cast<float>(n);
    for (int i = 1; i <= n; ++i) {
      q[i] = u[i] * u[i] - mean;
      qq += q[i] * q[i];
    }
  }
  for (int k = 1; k <= n; ++k)
    for (int l = 1; l <= n; ++l) {
      float h = u[k] * u[l];
      if (quadratic) h += q[k] * q[l] / qq;
      hat(k, l, h);
    }
  return hat;
}

NCDataMatrix<float> GetHatMatrix(int length) {
  if (length > 30) {
    // Rounding and then stepping up to an odd number gives the window a middle point: length 40
    // gives 6.32 + 0.49999, cut to 6, then raised to 7.
    int w = static_cast<int>(std::sqrt(static_cast<float>(length)) + 0.49999f);
    if (w % 2 == 0) ++w;
    return GetHatMatrix(w, true);
  }
  return GetHatMatrix(std::min(length, 5), false);
}

// The order of the three passes matters: leading gap, trailing gap, then inner gaps. Once the
// first is done y[1] is known, which ends the backward scan of the second, and once both are done
// the interpolation has a known value on either side.
void FillMissingInSegment(std::vector<float>& y, int n, float a, float b, int d) {
  if (n < 1) return;
  const float average = (b - a) / static_cast<float>(n);
  // A slope against the expected direction is replaced by 0 below, so an extrapolated gap stays
  // flat instead of running the wrong way.
  auto against = [d](float slope) { return (d > 0 && slope < 0.0f) || (d < 0 && slope > 0.0f); };

  int i = n;
  for (int p = 1; p <= n; ++p)
    if (!Missing(y[p])) {
      i = p;
      break;
    }
  int j = 0;
  for (int p = i + 1; p <= n; ++p)
    if (!Missing(y[p])) {
      j = p;
      break;
    }
  if (i > 1) {
    float slope = average;
    if (i == n || j == 0) {
      // With no known value at all, the expected stop b goes to the last position and the loop
      // below fills backwards from it with the average slope.
      if (Missing(y[i])) y[i] = b;
    } else {
      // With y[3] = 6 and y[5] = 10 the slope is 2, so y[2] becomes 4 and y[1] becomes 2.
      slope = (y[j] - y[i]) / static_cast<float>(j - i);
      if (against(slope)) slope = 0.0f;
    }
    for (int p = i - 1; p >= 1; --p) y[p] = y[p + 1] - slope;
  }

  int k = 0;
  for (int p = n; p >= 1; --p)
    if (!Missing(y[p])) {
      k = p;
      break;
    }
  if (k == 0) {  // a single missing value: nothing to go by but the ends
    y[1] = a;
    k = 1;
  }
  if (k < n) {
    float slope = average;
    if (k < 2) {
      if (Missing(y[k])) y[k] = a;
    } else {
      int l = k - 1;
      while (l > 1 && Missing(y[l])) --l;
      slope = (y[k] - y[l]) / static_cast<float>(k - l);
      if (against(slope)) slope = 0.0f;
    }
    for (int p = k + 1; p <= n; ++p) y[p] = y[p - 1] + slope;
  }

  for (int p = 2; p <= n - 1; ++p) {
    if (!Missing(y[p])) continue;
    int q = p + 1;
    while (q < n && Missing(y[q])) ++q;
    // For 1, gap, gap, 4 the first step is (4 - 1) / 3 = 1, giving 2; the next position starts
    // from that 2 and gets 3, so the gap is filled along one straight line.
    y[p] = y[p - 1] + (y[q] - y[p - 1]) / static_cast<float>(q - p + 1);
  }
}

std::vector<float> SmoothSegment(std::vector<float>& y, int n, float a, float b, const NCDataMatrix<float>& hat) {
  std::vector<float> r(static_cast<std::size_t>(std::max(n, 0)) + 1, NCMisVal<float>);
  if (n < 1) return r;
  // Equal ends give no direction, so the segment is taken as rising by 1 per position.
  if (a == b) b = a + static_cast<float>(n);
  const int d = a < b ? 1 : -1;
  const float df = static_cast<float>(d);

  // Counted before the filling, which hides the gap. The count turns these positions back to
  // missing at the end, while inner and trailing gaps keep their filled values.
  int leading = 0;
  while (leading < n && Missing(y[leading + 1])) ++leading;

  FillMissingInSegment(y, n, a, b, d);

  // Rising from 0 to 100 over 10 positions gives e = 10 and m = 0.2. If the values end on the
  // wrong side of their start, the expected ends supply the slope, so m is not negative in either
  // direction.
  float e = (y[n] - y[1]) / static_cast<float>(n);
  if ((d < 0 && y[n] > y[1]) || (d > 0 && y[n] < y[1])) e = (b - a) / static_cast<float>(n);
  const float m = e / 50.0f * df;

  // Tested before the steps are corrected: a segment whose steps already reach m is returned
  // without a fit.
  bool needed = false;
  for (int k = 1; k < n && !needed; ++k) needed = df * (y[k + 1] - y[k]) < m;

  // Each value is compared with its corrected predecessor, so a high value lifts those after it:
  // with m = 0.2, the values 1, 5, 3, 6 become 1, 5, 5.2, 6.
  for (int k = 2; k <= n; ++k)
    if (df * (y[k] - y[k - 1]) < m) y[k] = y[k - 1] + df * m;

  const int w = hat.SizeRows();
  // A fit can undo the minimum step, so it is restored against the previous result; r[p - 1] must
  // be final before this is called.
  auto raise = [&](int p) {
    if (df * r[p] < df * r[p - 1] + m) r[p] = r[p - 1] + df * m;
  };
  if (w < 3 || !needed || n < 2) {
    for (int p = 1; p <= n; ++p) r[p] = y[p];
  } else if (n < w) {
    // The given window is longer than the segment, so a straight line over all n positions
    // replaces it, whatever the degree of hat.
    const NCDataMatrix<float> own = GetHatMatrix(n, false);
    std::vector<float> z;
    FitWindow(y, 1, own, z);
    r[1] = z[1];
    for (int k = 2; k <= n; ++k) {
      r[k] = z[k];
      raise(k);
    }
  } else {
    // With n = 7 and w = 5 there are u = 3 windows with middle h = 3: the first gives r[1] to
    // r[3], the second r[4], the last r[5] to r[7].
    const int u = n - w + 1;
    const int h = static_cast<int>(std::ceil(static_cast<float>(w) * 0.5f - 0.01f));
    std::vector<float> z;
    for (int s = 1; s <= u; ++s) {
      FitWindow(y, s, hat, z);
      if (s == 1) {
        const int top = u == 1 ? w : h;
        r[top] = z[top];
        // Works backwards from the top position, so the step is kept by moving earlier values and
        // the one the next window builds on stays put.
        for (int j = top - 1; j >= 1; --j) {
          r[j] = z[j];
          if (df * r[j + 1] - m < df * r[j]) r[j] = r[j + 1] - df * m;
        }
      } else if (s < u) {
        r[s + h - 1] = z[h];
        raise(s + h - 1);
      } else {
        for (int j = h; j <= w; ++j) {
          r[u + j - 1] = z[j];
          raise(u + j - 1);
        }
      }
    }
  }
  for (int p = 1; p <= n; ++p) r[p] = Finite(r[p]);
  for (int p = 1; p <= leading; ++p) r[p] = NCMisVal<float>;
  return r;
}

NCDataVector<float> SmoothVector(const NCDataVector<float>* values, const NCIntegralVector<int, -99>* phaseStarts,
                                 float start, float stop, const NCDataMatrix<float>* hat) {
  if (values == nullptr) return NCDataVector<float>();
  NCDataVector<float> result(*values);
  result.ForceUnlink();
  const int n = values->Size();
  const std::vector<int> starts = support::SegmentStarts(phaseStarts, n);
  const NCDataMatrix<float> none;
  // Without a matrix the empty one makes SmoothSegment fill gaps and enforce the step, with no
  // fit.
  const NCDataMatrix<float>& h = hat != nullptr ? *hat : none;
  for (std::size_t s = 0; s < starts.size() && n > 0; ++s) {
    const int from = starts[s];
    const int to = s + 1 < starts.size() ? starts[s + 1] - 1 : n;
    const int length = to - from + 1;
    std::vector<float> y(length + 1, 0.0f);
    for (int p = 1; p <= length; ++p) y[p] = (*values)[from + p - 1];
    const std::vector<float> r = SmoothSegment(y, length, start, stop, h);
    for (int p = 1; p <= length; ++p) result(from + p - 1, r[p]);
  }
  return result;
}

void OLSmoothPhase(float* values, float* out, int count, int direction, float minimumStep,
                   const NCDataMatrix<float>* hat) {
  if (values == nullptr || out == nullptr || count < 1) return;
  const float d = static_cast<float>(direction);
  // The correction is made in place, so the caller's values change even when no fit follows.
  for (int j = 1; j < count; ++j)
    if (minimumStep > d * (values[j] - values[j - 1])) values[j] = values[j - 1] + minimumStep * d;
  const int w = hat != nullptr ? hat->SizeRows() : 0;
  // The window must lie within the phase: a shorter phase is not fitted.
  if (w < 1 || w > count) {
    std::copy(values, values + count, out);
    return;
  }
  std::vector<float> y(w + 1, 0.0f);
  std::copy(values, values + w, y.begin() + 1);
  std::vector<float> z;
  FitWindow(y, 1, *hat, z);
  for (int k = 0; k < w; ++k) out[k] = Finite(z[k + 1]);
}

NCDataVector<float>* CreateSmoothedYForPhase(const NCDataVector<float>* values, const VariableInfo* variable,
                                             int length, NCDataVector<float>* relative, bool increasing) {
  try {
    if (values == nullptr) return nullptr;
    // A time variable keeps this window of 1, which SmoothSegment does not fit.
    int w = 1;
    bool quadratic = false;
    if (!IsTimeVariable(variable)) {
      if (length > 30) {
        w = static_cast<int>(std::sqrt(static_cast<float>(length) + 0.49999f));
        if (w % 2 == 0) ++w;
        quadratic = true;
      } else {
        w = length >= 5 ? 5 : length;
      }
    }
    const int n = values->Size();
    int first = 0, last = 0;
    for (int p = 1; p <= n; ++p)
      if (!Missing((*values)[p])) {
        if (first == 0) first = p;
        last = p;
      }
    // Equal positions mean no known value (both 0) or a single one, too little to give a start and
    // a stop.
    if (first == last) return nullptr;
    const float start = (*values)[first];
    float stop = (*values)[last];
    if (increasing && start >= stop) stop = start + 0.001f * start;
    if (!increasing && start <= stop) stop = start - 0.001f * start;

    std::vector<float> y(n + 1, 0.0f);
    for (int p = 1; p <= n; ++p) y[p] = (*values)[p];
    const std::vector<float> r = SmoothSegment(y, n, start, stop, GetHatMatrix(w, quadratic));
    if (relative != nullptr) {
      if (relative->Size() < n) relative->Resize(n, NCMisVal<float>);
      for (int p = first; p <= last; ++p) {
        const bool known = !Missing(r[p]) && !Missing(r[first]);
        (*relative)(p, known ? Finite(r[p] - r[first]) : NCMisVal<float>);
      }
    }
    auto* result = new NCDataVector<float>(n);
    for (int p = 1; p <= n; ++p) (*result)(p, r[p]);
    return result;
  } catch (...) {
    return nullptr;
  }
}

std::vector<std::pair<int, int>> CollectPhaseSegments(int observations,
                                                      const NCIntegralVector<int, -99>* phaseOfObservation,
                                                      const NCIntegralVector<int, -99>* batchStarts,
                                                      const NCIntegralVector<int, -99>* phaseStarts, int phase) {
  std::vector<std::pair<int, int>> segments;
  if (batchStarts == nullptr || observations < 1) return segments;
  std::vector<int> phaseBegins;
  if (phaseStarts != nullptr)
    for (int i = 1; i <= phaseStarts->Size(); ++i) phaseBegins.push_back((*phaseStarts)[i]);
  std::sort(phaseBegins.begin(), phaseBegins.end());
  const int batches = batchStarts->Size();
  for (int b = 1; b <= batches; ++b) {
    const int from = std::max(1, (*batchStarts)[b]);
    const int to = std::min(observations, b < batches ? (*batchStarts)[b + 1] - 1 : observations);
    int begin = 0;
    if (phaseOfObservation == nullptr) {
      begin = from <= to ? from : 0;
    } else {
      const int known = std::min(to, phaseOfObservation->Size());
      for (int p = from; p <= known && begin == 0; ++p)
        if ((*phaseOfObservation)[p] == phase) begin = p;
    }
    if (begin == 0) continue;
    // The search needs the sorted copy made above.
    if (!std::binary_search(phaseBegins.begin(), phaseBegins.end(), begin))
      throw NCError(CString("Unable to find the required phase, smoothing aborted."));
    // The stretch ends just before the next phase start. With 20 observations, batch starts 1, 11
    // and phase starts 1, 5, 11, 15, a phase first met at 5 and at 15 gives (5, 10) and (15, 20).
    const auto next = std::upper_bound(phaseBegins.begin(), phaseBegins.end(), begin);
    const int end = next != phaseBegins.end() ? std::min(*next - 1, observations) : observations;
    segments.emplace_back(begin, end);
  }
  return segments;
}

bool GetMedianEndValues(const std::vector<std::pair<int, int>>& segments, const NCDataVector<float>& values,
                        float& start, float& stop) {
  std::vector<float> firsts, lasts;
  for (const auto& [from, to] : segments) {
    int first = 0, last = 0, count = 0;
    for (int p = std::max(1, from); p <= std::min(to, values.Size()); ++p)
      if (!Missing(values[p])) {
        if (first == 0) first = p;
        last = p;
        ++count;
      }
    if (count < 2) continue;
    firsts.push_back(values[first]);
    lasts.push_back(values[last]);
  }
  if (firsts.empty()) return false;
  // Firsts and lasts are sorted separately, so the two medians may stem from different segments.
  // An even count averages the middle two: 1, 2, 3, 10 gives 2.5.
  auto median = [](std::vector<float> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0f;
  };
  start = median(firsts);
  stop = median(lasts);
  return true;
}

int GetVariableTreatment(const char* name) {
  if (name == nullptr || name[0] != '$') return 0;
  std::string text(name);
  if (text == "$Time") return 1;
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  // The opening bracket is part of the search text, so a name with "[rel.smoothed]" does not match
  // here.
  if (text.find("[smoothed]") != std::string::npos) return 2;
  if (text.find("[relative]") != std::string::npos) return 3;
  if (text.find("[rel.smoothed]") != std::string::npos) return 4;
  return 0;
}

CString FormatSmoothedVarsMessage(const std::vector<CString>& names, bool) {
  if (names.empty()) return CString();
  const bool many = names.size() > 1;
  CString message = OvString::Format("The following variable%s %s been created:\n\n", many ? "s" : "",
                                     many ? "have" : "has");
  for (const CString& name : names) {
    const char* suffix = "";
    switch (GetVariableTreatment(name.GetString())) {
      case 1: suffix = " - relative time starting at 0, interval 1, by phase."; break;
      case 2: suffix = " - Input maturity variable smoothed."; break;
      case 3: suffix = " - Input time or maturity variable made relative (start at 0, by phase)."; break;
      case 4: suffix = " - Input maturity variable smoothed and made relative (start at 0, by phase)."; break;
      default: break;
    }
    message += name;
    message += suffix;
    message += "\n";
  }
  return message;
}

}  // namespace Smooth

namespace Smooth {
namespace support {

bool IsTimeName(const char* primaryID) {
  const CString id(primaryID != nullptr ? primaryID : "");
  return id.CompareNoCase("$Time") == 0 || id.CompareNoCase("$timeb") == 0;
}

std::vector<int> SegmentStarts(const NCIntegralVector<int, -99>* phaseStarts, int n) {
  std::vector<int> starts;
  if (phaseStarts != nullptr)
    for (int i = 1; i <= phaseStarts->Size(); ++i) {
      const int p = (*phaseStarts)[i];
      // Starts 3, 3, 9, 7 with n = 8 leave 3 and 7; the 1 put in front below then makes the
      // segments cover every position from 1 to n.
      if (p >= 1 && p <= n && (starts.empty() || p > starts.back())) starts.push_back(p);
    }
  if (n > 0 && (starts.empty() || starts.front() != 1)) starts.insert(starts.begin(), 1);
  return starts;
}

}  // namespace support
}  // namespace Smooth
