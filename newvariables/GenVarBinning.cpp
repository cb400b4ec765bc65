// Bins and Bin: indicator columns over equal-width bins of a column's range.
#include <cmath>
#include <limits>
#include <string>

#include "newvariables/FormulaReporting.h"
#include "newvariables/GenVarBuiltins.h"
#include "newvariables/GenVarMatrix.h"
#include "newvariables/GenVarPhaseInfo.h"
#include "utilities/usercomm/UserComm.h"

namespace {

// Common failure exit: gives up both matrices and leaves the message in the shared buffer instead
// of showing it. The null it returns is passed straight on by the caller.
GenVarMatrixStruct* FailBinning(GenVarMatrixStruct* m, GenVarMatrixStruct* result, const std::string& message) {
  DeleteGenVarMatrix(m);
  DeleteGenVarMatrix(result);
  SetFormulaMessage(message);
  return nullptr;
}

// The range of column c; false when it has too little variance.
bool GenVarBinRange(const GenVarMatrixStruct* m, int c, double& lo, double& widenedHi) {
  // The range is the values' own: starting from fixed bounds would bin data
  // lying beyond them against the bound instead of its own extreme.
  double minimum = std::numeric_limits<double>::infinity(), maximum = -minimum;
  // Missing and non-finite cells are skipped, since a single infinity would make the bin width
  // infinite.
  for (int r = 1; r <= m->rowCount; ++r) {
    const float x = m->columns[c][r];
    if (x == kGenVarMissing || !std::isfinite(x)) continue;
    if (x < minimum) minimum = x;
    if (x > maximum) maximum = x;
  }
  // With no usable value, minimum is still +infinity and maximum -infinity, so the first test also
  // catches a wholly missing column. Passing both tests guarantees hi > lo, so GenVarBinIndex
  // never divides by zero.
  if (maximum <= minimum || maximum - minimum < 1.1754943508222875e-36) return false;
  lo = minimum;
  // The upper end moves out slightly so that the maximum falls inside the last bin. For values 0
  // to 10 and 5 bins it becomes about 10.0001, and x = 10 gives 4.99995, index 4.
  widenedHi = static_cast<float>(maximum + (maximum - minimum) * 0.00001);
  return true;
}

// Returns a zero-based bin. For large values with a narrow range the widening can vanish in float
// rounding; the maximum then gives n, and the clamp brings it back to n - 1.
int GenVarBinIndex(float x, double lo, double hi, int n) {
  const int index = static_cast<int>((x - lo) * n / (hi - lo));
  return index < 0 ? 0 : (index >= n ? n - 1 : index);
}

// The bin range is taken over all rows of a column, which does not fit a selection of only some
// phases.
bool GenVarPerPhaseRefused() {
  const GenVarPhaseInfo& info = CurrentGenVarPhaseInfo();
  return info.IsBatch() && !info.IsAllSelected();
}

}  // namespace

// Replaces each column by n indicator columns, where 1 marks the bin a row falls in. m is consumed
// on every path.
GenVarMatrixStruct* GVBins(GenVarMatrixStruct* m, int n) {
  if (GenVarPerPhaseRefused()) return FailBinning(m, nullptr, "The function Bins cannot be applied per phase.");
  if (n < 1) return FailBinning(m, nullptr, "The number of bins in Bins must be at least 1.");
  // The product is formed in long long so that a large n cannot overflow; passing the test keeps
  // the int product below in range as well.
  if (static_cast<long long>(n) * m->columnCount > 100000)
    return FailBinning(m, nullptr, "The number of bins in Bins is too large.");
  if (!GVReserveNewCells(GVCellCount(m->rowCount, static_cast<long long>(n) * m->columnCount)))
    return FailBinning(m, nullptr, GetFormulaMessage());
  GenVarMatrixStruct* result = NewGenVarMatrix(m->rowCount, n * m->columnCount);
  for (int c = 1; c <= m->columnCount; ++c) {
    const std::string name = GetGenVarColumnName(m, c);
    double lo = 0, hi = 0;
    if (!GenVarBinRange(m, c, lo, hi)) return FailBinning(m, result, "Bins: Too little variance in " + name);
    // The bins of column c occupy result columns base + 1 to base + n: with n = 4, column 2 has
    // base 4 and fills 5 to 8.
    const int base = (c - 1) * n;
    for (int b = 1; b <= n; ++b) {
      SetGenVarColumnName(result, base + b, "bin(" + name + "," + std::to_string(b) + "," + std::to_string(n) + ")");
      for (int r = 1; r <= m->rowCount; ++r) result->columns[base + b][r] = 0;
    }
    for (int r = 1; r <= m->rowCount; ++r) {
      const float x = m->columns[c][r];
      if (x == kGenVarMissing) {
        // The bin of a missing value is unknown, so the row is missing in all n columns rather
        // than 0.
        for (int b = 1; b <= n; ++b) result->columns[base + b][r] = kGenVarMissing;
      } else {
        result->columns[base + 1 + GenVarBinIndex(x, lo, hi, n)][r] = 1;
      }
    }
  }
  // The bins with fewer than 5 values are gathered and asked about once: a
  // question per bin would be a hundred thousand boxes for Bins(v, 100000).
  int smallBins = 0, firstColumn = 0, firstCount = 0;
  for (int column = 1; column <= result->columnCount; ++column) {
    int count = 0;
    for (int r = 1; r <= result->rowCount; ++r)
      if (result->columns[column][r] == 1) ++count;
    if (count >= 5 && result->rowCount > 0) continue;
    if (smallBins++ == 0) {
      firstColumn = column;
      firstCount = count;
    }
  }
  if (smallBins > 0) {
    // Undoes the base + b numbering: with n = 4, result column 7 is bin 6 % 4 + 1 = 3 of variable
    // 6 / 4 + 1 = 2. The name comes from m, which therefore has to live until here.
    const std::string variable = GetGenVarColumnName(m, (firstColumn - 1) / n + 1);
    const int bin = (firstColumn - 1) % n + 1;
    std::string question;
    if (smallBins == 1)
      question = "Only " + std::to_string(firstCount) + " values fell in bin " + std::to_string(bin) +
                 " for variable '" + variable + "'. Do you want to continue?";
    else
      question = "Fewer than 5 values fell in " + std::to_string(smallBins) + " of the " +
                 std::to_string(result->columnCount) + " bins (the first: " + std::to_string(firstCount) +
                 " values in bin " + std::to_string(bin) + " for variable '" + variable +
                 "'). Do you want to continue?";
    UserComm* comm = UserComm::GetUserComm();
    // The user-communication answers are its own codes (1 yes, 3 no), not a
    // message box's.
    const int answer = comm != nullptr
                           ? comm->AskUserYesNo(question.c_str(), "Generate Variables", UserComm::AnswerYes)
                           : UserComm::AnswerYes;
    // Declining is not an error, so the buffer is cleared and no text is left for the parser.
    // Without a UserComm the answer counts as yes.
    if (answer == UserComm::AnswerNo) {
      ClearFormulaMessage();
      DeleteGenVarMatrix(result);
      DeleteGenVarMatrix(m);
      return nullptr;
    }
  }
  DeleteGenVarMatrix(m);
  return result;
}

// Computes just one of the columns GVBins would make, under the same name. It reserves a single
// column of cells whatever n is, and asks no question about thinly filled bins.
GenVarMatrixStruct* GVBin(GenVarMatrixStruct* m, int a, int n) {
  if (GenVarPerPhaseRefused()) return FailBinning(m, nullptr, "The function Bin cannot be applied per phase.");
  if (m->columnCount != 1) return FailBinning(m, nullptr, "The function Bin takes a single variable.");
  if (n < 1) return FailBinning(m, nullptr, "The number of bins in Bin must be at least 1.");
  // A bin that does not exist would give a column of zeros without a word.
  if (a < 1 || a > n)
    return FailBinning(m, nullptr,
                       "The bin number in Bin must be between 1 and the number of bins (" + std::to_string(n) + ").");
  if (!GVReserveNewCells(GVCellCount(m->rowCount, 1))) return FailBinning(m, nullptr, GetFormulaMessage());
  GenVarMatrixStruct* result = NewGenVarMatrix(m->rowCount, 1);
  const std::string name = GetGenVarColumnName(m, 1);
  double lo = 0, hi = 0;
  if (!GenVarBinRange(m, 1, lo, hi)) return FailBinning(m, result, "Bin: Too little variance in " + name);
  SetGenVarColumnName(result, 1, "bin(" + name + "," + std::to_string(a) + "," + std::to_string(n) + ")");
  // a counts from 1 but GenVarBinIndex from 0, hence the comparison with a - 1.
  for (int r = 1; r <= m->rowCount; ++r) {
    const float x = m->columns[1][r];
    if (x == kGenVarMissing)
      result->columns[1][r] = a == 1 ? kGenVarMissing : 0;
    else
      result->columns[1][r] = GenVarBinIndex(x, lo, hi, n) == a - 1 ? 1 : 0;
  }
  DeleteGenVarMatrix(m);
  return result;
}
