/*
 * Cross-validates an OPLS model by fitting one model per round without that round's observations
 * and predicting those observations from it. The first constructor runs all rounds at once; the
 * second only takes over stored round models, so its predictions stay missing until NextComponent
 * is called. Each call of NextComponent rebuilds the round models from the stored matrices,
 * extends them and stores them again. Within a round, signs are aligned before matrices and scores
 * are saved, and Q2 is computed once after the last round.
 */
#include "numeric/projection/OPLSCrossValidation.h"

#include <algorithm>

#include "numeric/containers/MissingValue.h"
#include "numeric/containers/NCDataVectorUtilities.h"
#include "numeric/projection/NCOPLS.h"
#include "numeric/projection/NCOPLSPred.h"
#include "numeric/projection/ProjectionKernels.h"
#include "numeric/projection/ProjectionStrings.h"
#include "platform/ncutil/NCError.h"
#include "platform/ncutil/NCProgress.h"

namespace {

typedef NCDataMatrix<float> Matrix;
typedef NCDataVector<float> Vector;

// A sum of squares below this counts as no variation, which also keeps it from being used as a
// divisor in CalculateQ2.
constexpr double kSmallest = 1.1754943508222875e-37;

[[noreturn]] void ThrowCrossValidationAborted() { throw NCError(CString("OPLS cross validation aborted."), 2); }

// Adds the prefix and the closing full stop, so callers pass the bare statement.
[[noreturn]] void ThrowInput(const char* what) {
  throw NCError(CString("OPLS cross validation: ") + what + ".");
}

// A dot product of two weight rows compared as single precision; one that
// cannot be formed (-99) counts as below 0.
bool Opposite(const Vector& a, const Vector& b) { return static_cast<float>(a * b) < 0.0f; }

}  // namespace

// Both constructors must set cvRounds before this call, because the default grouping is built from
// it.
void OPLSCrossValidation::Setup(const Matrix* X_, const Matrix* Y_, Groups* groups_) {
  if (X_ == nullptr || Y_ == nullptr) ThrowInput("no data");
  if (X_->SizeRows() != Y_->SizeRows()) ThrowInput("X and Y have different numbers of observations");
  X = *X_;
  Y = *Y_;
  const int n = X.SizeRows();
  if (groups_ != nullptr) {
    // A longer vector is accepted; only its first n entries are read.
    if (groups_->size() < n) ThrowInput("the group vector is shorter than the observations");
    groups = *groups_;
  } else {
    groups = GetDeafultCVGroupsVector(n, cvRounds);
  }
}

OPLSCrossValidation::OPLSCrossValidation(const Matrix* X_, const Matrix* Y_, int predictiveComponents_, int rounds,
                                         NCProgress* progress, Groups* groups_)
    : predictiveComponents(predictiveComponents_) {
  if (predictiveComponents < 1) ThrowInput("at least one predictive component is needed");
  if (rounds < 1) ThrowInput("at least one round is needed");
  if (X_ == nullptr || Y_ == nullptr) ThrowInput("no data");
  // There are never more rounds than observations: 5 observations and 7 requested rounds give 5
  // rounds. The pointers are tested above because X_ is read here, before Setup.
  cvRounds = std::min(X_->SizeRows(), rounds);
  if (cvRounds < 1) ThrowInput("there are no observations");
  Setup(X_, Y_, groups_);
  const int n = X.SizeRows();
  const int M = Y.SizeColumns();
  data = OPLSCrossvalidationData(cvRounds, Y);
  YPred = Matrix(n, M, NCMisVal<float>);
  SSYcv = Vector(cvRounds);
  SSYcvOriginal = Vector(cvRounds);
  // One matrix per predictive component, with a row per round and a column per observation.
  TSets.assign(static_cast<std::size_t>(predictiveComponents), Matrix(cvRounds, n, NCMisVal<float>));
  ToSet = Matrix(cvRounds, n, NCMisVal<float>);
  Q2YVarCum = Vector(M);
  RunRounds(progress, true);
}

// Restores the state from stored round models without fitting anything. The number of rounds comes
// from the stored lists and not from the caller, so a group vector passed in has to use the
// numbering those models were made with.
OPLSCrossValidation::OPLSCrossValidation(const Matrix* X_, const Matrix* Y_, const OPLSCrossvalidationData* data_,
                                         Groups* groups_) {
  if (data_ == nullptr || data_->WSets.empty() || data_->WSets.front().empty())
    ThrowInput("the stored round models are empty");
  const std::size_t r = data_->WSets.size();
  if (data_->PSets.size() != r || data_->CSets.size() != r || data_->WOSet.size() != r ||
      data_->POSet.size() != r || data_->COSet.size() != r)
    ThrowInput("the stored round models do not agree in number");
  if (X_ == nullptr || Y_ == nullptr) ThrowInput("no data");
  cvRounds = static_cast<int>(r);
  if (cvRounds > X_->SizeRows()) ThrowInput("the stored round models are more than the observations");
  Setup(X_, Y_, groups_);
  data = *data_;
  // Each W matrix has one row per predictive component, and the first matrix of round 0 stands for
  // all rounds.
  predictiveComponents = data.WSets.front().front().SizeRows();
  const int n = X.SizeRows();
  YPred = Matrix(n, Y.SizeColumns(), NCMisVal<float>);
  SSYcv = Vector(cvRounds);
  TSets.assign(static_cast<std::size_t>(std::max(predictiveComponents, 0)), Matrix(cvRounds, n, NCMisVal<float>));
  ToSet = Matrix(cvRounds, n, NCMisVal<float>);
  Q2YVarCum = Vector(Y.SizeColumns());
}

OPLSCrossValidation::~OPLSCrossValidation() = default;

void OPLSCrossValidation::NextComponent(NCProgress* progress) { RunRounds(progress, false); }

// Splits the observations for round r. The two index lists keep the original row numbers, so that
// SaveGroupResults can put results back in place.
void OPLSCrossValidation::GetGroupMatrices(int r, Matrix& trainX, Matrix& trainY, Matrix& leftOutX,
                                           std::vector<int>& leftOut, std::vector<int>& training) const {
  // The caller reuses these objects for every round, so the rows of the round before must go
  // first.
  trainX = Matrix();
  trainY = Matrix();
  leftOutX = Matrix();
  leftOut.clear();
  training.clear();
  const int n = X.SizeRows();
  // Room for nearly equal groups: 10 observations in 3 rounds reserve 8 training rows and 4
  // left-out rows.
  trainX.ReserveRows(n - n / cvRounds + 1);
  trainY.ReserveRows(n - n / cvRounds + 1);
  leftOutX.ReserveRows(n / cvRounds + 1);
  for (int i = 1; i <= n; ++i) {
    // Rounds count from 0. An observation whose group number is outside 0 to cvRounds - 1 is never
    // left out: it trains in every round and its prediction stays missing.
    if (groups[i] == r) {
      leftOutX.push_back(X[i]);
      leftOut.push_back(i);
    } else {
      trainX.push_back(X[i]);
      trainY.push_back(Y[i]);
      training.push_back(i);
    }
  }
}

// Rounds must run in ascending order, since round 0 supplies the reference signs for the later
// ones. With first set, new models are fitted; otherwise they are rebuilt from data.
void OPLSCrossValidation::RunRounds(NCProgress* progress, bool first) {
  if (progress != nullptr) progress->SetRange(0, static_cast<float>(cvRounds));
  Matrix trainX, trainY, leftOutX;
  std::vector<int> leftOut, training;
  for (int r = 0; r < cvRounds; ++r) {
    // The round is named as the PLS rounds name theirs; the sub-range polls
    // the break request before the round's fit.
    if (progress != nullptr)
      progress->SetText(ProjectionStrings::FormatRoundText(ProjectionStrings::CVRound, r + 1, cvRounds).GetString());
    if (progress != nullptr &&
        !progress->PushSubRange(static_cast<float>(r), static_cast<float>(r) + 0.95f))
      ThrowCrossValidationAborted();
    GetGroupMatrices(r, trainX, trainY, leftOutX, leftOut, training);
    const std::size_t round = static_cast<std::size_t>(r);
    if (first) {
      NCOPLS model(&trainX, &trainY, predictiveComponents, ProjectionKernels::kIterationLimit);
      model.NextComponent(progress);
      if (progress != nullptr && !progress->PopSubRange()) ThrowCrossValidationAborted();
      SSYcvOriginal(r + 1, NCFiniteOrMisVal<float>(trainY.GetSS()));
      const std::size_t a = static_cast<std::size_t>(model.SizeComponents());
      // A round may yield fewer components than requested. The list only shrinks, so it ends at
      // the smallest number found: with 3 requested and one round giving 2, the third score matrix
      // is dropped for all rounds.
      if (a < TSets.size()) TSets.resize(a);
      // Saving the matrices may flip signs in the model, so it has to come before the scores are
      // read from it.
      SaveModelMatrices(model, r);
      SaveGroupResults(model, leftOutX, leftOut, training, r);
    } else {
      // Rebuilds the round's model from the matrices saved by the previous call, so the earlier
      // components are not requested anew. The progress object is not handed to this fit; a break
      // request is noticed when the sub-range is closed.
      NCOPLS model(&trainX, &trainY, &data.WSets[round], &data.PSets[round], &data.CSets[round],
                   &data.WOSet[round], &data.POSet[round], &data.COSet[round], predictiveComponents,
                   ProjectionKernels::kIterationLimit);
      model.NextComponent(nullptr);
      if (progress != nullptr && !progress->PopSubRange()) ThrowCrossValidationAborted();
      SaveModelMatrices(model, r);
      SaveGroupResults(model, leftOutX, leftOut, training, r);
    }
  }
  CalculateQ2();
  if (progress != nullptr && !progress->SetValue(static_cast<float>(cvRounds))) ThrowCrossValidationAborted();
}

// The sign of a component is arbitrary, so a round may find the same direction reversed.
// Components that point against those of round 0 are negated in the model itself, before copying,
// which keeps the stored matrices and the scores saved later consistent.
void OPLSCrossValidation::SaveModelMatrices(NCOPLS& model, int r) {
  const std::size_t round = static_cast<std::size_t>(r);
  if (r > 0) {
    const auto& first = data.WSets.front();
    const auto& own = *model.GetWMatrices();
    if (!first.empty() && !own.empty()) {
      const Matrix& w0 = first.back();
      const Matrix& w = own.back();
      // Rounds can differ in their number of components; only those present in both are compared.
      const int A = std::min(w0.SizeRows(), w.SizeRows());
      for (int a = 1; a <= A; ++a)
        if (Opposite(w[a], w0[a])) model.NegatePredictiveComp(a);
    }
  }
  data.WSets[round] = *model.GetWMatrices();
  data.PSets[round] = *model.GetPMatrices();
  data.CSets[round] = *model.GetCMatrices();
  if (model.SizeOrthogonalComponents() > 0) {
    if (r > 0) {
      // Only the last orthogonal component of round 0 is compared. The size test keeps the row
      // index valid when this round has fewer.
      const Matrix& wo0 = data.WOSet.front();
      const int d = wo0.SizeRows();
      if (d >= 1 && d <= model.GetWOprim()->SizeRows() && Opposite((*model.GetWOprim())[d], wo0[d]))
        model.NegateOComp(d);
    }
    data.WOSet[round] = *model.GetWOprim();
    data.POSet[round] = *model.GetPOprim();
    data.COSet[round] = *model.GetCOprim();
  }
}

// Fills row r + 1 of the score matrices: fitted scores for the training observations and predicted
// scores for those left out. The predicted Y rows of the left-out observations go to YPred.
void OPLSCrossValidation::SaveGroupResults(NCOPLS& model, const Matrix& leftOutX, const std::vector<int>& leftOut,
                                           const std::vector<int>& training, int r) {
  SSYcv(r + 1, NCFiniteOrMisVal<float>(model.GetYResiduals().GetSS()));
  const Matrix& T = *model.GetTprim();
  const int A = std::min(static_cast<int>(TSets.size()), T.SizeRows());
  const int ao = model.SizeOrthogonalComponents();
  const int nTrain = std::min(T.SizeColumns(), static_cast<int>(training.size()));
  for (int b = 1; b <= nTrain; ++b) {
    // Column b of T belongs to the b-th training row. With observations 2 and 5 of five left out,
    // training is 1, 3, 4, and b = 2 writes to observation 3.
    const int i = training[static_cast<std::size_t>(b - 1)];
    for (int a = 1; a <= A; ++a) TSets[static_cast<std::size_t>(a - 1)](r + 1, i, T[a][b]);
    // ToSet holds the scores of the latest orthogonal component only; the next call of
    // NextComponent overwrites them.
    if (ao > 0) ToSet(r + 1, i, (*model.GetTOprim())[ao][b]);
  }
  if (leftOut.empty()) return;  // a round that leaves nothing out predicts nothing

  NCOPLSPred pred(&leftOutX, &model);
  // One step per orthogonal component of the model, so that the prediction is read at the same
  // stage as the fitted scores.
  for (int k = 0; k < ao; ++k) pred.CalcNextComponent();
  const Matrix& TP = *pred.GetTPred();
  const Matrix& TO = *pred.GetTOPred();
  const Matrix& YP = *pred.GetYPred();
  const int M = std::min(Y.SizeColumns(), YP.SizeColumns());
  const int nLeft = std::min(static_cast<int>(leftOut.size()), YP.SizeRows());
  for (int b = 1; b <= nLeft; ++b) {
    const int i = leftOut[static_cast<std::size_t>(b - 1)];
    for (int a = 1; a <= std::min(A, TP.SizeRows()); ++a) TSets[static_cast<std::size_t>(a - 1)](r + 1, i, TP[a][b]);
    if (TO.SizeRows() > 0) ToSet(r + 1, i, TO[TO.SizeRows()][b]);
    for (int j = 1; j <= M; ++j) YPred(i, j, YP[b][j]);
  }
}

// Computes 1 - PRESS / SS for each Y column and for all together. A column with SS 10 and PRESS 4
// gets 0.6; with PRESS 15 it gets -0.5, as nothing limits the value from below.
void OPLSCrossValidation::CalculateQ2() {
  const Matrix E = Y - YPred;
  const int M = Y.SizeColumns();
  if (M < 1) {
    Q2TotCum = 1.0f;
    return;
  }
  double PRESS = 0.0, SS = 0.0;
  for (int j = 1; j <= M; ++j) {
    const double press = E.GetColumnSS(j, 0.0);
    if (press != -99.0) PRESS += press;
    // Here -99 marks a value that does not exist, and such values must stay out of the sums.
    const double s = j <= data.SSY.size() ? data.SSY[j] : -99.0;
    if (s != -99.0) SS += s;
    // The column's own sum of squares decides: a column without variation
    // has nothing left to predict.
    if (s == -99.0)
      Q2YVarCum(j, NCMisVal<float>);
    else if (s < kSmallest)
      Q2YVarCum(j, 1.0f);
    else if (press == -99.0)  // no prediction of the column at all
      Q2YVarCum(j, NCMisVal<float>);
    else
      Q2YVarCum(j, NCFiniteOrMisVal<float>((s - press) / s));
  }
  // Sums are pooled before dividing, so columns with more variation weigh more. SS 10 and 30 with
  // PRESS 4 and 24 give 0.6 and 0.2 by column, but 12 / 40 = 0.3 in total.
  Q2TotCum = SS < kSmallest ? 1.0f : NCFiniteOrMisVal<float>((SS - PRESS) / SS);
}

Matrix OPLSCrossValidation::GetYPredResiduals() const { return Y - YPred; }

// The list of a round holds one matrix more than there are orthogonal components: a single matrix
// means 0, and -1 means that no model is stored yet.
int OPLSCrossValidation::SizeOComponents() const {
  if (data.WSets.empty() || data.WSets.front().empty()) return -1;
  return static_cast<int>(data.WSets.front().size()) - 1;
}

// The limit depends on the number of observations alone: 100 observations give 0.05, 101 give 0.
float OPLSCrossValidation::GetQ2Lim() const { return X.SizeRows() <= 100 ? 0.05f : 0.0f; }
