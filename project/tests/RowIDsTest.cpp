// Row identifiers: names from the project's current identifiers, label
// templates that take names holding "%" as they are, level names, appending
// and the float formats of rows.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "project/seriestables/ColumnIDs.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestables/RowIDs.h"
#include "project/seriestables/SeriesText.h"
#include "project/tests/SeriesTableTestSupport.h"
#include "utilities/tests/CommaLocaleSupport.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"

namespace {

using seriestest::MakeMatrix;
using seriestest::MakeNumbers;
using seriestest::MakeStrings;
using seriestest::SeriesProject;

// Format turns "%%s" into "%s", so the result is the template "M1.Coeff[2](%s)", with the place
// for the identifier still open.
CString CoefficientLabel() {
  CString label;
  label.Format("M%i.Coeff[%i](%%s)", 1, 2);
  return label;
}

ColumnTerm PlainTerm(unsigned long variable) { return ColumnTerm(MakeNumbers({variable}), nullptr, nullptr); }

TEST(RowIDsTest, NamesFollowTheProjectsIdentifiers) {
  SeriesProject series;
  const unsigned long temp = series.AddVariable("Temp");
  const RowIDs rows(MakeNumbers({temp}), RowIDs::VariableRows, series.Get(), CoefficientLabel(), nullptr);
  EXPECT_EQ(rows.GetName(1, 1), CString("M1.Coeff[2](Temp)"));
  EXPECT_EQ(rows.GetOriginalName(1, 1), CString("Temp"));
  // Rows count from 1; row 0 and the row after the last give an empty name instead of an error.
  EXPECT_EQ(rows.GetName(0, 1), CString());
  EXPECT_EQ(rows.GetName(2, 1), CString());

  ColumnTerms terms;
  terms.AppendTerm(PlainTerm(temp));
  const RowIDs termRows(terms, series.Get(), "w[%s]", nullptr);
  // The copy and the table are made before the rename below, so they can show the new name only if
  // names are looked up when asked for.
  const RowIDs copy(rows);
  const ProjectData table(rows, ColumnIDs(ColumnIDs::VarDSSource, MakeNumbers({temp}), series.Get(), 1),
                          MakeMatrix({{1}}));
  EXPECT_EQ(termRows.GetName(1, 1), CString("w[Temp]"));

  // After a rename every copy, term row and column shows the new name.
  series.RenameVariable(temp, "Pressure");
  EXPECT_EQ(rows.GetName(1, 1), CString("M1.Coeff[2](Pressure)"));
  EXPECT_EQ(copy.GetName(1, 1), CString("M1.Coeff[2](Pressure)"));
  EXPECT_EQ(table.GetRowName(1, 1), CString("M1.Coeff[2](Pressure)"));
  EXPECT_EQ(table.GetColumnName(1, 1), CString("Pressure"));
  EXPECT_EQ(termRows.GetName(1, 1), CString("w[Pressure]"));
  EXPECT_EQ(termRows.GetOriginalName(1, 1), CString("Pressure"));
}

TEST(RowIDsTest, NamesComeOutWholeWhateverTheyHold) {
  SeriesProject series;
  // Far longer than a typical fixed text buffer, so a name cut off on the way would show.
  const std::string longName(5000, 'x');
  const unsigned long percent = series.AddVariable("50% yield");
  // This name would be taken for conversions if it ever served as a printf format; it must pass
  // through as plain text.
  const unsigned long formatLike = series.AddVariable("%s %d %n");
  const unsigned long longOne = series.AddVariable(longName.c_str());
  const RowIDs rows(MakeNumbers({percent, formatLike, longOne}), RowIDs::VariableRows, series.Get(),
                    CoefficientLabel(), nullptr);
  EXPECT_EQ(rows.GetName(1, 1), CString("M1.Coeff[2](50% yield)"));
  EXPECT_EQ(rows.GetName(2, 1), CString("M1.Coeff[2](%s %d %n)"));
  EXPECT_EQ(std::string(rows.GetName(3, 1).GetString()), "M1.Coeff[2](" + longName + ")");

  const ColumnIDs columns(ColumnIDs::VarDSSource, MakeNumbers({longOne}), series.Get(), 1);
  EXPECT_EQ(std::string(columns.GetName(1, 1).GetString()), longName);
  const ColumnIDs strings(MakeStrings({longName.c_str()}), "Classes", series.Get(), ColumnIDs::StringSource, 0);
  EXPECT_EQ(std::string(strings.GetName(1, 1).GetString()), longName);

  // A null template gives an empty name, "%s" the bare identifier, "%%"
  // a percent sign.
  EXPECT_EQ(RowIDs(MakeNumbers({percent}), RowIDs::VariableRows, series.Get(), nullptr, nullptr).GetName(1, 1),
            CString());
  EXPECT_EQ(RowIDs(MakeNumbers({percent}), RowIDs::VariableRows, series.Get(), "%s", nullptr).GetName(1, 1),
            CString("50% yield"));
  EXPECT_EQ(RowIDs(MakeNumbers({percent}), RowIDs::VariableRows, series.Get(), "%s in %%", nullptr).GetName(1, 1),
            CString("50% yield in %"));
}

TEST(RowIDsTest, ObservationRowsAndNamedRows) {
  SeriesProject series;
  const unsigned long first = series.AddObservation({"Run1"});
  const RowIDs rows(MakeNumbers({first}), RowIDs::ObservationRows, series.Get(), "t[%s]", nullptr);
  EXPECT_EQ(rows.GetName(1, 1), CString("t[Run1]"));
  EXPECT_EQ(rows.GetOriginalName(1, 1), CString("Run1"));

  const RowIDs named(MakeStrings({"one", "two"}), series.Get(), nullptr);
  // Rows built from strings have a single identifier, called "ID", and start with the float format
  // "%g".
  EXPECT_EQ(named.SizeAliases(), 1);
  EXPECT_EQ(named.GetIDName(1, false), CString("ID"));
  EXPECT_EQ(named.GetName(2, 1), CString("two"));
  EXPECT_STREQ(named.GetFloatFormat(1), "%g");
}

TEST(RowIDsTest, DecodeOfLevelNames) {
  SeriesProject series;
  RowIDs::LevelNames levels;
  // The map key is the row number, counted from 1, and level k of a row is the k-th string: value
  // 3 gives "c". Row 2 has no entry and so no levels.
  levels[1] = {CString("a"), CString("b"), CString("c")};
  const RowIDs rows(MakeStrings({"levels", "plain"}), series.Get(), &levels);
  struct Case {
    float value;
    const char* text;
  };
  // A value is cut down to a whole level after a tiny allowance: 2.9999995 still counts as 3, but
  // 2.99999 falls to 2 and gives "b". Values below 1 or above the three levels give an empty text.
  // 1e30 does not fit an int, so the range has to be checked before any conversion to one.
  for (const Case& c : {Case{3.0f, "c"}, Case{2.9999995f, "c"}, Case{2.99999f, "b"}, Case{1.0f, "a"},
                        Case{0.4f, ""}, Case{4.0f, ""}, Case{-99.0f, ""}, Case{1e30f, ""}})
    EXPECT_EQ(rows.Decode(1, c.value), CString(c.text)) << c.value;
  EXPECT_TRUE(rows.IsQualitative(1));
  EXPECT_FALSE(rows.IsQualitative(2));
  EXPECT_EQ(rows.Decode(2, 1.0f), CString());
}

TEST(RowIDsTest, AppendKeepsObservationAndVariableRowsApart) {
  SeriesProject series;
  const unsigned long run = series.AddObservation({"Run1"});
  const unsigned long temp = series.AddVariable("Temp");
  const unsigned long colour = series.AddQualitative("Colour", {"red", "blue"});

  RowIDs observations(MakeNumbers({run}), RowIDs::ObservationRows, series.Get(), "%s", nullptr);
  const RowIDs variables(MakeNumbers({temp, colour}), RowIDs::VariableRows, series.Get(), "x(%s)", nullptr);
  // The receiving set keeps its type. As its rows stand for observations, the variable rows join
  // it with their labels already expanded to fixed text.
  observations.Append(variables);
  EXPECT_EQ(observations.GetType(), RowIDs::ObservationRows);
  ASSERT_EQ(observations.Size(), 3);
  EXPECT_EQ(observations.GetName(2, 1), CString("x(Temp)"));
  EXPECT_EQ(observations.GetName(3, 1), CString("x(Colour)"));
  // They came in as named rows: a rename no longer reaches them.
  series.RenameVariable(temp, "Heat");
  EXPECT_EQ(observations.GetName(2, 1), CString("x(Temp)"));

  // Flags of appended variable rows are copied, the old rows get false.
  RowIDs named("first", series.Get());
  named.Append(variables);
  EXPECT_EQ(named.GetType(), RowIDs::VariableRows);
  EXPECT_FALSE(named.IsQualitative(1));
  EXPECT_FALSE(named.IsQualitative(2));
  // The flag of Colour moves with it from row 2 of the appended set to row 3 here.
  EXPECT_TRUE(named.IsQualitative(3));
  EXPECT_EQ(named.GetName(2, 1), CString("x(Heat)"));

  // Level names move with their rows.
  RowIDs::LevelNames levels;
  levels[1] = {CString("lo"), CString("hi")};
  RowIDs withLevels("head", series.Get());
  // Row 1 of the appended set becomes row 2, and its levels must be filed under the new number:
  // value 2 in row 2 gives "hi".
  withLevels.Append(RowIDs(MakeStrings({"q"}), series.Get(), &levels));
  EXPECT_EQ(withLevels.Decode(2, 2.0f), CString("hi"));
  EXPECT_FALSE(withLevels.IsQualitative(1));
}

TEST(RowIDsTest, AVariableTheProjectLacksLeavesTheRowsWithoutQualitativeFlags) {
  SeriesProject series;
  const unsigned long colour = series.AddQualitative("Colour", {"red", "blue"});
  // Has to be a number the project does not know; the checks below depend on it.
  const unsigned long unknown = colour + 500;
  const RowIDs known(MakeNumbers({colour}), RowIDs::VariableRows, series.Get(), "%s", nullptr);
  EXPECT_TRUE(known.IsQualitative(1));

  // One unknown number drops the flags of every row; the set stays whole and
  // the unknown row's name is empty.
  RowIDs rows(MakeNumbers({colour, unknown}), RowIDs::VariableRows, series.Get(), "x(%s)", nullptr);
  ASSERT_EQ(rows.Size(), 2);
  EXPECT_FALSE(rows.IsQualitative(1));
  EXPECT_FALSE(rows.IsQualitative(2));
  EXPECT_EQ(rows.GetName(1, 1), CString("x(Colour)"));
  // The whole label is empty for an unknown variable, not "x()" with a gap.
  EXPECT_EQ(rows.GetName(2, 1), CString());
  EXPECT_EQ(rows.GetOriginalName(2, 1), CString());

  // Appending flagged rows after them: false for the old rows, copied for
  // the new ones; appending unflagged rows after flagged ones adds false.
  rows.Append(known);
  EXPECT_FALSE(rows.IsQualitative(1));
  EXPECT_FALSE(rows.IsQualitative(2));
  EXPECT_TRUE(rows.IsQualitative(3));
  // Works on a copy because Append changes the set it is called on and known is const.
  RowIDs flagged(known);
  flagged.Append(RowIDs("named", series.Get()));
  EXPECT_TRUE(flagged.IsQualitative(1));
  EXPECT_FALSE(flagged.IsQualitative(2));
}

TEST(RowIDsTest, CopiesShareTheirRecords) {
  SeriesProject series;
  RowIDs rows(MakeStrings({"a", "b"}), series.Get(), nullptr);
  RowIDs copy(rows);
  // Copies share the record of each row, so a change to a name or format through one set is seen
  // in the other.
  copy.SetName(1, "changed");
  EXPECT_EQ(rows.GetName(1, 1), CString("changed"));
  copy.SetFloatFormat(2, "%.2f");
  EXPECT_STREQ(rows.GetFloatFormat(2), "%.2f");
  // A row outside the table changes no row; a null format gives "%g" back.
  for (int outside : {0, 3, -1}) copy.SetFloatFormat(outside, "%.9f");
  EXPECT_STREQ(rows.GetFloatFormat(1), "%g");
  EXPECT_STREQ(rows.GetFloatFormat(2), "%.2f");
  copy.SetFloatFormat(2, nullptr);
  EXPECT_STREQ(rows.GetFloatFormat(2), "%g");
  copy.SetFloatFormat(2, "%.2f");

  // Appending to a copy leaves the source's list of rows alone.
  copy.Append(RowIDs("c", series.Get()));
  EXPECT_EQ(copy.Size(), 3);
  EXPECT_EQ(rows.Size(), 2);

  // Makes the assignment below one of the set to itself, which must not lose its rows.
  RowIDs& same = rows;
  rows = same;
  EXPECT_EQ(rows.Size(), 2);
  EXPECT_EQ(rows.GetName(2, 1), CString("b"));

  rows.RemoveSubstringFromNames(CString("ang"));
  // The name was set to "changed" through the copy above; without "ang" it reads "ched".
  EXPECT_EQ(rows.GetName(1, 1), CString("ched"));
  const unsigned long temp = series.AddVariable("Temp");
  RowIDs formats(MakeNumbers({temp}), RowIDs::VariableRows, series.Get(), "M1.p[1](%s)", nullptr);
  // With variable rows the text is removed from the label around the identifier, and the
  // identifier itself is still filled in.
  formats.RemoveSubstringFromNames(CString("M1."));
  EXPECT_EQ(formats.GetName(1, 1), CString("p[1](Temp)"));
}

TEST(SeriesTextTest, FloatFormatsAreCheckedBeforeUse) {
  struct Case {
    const char* format;
    bool accepted;
    const char* text;  // 1.5 printed
  };
  // An accepted format holds exactly one floating-point conversion, with optional flags, width and
  // precision; "%%" may stand beside it. A star, a length modifier, a second conversion or none at
  // all is refused, since printing would then read arguments that were not passed or print no
  // value. A refused format falls back to the "%g" result, "1.5". "%.0f" gives "2" because 1.5 is
  // a tie and goes to the even digit.
  const Case cases[] = {
      {"%.0f", true, "2"},         {"%8.3e", true, "1.500e+00"}, {"%g", true, "1.5"},
      {"x=%.2f%%", true, "x=1.50%"}, {"%-+10.2f|", true, "+1.50     |"},
      {"%s", false, "1.5"},        {"%n", false, "1.5"},         {"%d", false, "1.5"},
      {"%g%g", false, "1.5"},      {"%", false, "1.5"},          {"%*g", false, "1.5"},
      {"%lf", false, "1.5"},       {"plain", false, "1.5"},      {"", false, "1.5"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SeriesText::IsFloatFormat(c.format), c.accepted) << c.format;
    EXPECT_EQ(SeriesText::FormatFloat(c.format, 1.5), CString(c.text)) << c.format;
  }
  EXPECT_FALSE(SeriesText::IsFloatFormat(nullptr));
  // A wide field must come out whole: 300 characters, mostly padding.
  const std::string wide(SeriesText::FormatFloat("%300.1f", 2.0).GetString());
  EXPECT_EQ(wide.size(), 300u);
}

TEST(SeriesTextTest, NumbersPrintWithAPointInADecimalCommaLocale) {
  const std::string comma = commalocale::CommaLocaleName();
  if (comma.empty()) GTEST_SKIP() << "no decimal-comma locale available";
  // Copied into a string at once, since the next setlocale call may overwrite the text the
  // returned pointer refers to.
  const std::string before = std::setlocale(LC_ALL, nullptr);
  ASSERT_NE(std::setlocale(LC_ALL, comma.c_str()), nullptr);
  const CString text = SeriesText::FormatFloat("%.2f", 1.25);
  // The locale holds for the whole process, so it is put back before the result is checked and
  // cannot affect later tests.
  std::setlocale(LC_ALL, before.c_str());
  EXPECT_EQ(text, CString("1.25"));
}

TEST(SeriesTextTest, LabelExpansion) {
  // The inserted text is not scanned again, so its "%d" stays as it is.
  EXPECT_EQ(SeriesText::ExpandLabel("a%sb", "%d"), CString("a%db"));
  // Only the first "%s" takes the name; a later one remains in the label.
  EXPECT_EQ(SeriesText::ExpandLabel("%s and %s", "x"), CString("x and %s"));
  EXPECT_EQ(SeriesText::ExpandLabel("100%%", "x"), CString("100%"));
  // A lone percent sign at the end is kept, with no read past the end of the text.
  EXPECT_EQ(SeriesText::ExpandLabel("end%", "x"), CString("end%"));
  EXPECT_EQ(SeriesText::ExpandLabel(nullptr, "x"), CString());
}

}  // namespace
