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
// Each tag is two bytes, the name and a two-byte version; the 9 is the length of "SPECMODEL".
constexpr std::size_t kBaseTagBytes = 2 + 9 + 2;
constexpr std::size_t kUsbBytes = 2 + 3 + 2;

// Cuts 12 + 13 + 7 = 32 bytes of tags from a freshly written filter and patches the two versions
// at offsets 10 and 23. Only the low byte of each is set, which is enough for the small version
// numbers used here.
std::string SnvHeader(std::int16_t snvVersion, std::int16_t baseVersion) {
  std::string head = Write(SNVModel()).substr(0, kSnvTagBytes + kBaseTagBytes + kUsbBytes);
  head[kSnvTagBytes - 2] = static_cast<char>(snvVersion);
  head[kSnvTagBytes + kBaseTagBytes - 2] = static_cast<char>(baseVersion);
  return head;
}

TEST(FilterRecords, BaseVersionTwoWithoutTransformedList) {
  std::ostringstream out(std::ios::binary);
  out << SnvHeader(1, 2);
  // The sequence of version 2 is: padding byte, presence byte of the transformed list, presence
  // byte of the original list followed by that list, observation list, include byte. An absent
  // list contributes its presence byte and nothing more, so {4, 5} must be read as the original
  // identifiers.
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
  // Version 1 has three lists in a row without presence bytes, the transformed one first, and no
  // padding byte; the reader therefore has to supply the padding setting itself.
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
  // Each pass leaves out one entry. Entry 2 is written in none of them, so the pass that reads
  // well shows that both 1 and 2 may be missing.
  for (unsigned short leftOut : {0, 1, 3, 4}) {
    SCOPED_TRACE(leftOut);
    std::ostringstream out(std::ios::binary);
    out << SnvHeader(1, 3);
    {
      // The head must already be in the stream when the directory is created, because the offsets
      // count from the start of the stream.
      OutputStreamDirectory dir(out, 5);
      const unsigned char flag = 1;
      if (leftOut != 0) WriteBytes(&flag, 1, dir.GetOutput(0));
      if (leftOut != 1) dir.GetOutput(1) << IDs({6});
      if (leftOut != 3) dir.GetOutput(3) << IDs({7});
      if (leftOut != 4) WriteBytes(&flag, 1, dir.GetOutput(4));
      // The directory is closed before the bytes are taken from the stream below.
      dir.Close();
    }
    std::istringstream in(out.str(), std::ios::binary);
    SNVModel back(in);
    // A missing entry shows as a failed stream, not as an exception, so callers have to test the
    // stream after constructing the filter.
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
  // The complete record takes the same hand-built route, so the failure of the other pass comes
  // from the missing window and not from a badly built head.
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
  // The 14 is the length of "WaveletOptions"; with the frame and the base record the head is 18 +
  // 7 = 25 bytes.
  const std::string head = Write(WaveletOptions()).substr(0, 2 + 14 + 2 + kUsbBytes);
  std::ostringstream out(std::ios::binary);
  out << head;
  {
    OutputStreamDirectory dir(out, 9);
    const std::int16_t small = 1;
    const std::int32_t wide = 1;
    const unsigned char flag = 1;
    // Entries 0 to 2 take two bytes, 3 and 6 four, and 4, 5 and 7 one. Eight of the nine are
    // present with matching widths, so the absent last entry is what makes the read fail.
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

}  // namespace
