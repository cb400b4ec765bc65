/*
 * Gives the report tests a scratch folder that lives as long as its object, and byte-exact file
 * access with no line-end conversion.
 */
#pragma once
// A private temporary folder per test, and files written and read back as
// bytes.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace reporttest {

struct TempFolder {
  std::filesystem::path path;
  TempFolder() {
    // A writable array, since mkdtemp puts the final name over the six X's.
    char name[] = "/tmp/ozreportXXXXXX";
    path = ::mkdtemp(name);
  }
  ~TempFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string operator/(const std::string& name) const { return (path / name).string(); }
};

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string FromHex(const std::string& hex) {
  std::string out;
  // Takes two digits at a time; an odd last digit is dropped, so "414" gives "A".
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out += char(std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}

}  // namespace reporttest
