#include "worksheet/model/FieldArray.h"

#include <algorithm>

#include "worksheet/interface/BaseWorksheetInterface.h"

namespace {

// Moves every entry of a sorted store by -n inside [first, last], dropping
// those that leave the range; shared by definitions and sizes.
template <class Entry, class GetIndex, class SetIndex>
void ScrollSorted(std::vector<Entry>& entries, int first, int last, int n, GetIndex getIndex, SetIndex setIndex) {
  if (n == 0) return;
  std::vector<Entry> kept;
  kept.reserve(entries.size());
  for (Entry& e : entries) {
    const int index = getIndex(e);
    if (index < first || index > last) {
      kept.push_back(std::move(e));
      continue;
    }
    const int moved = index - n;
    if (moved < first || moved > last) continue;
    setIndex(e, moved);
    kept.push_back(std::move(e));
  }
  std::stable_sort(kept.begin(), kept.end(), [&](const Entry& a, const Entry& b) { return getIndex(a) < getIndex(b); });
  entries = std::move(kept);
}

}  // namespace

// ---- FieldArray ----

FieldArray::FieldArray(int index) : m_index(index) {}

std::size_t FieldArray::LowerBound(int index) const {
  return static_cast<std::size_t>(
      std::lower_bound(m_fields.begin(), m_fields.end(), index,
                       [](const std::unique_ptr<FieldDef>& f, int i) { return f->GetIndex() < i; }) -
      m_fields.begin());
}

FieldDef* FieldArray::GetField(int index) {
  const std::size_t at = LowerBound(index);
  return at < m_fields.size() && m_fields[at]->GetIndex() == index ? m_fields[at].get() : nullptr;
}

const FieldDef* FieldArray::GetField(int index) const { return const_cast<FieldArray*>(this)->GetField(index); }

int FieldArray::GetArrayIndexByIndex(int index) const {
  const std::size_t at = LowerBound(index);
  return at < m_fields.size() && m_fields[at]->GetIndex() == index ? static_cast<int>(at) + 1 : 0;
}

FieldDef* FieldArray::AddField(int index, const FieldDef* value) {
  auto field = std::make_unique<FieldDef>(value);
  field->SetIndex(index);
  FieldDef* added = field.get();
  m_fields.insert(m_fields.begin() + static_cast<std::ptrdiff_t>(LowerBound(index)), std::move(field));
  return added;
}

void FieldArray::RemoveSetting(int index) {
  const int slot = GetArrayIndexByIndex(index);
  if (slot > 0) m_fields.erase(m_fields.begin() + (slot - 1));
}

void FieldArray::Expand(int first, int n) {
  for (auto& f : m_fields)
    if (f->GetIndex() >= first) f->SetIndex(f->GetIndex() + n);
}

void FieldArray::Contract(int first, int n) {
  if (n <= 0) return;
  std::erase_if(m_fields, [&](const std::unique_ptr<FieldDef>& f) {
    return f->GetIndex() >= first && f->GetIndex() < first + n;
  });
  for (auto& f : m_fields)
    if (f->GetIndex() >= first + n) f->SetIndex(f->GetIndex() - n);
}

void FieldArray::Scroll(int first, int last, int n) {
  ScrollSorted(
      m_fields, first, last, n, [](const std::unique_ptr<FieldDef>& f) { return f->GetIndex(); },
      [](std::unique_ptr<FieldDef>& f, int i) { f->SetIndex(i); });
}

// ---- FieldMatrix ----

FieldMatrix::FieldMatrix(BaseWorksheetInterface* owner) : m_owner(owner) {}

std::size_t FieldMatrix::LowerBound(int col) const {
  return static_cast<std::size_t>(
      std::lower_bound(m_columns.begin(), m_columns.end(), col,
                       [](const std::unique_ptr<FieldArray>& a, int c) { return a->GetIndex() < c; }) -
      m_columns.begin());
}

int FieldMatrix::GetIndexByCol(int col) const {
  const std::size_t at = LowerBound(col);
  return at < m_columns.size() && m_columns[at]->GetIndex() == col ? static_cast<int>(at) + 1 : 0;
}

FieldArray* FieldMatrix::Column(int col) {
  const int slot = GetIndexByCol(col);
  return slot > 0 ? m_columns[static_cast<std::size_t>(slot - 1)].get() : nullptr;
}

const FieldArray* FieldMatrix::Column(int col) const { return const_cast<FieldMatrix*>(this)->Column(col); }

FieldDef* FieldMatrix::GetField(int col, int row) {
  FieldArray* column = Column(col);
  return column ? column->GetField(row) : nullptr;
}

const FieldDef* FieldMatrix::GetField(int col, int row) const {
  const FieldArray* column = Column(col);
  return column ? column->GetField(row) : nullptr;
}

FieldDef* FieldMatrix::GetOrCreateField(int col, int row) {
  if (FieldDef* field = GetField(col, row)) return field;
  FieldDef seed;
  if (m_owner != nullptr) seed = *m_owner->GetFieldDef(col, row, true);
  return AddField(col, row, &seed);
}

FieldDef* FieldMatrix::AddField(int col, int row, const FieldDef* value) {
  FieldArray* column = Column(col);
  if (column == nullptr) {
    auto added = std::make_unique<FieldArray>(col);
    column = added.get();
    m_columns.insert(m_columns.begin() + static_cast<std::ptrdiff_t>(LowerBound(col)), std::move(added));
  }
  return column->AddField(row, value);
}

void FieldMatrix::RemoveSetting(int col, int row) {
  if (FieldArray* column = Column(col)) column->RemoveSetting(row);
}

void FieldMatrix::AddColumn(int first, int n) {
  for (auto& c : m_columns)
    if (c->GetIndex() >= first) c->SetIndex(c->GetIndex() + n);
}

void FieldMatrix::DeleteColumn(int first, int n) {
  if (n <= 0) return;
  std::erase_if(m_columns, [&](const std::unique_ptr<FieldArray>& c) {
    return c->GetIndex() >= first && c->GetIndex() < first + n;
  });
  for (auto& c : m_columns)
    if (c->GetIndex() >= first + n) c->SetIndex(c->GetIndex() - n);
}

void FieldMatrix::AddRow(int first, int n) {
  for (auto& c : m_columns) c->Expand(first, n);
}

void FieldMatrix::DeleteRow(int first, int n) {
  for (auto& c : m_columns) c->Contract(first, n);
}

void FieldMatrix::ScrollRows(int first, int last, int n) {
  for (auto& c : m_columns) c->Scroll(first, last, n);
}
