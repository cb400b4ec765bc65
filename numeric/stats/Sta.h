#pragma once
// Distribution functions behind the significance limits and tests of the
// models, model trees and clusterings: the F test of two variances and its
// critical value, Student's t quantile, hypergeometric table probabilities,
// binomial coefficients and Fisher's exact test on r x c tables.
//
// Single precision at the interfaces, double precision inside. Invalid
// arguments give the documented return values (-99, -1, 0); only the exact
// test on tables larger than 2 x 2 raises NCError.

namespace Sta {

// Which tail the 2 x 2 exact test adds up.
enum SidedNess : int {
  TowardsSmallerFirstCell = 0,
  TowardsLargerFirstCell = 1,
  TwoSided = 2,
};

// P(F(df1, df2) > s1 / s2); -99 when a variance is -99 or negative, or a
// degree of freedom is not positive.
float PFTest(float s1, float df1, float s2, float df2);

// The F value x with P(F(df1, df2) > x) = p; -1 when p is not strictly
// between 0 and 1 or a degree of freedom is not positive.
float FFTest(float df1, float df2, float p);

// The t >= 0 with P(|T| < t) = q for df degrees of freedom, q = 2p - 1 when
// fromOneSided is set, else q = p; 0 when q lies outside [0, 1] or df is not
// positive.
float GetStudentsT(float p, float df, bool fromOneSided);

// Hypergeometric probability of the 2 x 2 table (a, b; c, d) given its
// margins.
long double GetTableProbability(int a, int b, int c, int d);

// n over k, rounded to the nearest integer.
long double BinomialCoefficient(int n, int k);

// p-value of Fisher's exact test of the rows x cols table given row by row.
// 2 x 2 tables are summed directly by the sidedness; larger tables go
// through the network algorithm (always two-sided), exact throughout or,
// with hybrid set, with asymptotic tail probabilities where the expected
// counts allow. workspace (in 4-byte units) sizes the algorithm's hash
// tables. Raises NCError "Error in fexact.\n..." on a bad table or a
// workspace too small for it.
float GetFisherExactProbability(const int* table, int rows, int cols, bool hybrid, SidedNess sidedness,
                                int workspace);

}  // namespace Sta
