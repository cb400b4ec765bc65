/*
 * Runs a prediction set through a fitted O2PLS model. Construction hands the set's X block and the
 * model's loadings and weights to one predictor; Predict() then takes the scores from it and lines
 * up the scores given by the cross-validation rounds, one matrix per component. The getters read
 * these stored results, while predicting X from the observed Y builds another predictor on each
 * call. Raw results stay in the model's working scale, and unscaling and back-transformation come
 * last.
 */
#include "model/o2pls/NCO2PLSPredictions.h"

#include "model/cache/MatrixCache.h"
#include "model/o2pls/NCO2PLSModel.h"
#include "model/project/ModelProject.h"
#include "numeric/containers/MissingValue.h"
#include "numeric/projection/NCO2PLSPred.h"
#include "platform/ncutil/NCError.h"
#include "utilities/strings/LanguageString.h"
#include "utilities/usercomm/UserComm.h"
#include "workset/pipes/PSPipe.h"
#include "workset/spec/ColumnTerms.h"

namespace {

const char kO2PLSPredictionsOnlyFull[] = "OPLS/O2PLS models can only calculate predictions after the last component.";

}  // namespace

NCO2PLSPredictions::NCO2PLSPredictions(const NCO2PLSModel* model, const PSData* data, int number,
                                       ModelProject* owner, const NCPredictionOptions* givenOptions,
                                       const char* givenTitle)
    : PredictivePredictions(model, number, data, owner, givenOptions, givenTitle), o2plsModel(model) {
  // Calls through this reference are looked up in PredictiveModel, whatever NCO2PLSModel declares
  // under the same names.
  const PredictiveModel& predictive = *model;
  predictor = std::make_unique<NCO2PLSYPred>(&xData, model->GetP(TriState::No), predictive.GetW(TriState::No),
                                             model->GetQ(), model->GetWo(TriState::No), model->GetPo(TriState::No),
                                             model->GetS(), model->GetLambda(), predictive.SizeYTerms());
  // Predict() starts by reading the scores from the predictor, so it has to follow its creation.
  Predict();
}

NCO2PLSPredictions::NCO2PLSPredictions(const NCO2PLSPredictions& other)
    : PredictivePredictions(other),
      o2plsModel(other.o2plsModel),
      predictor(other.predictor ? std::make_unique<NCO2PLSYPred>(*other.predictor) : nullptr),
      toSets(other.toSets) {}

// The new predictor is cloned before the old one is released, and a null predictor stays null. The
// scores are copied as stored, so Predict() does not run again.
NCO2PLSPredictions& NCO2PLSPredictions::operator=(const NCO2PLSPredictions& other) {
  if (this == &other) return *this;
  PredictivePredictions::operator=(other);
  o2plsModel = other.o2plsModel;
  predictor = other.predictor ? std::make_unique<NCO2PLSYPred>(*other.predictor) : nullptr;
  toSets = other.toSets;
  return *this;
}

// Defined here because the header only forward-declares NCO2PLSYPred, and unique_ptr needs the
// complete type to delete it.
NCO2PLSPredictions::~NCO2PLSPredictions() = default;

void NCO2PLSPredictions::Predict() {
  const int A = o2plsModel->GetComponents(), Ax = o2plsModel->GetXSideOrthogonalComponents();
  const int N = xData.SizeRows();
  tPrim = predictor->GetT();
  // Each set starts with no rows and a width of N, ready for one row per round. With 2 X-side
  // orthogonal components, 7 rounds and 10 observations, toSets ends as two 7 x 10 matrices;
  // without cross validation the sets stay at zero rows.
  tCVSets.assign(static_cast<std::size_t>(A), NCDataMatrix<float>(0, N, 0.0f));
  toSets.assign(static_cast<std::size_t>(Ax), NCDataMatrix<float>(0, N, 0.0f));
  const NCModelOptions* modelOptions = o2plsModel->GetModelOptions();
  if (modelOptions->IsCVWhenFitting() && A > 0) {
    const int rounds = modelOptions->GetCVRounds();
    for (int r = 1; r <= rounds; ++r) {
      const NCO2PLSYPred p = o2plsModel->GetRawCVPredictions(r, xData);
      const NCDataMatrix<float> T = p.GetT(), To = p.GetTo();
      // A round's model may have fewer components than the full one. A row of missing values then
      // takes the place, so that row r of a set still belongs to round r.
      for (int i = 1; i <= A; ++i)
        tCVSets[static_cast<std::size_t>(i - 1)].push_back(i <= T.SizeRows() ? T[i]
                                                                             : NCDataVector<float>(N, NCMisVal<float>));
      for (int k = 1; k <= Ax; ++k)
        toSets[static_cast<std::size_t>(k - 1)].push_back(k <= To.SizeRows() ? To[k]
                                                                             : NCDataVector<float>(N, NCMisVal<float>));
    }
    cvRounds = rounds;
  }
  components = A;
}

NCDataMatrix<float> NCO2PLSPredictions::GetTo() const { return predictor ? predictor->GetTo() : NCDataMatrix<float>(); }

// k counts from 1. The pointer leads into toSets, so it lasts only until this object is assigned
// to or destroyed; a k out of range gives null.
const NCDataMatrix<float>* NCO2PLSPredictions::GetToCVSet(int k) const {
  return k >= 1 && k <= static_cast<int>(toSets.size()) ? &toSets[static_cast<std::size_t>(k - 1)] : nullptr;
}

NCDataMatrix<float> NCO2PLSPredictions::GetXPred(TriState::State unscale, TriState::State untransformed) const {
  const PredictiveModel& predictive = *o2plsModel;
  const NCO2PLSXPred fromY(&observedY, o2plsModel->GetQ(), predictive.GetC(), o2plsModel->GetP(TriState::No),
                           o2plsModel->GetCo(), o2plsModel->GetQo(), o2plsModel->GetR(), o2plsModel->GetXLambda(),
                           o2plsModel->SizeXTerms());
  NCDataMatrix<float> X = fromY.GetXPred();
  const bool u = ResolveUnscaled(unscale), t = ResolveUntransformed(untransformed);
  if (u || t)
    PredictionModelCalculations::BackPipeVariables(X, project, BlockE::XBlock, GetModelNumber(),
                                                   o2plsModel->GetXTerms(), u, t, nullptr);
  return X;
}

NCDataMatrix<float> NCO2PLSPredictions::GetXPred(int a, TriState::State unscale, TriState::State untransform) const {
  if (a != o2plsModel->GetComponents()) throw NCError(CString(kO2PLSPredictionsOnlyFull));
  return GetXPred(unscale, untransform);
}

// Subtracts score times loading for the first b X-side orthogonal, a predictive and c Y-side
// orthogonal components. With a = 1, b = 2, c = 0 that removes To[1], To[2] and tPrim[1] from X
// and leaves the Y-side part in.
NCDataMatrix<float> NCO2PLSPredictions::GetRawXResiduals(int a, int b, int c) const {
  if (a == 0 && b == 0 && c == 0) return xData;
  const int A = o2plsModel->GetComponents();
  if (a < 0 || a > A || b < 0 || b > o2plsModel->GetXSideOrthogonalComponents() || c < 0 ||
      c > o2plsModel->GetYSideOrthogonalComponents())
    throw NCError(CString("Component number out of range in NCO2PLSPredictions::GetRawXResiduals"));
  NCDataMatrix<float> E = xData;
  const NCDataMatrix<float> To = GetTo(), Po = o2plsModel->GetPo(TriState::No), P = o2plsModel->GetP(TriState::No);
  for (int k = 1; k <= b; ++k) E.AddVprimV(To[k], Po[k], -1.0f);
  for (int i = 1; i <= a; ++i) E.AddVprimV(tPrim[i], P[i], -1.0f);
  // The Y-side scores come from the observed Y, so that predictor is built only when the part is
  // asked for.
  if (c > 0) {
    const PredictiveModel& predictive = *o2plsModel;
    const NCO2PLSXPred fromY(&observedY, o2plsModel->GetQ(), predictive.GetC(), P, o2plsModel->GetCo(),
                             o2plsModel->GetQo(), o2plsModel->GetR(), o2plsModel->GetXLambda(),
                             o2plsModel->SizeXTerms());
    const NCDataMatrix<float> Uo = fromY.GetUo(), R = o2plsModel->GetR();
    for (int k = 1; k <= c; ++k) E.AddVprimV(Uo[k], R[k], -1.0f);
  }
  return E;
}

NCDataMatrix<float> NCO2PLSPredictions::GetRawXResiduals(int a) const {
  if (a == 0) return xData;
  // The full model removes the predictive and X-side orthogonal parts; c = 0 leaves the Y-side
  // orthogonal variation in the residual.
  if (a == o2plsModel->GetComponents())
    return GetRawXResiduals(a, o2plsModel->GetXSideOrthogonalComponents(), 0);
  throw NCError(CString("X residuals for O2PLS models can only be obtained for the full model."));
}

NCDataMatrix<float> NCO2PLSPredictions::GetRawYPredictions(int a) const {
  if (a != 0 && a != o2plsModel->GetComponents()) throw NCError(CString(kO2PLSPredictionsOnlyFull));
  return predictor->GetYPred();
}

NCDataMatrix<float> NCO2PLSPredictions::GetYPredCV(int a, int j, TriState::State unscaled,
                                                   TriState::State untransformed) const {
  if (a != o2plsModel->GetComponents())
    throw NCError(CString("OPLS/O2PLS models can only calculate cross validated predictions for the full model."));
  // The key holds the Y variable but no component count, since the check above admits just one.
  // What is cached is the matrix before back-transformation, so one entry serves every choice of
  // unscaled and untransformed.
  const MatrixID id(j, MatrixID::O2PLSCVYPredictions, 0);
  NCDataMatrix<float> V;
  if (const NCDataMatrix<float>* cached = GetCachedMatrix(id)) {
    V = *cached;
  } else {
    const int N = SizeObservations(), R = SizeCVRounds();
    V = NCDataMatrix<float>(N, R, NCMisVal<float>);
    const NCIntegralVector<unsigned long, 0>* own = o2plsModel->GetObsIDs();
    bool any = false;
    for (int r = 1; r <= R; ++r) {
      const NCDataMatrix<float> Yr = o2plsModel->GetRawCVPredictions(r, xData).GetYPred();
      for (int i = 1; i <= N && i <= Yr.SizeRows(); ++i) {
        // Observations that the model was fitted on keep the missing value from the fill above, in
        // the columns of all rounds. The same goes for a j outside the predicted Y columns.
        bool inModel = false;
        for (int k = 1; own != nullptr && k <= own->Size() && !inModel; ++k) inModel = (*own)[k] == obsIDs[i];
        if (inModel || j < 1 || j > Yr.SizeColumns()) continue;
        V(i, r, Yr[i][j]);
        any = true;
      }
    }
    // The notice comes before caching, so a later call answered from the cache does not repeat it.
    if (!any)
      if (UserComm* comm = UserComm::GetUserComm())
        comm->InformUser("All observations in the predictionset also belong to the workset. \nSince YPredPScv only "
                         "can be calculated for observations not in the workset, all YPredPScv values will be "
                         "missing.",
                         "YPredCV", 84587);
    CacheMatrix(&V, id);
  }
  const bool u = ResolveUnscaled(unscaled), t = ResolveUntransformed(untransformed);
  if ((u || t) && V.SizeColumns() > 0) {
    // Converting back needs the Y term's own scaling and transformation, so a missing term list or
    // a j outside it is an error here, though raw values could still be returned.
    if (!yTerms || j < 1 || j > yTerms->Size()) throw NCError(CString(LanguageString::Get(10194)));
    for (int r = 1; r <= V.SizeColumns(); ++r) V.SetColumn(r, BackYColumn(V.GetColumn(r), j, t, 10194));
  }
  return V;
}
