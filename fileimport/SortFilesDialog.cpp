/*
 * Keeps the files as rows in display order with a selected index into them; moves and sorts
 * rearrange the rows, and GetPaths reads the new order back. Moves swap neighbours and take the
 * selection along, while sorts clear it, because the index could then point at another file.
 */
#include "fileimport/SortFilesDialog.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>

#include "utilities/strings/OvString.h"

SortFilesDialog::SortFilesDialog(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    Row row;
    row.path = path;
    row.name = std::filesystem::path(path).filename().string();
    // The error_code overload reports a failure without throwing, so a missing file keeps an empty
    // size and still gets its row.
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (!error) row.size = std::to_string(size);
    m_rows.push_back(row);
  }
}

void SortFilesDialog::Select(int row) { m_selection = row >= 0 && row < static_cast<int>(m_rows.size()) ? row : -1; }

bool SortFilesDialog::CanMoveUp() const { return m_selection > 0; }

bool SortFilesDialog::CanMoveDown() const {
  return m_selection >= 0 && m_selection + 1 < static_cast<int>(m_rows.size());
}

void SortFilesDialog::MoveUp() {
  if (!CanMoveUp()) return;
  std::swap(m_rows[static_cast<std::size_t>(m_selection)], m_rows[static_cast<std::size_t>(m_selection - 1)]);
  --m_selection;
}

void SortFilesDialog::MoveDown() {
  if (!CanMoveDown()) return;
  std::swap(m_rows[static_cast<std::size_t>(m_selection)], m_rows[static_cast<std::size_t>(m_selection + 1)]);
  ++m_selection;
}

void SortFilesDialog::SortByName(bool ascending) {
  std::stable_sort(m_rows.begin(), m_rows.end(), [ascending](const Row& a, const Row& b) {
    const int order = OvString::ovstrnumbericmp(a.name.c_str(), b.name.c_str());
    // Descending tests for > 0 instead of negating the ascending result: equal names must compare
    // false both ways for stable_sort, and so keep their order.
    return ascending ? order < 0 : order > 0;
  });
  m_selection = -1;
}

void SortFilesDialog::SortBySize(bool ascending) {
  // The -1 ranks a row without a size below a file of 0 bytes; stold would throw on the empty
  // text.
  const auto bytes = [](const Row& row) { return row.size.empty() ? -1.0L : std::stold(row.size); };
  std::stable_sort(m_rows.begin(), m_rows.end(), [&](const Row& a, const Row& b) {
    return ascending ? bytes(a) < bytes(b) : bytes(a) > bytes(b);
  });
  m_selection = -1;
}

std::vector<std::string> SortFilesDialog::GetPaths() const {
  std::vector<std::string> paths;
  for (const Row& row : m_rows) paths.push_back(row.path);
  return paths;
}
