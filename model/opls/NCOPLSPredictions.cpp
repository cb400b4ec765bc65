/*
 * Applies a fitted OPLS model to new rows and keeps the scores, Y predictions and X residuals.
 * Construction does the work: Init projects the rows with the matrices of the cross-validation
 * rounds to fill tCVSets, then CalculateTAndYPred repeats the projection with the full model. The
 * protected getters answer from these stored results when asked for the number of components in
 * use; otherwise they rebuild the X residuals or defer to the base class. Rows and components
 * count from 1, the vectors of matrices from 0.
 */
#include "model/opls/NCOPLSPredictions.h"

#include "model/opls/NCOPLSModel.h"
#include "numeric/containers/MissingValue.h"
#include "numeric/projection/NCOPLSPred.h"
#include "numeric/projection/OPLSCrossvalidationData.h"
#include "platform/ncutil/NCProgress.h"

namespace {

// Copies rows 1 to count, or fewer when m is shorter. An empty m yields zero rows of width
// columns, whatever width it reports.
NCDataMatrix<float> OPLSPredFirstRows(const NCDataMatrix<float>& m, int count, int columns) {
  NCDataMatrix<float> out(0, m.SizeRows() > 0 ? m.SizeColumns() : columns, 0.0f);
  for (int i = 1; i <= count && i <= m.SizeRows(); ++i) out.push_back(m[i]);
  return out;
}

}  // namespace

NCOPLSPredictions::NCOPLSPredictions(const NCOPLSModel* model, const PSData* data,
                                     const OPLSCrossvalidationData& cvData, int number, ModelProject* owner,
                                     const NCPredictionOptions* givenOptions, const char* givenTitle)
    : NCPLSPredictions(model, data, number, owner, givenOptions, givenTitle, false), oplsModel(model) {
  Init(cvData);
}

NCOPLSPredictions::NCOPLSPredictions(const NCOPLSPredictions& other)
    : NCPLSPredictions(other),
      predictiveScoreSets(other.predictiveScoreSets),
      orthogonalScores(other.orthogonalScores),
      filteredX(other.filteredX),
      oplsModel(other.oplsModel) {}

NCOPLSPredictions& NCOPLSPredictions::operator=(const NCOPLSPredictions& other) {
  if (this == &other) return *this;
  NCPLSPredictions::operator=(other);
  predictiveScoreSets = other.predictiveScoreSets;
  orthogonalScores = other.orthogonalScores;
  filteredX = other.filteredX;
  oplsModel = other.oplsModel;
  return *this;
}

NCOPLSPredictions::~NCOPLSPredictions() = default;

const PredictiveModel* NCOPLSPredictions::GetContributionModel() const {
  return static_cast<const ProjectionModel*>(oplsModel)->GetPredictiveModel();
}

void NCOPLSPredictions::Init(const OPLSCrossvalidationData& cvData) {
  const NCModelOptions* modelOptions = oplsModel->GetModelOptions();
  const int r = modelOptions->IsCVWhenFitting() ? oplsModel->GetCVRounds() : 0;
  const int oc = oplsModel->SizeOrthogonalComponents(), pc = oplsModel->SizePredictiveComponents();
  // The range allows one step for setting up a predictor and one for each orthogonal component,
  // over r rounds plus the full model, and one more: oc = 2 and r = 7 give 3 * 8 + 1 = 25.
  NCProgress progress("Calculating Predictions.", 0.0f, static_cast<float>((oc + 1) * (r + 1) + 1), false, false,
                      true, nullptr);
  float step = 0.0f;
  const int N = xData.SizeRows();
  tCVSets.clear();
  if (r > 0 && pc + oc > 0) {
    // One matrix for each component, predictive ones first, with a row for each round: pc = 1 and
    // oc = 2 put the predictive scores at index 0 and the orthogonal ones at 1 and 2.
    tCVSets.assign(static_cast<std::size_t>(pc + oc), NCDataMatrix<float>(0, N, 0.0f));
    for (int round = 0; round < r && round < cvData.SizeRounds(); ++round) {
      const std::size_t at = static_cast<std::size_t>(round);
      if (at >= cvData.WOSet.size() || at >= cvData.POSet.size() || at >= cvData.COSet.size()) break;
      NCOPLSPred predictor(&xData, &cvData.WSets[at], &cvData.PSets[at], &cvData.CSets[at], &cvData.WOSet[at],
                           &cvData.POSet[at], &cvData.COSet[at]);
      progress.SetValue(++step);
      // A round may support fewer orthogonal components than the full model, so the predictor's
      // own maximum bounds the loop too.
      while (predictor.SizeOComps() < oc && predictor.SizeOComps() < predictor.GetMaxComp()) {
        predictor.CalcNextComponent();
        progress.SetValue(++step);
      }
      const NCDataMatrix<float>* T = predictor.GetTPred();
      const NCDataMatrix<float>* To = predictor.GetTOPred();
      // Each set gains exactly one row in a round. If the round reached 1 orthogonal component and
      // oc is 2, the second orthogonal set gets N missing values, which keeps the sets equally
      // long.
      for (int i = 1; i <= pc; ++i)
        tCVSets[static_cast<std::size_t>(i - 1)].push_back(
            i <= T->SizeRows() ? (*T)[i] : NCDataVector<float>(N, NCMisVal<float>));
      for (int i = 1; i <= oc; ++i)
        tCVSets[static_cast<std::size_t>(pc + i - 1)].push_back(
            i <= To->SizeRows() ? (*To)[i] : NCDataVector<float>(N, NCMisVal<float>));
    }
    cvRounds = r;
  }
  CalculateTAndYPred(progress);
  // Both getters compare their argument with this count to decide whether the stored full-model
  // results apply.
  components = oplsModel->GetComponents();
  progress.SetValue(++step);
}

void NCOPLSPredictions::CalculateTAndYPred(NCProgress& progress) {
  const int oc = oplsModel->SizeOrthogonalComponents(), pc = oplsModel->SizePredictiveComponents();
  const int N = xData.SizeRows();
  const int M = static_cast<const PredictiveModel*>(oplsModel)->SizeYTerms();
  predictiveScoreSets.clear();
  tPrim = NCDataMatrix<float>(0, N, 0.0f);
  // A model without calculated components leaves X as it is, predicts 0 for Y and has no score
  // sets. The return also keeps back() below from meeting an empty vector.
  if (oplsModel->GetComponentsCalculated() == 0) {
    filteredX = xData;
    xResiduals = xData;
    orthogonalScores = NCDataMatrix<float>(0, N, 0.0f);
    yPredictions = NCDataMatrix<float>(N, M, 0.0f);
    return;
  }
  NCOPLSPred predictor(&xData, &oplsModel->GetWMatrices(), &oplsModel->GetPMatrices(), &oplsModel->GetCMatrices(),
                       &oplsModel->GetWo(), &oplsModel->GetPo(), &oplsModel->GetCo());
  progress.SetValue(progress.GetValue() + 1.0f);
  predictiveScoreSets.push_back(OPLSPredFirstRows(*predictor.GetTPred(), pc, N));
  for (int k = 1; k <= oc; ++k) {
    predictor.CalcNextComponent();
    predictiveScoreSets.push_back(OPLSPredFirstRows(*predictor.GetTPred(), pc, N));
    progress.SetValue(progress.GetValue() + 1.0f);
  }
  orthogonalScores = *predictor.GetTOPred();
  const NCDataMatrix<float>& last = predictiveScoreSets.back();
  for (int i = 1; i <= pc && i <= last.SizeRows(); ++i) tPrim.push_back(last[i]);
  for (int i = 1; i <= oc && i <= orthogonalScores.SizeRows(); ++i) tPrim.push_back(orthogonalScores[i]);
  // Components can be calculated while none is in use; Y is then predicted as 0.
  yPredictions = oplsModel->GetComponents() > 0 ? *predictor.GetYPred() : NCDataMatrix<float>(N, M, 0.0f);
  filteredX = predictor.GetXOrthoResiduals();
  xResiduals = filteredX;
  const auto& P = oplsModel->GetPMatrices();
  // P is indexed by the number of orthogonal components removed, so P[oc] belongs to the scores in
  // last. Each pass subtracts score times loading from a cell: 5 with score 2 and loading 1.5
  // becomes 2.
  if (static_cast<std::size_t>(oc) < P.size())
    for (int i = 1; i <= pc && i <= last.SizeRows() && i <= P[static_cast<std::size_t>(oc)].SizeRows(); ++i)
      xResiduals.AddVprimV(last[i], P[static_cast<std::size_t>(oc)][i], -1.0f);
}

// For a count other than the one in use, the residuals are rebuilt from xData. SizeCompTypes
// splits a into oc and pc, and the predictive scores come from the set made after oc removals,
// since they change with each orthogonal component taken out.
NCDataMatrix<float> NCOPLSPredictions::GetRawXResiduals(int a) const {
  if (a <= 0) return xData;
  if (a == components) return xResiduals;
  int oc = 0, pc = 0;
  oplsModel->SizeCompTypes(a, oc, pc);
  NCDataMatrix<float> E = xData;
  const std::size_t at = static_cast<std::size_t>(oc);
  const auto& P = oplsModel->GetPMatrices();
  // Score sets go only as far as the orthogonal components in use.
  if (at < predictiveScoreSets.size() && at < P.size())
    for (int i = 1; i <= pc && i <= predictiveScoreSets[at].SizeRows() && i <= P[at].SizeRows(); ++i)
      E.AddVprimV(predictiveScoreSets[at][i], P[at][i], -1.0f);
  const NCDataMatrix<float>& Po = oplsModel->GetPo();
  for (int i = 1; i <= oc && i <= orthogonalScores.SizeRows() && i <= Po.SizeRows(); ++i)
    E.AddVprimV(orthogonalScores[i], Po[i], -1.0f);
  return E;
}

NCDataMatrix<float> NCOPLSPredictions::GetRawYPredictions(int a) const {
  if (a == components) return yPredictions;
  return NCPLSPredictions::GetRawYPredictions(a);
}
