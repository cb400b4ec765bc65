/*
 * Checks that project options survive a trip through a binary stream and which stored entries a
 * reader can do without. One helper writes real options with operator<<, the other builds the
 * record by hand so that single entries or the version can be changed. The tests read those bytes
 * back and judge the result by the stream state and the field values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <sstream>
#include <string>

#include "project/options/NCProjectOptions.h"
#include "streams/persist/StreamDirectory.h"
#include "utilities/bytestream/ByteStream.h"

namespace {

std::string ProjectOptionsBytes(const NCProjectOptions& options) {
  std::ostringstream out(std::ios::binary);
  out << options;
  EXPECT_TRUE(out.good());
  return out.str();
}

TEST(NCProjectOptions, DefaultsAndRoundTrip) {
  NCProjectOptions defaults;
  EXPECT_EQ(defaults.option3, 10);
  EXPECT_EQ(defaults.option6, 10);
  EXPECT_TRUE(defaults.cacheState);
  EXPECT_TRUE(defaults.option7);
  EXPECT_EQ(defaults.observationLabelID, 1);

  NCProjectOptions options;
  options.option1 = 5;
  options.option6 = -3;
  options.observationLabelID = 2;
  options.variableLabelID = 3;
  options.cacheState = false;
  options.option7 = false;
  options.cvRounds = 11;
  // The tag is a two-byte length of 2, the letters PO and a two-byte version 1. The expected
  // string is built with its length, 6, because it contains zero bytes.
  const std::string bytes = ProjectOptionsBytes(options);
  // Its own tag comes first, then the model options' record.
  EXPECT_EQ(bytes.substr(0, 6), std::string("\x02\x00PO\x01\x00", 6));
  EXPECT_NE(bytes.find("MO"), std::string::npos);

  std::istringstream in(bytes, std::ios::binary);
  NCProjectOptions back;
  in >> back;
  ASSERT_TRUE(in.good());
  EXPECT_TRUE(back == options);
  EXPECT_FALSE(back == defaults);
  NCProjectOptions copy(options);
  EXPECT_TRUE(copy == options);
}

// The bytes of options whose directory lacks the entries in skip.
std::string OptionsWithout(std::initializer_list<int> skip, int version = 1) {
  std::ostringstream out(std::ios::binary);
  const std::uint16_t tagVersion = static_cast<std::uint16_t>(version);
  WriteBinaryString("PO", out);
  WriteTwoBytes(&tagVersion, 1, out);
  NCModelOptions base;
  out << base;
  OutputStreamDirectory dir(out, 10);
  const std::int32_t values[] = {2, 3, 4, 5, 6, 7};
  for (int id = 0; id <= 10; ++id) {
    // Entry 9 is left out of every record built here. Entries 0 to 5 hold the numbers 2 to 7, so
    // option2, stored as entry 1, reads back as 3.
    if (id == 9 || std::find(skip.begin(), skip.end(), id) != skip.end()) continue;
    std::ostream& entry = dir.GetOutput(static_cast<unsigned short>(id));
    if (id < 6) {
      WriteFourBytes(&values[id], 1, entry);
    } else if (id == 6 || id == 10) {
      const std::uint8_t off = 0;
      WriteBytes(&off, 1, entry);
    } else {
      const std::int32_t label = 4;
      WriteFourBytes(&label, 1, entry);
    }
  }
  dir.Close();
  return out.str();
}

TEST(NCProjectOptions, OptionalAndRequiredEntries) {
  struct Case {
    std::initializer_list<int> skip;
    bool reads;
    int observationLabel;
    bool option7;
  } cases[] = {{{}, true, 4, false}, {{7, 8, 10}, true, 1, true}, {{3}, false, 1, true}, {{6}, false, 1, true}};
  // Without entries 7, 8 and 10 the label stays 1 and option7 stays true, the defaults. Without 3
  // or 6 the read fails, and then only the stream state is compared.
  for (const Case& c : cases) {
    std::istringstream in(OptionsWithout(c.skip), std::ios::binary);
    NCProjectOptions options;
    in >> options;
    EXPECT_EQ(in.good(), c.reads);
    if (!c.reads) continue;
    EXPECT_EQ(options.option2, 3);
    EXPECT_FALSE(options.cacheState);
    EXPECT_EQ(options.observationLabelID, c.observationLabel);
    EXPECT_EQ(options.option7, c.option7);
  }
  // All required entries are present here, so version 2 alone causes the refusal.
  std::istringstream newer(OptionsWithout({}, 2), std::ios::binary);
  NCProjectOptions options;
  newer >> options;
  EXPECT_FALSE(newer.good());
}

}  // namespace
