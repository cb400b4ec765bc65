// Variable references, index lists, concatenation, constant columns and
// the arithmetic operators.
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "newvariables/FormulaReporting.h"
#include "newvariables/GenVarBuiltins.h"
#include "newvariables/GenVarMatrix.h"
#include "newvariables/GenVarPhaseInfo.h"
#include "newvariables/VariableSource.h"

namespace {

// Puts the same text before and after each column name; the cells are not touched.
void RenameGenVarColumns(GenVarMatrixStruct* m, const std::string& prefix, const std::string& suffix) {
  for (int c = 1; c <= m->columnCount; ++c) SetGenVarColumnName(m, c, prefix + GetGenVarColumnName(m, c) + suffix);
}

// "%s+%g" for x >= 0, else "%s%g".
std::string AddedNumberSuffix(float x) { return (x >= 0 ? "+" : "") + FormatGenVarNumber(x); }

// Leaves the message and frees the operands, so an operator can fail in a single return. Null
// operands are fine, as DeleteGenVarMatrix ignores them.
GenVarMatrixStruct* FailGenVar(const char* message, GenVarMatrixStruct* a, GenVarMatrixStruct* b = nullptr) {
  SetFormulaMessage(message);
  DeleteGenVarMatrix(a);
  DeleteGenVarMatrix(b);
  return nullptr;
}

// The length of the constant columns and the number of rows a referenced variable must have in
// GVVariableReference's check; 0 without a source.
int GenVarTargetRows() {
  const VariableSource* source = VariableSource::GetDefaultVariableSource();
  return source != nullptr ? source->SizeTargetValues() : 0;
}

}  // namespace

// Computes in long double and tests after narrowing to float, so a power too large for float is
// caught even if the wider type holds it: 10^39 becomes +infinity and gives false. Negative
// infinity and NaN count as success here. result is written in both cases, and since base and
// exponent are passed by value it may be the very cell that supplied one of them.
bool GVCheckedPower(double base, double exponent, float& result) {
  const long double p = std::pow(static_cast<long double>(base), static_cast<long double>(exponent));
  result = static_cast<float>(p);
  return !(std::isinf(result) && result > 0);
}

// Takes ownership of list, which must not be null, and returns the variables as one matrix.
GenVarMatrixStruct* GVVariableReference(GenVarIndexList* list, int dataSetNumber) {
  std::unique_ptr<GenVarIndexList> owned(list);
  const VariableSource* source = VariableSource::GetDefaultVariableSource();
  if (source == nullptr) return FailGenVar("Could not obtain selected variable(s).", nullptr);
  // The whole list is checked before GetVar is called, so a single qualitative variable refuses
  // the reference before any values are fetched.
  for (int index : *list)
    if (source->SizeSettings(index) > 1)
      return FailGenVar("Qualitative variables cannot be used in generating new variables.", nullptr);
  GenVarMatrixStruct* m = source->GetVar(*list, dataSetNumber);
  if (m == nullptr) return FailGenVar("Could not obtain selected variable(s).", nullptr);
  // The values may come from another dataset through dataSetNumber, while the constant columns are
  // built with the target's row count, so a different length is refused here.
  if (m->rowCount != source->SizeTargetValues())
    return FailGenVar("Source and target datasets have different number of observations.", m);
  return m;
}

namespace {

// A list reaches no further than a dataset of this system does (variables,
// lags, phases, components): a longer one is refused by the later checks
// anyway and would only cost memory and time to build.
constexpr std::size_t kIndexListLimit = 1u << 17;

}  // namespace

GenVarIndexList* GVRange(int first, int last) {
  if (last < first) {
    SetFormulaMessage("The first value in a range must be less than the second value.");
    return nullptr;
  }
  // The subtraction is done in long long because the distance between two ints can exceed int. The
  // limit is 131072 entries: 1 to 131072 has a distance of 131071 and passes, 1 to 131073 is
  // refused. Equal ends give a list of one.
  if (static_cast<long long>(last) - first >= static_cast<long long>(kIndexListLimit)) {
    SetFormulaMessage("The range is too large.");
    return nullptr;
  }
  auto* list = new GenVarIndexList();
  // The counter is wider than int so that the loop can end when last is the largest int. The end()
  // hint fits because the values ascend, which spares a search per insertion.
  for (long long i = first; i <= last; ++i) list->insert(list->end(), static_cast<int>(i));
  return list;
}

// Adds right to left, returns left and frees right. The limit test adds the two sizes without
// looking for shared entries, so two identical lists of 70000 are refused at 140000 although their
// union would hold 70000.
GenVarIndexList* GVUnion(GenVarIndexList* left, GenVarIndexList* right) {
  // Many ranges joined are held to the limit of one.
  if (left->size() + right->size() > kIndexListLimit) {
    delete left;
    delete right;
    SetFormulaMessage("The range is too large.");
    return nullptr;
  }
  left->insert(right->begin(), right->end());
  delete right;
  return left;
}

// The columns of right move behind those of left without copying cells; right no longer exists
// afterwards.
GenVarMatrixStruct* GVConcatenate(GenVarMatrixStruct* left, GenVarMatrixStruct* right) {
  AppendGenVarColumns(left, right);
  return left;
}

// Ones and Index show their own messages (the parser passes none on).
static bool ReserveConstantColumn() {
  // The budget is asked before the column is allocated, so a refused formula does not cost the
  // memory.
  if (GVReserveNewCells(GVCellCount(GenVarTargetRows(), 1))) return true;
  ReportFormulaError(GetFormulaMessage().c_str());
  return false;
}

GenVarMatrixStruct* GVOnes(float value) {
  if (!ReserveConstantColumn()) return nullptr;
  GenVarMatrixStruct* m = NewGenVarMatrix(GenVarTargetRows(), 1);
  SetGenVarColumnName(m, 1, "Ones()");
  for (int r = 1; r <= m->rowCount; ++r) m->columns[1][r] = value;
  return m;
}

GenVarMatrixStruct* GVIndex(float start) {
  if (!ReserveConstantColumn()) return nullptr;
  GenVarMatrixStruct* m = NewGenVarMatrix(GenVarTargetRows(), 1);
  SetGenVarColumnName(m, 1, "Index()");
  // Row 1 gets start itself: a start of 5 gives 5, 6, 7 and so on.
  for (int r = 1; r <= m->rowCount; ++r) m->columns[1][r] = start + static_cast<float>(r) - 1.0f;
  return m;
}

// Pools the cells of all columns into one number, leaving out missing cells and rows that are not
// selected: columns {1, 3} and {5, -99} average to 9 / 3 = 3. With nothing left to count the
// result is the missing value, not a failure. The matrix is freed, as the result is a plain
// number.
bool GVColumnAverage(GenVarMatrixStruct* m, float& result) {
  const GenVarPhaseInfo& info = CurrentGenVarPhaseInfo();
  double sum = 0;
  long long count = 0;
  for (int c = 1; c <= m->columnCount; ++c)
    for (int r = 1; r <= m->rowCount; ++r)
      if (m->columns[c][r] != kGenVarMissing && info.IsObsSelected(r)) {
        sum += m->columns[c][r];
        ++count;
      }
  result = count > 0 ? static_cast<float>(sum / static_cast<double>(count)) : kGenVarMissing;
  DeleteGenVarMatrix(m);
  return true;
}

GenVarMatrixStruct* GVAddScalar(GenVarMatrixStruct* m, float x) {
  for (int c = 1; c <= m->columnCount; ++c) {
    // A negative number brings its own minus sign, so adding 5 to A gives "A+5" and adding -3
    // gives "A-3".
    SetGenVarColumnName(m, c, GetGenVarColumnName(m, c) + AddedNumberSuffix(x));
    for (int r = 1; r <= m->rowCount; ++r)
      if (m->columns[c][r] != kGenVarMissing) m->columns[c][r] += x;
  }
  return m;
}

GenVarMatrixStruct* GVMultiplyScalar(GenVarMatrixStruct* m, float x) {
  for (int c = 1; c <= m->columnCount; ++c) {
    const std::string old = GetGenVarColumnName(m, c);
    // Multiplying by -1 is named as a negation, "-A" instead of "A*-1".
    SetGenVarColumnName(m, c, x == -1.0f ? "-" + old : old + "*" + FormatGenVarNumber(x));
    for (int r = 1; r <= m->rowCount; ++r)
      if (m->columns[c][r] != kGenVarMissing) m->columns[c][r] *= x;
  }
  return m;
}

GenVarMatrixStruct* GVNegate(GenVarMatrixStruct* m) {
  for (int c = 1; c <= m->columnCount; ++c) {
    SetGenVarColumnName(m, c, "-" + GetGenVarColumnName(m, c));
    for (int r = 1; r <= m->rowCount; ++r)
      if (m->columns[c][r] != kGenVarMissing) m->columns[c][r] = -m->columns[c][r];
  }
  return m;
}

// Works as -m + x, so the name follows that order: 5 minus column A is called "-A+5", and a cell
// of 2 becomes -2 and then 3.
GenVarMatrixStruct* GVScalarMinus(float x, GenVarMatrixStruct* m) { return GVAddScalar(GVNegate(m), x); }

GenVarMatrixStruct* GVDivideScalar(GenVarMatrixStruct* m, float x) {
  // The division is carried out as a multiplication by this value, and the name is formed from it
  // as well: for x = 4 it is 0.25, a cell of 8 becomes 2 and the column is called "A/4". For x =
  // -1 the name is "-A".
  const float reciprocal = 1.0f / x;
  for (int c = 1; c <= m->columnCount; ++c) {
    const std::string old = GetGenVarColumnName(m, c);
    SetGenVarColumnName(m, c,
                        reciprocal == -1.0f ? "-" + old : old + "/" + FormatGenVarNumber(1.0f / reciprocal));
    for (int r = 1; r <= m->rowCount; ++r)
      if (m->columns[c][r] != kGenVarMissing) m->columns[c][r] *= reciprocal;
  }
  return m;
}

GenVarMatrixStruct* GVPowerScalar(GenVarMatrixStruct* m, float x) {
  for (int c = 1; c <= m->columnCount; ++c) {
    SetGenVarColumnName(m, c, GetGenVarColumnName(m, c) + "^" + FormatGenVarNumber(x));
    for (int r = 1; r <= m->rowCount; ++r) {
      float& cell = m->columns[c][r];
      if (cell == kGenVarMissing) continue;
      // One cell that overflows fails the whole operation: the matrix is freed together with the
      // columns already computed.
      if (!GVCheckedPower(cell, x, cell)) return FailGenVar("Illegal exponentiation.", m);
    }
  }
  return m;
}

GenVarMatrixStruct* GVScalarDivide(float x, GenVarMatrixStruct* m) {
  for (int c = 1; c <= m->columnCount; ++c) {
    SetGenVarColumnName(m, c, FormatGenVarNumber(x) + "/" + GetGenVarColumnName(m, c));
    for (int r = 1; r <= m->rowCount; ++r) {
      float& cell = m->columns[c][r];
      if (cell == kGenVarMissing) continue;
      // Division by zero makes a cell missing and does not fail the formula: 6 divided by the
      // cells 2 and 0 gives 3 and -99.
      cell = cell == 0.0f ? kGenVarMissing : x / cell;
    }
  }
  return m;
}

GenVarMatrixStruct* GVScalarPower(float x, GenVarMatrixStruct* m) {
  for (int c = 1; c <= m->columnCount; ++c) {
    SetGenVarColumnName(m, c, FormatGenVarNumber(x) + "^" + GetGenVarColumnName(m, c));
    for (int r = 1; r <= m->rowCount; ++r) {
      float& cell = m->columns[c][r];
      if (cell == kGenVarMissing) continue;
      // Here the cell is the exponent and x the base; the result replaces the cell.
      if (!GVCheckedPower(x, cell, cell)) return FailGenVar("Illegal exponentiation.", m);
    }
  }
  return m;
}

// Stores the result in a and frees b; on failure both are freed. All shape checks come before the
// first change. For + and - the right operand may have one column or as many as the left; for *, /
// and ^ it must have exactly one. The default branches stand for ^.
GenVarMatrixStruct* GVBinary(char op, GenVarMatrixStruct* a, GenVarMatrixStruct* b) {
  const bool rowsDiffer = a->rowCount != b->rowCount;
  switch (op) {
    case '+':
      if (rowsDiffer) return FailGenVar("The arguments to a '+' operator must have the same number of rows.", a, b);
      if (b->columnCount != 1 && b->columnCount != a->columnCount)
        return FailGenVar("The arguments to a '+' operator must either have\nthe same number of columns or the second "
                          "argument\nmust have one column.", a, b);
      break;
    case '-':
      if (rowsDiffer)
        return FailGenVar("The arguments to a '-' operator must have the same number of observations.", a, b);
      if (b->columnCount != 1 && b->columnCount != a->columnCount)
        return FailGenVar("The arguments to a '-' operator must either have\nthe same number of columns or the second "
                          "argument\nmust have one column!", a, b);
      break;
    case '*':
      if (rowsDiffer) return FailGenVar("Different number of observations.", a, b);
      if (b->columnCount != 1) return FailGenVar("The second operand to a '*' operator can not be a matrix.", a, b);
      break;
    case '/':
      if (rowsDiffer) return FailGenVar("Different number of observations.", a, b);
      if (b->columnCount != 1) return FailGenVar("The second argument to a '/' operator can not be a matrix.", a, b);
      break;
    default:
      if (rowsDiffer) return FailGenVar("Different number of observations!", a, b);
      if (b->columnCount != 1) return FailGenVar("The second argument to a '^' operator can not be a matrix.", a, b);
      break;
  }
  for (int c = 1; c <= a->columnCount; ++c) {
    // A single right column is used again for each left column; otherwise the columns pair up by
    // position, so three against three use 1, 2, 3.
    const int bc = b->columnCount == 1 ? 1 : c;
    SetGenVarColumnName(a, c, GetGenVarColumnName(a, c) + op + GetGenVarColumnName(b, bc));
    for (int r = 1; r <= a->rowCount; ++r) {
      float& x = a->columns[c][r];
      const float y = b->columns[bc][r];
      // Missing on either side makes the result missing. This must come before the arithmetic,
      // which would otherwise treat -99 as a number.
      if (x == kGenVarMissing || y == kGenVarMissing) {
        x = kGenVarMissing;
        continue;
      }
      switch (op) {
        case '+': x = x + y; break;
        case '-': x = x - y; break;
        case '*': x = x * y; break;
        case '/': x = y == 0.0f ? kGenVarMissing : x / y; break;
        default:
          // The right operand is freed after the loop only, so a failure in the middle has to give
          // back both.
          if (!GVCheckedPower(x, y, x)) return FailGenVar("Illegal exponentiation.", a, b);
      }
    }
  }
  DeleteGenVarMatrix(b);
  return a;
}

// Only the names change, so that the grouping stays visible when later operators extend them: A+B
// becomes "(A+B)", and multiplying by C gives "(A+B)*C".
GenVarMatrixStruct* GVParenthesise(GenVarMatrixStruct* m) {
  RenameGenVarColumns(m, "(", ")");
  return m;
}
