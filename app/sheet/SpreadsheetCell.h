#pragma once
// One cell of the in-memory sheet of imported data: a text or a number. A
// cell holding text has the number NaN; a cell holding a number has no text;
// an empty cell has neither. The number -99 is the missing value.
#include <memory>

#include "platform/classlib/CString.h"

class SpreadsheetCell {
public:
  SpreadsheetCell();
  SpreadsheetCell(const SpreadsheetCell& other);
  SpreadsheetCell& operator=(const SpreadsheetCell& other);
  SpreadsheetCell(SpreadsheetCell&&) noexcept = default;
  SpreadsheetCell& operator=(SpreadsheetCell&&) noexcept = default;
  ~SpreadsheetCell();

  // The text without leading and trailing white space; the number becomes NaN.
  void SetText(const char* text);
  // The number; the text is dropped.
  void SetValue(float number);
  void Clear();

  bool HasText() const { return text != nullptr; }
  bool IsEmpty() const;
  // The stored number when there is one, else the number the whole text
  // reads as, else NaN.
  float GetNumber() const;

  std::unique_ptr<CString> text;
  float value;
};

// The text a cell shows: a stored number other than -99 in "%.7g"; otherwise
// the cell's text (empty when none), and with parse the number that text
// reads as in "%.7g" instead, so "1.50" shows as "1.5".
CString FormatCellValue(const SpreadsheetCell& cell, bool parse);
