// The "BoolVector" record and its older versions.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "numeric/containers/BoolVector.h"
#include "numeric/tests/RecordTestSupport.h"
#include "streams/persist/UStreamBase.h"
#include "utilities/bytestream/ByteStream.h"

using recordtest::ReadFrom;
using recordtest::TagRecord;
using recordtest::Written;

namespace {

std::vector<bool> Flags(const BoolVector& v) {
  return std::vector<bool>(v.begin(), v.end());
}

BoolVector MakeFlags(std::initializer_list<bool> flags) {
  BoolVector v;
  for (bool f : flags) v.push_back(f);
  return v;
}

TEST(BoolVectorStream, RoundTripCarriesBothTagsAndOneBaseRecord) {
  const BoolVector flags = MakeFlags({true, false, true, true});
  const std::string bytes = Written(flags);
  // "BoolVector" tag, then the complete "NCIV" record with the one base
  // record, then an empty directory of its own.
  EXPECT_EQ(bytes.substr(0, 14), TagRecord("BoolVector", 3));
  EXPECT_EQ(bytes.substr(14, 8), TagRecord("NCIV", 4));
  EXPECT_EQ(bytes.substr(22, 7), TagRecord("USB", 1));
  EXPECT_EQ(bytes.find("USB", 29), std::string::npos);
  EXPECT_EQ(bytes.size(), 14u + 8u + 7u + 16u + 4u + 4u + 10u);

  BoolVector back = MakeFlags({false});
  ASSERT_TRUE(ReadFrom(bytes, back));
  EXPECT_EQ(Flags(back), (std::vector<bool>{true, false, true, true}));
  EXPECT_EQ(back.GetUStreamVersionNumber(), 3);
  EXPECT_EQ(back.GetMyUStreamVersionNumber(), 3);

  BoolVector empty;
  ASSERT_TRUE(ReadFrom(Written(BoolVector()), empty));
  EXPECT_TRUE(empty.empty());
}

TEST(BoolVectorStream, OlderVersionsRead) {
  // Version 1: the base record, a count and one byte per flag; any byte but
  // zero is true.
  const std::int32_t three = 3;
  std::string v1 = TagRecord("BoolVector", 1) + TagRecord("USB", 1);
  v1.append(reinterpret_cast<const char*>(&three), 4);
  v1.append("\x00\x02\x01", 3);
  BoolVector a;
  ASSERT_TRUE(ReadFrom(v1, a));
  EXPECT_EQ(Flags(a), (std::vector<bool>{false, true, true}));

  // Version 2: the base vector's record only, without the empty directory.
  const std::string current = Written(MakeFlags({true, true}));
  const std::string v2 = TagRecord("BoolVector", 2) + current.substr(14, current.size() - 14 - 10);
  BoolVector b;
  ASSERT_TRUE(ReadFrom(v2, b));
  EXPECT_EQ(Flags(b), (std::vector<bool>{true, true}));
}

TEST(BoolVectorStream, DamagedOrNewerRecordsFail) {
  const std::string current = Written(MakeFlags({true, false}));
  std::string newer = current;
  newer[12] = 4;
  BoolVector v = MakeFlags({true});
  EXPECT_FALSE(ReadFrom(newer, v));

  const std::int32_t claim = 1 << 30;
  std::string huge = TagRecord("BoolVector", 1) + TagRecord("USB", 1);
  huge.append(reinterpret_cast<const char*>(&claim), 4);
  huge.append("\x01\x01", 2);
  BoolVector w = MakeFlags({true});
  EXPECT_FALSE(ReadFrom(huge, w));
  EXPECT_TRUE(w.empty());

  BoolVector x = MakeFlags({true});
  EXPECT_FALSE(ReadFrom(current.substr(0, current.size() - 12), x));
  EXPECT_TRUE(x.empty());

  // The flags read whole, the record's own empty directory damaged: nothing
  // of the record stays.
  std::string directory = current;
  directory[current.size() - 10] ^= 0x55;
  BoolVector y = MakeFlags({true});
  EXPECT_FALSE(ReadFrom(directory, y));
  EXPECT_TRUE(y.empty());
}

TEST(BoolVectorSharing, CopiesShareUntilChanged) {
  const BoolVector a = MakeFlags({true, false});
  BoolVector b(a);
  BoolVector c;
  c = a;
  b(1) = false;
  c.SetAllValues(true);
  EXPECT_EQ(Flags(a), (std::vector<bool>{true, false}));
  EXPECT_EQ(Flags(b), (std::vector<bool>{false, false}));
  EXPECT_EQ(Flags(c), (std::vector<bool>{true, true}));
  EXPECT_EQ(Flags(BoolVector(3, true)), (std::vector<bool>{true, true, true}));
}

}  // namespace
