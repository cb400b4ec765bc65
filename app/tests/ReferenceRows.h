#pragma once
// Named matrices as the reference scripts write them: the name, the number
// of rows and of columns, then the values row by row.
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace referencerows {

typedef std::vector<std::vector<double>> Rows;

inline std::map<std::string, Rows> ReadNamedRows(const std::string& path) {
  std::map<std::string, Rows> out;
  std::ifstream in(path);
  std::string name;
  int rows = 0, columns = 0;
  while (in >> name >> rows >> columns) {
    Rows& m = out[name];
    m.assign(rows, std::vector<double>(columns, 0.0));
    for (auto& row : m)
      for (double& v : row) in >> v;
  }
  return out;
}

}  // namespace referencerows
