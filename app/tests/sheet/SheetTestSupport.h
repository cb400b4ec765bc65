#pragma once
// Small sheets built from tables of texts, for the sheet and layout tests.
#include <string>
#include <vector>

#include "app/sheet/OzmiraSpreadSheet.h"

namespace sheettest {

typedef std::vector<std::vector<const char*>> Table;

// Every cell set as a text, the way the text readers deliver them; a null
// entry leaves the cell empty.
inline OzmiraSpreadSheet MakeSheet(const Table& rows) {
  OzmiraSpreadSheet sheet;
  const int columns = rows.empty() ? 0 : static_cast<int>(rows.front().size());
  sheet.SetDataSize(columns, static_cast<int>(rows.size()));
  for (int r = 1; r <= static_cast<int>(rows.size()); ++r)
    for (int c = 1; c <= columns; ++c)
      if (rows[r - 1][c - 1] != nullptr) sheet.Set(c, r, rows[r - 1][c - 1]);
  return sheet;
}

inline std::vector<CString> Row(const OzmiraSpreadSheet& sheet, int row) {
  std::vector<CString> texts;
  for (int c = 1; c <= sheet.ColumnCount(); ++c) texts.push_back(sheet.GetCellText(row, c));
  return texts;
}

}  // namespace sheettest
