#pragma once
// The filter list popup's item source and the part of the popup that does
// not depend on the tool kit's popup bars: the remembered size and filters
// ("PopupFilterListCtrl" in the application's profile), the filtering of
// the items by plain text or wildcards, the visible rows and the pick.
// The popup bar itself is FilterListCtrlPopupBar.
#include <string>
#include <vector>

#include "platform/classlib/CString.h"

class FilterListItems {
public:
  virtual ~FilterListItems() = default;
  virtual unsigned GetFilterItemCount() const = 0;
  virtual const char* GetFilterItemText(unsigned index) const = 0;
};

class FilterListPopupState {
public:
  static constexpr unsigned kNone = 0xFFFFFFFFu;
  static constexpr int kMinWidth = 250;
  static constexpr int kMinHeight = 350;
  static constexpr int kMaxFilters = 20;
  static constexpr unsigned kMaxRemembered = 1000;

  // Reads the size and the filter history from the profile.
  FilterListPopupState(const FilterListItems* items, unsigned initialSelection);

  // True when text passes filter: wildcards ("*", "?") match the whole text,
  // plain text is contained; case is ignored either way.
  static bool Matches(const char* filter, const char* text);
  // Rebuilds the visible rows for filter (null or empty: all). selectedRows
  // are the list rows selected before; the result holds the rows to select
  // afterwards (the kept selection, or row 0 of a list that is not empty).
  std::vector<int> ApplyFilter(const char* filter, const std::vector<int>& selectedRows);
  const std::vector<unsigned>& Visible() const { return m_visible; }
  // "%u of %u items visible".
  CString ColumnTitle() const;
  // The text of a list row, null without a source or for a row not shown.
  const char* RowText(int row) const;

  // Picking row: the filter text joins the history (at the front, once, at
  // most 20 kept), the settings are written; returns the source index, or
  // kNone for a row that does not exist (nothing is written then).
  unsigned Pick(int row, const char* filterText);

  void SetSize(int width, int height) {
    m_width = width;
    m_height = height;
  }
  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }
  const std::vector<std::string>& History() const { return m_history; }

private:
  void WriteSettings() const;

  const FilterListItems* m_items;
  unsigned m_initialSelection;
  int m_width = kMinWidth;
  int m_height = kMinHeight;
  std::vector<std::string> m_history;
  std::vector<unsigned> m_visible;
};
