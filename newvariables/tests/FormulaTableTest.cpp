// Formulas on a batch dataset against the float32 reference of
// reference/formulas.py.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "newvariables/tests/GenVarTestSupport.h"

namespace {

struct ReferenceFormula {
  std::string formula;
  std::vector<std::string> names;
  std::vector<float> cells;  // row by row, the columns of a row together
};

std::vector<ReferenceFormula> ReadReferenceFormulas() {
  std::vector<ReferenceFormula> cases;
  std::ifstream in("reference/formulas.txt");
  std::string line;
  while (std::getline(in, line)) {
    ReferenceFormula c;
    const std::size_t a = line.find('|'), b = line.find('|', a + 1);
    c.formula = line.substr(0, a);
    std::stringstream names(line.substr(a + 1, b - a - 1));
    std::string name;
    while (std::getline(names, name, ';')) c.names.push_back(name);
    std::stringstream cells(line.substr(b + 1));
    float x = 0;
    while (cells >> x) c.cells.push_back(x);
    cases.push_back(c);
  }
  return cases;
}

TEST(FormulaTableTest, BatchFormulasMatchTheFloat32Reference) {
  const std::vector<ReferenceFormula> cases = ReadReferenceFormulas();
  ASSERT_GE(cases.size(), 20u);
  genvartest::FormulaProject p(genvartest::ReferenceColumns(), true);
  for (const ReferenceFormula& c : cases) {
    SCOPED_TRACE(c.formula);
    genvartest::MatrixHolder m = p.Evaluate(c.formula);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->columnCount, static_cast<int>(c.names.size()));
    ASSERT_EQ(m->rowCount, 10);
    for (int col = 1; col <= m->columnCount; ++col) EXPECT_EQ(GetGenVarColumnName(m.get(), col), c.names[col - 1]);
    for (int r = 1; r <= 10; ++r)
      for (int col = 1; col <= m->columnCount; ++col) {
        const float expected = c.cells[static_cast<std::size_t>((r - 1) * m->columnCount + col - 1)];
        EXPECT_NEAR(m->columns[col][r], expected, 1e-6 * std::max(1.0f, std::fabs(expected)))
            << "row " << r << " column " << col;
      }
  }
  // Bins asked about its sparse bins and was answered with its default.
  EXPECT_GT(p.comm->QuestionsAsked(), 0u);
  for (const std::string& text : p.Shown()) ADD_FAILURE() << "unexpected message: " << text;
}

}  // namespace
