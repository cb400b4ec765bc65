/*
 * Exercises splitting, joining, head-cutting and locale comparison on std::string. SplitString is
 * checked for both of its effects, the head it returns and the remainder it leaves in its
 * argument.
 */
#include <gtest/gtest.h>

#include <locale>
#include <string>
#include <vector>

#include "utilities/strings/OvStdString.h"

using V = std::vector<std::string>;

TEST(StdString, SplitKeepsEveryPiece) {
  struct Case {
    std::string text, separator;
    V pieces;
  } cases[] = {
      {"a,b,", ",", V{"a", "b", ""}},
      {"", ",", V{""}},
      {"abc", "xyz", V{"abc"}},
      {"a::b::::c", "::", V{"a", "b", "", "c"}},
      {"::a", "::", V{"", "a"}},
      {"abc", "", V{"abc"}},  // an empty separator does not split
  };
  for (const Case& c : cases) EXPECT_EQ(OvStdString::Split(c.text, c.separator), c.pieces) << c.text;
}

TEST(StdString, JoinIsTheInverseOfSplit) {
  EXPECT_EQ(OvStdString::Join(V{"a", "b", "c"}, ", "), "a, b, c");
  EXPECT_EQ(OvStdString::Join(V{"only"}, ", "), "only");
  EXPECT_EQ(OvStdString::Join(V{}, ", "), "");
  // Empty pieces must survive for the round trip to hold: "a,b," splits into "a", "b" and "", and
  // joining these puts the trailing comma back.
  for (const std::string text : {"a,b,", ",", "", "x,,y"})
    EXPECT_EQ(OvStdString::Join(OvStdString::Split(text, ","), ","), text);
}

TEST(StdString, SplitStringTakesTheHead) {
  std::string text = "key=value";
  EXPECT_EQ(OvStdString::SplitString(text, '='), "key");
  EXPECT_EQ(text, "value");
  std::string plain = "plain";
  EXPECT_EQ(OvStdString::SplitString(plain, '='), "plain");
  EXPECT_EQ(plain, "");
  // The separator text is a set of characters, not a sequence: "; " does not occur in "a b;c", yet
  // the cut falls at the blank.
  std::string any = "a b;c";
  EXPECT_EQ(OvStdString::SplitString(any, "; "), "a");
  EXPECT_EQ(any, "b;c");
}

TEST(StdString, CollationWithAndWithoutCase) {
  const std::locale classic = std::locale::classic();
  EXPECT_EQ(OvStdString::ovicollate("abc", "ABC", classic), 0);
  EXPECT_NE(OvStdString::ovcollate("abc", "ABC", classic), 0);
  EXPECT_LT(OvStdString::ovcollate("abc", "abd", classic), 0);
  EXPECT_GT(OvStdString::ovicollate("abd", "ABC", classic), 0);
  // Equality here needs the whole long text compared, so a comparison through a short fixed buffer
  // would not do.
  const std::string longText(100000, 'q');
  EXPECT_EQ(OvStdString::ovicollate(longText, std::string(100000, 'Q'), classic), 0);
  EXPECT_TRUE(OvStdString::Empty().empty());
}
