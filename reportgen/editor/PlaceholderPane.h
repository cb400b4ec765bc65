#pragma once
// The pane that lists what a report helper offers: a list chooses one of
// its placeholder containers, a property grid shows that container's
// categories with their placeholders (name, data as value, description as
// help). Each grid item's id is its place in the container, counted over
// its categories from 0, which leads back to the item for insertion.
#include <vector>

#include "platform/classlib/CString.h"
#include "platform/toolkit/PropertyGrid.h"
#include "platform/window/CDocument.h"

class GenerateReportHelper;
class PlaceholderItem;

class GenerateReportPlaceholderView : public CView {
public:
  static constexpr UINT kGridId = 29004;
  GenerateReportPlaceholderView();
  ~GenerateReportPlaceholderView() override;

  // Lists the helper's containers and selects the first; the grid is not
  // refilled here. A null helper changes nothing.
  void Init(GenerateReportHelper* helper);
  const std::vector<CString>& GetContainerNames() const { return m_names; }
  int GetSelection() const { return m_selection; }
  // What choosing an entry of the list does.
  void SelectContainer(int index);
  void OnSelChangePlaceholderCategories();
  CXTPPropertyGrid& GetGrid() { return m_grid; }
  // The placeholder of a grid item's id in the selected container.
  const PlaceholderItem* ItemOfId(UINT id) const;
  void OnInitialUpdate() override;

protected:
  void OnDraw(CDC*) override {}
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  GenerateReportHelper* m_helper = nullptr;
  std::vector<CString> m_names;
  int m_selection = -1;
  CXTPPropertyGrid m_grid;
};
