#pragma once
// The products of SkinnyProducts.h with float vectors and float arithmetic:
// E V and E' U for V and U of W float columns (a multiple of
// kNCSkinnyLanes), each sum running in float over a few products only
// before it goes into a double sum, as the PCA fit's one-read iteration
// sums (FloatNipalsKernels.h): eight lanes per instruction instead of four
// and no conversion of every cell. A result differs from the double
// products by float rounding of those few terms, not of the whole row or
// column:
//   E V:  each lane sums runs of kNCFloatSkinnyColumnRun columns in float,
//   E' U: each lane sums runs of kNCFloatSkinnyRowRun rows in float,
// the runs' sums added in double in a fixed order. The blocks and tiles
// depend on the shape alone: the same bits whatever the number of threads,
// and each column of the result depends only on its own column of V (U).
// The matrix must be complete (no missing cells).
#include <vector>

#include "numeric/containers/NCDataMatrix.h"

// Products a float sum holds before it goes into the double sums.
inline constexpr int kNCFloatSkinnyColumnRun = 16;
inline constexpr int kNCFloatSkinnyRowRun = 8;

// out[i * W + l] = sum over j of E(i + 1, j + 1) * V[j * W + l].
void NCFloatSkinnyTimes(const NCDataMatrix<float>& E, const float* V, int W, double* out);

// out[j * W + l] = sum over i of E(i + 1, j + 1) * U[i * W + l]; scratch as
// for NCSkinnyTransposeTimes.
void NCFloatSkinnyTransposeTimes(const NCDataMatrix<float>& E, const float* U, int W, double* out,
                                 std::vector<double>* scratch = nullptr);

// The pieces of both for callers that go through a matrix once for both
// products (each on the calling thread alone, the matrix complete, W a
// multiple of kNCSkinnyLanes): out[(i - i0) * W + l] = row i of E V for
// i0 <= i < i1, summed as NCFloatSkinnyTimes sums it; and Q[j * W + l] +=
// the sum over those rows of E(i + 1, j + 1) * U[(i - i0) * W + l] for
// c0 <= j < c1, in runs of kNCFloatSkinnyRowRun rows from i0.
void NCFloatSkinnyTimesRows(const NCDataMatrix<float>& E, const float* V, int W, int i0, int i1, double* out);
void NCFloatSkinnyAddTransposeRows(const NCDataMatrix<float>& E, const float* U, int W, int i0, int i1, int c0,
                                   int c1, double* Q);
