/*
 * Turns shape numbers into newly allocated shape objects and converts between those numbers and
 * their names. The switch and the name table both hang on the enumeration's numbering, so a new
 * shape has to be added to the enumeration, kCount, the table and the switch together.
 */
#include "glplot/styles/SymbolStyleFactory.h"

#include "glplot/styles/SymbolShapes.h"

#include <cstring>

namespace OvPlot {

namespace {
// Indexed by enumeration value, so the order is fixed: Torus = 10 finds entry 10, "Torus".
const char* const kShapeNames[SymbolStyleFactory::kCount] = {
    "None", "Point",      "Cube",      "Sphere", "Tetrahedron", "Cone",  "Dodecahedron",
    "Octahedron", "Icosahedron", "Snowball", "Torus",  "Cylinder",    "Disk"};
}  // namespace

// The torus is our own mesh, so no toolkit needs initialising here (the GLUT
// initialiser would end a process that has no display).
SymbolStyleFactory& SymbolStyleFactory::Instance() {
  static SymbolStyleFactory factory;
  return factory;
}

SymbolStyleObject* SymbolStyleFactory::MakeDefaultSymbolStyle(DefaultSymbolStyle shape,
                                                              SymbolDrawStyleEnum::SymbolDrawStyle drawStyle,
                                                              float size, int details) const {
  const int d = int(drawStyle);
  // Arguments a shape does not take are dropped here: Point and Snowball get the size alone, and
  // details reaches only Sphere, Cone, Cylinder and Disk.
  switch (shape) {
    case Point: return new PointStyle(size);
    case Cube: return new CubeStyle2(size, d);
    case Sphere: return new SphereStyle(size, d, details);
    case Tetrahedron: return new TetrahedronStyle(size, d);
    case Cone: return new ConeStyle(size, d, details);
    case Dodecahedron: return new DodecahedronStyle(size, d);
    case Octahedron: return new OctahedronStyle(size, d);
    case Icosahedron: return new IcosahedronStyle(size, d);
    case Snowball: return new SnowballStyle(size);
    case Torus: return new TorusStyle(size, d);
    case Cylinder: return new CylinderStyle(size, d, details);
    case Disk: return new DiskStyleStandalone(size, d, details);
    default: return nullptr;
  }
}

std::string SymbolStyleFactory::ToSymbolStyleString(DefaultSymbolStyle shape) {
  const int i = int(shape);
  // A number cast to the enumeration may lie outside the table; 13, for example, gives an empty
  // string.
  return i >= 0 && i < kCount ? kShapeNames[i] : "";
}

SymbolStyleFactory::DefaultSymbolStyle SymbolStyleFactory::ToSymbolStyleString(const char* name) {
  // strcmp must not be given a null pointer, so null is answered first.
  if (!name) return None;
  for (int i = 0; i < kCount; ++i)
    if (std::strcmp(kShapeNames[i], name) == 0) return DefaultSymbolStyle(i);
  return None;
}

}  // namespace OvPlot
