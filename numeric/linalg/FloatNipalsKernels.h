#pragma once

// The kernels of the PCA's NIPALS iteration on a complete float table, in
// float arithmetic: eight products per instruction instead of the four of
// the double kernels, and no conversion of every cell to double. Each sum
// runs in float over a few products only (at most sixteen per lane before
// it goes into a double sum), so a result differs from the double kernels'
// by float rounding of those few terms, not of the whole row or column.
// Within a process the same inputs give the same bits, whichever thread
// forms them. Positions count from 1, as in the matrix's rows.

// out[r] = a'b[r] over positions 1..n for four rows b[0..3]; next, when
// given, names the four rows read after these, whose start is fetched while
// these are summed.
void NCFloatDot4(const float* a, const float* const b[4], int n, double out[4], const float* const next[4] = nullptr);
// The same for one row.
double NCFloatDot(const float* a, const float* b, int n);
// sums[j - 1] += f[0] x[0][j] + f[1] x[1][j] + f[2] x[2][j] + f[3] x[3][j],
// the four products summed in float, for j = 1..n. next, when given, names
// the four rows read after these: rows too short for the dot products'
// fetching ahead are fetched while these are added, instead of only when
// their own dot products ask for them.
void NCFloatAddScaled4(double* sums, const float* const x[4], const float f[4], int n,
                       const float* const next[4] = nullptr);
// sums[j - 1] += f x[j] for j = 1..n.
void NCFloatAddScaled(double* sums, const float* x, float f, int n);
