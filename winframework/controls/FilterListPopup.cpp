/*
 * Holds the popup's data apart from its windows. m_visible maps a list row to a source index, and
 * a row number is meaningful just until the next ApplyFilter rebuilds that map. RowText and Pick
 * translate rows through it. Size and filter history are read from the profile in the constructor
 * and written back when Pick succeeds, so closing without a pick saves nothing.
 */
#include "winframework/controls/FilterListPopup.h"

#include <algorithm>
#include <cstring>

#include "platform/window/CWinApp.h"
#include "utilities/strings/OvString.h"

namespace {
const char kFilterListSection[] = "PopupFilterListCtrl";
}  // namespace

FilterListPopupState::FilterListPopupState(const FilterListItems* items, unsigned initialSelection)
    : m_items(items), m_initialSelection(initialSelection) {
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return;
  // Without an application object the defaults stay: minimum size and no history. Stored values
  // are limited as well: a width of 100 becomes 250, and a NumFilters of 500 reads 20 entries.
  m_width = std::max(static_cast<int>(app->GetProfileInt(kFilterListSection, "Width", kMinWidth)), kMinWidth);
  m_height = std::max(static_cast<int>(app->GetProfileInt(kFilterListSection, "Height", kMinHeight)), kMinHeight);
  const int count = std::clamp(static_cast<int>(app->GetProfileInt(kFilterListSection, "NumFilters", 0)), 0, kMaxFilters);
  for (int i = 0; i < count; ++i) {
    CString name;
    name.Format("Filter%d", i);
    const CString filter = app->GetProfileString(kFilterListSection, name, "");
    m_history.emplace_back(filter.str());
  }
}

bool FilterListPopupState::Matches(const char* filter, const char* text) {
  if (filter == nullptr || *filter == '\0') return true;
  if (text == nullptr) text = "";
  // One wildcard character anywhere switches the whole filter from substring search to
  // WildCardCompare. Note that the two helpers take filter and text in opposite order.
  if (std::strpbrk(filter, "*?") != nullptr) return OvString::WildCardCompare(filter, text, false);
  return OvString::ovstristr(text, filter) != nullptr;
}

std::vector<int> FilterListPopupState::ApplyFilter(const char* filter, const std::vector<int>& selectedRows) {
  std::vector<unsigned> remembered;
  // Rows become source indices while the old map still exists. With {2, 5, 7} visible and row 1
  // selected, 5 is remembered; if the new map is {5, 7}, row 0 is reselected. More than 1000
  // selected rows are not remembered at all.
  if (selectedRows.size() <= kMaxRemembered)
    for (int row : selectedRows)
      if (row >= 0 && static_cast<std::size_t>(row) < m_visible.size())
        remembered.push_back(m_visible[static_cast<std::size_t>(row)]);
  // The binary search below needs sorted indices.
  std::sort(remembered.begin(), remembered.end());
  m_visible.clear();
  std::vector<int> reselect;
  const unsigned count = m_items != nullptr ? m_items->GetFilterItemCount() : 0;
  const bool all = filter == nullptr || *filter == '\0';
  for (unsigned i = 0; i < count; ++i) {
    const bool initial = i == m_initialSelection;
    // The initial selection is shown even if the filter rejects it. This holds for one call, as
    // m_initialSelection is reset to kNone below, a value i cannot reach.
    if (!all && !initial && !Matches(filter, m_items->GetFilterItemText(i))) continue;
    if (initial || std::binary_search(remembered.begin(), remembered.end(), i))
      reselect.push_back(static_cast<int>(m_visible.size()));
    m_visible.push_back(i);
  }
  m_initialSelection = kNone;
  if (reselect.empty() && !m_visible.empty()) reselect.push_back(0);
  return reselect;
}

CString FilterListPopupState::ColumnTitle() const {
  CString title;
  title.Format("%u of %u items visible", static_cast<unsigned>(m_visible.size()),
               m_items != nullptr ? m_items->GetFilterItemCount() : 0u);
  return title;
}

const char* FilterListPopupState::RowText(int row) const {
  if (m_items == nullptr || row < 0 || static_cast<std::size_t>(row) >= m_visible.size()) return nullptr;
  return m_items->GetFilterItemText(m_visible[static_cast<std::size_t>(row)]);
}

unsigned FilterListPopupState::Pick(int row, const char* filterText) {
  if (row < 0 || static_cast<std::size_t>(row) >= m_visible.size()) return kNone;
  const std::string text = filterText != nullptr ? filterText : "";
  // A filter already in the history keeps its place. A new one goes to the front, and with 20
  // entries present the last one drops out.
  if (!text.empty() && std::find(m_history.begin(), m_history.end(), text) == m_history.end())
    m_history.insert(m_history.begin(), text);
  if (m_history.size() > static_cast<std::size_t>(kMaxFilters)) m_history.resize(kMaxFilters);
  WriteSettings();
  return m_visible[static_cast<std::size_t>(row)];
}

// The key names must match those the constructor reads.
void FilterListPopupState::WriteSettings() const {
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return;
  app->WriteProfileInt(kFilterListSection, "Width", m_width);
  app->WriteProfileInt(kFilterListSection, "Height", m_height);
  app->WriteProfileInt(kFilterListSection, "NumFilters", static_cast<int>(m_history.size()));
  for (std::size_t i = 0; i < m_history.size(); ++i) {
    CString name;
    name.Format("Filter%d", static_cast<int>(i));
    app->WriteProfileString(kFilterListSection, name, m_history[i].c_str());
  }
}
