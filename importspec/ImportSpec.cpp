/*
 * Keeps a role for each row and column, together with a table per axis giving the first line that
 * holds each role, so that lookups need no scan. A single role change runs through Set, which
 * updates the table step by step; edits of the shape change the role vector and then call
 * RebuildFirst. Both must leave vector and table in agreement, because the GetFirst and GetNext
 * walks start from the table and continue in the vector. Callbacks announce a line before its role
 * is overwritten. An optional owned second specification, the defaults, supplies roles for Reset
 * and can follow edits on request.
 */
#include "importspec/ImportSpec.h"

#include <string>

#include "utilities/Exception.h"

namespace {

bool IsRowRole(ImportSpec::RowColType role) {
  return role == ImportSpec::Data || role == ImportSpec::Excluded || role == ImportSpec::PrimaryVarID ||
         role == ImportSpec::SecondaryVarID;
}

// Relies on the enum order: the column roles run from 0 to 16, and the two variable identifier
// roles, meant for rows, come after them.
bool IsColumnRole(ImportSpec::RowColType role) { return role >= ImportSpec::Data && role <= ImportSpec::YBatchCondition; }

// Set demotes the previous holder for these roles, so a role added here can no longer be held by
// two lines of that axis.
bool IsUniqueRole(ImportSpec::RowColType role, bool column) {
  if (column) return role == ImportSpec::PrimaryObsID || role == ImportSpec::BatchID || role == ImportSpec::PhaseID;
  return role == ImportSpec::PrimaryVarID;
}

void CheckRole(ImportSpec::RowColType role, bool column) {
  if (column ? !IsColumnRole(role) : !IsRowRole(role))
    throw InvalidArgument(column ? "The role cannot be held by a column." : "The role cannot be held by a row.");
}

// Gives -1 both for a role absent from the table and for one that no line holds.
int FirstOf(const std::map<ImportSpec::RowColType, int>& table, ImportSpec::RowColType role) {
  auto found = table.find(role);
  return found != table.end() ? found->second : -1;
}

}  // namespace

// No defaults exist yet, so Reset makes all lines Data in spite of the true.
ImportSpec::ImportSpec(int rows, int columns) { Reset(rows, columns, true); }

ImportSpec::ImportSpec(const ImportSpec& other) : ImportSpec(1, 1) { *this = other; }

ImportSpec& ImportSpec::operator=(const ImportSpec& other) {
  if (this == &other) return *this;
  m_firstRow = other.m_firstRow;
  m_firstCol = other.m_firstCol;
  m_rowRoles = other.m_rowRoles;
  m_colRoles = other.m_colRoles;
  m_fileIndexRow = other.m_fileIndexRow;
  m_fileIndexColumn = other.m_fileIndexColumn;
  // The copy includes the defaults of the defaults, through the copy constructor. It is made
  // before the old defaults are deleted, so assigning from an object's own defaults still reads
  // live data.
  ImportSpec* copy = other.m_defaults != nullptr ? new ImportSpec(*other.m_defaults) : nullptr;
  delete m_defaults;
  m_defaults = copy;
  return *this;
}

ImportSpec::~ImportSpec() { delete m_defaults; }

void ImportSpec::CheckRow(int row) const {
  if (row < 1 || row > SizeRows()) throw InvalidArgument("The row lies outside the import specification.");
}

void ImportSpec::CheckCol(int column) const {
  if (column < 1 || column > SizeCols()) throw InvalidArgument("The column lies outside the import specification.");
}

ImportSpec::RowColType ImportSpec::GetRowType(int row) const {
  CheckRow(row);
  return m_rowRoles[static_cast<std::size_t>(row - 1)];
}

ImportSpec::RowColType ImportSpec::GetColType(int column) const {
  CheckCol(column);
  return m_colRoles[static_cast<std::size_t>(column - 1)];
}

int ImportSpec::GetFirstRow(RowColType role) const {
  // Column roles ask for the data rows.
  if (!IsRowRole(role)) role = Data;
  return FirstOf(m_firstRow, role);
}

// Takes the result of GetFirstRow or of an earlier call; -1 is passed through as -1. The name row
// is unique and so never has a next one. Column roles walk the data rows, as in GetFirstRow.
int ImportSpec::GetNextRow(RowColType role, int row) const {
  if (row <= 0 || role == PrimaryVarID) return -1;
  if (!IsRowRole(role)) role = Data;
  for (int n = row + 1; n <= SizeRows(); ++n)
    if (m_rowRoles[static_cast<std::size_t>(n - 1)] == role) return n;
  return -1;
}

int ImportSpec::GetFirstCol(RowColType role) const {
  // For the variable identifier roles the columns wanted are those that carry variables, Data or
  // Qualitative. The tests for less than 1 keep a missing role's -1 from winning the minimum: -1
  // and 4 must give 4.
  if (role == PrimaryVarID || role == SecondaryVarID) {
    const int data = FirstOf(m_firstCol, Data), qualitative = FirstOf(m_firstCol, Qualitative);
    if (data < 1) return qualitative;
    if (qualitative < 1) return data;
    return std::min(data, qualitative);
  }
  return FirstOf(m_firstCol, role);
}

// Unlike GetNextRow, this accepts 0 and then searches from column 1. For the five roles in the
// first test the walk ends after the first column, so SizeCols counts at most 1 for them.
int ImportSpec::GetNextCol(RowColType role, int column) const {
  if (role == PrimaryObsID || role == BatchID || role == PhaseID || role == Time || role == Maturity) return -1;
  if (column < 0) return -1;
  for (int n = column + 1; n <= SizeCols(); ++n) {
    const RowColType held = m_colRoles[static_cast<std::size_t>(n - 1)];
    if (role == PrimaryVarID || role == SecondaryVarID) {
      if (held == Data || held == Qualitative) return n;
    } else if (held == role) {
      return n;
    }
  }
  return -1;
}

// Counts data rows when given a column role, because both walking methods substitute Data.
int ImportSpec::SizeRows(RowColType role) const {
  int count = 0;
  for (int n = GetFirstRow(role); n > 0; n = GetNextRow(role, n)) ++count;
  return count;
}

int ImportSpec::SizeCols(RowColType role) const {
  int count = 0;
  for (int n = GetFirstCol(role); n > 0; n = GetNextCol(role, n)) ++count;
  return count;
}

// Finds a batch condition of any of the four kinds; pass 0 to start at the first column.
int ImportSpec::GetNextBCColumn(int column) const {
  if (column < 0) return -1;
  for (int n = column + 1; n <= SizeCols(); ++n)
    if (IsBatchCondition(m_colRoles[static_cast<std::size_t>(n - 1)])) return n;
  return -1;
}

bool ImportSpec::IsVariable(RowColType role, bool withBatchConditions) {
  switch (role) {
    case Data: case Qualitative: case YQualitative: case YVariable: case YDateTime: case DateTime: case Time:
    case Maturity:
      return true;
    case BatchCondition: case QualBatchCondition: case YQualBatchCondition: case YBatchCondition:
      return withBatchConditions;
    default:
      return false;
  }
}

// Depends on the four batch condition roles staying next to each other in the enum, 13 to 16.
bool ImportSpec::IsBatchCondition(RowColType role) { return role >= BatchCondition && role <= YBatchCondition; }

// Both checks come before the callback, so a rejected call neither notifies nor changes anything.
// The notify flag covers this row only; Set announces a demoted holder regardless.
void ImportSpec::SetRow(int row, RowColType role, bool notify) {
  CheckRow(row);
  CheckRole(role, false);
  if (notify && m_rowCallback) m_rowCallback(row);
  Set(m_firstRow, m_rowRoles, row, role, false);
}

void ImportSpec::SetCol(int column, RowColType role, bool alsoDefaults, bool notify) {
  CheckCol(column);
  CheckRole(role, true);
  if (notify && m_colCallback) m_colCallback(column);
  Set(m_firstCol, m_colRoles, column, role, true);
  // The defaults may have fewer columns than this specification, hence the size test. The false
  // stops the change from going on to the defaults of the defaults.
  if (alsoDefaults && m_defaults != nullptr && column <= m_defaults->SizeCols())
    m_defaults->SetCol(column, role, false, true);
}

// Expects n and role to be checked by the caller. Keeps the first-holder table exact without a
// rebuild, in three steps: free a unique role, take n out of its old role, enter it under the new
// one.
void ImportSpec::Set(FirstTable& first, std::vector<RowColType>& roles, int n, RowColType role, bool column) {
  if (IsUniqueRole(role, column)) {
    const int holder = FirstOf(first, role);
    if (holder > 0) {
      const RoleCallback& callback = column ? m_colCallback : m_rowCallback;
      if (callback) callback(holder);
      // Excluded is not unique, so the recursion goes one level deep. The holder may be n itself,
      // which is then excluded and given its role back below.
      Set(first, roles, holder, Excluded, column);
    }
  }
  const RowColType old = roles[static_cast<std::size_t>(n - 1)];
  if (FirstOf(first, old) == n) {
    // Roles several lines may hold move on to their next holder; a unique
    // role has none.
    int next = -1;
    if (!IsUniqueRole(old, column))
      for (int k = n + 1; k <= static_cast<int>(roles.size()); ++k)
        if (roles[static_cast<std::size_t>(k - 1)] == old) {
          next = k;
          break;
        }
    first[old] = next;
  }
  roles[static_cast<std::size_t>(n - 1)] = role;
  int& entry = first[role];
  if (first.count(role) == 0 || entry == -1 || entry == 0 || entry > n) entry = n;
}

void ImportSpec::RebuildFirst(FirstTable& first, const std::vector<RowColType>& roles, bool column) {
  first.clear();
  if (column) {
    for (int r = Data; r <= YBatchCondition; ++r) first[static_cast<RowColType>(r)] = -1;
  } else {
    for (RowColType r : {Data, Excluded, PrimaryVarID, SecondaryVarID}) first[r] = -1;
  }
  // Running backwards lets the lowest line write last: for Data, Excluded, Data the entry for Data
  // is 3, then 1.
  for (int n = static_cast<int>(roles.size()); n >= 1; --n) first[roles[static_cast<std::size_t>(n - 1)]] = n;
}

ImportSpec::DateTimeInfo ImportSpec::CreateDateTimeInfo(DateTimeVariableInfo::eParseType parseType,
                                                        const CString& format, const CString& displayFormat,
                                                        const OvTimeUtl::SimpDateTime& referenceTime,
                                                        DateTimeVariableInfo::eTimeAccuracy accuracy) {
  DateTimeInfo info;
  info.parseType = parseType;
  info.format = format;
  info.displayFormat = displayFormat;
  info.referenceTime = referenceTime;
  info.timeAccuracy = accuracy;
  return info;
}

void ImportSpec::AddDateTimeInfo(int column, const DateTimeInfo& info) { m_dateTimeInfos.emplace(column, info); }

// Builds a new map so that shifted keys cannot collide with ones not yet moved. With infos at 2, 3
// and 5, inserting at 3 gives 2, 4 and 6; removing 3 drops its info and gives 2 and 4.
void ImportSpec::UpdateDateTimeInfoColumnIx(int column, bool inserted) {
  std::map<int, DateTimeInfo> moved;
  for (const auto& entry : m_dateTimeInfos) {
    if (entry.first < column) moved.emplace(entry.first, entry.second);
    else if (inserted) moved.emplace(entry.first + 1, entry.second);
    else if (entry.first > column) moved.emplace(entry.first - 1, entry.second);
  }
  m_dateTimeInfos.swap(moved);
}

void ImportSpec::Reset(int rows, int columns, bool useDefaults) {
  if (rows < 0 || columns < 0) throw InvalidArgument("The import specification cannot have a negative size.");
  if (useDefaults && m_defaults != nullptr) {
    // Lines beyond the end of the defaults become Excluded, not Data: defaults with 2 columns laid
    // over 4 leave columns 3 and 4 excluded.
    auto lay = [](const std::vector<RowColType>& from, int n) {
      std::vector<RowColType> roles(static_cast<std::size_t>(n), Excluded);
      for (int k = 0; k < n && k < static_cast<int>(from.size()); ++k)
        roles[static_cast<std::size_t>(k)] = from[static_cast<std::size_t>(k)];
      return roles;
    };
    m_rowRoles = lay(m_defaults->m_rowRoles, rows);
    m_colRoles = lay(m_defaults->m_colRoles, columns);
  } else {
    m_rowRoles.assign(static_cast<std::size_t>(rows), Data);
    m_colRoles.assign(static_cast<std::size_t>(columns), Data);
  }
  RebuildFirst(m_firstRow, m_rowRoles, false);
  RebuildFirst(m_firstCol, m_colRoles, true);
  m_fileIndexRow = -1;
  m_fileIndexColumn = -1;
}

void ImportSpec::SetDefaults(const ImportSpec* defaults) const {
  delete m_defaults;
  m_defaults = nullptr;
  if (defaults == nullptr) return;
  if (defaults->SizeRows() == SizeRows() && defaults->SizeCols() == SizeCols()) {
    m_defaults = new ImportSpec(*defaults);
    return;
  }
  // With a different size only the roles are taken over. Surplus lines of the given defaults are
  // dropped, and lines they lack keep the Data role from the constructor.
  ImportSpec* shaped = new ImportSpec(SizeRows(), SizeCols());
  for (int r = 1; r <= std::min(SizeRows(), defaults->SizeRows()); ++r)
    shaped->Set(shaped->m_firstRow, shaped->m_rowRoles, r, defaults->GetRowType(r), false);
  for (int c = 1; c <= std::min(SizeCols(), defaults->SizeCols()); ++c)
    shaped->Set(shaped->m_firstCol, shaped->m_colRoles, c, defaults->GetColType(c), true);
  m_defaults = shaped;
}

// start may be one past the last line, which appends. All checks precede the first change.
void ImportSpec::InsertLines(bool column, int start, int count, RowColType role) {
  std::vector<RowColType>& roles = column ? m_colRoles : m_rowRoles;
  FirstTable& first = column ? m_firstCol : m_firstRow;
  int& fileIndex = column ? m_fileIndexColumn : m_fileIndexRow;
  if (start < 1 || start > static_cast<int>(roles.size()) + 1 || count < 0)
    throw InvalidArgument("The lines to insert lie outside the import specification.");
  CheckRole(role, column);
  // A file index line at or after start moves along: inserting 2 lines at 3 turns 5 into 7 and
  // leaves 2 alone.
  if (fileIndex > 0 && fileIndex >= start) fileIndex += count;
  // New lines enter as Excluded and get their role through Set, which keeps a unique role unique:
  // two lines inserted as BatchID leave only the second with it, and an earlier holder is demoted.
  roles.insert(roles.begin() + (start - 1), static_cast<std::size_t>(count), Excluded);
  RebuildFirst(first, roles, column);
  for (int n = start; n < start + count; ++n) Set(first, roles, n, role, column);
  if (column)
    for (int k = 0; k < count; ++k) UpdateDateTimeInfoColumnIx(start, true);
}

void ImportSpec::RemoveLines(bool column, int start, int count) {
  std::vector<RowColType>& roles = column ? m_colRoles : m_rowRoles;
  FirstTable& first = column ? m_firstCol : m_firstRow;
  int& fileIndex = column ? m_fileIndexColumn : m_fileIndexRow;
  if (start < 1 || count < 0 || start + count - 1 > static_cast<int>(roles.size()))
    throw InvalidArgument("The lines to remove lie outside the import specification.");
  const RoleCallback& callback = column ? m_colCallback : m_rowCallback;
  // Callbacks run before the erase, while the positions still name the lines to be removed.
  if (callback)
    for (int n = start; n < start + count; ++n) callback(n);
  roles.erase(roles.begin() + (start - 1), roles.begin() + (start - 1 + count));
  if (fileIndex >= start && fileIndex < start + count) fileIndex = -1;
  else if (fileIndex >= start + count) fileIndex -= count;
  RebuildFirst(first, roles, column);
  // The position stays at start, because each removal moves the next column's info there.
  if (column)
    for (int k = 0; k < count; ++k) UpdateDateTimeInfoColumnIx(start, false);
}

void ImportSpec::AddRow(int start, int count, RowColType role, bool alsoDefaults) {
  InsertLines(false, start, count, role);
  if (alsoDefaults && m_defaults != nullptr) m_defaults->InsertLines(false, start, count, role);
}

void ImportSpec::AddColumn(int start, int count, RowColType role, bool alsoDefaults) {
  InsertLines(true, start, count, role);
  if (alsoDefaults && m_defaults != nullptr) m_defaults->InsertLines(true, start, count, role);
}

void ImportSpec::RemoveRow(int start, int count, bool alsoDefaults) {
  RemoveLines(false, start, count);
  if (alsoDefaults && m_defaults != nullptr) m_defaults->RemoveLines(false, start, count);
}

void ImportSpec::RemoveColumn(int start, int count, bool alsoDefaults) {
  RemoveLines(true, start, count);
  if (alsoDefaults && m_defaults != nullptr) m_defaults->RemoveLines(true, start, count);
}

// Non-Data lines are announced first, while the old roles can still be queried; each new line is
// announced again before its role is set.
void ImportSpec::Transpose() {
  if (m_colCallback)
    for (int c = 1; c <= SizeCols(); ++c)
      if (GetColType(c) != Data) m_colCallback(c);
  if (m_rowCallback)
    for (int r = 1; r <= SizeRows(); ++r)
      if (GetRowType(r) != Data) m_rowCallback(r);
  // Reset overwrites both role vectors, so the mapping below works from copies.
  const std::vector<RowColType> oldCols = m_colRoles, oldRows = m_rowRoles;
  const int fileRow = m_fileIndexRow, fileColumn = m_fileIndexColumn;
  Reset(static_cast<int>(oldCols.size()), static_cast<int>(oldRows.size()), false);
  m_fileIndexRow = fileRow;
  m_fileIndexColumn = fileColumn;
  for (int j = 1; j <= static_cast<int>(oldCols.size()); ++j) {
    RowColType role = Data;
    // Rows have only four roles, so the mapping loses detail: a BatchID column becomes a
    // SecondaryVarID row, and a second transposition makes it SecondaryObsID. Qualitative columns
    // become excluded rows, and the remaining variables plain Data.
    switch (oldCols[static_cast<std::size_t>(j - 1)]) {
      case Qualitative: case YQualitative: case QualBatchCondition: case YQualBatchCondition: case Excluded:
        role = Excluded;
        break;
      case PrimaryObsID: role = PrimaryVarID; break;
      case SecondaryObsID: case BatchID: case PhaseID: role = SecondaryVarID; break;
      default: role = Data; break;
    }
    if (m_rowCallback) m_rowCallback(j);
    Set(m_firstRow, m_rowRoles, j, role, false);
  }
  for (int j = 1; j <= static_cast<int>(oldRows.size()); ++j) {
    RowColType role = Data;
    switch (oldRows[static_cast<std::size_t>(j - 1)]) {
      case PrimaryVarID: role = PrimaryObsID; break;
      case SecondaryVarID: role = SecondaryObsID; break;
      case Excluded: role = Excluded; break;
      default: role = Data; break;
    }
    if (m_colCallback) m_colCallback(j);
    Set(m_firstCol, m_colRoles, j, role, true);
  }
  m_dateTimeInfos.clear();
}
