/*
 * Checks how decimal separators are handled in C++ streams, in formulas and in the C run-time
 * library. Write and Read use a locale given to a stream, while RuntimeG goes through snprintf and
 * so shows the C locale of the calling thread. Cases that switch the locale of the whole process
 * first create a GlobalLocaleRestorer, which undoes the change at the end of the scope. Cases that
 * cannot do without a decimal comma at run time are skipped when no such locale can be had.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

#include "platform/classlib/CString.h"
#include "utilities/locale/Locales.h"
#include "utilities/strings/OvString.h"
#include "utilities/tests/CommaLocaleSupport.h"

namespace {

std::string Write(const std::locale& locale, double value) {
  std::ostringstream out;
  out.imbue(locale);
  out << value;
  return out.str();
}

// Extraction stops at the first character that cannot continue the number and leaves the rest
// unread, so "1,234" with a decimal point and no grouping gives 1.
double Read(const std::locale& locale, const std::string& text) {
  std::istringstream in(text);
  in.imbue(locale);
  double value = -1;
  in >> value;
  return value;
}

std::string RuntimeG(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", value);
  return buffer;
}

// A run-time locale with a decimal comma, compiled for this process when
// the machine has none installed. Empty when neither works.
std::string CommaLocale() {
  // The answer is only a flag, "ok" or empty. CommaLocaleName() is called for its effect of
  // providing a locale, which is why the same question is asked again after it.
  if (Locales::HasCommaRuntimeLocale()) return "ok";
  return !commalocale::CommaLocaleName().empty() && Locales::HasCommaRuntimeLocale() ? "ok" : "";
}

// Puts the process's locales back as a test found them, and the user's
// locale variable too, which the tests after it (and the programs they
// start) would otherwise inherit.
struct GlobalLocaleRestorer {
  std::locale saved = std::locale();
  // With a null name setlocale only reports the current setting. The result is copied into a
  // string because a later setlocale call may overwrite the buffer it points to.
  std::string runtime = std::setlocale(LC_ALL, nullptr);
  const char* variable = std::getenv("LC_ALL");
  std::string variableValue = variable ? variable : "";
  bool hadVariable = variable != nullptr;
  ~GlobalLocaleRestorer() {
    // The C++ locale goes first: making a named locale global also sets the C locale, so the saved
    // C setting has to be applied after it.
    std::locale::global(saved);
    std::setlocale(LC_ALL, runtime.c_str());
    if (hadVariable)
      setenv("LC_ALL", variableValue.c_str(), 1);
    else
      unsetenv("LC_ALL");
  }
};

}  // namespace

TEST(Locale, FixedLocalesWriteAndReadOnlyTheirSeparator) {
  const std::locale comma = Locales::GetLocale(Locales::DecComma);
  const std::locale point = Locales::GetLocale(Locales::DecPoint);
  EXPECT_EQ(Write(comma, 0.25), "0,25");
  EXPECT_EQ(Write(point, 0.25), "0.25");
  EXPECT_EQ(Write(comma, 1234.5), "1234,5");  // never grouped
  // A value outside the enumeration falls back to the point, both as an enumerator and as a plain
  // number.
  EXPECT_EQ(Write(Locales::GetLocale(static_cast<Locales::DecSeparator>(7)), 0.5), "0.5");
  EXPECT_EQ(Write(Locales::GetLocale(7), 0.5), "0.5");
  EXPECT_EQ(Write(Locales::GetLocale(1), 0.5), "0,5");

  EXPECT_DOUBLE_EQ(Read(comma, "0,25"), 0.25);
  EXPECT_DOUBLE_EQ(Read(comma, "0.25"), 0.0);  // the point ends the number
  EXPECT_DOUBLE_EQ(Read(point, "0.25"), 0.25);
  EXPECT_DOUBLE_EQ(Read(point, "0,25"), 0.0);
  EXPECT_DOUBLE_EQ(Read(point, "1,234"), 1.0);  // no grouping accepted
}

TEST(Locale, FixedLocalesIgnoreTheGlobalLocale) {
  GlobalLocaleRestorer restore;
  // The '#' would show up in the fixed locales if they were derived from the global one. The new
  // locale owns the facet by reference count, so nothing deletes it here.
  std::locale::global(std::locale(std::locale::classic(), new Locales::Detail::CustomDecSep('#')));
  EXPECT_EQ(Write(std::locale(), 0.5), "0#5");
  EXPECT_EQ(Write(Locales::GetLocale(Locales::DecComma), 0.5), "0,5");
  EXPECT_EQ(Write(Locales::GetLocale(Locales::DecPoint), 0.5), "0.5");
}

TEST(Locale, ReplaceSeparatorOutsideBrackets) {
  struct Case {
    const char* formula;
    Locales::DecSeparator separator;
    const char* result;
  } cases[] = {
      {"2.5*[Temp.Max]+0.1", Locales::DecComma, "2,5*[Temp.Max]+0,1"},
      {"f(2,5;[a,b])+1,5", Locales::DecPoint, "f(2.5;[a,b])+1.5"},
      {"1,5", static_cast<Locales::DecSeparator>(3), "1.5"},
      {"[unclosed.1", Locales::DecComma, "[unclosed.1"},
      {"[a.b]1.0[c.d]", Locales::DecComma, "[a.b]1,0[c.d]"},
      {"[[x.]y.", Locales::DecComma, "[[x.]y,"},  // brackets do not nest
      {"", Locales::DecComma, ""},
  };
  // Both overloads run on the same table. In "f(2,5;[a,b])+1,5" the commas of 2,5 and 1,5 become
  // points, while the one between the brackets stays; an unclosed bracket protects the rest of the
  // text.
  for (const Case& c : cases) {
    std::string text = c.formula;
    Locales::ReplaceDecimalSeparatorInFormula(text, c.separator);
    EXPECT_EQ(text, c.result) << c.formula;
    CString cs(c.formula);
    Locales::ReplaceDecimalSeparatorInFormula(cs, c.separator);
    EXPECT_STREQ(cs, c.result) << c.formula;
  }
}

TEST(Locale, InitLibrariesNeverGroupsThousands) {
  GlobalLocaleRestorer restore;
  // The variable has to be set before InitLibraries, which picks up the user's locale from the
  // environment.
  setenv("LC_ALL", "C.UTF-8", 1);
  Locales::InitLibraries();
  EXPECT_EQ(Write(std::locale(), 1234.5), "1234.5");
  EXPECT_EQ(Locales::GetDecimalSeparator(), Locales::DecPoint);
}

TEST(Locale, InitLibrariesWithUnknownUserLocaleKeepsClassic) {
  GlobalLocaleRestorer restore;
  // Constructing a std::locale from an unknown name throws, and that must not get out of
  // InitLibraries.
  setenv("LC_ALL", "xx_NOWHERE.UTF-8", 1);
  EXPECT_NO_THROW(Locales::InitLibraries());
  EXPECT_EQ(Write(std::locale(), 1234.5), "1234.5");
}

TEST(Locale, InitLibrariesTakesTheUsersCommaWithoutGrouping) {
  if (CommaLocale().empty()) GTEST_SKIP() << "no locale with a decimal comma can be made here";
  GlobalLocaleRestorer restore;
  // A comma locale this machine has (or one made for this process): which
  // one depends on what is installed.
  const std::string comma = commalocale::CommaLocaleName();
  ASSERT_FALSE(comma.empty());
  setenv("LC_ALL", comma.c_str(), 1);
  Locales::InitLibraries();
  EXPECT_EQ(Write(std::locale(), 1234.5), "1234,5") << comma;
  EXPECT_EQ(Locales::GetDecimalSeparator(), Locales::DecComma);
  // The fixed locales keep their separators after the switch.
  EXPECT_EQ(Write(Locales::GetLocale(Locales::DecPoint), 1234.5), "1234.5");
}

TEST(Locale, GuardsNestAndRestore) {
  const Locales::DecSeparator before = Locales::GetDecimalSeparator();
  {
    Locales::SetDecimalSeparatorClass outer(Locales::DecPoint);
    EXPECT_EQ(Locales::GetDecimalSeparator(), Locales::DecPoint);
    {
      Locales::SetDecimalSeparatorClass inner(Locales::DecComma);
      // Without a comma locale at run time the inner guard cannot show a comma, so only the
      // restoring is checked then.
      if (Locales::HasCommaRuntimeLocale()) {
        EXPECT_EQ(Locales::GetDecimalSeparator(), Locales::DecComma);
      }
    }
    EXPECT_EQ(Locales::GetDecimalSeparator(), Locales::DecPoint);
  }
  EXPECT_EQ(Locales::GetDecimalSeparator(), before);
}

TEST(Locale, CommaGuardChangesOnlyTheCallingThread) {
  if (CommaLocale().empty()) GTEST_SKIP() << "no locale with a decimal comma can be made here";
  ASSERT_EQ(RuntimeG(0.5), "0.5");
  {
    Locales::SetDecimalSeparatorClass comma(Locales::DecComma);
    EXPECT_EQ(RuntimeG(0.5), "0,5");
    EXPECT_EQ(Locales::GetDecimalSeparator(), Locales::DecComma);
    std::string other;
    // Starts as the comma so that the later check for the point fails if the thread never wrote
    // its answer.
    Locales::DecSeparator otherSeparator = Locales::DecComma;
    // The join at the end of the statement finishes the thread before its results are read, while
    // the guard of the outer thread is still active.
    std::thread([&] {
      other = RuntimeG(0.5);
      otherSeparator = Locales::GetDecimalSeparator();
    }).join();
    EXPECT_EQ(other, "0.5");
    EXPECT_EQ(otherSeparator, Locales::DecPoint);
    {
      // A point guard inside a comma guard wins for its own scope, and the comma returns when it
      // ends.
      Locales::SetDecimalSeparatorClass point(Locales::DecPoint);
      EXPECT_EQ(RuntimeG(0.5), "0.5");
    }
    EXPECT_EQ(RuntimeG(0.5), "0,5");
  }
  EXPECT_EQ(RuntimeG(0.5), "0.5");
}

// A guard that has ended leaves its thread on the process's locale: a
// comma the process sets afterwards reaches the thread's numbers.
TEST(Locale, AThreadWhoseGuardsEndedFollowsTheProcessLocaleAgain) {
  if (CommaLocale().empty()) GTEST_SKIP() << "no locale with a decimal comma can be made here";
  GlobalLocaleRestorer restore;
  {
    Locales::SetDecimalSeparatorClass comma(Locales::DecComma);
    EXPECT_EQ(RuntimeG(0.5), "0,5");
  }
  const char* set = nullptr;
  // setlocale returns null for a name that is not available, so the loop ends at the first one
  // that took effect. Only the numeric category is changed.
  for (const char* name : {"fr_FR.UTF-8", "de_DE.UTF-8", "de_DE.utf8", "sv_SE.UTF-8"})
    if ((set = std::setlocale(LC_NUMERIC, name))) break;
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(RuntimeG(0.5), "0,5");
}

TEST(Locale, NumberParsingTakesBothSeparatorsUnderACommaGuard) {
  if (CommaLocale().empty()) GTEST_SKIP() << "no locale with a decimal comma can be made here";
  Locales::SetDecimalSeparatorClass comma(Locales::DecComma);
  struct Case {
    const char* text;
    bool ok;
    double value;
  } cases[] = {{"1,5", true, 1.5}, {"1.5", true, 1.5}, {"-2,5e1", true, -25.0}, {"1.234,5", false, -99.0}};
  for (const Case& c : cases) {
    double value = 0;
    EXPECT_EQ(OvString::ToDouble(c.text, value), c.ok) << c.text;
    EXPECT_DOUBLE_EQ(value, c.value) << c.text;
  }
}
