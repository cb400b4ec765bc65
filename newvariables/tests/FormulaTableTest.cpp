// Formulas on a batch dataset against the float32 reference of
// reference/formulas.py, and overflows, refused numbers and bins on a plain
// table against reference/overflow.py.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "newvariables/tests/GenVarTestSupport.h"

namespace {

// A file the reference scripts wrote, beside them in the tests folder (which
// has no data folder of its own: the path is taken apart by name).
std::string FormulaReferenceFile(const char* name) {
  return (std::filesystem::path(OZ_TEST_DATA_DIR).parent_path() / "reference" / name).string();
}

struct ReferenceFormula {
  std::string formula;
  std::vector<std::string> names;
  std::vector<float> cells;  // row by row, the columns of a row together
};

std::vector<ReferenceFormula> ReadReferenceFormulas() {
  std::vector<ReferenceFormula> cases;
  std::ifstream in(FormulaReferenceFile("formulas.txt"));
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

struct OverflowFormula {
  std::string formula;
  std::vector<std::string> names;
  std::string message;       // the one message shown, empty for none
  std::vector<float> cells;  // empty when the formula is refused
};

std::vector<float> ReadNumbers(const std::string& text) {
  std::vector<float> numbers;
  std::stringstream in(text);
  float x = 0;
  while (in >> x) numbers.push_back(x);
  return numbers;
}

// The table's four columns of forty rows, and its formulas.
std::vector<OverflowFormula> ReadOverflowFormulas(std::vector<std::vector<float>>& columns) {
  std::vector<OverflowFormula> cases;
  std::ifstream in(FormulaReferenceFile("overflow.txt"));
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("# columns: ", 0) == 0) {
      const std::vector<float> all = ReadNumbers(line.substr(11));
      columns.assign(4, {});
      for (std::size_t k = 0; k < all.size(); ++k) columns[k / 40].push_back(all[k]);
      continue;
    }
    std::vector<std::string> fields;
    std::stringstream parts(line);
    std::string field;
    while (std::getline(parts, field, '|')) fields.push_back(field);
    fields.resize(4);
    OverflowFormula c{fields[0], {}, fields[2], ReadNumbers(fields[3])};
    std::stringstream names(fields[1]);
    std::string name;
    while (std::getline(names, name, ';')) c.names.push_back(name);
    cases.push_back(c);
  }
  return cases;
}

TEST(FormulaTableTest, OverflowsBecomeMissingWithOneNoteAndBinsFollowTheData) {
  std::vector<std::vector<float>> columns;
  const std::vector<OverflowFormula> cases = ReadOverflowFormulas(columns);
  ASSERT_GE(cases.size(), 14u);
  ASSERT_EQ(columns.size(), 4u);
  genvartest::FormulaProject p(columns, false);
  for (const OverflowFormula& c : cases) {
    SCOPED_TRACE(c.formula);
    const std::size_t shownBefore = p.Shown().size();
    genvartest::MatrixHolder m = p.Evaluate(c.formula);
    const std::vector<std::string> shown = p.Shown();
    const std::vector<std::string> added(shown.begin() + static_cast<std::ptrdiff_t>(shownBefore), shown.end());
    if (c.message.empty())
      EXPECT_TRUE(added.empty()) << added.front();
    else
      EXPECT_EQ(added, std::vector<std::string>{c.message});
    if (c.cells.empty()) {
      EXPECT_EQ(m, nullptr);
      continue;
    }
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->columnCount, static_cast<int>(c.names.size()));
    ASSERT_EQ(m->rowCount, 40);
    for (int col = 1; col <= m->columnCount; ++col) EXPECT_EQ(GetGenVarColumnName(m.get(), col), c.names[col - 1]);
    for (int r = 1; r <= 40; ++r)
      for (int col = 1; col <= m->columnCount; ++col) {
        const float actual = m->columns[col][r];
        const float expected = c.cells[static_cast<std::size_t>((r - 1) * m->columnCount + col - 1)];
        ASSERT_TRUE(std::isfinite(actual)) << "row " << r << " column " << col;
        EXPECT_NEAR(actual, expected, 1e-6 * std::max(1.0f, std::fabs(expected))) << "row " << r << " column " << col;
      }
  }
  // No bin of these holds fewer than five values.
  EXPECT_EQ(p.comm->QuestionsAsked(), 0u);
}

}  // namespace
