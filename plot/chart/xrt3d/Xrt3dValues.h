#pragma once
// Reading and writing single numbered properties of the 3D chart control:
// integers, yes/no values (true only for 1), doubles both ways, records as
// the control's own address.
#include "platform/charts/ch3d/Xrt3d.h"

namespace xrt3d {

inline int GetInt(int chart, int id) {
  int value = 0;
  Xrt3dGetValues(chart, id, &value, 0);
  return value;
}
inline bool GetBool(int chart, int id) { return GetInt(chart, id) == 1; }
inline double GetDouble(int chart, int id) {
  double value = 0;
  Xrt3dGetValues(chart, id, &value, 0);
  return value;
}
inline void SetInt(int chart, int id, int value) { Xrt3dSetValues(chart, id, value, 0); }
inline void SetBool(int chart, int id, bool value) { Xrt3dSetValues(chart, id, value ? 1 : 0, 0); }
inline void SetDouble(int chart, int id, double value) { Xrt3dSetValues(chart, id, value, 0); }

}  // namespace xrt3d

namespace xrt3d {
// Control line patterns 2..7 are the model's line styles 0..5 (1 draws no
// line); control symbols 1..16 are the model's shapes 0..15 (1: none).
inline int StyleOfPattern(int pattern) { return pattern >= 2 && pattern <= 7 ? pattern - 2 : 0; }
inline int PatternOfStyle(int style) { return style >= 0 && style <= 5 ? style + 2 : 2; }

// The control numbers its border types 0 none, 1 3D out, 2 3D in, 3 shadow,
// 4 plain, 5 etched in, 6 etched out, 7 frame in, 8 frame out, 9 bevel; the
// model keeps the etched pair before shadow and plain. Anything else is no
// border either way.
inline int BorderTypeOfControl(int control) {
  constexpr int kModel[10] = {0, 1, 2, 5, 6, 4, 3, 7, 8, 9};
  return control >= 0 && control <= 9 ? kModel[control] : 0;
}
inline int ControlOfBorderType(int type) {
  constexpr int kControl[10] = {0, 1, 2, 6, 5, 3, 4, 7, 8, 9};
  return type >= 0 && type <= 9 ? kControl[type] : 0;
}
inline int ShapeOfSymbol(int symbol) { return symbol >= 1 && symbol <= 16 ? symbol - 1 : 0; }
inline int SymbolOfShape(int shape) { return shape >= 0 && shape <= 15 ? shape + 1 : 1; }
}  // namespace xrt3d
