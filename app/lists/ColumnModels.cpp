/*
 * Links identifier and variable columns to the models built from them, so that a list can tell
 * what a change to a column would touch. One part collects model numbers and names for a question
 * to the user and words the refusal for the objective's column. The other part finds the column a
 * model takes its classes from and turns a data source's cells in that column into class numbers.
 */
#include "app/lists/ColumnModels.h"

#include "app/project/ObservationGroups.h"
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
    // A caller may pass the same two vectors for several columns, so a model met before is
    // skipped: with 2 and 5 listed and a column used by 5 and 7, M7 alone is added and the result
    // is true.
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
  // The model's own group-by rules turn the source's cells into class
  // names, as they did when the model was made; a model that keeps only its
  // class column compares the cells as they stand.
  GroupBySettings groupBy;
  if (!model.groupBy.column.IsEmpty()) groupBy = model.groupBy;
  else groupBy.column = model.GetDAVariableName();
  if (groupBy.column.IsEmpty() || classNames.empty()) return {};
  // The grouping call gets a copy, so whatever it does to the names, the caller's order, on which
  // the class numbers rest, stays.
  std::vector<CString> names = classNames;
  std::vector<int> classes;
  if (!ComputeGroupsForColumn(project, set, groupBy, names, classes)) return {};
  return classes;
}
