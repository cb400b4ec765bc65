// The automatic marking of a fresh table and the checks before the small
// import page can be left.
#include <sparsehash/dense_hash_set>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <strings.h>

#include "platform/win/MessageBox.h"
#include "worksheet/miniimport/MiniImportPage.h"

namespace OvMiniImport {

namespace {

// Equality that ignores case, and a hash over the lower-case characters
// (h = 5h + c).
struct CaselessHash {
  std::size_t operator()(const std::string& text) const {
    std::size_t h = 0;
    // The unsigned type matters, because tolower is undefined for negative values other than EOF.
    // "ab" gives 5 * 97 + 98 = 583, and "AB" gives the same.
    for (unsigned char c : text) h = 5 * h + static_cast<std::size_t>(std::tolower(c));
    return h;
  }
};
struct CaselessEqual {
  // Has to agree with CaselessHash: texts that compare equal must hash equal, or the set would
  // miss repeats that differ in case.
  bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) == 0; }
};

// The texts seen under a unique type. The set reserves the empty text as
// its empty key, so empty cells are skipped: they never count as repeats.
class SeenValues {
public:
  // dense_hash_set requires its empty key before the first insertion.
  SeenValues() { m_set.set_empty_key(std::string()); }
  void Clear() { m_set.clear(); }
  // False when text was there already.
  bool Insert(const std::string& text) { return text.empty() || m_set.insert(text).second; }

private:
  google::dense_hash_set<std::string, CaselessHash, CaselessEqual> m_set;
};

// The name is put in by text replacement, so the pattern is not run through a printf-style
// formatter.
CString Formatted(const char* pattern, const CString& name) {
  CString text(pattern);
  text.Replace("%s", name);
  return text;
}

// "The %s in row %d is not unique." with Batch ID and 7 becomes "The Batch ID in row 7 is not
// unique."
CString Formatted(const char* pattern, const CString& name, int number) {
  CString text = Formatted(pattern, name);
  CString digits;
  digits.Format("%d", number);
  text.Replace("%d", digits);
  return text;
}

}  // namespace

// Works on a clean marking: excludes empty rows, looks for type names near the top to find the
// header row, then marks a numeric column and the rows down to the header. A false result can
// still leave part of the marking in place.
bool Page::AutoColorSpreadSheet() {
  const int n = static_cast<int>(m_types->size());
  // Type numbers, with -1 for not found. The loop keeps the first match for each: x excludes rows,
  // l is numeric and not bound to entire rows, a is required and takes a single row.
  int x = -1, l = -1, a = -1;
  for (int i = 1; i <= n; ++i) {
    const InDataTypes& t = (*m_types)[static_cast<std::size_t>(i - 1)];
    if (x < 0 && t.Has(InDataTypes::Exclude) && !t.Has(InDataTypes::EntireColumn)) x = i;
    if (l < 0 && t.Has(InDataTypes::Numeric) && !t.Has(InDataTypes::EntireRow)) l = i;
    if (a < 0 && t.required &&
        ((t.Has(InDataTypes::EntireRow) && t.Has(InDataTypes::OneRow)) ||
         (t.Has(InDataTypes::RowOrColumn) && t.Has(InDataTypes::OneRowOrColumn))))
      a = i;
  }
  // Comes before any marking, since it would wipe out whatever was set earlier.
  ResetFormating(m_defaultRowType, m_defaultColumnType);
  const int rows = SizeRows(), cols = SizeColumns();
  if (x > 0) {
    for (int r = 1; r <= rows; ++r) {
      bool empty = true;
      for (int c = 1; c <= cols && empty; ++c) empty = m_interface->GetData(c, r).IsEmpty();
      if (empty) m_rowTypes[static_cast<std::size_t>(r - 1)] = x;
    }
  }
  int header = 0;
  for (int i = 1; i <= n; ++i) {
    const InDataTypes& t = (*m_types)[static_cast<std::size_t>(i - 1)];
    if (!t.Has(InDataTypes::EntireColumn)) continue;
    // The header needs at least one row below it, so the last row is left out: a table of three
    // rows is searched in rows 1 and 2, a long one in rows 1 to 4.
    for (int e = 1; e <= std::min(4, rows - 1); ++e)
      for (int f = 1; f <= std::min(10, cols); ++f) {
        if (strcasecmp(m_interface->GetData(f, e), t.name) != 0) continue;
        // Names found in two different rows, say 1 and 3, leave no single header row, so the
        // search gives up. Columns marked so far keep their types.
        if (header != 0 && header != e) {
          Redraw();
          return false;
        }
        m_columnTypes[static_cast<std::size_t>(f - 1)] = i;
        header = e;
      }
  }
  // Without a recognised name the first row is merely assumed to be the single required row, and
  // the result stays false.
  if (header == 0) {
    if (a > 0 && !m_rowTypes.empty()) m_rowTypes[0] = a;
    Redraw();
    return false;
  }
  // The first column still at the default type with a number right below the header gets the
  // numeric type; the break leaves further numeric columns alone.
  if (l > 0 && header + 1 <= rows) {
    for (int c = 1; c <= cols; ++c)
      if (m_columnTypes[static_cast<std::size_t>(c - 1)] == m_defaultColumnType && m_interface->IsFloat(c, header + 1)) {
        m_columnTypes[static_cast<std::size_t>(c - 1)] = l;
        break;
      }
  }
  // The rows down to the header row take the last type of the list.
  if (x > 0)
    for (int r = 1; r <= header; ++r) m_rowTypes[static_cast<std::size_t>(r - 1)] = n;
  // Has to follow the loop, which also covers the header row. With the header in row 3, rows 1 and
  // 2 keep the last type and row 3 ends up with a.
  if (a > 0) m_rowTypes[static_cast<std::size_t>(header - 1)] = a;
  Redraw();
  return true;
}

// Checks placement first and uniqueness second, and stops at the first problem, so the user sees
// one message at a time.
bool Page::CheckData() {
  auto fail = [this](const CString& message) {
    OvMessageBox(this, message, nullptr, MB_OK);
    return false;
  };
  const int n = static_cast<int>(m_types->size());
  for (int t = 1; t <= n; ++t) {
    const InDataTypes& type = (*m_types)[static_cast<std::size_t>(t - 1)];
    if (!type.required) continue;
    // Searching from 0 covers the table from its first column or row; a result above 0 means the
    // type is placed somewhere.
    const bool inColumn = FindNextColumn(t, 0) > 0, inRow = FindNextRow(t, 0) > 0;
    const bool oneOfEither = type.Has(InDataTypes::OneRowOrColumn);
    bool skipRowCheck = false;
    if ((type.Has(InDataTypes::EntireColumn) || type.Has(InDataTypes::RowOrColumn)) && !inColumn) {
      // For a type that may sit in either direction, a marked row makes up for the missing column.
      if (oneOfEither && inRow) {
        skipRowCheck = true;
      } else {
        return fail(type.Has(InDataTypes::Data)
                        ? CString("There is no data column!")
                        : Formatted("Please specify the column that contains the %s!", type.name));
      }
    }
    if (!skipRowCheck && (type.Has(InDataTypes::EntireRow) || type.Has(InDataTypes::RowOrColumn)) && !inRow &&
        !(oneOfEither && inColumn))
      return fail(type.Has(InDataTypes::Data) ? CString("There is no data row!")
                                              : Formatted("Please specify the %s row!", type.name));
  }
  std::set<int> dataTypes;
  for (int t = 1; t <= n; ++t)
    if ((*m_types)[static_cast<std::size_t>(t - 1)].Has(InDataTypes::Data)) dataTypes.insert(t);
  // Uniqueness is judged on cells that cross a data row or column, so without a data type there is
  // nothing to compare.
  if (dataTypes.empty()) return true;
  SeenValues seen;
  for (int u = 1; u <= n; ++u) {
    const InDataTypes& type = (*m_types)[static_cast<std::size_t>(u - 1)];
    if (!type.Has(InDataTypes::Unique)) continue;
    // Cleared for each type but not between its columns, so two columns of the same unique type
    // must not share a value either.
    seen.Clear();
    for (int c = 1; c <= static_cast<int>(m_columnTypes.size()); ++c) {
      if (m_columnTypes[static_cast<std::size_t>(c - 1)] != u) continue;
      for (int r = 1; r <= static_cast<int>(m_rowTypes.size()); ++r) {
        // Header and excluded rows are passed over unless their type counts as data, so a repeated
        // heading is no error.
        if (dataTypes.count(m_rowTypes[static_cast<std::size_t>(r - 1)]) == 0) continue;
        // Case is ignored: "Lot1" in row 2 and "LOT1" in row 5 fail at row 5, the later of the
        // two.
        if (!seen.Insert(static_cast<const char*>(m_interface->GetData(c, r)))) {
          // The cell is made active before the message appears, so the user finds the repeat at
          // once.
          m_interface->SetActiveCell(c, r);
          return fail(Formatted("The %s in row %d is not unique.", type.name, r));
        }
      }
    }
    // Starts over for the row direction, so a text found in a unique column may appear again in a
    // unique row.
    seen.Clear();
    for (int r = 1; r <= static_cast<int>(m_rowTypes.size()); ++r) {
      if (m_rowTypes[static_cast<std::size_t>(r - 1)] != u) continue;
      for (int c = 1; c <= static_cast<int>(m_columnTypes.size()); ++c) {
        // The same test with the roles swapped: along a unique row, the cells in data columns
        // count, and the message names the column.
        if (dataTypes.count(m_columnTypes[static_cast<std::size_t>(c - 1)]) == 0) continue;
        if (!seen.Insert(static_cast<const char*>(m_interface->GetData(c, r)))) {
          m_interface->SetActiveCell(c, r);
          return fail(Formatted("The %s in column %d is not unique.", type.name, c));
        }
      }
    }
  }
  return true;
}

}  // namespace OvMiniImport
