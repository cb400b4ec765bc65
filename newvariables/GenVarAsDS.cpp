/*
 * Runs the stored recipes of a project's variables and hands each result to the derived class.
 * Construction collects the variable identifiers, a map from identifier to index, and the recipe
 * list. Execute then makes this object the default variable source, evaluates the recipes in list
 * order and gathers the failures into one message. The previous default source is remembered at
 * construction and put back only by the destructor, so nested objects must be destroyed in reverse
 * order of creation.
 */
#include "newvariables/GenVarAsDS.h"

#include <memory>

#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/QualitativeVariableInfo.h"
#include "dataset/generated/DSGenVarData.h"
#include "dataset/lists/NCVariables.h"
#include "newvariables/GenVarMatrix.h"
#include "newvariables/MakeNewVar.h"

namespace {
// The longest line one failed recipe adds to the summary.
constexpr std::size_t kGenVarFailureLineLimit = 2047;
}  // namespace

GenVarAsDS::GenVarAsDS(const NCProjectBase* project, int dataSetNumber)
    : project(project),
      variableIds(NCDataSet::GetVariableIDs(project, dataSetNumber)),
      previousSource(VariableSource::GetDefaultVariableSource()) {
  Collect();
}

GenVarAsDS::GenVarAsDS(const NCProjectBase* project, const NCIntegralVector<unsigned long, 0>& ids)
    : project(project), variableIds(ids), previousSource(VariableSource::GetDefaultVariableSource()) {
  Collect();
}

GenVarAsDS::~GenVarAsDS() { VariableSource::SetDefaultVariableSource(previousSource); }

void GenVarAsDS::Collect() {
  variableCount = variableIds.Size();
  // Indices start at 1, which leaves 0 free to mean unknown in IndexOfID. If an identifier occurs
  // twice, emplace keeps the first index.
  for (int i = 1; i <= variableCount; ++i) indexById.emplace(variableIds[i], i);
  genVarList = GenVarListPointer(project != nullptr ? NCDataSet::GetGenVarList(project, variableIds) : nullptr);
}

std::string GenVarAsDS::UserIdOf(unsigned long id) const {
  const NCVariables* variables = project != nullptr ? project->GetVariables() : nullptr;
  const char* text = variables != nullptr ? variables->GetUserID(id, 1) : nullptr;
  return text != nullptr ? text : "";
}

int GenVarAsDS::IndexOfID(unsigned long id) const {
  const auto found = indexById.find(id);
  return found != indexById.end() ? found->second : 0;
}

CString GenVarAsDS::ExpandReceipe(const char* recipe) { return CString(recipe != nullptr ? recipe : ""); }

bool GenVarAsDS::HasVariablesToGenerate(bool* allSystem) const {
  if (genVarList.Get() == nullptr) return false;
  if (allSystem != nullptr) {
    *allSystem = true;
    // One variable without the leading "$" settles the answer. Searching with rfind at position 0
    // tests the prefix only: "$a" matches, "a$" does not.
    for (const DSGenVarData& data : *genVarList)
      if (UserIdOf(data.GetVarID()).rfind('$', 0) != 0) {
        *allSystem = false;
        break;
      }
  }
  return true;
}

void GenVarAsDS::Execute(bool all) {
  if (genVarList.Get() == nullptr) return;
  errorMessage.clear();
  const bool savedQuiet = MakeNewVar::IsQuiet();
  VariableSource::SetDefaultVariableSource(this);
  // Single errors stay silent because the failures are listed together in errorMessage.
  MakeNewVar::SetQuiet(true);
  // Puts the quiet flag back on every way out, including an exception thrown while a recipe is
  // evaluated or saved.
  struct QuietRestore {
    bool saved;
    ~QuietRestore() { MakeNewVar::SetQuiet(saved); }
  } restore{savedQuiet};
  for (const DSGenVarData& data : *genVarList) {
    const std::string userId = UserIdOf(data.GetVarID());
    if (!all && userId.rfind('$', 0) != 0) continue;
    const CString text = ExpandReceipe(data.GetRecipe());
    GenVarMatrixStruct* result = MakeNewVar::GetNewVar(text.GetString());
    bool saved = false;
    if (result != nullptr) {
      // Matrix columns are 1-based, so columns[1] + 1 is the address of row 1, which SaveVariable
      // sees as values[0]. Only the first column is stored. The matrix is deleted right
      // afterwards, so SaveVariable must not keep the pointer.
      if (result->columnCount >= 1) saved = SaveVariable(result->columns[1] + 1, result->rowCount, data.GetVarID());
      DeleteGenVarMatrix(result);
    }
    if (saved) continue;
    if (errorMessage.empty()) errorMessage = "The following variable(s) could not be generated:\n\n";
    std::string line = "Variable " + userId + " with recipe " + data.GetRecipe();
    // Cutting at 2046 characters leaves room for the line break within the limit.
    if (line.size() > kGenVarFailureLineLimit - 1) line.resize(kGenVarFailureLineLimit - 1);
    errorMessage += line + "\n";
  }
}

void GenVarAsDS::GetVariableNames(std::vector<CString>& names, bool all) const {
  if (genVarList.Get() == nullptr) return;
  for (const DSGenVarData& data : *genVarList) {
    const std::string userId = UserIdOf(data.GetVarID());
    if (all || userId.rfind('$', 0) == 0) names.emplace_back(userId.c_str());
  }
}

unsigned long GenVarAsDS::GetVariableID(int index) const {
  return index >= 1 && index <= variableIds.Size() ? variableIds[index] : 0;
}

int GenVarAsDS::SizeSettings(int index) const {
  const NCVariables* variables = project != nullptr ? project->GetVariables() : nullptr;
  if (variables == nullptr || index < 1 || index > variableIds.Size()) return 1;
  const auto* q = dynamic_cast<const QualitativeVariableInfo*>((*variables)[variableIds[index]]);
  return q != nullptr ? q->SizeSettings() : 1;
}

bool GenVarAsDS::IsBatchProject() const { return project != nullptr && project->IsBatchProject(); }
