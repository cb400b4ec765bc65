#pragma once
// Tolerant comparison of two computed doubles: 1 when a is greater than b
// beyond the tolerance, -1 when smaller, 0 when equal within it. The
// tolerance is scaled by the binary exponent of the larger operand.
int CompareDoubles(double a, double b, double epsilon);
