#pragma once
// Helpers of the tests that hold string vectors: the texts as plain strings.
#include <string>
#include <vector>

#include "numeric/containers/NCStringVector.h"

namespace stringvectortest {

inline std::vector<std::string> Texts(const NCStringVector& v) {
  std::vector<std::string> out;
  for (const CString& s : v) out.push_back(s.str());
  return out;
}

}  // namespace stringvectortest
