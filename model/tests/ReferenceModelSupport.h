#pragma once
// A projection model for the tests of the model base: no kernel of its own,
// it takes the scores and loadings of a PCA computed elsewhere (numpy, see
// reference/pca_statistics.py) and goes through the base's own bookkeeping
// (LoadData, PostComponent) as a fitting model does, so that the statistics
// and the stored record are the base's.
#include <cmath>
#include <memory>

#include "model/projection/ProjectionModel.h"
#include "numeric/containers/MissingValue.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/stats/Sta.h"
#include "workset/pipes/BlockData.h"
#include "workset/pipes/PSData.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"

namespace modeltest {

class ReferenceModel : public ProjectionModel {
public:
  ReferenceModel(int number, ModelProject* owner, const NCModelOptions* givenOptions)
      : ProjectionModel(number, owner, givenOptions) {}

  // Loads the data and takes the components one by one.
  void Fit(const PSData& data, const NCDataMatrix<float>& T, const NCDataMatrix<float>& P) {
    Clear();
    LoadData(data);
    for (int a = 1; a <= T.SizeRows(); ++a) {
      xScores.push_back(T[a]);
      xLoadings.push_back(P[a]);
      components = a;
      PostComponent(a, xScores, nullptr, nullptr, 0.5f / a, 0.6f, 0.05f, 10 + a);
    }
  }
  // The workset data as the project hands them out.
  void LoadFromProject() { LoadWSData(); }

  void AutoFit(NCProgress*) override {}
  void SetZeroComponentModel() override { components = 0; }
  NCDataVector<float> GetDModX(int a, TriState::State, TriState::State normalized) const override {
    NCDataVector<float> d = CalculateDMod(GetRawXResiduals(a), a, IsXCentered(), SizeObservations(), nullptr, nullptr);
    if (TriState::Resolve(normalized, options.IsNormalizedDModX())) {
      const double s0 = std::sqrt(GetXResidualVariance(a));
      for (int i = 1; i <= d.Size(); ++i)
        if (!IsNCMisVal(d[i])) d(i, static_cast<float>(d[i] / s0));
    }
    return d;
  }
  NCDataVector<float> GetPModX(int a) const override {
    const int N = SizeObservations();
    NCDataVector<float> p(N, NCMisVal<float>);
    const float df = GetDModModelDF(a), s0 = GetXResidualVariance(a);
    if (IsNCMisVal(s0) || !(df > 0)) return p;
    const NCDataMatrix<float> E = GetRawXResiduals(a);
    const NCDataVector<float> d = GetDModX(a, TriState::No, TriState::No);
    for (int i = 1; i <= N; ++i) {
      const int k = E[i].Size() - E[i].GetNumMisVal();
      const float dfi = GetDModDF_F(a, k, true, N, IsXCentered(), df);
      if (!IsNCMisVal(d[i]) && dfi > 0) p(i, Sta::PFTest(d[i] * d[i], dfi, s0, df));
    }
    return p;
  }
  NCDataMatrix<float> GetXPred(int a, TriState::State, TriState::State, TriState::State) const override {
    return CalcXPred(a, false, false, GetT(), GetP(TriState::No), project, modelNumber, GetXTerms());
  }
  NCPredictions* Predict(PSData*, const char*) const override { return nullptr; }

  // Test access to the base's members and protected operations.
  using ProjectionModel::eigenSS;
  using ProjectionModel::xLoadings;
  using ProjectionModel::xScores;
  using ProjectionModel::tCVSets;
  using ProjectionModel::pCVSets;
  using ProjectionModel::classes;
  using ProjectionModel::observationCVGroups;
  using ProjectionModel::SetObservationCVGroups;
  using ProjectionModel::GetSignificance;
  OldMembers oldMembers;
  bool oldMembersGiven = false;

protected:
  SignificanceE::Significance GetSignificance() const override { return SignificanceE::R1; }
  NCDataMatrix<float> GetRawXResiduals(int a) const override {
    NCDataMatrix<float> E = data;
    for (int j = 1; j <= a && j <= xScores.SizeRows(); ++j) E.AddVprimV(xScores[j], xLoadings[j], -1.0f);
    return E;
  }
  void LoadData(const PSData& workset) override {
    ProjectionModel::LoadData(workset);
    data = workset.GetXData()->values;
  }
  void SetOldMembersToDerivedClass(OldMembers& old) override {
    oldMembers = old;
    oldMembersGiven = true;
  }

private:
  NCDataMatrix<float> data;
};

// Workset data of a centred X block of the given values, one term per
// column (variables 1..K) and observations 1..N.
inline std::unique_ptr<PSData> CentredData(const NCDataMatrix<float>& values) {
  auto* x = new BlockData;
  x->values = values;
  x->centered = true;
  for (int k = 1; k <= values.SizeColumns(); ++k) {
    NCIntegralVector<unsigned long, 0> mothers;
    mothers.push_back(static_cast<unsigned long>(k));
    x->terms.AppendTerm(ColumnTerm(mothers, nullptr, nullptr));
  }
  NCIntegralVector<unsigned long, 0> rows;
  for (int i = 1; i <= values.SizeRows(); ++i) rows.push_back(static_cast<unsigned long>(100 + i));
  return std::make_unique<PSData>(x, nullptr, &rows, nullptr, nullptr);
}

}  // namespace modeltest
