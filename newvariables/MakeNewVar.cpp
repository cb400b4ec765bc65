#include "newvariables/MakeNewVar.h"

#include <cctype>
#include <charconv>

#include "newvariables/FormulaReporting.h"
#include "newvariables/FormulaState.h"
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
  return i == a.size() && b[i] == '\0';
}

}  // namespace

FormulaParseState& GetFormulaParseState() {
  static FormulaParseState state;
  return state;
}

void SetFormulaMessage(const std::string& text) {
  FormulaMessageBuffer() = text.substr(0, kFormulaMessageLimit);
}
void ClearFormulaMessage() { FormulaMessageBuffer().clear(); }
const std::string& GetFormulaMessage() { return FormulaMessageBuffer(); }

void ReportFormulaError(const char* text) {
  const FormulaParseState& state = GetFormulaParseState();
  const std::string trimmed = TrimFormulaText(text);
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
  const std::size_t at = position < 0 ? 0 : std::min(static_cast<std::size_t>(position), marked.size());
  marked.insert(at, "   [fail location]   ");
  ReportFormulaError(("Parse error: unrecognized function name or argument type found.\n\n" + marked).c_str());
  state.reported = true;
}

void InformGenerateVariables(const std::string& text) {
  UserComm* comm = UserComm::GetUserComm();
  if (comm != nullptr) comm->InformUser(text.c_str(), kGenVarCaption, 0);
}

std::string FormatIndexList(const std::set<int>& indices) {
  if (indices.size() == 1) return std::to_string(*indices.begin());
  std::string text = "[";
  for (int i : indices) text += std::to_string(i) + ", ";
  if (!indices.empty()) text.resize(text.size() - 2);
  return text + "]";
}

std::string FormatGenVarNumber(double value) {
  char buffer[64];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
  return std::string(buffer, r.ptr);
}

GenVarMatrixStruct* MakeNewVar::GetNewVar(const char* recipe) {
  FormulaParseState& state = GetFormulaParseState();
  state.text = recipe != nullptr ? recipe : "";
  DeleteGenVarMatrix(state.result);
  state.result = nullptr;
  ClearFormulaMessage();
  state.position = 0;
  state.errorCount = 0;
  state.userFunctionNames.clear();
  UserFuncLoader& loader = UserFuncLoader::Instance();
  if (!loader.IsLoaded()) loader.Load();
  CurrentGenVarPhaseInfo().Update(VariableSource::GetDefaultVariableSource());
  state.reported = false;

  GenVarMatrixStruct* result = nullptr;
  try {
    const int status = RunFormulaParser();
    if (status == 0) {
      result = state.result;
      state.result = nullptr;
      if (result == nullptr) {
        UserComm* comm = UserComm::GetUserComm();
        if (comm != nullptr) comm->FatalError("An unknown error occured when parsing the string.", "Generate variable");
      }
    }
  } catch (...) {
    DeleteGenVarMatrix(state.result);
    state.result = nullptr;
    state.text.clear();
    throw;
  }
  DeleteGenVarMatrix(state.result);
  state.result = nullptr;
  state.text.clear();
  return result;
}

void MakeNewVar::SetQuiet(bool quiet) { GetFormulaParseState().quiet = quiet; }
bool MakeNewVar::IsQuiet() { return GetFormulaParseState().quiet; }

void MakeNewVar::Unload() {
  GetFormulaParseState().userFunctionNames.clear();
  UserFuncLoader& loader = UserFuncLoader::Instance();
  if (loader.IsLoaded()) loader.Unload();
  CurrentGenVarPhaseInfo().Clear();
}
