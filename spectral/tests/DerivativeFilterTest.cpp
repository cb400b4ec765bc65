/*
 * Checks the moving-polynomial filters, both smoothing and derivatives, against stored reference
 * spectra, small hand-made rows and their own stored records. Each filter is built from a
 * polynomial order and a window, the derivatives also from a derivative order and a point
 * distance, and is applied through Transform. The record test goes through a stream and compares
 * settings and bytes, including a version 1 record assembled from a version 2 one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "spectral/DerivateModel.h"
#include "spectral/SavitzkyGolayTransform.h"
#include "spectral/tests/SpectralTestSupport.h"
#include "utilities/Exception.h"

namespace {

using spectraltest::Matrix;
using spectraltest::Write;

// One comparison: the four settings, in this order, also make up the reference's file name. For
// example, "gasoline_sg_9_2_2_2.csv" holds window 9, quadratic, second derivative, stride 2.
struct SavitzkyGolayCase {
  int window;
  Derivate<float>::PolynomialOrder order;
  int derivative;  // 0: smoothing
  float stride;
  const char* reference;
};

TEST(DerivativeFilters, MatchScipySavgolFilterOnGasolineSpectra) {
  const NCDataMatrix<float> nir = spectraltest::ReadCsv("gasoline_nir.csv");
  const SavitzkyGolayCase cases[] = {
      {5, Derivate<float>::Quadratic, 0, 1, "gasoline_sg_5_2_0_1.csv"},
      {7, Derivate<float>::Quadratic, 1, 1, "gasoline_sg_7_2_1_1.csv"},
      {9, Derivate<float>::Quadratic, 2, 1, "gasoline_sg_9_2_2_1.csv"},
      {9, Derivate<float>::Quadratic, 2, 2, "gasoline_sg_9_2_2_2.csv"},
      {11, Derivate<float>::Cubic, 0, 1, "gasoline_sg_11_3_0_1.csv"},
      {11, Derivate<float>::Cubic, 1, 1, "gasoline_sg_11_3_1_1.csv"},
      {11, Derivate<float>::Cubic, 3, 1, "gasoline_sg_11_3_3_1.csv"},
  };
  for (const SavitzkyGolayCase& c : cases) {
    SCOPED_TRACE(c.reference);
    const NCDataMatrix<float> expected = spectraltest::ReadCsv(c.reference);
    // Smoothing has a class of its own that takes neither a derivative order nor a stride, so 0
    // picks it here and is not passed on.
    const NCDataMatrix<float> out = c.derivative == 0
                                        ? SavitzkyGolayTransform(c.order, c.window).Transform(&nir)
                                        : DerivateModel(c.order, c.window, c.derivative, c.stride).Transform(&nir);
    ASSERT_EQ(out.SizeRows(), nir.SizeRows());
    // The output keeps every column, so the ends of a row, where no full window can be centred,
    // are compared with the reference as well.
    ASSERT_EQ(out.SizeColumns(), nir.SizeColumns());
    EXPECT_LT(spectraltest::MaxAbsDifference(out, expected), 1e-4);
  }
}

TEST(DerivativeFilters, WindowWiderThanTheRowIsRefusedWithBothNumbers) {
  const NCDataMatrix<float> data = Matrix({{1, 2, 4, 8, 16}, {1, 1, 1, 1, 1}});
  // A window exactly as wide as the row is still accepted; 5 points on 5 variables is the limit,
  // and 6 is refused below.
  EXPECT_EQ(DerivateModel(Derivate<float>::Quadratic, 5, 1, 1).Transform(&data).SizeColumns(), 5);
  const std::string expected =
      "The data can not be derivated since the sub-model length is 6\nbut the data to derivate only contains 5 "
      "variables.\nIt has to contain at least as many variables as the sub-model.";
  // Both classes must give the same text, which speaks of derivation even when the filter only
  // smooths.
  for (bool smoothing : {false, true}) {
    try {
      if (smoothing)
        SavitzkyGolayTransform(Derivate<float>::Quadratic, 6).Transform(&data);
      else
        DerivateModel(Derivate<float>::Quadratic, 6, 1, 1).Transform(&data);
      FAIL() << "transformed";
    } catch (const Exception& e) {
      EXPECT_EQ(std::string(e.Why().GetString()), expected);
    }
  }
}

TEST(DerivativeFilters, NamesAndSummaries) {
  // The variable index, 3 here and 1 below, leaves no trace in the prefix; only the derivative
  // order does.
  EXPECT_EQ(std::string(DerivateModel(Derivate<float>::Quadratic, 5, 1, 1).GetTransformedVariablePreefix(3)),
            "$1stDer:");
  const DerivateModel second(Derivate<float>::Cubic, 7, 2, 0.5f);
  EXPECT_EQ(std::string(second.GetTransformedVariablePreefix(1)), "$2ndDer:");
  EXPECT_EQ(std::string(DerivateModel(Derivate<float>::Cubic, 7, 3, 1).GetTransformedVariablePreefix(1)),
            "$3rdDer:");
  EXPECT_STREQ(second.GetTransformName(), "Derivatives");
  const std::string page = second.GetModelSummary(nullptr);
  EXPECT_NE(page.find("<h1>2nd derivative filter</h1><p>The derivatives was calculated from moving cubic "
                      "submodels, each 7 data points long.<br>The distance between each data point was 0.5."),
            std::string::npos)
      << page;
  // A default-constructed smoothing filter is quadratic with a window of 5.
  EXPECT_NE(SavitzkyGolayTransform().GetModelSummary(nullptr).find("quadratic submodels, each 5 data points"),
            std::string::npos);
}

TEST(DerivativeFilters, StrideDividesBySquareForSecondDerivative) {
  const NCDataMatrix<float> data = Matrix({{0, 1, 4, 9, 16, 25, 36}});  // x^2: second derivative 2
  const NCDataMatrix<float> unit = DerivateModel(Derivate<float>::Quadratic, 5, 2, 1).Transform(&data);
  const NCDataMatrix<float> two = DerivateModel(Derivate<float>::Quadratic, 5, 2, 2).Transform(&data);
  // A spacing of 2 divides the second derivative by 2 x 2 = 4, from 2 to 0.5. A quadratic fits
  // these points exactly, so the end columns give the same value as the middle ones.
  for (int c = 1; c <= 7; ++c) {
    EXPECT_NEAR(unit[1][c], 2.0f, 1e-4);
    EXPECT_NEAR(two[1][c], 0.5f, 1e-4);
  }
}

TEST(DerivativeFilters, RecordsRoundTripAndVersionOneReadsTheSameSettings) {
  const DerivateModel original(Derivate<float>::Cubic, 9, 2, 0.25f);
  const std::string v2 = Write(original);
  ASSERT_FALSE(v2.empty());
  {
    std::istringstream in(v2, std::ios::binary);
    const DerivateModel back(in);
    ASSERT_TRUE(in.good());
    EXPECT_EQ(back.GetPolynomOrder(), Derivate<float>::Cubic);
    EXPECT_EQ(back.GetSubModelLength(), 9);
    EXPECT_EQ(back.GetDerivateOrder(), 2);
    // Exact comparison works because the stride is stored as a four-byte float and comes back bit
    // for bit.
    EXPECT_EQ(back.GetXStride(), 0.25f);
  }
  // Version 1: the base record followed by the 13 bytes of values packed.
  // The version-2 directory of four entries is 34 bytes of header and 13 of
  // values.
  ASSERT_EQ(v2.substr(2, 13), "DerivateModel");
  // Cutting 34 + 13 = 47 bytes leaves the filter's tag and the base record, to which the packed
  // values are then appended.
  std::string v1 = v2.substr(0, v2.size() - 47);
  // The name fills bytes 2 to 14, so the version sits in bytes 15 and 16 with the low byte first.
  v1[15] = 1;
  v1[16] = 0;
  const unsigned char order = 3;
  const std::int32_t window = 9, derivative = 2;
  const float stride = 0.25f;
  // Packed values carry no entry numbers, so width and sequence alone identify them: 1 + 4 + 4 + 4
  // = 13 bytes.
  v1.append(reinterpret_cast<const char*>(&order), 1);
  v1.append(reinterpret_cast<const char*>(&window), 4);
  v1.append(reinterpret_cast<const char*>(&derivative), 4);
  v1.append(reinterpret_cast<const char*>(&stride), 4);
  std::istringstream in(v1, std::ios::binary);
  const DerivateModel back(in);
  ASSERT_TRUE(in.good());
  EXPECT_EQ(back.GetPolynomOrder(), original.GetPolynomOrder());
  EXPECT_EQ(back.GetSubModelLength(), original.GetSubModelLength());
  EXPECT_EQ(back.GetDerivateOrder(), original.GetDerivateOrder());
  EXPECT_EQ(back.GetXStride(), original.GetXStride());
  // A filter read from version 1 is written as version 2, byte for byte the same as the original's
  // record.
  EXPECT_EQ(Write(back), v2);

  const SavitzkyGolayTransform smoothing(Derivate<float>::Cubic, 11);
  std::istringstream sgIn(Write(smoothing), std::ios::binary);
  const SavitzkyGolayTransform sgBack(sgIn);
  ASSERT_TRUE(sgIn.good());
  EXPECT_EQ(sgBack.GetPolynomOrder(), Derivate<float>::Cubic);
  EXPECT_EQ(sgBack.GetSubModelLength(), 11);
}

}  // namespace
