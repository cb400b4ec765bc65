#pragma once
// An OSC filter the project can keep as its spectral filter, for the tests
// of what the series and accessors show of the project's filter.
#include <cmath>
#include <string>

#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCStringVector.h"
#include "numeric/scaling/NCScale.h"
#include "spectral/OSCModel.h"
#include "spectral/SpectralModel.h"

namespace projecttest {

// Twelve observations and four variables with two orthogonal components;
// the caller owns the filter.
inline OSCModel* TwoComponentOSCFilter() {
  const int N = 12, K = 4;
  NCDataMatrix<float> x(N, K, 0.0f), y(N, 1, 0.0f);
  NCStringVector xNames, yNames, obsNames;
  NCScale xScale(K), yScale(1);
  for (int r = 1; r <= N; ++r) {
    const double b = (r % 2 == 0 ? 1.0 : -1.0);
    const double a = std::sqrt(1.5) * ((r - 1) / 2 % 2 == 0 ? 1.0 : -1.0);
    const double c = 0.3 * std::sin(static_cast<double>(r));
    y(r, 1, static_cast<float>(b));
    for (int k = 1; k <= K; ++k)
      x(r, k, static_cast<float>(0.5 * a + (k % 2 == 0 ? -0.5 : 0.5) * b + c * static_cast<double>(k - 2)));
    obsNames.push_back(CString(("O" + std::to_string(r)).c_str()));
  }
  for (int k = 1; k <= K; ++k) {
    xNames.push_back(CString(("X" + std::to_string(k)).c_str()));
    xScale.SetType(k, NCScale::ScaleCenter);
  }
  yNames.push_back(CString("Y"));
  yScale.SetType(1, NCScale::ScaleCenter);
  auto* osc = new OSCModel(&x, &y, {&xNames}, {&yNames}, {&obsNames}, nullptr, nullptr, &xScale, &yScale, 0);
  osc->NextComponent();
  osc->NextComponent();
  // The project's numbers of the rows and columns, as a filter fitted in
  // the project keeps them.
  auto* observations = new SpectralModel::IDVector();
  for (unsigned long o = 1; o <= static_cast<unsigned long>(N); ++o) observations->push_back(o);
  osc->SetObsIDs(observations);
  auto* variables = new SpectralModel::IDVector();
  for (unsigned long v = 2; v <= static_cast<unsigned long>(K) + 1; ++v) variables->push_back(v);
  osc->SetOriginalIDs(variables);
  return osc;
}

}  // namespace projecttest
