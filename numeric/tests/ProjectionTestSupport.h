#pragma once
// Shared helpers of the PCA and PLS tests: the reference tables made by
// reference/nipals_reference.py, comparison of component matrices up to
// each component's sign, and a guard that restores the threading switch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/ThreadingControl.h"
#include "numeric/tests/DataMatrixTestSupport.h"
#include "platform/ncutil/NCProgress.h"

namespace projectiontest {

using matrixtest::M;
typedef NCDataMatrix<float> Matrix;
typedef NCDataVector<float> Vector;

// A table data/<folder>/<name>.txt: a line "rows columns", then the rows.
inline Matrix LoadFrom(const std::string& folder, const std::string& name) {
  std::ifstream in(std::string(OZ_TEST_DATA_DIR) + "/" + folder + "/" + name + ".txt");
  int rows = 0, columns = 0;
  in >> rows >> columns;
  Matrix m(rows, columns, 0.0f);
  for (int i = 1; i <= rows; ++i)
    for (int j = 1; j <= columns; ++j) {
      double x = 0;
      in >> x;
      m(i, j, static_cast<float>(x));
    }
  EXPECT_TRUE(static_cast<bool>(in)) << name;
  return m;
}

// A table of data/nipals.
inline Matrix Load(const std::string& name) { return LoadFrom("nipals", name); }

// Row a of the two matrices agree to tolerance relative to the largest
// magnitude of the expected row, after the actual row is given the
// expected row's sign.
inline void ExpectRowsNearUpToSign(const Matrix& actual, const Matrix& expected, double tolerance, const char* what) {
  ASSERT_GE(actual.SizeRows(), expected.SizeRows()) << what;
  ASSERT_EQ(actual.SizeColumns(), expected.SizeColumns()) << what;
  for (int a = 1; a <= expected.SizeRows(); ++a) {
    double dot = 0, largest = 0;
    for (int j = 1; j <= expected.SizeColumns(); ++j) {
      dot += static_cast<double>(actual[a][j]) * expected[a][j];
      largest = std::max(largest, std::fabs(static_cast<double>(expected[a][j])));
    }
    const double sign = dot < 0 ? -1.0 : 1.0;
    for (int j = 1; j <= expected.SizeColumns(); ++j)
      EXPECT_NEAR(sign * actual[a][j], expected[a][j], tolerance * largest)
          << what << " component " << a << " element " << j;
  }
}

inline void ExpectMatrixNear(const Matrix& actual, const Matrix& expected, double tolerance, const char* what) {
  ASSERT_EQ(actual.SizeRows(), expected.SizeRows()) << what;
  ASSERT_EQ(actual.SizeColumns(), expected.SizeColumns()) << what;
  for (int i = 1; i <= expected.SizeRows(); ++i)
    for (int j = 1; j <= expected.SizeColumns(); ++j)
      EXPECT_NEAR(actual[i][j], expected[i][j], tolerance) << what << " (" << i << ", " << j << ")";
}

inline Vector Column(const Matrix& m, int j) { return m.GetColumn(j); }

inline Matrix FirstColumn(const Matrix& y) {
  Matrix m(y.SizeRows(), 1, 0.0f);
  m.SetColumn(1, y.GetColumn(1));
  return m;
}

// Uniform noise from a fixed linear congruential sequence.
inline Matrix Noise(int rows, int columns, unsigned seed) {
  Matrix m(rows, columns, 0.0f);
  for (int i = 1; i <= rows; ++i)
    for (int j = 1; j <= columns; ++j) {
      seed = seed * 1664525u + 1013904223u;
      m(i, j, static_cast<float>((seed >> 8) & 0xFFFF) / 65536.0f - 0.5f);
    }
  return m;
}

// Two latent directions of the given weights over noise of the given
// weight, so that the fits converge in few iterations whatever the shape.
inline Matrix LatentTable(int rows, int columns, unsigned seed, float first, float second, float noiseWeight) {
  const Matrix scores = Noise(rows, 2, seed);
  const Matrix loadings = Noise(2, columns, seed + 1);
  const Matrix noise = Noise(rows, columns, seed + 2);
  Matrix x(rows, columns, 0.0f);
  for (int i = 1; i <= rows; ++i)
    for (int j = 1; j <= columns; ++j)
      x(i, j, first * scores[i][1] * loadings[1][j] + second * scores[i][2] * loadings[2][j] +
                  noiseWeight * noise[i][j]);
  return x;
}

// Three latent directions of the given sizes plus noise: with the default
// sizes each component converges well away from the stopping bound.
inline Matrix ThreeDirectionTable(int rows, int columns, unsigned seed, float first = 9.0f, float second = 4.0f,
                                  float third = 1.5f, float noiseWeight = 0.1f) {
  const Matrix scores = Noise(rows, 3, seed);
  const Matrix loadings = Noise(3, columns, seed + 1);
  const Matrix noise = Noise(rows, columns, seed + 2);
  Matrix x(rows, columns, 0.0f);
  for (int i = 1; i <= rows; ++i) {
    Vector row(columns, 0.0f);
    for (int j = 1; j <= columns; ++j)
      row(j, first * scores[i][1] * loadings[1][j] + second * scores[i][2] * loadings[2][j] +
                 third * scores[i][3] * loadings[3][j] + noiseWeight * noise[i][j]);
    x.SetRow(i, row);
  }
  return x;
}

// The largest difference of each row within tolerance of the row's largest
// magnitude.
inline void ExpectRowsRelativelyNear(const Matrix& actual, const Matrix& expected, double tolerance, const char* what) {
  ASSERT_EQ(actual.SizeRows(), expected.SizeRows()) << what;
  ASSERT_EQ(actual.SizeColumns(), expected.SizeColumns()) << what;
  for (int r = 1; r <= expected.SizeRows(); ++r) {
    double scale = 0.0, worst = 0.0;
    for (int c = 1; c <= expected.SizeColumns(); ++c) {
      scale = std::max(scale, std::fabs(static_cast<double>(expected[r][c])));
      worst = std::max(worst, std::fabs(static_cast<double>(actual[r][c]) - expected[r][c]));
    }
    EXPECT_LE(worst, tolerance * scale) << what << " row " << r;
  }
}

inline bool SameBits(const Matrix& a, const Matrix& b) {
  if (a.SizeRows() != b.SizeRows() || a.SizeColumns() != b.SizeColumns()) return false;
  for (int r = 1; r <= a.SizeRows(); ++r)
    if (std::memcmp(a[r].GetVector() + 1, b[r].GetVector() + 1, sizeof(float) * a.SizeColumns()) != 0) return false;
  return true;
}

// Every fifth cell of a pattern that walks the table, about 5 % in all.
inline Matrix WithMissing(const Matrix& x, int every) {
  Matrix m(x);
  int n = 0;
  for (int i = 1; i <= m.SizeRows(); ++i)
    for (int j = 1; j <= m.SizeColumns(); ++j)
      if (++n % every == (i % 3)) m(i, j, M);
  return m;
}

// Fits on n threads from now on (1: serial); tests restore the load-time
// state with ThreadingControl::Reset() in their TearDown.
inline void UseThreadCount(int n) {
  NCMultiThreading::ThreadingControl::SetNumberOfProcessors(n);
  NCMultiThreading::ThreadingControl::SetThreadingIsOn(n > 1);
}

// Restores the threading switch when the test ends.
class ThreadingGuard {
 public:
  ThreadingGuard() : m_on(NCMultiThreading::ThreadingControl::IsThreadingOn()) {}
  ~ThreadingGuard() { NCMultiThreading::ThreadingControl::SetThreadingIsOn(m_on); }

 private:
  bool m_on;
};

// A 9 x 4 table with three missing cells, (2, 3), (7, 1) and (7, 4), and a
// response for it: the fixture of the numpy references
// pls_cross_validation_missing.py and missing_value_estimate.py.
inline Matrix TableWithThreeHoles() {
  return matrixtest::Make<float>({{2.0f, 1.1f, -0.7f, 0.4f},
                                  {1.2f, -0.3f, M, 1.5f},
                                  {-0.8f, 1.9f, -1.2f, 0.2f},
                                  {0.5f, -1.4f, 1.6f, -0.9f},
                                  {-1.7f, 0.6f, -0.3f, -1.8f},
                                  {0.9f, 0.8f, 0.4f, 1.1f},
                                  {M, -1.6f, 0.7f, M},
                                  {1.3f, 0.2f, -1.5f, 0.8f},
                                  {-0.6f, 0.9f, 1.0f, -0.3f}});
}
inline Matrix ResponseOfTableWithThreeHoles() {
  return matrixtest::Make<float>({{1.0f}, {0.6f}, {-0.9f}, {0.4f}, {-1.2f}, {0.7f}, {-0.2f}, {0.1f}, {0.3f}});
}

// Every progress object started while it lives: its text, its three flags
// (can break, show at once, ask on break) and its range.
struct StartedProgressLog : NCProgressObserver {
  struct Entry {
    std::string text;
    std::vector<bool> flags;
    float from, to;
  };
  StartedProgressLog() { previous = NCProgress::SetObserver(this); }
  ~StartedProgressLog() override { NCProgress::SetObserver(previous); }
  void Started(const NCProgress& p) override {
    started.push_back({p.GetText(), {p.CanBreak(), p.ShowAtOnce(), p.AskOnBreak()}, p.GetFrom(), p.GetTo()});
  }
  NCProgressObserver* previous = nullptr;
  std::vector<Entry> started;
};

}  // namespace projectiontest
