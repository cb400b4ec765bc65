/*
 * Covers the conversions between numbers and text, printf-style formatting and the helpers for
 * char arrays. Most tests walk a table of cases and print the offending input on failure. The
 * parsers share a tolerance for surrounding blanks but differ in what they leave in the output
 * when they fail, so the tests fill outputs with a marker first. Buffers are likewise filled with
 * 'x' to reveal what was written and what was left alone. One message string is registered at
 * start-up for the formatting test that looks its format up by number.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "platform/win/Resources.h"
#include "utilities/Exception.h"
#include "utilities/strings/OvString.h"

using namespace OvString;

namespace {

// Ties the table entry below to the Format call that asks for the string by this number; both must
// use the same value.
constexpr unsigned kRowsFormat = 4192001;
const OvStringResource kConvStrings[] = {{kRowsFormat, "%s has %d rows"}};
// A namespace-scope object, so the string is registered during static initialization, before the
// tests run.
const OvStringResourceRegistrar kConvRegistrar(kConvStrings, 1);

// Turns a result into a word so that a failed comparison is readable. Any value without a case of
// its own reads as "Invalid".
const char* Name(EParseResult r) {
  switch (r) {
    case ParseOk: return "Ok";
    case ParseUnderflow: return "Underflow";
    case ParseOverflow: return "Overflow";
    default: return "Invalid";
  }
}

}  // namespace

TEST(StringConvParse, ToDoubleCases) {
  // On every kind of failure the value becomes -99, so the result code is what tells a failure
  // from a parsed number.
  struct Case {
    const char* text;
    EParseResult result;
    double value;
  } cases[] = {
      {"1.5", ParseOk, 1.5},
      {"  1,5  ", ParseOk, 1.5},
      {"-2.25e2", ParseOk, -225.0},
      {"+.5", ParseOk, 0.5},
      {"7.", ParseOk, 7.0},
      {"1e5", ParseOk, 100000.0},
      {"1e", ParseInvalid, -99.0},  // exponent without digits is trailing text
      {"1D5", ParseInvalid, -99.0},
      {"1d5", ParseInvalid, -99.0},
      {"1.5x", ParseInvalid, -99.0},
      {"1,234.5", ParseInvalid, -99.0},  // only the first separator counts
      {"", ParseInvalid, -99.0},
      {"   ", ParseInvalid, -99.0},
      {"abc", ParseInvalid, -99.0},
      {".", ParseInvalid, -99.0},
      {"-", ParseInvalid, -99.0},
      // Forms the run-time library would read but that are not plain numbers.
      {"inf", ParseInvalid, -99.0},
      {"nan", ParseInvalid, -99.0},
      {"0x10", ParseInvalid, -99.0},
      {"1e999", ParseOverflow, -99.0},
      {"-1e999", ParseOverflow, -99.0},
      {"1e-999", ParseUnderflow, -99.0},
      {"1e-310", ParseUnderflow, -99.0},  // denormal: too small for a full double
  };
  for (const Case& c : cases) {
    EParseResult result = ParseOk;
    const double value = ToDouble(c.text, result);
    // One side is made a std::string because EXPECT_EQ on two char pointers would compare
    // addresses.
    EXPECT_EQ(Name(result), std::string(Name(c.result))) << "'" << c.text << "'";
    EXPECT_DOUBLE_EQ(value, c.value) << "'" << c.text << "'";
    // Starts at 0 so that the -99 expected after a failure must have been written by the call.
    // This overload reduces the result to true for ParseOk and false for the rest.
    double viaBool = 0;
    EXPECT_EQ(ToDouble(c.text, viaBool), c.result == ParseOk) << c.text;
    EXPECT_DOUBLE_EQ(viaBool, c.value) << c.text;
  }
  EParseResult result = ParseOk;
  EXPECT_DOUBLE_EQ(ToDouble(nullptr, result), -99.0);
  EXPECT_EQ(result, ParseInvalid);
}

TEST(StringConvParse, OnlyFirst63CharactersTakePart) {
  // 62 blanks then "12": the number is cut after its first digit, so the
  // second digit counts as trailing text.
  std::string cut(62, ' ');
  cut += "12";
  EParseResult result = ParseOk;
  ToDouble(cut.c_str(), result);
  EXPECT_EQ(result, ParseInvalid);

  // A number that ends within the 63 may be followed by any amount of blanks.
  std::string padded = "3.25" + std::string(200, ' ');
  // The blanks run far beyond the 63 characters, yet they do not count as trailing text.
  EXPECT_DOUBLE_EQ(ToDouble(padded.c_str(), result), 3.25);
  EXPECT_EQ(result, ParseOk);
}

TEST(StringConvParse, OvstrtodReportsEndInOriginalText) {
  // The end pointer must refer to the caller's text even though the comma is read as a decimal
  // point. Two blanks and the four characters "12,5" put it at offset 6, on the semicolon.
  const char* text = "  12,5;rest";
  char* end = nullptr;
  EXPECT_DOUBLE_EQ(ovstrtod(text, &end), 12.5);
  EXPECT_EQ(end, text + 6);

  const char* twoSeparators = "1,234.5";
  EXPECT_DOUBLE_EQ(ovstrtod(twoSeparators, &end), 1.234);
  EXPECT_EQ(end, twoSeparators + 5);

  const char* none = "x1";
  // With nothing to read the value is 0, the same as for a real zero; the end pointer staying at
  // the start is what tells them apart.
  EXPECT_DOUBLE_EQ(ovstrtod(none, &end), 0.0);
  EXPECT_EQ(end, none);
  EXPECT_DOUBLE_EQ(ovstrtod("2.5", nullptr), 2.5);
}

TEST(StringConvParse, ThrowingToDoubleRaisesTheFamilyOfEachFailure) {
  EXPECT_DOUBLE_EQ(ToDouble(" 4,75 "), 4.75);
  try {
    ToDouble("1e-999");
    // Reached only if nothing was thrown; without it a call that returned normally would pass
    // unnoticed.
    FAIL();
  } catch (const UnderflowError& e) {
    EXPECT_STREQ(e.Why(), "OvStringToDouble underflow");
  }
  try {
    ToDouble("1e999");
    FAIL();
  } catch (const OverflowError& e) {
    EXPECT_STREQ(e.Why(), "OvStringToDouble overflow");
  }
  try {
    ToDouble("twelve");
    FAIL();
  } catch (const InvalidArgument& e) {
    EXPECT_STREQ(e.Why(), "OvStringToDouble invalid argument");
  }
}

TEST(StringConvParse, ToFloatNarrowsAndKeepsRangeOfDouble) {
  float value = 0;
  EXPECT_TRUE(ToFloat("0,25", value));
  EXPECT_FLOAT_EQ(value, 0.25f);
  // Success is judged by the range of double. 1e300 fits there, so the call returns true although
  // narrowing to float gives infinity; 1e999 exceeds double too and fails with -99.
  EXPECT_TRUE(ToFloat("1e300", value));
  EXPECT_TRUE(std::isinf(value));
  EXPECT_GT(value, 0);
  EXPECT_TRUE(ToFloat("-1e300", value));
  EXPECT_TRUE(std::isinf(value));
  EXPECT_LT(value, 0);
  EXPECT_FALSE(ToFloat("1e999", value));
  EXPECT_FLOAT_EQ(value, -99.0f);
  EXPECT_FALSE(ToFloat("", value));
  EXPECT_FLOAT_EQ(value, -99.0f);
}

TEST(StringConvParse, ToIntWritesOnlyOnSuccess) {
  struct Case {
    const char* text;
    bool ok;
    int value;
  } cases[] = {
      {"12 ", true, 12},      {" -7", true, -7},       {"+3", true, 3},
      {"2147483647", true, INT_MAX}, {"-2147483648", true, INT_MIN},
      {"2147483648", false, 555},  // beyond 32 bits even where long is wider
      {"1.0", false, 555},    {"12x", false, 555},     {"", false, 555},
      {"  ", false, 555},     {"0x1A", false, 555},    {"99999999999999999999", false, 555},
  };
  for (const Case& c : cases) {
    int value = 555;
    EXPECT_EQ(ToInt(c.text, value), c.ok) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

TEST(StringConvParse, ToInt64KeepsWhatWasReadEvenOnFailure) {
  // The first value is 2^53 + 1, which a double cannot hold, so it comes out right only if the
  // text is read as an integer throughout. On failure the output holds the digits read so far, as
  // 12 for "12x", or the nearest limit when the number is too large.
  struct Case {
    const char* text;
    bool ok;
    std::int64_t value;
  } cases[] = {
      {"9007199254740993", true, 9007199254740993LL},
      {"-9223372036854775808", true, std::numeric_limits<std::int64_t>::min()},
      {"12x", false, 12},
      {"abc", false, 0},
      {"99999999999999999999", false, std::numeric_limits<std::int64_t>::max()},
      {"   ", false, 555},  // a blank text leaves the output alone
  };
  for (const Case& c : cases) {
    std::int64_t value = 555;
    EXPECT_EQ(ToInt64(c.text, value), c.ok) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

TEST(StringConvFormat, ToStringShowsMissingTextForMinus99) {
  // The value -99 stands for a missing number in the double, int and 64-bit overloads; without a
  // missing text it becomes an empty string.
  EXPECT_STREQ(ToString(-99.0, nullptr, "missing"), "missing");
  EXPECT_STREQ(ToString(-99.0), "");
  EXPECT_STREQ(ToString(2.5), "2.5");
  EXPECT_STREQ(ToString(2.5, "%.3f"), "2.500");
  EXPECT_STREQ(ToString(-99, nullptr, "M"), "M");
  EXPECT_STREQ(ToString(42, "%05d"), "00042");
  EXPECT_STREQ(ToString(std::int64_t{-99}, nullptr, "M"), "M");
  EXPECT_STREQ(ToString(std::int64_t{1} << 40), "1099511627776");
  // "%I64d" is the Windows spelling for 64-bit integers. 2^40 does not fit in 32 bits, so a
  // conversion that ignored the prefix would print something else.
  EXPECT_STREQ(ToString(std::int64_t{1} << 40, "%I64d"), "1099511627776");
  EXPECT_STREQ(ToString(std::int64_t{-5}, "[%8I64d]"), "[      -5]");
  // 4294967197 is 2^32 - 99, the bit pattern of -99 in an unsigned int. It must print as a number,
  // so the unsigned overload may not treat it as missing.
  EXPECT_STREQ(ToString(4294967197u, nullptr, "M"), "4294967197");
}

TEST(StringConvFormat, FormatWithTextAndWithLanguageString) {
  EXPECT_STREQ(Format("%s=%d", "a", 3), "a=3");
  std::string big(3000, 'z');
  // A result of 3001 characters shows that the text is not cut at some smaller fixed size.
  EXPECT_EQ(Format("%s!", big.c_str()).GetLength(), 3001);
  // The cast selects the overload that takes a string number instead of a format text.
  EXPECT_STREQ(Format(static_cast<unsigned long>(kRowsFormat), "Set", 12), "Set has 12 rows");
}

TEST(StringConvFormat, FormatIndexOrdinals) {
  // The last digit picks the ending except when the last two digits are 11, 12 or 13: 21 gives
  // "21st", but 111 gives "111th".
  struct Case {
    unsigned long n;
    const char* text;
  } cases[] = {{0, "0th"},     {1, "1st"},     {2, "2nd"},     {3, "3rd"},     {4, "4th"},
               {11, "11th"},   {12, "12th"},   {13, "13th"},   {20, "20th"},   {21, "21st"},
               {22, "22nd"},   {101, "101st"}, {111, "111th"}, {112, "112th"}, {1003, "1003rd"}};
  for (const Case& c : cases) EXPECT_STREQ(FormatIndex(c.n), c.text) << c.n;
}

TEST(StringConvFormat, OvitoaRadixAndSign) {
  // A radix outside 2 to 36 falls back to 10, as for 1 and 37. Negative values get a minus sign in
  // every radix rather than their two's complement digits, so -255 in radix 16 is "-FF".
  struct Case {
    int value;
    int radix;
    const char* text;
  } cases[] = {
      {-255, 16, "-FF"}, {10, 1, "10"},   {10, 37, "10"},  {0, 2, "0"},
      {5, 2, "101"},     {35, 36, "Z"},   {-1, 2, "-1"},
      {INT_MIN, 10, "-2147483648"},
      {INT_MIN, 2, "-10000000000000000000000000000000"},
      {INT_MAX, 16, "7FFFFFFF"},
  };
  for (const Case& c : cases) {
    // The longest result needs exactly this much: a sign, 32 binary digits for INT_MIN and the
    // terminator.
    char buffer[34];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(ovitoa(c.value, buffer, c.radix), buffer);
    EXPECT_STREQ(buffer, c.text) << c.value << " radix " << c.radix;
  }
}

TEST(StringConvFormat, OvsnprintfCutsAndTerminates) {
  char buffer[8];
  std::memset(buffer, 'x', sizeof buffer);
  // The size includes the terminator, so 4 leaves room for "abc". A cut is reported as -1, not as
  // the length that would have been needed.
  EXPECT_EQ(ovsnprintf(buffer, 4, "%s", "abcdef"), -1);
  EXPECT_STREQ(buffer, "abc");
  EXPECT_EQ(buffer[4], 'x');
  // With size 0 there is no room even for the terminator, and the call reports a cut.
  EXPECT_EQ(ovsnprintf(buffer, 0, "%s", "abc"), -1);
  EXPECT_EQ(ovsnprintf(buffer, 8, "%d", 1234), 4);
  EXPECT_STREQ(buffer, "1234");
  EXPECT_EQ(ovsnprintf(buffer, 4, "%s", "abc"), 3);  // exactly fits
}

TEST(StringConvFormat, NumberedArgumentsCases) {
  // A conversion is written as "%", the printf conversion, its argument number and a closing "%".
  // The numbers decide the order in which arguments are taken: in "%s2% of %d1%" the int comes
  // first and the text second, whatever their place in the format. The "h" cases wrap to 16 bits,
  // 70000 - 65536 = 4464, and the wide character 0xE5 comes out as two UTF-8 bytes.
  struct Case {
    CString got;
    const char* text;
  } cases[] = {
      {lsformat("%s2% of %d1%", 3, "two"), "two of 3"},
      {lsformat("100%% %d1%", 5), "100% 5"},
      {lsformat("%d%", 7), "7"},  // no number counts as 0
      {lsformat("CV round %i1% of %i2% (rows)", 2, 7), "CV round 2 of 7 (rows)"},
      {lsformat("[%-5s1%][%05.1f2%]", "ab", 3.14159), "[ab   ][003.1]"},
      {lsformat("%I64d1% %I64u2%", std::int64_t{-1} * (std::int64_t{1} << 40), std::uint64_t{1} << 63),
       "-1099511627776 9223372036854775808"},
      {lsformat("%hd1%/%hu2%", 70000, 70000), "4464/4464"},
      {lsformat("%ld1%", 123456), "123456"},
      {lsformat("%x1%%X2%%#o3%", 255, 255, 8), "ffFF010"},
      {lsformat("%c1%%lc2%", 'A', 0xE5), "A\xC3\xA5"},
      {lsformat("%.2e1%", 12345.0), "1.23e+04"},
      {lsformat("%s1%", static_cast<const char*>(nullptr)), "(null)"},
      // A number used twice takes two arguments.
      {lsformat("%d1%-%d1%", 1, 2), "1-2"},
      // Arguments are taken in number order; equal numbers in order of
      // appearance.
      {lsformat("%s2%%d1%%s2%", 9, "a", "b"), "a9b"},
      {lsformat("plain"), "plain"},
  };
  for (const Case& c : cases) EXPECT_STREQ(c.got, c.text);
}

TEST(StringConvFormat, NumberedArgumentsRejectMalformedFormats) {
  const char* formats[] = {
      "%d",            // no closing "%"
      "%d1",           // number without closing "%"
      "rows: %d1% %",  // a "%" that ends the format
      "%n1%",          // writing conversions are not formatting
      "%a1%",          // conversion the formatter does not know
      "%I32d1%",       // "I" not followed by "64"
      "%*d1%",         // widths from arguments are not offered
      "%99999d1%",     // field wider than any message
      "%-+0 #123.1234567I64d1%",  // conversion text longer than 19 characters
  };
  for (const char* format : formats) {
    char buffer[16];
    std::memset(buffer, 'x', sizeof buffer);
    // A malformed format gives an empty text and a count of 0, even when valid output comes before
    // the error, as in "rows: %d1% %". The 'x' fill proves that the terminator is written.
    EXPECT_EQ(lsprintf(buffer, sizeof buffer, format, 1, 2), 0) << format;
    EXPECT_STREQ(buffer, "") << format;
    EXPECT_STREQ(lsformat(format, 1, 2), "") << format;
  }
}

TEST(StringConvFormat, NumberedArgumentsNeverWritePastTheBuffer) {
  char buffer[12];
  std::memset(buffer, 'x', sizeof buffer);
  // Size 6 holds five characters and the terminator. The return value counts what was written, 5,
  // and not the 16 characters of the full text.
  const int written = lsprintf(buffer, 6, "%s1% and %s2%", "first", "second");
  EXPECT_EQ(written, 5);
  EXPECT_STREQ(buffer, "first");
  for (int i = 6; i < 12; ++i) EXPECT_EQ(buffer[i], 'x') << i;
  EXPECT_EQ(lsprintf(buffer, 0, "%d1%", 1), 0);
  EXPECT_EQ(buffer[0], 'f');  // size 0 writes nothing
  // Long outputs are complete when returned as text.
  const std::string big(5000, 'q');
  EXPECT_EQ(lsformat("%s1%!", big.c_str()).GetLength(), 5001);
}

TEST(StringConvArrays, CopiesAndJoinsMayAliasTheirTarget) {
  // The arrays come from new[] and belong to the caller, who must release them with delete[].
  char* target = ovstrdup("hello world");
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(ovstrdup(nullptr), nullptr);

  // The source lies in the array being replaced, so the copy must be finished before the old array
  // is freed.
  SetStr(target, target + 6);  // text inside the old array
  EXPECT_STREQ(target, "world");
  char* before = target;
  // A null source changes nothing, and the same pointer comes back.
  EXPECT_EQ(SetStr(target, nullptr), before);
  EXPECT_STREQ(target, "world");

  // Source and target are the same array, so both halves must be read before it is released.
  ConcatStr(target, target);  // joins with itself
  EXPECT_STREQ(target, "worldworld");
  EXPECT_EQ(ConcatStr(target, nullptr), target);
  delete[] target;

  // A null target counts as an empty text. The pointer is passed by reference, so the new array
  // reaches the caller.
  char* empty = nullptr;
  ConcatStr(empty, "x");
  EXPECT_STREQ(empty, "x");
  delete[] empty;
  char* fresh = nullptr;
  SetStr(fresh, "y");
  EXPECT_STREQ(fresh, "y");
  delete[] fresh;
}

TEST(StringConvArrays, TrimWhiteSpaceInPlace) {
  struct Case {
    const char* text;
    const char* trimmed;
  } cases[] = {{"  a b \t\n", "a b"}, {"", ""}, {"   ", ""}, {"x", "x"}, {"\tx", "x"}};
  for (const Case& c : cases) {
    std::string buffer(c.text);
    // Trimming moves the text to the front of the same array, so the returned pointer equals the
    // argument. The std::string keeps its old size, which is why the result is read through the
    // pointer.
    char* p = buffer.data();
    EXPECT_EQ(TrimWhiteSpace(p), p);
    EXPECT_STREQ(p, c.trimmed) << "'" << c.text << "'";
  }
  EXPECT_EQ(TrimWhiteSpace(nullptr), nullptr);
  EXPECT_TRUE(OvString::Empty().IsEmpty());
  // Each call returns the same object, so callers may keep a reference to it.
  EXPECT_EQ(&OvString::Empty(), &OvString::Empty());
}
