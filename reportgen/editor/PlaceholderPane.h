#pragma once
// The pane that lists what a report helper offers: a list chooses one of
// its placeholder containers, a property grid shows that container's
// categories with their placeholders (name, data as value, description as
// help). Each grid item's id is its place in the container, counted over
// its categories from 0, which leads back to the item for insertion.
//
// A form: the list, the grid (made in place of the form's frame 29004) and
// an Insert button, anchored so that the list widens, the grid grows both
// ways and the button keeps to the bottom-right corner.
#include "platform/toolkit/PropertyGrid.h"
#include "platform/toolkit/ResizeDialog.h"
#include "platform/window/BasicControls.h"

class GenerateReportHelper;
class PlaceholderItem;

class GenerateReportPlaceholderView : public CXTPResizeFormView {
  DECLARE_DYNCREATE(GenerateReportPlaceholderView)

public:
  static constexpr UINT kTemplateId = 29078;
  static constexpr UINT kListId = 29346;
  static constexpr UINT kInsertId = 29029;
  static constexpr UINT kGridId = 29004;
  GenerateReportPlaceholderView();
  ~GenerateReportPlaceholderView() override;
  static void RegisterTemplate();

  // Lists the helper's containers and selects the first; the grid is not
  // refilled here. A null helper changes nothing.
  void Init(GenerateReportHelper* helper);
  CComboBox& GetList() { return m_list; }
  CXTPPropertyGrid& GetGrid() { return m_grid; }
  // The list's selection change: the grid shows the chosen container.
  void OnSelChangePlaceholderCategories();
  // The placeholder of a grid item's id in the selected container.
  const PlaceholderItem* ItemOfId(UINT id) const;
  void OnInitialUpdate() override;

protected:
  void DoDataExchange(CDataExchange* dx) override;
  // Choosing a placeholder here does nothing: a host inserts the item of a
  // grid id itself (ItemOfId).
  void OnBnClickedInsert() {}
  void OnInsertCommand() {}
  void OnLButtonDblClk(UINT flags, CPoint point) { Default(); (void)flags; (void)point; }
  // The pane shows no menu of its own.
  void OnContextMenu(CWnd*, CPoint) {}
  DECLARE_MESSAGE_MAP()

private:
  void FillList();
  GenerateReportHelper* m_helper = nullptr;
  CComboBox m_list;
  CXTPPropertyGrid m_grid;
};
