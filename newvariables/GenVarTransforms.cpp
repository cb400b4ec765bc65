// Log10, Ln, Exp, Abs, Sqrt cell by cell; Shift and Norm per segment.
#include <algorithm>
#include <cmath>
#include <string>

#include "newvariables/FormulaReporting.h"
#include "newvariables/GenVarBuiltins.h"
#include "newvariables/GenVarMatrix.h"
#include "newvariables/GenVarPhaseInfo.h"

namespace {

// Start value for the minimum search in GVNorm, and negated for the maximum, so that any finite
// cell replaces it.
constexpr float kGenVarLargestFloat = 3.4028235e38f;

// -1, 0 or 1 as a is smaller, equal or greater than b, within one float
// epsilon scaled to the larger magnitude.
int CompareWithTolerance(double a, double b) {
  int e = 0;
  // frexp yields the power of two just above the larger magnitude. For 8 the exponent is 4, so the
  // tolerance is 16 epsilons, about 1.9e-6. Being relative, it never makes a finite nonzero value
  // equal to 0.
  std::frexp(std::fabs(a) > std::fabs(b) ? a : b, &e);
  const double delta = 1.1920928955078125e-7 * std::ldexp(1.0, e);
  const double d = a - b;
  return d > delta ? 1 : (d < -delta ? -1 : 0);
}

GenVarMatrixStruct* FailTransform(GenVarMatrixStruct* m, const char* message) {
  DeleteGenVarMatrix(m);
  SetFormulaMessage(message);
  return nullptr;
}

// Calls f(first, last) for every segment, or once for the whole column.
template <class F>
bool ForEachGenVarSegment(const GenVarMatrixStruct* m, F f) {
  const GenVarPhaseInfo& info = CurrentGenVarPhaseInfo();
  if (!info.IsBatch()) {
    f(1, m->rowCount);
    return true;
  }
  for (int s = 1; s <= info.SizeBatchesTimesPhases(); ++s) {
    int offset = 0, length = 0;
    if (!info.GetPhaseOffsetAndLength(s, offset, length)) return false;
    // A segment past the last row arrives with last below first, so the callback must cope with an
    // empty range. Unselected segments are visited too, which leaves the selection test to the
    // callback.
    f(offset, std::min(m->rowCount, offset + length - 1));
  }
  return true;
}

}  // namespace

// Works in place. Missing and unselected cells keep their values, and the first illegal value
// discards the whole matrix and returns null.
GenVarMatrixStruct* GVElementTransform(GVTransform kind, GenVarMatrixStruct* m) {
  static const char* const kNames[] = {"Log10", "Ln", "Exp", "Abs", "Sqrt"};
  const GenVarPhaseInfo& info = CurrentGenVarPhaseInfo();
  for (int c = 1; c <= m->columnCount; ++c) {
    // The name table is indexed by the enum value, so its order must match that of GVTransform.
    SetGenVarColumnName(m, c, std::string(kNames[static_cast<int>(kind)]) + "(" + GetGenVarColumnName(m, c) + ")");
    for (int r = 1; r <= m->rowCount; ++r) {
      float& cell = m->columns[c][r];
      if (cell == kGenVarMissing || !info.IsObsSelected(r)) continue;
      const long double x = cell;
      switch (kind) {
        case GVTransform::Log10:
        case GVTransform::Ln: {
          const bool ten = kind == GVTransform::Log10;
          if (x <= 0) return FailTransform(m, ten ? "Illegal value in Log10()!" : "Illegal value in Ln().");
          const float y = static_cast<float>(ten ? std::log10(x) : std::log(x));
          if (std::isinf(y) && y > 0) return FailTransform(m, ten ? "Illegal value in Log10()!" : "Illegal value in Ln().");
          cell = y;
          break;
        }
        case GVTransform::Exp: {
          const float y = static_cast<float>(std::exp(x));
          // Tested after narrowing to float, where the limit is lower: the exponential of 100 is
          // about 2.7e43, which a long double holds but a float does not.
          if (!std::isfinite(y)) return FailTransform(m, "Numerical overflow in Exp().");
          cell = y;
          break;
        }
        case GVTransform::Abs: cell = std::fabs(cell); break;
        default:
          if (x < 0) return FailTransform(m, "Sqrt() was called with a negative value.");
          cell = static_cast<float>(std::sqrt(x));
      }
    }
  }
  return m;
}

// Subtracts the reference cell of each segment from its selected cells, so 3, 5, 4 becomes 0, 2,
// 1. The reference is sought without regard to the selection.
GenVarMatrixStruct* GVShift(GenVarMatrixStruct* m) {
  const GenVarPhaseInfo& info = CurrentGenVarPhaseInfo();
  const bool ok = ForEachGenVarSegment(m, [&](int first, int last) {
    for (int c = 1; c <= m->columnCount; ++c) {
      float* cells = m->columns[c];
      // A segment that starts with a missing cell is shifted by its first
      // present cell.
      int ref = first;
      while (ref <= last && cells[ref] == kGenVarMissing) ++ref;
      if (ref > last) continue;
      // Held as a copy, because the loop below changes the reference cell itself.
      const float b = cells[ref];
      if (CompareWithTolerance(b, 0) == 0) continue;
      for (int r = first; r <= last; ++r)
        if (cells[r] != kGenVarMissing && info.IsObsSelected(r)) cells[r] -= b;
    }
  });
  if (!ok) return FailTransform(m, "Illegal value in Shift().");
  for (int c = 1; c <= m->columnCount; ++c) SetGenVarColumnName(m, c, "Shift(" + GetGenVarColumnName(m, c) + ")");
  return m;
}

// Scales the selected cells of each segment to the range 0 to 1. For 2, 4, 6 the minimum is 2 and
// the scale 1/4, which gives 0, 0.5, 1.
GenVarMatrixStruct* GVNorm(GenVarMatrixStruct* m) {
  const GenVarPhaseInfo& info = CurrentGenVarPhaseInfo();
  const bool ok = ForEachGenVarSegment(m, [&](int first, int last) {
    for (int c = 1; c <= m->columnCount; ++c) {
      float* cells = m->columns[c];
      float lo = kGenVarLargestFloat, hi = -kGenVarLargestFloat;
      for (int r = first; r <= last; ++r)
        if (cells[r] != kGenVarMissing && info.IsObsSelected(r)) {
          lo = std::min(lo, cells[r]);
          hi = std::max(hi, cells[r]);
        }
      // Equal bounds would divide by zero, so a constant segment keeps scale 1 and its cells
      // become about 0. If no cell qualified, the next loop has nothing to change.
      const float scale = CompareWithTolerance(lo, hi) != 0 ? 1.0f / (hi - lo) : 1.0f;
      for (int r = first; r <= last; ++r)
        if (cells[r] != kGenVarMissing && info.IsObsSelected(r)) cells[r] = (cells[r] - lo) * scale;
    }
  });
  if (!ok) return FailTransform(m, "Illegal value in Norm().");
  // Named only after success, since the failure path has already deleted the matrix.
  for (int c = 1; c <= m->columnCount; ++c) SetGenVarColumnName(m, c, "Norm(" + GetGenVarColumnName(m, c) + ")");
  return m;
}
