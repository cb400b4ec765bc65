#include "numeric/optimize/OneDimMinimum.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/ncutil/NCError.h"
#include "platform/ncutil/NCProgress.h"

namespace {

constexpr double kGrowth = 1.618034;           // downhill steps grow by the golden ratio
constexpr double kLongestParabolicStep = 100.0;  // in units of the last step
constexpr double kSmallestDenominator = 1e-20;
constexpr double kGoldenShort = 0.38196601;      // 2 - golden ratio
constexpr double kGoldenLong = 0.61803399;       // golden ratio - 1

// Counts the evaluations of the bracket walk and refuses to go past the cap.
class CountedFunction {
public:
  explicit CountedFunction(OneDimMinimum::CallBack* f) : function(f) {}
  float operator()(float x) {
    if (++evaluations > OneDimMinimum::kMaxBracketEvaluations)
      throw NCError(CString("No minimum could be bracketed: the function keeps decreasing"));
    return function->Evaluate(x);
  }

private:
  OneDimMinimum::CallBack* function;
  int evaluations = 0;
};

}  // namespace

void OneDimMinimum::BracketMinimum(CallBack* function, float* pa, float* pb, float* pc, float* pfa, float* pfb,
                                   float* pfc) {
  CountedFunction f(function);
  float& a = *pa;
  float& b = *pb;
  float& c = *pc;
  float& fa = *pfa;
  float& fb = *pfb;
  float& fc = *pfc;
  fa = f(a);
  fb = f(b);
  // Walk downhill from a to b.
  if (fb > fa) {
    std::swap(a, b);
    std::swap(fa, fb);
  }
  c = static_cast<float>(b + kGrowth * (b - a));
  fc = f(c);
  while (fb > fc) {
    // The vertex u of the parabola through (a, fa), (b, fb), (c, fc).
    const float r = (b - a) * (fb - fc);
    const float q = (b - c) * (fb - fa);
    const float diff = q - r;
    const double magnitude = std::max(static_cast<double>(std::fabs(diff)), kSmallestDenominator);
    const double d = diff > 0.0f ? magnitude : -magnitude;
    float u = static_cast<float>(b - ((b - c) * q - (b - a) * r) / (2.0 * d));
    const float ulim = static_cast<float>(b + kLongestParabolicStep * (c - b));
    float fu;
    if ((b - u) * (u - c) > 0.0f) {
      // Between b and c.
      fu = f(u);
      if (fu < fc) {
        a = b;
        b = u;
        fa = fb;
        fb = fu;
        return;
      }
      if (fu > fb) {
        c = u;
        fc = fu;
        return;
      }
      u = static_cast<float>(c + kGrowth * (c - b));
      fu = f(u);
    } else if ((c - u) * (u - ulim) > 0.0f) {
      // Between c and the longest step allowed.
      fu = f(u);
      if (fu < fc) {
        b = c;
        c = u;
        u = static_cast<float>(c + kGrowth * (c - b));
        fb = fc;
        fc = fu;
        fu = f(u);
      }
    } else if ((u - ulim) * (ulim - c) >= 0.0f) {
      // At or beyond the longest step: take the longest step.
      u = ulim;
      fu = f(u);
    } else {
      u = static_cast<float>(c + kGrowth * (c - b));
      fu = f(u);
    }
    a = b;
    b = c;
    c = u;
    fa = fb;
    fb = fc;
    fc = fu;
  }
}

float OneDimMinimum::GoldenSectionSearch(CallBack* f, float ax, float bx, float cx, float tol, float* xmin) {
  // The values reported climb towards -ln(tol), reached when the relative
  // width of the bracket equals tol; the range is set from the first value.
  const float goal = static_cast<float>(-std::log(static_cast<double>(tol)));
  NCProgress progress("Golden Section Search", goal, goal, false, true, true, nullptr);
  float x0 = ax;
  float x3 = cx;
  float x1, x2;
  if (std::fabs(bx - ax) < std::fabs(cx - bx)) {
    x1 = bx;
    x2 = static_cast<float>(bx + kGoldenShort * (cx - bx));
  } else {
    x2 = bx;
    x1 = static_cast<float>(bx - kGoldenShort * (bx - ax));
  }
  float f1 = f->Evaluate(x1);
  float f2 = f->Evaluate(x2);
  for (int step = 0; step < kMaxGoldenSectionSteps && tol * (std::fabs(x1) + std::fabs(x2)) < std::fabs(x3 - x0);
       ++step) {
    const float reached =
        static_cast<float>(-std::log(static_cast<double>(std::fabs(x3 - x0)) / (std::fabs(x1) + std::fabs(x2))));
    if (step == 0) progress.SetRange(std::min(reached, goal), goal);
    if (!progress.SetValue(reached)) break;
    if (f1 > f2) {
      x0 = x1;
      x1 = x2;
      x2 = static_cast<float>(kGoldenLong * x1 + kGoldenShort * x3);
      f1 = f2;
      f2 = f->Evaluate(x2);
    } else {
      x3 = x2;
      x2 = x1;
      x1 = static_cast<float>(kGoldenLong * x2 + kGoldenShort * x0);
      f2 = f1;
      f1 = f->Evaluate(x1);
    }
  }
  if (f1 < f2) {
    *xmin = x1;
    return f1;
  }
  *xmin = x2;
  return f2;
}
