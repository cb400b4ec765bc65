/*
 * Scores new rows of one block with the matrices of a fitted two-block model and predicts the
 * other block from those scores. Each prediction constructor hands the model's matrices to the
 * base class, puts the new rows in m_source and then calls Predict, which strips the orthogonal
 * parts, takes the joint scores and sums both contributions in m_prediction. Because m_source is
 * deflated in place, the order matters: the rows must be set before Predict runs, and the
 * orthogonal loop must finish before the joint scores are taken.
 */
#include "numeric/projection/NCO2PLSPred.h"

#include "numeric/projection/NCO2PLS.h"
#include "numeric/projection/ProjectionKernels.h"
#include "platform/ncutil/NCError.h"

namespace {

void ThrowO2PLSPredictionShape(const char* what) {
  throw NCError(CString("O2PLS prediction: the model's matrices do not fit together (") + what + ").");
}

}  // namespace

NCO2PLSPred::NCO2PLSPred(const Matrix& sourceLoadings, const Matrix& sourceWeights, const Matrix& targetLoadings,
                         const Matrix& orthoWeights, const Matrix& orthoLoadings,
                         const Matrix& orthoTargetLoadings, const Matrix& inner)
    : m_sourceLoadings(sourceLoadings),
      m_sourceWeights(sourceWeights),
      m_targetLoadings(targetLoadings),
      m_orthoWeights(orthoWeights),
      m_orthoLoadings(orthoLoadings),
      m_orthoTargetLoadings(orthoTargetLoadings),
      m_inner(inner) {}

NCO2PLSPred::NCO2PLSPred(const NCO2PLSPred& other) = default;

NCO2PLSPred::~NCO2PLSPred() = default;

// Rows of the model's matrices are read by position, so every matrix must
// hold the components the loops visit; a mismatch is refused before any
// row is touched.
void NCO2PLSPred::CheckShapes(int columns) const {
  // The loadings set both component counts. Weights may hold more rows than that, and the extra
  // ones are not read: with 2 loading rows, 3 weight rows pass and the third is ignored.
  const int A = m_sourceLoadings.SizeRows();
  const int orthogonal = m_orthoLoadings.SizeRows();
  const int K = m_source.SizeColumns();
  if (columns < 0) ThrowO2PLSPredictionShape("columns");
  if (m_sourceWeights.SizeRows() < A) ThrowO2PLSPredictionShape("weights");
  if (A > 0 && (m_sourceWeights.SizeColumns() != K || m_sourceLoadings.SizeColumns() != K))
    ThrowO2PLSPredictionShape("weights and loadings against the new rows");
  if (orthogonal > 0) {
    if (m_orthoWeights.SizeRows() < orthogonal || m_orthoTargetLoadings.SizeRows() < orthogonal)
      ThrowO2PLSPredictionShape("orthogonal weights and loadings");
    if (m_orthoWeights.SizeColumns() != K || m_orthoLoadings.SizeColumns() != K)
      ThrowO2PLSPredictionShape("orthogonal weights against the new rows");
    if (m_orthoTargetLoadings.SizeColumns() != columns)
      ThrowO2PLSPredictionShape("orthogonal loadings of the predicted block");
  }
  if (A > 0) {
    if (m_inner.SizeRows() != A || m_inner.SizeColumns() != A) ThrowO2PLSPredictionShape("inner relation");
    // Empty target loadings are accepted; the prediction then holds only the orthogonal
    // contribution.
    if (m_targetLoadings.SizeRows() > 0 &&
        (m_targetLoadings.SizeRows() != A || m_targetLoadings.SizeColumns() != columns))
      ThrowO2PLSPredictionShape("loadings of the predicted block");
  }
}

void NCO2PLSPred::Predict(int columns) {
  const int m = m_source.SizeRows();
  m_scores = Matrix();
  m_orthoScores = Matrix();
  m_prediction = Matrix(m, columns, 0.0f);
  // No new rows is a valid request: it leaves both score matrices empty and skips the shape
  // checks.
  if (m == 0) return;
  CheckShapes(columns);
  const int A = m_sourceLoadings.SizeRows();
  const int orthogonal = m_orthoLoadings.SizeRows();

  // Orthogonal scores as the fit took them: from the rows without their
  // earlier orthogonal parts, with every joint direction projected out.
  for (int i = 1; i <= orthogonal; ++i) {
    // The joint directions are removed from a copy, for this one score only. Taking them out of
    // m_source itself would leave nothing joint for the second loop to score.
    Matrix z(m_source);
    for (int k = 1; k <= A; ++k) {
      const Vector t = z.SpecialNipalsRegressRowsFix(m_sourceWeights[k]);
      z.AddVprimV(t, m_sourceWeights[k], -1.0f);
    }
    const Vector to = z.SpecialNipalsRegressRowsFix(m_orthoWeights[i]);
    ProjectionKernels::AppendRow(m_orthoScores, to);
    // Deflating before the next pass is what makes component i + 1 see rows without component i,
    // so the components must be visited in the order they were fitted.
    m_source.AddVprimV(to, m_orthoLoadings[i], -1.0f);
    m_prediction.AddVprimV(to, m_orthoTargetLoadings[i], 1.0f);
  }

  for (int j = 1; j <= A; ++j) {
    const Vector t = m_source.SpecialNipalsRegressRowsFix(m_sourceWeights[j]);
    ProjectionKernels::AppendRow(m_scores, t);
    m_source.AddVprimV(t, m_sourceLoadings[j], -1.0f);
  }
  if (m_scores.SizeRows() == 0) return;

  // Scores are stored one component per row, hence the transpose. With 3 new rows, A = 2 and 4
  // predicted columns, the 2 x 3 scores become 3 x 2, times the 2 x 2 inner relation stays 3 x 2,
  // and times the 2 x 4 loadings gives the 3 x 4 contribution.
  const Matrix predictedOther = m_scores.MatrixMultiply(m_inner, true, false);  // m x A
  if (m_targetLoadings.SizeRows() > 0) m_prediction += predictedOther.MatrixMultiply(m_targetLoadings, false, false);
}

// ---------------------------------------------------------------------------

NCO2PLSYPred::NCO2PLSYPred(const Matrix* newX, const NCO2PLS* model)
    : NCO2PLSPred(model->GetP(), model->GetW(), model->GetQ(), model->GetWo(), model->GetPo(), model->GetS(),
                  model->GetLambda()) {
  m_source = *newX;
  Predict(model->SizeYColumns());
}

// Works from separate matrices instead of a model, so the width of the predicted block has to be
// passed in; it must match the columns of Q and S wherever those are used.
NCO2PLSYPred::NCO2PLSYPred(const Matrix* newX, const Matrix& P, const Matrix& W, const Matrix& Q, const Matrix& Wo,
                           const Matrix& Po, const Matrix& S, const Matrix& Lambda, int columns)
    : NCO2PLSPred(P, W, Q, Wo, Po, S, Lambda) {
  m_source = *newX;
  Predict(columns);
}

NCO2PLSYPred::NCO2PLSYPred(const NCO2PLSYPred& other) = default;

NCO2PLSYPred::~NCO2PLSYPred() = default;

NCO2PLSXPred::NCO2PLSXPred(const Matrix* newY, const NCO2PLS* model)
    : NCO2PLSPred(model->GetQ(), model->GetC(), model->GetP(), model->GetCo(), model->GetQo(), model->GetR(),
                  model->GetXLambda()) {
  m_source = *newY;
  Predict(model->SizeXColumns());
}

NCO2PLSXPred::NCO2PLSXPred(const Matrix* newY, const Matrix& Q, const Matrix& C, const Matrix& P, const Matrix& Co,
                           const Matrix& Qo, const Matrix& R, const Matrix& XLambda, int columns)
    : NCO2PLSPred(Q, C, P, Co, Qo, R, XLambda) {
  m_source = *newY;
  Predict(columns);
}

NCO2PLSXPred::NCO2PLSXPred(const NCO2PLSXPred& other) = default;

NCO2PLSXPred::~NCO2PLSXPred() = default;
