/*
 * Packs each cell into one 64-bit word, choosing the smallest form that still returns the text as
 * set after trimming. The text setters converge on SetTrimmedText, which tries a packed decimal,
 * then a short text, then a heap copy. Reading goes the other way: GetText rebuilds the characters
 * from the word, and ParsedNumber serves the texts that GetNumber cannot answer inline. Only the
 * Text kind owns memory, so copying, moving and overwriting must each keep one owner per pointer.
 */
#include "app/sheet/SpreadsheetCell.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "numeric/containers/MissingValue.h"
#include "utilities/Exception.h"
#include "utilities/strings/OvString.h"

namespace {

// Seven significant digits: 12345678 comes out as "1.234568e+07".
CString FormatNumber(float number) {
  CString out;
  out.Format("%.7g", static_cast<double>(number));
  return out;
}

bool IsAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A text of its own on the heap, at an address whose top four bits are
// free for the cell's kind (on every 64-bit system user addresses are).
CString* OwnedCopy(const CString& text) {
  // The caller owns the copy and must store it under kind Text, the one kind Release deletes.
  CString* copy = new CString(text);
  if (static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(copy)) >> 60 != 0) {
    delete copy;
    throw Exception("A sheet cell's text lies at an address the cell cannot hold.");
  }
  return copy;
}

// Whether a number's text can start with c: a digit, a sign, either
// decimal separator, or white space the parser skips.
bool MayStartNumber(char c) {
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == ',' ||
         std::isspace(static_cast<unsigned char>(c)) != 0;
}

// Seven characters fill bits 0 to 55, leaving bits 56 to 59 for the length below the kind.
constexpr int kMostShortText = 7;
constexpr int kShortLengthShift = 56;

}  // namespace

// NaN compares unequal even to itself, so test for it with std::isnan.
const float SpreadsheetCell::kNoNumber = std::numeric_limits<float>::quiet_NaN();

SpreadsheetCell::SpreadsheetCell(const SpreadsheetCell& other) : m_bits(other.m_bits) {
  if (Kind() == Text) Set(Text, reinterpret_cast<std::uintptr_t>(OwnedCopy(*other.OwnText())));
}

SpreadsheetCell& SpreadsheetCell::operator=(const SpreadsheetCell& other) {
  if (this == &other) return *this;
  // The copy is made before Release, so a throw leaves this cell's old content intact.
  const std::uint64_t bits =
      other.Kind() == Text
          ? static_cast<std::uint64_t>(Text) << kKindShift | reinterpret_cast<std::uintptr_t>(OwnedCopy(*other.OwnText()))
          : other.m_bits;
  Release();
  m_bits = bits;
  return *this;
}

SpreadsheetCell& SpreadsheetCell::operator=(SpreadsheetCell&& other) noexcept {
  if (this == &other) return *this;
  Release();
  m_bits = other.m_bits;
  // Ownership has moved; without the zero both destructors would delete the same text.
  other.m_bits = 0;
  return *this;
}

CString* SpreadsheetCell::OwnText() const {
  return reinterpret_cast<CString*>(static_cast<std::uintptr_t>(m_bits & kPayloadMask));
}

void SpreadsheetCell::DeleteOwnText() { delete OwnText(); }

// Null becomes an empty text, for which HasText is true, unlike after Clear.
void SpreadsheetCell::SetText(const char* text) { SetText(text, text != nullptr ? std::strlen(text) : 0); }

void SpreadsheetCell::SetText(const char* text, std::size_t length) {
  std::size_t first = 0;
  while (first < length && IsAsciiSpace(text[first])) ++first;
  while (length > first && IsAsciiSpace(text[length - 1])) --length;
  SetTrimmedText(text + first, length - first);
}

void SpreadsheetCell::SetTrimmedText(const char* text, std::size_t size) {
  // Dropping the old content first means a throw from OwnedCopy leaves an empty cell, not a stale
  // pointer.
  Release();
  if (size == 0) {
    Set(EmptyText, 0);
    return;
  }
  // Must follow the size check, since SetDecimal reads the first character, and precede the short
  // form, or "42" would be parsed at every read.
  if (SetDecimal(text, size)) return;
  if (size <= kMostShortText) {
    // The first character goes in the lowest byte, where ParsedNumber looks for it: "AB" packs as
    // 0x4241 with length 2.
    std::uint64_t packed = static_cast<std::uint64_t>(size) << kShortLengthShift;
    for (std::size_t i = 0; i < size; ++i)
      packed |= static_cast<std::uint64_t>(static_cast<unsigned char>(text[i])) << (8 * i);
    Set(ShortText, packed);
    return;
  }
  Set(Text, reinterpret_cast<std::uintptr_t>(OwnedCopy(CString(text, static_cast<int>(size)))));
}

bool SpreadsheetCell::SetDecimal(const char* text, std::size_t length) {
  const char* p = text;
  const char* const end = text + length;
  const bool negative = *p == '-';
  if (negative) ++p;
  // At most the digits, a sign and a point: a longer text is no such number.
  if (end - p > kMostDigits + 1) return false;
  // One pass, a digit at a time; the point's place splits them.
  std::uint64_t digits = 0;
  const char* point = nullptr;
  for (const char* q = p; q < end; ++q) {
    // Characters below '0' wrap round to large unsigned values, so one comparison checks both ends
    // of the range.
    const unsigned digit = static_cast<unsigned>(static_cast<unsigned char>(*q)) - '0';
    if (digit < 10) {
      digits = digits * 10 + digit;
    } else if (*q == '.' && point == nullptr) {
      point = q;
    } else {
      return false;
    }
  }
  const int count = static_cast<int>(end - p) - (point != nullptr ? 1 : 0);
  // Refuses "-" and "." alone, and sixteen digits without a point; fifteen digits stay below 2^50
  // and fit their field.
  if (count == 0 || count > kMostDigits) return false;
  const int whole = point != nullptr ? static_cast<int>(point - p) : count;
  const int fraction = count - whole;
  // "-12.50" is kept as digits 1250, whole 2, fraction 2, sign and point; the point bit tells
  // "12." from "12".
  Set(DecimalText, digits | static_cast<std::uint64_t>(whole) << kWholeShift |
                       static_cast<std::uint64_t>(fraction) << kFractionShift |
                       static_cast<std::uint64_t>(negative) << kNegativeBit |
                       static_cast<std::uint64_t>(point != nullptr) << kPointBit);
  return true;
}

void SpreadsheetCell::SetValue(float number) {
  Release();
  std::uint32_t low;
  std::memcpy(&low, &number, sizeof low);
  Set(Number, low);
}

void SpreadsheetCell::Clear() { Release(); }

bool SpreadsheetCell::IsEmpty() const {
  const CellKind kind = Kind();
  // A NaN given to SetValue is stored as a Number but counts as empty; -99 does not.
  return kind == Empty || kind == EmptyText || (kind == Number && std::isnan(StoredFloat()));
}

CString SpreadsheetCell::GetText() const {
  const CellKind kind = Kind();
  if (kind == Text) return *OwnText();
  if (kind == ShortText) {
    char out[kMostShortText];
    const int n = static_cast<int>(m_bits >> kShortLengthShift & 0xF);
    for (int i = 0; i < n; ++i) out[i] = static_cast<char>(m_bits >> (8 * i) & 0xFF);
    return CString(out, n);
  }
  if (kind != DecimalText) return CString();
  const int whole = static_cast<int>(m_bits >> kWholeShift & 0xF);
  const int fraction = static_cast<int>(m_bits >> kFractionShift & 0xF);
  char digits[kMostDigits];
  std::uint64_t rest = m_bits & kDigitsMask;
  // Filling from the right by digit count restores leading zeros: 42 with four whole digits gives
  // "0042".
  for (int i = whole + fraction - 1; i >= 0; --i, rest /= 10) digits[i] = static_cast<char>('0' + rest % 10);
  char out[kMostDigits + 3];
  int n = 0;
  if (m_bits >> kNegativeBit & 1) out[n++] = '-';
  for (int i = 0; i < whole; ++i) out[n++] = digits[i];
  if (m_bits >> kPointBit & 1) out[n++] = '.';
  for (int i = whole; i < whole + fraction; ++i) out[n++] = digits[i];
  return CString(out, n);
}

float SpreadsheetCell::ParsedNumber() const {
  const CellKind kind = Kind();
  // A number's text starts with a digit, a sign or a decimal separator
  // (after white space, which a cell's text has none of at its ends): an
  // identifier or a name is turned down without being parsed.
  const char first = kind == Text ? OwnText()->GetString()[0] : static_cast<char>(m_bits & 0xFF);
  // This also turns down words such as "nan" and "inf".
  if (!MayStartNumber(first)) return kNoNumber;
  float parsed = 0.0f;
  if (kind == Text && OvString::ToFloat(*OwnText(), parsed)) return parsed;
  if (kind == ShortText && OvString::ToFloat(GetText(), parsed)) return parsed;
  return kNoNumber;
}

CString FormatCellValue(const SpreadsheetCell& cell, bool parse) {
  const float stored = cell.GetStoredNumber();
  if (!std::isnan(stored) && !IsNCMisVal(stored)) return FormatNumber(stored);
  // A stored -99 ends here and shows as nothing, whereas the text "-99" goes on and is shown.
  if (!cell.HasText()) return CString();
  if (parse) {
    const float number = cell.GetNumber();
    if (!std::isnan(number)) return FormatNumber(number);
  }
  return cell.GetText();
}
