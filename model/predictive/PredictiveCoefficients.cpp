// Regression coefficients of every kind (in the units of the data, for
// centred X, in the model's own units, coded as for a designed experiment),
// rotated coefficients, the coefficients of the cross-validation rounds and
// VIP.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <typeinfo>
#include <utility>
#include <vector>

#include "dataset/descriptors/VariableInfo.h"
#include "dataset/lists/NCVariables.h"
#include "model/predictive/PredictiveModel.h"
#include "model/project/ModelProject.h"
#include "model/projection/ProjectionModel.h"
#include "model/reconstruction/WaveletReconstructor.h"
#include "numeric/containers/MissingValue.h"
#include "numeric/linalg/NCSVD.h"
#include "platform/ncutil/NCError.h"
#include "spectral/SpectralModel.h"
#include "spectral/WCSModel.h"
#include "utilities/OvPointer.h"
#include "utilities/strings/LanguageString.h"
#include "utilities/strings/OvString.h"
#include "utilities/usercomm/UserComm.h"
#include "workset/pipes/PSPipe.h"
#include "workset/pipes/ScaleSegment.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"

namespace {

// Holds one use of the project's pipe for a scope. Unlike a holder that throws, it accepts having
// no pipe, so users must test the pointer; without one the coefficients are treated as unscaled.
struct CoefficientHeldPipe {
  const PSPipe* pipe;
  CoefficientHeldPipe(const ModelProject* project, int model)
      : pipe(project != nullptr ? project->GetPSPipe(model) : nullptr) {}
  ~CoefficientHeldPipe() {
    if (pipe != nullptr) pipe->DecrementUseCount();
  }
  CoefficientHeldPipe(const CoefficientHeldPipe&) = delete;
  CoefficientHeldPipe& operator=(const CoefficientHeldPipe&) = delete;
};

// The X pipe's scale segment of the given kind among its first two.
const ScaleSegment* CoefficientScaleSegment(const PSPipe* pipe, BlockE::Block block, ScaleSegment::ScalerType kind) {
  if (pipe == nullptr) return nullptr;
  for (int n = 1; n <= 2; ++n) {
    // The cast of a null segment is null too, so a pipe with fewer than two segments needs no
    // extra check.
    const auto* segment = dynamic_cast<const ScaleSegment*>(pipe->GetPipeSegment(typeid(ScaleSegment), block, n));
    if (segment != nullptr && segment->GetType() == kind) return segment;
  }
  return nullptr;
}

// Weights and offsets of a segment over the terms: 1 and 0 where the
// segment is absent or does not scale a term.
void CoefficientSegmentValues(const ScaleSegment* segment, const ColumnTerms* terms, int K,
                              NCDataVector<float>& weights, NCDataVector<float>& offsets) {
  // Weight 1 and offset 0 change nothing in the formulas, so callers can run over all K terms
  // without asking which are scaled. Missing weights and offsets leave these defaults in place.
  weights = NCDataVector<float>(K, 1.0f);
  offsets = NCDataVector<float>(K, 0.0f);
  if (segment == nullptr || terms == nullptr) return;
  const NCDataVector<float> w = segment->GetTermWeights(terms);
  const NCDataVector<float> o = segment->GetTermOffsets(terms);
  for (int k = 1; k <= K; ++k) {
    if (k <= w.Size() && !IsNCMisVal(w[k])) weights(k, w[k]);
    if (k <= o.Size() && !IsNCMisVal(o[k])) offsets(k, o[k]);
  }
}

bool CoefficientPresent(float x) { return !IsNCMisVal(x); }

// b += x where both are present.
void CoefficientAdd(NCDataMatrix<float>& B, int k, int j, double x) {
  // Positions start as 0 when sub-terms are looked up, so a contribution to a term that was not
  // found is dropped here.
  if (k < 1 || k > B.SizeRows() || !CoefficientPresent(B[k][j])) return;
  B(k, j, NCFiniteOrMisVal<float>(B[k][j] + x));
}

void CoefficientScaleRow(NCDataMatrix<float>& B, int k, double x) {
  if (k < 1 || k > B.SizeRows()) return;
  for (int j = 1; j <= B.SizeColumns(); ++j)
    if (CoefficientPresent(B[k][j])) B(k, j, NCFiniteOrMisVal<float>(B[k][j] * x));
}

// Every column divided by v_j and the constants inserted as row 1.
void CoefficientFinish(NCDataMatrix<float>& B, const NCDataVector<float>& v, const std::vector<double>& constants) {
  // The constants must already be in the units of Y, as only the coefficients are divided by v.
  // This has to be the last step on the terms, because inserting the row moves term k to row k +
  // 1.
  const int M = B.SizeColumns();
  for (int j = 1; j <= M; ++j) {
    const double vj = j <= v.Size() ? v[j] : 1.0f;
    // A weight of 0 gives NAN, which is stored as missing.
    for (int k = 1; k <= B.SizeRows(); ++k)
      if (CoefficientPresent(B[k][j])) B(k, j, NCFiniteOrMisVal<float>(vj != 0 ? B[k][j] / vj : NAN));
  }
  NCDataVector<float> row(M, NCMisVal<float>);
  for (int j = 1; j <= M; ++j) row(j, NCFiniteOrMisVal<float>(constants[j - 1]));
  B.InsertRow(1, row);
}

bool CoefficientIsScoreTerm(const ColumnTerm& term, const NCVariables* variables) {
  // Only a plain first-order term can stand for a score; a lagged or expanded term of a score
  // variable is kept as it is.
  if (variables == nullptr || term.GetTermOrder() != 1 || term.HasLags()) return false;
  const VariableInfo* info = (*variables)[term.GetMotherVariable(1)];
  return info != nullptr && info->GetVariableType() == VariableInfo::HierarchicalScore;
}

}  // namespace

// Fetches the coefficients in the model's own units and hands them to UnscaleCoefficients for the
// requested type. Score terms of base models are resolved only for CenteredScaled; the other types
// ignore that choice because they need the scaling of this model's own terms.
NCDataMatrix<float> PredictiveModel::GetRegressionCoefficients(int a, CoefficientType type,
                                                               TriState::State reconstruct,
                                                               TriState::State resolveHierarchical) const {
  const MatrixID id(a, MatrixID::RegressionCoefficients, 0);
  NCDataMatrix<float> B;
  if (type == CenteredScaled &&
      TriState::Resolve(resolveHierarchical, owner->GetModelOptions()->IsResolveHierarchicalCoefficients())) {
    B = GetResolvedHierarchicalCoeff(a);
  } else if (const NCDataMatrix<float>* cached = owner->GetCachedMatrix(id)) {
    B = *cached;
  } else {
    B = GetRawCoefficients(a);
    // Cached before unscaling, so one entry per number of components serves all types. The
    // conversion below works on the local copy.
    owner->CacheMatrix(&B, id);
  }
  UnscaleCoefficients(B, type, reconstruct);
  return B;
}

// Rewrites B in place for the requested type and puts the constant in row 1. The model works with
// x' = (x - m0) * a0 for base terms, (product of x' - n1) * e1 for expanded terms and y' = (y - o)
// * v. With b = 2, a0 = 0.5, m0 = 10, v = 4 and o = 100, Unscaled gives the coefficient 2 * 0.5 /
// 4 = 0.25 and the constant 100 - 10 / 4 = 97.5, so x = 10 gives y = 100.
void PredictiveModel::UnscaleCoefficients(NCDataMatrix<float>& B, CoefficientType type,
                                          TriState::State reconstruct) const {
  CoefficientHeldPipe held(GetOwnerProject(), GetModelNumber());
  const int K = B.SizeRows(), M = B.SizeColumns();
  const NCDataVector<float> v = GetYScalingWeights();
  NCDataVector<float> o(M, 0.0f);
  if (const ScaleSegment* ySegment = held.pipe != nullptr && yTerms
                                         ? dynamic_cast<const ScaleSegment*>(
                                               held.pipe->GetPipeSegment(typeid(ScaleSegment), BlockE::YBlock, 1))
                                         : nullptr) {
    const NCDataVector<float> offsets = ySegment->GetTermOffsets(yTerms.get());
    for (int j = 1; j <= M && j <= offsets.Size(); ++j)
      if (!IsNCMisVal(offsets[j])) o(j, offsets[j]);
  }
  const ColumnTerms* terms = owner->GetXTerms();
  const ScaleSegment* base = CoefficientScaleSegment(held.pipe, BlockE::XBlock, ScaleSegment::BaseScaler);
  const ScaleSegment* expanded = CoefficientScaleSegment(held.pipe, BlockE::XBlock, ScaleSegment::ExpandedScaler);
  NCDataVector<float> a0, m0, e1, n1;
  CoefficientSegmentValues(base, terms, K, a0, m0);
  CoefficientSegmentValues(expanded, terms, K, e1, n1);
  // Without a term for every row, as can happen with resolved coefficients, no sub-terms are
  // looked up and each row counts as first order.
  const bool haveTerms = terms != nullptr && terms->Size() >= K;
  auto factors = [&](int k, int& p, int& q, int& s, int& pq, int& ps, int& qs) {
    p = q = s = pq = ps = qs = 0;
    if (haveTerms) terms->GetSubTermIndexes((*terms)[k], &p, &q, &s, &pq, &ps, &qs);
  };
  auto order = [&](int k) { return haveTerms ? (*terms)[k].GetTermOrder() : 1; };
  std::vector<double> c(M, 0.0);

  switch (type) {
    case Unscaled: {
      if (base != nullptr) {
        // The constants are collected first, because they need the coefficients before the next
        // loop multiplies in a0.
        for (int k = 1; k <= K; ++k)
          for (int j = 1; j <= M; ++j)
            if (CoefficientPresent(B[k][j])) c[j - 1] -= static_cast<double>(m0[k]) * B[k][j] * a0[k];
        for (int k = 1; k <= K; ++k) CoefficientScaleRow(B, k, a0[k]);
      }
      if (expanded != nullptr) {
        // Multiplies out the centred products so that the coefficients apply to raw data. Pair
        // rows receive parts of the third-order terms in data units, so this relies on a pair
        // standing before the third-order terms that contain it; a pair reached later would be
        // scaled again with those parts in it.
        for (int k = 1; k <= K; ++k) {
          const int n = order(k);
          if (n != 2 && n != 3) continue;
          int p, q, s, pq, ps, qs;
          factors(k, p, q, s, pq, ps, qs);
          // A product whose factors cannot all be found among the terms cannot be multiplied out
          // and is left as it is.
          if (p < 1 || q < 1 || (n == 3 && s < 1)) continue;
          for (int j = 1; j <= M; ++j) {
            const float b = B[k][j];
            if (!CoefficientPresent(b)) continue;
            if (n == 2) {
              // For b = 2, weights of 1, m0 of 3 and 4 and n1 = 5, 2 * ((p - 3)(q - 4) - 5) gives
              // 2 for the product, -8 for p, -6 for q and 24 - 10 = 14 for the constant. In a
              // square p and q are the same row, which then receives both parts.
              const double A = static_cast<double>(b) * e1[k];
              const double A2 = A * a0[p] * a0[q];
              c[j - 1] += A2 * m0[p] * m0[q];
              c[j - 1] -= A * n1[k];
              CoefficientAdd(B, p, j, -A2 * m0[q]);
              CoefficientAdd(B, q, j, -A2 * m0[p]);
              B(k, j, NCFiniteOrMisVal<float>(static_cast<double>(b) * a0[p] * a0[q] * e1[k]));
            } else {
              // The same expansion with three factors. The signs alternate: minus for the pairs,
              // plus for the single factors and minus for the constant.
              const double Q = static_cast<double>(b) * e1[k] * a0[p] * a0[q] * a0[s];
              c[j - 1] -= Q * m0[p] * m0[q] * m0[s];
              c[j - 1] -= static_cast<double>(b) * e1[k] * n1[k];
              CoefficientAdd(B, p, j, Q * m0[q] * m0[s]);
              CoefficientAdd(B, q, j, Q * m0[p] * m0[s]);
              CoefficientAdd(B, s, j, Q * m0[p] * m0[q]);
              CoefficientAdd(B, pq, j, -Q * m0[s]);
              CoefficientAdd(B, ps, j, -Q * m0[q]);
              CoefficientAdd(B, qs, j, -Q * m0[p]);
              B(k, j, NCFiniteOrMisVal<float>(Q));
            }
          }
        }
      }
      for (int j = 1; j <= M; ++j) {
        // The constants are still in scaled Y here, so they are divided by the weight before the
        // offset is added. A missing or zero weight counts as 1.
        const double vj = j <= v.Size() && !IsNCMisVal(v[j]) && v[j] != 0 ? v[j] : 1.0;
        c[j - 1] = o[j] + c[j - 1] / vj;
      }
      CoefficientFinish(B, v, c);
      break;
    }
    // X stays centred, so no centring terms move into the constant, which is just the Y offset.
    // Only the weights are multiplied in.
    case Centered: {
      if (base != nullptr)
        for (int k = 1; k <= K; ++k) CoefficientScaleRow(B, k, a0[k]);
      if (expanded != nullptr)
        for (int k = 1; k <= K; ++k) {
          CoefficientScaleRow(B, k, e1[k]);
          const int n = order(k);
          if (n <= 1 || !haveTerms) continue;
          // An expanded term takes the base weight of each of its factors, and a square takes the
          // same one twice. With b = 2, e1 = 0.5 and factor weights 3 and 4 the result is 12.
          for (int f = 1; f <= n; ++f) {
            const int position = (*terms)[(*terms)[k].GetSubTerm(f)];
            if (position >= 1 && position <= K) CoefficientScaleRow(B, k, a0[position]);
          }
        }
      for (int j = 1; j <= M; ++j) c[j - 1] = o[j];
      CoefficientFinish(B, v, c);
      break;
    }
    // The coefficients are already in the wanted units. Only the Y offset is expressed in scaled
    // Y, so an offset of 100 with weight 0.25 gives 25.
    case CenteredScaled: {
      NCDataVector<float> row(M, NCMisVal<float>);
      for (int j = 1; j <= M; ++j) row(j, NCFiniteOrMisVal<float>(static_cast<double>(o[j]) * (j <= v.Size() ? v[j] : 1.0f)));
      B.InsertRow(1, row);
      break;
    }
    // Takes out the scaling of the expanded terms only and keeps the base scaling, so the
    // coefficients apply to the coded factors.
    case MLR: {
      NCDataVector<float> constants = o;
      if (expanded != nullptr)
        for (int k = 1; k <= K; ++k) {
          if (order(k) <= 1) continue;
          for (int j = 1; j <= M; ++j) {
            if (!CoefficientPresent(B[k][j])) continue;
            const double vj = j <= v.Size() && v[j] != 0 ? v[j] : 1.0;
            // Must come before the next statement, which overwrites the coefficient it reads. The
            // division by vj brings the part into the units of Y, where the constants already are.
            constants(j, NCFiniteOrMisVal<float>(constants[j] - n1[k] * (static_cast<double>(e1[k]) * B[k][j]) / vj));
            B(k, j, NCFiniteOrMisVal<float>(static_cast<double>(B[k][j]) * e1[k]));
          }
        }
      for (int j = 1; j <= M; ++j) c[j - 1] = constants[j];
      CoefficientFinish(B, v, c);
      break;
    }
  }
  // Reconstruction comes last, so it sees the finished matrix with the constant in row 1.
  if (owner->ReconstructWavelets(reconstruct)) B = owner->ReconstructMatrix(B, 0, true, true);
}

// Replaces B by B times the inverse of B'B, so that B' times the result is the identity. For a
// single Y with coefficients 3 and 4, B'B is 25 and the result is 0.12 and 0.16.
void PredictiveModel::RotateCoefficients(NCDataMatrix<float>& B) {
  const int M = B.SizeColumns();
  NCDataMatrix<float> BtB = B.MatrixMultiply(B, true, false);
  std::unique_ptr<NCSVD<float>> svd(BtB.GetSVD());
  std::unique_ptr<NCDataMatrix<float>> inverse(svd ? svd->GetInverse(300.0f) : nullptr);
  if (!inverse || inverse->SizeRows() != M || inverse->SizeColumns() != M) {
    UserComm::GetUserComm()->FatalError(
        "The coefficient matrix could not be inverted.\nRotated coefficients can not be calculated.",
        "Rotated Coefficients");
    // If the report returns, the caller gets missing values of the same shape rather than
    // unrotated coefficients.
    B.SetAllValues(NCMisVal<float>);
    return;
  }
  B = B * *inverse;
}

NCDataMatrix<float> PredictiveModel::GetRegressionCoefficientsRotated(int a, CoefficientType type,
                                                                      TriState::State reconstruct) const {
  NCDataMatrix<float> B = GetRegressionCoefficients(a, type, reconstruct, TriState::No);
  // One missing value would spread through B'B to the whole result, so such a matrix is refused
  // before anything is computed.
  if (B.GetNumMisVal() > 0)
    throw NCError(
        CString("The coefficient matrix contains missing values.\nRotated coefficients can not be calculated."));
  NCDataVector<float> constant;
  // The constant shows itself as a row beyond the X terms. It belongs to no term, so it is taken
  // out before the rotation and put back unchanged.
  const bool hasConstant = B.SizeRows() > owner->SizeXTerms();
  if (hasConstant) {
    constant = B[1];
    B.RemoveRows(1, 1);
  }
  RotateCoefficients(B);
  if (hasConstant) B.InsertRow(1, constant);
  return B;
}

// Tells whether resolving would change anything: the option must be on and at least one X term
// must be a score of a base model.
bool PredictiveModel::ResolveHierarchicalCoefficients(TriState::State resolve) const {
  if (!TriState::Resolve(resolve, owner->GetModelOptions()->IsResolveHierarchicalCoefficients())) return false;
  const ColumnTerms* terms = owner->GetXTerms();
  const ModelProject* project = GetOwnerProject();
  if (terms == nullptr || project == nullptr) return false;
  for (int k = 1; k <= terms->Size(); ++k)
    if (CoefficientIsScoreTerm((*terms)[k], project->GetVariables())) return true;
  return false;
}

// Replaces every score term by the terms of the model the score came from, until no scores are
// left. A score's coefficient times its weight for a base term is added to that term: coefficient
// 0.5 with weights 0.6 and -0.2 gives 0.3 and -0.1, and a term that already had 0.4 ends at 0.7.
// Both arguments are written only at the end, so an exception leaves them as they were.
void PredictiveModel::ResolveHierarchicalCoefficients(NCDataMatrix<float>& coefficients, ColumnTerms& terms,
                                                      const ModelProject* project) {
  const CString internal("Internal error in PredictiveModel::ResolveHierarchicalCoefficients");
  const NCVariables* variables = project != nullptr ? project->GetVariables() : nullptr;
  const int M = coefficients.SizeColumns();
  struct Entry {
    NCDataVector<float> values;
    std::set<int> models;
    int position;
  };
  std::map<ColumnTerm, Entry> entries;
  // The mark -1 stands for this model itself. Base model numbers start at 1, so the model's own
  // terms sort first.
  for (int i = 1; i <= terms.Size() && i <= coefficients.SizeRows(); ++i)
    entries.emplace(terms[i], Entry{coefficients[i], {-1}, i});

  // The base models, each fetched once and held until the end.
  struct HeldModels {
    std::map<int, const ProjectionModel*> models;
    ~HeldModels() {
      // Runs on exceptions too, so every model fetched so far gives back its use.
      for (auto& held : models) held.second->DecrementUseCount();
    }
  } held;
  auto baseModel = [&](int number) -> const ProjectionModel* {
    auto found = held.models.find(number);
    if (found != held.models.end()) return found->second;
    const ProjectionModel* model = nullptr;
    try {
      model = project->GetModel(number);
    } catch (const CString& text) {
      // Callers then have to deal with one type of error only.
      throw NCError(text);
    }
    if (model == nullptr) throw NCError(internal);
    // Recorded only after the null test, since the destructor uses every entry without checking.
    held.models[number] = model;
    return model;
  };

  // A chain of base models reaches its end long before this many passes;
  // more means that models name each other.
  for (int pass = 0, again = 1; again != 0; ++pass) {
    if (pass > 1000) throw NCError(internal);
    again = 0;
    for (auto it = entries.begin(); it != entries.end();) {
      if (!CoefficientIsScoreTerm(it->first, variables)) {
        ++it;
        continue;
      }
      const VariableInfo* info = (*variables)[it->first.GetMotherVariable(1)];
      const int B = info->GetSourceModel(), c = info->GetComponent();
      if (B < 1 || c < 1) throw NCError(internal);
      const ProjectionModel* base = baseModel(B);
      const PredictiveModel* predictive = base->GetPredictiveModel();
      // A regression model gives its scores from X through W*, other models through the loadings
      // P. Rows are components and columns the base model's X terms.
      const NCDataMatrix<float> L = predictive != nullptr ? predictive->GetWStar(TriState::No)
                                                          : base->GetP(TriState::No);
      const ColumnTerms* baseTerms = base->GetXTerms();
      if (baseTerms == nullptr || c > L.SizeRows()) throw NCError(internal);
      // Copied because the entry is erased below, and because sums into other entries must start
      // from the coefficient as it was.
      const NCDataVector<float> x = it->second.values;
      for (int j = 1; j <= baseTerms->Size() && j <= L.SizeColumns(); ++j) {
        NCDataVector<float> row(M, NCMisVal<float>);
        for (int y = 1; y <= M; ++y)
          if (!IsNCMisVal(x[y]) && !IsNCMisVal(L[c][j]))
            row(y, NCFiniteOrMisVal<float>(static_cast<double>(x[y]) * L[c][j]));
        const ColumnTerm& term = (*baseTerms)[j];
        auto found = entries.find(term);
        if (found == entries.end()) {
          entries.emplace(term, Entry{row, {B}, j});
          // A base term may itself be a score, and in the map's order it may lie behind the
          // iterator. Another pass is asked for so that it is not left over.
          if (CoefficientIsScoreTerm(term, variables)) again = 1;
        } else {
          for (int y = 1; y <= M; ++y) {
            // A missing part makes the whole sum missing, since a partial sum would look like a
            // real coefficient.
            const float sum = IsNCMisVal(found->second.values[y]) || IsNCMisVal(row[y])
                                  ? NCMisVal<float>
                                  : NCFiniteOrMisVal<float>(static_cast<double>(found->second.values[y]) + row[y]);
            found->second.values(y, sum);
          }
          found->second.models.insert(B);
        }
      }
      // Erasing from a map leaves other iterators valid and returns the next one, so the walk goes
      // on although entries were added during this step.
      it = entries.erase(it);
    }
  }

  // Pointers into the map are enough, as it does not change any more.
  std::vector<std::pair<const ColumnTerm*, const Entry*>> ordered;
  for (const auto& [term, entry] : entries) ordered.emplace_back(&term, &entry);
  std::stable_sort(ordered.begin(), ordered.end(), [](const auto& l, const auto& r) {
    // Sets compare element by element, so terms found only in this model {-1} come before terms
    // shared with base model 2 {-1, 2}, and those before terms found only there {2}. Within a
    // group the position in the source model decides.
    if (l.second->models != r.second->models) return l.second->models < r.second->models;
    return l.second->position < r.second->position;
  });
  ColumnTerms resolvedTerms;
  NCDataMatrix<float> resolved(0, M, 0.0f);
  for (const auto& [term, entry] : ordered) {
    resolvedTerms.AppendTerm(*term);
    resolved.push_back(entry->values);
  }
  terms = resolvedTerms;
  coefficients = resolved;
}

// Computes the resolved coefficients once per number of components. Each new computation replaces
// the stored term list, so a pointer taken from GetResolvedHierarchicalCoeffColumnTerms is good
// only until then.
NCDataMatrix<float> PredictiveModel::GetResolvedHierarchicalCoeff(int a) const {
  auto found = resolvedHierarchicalCoeffs.find(a);
  if (found != resolvedHierarchicalCoeffs.end()) return found->second;
  NCDataMatrix<float> coefficients = GetRawCoefficients(a);
  auto terms = owner->GetXTerms() != nullptr ? std::make_unique<ColumnTerms>(*owner->GetXTerms())
                                             : std::make_unique<ColumnTerms>();
  ResolveHierarchicalCoefficients(coefficients, *terms, GetOwnerProject());
  resolvedHierarchicalCoeffs[a] = coefficients;
  resolvedHierarchicalTerms = std::move(terms);
  return coefficients;
}

const ColumnTerms* PredictiveModel::GetResolvedHierarchicalCoeffColumnTerms() const {
  // The list depends on the terms and the base models and not on the number of components, so any
  // resolved set will do; the full model is used when there is none yet.
  if (!resolvedHierarchicalTerms) GetResolvedHierarchicalCoeff(GetComponents());
  return resolvedHierarchicalTerms.get();
}

// One row per cross-validation round, with the constant in column 1 and the coefficient of term k
// in column k + 1, all in the model's scaled units. The constant is the Y offset in scaled Y and
// is the same in each round.
NCDataMatrix<float> PredictiveModel::GetRegressionCoefficientCVSet(int a, int y, TriState::State reconstruct) const {
  const int R = owner->GetModelOptions()->GetCVRounds();
  if (!HasCVParameters())
    throw NCError(LanguageTextWithNumber(10187, GetModelNumber()));
  const int K = owner->SizeXTerms();
  NCDataMatrix<float> result(R, K + 1, NCMisVal<float>);
  const NCDataVector<float> v = GetYScalingWeights(), o = GetYOffsets();
  const float constant = y >= 1 && y <= v.Size() && y <= o.Size() && !IsNCMisVal(o[y]) && !IsNCMisVal(v[y])
                             ? o[y] * v[y]
                             : NCMisVal<float>;
  for (int r = 1; r <= R; ++r) {
    result(r, 1, constant);
    const NCDataMatrix<float> B = GetRawCVCoefficients(r, a);
    // A round without a column for y keeps missing coefficients.
    if (y < 1 || y > B.SizeColumns()) continue;
    for (int k = 1; k <= K && k <= B.SizeRows(); ++k) result(r, k + 1, B[k][y]);
  }
  if (owner->ReconstructWavelets(reconstruct)) return owner->ReconstructMatrix(result, 0, false, true);
  return result;
}

// Jackknife deviation of each column over the rounds, sqrt((R - 1) / R * SS) around the column
// mean. A column without a usable mean stays missing.
NCDataVector<float> PredictiveModel::GetRegressionCoefficientCVStdDev(int a, int y,
                                                                      TriState::State reconstruct) const {
  const NCDataMatrix<float> set = GetRegressionCoefficientCVSet(a, y, reconstruct);
  const int R = owner->GetModelOptions()->GetCVRounds();
  NCDataVector<float> result(set.SizeColumns(), NCMisVal<float>);
  if (R < 1) return result;
  for (int k = 1; k <= set.SizeColumns(); ++k) {
    const double mean = set.GetColumnMean(k);
    if (IsNCMisVal(static_cast<float>(mean))) continue;
    result(k, NCFiniteOrMisVal<float>(std::sqrt((R - 1.0) / R * set.GetColumnSS(k, mean))));
  }
  return result;
}

// Weighs the squared weights of a term by the Y sum of squares each component explains. For K = 4,
// SSY falling from 100 to 60 to 50 and weights 0.5 and 0.1, the sum is 40 * 0.25 + 10 * 0.01 =
// 10.1 and VIP is sqrt(4 / 50 * 10.1), about 0.90.
NCDataVector<float> PredictiveModel::GetVIP(int a, TriState::State reconstruct) const {
  const int K = owner->SizeXTerms();
  NCDataVector<float> result(K, NCMisVal<float>);
  const float ss0 = GetSSY(0), ssa = GetSSY(a);
  for (int k = 1; k <= K; ++k) {
    double s = 0;
    // A single missing input leaves the term missing, because a sum over fewer components would
    // not be comparable with the other terms.
    bool missing = IsNCMisVal(ss0) || IsNCMisVal(ssa) || a > xWeights.SizeRows();
    for (int i = 1; i <= a && !missing; ++i) {
      const float w = k <= xWeights.SizeColumns() ? xWeights[i][k] : NCMisVal<float>;
      const float before = GetSSY(i - 1), after = GetSSY(i);
      if (IsNCMisVal(w) || IsNCMisVal(before) || IsNCMisVal(after)) {
        missing = true;
        break;
      }
      s += (static_cast<double>(before) - after) * w * w;
    }
    if (missing) continue;
    const double value = std::sqrt(K / (static_cast<double>(ss0) - ssa) * s);
    // Rejects results that are not finite or are too large or too small for a normal float. With
    // no components the formula is infinity times 0, so the values stay missing.
    if (std::isfinite(value) && (value == 0.0 || std::isnormal(static_cast<float>(value))))
      result(k, static_cast<float>(value));
  }
  if (owner->ReconstructWavelets(reconstruct)) {
    // VIP of the original variables is computed anew from the reconstructed
    // weights; without the compressing filter there is nothing to show.
    const ModelProject* project = owner->GetProject();
    NCProjectBase::StreamTypes type = NCProjectBase::AnySpectralModelStream;
    SpectralModel* filter = project != nullptr ? project->GetSpectralModel(type) : nullptr;
    if (filter == nullptr) return NCDataVector<float>();
    // The holders give back the filter and the pipe on each way out from here. The filter is held
    // only after the null test.
    OvPointer<SpectralModel, MemberFuncDeleter<SpectralModel>> filterHold(filter);
    const PSPipe* pipe = project->GetPSPipe(owner->GetModelNumber());
    OvPointer<const PSPipe, MemberFuncDeleter<const PSPipe>> pipeHold(pipe);
    std::unique_ptr<NCDataVector<float>> vip(WaveletReconstructor::ReconstructVector(
        filter->GetWCSModel(), WaveletReconstructor::VIP, &result, owner->GetXTerms(), owner, pipe, nullptr));
    return vip ? *vip : NCDataVector<float>();
  }
  return result;
}

// Computes VIP separately for each round from that round's weights and Y sums of squares. S[i - 1]
// holds the squared weights of component i, rounds by terms.
NCDataMatrix<float> PredictiveModel::GetVIPCVSet(int a, TriState::State reconstruct) const {
  if (!HasCVParameters()) throw NCError(LanguageTextWithNumber(10186, GetModelNumber()));
  // S would be empty and S[0] below would not exist.
  if (a < 1) return NCDataMatrix<float>();
  const bool rec = owner->ReconstructWavelets(reconstruct);
  std::vector<NCDataMatrix<float>> S;
  for (int i = 1; i <= a; ++i) {
    NCDataMatrix<float> set = GetWCVSet(i, reconstruct);
    for (int r = 1; r <= set.SizeRows(); ++r) {
      double total = 0;
      for (int k = 1; k <= set.SizeColumns(); ++k)
        if (!IsNCMisVal(set[r][k])) {
          set(r, k, set[r][k] * set[r][k]);
          total += set[r][k];
        }
      // Brings the squared weights of a round back to a sum of 1 after reconstruction, which need
      // not preserve their length: squares of 1 and 3 become 0.25 and 0.75.
      if (rec && total > 0)
        for (int k = 1; k <= set.SizeColumns(); ++k)
          if (!IsNCMisVal(set[r][k])) set(r, k, static_cast<float>(set[r][k] / total));
    }
    S.push_back(set);
  }
  const int R = S[0].SizeRows(), K = S[0].SizeColumns();
  NCDataMatrix<float> result(R, K, NCMisVal<float>);
  for (int r = 1; r <= R; ++r) {
    auto ssr = [&](int k) -> float {
      // Here k is a number of components. Row 1 of cvSSY holds the sum before any component, so
      // component k is found in row k + 1; the columns are the rounds.
      if (!cvSSY || k + 1 > cvSSY->SizeRows() || r > cvSSY->SizeColumns()) return NCMisVal<float>;
      return (*cvSSY)[k + 1][r];
    };
    const float s0 = ssr(0), sa = ssr(a);
    for (int k = 1; k <= K; ++k) {
      bool missing = IsNCMisVal(s0) || IsNCMisVal(sa);
      double s = 0;
      for (int i = 1; i <= a && !missing; ++i) {
        const float w2 = r <= S[i - 1].SizeRows() && k <= S[i - 1].SizeColumns() ? S[i - 1][r][k] : NCMisVal<float>;
        const float before = ssr(i - 1), after = ssr(i);
        if (IsNCMisVal(w2) || IsNCMisVal(before) || IsNCMisVal(after)) {
          missing = true;
          break;
        }
        s += static_cast<double>(w2) * (static_cast<double>(before) - after);
      }
      if (missing) continue;
      // Within a round a component can raise the Y sum of squares, which may make the sum
      // negative. It is cut at 0 so that the root exists.
      const double value = std::sqrt(std::max(0.0, K * s / (static_cast<double>(s0) - sa)));
      if (std::isfinite(value) && (value == 0.0 || std::isnormal(static_cast<float>(value))))
        result(r, k, static_cast<float>(value));
    }
  }
  return result;
}

NCDataVector<float> PredictiveModel::GetVIPCVSetStdDev(int a, TriState::State reconstruct) const {
  // Without stored round weights the answer is an empty vector; the test comes first because
  // GetVIPCVSet may throw instead.
  if (!wCVSets) return NCDataVector<float>();
  return JackKnifeStdDev(GetVIPCVSet(a, reconstruct));
}
