/*
 * Grows, deepens, prunes and draws trees of models in which each split divides a model's
 * observations in two. CreateTreeFromModel works level by level: the observations are sorted by
 * first score, a cut is searched that leaves little spread on both sides, and two child models are
 * saved and fitted. A cut is the 1-based sorted position of the first observation on the right.
 * Parent number and remaining depth are kept in the model records, from which UpdateDept and
 * GetDendroGram rebuild the tree. The object's properties, root size and root positions carry
 * state between methods, so they must be set before the methods that read them run.
 */
#include "project/plstrees/PLSTrees.h"

#include <algorithm>
#include <cmath>
#include <list>
#include <memory>
#include <set>
#include <utility>

#include "dataset/dataset/NCDataSet.h"
#include "model/info/ModelInfo.h"
#include "model/predictive/PredictiveModel.h"
#include "model/projection/OnionModel.h"
#include "model/projection/ProjectionModel.h"
#include "model/utilities/ModelUtilities.h"
#include "numeric/cluster/DendroGramNode.h"
#include "numeric/projection/SignificanceE.h"
#include "numeric/signal/Derivate.h"
#include "numeric/stats/Sta.h"
#include "platform/ncutil/NCError.h"
#include "platform/ncutil/NCProgress.h"
#include "project/core/NCProject.h"
#include "utilities/Exception.h"
#include "utilities/OvPointer.h"
#include "workset/pipes/PSData.h"
#include "workset/pipes/PSPipe.h"
#include "workset/spec/WorksetSpec.h"

namespace {

// Compared exactly, so a real value of -99 also counts as missing.
constexpr float kTreeMissing = -99.0f;

const char* const kTooFewObservations = "The model contains too few observations.";
const char* const kNoSignificantMinimum = "There was no significant minimum where the model could be split.";

// Position (1-based) of the first smallest non-missing value; 0 for none.
int FirstSmallest(const NCDataVector<float>& values) {
  int best = 0;
  for (int i = 1; i <= values.Size(); ++i)
    if (values[i] != kTreeMissing && (best == 0 || values[i] < values[best])) best = i;
  return best;
}

// A child may be split again only with at least this many observations.
constexpr int kTreeMinChildObservations = 7;

// Gives back the use count held on a model. unique_ptr does not call its deleter for null, so no
// null test is needed.
struct ReleaseTreeModel {
  void operator()(const ProjectionModel* model) const { model->DecrementUseCount(); }
};
using TreeModelHold = std::unique_ptr<ProjectionModel, ReleaseTreeModel>;

struct ReleaseTreeWorkset {
  void operator()(const WorksetSpec* spec) const { spec->DecrementUseCount(); }
};

struct ReleaseTreeDataSet {
  void operator()(const NCDataSet* dataSet) const { dataSet->DecrementUseCount(); }
};

// Smallest and largest value of the first Y column of the model, in the
// units of the user's variables; -99 for both without values.
std::pair<float, float> TreeYRange(const PredictiveModel& model) {
  const NCDataMatrix<float> y = model.GetYVariables(true, true);
  float low = kTreeMissing, high = kTreeMissing;
  if (y.SizeColumns() < 1) return {low, high};
  for (int i = 1; i <= y.SizeRows(); ++i) {
    const float value = y[i][1];
    // A NaN taken as the first value would stay for good, because no later value compares smaller
    // or larger than it.
    if (value == kTreeMissing || !std::isfinite(value)) continue;
    if (low == kTreeMissing || value < low) low = value;
    if (high == kTreeMissing || value > high) high = value;
  }
  return {low, high};
}

}  // namespace

PLSTrees::PLSTrees(NCProject* project, const PLSTreeProperties* properties) : project(project) {
  if (properties != nullptr) this->properties = *properties;
}

// Averages all rows of columns c1 to c2, clamped to the matrix, and skips missing values: 2, -99
// and 4 give 3. A range without values gives missing.
float PLSTrees::GetMean(const NCDataMatrix<float>& m, int c1, int c2) const {
  double sum = 0.0;
  int n = 0;
  for (int r = 1; r <= m.SizeRows(); ++r)
    for (int c = std::max(c1, 1); c <= std::min(c2, m.SizeColumns()); ++c) {
      const float value = m[r][c];
      if (value == kTreeMissing) continue;
      sum += value;
      ++n;
    }
  return n == 0 ? kTreeMissing : static_cast<float>(sum / n);
}

// Kind 2 divides the sum of squares by the number of values less one, kind 1 by the degrees of
// freedom of the whole matrix, and other kinds return the sum itself. The values 1, 2 and 6 have
// mean 3 and sum 4 + 1 + 9 = 14, so kind 2 gives 7.
float PLSTrees::GetVariance(const NCDataMatrix<float>& m, int c1, int c2, int kind) const {
  const float mean = GetMean(m, c1, c2);
  if (mean == kTreeMissing) return kTreeMissing;
  double sum = 0.0;
  int n = 0;
  for (int r = 1; r <= m.SizeRows(); ++r)
    for (int c = std::max(c1, 1); c <= std::min(c2, m.SizeColumns()); ++c) {
      const float value = m[r][c];
      if (value == kTreeMissing) continue;
      sum += (value - mean) * static_cast<double>(value - mean);
      ++n;
    }
  // A single value has no spread, which is 0 and not missing; a range without values has already
  // returned missing above.
  if (n < 2) return 0.0f;
  double result = sum;
  if (kind == 2) {
    result = sum / (n - 1);
  } else if (kind == 1) {
    // The divisor does not depend on c1 and c2, so both parts of a cut and the whole are divided
    // alike. One row of ten present values gives 9 for each of them.
    const int df = m.SizeRows() * m.SizeColumns() - m.GetNumMisVal() - 1;
    result = df > 0 ? sum / df : kTreeMissing;
  }
  return std::isfinite(result) ? static_cast<float>(result) : kTreeMissing;
}

// Rates the cut before column a; smaller is better. Columns 1 to a - 1 form the left part and a to
// n the right, so n = 10 and a = 4 give 3 and 7 observations.
float PLSTrees::CalculateCutVeight(const NCDataMatrix<float>& y, const NCDataMatrix<float>& t, int a, float vy,
                                   float vt) const {
  const int n = t.SizeColumns();
  const int nLeft = a - 1;
  const int nRight = n - a + 1;
  // Each part needs two observations, as one alone would have spread 0 and make the cut look good.
  if (nLeft <= 1 || nRight <= 1) return kTreeMissing;
  const float vtLeft = GetVariance(t, 1, a - 1, varianceKind);
  const float vtRight = GetVariance(t, a, n, varianceKind);
  const float vyLeft = GetVariance(y, 1, a - 1, varianceKind);
  const float vyRight = GetVariance(y, a, n, varianceKind);
  if (vtLeft == kTreeMissing || vtRight == kTreeMissing || vyLeft == kTreeMissing || vyRight == kTreeMissing ||
      vy == kTreeMissing || vt == kTreeMissing)
    return kTreeMissing;
  const double alpha = properties.GetAlpha();
  const double beta = properties.GetBeta();
  // Penalty for uneven parts: 3 and 7 of 10 give 16 / 100 = 0.16, while 5 and 5 give 0.
  const double unequal = static_cast<double>(nLeft - nRight) * (nLeft - nRight) / (static_cast<double>(n) * n);
  // Alpha balances Y spread against score spread, and beta balances both against the size penalty.
  // With alpha 0.5, beta 0.25, ratios 0.4 for Y and 0.2 for the score and a penalty of 0.16, the
  // weight is 0.75 * 0.3 + 0.25 * 0.16 = 0.265.
  const double weight =
      (1.0 - beta) * (alpha * (vyLeft + vyRight) / vy + (1.0 - alpha) * (vtLeft + vtRight) / vt) + beta * unequal;
  // A whole Y or score without spread gives no usable weight.
  return std::isfinite(weight) ? static_cast<float>(weight) : kTreeMissing;
}

// Kind applies to the whole matrices, but CalculateCutVeight measures the parts with varianceKind.
// The ratios are on one scale only when the two agree, as they do in the call from
// FindOptimalCutByPolynom.
NCDataVector<float> PLSTrees::GetAllCutWeights(const NCDataMatrix<float>& y, const NCDataMatrix<float>& t,
                                               int kind) const {
  const int n = y.SizeColumns();
  NCDataVector<float> weights(n);  // all missing
  const float vt = GetVariance(t, 1, t.SizeColumns(), kind);
  const float vy = GetVariance(y, 1, n, kind);
  const int m = properties.GetMinNumObservations();
  // With n = 20 and m = 5 the cuts 5 to 16 are rated; the other positions stay missing and cannot
  // win.
  for (int a = std::max(m, 1); a <= n - m + 1; ++a) weights(a, CalculateCutVeight(y, t, a, vy, vt));
  return weights;
}

// Rates count cuts spaced step apart. Element 1 belongs to the cut first, so with first 12 and
// step 3 element 3 is cut 18.
NCDataVector<float> PLSTrees::WindowWeights(const NCDataMatrix<float>& y, const NCDataMatrix<float>& t,
                                            int first, int step, int count, float vy, float vt) const {
  NCDataVector<float> weights(count);
  for (int i = 0; i < count; ++i) weights(i + 1, CalculateCutVeight(y, t, first + i * step, vy, vt));
  return weights;
}

// Lays out the coarse search over x candidate cuts: p windows spanning u cuts, each sampled at g
// points v apart. For x = 100 the root 10 is made odd, so g = 9; p is limited to 7, four spans
// side by side give u = 25, and v = 25 / 9 = 2.
PLSTrees::SearchPlan PLSTrees::PlanWindowedSearch(int x) {
  SearchPlan plan;
  int g = static_cast<int>(std::sqrt(static_cast<float>(x)));
  g = std::min(g, 11);
  if (g % 2 == 0) --g;
  plan.g = g;
  if (g <= 3) return plan;
  int p = std::min(2 * (x / g) - 1, 7);
  const int h = (p + 1) / 2;
  const int u = x / h;
  if (x % h > u / 2) ++p;
  plan.p = p;
  plan.u = u;
  plan.v = u / g;
  return plan;
}

int PLSTrees::FindOptimalCutByPolynom(const NCDataMatrix<float>& y, const NCDataMatrix<float>& t) const {
  const int n = t.SizeColumns();
  const int m = properties.GetMinNumObservations();
  // Counts the cuts from m + 1 to n - m + 1, which leave at least m observations on either side: n
  // = 100 and m = 5 give 91.
  const int x = n - 2 * m + 1;
  if (x < 3) throw Exception(CString(kTooFewObservations));
  const float vt = GetVariance(t, 1, n, varianceKind);
  const float vy = GetVariance(y, 1, y.SizeColumns(), varianceKind);

  int cut = 0;
  // Few candidates are all rated one by one; from 36 on, parabolas through sampled windows locate
  // the minimum.
  if (x < 36) {
    cut = FirstSmallest(GetAllCutWeights(y, t, varianceKind));
    // Also covers 0, meaning that no weight was usable. TestCut turns the -1 into the exception
    // for a missing minimum.
    if (cut <= m || cut > n - m) cut = -1;
    return TestCut(y, cut, vy);
  }

  const SearchPlan plan = PlanWindowedSearch(x);
  if (plan.g <= 3) throw Exception(CString(kTooFewObservations));
  const Derivate<float> fit(Derivate<float>::Quadratic, plan.g);
  int v = std::max(plan.v, 1);
  float best = 3.4028235e38f;
  // A minimum on the border between two windows gives neither a vertex
  // inside it; the smallest weight evaluated then stands in for the vertex.
  int smallestSeen = 0;
  float smallestWeight = 0.0f;
  for (int k = 0; k < plan.p; ++k) {
    // Windows start half a span apart and so overlap, which gives a minimum near the edge of one
    // window a place further inside the next. With u = 25 the first three start at m + 1, m + 13
    // and m + 26.
    const int start = m + 1 + (k * plan.u) / 2;
    const NCDataVector<float> weights = WindowWeights(y, t, start, v, plan.g, vy, vt);
    const int smallest = FirstSmallest(weights);
    if (smallest > 0 && (smallestSeen == 0 || weights[smallest] < smallestWeight)) {
      smallestSeen = start + (smallest - 1) * v;
      smallestWeight = weights[smallest];
    }
    float fitted = 0.0f;
    const float q = fit.GetOptima(weights, static_cast<float>(v), true, true, fitted);
    if (q == kTreeMissing) continue;
    if (fitted < best) {
      best = fitted;
      // The vertex q counts in cuts from 1 at the window's start, so start 20 and q = 5.3 give cut
      // 5 + 20 - 1 = 24.
      cut = static_cast<int>(q + 0.5f) + start - 1;
    }
  }
  if (cut == 0 && smallestSeen > m && smallestSeen <= n - m) cut = smallestSeen;
  if (cut > 1 && v > 1) {
    const int r = (plan.g - 1) / 2;
    // Narrows the search around the cut with a step a quarter as long each round: 22 becomes 5 and
    // then 1. The same number of points is used each time, r of them on either side of the cut.
    while (v != 1) {
      v = v / 4;
      if (v <= 1) v = 1;
      // The lower bound keeps at least m observations on the left, even if this moves the window
      // off centre.
      const int c0 = std::max(cut - r * v, m + 1);
      const NCDataVector<float> weights = WindowWeights(y, t, c0, v, plan.g, vy, vt);
      // At step 1 neighbouring cuts are rated themselves, so the smallest weight is taken directly
      // and no curve is needed.
      if (v == 1) {
        const int smallest = FirstSmallest(weights);
        if (smallest > 0) cut = c0 + smallest - 1;
      } else {
        float fitted = 0.0f;
        const float q = fit.GetOptima(weights, static_cast<float>(v), true, true, fitted);
        if (q == kTreeMissing) return cut;
        cut = static_cast<int>(q + 0.5f) + c0 - 1;
      }
    }
  }
  return TestCut(y, cut, vy);
}

// Returns the cut or throws when it separates too little. Callers treat the exception as a model
// that cannot be split.
int PLSTrees::TestCut(const NCDataMatrix<float>& y, int cut, float vy) const {
  if (cut <= 0) throw Exception(CString(kNoSignificantMinimum));
  // Passed through untested, because the left part would be empty; CreatePLSTree makes no children
  // from it.
  if (cut == 1) return cut;
  const int n = y.SizeColumns();
  const float vyLeft = GetVariance(y, 1, cut - 1, varianceKind);
  const float vyRight = GetVariance(y, cut, n, varianceKind);
  if (vyLeft == kTreeMissing || vyRight == kTreeMissing) throw Exception(CString(kNoSignificantMinimum));
  const float pRight = Sta::PFTest(vy, static_cast<float>(n), vyRight, static_cast<float>(n - cut + 1));
  const float pLeft = Sta::PFTest(vy, static_cast<float>(n), vyLeft, static_cast<float>(cut - 1));
  // Both parts must exceed the limit for the cut to be refused; one part at or below it is enough
  // to keep the split.
  if (pRight > 0.85f && pLeft > 0.85f) throw Exception(CString(kNoSignificantMinimum));
  return cut;
}

// ------------------------------------------------------------ building trees

std::vector<int> PLSTrees::CreatePLSTree(int number, NCProgress* progress, int depth) {
  std::vector<int> children;
  TreeModelHold model(project->GetModel(number));
  if (!model) return children;
  PredictiveModel* predictive = model->GetPredictiveModel();
  if (predictive == nullptr) return children;

  const NCDataMatrix<float> scores = model->GetT();
  if (scores.SizeRows() < 1) return children;
  const int n = scores.SizeColumns();
  NCDataVector<float> sorted = scores[1];
  // Sort reorders the scores in place, and permutation[j] tells which of the model's observations
  // now stands at position j.
  NCIntegralVector<int, -99> permutation = sorted.Sort(nullptr, false);
  if (permutation.Size() != n) {  // fewer than two observations
    permutation = NCIntegralVector<int, -99>();
    for (int j = 1; j <= n; ++j) permutation.push_back(j);
  }
  NCDataMatrix<float> t(1, n, 0.0f);
  for (int j = 1; j <= n; ++j) t(1, j, sorted[j]);
  const NCDataMatrix<float> residuals = predictive->GetYResiduals(0, false, false, TriState::No);
  if (residuals.SizeRows() != n) return children;
  // Turned round so that observations are columns, as in t, and reordered by the same permutation;
  // a cut then means the same observations in both matrices.
  NCDataMatrix<float> y(residuals.SizeColumns(), n, 0.0f);
  for (int j = 1; j <= n; ++j)
    for (int k = 1; k <= residuals.SizeColumns(); ++k) y(k, j, residuals[permutation[j]][k]);

  // Throws when no cut is found. Nothing has been saved for this model by then, so it simply
  // remains a leaf.
  const int cut = FindOptimalCutByPolynom(y, t);
  if (cut > 1) {
    children = CreateNewWorksets(permutation, cut, *model, progress, depth);
    if (children.size() == 2) {
      std::unique_ptr<ModelInfo> record(project->GetModelInfo(number));
      if (record) {
        // The threshold lies midway between the scores next to the cut: 0.4 and 0.6 give 0.5. It
        // is stored only when both children exist.
        record->plsTreeProperties.SetTSplit((sorted[cut - 1] + sorted[cut]) / 2.0f);
        const std::pair<float, float> range = TreeYRange(*predictive);
        record->plsTreeProperties.SetYData(range.first, range.second);
        project->SaveModelInfo(record.get(), ModelChangeInfo::SilentUpdate);
      }
    }
  }
  // Leaves, and children that are no component-wise models (0), are not
  // split again.
  children.erase(std::remove_if(children.begin(), children.end(), [](int child) { return child <= 0; }),
                 children.end());
  // Only positive numbers are left for the next level, so 12 and -13 come back as 12 alone.
  return children;
}

std::vector<int> PLSTrees::CreateNewWorksets(const NCIntegralVector<int, -99>& permutation, int cut,
                                             ProjectionModel& model, NCProgress* progress, int depth) {
  std::vector<int> result;
  const int number = model.GetModelNumber();
  std::unique_ptr<ModelInfo> record(project->GetModelInfo(number));
  std::unique_ptr<const WorksetSpec, ReleaseTreeWorkset> spec(project->GetWSSpec(number));
  if (!record || !spec) return result;
  const int n = permutation.Size();
  std::vector<int> left, right;
  // The lists hold positions within the parent model, still in score order.
  for (int k = 1; k <= n; ++k) (k < cut ? left : right).push_back(permutation[k]);

  if (progress != nullptr) progress->NextSpin();
  bool leftMade = false;
  const int leftChild = CreateWorkset(left, model, *record, *spec, progress, depth, leftMade);
  // Success is told by the flag, because a saved child may also be returned as 0 or as a negative
  // number.
  if (!leftMade) return result;
  // Kept now, since creating the right child overwrites lastCreated.
  const int leftNumber = lastCreated;
  result.push_back(leftChild);
  // After a break the left child stands alone; CreateDendrogram later draws the remaining
  // observations beside it.
  if (progress != nullptr && (!progress->NextSpin() || progress->IsBreakPressed())) return result;

  bool rightMade = false;
  const int rightChild = CreateWorkset(right, model, *record, *spec, progress, depth, rightMade);
  if (!rightMade) {
    // A model has no children or two.
    bool asked = true;
    project->DeleteModel(leftNumber, asked);
    return std::vector<int>();
  }
  result.push_back(rightChild);
  return result;
}

// Saves and fits one child holding the given positions of the parent. The result is the model
// number if it may be split further, the negated number for a leaf, and 0 if nothing was saved or
// the model has no component-wise fit; ok tells these last two apart.
int PLSTrees::CreateWorkset(std::vector<int> positions, ProjectionModel& parent, const ModelInfo& parentRecord,
                            const WorksetSpec& parentSpec, NCProgress* progress, int depth, bool& ok) {
  ok = false;
  lastCreated = 0;
  const int parentNumber = parent.GetModelNumber();
  // The positions arrive in score order, but the forward-only search below needs them ascending.
  std::sort(positions.begin(), positions.end());
  const NCIntegralVector<unsigned long, 0>* modelIDs = parent.GetObsIDs();
  std::unique_ptr<NCDataSet, ReleaseTreeDataSet> primary(project->GetDataSet(1));
  if (modelIDs == nullptr || !primary || primary->GetObservationIDs() == nullptr) return 0;
  const NCIntegralVector<unsigned long, 0>& dataSetIDs = *primary->GetObservationIDs();
  // The model's observations follow the dataset's order, so each search
  // starts after the one found before.
  NCIntegralVector<int, -99> rows;
  int from = 1;
  for (int position : positions) {
    if (position < 1 || position > modelIDs->Size()) return 0;
    const unsigned long id = (*modelIDs)[position];
    int found = 0;
    for (int r = from; r <= dataSetIDs.Size() && found == 0; ++r)
      if (dataSetIDs[r] == id) found = r;
    // An observation absent from the dataset ends the attempt before anything is saved.
    if (found == 0) return 0;
    rows.push_back(found);
    from = found + 1;
  }

  // The child starts as a copy of the parent's workset, so that apart from observations and model
  // number it keeps the parent's specification.
  std::unique_ptr<WorksetSpec, ReleaseTreeWorkset> spec(new WorksetSpec(parentSpec));
  spec->SetObservations(&rows);
  spec->SetModelNumber(project->GetNextFreeModelNumber());
  const auto type = static_cast<ModelTypeE::CombinedType>(parentRecord.modelType);
  OvPointer<PSData> data;
  PSPipe* pipe = spec->GetPipe(&data, parentRecord.classOrPhase, type, true, true, false);
  if (pipe == nullptr) return 0;
  const bool saved = project->SaveWorkSet(spec.get(), pipe, data.Get(), 0, nullptr, nullptr, type,
                                          parentRecord.batchModel, parentNumber);
  // Our use of the pipe ends here whether or not the save succeeded.
  pipe->DecrementUseCount();
  if (!saved) return 0;
  // Set before fitting: a child whose fit fails still exists and counts as created.
  ok = true;
  const int number = spec->GetModelNumber();
  lastCreated = number;

  std::unique_ptr<ModelInfo> record(project->GetModelInfo(number));
  if (record) {
    // Copies the settings of the whole tree first; the values belonging to this node must be set
    // after it or they would be overwritten.
    record->plsTreeProperties = properties;
    record->plsTreeProperties.SetParentModel(parentNumber);
    if (const PredictiveModel* predictive = parent.GetPredictiveModel()) {
      const std::pair<float, float> range = TreeYRange(*predictive);
      // The child carries its parent's Y range until it is split itself, when CreatePLSTree stores
      // its own.
      record->plsTreeProperties.SetYData(range.first, range.second);
    }
    record->plsTreeProperties.SetDepth(depth);
    record->plsTreeProperties.SetDepthDirty(false);
    project->SaveModelInfo(record.get(), ModelChangeInfo::SilentUpdate);
  }

  TreeModelHold model(project->GetModel(number));
  auto* onion = dynamic_cast<OnionModel*>(model.get());
  if (onion == nullptr) return 0;
  try {
    const int components = properties.GetComponents();
    // Below 1 the number of components is left to AutoFit; otherwise components are added one at a
    // time until the count is reached or one is refused.
    if (components < 1) {
      onion->AutoFit(progress);
    } else {
      for (int a = 1; a <= components; ++a)
        if (!onion->NextComponent(progress, false, true)) break;
    }
  } catch (const NCError&) {
    // A child that cannot be fitted stays as a leaf.
  } catch (const CancelException&) {
    // So does one broken off: it keeps the components it finished, and
    // the tree stops at the break check of the next model.
  }

  // Read again because the fit may have changed the stored components and their significance.
  std::unique_ptr<ModelInfo> fresh(project->GetModelInfo(number));
  const bool splittable = fresh && fresh->numObservations >= kTreeMinChildObservations &&
                          fresh->SizeComponents() >= 1 && fresh->significance.Size() >= 1 &&
                          SignificanceE::IsSignificant(fresh->significance[1]);
  if (splittable) return number;
  if (!project->IsModelFitted(number)) onion->SetZeroComponentModel();
  // The sign marks a leaf, for instance -13 for model 13, while the caller still learns that the
  // child exists.
  return -number;
}

bool PLSTrees::CreateTreeFromModel(int root, bool continueOnError) {
  std::unique_ptr<ModelInfo> record(project->GetModelInfo(root));
  if (!record || record->SizeComponents() < 1) return false;
  rootObservations = record->numObservations;
  const int modelsAtStart = project->GetNumModels();

  NCProgress progress("", 0.0f, 1.0f, false, true, true);
  properties.SetDepthDirty(false);
  // The root's own parent is kept, so growing the tree from an inner node does not cut that node
  // off from the models above it.
  const int parent = record->plsTreeProperties.GetParentModel();
  record->plsTreeProperties = properties;
  record->plsTreeProperties.SetParentModel(parent);
  project->SaveModelInfo(record.get(), ModelChangeInfo::SilentUpdate);

  int depth = properties.GetDepth();
  std::set<int> level{root};
  do {
    std::set<int> next;
    // Children are stored with the depth still left below them: starting from 2, the first level
    // gets 1 and the second 0, after which the loop ends.
    --depth;
    for (int model : level) {
      if (progress.IsBreakPressed()) return project->GetNumModels() > modelsAtStart;
      try {
        const std::vector<int> children = CreatePLSTree(model, &progress, depth);
        next.insert(children.begin(), children.end());
      } catch (const Exception&) {
        // A failed split leaves that model as a leaf. The exception goes on to the caller only
        // when no model has been added yet and continueOnError is off.
        if (project->GetNumModels() <= modelsAtStart && !continueOnError) throw;
      }
    }
    level = std::move(next);
  } while (!level.empty() && depth > 0);

  project->SetActiveModel(root, false);
  return project->GetNumModels() > modelsAtStart;
}

// Shifts the remaining depth of the whole tree by the same amount. Going from 2 to 3 turns
// children from 1 to 2 and grandchildren from 0 to 1, so the latter can be split; going from 2 to
// 1 puts the grandchildren at -1 and deletes them.
bool PLSTrees::UpdateDept(int root) {
  std::unique_ptr<ModelInfo> record(project->GetModelInfo(root));
  if (!record || record->SizeComponents() < 1) return false;
  const int delta = properties.GetDepth() - record->plsTreeProperties.GetDepth();
  if (delta == 0) return false;
  const int modelsAtStart = project->GetNumModels();

  std::set<int> descendants;
  ModelUtilities::GetPLSTreeDependencies(project, root, descendants, nullptr);
  // Starts with every node as a candidate; each descendant then strikes out its parent, which
  // leaves those without children.
  std::set<int> leaves = descendants;
  leaves.insert(root);

  record->plsTreeProperties.SetDepth(properties.GetDepth());
  record->plsTreeProperties.SetDepthDirty(false);
  project->SaveModelInfo(record.get(), ModelChangeInfo::SilentUpdate);

  std::vector<int> doomed;
  for (int model : descendants) {
    std::unique_ptr<ModelInfo> node(project->GetModelInfo(model));
    if (!node) continue;
    leaves.erase(node->plsTreeProperties.GetParentModel());
    const int depth = node->plsTreeProperties.GetDepth() + delta;
    if (depth < 0) {
      leaves.erase(model);
      // Collected first and deleted after the loop, so that the records of all descendants can
      // still be read here.
      doomed.push_back(model);
    } else {
      node->plsTreeProperties.SetDepth(depth);
      node->plsTreeProperties.SetDepthDirty(false);
      project->SaveModelInfo(node.get(), ModelChangeInfo::SilentUpdate);
    }
  }
  // Deleting a node takes the nodes below it along.
  for (int model : doomed) {
    // The model may already have gone together with a node above it.
    if (project->GetModelIndex(model) < 1) continue;
    bool asked = false;
    project->DeleteModel(model, asked);
  }

  for (int leaf : leaves) {
    std::unique_ptr<ModelInfo> node(project->GetModelInfo(leaf));
    if (!node || node->plsTreeProperties.GetDepth() <= 0) continue;
    // CreateTreeFromModel takes its depth from the shared properties, so they are set anew for
    // each leaf and end up with the last leaf's depth.
    properties.SetDepth(node->plsTreeProperties.GetDepth());
    // A leaf that still cannot be split must not keep the others from growing, hence the
    // continuation on errors.
    CreateTreeFromModel(leaf, true);
  }
  return project->GetNumModels() > modelsAtStart;
}

// ---------------------------------------------------------------- dendrogram

std::vector<int> PLSTrees::RootPositionsOf(int number) const {
  NCIntegralVector<unsigned long, 0> ids;
  if (TreeModelHold model{project->GetModel(number)}) {
    if (model->GetObsIDs() != nullptr) ids = *model->GetObsIDs();
  } else {
    ids = project->GetObsIDsForModel(number);
  }
  std::vector<int> positions;
  for (int k = 1; k <= ids.Size(); ++k) {
    // Translates observation ids into positions in the root model, so all leaves share one
    // numbering; ids unknown to the root are dropped. GetDendroGram must have filled the map.
    const auto found = rootPositions.find(ids[k]);
    if (found != rootPositions.end()) positions.push_back(found->second);
  }
  std::sort(positions.begin(), positions.end());
  return positions;
}

DendroGram::DendroGramNode* PLSTrees::GetDendroGram(int root) {
  std::unique_ptr<ModelInfo> record(project->GetModelInfo(root));
  if (!record) return nullptr;
  ModelUtilities::ModelList models = ModelUtilities::FindMatchingModels(project, root, true, ModelUtilities::WorksetGroup);
  models.Sort(true, true);
  std::map<int, std::vector<int>> children;
  for (int model : models) {
    std::unique_ptr<ModelInfo> node(project->GetModelInfo(model));
    // The root is excluded because it has a parent of its own when it is an inner node of a larger
    // tree.
    if (node && node->plsTreeProperties.GetParentModel() > 0 && model != root)
      children[node->plsTreeProperties.GetParentModel()].push_back(model);
  }

  // The root's size and positions must be in place before the recursion, which uses them for
  // heights and leaf contents.
  rootObservations = record->numObservations;
  rootPositions.clear();
  NCIntegralVector<unsigned long, 0> ids;
  if (TreeModelHold model{project->GetModel(root)}) {
    if (model->GetObsIDs() != nullptr) ids = *model->GetObsIDs();
  } else {
    ids = project->GetObsIDsForModel(root);
  }
  // With a repeated id, emplace keeps the first position.
  for (int k = 1; k <= ids.Size(); ++k) rootPositions.emplace(ids[k], k);

  std::vector<int> path;
  return CreateDendrogram(root, children, path);
}

// Builds the node for one model after its children. A model without recorded children becomes a
// leaf holding its observations.
DendroGram::DendroGramNode* PLSTrees::CreateDendrogram(int number, const std::map<int, std::vector<int>>& children,
                                                       std::vector<int>& path) {
  using DendroGram::DendroGramNode;
  const auto found = children.find(number);
  // A record naming a model above it as its child would loop.
  const bool looped = std::find(path.begin(), path.end(), number) != path.end();
  if (found == children.end() || found->second.empty() || looped) {
    DendroGramNode* leaf = new DendroGramNode(RootPositionsOf(number));
    leaf->SetModel(number);
    return leaf;
  }
  std::unique_ptr<ModelInfo> record(project->GetModelInfo(number));
  const float observations = record ? static_cast<float>(record->numObservations) : 0.0f;
  // The height is the share of the root's observations: with 40 in the root, a model with 10
  // stands at 0.25 and the root at 1.
  const float height = rootObservations > 0 ? observations / static_cast<float>(rootObservations) : kTreeMissing;

  // The path holds only the models above the current one; it is popped after both branches, so a
  // sibling branch is not mistaken for a loop.
  path.push_back(number);
  const std::vector<int>& below = found->second;
  DendroGramNode* left = CreateDendrogram(below.front(), children, path);
  DendroGramNode* right = nullptr;
  try {
    if (below.size() > 1) {
      right = CreateDendrogram(below.back(), children, path);
    } else {
      // A split stopped after its first child: the rest of the model's
      // observations stand beside it.
      std::vector<int> rest = RootPositionsOf(number);
      std::list<int> taken;
      left->GetLeafs(taken);
      // If the model holds positions 1 to 5 and the left branch took 2 and 4, the right leaf gets
      // 1, 3 and 5.
      for (int item : taken) rest.erase(std::remove(rest.begin(), rest.end(), item), rest.end());
      right = new DendroGramNode(std::move(rest));
      right->SetModel(number);
    }
  } catch (...) {
    // The left branch is a raw pointer that no node owns yet, so it would leak if building the
    // right one throws. The path needs no repair, as the exception ends the whole walk.
    left->Destroy();
    throw;
  }
  path.pop_back();
  DendroGramNode* node = new DendroGramNode(height, left, right);
  node->SetModel(number);
  return node;
}
