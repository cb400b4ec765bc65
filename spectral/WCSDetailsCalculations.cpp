/*
 * Turns the selected data into wavelet coefficients, measures the detail energy and copies out the
 * coefficients of the marked levels. CalcWC must run first, then CalcWCEnergy, which sets the
 * level count and clears the marks, then the driving class sets marks, and Compress reads them.
 * The steps pass their results on through the members, each step dropping its own old results
 * before it starts. The transform runs along rows, so the time-series types are transposed to put
 * one variable in each row.
 */
#include "spectral/WCSDetailsCalculations.h"

#include <cmath>
#include <memory>

#include "numeric/containers/MissingValue.h"
#include "numeric/scaling/NCTransform.h"
#include "numeric/scaling/NCTransformError.h"
#include "numeric/wavelet/Wavelet.h"
#include "spectral/OSCDataSelected.h"
#include "spectral/OSCDataSourceAdapter.h"
#include "spectral/WaveletOptions.h"
#include "spectral/WaveletSelectionSupport.h"

WCSDetailsCalculations::WCSDetailsCalculations(OSCDataSourceAdapter* source, WaveletOptions* options)
    : m_options(options), m_source(source) {}

void WCSDetailsCalculations::CalcWC(SpectralModel::EFilterType type, const OSCDataSelected* selected,
                                    bool transformed) {
  // Cleared before the null check, so a call without source or options leaves no coefficients from
  // an earlier run.
  m_xCoefficients.Reset();
  m_yCoefficients.Reset();
  m_means.Reset();
  m_stdDevs.Reset();
  if (m_source == nullptr || m_options == nullptr) return;

  NCDataMatrix<float> X;
  NCDataMatrix<float> Y;
  const bool timeSeries = type == SpectralModel::FilterWCTS;
  if (type == SpectralModel::FilterWCS || type == SpectralModel::FilterWDS) {
    // The data source reads the argument as the filter's type, so the
    // filters ahead of this one in the chain are the ones applied.
    m_source->GetSelectedData(X, type);
  } else if (timeSeries) {
    m_source->GetSelectedXY(X, Y, -1);
    // The means and standard deviations have to be taken before the transposition, while columns
    // are still variables; they stay available through the getters.
    StandardiseSelectionXY(X, Y, m_means, m_stdDevs);
    X.Transpose();
    Y.Transpose();
  } else {
    m_source->GetSelectedData(X, -1);
  }

  // Only the spectral compression applies the selection's X transformation here, and only if the
  // data do not carry it yet. Failures are reported, and the calculation goes on with the partly
  // transformed matrix.
  if (type == SpectralModel::FilterWCS && !transformed && selected != nullptr && selected->m_xTransform != nullptr) {
    std::unique_ptr<NCTransformErrors> errors(selected->m_xTransform->TransformMatrixNoBreak(&X));
    if (errors && errors->Size() > 0)
      InformSelectionTransformErrors(
          *errors, "Unable to transform all values. The matrix might be partly transformed.\n");
  }
  if (type == SpectralModel::FilterWDTS) X.Transpose();

  const Wavelet::DetrendMode mode = timeSeries ? Wavelet::DetrendNone : m_options->GetDetrend();
  SelectionAnalysisFilters analysis(*m_options);
  NCDataVector<float>* offsets = nullptr;
  NCDataVector<float>* slopes = nullptr;
  NCDataMatrix<float>* coefficients =
      Wavelet::ForwardTransformObswise(&X, analysis.filters, mode, offsets, slopes, nullptr, m_options->GetUsePadding());
  // Offsets and slopes are not used here, but they are the caller's to delete. They are nulled
  // because the Y transform below passes the same pointers again.
  delete offsets;
  delete slopes;
  offsets = slopes = nullptr;
  m_xCoefficients.Reset(coefficients);
  if (timeSeries && Y.SizeRows() > 0) {
    NCDataMatrix<float>* yCoefficients = Wavelet::ForwardTransformObswise(
        &Y, analysis.filters, Wavelet::DetrendNone, offsets, slopes, nullptr, m_options->GetUsePadding());
    delete offsets;
    delete slopes;
    m_yCoefficients.Reset(yCoefficients);
  }
}

void WCSDetailsCalculations::CalcWCEnergy(SpectralModel::EFilterType type) {
  m_energies.Reset();
  const NCDataMatrix<float>* W = m_xCoefficients.Get();
  if (W == nullptr || m_options == nullptr) return;

  std::unique_ptr<NCDataMatrix<float>> single;
  const NCDataMatrix<float>* measured = W;
  const int target = m_options->GetTargetVariable();
  // Rows are variables for this type, so the target variable selects one row of X. Where Y
  // coefficients exist the target selects a Y row instead; otherwise the energy is taken over the
  // whole X matrix.
  if (type == SpectralModel::FilterWDTS) {
    single.reset(ExtractRow(W, target, nullptr));
    measured = single.get();
  } else if (m_yCoefficients.Get() != nullptr) {
    single.reset(ExtractRow(m_yCoefficients.Get(), target, nullptr));
    measured = single.get();
  }

  m_numCoefficients = W->SizeColumns();
  // The whole part of log2: 1024 coefficients give 10 levels, 1000 give 9, and an empty matrix
  // gives 0.
  m_numLevels = m_numCoefficients > 0 ? static_cast<int>(std::floor(std::log2(m_numCoefficients))) : 0;
  // A target outside the measured rows measures nothing.
  if (measured != nullptr) m_energies.Reset(new NCDataVector<float>(Wavelet::CalcWCEnergy(measured)));

  if (m_levelMarks.Get() == nullptr) m_levelMarks.Reset(new LevelMarks());
  // Clears earlier marks too, so the driving class must set its marks after this step. The extra
  // entry is the unused entry 0, which lets a level index the vector directly.
  m_levelMarks->assign(static_cast<size_t>(m_numLevels) + 1, 0);
}

void WCSDetailsCalculations::Compress(SpectralModel::EFilterType type) {
  m_kept.Reset();
  m_compressed.Reset();
  const NCDataMatrix<float>* X = m_xCoefficients.Get();
  const NCDataMatrix<float>* Y = m_yCoefficients.Get();
  const int nX = X != nullptr ? X->SizeRows() : 0;
  const int nY = Y != nullptr ? Y->SizeRows() : 0;
  const LevelMarks empty;
  const LevelMarks& marks = m_levelMarks.Get() != nullptr ? *m_levelMarks : empty;

  const NCIntegralVector<int, -99> sizes = Wavelet::GetNumInDetails(m_numCoefficients, m_numLevels);
  auto kept = std::make_unique<NCIntegralVector<int, -99>>();
  // Position 1 is the approximation coefficient.
  if (type != SpectralModel::FilterWCTS) kept->push_back(1);
  int position = 2;
  // Details lie from the highest level down, starting at position 2. If levels 1 to 3 have sizes
  // 4, 2 and 1, level 3 is at position 2, level 2 at 3 and 4, level 1 at 5 to 8; marking only
  // level 2 keeps 1, 3 and 4.
  for (int level = sizes.Size(); level >= 1; --level) {
    const int size = sizes[level];
    const bool marked = static_cast<size_t>(level) < marks.size() && marks[static_cast<size_t>(level)] == 1;
    if (marked)
      for (int k = 0; k < size; ++k) kept->push_back(position + k);
    // Advances past unmarked levels as well, or the levels after them would be read from the wrong
    // place.
    position += size;
  }
  // With an odd count the last position is kept whatever the marks say.
  if (m_numCoefficients % 2 != 0) kept->push_back(m_numCoefficients);

  // X rows come first and the Y rows below them. Cells start as missing and stay so where a kept
  // position lies outside the row.
  auto compressed = std::make_unique<NCDataMatrix<float>>(nX + nY, kept->Size(), NCMisVal<float>);
  for (int r = 1; r <= nX + nY; ++r) {
    const NCDataVector<float>& row = r <= nX ? (*X)[r] : (*Y)[r - nX];
    for (int k = 1; k <= kept->Size(); ++k) {
      const int p = (*kept)[k];
      if (p >= 1 && p <= row.Size()) (*compressed)(r, k, row[p]);
    }
  }
  m_kept.Reset(kept.release());
  m_compressed.Reset(compressed.release());
  // A copy, so that later changes to the marks do not alter the record of what this compression
  // used.
  m_levelsUsed.Reset(new LevelMarks(marks));
}

// Returns null for a null matrix or a row out of range. Without a target the result is new and the
// caller's; with one, it is filled and returned itself, provided it has one row and as many
// columns as m.
NCDataMatrix<float>* WCSDetailsCalculations::ExtractRow(const NCDataMatrix<float>* m, int row,
                                                         NCDataMatrix<float>* target) {
  if (m == nullptr || row < 1 || row > m->SizeRows()) return nullptr;
  if (target != nullptr) {
    if (target->SizeRows() != 1 || target->SizeColumns() != m->SizeColumns()) return nullptr;
    for (int j = 1; j <= m->SizeColumns(); ++j) (*target)(1, j, (*m)[row][j]);
    return target;
  }
  auto result = new NCDataMatrix<float>(0, m->SizeColumns(), 0.0f);
  result->push_back((*m)[row]);
  return result;
}
