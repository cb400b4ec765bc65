#pragma once
// The 8 x 4 table and its response that reference/y_orthogonal_pls.py runs
// numpy's Y-orthogonal components on; the kernel's tests and the OSC
// filter's tests both check against that run.
#include "numeric/containers/NCDataMatrix.h"

namespace yorthogonalref {

inline NCDataMatrix<float> X() {
  static const float kX[8][4] = {{2.0f, 1.1f, -0.7f, 0.4f},  {1.2f, -0.3f, 0.9f, 1.5f},  {-0.8f, 1.9f, -1.2f, 0.2f},
                                 {0.5f, -1.4f, 1.6f, -0.9f}, {-1.7f, 0.6f, -0.3f, -1.8f}, {0.9f, 0.8f, 0.4f, 1.1f},
                                 {-0.4f, -1.6f, 0.7f, -0.6f}, {1.3f, 0.2f, -1.5f, 0.8f}};
  NCDataMatrix<float> x(8, 4, 0.0f);
  for (int i = 1; i <= 8; ++i)
    for (int k = 1; k <= 4; ++k) x(i, k, kX[i - 1][k - 1]);
  return x;
}

inline NCDataMatrix<float> Y() {
  static const float kY[8] = {1.0f, 0.6f, -0.9f, 0.4f, -1.2f, 0.7f, -0.2f, 0.1f};
  NCDataMatrix<float> y(8, 1, 0.0f);
  for (int i = 1; i <= 8; ++i) y(i, 1, kY[i - 1]);
  return y;
}

}  // namespace yorthogonalref
