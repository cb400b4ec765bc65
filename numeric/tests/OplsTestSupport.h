/*
 * Supplies the OPLS tests with their data and with one comparison. Tables come from reference
 * files, from a seeded generator whose result depends only on its arguments, or from a small fixed
 * example with missing cells. Tests usually cut X and Y out of one generated table with Columns,
 * so that both share the same latent directions, and judge results with MaxAbsDiff. Rows and
 * columns of the matrices count from 1, while the generator's own std::vector buffers count from
 * 0.
 */
#pragma once
// Shared helpers of the OPLS tests: the reference blocks made by
// reference/opls_reference.py and small generated tables.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <string>

#include "numeric/containers/NCDataMatrix.h"
#include "numeric/tests/DataMatrixTestSupport.h"

namespace oplstest {

typedef NCDataMatrix<float> Matrix;
typedef NCDataVector<float> Vector;

// The blocks of data/opls/<name>.txt: "name rows columns", then the rows.
inline std::map<std::string, Matrix> LoadBlocks(const std::string& name) {
  std::map<std::string, Matrix> blocks;
  std::ifstream in(std::string(OZ_TEST_DATA_DIR) + "/opls/" + name + ".txt");
  std::string block;
  int rows = 0, columns = 0;
  // Reading stops at the end of the file or at the first header that does not parse. A file that
  // cannot be opened gives an empty map, which the check after the loop reports.
  while (in >> block >> rows >> columns) {
    Matrix m(rows, columns, 0.0f);
    for (int i = 1; i <= rows; ++i)
      for (int j = 1; j <= columns; ++j) {
        double x = 0;
        in >> x;
        m(i, j, static_cast<float>(x));
      }
    blocks[block] = m;
  }
  EXPECT_FALSE(blocks.empty()) << name;
  return blocks;
}

// A reproducible table with a few latent directions, columns centred.
inline Matrix Generated(int rows, int columns, unsigned seed, int latent = 3) {
  // Unsigned arithmetic wraps around, so the sequence is well defined and repeatable.
  unsigned state = seed * 2654435761u + 1u;
  auto next = [&state]() {
    state = state * 1664525u + 1013904223u;
    // Drops the low 8 bits, the least random ones in such a generator, and scales the other 24 to
    // the range from -0.5 up to but not including 0.5. A state of 2147483648 gives 8388608 /
    // 16777216 - 0.5 = 0.
    return static_cast<double>(state >> 8) / 16777216.0 - 0.5;
  };
  std::vector<std::vector<double>> scores(rows, std::vector<double>(latent));
  std::vector<std::vector<double>> loadings(latent, std::vector<double>(columns));
  // Scores, loadings and noise draw from one sequence, so changing the order of these loops
  // changes every table.
  for (auto& r : scores)
    for (double& x : r) x = 4 * next();
  for (auto& r : loadings)
    for (double& x : r) x = 2 * next();
  Matrix m(rows, columns, 0.0f);
  for (int j = 1; j <= columns; ++j) {
    std::vector<double> column(rows);
    double mean = 0;
    for (int i = 0; i < rows; ++i) {
      // The noise stays within 0.15 either way, small beside the latent part, yet it keeps the
      // columns from being exact combinations of each other.
      double x = 0.3 * next();
      for (int a = 0; a < latent; ++a) x += scores[i][a] * loadings[a][j - 1];
      column[i] = x;
      mean += x / rows;
    }
    for (int i = 1; i <= rows; ++i) m(i, j, static_cast<float>(column[i - 1] - mean));
  }
  return m;
}

// Both ends are included: columns 7 to 8 give a matrix of 8 - 7 + 1 = 2 columns, with column 7
// stored as column 1.
inline Matrix Columns(const Matrix& m, int first, int last) {
  Matrix out(m.SizeRows(), last - first + 1, 0.0f);
  for (int i = 1; i <= m.SizeRows(); ++i)
    for (int j = first; j <= last; ++j) out(i, j - first + 1, m[i][j]);
  return out;
}

// A size mismatch is reported without stopping the function, so the loops run only over the part
// both matrices have.
inline double MaxAbsDiff(const Matrix& a, const Matrix& b) {
  EXPECT_EQ(a.SizeRows(), b.SizeRows());
  EXPECT_EQ(a.SizeColumns(), b.SizeColumns());
  double d = 0;
  for (int i = 1; i <= std::min(a.SizeRows(), b.SizeRows()); ++i)
    for (int j = 1; j <= std::min(a.SizeColumns(), b.SizeColumns()); ++j)
      d = std::max(d, std::fabs(static_cast<double>(a[i][j]) - b[i][j]));
  return d;
}

// A 9 x 5 table with missing cells (2, 3), (7, 1) and (7, 5) and a response
// missing at row 5: the fixture of the numpy references
// opls_missing_cells.py and opls_cross_validation_missing.py.
inline Matrix TableWithHoles() {
  constexpr float m = -99.0f;
  return matrixtest::Make<float>({{2.0f, 1.1f, -0.7f, 0.4f, 0.9f},
                                  {1.2f, -0.3f, m, 1.5f, -0.2f},
                                  {-0.8f, 1.9f, -1.2f, 0.2f, 0.6f},
                                  {0.5f, -1.4f, 1.6f, -0.9f, -1.1f},
                                  {-1.7f, 0.6f, -0.3f, -1.8f, 0.4f},
                                  {0.9f, 0.8f, 0.4f, 1.1f, -0.7f},
                                  {m, -1.6f, 0.7f, -0.6f, m},
                                  {1.3f, 0.2f, -1.5f, 0.8f, 0.1f},
                                  {-0.6f, 0.9f, 1.0f, -0.3f, -1.4f}});
}
inline Matrix ResponseWithAHole() {
  return matrixtest::Make<float>({{1.0f}, {0.6f}, {-0.9f}, {0.4f}, {-99.0f}, {0.7f}, {-0.2f}, {0.1f}, {0.3f}});
}

}  // namespace oplstest
