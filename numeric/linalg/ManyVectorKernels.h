#pragma once
// Kernels that serve several vectors with one read of a float row: the
// products of a row with many double vectors, and the row added into many
// column sums with a factor each. They let rounds that fit on the same
// matrix share its reads, so that a pass does many multiply-adds per
// element read.
//
// Each sum is formed in an order fixed by its length alone (whatever the
// number of vectors served together or of rows added at once), in a
// version for the processor at hand chosen once per process, so the bits
// never depend on how the work was split among threads.
#include <cstddef>

// out[r * count + g] = sum over j = 0 .. n - 1 of w[g * stride + j] * x[r][j]
// for the rows r = 0 .. rows - 1 and g = 0 .. count - 1; w holds exact
// copies of float values.
void NCDotsWithManyVectors(const double* w, std::size_t stride, int count, const float* const* x, int rows, int n,
                           double* out);

// sums[g * stride + j] += factors[r * count + g] * x[r][j] for the rows
// r = 0 .. rows - 1 in that order, g = 0 .. count - 1, j = 0 .. n - 1: each
// addition rounded on its own, exactly as adding the rows one by one.
void NCAddRowsToManySums(double* sums, std::size_t stride, int count, const double* factors, const float* const* x,
                         int rows, int n);

// The columns of one sweep over count rows of sums (of width columns in
// all), so that the sums of all of them for those columns stay in the
// first-level cache: a multiple of 8, at most 2048. No sum's bits depend on
// it.
int NCSumsTile(int count, int width);

// The most rows NCAddRowsToSlotSums takes at once.
constexpr int kNCSlotSumsRows = 64;

// sums[slot[r] * stride + j] += factor[r] * x[r][j] for the rows
// r = 0 .. rows - 1 (rows <= kNCSlotSumsRows), j = 0 .. n - 1, with
// 0 <= slot[r] < slots: each slot's sums take its rows in order, rounded
// one addition at a time, whatever the other slots' rows. The rows are
// sorted by slot first, so that each slot's rows go in at once, by tiles
// of tile columns (a slot's sums of a tile stay in the first-level cache).
void NCAddRowsToSlotSums(double* sums, std::size_t stride, int slots, const int* slot, const double* factor,
                         const float* const* x, int rows, int n, int tile);
