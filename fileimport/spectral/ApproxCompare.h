#pragma once
// Equality of reals read from instrument files (axis starts, spacings)
// within epsilon times the binary magnitude of the larger of the two:
// 1 when a > b beyond the tolerance, -1 when a < b beyond it, else 0.
// Readers pass kApproxCompareEpsilon, the spacing of floats at 1.
constexpr double kApproxCompareEpsilon = 1.1920928955078125e-7;

int ApproxCompare(double a, double b, double epsilon);
