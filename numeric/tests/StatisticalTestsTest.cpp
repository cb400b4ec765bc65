#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "numeric/stats/Sta.h"
#include "platform/ncutil/NCError.h"

namespace {

// A reference case: kind, the arguments before '=' and the expected value.
struct Case {
  std::string kind;
  std::vector<double> args;
  double expected = 0.0;
  std::string text;
};

std::vector<Case> LoadCases(const std::string& kind) {
  std::ifstream in(std::string(OZ_TEST_DATA_DIR) + "/stattests/reference.txt");
  std::vector<Case> cases;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    Case c;
    words >> c.kind;
    if (c.kind != kind) continue;
    std::string word;
    while (words >> word && word != "=") c.args.push_back(std::stod(word));
    words >> c.expected;
    c.text = line;
    cases.push_back(c);
  }
  EXPECT_FALSE(cases.empty()) << "no reference cases of kind " << kind;
  return cases;
}

constexpr int kWorkspace = 200000;

float Fisher(std::vector<int> table, int rows, int cols, bool hybrid = false, int workspace = kWorkspace) {
  return Sta::GetFisherExactProbability(table.data(), rows, cols, hybrid, Sta::TwoSided, workspace);
}

std::string FisherError(std::vector<int> table, int rows, int cols, int workspace = kWorkspace) {
  try {
    Fisher(table, rows, cols, false, workspace);
  } catch (const NCError& e) {
    return e.Why().GetString();
  }
  return "";
}

TEST(StatisticalTests, FTailProbabilitiesMatchReference) {
  for (const Case& c : LoadCases("pf"))
    EXPECT_NEAR(Sta::PFTest(c.args[0], c.args[1], c.args[2], c.args[3]), c.expected, 1e-5) << c.text;
}

TEST(StatisticalTests, CriticalFValuesMatchReference) {
  for (const Case& c : LoadCases("ff"))
    EXPECT_NEAR(Sta::FFTest(c.args[0], c.args[1], c.args[2]), c.expected, 1e-4 * std::max(1.0, c.expected))
        << c.text;
}

TEST(StatisticalTests, StudentsTQuantilesMatchReference) {
  for (const Case& c : LoadCases("t"))
    EXPECT_NEAR(Sta::GetStudentsT(c.args[0], c.args[1], c.args[2] != 0), c.expected,
                1e-4 * std::max(1.0, c.expected))
        << c.text;
}

TEST(StatisticalTests, TableProbabilitiesAndBinomialsMatchReference) {
  for (const Case& c : LoadCases("hyp")) {
    const double p = static_cast<double>(Sta::GetTableProbability(c.args[0], c.args[1], c.args[2], c.args[3]));
    EXPECT_NEAR(p, c.expected, 1e-5 * c.expected) << c.text;
  }
  for (const Case& c : LoadCases("bin"))
    EXPECT_EQ(static_cast<double>(Sta::BinomialCoefficient(c.args[0], c.args[1])), c.expected) << c.text;
}

TEST(StatisticalTests, FisherTwoByTwoMatchesReferenceForEverySidedness) {
  for (const Case& c : LoadCases("f22")) {
    const int table[4] = {int(c.args[0]), int(c.args[1]), int(c.args[2]), int(c.args[3])};
    const float p = Sta::GetFisherExactProbability(table, 2, 2, false, Sta::SidedNess(int(c.args[4])), kWorkspace);
    EXPECT_NEAR(p, c.expected, 1e-4) << c.text;
  }
}

TEST(StatisticalTests, FisherLargerTablesMatchFullEnumeration) {
  for (const Case& c : LoadCases("frc")) {
    const int rows = int(c.args[0]);
    const int cols = int(c.args[1]);
    std::vector<int> table(c.args.begin() + 2, c.args.end());
    ASSERT_EQ(static_cast<int>(table.size()), rows * cols) << c.text;
    EXPECT_NEAR(Fisher(table, rows, cols), c.expected, 1e-4) << c.text;
    // The test does not depend on the orientation of the table.
    std::vector<int> transposed(table.size());
    for (int i = 0; i < rows; ++i)
      for (int j = 0; j < cols; ++j) transposed[j * rows + i] = table[i * cols + j];
    EXPECT_NEAR(Fisher(transposed, cols, rows), c.expected, 1e-4) << "transposed " << c.text;
  }
}

TEST(StatisticalTests, EdgeValuesOfTheDistributionFunctions) {
  EXPECT_FLOAT_EQ(Sta::PFTest(0, 5, 1, 5), 1.0f);
  EXPECT_FLOAT_EQ(Sta::PFTest(1, 5, 0, 5), 0.0f);
  EXPECT_FLOAT_EQ(Sta::PFTest(-99, 5, 1, 5), -99.0f);
  EXPECT_FLOAT_EQ(Sta::PFTest(1, 5, -2, 5), -99.0f);
  EXPECT_FLOAT_EQ(Sta::FFTest(5, 10, 0), -1.0f);
  EXPECT_FLOAT_EQ(Sta::FFTest(5, 10, 1), -1.0f);
  EXPECT_FLOAT_EQ(Sta::GetStudentsT(1.2f, 10, false), 0.0f);
  EXPECT_FLOAT_EQ(Sta::GetStudentsT(0.4f, 10, true), 0.0f);  // q = -0.2
  EXPECT_EQ(Sta::BinomialCoefficient(3, 5), 0.0L);
}

TEST(StatisticalTests, DegenerateDegreesOfFreedomGiveTheInvalidResultNotNaN) {
  EXPECT_FLOAT_EQ(Sta::PFTest(2, 0, 1, 5), -99.0f);
  EXPECT_FLOAT_EQ(Sta::PFTest(2, 5, 1, -1), -99.0f);
  EXPECT_FLOAT_EQ(Sta::FFTest(0, 5, 0.05f), -1.0f);
  EXPECT_FLOAT_EQ(Sta::GetStudentsT(0.95f, 0, false), 0.0f);
}

TEST(StatisticalTests, TailQuantilesBeyondTheUsualBracketAreNotCutOff) {
  // t(1) at 0.9995 one-sided lies near 636.6 and F(1, 1) at 0.001 near
  // 405284: both beyond the first bracket of the searches.
  EXPECT_NEAR(Sta::GetStudentsT(0.9995f, 1, true), 636.619, 0.1);
  EXPECT_NEAR(Sta::FFTest(1, 1, 0.001f), 405284.07, 50);
}

TEST(StatisticalTests, FisherTwoByTwoWorkedExample) {
  const int table[4] = {4, 1, 1, 3};
  EXPECT_NEAR(Sta::GetTableProbability(4, 1, 1, 3), 20.0 / 126.0, 1e-6);
  EXPECT_NEAR(Sta::GetFisherExactProbability(table, 2, 2, false, Sta::TwoSided, 0), 26.0 / 126.0, 1e-6);
  EXPECT_NEAR(Sta::GetFisherExactProbability(table, 2, 2, false, Sta::TowardsLargerFirstCell, 0), 21.0 / 126.0,
              1e-6);
  EXPECT_NEAR(Sta::GetFisherExactProbability(table, 2, 2, false, Sta::TowardsSmallerFirstCell, 0),
              125.0 / 126.0, 1e-6);
  // Any other sidedness gives the probability of the observed table.
  EXPECT_NEAR(Sta::GetFisherExactProbability(table, 2, 2, false, Sta::SidedNess(7), 0), 20.0 / 126.0, 1e-6);
}

TEST(StatisticalTests, FisherTwoSidedCountsTablesAsProbableAsTheObservedOne) {
  // (1, 2; 2, 1) and (2, 1; 1, 2) have the same probability 9/20, computed
  // from differently ordered sums of rounded logarithms: both must count.
  const int table[4] = {1, 2, 2, 1};
  EXPECT_NEAR(Sta::GetFisherExactProbability(table, 2, 2, false, Sta::TwoSided, 0), 1.0, 1e-6);
}

TEST(StatisticalTests, FisherHybridAgreesWithExactWhereCountsAreLargeAndEqualsItWhereSmall) {
  const std::vector<int> large = {25, 14, 9, 12, 20, 18, 8, 15, 27};
  const float exact = Fisher(large, 3, 3, false, 2000000);
  const float hybrid = Fisher(large, 3, 3, true, 2000000);
  EXPECT_GT(exact, 0.0f);
  EXPECT_NEAR(hybrid, exact, 0.1 * exact + 1e-4);
  // Twelve units cannot give expected counts of 5: no asymptotics are used.
  const std::vector<int> small = {1, 2, 3, 4, 0, 1, 0, 1, 0};
  EXPECT_FLOAT_EQ(Fisher(small, 3, 3, true), Fisher(small, 3, 3, false));
}

TEST(StatisticalTests, FisherNetworkErrors) {
  struct ErrorCase {
    const char* name;
    std::vector<int> table;
    int rows;
    int cols;
    int workspace;
    const char* expected;
  };
  const std::vector<ErrorCase> cases = {
      {"all zero", std::vector<int>(9, 0), 3, 3, kWorkspace, "All elements of TABLE are zero."},
      {"negative", {1, 2, -1, 3, 0, 2}, 2, 3, kWorkspace, "All elements of TABLE may not be negative."},
      {"single row", {1, 2, 3}, 1, 3, kWorkspace, "NCOL must be at least 2"},
      {"negative 2x2", {1, -2, 3, 4}, 2, 2, kWorkspace, "All elements of TABLE may not be negative."},
      {"no room for any key", {1, 2, 3, 4, 5, 6}, 2, 3, 300, "LDKEY is too small"},
      {"key beyond 32 bits", {70000, 1, 1, 70000, 1, 1}, 2, 3, kWorkspace, "largest representable int"},
  };
  for (const ErrorCase& c : cases) {
    const std::string message = FisherError(c.table, c.rows, c.cols, c.workspace);
    EXPECT_EQ(message.rfind("Error in fexact.\n", 0), 0u) << c.name << ": " << message;
    EXPECT_NE(message.find(c.expected), std::string::npos) << c.name << ": " << message;
  }
}

TEST(StatisticalTests, FisherWorkspaceTooSmallForTheTableIsRefused) {
  // Workspaces that leave too few keys or past-path entries per stage for
  // these tables must be refused, never answered from a truncated network.
  const std::vector<int> table = {25, 14, 9, 12, 20, 18, 8, 15, 27};
  for (int workspace : {700, 1000, 3000}) {
    const std::string message = FisherError(table, 3, 3, workspace);
    EXPECT_TRUE(message.find("LDKEY is too small") != std::string::npos ||
                message.find("TLDSTP is too small") != std::string::npos)
        << workspace << ": " << message;
  }
  // With room enough the same table is answered.
  EXPECT_EQ(FisherError(table, 3, 3, 200000), "");
  const std::vector<int> wide = {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7, 9, 3, 2, 3, 8, 4};
  EXPECT_NE(FisherError(wide, 4, 5, kWorkspace), "");
}

TEST(StatisticalTests, FisherTableWithOneNonEmptyColumnHasPValueOne) {
  EXPECT_FLOAT_EQ(Fisher({3, 0, 0, 4, 0, 0}, 2, 3), 1.0f);
}

}  // namespace
