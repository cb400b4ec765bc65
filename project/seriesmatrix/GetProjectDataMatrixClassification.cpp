// How a classifying model sorts the observations of the prediction set
// (misclassification tables of class-model groups and discriminant models)
// and the CV-ANOVA table of a model with responses.
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/lists/NCObservations.h"
#include "model/info/ModelInfo.h"
#include "model/predictions/NCPredictions.h"
#include "model/predictions/PredictivePredictions.h"
#include "model/predictive/PredictiveModel.h"
#include "model/projection/ProjectionModel.h"
#include "model/utilities/ModelUtilities.h"
#include "numeric/stats/Sta.h"
#include "platform/classlib/CString.h"
#include "platform/ncutil/NCError.h"
#include "project/core/NCProject.h"
#include "project/seriesmatrix/GetProjectDataMatrix.h"
#include "project/seriesmatrix/SeriesMatrixBlocks.h"
#include "utilities/Exception.h"
#include "workset/spec/ModelTypeE.h"

using seriesmatrix::ThrowNamingModel;

namespace {

// Marks a cell or argument without a value. The number is exact in float and in double, so the ==
// tests below hold for both.
constexpr float kNoTableCell = -99.0f;
// With all combinations a row has 2^k cells, so the limit of 10 classes means 1024 cells in each
// of 11 rows.
constexpr int kMostCombinedClasses = 10;

using ClassCandidate = std::pair<int, float>;  // (class or position, value)
using ClassCandidates = std::vector<ClassCandidate>;

bool ClassifiesAsClassModel(int type) {
  return ModelTypeE::IsClassModel(static_cast<ModelTypeE::CombinedType>(type));
}

bool ClassifiesAsDiscriminant(int type) {
  return ModelTypeE::IsDA(static_cast<ModelTypeE::CombinedType>(type));
}

std::uint64_t CombinationBinomial(int n, int k) {
  if (k < 0 || k > n) return 0;
  std::uint64_t value = 1;
  // Multiplying before dividing keeps each step exact, as every intermediate value is itself a
  // binomial. For n = 5, k = 2 the value goes 1, 4, 10.
  for (int i = 1; i <= k; ++i) value = value * static_cast<std::uint64_t>(n - k + i) / static_cast<std::uint64_t>(i);
  return value;
}

// Rank from 0 of a non-empty set of positions (1..k, increasing) among all
// non-empty sets ordered by size and then lexicographically.
std::uint64_t CombinationRank(const std::vector<int>& positions, int k) {
  const int size = static_cast<int>(positions.size());
  std::uint64_t rank = 0;
  // All smaller sets come first, so their numbers are added before the place within the own size
  // is worked out.
  for (int s = 1; s < size; ++s) rank += CombinationBinomial(k, s);
  int previous = 0;
  for (int i = 0; i < size; ++i) {
    // Each value passed over at place i stands for the sets that hold it there and fill the
    // remaining places from larger positions. For {2, 4} with k = 4: 4 single sets, then 3 sets
    // starting with 1, then 1 for {2, 3}, which gives rank 8.
    for (int skipped = previous + 1; skipped < positions[static_cast<std::size_t>(i)]; ++skipped)
      rank += CombinationBinomial(k - skipped, size - i - 1);
    previous = positions[static_cast<std::size_t>(i)];
  }
  return rank;
}

// One observation into its row of counts (members not included yet): no
// candidate the no-class cell K, the best candidate (first on a tie) its
// class cell, or with all combinations the cell of the passing set.
void CountClassification(std::vector<unsigned long>& counts, const ClassCandidates& candidates, int k,
                         bool allCombinations) {
  std::vector<int> positions;
  // Positions outside 1..k are dropped, so an observation whose candidates all lie outside goes to
  // the no-class cell.
  for (const ClassCandidate& c : candidates)
    if (c.first >= 1 && c.first <= k) positions.push_back(c.first);
  if (positions.empty()) {
    ++counts[static_cast<std::size_t>(k)];
    return;
  }
  if (!allCombinations) {
    const ClassCandidate* best = nullptr;
    for (const ClassCandidate& c : candidates)
      if (c.first >= 1 && c.first <= k && (best == nullptr || c.second > best->second)) best = &c;
    ++counts[static_cast<std::size_t>(best->first - 1)];
    return;
  }
  // The set sorts the positions and removes duplicates, and CombinationRank needs both.
  std::set<int> unique(positions.begin(), positions.end());
  const std::vector<int> sorted(unique.begin(), unique.end());
  const std::uint64_t rank = CombinationRank(sorted, k);
  // Single classes come first; the no-class cell sits between them and the
  // larger sets.
  const std::uint64_t cell = rank < static_cast<std::uint64_t>(k) ? rank : rank + 1;
  if (cell < counts.size()) ++counts[static_cast<std::size_t>(cell)];
}

// Puts the member count of each row in front as its first column. members needs an entry for every
// row.
std::unique_ptr<GetProjectDataMatrix::CountTable> WithMembersInFront(
    const std::vector<std::vector<unsigned long>>& rows, const std::vector<unsigned long>& members) {
  auto table = std::make_unique<GetProjectDataMatrix::CountTable>();
  for (std::size_t r = 0; r < rows.size(); ++r) {
    std::vector<unsigned long> row;
    row.reserve(rows[r].size() + 1);
    row.push_back(members[r]);
    row.insert(row.end(), rows[r].begin(), rows[r].end());
    table->push_back(std::move(row));
  }
  return table;
}

std::vector<std::vector<unsigned long>> EmptyClassCounts(int k, bool allCombinations) {
  // The 2^k - 1 non-empty sets and the no-class cell make 2^k cells, 8 for k = 3. Without
  // combinations there are k + 1. The extra row at the end is for observations with no known
  // class.
  const std::size_t cells = allCombinations ? (std::size_t{1} << k) : static_cast<std::size_t>(k) + 1;
  return std::vector<std::vector<unsigned long>>(static_cast<std::size_t>(k) + 1,
                                                 std::vector<unsigned long>(cells, 0ul));
}

// A threshold of -99 asks for the default, while any other value, 0 included, is used as given.
// The default is 0 when only the best candidate counts, and the caller's value when every passing
// class counts.
float ClassificationThreshold(float threshold, bool allCombinations, float withCombinations) {
  if (threshold != kNoTableCell) return threshold;
  return allCombinations ? withCombinations : 0.0f;
}

std::unique_ptr<ModelInfo> ClassificationModelInfo(const NCProject& project, int n) {
  // The pointer returned by the project is owned here and released with the unique_ptr.
  std::unique_ptr<ModelInfo> info(project.GetModelInfo(n));
  if (!info) ThrowNamingModel("Model %i could not be loaded ", n);
  return info;
}

// Default class of a project observation; 0 when it has none.
int ObservationDefaultClass(const NCProject& project, unsigned long id) {
  const NCObservations* observations = project.GetObservations();
  if (observations == nullptr) return 0;
  const ObservationInfo* info = (*observations)[id];
  return info != nullptr ? info->GetDefaultClass() : 0;
}

float AnovaRatio(double numerator, double denominator) {
  // Written as a negation so that a NaN denominator is refused along with zero and negative ones.
  // A mean square with 0 degrees of freedom therefore has no value.
  if (numerator == kNoTableCell || denominator == kNoTableCell || !(denominator > 0.0)) return kNoTableCell;
  const double value = numerator / denominator;
  return std::isfinite(value) ? static_cast<float>(value) : kNoTableCell;
}

// One block of the CV-ANOVA table from the sums of squares and the degrees
// of freedom, starting at column first (total, regression, residual).
void FillAnovaColumns(NCDataMatrix<float>& table, int first, double ssTotal, double ssResidual, int dfTotal,
                      int dfRegression) {
  const int dfResidual = dfTotal - dfRegression;
  double ssRegression = 0.0;
  // A cross-validated residual can exceed the total, so the difference is held at 0: total 10 and
  // residual 12 give 0, not -2.
  if (ssTotal != kNoTableCell && ssResidual != kNoTableCell) ssRegression = std::max(0.0, ssTotal - ssResidual);
  const double ss[3] = {ssTotal, ssRegression, ssResidual};
  const int df[3] = {dfTotal, dfRegression, dfResidual};
  float ms[3];
  for (int c = 0; c < 3; ++c) {
    table(1, first + c, ss[c] == kNoTableCell ? kNoTableCell : static_cast<float>(ss[c]));
    table(2, first + c, static_cast<float>(df[c]));
    ms[c] = AnovaRatio(ss[c], df[c]);
    table(3, first + c, ms[c]);
    // Row 6 is the square root of the mean square. A mean square of 0 or without a value leaves
    // the cell at -99.
    table(6, first + c, ms[c] > 0.0f ? std::sqrt(ms[c]) : kNoTableCell);
  }
  // The F ratio and its test stand only in the regression column. Sums of squares 100 in total and
  // 40 residual with 20 and 4 degrees of freedom give mean squares 60 / 4 = 15 and 40 / 16 = 2.5,
  // so F = 6.
  if (ms[1] != kNoTableCell && ms[2] != kNoTableCell) {
    table(4, first + 1, AnovaRatio(ms[1], ms[2]));
    table(5, first + 1,
          Sta::PFTest(ms[1], static_cast<float>(dfRegression), ms[2], static_cast<float>(dfResidual)));
  }
}

}  // namespace

int GetProjectDataMatrix::GetNumMissClassificationClasses(const ModelInfo& info) const {
  // A discriminant model has one class per Y column, a class model one per matching model. The
  // latter count includes models that are not fitted, which the table itself leaves out.
  if (ClassifiesAsDiscriminant(info.modelType)) return info.numYColumns;
  if (ClassifiesAsClassModel(info.modelType))
    return ModelUtilities::FindMatchingModels(project, info.modelNumber, true, ModelUtilities::ClassModels).Size();
  return 0;
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetMissClassificationMatrix(int n, bool allCombinations,
                                                                                  float threshold) const {
  const std::unique_ptr<ModelInfo> info = ClassificationModelInfo(*project, n);
  // Checked before any table is built, because the cells of a row double with each further class.
  if (allCombinations && GetNumMissClassificationClasses(*info) > kMostCombinedClasses)
    ThrowNamingModel(
        "Model %i has more than 10 classes.\nThe complete misclassification matrix with all class combinations "
        "can only be generated\nfor models with a maximum of 10 classes.",
        n);
  std::unique_ptr<CountTable> table;
  if (ClassifiesAsClassModel(info->modelType))
    table = GetClassMissClassificationMatrix(n, allCombinations, threshold);
  else if (ClassifiesAsDiscriminant(info->modelType))
    table = GetPLSDAMissClassificationMatrix(n, allCombinations, threshold);
  else
    ThrowNamingModel("Model %i is not a class or PLS-DA model.\nMisclassification matrix can not be calculated.", n);

  const int rows = static_cast<int>(table->size());
  const int columns = rows > 0 ? static_cast<int>((*table)[0].size()) : 0;
  // The tables count from 0 and the matrix from 1, hence the shifted indices below. Counts stay
  // exact as float up to 16777216.
  auto matrix = std::make_unique<Matrix>(rows, columns, 0.0f);
  for (int i = 1; i <= rows; ++i)
    for (int j = 1; j <= columns && j <= static_cast<int>((*table)[static_cast<std::size_t>(i - 1)].size()); ++j)
      (*matrix)(i, j, static_cast<float>((*table)[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)]));
  return matrix;
}

std::unique_ptr<GetProjectDataMatrix::CountTable> GetProjectDataMatrix::GetClassMissClassificationMatrix(
    int n, bool allCombinations, float threshold) const {
  std::vector<int> group;
  // Only fitted models take part. Their order in the group fixes the order of the rows and
  // columns.
  for (int model : ModelUtilities::FindMatchingModels(project, n, true, ModelUtilities::ClassModels))
    if (project->IsModelFitted(model)) group.push_back(model);
  const int k = static_cast<int>(group.size());
  threshold = ClassificationThreshold(threshold, allCombinations, 0.1f);

  std::vector<ClassCandidates> candidates;
  std::map<unsigned long, int> ownClass;  // observation number -> class in its model
  std::set<int> seenClasses;
  std::map<int, int> positionOfClass;
  NCIntegralVector<unsigned long, 0> observationIDs;
  std::unique_ptr<ModelInfo> lastInfo;
  int modelsWithClasses = 0;
  for (int u = 1; u <= k; ++u) {
    const int model = group[static_cast<std::size_t>(u - 1)];
    const Held<NCPredictions> predictions = GetPredictions(model, false);
    // Candidates are kept by place in the prediction set, not by observation number, so the models
    // of the group must list the same observations in the same order.
    if (u == 1) candidates.assign(static_cast<std::size_t>(predictions->SizeObservations()), ClassCandidates());
    const ProjectionModel* fitted = predictions->GetModel();
    if (fitted != nullptr && fitted->GetClasses() != nullptr) {
      ++modelsWithClasses;
      const NCIntegralVector<int, -99>& classes = *fitted->GetClasses();
      const NCIntegralVector<unsigned long, 0>& ids = *fitted->GetObsIDs();
      for (int i = 1; i <= classes.Size() && i <= ids.Size(); ++i) {
        // Zero and negative entries are no class and must not enter the maps.
        if (classes[i] <= 0) continue;
        seenClasses.insert(classes[i]);
        // emplace keeps the first entry, so an observation found in several models has the class
        // of the earliest one.
        ownClass.emplace(ids[i], classes[i]);
      }
    }
    const NCDataVector<float> pmodx = predictions->GetPModXCombined(predictions->GetComponents());
    lastInfo = ClassificationModelInfo(*project, model);
    const int classNumber = lastInfo->classOrPhase;
    // Class numbers need not run from 1, so the place of the model in the group is recorded for
    // turning them into table positions.
    positionOfClass[classNumber] = u;
    const int count = std::min(static_cast<int>(candidates.size()), pmodx.Size());
    // A class becomes a candidate when the observation's PModX value is strictly above the
    // threshold. The candidate holds the class number for now and is converted to a position when
    // counted.
    for (int i = 1; i <= count; ++i)
      if (pmodx[i] > threshold) candidates[static_cast<std::size_t>(i - 1)].emplace_back(classNumber, pmodx[i]);
    observationIDs = *predictions->GetObsIDs();
  }
  // An empty group ends here too, so lastInfo is set wherever it is used below.
  if (modelsWithClasses == 0)
    throw Exception(CString("There are no observation classes. Misclassification could not be calculated."));

  const int mapped = static_cast<int>(positionOfClass.size());
  auto positionOf = [&](int cls) {
    const auto found = positionOfClass.find(cls);
    // When each model has its own class number, an unknown class lands on k + 1: the last row as a
    // true class, and ignored by CountClassification as a candidate.
    return found != positionOfClass.end() ? found->second : mapped + 1;
  };
  std::vector<std::vector<unsigned long>> counts = EmptyClassCounts(k, allCombinations);
  std::vector<unsigned long> members(static_cast<std::size_t>(k) + 1, 0ul);
  const int observations = std::min(observationIDs.Size(), static_cast<int>(candidates.size()));
  for (int i = 1; i <= observations; ++i) {
    const unsigned long id = observationIDs[i];
    int trueClass = 0;
    const auto own = ownClass.find(id);
    // The class recorded in a fitted model goes before the project's default class.
    if (own != ownClass.end() && own->second != 0) {
      trueClass = own->second;
    } else if (const int defaultClass = ObservationDefaultClass(*project, id); defaultClass != 0) {
      const CString name = project->GetClassPhaseName(defaultClass);
      // The default class is matched to the classes seen in the models by name, not by number.
      // Without a match the observation stays in the last row.
      for (int seen : seenClasses)
        if (lastInfo->GetClassPhaseName(seen) == name) {
          trueClass = seen;
          break;
        }
    }
    const int row = trueClass == 0 ? k + 1 : positionOf(trueClass);
    if (row < 1 || row > k + 1) continue;
    ++members[static_cast<std::size_t>(row - 1)];
    ClassCandidates positioned = candidates[static_cast<std::size_t>(i - 1)];
    // CountClassification expects positions 1..k, so class numbers are converted on a copy first.
    for (ClassCandidate& c : positioned) c.first = positionOf(c.first);
    CountClassification(counts[static_cast<std::size_t>(row - 1)], positioned, k, allCombinations);
  }
  return WithMembersInFront(counts, members);
}

std::unique_ptr<GetProjectDataMatrix::CountTable> GetProjectDataMatrix::GetPLSDAMissClassificationMatrix(
    int n, bool allCombinations, float threshold) const {
  const Held<PredictivePredictions> predictions = GetPredictivePredictions(n);
  const PredictiveModel* model = predictions->GetModel();
  if (model == nullptr) ThrowNamingModel("Model %i is not a PLS model.", n);
  const int k = model->SizeYTerms();
  const int a = predictions->GetComponents();
  const NCDataMatrix<float> predicted = predictions->GetYPred(a, TriState::Yes, TriState::Yes);
  const NCDataMatrix<float> observed = predictions->GetYVariables(true, true);

  const std::unique_ptr<ModelInfo> info = ClassificationModelInfo(*project, n);
  std::set<int> distinct;
  // The set gives the class numbers without duplicates in rising order, and number j is then taken
  // as the class of response j. Class 0 means none and is left out.
  for (int cls : info->observationClasses)
    if (cls != 0) distinct.insert(cls);
  const std::vector<int> classNumbers(distinct.begin(), distinct.end());
  // Also guards the lookup classNumbers[j - 1] below, which runs up to k.
  if (static_cast<int>(classNumbers.size()) < k)
    ThrowNamingModel("Model %i does not keep a class for each of its responses.", n);
  threshold = ClassificationThreshold(threshold, allCombinations, 0.65f);

  std::vector<std::vector<unsigned long>> counts = EmptyClassCounts(k, allCombinations);
  std::vector<unsigned long> members(static_cast<std::size_t>(k) + 1, 0ul);
  const NCIntegralVector<unsigned long, 0>& ids = *predictions->GetObsIDs();
  const int observations = std::min(ids.Size(), predicted.SizeRows());
  const int predictedColumns = std::min(k, predicted.SizeColumns());
  for (int s = 1; s <= observations; ++s) {
    // Starts at the last row, which stays if neither the observed response nor the default class
    // names a class.
    int row = k + 1;
    ClassCandidates candidates;
    const int defaultClass = ObservationDefaultClass(*project, ids[s]);
    for (int j = 1; j <= predictedColumns; ++j) {
      // The response number is already the table position, so no conversion is needed here, unlike
      // for class models.
      if (predicted[s][j] > threshold) candidates.emplace_back(j, predicted[s][j]);
      // An observation or response outside the observed matrix is handled like a missing value.
      const float dummy = s <= observed.SizeRows() && j <= observed.SizeColumns() ? observed[s][j] : kNoTableCell;
      // A dummy of 1, within 0.0001, marks the true class. The default class is consulted only
      // where the dummy is missing, so an observed 0 is not overruled by it in that column. The
      // loop goes on after a match, so a later one replaces it.
      if (dummy > 0.9999f && dummy < 1.0001f)
        row = j;
      else if (dummy == kNoTableCell && defaultClass != 0 &&
               defaultClass == classNumbers[static_cast<std::size_t>(j - 1)])
        row = j;
    }
    ++members[static_cast<std::size_t>(row - 1)];
    CountClassification(counts[static_cast<std::size_t>(row - 1)], candidates, k, allCombinations);
  }
  return WithMembersInFront(counts, members);
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetManovaTableMatrix(int n,
                                                                           const PredictiveModel* predictive) const {
  const HeldPredictive model = GetPredictiveModelOrDefault(n, predictive);
  const std::unique_ptr<ModelInfo> info = ClassificationModelInfo(*project, n);
  const int a = model->GetComponents();
  const NCDataMatrix<float> cv = model->GetCVPredictionErrors(a, TriState::No, TriState::No);
  // Residuals after 0 components still hold the variation of the responses before the model
  // explains any, so their sum of squares serves as the total.
  const NCDataMatrix<float> y0 = model->GetYResiduals(0, false, false, TriState::No);

  const int observations = model.owner->SizeObservations();
  const int centred = model->IsYCentered() ? 1 : 0;
  int twoEach = 0, oneEach = model.owner->GetDFDueToComp(a);
  // Degrees of freedom count double until the doubled part reaches a third of the observations,
  // and singly after that. With 30 observations and 8 to start from, five count double and three
  // singly, so regression becomes 10 + 3 = 13.
  while (oneEach > 0 && twoEach < observations / 3) {
    twoEach += 2;
    --oneEach;
  }
  const int regression = twoEach + oneEach;

  const bool discriminant = ClassifiesAsDiscriminant(info->modelType);
  if (!discriminant) {
    const int dfTotal = observations - centred;
    // If regression would take more than the total, one degree is left for the residual: a total
    // of 9 and regression 12 give 8 and 1. If they are equal the residual has 0, and its mean
    // square has no value.
    const int dfRegression = regression > dfTotal ? dfTotal - 1 : regression;
    // Each response has four columns. The first stays at -99 and the block fills the other three,
    // so response 2 uses columns 6 to 8.
    auto table = std::make_unique<Matrix>(6, 4 * model->SizeYTerms(), kNoTableCell);
    const int terms = std::min(cv.SizeColumns(), model->SizeYTerms());
    for (int y = 1; y <= terms; ++y) {
      const double total = y <= y0.SizeColumns() ? y0.GetColumnSS(y, 0.0) : kNoTableCell;
      FillAnovaColumns(*table, 4 * y - 2, total, cv.GetColumnSS(y, 0.0), dfTotal, dfRegression);
    }
    return table;
  }

  // With a single class, k - 1 would leave no degrees of freedom.
  if (info->numYColumns < 2)
    throw NCError(CString("CV-ANOVA can not be calculated for a DA model with only one class."));
  const int k = model->SizeYTerms();
  // The last class's dummy follows from the others.
  double total = 0.0, residual = 0.0;
  bool anyTotal = false, anyResidual = false;
  for (int y = 1; y <= cv.SizeColumns() - 1; ++y) {
    const double t = y <= y0.SizeColumns() ? y0.GetColumnSS(y, 0.0) : kNoTableCell;
    const double r = cv.GetColumnSS(y, 0.0);
    // Columns without a value are left out of the sums. The flags tell a true sum of 0 from one
    // with no usable column.
    if (t != kNoTableCell) total += t, anyTotal = true;
    if (r != kNoTableCell) residual += r, anyResidual = true;
  }
  // The k - 1 pooled responses each bring their own degrees of freedom. For k = 3, 30 observations
  // and centred responses the total is 2 * 29 = 58; regression 13 becomes 26 and leaves 32 for the
  // residual.
  const int dfTotal = (k - 1) * (observations - centred);
  const int dfRegression = (k - 1) * regression > dfTotal ? dfTotal - 1 : (k - 1) * regression;
  auto table = std::make_unique<Matrix>(6, 3, kNoTableCell);
  // One pooled block for all classes, so it starts at column 1 with no empty column before it.
  FillAnovaColumns(*table, 1, anyTotal ? total : kNoTableCell, anyResidual ? residual : kNoTableCell, dfTotal,
                   dfRegression);
  return table;
}
