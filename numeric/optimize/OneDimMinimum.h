#pragma once
// Minimum of a function of one float variable that the caller supplies as
// an object: BracketMinimum walks downhill from two start points until
// three points enclose a minimum, and GoldenSectionSearch narrows such a
// bracket to a relative tolerance. All points and values are floats.

class OneDimMinimum {
public:
  // The function to minimise. Evaluate may throw; the exception passes
  // through both searches unchanged.
  struct CallBack {
    virtual ~CallBack() = default;
    virtual float Evaluate(float x) = 0;
  };

  // In: *a and *b, two distinct start points. Out: *b between *a and *c,
  // with *fb <= *fa and *fb <= *fc. Raises NCError when no bracket is found
  // within a bounded number of evaluations (a function that keeps
  // decreasing).
  static void BracketMinimum(CallBack* f, float* a, float* b, float* c, float* fa, float* fb, float* fc);

  // ax, bx, cx: a bracket as BracketMinimum leaves it; tol: the relative
  // width at which the search stops. Returns the smallest value found and
  // stores its position in *xmin. A break request ends the search with the
  // best point found so far.
  static float GoldenSectionSearch(CallBack* f, float ax, float bx, float cx, float tol, float* xmin);

  OneDimMinimum& operator=(const OneDimMinimum&) { return *this; }

  // The most function evaluations BracketMinimum makes.
  static constexpr int kMaxBracketEvaluations = 1000;
  // The most golden-section steps: far more than narrowing any finite float
  // bracket needs, so the limit only ends searches whose width cannot shrink
  // (a tolerance of 0, a bracket with an infinite end).
  static constexpr int kMaxGoldenSectionSteps = 1000;
};
