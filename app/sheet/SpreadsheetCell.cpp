#include "app/sheet/SpreadsheetCell.h"

#include <cmath>
#include <limits>

#include "numeric/containers/MissingValue.h"
#include "utilities/strings/OvString.h"

namespace {

const float kNoNumber = std::numeric_limits<float>::quiet_NaN();

CString FormatNumber(float number) {
  CString out;
  out.Format("%.7g", static_cast<double>(number));
  return out;
}

}  // namespace

SpreadsheetCell::SpreadsheetCell() : value(kNoNumber) {}

SpreadsheetCell::SpreadsheetCell(const SpreadsheetCell& other)
    : text(other.text ? std::make_unique<CString>(*other.text) : nullptr), value(other.value) {}

SpreadsheetCell& SpreadsheetCell::operator=(const SpreadsheetCell& other) {
  if (this == &other) return *this;
  text = other.text ? std::make_unique<CString>(*other.text) : nullptr;
  value = other.value;
  return *this;
}

SpreadsheetCell::~SpreadsheetCell() = default;

void SpreadsheetCell::SetText(const char* newText) {
  CString trimmed(newText != nullptr ? newText : "");
  trimmed.Trim();
  text = std::make_unique<CString>(trimmed);
  value = kNoNumber;
}

void SpreadsheetCell::SetValue(float number) {
  text.reset();
  value = number;
}

void SpreadsheetCell::Clear() {
  text.reset();
  value = kNoNumber;
}

bool SpreadsheetCell::IsEmpty() const { return std::isnan(value) && (!text || text->IsEmpty()); }

float SpreadsheetCell::GetNumber() const {
  if (!std::isnan(value)) return value;
  float parsed = 0.0f;
  if (text && !text->IsEmpty() && OvString::ToFloat(*text, parsed)) return parsed;
  return kNoNumber;
}

CString FormatCellValue(const SpreadsheetCell& cell, bool parse) {
  if (!std::isnan(cell.value) && !IsNCMisVal(cell.value)) return FormatNumber(cell.value);
  if (!cell.text) return CString();
  if (parse && !cell.text->IsEmpty()) {
    float parsed = 0.0f;
    if (OvString::ToFloat(*cell.text, parsed)) return FormatNumber(parsed);
  }
  return *cell.text;
}
