#pragma once
// A table the group objective takes: an identifier column, eight
// measurements and a class column of two classes (A: o1 to o10, B: o11 to
// o20), the first three measurements of class A raised by 4.
#include <fstream>
#include <string>

inline void WriteTwoClassTable(const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  out << "Obs,X1,X2,X3,X4,X5,X6,X7,X8,Class\n";
  for (int r = 1; r <= 20; ++r) {
    out << "o" << r;
    for (int v = 1; v <= 8; ++v) out << "," << ((r * 7 + v * 13) % 17) * 0.5 + (r <= 10 && v <= 3 ? 4 : 0);
    out << "," << (r <= 10 ? "A" : "B") << "\n";
  }
}
