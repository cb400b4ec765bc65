// Phase-specific scaling of a batch workset, frozen weights and centres
// set from outside, and the weight and offset a term has over the whole
// workset (for freezing a term without variance in one class).
#include <cmath>
#include <memory>
#include <vector>

#include "dataset/dataset/NCDataSet.h"
#include "dataset/project/NCProjectBase.h"
#include "numeric/containers/NCDataMatrix.h"
#include "platform/ncutil/NCProgress.h"
#include "utilities/usercomm/UserComm.h"
#include "workset/pipes/BlockData.h"
#include "workset/pipes/BlockPipe.h"
#include "workset/spec/BlockSpec.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"
#include "workset/spec/ModelTerm.h"
#include "workset/spec/WorksetSpec.h"

namespace {

// Unit variance, centred on the data: what a phase-scaled variable gets in
// a phase without an entry of its own.
const ScaleStruct& DefaultPhaseScaling() {
  // One object built on first use; callers such as GetScale hand out its address, so it has to
  // live as long as the program.
  static const ScaleStruct scaling(ScaleE::UnitVariance, CenterTypeE::Centered, 1.0f, 0, 0, -99.0f);
  return scaling;
}

// The block and position of the plain, unlagged term of a variable: X
// first, then Y; null when neither holds one.
BlockSpec* FindPlainTermOfVariable(BlockSpec* x, BlockSpec* y, unsigned long variable, const NCVariables* variables,
                                   int& position) {
  // A term with exactly one mother and no lags is built as the search key. Positions count from 1,
  // so anything below 1 means not found. If neither block holds the term, position keeps the
  // result of the Y search and only the null return tells the caller.
  NCIntegralVector<unsigned long, 0> mothers;
  mothers.push_back(variable);
  const ModelTerm plain(&mothers, nullptr, variables);
  position = x->GetIndex(&plain);
  if (position > 0) return x;
  position = y->GetIndex(&plain);
  return position > 0 ? y : nullptr;
}

}  // namespace

// True only for a first-order term without lags whose variable is marked. Products and lagged
// terms of a marked variable answer false and keep the scale stored on the term itself.
bool WorksetSpec::HasPhaseSpecificScaling(int n) const {
  if (n < 1) return false;
  const ModelTerm* term = GetModelTerm(n);
  if (term == nullptr || term->HasLags() || term->GetTermOrder() != 1) return false;
  return m_phaseScaledVariables.count(term->GetMotherVariable(1)) != 0;
}

// Looks for the scale in three steps: the entry for the phase, the entry of the variable with an
// empty phase name, then the default. For a marked variable 7 with entries ("Heat", 7) and ("",
// 7), phase "Heat" gives the first and phase "Cool" the second; without the second, "Cool" gives
// the default. The pointer may lead into m_phaseScaling, so it must not be kept across a change of
// that map.
const ScaleStruct* WorksetSpec::GetScale(int n, const char* phaseName) const {
  if (m_phaseScaledVariables.empty()) return n >= 1 ? GetScale(n) : nullptr;
  const ModelTerm* term = GetModelTerm(n);
  if (term == nullptr) return nullptr;
  if (!term->HasLags() && term->GetTermOrder() == 1 &&
      m_phaseScaledVariables.count(term->GetMotherVariable(1)) != 0) {
    const unsigned long variable = term->GetMotherVariable(1);
    // A null phase name counts as the empty one, which asks directly for the all-phase entry.
    auto found = m_phaseScaling.find(PhaseAndVarID(CString(phaseName != nullptr ? phaseName : ""), variable));
    if (found == m_phaseScaling.end()) found = m_phaseScaling.find(PhaseAndVarID(CString(), variable));
    return found != m_phaseScaling.end() ? &found->second : &DefaultPhaseScaling();
  }
  return GetScale(n);
}

// Copies the scale of the class's phase onto the plain terms in the blocks, where the block pipes
// pick it up. Although const, it changes the blocks, and what it sets stays there until the next
// call overwrites it. PrivateGetPipe therefore calls it before building. Class 0 means the whole
// workset and has no phase, so the scales are left as they are.
void WorksetSpec::SetPhaseSpecificScaling(int classNumber) const {
  if (classNumber == 0 || m_phaseScaledVariables.empty()) return;
  const NCProjectBase* project = GetProject();
  if (project == nullptr || !project->IsBatchProject() || project->IsUpperLevel()) return;
  const CString phase = GetClassPhaseName(classNumber);
  const NCVariables* variables = project->GetVariables();
  for (unsigned long variable : m_phaseScaledVariables) {
    int position = 0;
    BlockSpec* block = FindPlainTermOfVariable(m_xBlock, m_yBlock, variable, variables, position);
    // A marked variable may be absent as a plain term, for instance when only its lags are in the
    // model; there is then nothing to scale.
    if (block == nullptr) continue;
    auto found = m_phaseScaling.find(PhaseAndVarID(phase, variable));
    if (found == m_phaseScaling.end()) found = m_phaseScaling.find(PhaseAndVarID(CString(), variable));
    block->SetScale(position, found != m_phaseScaling.end() ? &found->second : &DefaultPhaseScaling());
  }
}

// Turns each weight and centre into a ScaleStruct. An entry with an empty phase name goes to the
// term in its block; entries of phase-scaled variables also go into m_phaseScaling. The value -99
// stands for missing in both weight and centre.
void WorksetSpec::SetFrozenWeightsAndCenter(const std::map<PhaseAndVarID, WeightAndCenter>& table, bool percent,
                                            bool inverseWeights) {
  // Must come before the first SetScale, since the blocks can be shared with other worksets that
  // must not see the change.
  DetachWhenShared();
  const NCProjectBase* project = GetProject();
  const NCVariables* variables = project != nullptr ? project->GetVariables() : nullptr;
  // Marks the variables in a pass of their own, so that the test before storing into
  // m_phaseScaling does not depend on whether a variable's all-phase entry comes before or after
  // its phase entries.
  for (const auto& entry : table)
    if (!entry.first.phase.IsEmpty()) m_phaseScaledVariables.insert(entry.first.variable);
  std::set<unsigned long> withAllPhaseEntry;
  for (const auto& [key, frozen] : table) {
    ScaleStruct scale(ScaleE::UnitVariance, CenterTypeE::Centered, 1.0f, 0, 0, -99.0f);
    const double weight = frozen.weight, center = frozen.center;
    // Catching zero first also keeps the division 1.0 / weight further down from dividing by zero.
    if (weight == 0.0 || weight == -99.0) {
      scale.SetBaseScale(ScaleE::UnitVariance);
    } else if (percent) {
      scale.SetBaseScale(ScaleE::PercentOfCenter);
      scale.SetModifier(static_cast<float>(std::fabs(weight)));
    } else if (!inverseWeights && weight == 1.0) {
      scale.SetBaseScale(ScaleE::NoScaling);
    } else {
      scale.SetBaseScale(ScaleE::Frozen);
      // The modifier is kept positive. With inverseWeights a weight of 4 is stored as 0.25;
      // without it a weight of -0.5 is stored as 0.5.
      scale.SetModifier(static_cast<float>(inverseWeights ? std::fabs(1.0 / weight) : std::fabs(weight)));
    }
    // A missing centre means centring on the data. A centre of 0 means no centring, except in
    // percent mode, where it stays a frozen centre of 0. Any other value, say 12.5, is frozen as
    // given.
    if (center == -99.0)
      scale.SetCenterType(CenterTypeE::Centered);
    else if (center == 0.0)
      scale.SetCenterType(percent ? CenterTypeE::FrozenCenter : CenterTypeE::NotCentered);
    else
      scale.SetCenterType(CenterTypeE::FrozenCenter);
    if (center != -99.0) scale.SetOffset(static_cast<float>(center));
    if (key.phase.IsEmpty()) {
      withAllPhaseEntry.insert(key.variable);
      int position = 0;
      if (BlockSpec* block = FindPlainTermOfVariable(m_xBlock, m_yBlock, key.variable, variables, position))
        block->SetScale(position, &scale);
    }
    // A variable with nothing but an all-phase entry is not marked, so its scale lives on the
    // block term alone.
    if (m_phaseScaledVariables.count(key.variable) != 0) m_phaseScaling[key] = scale;
  }
  // Marked variables without an all-phase entry in this table get the default on their block term,
  // the same scale GetScale falls back to when it finds no entry.
  for (unsigned long variable : m_phaseScaledVariables) {
    if (withAllPhaseEntry.count(variable) != 0) continue;
    int position = 0;
    if (BlockSpec* block = FindPlainTermOfVariable(m_xBlock, m_yBlock, variable, variables, position))
      block->SetScale(position, &DefaultPhaseScaling());
  }
}

// Unmarks the variable and drops its entries for all phases. The scale last set on the block term
// is not touched.
void WorksetSpec::RemovePhaseSpecificScaling(unsigned long variableID) {
  if (m_phaseScaledVariables.erase(variableID) == 0) return;
  // erase returns the iterator after the removed entry, so the loop must advance only when nothing
  // was erased.
  for (auto it = m_phaseScaling.begin(); it != m_phaseScaling.end();)
    it = it->first.variable == variableID ? m_phaseScaling.erase(it) : std::next(it);
}

// Takes over the contents of the table by swapping, which leaves the caller's map empty. The marks
// are rebuilt from entries that name a phase, so a variable with only an all-phase entry is kept
// in the map but not marked. The scales on the blocks do not change.
void WorksetSpec::SetPhaseAndVarIDToScaleStructMap(PhaseScaleMap& table) {
  m_phaseScaling.clear();
  m_phaseScaling.swap(table);
  m_phaseScaledVariables.clear();
  for (const auto& entry : m_phaseScaling)
    if (!entry.first.phase.IsEmpty()) m_phaseScaledVariables.insert(entry.first.variable);
}

// Builds a small temporary block with just this term, and its factors if it is a product, runs it
// over the rows of all classes and reads weight and offset from the resulting pipe. Either output
// pointer may be null. Both outputs start at -99 and keep it on each early return, so -99 tells
// the caller that no value could be worked out.
void WorksetSpec::GetTermWeightAndOffset(const ColumnTerm* term,
                                         const std::map<unsigned long, std::vector<ExcludeStruct>>* exclusions,
                                         float* weight, float* offset, NCProgress* progress) const {
  if (weight != nullptr) *weight = -99.0f;
  if (offset != nullptr) *offset = -99.0f;
  const int n = GetIndex(term);
  const ModelTerm* modelTerm = GetModelTerm(n);
  if (term == nullptr || modelTerm == nullptr) return;
  const NCProjectBase* project = GetProject();
  const NCVariables* variables = project != nullptr ? project->GetVariables() : nullptr;

  BlockSpec block(GetDataSet());
  block.SetModelNumber(m_xBlock->GetModelNumber());
  block.ShareDataCache(*m_xBlock);
  NCIntegralVector<int, -99> rows;
  {
    // The observations are looked up silently too: an empty workset is not
    // this question's to report.
    MuteUserCommScope silent;
    rows = GetObsToUse(0, false);
  }
  block.SetObservations(&rows);
  if (progress != nullptr && progress->IsBreakPressed()) return;
  const auto addWithScaling = [&](const ModelTerm& t, const ScaleStruct* scale, const TransformStruct* transform) {
    const int at = block.AddTerm(new ModelTerm(t));
    block.SetScale(at, scale);
    block.SetTransform(at, transform);
  };
  // For a product, the factors go in ahead of it as plain terms, each with the scale and transform
  // it has in this workset, or null for both when it is not a term here. For x1*x2 the order is
  // x1, x2, x1*x2.
  if (modelTerm->GetTermOrder() > 1)
    for (int k = 1; k <= modelTerm->GetTermOrder(); ++k) {
      NCIntegralVector<unsigned long, 0> mothers;
      mothers.push_back(modelTerm->GetMotherVariable(k));
      const ModelTerm plain(&mothers, nullptr, variables);
      const int at = GetIndex(&plain);
      addWithScaling(plain, at > 0 ? GetScale(at) : nullptr, at > 0 ? GetTransform(at) : nullptr);
    }
  addWithScaling(*modelTerm, GetScale(n), GetTransform(n));

  std::unique_ptr<BlockPipe> pipe;
  std::unique_ptr<BlockData> data;
  {
    MuteUserCommScope silent;
    BlockData* built = nullptr;
    pipe.reset(block.GetPipe(&built, exclusions, true, true, nullptr, nullptr, 0, false, progress));
    data.reset(built);
  }
  if (!pipe || !data) return;
  const int column = data->terms[*term];
  if (column < 1 || column > data->values.SizeColumns()) return;
  const double spread = data->values.GetColumnStdDev(column, -1);
  // Written as a negated comparison so that a NaN spread is turned away together with zero and
  // -99. A constant column has no usable weight.
  if (!(spread > 1e-20) || spread == -99.0) return;
  ColumnTerms one;
  one.AppendTerm(*term);
  // The list holds one term and results count from 1, so the answer is at index 1.
  if (offset != nullptr) *offset = pipe->GetTermOffsets(&one)[1];
  if (weight != nullptr) *weight = pipe->GetTermWeights(&one)[1];
}
