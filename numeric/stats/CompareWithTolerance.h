#pragma once
// Compares two numbers with a tolerance relative to the larger magnitude:
// with m the one of a and b of larger magnitude (b when the magnitudes are
// equal) and e its binary exponent (m = f * 2^e, 0.5 <= |f| < 1; e = 0 for
// zero), a and b are equal when |a - b| <= epsilon * 2^e. Returns 0 when
// equal, 1 when a is greater, -1 when a is smaller.
int CompareWithTolerance(double a, double b, double epsilon);
