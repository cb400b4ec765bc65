#pragma once
// Shared pieces of the plot tests.
#include <string>

namespace plottest {

// A fixture file of tests/data, written by tests/reference/make_reference.py.
inline std::string DataFile(const char* name) { return std::string(OZ_TEST_DATA_DIR) + "/" + name; }

}  // namespace plottest
