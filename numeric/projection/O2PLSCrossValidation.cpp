/*
 * Chooses the number of components of an O2PLS model by leaving out one group of observations at a
 * time, and collects each group's scores, loadings and Q2 values. The constructor runs it all
 * through Calculation, which keeps one model per group and writes its results into the owning
 * object. Run estimates the predictive components, searches the orthogonal ones on the X side, the
 * Y side and, if the Y side gained some, the X side again, then computes the final Q2 values,
 * aligns signs and saves. The steps work on the same group models in place, so their order is
 * fixed.
 */
#include "numeric/projection/O2PLSCrossValidation.h"

#include <algorithm>
#include <cmath>

#include "numeric/containers/NCDataVectorUtilities.h"
#include "numeric/projection/NCO2PLS.h"
#include "numeric/projection/NCO2PLSPred.h"
#include "numeric/projection/O2PLSPredictiveComponentEstimator.h"
#include "numeric/projection/ProjectionKernels.h"
#include "numeric/projection/SignificanceE.h"
#include "platform/ncutil/NCError.h"
#include "platform/ncutil/NCProgress.h"

namespace {

typedef O2PLSCVResults::Matrix Matrix;
typedef O2PLSCVResults::Vector Vector;

const char kNotComputed[] =
    "Cross validation could not be computed.\nThis can be due to low variance/missing values in the X and/or Y "
    "matrices.";

double DifferenceSS(const Matrix& predicted, const Matrix& actual) { return (predicted - actual).GetSS(); }

// A row that either matrix lacks gives 0, which AlignSigns reads as no reason to flip.
double DotRows(const Matrix& a, int i, const Matrix& b) {
  if (i > a.SizeRows() || i > b.SizeRows()) return 0.0;
  return ProjectionKernels::DotPresent(a[i], b[i]);
}

// Matrix rows count from 1 and flags from 0. Rows without a flag are left alone and surplus flags
// are ignored.
void NegateRows(Matrix& m, const std::vector<bool>& rowSigns) {
  for (int i = 1; i <= m.SizeRows() && i <= static_cast<int>(rowSigns.size()); ++i)
    if (rowSigns[static_cast<std::size_t>(i - 1)]) m.MultiplyRow(i, -1.0, i);
}

void NegateColumns(Matrix& m, const std::vector<bool>& columnSigns) {
  for (int j = 1; j <= m.SizeColumns() && j <= static_cast<int>(columnSigns.size()); ++j)
    if (columnSigns[static_cast<std::size_t>(j - 1)]) m.MultiplyColumn(j, -1.0, j);
}

}  // namespace

// ---------------------------------------------------------------------------
// O2PLSCVResults

O2PLSCVResults::O2PLSCVResults() = default;
O2PLSCVResults::O2PLSCVResults(const O2PLSCVResults& other) = default;
O2PLSCVResults& O2PLSCVResults::operator=(const O2PLSCVResults& other) = default;
O2PLSCVResults::~O2PLSCVResults() = default;

// Negates whole components in the saved results, for all groups at once. T, P and W change
// together, as do U, C and Q, so a product such as t p' keeps its value: (-t)(-p)' = t p'. The
// lists hold one matrix per component, the lambda lists one per group.
void O2PLSCVResults::FlipPredictiveModel(const std::vector<bool>& tSide, const std::vector<bool>& uSide) {
  // A flag vector shorter than the component list means no flip for the rest.
  const auto flagged = [](const std::vector<bool>& flags, std::size_t k) { return k < flags.size() && flags[k]; };
  for (std::size_t k = 0; k < Tcv.size(); ++k) {
    if (!flagged(tSide, k)) continue;
    for (MatrixList* list : {&Tcv, &Pcv, &Wcv})
      if (k < list->size()) (*list)[k] = (*list)[k] * -1.0;
  }
  for (std::size_t k = 0; k < Ucv.size(); ++k) {
    if (!flagged(uSide, k)) continue;
    for (MatrixList* list : {&Ucv, &Ccv, &Qcv})
      if (k < list->size()) (*list)[k] = (*list)[k] * -1.0;
  }
  // Lambda = (T T')^-1 T U': negating row k of T negates row k of Lambda,
  // negating row k of U its column k; XLambda the other way round. This is
  // exactly what recomputing from the flipped scores gives.
  for (Matrix& lambda : Lambdacv) {
    NegateRows(lambda, tSide);
    NegateColumns(lambda, uSide);
  }
  for (Matrix& lambda : XLambdacv) {
    NegateRows(lambda, uSide);
    NegateColumns(lambda, tSide);
  }
}

// ---------------------------------------------------------------------------
// The calculation

struct O2PLSCrossValidation::CVData {
  // Fitted on the training rows only. The search, the predictive results and the sign alignment
  // all change this one model.
  std::shared_ptr<NCO2PLS> model;
  Matrix leftOutX;
  Matrix leftOutY;
  // Made with the last predictive component, dropped if PerVariableRule refits the model, and
  // rebuilt by AlignSigns where needed; the X prediction is first made there.
  std::shared_ptr<NCO2PLSYPred> yPred;
  std::shared_ptr<NCO2PLSXPred> xPred;
  std::vector<int> trainingRows;  // positions in the whole data, in order
  std::vector<int> leftOutRows;
};

// Working state of one run. It refers to the owner, the data and the groups without owning them,
// so they must outlive it. The progress pointer may be null, and the small helpers then do
// nothing.
class O2PLSCrossValidation::Calculation {
 public:
  Calculation(O2PLSCrossValidation& owner, const Matrix& X, const Matrix& Y, const Groups& groups,
              NCProgress* progress)
      : r(owner), X(X), Y(Y), groups(groups), progress(progress) {}

  void Run(int A, int aX, int aY);

 private:
  void BreakCheck(const char* text) const {
    if (progress != nullptr && progress->IsBreakPressed()) throw NCError(CString(text));
  }
  void Value(float v) const {
    if (progress != nullptr) (void)progress->SetValue(v);
  }
  void Text(const char* text) const {
    if (progress != nullptr) progress->SetText(text);
  }
  void Push(float from, float to) const {
    if (progress != nullptr) (void)progress->PushSubRange(from, to);
  }
  void Pop() const {
    if (progress != nullptr) (void)progress->PopSubRange();
  }

  void MakeGroupModels();
  float InitialYQ2();
  float InitialXQ2();
  int OrthogonalSearch(bool xSide, int maximum, bool automatic, float startQ2, Vector& q2List,
                       NCIntegralVector<int, -99>& codes);
  void PredictiveResults(int A);
  void PerVariableRule(bool automatic);
  void AlignSigns();
  void Save();

  O2PLSCrossValidation& r;
  const Matrix& X;
  const Matrix& Y;
  const Groups& groups;
  NCProgress* progress;
  std::vector<CVData> data;
  // Highest group number. Groups count from 0, so there are G + 1 of them.
  int G = -1;
  // Rows in the smallest training set; it bounds the components that can be fitted in all groups.
  int smallestTraining = 0;
  double ssX = 0.0;
  double ssY = 0.0;
};

void O2PLSCrossValidation::Calculation::Run(int A, int aX, int aY) {
  // Must be noted now, since A is overwritten with the estimated number below.
  const bool automatic = A < 0;
  const int K = X.SizeColumns();
  const int M = Y.SizeColumns();
  ssX = X.GetSS();
  ssY = Y.GetSS();

  Text("Estimating predictive components");
  {
    const O2PLSPredictiveComponentEstimator estimator(&X, &Y, -1, &groups, A);
    r.PredComps = estimator.GetNumberOfPredictiveComponents();
    r.PredSignificance = estimator.GetSignificance();
  }
  // The estimator ends quietly when its inner fits are broken off; the
  // break must still end the cross-validation as an error.
  BreakCheck("Computations aborted.");
  // No predictive component is a valid outcome: the run ends without an error, and before any
  // group model is made.
  if (r.PredComps == 0) return;
  A = r.PredComps;

  Value(1.0f);
  Text("Calculating initial Q2");
  MakeGroupModels();
  // The starting point for the search has the predictive components and no orthogonal ones.
  for (CVData& d : data) d.model->Fit(A, 0, 0);
  const float initialQ2 = InitialYQ2();

  BreakCheck("Computations aborted.");
  Push(2.0f, 3.0f);
  Text("Estimating Y-orthogonal components");
  // A requested number is used as it is. Otherwise the bound is what the variables and the
  // smallest training set leave beside the predictive components: 50 variables, 20 training rows
  // and A = 2 give 18. A bound of 0 or less makes the search return 0.
  const int xMaximum = aX >= 0 ? aX : std::min(K, smallestTraining) - A;
  r.XSideOrthoComps = OrthogonalSearch(true, xMaximum, aX < 0, initialQ2, r.Q2XSideOrtho, r.XSideOrthoSignificance);

  BreakCheck("Computations aborted.");
  Pop();
  Push(3.0f, 4.0f);
  Text("Estimating X-orthogonal components");
  // Taken after the X side search, so the reference value already includes the X side components
  // that were kept.
  const float initialXQ2 = InitialXQ2();
  const int yMaximum = aY >= 0 ? aY : std::min(M, smallestTraining) - A;
  r.YSideOrthoComps = OrthogonalSearch(false, yMaximum, aY < 0, initialXQ2, r.Q2YSideOrtho, r.YSideOrthoSignificance);
  BreakCheck("Computations aborted.");
  Pop();
  Value(4.0f);

  if (r.YSideOrthoComps > 0) {
    // The X side again, now with the X-orthogonal Y components in place.
    Text("Final estimation of components");
    Push(4.0f, 5.0f);
    // Refits without X side components but with the Y side ones found, so that the X side is
    // searched afresh.
    for (CVData& d : data) d.model->Fit(A, 0, r.YSideOrthoComps);
    const float q2 = InitialYQ2();
    // The search appends to these lists, so the values of the first round must be cleared.
    r.Q2XSideOrtho = Vector();
    r.XSideOrthoSignificance = NCIntegralVector<int, -99>();
    r.XSideOrthoComps = OrthogonalSearch(true, xMaximum, aX < 0, q2, r.Q2XSideOrtho, r.XSideOrthoSignificance);
    Pop();
  }
  Value(5.0f);
  Text("Calculating CV results");

  // The order counts: the per-variable rule reads the Q2 values made here, and it may refit the
  // models, which would undo any earlier sign alignment.
  PredictiveResults(A);
  PerVariableRule(automatic);
  AlignSigns();

  BreakCheck("Computations aborted.");
  Value(6.0f);
  Text("Saving CV results");
  Save();
  BreakCheck("Computations aborted.");
  Value(7.0f);
}

// Splits the data once per group into left-out and training rows. For the groups 0, 1, 2, 0, 1
// there are three models; the first leaves out rows 1 and 4 and trains on 2, 3 and 5, and the
// smallest training set has 3 rows.
void O2PLSCrossValidation::Calculation::MakeGroupModels() {
  const int n = X.SizeRows();
  G = -1;
  for (int i = 1; i <= groups.size(); ++i) G = std::max(G, groups[i]);
  smallestTraining = n;
  // Row 1 is the level without components, row a + 1 the level after a components; column g + 1
  // belongs to group g.
  r.PressByGroup = Matrix(1 + r.PredComps, G + 1, 0.0f);
  data.clear();
  data.resize(static_cast<std::size_t>(G + 1));
  for (int g = 0; g <= G; ++g) {
    CVData& d = data[static_cast<std::size_t>(g)];
    d.leftOutX = ProjectionKernels::SelectRows(X, groups, g, true, &d.leftOutRows);
    d.leftOutY = ProjectionKernels::SelectRows(Y, groups, g, true);
    const Matrix trainingX = ProjectionKernels::SelectRows(X, groups, g, false, &d.trainingRows);
    const Matrix trainingY = ProjectionKernels::SelectRows(Y, groups, g, false);
    // A group that holds every observation leaves nothing to fit on.
    if (trainingX.SizeRows() == 0) throw NCError(CString(kNotComputed));
    smallestTraining = std::min(smallestTraining, trainingX.SizeRows());
    // Without a model the prediction error is the sum of squares of the left-out Y itself.
    r.PressByGroup(1, g + 1, static_cast<float>(d.leftOutY.GetSS()));
    d.model = std::make_shared<NCO2PLS>(trainingX, trainingY, false, r.iterationLimit);
  }
}

// Q2 of Y for the models as they stand: one minus the summed squared prediction error over the sum
// of squares of Y. With 10 and 40 it is 0.75. A negative value is accepted.
float O2PLSCrossValidation::Calculation::InitialYQ2() {
  double press = 0.0;
  for (CVData& d : data) {
    const NCO2PLSYPred prediction(&d.leftOutX, d.model.get());
    press += DifferenceSS(prediction.GetYPred(), d.leftOutY);
  }
  const double q2 = ssY > 0.0 ? 1.0 - press / ssY : NAN;
  // The value must be usable as a float as well, hence the tests after the conversion. A Y with no
  // sum of squares arrives here as NAN and is refused too.
  if (!std::isfinite(q2) || std::fpclassify(static_cast<float>(q2)) == FP_SUBNORMAL ||
      !std::isfinite(static_cast<float>(q2)))
    throw NCError(CString("There is no correlation between X and Y"));
  return static_cast<float>(q2);
}

// The X counterpart predicts the left-out X from Y. It does not throw on an unusable ratio; the
// search checks its starting value for a missing one.
float O2PLSCrossValidation::Calculation::InitialXQ2() {
  double press = 0.0;
  for (CVData& d : data) {
    const NCO2PLSXPred prediction(&d.leftOutY, d.model.get());
    press += DifferenceSS(prediction.GetXPred(), d.leftOutX);
  }
  return ProjectionKernels::OneMinusRatio(press, ssX);
}

// Adds orthogonal components on one side to all group models, one at a time, and returns how many
// were kept. From a start of 0.50, Q2 values of 0.56 and 0.565 give gains of 0.06 and 0.005: the
// first is kept, the second undone, and the result is 1.
int O2PLSCrossValidation::Calculation::OrthogonalSearch(bool xSide, int maximum, bool automatic, float startQ2,
                                                        Vector& q2List, NCIntegralVector<int, -99>& codes) {
  if (maximum <= 0) return 0;
  if (progress != nullptr) progress->SetRange(0.0f, static_cast<float>(G));
  const float limit = O2PLSCrossValidation::GetQ2Lim(0, 0);
  float previous = startQ2;
  // The number of the component being tried, so count - 1 are accepted at any moment.
  int count = 1;
  const auto restore = [&](std::vector<NCO2PLS>& copies) {
    // Covers the groups copied so far. The others have not been touched in this round.
    for (std::size_t g = 0; g < copies.size(); ++g) *data[g].model = copies[g];
  };
  while (count <= maximum) {
    std::vector<NCO2PLS> copies;
    copies.reserve(data.size());
    double press = 0.0;
    for (std::size_t g = 0; g < data.size(); ++g) {
      CVData& d = data[g];
      // The copy is made before the model changes, so the group in which a fit fails is restored
      // as well.
      copies.push_back(*d.model);
      try {
        const int A = d.model->SizePredComps();
        d.model->NextOrthogonalComponent(xSide, A);
        // The predictive components are recalculated because the new orthogonal component changes
        // the data they rest on.
        d.model->CalculatePredictiveComps(A);
        d.model->Finalise();
        d.model->EndFit();
      } catch (const NCError&) {
        // A fit that fails means no further component can be had: the round is undone and the
        // earlier ones stand. No Q2 value or code has been added for it yet.
        restore(copies);
        return count - 1;
      }
      try {
        if (xSide) {
          const NCO2PLSYPred prediction(&d.leftOutX, d.model.get());
          press += DifferenceSS(prediction.GetYPred(), d.leftOutY);
        } else {
          const NCO2PLSXPred prediction(&d.leftOutY, d.model.get());
          press += DifferenceSS(prediction.GetXPred(), d.leftOutX);
        }
      } catch (const NCError&) {
        // A failed prediction, unlike a failed fit, ends the whole cross-validation.
        throw NCError(CString(kNotComputed));
      }
      // Stands outside both try blocks, so a break is not mistaken for the end of the search.
      BreakCheck("Computations aborted");
      Value(static_cast<float>(g + 1));
    }
    const float q2 = ProjectionKernels::OneMinusRatio(press, xSide ? ssY : ssX);
    // Recorded before the decision, so in an automatic search the list can hold one entry more
    // than the number of components kept.
    q2List.push_back(q2);
    const bool comparable = !IsNCMisVal(q2) && !IsNCMisVal(previous);
    // When either value is missing there is no gain to judge, and an automatic search stops.
    const double gain = comparable ? static_cast<double>(q2) - previous : 0.0;
    codes.push_back(comparable && gain > limit ? SignificanceE::R1 : SignificanceE::NS);
    // With a fixed number each component is kept whatever its gain; the codes still show which
    // ones helped.
    if (!automatic || (comparable && gain >= limit)) {
      previous = q2;
      ++count;
    } else {
      restore(copies);
      return count - 1;
    }
  }
  return count - 1;
}

// Builds the predictive components again, one per pass of the outer loop, in models whose
// orthogonal parts are settled. All groups advance together, because Q2 after a components needs
// the errors of every group at that level.
void O2PLSCrossValidation::Calculation::PredictiveResults(int A) {
  const int M = Y.SizeColumns();
  std::vector<double> ssColumn(static_cast<std::size_t>(M) + 1, 0.0);
  for (int j = 1; j <= M; ++j) ssColumn[static_cast<std::size_t>(j)] = Y.GetColumnSS(j, 0.0);
  r.Q2Cum = Vector();
  r.Q2YVarCum = Matrix();
  // No rows yet but the right width, as one row of M values is appended per component.
  r.Q2YVarCum.SetSize(0, M);
  for (int a = 1; a <= A; ++a) {
    std::vector<double> press(static_cast<std::size_t>(M) + 1, 0.0);
    std::vector<bool> missing(static_cast<std::size_t>(M) + 1, false);
    for (std::size_t g = 0; g < data.size(); ++g) {
      CVData& d = data[g];
      if (a == 1) d.model->InitPredCompCalculation();
      d.model->NextPredictiveComp();
      // The next component is to be found in what this one leaves, so it is taken out, except
      // after the last.
      if (a < A) d.model->SubtractLastPredictiveComp();
      d.model->Finalise();
      auto prediction = std::make_shared<NCO2PLSYPred>(&d.leftOutX, d.model.get());
      const Matrix error = prediction->GetYPred() - d.leftOutY;
      double total = 0.0;
      for (int j = 1; j <= M; ++j) {
        // A group number that no observation carries has no left-out rows and adds nothing.
        const double term = error.SizeRows() == 0 ? 0.0 : error.GetColumnSS(j, 0.0);
        // -99 marks a sum that could not be formed. One such group makes the variable's Q2 missing
        // at this level.
        if (term == -99.0) {
          missing[static_cast<std::size_t>(j)] = true;
          continue;
        }
        press[static_cast<std::size_t>(j)] += term;
        total += term;
      }
      r.PressByGroup(a + 1, static_cast<int>(g) + 1, NCFiniteOrMisVal<float>(total));
      // Only the prediction with all components is kept, and only then is the fit closed.
      if (a == A) {
        d.yPred = prediction;
        d.model->EndFit();
      }
    }
    double pressSum = 0.0, ssSum = 0.0;
    Vector row(M, 0.0f);
    for (int j = 1; j <= M; ++j) {
      const std::size_t jj = static_cast<std::size_t>(j);
      ssSum += ssColumn[jj];
      if (missing[jj]) {
        row(j, NCMisVal<float>);
        continue;
      }
      pressSum += press[jj];
      // Share of the variable's sum of squares that is predicted: 20 with an error of 5 gives
      // 0.75. A variable without variation has no such share and gets a missing value.
      row(j, ssColumn[jj] > 0.0 ? NCFiniteOrMisVal<float>((ssColumn[jj] - press[jj]) / ssColumn[jj])
                                : NCMisVal<float>);
    }
    r.Q2Cum.push_back(ProjectionKernels::OneMinusRatio(pressSum, ssSum));
    r.Q2YVarCum.push_back(row);
  }
}

// Looks again at the predictive components beyond the one with the highest cumulative Q2. Such a
// component can still count if enough single Y variables gain from it. An automatic run then cuts
// the models to the components that remain.
void O2PLSCrossValidation::Calculation::PerVariableRule(bool automatic) {
  const int M = Y.SizeColumns();
  int b = 0;
  float largest = 0.0f;
  for (int a = 1; a <= r.Q2Cum.size(); ++a) {
    const float q = r.Q2Cum[a];
    if (IsNCMisVal(q)) continue;
    // Strictly greater, so among equal values the smaller model wins. For 0.4, 0.6 and 0.55, b is
    // 2 and only component 3 is put to the test.
    if (b == 0 || q > largest) {
      b = a;
      largest = q;
    }
  }
  if (b == 0) b = 1;
  // The number of variables that must gain: the square root of M, or a fifth of M from 25 on,
  // rounded to the nearest whole number. The two meet at 25 with 5; M = 10 needs 3 and M = 40
  // needs 8.
  const double root = M >= 25 ? 0.2 * M : std::sqrt(static_cast<double>(M));
  const int L = static_cast<int>(std::floor(root + 0.5));
  int best = b, next = b + 1;
  const float limit = O2PLSCrossValidation::GetQ2Lim(0, 0);
  for (int k = b + 1; k <= r.PredSignificance.size(); ++k) {
    int verdict = SignificanceE::NS;
    // next moves on only after a pass, so the first component that fails shuts out all later ones
    // and the accepted components have no gap.
    if (k == next && r.PredSignificance[k] == SignificanceE::R1 && k <= r.Q2YVarCum.SizeRows()) {
      int passing = 0;
      for (int j = 1; j <= M; ++j) {
        const float now = r.Q2YVarCum[k][j], before = r.Q2YVarCum[k - 1][j];
        if (IsNCMisVal(now) || IsNCMisVal(before)) continue;
        if (static_cast<double>(now) - before > limit) ++passing;
      }
      if (passing >= L) {
        verdict = SignificanceE::R2;
        ++best;
        ++next;
      }
    }
    // Beyond b an R1 becomes either R2 or NS. Other codes, and those up to b, stay as they were.
    if (r.PredSignificance[k] == SignificanceE::R1) r.PredSignificance(k) = verdict;
  }
  // With fixed numbers only the codes change. Q2Cum, Q2YVarCum and PressByGroup keep their entries
  // for components dropped here.
  if (automatic) {
    r.PredComps = best;
    for (CVData& d : data) {
      d.model->Fit(best, r.XSideOrthoComps, r.YSideOrthoComps);
      // This prediction came from the model before the refit; AlignSigns makes a new one when it
      // finds none.
      d.yPred.reset();
    }
  }
}

// The sign of a component is arbitrary, so models fitted on different rows may point opposite
// ways. Each is turned to agree with the first group's model; otherwise the values of one
// component could not be compared across groups.
void O2PLSCrossValidation::Calculation::AlignSigns() {
  const NCO2PLS& reference = *data.front().model;
  // Held as separate matrices, so the reference does not change while models are flipped.
  const Matrix p0 = reference.GetP(), c0 = reference.GetC(), po0 = reference.GetPo(), co0 = reference.GetCo();
  for (CVData& d : data) {
    NCO2PLS& model = *d.model;
    const Matrix p = model.GetP(), c = model.GetC(), po = model.GetPo(), co = model.GetCo();
    std::vector<bool> tSide, uSide, xSide, ySide;
    bool predictiveOrX = false;
    for (int k = 1; k <= model.SizePredComps(); ++k) {
      // A negative product means opposite directions: (-0.6, -0.8) against (0.6, 0.8) gives -1,
      // and the component is flipped. The first group compared with itself never is.
      tSide.push_back(DotRows(p, k, p0) < 0.0);
      uSide.push_back(DotRows(c, k, c0) < 0.0);
      predictiveOrX = predictiveOrX || tSide.back() || uSide.back();
    }
    model.FlipPredictiveModel(tSide, uSide);
    for (int k = 1; k <= model.SizeXSideOrthoComps(); ++k) {
      xSide.push_back(DotRows(po, k, po0) < 0.0);
      predictiveOrX = predictiveOrX || xSide.back();
    }
    model.FlipXSideModel(xSide);
    for (int k = 1; k <= model.SizeYSideOrthoComps(); ++k) ySide.push_back(DotRows(co, k, co0) < 0.0);
    model.FlipYSideModel(ySide);
    // Y side flips alone do not call for a new Y prediction. Both predictions are made after the
    // flips, so their scores carry the aligned signs.
    if (!d.yPred || predictiveOrX) d.yPred = std::make_shared<NCO2PLSYPred>(&d.leftOutX, &model);
    d.xPred = std::make_shared<NCO2PLSXPred>(&d.leftOutY, &model);
  }
}

// Rearranges the results from one model per group to one matrix per component, with groups as
// rows. It uses the final component numbers, so it has to follow PerVariableRule and AlignSigns.
void O2PLSCrossValidation::Calculation::Save() {
  const int n = X.SizeRows();
  const int groupsCount = static_cast<int>(data.size());
  // One G+1 by n matrix: predicted scores of the left-out rows, fitted
  // scores of the training rows, row k of each group's score matrices.
  const auto scores = [&](int k, auto predicted, auto fitted) {
    // A component that a score matrix lacks leaves zeros.
    Matrix m(groupsCount, n, 0.0f);
    for (int g = 0; g < groupsCount; ++g) {
      const CVData& d = data[static_cast<std::size_t>(g)];
      const Matrix pred = predicted(d);
      const Matrix fit = fitted(d);
      // l is the place within the group, leftOutRows[l] the column in the whole data. If group 0
      // leaves out rows 1 and 4 of 5, row 1 has predicted scores in columns 1 and 4 and fitted
      // ones in 2, 3 and 5.
      for (std::size_t l = 0; l < d.leftOutRows.size(); ++l)
        if (k <= pred.SizeRows()) m(g + 1, d.leftOutRows[l], pred[k][static_cast<int>(l) + 1]);
      for (std::size_t l = 0; l < d.trainingRows.size(); ++l)
        if (k <= fit.SizeRows()) m(g + 1, d.trainingRows[l], fit[k][static_cast<int>(l) + 1]);
    }
    return m;
  };
  // One row per group: row k of each group model's matrix.
  const auto rows = [&](int k, auto get) {
    Matrix m;
    for (const CVData& d : data) ProjectionKernels::AppendRow(m, get(*d.model)[k]);
    return m;
  };
  for (int k = 1; k <= r.PredComps; ++k) {
    r.Tcv.push_back(scores(
        k, [](const CVData& d) { return d.yPred->GetT(); }, [](const CVData& d) { return d.model->GetT(); }));
    r.Ucv.push_back(scores(
        k, [](const CVData& d) { return d.xPred->GetU(); }, [](const CVData& d) { return d.model->GetU(); }));
    r.Pcv.push_back(rows(k, [](const NCO2PLS& m) { return m.GetP(); }));
    r.Wcv.push_back(rows(k, [](const NCO2PLS& m) { return m.GetW(); }));
    r.Ccv.push_back(rows(k, [](const NCO2PLS& m) { return m.GetC(); }));
    r.Qcv.push_back(rows(k, [](const NCO2PLS& m) { return m.GetQ(); }));
  }
  // These relate all predictive components to each other, so there is one matrix per group instead
  // of one per component.
  for (const CVData& d : data) {
    r.Lambdacv.push_back(d.model->GetLambda());
    r.XLambdacv.push_back(d.model->GetXLambda());
  }
  for (int k = 1; k <= r.XSideOrthoComps; ++k) {
    r.Tocv.push_back(scores(
        k, [](const CVData& d) { return d.yPred->GetTo(); }, [](const CVData& d) { return d.model->GetTo(); }));
    r.Wocv.push_back(rows(k, [](const NCO2PLS& m) { return m.GetWo(); }));
    r.Pocv.push_back(rows(k, [](const NCO2PLS& m) { return m.GetPo(); }));
    r.Scv.push_back(rows(k, [](const NCO2PLS& m) { return m.GetS(); }));
  }
  for (int k = 1; k <= r.YSideOrthoComps; ++k) {
    r.Uocv.push_back(scores(
        k, [](const CVData& d) { return d.xPred->GetUo(); }, [](const CVData& d) { return d.model->GetUo(); }));
    r.Cocv.push_back(rows(k, [](const NCO2PLS& m) { return m.GetCo(); }));
    r.Qocv.push_back(rows(k, [](const NCO2PLS& m) { return m.GetQo(); }));
    r.Rcv.push_back(rows(k, [](const NCO2PLS& m) { return m.GetR(); }));
  }
}

// ---------------------------------------------------------------------------
// O2PLSCrossValidation

O2PLSCrossValidation::O2PLSCrossValidation(const Matrix* X, const Matrix* Y, int groupCount, NCProgress* progress,
                                           const Groups* groups, int limit, int A, int aX, int aY)
    : iterationLimit(limit), numberOfObservations(X != nullptr ? X->SizeRows() : 0) {
  // A negative number asks for an automatic choice, and the three must agree: -1, -1, -1 and 2, 1,
  // 0 pass, while 2, -1, 0 is refused.
  if ((A >= 0 && (aX < 0 || aY < 0)) || (A < 0 && (aX >= 0 || aY >= 0)))
    throw NCError(CString("O2PLSCrossValidation, all or none of the number of components must be fixed"));
  if (X == nullptr || Y == nullptr || X->SizeRows() != Y->SizeRows())
    throw NCError(CString("Internal error in O2PLSCrossValidation::O2PLSCrossValidation"));
  if (X->GetNumMisVal() != 0 || Y->GetNumMisVal() != 0)
    throw NCError(CString("X and Y can not contain missing values in O2PLSCrossValidation::O2PLSCrossValidation"));
  const int n = X->SizeRows();
  if (groups != nullptr && groups->size() != n)
    throw NCError(CString("Internal error in O2PLSCrossValidation::O2PLSCrossValidation"));
  // groupCount matters only when no groups are given.
  const Groups usedGroups = groups != nullptr ? *groups : GetDeafultCVGroupsVector(n, groupCount);
  // The calculation keeps references to these locals, which last until Run has returned.
  const Matrix x(*X), y(*Y);
  if (progress != nullptr) progress->SetRange(0.0f, 7.0f);
  Calculation calculation(*this, x, y, usedGroups, progress);
  // Everything happens during construction, so an NCError from any step means that there is no
  // object with partial results.
  calculation.Run(A, aX, aY);
}

O2PLSCrossValidation::O2PLSCrossValidation(const O2PLSCrossValidation& other) = default;
O2PLSCrossValidation& O2PLSCrossValidation::operator=(const O2PLSCrossValidation& other) = default;
O2PLSCrossValidation::~O2PLSCrossValidation() = default;

// Least gain in Q2 that counts, 0.01 whatever the arguments. The orthogonal search and the
// per-variable rule share it.
float O2PLSCrossValidation::GetQ2Lim(int, int) {
  static const float limit = 0.01f;
  return limit;
}
