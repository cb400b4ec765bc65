#pragma once
// The Golub-Reinsch singular value decomposition on 1-based row arrays.

// Decomposes the m x n matrix a (rows a[1..m], elements 1..n, m >= n) into
// U diag(w) V': a is overwritten by U, w[1..n] receives the singular values
// (not negative, not sorted) and v[1..n] the rows of V. All arithmetic is in
// T. False when a singular value does not converge within the iteration
// limit; a, w and v then hold partly transformed values.
template <typename T>
bool DecomposeSVD(T** a, int m, int n, T* w, T** v);

// |a| sqrt(1 + (b/a)^2) with the larger magnitude as a: no overflow or
// underflow on the way to the result.
template <typename T>
T SafeHypotenuse(T a, T b);
