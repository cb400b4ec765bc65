#include "worksheet/model/DimensionArray.h"

#include <algorithm>

namespace {

std::vector<FieldDimension>::const_iterator Find(const std::vector<FieldDimension>& sizes, int index) {
  return std::lower_bound(sizes.begin(), sizes.end(), index,
                          [](const FieldDimension& d, int i) { return d.index < i; });
}

}  // namespace

int DimensionArray::GetSize(int index) const {
  auto at = Find(m_sizes, index);
  return at != m_sizes.end() && at->index == index ? at->size : m_defaultSize;
}

void DimensionArray::SetSize(int index, int size) {
  if (size > m_maxSize) m_maxSize = size;
  auto at = m_sizes.begin() + (Find(m_sizes, index) - m_sizes.cbegin());
  if (at != m_sizes.end() && at->index == index)
    at->size = size;
  else
    m_sizes.insert(at, FieldDimension(index, size));
}

void DimensionArray::SetDefaultSize(int size) {
  m_defaultSize = size;
  if (size > m_maxSize) m_maxSize = size;
}

long DimensionArray::GetStoredTotal() const {
  long total = 0;
  for (const FieldDimension& d : m_sizes) total += d.size;
  return total;
}

void DimensionArray::Expand(int first, int n) {
  for (FieldDimension& d : m_sizes)
    if (d.index >= first) d.index += n;
}

void DimensionArray::Contract(int first, int n) {
  if (n <= 0) return;
  bool widestGone = false;
  std::erase_if(m_sizes, [&](const FieldDimension& d) {
    const bool gone = d.index >= first && d.index < first + n;
    if (gone && d.size >= m_maxSize) widestGone = true;
    return gone;
  });
  for (FieldDimension& d : m_sizes)
    if (d.index >= first + n) d.index -= n;
  if (widestGone) {
    m_maxSize = m_defaultSize;
    for (const FieldDimension& d : m_sizes) m_maxSize = std::max(m_maxSize, d.size);
  }
}

void DimensionArray::Scroll(int first, int last, int n) {
  if (n == 0) return;
  std::vector<FieldDimension> kept;
  for (FieldDimension d : m_sizes) {
    if (d.index >= first && d.index <= last) {
      d.index -= n;
      if (d.index < first || d.index > last) continue;
    }
    kept.push_back(d);
  }
  std::stable_sort(kept.begin(), kept.end(),
                   [](const FieldDimension& a, const FieldDimension& b) { return a.index < b.index; });
  m_sizes = std::move(kept);
}
