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
#include <cstring>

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
  // The same for a text the caller knows has no white space at its ends:
  // a reader's cells are set through here without being scanned twice.
  void SetTrimmedText(const char* text, std::size_t length);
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
  // A number or a decimal text is answered here, inline: a table's cells
  // are read by the million.
  float GetNumber() const {
    const CellKind kind = Kind();
    if (kind == Number) return StoredFloat();
    if (kind == DecimalText) return DecimalNumber();
    return kind == Text || kind == ShortText ? ParsedNumber() : kNoNumber;
  }

  // False only when the number the cell reads as is known not to be below
  // zero without forming it (a decimal text without a sign): a sweep for
  // negative numbers passes most cells of a table at once.
  bool MayReadBelowZero() const { return Kind() != DecimalText || (m_bits >> kNegativeBit & 1) != 0; }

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
  float StoredFloat() const {
    const std::uint32_t low = static_cast<std::uint32_t>(m_bits);
    float number;
    std::memcpy(&number, &low, sizeof number);
    return number;
  }
  // The packed form of a plain decimal text: up to 15 digits as one
  // integer, how many of them stand before the point and after it, the
  // sign and the point itself. Any such text reads back exactly and is
  // parsed exactly (the digits and the power of ten are exact doubles, so
  // one division rounds as the parser does).
  static constexpr int kMostDigits = 15;
  static constexpr std::uint64_t kDigitsMask = (std::uint64_t{1} << 50) - 1;
  static constexpr int kWholeShift = 50, kFractionShift = 54, kNegativeBit = 58, kPointBit = 59;
  static constexpr double kPowersOfTen[kMostDigits + 1] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                           1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  float DecimalNumber() const {
    const int fraction = static_cast<int>(m_bits >> kFractionShift & 0xF);
    double number = static_cast<double>(m_bits & kDigitsMask) / kPowersOfTen[fraction];
    if (m_bits >> kNegativeBit & 1) number = -number;
    return static_cast<float>(number);
  }
  float ParsedNumber() const;
  CString* OwnText() const;
  // Only a long text owns memory: every other kind is let go of inline.
  void Release() {
    if (Kind() == Text) DeleteOwnText();
    m_bits = 0;
  }
  void DeleteOwnText();
  bool SetDecimal(const char* text, std::size_t length);

  std::uint64_t m_bits;
};

// The text a cell shows: a stored number other than -99 in "%.7g"; otherwise
// the cell's text (empty when none), and with parse the number that text
// reads as in "%.7g" instead, so "1.50" shows as "1.5".
CString FormatCellValue(const SpreadsheetCell& cell, bool parse);
