#pragma once
// LU decomposition with implicit partial pivoting and the matching solver,
// on 1-based row arrays (rows a[1..n], elements 1..n), in T.

// Replaces a by L and U of a row-permuted copy of itself (L's unit diagonal
// not stored). pivots[1..n] receives the row exchanged with row j at step j,
// *parity +1 or -1 for an even or odd number of exchanges. False, with a
// unchanged, when a row is entirely zero. A zero pivot is replaced by 1e-20,
// so other singular matrices decompose into very large values.
template <typename T>
bool DecomposeLU(T** a, int n, int* pivots, T* parity);

// Solves A x = b for the decomposition above; b[1..n] is replaced by x.
template <typename T>
void SolveLU(T* const* a, int n, const int* pivots, T* b);
