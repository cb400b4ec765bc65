#pragma once
// Products of a float data matrix with a few vectors at once: E V and E' U,
// V and U holding W columns (a multiple of kNCSkinnyLanes). One read of the
// matrix serves every vector, with W multiply-adds per element read, so the
// pass is bound by arithmetic rather than by memory and gains from every
// thread.
//
// Sums are in double precision, split into blocks and tiles that depend on
// the shape alone and added in a fixed order: the same bits whatever the
// number of threads. Each column of the result depends only on its own
// column of V (U), never on which other columns go along. The matrix must
// be complete (no missing cells); the callers check that.
#include <vector>

#include "numeric/containers/NCDataMatrix.h"

// The vectors go through the kernels in groups of this many.
inline constexpr int kNCSkinnyLanes = 8;

// out[i * W + l] = sum over j of E(i + 1, j + 1) * V[j * W + l], for
// i < N and l < W: V is K x W row by row, out is N x W row by row.
void NCSkinnyTimes(const NCDataMatrix<float>& E, const double* V, int W, double* out);

// out[j * W + l] = sum over i of E(i + 1, j + 1) * U[i * W + l], for
// j < K and l < W: U is N x W row by row, out is K x W row by row. scratch,
// when given, holds the partial sums of the row blocks: a caller that
// repeats the product keeps its memory from one call to the next.
void NCSkinnyTransposeTimes(const NCDataMatrix<float>& E, const double* U, int W, double* out,
                            std::vector<double>* scratch = nullptr);

// The layout the E' U products share: column tiles of tile columns and
// about 64 tasks of row blocks times tiles, each block a multiple of
// rowMultiple rows; the layout depends on the shape alone.
struct NCSkinnyBlocking {
  int tiles, blocks, rowsPerBlock;
};
NCSkinnyBlocking NCSkinnyTransposeBlocking(int N, int K, int tile, int rowMultiple);
// The sums of the row blocks after the first (block b at (b - 1) * size),
// held in scratch when given, else in own. They are not zeroed here: each
// task zeroes the columns it adds into (NCZeroSkinnyColumns), on the team,
// where one thread clearing them all had the others wait for it.
double* NCSkinnyPartials(std::vector<double>* scratch, std::vector<double>& own, std::size_t size, int blocks);
// Zeroes columns [c0, c1) of sums of W lanes a column.
void NCZeroSkinnyColumns(double* Q, int W, int c0, int c1);
// out[m] += the blocks' sums at m in block order, for m < size, by
// stretches of the result on the team.
void NCAddSkinnyPartials(double* out, const double* partial, std::size_t size, int blocks);
