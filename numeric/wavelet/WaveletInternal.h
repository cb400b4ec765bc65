#pragma once
// Library-internal helpers of the wavelet transforms: filter pairs taken
// out of their vectors, the analysis and synthesis steps on plain 1-based
// float arrays, and the loop that transforms every row or column of a
// matrix. Included by the wavelet sources only.
#include <vector>

#include "numeric/signal/PowerOfTwo.h"
#include "numeric/wavelet/Wavelet.h"

namespace wavelet_detail {

// Largest signal length handled: its next power of two still fits an int.
constexpr int kMaxLength = 1 << 30;

// The coefficients of a filter pair, element k - 1 holding filter position k.
struct FilterPair {
  std::vector<double> high;
  std::vector<double> low;
  int length = 0;
};

// False when a member is null or the pair's lengths differ or are odd: the
// synthesis step pairs coefficients by parity, which needs an even length.
bool LoadFilters(const Wavelet::WaveletFilters& filters, FilterPair& pair);

// ceil(log2 n) for n of at least 1.
int CeilLog2(int n);

// Analysis step: the segment x[s .. s + m - 1] of in, s = min(a, d), m even,
// into approximations at out[a ..] and details at out[d ..]. in and out are
// 1-based and distinct.
void Analyse(const float* in, float* out, int m, int a, int d, const FilterPair& f);
// Synthesis step: the segment of length m rebuilt from the approximations
// in[a ..] and the details in[d ..] into out[min(a, d) ..].
void Synthesise(const float* in, float* out, int m, int a, int d, const FilterPair& f);

// The element array of v as a 1-based std::vector (slot 0 unused).
std::vector<float> ToBuffer(const NCDataVector<float>& v);

}  // namespace wavelet_detail

template <typename Transform>
NCDataMatrix<float>* Wavelet::TransformSignals(const NCDataMatrix<float>* X, bool byRows, int width,
                                               DetrendMode mode, bool alwaysTrend, bool exactSize,
                                               NCDataVector<float>*& offsets, NCDataVector<float>*& slopes,
                                               NCDataMatrix<float>* out, Transform transform) {
  if (!X) return nullptr;
  const int count = byRows ? X->SizeRows() : X->SizeColumns();
  const int resultRows = byRows ? X->SizeRows() : width;
  const int resultColumns = byRows ? width : X->SizeColumns();
  const bool wantOffsets = alwaysTrend || mode == DetrendMean || mode == DetrendLinear;
  const bool wantSlopes = alwaysTrend || mode == DetrendLinear;

  // Every check on the caller's objects comes before anything is created.
  if (wantOffsets && offsets && offsets->Size() != count) return nullptr;
  if (wantSlopes && slopes && slopes->Size() != count) return nullptr;
  if (exactSize && out && (out->SizeRows() != resultRows || out->SizeColumns() != resultColumns)) return nullptr;

  // A copy shares X's storage; it keeps the signals intact when the result
  // is X itself.
  const NCDataMatrix<float> source(*X);
  NCDataMatrix<float>* result = out;
  const bool madeResult = !out;
  const bool madeOffsets = wantOffsets && !offsets;
  const bool madeSlopes = wantSlopes && !slopes;
  if (madeResult)
    result = new NCDataMatrix<float>(resultRows, resultColumns, NCMisVal<float>);
  else
    result->SetSize(resultRows, resultColumns);
  if (madeOffsets) offsets = new NCDataVector<float>(count, 0.0f);
  if (madeSlopes) slopes = new NCDataVector<float>(count, 0.0f);

  NCDataVector<float> coefficients;
  for (int i = 1; i <= count; ++i) {
    const NCDataVector<float> signal = byRows ? source[i] : source.GetColumn(i);
    double offset = 0.0;
    double slope = 0.0;
    if (!transform(signal, offset, slope, coefficients) || coefficients.Size() != width) {
      if (madeResult) delete result;
      if (madeOffsets) {
        delete offsets;
        offsets = nullptr;
      }
      if (madeSlopes) {
        delete slopes;
        slopes = nullptr;
      }
      return nullptr;
    }
    if (wantOffsets) (*offsets)(i, NCFiniteOrMisVal<float>(offset));
    if (wantSlopes) (*slopes)(i, NCFiniteOrMisVal<float>(slope));
    if (byRows)
      result->SetRow(i, coefficients);
    else
      result->SetColumn(i, coefficients);
  }
  return result;
}
