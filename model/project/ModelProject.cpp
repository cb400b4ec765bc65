/*
 * Gives the project interface its two ready-made operations: copying chosen columns out of a
 * dataset in memory, and building the format that names a base model's exported variables.
 */
#include "model/project/ModelProject.h"

#include <string>

#include "dataset/dataset/NCDataSet.h"
#include "model/info/ModelInfo.h"
#include "numeric/containers/MissingValue.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCIntegralVector.h"
#include "utilities/strings/LanguageString.h"

ModelProject::~ModelProject() = default;

bool ModelProject::GetDataSetColumns(int number, const std::vector<unsigned long>& variables,
                                     NCIntegralVector<unsigned long, 0>& observationIDs,
                                     NCDataMatrix<float>& columns) const {
  const NCDataSet* dataset = GetDataSet(number);
  if (dataset == nullptr) return false;
  // Gives back the use GetDataSet counted, whichever return is taken.
  struct Release {
    const NCDataSet* d;
    ~Release() { d->DecrementUseCount(); }
  } release{dataset};
  const NCIntegralVector<unsigned long, 0>* dsObs = dataset->GetObsIDs();
  const NCIntegralVector<unsigned long, 0>* dsVars = dataset->GetVarIDs();
  const NCDataMatrix<float>* values = dataset->GetData();
  const int rows = dsObs != nullptr ? dsObs->Size() : 0;
  // Starts with every cell missing, so an unknown variable, or a value table smaller than the ID
  // lists, leaves gaps in place and shifts nothing.
  NCDataMatrix<float> picked(rows, static_cast<int>(variables.size()), NCMisVal<float>);
  if (dsObs != nullptr) observationIDs = *dsObs;
  if (dsObs == nullptr || dsVars == nullptr || values == nullptr) {
    columns.swap(picked);
    return true;
  }
  for (std::size_t m = 0; m < variables.size(); ++m) {
    int column = 0;
    for (int k = 1; k <= dsVars->Size(); ++k)
      if ((*dsVars)[k] == variables[m]) {
        column = k;
        break;
      }
    // Columns count from 1, so 0 means the variable was not found.
    if (column == 0 || column > values->SizeColumns()) continue;
    for (int i = 1; i <= rows && i <= values->SizeRows(); ++i)
      picked(i, static_cast<int>(m) + 1, (*values)[i][column]);
  }
  columns.swap(picked);
  return true;
}

void ModelProject::GetHierarchicalVarNameFormatString(const ModelInfo& info, CString& format, bool shortForm) {
  if (!shortForm) {
    const CString description = info.GetDescription();
    // A description equal to string 10040 counts as untitled and falls through to the short form.
    if (description != CString(LanguageString::Get(10040))) {
      // The description is text from outside: it goes in as an argument,
      // with its "%" doubled so that the later formatting step gives it back.
      std::string escaped;
      for (const char* c = description.GetString(); *c != '\0'; ++c) {
        escaped += *c;
        if (*c == '%') escaped += '%';
      }
      // Model 3 with the description "50% mix" gives "$M3.%s(50%% mix)": one placeholder is left
      // for the variable name.
      format.Format("$M%i.%%s(%s)", static_cast<int>(info.modelNumber), escaped.c_str());
      return;
    }
  }
  format.Format("$M%i.%%s", static_cast<int>(info.modelNumber));
}
