// The parameter text of series names: the four leading fields, the further
// field parsers, the list parsers, source names resolved to models and
// datasets, and identifiers mapped to their positions.
#include <gtest/gtest.h>

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "model/info/ModelInfo.h"
#include "project/seriestypes/ProjectVector.h"
#include "project/seriestypes/SeriesNameSyntax.h"
#include "project/tests/SeriesModelsFixture.h"

namespace {

using SeriesNameSyntax::Number;

// Each row gives a parameter text, the four values read from it, and the offset at which the text
// after the fourth field starts. That offset is -1 when no comma follows the fourth field. In
// "M3,2,5,0,1,0" the four fields with their commas take nine characters, so the rest starts at 9.
// "PS,3,7,4," also gives 9, because its trailing comma opens a further field even though that
// field is empty.
TEST(SeriesNameSyntaxTest, LeadingFieldsAndTheirNextPosition) {
  struct Case {
    const char* text;
    const char* source;
    int component;
    Number number;
    int round;
    int next;
  };
  const Case cases[] = {
      {"M3,1,0,0", "M3", 1, 0, 0, -1},
      {"M3,2,5,0,1,0", "M3", 2, 5, 0, 9},
      {"M2,-1,-1,0", "M2", -1, 4294967295u, 0, -1},
      {"M3", "M3", 0, 0, 0, -1},
      {"", "", 0, 0, 0, -1},
      {"M1,1", "M1", 1, 0, 0, -1},
      {"PS,3,7,4,", "PS", 3, 7, 4, 9},
      // Lenient numbers: blanks and a sign lead, a non-digit ends, none is 0.
      {"DS1, +4,12x,abc,9", "DS1", 4, 12, 0, 16},
      // 32 bits whatever the platform's long: the value wraps.
      {"M1,0,4294967296,0", "M1", 0, 0, 0, -1},
  };
  for (const Case& c : cases) {
    // These start values appear in none of the expected rows, so a field that is absent from the
    // text must still be written with its default. "M3" has to turn 99 into 0, and the empty text
    // has to clear the source.
    CString source("unchanged");
    int component = 99, round = 99;
    Number number = 99;
    EXPECT_EQ(SeriesNameSyntax::Parse(c.text, source, component, number, round), c.next) << c.text;
    EXPECT_EQ(std::string(source.GetString()), c.source) << c.text;
    EXPECT_EQ(component, c.component) << c.text;
    EXPECT_EQ(number, c.number) << c.text;
    EXPECT_EQ(round, c.round) << c.text;
  }
}

TEST(SeriesNameSyntaxTest, FurtherFieldsFollowTheReturnedPositions) {
  const CString text("M3,2,5,0,1,0");
  CString source;
  int component = 0, round = 0;
  Number number = 0;
  // The text lists the flag for unscaled first and the one for back-transformed second, the
  // reverse of the parameter order. Mid(9) leaves "1,0", hence unscaled is true and
  // backTransformed false. Both variables start with the opposite value, so a flag left unwritten
  // would show.
  const int at = SeriesNameSyntax::Parse(text, source, component, number, round);
  ASSERT_EQ(at, 9);
  bool backTransformed = true, unscaled = false;
  EXPECT_EQ(SeriesNameSyntax::ParseScaleTransform(text.Mid(at), backTransformed, unscaled), -1);
  EXPECT_TRUE(unscaled);
  EXPECT_FALSE(backTransformed);

  // Flags, a second number and a batch index in turn.
  const CString longer("0,1,-1,7,rest");
  int pos = SeriesNameSyntax::ParseScaleTransform(longer, backTransformed, unscaled);
  EXPECT_FALSE(unscaled);
  EXPECT_TRUE(backTransformed);
  ASSERT_EQ(pos, 4);
  Number second = 0;
  const int afterSecond = SeriesNameSyntax::ParseSecondNumber(longer.Mid(pos), second);
  EXPECT_EQ(second, 4294967295u);
  ASSERT_EQ(afterSecond, 3);
  // The parsers return offsets relative to the text they were handed, not to the whole parameter
  // text, so the positions have to be added up: 4 + 3 = 7, where "7,rest" begins.
  pos += afterSecond;
  int batch = 0;
  EXPECT_EQ(SeriesNameSyntax::ParseInteger(longer.Mid(pos), batch), 2);
  EXPECT_EQ(batch, 7);
  EXPECT_EQ(SeriesNameSyntax::ParseInteger("-3", batch), -1);
  EXPECT_EQ(batch, -3);

  // A flag whose field is missing is false; only a 1 is true.
  EXPECT_EQ(SeriesNameSyntax::ParseScaleTransform("1", backTransformed, unscaled), -1);
  EXPECT_TRUE(unscaled);
  EXPECT_FALSE(backTransformed);
  // A flag is read as a number before it is judged: "01" counts as 1 and is true, while 2 is
  // false.
  SeriesNameSyntax::ParseScaleTransform("2,01", backTransformed, unscaled);
  EXPECT_FALSE(unscaled);
  EXPECT_TRUE(backTransformed);
  EXPECT_EQ(SeriesNameSyntax::ParseScaleTransform("", backTransformed, unscaled), -1);
  EXPECT_FALSE(unscaled);
  EXPECT_FALSE(backTransformed);
}

// The two list parsers treat a closing brace differently. In the unsigned list it ends the whole
// list, so "4,9} ,5" stops after 9. In the signed list it ends just the number in its field, so
// "4}x,6" still yields 6. For both, an empty field counts as 0, which is why the empty text
// appends one 0 and a trailing comma one more.
TEST(SeriesNameSyntaxTest, ListParsersAppend) {
  struct UnsignedCase {
    const char* text;
    std::vector<Number> appended;
  };
  const UnsignedCase unsignedCases[] = {
      {"4,9", {4, 9}},   {"4,9}", {4, 9}}, {"4,9} ,5", {4, 9}}, {"", {0}},
      {"-1", {4294967295u}}, {"7,", {7, 0}}, {"3;4", {3}},
  };
  for (const UnsignedCase& c : unsignedCases) {
    // The 42 already in the vector must survive in front, which shows that the parser appends and
    // leaves clearing to its caller.
    std::vector<Number> numbers{42};
    SeriesNameSyntax::ParseIntList(c.text, numbers);
    std::vector<Number> expected{42};
    expected.insert(expected.end(), c.appended.begin(), c.appended.end());
    EXPECT_EQ(numbers, expected) << c.text;
  }
  struct SignedCase {
    const char* text;
    std::list<int> appended;
  };
  const SignedCase signedCases[] = {
      {"1,,2", {1, 0, 2}}, {"", {0}}, {"-1,5", {-1, 5}}, {"3,", {3, 0}}, {"4}x,6", {4, 6}},
  };
  for (const SignedCase& c : signedCases) {
    std::list<int> numbers{42};
    SeriesNameSyntax::ParseIntegerList(c.text, numbers);
    std::list<int> expected{42};
    expected.insert(expected.end(), c.appended.begin(), c.appended.end());
    EXPECT_EQ(numbers, expected) << c.text;
  }
}

// A number below 1 counts as no dataset, as "DS0" and "DS-3" show. The first letter must be D, but
// the second is not compared with S: "DX7" gives 7.
TEST(SeriesNameSyntaxTest, DataSetNumbers) {
  struct Case {
    const char* source;
    int number;
  };
  const Case cases[] = {{"DS2", 2}, {"DX7", 7}, {"DS0", -1}, {"DS", -1}, {"D", -1}, {"DSx", -1},
                        {"DS-3", -1}, {"", -1}, {"XS2", -1}, {"DS 12", 12}, {"M2", -1}};
  for (const Case& c : cases) EXPECT_EQ(SeriesNameSyntax::DataSetNumber(c.source), c.number) << c.source;
}

// Positions count from 1 and follow the order of the requested identifiers. For items 10, 20, 30
// the request 30, 10, 99, 10 gives 3, 1, 1: the unknown 99 is skipped and the repeated 10 is
// answered twice. An item stored twice reports its later position.
TEST(SeriesNameSyntaxTest, IdentifiersMapToTheirLastPosition) {
  struct Case {
    std::vector<unsigned long> items;
    std::vector<std::uint32_t> ids;
    std::list<int> positions;
  };
  const Case cases[] = {
      {{10, 20, 30}, {30, 10, 99, 10}, {3, 1, 1}},
      {{10, 20, 10}, {10}, {3}},
      {{}, {1, 2}, {}},
      {{5}, {}, {}},
  };
  for (const Case& c : cases) {
    std::list<int> positions{-7};
    MapIDsToPositions(c.items, c.ids, positions);
    std::list<int> expected{-7};
    expected.insert(expected.end(), c.positions.begin(), c.positions.end());
    EXPECT_EQ(positions, expected);
    NCIntegralVector<unsigned long, 0> stored;
    for (unsigned long item : c.items) stored.push_back(item);
    std::list<int> fromStored;
    MapIDsToPositions(stored, c.ids, fromStored);
    EXPECT_EQ(fromStored, c.positions);
  }
}

class SeriesSourceNamesTest : public projecttest::SeriesModelsFixture {};

TEST_F(SeriesSourceNamesTest, OnlyTheExactNameOfAnExistingModelResolves) {
  const std::unique_ptr<ModelInfo> info(project->GetModelInfo(plsNumber));
  ASSERT_NE(info, nullptr);
  const std::string name = info->name.GetString();
  ASSERT_EQ(name, "M" + std::to_string(plsNumber));
  struct Case {
    std::string source;
    int number;
  };
  const std::string digits = std::to_string(plsNumber);
  // "M0" plus the digits reads as the same number as the real name, yet must not resolve: the
  // whole name has to match, not just the number in it.
  const Case cases[] = {
      {name, plsNumber},
      {"M0" + digits, -1},
      {name + "x", -1},
      {"B" + name, -1},
      {"M", -1},
      {"M " + digits, -1},
      {"M+" + digits, -1},
      {"M99", -1},
      {"M-1", -1},
      {"", -1},
      {"m" + digits, -1},
      {"DS1", -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ProjectVector::GetModelNumber(*project, c.source.c_str()), c.number) << c.source;
  EXPECT_EQ(ProjectVector::GetDataSetNumber(*project, "DS1"), 1);
}

}  // namespace
