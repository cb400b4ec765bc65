// String vectors: sharing, editing, search, order and the "NCSV" record.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "numeric/containers/NCIntegralVector.h"
#include "numeric/containers/NCStringVector.h"
#include "numeric/tests/RecordTestSupport.h"
#include "numeric/tests/StringVectorTestSupport.h"
#include "streams/persist/UStreamBase.h"
#include "utilities/bytestream/ByteStream.h"

using recordtest::ReadFrom;
using recordtest::TagRecord;
using recordtest::Written;
using stringvectortest::Texts;

namespace {

// Appends in list order, so the first text ends up at position 1, which is how the positions in
// the tests below are counted.
NCStringVector MakeStrings(std::initializer_list<const char*> texts) {
  NCStringVector v;
  for (const char* t : texts) v.push_back(t);
  return v;
}

// Keeps order and repeats as given, which the cases below rely on: Remove gets {3, 1} out of
// order, and Reduce gets 2 twice in {2, 1, 2}.
NCIntegralVector<int, -99> Positions(std::initializer_list<int> values) {
  NCIntegralVector<int, -99> v;
  for (int x : values) v.push_back(x);
  return v;
}

// ---------------------------------------------------------------------------
// Sharing

TEST(StringVectorSharing, ChangingACopyLeavesTheSourceAlone) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas can't capture: a change reaches the source only
    // through storage it shares with the copy passed in.
    void (*change)(NCStringVector&);
  };
  // The sorts run descending because the source is already ascending; an ascending sort would
  // leave "a", "b", "c" in place and hide a write into shared storage. Concat gets the vector
  // itself as argument, so reading and growing the same list is covered too.
  const Case cases[] = {
      {"set", [](NCStringVector& v) { v(1, "z"); }},
      {"insert", [](NCStringVector& v) { v.InsertStrings(2, 2, "q"); }},
      {"insert empty", [](NCStringVector& v) { v.InsertStrings(1); }},
      {"push_back", [](NCStringVector& v) { v.push_back("d"); }},
      {"Concat", [](NCStringVector& v) { v.Concat(v); }},
      {"SortedInsert", [](NCStringVector& v) { v.SortedInsert("bb", true, true); }},
      {"RemoveStrings", [](NCStringVector& v) { v.RemoveStrings(1, 2); }},
      {"RemoveString", [](NCStringVector& v) { v.RemoveString("b", true); }},
      {"Remove", [](NCStringVector& v) { v.Remove(Positions({1})); }},
      {"Reduce", [](NCStringVector& v) { v.Reduce(Positions({3, 3})); }},
      {"Clear", [](NCStringVector& v) { v.Clear(); }},
      {"Sort", [](NCStringVector& v) { v.Sort(false, true, false); }},
      {"Sort numeric", [](NCStringVector& v) { v.Sort(false, true, true); }},
      {"SortWithOriginalIndex",
       [](NCStringVector& v) {
         std::vector<int> p;
         v.SortWithOriginalIndex(false, true, p);
       }},
      {"Convert", [](NCStringVector& v) { NCStringVector::Convert(std::vector<CString>{"x"}, v); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Built afresh for each case, so that a change which did reach the source can't disturb the
    // cases after it.
    const NCStringVector source = MakeStrings({"a", "b", "c"});
    NCStringVector copy;
    copy = source;
    // Checked before the change: without equal contents here, an unchanged source would say
    // nothing about sharing.
    EXPECT_TRUE(copy == source);
    c.change(copy);
    EXPECT_EQ(Texts(source), (std::vector<std::string>{"a", "b", "c"}));
  }
}

TEST(StringVectorSharing, SwapConvertAndConstruction) {
  NCStringVector a = MakeStrings({"a"});
  NCStringVector b = MakeStrings({"x", "y"});
  swap(a, b);
  EXPECT_EQ(Texts(a), (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(Texts(b), (std::vector<std::string>{"a"}));
  // Starts with one element to show that Convert replaces the target: the size becomes 2, where
  // appending would give 3.
  std::vector<CString> plain{"old"};
  NCStringVector::Convert(a, plain);
  EXPECT_EQ(plain.size(), 2u);
  EXPECT_EQ(NCStringVector(3).Size(), 3);
  EXPECT_EQ(NCStringVector(3)[2], "");
  EXPECT_EQ(Texts(NCStringVector(std::vector<CString>{"p", "q"})), (std::vector<std::string>{"p", "q"}));
}

// ---------------------------------------------------------------------------
// Editing

TEST(StringVectorEdit, InsertionAndRemovalCases) {
  struct Case {
    const char* name;
    void (*edit)(NCStringVector&);
    std::vector<std::string> expected;
  };
  // Every case starts from "a", "b", "a". Position 50 lies past the end, so both "z" go last.
  // RemoveStrings takes a start and a count: (2, 2) drops positions 2 and 3. Remove reads its
  // positions against the list as it was, in any order, so {3, 1} leaves "b". Reduce picks in the
  // given order and may repeat: {2, 1, 2} gives "b", "a", "b".
  const Case cases[] = {
      {"insert clamped", [](NCStringVector& v) { v.InsertStrings(50, 2, "z"); }, {"a", "b", "a", "z", "z"}},
      {"insert front", [](NCStringVector& v) { v.InsertStrings(1, 1, "z"); }, {"z", "a", "b", "a"}},
      {"insert empties", [](NCStringVector& v) { v.InsertStrings(2, 2); }, {"a", "", "", "b", "a"}},
      {"remove range", [](NCStringVector& v) { v.RemoveStrings(2, 2); }, {"a"}},
      {"remove by text", [](NCStringVector& v) { EXPECT_EQ(v.RemoveString("a", true), 2); }, {"b"}},
      {"remove by text no case", [](NCStringVector& v) { EXPECT_EQ(v.RemoveString("A", false), 2); }, {"b"}},
      {"remove absent text", [](NCStringVector& v) { EXPECT_EQ(v.RemoveString("A", true), 0); }, {"a", "b", "a"}},
      {"remove positions", [](NCStringVector& v) { v.Remove(Positions({3, 1})); }, {"b"}},
      {"reduce", [](NCStringVector& v) { v.Reduce(Positions({2, 1, 2})); }, {"b", "a", "b"}},
      {"concat", [](NCStringVector& v) { v.Concat(MakeStrings({"c"})); }, {"a", "b", "a", "c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NCStringVector v = MakeStrings({"a", "b", "a"});
    c.edit(v);
    EXPECT_EQ(Texts(v), c.expected);
  }
}

// ---------------------------------------------------------------------------
// Search

TEST(StringVectorSearch, FindString) {
  const NCStringVector v = MakeStrings({"A", "B", "b"});
  // Ignoring case, the "B" at 2 matches before the "b" at 3; the case-sensitive search below
  // passes over it.
  EXPECT_EQ(v.FindString("b", false, 1), 2);
  EXPECT_EQ(v.FindString("b", true, 1), 3);
  // The start position is itself searched.
  EXPECT_EQ(v.FindString("b", false, 3), 3);
  // Positions count from 1, which leaves 0 free to mean "not found"; a start past the end and an
  // empty vector give it as well.
  EXPECT_EQ(v.FindString("c", false, 1), 0);
  EXPECT_EQ(v.FindString("A", true, 4), 0);
  EXPECT_EQ(NCStringVector().FindString("A", true, 1), 0);
}

TEST(StringVectorSearch, SortedPositions) {
  const NCStringVector up = MakeStrings({"b", "d", "f"});
  // pos is where the text would go to keep the order: "c" belongs before "d", at 2, and "b" gets
  // the place of its equal, 1. A text after all others, such as "g", gives 0 and not 4.
  const struct {
    const char* text;
    int pos, found;
  } cases[] = {{"a", 1, 0}, {"b", 1, 1}, {"c", 2, 0}, {"f", 3, 3}, {"g", 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(up.SortedStringPos(c.text, true, true), c.pos) << c.text;
    EXPECT_EQ(up.FindSortedString(c.text, true, true), c.found) << c.text;
  }
  const NCStringVector down = MakeStrings({"F", "d", "B"});
  EXPECT_EQ(down.SortedStringPos("e", false, false), 2);
  EXPECT_EQ(down.FindSortedString("f", false, false), 1);
  EXPECT_EQ(down.FindSortedString("f", false, true), 0);
  EXPECT_EQ(NCStringVector().SortedStringPos("a", true, true), 0);

  // Takes the three ways in: "z" sorts after everything, where SortedStringPos gives 0, "c" goes
  // in the middle and "a" to the front.
  NCStringVector v = MakeStrings({"b", "d"});
  v.SortedInsert("z", true, true);
  v.SortedInsert("c", true, true);
  v.SortedInsert("a", true, true);
  EXPECT_EQ(Texts(v), (std::vector<std::string>{"a", "b", "c", "d", "z"}));
}

// ---------------------------------------------------------------------------
// Order

TEST(StringVectorOrder, SortCases) {
  struct Case {
    std::vector<const char*> input;
    bool ascending, caseSensitive, numeric;
    std::vector<std::string> expected;
  };
  // With numeric set, numbers compare by value and come before texts, so "2e1" (20) follows "3";
  // descending turns the whole list round, texts first. Without it "10" precedes "9", character by
  // character. Case-sensitive order puts capitals first, hence "Y" before "abc".
  const Case cases[] = {
      {{"10", "9", "b"}, true, false, true, {"9", "10", "b"}},
      {{"10", "9", "b"}, false, false, true, {"b", "10", "9"}},
      {{"10", "9", "b"}, true, false, false, {"10", "9", "b"}},
      {{"b", "B", "a"}, true, true, false, {"B", "a", "b"}},
      {{"b", "C", "a"}, true, false, false, {"a", "b", "C"}},
      {{"b", "C", "a"}, false, false, false, {"C", "b", "a"}},
      {{"-1.5", "x", "2e1", "3", "Y", "abc"}, true, true, true, {"-1.5", "3", "2e1", "Y", "abc", "x"}},
  };
  for (const Case& c : cases) {
    NCStringVector v;
    for (const char* t : c.input) v.push_back(t);
    v.Sort(c.ascending, c.caseSensitive, c.numeric);
    EXPECT_EQ(Texts(v), c.expected) << c.ascending << c.caseSensitive << c.numeric;
  }
  // Case-insensitive order puts "a" first whatever its letter case.
  NCStringVector v = MakeStrings({"b", "B", "a"});
  v.Sort(true, false, false);
  // "b" and "B" tie when case is ignored, so only the first place is checked.
  EXPECT_EQ(v[1], "a");
}

TEST(StringVectorOrder, MixedNumericSortOfManyTextsStaysInBounds) {
  // A large mixed list exercises every path of the sort.
  NCStringVector v;
  // Gives 667 numbers from 0 to 999 and 1333 texts with at most 997 different values, so equal
  // texts are certain: i = 1 and i = 998 both give "t44". The products stay within a 32-bit int.
  for (int i = 0; i < 2000; ++i) {
    CString s;
    if (i % 3 == 0)
      s.Format("%d", (i * 7919) % 1000);
    else
      s.Format("t%d", (i * 104729) % 997);
    v.push_back(s);
  }
  v.Sort(true, true, true);
  EXPECT_EQ(v.Size(), 2000);
  // Below every generated number, so the first comparison holds.
  float previous = -1.0f;
  bool inTexts = false;
  for (int i = 1; i <= v.Size(); ++i) {
    if (v[i][0] == 't') {
      inTexts = true;
      continue;
    }
    EXPECT_FALSE(inTexts) << "a number after the texts at " << i;
    const float value = static_cast<float>(std::atof(v[i]));
    EXPECT_LE(previous, value);
    previous = value;
  }
}

TEST(StringVectorOrder, SortWithOriginalIndex) {
  NCStringVector v = MakeStrings({"x", "y", "x"});
  std::vector<int> positions;
  // Equal texts come out in reverse in a descending sort: the "x" from 3 precedes the one from 1.
  // The ascending sort below keeps "A" (2) before "a" (3).
  v.SortWithOriginalIndex(false, true, positions);
  EXPECT_EQ(Texts(v), (std::vector<std::string>{"y", "x", "x"}));
  EXPECT_EQ(positions, (std::vector<int>{2, 3, 1}));

  NCStringVector w = MakeStrings({"b", "A", "a"});
  // The positions are appended, so the 7 already there stays in front.
  std::vector<int> more{7};
  w.SortWithOriginalIndex(true, false, more);
  EXPECT_EQ(Texts(w), (std::vector<std::string>{"A", "a", "b"}));
  EXPECT_EQ(more, (std::vector<int>{7, 2, 3, 1}));
}

TEST(StringVectorOrder, Equality) {
  const NCStringVector a = MakeStrings({"a", "B"});
  EXPECT_TRUE(a == NCStringVector(a));
  EXPECT_TRUE(a == MakeStrings({"a", "B"}));
  EXPECT_TRUE(a != MakeStrings({"a", "b"}));
  EXPECT_TRUE(a != MakeStrings({"a"}));
  EXPECT_TRUE(NCStringVector() == NCStringVector());
}

// ---------------------------------------------------------------------------
// The "NCSV" record

std::string Body(std::int32_t count, std::initializer_list<const char*> texts) {
  // The count is written as given, not taken from the texts, so a record can announce more entries
  // than it holds.
  std::ostringstream out(std::ios::binary);
  WriteFourBytes(&count, 1, out);
  for (const char* t : texts) WriteBinaryString(t, out);
  return out.str();
}

TEST(StringVectorStream, RoundTripAndVersionOne) {
  const NCStringVector v = MakeStrings({"Temp", "", "Druck \xc3\xa4"});
  const std::string bytes = Written(v);
  EXPECT_EQ(bytes.substr(0, 8), TagRecord("NCSV", 2));
  // Starts filled, so that equality with v also shows the old text is gone.
  NCStringVector back = MakeStrings({"old"});
  ASSERT_TRUE(ReadFrom(bytes, back));
  EXPECT_TRUE(back == v);
  EXPECT_EQ(back.GetUStreamVersionNumber(), 2);
  EXPECT_EQ(back.GetMyUStreamVersionNumber(), 2);

  // Version 1 layout: both heads, the count, then each text in turn.
  const std::string v1 = TagRecord("NCSV", 1) + TagRecord("USB", 1) + Body(3, {"Temp", "", "Druck \xc3\xa4"});
  NCStringVector older;
  ASSERT_TRUE(ReadFrom(v1, older));
  EXPECT_TRUE(older == v);

  NCStringVector empty = MakeStrings({"x"});
  ASSERT_TRUE(ReadFrom(Written(NCStringVector()), empty));
  EXPECT_TRUE(empty.empty());
}

TEST(StringVectorStream, DamagedNewerOrForeignRecordsFailEmpty) {
  const std::string good = Written(MakeStrings({"alpha", "beta"}));
  std::string newer = good;
  // Changes one byte inside the eight-byte head; the rest stays a good record, so only the head
  // can cause the refusal.
  newer[6] = 3;
  const std::string head1 = TagRecord("NCSV", 1) + TagRecord("USB", 1);
  // The huge count announces 2147483647 texts but two follow. The last entry passes its length,
  // 16, because its bytes include zeros, at which a plain C string would end.
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"newer version", newer},
      {"truncated string", good.substr(0, good.size() - 2)},
      {"huge count", head1 + Body(std::numeric_limits<std::int32_t>::max(), {"a", "b"})},
      {"negative count", head1 + Body(-2, {})},
      {"missing entry", TagRecord("NCSV", 2) + TagRecord("USB", 1) + std::string("xA\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x1f\x00\x00\x00", 16)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Filled beforehand, so the empty result shows that a failed read clears the target.
    NCStringVector v = MakeStrings({"kept?"});
    EXPECT_FALSE(ReadFrom(c.bytes, v));
    EXPECT_TRUE(v.empty());
  }
}

}  // namespace
