// Arbitrary bytes as an imported table (lines of cells split at ";") whose
// layout is detected, whose names are checked and repaired, and which is
// aggregated by its first header; and the same bytes as an enciphered
// template text. Nothing may crash, hang or leave as anything but the
// system's exception.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/project/SpreadsheetLayout.h"
#include "app/sheet/OzmiraSpreadSheet.h"
#include "app/templates/TemplateCipher.h"
#include "app/templates/TemplateConfiguration.h"
#include "utilities/Exception.h"
#include "utilities/usercomm/UserComm.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (UserComm::SetDefaultUserCommType<MuteUserComm>(), true);
  (void)quiet;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  DecipherTemplateText(CString(bytes));

  std::vector<std::vector<std::string>> rows(1);
  for (char c : bytes.substr(0, 4096)) {
    if (c == '\n') {
      if (rows.size() >= 64) break;
      rows.emplace_back();
    } else if (c == ';' || rows.back().empty()) {
      if (rows.back().size() >= 64) continue;
      rows.back().emplace_back(c == ';' ? "" : std::string(1, c));
    } else {
      rows.back().back() += c;
    }
  }
  std::size_t columns = 0;
  for (const auto& row : rows) columns = std::max(columns, row.size());
  OzmiraSpreadSheet sheet;
  sheet.SetDataSize(static_cast<int>(columns), static_cast<int>(rows.size()));
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      sheet.Set(static_cast<int>(c + 1), static_cast<int>(r + 1), rows[r][c].c_str());
  try {
    DetectSpreadsheetLayout(sheet, TemplateConfiguration(), nullptr, nullptr, false, true);
    ValidateSpreadsheetIDs(sheet, true);
    if (sheet.FindPrimaryVariableIDRow() > 0 && sheet.ColumnCount() > 0)
      AggregateSpreadsheetRows(sheet, sheet.GetVariableName(1));
  } catch (const Exception&) {
  }
  return 0;
}
