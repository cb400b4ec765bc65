#pragma once
// Numeric helpers the plots share: widening an axis range around its
// centre, the standard normal distribution and its inverse, and the natural
// cubic spline that smooths a series.

namespace OvPlot {

// Widens (factor >= 1) or narrows (factor < 1) [min, max] around its centre
// by factor. Either bound -99 (missing) leaves both alone; equal bounds get
// a substitute width of max(|max| * 0.01, 0.1).
void AdjustRange(double& min, double& max, double factor);

}  // namespace OvPlot

// P(Z <= z) for a standard normal Z (polynomial approximation).
double NormalProbability(double z);
// The z with P(Z <= z) = p, by bisection on [-6, 6] to 0.001; 0 for p outside (0, 1).
double NormalQuantile(double p);

// Second derivatives of the cubic spline through (x[i], y[i]); a slope of
// 1e30 or more gives a natural end. Returns false (y2 untouched) for fewer
// than two points or x values that do not increase strictly.
bool ComputeSplineSecondDerivatives(const float* x, const float* y, int n, double startSlope, double endSlope,
                                    float* y2);
// m equally spaced points of the spline from x[0] to x[n-1].
void SampleSpline(const float* x, const float* y, const float* y2, int n, float* xOut, float* yOut, int m);
// m points of the spline through n points. The points are taken in order of
// x; a repeated x value makes no spline. Returns false, with the outputs
// untouched, for fewer than two points, m below 2 or a repeated x.
bool MakeSplineCurve(const float* x, const float* y, int n, int m, double startSlope, double endSlope, float* xOut,
                     float* yOut);
