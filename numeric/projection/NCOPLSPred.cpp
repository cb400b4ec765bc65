/*
 * Scores new rows on a fitted OPLS model by deflating a private copy of them. Both constructors
 * copy the fit and run Init, which checks the shapes once so that later steps can index the lists
 * and rows directly. The row count of TOPred is the shared state: it says how many orthogonal
 * components are applied and so which entry of the W, P and C lists belongs to the current
 * prediction.
 */
#include "numeric/projection/NCOPLSPred.h"

#include "numeric/projection/NCOPLS.h"
#include "numeric/projection/ProjectionKernels.h"
#include "platform/ncutil/NCError.h"

namespace {

typedef NCDataMatrix<float> Matrix;
typedef NCDataVector<float> Vector;

[[noreturn]] void ThrowOPLSPredictionShape(const char* what) {
  throw NCError(CString("OPLS prediction: the shapes of the matrices do not fit together (") + what + ").");
}

}  // namespace

NCOPLSPred::NCOPLSPred(const Matrix* X, NCOPLS* model) {
  if (X == nullptr || model == nullptr) ThrowOPLSPredictionShape("no data");
  XOrtho = *X;
  WMatrices = *model->GetWMatrices();
  PMatrices = *model->GetPMatrices();
  CMatrices = *model->GetCMatrices();
  WOprim = *model->GetWOprim();
  POprim = *model->GetPOprim();
  COprim = *model->GetCOprim();
  Init();
}

NCOPLSPred::NCOPLSPred(const Matrix* X, const MatrixList* W, const MatrixList* P, const MatrixList* C,
                       const Matrix* Wo, const Matrix* Po, const Matrix* Co) {
  if (X == nullptr || W == nullptr || P == nullptr || C == nullptr || Wo == nullptr || Po == nullptr ||
      Co == nullptr)
    ThrowOPLSPredictionShape("no data");
  XOrtho = *X;
  WMatrices = *W;
  PMatrices = *P;
  CMatrices = *C;
  WOprim = *Wo;
  POprim = *Po;
  COprim = *Co;
  Init();
}

NCOPLSPred::~NCOPLSPred() = default;

void NCOPLSPred::Init() {
  if (CMatrices.empty() || WMatrices.empty() || PMatrices.empty()) ThrowOPLSPredictionShape("no predictive fit");
  const int K = XOrtho.SizeColumns();
  const int M = CMatrices.front().SizeColumns();
  const int ao = WOprim.SizeRows();
  // Every list needs an entry for each number of orthogonal components that
  // can be reached, and every row must fit the new rows' columns.
  const std::size_t need = static_cast<std::size_t>(ao) + 1;
  // With two orthogonal components the lists need three entries, 0 to 2; longer lists pass and the
  // surplus is not read.
  if (WMatrices.size() < need || PMatrices.size() < need || CMatrices.size() < need)
    ThrowOPLSPredictionShape("too few predictive fits for the orthogonal components");
  if (POprim.SizeRows() != ao || COprim.SizeRows() != ao) ThrowOPLSPredictionShape("orthogonal matrices");
  if (ao > 0 && (WOprim.SizeColumns() != K || POprim.SizeColumns() != K || COprim.SizeColumns() != M))
    ThrowOPLSPredictionShape("orthogonal matrices and new rows");
  for (std::size_t k = 0; k < need; ++k) {
    const Matrix& w = WMatrices[k];
    const Matrix& p = PMatrices[k];
    const Matrix& c = CMatrices[k];
    if (p.SizeRows() != w.SizeRows() || c.SizeRows() != w.SizeRows()) ThrowOPLSPredictionShape("predictive matrices");
    if (w.SizeRows() > 0 && (w.SizeColumns() != K || p.SizeColumns() != K || c.SizeColumns() != M))
      ThrowOPLSPredictionShape("predictive matrices and new rows");
  }
  YPred = Matrix(XOrtho.SizeRows(), M, 0.0f);
  Finalise();
}

// Adds the predictive part to YPred without clearing it, so the caller must first leave there just
// the orthogonal part (zeros at the start). TPred is rebuilt each time.
void NCOPLSPred::Finalise() {
  const std::size_t k = static_cast<std::size_t>(TOPred.SizeRows());
  const Matrix& W = WMatrices[k];
  const Matrix& P = PMatrices[k];
  const Matrix& C = CMatrices[k];
  // Deflating a copy keeps the predictive part in XOrtho, which the next orthogonal step still
  // needs.
  Matrix E(XOrtho);
  TPred = Matrix();
  for (int a = 1; a <= W.SizeRows(); ++a) {
    const Vector t = E.SpecialNipalsRegressRowsFix(W[a]);
    E.AddVprimV(t, P[a], -1.0f);
    YPred.AddVprimV(t, C[a], 1.0f);
    ProjectionKernels::AppendRow(TPred, t);
  }
}

void NCOPLSPred::CalcNextComponent() {
  const int a = TOPred.SizeRows();
  if (a >= GetMaxComp()) throw NCError(CString("OPLS prediction: every orthogonal component has been applied."));
  Matrix E(XOrtho);
  const Matrix& W = WMatrices[static_cast<std::size_t>(a)];
  // The previous fit's predictive share cannot stay, as the next fit has its own C, so YPred is
  // rebuilt from the orthogonal scores.
  YPred.SetAllValues(0.0f);
  for (int i = 1; i <= a; ++i) YPred.AddVprimV(TOPred[i], COprim[i], 1.0f);
  for (int r = 1; r <= W.SizeRows(); ++r) {
    const Vector t = E.SpecialNipalsRegressRowsFix(W[r]);
    // Here the copy is deflated along the weights W, not the loadings P as in Finalise.
    E.AddVprimV(t, W[r], -1.0f);
  }
  // Matrix rows count from 1 and list entries from 0: with a = 1, this applies row 2 after using
  // list entry 1.
  const Vector to = E.SpecialNipalsRegressRowsFix(WOprim[a + 1]);
  XOrtho.AddVprimV(to, POprim[a + 1], -1.0f);
  YPred.AddVprimV(to, COprim[a + 1], 1.0f);
  // Must precede Finalise, which picks its fit by this row count.
  ProjectionKernels::AppendRow(TOPred, to);
  Finalise();
}
