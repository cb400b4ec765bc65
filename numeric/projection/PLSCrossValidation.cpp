#include "numeric/projection/PLSCrossValidation.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "numeric/containers/MissingValue.h"
#include "numeric/containers/NCDataVectorUtilities.h"
#include "numeric/projection/NCPLS.h"
#include "numeric/projection/ProjectionKernels.h"
#include "numeric/projection/ProjectionStrings.h"
#include "platform/ncutil/NCError.h"
#include "platform/ncutil/NCProgress.h"

namespace {

typedef NCDataMatrix<float> Matrix;
typedef NCDataVector<float> Vector;

}  // namespace

PLSCrossValidation::PLSCrossValidation(NCPLS* model, int groups, const Groups* observationGroups) : m_model(model) {
  if (model == nullptr) throw NCError(CString("PLS cross-validation needs a model."));
  const int N = model->GetXResiduals()->SizeRows();
  const int K = model->GetXResiduals()->SizeColumns();
  const int M = model->GetYResiduals()->SizeColumns();
  m_groupCount = std::min(groups, N);
  if (m_groupCount < 1) throw NCError(CString("PLS cross-validation needs at least one group and one observation."));
  if (observationGroups != nullptr) {
    if (observationGroups->size() < N)
      throw NCError(CString("PLS cross-validation: the group vector does not cover every observation."));
    m_observationGroups = *observationGroups;
  } else {
    m_observationGroups = GetDeafultCVGroupsVector(N, m_groupCount);
  }
  m_YPredResiduals = Matrix(N, M, NCMisVal<float>);
  m_WSet = ProjectionKernels::EmptyRows(K, m_groupCount);
  m_CSet = ProjectionKernels::EmptyRows(M, m_groupCount);
  m_PSet = ProjectionKernels::EmptyRows(K, m_groupCount);
  m_TSet = ProjectionKernels::EmptyRows(N, m_groupCount);
  m_TPred = Vector(N);
  m_Q2YVar = Vector(M);
  m_Q2YVarCum = Vector(M, 0.0f);
  m_SSY = Vector(groups);
}

PLSCrossValidation::PLSCrossValidation(NCPLS* model, float previousQ2TotCum, const Vector& previousQ2YVarCum,
                                       int groups, const Groups* observationGroups)
    : PLSCrossValidation(model, groups, observationGroups) {
  if (previousQ2YVarCum.size() != m_Q2YVarCum.size())
    throw NCError(CString("PLS cross-validation: the cumulative Q2 does not have one value per response."));
  m_Q2TotCum = previousQ2TotCum;
  m_Q2YVarCum = previousQ2YVarCum;
}

float PLSCrossValidation::GetQ2Lim() const { return m_model->GetXResiduals()->SizeRows() <= 100 ? 0.05f : 0.0f; }

void PLSCrossValidation::NextComponent(const Vector* w, int iterationLimit, const Vector& reference,
                                       NCProgress* progress, bool silent) {
  const Matrix& E = *m_model->GetXResiduals();
  const Matrix& F = *m_model->GetYResiduals();
  const int N = E.SizeRows();
  const int K = E.SizeColumns();
  const int M = F.SizeColumns();
  const int G = m_groupCount;
  const int a = m_model->GetComponents();
  if (w == nullptr || w->size() != K)
    throw NCError(CString("PLS cross-validation needs the weight vector of the component."));
  if (N != m_YPredResiduals.SizeRows() || M != m_YPredResiduals.SizeColumns())
    throw NCError(CString("PLS cross-validation: the model's residuals changed shape."));
  if (reference.size() < M)
    throw NCError(CString("PLS cross-validation: the reference does not have one value per response."));
  // Every group must leave observations to fit on.
  std::vector<int> groupSize(static_cast<std::size_t>(G), 0);
  for (int i = 1; i <= N; ++i) {
    const int g = m_observationGroups[i];
    if (g >= 0 && g < G) ++groupSize[static_cast<std::size_t>(g)];
  }
  for (int g = 0; g < G; ++g)
    if (groupSize[static_cast<std::size_t>(g)] >= N)
      throw NCError(CString("PLS cross-validation: a group holds every observation, nothing is left to fit on."));

  std::unique_ptr<NCProgress> own;
  if (progress == nullptr && !silent) own = std::make_unique<NCProgress>("", 0.0f, 1.0f, false, false, true, nullptr);
  NCProgress* shown = progress != nullptr ? progress : own.get();

  ProjectionKernels::ClearRows(m_WSet);
  ProjectionKernels::ClearRows(m_CSet);
  ProjectionKernels::ClearRows(m_PSet);
  ProjectionKernels::ClearRows(m_TSet);
  m_SSYOriginal = m_SSY;

  std::vector<int> testRows, trainRows;
  for (int g = 0; g < G; ++g) {
    if (shown != nullptr)
      shown->SetText(ProjectionStrings::FormatRoundText(ProjectionStrings::CVRound, g + 1, G).GetString());
    const Matrix testX = ProjectionKernels::SelectRows(E, m_observationGroups, g, true, &testRows);
    const Matrix trainX = ProjectionKernels::SelectRows(E, m_observationGroups, g, false, &trainRows);
    Matrix trainY = ProjectionKernels::SelectRows(F, m_observationGroups, g, false);
    if (a == 1) m_SSYOriginal(g + 1, static_cast<float>(trainY.GetSS()));

    NCPLS fit(&trainX, &trainY, iterationLimit);
    fit.NextComponent(shown, w, silent, false);
    // Only the Y residuals of the group's fit are looked at; its X
    // residuals are never formed.
    const Vector& trainT = (*fit.GetTprim())[1];
    trainY.AddVprimV(trainT, (*fit.GetCprim())[1], -1.0f);
    m_SSY(g + 1, static_cast<float>(trainY.GetSS()));

    NCPLSPred pred(&testX, fit.GetWprim(), fit.GetPprim(), fit.GetCprim(), 0.9999f);
    pred.CalcNextComponent();
    const Vector& testT = pred.GetTPred();
    const Matrix& yHat = *pred.GetYPred();

    Vector scores(N);
    for (std::size_t r = 0; r < trainRows.size(); ++r) scores(trainRows[r], trainT[static_cast<int>(r) + 1]);
    for (std::size_t r = 0; r < testRows.size(); ++r) {
      const int i = testRows[r];
      const int row = static_cast<int>(r) + 1;
      scores(i, testT[row]);
      m_TPred(i, testT[row]);
      for (int m = 1; m <= M; ++m) {
        const float f = F[i][m];
        const float predicted = yHat[row][m];
        float residual;
        if (f == NCMisVal<float>)
          residual = NCMisVal<float>;
        else if (predicted == NCMisVal<float>)
          residual = f;
        else
          residual = NCFiniteOrMisVal<float>(static_cast<double>(f) - predicted);
        m_YPredResiduals(i, m, residual);
      }
    }

    ProjectionKernels::AppendRow(m_WSet, (*fit.GetWprim())[1]);
    ProjectionKernels::AppendRow(m_CSet, (*fit.GetCprim())[1]);
    ProjectionKernels::AppendRow(m_PSet, (*fit.GetPprim())[1]);
    ProjectionKernels::AppendRow(m_TSet, scores);
    if (ProjectionKernels::DotPresent(m_WSet.back(), *w) < 0.0) {
      ProjectionKernels::NegateLastRow(m_WSet);
      ProjectionKernels::NegateLastRow(m_PSet);
      ProjectionKernels::NegateLastRow(m_TSet);
      ProjectionKernels::NegateLastRow(m_CSet);
      for (int i : testRows)
        if (m_TPred[i] != NCMisVal<float>) m_TPred(i, -m_TPred[i]);
    }
  }

  double press = 0.0;
  for (int m = 1; m <= M; ++m) {
    const double pressM = m_YPredResiduals.GetColumnSS(m, 0.0);
    const double ssM = F.GetColumnSS(m, 0.0);
    if (pressM != -99.0) press += pressM;
    if (ssM >= ProjectionKernels::kTinySS) {
      if (pressM == -99.0) {
        // No observation of the variable was predicted.
        m_Q2YVar(m, NCMisVal<float>);
        continue;
      }
      const double ratio = pressM / ssM;
      m_Q2YVar(m, NCFiniteOrMisVal<float>((ssM - pressM) / ssM));
      m_Q2YVarCum(m, NCFiniteOrMisVal<float>(1.0 - (1.0 - m_Q2YVarCum[m]) * std::min(ratio, 1.1)));
    } else {
      m_Q2YVar(m, 0.0f);
      const float r = reference[m];
      m_Q2YVarCum(m, r >= ProjectionKernels::kTinySS && r != NCMisVal<float> ? 1.0f : 0.0f);
    }
  }
  const double ss = F.GetSS();
  if (ss < ProjectionKernels::kTinySS) {
    m_Q2Tot = 0.0f;
    m_Q2TotCum = 1.0f;
  } else {
    m_Q2Tot = NCFiniteOrMisVal<float>((ss - press) / ss);
    m_Q2TotCum = NCFiniteOrMisVal<float>(1.0 - (1.0 - m_Q2TotCum) * std::min(press / ss, 1.1));
  }
}
