/*
 * Checks CString's slicing, editing, formatting, comparing, tokenizing and resource loading
 * against literal results. The tests share no fixture and build their own strings, so the order
 * they run in does not matter.
 */
#include <gtest/gtest.h>

#include "platform/classlib/CString.h"
#include "platform/win/Resources.h"

TEST(CString, SlicingClampsOutOfRangePositions) {
  CString s("abcdef");
  // A negative start counts as 0 and keeps the count, so Mid(-1, 2) gives "ab"; a start past the
  // end gives an empty string.
  struct Case { CString got; const char* want; } cases[] = {
      {s.Mid(2), "cdef"},   {s.Mid(2, 2), "cd"}, {s.Mid(10), ""},
      {s.Mid(-1, 2), "ab"}, {s.Left(10), "abcdef"}, {s.Left(-1), ""},
      {s.Right(2), "ef"},   {s.Right(99), "abcdef"},
  };
  for (const auto& c : cases) EXPECT_STREQ(c.got, c.want);
}

TEST(CString, EditingMembers) {
  CString s("  a,b,,c  ");
  s.Trim();
  EXPECT_STREQ(s, "a,b,,c");
  // Replace and Remove return how many they changed, Insert and Delete the new length: "abc"
  // becomes "a-bc" (4), then "bc" (2).
  EXPECT_EQ(s.Replace(",", ";;"), 3);
  EXPECT_STREQ(s, "a;;b;;;;c");
  EXPECT_EQ(s.Remove(';'), 6);
  EXPECT_EQ(s.Insert(1, "-"), 4);
  EXPECT_EQ(s.Delete(0, 2), 2);
  EXPECT_STREQ(s, "bc");
  EXPECT_EQ(s.Find('c'), 1);
  EXPECT_EQ(s.Find("zz"), -1);
  EXPECT_EQ(CString("a.b.c").ReverseFind('.'), 3);
}

TEST(CString, FormatGrowsPastAnyFixedBuffer) {
  std::string longText(5000, 'x');
  CString s;
  s.Format("%s|%d", longText.c_str(), 42);
  // 5000 letters, the bar and two digits.
  EXPECT_EQ(s.GetLength(), 5003);
  EXPECT_STREQ(s.Right(3), "|42");
}

TEST(CString, CompareFamilies) {
  EXPECT_EQ(CString("abc").Compare("abd"), -1);
  EXPECT_EQ(CString("ABC").CompareNoCase("abc"), 0);
  EXPECT_TRUE(CString("a") < CString("b"));
  EXPECT_TRUE(CString("x") == "x");
}

TEST(CString, BufferAccessAndTokenize) {
  CString s;
  char* p = s.GetBuffer(10);
  p[0] = 'h';
  p[1] = 'i';
  p[2] = 0;
  s.ReleaseBuffer();
  EXPECT_STREQ(s, "hi");
  CString list("a, b;c");
  int pos = 0;
  std::vector<CString> tokens;
  // Tokenize sets pos to -1 once no token is left, so pos is tested before the push.
  for (CString t = list.Tokenize(",; ", pos); pos != -1; t = list.Tokenize(",; ", pos))
    tokens.push_back(t);
  ASSERT_EQ(tokens.size(), 3u);
  EXPECT_STREQ(tokens[2], "c");
}

TEST(CString, LoadStringFromRegisteredTable) {
  static const OvStringResource table[] = {{900001, "Resource text"}};
  OvRegisterStringResources(table, 1);
  CString s("unchanged");
  // A failed load must leave the old text in place.
  EXPECT_FALSE(s.LoadString(900002));
  EXPECT_STREQ(s, "unchanged");
  EXPECT_TRUE(s.LoadString(900001));
  EXPECT_STREQ(s, "Resource text");
}
