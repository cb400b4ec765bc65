#pragma once
// Paths arrive with either separator; the file system here takes "/".
#include <string>

namespace nativepath {

// The path with every "\" turned into "/"; a null path is empty.
inline std::string Native(const char* text) {
  std::string s(text ? text : "");
  for (char& ch : s)
    if (ch == '\\') ch = '/';
  return s;
}

}  // namespace nativepath
