#pragma once
// The inner products of every pair of columns of a complete float matrix
// (X'X, k x k), summed apart for groups of its rows, and the products of
// its rows with a few vectors, for iterations that work on X'X instead of
// on X when X has many more rows than columns.
//
// Every element is one running sum over the rows in their order within a
// block of rows whose size depends on n alone, the blocks' parts added in
// block order on the sleeping helpers of NCMultiThreading::RunTasks: the
// results have the same bits for any number of threads, and with or
// without the processor's vector instructions (a product of two floats is
// exact in double, and the products with double vectors go through fused
// multiply-adds either way).

// grams[(g * k + i) * k + j] = sum over the rows r with groupOf[r] == g of
// rows[r][i] * rows[r][j], for g = 0 .. groups - 1 and i, j = 0 .. k - 1
// (both triangles). rows[r] points at the first element of row r; groupOf
// null puts every row in group 0; a row whose group is outside 0 ..
// groups - 1 is left out.
void NCColumnGramsByGroup(const float* const* rows, int n, int k, const int* groupOf, int groups, double* grams);

// out[j] = sum over r of rows[r][j] * t[r], j = 0 .. k - 1, in double.
void NCColumnsTimesVector(const float* const* rows, int n, int k, const float* t, double* out);

// Both of the above from one read of the rows, with the bits of each: the
// groups' Gram matrices into grams and the products with t (of every row,
// whatever its group) into out.
void NCColumnGramsByGroupAndTimesVector(const float* const* rows, int n, int k, const int* groupOf, int groups,
                                        double* grams, const float* t, double* out);

// out[(r - r0) * lanes + l] = sum over j of rows[r][j] * vectors[j * lanes + l]
// for the rows r0 .. r1 - 1 and l = 0 .. lanes - 1, each sum in the order of
// j; lanes is a multiple of 4. For the caller's own blocks of rows: it runs
// on the calling thread.
void NCRowsTimesLanes(const float* const* rows, int r0, int r1, int k, const double* vectors, int lanes, double* out);
