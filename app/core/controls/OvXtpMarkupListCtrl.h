#pragma once
// A list box whose items are pages of the toolkit's markup, each as high as
// its page wants at the list's width: measured again whenever the list is
// resized. The selected item shows on a light blue ground.
#include <memory>
#include <vector>

#include "platform/toolkit/Markup.h"
#include "platform/toolkit/ToolkitControls.h"

class OvXtpMarkupListCtrl;

// The record behind one item: its markup, the parsed page (owned, released
// with the item) and the context that laid it out.
struct MarkupListItem {
  CString markup;
  std::unique_ptr<CXTPMarkupUIElement> element;
  CXTPMarkupContext* context = nullptr;
};

class OvXtpMarkupListCtrl : public CXTPListBox, public CXTPMarkupContext {
public:
  static constexpr COLORREF kSelectedColour = RGB(221, 231, 238);

  OvXtpMarkupListCtrl();
  ~OvXtpMarkupListCtrl() override;

  // Appends an item showing markup; its index, or LB_ERR when the markup
  // does not parse (GetLastError says why) or the list has no window.
  int AddMarkupItem(const CString& markup);
  // Removes the item and frees its record.
  int DeleteMarkupItem(int index);
  void ResetMarkupItems();
  const MarkupListItem* GetMarkupItem(int index) const;

  // The item's height at the list's current width (0 for no item).
  int GetMarkupItemHeight(int index) const;
  // The item's row in the client area (the rows above it from the top
  // index down); LB_ERR for an item above the top or past the end.
  int GetItemRect(int index, LPRECT rect) const override;
  // The item under a point of the client area; LB_ERR when none.
  int ItemFromPoint(CPoint point) const;
  // Every item measured again against the client width, then redrawn.
  void RecalcItemHeights();

protected:
  void DrawDefault(CDC& dc) override;
  int LastTopIndex() const override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  int Measure(MarkupListItem& item) const;
  std::vector<std::unique_ptr<MarkupListItem>> m_items;
  std::vector<int> m_heights;
};
