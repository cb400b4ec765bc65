/*
 * Turns a worksheet choice into bytes and back, asks the user for one, and lends such bytes to the
 * caller's options. Serialise writes the text first and the 4-byte index second, and Read takes
 * them in that order, so the two have to change together. Read works on a private copy of the
 * option bytes and leaves the options as they are.
 */
#include "fileimport/excel/ExcelSheetChoice.h"

#include <cstdint>
#include <cstring>
#include <sstream>

#include "fileimport/ImportUserInterface.h"
#include "utilities/bytestream/ByteStream.h"

bool ExcelSheetChoice::Read(const OvImportOpenOptions& options) {
  if (options.length <= 0 || !options.bytes) return false;
  std::istringstream in(std::string(reinterpret_cast<const char*>(options.bytes), static_cast<std::size_t>(options.length)));
  std::string text;
  std::int32_t stored = -1;
  if (!ReadBinaryString(text, in) || !ReadFourBytes(&stored, 1, in)) return false;
  // Both parts are read before anything is assigned, so a failed read leaves the earlier choice
  // untouched.
  sheets.clear();
  if (text.empty()) {
    mergeAboveAndBelow = false;
  } else if (text.size() <= 2) {
    mergeAboveAndBelow = text[0] == '1';
    sheets.push_back(0);
  } else {
    mergeAboveAndBelow = text[0] == '1';
    // The list starts after the digit and its comma: "1,0,2" gives sheets 0 and 2. A trailing
    // comma yields one empty item, stored as -1.
    std::size_t start = 2;
    while (start <= text.size()) {
      std::size_t comma = text.find(',', start);
      if (comma == std::string::npos) comma = text.size();
      const std::string item = text.substr(start, comma - start);
      // A number that is none names no sheet: it fails only when the list applies.
      const bool number = !item.empty() && item.size() <= 9 && item.find_first_not_of("0123456789") == std::string::npos;
      // At most nine digits reach stoi, so the result fits a 32-bit int.
      sheets.push_back(number ? std::stoi(item) : -1);
      start = comma + 1;
    }
  }
  index = stored;
  return true;
}

std::vector<unsigned char> ExcelSheetChoice::Serialise() const {
  std::string text(1, mergeAboveAndBelow ? '1' : '0');
  for (const int sheet : sheets) text += "," + std::to_string(sheet);
  std::ostringstream out;
  const std::int32_t stored = index;
  WriteBinaryString(text.c_str(), out);
  WriteFourBytes(&stored, 1, out);
  const std::string bytes = out.str();
  return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

std::vector<unsigned char> ExcelSheetChoice::SerialiseSingleSheet() { return std::vector<unsigned char>(4, 0); }

bool ExcelSheetChoice::Ask(const std::vector<std::string>& names) {
  std::vector<int> checked{0};
  int option = 0;
  if (!ImportUserInterface::Get().ChooseItems(
          "Select Excel Worksheet",
          "An Excel workbook consists of multiple worksheets. Please select the worksheet(s) you want to import.",
          "Worksheet", names, {"Merge above and below", "Merge side by side"}, checked, option))
    return false;
  mergeAboveAndBelow = option == 0;
  sheets.clear();
  // Positions outside names are dropped, so the list can be empty even after OK.
  for (const int position : checked)
    if (position >= 0 && position < static_cast<int>(names.size())) sheets.push_back(position);
  index = -1;
  return true;
}

void ExcelOptionPayload::Store(OvImportOpenOptions* options, const std::vector<unsigned char>& bytes) {
  // Options that already hold data stay as they are, which also makes a second Store on the same
  // options do nothing.
  if (!IsEmpty(options) || bytes.empty()) return;
  m_bytes = std::make_unique<unsigned char[]>(bytes.size());
  std::memcpy(m_bytes.get(), bytes.data(), bytes.size());
  options->bytes = m_bytes.get();
  options->length = static_cast<std::int32_t>(bytes.size());
}
