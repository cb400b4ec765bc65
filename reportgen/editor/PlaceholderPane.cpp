/*
 * Builds the pane that offers placeholders: a drop-down list picks a container, and a property
 * grid shows that container's categories with their items as child rows. The helper supplies the
 * containers, and the list and the grid are both filled from it. The list's selected index is used
 * directly as an index into the helper's container vector, and a row's ID is the item's running
 * number within that container. Filling the grid and looking up an item by ID therefore have to
 * walk the categories in the same order.
 */
#include "reportgen/editor/PlaceholderPane.h"

#include "platform/window/CDialog.h"
#include "platform/window/DialogTemplate.h"
#include "reportgen/GenerateReportHelper.h"
#include "reportgen/PlaceholderContainer.h"
#include "reportgen/PlaceholderItem.h"

namespace {

constexpr UINT kInsertCommand = 1027;

}  // namespace

void GenerateReportPlaceholderView::RegisterTemplate() {
  // The static's initializer runs once, so the call at load and the one in each constructor
  // register the form a single time.
  static const bool registered = [] {
    using K = ui::WidgetKind;
    ui::DialogTemplate form;
    form.id = kTemplateId;
    form.rect = CRect(0, 0, 70, 100);
    form.style = WS_CHILD;
    // The list has no CBS_SORT: sorted names would no longer match the container vector by index.
    // Its tall rectangle includes the dropped-down part.
    form.controls = {
        {K::ComboBox, kListId, "", CRect(4, 4, 66, 229), WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST},
        {K::Button, kInsertId, "Insert", CRect(16, 82, 66, 96), WS_CHILD | WS_VISIBLE | WS_TABSTOP},
        {K::Static, kGridId, "Placeholder for CXTPPropertyGrid", CRect(7, 20, 63, 76), WS_CHILD | WS_VISIBLE},
    };
    ui::DialogTemplates::Register(form);
    return true;
  }();
  (void)registered;
}
// Named at load, so that the program can list its templates without making the view.
OZ_DIALOG_TEMPLATES_AT_LOAD(&GenerateReportPlaceholderView::RegisterTemplate);

IMPLEMENT_DYNCREATE(GenerateReportPlaceholderView, CView)

BEGIN_MESSAGE_MAP(GenerateReportPlaceholderView, CXTPResizeFormView)
  ON_CBN_SELCHANGE(GenerateReportPlaceholderView::kListId, &GenerateReportPlaceholderView::OnSelChangePlaceholderCategories)
  ON_BN_CLICKED(GenerateReportPlaceholderView::kInsertId, &GenerateReportPlaceholderView::OnBnClickedInsert)
  ON_COMMAND(kInsertCommand, &GenerateReportPlaceholderView::OnInsertCommand)
  ON_WM_LBUTTONDBLCLK()
  ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

GenerateReportPlaceholderView::GenerateReportPlaceholderView() : CXTPResizeFormView(kTemplateId) { RegisterTemplate(); }

GenerateReportPlaceholderView::~GenerateReportPlaceholderView() = default;

void GenerateReportPlaceholderView::DoDataExchange(CDataExchange* dx) {
  CXTPResizeFormView::DoDataExchange(dx);
  DDX_Control(dx, static_cast<int>(kListId), m_list);
}

void GenerateReportPlaceholderView::FillList() {
  // Does nothing until both the helper and the list window exist, so Init may come before or after
  // the window is set up.
  if (!m_helper || !m_list.GetSafeHwnd()) return;
  m_list.ResetContent();
  for (const PlaceholderContainer* container : m_helper->GetPlaceholderContainerVector())
    m_list.AddString(container->GetName());
  m_list.SetCurSel(0);
}

void GenerateReportPlaceholderView::Init(GenerateReportHelper* helper) {
  if (!helper) return;
  m_helper = helper;
  FillList();
}

void GenerateReportPlaceholderView::OnInitialUpdate() {
  CXTPResizeFormView::OnInitialUpdate();
  // The grid takes the place and the id of the form's frame.
  if (!m_grid.GetSafeHwnd()) {
    CRect place;
    if (CWnd* frame = GetDlgItem(static_cast<int>(kGridId))) {
      frame->GetWindowRect(&place);
      ScreenToClient(&place);
      frame->DestroyWindow();
    }
    // Reusing the frame's ID, free once the frame is destroyed, lets the SetResize call for
    // kGridId apply to the grid.
    m_grid.Create(place, this, kGridId, 32);
    m_grid.ShowHelp(TRUE);
    m_grid.NavigateItems(TRUE, TRUE);
    m_grid.SetShowInplaceButtonsAlways(TRUE);
    m_grid.SetTheme(8);
  }
  FillList();
  // Selecting an entry from code sends no CBN_SELCHANGE, so the grid is filled by a direct call.
  OnSelChangePlaceholderCategories();
  SetResize(kListId, SZ_TOP_LEFT, SZ_TOP_RIGHT);
  SetResize(kGridId, SZ_TOP_LEFT, SZ_BOTTOM_RIGHT);
  SetResize(kInsertId, SZ_BOTTOM_RIGHT, SZ_BOTTOM_RIGHT);
}

void GenerateReportPlaceholderView::OnSelChangePlaceholderCategories() {
  // Cleared before the checks, so without a helper or a selection the grid ends up empty.
  m_grid.ResetContent();
  const int selection = m_list.GetSafeHwnd() ? m_list.GetCurSel() : CB_ERR;
  if (!m_helper || selection < 0) return;
  const auto& containers = m_helper->GetPlaceholderContainerVector();
  if (selection >= static_cast<int>(containers.size())) return;
  // Numbering runs on across categories; category rows get no number here.
  UINT id = 0;
  for (const PlaceholderCategory* category : containers[selection]->GetCategories()) {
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
  const int selection = m_list.GetSafeHwnd() ? m_list.GetCurSel() : CB_ERR;
  if (!m_helper || selection < 0) return nullptr;
  const auto& containers = m_helper->GetPlaceholderContainerVector();
  if (selection >= static_cast<int>(containers.size())) return nullptr;
  for (const PlaceholderCategory* category : containers[selection]->GetCategories()) {
    if (id < category->GetItems().size()) return category->GetItems()[id];
    // Makes the ID relative to the next category. With categories of 3 and 2 items, ID 4 becomes 1
    // and finds the second category's second item; ID 5 runs past both and gives null.
    id -= static_cast<UINT>(category->GetItems().size());
  }
  return nullptr;
}
