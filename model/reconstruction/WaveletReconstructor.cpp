/*
 * Replaces the block of wavelet coefficients in a vector or variable list by its counterpart in
 * original variables and leaves the neighbours in place. Each reconstruction first locates the
 * block from the variable identifiers, then unscales and back-transforms the values or substitutes
 * the identifiers, and finally joins the pieces. Vectors and lists stay aligned only if they are
 * rebuilt from the same identifiers in the same order. The overloads taking terms reduce them to
 * identifiers. A separate check on the workset tells whether a model is fit for this at all.
 */
#include "model/reconstruction/WaveletReconstructor.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "model/predictive/PredictiveModel.h"
#include "model/projection/ProjectionModel.h"
#include "numeric/containers/MissingValue.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCStringVector.h"
#include "numeric/scaling/TransformStruct.h"
#include "platform/win/Resources.h"
#include "spectral/WCSModel.h"
#include "utilities/strings/LanguageString.h"
#include "utilities/usercomm/UserComm.h"
#include "workset/pipes/PSPipe.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"
#include "workset/spec/ModelTerm.h"
#include "workset/spec/WorksetSpec.h"

namespace {

// Text for the message shown by IsReconstructableModel, which looks it up by the same number.
const OvStringResource kReconstructionStrings[] = {
    {10208,
     "Models containing expanded, transformed, or lagged terms based on wavelet compressed variables cannot be "
     "reconstructed, nor can models containing wavelet compressed variables in the Y block"},
};
// A namespace-scope object, so the text is registered while the program's globals are being
// constructed.
const OvStringResourceRegistrar kRegisterReconstructionStrings(
    kReconstructionStrings, sizeof kReconstructionStrings / sizeof kReconstructionStrings[0]);

constexpr unsigned long kNotReconstructableMessage = 4556;

// The block of coefficient positions in a list of identifiers: first and
// last position (1-based), or false when the list holds none.
bool CoefficientBlock(const WCSModel* wcs, const WaveletReconstructor::IDVector* ids, int& first, int& last) {
  if (wcs == nullptr || ids == nullptr) return false;
  // The returned index vector is owned here and freed on leaving.
  std::unique_ptr<SpectralModel::IndexVector> P(wcs->GetTransformedIndexVector(ids, true));
  if (!P || P->Size() == 0) return false;
  // The positions need not be sorted, but everything from the smallest to the largest is later
  // replaced, so they must be contiguous or variables in between would be lost.
  first = *std::min_element(P->begin(), P->end());
  last = *std::max_element(P->begin(), P->end());
  return first >= 1 && last <= ids->Size();
}

// Swaps positions first to last of v for middle, whose length may differ. With 6 values, a block
// at 3 to 4 and 8 new values, the result has 6 - 2 + 8 = 12 entries and old position 5 moves to
// 11.
std::unique_ptr<NCDataVector<float>> Splice(const NCDataVector<float>& v, int first, int last,
                                            const NCDataVector<float>& middle) {
  auto out = std::make_unique<NCDataVector<float>>(v.Size() - (last - first + 1) + middle.Size(), 0.0f);
  int k = 0;
  for (int i = 1; i < first; ++i) (*out)(++k, v[i]);
  for (int i = 1; i <= middle.Size(); ++i) (*out)(++k, middle[i]);
  for (int i = last + 1; i <= v.Size(); ++i) (*out)(++k, v[i]);
  return out;
}

// Computes VIP from reconstructed weights, as VIP values themselves cannot be back-transformed.
// Each component's squared weights are normalised to sum to 1, multiplied by the Y variation it
// explains and added up per variable.
NCDataVector<float>* ReconstructVIP(const WCSModel* wcs, const WaveletReconstructor::IDVector* ids,
                                    const ProjectionModel* model, const NCDataVector<float>* weights) {
  const PredictiveModel* predictive = model != nullptr ? model->GetPredictiveModel() : nullptr;
  if (predictive == nullptr) return nullptr;
  const int A = model->GetComponents();
  // Without a component there is no explained variation to share out.
  if (A < 1) return nullptr;
  const NCDataMatrix<float> W = predictive->GetW(TriState::No);
  std::vector<double> acc;
  for (int j = 1; j <= A && j <= W.SizeRows(); ++j) {
    const NCDataVector<float> row = W[j];
    // Asks for type Weight, not VIP, so the call back into ReconstructVector goes no deeper.
    std::unique_ptr<NCDataVector<float>> q(
        WaveletReconstructor::ReconstructVector(wcs, WaveletReconstructor::Weight, &row, ids, model, weights));
    if (!q) return nullptr;
    // The reconstructed length is known only after the first component. Slot 0 is unused so that
    // indices stay 1-based.
    if (acc.empty()) acc.assign(static_cast<size_t>(q->Size()) + 1, 0.0);
    double S = 0;
    for (int k = 1; k <= q->Size(); ++k)
      if (!IsNCMisVal((*q)[k])) S += static_cast<double>((*q)[k]) * (*q)[k];
    // SSY is cumulative, so the component's own part is the drop from j - 1 to j.
    const double explained = static_cast<double>(predictive->GetSSY(j - 1)) - predictive->GetSSY(j);
    for (int k = 1; k <= q->Size() && static_cast<size_t>(k) < acc.size(); ++k)
      if (!IsNCMisVal((*q)[k]) && S > 0) acc[static_cast<size_t>(k)] += (*q)[k] * (*q)[k] * explained / S;
  }
  const int n = acc.empty() ? 0 : static_cast<int>(acc.size()) - 1;
  const double total = static_cast<double>(predictive->GetSSY(0)) - predictive->GetSSY(A);
  auto vip = std::make_unique<NCDataVector<float>>(n, NCMisVal<float>);
  // The factor n makes 1 the level of an average variable. If one component explains everything
  // and a variable among 100 holds 2% of the squared weight, its VIP is sqrt(100 * 0.02), about
  // 1.41.
  for (int k = 1; k <= n; ++k) (*vip)(k, NCFiniteOrMisVal<float>(std::sqrt(n * acc[static_cast<size_t>(k)] / total)));
  return vip.release();
}

// Lists the first mother variable of each term, terms before terms2. Position i here must describe
// element i of the vector being reconstructed.
WaveletReconstructor::IDVector MotherIDs(const ColumnTerms* terms, const ColumnTerms* terms2) {
  WaveletReconstructor::IDVector ids;
  for (const ColumnTerms* list : {terms, terms2})
    if (list != nullptr)
      for (int i = 1; i <= list->Size(); ++i) ids.push_back((*list)[i].GetMotherVariable(1));
  return ids;
}

}  // namespace

NCDataVector<float>* WaveletReconstructor::ReconstructVector(const WCSModel* wcs, RecVecType type,
                                                             const NCDataVector<float>* v, const IDVector* ids,
                                                             const ProjectionModel* model,
                                                             const NCDataVector<float>* weights) {
  if (v == nullptr) return nullptr;
  int first = 0, last = 0;
  // Tested before the type, so without a coefficient block any type gives a plain copy.
  if (!CoefficientBlock(wcs, ids, first, last)) return new NCDataVector<float>(*v);
  if (type > VIP || type < 0) return nullptr;
  if (type == VIP) return ReconstructVIP(wcs, ids, model, weights);
  // The block must lie inside the vector it describes.
  if (last > v->Size()) return nullptr;

  // Unscaling works on a copy; v stays intact and supplies the values around the block.
  NCDataVector<float> b(*v);
  if (type != Unscaled) {
    std::unique_ptr<SpectralModel::IndexVector> P(wcs->GetTransformedIndexVector(ids, true));
    for (int p : *P) {
      // A position without a weight keeps its value undivided.
      if (weights == nullptr || p > weights->Size()) continue;
      const float w = (*weights)[p];
      const float value = b[p];
      // Undoes the scaling: 0.6 with weight 0.2 becomes 3. A zero weight gives missing instead of
      // a division by zero.
      b(p, IsNCMisVal(value) || IsNCMisVal(w) || w == 0 ? NCMisVal<float> : NCFiniteOrMisVal<float>(value / w));
    }
  }
  std::unique_ptr<NCDataVector<float>> c(wcs->GetTransformedVector(&b, ids));
  std::unique_ptr<NCDataVector<float>> r(wcs->BackwardTransform(c.get()));
  // Taken from v rather than b, though both agree outside the block. Ownership passes to the
  // caller.
  return Splice(*v, first, last, *r).release();
}

NCDataVector<float>* WaveletReconstructor::ReconstructVector(const WCSModel* wcs, RecVecType type,
                                                             const NCDataVector<float>* v, const ColumnTerms* terms,
                                                             const ProjectionModel* model, const PSPipe* pipe,
                                                             const ColumnTerms* terms2) {
  const IDVector ids = MotherIDs(terms, terms2);
  NCDataVector<float> weights;
  if (pipe != nullptr) {
    if (terms != nullptr) weights = pipe->GetTermWeights(terms, BlockE::XBlock);
    if (terms2 != nullptr) {
      const NCDataVector<float> yWeights = pipe->GetTermWeights(terms2, BlockE::YBlock);
      // X weights come first and Y weights follow, matching the order of MotherIDs: with 5 X and 2
      // Y terms, the first Y weight lands at position 6.
      NCDataVector<float> joined(weights.Size() + yWeights.Size(), 0.0f);
      for (int i = 1; i <= weights.Size(); ++i) joined(i, weights[i]);
      for (int i = 1; i <= yWeights.Size(); ++i) joined(weights.Size() + i, yWeights[i]);
      weights = joined;
    }
  }
  // Without a pipe the weights are empty, not null, and the values are then back-transformed
  // without unscaling.
  return ReconstructVector(wcs, type, v, &ids, model, &weights);
}

WaveletReconstructor::IDVector* WaveletReconstructor::ReconstructVariableNames(const WCSModel* wcs,
                                                                               const IDVector* ids, bool unique) {
  if (ids == nullptr) return nullptr;
  int first = 0, last = 0;
  if (!CoefficientBlock(wcs, ids, first, last)) return new IDVector(*ids);
  // If the model has no original variables to offer, the block is simply left out of the result.
  const IDVector* originals = wcs->GetWCSOriginalVarVec(unique);
  auto out = std::make_unique<IDVector>();
  for (int i = 1; i < first; ++i) out->push_back((*ids)[i]);
  if (originals != nullptr)
    for (int i = 1; i <= originals->Size(); ++i) out->push_back((*originals)[i]);
  for (int i = last + 1; i <= ids->Size(); ++i) out->push_back((*ids)[i]);
  return out.release();
}

ColumnTerms* WaveletReconstructor::ReconstructVariableNames(const WCSModel* wcs, const ColumnTerms* terms,
                                                            const ColumnTerms* terms2, bool unique) {
  if (terms == nullptr) return nullptr;
  // The block is sought in terms only; terms2 is appended unchanged at the end.
  const IDVector ids = MotherIDs(terms, nullptr);
  auto out = std::make_unique<ColumnTerms>();
  int first = 0, last = 0;
  if (!CoefficientBlock(wcs, &ids, first, last)) {
    *out = *terms;
  } else {
    for (int i = 1; i < first; ++i) out->AppendTerm((*terms)[i]);
    if (const IDVector* originals = wcs->GetWCSOriginalVarVec(unique))
      for (int i = 1; i <= originals->Size(); ++i) {
        // A vector of length 1 holding the identifier, from which a term of its own is built for
        // each original variable.
        const IDVector single(1, (*originals)[i]);
        out->AppendTerm(ColumnTerm(single, nullptr, nullptr));
      }
    for (int i = last + 1; i <= terms->Size(); ++i) out->AppendTerm((*terms)[i]);
  }
  if (terms2 != nullptr) out->Concat(*terms2);
  return out.release();
}

NCStringVector* WaveletReconstructor::ReconstructVariableNames(const WCSModel* wcs, const NCVariables* variables,
                                                              const IDVector* ids, int idIndex,
                                                              const NCStringVector* names) {
  return wcs != nullptr ? wcs->GetOriginalVarIDs(variables, ids, idIndex, names) : nullptr;
}

bool WaveletReconstructor::IsReconstructableModel(const WCSModel* wcs, const WorksetSpec* spec) {
  // Without a wavelet model there is nothing to reconstruct, hence nothing to forbid.
  if (wcs == nullptr || spec == nullptr) return true;
  const IDVector* compressed = wcs->GetVarVec();
  auto isCompressed = [compressed](unsigned long id) {
    if (compressed == nullptr) return false;
    for (int i = 1; i <= compressed->Size(); ++i)
      if ((*compressed)[i] == id) return true;
    return false;
  };
  for (int i = 1; i <= spec->SizeTerms(); ++i) {
    const ModelTerm* term = spec->GetModelTerm(i);
    if (term == nullptr) continue;
    // Every factor is looked at, because a compressed variable may be the second one in a product
    // term.
    for (int f = 1; f <= term->GetTermOrder(); ++f) {
      if (!isCompressed(term->GetMotherVariable(f))) continue;
      // No transform, an undefined one and an explicit none all count as untransformed.
      const TransformStruct* transform = spec->GetTransform(i);
      const bool plain = transform == nullptr || transform->GetTransform() == TransformE::TransformUndefined ||
                         transform->GetTransform() == TransformE::TransformNone;
      if (term->GetTermOrder() != 1 || term->HasLags() || !plain || spec->GetBlock(i) == BlockE::YBlock) {
        UserComm::GetUserComm()->InformUser(LanguageString::Get(10208), "", kNotReconstructableMessage);
        // Stops at the first offending term, so the user gets one message however many there are.
        return false;
      }
      // The conditions concern the whole term, so one compressed factor that passes settles it.
      break;
    }
  }
  return true;
}
