#pragma once
// Reading back what a test had written to a file.
#include <fstream>
#include <iterator>
#include <string>

namespace filetest {

// The file's bytes; empty when it cannot be read.
inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace filetest
