#pragma once
// One cell of the in-memory sheet of imported data: a text or a number. A
// cell holding text has no stored number; a cell holding a number has no
// text; an empty cell has neither. The number -99 is the missing value.
//
// A text that is a plain decimal number ("-12.50", "0042", ".5") is kept as
// its digits packed beside the number it reads as, so that a table of
// numbers read from a text file costs no allocation per cell and is parsed
// once; it still reads back exactly as it was written.
#include <cstddef>
#include <cstdint>

#include "platform/classlib/CString.h"

class SpreadsheetCell {
public:
  SpreadsheetCell() : m_decimal(0), m_value(kNoNumber), m_kind(Empty) {}
  SpreadsheetCell(const SpreadsheetCell& other);
  SpreadsheetCell& operator=(const SpreadsheetCell& other);
  SpreadsheetCell(SpreadsheetCell&& other) noexcept;
  SpreadsheetCell& operator=(SpreadsheetCell&& other) noexcept;
  ~SpreadsheetCell() { Release(); }

  // The text without leading and trailing white space; no stored number.
  void SetText(const char* text);
  void SetText(const char* text, std::size_t length);
  // The number; the text is dropped.
  void SetValue(float number);
  void Clear();

  bool HasText() const { return m_kind >= Text; }
  bool IsEmpty() const;
  // The text as set (empty when the cell holds none).
  CString GetText() const;
  // The number stored by SetValue, NaN for a text or an empty cell.
  float GetStoredNumber() const { return m_kind == Number ? m_value : kNoNumber; }
  // The stored number when there is one, else the number the whole text
  // reads as, else NaN.
  float GetNumber() const;

  static const float kNoNumber;

private:
  enum Kind : std::uint8_t { Empty, Number, Text, EmptyText, DecimalText };
  void Release();
  bool SetDecimal(const char* text, std::size_t length);

  union {
    CString* m_text;         // Text: owned
    std::uint64_t m_decimal;  // DecimalText: digits, their split and sign
  };
  float m_value;  // Number: the number; DecimalText: the number it reads as
  Kind m_kind;
};

// The text a cell shows: a stored number other than -99 in "%.7g"; otherwise
// the cell's text (empty when none), and with parse the number that text
// reads as in "%.7g" instead, so "1.50" shows as "1.5".
CString FormatCellValue(const SpreadsheetCell& cell, bool parse);
