#pragma once
// Messages and small helpers shared by the chart implementations.
#include "plot/plots/PlotExceptions.h"

class Title;

namespace chartlayer {

inline constexpr char kStyleIndexOutOfRange[] = "Chart Style index out of range.";
// The tolerance under which two contour levels are the same (2^-23).
inline constexpr double kLevelTolerance = 1.1920928955078125e-07;

// A stored style count above this is not believed: a forged settings file
// would otherwise have copies make that many styles.
inline constexpr int kMaxStoredStyles = 65536;

// Copies one value unless the other object refuses to give it: a
// configuration-backed axis, say, keeps no data range. What the other does
// not keep stays as it was here.
template <class Step>
void CopyIfKept(Step step) {
  try {
    step();
  } catch (const RuntimeError&) {
  }
}

// A title of a chart control takes another title's look: border, interior,
// font, adjustment and visibility. The text stays: it is the plot's own, and
// a stored look keeps none.
void CopyTitleLook(Title& target, const Title& source);

}  // namespace chartlayer
