/*
 * Evaluates a formula text and hands the resulting matrix to the caller. GetNewVar resets the
 * shared parse state, makes sure the user functions are loaded, refreshes the phase segments and
 * runs the parser, whose result it takes out of that state. The helpers before it serve the
 * operations of a running formula: they store or show messages, keep count of new cells and
 * replace values that are not finite. Because state and message buffer are single static objects,
 * one formula has to finish before the next begins.
 */
#include "newvariables/MakeNewVar.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "newvariables/FormulaReporting.h"
#include "newvariables/FormulaState.h"
#include "newvariables/GenVarBuiltins.h"
#include "newvariables/GenVarMatrix.h"
#include "newvariables/GenVarPhaseInfo.h"
#include "newvariables/UserFuncLoader.h"
#include "newvariables/VariableSource.h"
#include "utilities/usercomm/UserComm.h"

namespace {

constexpr const char* kGenVarCaption = "Generate Variables";
constexpr std::size_t kFormulaMessageLimit = 511;

std::string& FormulaMessageBuffer() {
  static std::string buffer;
  return buffer;
}

// Null counts as empty text. The casts to unsigned char are needed because isspace is undefined
// for negative char values.
std::string TrimFormulaText(const char* text) {
  std::string s = text != nullptr ? text : "";
  std::size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}

bool EqualsIgnoringCase(const std::string& a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i] != '\0'; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  // Both texts must end together; otherwise a mere prefix would count as equal.
  return i == a.size() && b[i] == '\0';
}

}  // namespace

FormulaParseState& GetFormulaParseState() {
  static FormulaParseState state;
  return state;
}

// Replaces the previous message and cuts the new one at the limit.
void SetFormulaMessage(const std::string& text) {
  FormulaMessageBuffer() = text.substr(0, kFormulaMessageLimit);
}
void ClearFormulaMessage() { FormulaMessageBuffer().clear(); }
const std::string& GetFormulaMessage() { return FormulaMessageBuffer(); }

void ReportFormulaError(const char* text) {
  const FormulaParseState& state = GetFormulaParseState();
  const std::string trimmed = TrimFormulaText(text);
  // Stays silent in quiet mode, after an unrecognized token has been reported, and for blank text.
  if (state.quiet || state.reported || trimmed.empty()) return;
  UserComm* comm = UserComm::GetUserComm();
  if (comm == nullptr) return;
  if (EqualsIgnoringCase(trimmed, "syntax error"))
    comm->FatalError("The formula is not a valid expression for new variables.", kGenVarCaption);
  else
    comm->FatalError(trimmed.c_str(), kGenVarCaption);
}

void ReportUnrecognizedToken(int position) {
  FormulaParseState& state = GetFormulaParseState();
  if (state.quiet) return;
  std::string marked = state.text;
  // Clamped to the text, because insert throws for a position past the end.
  const std::size_t at = position < 0 ? 0 : std::min(static_cast<std::size_t>(position), marked.size());
  marked.insert(at, "   [fail location]   ");
  ReportFormulaError(("Parse error: unrecognized function name or argument type found.\n\n" + marked).c_str());
  // Set only after the call above, which would otherwise suppress its own message. From here on,
  // further errors of the same formula stay silent.
  state.reported = true;
}

void InformGenerateVariables(const std::string& text) {
  UserComm* comm = UserComm::GetUserComm();
  if (comm != nullptr) comm->InformUser(text.c_str(), kGenVarCaption, 0);
}

// Zero rows count as one, so columns of an empty matrix still use up the limit: 0 rows and 5
// columns give 5.
long long GVCellCount(long long rows, long long columns) {
  return (rows < 1 ? 1 : rows) * (columns < 0 ? 0 : columns);
}

bool GVReserveNewCells(long long cells) {
  FormulaParseState& state = GetFormulaParseState();
  // Comparing with what is left avoids the overflow that adding first could cause. A refused
  // request leaves the running total unchanged.
  if (cells < 0 || cells > MakeNewVar::MaxNewCells - state.newCells) {
    SetFormulaMessage("The formula asks for more than " + std::to_string(MakeNewVar::MaxNewCells) +
                      " new cells (rows times columns), the most one formula may create.");
    return false;
  }
  state.newCells += cells;
  return true;
}

// Turns infinities and NaN into missing values and adds their number to the formula's total, which
// GetNewVar reports once at the end.
void GVReplaceNonFinite(GenVarMatrixStruct* m) {
  if (m == nullptr || m->columns == nullptr) return;
  long long replaced = 0;
  for (int c = 1; c <= m->columnCount; ++c) {
    float* cells = m->columns[c];
    if (cells == nullptr) continue;
    for (int r = 1; r <= m->rowCount; ++r)
      if (!std::isfinite(cells[r])) {
        cells[r] = kGenVarMissing;
        ++replaced;
      }
  }
  GetFormulaParseState().nonFiniteCells += replaced;
}

// A single index is written bare, as "3"; several become "[1, 2, 5]", and an empty set gives "[]".
std::string FormatIndexList(const std::set<int>& indices) {
  if (indices.size() == 1) return std::to_string(*indices.begin());
  std::string text = "[";
  for (int i : indices) text += std::to_string(i) + ", ";
  if (!indices.empty()) text.resize(text.size() - 2);
  return text + "]";
}

std::string FormatGenVarNumber(double value) {
  char buffer[64];
  // to_chars ignores the locale, so the decimal sign is always a point. Six significant digits
  // hide float noise: 0.2f widened to double prints as 0.2. No terminating zero is written, hence
  // the end pointer.
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
  return std::string(buffer, r.ptr);
}

// Returns a matrix that the caller owns, or null when parsing fails.
GenVarMatrixStruct* MakeNewVar::GetNewVar(const char* recipe) {
  FormulaParseState& state = GetFormulaParseState();
  state.text = recipe != nullptr ? recipe : "";
  DeleteGenVarMatrix(state.result);
  state.result = nullptr;
  ClearFormulaMessage();
  state.position = 0;
  state.errorCount = 0;
  state.newCells = 0;
  state.nonFiniteCells = 0;
  state.userFunctionNames.clear();
  UserFuncLoader& loader = UserFuncLoader::Instance();
  if (!loader.IsLoaded()) loader.Load();
  // Also lifts any phase restriction that the previous formula left behind.
  CurrentGenVarPhaseInfo().Update(VariableSource::GetDefaultVariableSource());
  state.reported = false;

  GenVarMatrixStruct* result = nullptr;
  try {
    const int status = RunFormulaParser();
    if (status == 0) {
      result = state.result;
      // Cleared so that the cleanup below does not delete the matrix being returned.
      state.result = nullptr;
      if (result == nullptr) {
        UserComm* comm = UserComm::GetUserComm();
        if (comm != nullptr) comm->FatalError("An unknown error occured when parsing the string.", "Generate variable");
      }
    }
  } catch (...) {
    // The state outlives this call, so a partial result is released before the exception travels
    // on.
    DeleteGenVarMatrix(state.result);
    state.result = nullptr;
    state.text.clear();
    throw;
  }
  // After a failed parse a partial result may still be stored here.
  DeleteGenVarMatrix(state.result);
  state.result = nullptr;
  state.text.clear();
  // One note for the whole formula, however many operations overflowed.
  if (result != nullptr && state.nonFiniteCells > 0 && !state.quiet)
    InformGenerateVariables(std::to_string(state.nonFiniteCells) +
                            " value(s) of the formula overflowed or had no real value (such as a negative number "
                            "to a fractional power); they were set to the missing value -99.");
  return result;
}

// Holds across formulas, since GetNewVar does not reset it.
void MakeNewVar::SetQuiet(bool quiet) { GetFormulaParseState().quiet = quiet; }
bool MakeNewVar::IsQuiet() { return GetFormulaParseState().quiet; }
long long MakeNewVar::GetLastNonFiniteCells() { return GetFormulaParseState().nonFiniteCells; }

// The next GetNewVar loads the user functions again if the loader is no longer loaded, and
// rebuilds the phase segments in any case.
void MakeNewVar::Unload() {
  GetFormulaParseState().userFunctionNames.clear();
  UserFuncLoader& loader = UserFuncLoader::Instance();
  if (loader.IsLoaded()) loader.Unload();
  CurrentGenVarPhaseInfo().Clear();
}
