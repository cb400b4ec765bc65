// Model-vector items. The model layer is not part of this library yet, so
// every model vector reports that it could not be obtained.
#include <memory>
#include <string>

#include "newvariables/FormulaReporting.h"
#include "newvariables/GenVarBuiltins.h"

GenVarMatrixStruct* GVModelVector(int model, int component, const char* keyword, GenVarIndexList* list) {
  std::unique_ptr<GenVarIndexList> owned(list);
  std::string message = "Could not obtain " + std::string(keyword);
  if (list != nullptr && !list->empty()) message += " number " + std::to_string(*list->begin());
  message += " for model " + std::to_string(model);
  if (component > 0) message += " and component " + std::to_string(component);
  SetFormulaMessage(message + ".");
  return nullptr;
}
