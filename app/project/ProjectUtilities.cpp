#include "app/project/ProjectUtilities.h"

#include <cstdio>
#include <ctime>
#include <vector>

#include "dataset/batch/BatchInfo.h"
#include "dataset/batch/BatchInfoVector.h"
#include "dataset/components/DatasetComponents.h"
#include "numeric/containers/NCDataMatrix.h"
#include "utilities/strings/OvString.h"

CString GetDatasetDescription(const DatasetComponents& components) {
  const int variables = components.variables ? static_cast<int>(components.variables->size()) : 0;
  int observations = 0;
  int includedBatches = 0;
  std::vector<CString> excluded;
  if (components.batchInfo) {
    for (int b = 0; b < components.batchInfo->size(); ++b) {
      const OvPointer<BatchInfo> batch = (*components.batchInfo)[b];
      if (!batch.Get()) continue;
      if (batch->IsIncluded()) {
        observations += batch->GetNumObs();
        ++includedBatches;
      } else {
        excluded.push_back(batch->GetBatchName());
      }
    }
  } else if (components.observations) {
    observations = static_cast<int>(components.observations->size());
  }
  int missing = 0;
  if (const NCDataMatrix<float>* data = components.data)
    for (int i = 1; i <= data->SizeRows(); ++i)
      for (int j = 1; j <= data->SizeColumns(); ++j)
        if ((*data)[i][j] == -99.0f) ++missing;

  if (variables == 0 || observations == 0) return "Failed to import data - the dataset is empty.\n";

  char date[64] = "";
  const std::time_t now = std::time(nullptr);
  if (const std::tm* local = std::localtime(&now)) std::strftime(date, sizeof date, "%c", local);
  CString text, line;
  text.Format("[%s]\n\n", date);
  text += "This dataset was created by Ozmira\n\n";
  line.Format("Number of variables: %d\n", variables);
  text += line;
  line.Format("Number of observations: %d\n", observations);
  text += line;
  if (missing > 0)
    line.Format("Missing values: %d (%.2g%%)\n", missing, 100.0 * missing / (double(observations) * variables));
  else
    line = "Missing values: 0 (0%)\n";
  text += line;
  if (components.batchInfo) {
    if (includedBatches > 0) {
      line.Format("Number of batches: %d\n", includedBatches);
      text += line;
    }
    if (!excluded.empty()) text += "Excluded batches: " + OvString::FormatStringVector(excluded, ", ", " and ") + "\n";
  }
  return text;
}

CString GetDataSetShortName(int datasetIndex) {
  if (datasetIndex <= 1) return "DS1";
  CString name;
  name.Format("PS%d", datasetIndex - 1);
  return name;
}

CString FormatNumber7(double value) {
  CString text;
  text.Format("%.7g", value);
  return text;
}
