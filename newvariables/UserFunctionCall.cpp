// Calling a function of a user-function plug-in from a formula: checks
// the arguments against the catalogue, calls once (or once per batch and
// phase segment), checks and names the result.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "newvariables/DynaCall.h"
#include "newvariables/FormulaReporting.h"
#include "newvariables/FormulaState.h"
#include "newvariables/GenVarBuiltins.h"
#include "newvariables/GenVarMatrix.h"
#include "newvariables/GenVarPhaseInfo.h"
#include "newvariables/UserFuncLoader.h"
#include "newvariables/VariableSource.h"
#include "platform/win/DynamicLibrary.h"
#include "plugin-interfaces/UserFunctionPlugin.h"

namespace {

// What a call failed with; the text goes to the message buffer.
struct UserCallFailure {
  std::string message;
};

UserFuncMatrix* AsUserFuncMatrix(GenVarMatrixStruct* m) { return reinterpret_cast<UserFuncMatrix*>(&m->rowCount); }

// A result pointer below 64 KiB is no matrix.
bool IsPlausibleUserMatrix(const UserFuncMatrix* r) { return reinterpret_cast<std::uintptr_t>(r) >= 65536u; }

std::string CallErrorText(HINSTANCE library, const std::string& name, const std::string& dll) {
  std::string detail;
  const char* own = UserFuncLoader::UserFuncGetLastError(library);
  if (own != nullptr && *own != '\0') detail = own;
  else if (!GetFormulaMessage().empty()) detail = GetFormulaMessage();
  else detail = "No further information was available.";
  return "An error occurred when calling the function " + name + " in " + dll + ":\n\n" + detail;
}

// Validates the shape of a result against the input it replaces.
void CheckUserResult(const UserFuncMatrix* r, int inputColumns, int inputRows, const std::string& name,
                     const std::string& dll) {
  const std::string head = "An error occurred when calling function " + name + " in " + dll + ": \n\n";
  if (!IsPlausibleUserMatrix(r)) throw UserCallFailure{head + "The function did not return a matrix."};
  if (r->columnCount < 1 || r->columns == nullptr || (inputColumns > 0 && r->columnCount != 1 && r->columnCount != inputColumns) ||
      (inputColumns == 0 && r->columnCount != 1))
    throw UserCallFailure{head +
                          "User defined functions must return a matrix with 1 column or as many columns as in the "
                          "input matrix."};
  if (r->rowCount < inputRows) throw UserCallFailure{head + "The function returned fewer rows than its input."};
  for (int c = 1; c <= r->columnCount; ++c)
    if (r->columns[c] == nullptr) throw UserCallFailure{head + "The function did not return a matrix."};
}

}  // namespace

GenVarMatrixStruct* GVCallUserFunction(GenVarMatrixStruct* m, GenVarNumberList* numbers) {
  std::unique_ptr<GenVarNumberList> ownedNumbers(numbers);
  std::unique_ptr<GenVarMatrixStruct, void (*)(GenVarMatrixStruct*)> input(m, DeleteGenVarMatrix);
  ClearFormulaMessage();
  const std::vector<float> args = numbers != nullptr ? *numbers : std::vector<float>();
  const int argumentCount = static_cast<int>(args.size()) + (m != nullptr ? 1 : 0);

  FormulaParseState& state = GetFormulaParseState();
  if (state.userFunctionNames.empty()) {
    SetFormulaMessage(
        "Internal error in Generate Variables: un-nesting of user defined functions in the expression failed.");
    return nullptr;
  }
  const std::string written = state.userFunctionNames.back();
  state.userFunctionNames.pop_back();
  UserFuncLoader& loader = UserFuncLoader::Instance();
  const UserFuncStruct* entry = loader.GetUserFuncStruct(written.c_str());
  if (entry == nullptr) {
    ReportFormulaError(("The user defined function " + written +
                        " could not be found.\n\nPlease check the spelling and make sure that the plugin dll "
                        "containing this function can be found in the directory " +
                        std::string(loader.GetPluginDir().GetString()) + ".")
                           .c_str());
    return nullptr;
  }
  const std::string name = entry->name.GetString();
  const std::string dll = entry->dllName.GetString();
  const std::string prototype = UserFuncLoader::GetFunctionPrototype(entry, false).GetString();
  auto kindAt = [&](int position) {  // 0-based; -1 without a type list
    return static_cast<std::size_t>(position) < entry->argTypes.size() ? entry->argTypes[position] : -1;
  };

  // The arguments against the catalogue.
  if (argumentCount != entry->argCount) {
    ReportFormulaError(("Error while parsing " + name + ": the function takes " + std::to_string(entry->argCount) +
                        " arguments.\n\nFunction prototype: " + prototype)
                           .c_str());
    return nullptr;
  }
  if (m != nullptr) {
    const int kind = kindAt(0);
    if (kind == USERFUNC_VARIABLE && m->columnCount > 1) {
      ReportFormulaError(("Error while parsing " + name +
                          ": the argument number 1 should be a vector.\n\nFunction prototype: " + prototype)
                             .c_str());
      return nullptr;
    }
    if (kind == USERFUNC_VALUE || kind == USERFUNC_INTEGER) {
      ReportFormulaError(("Error while parsing " + name +
                          ": the argument number 1 should be a number.\n\nFunction prototype: " + prototype)
                             .c_str());
      return nullptr;
    }
  }
  for (std::size_t k = 0; k < args.size(); ++k) {
    const int position = static_cast<int>(k) + (m != nullptr ? 1 : 0);
    const int kind = kindAt(position);
    const std::string number = std::to_string(position + 1);
    if (kind == USERFUNC_SET_OF_VARIABLES || kind == USERFUNC_VARIABLE) {
      ReportFormulaError(("Error while parsing " + name + ": the argument number " + number + " should be a " +
                          (kind == USERFUNC_SET_OF_VARIABLES ? "matrix" : "vector") +
                          ".\n\nFunction prototype: " + prototype)
                             .c_str());
      return nullptr;
    }
    if (kind == USERFUNC_INTEGER && std::fabs(args[k] - std::trunc(args[k])) > 0.00001)
      InformGenerateVariables("Warning: converting a decimal number " + FormatGenVarNumber(args[k]) +
                              " to an integer " + std::to_string(static_cast<int>(std::trunc(args[k]))) +
                              " in call to " + name + ". Rounding errors might occur.");
  }

  HINSTANCE library = loader.GetUserFuncDllInstance(dll.c_str());
  void* function = library != nullptr ? GetProcAddress(library, name.c_str()) : nullptr;
  if (function == nullptr) {
    std::string reason = OvLastLibraryError();
    while (!reason.empty() && std::isspace(static_cast<unsigned char>(reason.back()))) reason.pop_back();
    ReportFormulaError(
        ("The user defined function " + name + " could not be loaded from " + dll + ".\n\n" + reason).c_str());
    return nullptr;
  }

  const GenVarPhaseInfo& info = CurrentGenVarPhaseInfo();
  const bool perPhase = m != nullptr && info.IsBatch();
  std::unique_ptr<GenVarMatrixStruct, void (*)(GenVarMatrixStruct*)> work(
      perPhase ? NewGenVarMatrix(m->rowCount, m->columnCount) : nullptr, DeleteGenVarMatrix);
  UserFuncLoader::UserFuncSetMissingValue(library, kGenVarMissing);

  // The argument block.
  std::vector<DynaCallParam> params(static_cast<std::size_t>(argumentCount));
  std::vector<float> floats(args.size());
  std::size_t next = 0;
  for (int i = 0; i < argumentCount; ++i) {
    const int kind = kindAt(i);
    DynaCallParam& p = params[static_cast<std::size_t>(i)];
    p = DynaCallParam{0, 4, 0};
    if (kind < 0 || kind > 3) {
      ReportFormulaError(("The user defined function " + name + " could not be loaded from " + dll +
                          ".\n\nThe implementation of the function uses unsupported argument types.")
                             .c_str());
      return nullptr;
    }
    if (kind == USERFUNC_SET_OF_VARIABLES || kind == USERFUNC_VARIABLE) {
      if (i != 0 || m == nullptr) {
        ReportFormulaError(("The user defined function " + name + " could not be loaded from " + dll + ".\n\n" +
                            "Ozmira only supports input matrix/vector as the first argument in a function's "
                            "argument list.")
                               .c_str());
        return nullptr;
      }
      p.width = 8;
      p.value = reinterpret_cast<std::uintptr_t>(AsUserFuncMatrix(perPhase ? work.get() : m));
    } else if (kind == USERFUNC_VALUE) {
      floats[next] = args[next];
      p.flags = DYNACALL_PARAM_BY_POINTER | DYNACALL_PARAM_FLOATING;
      p.value = reinterpret_cast<std::uintptr_t>(&floats[next]);
      ++next;
    } else {
      const std::int32_t truncated = static_cast<std::int32_t>(std::trunc(args[next++]));
      std::memcpy(&p.value, &truncated, sizeof truncated);
    }
  }

  std::vector<std::string> inputNames;
  for (int c = 1; m != nullptr && c <= m->columnCount; ++c) inputNames.push_back(GetGenVarColumnName(m, c));
  GenVarMatrixStruct* value = nullptr;
  auto callOnce = [&](int inputColumns, int inputRows) -> UserFuncMatrix* {
    const std::uint64_t raw =
        DynaCall(DYNACALL_CALLER_CLEANS, function, argumentCount, params.data(), nullptr, 0);
    if (GetLastDynaCallError() != 0)
      throw UserCallFailure{"An exception occurred when calling " + std::string(perPhase ? "the function " : "function ") +
                            name + " in " + dll + ". Please make sure you called the function with the correct arguments."};
    auto* r = reinterpret_cast<UserFuncMatrix*>(static_cast<std::uintptr_t>(raw));
    if (r == nullptr) throw UserCallFailure{CallErrorText(library, name, dll)};
    try {
      CheckUserResult(r, inputColumns, inputRows, name, dll);
    } catch (const UserCallFailure&) {
      // A refused matrix of the library's own goes back to it.
      const UserFuncMatrix* own = m != nullptr ? AsUserFuncMatrix(perPhase ? work.get() : m) : nullptr;
      if (IsPlausibleUserMatrix(r) && r != own) UserFuncLoader::UserFuncDeleteMatrix(library, r);
      throw;
    }
    return r;
  };
  try {
    if (!perPhase) {
      const int rows = m != nullptr ? m->rowCount
                                    : (VariableSource::GetDefaultVariableSource() != nullptr
                                           ? VariableSource::GetDefaultVariableSource()->SizeTargetValues()
                                           : 0);
      UserFuncMatrix* r = callOnce(m != nullptr ? m->columnCount : 0, rows);
      if (m != nullptr && r == AsUserFuncMatrix(m)) {
        value = input.release();
        if (value->rowCount > rows) value->rowCount = rows;
      } else {
        value = NewGenVarMatrix(rows, r->columnCount);
        for (int c = 1; c <= r->columnCount; ++c)
          for (int row = 1; row <= rows; ++row) value->columns[c][row] = r->columns[c][row];
        if (!UserFuncLoader::UserFuncDeleteMatrix(library, r))
          InformGenerateVariables("Warning: the user defined function " + name + " in " + dll +
                                  " allocated memory for a matrix, but did not provide a function to delete that "
                                  "memory. Memory leaks will result.");
      }
    } else {
      GenVarMatrixStruct* w = work.get();
      const int fullRows = m->rowCount, columns = m->columnCount;
      int resultColumns = columns;
      bool leaked = false;
      for (int s = 1; s <= info.SizeBatchesTimesPhases(); ++s) {
        int offset = 0, length = 0;
        if (!info.IsPhaseSelected(s) || !info.GetPhaseOffsetAndLength(s, offset, length)) continue;
        const int last = std::min(fullRows, offset + length - 1);
        if (last < offset) continue;
        CopyRowRange(w, m, offset, last);
        UserFuncMatrix* r = callOnce(columns, last - offset + 1);
        resultColumns = r->columnCount;
        for (int c = 1; c <= r->columnCount; ++c)
          for (int row = 1; row <= last - offset + 1; ++row) m->columns[c][offset + row - 1] = r->columns[c][row];
        if (r != AsUserFuncMatrix(w) && !UserFuncLoader::UserFuncDeleteMatrix(library, r)) leaked = true;
      }
      w->rowCount = fullRows;
      w->columnCount = columns;
      if (leaked)
        InformGenerateVariables("Warning: the user defined function " + name + " in " + dll +
                                " allocated memory for a matrix, but did not provide a function to delete that "
                                "memory. Memory leaks will result.");
      if (resultColumns == 1) TruncateGenVarColumns(m, 1);
      value = input.release();
    }
  } catch (const UserCallFailure& failure) {
    if (work) {
      work->rowCount = m->rowCount;
      work->columnCount = m->columnCount;
    }
    SetFormulaMessage(failure.message);
    return nullptr;
  }

  // Result names.
  std::string numbersText;
  for (float x : args) numbersText += ", " + FormatGenVarNumber(x);
  std::string joined;
  for (const std::string& n : inputNames) joined += (joined.empty() ? "" : "&") + n;
  for (int c = 1; c <= value->columnCount; ++c) {
    std::string argumentsText;
    if (m != nullptr) argumentsText = value->columnCount == 1 ? joined : inputNames[static_cast<std::size_t>(c) - 1];
    argumentsText += m != nullptr ? numbersText : (numbersText.empty() ? "" : numbersText.substr(2));
    SetGenVarColumnName(value, c, "f:" + name + "(" + argumentsText + ")");
  }
  return value;
}
