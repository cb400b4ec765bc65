#pragma once
// The property grid: an owner-drawn list whose rows are the categories and
// items of a manager, a name column and a value column of equal width after
// a 16-pixel gutter, the selected row's in-place editor, and a 64-pixel band
// with the selected row's name and description at the bottom.
#include <list>
#include <vector>

#include "platform/window/BasicControls.h"

class PropertyItem;
class PropertyItemCategory;
class PropertyListCtrl;

class PropertyItemManager {
public:
  PropertyItemManager();
  virtual ~PropertyItemManager();
  PropertyItemManager(const PropertyItemManager&) = delete;
  PropertyItemManager& operator=(const PropertyItemManager&) = delete;

  virtual void OnDataChanged(PropertyItem* item, PropertyListCtrl* list, int row);
  virtual void InitItems(int) = 0;
  virtual void ExitItems(int) = 0;

  PropertyItemCategory* AddPropertyCategory(const char* name, const char* description, bool expanded);
  PropertyItemCategory* AddPropertyCategory(unsigned nameId, unsigned descriptionId, bool expanded);
  PropertyItemCategory* GetPropertyCategory(int index) const;
  int GetNumCategories() const { return static_cast<int>(m_categories.size()); }
  void InitControl(PropertyListCtrl* list);

protected:
  std::list<PropertyItemCategory*> m_categories;
};

class PropertyListCtrl : public CListBox {
public:
  static constexpr int kGutter = 16;
  static constexpr int kDetailsHeight = 64;

  PropertyListCtrl();
  ~PropertyListCtrl() override;

  void SetPropertyItemManager(PropertyItemManager* manager);
  PropertyItemManager* GetPropertyItemManager() const { return m_manager; }
  void InsertPropertyItem(PropertyItem* item, int position);
  PropertyItem* GetPropertyItem(int row) const;
  void ResetContent();
  void ShowInPlaceControl(bool show);
  void Refresh();
  void ShowDetails(bool show);
  bool GetShowDetails() const { return m_showDetails; }
  bool SetCurSelByID(unsigned id);
  CWnd* GetInPlaceControl() const { return m_editor; }

  // Row and value rectangles in client coordinates.
  CRect GetRowRect(int row) const;
  CRect GetItemValueRect(CRect rowRect) const;
  int GetRowHeight(int row) const;
  // The rows' area: the client area less the details band when shown.
  CRect GetRowsRect() const;
  CRect GetDetailsRect() const;
  // Selects a row as a click does: commits the old editor, opens the new one.
  void SelectRow(int row);
  // Draws every visible row and the details band.
  void Paint(CDC& dc);

  BOOL PreTranslateMessage(void* msg) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
  void NoInPlaceControl();
  bool SetCurrentData();
  void DoCollapse(PropertyItemCategory* category, int row);
  void DoExpand(PropertyItemCategory* category, int& row);
  void DoCollapseExpand(int row, PropertyItem* item = nullptr);
  int FindPropertyItem(const PropertyItem* item) const;
  bool LookupPropertyItem(char ch);
  void DrawDetails(CDC& dc);
  void DrawRow(CDC& dc, int row);
  int MeasureRow(PropertyItem* item);

  void OnPaint();
  void OnSelChange();
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnSize(UINT type, int cx, int cy);
  LRESULT OnSetData(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

private:
  void DeleteRow(int row);
  void ReleaseEditor(CWnd* editor);
  void DeletePendingEditors();

  CWnd* m_editor = nullptr;
  PropertyItemManager* m_manager = nullptr;
  bool m_showDetails = true;
  std::vector<int> m_heights;
  // Editors replaced while their own message was being handled; deleted
  // once it has returned.
  std::vector<CWnd*> m_retired;
  int m_depth = 0;
};
