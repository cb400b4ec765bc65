#include "app/lists/ColumnModels.h"

#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "app/project/ProjectUtilities.h"
#include "app/templates/ModelSettings.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/QualitativeVariableInfo.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/descriptors/VarObsInfo.h"
#include "dataset/lists/InfosByUserID.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/lists/NCVariables.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCIntegralVector.h"
#include "project/core/NCProject.h"
#include "platform/win/MessageBox.h"

#include <algorithm>

bool AddModelsUsingColumn(OzmiraProject& project, const CString& column, std::vector<int>& models,
                          std::vector<CString>& modelNames) {
  bool listed = false;
  for (int number : project.GetModelsUsingColumn(column)) {
    if (std::find(models.begin(), models.end(), number) != models.end()) continue;
    models.push_back(number);
    CString text;
    text.Format("M%d", number);
    modelNames.push_back(text);
    listed = true;
  }
  return listed;
}

void RefuseDeletingObjectiveColumn(const CString& column) {
  CString message;
  message.Format("The column '%s' is used to create the model for the current objective and cannot be deleted.",
                 static_cast<const char*>(column));
  OvMessageBox(nullptr, message, nullptr, MB_OK | MB_ICONERROR);
}

CString ObjectiveColumnOf(OzmiraModel& model) {
  if (!model.groupBy.column.IsEmpty()) return model.groupBy.column;
  return model.GetDAVariableName();
}

std::vector<int> DataSourceObservationClasses(OzmiraProject& project, OzmiraModel& model, int set,
                                              const std::vector<CString>& classNames) {
  const CString column = ObjectiveColumnOf(model);
  NCProject* nc = project.GetProject();
  NCDataSet* dataSet = project.GetDataSet(set);
  if (column.IsEmpty() || nc == nullptr || dataSet == nullptr || dataSet->GetObsIDs() == nullptr) return {};
  const NCIntegralVector<unsigned long, 0>& obsIds = *dataSet->GetObsIDs();
  std::vector<CString> values;
  if (const int label = project.FindObservationIDLabel(column); label > 0) {
    const NCObservations* observations = nc->GetObservations();
    for (int i = 1; i <= obsIds.Size(); ++i) {
      const VarObsInfo* info = observations != nullptr ? (*observations)[obsIds[i]] : nullptr;
      values.push_back(info != nullptr ? CString(info->GetUserID(label)) : CString());
    }
  } else {
    // A variable of that name that this data source holds.
    const NCVariables* variables = nc->GetVariables();
    auto byName = variables != nullptr ? variables->GetInfosByUserID(1) : nullptr;
    const auto* variable = byName ? dynamic_cast<const VariableInfo*>(byName->GetInfo(column)) : nullptr;
    const NCIntegralVector<unsigned long, 0>* varIds = dataSet->GetVarIDs();
    int position = 0;
    for (int j = 1; variable != nullptr && varIds != nullptr && j <= varIds->Size() && position == 0; ++j)
      if ((*varIds)[j] == variable->GetUniqueID()) position = j;
    const NCDataMatrix<float>* data = dataSet->GetData();
    if (position == 0 || data == nullptr) return {};
    const auto* qualitative = dynamic_cast<const QualitativeVariableInfo*>(variable);
    for (int i = 1; i <= obsIds.Size() && i <= data->SizeRows(); ++i) {
      const float value = (*data)[i][position];
      if (value == -99.0f) values.emplace_back();
      else if (qualitative != nullptr) values.emplace_back(CString(qualitative->GetSettingName(static_cast<int>(value)) ? qualitative->GetSettingName(static_cast<int>(value)) : ""));
      else values.push_back(FormatNumber7(value));
    }
  }
  std::vector<int> classes;
  for (const CString& value : values) {
    int k = 0;
    for (std::size_t c = 0; c < classNames.size() && k == 0 && !value.IsEmpty(); ++c)
      if (classNames[c] == value) k = static_cast<int>(c) + 1;
    classes.push_back(k);
  }
  return classes;
}
