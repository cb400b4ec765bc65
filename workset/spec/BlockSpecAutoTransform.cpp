// Automatic logarithmic transformation of the skewed positive variables of
// a block.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <set>
#include <vector>

#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCDataVector.h"
#include "platform/ncutil/NCProgress.h"
#include "workset/spec/BlockSpec.h"
#include "workset/spec/ModelTerm.h"

namespace {

// Picks a log transform for each variable from its values in the block's observation subset, and
// clears an existing transform where the values do not qualify. SetAutoTransform reads the
// unlagged simple terms through valuesOf, judges them in a first pass and stores each result with
// SetTransform. The optional second pass extends the log to the variables left over; it depends on
// the first, whose count decides whether it runs. Both passes build their settings with
// AutoLogTransform, where just constant 2 varies.
TransformStruct AutoLogTransform(float c2) {
  TransformStruct t;
  t.SetTransform(TransformE::Log);
  t.SetConstant(1, 1.0f);
  t.SetConstant(2, c2);
  return t;
}

}  // namespace

std::pair<int, int> BlockSpec::SetAutoTransform(bool transformAllWhenAny, const std::vector<int>* indices) {
  const int n = SizeSimpleTermsNonLagged();
  std::vector<int> positions;
  if (indices != nullptr) {
    for (int i : *indices)
      if (i >= 1 && i <= n) positions.push_back(i);
  } else {
    for (int i = 1; i <= n; ++i) positions.push_back(i);
  }
  NCProgress progress("Auto transforming", 1.0f, static_cast<float>(n), false, false, true);
  const NCDataMatrix<float>& matrix = m_cache.GetDataMatrix();
  const std::map<unsigned int, int>& columns = m_cache.GetVariableIndexMap();
  const int subsetSize = m_observations ? m_observations->Size() : 0;

  // The term's values over the observation subset; false when the term is
  // not a plain variable of the data.
  auto valuesOf = [&](int position, std::vector<float>& values) {
    const ModelTerm& term = *m_terms[static_cast<std::size_t>(position - 1)];
    if (term.GetTermOrder() != 1 || term.HasLags() || term.GetNumExpandedColumns() > 1) return false;
    auto column = columns.find(static_cast<unsigned int>(term.GetMotherVariable(1)));
    if (column == columns.end()) return false;
    values.clear();
    for (int k = 1; k <= subsetSize; ++k) {
      const int row = (*m_observations)[k];
      // A row outside the matrix counts as missing (-99), so values keeps one slot per subset
      // observation.
      values.push_back(row >= 1 && row <= matrix.SizeRows() ? matrix[row][column->second] : -99.0f);
    }
    return true;
  };

  int set = 0;
  std::set<int> removed;
  std::vector<float> values;
  int step = 0;
  for (int position : positions) {
    progress.SetValue(static_cast<float>(step++));
    // A term rejected here keeps whatever transform it has and enters neither count.
    if (!valuesOf(position, values)) continue;
    bool negative = false, zero = false;
    int positives = 0;
    float smallest = FLT_MAX, largest = -1.0f;
    for (float v : values) {
      if (v == -99.0f) continue;
      if (v < 0) negative = true;
      if (v == 0) zero = true;
      if (v > 0) {
        ++positives;
        smallest = std::min(smallest, v);
        largest = std::max(largest, v);
      }
    }
    NCDataVector<float> vector(static_cast<int>(values.size()), 0.0f);
    for (std::size_t k = 0; k < values.size(); ++k) vector(static_cast<int>(k) + 1, values[k]);
    const double s = values.empty() ? 0.0 : vector.GetSkewnessTest();
    const bool skewed = s > 2 || s < -2;
    // The 10% rule counts missing rows too: a subset of 100 needs 11 positives, while one of 30
    // needs 5. A range of 1 to 20 passes the ratio test (0.05), 1 to 9 does not (0.11).
    if (positives > 4 && positives > 0.1 * subsetSize && !negative && largest > 0 && smallest / largest < 0.1 &&
        skewed) {
      const TransformStruct t = AutoLogTransform(zero ? smallest / 2 : 0.0f);
      SetTransform(position, &t);
      ++set;
    } else if (GetTransform(position) != nullptr) {
      SetTransform(position, nullptr);
      // Remembered by position because the second pass may give the variable a log again, which
      // takes it off the removed count.
      removed.insert(position);
    }
  }
  if (transformAllWhenAny && set > 0) {
    for (int position : positions) {
      if (GetTransform(position) != nullptr) continue;
      if (!valuesOf(position, values)) continue;
      bool zero = false, nonZero = false;
      float m = FLT_MAX;
      for (float v : values) {
        if (v == -99.0f) continue;
        if (v == 0) {
          zero = true;
          continue;
        }
        nonZero = true;
        m = std::min(m, v);
      }
      // With nothing but zeros and missing values, m is still FLT_MAX and gives no usable
      // constant.
      if (!nonZero) continue;
      float c2 = 0;
      if (m < 0 || zero) c2 = std::fabs(m) / 2;
      // Makes m + c2 equal |m|/2: a minimum of -4 gives 2 + 4 = 6, and -4 + 6 = 2. A positive
      // minimum of 0.4 beside zeros keeps 0.2 from the line before.
      if (m < 0) c2 = std::fabs(m) / 2 - m;
      const TransformStruct t = AutoLogTransform(c2);
      SetTransform(position, &t);
      ++set;
      removed.erase(position);
    }
  }
  return {set, static_cast<int>(removed.size())};
}
