/*
 * Ranks wavelet coefficients and cuts the data down to the highest ranked ones. Spectra go through
 * CalcWC, CalcWCVariance and Compress, which yields only the list of kept positions; time series
 * go through CalcWC_WCTS, CalcWCVariance_WCTS and Compress_WCTS, which also builds the reduced
 * data matrix. The later steps read what the earlier ones left in the members, so the order of
 * calls matters. Both paths rank through RankMeasure and share the measure, order, kept list and
 * best basis, so a run of one replaces those results of the other.
 */
#include "spectral/WCSVarianceCalculations.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "numeric/containers/MissingValue.h"
#include "numeric/scaling/NCTransform.h"
#include "numeric/scaling/NCTransformError.h"
#include "numeric/wavelet/Wavelet.h"
#include "platform/ncutil/NCError.h"
#include "spectral/OSCDataSelected.h"
#include "spectral/OSCDataSourceAdapter.h"
#include "spectral/WaveletOptions.h"
#include "spectral/WaveletSelectionSupport.h"

// Both pointers are borrowed and must stay valid while calculations run. Null is accepted: CalcWC
// and CalcWC_WCTS then only clear their results.
WCSVarianceCalculations::WCSVarianceCalculations(OSCDataSourceAdapter* source, WaveletOptions* options)
    : m_options(options), m_source(source) {}

void WCSVarianceCalculations::CalcWC(SpectralModel::EFilterType type, const OSCDataSelected* selected,
                                     bool transformed) {
  m_coefficients.Reset();
  m_bestBasis.Reset();
  if (m_source == nullptr || m_options == nullptr) return;

  NCDataMatrix<float> X;
  m_source->GetSelectedData(X, SpectralModel::FilterWCS);
  // Values that cannot be transformed are reported, not fatal: the calculation goes on with the
  // partly transformed matrix.
  if (type == SpectralModel::FilterWCS && !transformed && selected != nullptr && selected->m_xTransform != nullptr) {
    std::unique_ptr<NCTransformErrors> errors(selected->m_xTransform->TransformMatrixNoBreak(&X));
    if (errors && errors->Size() > 0)
      InformSelectionTransformErrors(*errors, "Unable to transform all values\nThe matrix might be partly transformed\n");
  }
  // The transforms below work along rows, so series held in columns are turned first: 100
  // observations of 3 variables become 3 rows of 100 values.
  if (type == SpectralModel::FilterWDTS) X.Transpose();

  const Wavelet::DetrendMode mode = m_options->GetDetrend();
  SelectionAnalysisFilters analysis(*m_options);
  NCDataVector<float>* offsets = nullptr;
  NCDataVector<float>* slopes = nullptr;
  NCDataMatrix<float>* coefficients = nullptr;
  if (m_options->GetIsBestBasis()) {
    // One basis serves the whole matrix, so a column of coefficients means the same in every row.
    // m_bestBasis takes ownership; without a basis the coefficients stay null and CalcWCVariance
    // does nothing.
    BoolVector* basis = Wavelet::FindBestBasisObswise(&X, 0, analysis.filters, mode, nullptr);
    m_bestBasis.Reset(basis);
    if (basis != nullptr)
      coefficients =
          Wavelet::ForwardTransformBestBasisObswise(&X, basis, analysis.filters, mode, offsets, slopes, nullptr);
  } else {
    coefficients =
        Wavelet::ForwardTransformObswise(&X, analysis.filters, mode, offsets, slopes, nullptr, m_options->GetUsePadding());
  }
  // The transforms hand the trend terms back through these pointers. Ranking does not need them,
  // and deleting null is harmless when no transform ran.
  delete offsets;
  delete slopes;
  m_coefficients.Reset(coefficients);
}

void WCSVarianceCalculations::CalcWCVariance(SpectralModel::EFilterType type) {
  const NCDataMatrix<float>* C = m_coefficients.Get();
  if (C == nullptr) return;
  const int p = C->SizeColumns();
  auto measure = std::make_unique<NCDataVector<float>>(p, 0.0f);
  // Position 1, the approximation coefficient, keeps measure 0 so that it does not compete with
  // the detail coefficients; Compress adds it back by itself.
  for (int i = 2; i <= p; ++i) {
    const NCDataVector<float> column = C->GetColumn(i);
    const double value = type == SpectralModel::FilterWDS ? column.GetSS() : column.GetVariance();
    (*measure)(i, NCFiniteOrMisVal<float>(value));
  }
  m_measure.Reset(measure.release());
  RankMeasure();
}

void WCSVarianceCalculations::RankMeasure() {
  // Sort reorders m_measure itself and returns the former positions: measures 0, 4, 9 become 9, 4,
  // 0 with order 3, 2, 1. From here on, positions have to come from m_order, not from indexes into
  // m_measure.
  auto order = std::make_unique<NCIntegralVector<int, -99>>(m_measure->Sort(nullptr, true));
  // A single coefficient is its own order.
  if (order->Size() == 0 && m_measure->Size() == 1) order->push_back(1);
  m_order.Reset(order.release());
}

void WCSVarianceCalculations::Compress(int count) {
  const NCIntegralVector<int, -99>* order = m_order.Get();
  if (order == nullptr || count < 1 || count > order->Size())
    throw NCError("The number of wavelet coefficients to keep is out of range");
  auto kept = std::make_unique<NCIntegralVector<int, -99>>();
  bool approximation = false;
  for (int k = 1; k <= count; ++k) {
    kept->push_back((*order)[k]);
    approximation = approximation || (*order)[k] == 1;
  }
  // The lowest ranked choice gives way to position 1, so the size stays count. Order 5, 3, 4, 2, 1
  // with count 2 picks 5 and 3, which becomes 5 and 1 and is kept as 1, 5.
  if (!approximation) (*kept)(count) = 1;
  kept->Sort(true, true);
  m_kept.Reset(kept.release());
}

void WCSVarianceCalculations::CalcWC_WCTS() {
  m_xCoefficients.Reset();
  m_yCoefficients.Reset();
  m_means.Reset();
  m_stdDevs.Reset();
  m_measure.Reset();
  m_bestBasis.Reset();
  if (m_source == nullptr || m_options == nullptr) return;

  NCDataMatrix<float> X;
  NCDataMatrix<float> Y;
  m_source->GetSelectedXY(X, Y, -1);
  // The means and deviations are stored for the X columns followed by the Y columns, the numbering
  // Compress_WCTS uses to undo the scaling.
  StandardiseSelectionXY(X, Y, m_means, m_stdDevs);

  std::unique_ptr<NCDataVector<float>> target(MakeColumn_WCTS(&Y, m_options->GetTargetVariable(), nullptr));
  if (!target) throw NCError("The target variable of the wavelet transform is not among the selected Y variables");
  SelectionAnalysisFilters analysis(*m_options);
  // The columns are already centred by the standardisation, so no trend is removed again.
  const Wavelet::DetrendMode none = Wavelet::DetrendNone;
  double offset = 0, slope = 0;
  NCDataVector<float>* offsets = nullptr;
  NCDataVector<float>* slopes = nullptr;
  auto dropTrends = [&offsets, &slopes]() {
    delete offsets;
    delete slopes;
    offsets = slopes = nullptr;
  };
  if (m_options->GetIsBestBasis()) {
    // The basis is chosen for the target alone and then applied to X and Y as well, so that a
    // position ranked on the target names the same coefficient in every variable.
    BoolVector* basis = Wavelet::FindBestBasis(target.get(), analysis.filters, none, nullptr);
    m_bestBasis.Reset(basis);
    if (basis == nullptr) return;
    m_measure.Reset(
        Wavelet::ForwardTransformBestBasis(target.get(), basis, analysis.filters, none, offset, slope, nullptr));
    m_xCoefficients.Reset(
        Wavelet::ForwardTransformBestBasisVarwise(&X, basis, analysis.filters, none, offsets, slopes, nullptr));
    dropTrends();
    m_yCoefficients.Reset(
        Wavelet::ForwardTransformBestBasisVarwise(&Y, basis, analysis.filters, none, offsets, slopes, nullptr));
    dropTrends();
  } else {
    const bool pad = m_options->GetUsePadding();
    m_measure.Reset(Wavelet::ForwardTransform(target.get(), analysis.filters, none, offset, slope, nullptr, pad));
    m_xCoefficients.Reset(Wavelet::ForwardTransformVarwise(&X, analysis.filters, none, offsets, slopes, nullptr, pad));
    dropTrends();
    m_yCoefficients.Reset(Wavelet::ForwardTransformVarwise(&Y, analysis.filters, none, offsets, slopes, nullptr, pad));
    dropTrends();
  }
}

void WCSVarianceCalculations::CalcWCVariance_WCTS() {
  // Expects the signed coefficients from CalcWC_WCTS and squares them in place, so it must run
  // once per transform: a second run would square and rank values that are already sorted.
  NCDataVector<float>* measure = m_measure.Get();
  if (measure == nullptr || measure->Size() == 0) return;
  (*measure)(1, 0.0f);
  for (int i = 2; i <= measure->Size(); ++i) {
    const float v = (*measure)[i];
    if (!IsNCMisVal(v)) (*measure)(i, NCFiniteOrMisVal<float>(static_cast<double>(v) * v));
  }
  RankMeasure();
}

void WCSVarianceCalculations::Compress_WCTS(int count) {
  const NCIntegralVector<int, -99>* order = m_order.Get();
  // At least two coefficients are needed because the spread below divides by count - 1. Unlike
  // Compress, position 1 is not forced into the list.
  if (order == nullptr || count < 2 || count > order->Size())
    throw NCError("The number of wavelet coefficients to keep is out of range");
  auto kept = std::make_unique<NCIntegralVector<int, -99>>();
  for (int k = 1; k <= count; ++k) kept->push_back((*order)[k]);
  kept->Sort(true, true);

  const NCDataMatrix<float>* X = m_xCoefficients.Get();
  const NCDataMatrix<float>* Y = m_yCoefficients.Get();
  const int nX = X != nullptr ? X->SizeColumns() : 0;
  const int nY = Y != nullptr ? Y->SizeColumns() : 0;
  auto compressed = std::make_unique<NCDataMatrix<float>>(count, nX + nY, NCMisVal<float>);
  for (int j = 1; j <= nX + nY; ++j) {
    // Columns run through X first and then Y: with nX = 3, column 5 is column 2 of Y.
    const NCDataMatrix<float>& source = j <= nX ? *X : *Y;
    const int c = j <= nX ? j : j - nX;
    for (int k = 1; k <= count; ++k) {
      const int p = (*kept)[k];
      if (p >= 1 && p <= source.SizeRows()) (*compressed)(k, j, source[p][c]);
    }
    // Each compressed variable gets back the mean and spread the variable
    // had before it was standardised.
    NCDataVector<float> column = compressed->GetColumn(j);
    const double mean = column.GetMean();
    double ss = 0;
    for (int k = 1; k <= count; ++k)
      if (!IsNCMisVal(column[k])) ss += (column[k] - mean) * (column[k] - mean);
    // Kept values 1 and 3 have mean 2 and scale 1.41; for a variable with deviation 4 and mean 10
    // they become about 7.17 and 12.83, which again have deviation 4 and mean 10.
    const double scale = std::sqrt(ss / (count - 1));
    // A variable without stored statistics gets deviation 1 and mean 0, which leaves it
    // standardised.
    const double sd = m_stdDevs.Get() != nullptr && j <= m_stdDevs->Size() ? (*m_stdDevs)[j] : 1.0;
    const double m0 = m_means.Get() != nullptr && j <= m_means->Size() ? (*m_means)[j] : 0.0;
    for (int k = 1; k <= count; ++k) {
      if (IsNCMisVal(column[k])) continue;
      const double centred = column[k] - mean;
      // Equal kept coefficients have no spread to restore: the column
      // becomes the variable's mean.
      const double value = scale > 0 ? centred / scale * sd + m0 : m0;
      column(k, NCFiniteOrMisVal<float>(value));
    }
    compressed->SetColumn(j, column);
  }
  m_kept.Reset(kept.release());
  m_compressed.Reset(compressed.release());
}

// With a target of matching size, fills it and returns that same pointer; without one, returns a
// new vector the caller owns. Null means a bad column number or a size mismatch.
NCDataVector<float>* WCSVarianceCalculations::MakeColumn_WCTS(const NCDataMatrix<float>* m, int column,
                                                               NCDataVector<float>* target) {
  if (m == nullptr || column < 1 || column > m->SizeColumns()) return nullptr;
  if (target != nullptr) {
    if (target->Size() != m->SizeRows()) return nullptr;
    for (int i = 1; i <= m->SizeRows(); ++i) (*target)(i, (*m)[i][column]);
    return target;
  }
  return new NCDataVector<float>(m->GetColumn(column));
}
