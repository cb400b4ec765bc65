// The type model of the small import page: the row and column type lists,
// marking by the type buttons, search and exclude, keeping the lists in
// step with the sheet, and the colour of every cell.
#include <algorithm>

#include "platform/classlib/CCmdUI.h"
#include "platform/win/MessageBox.h"
#include "utilities/strings/OvString.h"
#include "winframework/dialogs/OvInputDialog.h"
#include "worksheet/miniimport/MiniImportPage.h"
#include "worksheet/window/VirtualWorksheet.h"

namespace OvMiniImport {

const InDataTypes* Page::Type(int number) const {
  return number >= 1 && number <= static_cast<int>(m_types->size()) ? &(*m_types)[static_cast<std::size_t>(number - 1)]
                                                                     : nullptr;
}

int Page::LastExcludeType() const {
  int found = -1;
  for (std::size_t i = 0; i < m_types->size(); ++i)
    if ((*m_types)[i].Has(InDataTypes::Exclude)) found = static_cast<int>(i) + 1;
  return found;
}

void Page::SetDataTypes(TypeList* types) {
  if (types == nullptr) return;
  m_types.reset(types);
}

void Page::SizeTypeLists() {
  m_columnTypes.resize(static_cast<std::size_t>(std::max(0, SizeColumns())), m_defaultColumnType);
  m_rowTypes.resize(static_cast<std::size_t>(std::max(0, SizeRows())), m_defaultRowType);
}

void Page::SetColumnType(int column, int type) {
  const InDataTypes* t = Type(type);
  if (t && (t->Has(InDataTypes::OneColumn) || t->Has(InDataTypes::OneRowOrColumn))) {
    const int holder = FindNextColumn(type, 0);
    if (holder > 0) m_columnTypes[static_cast<std::size_t>(holder - 1)] = m_defaultColumnType;
  }
  if (column >= 1 && column <= static_cast<int>(m_columnTypes.size()))
    m_columnTypes[static_cast<std::size_t>(column - 1)] = type;
}

void Page::SetRowType(int row, int type) {
  const InDataTypes* t = Type(type);
  if (t && (t->Has(InDataTypes::OneRow) || t->Has(InDataTypes::OneRowOrColumn))) {
    const int holder = FindNextRow(type, 0);
    if (holder > 0) m_rowTypes[static_cast<std::size_t>(holder - 1)] = m_defaultRowType;
  }
  if (row >= 1 && row <= static_cast<int>(m_rowTypes.size())) m_rowTypes[static_cast<std::size_t>(row - 1)] = type;
}

int Page::FindTypeStr(const char* name) const {
  for (std::size_t i = 0; i < m_types->size(); ++i)
    if (name != nullptr && (*m_types)[i].name == name) return static_cast<int>(i) + 1;
  return -1;
}

int Page::GetCols(const char* name) {
  const int type = FindTypeStr(name);
  return type < 0 ? 0 : static_cast<int>(std::count(m_columnTypes.begin(), m_columnTypes.end(), type));
}

int Page::GetRows(const char* name) {
  const int type = FindTypeStr(name);
  return type < 0 ? 0 : static_cast<int>(std::count(m_rowTypes.begin(), m_rowTypes.end(), type));
}

int Page::FindNextColumn(int type, int start) {
  for (std::size_t i = static_cast<std::size_t>(std::max(0, start)); i < m_columnTypes.size(); ++i)
    if (m_columnTypes[i] == type) return static_cast<int>(i) + 1;
  return -1;
}

int Page::FindNextRow(int type, int start) {
  for (std::size_t i = static_cast<std::size_t>(std::max(0, start)); i < m_rowTypes.size(); ++i)
    if (m_rowTypes[i] == type) return static_cast<int>(i) + 1;
  return -1;
}

int Page::FindNextColumn(int start, int& found, int type1, int type2, int type3) {
  for (std::size_t i = static_cast<std::size_t>(std::max(0, start)); i < m_columnTypes.size(); ++i) {
    const int t = m_columnTypes[i];
    if (t == type1 || (type2 >= 0 && t == type2) || (type3 >= 0 && t == type3)) {
      found = t;
      return static_cast<int>(i) + 1;
    }
  }
  return -1;
}

void Page::ResetFormating(int rowType, int columnType) {
  m_columnTypes.assign(static_cast<std::size_t>(std::max(0, SizeColumns())), columnType);
  m_rowTypes.assign(static_cast<std::size_t>(std::max(0, SizeRows())), rowType);
}

void Page::AddColumn(int column, int count) { m_interface->AddColumn(column, count); }

void Page::Redraw() {
  if (VirtualWorksheet* window = m_interface->GetWorksheet()) window->Reset();
}

void Page::OnButton(int type) {
  const InDataTypes* t = Type(type);
  if (t == nullptr) return;
  const int regions = m_interface->SizeSelectionRegions();
  for (int i = 1; i <= regions; ++i) {
    const SelectionData* region = m_interface->GetSelection(i);
    if (region == nullptr) break;
    const bool wholeRows = region->IsAllColsSelected(), wholeColumns = region->IsAllRowsSelected();
    int c1, c2, r1, r2;
    region->GetColSelection(&c1, &c2);
    region->GetRowSelection(&r1, &r2);
    const bool manyRows = r2 > r1, manyColumns = c2 > c1;
    const char* refusal = nullptr;
    if (t->Has(InDataTypes::OneRowOrColumn) && ((manyRows && manyColumns) || i > 1))
      refusal = "You can only select one row or column.";
    else if (t->Has(InDataTypes::OneRow) && (manyRows || i > 1))
      refusal = "You can only select one row.";
    else if (t->Has(InDataTypes::OneColumn) && (manyColumns || i > 1))
      refusal = "You can only select one column.";
    else if (t->Has(InDataTypes::EntireRow) && !wholeRows)
      refusal = "You must select the entire row.";
    else if (t->Has(InDataTypes::EntireColumn) && !wholeColumns)
      refusal = "You must select the entire column.";
    else if (t->Has(InDataTypes::RowOrColumn) && !wholeRows && !wholeColumns)
      refusal = "You must select the entire row or column.";
    if (refusal != nullptr) {
      OvMessageBox(this, refusal, nullptr, MB_OK);
      return;
    }
    const int holderColumn = FindNextColumn(type, 0), holderRow = FindNextRow(type, 0);
    // Whole columns for a column type, whole rows for a row type; otherwise
    // rows unless the region is whole columns.
    bool columns;
    if ((t->Has(InDataTypes::EntireColumn) || t->Has(InDataTypes::RowOrColumn)) && wholeColumns) columns = true;
    else if ((t->Has(InDataTypes::EntireRow) || t->Has(InDataTypes::RowOrColumn)) && wholeRows) columns = false;
    else columns = wholeColumns;
    if (columns) {
      if ((t->Has(InDataTypes::OneColumn) || t->Has(InDataTypes::OneRowOrColumn)) && holderColumn > 0)
        m_columnTypes[static_cast<std::size_t>(holderColumn - 1)] = m_defaultColumnType;
      if (t->Has(InDataTypes::OneRowOrColumn) && holderRow > 0)
        m_rowTypes[static_cast<std::size_t>(holderRow - 1)] = m_defaultRowType;
      for (int c = c1; c <= c2 && c <= static_cast<int>(m_columnTypes.size()); ++c)
        m_columnTypes[static_cast<std::size_t>(c - 1)] = type;
    } else {
      if ((t->Has(InDataTypes::OneRow) || t->Has(InDataTypes::OneRowOrColumn)) && holderRow > 0)
        m_rowTypes[static_cast<std::size_t>(holderRow - 1)] = m_defaultRowType;
      if (t->Has(InDataTypes::OneRowOrColumn) && holderColumn > 0)
        m_columnTypes[static_cast<std::size_t>(holderColumn - 1)] = m_defaultColumnType;
      for (int r = r1; r <= r2 && r <= static_cast<int>(m_rowTypes.size()); ++r)
        m_rowTypes[static_cast<std::size_t>(r - 1)] = type;
    }
  }
  Redraw();
}

void Page::OnExcludeType() {
  const SelectionData* region = m_interface->GetSelection(1);
  const bool oneRegion = region != nullptr && m_interface->SizeSelectionRegions() == 1;
  int c1 = 0, c2 = 0, r1 = 0, r2 = 0;
  if (region) {
    region->GetColSelection(&c1, &c2);
    region->GetRowSelection(&r1, &r2);
  }
  const bool oneColumn = oneRegion && region->IsAllRowsSelected() && !region->IsAllColsSelected() && c1 == c2;
  const bool oneRow = oneRegion && region->IsAllColsSelected() && !region->IsAllRowsSelected() && r1 == r2;
  if (!oneColumn && !oneRow) {
    OvMessageBox(this, "Please select one entire row or column.", nullptr, MB_OK | MB_ICONWARNING);
    return;
  }
  CString expression;
  const std::vector<CString> choices = {"Exclude all except those who match.", "Exclude the matching."};
  OvInputDialog dialog(this, "Search and exclude", "Please enter a search expression (including wild chars * and ?).",
                       "Expression:", expression, -1, nullptr, &choices);
  if (dialog.DoModal() != IDOK) return;
  const int choice = dialog.GetComboCurSel();
  const int exclude = LastExcludeType();
  if (exclude < 0) return;
  if (oneColumn) {
    for (int r = 1; r <= static_cast<int>(m_rowTypes.size()); ++r) {
      const int current = m_rowTypes[static_cast<std::size_t>(r - 1)];
      const InDataTypes* t = Type(current);
      if (current == exclude || (t && t->Has(InDataTypes::OneRow))) continue;
      const bool match = OvString::WildCardCompare(expression, m_interface->GetStringData(c1, r), false);
      if (match == (choice == 1)) m_rowTypes[static_cast<std::size_t>(r - 1)] = exclude;
    }
  } else {
    for (int c = 1; c <= static_cast<int>(m_columnTypes.size()); ++c) {
      const int current = m_columnTypes[static_cast<std::size_t>(c - 1)];
      const InDataTypes* t = Type(current);
      if (current == exclude || (t && t->Has(InDataTypes::OneColumn))) continue;
      const bool match = OvString::WildCardCompare(expression, m_interface->GetStringData(c, r1), false);
      if (match == (choice == 1)) m_columnTypes[static_cast<std::size_t>(c - 1)] = exclude;
    }
  }
  Redraw();
}

void Page::OnUpdateExcludeType(CCmdUI* cmd) {
  if (cmd) cmd->Enable(LastExcludeType() > 0);
}

void Page::UserResize(int first, int count, Interface::ResizeAction action) {
  auto insert = [](std::vector<int>& list, int at, int n, int value) {
    const std::size_t position = std::min(list.size(), static_cast<std::size_t>(std::max(0, at - 1)));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(position), static_cast<std::size_t>(std::max(0, n)), value);
  };
  auto erase = [](std::vector<int>& list, int at, int n) {
    const std::size_t from = std::min(list.size(), static_cast<std::size_t>(std::max(0, at - 1)));
    const std::size_t to = std::min(list.size(), from + static_cast<std::size_t>(std::max(0, n)));
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(from), list.begin() + static_cast<std::ptrdiff_t>(to));
  };
  switch (action) {
    case Interface::RowsAdded: insert(m_rowTypes, first, count, m_defaultRowType); break;
    case Interface::ColumnsAdded: insert(m_columnTypes, first, count, m_defaultColumnType); break;
    case Interface::RowsDeleted: erase(m_rowTypes, first, count); break;
    case Interface::ColumnsDeleted: erase(m_columnTypes, first, count); break;
    case Interface::Transposed: {
      std::swap(m_rowTypes, m_columnTypes);
      const int exclude = LastExcludeType();
      for (int& t : m_columnTypes) {
        const InDataTypes* type = Type(t);
        if (type && (type->Has(InDataTypes::OneRow) || type->Has(InDataTypes::EntireRow)))
          t = exclude > 0 ? exclude : m_defaultColumnType;
      }
      for (int& t : m_rowTypes) {
        const InDataTypes* type = Type(t);
        if (type && (type->Has(InDataTypes::OneColumn) || type->Has(InDataTypes::EntireColumn)))
          t = exclude > 0 ? exclude : m_defaultRowType;
      }
      bool rowOrColumnType = false;
      for (const InDataTypes& type : *m_types)
        if (type.Has(InDataTypes::RowOrColumn) && !type.Has(InDataTypes::Exclude)) rowOrColumnType = true;
      if (!rowOrColumnType) AutoColorSpreadSheet();
      break;
    }
  }
  Redraw();
}

const FieldDef* Page::GetDynamicFieldDef(int column, int row, int&) {
  const int n = static_cast<int>(m_types->size());
  if (column < 1 || row < 1 || column > static_cast<int>(m_columnTypes.size()) ||
      row > static_cast<int>(m_rowTypes.size()))
    return m_interface->GetDefaultFieldDef();
  const int ct = m_columnTypes[static_cast<std::size_t>(column - 1)], rt = m_rowTypes[static_cast<std::size_t>(row - 1)];
  if (ct < 1 || ct > n || rt < 1 || rt > n) return m_interface->GetDefaultFieldDef();
  const InDataTypes& columnType = (*m_types)[static_cast<std::size_t>(ct - 1)];
  const InDataTypes& rowType = (*m_types)[static_cast<std::size_t>(rt - 1)];
  return columnType.priority > rowType.priority ? columnType.GetFieldDef() : rowType.GetFieldDef();
}

}  // namespace OvMiniImport
