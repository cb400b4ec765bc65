// Variable transformations: every formula forwards and back against numpy,
// the values outside a formula's domain, column and matrix runs with their
// reports, the display texts, the settings form and the "TS" and "NCT"
// records in their current and older forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "numeric/containers/NCDataMatrix.h"
#include "numeric/tests/RecordTestSupport.h"
#include "numeric/scaling/NCTransform.h"
#include "numeric/scaling/NCTransformError.h"
#include "numeric/scaling/TransformE.h"
#include "numeric/scaling/TransformStruct.h"
#include "numeric/tests/DataMatrixTestSupport.h"
#include "streams/persist/StreamDirectory.h"
#include "utilities/bytestream/ByteStream.h"
#include "utilities/config/XMLSection.h"
#include "utilities/strings/LanguageString.h"

using matrixtest::M;
using matrixtest::Make;
using matrixtest::Table;

namespace {

using recordtest::BadDirectoryEnd;
using recordtest::Bytes;
using recordtest::ReadInto;
using recordtest::WriteHeader;

constexpr auto kOk = NCTransformError::NoError;
// Forward and backward failures share this code. The two directions differ only in the text that
// Why() returns.
constexpr auto kBad = NCTransformError::CouldNotTransform;

// Sets constants 1 to 3 and leaves constant 0 at its default, the missing marker M. Tests that
// care about constant 0 set it themselves afterwards.
TransformStruct Make3(TransformE::Transform type, float c1, float c2, float c3 = 0.0f) {
  TransformStruct t;
  t.SetTransform(type);
  t.SetConstant(1, c1);
  t.SetConstant(2, c2);
  t.SetConstant(3, c3);
  return t;
}

// A flat copy of one report without its text, so that a whole list can be compared with a literal
// vector. Rows and columns count from 1; 0 stands in both for a report about the whole matrix.
struct Report {
  int row;
  int column;
  NCTransformError::Error code;
};

// A null list means that nothing failed and gives an empty vector. The walk uses the list's own
// position through GetFirstError and GetNextError, so it must not be nested inside another walk
// over the same list.
std::vector<Report> Reports(NCTransformErrors* errors) {
  std::vector<Report> out;
  if (errors == nullptr) return out;
  for (const NCTransformError* e = errors->GetFirstError(); e != nullptr; e = errors->GetNextError())
    out.push_back({e->GetRow(), e->GetColumn(), e->GetError()});
  return out;
}

// std::vector's comparison finds this by argument-dependent lookup, so it has to live in the same
// namespace as Report.
bool operator==(const Report& a, const Report& b) {
  return a.row == b.row && a.column == b.column && a.code == b.code;
}

// GoogleTest looks this name up through the argument's namespace and uses it in failure messages;
// without it a mismatch would show only the raw bytes of the struct.
void PrintTo(const Report& r, std::ostream* os) { *os << "(row " << r.row << ", column " << r.column << ", code " << r.code << ")"; }

}  // namespace

// ---------------------------------------------------------------------------
// Single values

TEST(TransformValue, FormulasMatchNumpyAndComeBack) {
  // Each row can be checked by hand. For Logit, (2.5 - 0) / (10 - 2.5) = 1/3, whose decimal
  // logarithm is -0.4771; for the last Power row, (-1 * 1.25 + 4)^3 = 2.75^3 = 20.796875.
  struct Case {
    TransformE::Transform type;
    float c1, c2, c3, x, y;
  };
  // numeric/tests/reference/scaling_transforms.py
  const Case cases[] = {
      {TransformE::Linear, 2.5f, -1.0f, 0.0f, 3.20000005f, 7.0f},
      {TransformE::Log, 2.0f, 1.0f, 0.0f, 3.70000005f, 0.924279273f},
      {TransformE::NegLog, 0.5f, 0.25f, 0.0f, 12.0f, -0.79588002f},
      {TransformE::Logit, 0.0f, 10.0f, 0.0f, 2.5f, -0.477121264f},
      {TransformE::Exponential, 0.300000012f, -1.0f, 0.0f, 4.19999981f, 1.29693007f},
      {TransformE::Power, 1.5f, 2.0f, 0.5f, 3.0f, 2.54950976f},
      {TransformE::Power, -1.0f, 4.0f, 3.0f, 1.25f, 20.796875f},
  };
  for (const Case& c : cases) {
    const TransformStruct t = Make3(c.type, c.c1, c.c2, c.c3);
    // Both calls work in place. The way back therefore starts from the rounded float result and
    // not from the exact one, which is why the final check allows a small error relative to x.
    float v = c.x;
    EXPECT_EQ(t.TransformValue(&v), kOk) << t.GetTransformName();
    EXPECT_FLOAT_EQ(v, c.y) << t.GetTransformName();
    EXPECT_EQ(t.BackTransformValue(&v), kOk) << t.GetTransformName();
    EXPECT_NEAR(v, c.x, 2e-6 * std::fabs(c.x)) << t.GetTransformName();
  }
}

// A failing value normally becomes the missing marker in place, together with the error code. The
// codes and the values are checked separately because the two do not always go together.
TEST(TransformValue, EdgeValues) {
  struct Case {
    const char* what;
    TransformStruct t;
    bool backwards;
    float in;
    float out;
    NCTransformError::Error code;
  };
  // The range cases rest on the float maximum of about 3.4e38: e^100 is about 2.7e43, 10^40 is too
  // large as well, and 1e30 * 1e30 gives 1e60. A zero slope fails only on the way back, since
  // forwards 10log(0 * 5 + 10) = 1 is a proper result. The linear way back without slope is the
  // exception among the failures: it reports the error but keeps the input 7 instead of storing M.
  const Case cases[] = {
      {"log of 100", Make3(TransformE::Log, 1, 0), false, 100.0f, 2.0f, kOk},
      {"log of 0", Make3(TransformE::Log, 1, 0), false, 0.0f, M, kBad},
      {"log of -1", Make3(TransformE::Log, 1, 0), false, -1.0f, M, kBad},
      {"neglog of 0.001", Make3(TransformE::NegLog, 1, 0), false, 0.001f, 3.0f, kOk},
      {"neglog back of 3", Make3(TransformE::NegLog, 1, 0), true, 3.0f, 0.001f, kOk},
      {"neglog of a negative", Make3(TransformE::NegLog, 1, 0), false, -5.0f, M, kBad},
      {"logit of 0.5", Make3(TransformE::Logit, 0, 1), false, 0.5f, 0.0f, kOk},
      {"logit at C2", Make3(TransformE::Logit, 0, 1), false, 1.0f, M, kBad},
      {"logit outside (C1, C2)", Make3(TransformE::Logit, 0, 1), false, 2.0f, M, kBad},
      {"logit back of 0", Make3(TransformE::Logit, 0, 1), true, 0.0f, 0.5f, kOk},
      {"logit back beyond the range", Make3(TransformE::Logit, 0, 1), true, 400.0f, M, kBad},
      {"exp beyond the float range", Make3(TransformE::Exponential, 1, 0), false, 100.0f, M, kBad},
      {"exp back of 0", Make3(TransformE::Exponential, 1, 0), true, 0.0f, M, kBad},
      {"exp back of a negative", Make3(TransformE::Exponential, 1, 0), true, -2.0f, M, kBad},
      {"exp back of 1", Make3(TransformE::Exponential, 1, 0), true, 1.0f, 0.0f, kOk},
      {"exp back without slope", Make3(TransformE::Exponential, 0, 0), true, 2.0f, M, kBad},
      {"square root of a negative", Make3(TransformE::Power, 1, 0, 0.5f), false, -4.0f, M, kBad},
      {"power: division by zero", Make3(TransformE::Power, 1, 0, -1.0f), false, 0.0f, M, kBad},
      {"power back without slope", Make3(TransformE::Power, 0, 1, 2.0f), true, 4.0f, M, kBad},
      {"power back of a negative", Make3(TransformE::Power, 1, 0, 2.0f), true, -4.0f, M, kBad},
      {"log back beyond the range", Make3(TransformE::Log, 1, 0), true, 40.0f, M, kBad},
      {"log back without slope", Make3(TransformE::Log, 0, 0), true, 1.0f, M, kBad},
      {"log of a 0 slope with offset", Make3(TransformE::Log, 0, 10), false, 5.0f, 1.0f, kOk},
      {"linear beyond the float range", Make3(TransformE::Linear, 1e30f, 0), false, 1e30f, M, kBad},
      {"linear back without slope", Make3(TransformE::Linear, 0, 3), true, 7.0f, 7.0f, kBad},
      {"linear back beyond the range", Make3(TransformE::Linear, 1e-30f, 0), true, 1e30f, M, kBad},
  };
  for (const Case& c : cases) {
    float v = c.in;
    const auto code = c.backwards ? c.t.BackTransformValue(&v) : c.t.TransformValue(&v);
    EXPECT_EQ(code, c.code) << c.what;
    // The marker has to be hit exactly, because later code recognises a missing value by
    // comparison. Other results get a tolerance that is absolute below 1 and relative above it, so
    // 0.001 may be off by 1e-6 and 100 by 1e-4.
    if (c.out == M)
      EXPECT_EQ(v, M) << c.what;
    else
      EXPECT_NEAR(v, c.out, 1e-6 * std::max(1.0f, std::fabs(c.out))) << c.what;
  }
}

TEST(TransformValue, MissingValuesAndTypesWithoutFormulaPassUnchanged) {
  // The formulas occupy the values 2 (Linear) to 7 (Power). That leaves -1, 0, 1 and 8 as types
  // without a formula, two of them outside the enumeration.
  for (int type = -1; type <= 8; ++type) {
    const TransformStruct t = Make3(static_cast<TransformE::Transform>(type), 0.0f, 0.0f, 0.0f);
    for (bool backwards : {false, true}) {
      // A missing value must be recognised before the formula is applied. With these zero
      // constants a logarithm of it would otherwise end as an error instead of kOk.
      float v = M;
      EXPECT_EQ(backwards ? t.BackTransformValue(&v) : t.TransformValue(&v), kOk) << type;
      EXPECT_EQ(v, M) << type;
      if (type < TransformE::Linear || type > TransformE::Power) {
        float x = 1.0f;  // would fail under every formula with these constants
        EXPECT_EQ(backwards ? t.BackTransformValue(&x) : t.TransformValue(&x), kOk) << type;
        EXPECT_EQ(x, 1.0f) << type;
      }
    }
  }
}

TEST(TransformValue, ResultOnTheMissingMarkerStaysAValue) {
  // -98 - 1 is a real result, not a missing value.
  const TransformStruct t = Make3(TransformE::Linear, 1.0f, -1.0f);
  // The plain sum would equal the marker, and every later step would then treat the value as
  // missing. The transformation must store a neighbouring number instead; floats near 99 lie less
  // than 1e-5 apart, so such a shift fits well within the tolerance of 1e-4.
  float v = -98.0f;
  EXPECT_EQ(t.TransformValue(&v), kOk);
  EXPECT_NE(v, M);
  EXPECT_NEAR(v, -99.0f, 1e-4);
}

// ---------------------------------------------------------------------------
// Columns and matrices

TEST(TransformColumn, ProcessesEveryRowAndReportsTheFailures) {
  // Column 1 mixes two good values, two outside the domain of the logarithm and one already
  // missing. Column 2 is there to show that a column run leaves its neighbours alone.
  NCDataMatrix<float> m = Make<float>({{10.0f, 1.0f}, {0.0f, 2.0f}, {M, 3.0f}, {-3.0f, 4.0f}, {1000.0f, 5.0f}});
  const TransformStruct log = Make3(TransformE::Log, 1.0f, 0.0f);
  // The caller owns the returned list, hence the unique_ptr.
  std::unique_ptr<NCTransformErrors> errors(log.TransformColumn(&m, 1));
  ASSERT_NE(errors, nullptr);
  EXPECT_EQ(errors->Size(), 2);
  // Row 3 was missing from the start and is not reported. Row 5 is still transformed, so a failure
  // in row 2 or 4 does not end the run.
  EXPECT_EQ(Reports(errors.get()), (std::vector<Report>{{2, 1, kBad}, {4, 1, kBad}}));
  const NCTransformError* first = errors->GetFirstError();
  EXPECT_STREQ(first->Why().GetString(), "Value could not be transformed.");
  EXPECT_EQ(Table(m), (std::vector<std::vector<float>>{{1.0f, 1.0f}, {M, 2.0f}, {M, 3.0f}, {M, 4.0f}, {3.0f, 5.0f}}));
  // One value was missing before the run and two failures were added, so the stored count must
  // have been updated along with the cells.
  EXPECT_EQ(m.GetColumnMisVal(1), 3);
  matrixtest::ExpectCountsExact(m);

  // Back: the failures of this direction carry their own text.
  NCDataMatrix<float> b = Make<float>({{1.0f}, {400.0f}, {M}});
  // 10^400 does not fit into a float, so row 2 fails, while the missing value in row 3 again
  // passes without a report.
  std::unique_ptr<NCTransformErrors> back(log.BackTransformColumn(&b, 1));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(Reports(back.get()), (std::vector<Report>{{2, 1, kBad}}));
  EXPECT_STREQ(back->GetFirstError()->Why().GetString(), "Value could not be backtransformed.");
  EXPECT_FLOAT_EQ(b[1][1], 10.0f);
  matrixtest::ExpectCountsExact(b);

  // All good: no list at all.
  NCDataMatrix<float> g = Make<float>({{1.0f}, {M}});
  // Null is the success result, so callers must test the pointer before they ask for a first
  // error. The value 1 becomes 0 here and returns to 1 in the next call, and the missing second
  // row causes no report either way.
  EXPECT_EQ(log.TransformColumn(&g, 1), nullptr);
  EXPECT_EQ(log.BackTransformColumn(&g, 1), nullptr);

  // A column outside the matrix is a size report, not an access.
  std::unique_ptr<NCTransformErrors> outside(log.TransformColumn(&g, 2));
  ASSERT_NE(outside, nullptr);
  EXPECT_EQ(outside->GetFirstError()->GetError(), NCTransformError::WrongSize);
}

TEST(TransformMatrix, StopsAtTheFirstFailingColumn) {
  // Elements are addressed from 1, one for each matrix column. Element 0 exists too but belongs to
  // no column.
  NCTransform transform(3);
  transform[1] = Make3(TransformE::Linear, 2.0f, 0.0f);
  transform[2] = Make3(TransformE::Log, 1.0f, 0.0f);
  transform[3] = Make3(TransformE::Linear, 2.0f, 0.0f);
  // Column 2 holds two failing values, -1 in row 2 and 0 in row 3. This shows which of them the
  // exception carries and whether the rest of the column is still processed.
  NCDataMatrix<float> m = Make<float>({{1.0f, 10.0f, 1.0f}, {2.0f, -1.0f, 2.0f}, {3.0f, 0.0f, 3.0f}});
  try {
    transform.TransformMatrix(&m);
    FAIL() << "no error";
  } catch (const NCTransformError& e) {
    // The exception carries the first failure of the column only; the one in row 3 is visible just
    // as a missing value in the matrix.
    EXPECT_EQ(e.GetRow(), 2);
    EXPECT_EQ(e.GetColumn(), 2);
    EXPECT_EQ(e.GetError(), kBad);
    EXPECT_STREQ(e.Why().GetString(), "Value could not be transformed.");
  }
  // Column 2 was processed to its end; column 3 is untouched.
  EXPECT_EQ(Table(m), (std::vector<std::vector<float>>{{2.0f, 1.0f, 1.0f}, {4.0f, M, 2.0f}, {6.0f, M, 3.0f}}));
  matrixtest::ExpectCountsExact(m);
}

TEST(TransformMatrix, NoBreakTransformsEverythingAndListsAllReports) {
  // Element 2 keeps its default type None, so column 2 must come through unchanged between two
  // columns that do fail.
  NCTransform transform(3);
  transform[1] = Make3(TransformE::Log, 1.0f, 0.0f);
  transform[3] = Make3(TransformE::Power, 1.0f, 0.0f, 0.5f);
  NCDataMatrix<float> m = Make<float>({{-1.0f, 5.0f, 4.0f}, {100.0f, 6.0f, -4.0f}, {0.0f, 7.0f, 9.0f}});
  std::unique_ptr<NCTransformErrors> errors(transform.TransformMatrixNoBreak(&m));
  ASSERT_NE(errors, nullptr);
  // Reports are ordered by column first and by row within a column, which is why row 3 of column 1
  // comes before row 2 of column 3.
  EXPECT_EQ(Reports(errors.get()), (std::vector<Report>{{1, 1, kBad}, {3, 1, kBad}, {2, 3, kBad}}));
  EXPECT_EQ(Table(m), (std::vector<std::vector<float>>{{M, 5.0f, 2.0f}, {2.0f, 6.0f, M}, {M, 7.0f, 3.0f}}));
  matrixtest::ExpectCountsExact(m);

  NCDataMatrix<float> good = Make<float>({{10.0f, 1.0f, 16.0f}});
  EXPECT_EQ(transform.TransformMatrixNoBreak(&good), nullptr);
  EXPECT_EQ(Table(good), (std::vector<std::vector<float>>{{1.0f, 1.0f, 4.0f}}));
}

TEST(TransformMatrix, WrongWidthIsReportedAndChangesNothing) {
  NCTransform transform(2);
  transform[1] = Make3(TransformE::Linear, 2.0f, 1.0f);
  transform[2] = Make3(TransformE::Linear, 2.0f, 1.0f);
  const NCTransform empty;
  struct Case {
    const NCTransform* t;
    int columns;
  };
  // The width must match exactly, so one column too many and one too few both fail. An empty
  // transformation is a size error even for a matrix with no columns, where the two sizes agree.
  const Case cases[] = {{&transform, 3}, {&transform, 1}, {&empty, 1}, {&empty, 0}};
  for (const Case& c : cases) {
    // Every cell starts at 1 and the formula 2x + 1 would turn it into 3, so any column processed
    // before the size check would show up in the comparison.
    NCDataMatrix<float> m(2, c.columns, 1.0f);
    const auto before = Table(m);
    try {
      c.t->TransformMatrix(&m);
      ADD_FAILURE() << c.columns << " columns: no error";
    } catch (const NCTransformError& e) {
      EXPECT_EQ(e.GetError(), NCTransformError::WrongSize);
      EXPECT_EQ(e.GetRow(), 0);
      EXPECT_EQ(e.GetColumn(), 0);
      EXPECT_STREQ(e.Why().GetString(), "Matrix is of wrong size.");
    }
    std::unique_ptr<NCTransformErrors> errors(c.t->TransformMatrixNoBreak(&m));
    ASSERT_NE(errors, nullptr);
    EXPECT_EQ(Reports(errors.get()), (std::vector<Report>{{0, 0, NCTransformError::WrongSize}}));
    // Both calls ran on the same matrix, so this one comparison covers the throwing and the
    // listing variant.
    EXPECT_EQ(Table(m), before);
  }
}

TEST(TransformErrors, ListKeepsOrderAndCopies) {
  NCTransformErrors list;
  EXPECT_EQ(list.GetFirstError(), nullptr);
  // Asking for the next report of an empty list is allowed and gives null.
  EXPECT_EQ(list.GetNextError(), nullptr);
  list.AddError(NCTransformError(3, 1, kBad, CString("a")));
  NCTransformErrors other;
  other.AddError(NCTransformError(1, 2, kBad, CString("b")));
  other.AddError(NCTransformError(0, 0, NCTransformError::WrongSize, CString("c")));
  list.Append(other);
  // Appending a list to itself must take just the three reports present at the start. A loop that
  // ran until the growing list ended would never finish.
  list.Append(list);
  EXPECT_EQ(list.Size(), 6);
  // Append copies the reports and leaves its source as it was.
  EXPECT_EQ(other.Size(), 2);
  std::string order;
  for (const NCTransformError* e = list.GetFirstError(); e != nullptr; e = list.GetNextError()) order += e->Why().GetString();
  EXPECT_EQ(order, "abcabc");
  // The walk stays at its end: a further call after the null returns null again and does not start
  // over.
  EXPECT_EQ(list.GetNextError(), nullptr);

  const NCTransformError none;
  EXPECT_EQ(none.GetError(), kOk);
  EXPECT_EQ(none.GetRow(), 0);
  // Clone returns a new object through the base class pointer, and the caller owns it. It outlives
  // the temporary it was made from, and the cast below checks that the full derived type was kept.
  std::unique_ptr<NCError> clone(NCTransformError(4, 7, kBad, CString("x")).Clone());
  auto* copy = dynamic_cast<NCTransformError*>(clone.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetRow(), 4);
  EXPECT_EQ(copy->GetColumn(), 7);
}

// ---------------------------------------------------------------------------
// Texts

TEST(TransformText, NamesAndGenericFormulas) {
  // The position in both arrays is the numeric value of the type. Value 0 is the undefined type
  // and has null for both texts, so callers must not print its name unchecked.
  const char* names[] = {nullptr, "None", "Linear", "Log", "NegLog", "Logit", "Exponential", "Power"};
  const char* formulas[] = {nullptr,          "",
                            "C1*X+C2",        "10LOG(C1*X+C2)",
                            "-10LOG(C1*X+C2)", "10LOG((X-C1)/(C2-X))",
                            "e^(C1*X+C2)",    "(C1*X+C2)^C3"};
  // The first pass runs before this test sets up the language strings and the second one after it;
  // the texts must be the same in both.
  for (bool initialised : {false, true}) {
    if (initialised) OvLanguageStringVector::Initialize();
    for (int k = 0; k < 8; ++k) {
      const auto type = static_cast<TransformE::Transform>(k);
      if (names[k] == nullptr) {
        EXPECT_EQ(TransformE::GetTransformName(type), nullptr);
        EXPECT_EQ(TransformE::GetFormula(type), nullptr);
        continue;
      }
      EXPECT_STREQ(TransformE::GetTransformName(type), names[k]) << k;
      EXPECT_STREQ(NCTransform::GetTransformString(type), names[k]) << k;
      EXPECT_STREQ(TransformE::GetFormula(type), formulas[k]) << k;
    }
    EXPECT_EQ(TransformE::GetTransformName(static_cast<TransformE::Transform>(8)), nullptr);
    EXPECT_EQ(TransformE::GetFormula(static_cast<TransformE::Transform>(-1)), nullptr);
  }
  EXPECT_STREQ(TransformE::FormulaStrings[1], "");
  EXPECT_EQ(TransformE::TransformStrings[0], nullptr);
}

TEST(TransformText, ConcreteFormulaPlainAndHtml) {
  struct Case {
    TransformStruct t;
    const char* plain;
    const char* html;
  };
  // The texts are shortened where a constant has no effect: a slope of 1 and an offset of 0
  // disappear, and a negative offset turns into a subtraction, as in 2*x - 1. A slope of -1 stays
  // written out. For Power, an exponent of 0 reduces the whole text to 1, and an exponent of 1
  // leaves only the linear part. HTML drops the parentheses around a lone x, while the plain text
  // keeps them.
  const Case cases[] = {
      {Make3(TransformE::Linear, 1, 0), "x", "x"},
      {Make3(TransformE::Linear, 0, 0), "0", "0"},
      {Make3(TransformE::Linear, 2.5f, 3), "2.5*x + 3", "2.5*x + 3"},
      {Make3(TransformE::Log, 2, -1), "10log(2*x - 1)", "log<sub>10</sub>(2*x - 1)"},
      {Make3(TransformE::NegLog, 1, 0.5f), "-10log(x + 0.5)", "-log<sub>10</sub>(x + 0.5)"},
      {Make3(TransformE::Exponential, -1, 2), "e^(-1*x + 2)", "e<sup>-1*x + 2</sup>"},
      {Make3(TransformE::Power, 1, 0, 2), "(x)^2", "x<sup>2</sup>"},
      {Make3(TransformE::Power, 3, 1, 0.5f), "(3*x + 1)^0.5", "(3*x + 1)<sup>0.5</sup>"},
      {Make3(TransformE::Power, 3, 1, 0), "1", "1"},
      {Make3(TransformE::Power, 3, 1, 1), "3*x + 1", "3*x + 1"},
      {Make3(TransformE::TransformNone, 3, 1, 1), "", ""},
      {Make3(TransformE::TransformUndefined, 3, 1, 1), "", ""},
      {Make3(static_cast<TransformE::Transform>(12), 3, 1, 1), "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(c.t.ToString(false).GetString(), c.plain);
    EXPECT_STREQ(c.t.ToString(true).GetString(), c.html);
  }
  // Both differences are written with the opposite sign to the generic formula, which leaves the
  // quotient the same: for x = 20, 20 / 80 and -20 / -80 are both 0.25. A constant of 0 is not
  // dropped here. The HTML form builds the fraction as a two-row table, with the upper border of
  // the second row as the fraction line.
  const TransformStruct logit = Make3(TransformE::Logit, 0, 100);
  EXPECT_STREQ(logit.ToString(false).GetString(), "10log((0 - x)/(x - 100))");
  EXPECT_STREQ(logit.ToString(true).GetString(),
               "<table style='display: inline; margin-top: 0pt; margin-bottom: 0pt; text-align: center; "
               "vertical-align: middle;' cellpadding='0' cellspacing='0'><tr><td rowspan='2' "
               "nowrap='nowrap'>log<sub>10</sub></td><td nowrap='nowrap'>0 - x</td></tr><tr><td "
               "style='border-top: 1px solid black;' nowrap='nowrap'>x - 100</td></tr></table>");
}

// ---------------------------------------------------------------------------
// Construction, comparison, settings

TEST(TransformStructBasics, DefaultsCopiesAndComparison) {
  const TransformStruct fresh;
  EXPECT_EQ(fresh.GetTransform(), TransformE::TransformNone);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(fresh.GetConstant(k), M);
  EXPECT_STREQ(fresh.GetTransformName(), "None");

  // The cast selects the constructor that takes a pointer. A null pointer is valid there and gives
  // the same object as the default constructor.
  const TransformStruct fromNull(static_cast<const TransformStruct*>(nullptr));
  EXPECT_EQ(fromNull, fresh);
  EXPECT_EQ(fromNull.GetTransform(), TransformE::TransformNone);

  TransformStruct a = Make3(TransformE::Log, 1.0f, 2.0f, 3.0f);
  const TransformStruct fromPointer(&a);
  EXPECT_EQ(fromPointer, a);

  TransformStruct b(a);
  b.SetConstant(0, 5.0f);  // carried along though no formula uses it
  EXPECT_NE(a, b);
  // Ordering and equality must agree: objects that differ in constant 0 alone are unequal, so one
  // of them has to sort before the other.
  EXPECT_TRUE(a < b || b < a);
  a.SetConstant(0, 5.0f);
  EXPECT_EQ(a, b);
  EXPECT_FALSE(a < b);
  EXPECT_FALSE(b < a);

  struct Order {
    TransformStruct lower, higher;
  };
  // The type decides first, then constants 1, 2 and 3 in turn. The lower side has larger values in
  // the fields after the deciding one, so an ordering that gave those fields any weight would
  // fail.
  const Order orders[] = {
      {Make3(TransformE::Linear, 9, 9, 9), Make3(TransformE::Log, 0, 0, 0)},
      {Make3(TransformE::Log, 1, 9, 9), Make3(TransformE::Log, 2, 0, 0)},
      {Make3(TransformE::Log, 1, 2, 9), Make3(TransformE::Log, 1, 3, 0)},
      {Make3(TransformE::Log, 1, 2, 3), Make3(TransformE::Log, 1, 2, 4)},
  };
  for (const Order& o : orders) {
    EXPECT_TRUE(o.lower < o.higher);
    EXPECT_FALSE(o.higher < o.lower);
  }

  // Indexes outside 0..3 neither read nor write beyond the constants.
  b.SetConstant(4, 1.0f);
  b.SetConstant(-1, 1.0f);
  EXPECT_EQ(b.GetConstant(4), M);
  // Object a was not touched by the two writes, so equality shows that they were dropped without
  // changing any constant or the type.
  EXPECT_EQ(b, a);
  EXPECT_EQ(b.GetConstants()[0], 5.0f);
}

TEST(TransformStructBasics, SettingsSaveAndLoad) {
  XMLSection doc;
  // The caller owns the section objects. They are declared after the document and so are destroyed
  // before it.
  std::unique_ptr<ConfigurationSection> root(doc.CreateSubSection("Template"));
  std::unique_ptr<ConfigurationSection> section(root->CreateSubSection("Transform"));
  TransformStruct saved = Make3(TransformE::Power, 1.5f, -2.25f, 0.5f);
  // Constant 0 takes part in the comparison below, so it has to be saved and loaded although no
  // formula uses it.
  saved.SetConstant(0, 7.0f);
  saved.Save(section.get());

  TransformStruct loaded;
  loaded.Load(section.get());
  EXPECT_EQ(loaded, saved);

  // Absent keys leave the fields alone.
  std::unique_ptr<ConfigurationSection> empty(root->CreateSubSection("Nothing"));
  TransformStruct kept = Make3(TransformE::Log, 3.0f, 4.0f);
  const TransformStruct before(kept);
  kept.Load(empty.get());
  EXPECT_EQ(kept, before);
}

// This form has no header: a 32-bit type is followed by constants 1 to 3, 16 bytes in all.
// Constant 0 is not part of it and keeps the value it had before the read.
TEST(TransformStructBasics, OldRecordReadsTypeAndThreeConstants) {
  std::ostringstream os;
  const std::int32_t type = TransformE::Logit;
  const float constants[] = {0.5f, 2.5f, 9.0f};
  WriteFourBytes(&type, 1, os);
  WriteFourBytes(constants, 3, os);
  const std::string bytes = os.str();

  TransformStruct t;
  t.SetConstant(0, 42.0f);
  std::istringstream is(bytes);
  EXPECT_TRUE(t.OldRead(is).good());
  EXPECT_EQ(t.GetTransform(), TransformE::Logit);
  EXPECT_EQ(t.GetConstant(0), 42.0f);
  EXPECT_EQ(t.GetConstant(1), 0.5f);
  EXPECT_EQ(t.GetConstant(3), 9.0f);

  TransformStruct cut;
  // Ten bytes hold the type, the first constant and half of the second. The object must still
  // equal a default one, so fields may be assigned only after the whole record has been read.
  std::istringstream shortStream(bytes.substr(0, 10));
  EXPECT_FALSE(cut.OldRead(shortStream).good());
  EXPECT_EQ(cut, TransformStruct());
}

// ---------------------------------------------------------------------------
// The "TS" record

TEST(TransformStream, TransformStructRoundTripAndLayout) {
  TransformStruct t = Make3(TransformE::NegLog, 2.0f, -0.5f, 1.0f);
  t.SetConstant(0, 3.0f);
  const std::string bytes = Bytes(t);
  // The header is a 16-bit name length, the name and a 16-bit version, low byte first, which makes
  // 2 + 2 + 2 = 6 bytes. The explicit length is needed because the text contains zero bytes. The
  // directory that follows begins with a header of the same form, one letter longer.
  EXPECT_EQ(bytes.substr(0, 6), std::string("\x02\0TS\x01\0", 6));
  EXPECT_EQ(bytes.substr(6, 7), std::string("\x03\0USB\x01\0", 7));
  // The data of the two entries closes the record: the 16-bit type, then
  // the four constants, constant 0 first.
  std::string tail;
  {
    std::ostringstream os;
    const std::int16_t type = 4;
    const float constants[] = {3.0f, 2.0f, -0.5f, 1.0f};
    WriteTwoBytes(&type, 1, os);
    WriteFourBytes(constants, 4, os);
    tail = os.str();
  }
  // The comparison is made from the end, 2 + 16 = 18 bytes, so the test does not depend on the
  // size of the directory in between.
  EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);

  TransformStruct back;
  ASSERT_TRUE(ReadInto(back, bytes));
  EXPECT_EQ(back, t);
}

TEST(TransformStream, TransformStructDamagedRecordsFail) {
  const TransformStruct source = Make3(TransformE::Log, 2.0f, 1.0f);
  const std::string good = Bytes(source);
  // With a two-letter name the version is at bytes 4 and 5, low byte first.
  auto withVersion = [&](std::int16_t version) {
    std::string bytes = good;
    bytes[4] = static_cast<char>(version & 0xff);
    bytes[5] = static_cast<char>(version >> 8);
    return bytes;
  };
  // Builds a record whose directory announces two entries but gets data for only one of them.
  // Entry 0 is the type and entry 1 the constants; a reader must insist on both.
  auto missingEntry = [](unsigned short dropped) {
    std::ostringstream os;
    WriteHeader(os, "TS", 1);
    OutputStreamDirectory dir(os, 2);
    const std::int16_t type = 3;
    const float constants[4] = {};
    if (dropped != 0) WriteTwoBytes(&type, 1, dir.GetOutput(0));
    if (dropped != 1) WriteFourBytes(constants, 4, dir.GetOutput(1));
    dir.Close();
    return os.str();
  };
  std::vector<std::pair<std::string, std::string>> cases = {
      {"version 2", withVersion(2)},
      {"version 0", withVersion(0)},
      {"missing type", missingEntry(0)},
      {"missing constants", missingEntry(1)},
      {"directory end beyond the record", BadDirectoryEnd(good, 13, 2)},
  };
  // Takes every proper prefix, from no bytes at all to one byte short of the full record.
  for (std::size_t cut = 0; cut < good.size(); ++cut) cases.push_back({"cut", good.substr(0, cut)});
  for (const auto& [what, bytes] : cases) {
    // The target differs from the source in its type and constants, so a field taken over before
    // the failure would be noticed.
    TransformStruct target = Make3(TransformE::Power, 1.0f, 2.0f, 3.0f);
    const TransformStruct before(target);
    EXPECT_FALSE(ReadInto(target, bytes)) << what << " " << bytes.size();
    EXPECT_EQ(target, before) << what;
  }
}

// ---------------------------------------------------------------------------
// The "NCT" record

TEST(TransformStream, NCTransformRoundTrip) {
  NCTransform transform(3);
  transform[1] = Make3(TransformE::Linear, 2.0f, 1.0f);
  transform[3] = Make3(TransformE::Power, 1.0f, 0.0f, 2.0f);
  const std::string bytes = Bytes(transform);
  EXPECT_EQ(bytes.substr(0, 7), std::string("\x03\0NCT\x02\0", 7));

  // The target starts with one element and must grow to three. The comparison below begins at 0,
  // so the element without a column has to survive the round trip as well.
  NCTransform back(1);
  ASSERT_TRUE(ReadInto(back, bytes));
  // The number is static and thus shared by all transformations. It follows the record that was
  // read, 2 here and 1 after a version 1 record, so it must be asked for before another object is
  // read.
  EXPECT_EQ(NCTransform::GetUStreamVersionNumber(), 2);
  ASSERT_EQ(back.Size(), 3);
  for (int k = 0; k <= 3; ++k) EXPECT_EQ(back[k], transform[k]) << k;

  NCTransform copy;
  copy = back;
  EXPECT_EQ(copy.Size(), 3);
  // Changing the copy must not reach its source, so assignment has to duplicate the elements and
  // not share them.
  copy[1].SetTransform(TransformE::Log);
  EXPECT_EQ(back[1].GetTransform(), TransformE::Linear);

  const NCTransform empty;
  // Reading replaces the old contents completely: the two elements present before are gone
  // afterwards.
  NCTransform emptyBack(2);
  ASSERT_TRUE(ReadInto(emptyBack, Bytes(empty)));
  EXPECT_EQ(emptyBack.Size(), 0);
}

// Version 1 has no directory. After the header come a 32-bit count and then 20 bytes for each
// element, a 32-bit type and four constants with constant 0 first, without a header of their own.
TEST(TransformStream, NCTransformReadsVersionOne) {
  std::ostringstream os;
  WriteHeader(os, "NCT", 1);
  const std::int32_t n = 2;
  WriteFourBytes(&n, 1, os);
  const std::int32_t types[] = {TransformE::Log, TransformE::Logit};
  const float constants[2][4] = {{9.0f, 1.0f, 2.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}};
  for (int k = 0; k < 2; ++k) {
    WriteFourBytes(&types[k], 1, os);
    WriteFourBytes(constants[k], 4, os);
  }
  NCTransform t;
  ASSERT_TRUE(ReadInto(t, os.str()));
  EXPECT_EQ(NCTransform::GetUStreamVersionNumber(), 1);
  ASSERT_EQ(t.Size(), 2);
  // The count covers elements 1 to n only. Element 0 is not in the record and stays at its
  // defaults.
  EXPECT_EQ(t[0], TransformStruct());
  EXPECT_EQ(t[1], [] {
    TransformStruct e = Make3(TransformE::Log, 1.0f, 2.0f, 0.0f);
    e.SetConstant(0, 9.0f);
    return e;
  }());
  EXPECT_EQ(t[2].GetTransform(), TransformE::Logit);
  EXPECT_EQ(t[2].GetConstant(2), 1.0f);

  // Written again it is the version 2 record.
  EXPECT_EQ(Bytes(t).substr(0, 7), std::string("\x03\0NCT\x02\0", 7));
}

TEST(TransformStream, NCTransformDamagedRecordsFailCheaplyAndChangeNothing) {
  NCTransform source(2);
  source[2] = Make3(TransformE::Exponential, 1.0f, 0.0f);
  const std::string good = Bytes(source);
  auto withVersion = [&](std::int16_t version) {
    std::string bytes = good;
    // The name has three letters here, so the version is one byte further on than in a "TS"
    // record.
    bytes[5] = static_cast<char>(version & 0xff);
    bytes[6] = static_cast<char>(version >> 8);
    return bytes;
  };
  // Announces 2147483647 elements but supplies one. Memory must not be reserved on the word of the
  // count: at 20 bytes an element, version 1 alone would ask for about 43 GB before the end of the
  // data was noticed.
  auto hugeCount = [](std::int16_t version) {
    std::ostringstream os;
    WriteHeader(os, "NCT", version);
    const std::uint32_t count = 0x7fffffff;
    if (version == 2) {
      OutputStreamDirectory dir(os, 1);
      std::ostream& out = dir.GetOutput(0);
      WriteFourBytes(&count, 1, out);
      TransformStruct one;
      // In version 2 each element is a complete "TS" record, placed after the count within the
      // single directory entry.
      out << one;
      dir.Close();
    } else {
      WriteFourBytes(&count, 1, os);
      const std::int32_t type = 2;
      const float constants[4] = {};
      WriteFourBytes(&type, 1, os);
      WriteFourBytes(constants, 4, os);
    }
    return os.str();
  };
  auto negativeCountV1 = [] {
    std::ostringstream os;
    WriteHeader(os, "NCT", 1);
    // A signed -1 has the same bits as the largest unsigned count, so it must be refused whichever
    // way the reader interprets the field.
    const std::int32_t n = -1;
    WriteFourBytes(&n, 1, os);
    return os.str();
  };
  auto emptyDirectory = [] {
    std::ostringstream os;
    WriteHeader(os, "NCT", 2);
    OutputStreamDirectory dir(os, 1);
    // The directory is closed without any data for its one entry, so even the count is absent.
    dir.Close();
    return os.str();
  };
  std::vector<std::pair<std::string, std::string>> cases = {
      {"newer version 3", withVersion(3)},
      {"version 0", withVersion(0)},
      {"huge count, version 2", hugeCount(2)},
      {"huge count, version 1", hugeCount(1)},
      {"negative count, version 1", negativeCountV1()},
      {"no entry", emptyDirectory()},
      {"directory end beyond the record", BadDirectoryEnd(good, 14, 1)},
  };
  for (std::size_t cut = 0; cut < good.size(); cut += 2) cases.push_back({"cut", good.substr(0, cut)});
  for (const auto& [what, bytes] : cases) {
    NCTransform target(1);
    target[1] = Make3(TransformE::Log, 1.0f, 0.0f);
    EXPECT_FALSE(ReadInto(target, bytes)) << what << " " << bytes.size();
    // The size is asserted first because the next line reads element 1, which exists only if the
    // failed read left the target alone.
    ASSERT_EQ(target.Size(), 1) << what;
    EXPECT_EQ(target[1].GetTransform(), TransformE::Log) << what;
  }
}
