#pragma once
// The filter list popup: a resizable popup bar of the tool kit with a filter
// field over a list of the source's items, tracked modally like a menu.
// Typing narrows the list 500 ms after the last key, a history entry at
// once; a click on a row or Enter picks it. The filtering, the remembered
// size and filters live in FilterListPopupState.
#include <memory>

#include "platform/toolkit/commandbars/XTPControlComboBox.h"
#include "winframework/controls/FilterListPopup.h"

class CComboBox;
class CListCtrl;

class FilterListCtrlPopupBar : public CXTPControlComboBoxPopupBar {
  DECLARE_DYNCREATE(FilterListCtrlPopupBar)

public:
  static constexpr UINT kFilterBoxId = 1;
  static constexpr UINT kListId = 2;
  static constexpr UINT_PTR kFilterTimer = 76354;
  static constexpr UINT kFilterDelayMs = 500;
  static constexpr int kDropDownHeight = 200;

  // A popup without a source and without an initial selection.
  FilterListCtrlPopupBar();
  // Reads the settings; the windows are made by CreatePopupWindow.
  FilterListCtrlPopupBar(const FilterListItems* items, unsigned initialSelection);
  ~FilterListCtrlPopupBar() override;

  // Makes the popup window (owned by site), the filter field and the list,
  // shows every item and gives the focus to the filter field.
  BOOL CreatePopupWindow(CWnd* site);

  BOOL IsWindowedPopup() const override { return TRUE; }
  BOOL SetTrackingMode(int mode, BOOL selectFirst = FALSE, BOOL keyboard = FALSE) override;
  using CXTPPopupBar::Popup;
  BOOL Popup(CXTPControlPopup* controlPopup, BOOL selectFirst = FALSE) override;
  BOOL OnHookKeyDown(UINT key, LPARAM keyData) override;
  CXTPCommandBar* Clone() override;

  // Filters the list by text (null or empty: every item).
  void ApplyFilter(const char* text);
  // Scrolls the list as a turn of the mouse wheel by delta does.
  void ScrollByWheel(int delta);

  CComboBox* GetFilterBox() const;
  CListCtrl* GetList() const;
  const FilterListPopupState& GetState() const { return *m_state; }

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void DrawDefault(CDC& dc) override;

private:
  class FilterBox;
  class FilterList;
  void Layout(int cx, int cy);
  void PickRow(int row);

  std::unique_ptr<FilterListPopupState> m_state;
  std::unique_ptr<FilterBox> m_filterBox;
  std::unique_ptr<FilterList> m_list;
};

// Shows the popup at point (screen; (-1, -1): the parent's top-left corner
// moved by (5, 5), or the cursor without a parent) and returns the source
// index picked, or 0xFFFFFFFF when it closed without a pick.
unsigned TrackFilterListCtrlPopup(CWnd* parent, CPoint point, const FilterListItems& items, unsigned initialSelection);
