// The scaling of a block's columns while its pipe is built: one column by
// its scaling, the base scale segment of the simple terms, the voted
// scaling of the expanded columns, and block scaling.
#include <cfloat>
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "dataset/project/NCProjectBase.h"
#include "numeric/containers/NCDataMatrix.h"
#include "platform/classlib/CString.h"
#include "platform/ncutil/NCError.h"
#include "platform/ncutil/NCProgress.h"
#include "utilities/strings/LanguageString.h"
#include "workset/pipes/BlockData.h"
#include "workset/pipes/ExpandSegment.h"
#include "workset/pipes/ScaleSegment.h"
#include "workset/spec/BlockSpec.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"
#include "workset/spec/ModelTerm.h"

namespace {

void ScalingSpinOrBreak(NCProgress* progress) {
  if (progress != nullptr && !progress->NextSpin()) throw NCError();
}

bool OutsideFloatRange(double v) { return !(std::fabs(v) <= static_cast<double>(FLT_MAX)); }

// One column waiting for its scaling: where it is, how it is scaled, and
// the offset and weight once they are known.
struct PendingScale {
  ScaleStruct scale;
  int position = 0;
  double offset = 0;
  double weight = 1;
};

// The weight of a centred column from its sum of squares: the unit-variance
// (or Pareto) weight, 1 where the spread cannot be formed or is negligible
// against the offset.
double ColumnWeight(const ScaleStruct& scale, int rows, int missing, double offset, double ss) {
  const int centre = scale.GetCenterType();
  const double modifier = scale.GetModifier();
  auto spreadWeight = [&](bool pareto, double numerator) {
    const int d = rows - missing - (centre != CenterTypeE::NotCentered ? 1 : 0);
    if (d < 1) return 1.0;
    if (!(ss > 0)) return 1.0;
    double s = std::sqrt(ss / d);
    if (s < std::fabs(offset) * 1e-6) return 1.0;
    if (pareto) s = std::sqrt(s);
    return numerator / s;
  };
  switch (scale.GetBaseScale()) {
    case ScaleE::NoScaling:
    case ScaleE::Frozen:
      return modifier;
    case ScaleE::UnitVariance:
    case ScaleE::Lag:
      return spreadWeight(false, modifier);
    case ScaleE::Pareto:
      return spreadWeight(true, modifier);
    case ScaleE::PercentOfCenter: {
      if (offset == -99.0 || centre == CenterTypeE::NotCentered) return 1;
      const double e = modifier * offset / 100.0;
      double weight = e == 0 ? 1.0 : 1.0 / std::fabs(e);
      // The unit-variance weight caps the percentage, by the same rules: a
      // spread too small to form one (or negligible against the offset)
      // caps it at 1 rather than letting the noise of a near-constant
      // column be enlarged.
      if (centre == CenterTypeE::Centered && ss > 0) weight = std::min(weight, spreadWeight(false, 1.0));
      return weight;
    }
    default:
      return 0;
  }
}

// Centres the columns and finds their offsets and weights, leaving the
// weighting to the caller. The positions must differ. Every statistic is a
// pass over the rows for all columns at once: a walk down each column of a
// wide table touches a cache line per cell. With deferred, the centring may
// be left to the caller: the sums of squares are then read from the
// uncentred values as the centred ones would give them, the shifts are
// returned in *deferred and the values are as they were; *deferred is empty
// where the values were centred here.
void CentreColumns(PendingScale* columns, std::size_t count, NCDataMatrix<float>& values,
                   std::vector<double>* deferred = nullptr) {
  const int rows = values.SizeRows();
  std::vector<int> missing(count);
  bool centred = false, averaged = false;
  for (std::size_t i = 0; i < count; ++i) {
    missing[i] = values.GetColumnMisVal(columns[i].position);
    const int centre = columns[i].scale.GetCenterType();
    centred = centred || centre != CenterTypeE::NotCentered;
    averaged = averaged || centre == CenterTypeE::Centered;
  }
  std::vector<double> means;
  if (averaged) means = values.GetColumnsMean();
  std::vector<double> shift(static_cast<std::size_t>(values.SizeColumns()) + 1, 0.0);
  for (std::size_t i = 0; i < count; ++i) {
    PendingScale& c = columns[i];
    const int centre = c.scale.GetCenterType();
    if (centre == CenterTypeE::NotCentered)
      c.offset = 0;
    else if (centre == CenterTypeE::Centered)
      c.offset = means[static_cast<std::size_t>(c.position)];
    else
      c.offset = c.scale.GetOffset();
    if (centre != CenterTypeE::NotCentered) shift[static_cast<std::size_t>(c.position)] = c.offset;
  }
  std::vector<double> ss;
  if (deferred != nullptr) deferred->clear();
  if (centred && deferred != nullptr && values.GetColumnsSSAfterShift(shift, ss)) {
    deferred->swap(shift);
  } else {
    if (centred) values.SubtractFromColumns(shift);
    ss = values.GetColumnsSS(0);
  }
  for (std::size_t i = 0; i < count; ++i) {
    PendingScale& c = columns[i];
    c.weight = ColumnWeight(c.scale, rows, missing[i], c.offset, ss[static_cast<std::size_t>(c.position)]);
  }
}

// Scales the pending columns in order. finish(i) is called for each column
// once its offset and weight are known and returns the factor its values
// are multiplied by. A column that appears twice is scaled again from its
// first scaling's result, as one column after the other would be.
template <typename Finish>
void ScaleInOrder(std::vector<PendingScale>& columns, NCDataMatrix<float>& values, Finish finish) {
  std::vector<char> taken(static_cast<std::size_t>(values.SizeColumns()) + 1, 0);
  std::size_t begin = 0;
  while (begin < columns.size()) {
    std::size_t end = begin;
    while (end < columns.size() && !taken[static_cast<std::size_t>(columns[end].position)])
      taken[static_cast<std::size_t>(columns[end++].position)] = 1;
    // The centring waits for the factors where it can, so that the values
    // are changed in one pass instead of two.
    std::vector<double> shift;
    CentreColumns(columns.data() + begin, end - begin, values, &shift);
    std::vector<double> factors(taken.size(), 1.0);
    for (std::size_t i = begin; i < end; ++i) {
      factors[static_cast<std::size_t>(columns[i].position)] = finish(i);
      taken[static_cast<std::size_t>(columns[i].position)] = 0;
    }
    if (shift.empty())
      values.MultiplyColumnsBy(factors);
    else
      values.ShiftAndMultiplyColumns(shift, factors);
    begin = end;
  }
}

// Multiplies columns by factors collected one at a time, in one pass for
// many columns; a column met again is multiplied in a later pass so that
// its factors apply in order.
class ColumnFactors {
public:
  explicit ColumnFactors(NCDataMatrix<float>& values)
      : m_values(values), m_factors(static_cast<std::size_t>(values.SizeColumns()) + 1, 1.0),
        m_set(m_factors.size(), 0) {}
  ~ColumnFactors() = default;
  ColumnFactors(const ColumnFactors&) = delete;
  ColumnFactors& operator=(const ColumnFactors&) = delete;

  void Add(int position, double factor) {
    if (m_set[static_cast<std::size_t>(position)]) Apply();
    m_factors[static_cast<std::size_t>(position)] = factor;
    m_set[static_cast<std::size_t>(position)] = 1;
    m_pending = true;
  }
  void Apply() {
    if (!m_pending) return;
    m_values.MultiplyColumnsBy(m_factors);
    std::fill(m_factors.begin(), m_factors.end(), 1.0);
    std::fill(m_set.begin(), m_set.end(), 0);
    m_pending = false;
  }

private:
  NCDataMatrix<float>& m_values;
  std::vector<double> m_factors;
  std::vector<char> m_set;
  bool m_pending = false;
};

}  // namespace

void BlockSpec::ScaleColumn(const ScaleStruct& scale, int column, BlockData& data, double& offset,
                            double& weight) const {
  std::vector<PendingScale> pending(1);
  pending[0].scale = scale;
  pending[0].position = column;
  CentreColumns(pending.data(), 1, data.values);
  offset = pending[0].offset;
  weight = pending[0].weight;
  if (scale.GetBaseScale() != ScaleE::Lag) data.values.MultiplyColumn(column, weight, column);
}

ScaleSegment* BlockSpec::CreateScaleSegment(BlockData& data, NCProgress* progress) {
  const NCVariables* variables = GetProject() != nullptr ? GetProject()->GetVariables() : nullptr;
  auto segment = std::make_unique<ScaleSegment>(GetProject(), ScaleSegment::BaseScaler);
  std::vector<PendingScale> pending;
  std::vector<std::unique_ptr<ColumnTerm>> columns;
  std::vector<const ModelTerm*> owners;
  int count = 0;
  for (const auto& entry : m_scales) {
    if (++count % 10 == 0) ScalingSpinOrBreak(progress);
    const ModelTerm& term = *m_terms[entry.first];
    if (term.GetTermOrder() >= 2) break;
    for (int k = 1; k <= term.GetNumExpandedColumns(); ++k) {
      std::unique_ptr<ColumnTerm> column = term.GetColumnTerm(k, variables);
      if (!column) continue;
      const int position = data.terms[*column];
      if (position == 0) continue;
      pending.emplace_back();
      pending.back().scale = entry.second;
      pending.back().position = position;
      columns.push_back(std::move(column));
      owners.push_back(&term);
    }
  }
  ScaleInOrder(pending, data.values, [&](std::size_t i) {
    const PendingScale& c = pending[i];
    double weight = c.weight;
    if (c.scale.GetBaseScale() == ScaleE::Lag) {
      // A lagged column shares the weight of its unlagged variable unless
      // the two differ by more than six decades.
      const ColumnTerm unlagged(*columns[i], ColumnTerm::UnlaggedCopyTag());
      double w0 = segment->GetWeight(&unlagged);
      if (w0 == -99.0) w0 = 1;
      if (std::fabs(std::log10(w0 / weight)) < 6) weight = w0;
    }
    if (OutsideFloatRange(weight) || OutsideFloatRange(c.offset)) {
      CString message;
      message.Format(LanguageString::Get(10292), owners[i]->GetUserID(variables, 1).c_str());
      throw NCError(message);
    }
    segment->AddScale(columns[i].release(), static_cast<float>(weight), static_cast<float>(c.offset));
    return weight;
  });
  return segment.release();
}

ScaleSegment* BlockSpec::CreateExpandedScaleSegment(BlockData& data, const ExpandSegment& expand,
                                                    NCProgress* progress) {
  const NCVariables* variables = GetProject() != nullptr ? GetProject()->GetVariables() : nullptr;
  auto segment = std::make_unique<ScaleSegment>(GetProject(), ScaleSegment::ExpandedScaler);
  const ColumnTerms& columns = *expand.GetColumnTerms();
  std::vector<PendingScale> pending;
  std::vector<const ColumnTerm*> terms;
  for (int c = 1; c <= columns.Size(); ++c) {
    if (c % 10 == 0) ScalingSpinOrBreak(progress);
    const ColumnTerm& t = columns[c];
    int votes[6] = {0, 0, 0, 0, 0, 0};
    int centred = 0, uncentred = 0;
    for (int k = 1; k <= t.GetTermOrder(); ++k) {
      NCIntegralVector<unsigned long, 0> mothers;
      mothers.push_back(t.GetMotherVariable(k));
      NCIntegralVector<int, -99> lags;
      lags.push_back(t.GetLag(k));
      const ModelTerm factor(&mothers, t.GetLag(k) != 0 ? &lags : nullptr, variables);
      const ScaleStruct* scale = GetScale(GetIndex(&factor));
      if (scale == nullptr) {
        ++votes[0];
        ++uncentred;
        continue;
      }
      const int type = scale->GetBaseScale();
      if (type >= 0 && type <= 5) ++votes[type];
      if (scale->GetCenterType() != CenterTypeE::NotCentered)
        ++centred;
      else
        ++uncentred;
    }
    int best = 0;
    for (int type = 1; type <= 5; ++type)
      if (votes[type] > votes[best]) best = type;
    int winners = 0;
    for (int type = 0; type <= 5; ++type)
      if (votes[type] == votes[best]) ++winners;
    int baseScale = best;
    if (winners >= 2)
      baseScale = votes[1] > 0 || votes[2] > 0 ? ScaleE::UnitVariance : ScaleE::NoScaling;
    else if (best == ScaleE::Frozen || best == ScaleE::Lag)
      baseScale = votes[1] > 0   ? ScaleE::UnitVariance
                  : votes[2] > 0 ? ScaleE::Pareto
                  : votes[0] == 0 ? ScaleE::UnitVariance
                                  : ScaleE::NoScaling;
    const int centreType = centred >= uncentred ? CenterTypeE::Centered : CenterTypeE::NotCentered;

    const int index = GetIndex(&t);
    const ScaleStruct* stored = GetScale(index);
    ScaleStruct scale = stored != nullptr ? *stored : ScaleStruct(0, 0, 1.0f, 0, 0, -99.0f);
    scale.SetBaseScale(baseScale);
    scale.SetCenterType(centreType);
    const int position = data.terms[t];
    if (position > 0) {
      pending.emplace_back();
      pending.back().scale = scale;
      pending.back().position = position;
      terms.push_back(&t);
    }
    if (index > 0) SetScale(index, &scale);
  }
  ScaleInOrder(pending, data.values, [&](std::size_t i) {
    const PendingScale& c = pending[i];
    segment->AddScale(new ColumnTerm(*terms[i]), static_cast<float>(c.weight), static_cast<float>(c.offset));
    return c.scale.GetBaseScale() != ScaleE::Lag ? c.weight : 1.0;
  });
  return segment.release();
}

void BlockSpec::ApplyBlockScaling(BlockData& data, ScaleSegment* base, ScaleSegment* expanded,
                                  NCProgress* progress) {
  int highest = 0;
  for (const auto& entry : m_scales)
    if (entry.second.GetBlockScaleType() != BlockScaleTypeE::NoBlockScaling)
      highest = std::max(highest, entry.second.GetBlockNumber());
  if (highest <= 0) return;
  std::vector<int> columnCounts(static_cast<std::size_t>(highest) + 1, 0);
  for (const auto& entry : m_scales) {
    const ScaleStruct& s = entry.second;
    if (s.GetBlockScaleType() == BlockScaleTypeE::NoBlockScaling) continue;
    if (s.GetBlockNumber() < 0) continue;
    columnCounts[static_cast<std::size_t>(s.GetBlockNumber())] += m_terms[entry.first]->GetNumExpandedColumns();
  }
  // The factor of the block a column's term is scaled in; 0 when none.
  auto blockFactor = [&](const ColumnTerm& term) {
    const ScaleStruct* scale = GetScale(GetIndex(&term));
    if (scale == nullptr || scale->GetBlockScaleType() == BlockScaleTypeE::NoBlockScaling) return 0.0;
    const int block = scale->GetBlockNumber();
    if (block < 0 || block > highest || columnCounts[static_cast<std::size_t>(block)] <= 0) return 0.0;
    double f = std::sqrt(static_cast<double>(columnCounts[static_cast<std::size_t>(block)]));
    if (scale->GetBlockScaleType() == BlockScaleTypeE::InverseFourthRoot) f = std::sqrt(f);
    return f;
  };
  int step = 0;
  ColumnFactors factors(data.values);
  if (expanded != nullptr && expanded->Size() > 0) {
    for (PipeScaleStruct* e = expanded->First(); e != nullptr; e = expanded->Next()) {
      if (++step % 10 == 0) ScalingSpinOrBreak(progress);
      if (!e->term) continue;
      const double f = blockFactor(*e->term);
      if (f <= 0) continue;
      e->weight = static_cast<float>(e->weight * (1.0 / f));
      const int position = data.terms[*e->term];
      if (position > 0) factors.Add(position, 1.0 / f);
    }
  }
  if (base == nullptr || expanded == nullptr) {
    factors.Apply();
    return;
  }
  std::vector<std::pair<std::unique_ptr<ColumnTerm>, double>> added;
  for (const PipeScaleStruct* e = static_cast<const ScaleSegment*>(base)->First(); e != nullptr;
       e = static_cast<const ScaleSegment*>(base)->Next()) {
    if (++step % 10 == 0) ScalingSpinOrBreak(progress);
    if (!e->term) continue;
    const double f = blockFactor(*e->term);
    if (f <= 0) continue;
    added.emplace_back(std::make_unique<ColumnTerm>(*e->term), f);
    const int position = data.terms[*e->term];
    if (position > 0) factors.Add(position, 1.0 / f);
  }
  factors.Apply();
  for (auto& [term, f] : added) expanded->AddScale(term.release(), static_cast<float>(1.0 / f), 0.0f);
}
