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
