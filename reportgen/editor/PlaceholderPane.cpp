#include "reportgen/editor/PlaceholderPane.h"

#include "reportgen/GenerateReportHelper.h"
#include "reportgen/PlaceholderContainer.h"
#include "reportgen/PlaceholderItem.h"

GenerateReportPlaceholderView::GenerateReportPlaceholderView() = default;

GenerateReportPlaceholderView::~GenerateReportPlaceholderView() = default;

void GenerateReportPlaceholderView::Init(GenerateReportHelper* helper) {
  if (!helper) return;
  m_helper = helper;
  m_names.clear();
  for (const PlaceholderContainer* container : helper->GetPlaceholderContainerVector())
    m_names.push_back(container->GetName());
  m_selection = m_names.empty() ? -1 : 0;
}

LRESULT GenerateReportPlaceholderView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CView::WindowProc(message, wParam, lParam);
  if (message == WM_CREATE && result != -1 && !m_grid.GetSafeHwnd()) {
    CRect client;
    GetClientRect(&client);
    m_grid.Create(client, this, kGridId, 32);
    m_grid.ShowHelp(TRUE);
    m_grid.NavigateItems(TRUE, TRUE);
    m_grid.SetShowInplaceButtonsAlways(TRUE);
  }
  return result;
}

void GenerateReportPlaceholderView::OnInitialUpdate() {
  CView::OnInitialUpdate();
  if (m_helper) Init(m_helper);
  OnSelChangePlaceholderCategories();
}

void GenerateReportPlaceholderView::SelectContainer(int index) {
  m_selection = index >= 0 && index < static_cast<int>(m_names.size()) ? index : -1;
  OnSelChangePlaceholderCategories();
}

void GenerateReportPlaceholderView::OnSelChangePlaceholderCategories() {
  m_grid.ResetContent();
  if (!m_helper || m_selection < 0) return;
  const auto& containers = m_helper->GetPlaceholderContainerVector();
  if (m_selection >= static_cast<int>(containers.size())) return;
  UINT id = 0;
  for (const PlaceholderCategory* category : containers[m_selection]->GetCategories()) {
    CXTPPropertyGridItem* row = m_grid.AddCategory(category->GetName());
    row->SetDescription(category->GetDescription());
    for (const PlaceholderItem* item : category->GetItems()) {
      CXTPPropertyGridItem* child =
          row->AddChildItem(new CXTPPropertyGridItem(item->GetName(), item->GetData()));
      child->SetDescription(item->GetDescription());
      child->SetID(id++);
    }
    row->Expand();
  }
}

const PlaceholderItem* GenerateReportPlaceholderView::ItemOfId(UINT id) const {
  if (!m_helper || m_selection < 0) return nullptr;
  const auto& containers = m_helper->GetPlaceholderContainerVector();
  if (m_selection >= static_cast<int>(containers.size())) return nullptr;
  for (const PlaceholderCategory* category : containers[m_selection]->GetCategories()) {
    if (id < category->GetItems().size()) return category->GetItems()[id];
    id -= static_cast<UINT>(category->GetItems().size());
  }
  return nullptr;
}
