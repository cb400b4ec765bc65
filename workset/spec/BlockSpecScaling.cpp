// The scaling of a block's columns while its pipe is built: one column by
// its scaling, the base scale segment of the simple terms, the voted
// scaling of the expanded columns, and block scaling.
#include <cfloat>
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

}  // namespace

void BlockSpec::ScaleColumn(const ScaleStruct& scale, int column, BlockData& data, double& offset,
                            double& weight) const {
  NCDataMatrix<float>& values = data.values;
  const int n = values.SizeRows();
  const int missing = values.GetColumnMisVal(column);
  const int centre = scale.GetCenterType();
  const double modifier = scale.GetModifier();
  if (centre == CenterTypeE::NotCentered)
    offset = 0;
  else if (centre == CenterTypeE::Centered)
    offset = values.GetColumnMean(column);
  else
    offset = scale.GetOffset();
  if (centre != CenterTypeE::NotCentered) values.SubtractFromColumn(column, offset);

  // The unit-variance weight of the centred column; 1 where the spread
  // cannot be formed or is negligible against the offset.
  auto spreadWeight = [&](bool pareto) {
    const int d = n - missing - (centre != CenterTypeE::NotCentered ? 1 : 0);
    if (d < 1) return 1.0;
    const double ss = values.GetColumnSS(column, 0);
    if (!(ss > 0)) return 1.0;
    double s = std::sqrt(ss / d);
    if (s < std::fabs(offset) * 1e-6) return 1.0;
    if (pareto) s = std::sqrt(s);
    return modifier / s;
  };

  switch (scale.GetBaseScale()) {
    case ScaleE::NoScaling:
    case ScaleE::Frozen:
      weight = modifier;
      break;
    case ScaleE::UnitVariance:
    case ScaleE::Lag:
      weight = spreadWeight(false);
      break;
    case ScaleE::Pareto:
      weight = spreadWeight(true);
      break;
    case ScaleE::PercentOfCenter: {
      if (offset == -99.0 || centre == CenterTypeE::NotCentered) {
        weight = 1;
        break;
      }
      const double e = modifier * offset / 100.0;
      weight = e == 0 ? 1.0 : 1.0 / std::fabs(e);
      if (centre == CenterTypeE::Centered) {
        const int d = n - missing - 1;
        const double ss = values.GetColumnSS(column, 0);
        if (d >= 1 && ss > 0) weight = std::min(weight, 1.0 / std::sqrt(ss / d));
      }
      break;
    }
    default:
      weight = 0;
      break;
  }
  if (scale.GetBaseScale() != ScaleE::Lag) values.MultiplyColumn(column, weight, column);
}

ScaleSegment* BlockSpec::CreateScaleSegment(BlockData& data, NCProgress* progress) {
  const NCVariables* variables = GetProject() != nullptr ? GetProject()->GetVariables() : nullptr;
  auto segment = std::make_unique<ScaleSegment>(GetProject(), ScaleSegment::BaseScaler);
  int count = 0;
  for (const auto& entry : m_scales) {
    if (++count % 10 == 0) ScalingSpinOrBreak(progress);
    const ModelTerm& term = *m_terms[entry.first];
    if (term.GetTermOrder() >= 2) break;
    const ScaleStruct& scale = entry.second;
    for (int k = 1; k <= term.GetNumExpandedColumns(); ++k) {
      std::unique_ptr<ColumnTerm> column = term.GetColumnTerm(k, variables);
      if (!column) continue;
      const int position = data.terms[*column];
      if (position == 0) continue;
      double offset = 0, weight = 1;
      ScaleColumn(scale, position, data, offset, weight);
      if (scale.GetBaseScale() == ScaleE::Lag) {
        // A lagged column shares the weight of its unlagged variable unless
        // the two differ by more than six decades.
        const ColumnTerm unlagged(*column, ColumnTerm::UnlaggedCopyTag());
        double w0 = segment->GetWeight(&unlagged);
        if (w0 == -99.0) w0 = 1;
        if (std::fabs(std::log10(w0 / weight)) < 6) weight = w0;
        data.values.MultiplyColumn(position, weight, position);
      }
      if (OutsideFloatRange(weight) || OutsideFloatRange(offset)) {
        CString message;
        message.Format(LanguageString::Get(10292), term.GetUserID(variables, 1).c_str());
        throw NCError(message);
      }
      segment->AddScale(column.release(), static_cast<float>(weight), static_cast<float>(offset));
    }
  }
  return segment.release();
}

ScaleSegment* BlockSpec::CreateExpandedScaleSegment(BlockData& data, const ExpandSegment& expand,
                                                    NCProgress* progress) {
  const NCVariables* variables = GetProject() != nullptr ? GetProject()->GetVariables() : nullptr;
  auto segment = std::make_unique<ScaleSegment>(GetProject(), ScaleSegment::ExpandedScaler);
  const ColumnTerms& columns = *expand.GetColumnTerms();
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
      double offset = 0, weight = 1;
      ScaleColumn(scale, position, data, offset, weight);
      segment->AddScale(new ColumnTerm(t), static_cast<float>(weight), static_cast<float>(offset));
    }
    if (index > 0) SetScale(index, &scale);
  }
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
  if (expanded != nullptr && expanded->Size() > 0) {
    for (PipeScaleStruct* e = expanded->First(); e != nullptr; e = expanded->Next()) {
      if (++step % 10 == 0) ScalingSpinOrBreak(progress);
      if (!e->term) continue;
      const double f = blockFactor(*e->term);
      if (f <= 0) continue;
      e->weight = static_cast<float>(e->weight * (1.0 / f));
      const int position = data.terms[*e->term];
      if (position > 0) data.values.MultiplyColumn(position, 1.0 / f, position);
    }
  }
  if (base == nullptr || expanded == nullptr) return;
  std::vector<std::pair<std::unique_ptr<ColumnTerm>, double>> added;
  for (const PipeScaleStruct* e = static_cast<const ScaleSegment*>(base)->First(); e != nullptr;
       e = static_cast<const ScaleSegment*>(base)->Next()) {
    if (++step % 10 == 0) ScalingSpinOrBreak(progress);
    if (!e->term) continue;
    const double f = blockFactor(*e->term);
    if (f <= 0) continue;
    added.emplace_back(std::make_unique<ColumnTerm>(*e->term), f);
    const int position = data.terms[*e->term];
    if (position > 0) data.values.MultiplyColumn(position, 1.0 / f, position);
  }
  for (auto& [term, f] : added) expanded->AddScale(term.release(), static_cast<float>(1.0 / f), 0.0f);
}
