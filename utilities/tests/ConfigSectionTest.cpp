// Typed keys of the settings interface: text forms, conversions, lists and
// the rules for what a failed or empty read leaves in the caller's variable.
#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>
#include <vector>

#include "utilities/tests/CommaLocaleSupport.h"
#include "utilities/tests/ConfigTestSupport.h"

using configtest::MapSection;

// Each read starts from the opposite of the value it should produce, so a read that returned true
// without storing anything would fail the check that follows.
TEST(ConfigSection, BoolTextForms) {
  MapSection s;
  bool value = true;
  s.WriteBool("k", false);
  EXPECT_EQ(s.keys["k"], "0");
  ASSERT_TRUE(s.ReadBool("k", value));
  EXPECT_FALSE(value);
  s.WriteBool("k", true);
  EXPECT_EQ(s.keys["k"], "1");

  // Only the text "0" is false.
  for (const char* text : {"1", "false", "no", "", "00"}) {
    s.keys["k"] = text;
    // Reset on every pass, since the previous text left the variable true. Even the empty text and
    // "00" must turn it to true.
    value = false;
    EXPECT_TRUE(s.ReadBool("k", value)) << text;
    EXPECT_TRUE(value) << '"' << text << '"';
  }
  // A missing key is reported by the return value alone, and the caller's preset value survives as
  // its default.
  value = true;
  EXPECT_FALSE(s.ReadBool("missing", value));
  EXPECT_TRUE(value);
}

// ReadInt must consume the whole text before it stores anything. A text that is refused returns
// false and leaves the 77 in place, so callers can preset a default.
TEST(ConfigSection, ReadIntAndLongTakeOnlyWholeNumbers) {
  struct Case {
    const char* text;
    bool ok;
    int expected;  // the variable afterwards; it starts at 77
  };
  // Leading white space and a sign are accepted, but trailing white space is not: " -7" gives -7
  // while "12 " is refused. The empty text counts as a successful read of 0. 2147483647 is the
  // largest 32-bit int, so "3000000000" fails instead of wrapping round.
  const Case cases[] = {
      {"12", true, 12},       {" -7", true, -7},      {"+5", true, 5},
      {"", true, 0},          {"12abc", false, 77},   {"1.5", false, 77},
      {"12 ", false, 77},     {"abc", false, 77},     {"2147483647", true, 2147483647},
      {"3000000000", false, 77}, {"-2147483649", false, 77},
  };
  MapSection s;
  for (const Case& c : cases) {
    s.keys["k"] = c.text;
    int value = 77;
    EXPECT_EQ(s.ReadInt("k", value), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(value, c.expected) << '"' << c.text << '"';
    long longValue = 77;
    // The two texts outside the int range are still whole numbers that fit a 64-bit long, so
    // ReadLong accepts them where ReadInt refuses. The other texts give the same result for both.
    EXPECT_EQ(s.ReadLong("k", longValue), c.ok || std::string(c.text) == "3000000000" ||
                                                std::string(c.text) == "-2147483649")
        << c.text;
  }
  int value = 5;
  EXPECT_FALSE(s.ReadInt("missing", value));
  EXPECT_EQ(value, 5);
}

TEST(ConfigSection, WriteIntAndLongAsDecimal) {
  MapSection s;
  s.WriteInt("i", -42);
  s.WriteLong("l", 123456789L);
  EXPECT_EQ(s.keys["i"], "-42");
  EXPECT_EQ(s.keys["l"], "123456789");
}

// Floating-point reads differ from ReadInt on failure: once the key exists the variable is
// overwritten, even when the result is false. "12abc" returns false yet leaves 12, the part that
// could be read, and "abc" leaves 0.
TEST(ConfigSection, ReadDoubleOverwritesWhenTheKeyExists) {
  struct Case {
    const char* text;
    bool ok;
    double expected;  // starts at 77
  };
  // A decimal comma reads like a point, so "1,5" gives 1.5. The empty text is a success with 0, as
  // it is for whole numbers.
  const Case cases[] = {
      {"1.5", true, 1.5}, {"1,5", true, 1.5},   {"-2e3", true, -2000.0},
      {"", true, 0.0},    {"12abc", false, 12}, {"abc", false, 0.0},
  };
  MapSection s;
  for (const Case& c : cases) {
    s.keys["k"] = c.text;
    double value = 77;
    EXPECT_EQ(s.ReadDouble("k", value), c.ok) << '"' << c.text << '"';
    EXPECT_DOUBLE_EQ(value, c.expected) << '"' << c.text << '"';
    float f = 77;
    EXPECT_EQ(s.ReadFloat("k", f), c.ok) << '"' << c.text << '"';
    EXPECT_FLOAT_EQ(f, static_cast<float>(c.expected)) << '"' << c.text << '"';
  }
  // Only a missing key leaves the preset value alone.
  double value = 3;
  EXPECT_FALSE(s.ReadDouble("missing", value));
  EXPECT_EQ(value, 3);
}

TEST(ConfigSection, WriteFloatUsesSixDigitsAndAPoint) {
  struct Case {
    double value;
    const char* text;
  };
  // Six significant digits, not six decimals: the seven digits of 1234567 are rounded to
  // 1.23457e+06, so a value written this way may not read back exactly. Trailing zeros are left
  // out, which makes 100 plain "100".
  const Case cases[] = {{0.1, "0.1"}, {1234567.0, "1.23457e+06"}, {-2.5, "-2.5"}, {100, "100"}, {1e-5, "1e-05"}};
  MapSection s;
  for (const Case& c : cases) {
    s.WriteFloat("k", c.value);
    EXPECT_EQ(s.keys["k"], c.text);
  }
}

// A bad piece ends the list without making the read fail. The result is true as long as the key
// exists, so a caller sees a shortened list only by its size.
TEST(ConfigSection, VectorReadsStopAtTheFirstBadPiece) {
  MapSection s;
  s.keys["i"] = "1;x;3";
  // Four old values, more than the text can deliver, show that the vector is replaced and not
  // overwritten element by element: only the 1 before the "x" remains, and the 3 after it is not
  // reached.
  std::vector<int> ints{9, 9, 9, 9};
  EXPECT_TRUE(s.ReadIntVector("i", ints));
  EXPECT_EQ(ints, std::vector<int>({1}));

  s.keys["f"] = "0.5;2;bad;4";
  std::vector<float> floats;
  EXPECT_TRUE(s.ReadFloatVector("f", floats));
  EXPECT_EQ(floats, std::vector<float>({0.5f, 2.0f}));

  // A flag list has no bad piece here: "yes" is not "0" and therefore counts as true, by the same
  // rule as ReadBool.
  s.keys["b"] = "1;0;yes";
  std::vector<bool> bools;
  EXPECT_TRUE(s.ReadBoolVector("b", bools));
  EXPECT_EQ(bools, std::vector<bool>({true, false, true}));
}

// An empty text is a successful read that changes nothing, unlike ReadInt, which stores 0 for it.
// A missing key also keeps the vector but returns false, so only the result tells the two apart.
TEST(ConfigSection, VectorReadsOfEmptyOrMissingKeysKeepTheVector) {
  MapSection s;
  s.keys["empty"] = "";
  std::vector<int> ints{4, 5};
  std::vector<float> floats{1.5f};
  std::vector<bool> bools{true};
  EXPECT_TRUE(s.ReadIntVector("empty", ints));
  EXPECT_TRUE(s.ReadFloatVector("empty", floats));
  EXPECT_TRUE(s.ReadBoolVector("empty", bools));
  EXPECT_FALSE(s.ReadIntVector("missing", ints));
  EXPECT_FALSE(s.ReadFloatVector("missing", floats));
  EXPECT_FALSE(s.ReadBoolVector("missing", bools));
  EXPECT_EQ(ints, std::vector<int>({4, 5}));
  EXPECT_EQ(floats, std::vector<float>({1.5f}));
  EXPECT_EQ(bools, std::vector<bool>({true}));
}

TEST(ConfigSection, VectorWritesJoinWithSemicolons) {
  MapSection s;
  s.WriteIntVector("i", {3, -1, 20});
  s.WriteBoolVector("b", {true, false, true});
  s.WriteFloatVector("f", std::vector<float>{0.5f, 2.0f});
  // An empty vector still creates its key, with an empty text. Reading that back into a filled
  // vector keeps the old elements, as the test of empty keys shows.
  s.WriteIntVector("e", {});
  EXPECT_EQ(s.keys["i"], "3;-1;20");
  EXPECT_EQ(s.keys["b"], "1;0;1");
  EXPECT_EQ(s.keys["f"], "0.5;2");
  EXPECT_EQ(s.keys["e"], "");

  std::vector<int> ints;
  EXPECT_TRUE(s.ReadIntVector("i", ints));
  EXPECT_EQ(ints, std::vector<int>({3, -1, 20}));
}

TEST(ConfigSection, FloatVectorFollowsTheNumericLocaleAndReadsBack) {
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // The name is copied because a later setlocale call may overwrite the string that the query
  // returned.
  const std::string saved = previous ? previous : "C";
  const std::string commaName = commalocale::CommaLocaleName();
  const char* comma = commaName.empty() ? nullptr : std::setlocale(LC_NUMERIC, commaName.c_str());
  // A failed setlocale leaves the locale as it was, so nothing has to be restored before skipping.
  if (!comma) GTEST_SKIP() << "no locale with a decimal comma on this machine";
  MapSection s;
  s.WriteFloatVector("f", std::vector<float>{0.5f, 2.0f});
  // The array form always writes a point.
  const double array[] = {-1, 0.5, 2};
  s.WriteDoubleVector("d", array, 2);
  // The locale is process-wide, so it is restored before the checks and before the read. The text
  // "0,5;2" written under the comma locale must therefore be readable under the earlier one.
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_EQ(s.keys["f"], "0,5;2");
  EXPECT_EQ(s.keys["d"], "0.5;2");
  std::vector<float> values;
  EXPECT_TRUE(s.ReadFloatVector("f", values));
  EXPECT_EQ(values, std::vector<float>({0.5f, 2.0f}));
}

// The array overloads use values[1] to values[n] and leave slot 0 alone. An array for n values
// therefore needs n + 1 slots; the -99 in slot 0 must not show up in the written text.
TEST(ConfigSection, ArrayFormsAreOneBased) {
  MapSection s;
  const double values[] = {-99, 1, 2.5, 3};
  s.WriteDoubleVector("d", values, 3);
  EXPECT_EQ(s.keys["d"], "1;2.5;3");
  const float fvalues[] = {-99, 0.25f};
  s.WriteFloatVector("f", fvalues, 1);
  EXPECT_EQ(s.keys["f"], "0.25");

  struct Case {
    const char* text;
    int n;
    int stored;
    std::vector<double> expected;  // values[1..stored]
  };
  // The result is the number of values stored, limited by both n and the text: "1;2;3" stores 2
  // for n = 2 and 3 for n = 5. The empty text stores a single 0, and n = 0 stores nothing.
  const Case cases[] = {
      {"1;2;3", 2, 2, {1, 2}},  {"1;2;3", 5, 3, {1, 2, 3}}, {"", 3, 1, {0}},
      {"1;2x;3", 3, 1, {1}},    {"4,5;6", 3, 2, {4.5, 6}},  {"7", 0, 0, {}},
  };
  for (const Case& c : cases) {
    s.keys["k"] = c.text;
    // Every slot starts at -1, a value that no case stores, so a write outside the expected range
    // shows up.
    double out[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    EXPECT_EQ(s.ReadDoubleVector("k", out, c.n), c.stored) << c.text;
    EXPECT_EQ(out[0], -1) << "values[0] is never touched";
    for (int i = 0; i < c.stored; ++i) EXPECT_DOUBLE_EQ(out[i + 1], c.expected[i]) << c.text;
    // The slot after the last stored value must stay untouched. For "1;2x;3" this means the 2 of
    // the bad piece "2x" is not left behind in out[2].
    EXPECT_EQ(out[c.stored + 1], -1) << c.text;
    float fout[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    EXPECT_EQ(s.ReadFloatVector("k", fout, c.n), c.stored) << c.text;
    EXPECT_EQ(fout[0], -1);
  }
  double out[3] = {0, 0, 0};
  EXPECT_EQ(s.ReadDoubleVector("missing", out, 2), 0);
}

// An empty piece between two separators is kept as an empty string, so positions in the list stay
// meaningful: "a;;b" has three pieces, not two.
TEST(ConfigSection, StringVectorsKeepEmptyPieces) {
  MapSection s;
  s.keys["k"] = "a;;b";
  std::vector<CString> values{"old"};
  EXPECT_EQ(s.ReadStringVector("k", values, ';'), 3);
  ASSERT_EQ(values.size(), 3u);
  EXPECT_EQ(values[0], "a");
  EXPECT_EQ(values[1], "");
  EXPECT_EQ(values[2], "b");

  // An empty text and a missing key both return 0, but the empty text clears the vector while the
  // missing key keeps it. The count alone does not tell which happened.
  s.keys["k"] = "";
  EXPECT_EQ(s.ReadStringVector("k", values, ';'), 0);
  EXPECT_TRUE(values.empty());

  values = {"kept"};
  EXPECT_EQ(s.ReadStringVector("missing", values, ';'), 0);
  EXPECT_EQ(values.size(), 1u);

  // Separators inside a value are not escaped. The three strings written here come back as four,
  // because "y|z" is split at its own bar.
  EXPECT_TRUE(s.WriteStringVector("w", {"x", "", "y|z"}, '|'));
  EXPECT_EQ(s.keys["w"], "x||y|z");
  EXPECT_EQ(s.ReadStringVector("w", values, '|'), 4);

  std::vector<std::string> std_values;
  // The free-standing helpers do the same for std::string and follow the same rule: a missing key
  // returns 0 and keeps the two old values.
  EXPECT_TRUE(ConfigurationSectionUtilities::WriteStringVector(&s, "s", {"p", "q"}, ';'));
  EXPECT_EQ(s.keys["s"], "p;q");
  EXPECT_EQ(ConfigurationSectionUtilities::ReadStringVector(&s, "s", std_values, ';'), 2);
  EXPECT_EQ(std_values, std::vector<std::string>({"p", "q"}));
  EXPECT_EQ(ConfigurationSectionUtilities::ReadStringVector(&s, "missing", std_values, ';'), 0);
  EXPECT_EQ(std_values.size(), 2u);
}

TEST(ConfigSection, ReadKeyIntoBufferTakesAtMostSizeCharacters) {
  MapSection s;
  s.keys["k"] = "abcdef";
  char buffer[5] = {'x', 'x', 'x', 'x', 'x'};
  // The size counts characters without the terminator: 3 copies "abc" and puts the zero in
  // buffer[3]. A buffer therefore needs size + 1 bytes, and the last 'x' shows that nothing is
  // written beyond that.
  ASSERT_TRUE(s.ReadKey("k", buffer, 3));
  EXPECT_STREQ(buffer, "abc");
  EXPECT_EQ(buffer[4], 'x');
  std::string text;
  ASSERT_TRUE(s.ReadKey("k", text));
  EXPECT_EQ(text, "abcdef");
  EXPECT_FALSE(s.ReadKey("missing", text));
  EXPECT_EQ(text, "abcdef");
}

// In a store without sub-sections these calls answer with null, and the count is -1 instead of 0.
TEST(ConfigSection, StoreWithoutSubSections) {
  MapSection s;
  EXPECT_EQ(s.GetAllSubSections("x"), nullptr);
  EXPECT_EQ(s.NumSubSections("x"), -1);
  EXPECT_EQ(s.CopyAndChangeSubSection("x"), nullptr);
  EXPECT_EQ(s.CopyAndChangeSubSection("x", 1), nullptr);
  EXPECT_EQ(ConfigurationSectionUtilities::CreateSubSection(&s, "a/b"), nullptr);
  // Changing the whole section still works, because MapSection accepts ChangeSection as a no-op.
  // The copy comes from new and belongs to the caller, hence the unique_ptr.
  std::unique_ptr<ConfigurationSection> copy(s.CopyAndChangeSection("other"));
  EXPECT_NE(copy, nullptr);
}
