#pragma once
// The one place that turns a shape number into a shape object and names the
// shapes.

#include "glplot/styles/StyleEnums.h"

#include <string>

namespace OvPlot {

class SymbolStyleObject;

class SymbolStyleFactory {
public:
  enum DefaultSymbolStyle {
    None = 0,
    Point = 1,
    Cube = 2,
    Sphere = 3,
    Tetrahedron = 4,
    Cone = 5,
    Dodecahedron = 6,
    Octahedron = 7,
    Icosahedron = 8,
    Snowball = 9,
    Torus = 10,
    Cylinder = 11,
    Disk = 12
  };
  static constexpr int kCount = 13;

  static SymbolStyleFactory& Instance();
  // A new shape owned by the caller; null for None and unknown numbers.
  SymbolStyleObject* MakeDefaultSymbolStyle(DefaultSymbolStyle shape, SymbolDrawStyleEnum::SymbolDrawStyle drawStyle,
                                            float size, int details) const;
  // Empty for an unknown number.
  static std::string ToSymbolStyleString(DefaultSymbolStyle shape);
  // Exact, case-sensitive match; None when nothing matches.
  static DefaultSymbolStyle ToSymbolStyleString(const char* name);

private:
  SymbolStyleFactory() = default;
};

}  // namespace OvPlot
