#pragma once
// The sheet choice that both Excel readers keep in the caller's open
// options, so that a template imports the same sheets again without asking:
// a binary string (the merge digit '1' above and below or '0' side by side,
// then ",n" for each chosen sheet) followed by a 4-byte signed index of the
// one sheet to read, or -1 when the string's list applies.
#include <memory>
#include <string>
#include <vector>

#include "plugin-interfaces/OvImportPlugin.h"

struct ExcelSheetChoice {
  bool mergeAboveAndBelow = true;
  std::vector<int> sheets;  // the numbers as stored
  int index = -1;           // the one sheet to read, or -1

  // The workbook form from options holding data; false when the bytes run
  // short or a number of the list is not one.
  bool Read(const OvImportOpenOptions& options);
  std::vector<unsigned char> Serialise() const;
  // The single-worksheet form: the 4-byte index 0 alone.
  static std::vector<unsigned char> SerialiseSingleSheet();
  // The worksheet dialog over `names` (first one checked, merge above and
  // below preset); false when the user cancels. On OK, `sheets` holds the
  // checked positions and index is -1.
  bool Ask(const std::vector<std::string>& names);
};

// Holds the bytes a reader wrote into the caller's options: the caller's
// record points at them until the reader closes.
class ExcelOptionPayload {
public:
  // Empty options (present, length 0, no data) receive a copy of bytes.
  void Store(OvImportOpenOptions* options, const std::vector<unsigned char>& bytes);
  void Free() { m_bytes.reset(); }
  static bool HoldsData(const OvImportOpenOptions* options) {
    return options && options->length > 0 && options->bytes;
  }
  static bool IsEmpty(const OvImportOpenOptions* options) {
    return options && options->length == 0 && !options->bytes;
  }

private:
  std::unique_ptr<unsigned char[]> m_bytes;
};
