/*
 * Checks how NCDataVector is written to and read from streams: the exact bytes, round trips, older
 * layouts, damaged records and shared storage. Write and Read go through strings, so a test can
 * patch or cut a sound record and read it again. Writing produces version 4, so OldRecord
 * assembles versions 1 to 3 by hand. Several tests rely on the same fixed offsets: 15 bytes of tag
 * and base record, then a 28-byte directory when there are elements, then the size at 43 and the
 * missing count at 47.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "numeric/containers/NCDataVector.h"
#include "numeric/tests/DataVectorTestSupport.h"
#include "numeric/containers/ReadFromStreamDir.h"
#include "streams/persist/StreamDirectory.h"
#include "utilities/bytestream/ByteStream.h"

namespace {

using vectortest::TrueMisCount;
using vectortest::V;
using vectortest::Values;

template <typename T>
std::string Write(const NCDataVector<T>& v) {
  std::ostringstream os;
  os << v;
  EXPECT_TRUE(os.good());
  return os.str();
}

// End of input alone does not count as failure. The vector stays as the extraction left it, so
// callers can check whether a refused record kept or emptied it.
template <typename T>
bool Read(const std::string& bytes, NCDataVector<T>& v) {
  std::istringstream is(bytes);
  is >> v;
  return !is.bad() && !is.fail();
}

// Copies the bytes as they lie in memory, so numbers take the byte order of the machine. They
// match the layout spelled out in FloatRecordIsByteExact on a little-endian one.
void Append(std::string& s, const void* p, size_t n) { s.append(static_cast<const char*>(p), n); }
void AppendI16(std::string& s, int16_t x) { Append(s, &x, 2); }
void AppendI32(std::string& s, int32_t x) { Append(s, &x, 4); }
// A text is a 16-bit length followed by its characters without a terminator, so "USB" takes 5
// bytes.
void AppendText(std::string& s, const char* text) {
  AppendI16(s, static_cast<int16_t>(std::strlen(text)));
  s += text;
}

// The older layouts: tag, base record, [a discarded string for version 2],
// size, missing count and elements without a directory.
template <typename T>
std::string OldRecord(int16_t version, const std::vector<T>& elements, int32_t misVal) {
  std::string s;
  AppendText(s, "NCDV");
  AppendI16(s, version);
  AppendText(s, "USB");
  AppendI16(s, 1);
  if (version == 2) AppendText(s, "old comment");
  AppendI32(s, static_cast<int32_t>(elements.size()));
  // The count is written as given and not compared with the elements, which lets callers build
  // records that claim a wrong one.
  AppendI32(s, misVal);
  for (const T& x : elements) Append(s, &x, sizeof(T));
  return s;
}

// The fixture has no state; it only carries the element type, so each typed test runs once for
// float and once for double.
template <typename T>
class DataVectorStream : public ::testing::Test {};
using ElementTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE(DataVectorStream, ElementTypes);

}  // namespace

TEST(DataVectorStreamLayout, FloatRecordIsByteExact) {
  const std::string bytes = Write(V<float>({1.5, -99}));
  const unsigned char want[] = {
      0x04, 0x00, 'N', 'C', 'D', 'V', 0x04, 0x00,  // tag "NCDV", version 4
      0x03, 0x00, 'U', 'S', 'B', 0x01, 0x00,       // base record "USB", version 1
      'x', 'A', 0x03, 0x00, 0x03, 0x00,            // directory: capacity 3, 3 entries
      0x00, 0x00, 0x01, 0x00, 0x02, 0x00,          // ids 0, 1, 2
      43, 0, 0, 0, 47, 0, 0, 0, 51, 0, 0, 0,       // absolute entry offsets
      59, 0, 0, 0,                                 // end of the data
      0x02, 0x00, 0x00, 0x00,                      // size 2
      0x01, 0x00, 0x00, 0x00,                      // one missing element
      0x00, 0x00, 0xC0, 0x3F,                      // 1.5f
      0x00, 0x00, 0xC6, 0xC2,                      // -99.0f
  };
  // 15 bytes of head, 28 of directory, 8 for size and missing count and two floats of 4 bytes make
  // 59, the end offset stored in the directory.
  ASSERT_EQ(bytes.size(), 59u);
  EXPECT_EQ(bytes, std::string(reinterpret_cast<const char*>(want), sizeof(want)));
}

TYPED_TEST(DataVectorStream, RoundTrips) {
  using T = TypeParam;
  std::vector<NCDataVector<T>> cases = {V<T>({1.5, -99}), V<T>({}), V<T>({-99, -99, -99}),
                                        V<T>({0.1, -0.0, 1e30, -7})};
  NCDataVector<T> big;
  // The multiples of 7 from 0 to 4998 become missing, 715 of the 5000 elements.
  for (int i = 0; i < 5000; ++i) big.push_back(static_cast<T>(i % 7 == 0 ? -99 : i * 0.5));
  cases.push_back(big);
  for (const auto& original : cases) {
    // The target starts with nine elements, more than any of the short cases, so leftover elements
    // or capacity would be noticed.
    NCDataVector<T> back = V<T>({9, 9, 9, 9, 9, 9, 9, 9, 9});
    ASSERT_TRUE(Read(Write(original), back));
    EXPECT_TRUE(back == original);
    EXPECT_EQ(back.GetNumMisVal(), original.GetNumMisVal());
    // Reading allocates exactly what is needed, also for the big vector, which was itself grown by
    // push_back.
    EXPECT_EQ(back.GetCapacity(), original.Size());
    EXPECT_EQ(back.GetMyUStreamVersionNumber(), 4);
  }
}

TYPED_TEST(DataVectorStream, EmptyVectorHasNoElementEntry) {
  using T = TypeParam;
  const std::string bytes = Write(NCDataVector<T>());
  std::istringstream dirStream(bytes);
  dirStream.seekg(15);  // behind tag and base record
  InputStreamDirectory dir(dirStream);
  // Both start at -1, so a 0 can only have come from the stream.
  int32_t size = -1, misVal = -1;
  EXPECT_TRUE(ReadFromStreamDir(size, dir, 0, true));
  EXPECT_TRUE(ReadFromStreamDir(misVal, dir, 1, true));
  EXPECT_EQ(size, 0);
  EXPECT_EQ(misVal, 0);
  EXPECT_EQ(dir.GetInput(2), nullptr);
  // The last argument decides what an absent entry means: false reports it through the return
  // value, true throws.
  EXPECT_FALSE(ReadFromStreamDir(size, dir, 2, false));
  EXPECT_THROW(ReadFromStreamDir(size, dir, 2, true), OvStreamError);
}

TYPED_TEST(DataVectorStream, ReadsTheOlderLayouts) {
  using T = TypeParam;
  const std::vector<T> elements = {T(2), T(-99), T(4.5)};
  for (int16_t version : {1, 2, 3}) {
    NCDataVector<T> v = V<T>({7});
    ASSERT_TRUE(Read(OldRecord<T>(version, elements, 1), v)) << version;
    EXPECT_EQ(Values(v), (std::vector<double>{2, -99, 4.5})) << version;
    EXPECT_EQ(v.GetNumMisVal(), 1);
    // This number belongs to the class, not to the vector, and gives the version of the record
    // read last, so it is checked right after the read.
    EXPECT_EQ(NCDataVector<T>::GetUStreamVersionNumber(), version);
  }
}

// A record that is not a vector's (a wrong tag, base record or version) is
// refused with the vector kept as it was; one that cannot be read whole
// leaves the vector empty, as after Clear.
TYPED_TEST(DataVectorStream, DamagedRecordsFailAndClear) {
  using T = TypeParam;
  const std::string good = Write(V<T>({1.5, -99, 3}));
  std::string newer = good;
  // The tag takes bytes 0 to 5, so the low byte of the version is at 6.
  newer[6] = 5;  // version 5
  std::string versionZero = good;
  versionZero[6] = 0;
  std::string wrongTag = good;
  wrongTag[2] = 'X';
  std::string wrongBase = good;
  // Bytes 8 and 9 hold the length of the base record's name, and its first letter follows at 10.
  wrongBase[10] = 'X';  // "XSB"
  std::string wrongCount = good;  // claims 2 missing elements, holds 1
  const size_t misValAt = 15 + 28 + 4;
  wrongCount[misValAt] = 2;
  std::string negativeSize = good;
  const int32_t minus = -1;
  std::memcpy(&negativeSize[15 + 28], &minus, 4);
  const std::vector<T> two = {T(1), T(2)};

  // The kept flag tells whether the vector must still hold its old elements after the failed read
  // or must be empty.
  struct Case { const char* name; std::string bytes; bool kept; } cases[] = {
      {"newer version", newer, true},
      {"version 0", versionZero, true},
      {"wrong tag", wrongTag, true},
      {"wrong base record", wrongBase, true},
      {"empty stream", std::string(), true},
      {"missing count differs", wrongCount, false},
      {"negative size", negativeSize, false},
      {"old layout, short", OldRecord<T>(3, two, 0).substr(0, OldRecord<T>(3, two, 0).size() - 1), false},
      {"old layout, missing count differs", OldRecord<T>(1, two, 1), false},
      {"old layout, negative size", [] {
         std::string s = OldRecord<T>(3, {}, 0);
         const int32_t m = -5;
         // Without elements the record ends with the size and the missing count, 4 bytes each, so
         // the size begins 8 bytes before the end.
         std::memcpy(&s[s.size() - 8], &m, 4);
         return s;
       }(), false},
  };
  for (const auto& c : cases) {
    NCDataVector<T> v = V<T>({8, -99});
    EXPECT_FALSE(Read(c.bytes, v)) << c.name;
    if (c.kept) {
      EXPECT_EQ(Values(v), (std::vector<double>{8, -99})) << c.name;
      EXPECT_EQ(v.GetNumMisVal(), 1) << c.name;
    } else {
      EXPECT_EQ(v.Size(), 0) << c.name;
      EXPECT_EQ(v.GetNumMisVal(), 0) << c.name;
      EXPECT_EQ(v.GetCapacity(), 0) << c.name;
    }
  }
  // Every cut of a sound record fails: inside the tag and base records the
  // vector is kept, from the directory on it is left empty.
  const size_t headBytes = 15;
  for (size_t cut = 0; cut < good.size(); ++cut) {
    NCDataVector<T> v = V<T>({8, 9});
    EXPECT_FALSE(Read(good.substr(0, cut), v)) << "cut at " << cut;
    // A cut at 14 still leaves the two old elements; a cut at 15, with the head complete and the
    // directory absent, empties the vector.
    EXPECT_EQ(v.Size(), cut < headBytes ? 2 : 0) << "cut at " << cut;
    EXPECT_EQ(v.GetNumMisVal(), 0) << "cut at " << cut;
  }
}

// Vectors up to a slice long are read straight into their storage, longer
// ones slice by slice: both give back every element and the missing count,
// and a record cut inside its elements fails either way.
TYPED_TEST(DataVectorStream, ShortAndLongVectorsReadBackWholeAndCutOnesFail) {
  using T = TypeParam;
  // The lengths lie just below, at and just above 65536, and 140001 is more than twice that.
  for (int n : {1, 65535, 65536, 65537, 140001}) {
    SCOPED_TRACE(n);
    NCDataVector<T> v(n, T(0));
    // Multiples of 7 are missing, which gives n / 7 rounded down, for example 9362 of 65536. The
    // other values are eighths up to 124.875, exact in float and never equal to the missing value.
    for (int i = 1; i <= n; ++i) v(i, i % 7 == 0 ? NCMisVal<T> : static_cast<T>(i % 1000) / T(8));
    const std::string bytes = Write(v);
    NCDataVector<T> back = V<T>({5});
    ASSERT_TRUE(Read(bytes, back));
    ASSERT_EQ(back.Size(), n);
    EXPECT_EQ(back.GetNumMisVal(), n / 7);
    // Element 1 is at index 1 of the raw storage, so the comparison starts there.
    EXPECT_EQ(std::memcmp(back.GetVector() + 1, v.GetVector() + 1, sizeof(T) * static_cast<size_t>(n)), 0);
    NCDataVector<T> cut = V<T>({5});
    // Half of the element bytes are cut off. For n = 1 that splits the only element; for 140001
    // about 70000 elements are still present, and the vector must end up empty all the same.
    EXPECT_FALSE(Read(bytes.substr(0, bytes.size() - sizeof(T) * static_cast<size_t>(n) / 2), cut));
    EXPECT_EQ(cut.Size(), 0);
  }
}

// A count the stream cannot back is refused without allocating for it.
TYPED_TEST(DataVectorStream, HugeClaimedSizeFailsCheaply) {
  using T = TypeParam;
  const std::string good = Write(V<T>({1, 2}));
  // As 32-bit signed sizes these are the largest value, the smallest negative one, and 2^30, whose
  // byte count for floats is 2^32 and no longer fits in 32 bits.
  for (uint32_t claim : {0x7FFFFFFFu, 0x80000000u, 0x40000000u}) {
    std::string bytes = good;
    std::memcpy(&bytes[15 + 28], &claim, 4);
    NCDataVector<T> v = V<T>({1});
    EXPECT_FALSE(Read(bytes, v)) << claim;
    EXPECT_EQ(v.Size(), 0);
    std::string old = OldRecord<T>(1, {T(1)}, 0);
    // Version 1 has neither a directory nor the extra text, so the size follows the 15-byte head
    // directly.
    std::memcpy(&old[15], &claim, 4);
    EXPECT_FALSE(Read(old, v)) << claim;
    EXPECT_EQ(v.Size(), 0);
  }
}

TYPED_TEST(DataVectorStream, SharedVectorReadLeavesTheSharerAlone) {
  using T = TypeParam;
  NCDataVector<T> a = V<T>({1, 2, 3});
  NCDataVector<T> b = a;
  ASSERT_TRUE(Read(Write(V<T>({-99, 5})), b));
  EXPECT_EQ(Values(a), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(Values(b), (std::vector<double>{-99, 5}));
  // The first two bytes would be a text length of 30058 with only two bytes behind it, so no tag
  // can be read.
  EXPECT_FALSE(Read(std::string("junk"), b));
  EXPECT_EQ(Values(a), (std::vector<double>{1, 2, 3}));
}

TYPED_TEST(DataVectorStream, SeveralVectorsInOneStream) {
  using T = TypeParam;
  std::ostringstream os;
  os << V<T>({1, -99}) << V<T>({}) << V<T>({3});
  std::istringstream is(os.str());
  NCDataVector<T> a, b, c;
  is >> a >> b >> c;
  // This also requires that the end of the stream was not hit: each read must take exactly its own
  // record, the empty one in the middle included.
  ASSERT_TRUE(is.good());
  EXPECT_EQ(Values(a), (std::vector<double>{1, -99}));
  EXPECT_EQ(b.Size(), 0);
  EXPECT_EQ(Values(c), (std::vector<double>{3}));
}
