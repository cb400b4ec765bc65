#include "app/lists/ColumnModels.h"

#include "app/project/OzmiraProject.h"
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
