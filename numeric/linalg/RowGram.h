#pragma once
// The inner products of every pair of rows of a complete float matrix (the
// observations' kernel matrix G = X X'), for iterations that work on G
// instead of on X when X has many more columns than rows.
//
// G is formed like a matrix product, blocked for the caches, its tiles
// spread over the sleeping helpers of NCMultiThreading::RunTasks. Every
// element is one running sum over the columns in their order, so G has the
// same bits for any number of threads and with or without the processor's
// vector instructions: a product of two floats is exact in double, so a
// fused multiply-add rounds as a separate addition does.

// g[i * n + j] = sum over c of rows[i][c] * rows[j][c], c = 0 .. k - 1, for
// i, j = 0 .. n - 1 (both triangles). rows[i] points at the first element of
// row i.
void NCRowGram(const float* const* rows, int n, int k, double* g);

// The same with the vector instructions switched off, for tests that
// compare the two forms.
void NCRowGramPortable(const float* const* rows, int n, int k, double* g);
