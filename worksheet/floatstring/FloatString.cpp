#include "worksheet/floatstring/FloatString.h"

#include <algorithm>
#include <cctype>
#include <cinttypes>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

#include "utilities/strings/OvString.h"

namespace {

constexpr float kMissingNumber = -99.0f;
constexpr std::int64_t kLargestSmallInteger = 999990;

}  // namespace

// ---- FloatString ----

FloatString::FloatString(const FloatString& other) { *this = other; }

FloatString& FloatString::operator=(const FloatString& other) {
  if (this == &other) return *this;
  Release();
  m_kind = other.m_kind;
  if (other.m_kind == Text) {
    m_value.text = OvString::ovstrdup(other.m_value.text);
  } else if (other.m_kind == Integer) {
    m_value.integer = new std::int64_t(*other.m_value.integer);
  } else {
    m_value.number = other.m_value.number;
  }
  return *this;
}

void FloatString::Release() {
  if (m_kind == Text) delete[] m_value.text;  // ovstrdup allocates with new[]
  else if (m_kind == Integer) delete m_value.integer;
  m_kind = Number;
  m_value.number = kMissingNumber;
}

void FloatString::SetNumber(float value) {
  Release();
  m_value.number = value;
}

void FloatString::Set(const char* text) {
  bool blank = true;
  if (text != nullptr)
    for (const char* p = text; *p; ++p)
      if (!std::isspace(static_cast<unsigned char>(*p))) {
        blank = false;
        break;
      }
  if (blank) {
    SetNumber(kMissingNumber);
    return;
  }
  std::int64_t integer = 0;
  if (OvString::ToInt64(text, integer)) {
    if (integer > kLargestSmallInteger) Set(integer);
    else SetNumber(static_cast<float>(integer));
    return;
  }
  double number = 0;
  if (OvString::ToDouble(text, number) && std::isfinite(number) &&
      number <= static_cast<double>(std::numeric_limits<float>::max())) {
    SetNumber(static_cast<float>(number));
    return;
  }
  Release();
  m_kind = Text;
  m_value.text = OvString::ovstrdup(text);
  OvString::TrimWhiteSpace(m_value.text);
}

void FloatString::Set(float value) {
  if (!std::isfinite(value)) SetNumber(kMissingNumber);
  else if (value == 0.0f || std::fpclassify(value) == FP_SUBNORMAL) SetNumber(0.0f);
  else SetNumber(value);
}

void FloatString::Set(double value) {
  if (!std::isfinite(value)) {
    SetNumber(kMissingNumber);
    return;
  }
  if (value == 0.0 || std::fpclassify(value) == FP_SUBNORMAL) {
    SetNumber(0.0f);
    return;
  }
  if (value > static_cast<double>(kLargestSmallInteger) && value < 9.223372036854776e18 &&
      std::floor(value) == value) {
    Set(static_cast<std::int64_t>(value));
    return;
  }
  SetNumber(static_cast<float>(value));
}

void FloatString::Set(std::int64_t value) {
  Release();
  m_kind = Integer;
  m_value.integer = new std::int64_t(value);
}

float FloatString::GetFloatValue() const {
  if (m_kind == Text) return kMissingNumber;
  if (m_kind == Integer) return static_cast<float>(*m_value.integer);
  return m_value.number;
}

CString FloatString::GetStringValue(EFloatType::Enum type, int precision, bool showMissing) const {
  if (m_kind == Text) return CString(m_value.text);
  CString text;
  if (m_kind == Integer) {
    text.Format("%" PRId64, *m_value.integer);
    return text;
  }
  if (!showMissing && m_value.number == kMissingNumber) return text;
  const double value = m_value.number;
  switch (type) {
    case EFloatType::Fixed: text.Format("%.*f", precision, value); break;
    case EFloatType::Exponent: text.Format("%.*e", precision, value); break;
    default: text.Format("%.*g", precision, value); break;
  }
  return text;
}

void FloatString::Transfer(FloatString& other) {
  if (&other == this) return;
  Release();
  m_kind = other.m_kind;
  m_value = other.m_value;
  if (other.m_kind != Number) {
    // The payload now belongs to this cell.
    other.m_kind = Number;
    other.m_value.number = kMissingNumber;
  }
}

// ---- FloatStringVector ----

FloatStringVector::FloatStringVector() : m_cells(1) {}

FloatStringVector::FloatStringVector(int n) {
  if (n < 0) n = 0;
  m_cells.reserve(static_cast<std::size_t>(n) + 5);
  m_cells.resize(static_cast<std::size_t>(n) + 1);
  m_count = n;
}

void FloatStringVector::Insert(int pos, int n) {
  if (n <= 0) return;
  if (pos > m_count + 1) pos = m_count + 1;
  if (pos < 1) pos = 1;
  if (m_count < 10 && n > 100) m_cells.reserve(static_cast<std::size_t>(m_count + n + 5));
  m_cells.insert(m_cells.begin() + pos, static_cast<std::size_t>(n), FloatString());
  m_count += n;
}

void FloatStringVector::Remove(int pos, int n) {
  if (n <= 0) return;
  m_cells.erase(m_cells.begin() + pos, m_cells.begin() + pos + n);
  m_count -= n;
}

// ---- FloatStringMatrix ----

FloatStringMatrix::FloatStringMatrix(const FloatStringMatrix& other) { *this = other; }

FloatStringMatrix& FloatStringMatrix::operator=(const FloatStringMatrix& other) {
  if (this == &other) return *this;
  std::vector<FloatStringVector*> copy;
  copy.reserve(other.m_table.size());
  for (const FloatStringVector* row : other.m_table) copy.push_back(new FloatStringVector(*row));
  for (FloatStringVector* row : m_table) delete row;
  m_table = std::move(copy);
  m_columns = other.m_columns;
  m_rows = other.m_rows;
  return *this;
}

FloatStringMatrix::~FloatStringMatrix() {
  for (FloatStringVector* row : m_table) delete row;
}

void FloatStringMatrix::InsertRow(int pos, int n) {
  if (n <= 0) return;
  if (pos > m_rows + 1) pos = m_rows + 1;
  if (pos < 1) pos = 1;
  if (m_rows < 10 && n > 100) m_table.reserve(static_cast<std::size_t>(m_rows + n + 5));
  std::vector<FloatStringVector*> added;
  added.reserve(static_cast<std::size_t>(n));
  try {
    for (int i = 0; i < n; ++i) added.push_back(new FloatStringVector(m_columns));
    m_table.insert(m_table.begin() + (pos - 1), added.begin(), added.end());
  } catch (...) {
    for (FloatStringVector* row : added) delete row;
    throw;
  }
  m_rows += n;
}

void FloatStringMatrix::InsertColumn(int pos, int n) {
  if (n <= 0) return;
  if (pos > m_columns + 1) pos = m_columns + 1;
  if (pos < 1) pos = 1;
  for (FloatStringVector* row : m_table) row->Insert(pos, n);
  m_columns += n;
}

void FloatStringMatrix::RemoveRow(int pos, int n) {
  if (n <= 0) return;
  for (int r = pos; r < pos + n; ++r) delete m_table[static_cast<std::size_t>(r - 1)];
  m_table.erase(m_table.begin() + (pos - 1), m_table.begin() + (pos - 1 + n));
  m_rows -= n;
}

void FloatStringMatrix::RemoveColumn(int pos, int n) {
  if (n <= 0) return;
  for (FloatStringVector* row : m_table) row->Remove(pos, n);
  m_columns -= n;
}

void FloatStringMatrix::Transpose() {
  const int oldColumns = m_columns;
  const int oldRows = m_rows;
  const int size = std::max(oldColumns, oldRows);
  if (size == 0) return;
  // Square it first, then swap across the diagonal, then drop the surplus.
  if (oldColumns < size) InsertColumn(oldColumns + 1, size - oldColumns);
  if (oldRows < size) InsertRow(oldRows + 1, size - oldRows);
  for (int r = 1; r <= size; ++r)
    for (int c = r + 1; c <= size; ++c) {
      FloatString held;
      held.Transfer(Cell(c, r));
      Cell(c, r).Transfer(Cell(r, c));
      Cell(r, c).Transfer(held);
    }
  // Now the table has oldRows columns and oldColumns rows.
  if (oldColumns < size) RemoveRow(oldColumns + 1, size - oldColumns);
  if (oldRows < size) RemoveColumn(oldRows + 1, size - oldRows);
  m_columns = oldRows;
  m_rows = oldColumns;
}
