#include "app/sheet/SpreadsheetCell.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "numeric/containers/MissingValue.h"
#include "utilities/strings/OvString.h"

namespace {

CString FormatNumber(float number) {
  CString out;
  out.Format("%.7g", static_cast<double>(number));
  return out;
}

bool IsAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The packed form of a plain decimal text: up to 15 digits as one integer,
// how many of them stand before the point and after it, the sign and the
// point itself. Any such text reads back exactly and is parsed exactly (the
// digits and the power of ten are exact doubles, so one division rounds as
// the parser does).
constexpr int kMostDigits = 15;
constexpr std::uint64_t kDigitsMask = (std::uint64_t{1} << 50) - 1;
constexpr int kWholeShift = 50, kFractionShift = 54, kNegativeBit = 58, kPointBit = 59;

constexpr double kPowersOfTen[kMostDigits + 1] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                  1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

}  // namespace

const float SpreadsheetCell::kNoNumber = std::numeric_limits<float>::quiet_NaN();

SpreadsheetCell::SpreadsheetCell(const SpreadsheetCell& other)
    : m_decimal(other.m_decimal), m_value(other.m_value), m_kind(other.m_kind) {
  if (m_kind == Text) m_text = new CString(*other.m_text);
}

SpreadsheetCell& SpreadsheetCell::operator=(const SpreadsheetCell& other) {
  if (this == &other) return *this;
  CString* copy = other.m_kind == Text ? new CString(*other.m_text) : nullptr;
  Release();
  m_decimal = other.m_decimal;
  if (copy) m_text = copy;
  m_value = other.m_value;
  m_kind = other.m_kind;
  return *this;
}

SpreadsheetCell::SpreadsheetCell(SpreadsheetCell&& other) noexcept
    : m_decimal(other.m_decimal), m_value(other.m_value), m_kind(other.m_kind) {
  other.m_kind = Empty;
  other.m_value = kNoNumber;
}

SpreadsheetCell& SpreadsheetCell::operator=(SpreadsheetCell&& other) noexcept {
  if (this == &other) return *this;
  Release();
  m_decimal = other.m_decimal;
  m_value = other.m_value;
  m_kind = other.m_kind;
  other.m_kind = Empty;
  other.m_value = kNoNumber;
  return *this;
}

void SpreadsheetCell::Release() {
  if (m_kind == Text) delete m_text;
  m_kind = Empty;
}

void SpreadsheetCell::SetText(const char* text) { SetText(text, text != nullptr ? std::strlen(text) : 0); }

void SpreadsheetCell::SetText(const char* text, std::size_t length) {
  std::size_t first = 0;
  while (first < length && IsAsciiSpace(text[first])) ++first;
  while (length > first && IsAsciiSpace(text[length - 1])) --length;
  Release();
  m_value = kNoNumber;
  if (length == first) {
    m_kind = EmptyText;
    return;
  }
  if (SetDecimal(text + first, length - first)) return;
  m_text = new CString(text + first, static_cast<int>(length - first));
  m_kind = Text;
}

bool SpreadsheetCell::SetDecimal(const char* text, std::size_t length) {
  const char* p = text;
  const char* end = text + length;
  const bool negative = *p == '-';
  if (negative) ++p;
  std::uint64_t digits = 0;
  int whole = 0, fraction = 0;
  while (p < end && *p >= '0' && *p <= '9') {
    if (++whole > kMostDigits) return false;
    digits = digits * 10 + static_cast<unsigned>(*p++ - '0');
  }
  const bool point = p < end && *p == '.';
  if (point) {
    ++p;
    while (p < end && *p >= '0' && *p <= '9') {
      if (whole + ++fraction > kMostDigits) return false;
      digits = digits * 10 + static_cast<unsigned>(*p++ - '0');
    }
  }
  if (p != end || whole + fraction == 0) return false;
  double number = static_cast<double>(digits) / kPowersOfTen[fraction];
  if (negative) number = -number;
  m_decimal = digits | static_cast<std::uint64_t>(whole) << kWholeShift |
              static_cast<std::uint64_t>(fraction) << kFractionShift |
              static_cast<std::uint64_t>(negative) << kNegativeBit | static_cast<std::uint64_t>(point) << kPointBit;
  m_value = static_cast<float>(number);
  m_kind = DecimalText;
  return true;
}

void SpreadsheetCell::SetValue(float number) {
  Release();
  m_value = number;
  m_kind = Number;
}

void SpreadsheetCell::Clear() {
  Release();
  m_value = kNoNumber;
}

bool SpreadsheetCell::IsEmpty() const {
  return m_kind == Empty || m_kind == EmptyText || (m_kind == Number && std::isnan(m_value));
}

CString SpreadsheetCell::GetText() const {
  if (m_kind == Text) return *m_text;
  if (m_kind != DecimalText) return CString();
  const int whole = static_cast<int>(m_decimal >> kWholeShift & 0xF);
  const int fraction = static_cast<int>(m_decimal >> kFractionShift & 0xF);
  char digits[kMostDigits];
  std::uint64_t rest = m_decimal & kDigitsMask;
  for (int i = whole + fraction - 1; i >= 0; --i, rest /= 10) digits[i] = static_cast<char>('0' + rest % 10);
  char out[kMostDigits + 3];
  int n = 0;
  if (m_decimal >> kNegativeBit & 1) out[n++] = '-';
  for (int i = 0; i < whole; ++i) out[n++] = digits[i];
  if (m_decimal >> kPointBit & 1) out[n++] = '.';
  for (int i = whole; i < whole + fraction; ++i) out[n++] = digits[i];
  return CString(out, n);
}

float SpreadsheetCell::GetNumber() const {
  if (m_kind == Number || m_kind == DecimalText) return m_value;
  float parsed = 0.0f;
  if (m_kind == Text && OvString::ToFloat(*m_text, parsed)) return parsed;
  return kNoNumber;
}

CString FormatCellValue(const SpreadsheetCell& cell, bool parse) {
  const float stored = cell.GetStoredNumber();
  if (!std::isnan(stored) && !IsNCMisVal(stored)) return FormatNumber(stored);
  if (!cell.HasText()) return CString();
  if (parse) {
    const float number = cell.GetNumber();
    if (!std::isnan(number)) return FormatNumber(number);
  }
  return cell.GetText();
}
