// The approximate comparison of reals against GSL's gsl_fcmp.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "fileimport/spectral/ApproxCompare.h"

namespace {

TEST(ApproxCompare, AgreesWithGslFcmpOnTheReferenceTable) {
  // Written by reference/fcmp_reference.c.
  std::ifstream table(std::string(OZ_TEST_DATA_DIR) + "/approx_compare_fcmp.txt");
  ASSERT_TRUE(table.is_open());
  std::string line;
  int rows = 0;
  while (std::getline(table, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string a, b;
    // 2 is no possible answer of the comparison, which gives -1, 0 or 1.
    int expected = 2;
    ASSERT_TRUE(fields >> a >> b >> expected) << line;
    // strtod reads the table's denormals, which stream extraction refuses.
    EXPECT_EQ(ApproxCompare(std::strtod(a.c_str(), nullptr), std::strtod(b.c_str(), nullptr), kApproxCompareEpsilon),
              expected)
        << line;
    ++rows;
  }
  // Guards against a cut or empty table passing unnoticed. The generator writes 17 * 10 * 4 + 12 =
  // 692 rows.
  EXPECT_GT(rows, 600);
}

// The tolerance grows with the larger operand's power of two: near 1000 it is 2^-23 * 2^10, about
// 0.000122, so a difference of 0.0001 is equal and 0.001 is not. Against zero it shrinks along
// with the other value, so even 1e-300 differs.
TEST(ApproxCompare, DocumentedCases) {
  EXPECT_EQ(kApproxCompareEpsilon, 1.0 / (1 << 23));
  EXPECT_EQ(ApproxCompare(0, 0, kApproxCompareEpsilon), 0);
  EXPECT_EQ(ApproxCompare(0, 1e-300, kApproxCompareEpsilon), -1);
  EXPECT_EQ(ApproxCompare(1000.0, 1000.0001, kApproxCompareEpsilon), 0);
  EXPECT_EQ(ApproxCompare(1000.0, 1000.001, kApproxCompareEpsilon), -1);
  EXPECT_EQ(ApproxCompare(1000.001, 1000.0, kApproxCompareEpsilon), 1);
}

}  // namespace
