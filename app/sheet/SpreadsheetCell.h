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
  SpreadsheetCell() : m_bits(0) {}
  SpreadsheetCell(const SpreadsheetCell& other);
  SpreadsheetCell& operator=(const SpreadsheetCell& other);
  SpreadsheetCell(SpreadsheetCell&& other) noexcept : m_bits(other.m_bits) { other.m_bits = 0; }
  SpreadsheetCell& operator=(SpreadsheetCell&& other) noexcept;
  ~SpreadsheetCell() { Release(); }

  // The text without leading and trailing white space; no stored number.
  void SetText(const char* text);
  void SetText(const char* text, std::size_t length);
  // The number; the text is dropped.
  void SetValue(float number);
  void Clear();

  bool HasText() const { return Kind() >= Text; }
  bool IsEmpty() const;
  // The text as set (empty when the cell holds none).
  CString GetText() const;
  // The number stored by SetValue, NaN for a text or an empty cell.
  float GetStoredNumber() const { return Kind() == Number ? StoredFloat() : kNoNumber; }
  // The stored number when there is one, else the number the whole text
  // reads as, else NaN.
  float GetNumber() const;

  static const float kNoNumber;

private:
  // A sheet of a million rows holds tens of millions of cells: each is one
  // 64-bit word, its kind in the top four bits. A number keeps its bits in
  // the low 32; a decimal text its digits, their split, sign and point in
  // the low 60 (the number it reads as is formed again when asked for); a
  // text of at most seven characters (an identifier, a short class name)
  // its characters and length; a longer text a pointer to its own copy.
  enum CellKind : std::uint8_t { Empty, Number, Text, EmptyText, DecimalText, ShortText };
  static constexpr int kKindShift = 60;
  static constexpr std::uint64_t kPayloadMask = (std::uint64_t{1} << kKindShift) - 1;

  CellKind Kind() const { return static_cast<CellKind>(m_bits >> kKindShift); }
  void Set(CellKind kind, std::uint64_t payload) {
    m_bits = static_cast<std::uint64_t>(kind) << kKindShift | (payload & kPayloadMask);
  }
  float StoredFloat() const;
  CString* OwnText() const;
  void Release();
  bool SetDecimal(const char* text, std::size_t length);

  std::uint64_t m_bits;
};

// The text a cell shows: a stored number other than -99 in "%.7g"; otherwise
// the cell's text (empty when none), and with parse the number that text
// reads as in "%.7g" instead, so "1.50" shows as "1.5".
CString FormatCellValue(const SpreadsheetCell& cell, bool parse);
