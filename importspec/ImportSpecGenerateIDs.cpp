// Identifiers generated for a table that has no variable names or no
// observation names.
#include <algorithm>
#include <string>

#include "dataset/lists/InfosByUserID.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/project/NCProjectBase.h"
#include "fileimport/SpreadsheetData.h"
#include "importspec/ImportSpec.h"

// Each kind of column has its own counter: the roles Data, Time, Data give Var_1, Time_1, Var_2.
// With numbersOnly just the "Var_" prefix goes.
void ImportSpec::GeneratePrimaryVarIDs(SpreadsheetData& sheet, int row, bool numbersOnly) {
  int variables = 1, times = 1, maturities = 1;
  const int columns = std::min(sheet.GetNumberOfColumns(), SizeCols());
  for (int n = 1; n <= columns; ++n) {
    std::string text;
    switch (GetColType(n)) {
      case Data: case Qualitative: case YQualitative: case YVariable:
        text = (numbersOnly ? "" : "Var_") + std::to_string(variables++);
        break;
      case YDateTime: case DateTime: case Time:
        text = "Time_" + std::to_string(times++);
        break;
      case Maturity:
        text = "Maturity_" + std::to_string(maturities++);
        break;
      default:
        break;
    }
    // Columns of other roles leave the text empty, and their cells stay as they are.
    if (!text.empty()) sheet.Set(n, row, text.c_str());
  }
}

void ImportSpec::GeneratePrimaryObsIDs(SpreadsheetData& sheet, int column, const NCProjectBase* project) {
  // Stays null without project observations; the numbers then simply run from 1.
  boost::shared_ptr<InfosByUserID> known;
  if (project != nullptr && project->GetObservations() != nullptr)
    known = project->GetObservations()->GetInfosByUserID(1);
  int counter = 1;
  const int rows = std::min(sheet.GetNumberOfRows(), SizeRows());
  for (int n = 1; n <= rows; ++n) {
    if (GetRowType(n) != Data) continue;
    // Numbers the project already uses are skipped, as GetObservationIDs would put them to the
    // handler: with 1 and 2 taken, the first data row gets 3.
    std::string text = std::to_string(counter++);
    while (known && known->GetInfo(text.c_str()) != nullptr) text = std::to_string(counter++);
    sheet.Set(column, n, text.c_str());
  }
}
