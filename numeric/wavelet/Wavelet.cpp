/*
 * Computes periodic wavelet transforms of float signals, along with the filter pairs, names, index
 * lists and energy summaries that go with them. Table weights are scaled in double and shaped into
 * analysis or synthesis filters; a transform checks those filters, prepares a copy of the signal
 * and then filters a front segment that halves from level to level. The inverse climbs back
 * through the same lengths and adds the trend again, so it needs the mode, offset and slope of the
 * forward call. Positions count from 1: the last approximation sits at position 1 and finer
 * details lie further back. The layout and energy functions repeat the transform's length
 * arithmetic and must change together with it.
 */
#include "numeric/wavelet/Wavelet.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "numeric/containers/NCStringVector.h"
#include "numeric/wavelet/WaveletInternal.h"
#include "numeric/wavelet/WaveletTables.h"
#include "platform/ncutil/NCError.h"
#include "platform/win/Resources.h"
#include "utilities/strings/LanguageString.h"

namespace {

const OvStringResource kWaveletStrings[] = {
    {10106, "Beylkin"},       {10107, "Biorthogonal1"}, {10108, "Biorthogonal2"}, {10109, "Biorthogonal3"},
    {10110, "Biorthogonal4"}, {10111, "Biorthogonal5"}, {10112, "Biorthogonal6"}, {10113, "Coiflet"},
    {10114, "Daubechies"},    {10115, "Linear"},        {10116, "Mean"},          {10117, "None"},
    {10118, "Symmlet"},
};
const OvStringResourceRegistrar kRegisterWaveletStrings(kWaveletStrings,
                                                        sizeof kWaveletStrings / sizeof kWaveletStrings[0]);

// Display names indexed by code.
const unsigned kDetrendIds[] = {10117, 10116, 10115};
// The index is the enum value, not the id order: entry 1 is 10113 because Coiflet is 1. A new
// family needs the same place here, in kFunctionStrings and in the enum, and a higher
// kNumFunctions.
const unsigned kFunctionIds[] = {10106, 10113, 10114, 10118, 10107, 10108, 10109, 10110, 10111, 10112};
constexpr int kNumDetrendModes = 3;
constexpr int kNumFunctions = 10;

const OvLanguageStringVector kDetrendStrings(10117, 10116, 10115, 0u);
const OvLanguageStringVector kFunctionStrings(10106, 10113, 10114, 10118, 10107, 10108, 10109, 10110, 10111,
                                              10112, 0u);

// The entry of a name table; before the language tables are loaded the text
// comes from the resources directly, so that names work from the start.
const char* NameAt(const OvLanguageStringVector& table, const unsigned* ids, int index) {
  // The index is not checked here; callers pass 0 up to one less than the number of names. The
  // table and ids must list the same names in the same order, or the text would change once the
  // table is filled.
  const char* text = table[index];
  return text ? text : LanguageString::Get(ids[index]);
}

// The enum has a fixed integer base, so a variable of it can hold a value outside the list; -1 and
// 10 are both rejected here before they can index a name array or reach the order lookup.
bool ValidFunction(Wavelet::WaveletFunctionType type) {
  return static_cast<int>(type) >= 0 && static_cast<int>(type) < kNumFunctions;
}

// Relies on the orthonormal families having the values 0 to 3 and the biorthogonal ones starting
// at 4. It also holds for values above 9, so callers test ValidFunction first.
bool IsBiorthogonal(Wavelet::WaveletFunctionType type) { return type >= Wavelet::Biorthogonal1; }

// Rounds to float only here, after any scaling has been done in double. values[0] becomes position
// 1, and the caller owns the new vector.
NCDataVector<float>* MakeFilterVector(const std::vector<double>& values) {
  auto* v = new NCDataVector<float>(static_cast<int>(values.size()), 0.0f);
  for (std::size_t k = 0; k < values.size(); ++k) (*v)(static_cast<int>(k) + 1, static_cast<float>(values[k]));
  return v;
}

std::vector<double> ReadFilter(const NCDataVector<float>& v) {
  std::vector<double> values(static_cast<std::size_t>(v.Size()));
  for (int k = 1; k <= v.Size(); ++k) values[static_cast<std::size_t>(k - 1)] = v[k];
  return values;
}

// Both filters of one family and order, scaled as the transforms need them:
// an orthonormal filter to norm 1, a biorthogonal pair each to sum sqrt(2).
bool ScaledFilters(const WaveletOrderTable* table, std::vector<double>& first, std::vector<double>& second) {
  // On failure both output vectors stay as they were. After success an empty second means an
  // orthonormal family, and the two filter getters choose their formulas by that.
  if (!table) return false;
  const std::size_t length = static_cast<std::size_t>(table->length);
  first.assign(table->first, table->first + length);
  if (!table->second) {
    // Raw weights 1, 1 have norm 1.4142 and become 0.7071, 0.7071.
    double ss = 0.0;
    for (double h : first) ss += h * h;
    const double norm = std::sqrt(ss);
    for (double& h : first) h /= norm;
    second.clear();
    return true;
  }
  second.assign(table->second, table->second + length);
  double sumD = 0.0;
  double sumR = 0.0;
  for (std::size_t k = 0; k < length; ++k) {
    sumD += first[k];
    sumR += second[k];
  }
  // Each filter gets its own factor because the raw sums may differ; a raw sum of 2 gives the
  // factor 0.7071. With a low-pass sum of sqrt(2), a constant signal of 1 yields approximations of
  // 1.4142 after one level.
  for (std::size_t k = 0; k < length; ++k) {
    first[k] *= std::sqrt(2.0) / sumD;
    second[k] *= std::sqrt(2.0) / sumR;
  }
  return true;
}

// (-1)^k for a 1-based position k.
double Sign(std::size_t k) { return k % 2 == 0 ? 1.0 : -1.0; }

}  // namespace

// ---------------------------------------------------------------------------
// Internal helpers shared with the wavelet-packet members.

namespace wavelet_detail {

// Accepts only two filters of the same even length, at least 2, and leaves pair untouched
// otherwise. The even length matters to Synthesise: its detail index halves i + L - j, which is
// even only when L is.
bool LoadFilters(const Wavelet::WaveletFilters& filters, FilterPair& pair) {
  if (!filters.highPass || !filters.lowPass) return false;
  const int length = filters.highPass->Size();
  if (length < 2 || length % 2 != 0 || filters.lowPass->Size() != length) return false;
  pair.high = ReadFilter(*filters.highPass);
  pair.low = ReadFilter(*filters.lowPass);
  pair.length = length;
  return true;
}

// Rounds up to whole levels: 1 gives 0, 5 and 8 both give 3. For a power of two this is the exact
// logarithm.
int CeilLog2(int n) {
  int levels = 0;
  int p = 1;
  while (p < n) {
    p *= 2;
    ++levels;
  }
  return levels;
}

namespace {
// Maps any integer into 1..m.
inline int Wrap(int v, int m) {
  // The remainder takes the sign of v - 1, so a negative one is lifted by m. With m = 8, position
  // 0 becomes 8 and position 9 becomes 1, which is what makes the transform periodic.
  const int r = (v - 1) % m;
  return (r < 0 ? r + m : r) + 1;
}
}  // namespace

// One level: m values become m/2 approximations from position a and m/2 details from position d.
// The input segment starts at the smaller of the two, so the halves may lie in either order. in
// and out must be different buffers, because results are written while later sums still read the
// input. With low weights 0.7071, 0.7071 and high weights 0.7071, -0.7071, the values 3, 1 give
// approximation 2.83 and detail -1.41.
void Analyse(const float* in, float* out, int m, int a, int d, const FilterPair& f) {
  const float* x = in + std::min(a, d) - 1;  // x[1..m]
  const int L = f.length;
  for (int c = 1; c <= m / 2; ++c) {
    long double detail = 0.0L;
    long double approximation = 0.0L;
    for (int k = 1; k <= L; ++k) {
      // The two filters run over different windows. With m = 4, L = 4 and c = 1 the detail reads x
      // at 2, 1, 4, 3 and the approximation at 4, 3, 2, 1. Synthesise depends on exactly these
      // offsets.
      detail += static_cast<long double>(f.high[static_cast<std::size_t>(k - 1)]) * x[Wrap(2 * c - k + 1, m)];
      approximation +=
          static_cast<long double>(f.low[static_cast<std::size_t>(k - 1)]) * x[Wrap(2 * c + L - 1 - k, m)];
    }
    out[d + c - 1] = NCFiniteOrMisVal<float>(static_cast<double>(detail));
    out[a + c - 1] = NCFiniteOrMisVal<float>(static_cast<double>(approximation));
  }
}

// Undoes one Analyse step when given the matching synthesis filters and the same a and d.
// Approximation 2.83 and detail -1.41, with low weights 0.7071, 0.7071 and high weights -0.7071,
// 0.7071, give back 2 + 1 = 3 and 2 - 1 = 1. in and out must not overlap here either.
void Synthesise(const float* in, float* out, int m, int a, int d, const FilterPair& f) {
  const float* A = in + a - 1;  // A[1..m/2]
  const float* D = in + d - 1;  // D[1..m/2]
  float* y = out + std::min(a, d) - 1;
  const int L = f.length;
  for (int i = 1; i <= m; ++i) {
    long double sum = 0.0L;
    // Only weights whose position has the parity of i contribute. Then i - j + 1 is odd and i + L
    // - j is even, and wrapping by an even m keeps that parity, so both halved indexes land in
    // 1..m/2.
    for (int j = (i % 2 == 1) ? 1 : 2; j <= L; j += 2) {
      sum += static_cast<long double>(f.low[static_cast<std::size_t>(j - 1)]) * A[(Wrap(i - j + 1, m) + 1) / 2] +
             static_cast<long double>(f.high[static_cast<std::size_t>(j - 1)]) * D[Wrap(i + L - j, m) / 2];
    }
    y[i] = NCFiniteOrMisVal<float>(static_cast<double>(sum));
  }
}

// Slot 0 is an unused zero, so the buffer takes the same 1-based positions as the vector and is
// one element longer.
std::vector<float> ToBuffer(const NCDataVector<float>& v) {
  std::vector<float> buffer(static_cast<std::size_t>(v.Size()) + 1, 0.0f);
  if (v.Size() > 0) std::memcpy(buffer.data() + 1, v.GetVector() + 1, sizeof(float) * static_cast<std::size_t>(v.Size()));
  return buffer;
}

}  // namespace wavelet_detail

// ---------------------------------------------------------------------------
// Filters.

void Wavelet::WaveletFilters::CleanUp() {
  // Clearing the pointers makes a second call on this object harmless, but other copies of the
  // pair still hold the old addresses and must not be used afterwards.
  delete highPass;
  delete lowPass;
  highPass = nullptr;
  lowPass = nullptr;
}

// Orthonormal families only, and scaled to norm 1, unlike the D and R variants below, which return
// the table weights unscaled.
NCDataVector<float>* Wavelet::GetWaveletFunction(WaveletFunctionType type, int order) {
  if (!ValidFunction(type) || IsBiorthogonal(type)) return nullptr;
  std::vector<double> h, unused;
  if (!ScaledFilters(WaveletFindOrder(type, order), h, unused)) return nullptr;
  return MakeFilterVector(h);
}

NCDataVector<float>* Wavelet::GetWaveletFunctionD(WaveletFunctionType type, int order) {
  if (!ValidFunction(type) || !IsBiorthogonal(type)) return nullptr;
  const WaveletOrderTable* table = WaveletFindOrder(type, order);
  if (!table) return nullptr;
  return MakeFilterVector(std::vector<double>(table->first, table->first + table->length));
}

// Reads the second filter without testing it, so each biorthogonal table has to carry one of the
// same length as the first.
NCDataVector<float>* Wavelet::GetWaveletFunctionR(WaveletFunctionType type, int order) {
  if (!ValidFunction(type) || !IsBiorthogonal(type)) return nullptr;
  const WaveletOrderTable* table = WaveletFindOrder(type, order);
  if (!table) return nullptr;
  return MakeFilterVector(std::vector<double>(table->second, table->second + table->length));
}

// An orthonormal filter h1, h2 gives the low-pass h2, h1 and the high-pass h1, -h2. A biorthogonal
// family takes its low-pass from the first table filter and its high-pass from the second. An
// unknown family or order leaves both pointers null, which LoadFilters then refuses.
Wavelet::WaveletFilters Wavelet::GetDecompositionFilter(WaveletFunctionType type, int order) {
  WaveletFilters filters;
  if (!ValidFunction(type)) return filters;
  std::vector<double> first, second;
  if (!ScaledFilters(WaveletFindOrder(type, order), first, second)) return filters;
  const std::size_t L = first.size();
  std::vector<double> low(L), high(L);
  for (std::size_t k = 1; k <= L; ++k) {
    low[k - 1] = first[L - k];  // the filter reversed
    // Orthonormal: every even position negated; biorthogonal: the dual
    // high-pass from R with every odd position negated.
    high[k - 1] = second.empty() ? -Sign(k) * first[k - 1] : Sign(k) * second[k - 1];
  }
  filters.lowPass = MakeFilterVector(low);
  filters.highPass = MakeFilterVector(high);
  return filters;
}

// The counterpart of GetDecompositionFilter: h1, h2 gives the low-pass h1, h2 and the high-pass
// -h2, h1. For a biorthogonal pair the roles cross over, the low-pass coming from the second
// filter and the high-pass from the first.
Wavelet::WaveletFilters Wavelet::GetReconstructionFilter(WaveletFunctionType type, int order) {
  WaveletFilters filters;
  if (!ValidFunction(type)) return filters;
  std::vector<double> first, second;
  if (!ScaledFilters(WaveletFindOrder(type, order), first, second)) return filters;
  const std::size_t L = first.size();
  std::vector<double> low(L), high(L);
  for (std::size_t k = 1; k <= L; ++k) {
    if (second.empty()) {
      low[k - 1] = first[k - 1];
      high[k - 1] = Sign(k) * first[L - k];
    } else {
      low[k - 1] = second[k - 1];
      // The signs are the reverse of the orthonormal case, as they are in GetDecompositionFilter.
      // Flipping them in one getter alone would subtract the details during synthesis instead of
      // adding them.
      high[k - 1] = -Sign(k) * first[L - k];
    }
  }
  filters.lowPass = MakeFilterVector(low);
  filters.highPass = MakeFilterVector(high);
  return filters;
}

// ---------------------------------------------------------------------------
// Names.

const char* Wavelet::DetrendStr(DetrendMode mode) {
  const int index = static_cast<int>(mode);
  if (index < 0 || index >= kNumDetrendModes) return nullptr;
  return NameAt(kDetrendStrings, kDetrendIds, index);
}

// Matches the whole display name, case included, against the texts NameAt gives at this moment. A
// name stored under one language may therefore fall back under another.
Wavelet::DetrendMode Wavelet::Detrend(const char* name, DetrendMode fallback) {
  if (!name) return fallback;
  for (int i = 0; i < kNumDetrendModes; ++i)
    if (std::strcmp(name, NameAt(kDetrendStrings, kDetrendIds, i)) == 0) return static_cast<DetrendMode>(i);
  return fallback;
}

const char* Wavelet::WaveletFunctionStr(WaveletFunctionType type) {
  if (!ValidFunction(type)) return nullptr;
  return NameAt(kFunctionStrings, kFunctionIds, static_cast<int>(type));
}

Wavelet::WaveletFunctionType Wavelet::WaveletFunction(const char* name, WaveletFunctionType fallback) {
  if (!name) return fallback;
  for (int i = 0; i < kNumFunctions; ++i)
    if (std::strcmp(name, NameAt(kFunctionStrings, kFunctionIds, i)) == 0)
      return static_cast<WaveletFunctionType>(i);
  return fallback;
}

// Orders run from 1 to this count; 0 is returned for an invalid family.
int Wavelet::GetNumFunctionOrder(WaveletFunctionType type) {
  if (!ValidFunction(type)) return 0;
  return WaveletNumOrders(static_cast<int>(type));
}

const char* Wavelet::GetFunctionOrderName(WaveletFunctionType type, int order) {
  if (!ValidFunction(type)) return nullptr;
  const WaveletOrderTable* table = WaveletFindOrder(static_cast<int>(type), order);
  return table ? table->name : nullptr;
}

// Returns the 1-based order, with 0 for an unknown name, so the result can go straight to the
// filter getters, which also count orders from 1.
int Wavelet::GetFunctionOrderIndex(WaveletFunctionType type, const char* name) {
  if (!ValidFunction(type) || !name) return 0;
  const int count = WaveletNumOrders(static_cast<int>(type));
  // The found table is used without a null test, so WaveletFindOrder must know each order up to
  // the count given by WaveletNumOrders.
  for (int order = 1; order <= count; ++order)
    if (std::strcmp(name, WaveletFindOrder(static_cast<int>(type), order)->name) == 0) return order;
  return 0;
}

// ---------------------------------------------------------------------------
// Preparation of a signal.

void Wavelet::DetrendVector(NCDataVector<float>* v, DetrendMode mode, double& offset, double& slope) {
  // Without detrending neither offset nor slope is written, and with the mean only offset is
  // passed on. Callers should set both beforehand if they read them later.
  if (!v) return;
  if (mode == DetrendMean) {
    v->DetrendMean(offset);
  } else if (mode == DetrendLinear) {
    v->DetrendLinear(offset, slope);
  }
}

void Wavelet::RetrendVector(NCDataVector<float>* v, DetrendMode mode, double offset, double slope) {
  if (!v || (mode != DetrendMean && mode != DetrendLinear)) return;
  // The linear trend counts positions from 1: offset 2 and slope 0.5 add 3.5 to element 3. Missing
  // values are skipped, since adding a trend would turn the marker into an ordinary number.
  for (int i = 1; i <= v->Size(); ++i) {
    if (IsNCMisVal((*v)[i])) continue;
    const double trend = mode == DetrendMean ? offset : offset + slope * i;
    (*v)(i, NCFiniteOrMisVal<float>((*v)[i] + trend));
  }
}

void Wavelet::PadVector(NCDataVector<float>* v, int length) {
  if (!v) return;
  const int n = v->Size();
  const int m = length - n;
  if (n < 1 || m < 1) return;
  // Both ends are read before the resize. The padding is a ramp from the last value back to the
  // first, so the periodic wrap meets no jump: last 10, first 4 and four new places give 10, 8, 6,
  // 4.
  const double first = (*v)[1];
  const double last = (*v)[n];
  v->Resize(length, 0.0f);
  // One new place gets the average of both ends; the ramp formula would divide by m - 1 = 0.
  if (m == 1) {
    (*v)(n + 1, static_cast<float>((last + first) / 2.0));
    return;
  }
  for (int b = 0; b < m; ++b) (*v)(n + 1 + b, static_cast<float>(last - b * (last - first) / (m - 1)));
}

bool Wavelet::PrepareSignal(NCDataVector<float>& v, DetrendMode mode, double& offset, double& slope, int padTo) {
  // The order matters. Gaps are filled first so that the trend is taken from complete data, and
  // padding comes last so that the ramp joins the detrended ends and does not influence offset or
  // slope. A failed interpolation returns before either of them is written.
  v.ForceUnlink();
  if (v.GetNumMisVal() > 0 && !v.InterpolateMisVals(nullptr)) return false;
  DetrendVector(&v, mode, offset, slope);
  if (padTo > v.Size()) PadVector(&v, padTo);
  return true;
}

// ---------------------------------------------------------------------------
// Analysis and synthesis steps.

bool Wavelet::SubForwardTransform(const NCDataVector<float>* in, NCDataVector<float>* out, int length,
                                  int approximationStart, int detailStart, const WaveletFilters& filters) {
  wavelet_detail::FilterPair pair;
  if (!in || !out || !wavelet_detail::LoadFilters(filters, pair) || length < 2 || length % 2 != 0) return false;
  const int start = std::min(approximationStart, detailStart);
  const int half = length / 2;
  if (start < 1 || start + length - 1 > in->Size()) return false;
  if (approximationStart + half - 1 > out->Size() || detailStart + half - 1 > out->Size()) return false;
  // The halves must be exactly adjacent, in either order; otherwise the segment written back below
  // would not coincide with the two output halves.
  if (std::abs(approximationStart - detailStart) != half) return false;
  // Work is done on copies, so in and out may be the same vector. Only the segment is written
  // back, and the rest of out keeps its values.
  const std::vector<float> source = wavelet_detail::ToBuffer(*in);
  std::vector<float> target = wavelet_detail::ToBuffer(*out);
  wavelet_detail::Analyse(source.data(), target.data(), length, approximationStart, detailStart, pair);
  out->SetRange(start, target.data() + start, length);
  return true;
}

bool Wavelet::SubBackwardTransform(const NCDataVector<float>* in, NCDataVector<float>* out, int length,
                                   int approximationStart, int detailStart, const WaveletFilters& filters) {
  wavelet_detail::FilterPair pair;
  if (!in || !out || !wavelet_detail::LoadFilters(filters, pair) || length < 2 || length % 2 != 0) return false;
  const int start = std::min(approximationStart, detailStart);
  const int half = length / 2;
  // The input is checked for both coefficient halves and the output for the whole segment, the
  // mirror image of the checks in SubForwardTransform.
  if (start < 1 || approximationStart + half - 1 > in->Size() || detailStart + half - 1 > in->Size()) return false;
  if (start + length - 1 > out->Size()) return false;
  if (std::abs(approximationStart - detailStart) != half) return false;
  const std::vector<float> source = wavelet_detail::ToBuffer(*in);
  std::vector<float> target = wavelet_detail::ToBuffer(*out);
  wavelet_detail::Synthesise(source.data(), target.data(), length, approximationStart, detailStart, pair);
  out->SetRange(start, target.data() + start, length);
  return true;
}

// ---------------------------------------------------------------------------
// The transform and its inverse.

NCDataVector<float>* Wavelet::ForwardTransform(const NCDataVector<float>* x, const WaveletFilters& analysis,
                                               DetrendMode mode, double& offset, double& slope,
                                               NCDataVector<float>* out, bool pad) {
  // Empty, overlong and entirely missing signals are refused. All failures return before out,
  // offset or slope is touched.
  wavelet_detail::FilterPair f;
  if (!x || !wavelet_detail::LoadFilters(analysis, f)) return nullptr;
  const int n = x->Size();
  if (n < 1 || n > wavelet_detail::kMaxLength || x->GetNumMisVal() >= n) return nullptr;

  NCDataVector<float> prepared(*x);
  if (!PrepareSignal(prepared, mode, offset, slope, pad ? NextPowerOfTwo(n) : n)) return nullptr;
  std::vector<float> result = wavelet_detail::ToBuffer(prepared);
  const int size = prepared.Size();
  std::vector<float> work(result.size());

  if (!pad && !IsPowerOfTwo(n)) {
    // Unpadded layout: an odd approximation part leaves its last element in
    // place and the level works on the even part before it.
    int length = n;
    // For a length that is no power of two, this number of levels ends with a step on two
    // elements. Length 11 is worked as 10, 4, 2: elements 11 and 5 stay where they are, and the
    // approximation parts have 5, 2 and 1 elements.
    for (int level = 1; level <= wavelet_detail::CeilLog2(n) - 1; ++level) {
      if (length % 2 != 0) --length;
      std::copy(result.begin() + 1, result.begin() + 1 + length, work.begin() + 1);
      wavelet_detail::Analyse(work.data(), result.data(), length, 1, length / 2 + 1, f);
      length /= 2;
    }
  } else {
    // Here the length halves evenly down to 2. For length 8 the details end up at 5..8, 3..4 and
    // 2, with the approximation at 1.
    for (int length = size; length >= 2; length /= 2) {
      std::copy(result.begin() + 1, result.begin() + 1 + length, work.begin() + 1);
      wavelet_detail::Analyse(work.data(), result.data(), length, 1, length / 2 + 1, f);
    }
  }

  NCDataVector<float>* target = out ? out : new NCDataVector<float>();
  target->CopyVector(result.data(), size);
  return target;
}

NCDataVector<float>* Wavelet::BackwardTransform(const NCDataVector<float>* coefficients,
                                                const WaveletFilters& synthesis, DetrendMode mode, int n,
                                                double offset, double slope, NCDataVector<float>* out) {
  // n is the signal length wanted, while m is the number of coefficients. They may differ only
  // when m is a power of two, where the tail beyond n is the padding of the forward call.
  wavelet_detail::FilterPair f;
  if (!coefficients || !wavelet_detail::LoadFilters(synthesis, f)) return nullptr;
  const int m = coefficients->Size();
  if (m < 1 || m > wavelet_detail::kMaxLength) return nullptr;
  const bool powerOfTwo = IsPowerOfTwo(m);
  if (!powerOfTwo && n != m) return nullptr;
  // A signal longer than its coefficients cannot be rebuilt from them.
  if (n < 1 || n > m) return nullptr;
  if (out && out->Size() != n) return nullptr;

  std::vector<float> result = wavelet_detail::ToBuffer(*coefficients);
  // A missing coefficient contributes nothing instead of spreading its marker value through the
  // sums.
  if (coefficients->GetNumMisVal() > 0)
    for (float& c : result)
      if (IsNCMisVal(c)) c = 0.0f;
  std::vector<float> work(result.size());

  if (!powerOfTwo) {
    // Replays the forward lengths first, since the way up cannot tell from the current length
    // alone whether an element was left behind. For m = 11 this records 11 and 5.
    const int levels = wavelet_detail::CeilLog2(m) - 1;
    std::vector<int> oddLengths;  // decreasing, so the smallest is last
    int length = m;
    for (int level = 1; level <= levels; ++level) {
      if (length % 2 != 0) {
        oddLengths.push_back(length);
        --length;
      }
      length /= 2;
    }
    length = 2;
    for (int level = 1; level <= levels; ++level) {
      std::copy(result.begin() + 1, result.begin() + 1 + length, work.begin() + 1);
      wavelet_detail::Synthesise(work.data(), result.data(), length, 1, length / 2 + 1, f);
      // When the rebuilt part is one short of the smallest recorded length, the element that
      // stayed in place rejoins it before doubling. For m = 11 the steps run 2, 4, then 4 + 1 = 5
      // doubles to 10, and finally 11 is complete.
      if (!oddLengths.empty() && oddLengths.back() == length + 1) {
        oddLengths.pop_back();
        ++length;
      }
      length *= 2;
    }
  } else {
    for (int length = 2; length <= m; length *= 2) {
      std::copy(result.begin() + 1, result.begin() + 1 + length, work.begin() + 1);
      wavelet_detail::Synthesise(work.data(), result.data(), length, 1, length / 2 + 1, f);
    }
  }

  NCDataVector<float>* target = out ? out : new NCDataVector<float>(n);
  // Copies just the first n values, which drops any padding, and the trend is added afterwards at
  // the signal's own positions.
  target->SetRange(1, result.data() + 1, n);
  RetrendVector(target, mode, offset, slope);
  return target;
}

NCDataMatrix<float>* Wavelet::ForwardTransformObswise(const NCDataMatrix<float>* X, const WaveletFilters& analysis,
                                                      DetrendMode mode, NCDataVector<float>*& offsets,
                                                      NCDataVector<float>*& slopes, NCDataMatrix<float>* out,
                                                      bool pad) {
  // Loaded only to refuse unusable filters before any row is handled; ForwardTransform loads them
  // again for the rows themselves.
  wavelet_detail::FilterPair f;
  if (!X || !wavelet_detail::LoadFilters(analysis, f)) return nullptr;
  const int width = pad ? NextPowerOfTwo(X->SizeColumns()) : X->SizeColumns();
  // The callback passes coefficients as the output, so no new vector has to be freed, and turns a
  // null result into false.
  return TransformSignals(X, true, width, mode, false, false, offsets, slopes, out,
                          [&](const NCDataVector<float>& signal, double& offset, double& slope,
                              NCDataVector<float>& coefficients) {
                            return ForwardTransform(&signal, analysis, mode, offset, slope, &coefficients, pad) !=
                                   nullptr;
                          });
}

NCDataMatrix<float>* Wavelet::ForwardTransformVarwise(const NCDataMatrix<float>* X, const WaveletFilters& analysis,
                                                      DetrendMode mode, NCDataVector<float>*& offsets,
                                                      NCDataVector<float>*& slopes, NCDataMatrix<float>* out,
                                                      bool pad) {
  wavelet_detail::FilterPair f;
  if (!X || !wavelet_detail::LoadFilters(analysis, f)) return nullptr;
  const int width = pad ? NextPowerOfTwo(X->SizeRows()) : X->SizeRows();
  // The same scheme as the row version, with columns as signals, so the transformed length follows
  // from the number of rows.
  return TransformSignals(X, false, width, mode, false, false, offsets, slopes, out,
                          [&](const NCDataVector<float>& signal, double& offset, double& slope,
                              NCDataVector<float>& coefficients) {
                            return ForwardTransform(&signal, analysis, mode, offset, slope, &coefficients, pad) !=
                                   nullptr;
                          });
}

// ---------------------------------------------------------------------------
// Layout bookkeeping.

namespace {
// A 32-bit length halves to nothing within this many levels; further levels
// from a setting would only add empty entries.
constexpr int kMaxLevels = 32;
}  // namespace

NCIntegralVector<int, -99> Wavelet::GetNumInDetails(int n, int levels) {
  // Counts the elements each level owns, finest first, following the layout of ForwardTransform.
  // Length 6 gives 4, 1, and position 1 remains as the approximation. Levels beyond the last real
  // one add zeros.
  NCIntegralVector<int, -99> counts;
  if (n < 0 || levels < 1) return counts;
  levels = std::min(levels, kMaxLevels);
  counts.reserve(levels);
  if (n % 2 != 0) --n;
  for (int level = 1; level <= levels; ++level) {
    int half = n / 2;
    int count = half;
    // An odd approximation part leaves its last element behind, and that element is counted with
    // the details just after it: 3 details and 1 leftover make 4. A part of one element is the
    // final approximation and is not split.
    if (half % 2 != 0 && half != 1) {
      ++count;
      --half;
    }
    counts.push_back(count);
    n = half;
  }
  return counts;
}

NCIntegralVector<int, -99> Wavelet::GetMovedIndexses(int n, int levels) {
  NCIntegralVector<int, -99> moved;
  // Follows the same lengths as ForwardTransform: 11 with 3 levels gives 11, 5. levels must be the
  // transform's own number, because a fourth level here would also list position 1.
  if (n < 0 || levels < 1) return moved;
  levels = std::min(levels, kMaxLevels);
  for (int level = 1; level <= levels; ++level) {
    if (n % 2 != 0) {
      moved.push_back(n);
      --n;
    }
    n /= 2;
  }
  return moved;
}

// ---------------------------------------------------------------------------
// Compression.

NCDataVector<float>* Wavelet::CompressVector(const NCDataVector<float>* coefficients,
                                             const NCIntegralVector<int, -99>* keep, NCDataVector<float>* out) {
  // The order of keep decides the order of the result: coefficients 5, 7, 9 with positions 3, 1
  // give 9, 5. Every position is checked before anything is allocated or written, so a failure
  // leaves out unchanged.
  if (!coefficients || !keep) return nullptr;
  const int k = keep->Size();
  const int n = coefficients->Size();
  if (k > n) return nullptr;
  for (int i = 1; i <= k; ++i)
    if ((*keep)[i] < 1 || (*keep)[i] > n) return nullptr;
  if (out && out->Size() != k) return nullptr;
  const NCDataVector<float> source(*coefficients);  // out may be the coefficients themselves
  NCDataVector<float>* target = out ? out : new NCDataVector<float>(k);
  for (int i = 1; i <= k; ++i) (*target)(i, source[(*keep)[i]]);
  return target;
}

NCDataVector<float>* Wavelet::UncompressVector(const NCDataVector<float>* kept, const NCIntegralVector<int, -99>* keep,
                                               int n, NCDataVector<float>* out, bool pad) {
  // The reverse of CompressVector: values 9, 5 at positions 3, 1 with n = 3 and no padding give 5,
  // 0, 9. pad must match the forward transform, as it decides the full length the positions refer
  // to. If a position is repeated, the later value stays.
  if (!kept || !keep || n < 1 || n > wavelet_detail::kMaxLength) return nullptr;
  const int length = pad ? NextPowerOfTwo(n) : n;
  const int k = keep->Size();
  if (k > length || kept->Size() != k) return nullptr;
  for (int i = 1; i <= k; ++i)
    if ((*keep)[i] < 1 || (*keep)[i] > length) return nullptr;
  if (out && out->Size() != length) return nullptr;
  // Copied before the zero fill, which would otherwise erase the input when out is the kept vector
  // itself.
  const NCDataVector<float> source(*kept);
  NCDataVector<float>* target = out ? out : new NCDataVector<float>(length);
  target->SetAllValues(0.0f);
  for (int i = 1; i <= k; ++i) (*target)((*keep)[i], source[i]);
  return target;
}

NCStringVector* Wavelet::MakeVarNames(const char* prefix, int n) {
  if (!prefix || n < 0) return nullptr;
  auto names = std::make_unique<NCStringVector>(n);
  CString name;
  for (int i = 1; i <= n; ++i) {
    name.Format("%s_%d", prefix, i);
    (*names)(i, name);
  }
  return names.release();
}

// Numbers the names by original position, not by place in the list, so positions 3, 1 with prefix
// W give W_3, W_1, the names these coefficients have in the full set.
NCStringVector* Wavelet::MakeVarNames(const char* prefix, const NCIntegralVector<int, -99>* positions) {
  if (!prefix || !positions) return nullptr;
  auto names = std::make_unique<NCStringVector>(positions->Size());
  CString name;
  for (int i = 1; i <= positions->Size(); ++i) {
    name.Format("%s_%d", prefix, (*positions)[i]);
    (*names)(i, name);
  }
  return names.release();
}

// ---------------------------------------------------------------------------
// Energy.

NCDataVector<float> Wavelet::CalcWCEnergy(const NCDataMatrix<float>* W) {
  // Sums squares over all rows, then groups the columns by level, finest first. Column 1, the
  // approximation, is left out, as is the last column of an unpadded odd width. No columns gives
  // an empty result, and a single column throws.
  NCDataVector<float> shares;
  if (!W || W->SizeColumns() < 1) return shares;
  const int Q = W->SizeColumns();
  const bool powerOfTwo = IsPowerOfTwo(Q);
  const int levels = powerOfTwo ? wavelet_detail::CeilLog2(Q) : wavelet_detail::CeilLog2(Q) - 1;
  if (levels < 1)
    throw NCError("Wavelet energy can not be calculated because the vector only contains one element");

  std::vector<double> columnSS(static_cast<std::size_t>(Q) + 1, 0.0);
  for (int i = 1; i <= W->SizeRows(); ++i) {
    const NCDataVector<float>& row = (*W)[i];
    for (int j = 1; j <= Q; ++j) {
      const float v = row[j];
      if (!IsNCMisVal(v)) columnSS[static_cast<std::size_t>(j)] += static_cast<double>(v) * v;
    }
  }

  std::vector<double> energy(static_cast<std::size_t>(levels) + 1, 0.0);
  double total = 0.0;
  // Must follow ForwardTransform's layout. For 6 columns level 1 covers 3..6 and level 2 covers 2,
  // the same 4, 1 split that GetNumInDetails reports.
  int last = (!powerOfTwo && Q % 2 != 0) ? Q - 1 : Q;
  for (int level = 1; level <= levels; ++level) {
    const int half = last / 2;
    // In the unpadded layout the element an odd approximation part leaves
    // in place belongs to the level below it.
    const int first = (!powerOfTwo && half % 2 != 0 && half > 1) ? half : half + 1;
    double sum = 0.0;
    for (int j = first; j <= last; ++j) sum += columnSS[static_cast<std::size_t>(j)];
    const float asFloat = static_cast<float>(sum);
    // The test is made on the float form, while the double sum goes on into the total. Exact zero
    // passes, since a level may hold no energy.
    if (!(std::isnormal(asFloat) || asFloat == 0.0f)) throw NCError("Wavelet energy calculations overflowed.");
    energy[static_cast<std::size_t>(level)] = sum;
    total += sum;
    last = first - 1;
  }

  shares.SetSize(levels);
  for (int level = 1; level <= levels; ++level) {
    const double e = energy[static_cast<std::size_t>(level)];
    // With a total of 0 the zeros are kept as they are, avoiding 0 / 0; otherwise the shares add
    // up to 1 apart from rounding.
    shares(level, static_cast<float>(total > 0.0 ? e / total : e));
  }
  return shares;
}

NCDataMatrix<float>* Wavelet::PowerSpectrum(const NCDataVector<float>* coefficients, bool limit,
                                            NCDataMatrix<float>* out) {
  // Draws the energy of a power-of-two transform as a picture with time along the columns. Unlike
  // most functions here it resizes a given out instead of demanding the right size.
  if (!coefficients) return nullptr;
  const int N = coefficients->Size();
  if (!IsPowerOfTwo(N)) return nullptr;
  const int J = wavelet_detail::CeilLog2(N);
  const int columns = limit ? std::min(N, 256) : N;
  const int rows = 2 * J + 1;

  // Details weighted by their level; a missing coefficient counts as 0.
  std::vector<double> w(static_cast<std::size_t>(N) + 1, 0.0);
  double ss = 0.0;
  for (int j = 2; j <= N; ++j) {
    const float c = (*coefficients)[j];
    const double value = IsNCMisVal(c) ? 0.0 : c;
    const int level = wavelet_detail::CeilLog2(j);
    // Level 1 is the coarsest here, the opposite of CalcWCEnergy. The squared weight divides a
    // coefficient's energy by the number of samples it spans: for N = 8 level 1 is divided by 8
    // and level 3 by 2.
    w[static_cast<std::size_t>(j)] = value / std::pow(std::sqrt(2.0), J - level + 1);
    ss += w[static_cast<std::size_t>(j)] * w[static_cast<std::size_t>(j)];
  }
  const double norm = std::sqrt(ss);
  if (norm > 0.0)
    for (double& v : w) v /= norm;

  NCDataMatrix<float>* picture = out ? out : new NCDataMatrix<float>(rows, columns, NCMisVal<float>);
  if (out) picture->SetSize(rows, columns);
  picture->SetAllValues(0.0f);
  // Divides exactly because both numbers are powers of two: 1024 values limited to 256 columns put
  // 4 samples in each.
  const int samplesPerColumn = N / columns;
  for (int level = 1; level <= J; ++level) {
    const int count = 1 << (level - 1);
    const int span = N / count;
    // Levels use the even rows, finest at row 2 and coarsest at row 2J, and the odd rows stay 0 as
    // gaps between them.
    const int row = 2 * (J - level + 1);
    for (int k = 1; k <= columns; ++k) {
      double largest = 0.0;
      // Takes the largest share, in percent of the weighted total, so a narrow peak survives when
      // samples are merged. For N = 8, level 2 has count 2 and span 4, so samples 1..4 read w[3]
      // and samples 5..8 read w[4].
      for (int s = (k - 1) * samplesPerColumn + 1; s <= k * samplesPerColumn; ++s) {
        const double c = w[static_cast<std::size_t>(count + 1 + (s - 1) / span)];
        largest = std::max(largest, 100.0 * c * c);
      }
      (*picture)(row, k, static_cast<float>(largest));
    }
  }
  return picture;
}
