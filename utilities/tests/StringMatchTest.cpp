/*
 * Checks searching, number-aware ordering, wildcards, limit expressions and the list helpers for
 * CString. Matching functions are run on tables that give the expected result with and without
 * regard to case. The list tests convert between CString and std::string vectors through two small
 * helpers. Separators, case and column numbers follow different rules per function, and the tables
 * pin down each of them.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <string>
#include <vector>

#include "utilities/strings/OvString.h"

using namespace OvString;

namespace {

// Converts to std::string so that whole vectors can be compared by value and printed on failure.
std::vector<std::string> Texts(const std::vector<CString>& list) {
  std::vector<std::string> out;
  for (const CString& s : list) out.push_back(s.str());
  return out;
}

std::vector<CString> List(std::initializer_list<const char*> items) {
  std::vector<CString> out;
  for (const char* s : items) out.emplace_back(s);
  return out;
}

}  // namespace

TEST(StringMatch, OvstristrFindsIgnoringCase) {
  const char* text = "Hello World";
  // The result points into the searched text itself, so it can be compared with an offset from its
  // start.
  EXPECT_EQ(ovstristr(text, "WORLD"), text + 6);
  EXPECT_EQ(ovstristr(text, "lo w"), text + 3);
  // An empty or null pattern is found at the very start, while a null text gives null.
  EXPECT_EQ(ovstristr(text, ""), text);
  EXPECT_EQ(ovstristr(text, nullptr), text);
  EXPECT_EQ(ovstristr(nullptr, "x"), nullptr);
  EXPECT_EQ(ovstristr("", "x"), nullptr);
  EXPECT_EQ(ovstristr(text, "worlds"), nullptr);
}

TEST(StringMatch, NumberAwareOrdering) {
  // Runs of digits are compared by value, so "file2" comes before "file10". If the values are
  // equal, extra leading zeros decide: "007" sorts after "7" in both modes. The result is exactly
  // -1, 0 or 1.
  struct Case {
    const char* a;
    const char* b;
    int sensitive;
    int ignoring;
  } cases[] = {
      {"file2", "file10", -1, -1},
      {"a9", "a10", -1, -1},
      {"File", "file", -1, 0},
      {"007", "7", 1, 1},
      {"0", "00", -1, -1},
      {"Item 2", "item 10", -1, -1},
      {"x12y", "x12z", -1, -1},
      {"x19", "x2", 1, 1},
      {"x123", "x124", -1, -1},
      {"x10a", "x10", 1, 1},
      {"", "", 0, 0},
      {"", "a", -1, -1},
      {"a", "", 1, 1},
      {"abc", "abc", 0, 0},
      {"a\xE5", "a\x41", 1, 1},  // unsigned characters
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ovstrnumbercmp(c.a, c.b), c.sensitive) << c.a << " vs " << c.b;
    // Swapping the arguments must flip the sign; a sort using these functions depends on that
    // consistency.
    EXPECT_EQ(ovstrnumbercmp(c.b, c.a), -c.sensitive) << c.b << " vs " << c.a;
    EXPECT_EQ(ovstrnumbericmp(c.a, c.b), c.ignoring) << c.a << " vs " << c.b;
    EXPECT_EQ(ovstrnumbericmp(c.b, c.a), -c.ignoring) << c.b << " vs " << c.a;
  }
}

TEST(StringMatch, WildCards) {
  // The two expectations are for ignoring case and for respecting it, in that order. A backslash
  // makes a following star or question mark literal: the pattern 50\* matches "50*" but not "500".
  // A star may stand for nothing, a question mark needs exactly one character.
  struct Case {
    const char* pattern;
    const char* text;
    bool ignoringCase;
    bool sensitive;
  } cases[] = {
      {"A*", "abc", true, false},
      {"*.txt", "a.txt", true, true},
      {"*.txt", "a.txt2", false, false},
      {"a?c", "abc", true, true},
      {"a?c", "ac", false, false},
      {"50\\*", "50*", true, true},
      {"50\\*", "500", false, false},
      {"a\\?", "a?", true, true},
      {"a\\?", "ab", false, false},
      {"*x\\?", "ax?", true, true},
      {"*x\\?", "axb", false, false},
      {"*", "", true, true},
      {"", "", true, true},
      {"", "a", false, false},
      {"*?", "", false, false},
      {"*?b", "ab", true, true},
      {"**a*", "xxa", true, true},
      {"a*b*c", "aXbYbZc", true, true},
      {"a*b*c", "aXbYbZ", false, false},
      {"a\\b", "a\\b", true, true},  // a backslash before anything else is itself
      {"C:\\*", "c:*", true, false},  // the backslash makes the star literal
      {"C:\\*", "c:\\dir", false, false},
  };
  for (const Case& c : cases) {
    // The last argument is true when case matters.
    EXPECT_EQ(WildCardCompare(c.pattern, c.text, false), c.ignoringCase) << c.pattern << " ~ " << c.text;
    EXPECT_EQ(WildCardCompare(c.pattern, c.text, true), c.sensitive) << c.pattern << " ~ " << c.text;
  }
}

TEST(StringMatch, WildCardsStayFastOnManyStars) {
  // Trying every split of a pattern like this takes exponential time.
  const std::string text(4000, 'a');
  // The text holds no 'b', so the match is bound to fail, but only after the stars have been
  // tried. No time is measured; a matcher that tries every split would simply not finish in
  // reasonable time.
  const std::string pattern = "*a*a*a*a*a*a*a*a*a*a*b";
  EXPECT_FALSE(WildCardCompare(pattern.c_str(), text.c_str(), true));
}

TEST(StringMatch, LimitExpressions) {
  // These are the bounds reported for a side that the expression does not limit, and they are
  // marked as not inclusive.
  const float lo = -FLT_MAX, hi = FLT_MAX;
  // An operator after the number is read from the number's side: "5<" means above 5 and sets the
  // lower bound. Of several bounds on one side the tighter wins, so "<5;<3" and "<3;<5" both give
  // 3. At equal numbers the first one stays, inclusive for ">=2;>2" and exclusive for ">2;>=2".
  struct Case {
    const char* expression;
    bool ok;
    float lower, upper;
    bool lowerInclusive, upperInclusive;
  } cases[] = {
      {">=1;<10", true, 1, 10, true, false},
      {"=5", true, 5, 5, true, true},
      {"5<", true, 5, hi, false, false},
      {"5 <=", true, 5, hi, true, false},
      {"10>", true, lo, 10, false, false},
      {"10 =>", true, lo, 10, false, true},
      {"> = 2,5", true, 2.5f, hi, true, false},
      {"=< 3", true, lo, 3, false, true},
      {"<5;<3", true, lo, 3, false, false},
      {"<3;<5", true, lo, 3, false, false},
      {">=2;>2", true, 2, hi, true, false},
      {">2;>=2", true, 2, hi, false, false},
      {">1:<2", true, 1, 2, false, false},
      {"abc;>1", true, 1, hi, false, false},  // a segment without operator is ignored
      {"3<5", false, lo, hi, false, false},
      {">x", false, lo, hi, false, false},
      {"5", false, lo, hi, false, false},
      {"", false, lo, hi, false, false},
      {"<>3", false, lo, hi, false, false},
      {"==3", false, lo, hi, false, false},
      {"<", false, lo, hi, false, false},
      {"<x=3", false, lo, hi, false, false},
      {">1;<", false, 1, hi, false, false},   // earlier bounds stay set
      {"<;>1", false, lo, hi, false, false},  // a group with no number is an error
      {"=;>1", false, lo, hi, false, false},
  };
  for (const Case& c : cases) {
    // None of these starting values is an expected result for the bounds, so the checks prove that
    // the bounds are set even when the call fails.
    float lower = 123, upper = 456;
    bool li = true, ui = true;
    EXPECT_EQ(EvaluateLimitExpression(c.expression, lower, upper, li, ui), c.ok) << c.expression;
    EXPECT_EQ(lower, c.lower) << c.expression;
    EXPECT_EQ(upper, c.upper) << c.expression;
    EXPECT_EQ(li, c.lowerInclusive) << c.expression;
    EXPECT_EQ(ui, c.upperInclusive) << c.expression;
  }
}

TEST(StringMatch, SplitStringTakesTheHead) {
  CString text("key/rest/more");
  EXPECT_STREQ(SplitString(text, '/'), "key");
  EXPECT_STREQ(text, "rest/more");
  CString plain("plain");
  EXPECT_STREQ(SplitString(plain, '/'), "plain");
  EXPECT_STREQ(plain, "");
  // Each character of the separator text cuts by itself: ";=" cuts "a=b;c" at the equals sign,
  // which comes first.
  CString many("a=b;c");
  EXPECT_STREQ(SplitString(many, ";="), "a");
  EXPECT_STREQ(many, "b;c");
  CString leading(";x");
  EXPECT_STREQ(SplitString(leading, ";"), "");
  EXPECT_STREQ(leading, "x");
}

TEST(StringMatch, SeparateListIntoBuffers) {
  // Three characters and the terminator; the call is given 3 as the text length, followed by the
  // number of buffers.
  char a[4], b[4], c[4];
  // The empty item between the commas takes no buffer, so "b" lands in the second one. The unused
  // third buffer is set to an empty text.
  EXPECT_EQ(SeparateList("a,,b", ',', 3, 3, a, b, c), 2);
  EXPECT_STREQ(a, "a");
  EXPECT_STREQ(b, "b");
  EXPECT_STREQ(c, "");

  // An item longer than the buffer goes on in the next one.
  EXPECT_EQ(SeparateList("abcdef,g", ',', 3, 3, a, b, c), 3);
  EXPECT_STREQ(a, "abc");
  EXPECT_STREQ(b, "def");
  EXPECT_STREQ(c, "g");

  // A leading separator does leave the first buffer empty, and the return value is 1 here although
  // two buffers were passed over.
  EXPECT_EQ(SeparateList(",x", ',', 3, 2, a, b), 1);
  EXPECT_STREQ(a, "");
  EXPECT_STREQ(b, "x");
}

TEST(StringMatch, ReplaceEveryOccurrence) {
  EXPECT_STREQ(Replace("aaaa", "aa", "b"), "bb");
  EXPECT_STREQ(Replace("a.b.c", ".", "::"), "a::b::c");
  EXPECT_STREQ(Replace("abc", "", "x"), "abc");
  EXPECT_STREQ(Replace("abc", "B", "x"), "abc");
  EXPECT_STREQ(Replace("abc", "b", nullptr), "ac");
  // Inserted text is not searched again; otherwise replacing "x" by "xx" would not end.
  EXPECT_STREQ(Replace("xx", "x", "xx"), "xxxx");
}

TEST(StringMatch, FormatStringVectorCases) {
  const auto five = List({"a", "b", "c", "d", "e"});
  // Null separators mean ", " between items and " and " before the last. A limit of 2 on five
  // items leaves 3, the number handed to the "%d" of the closing text. A limit of 0 acts like 1, a
  // limit of -1 means none, and one that is not below the item count has no effect.
  struct Case {
    CString got;
    const char* text;
  } cases[] = {
      {FormatStringVector(List({"a", "b", "c"})), "a, b and c"},
      {FormatStringVector(List({"a", "b"})), "a and b"},
      {FormatStringVector(List({"a"})), "a"},
      {FormatStringVector(List({})), ""},
      {FormatStringVector(five, nullptr, nullptr, 2), "a, b, ..."},
      {FormatStringVector(five, nullptr, nullptr, 2, " and %d more"), "a, b and 3 more"},
      {FormatStringVector(five, nullptr, nullptr, 5), "a, b, c, d and e"},
      {FormatStringVector(five, nullptr, nullptr, 9), "a, b, c, d and e"},
      {FormatStringVector(five, nullptr, nullptr, 1), "a, ..."},
      {FormatStringVector(five, nullptr, nullptr, 0), "a, ..."},
      {FormatStringVector(five, "; ", " or ", -1), "a; b; c; d or e"},
  };
  for (const Case& c : cases) EXPECT_STREQ(c.got, c.text);
}

TEST(StringMatch, FormatStringToVectorCases) {
  using V = std::vector<std::string>;
  // Empty pieces at the start and in the middle are kept, but one after a final separator is
  // dropped: "a, b, " gives two pieces.
  struct Case {
    const char* text;
    const char* separator;
    const char* last;
    V pieces;
  } cases[] = {
      {"a, b, c", ", ", ", ", V{"a", "b", "c"}},
      {", a, , b", ", ", ", ", V{"", "a", "", "b"}},
      {"a, b, ", ", ", ", ", V{"a", "b"}},
      {"", ", ", ", ", V{}},
      {"one", ", ", ", ", V{"one"}},
      // Differing last separator: the final piece is split at it, so the
      // text of FormatStringVector comes back as its items.
      {"a, b and c", nullptr, nullptr, V{"a", "b", "c"}},
      {"a and b", nullptr, nullptr, V{"a", "b"}},
      {"a, b", nullptr, nullptr, V{"a", "b"}},
      {"a, b", ", ", ", ", V{"a", "b"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Texts(FormatStringToVector(c.text, c.separator, c.last)), c.pieces) << c.text;
}

TEST(StringMatch, IndexVectorToSort) {
  const auto order = List({"x", "y", "z", "y"});
  const auto items = List({"z", "w", "y", "x", "Y"});
  // For each item the result holds its position in the order list, counted from 1. "z" gives 3,
  // "w" is skipped, "y" occurs twice and gives the later position 4, "x" gives 1, and "Y" is
  // skipped because case matters. The result can therefore be shorter than the item list.
  EXPECT_EQ(GetIndexVectorToSort(&items, &order), (std::vector<int>{3, 4, 1}));
  EXPECT_TRUE(GetIndexVectorToSort(nullptr, &order).empty());
}

TEST(StringMatch, RearrangeColumnsByNumber) {
  std::vector<std::vector<CString>> rows = {List({"a", "b", "c"}), List({"d", "e", "f"})};
  // Column numbers count from 1 and may repeat. Each row is rebuilt with one cell per number, so
  // "a", "b", "c" becomes "c", "a", "a".
  const std::vector<int> columns = {3, 1, 1};
  RearrangeColumns(rows, &columns);
  EXPECT_EQ(Texts(rows[0]), (std::vector<std::string>{"c", "a", "a"}));
  EXPECT_EQ(Texts(rows[1]), (std::vector<std::string>{"f", "d", "d"}));

  // Numbers a row does not have give empty cells rather than a read past it.
  std::vector<std::vector<CString>> ragged = {List({"a"}), List({"b", "c"})};
  const std::vector<int> bad = {2, 0, -1};
  RearrangeColumns(ragged, &bad);
  EXPECT_EQ(Texts(ragged[0]), (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(Texts(ragged[1]), (std::vector<std::string>{"c", "", ""}));
}
