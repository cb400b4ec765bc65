// Stored layouts of older versions and records with entries missing, built
// byte by byte in the stream positions a reader sees them at (directory
// offsets are absolute positions).
#include <gtest/gtest.h>

#include <sstream>

#include "spectral/SNVModel.h"
#include "spectral/SavitzkyGolayTransform.h"
#include "spectral/WaveletOptions.h"
#include "spectral/tests/SpectralTestSupport.h"
#include "streams/persist/StreamDirectory.h"
#include "utilities/bytestream/ByteStream.h"

namespace {

using spectraltest::IDs;
using spectraltest::Values;
using spectraltest::Write;

// The tag records at the start of a written SNV filter: "SNVMODEL" and its
// version, "SPECMODEL" and its version, then the "USB" base record.
constexpr std::size_t kSnvTagBytes = 2 + 8 + 2;
constexpr std::size_t kBaseTagBytes = 2 + 9 + 2;
constexpr std::size_t kUsbBytes = 2 + 3 + 2;

std::string SnvHeader(std::int16_t snvVersion, std::int16_t baseVersion) {
  std::string head = Write(SNVModel()).substr(0, kSnvTagBytes + kBaseTagBytes + kUsbBytes);
  head[kSnvTagBytes - 2] = static_cast<char>(snvVersion);
  head[kSnvTagBytes + kBaseTagBytes - 2] = static_cast<char>(baseVersion);
  return head;
}

TEST(FilterRecords, BaseVersionTwoWithoutTransformedList) {
  std::ostringstream out(std::ios::binary);
  out << SnvHeader(1, 2);
  const unsigned char padding = 0, absent = 0, present = 1, include = 1;
  WriteBytes(&padding, 1, out);
  WriteBytes(&absent, 1, out);
  WriteBytes(&present, 1, out);
  out << IDs({4, 5});
  out << IDs({8});
  WriteBytes(&include, 1, out);
  std::istringstream in(out.str(), std::ios::binary);
  SNVModel back(in);
  ASSERT_TRUE(in.good());
  EXPECT_EQ(back.GetVarVec(), nullptr);
  EXPECT_EQ(Values(*back.GetOriginalVarVec()), (std::vector<unsigned long>{4, 5}));
  EXPECT_EQ(Values(*back.GetObsIDs()), (std::vector<unsigned long>{8}));
  EXPECT_FALSE(back.GetUsePadding());
  EXPECT_EQ(back.GetIncludeOriginalData(), 1);
}

TEST(FilterRecords, BaseVersionOneKeepsPaddingOn) {
  std::ostringstream out(std::ios::binary);
  out << SnvHeader(1, 1);
  out << IDs({1}) << IDs({2}) << IDs({3});
  const unsigned char include = 0;
  WriteBytes(&include, 1, out);
  std::istringstream in(out.str(), std::ios::binary);
  SNVModel back(in);
  ASSERT_TRUE(in.good());
  EXPECT_TRUE(back.GetUsePadding());
  EXPECT_EQ(Values(*back.GetVarVec()), (std::vector<unsigned long>{1}));
}

TEST(FilterRecords, BaseVersionThreeNeedsEntriesZeroThreeAndFour) {
  for (unsigned short leftOut : {0, 1, 3, 4}) {
    SCOPED_TRACE(leftOut);
    std::ostringstream out(std::ios::binary);
    out << SnvHeader(1, 3);
    {
      OutputStreamDirectory dir(out, 5);
      const unsigned char flag = 1;
      if (leftOut != 0) WriteBytes(&flag, 1, dir.GetOutput(0));
      if (leftOut != 1) dir.GetOutput(1) << IDs({6});
      if (leftOut != 3) dir.GetOutput(3) << IDs({7});
      if (leftOut != 4) WriteBytes(&flag, 1, dir.GetOutput(4));
      dir.Close();
    }
    std::istringstream in(out.str(), std::ios::binary);
    SNVModel back(in);
    EXPECT_EQ(in.good(), leftOut == 1);
    if (leftOut == 1) {
      EXPECT_EQ(back.GetVarVec(), nullptr);
    }
  }
}

TEST(FilterRecords, SavitzkyGolayNeedsBothEntries) {
  const SavitzkyGolayTransform filter(Derivate<float>::Cubic, 9);
  const std::string bytes = Write(filter);
  // Its directory: 22 bytes of header (capacity 2), then 2 + 4 bytes of values.
  const std::string head = bytes.substr(0, bytes.size() - 28);
  for (bool both : {true, false}) {
    std::ostringstream out(std::ios::binary);
    out << head;
    {
      OutputStreamDirectory dir(out, 2);
      const std::int16_t order = 3;
      const std::int32_t window = 9;
      WriteTwoBytes(&order, 1, dir.GetOutput(0));
      if (both) WriteFourBytes(&window, 1, dir.GetOutput(1));
      dir.Close();
    }
    std::istringstream in(out.str(), std::ios::binary);
    SavitzkyGolayTransform back(in);
    EXPECT_EQ(in.good(), both);
    if (both) {
      EXPECT_EQ(back.GetSubModelLength(), 9);
    }
  }
}

TEST(FilterRecords, WaveletOptionsNeedEveryEntry) {
  const std::string head = Write(WaveletOptions()).substr(0, 2 + 14 + 2 + kUsbBytes);
  std::ostringstream out(std::ios::binary);
  out << head;
  {
    OutputStreamDirectory dir(out, 9);
    const std::int16_t small = 1;
    const std::int32_t wide = 1;
    const unsigned char flag = 1;
    for (unsigned short id : {0, 1, 2}) WriteTwoBytes(&small, 1, dir.GetOutput(id));
    WriteFourBytes(&wide, 1, dir.GetOutput(3));
    WriteBytes(&flag, 1, dir.GetOutput(4));
    WriteBytes(&flag, 1, dir.GetOutput(5));
    WriteFourBytes(&wide, 1, dir.GetOutput(6));
    WriteBytes(&flag, 1, dir.GetOutput(7));  // no entry 8
    dir.Close();
  }
  std::istringstream in(out.str(), std::ios::binary);
  WaveletOptions back;
  in >> back;
  EXPECT_FALSE(in.good());
}

TEST(FilterRecords, WaveletOptionsOfBothVersionsReadTheSameSettings) {
  WaveletOptions options;
  options.SetDSCalc(WaveletOptions::DataSetCalc(0));
  options.SetDetrend(Wavelet::DetrendMode(2));
  options.SetWaveletFunction(Wavelet::WaveletFunctionType(3));
  options.SetWaveletOrder(4);
  options.SetIsCoefficientsByDetails(true);
  options.SetIsBestBasis(true);
  options.SetTargetVariable(7);
  options.SetIsFastPlot(false);
  options.SetUsePadding(false);
  const std::string v2 = Write(options);
  ASSERT_FALSE(v2.empty());
  {
    std::istringstream in(v2, std::ios::binary);
    WaveletOptions back;
    in >> back;
    ASSERT_TRUE(in.good());
    EXPECT_TRUE(back == options);
    EXPECT_EQ(back.GetDetrend(), 2);
    EXPECT_FALSE(back.GetIsFastPlot());
    EXPECT_FALSE(back.GetUsePadding());
  }
  // Version 1: the nine values packed, 18 bytes after the tag and the base.
  const std::size_t headBytes = 2 + 14 + 2 + kUsbBytes;
  ASSERT_EQ(v2.substr(2, 14), "WaveletOptions");
  std::string v1 = v2.substr(0, headBytes);
  v1[16] = 1;
  v1[17] = 0;
  {
    std::ostringstream packed(std::ios::binary);
    const std::int16_t small[3] = {0, 2, 3};
    const std::int32_t order = 4, target = 7;
    const unsigned char byDetails = 1, bestBasis = 1, fastPlot = 0, padding = 0;
    WriteTwoBytes(small, 3, packed);
    WriteFourBytes(&order, 1, packed);
    WriteBytes(&byDetails, 1, packed);
    WriteBytes(&bestBasis, 1, packed);
    WriteFourBytes(&target, 1, packed);
    WriteBytes(&fastPlot, 1, packed);
    WriteBytes(&padding, 1, packed);
    ASSERT_EQ(packed.str().size(), 18u);
    v1 += packed.str();
  }
  std::istringstream in(v1, std::ios::binary);
  WaveletOptions back;
  in >> back;
  ASSERT_TRUE(in.good());
  EXPECT_TRUE(back == options);
  EXPECT_EQ(back.GetTargetVariable(), 7);
  EXPECT_FALSE(back.GetUsePadding());
  EXPECT_EQ(Write(back), v2);

  // Display settings take no part in the comparison; a detrending mode
  // beyond 16 bits does not survive its field.
  WaveletOptions display;
  display.SetIsFastPlot(false);
  display.SetUsePadding(false);
  EXPECT_TRUE(display == WaveletOptions());
  EXPECT_FALSE(options == WaveletOptions());
  WaveletOptions wide;
  wide.SetDetrend(Wavelet::DetrendMode(40000));
  std::istringstream wideIn(Write(wide), std::ios::binary);
  WaveletOptions wideBack;
  wideIn >> wideBack;
  ASSERT_TRUE(wideIn.good());
  EXPECT_EQ(static_cast<int>(wideBack.GetDetrend()), 40000 - 65536);
}

}  // namespace
