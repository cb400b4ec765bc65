#include "guicomponents/favourites/FavouritesView.h"

#include <memory>

#include "guicomponents/favourites/FavouritesManager.h"
#include "platform/window/DialogTemplate.h"
#include "platform/window/DropFiles.h"

namespace {

// Tree styles the platform header leaves out.
constexpr DWORD kTreeNoToolTips = 0x0080;
constexpr DWORD kTreeTrackSelect = 0x0200;
constexpr DWORD kTreeFullRowSelect = 0x1000;

// The form: a borderless child of 84 x 86 dialog units that the tree
// fills. A program's own template of that number wins.
void RegisterFormTemplate() {
  if (ui::DialogTemplates::Find(FavouritesView::kTemplate) != nullptr) return;
  ui::DialogTemplate form;
  form.id = FavouritesView::kTemplate;
  form.rect = CRect(0, 0, 84, 86);
  form.style = WS_CHILD;
  form.controls = {{ui::WidgetKind::TreeCtrl, FavouritesView::kTreeID, "", CRect(0, 0, 84, 86),
                    WS_CHILD | WS_VISIBLE | WS_TABSTOP | kTreeTrackSelect | TVS_EDITLABELS}};
  ui::DialogTemplates::Register(form);
}
// Named at load, so that the program can list its templates without making the dialog.
OZ_DIALOG_TEMPLATES_AT_LOAD(&RegisterFormTemplate);

void PrepareTree(FavouritesTree& tree, FavouritesManager* manager) {
  tree.EnableMultiSelect(true);
  tree.EnableDelete(true);
  tree.ModifyStyleEx(0, WS_EX_ACCEPTFILES);
  DragAcceptFiles(tree.GetSafeHwnd(), TRUE);
  if (manager != nullptr) tree.SetFavouritesManager(manager);
}

}  // namespace

// The form view bases keep no run-time class of their own.
IMPLEMENT_DYNCREATE(FavouritesView, CView)

FavouritesView::FavouritesView() : CResizableFormView(kTemplate) { RegisterFormTemplate(); }

FavouritesView::~FavouritesView() = default;

void FavouritesView::SetFavouritesManager(FavouritesManager* manager) {
  m_manager = manager;
  if (m_tree.GetSafeHwnd() != nullptr && manager != nullptr) m_tree.SetFavouritesManager(manager);
}

void FavouritesView::OnInitialUpdate() {
  if (m_tree.GetSafeHwnd() != nullptr) {
    CResizableFormView::OnInitialUpdate();
    return;
  }
  CResizableFormView::OnInitialUpdate();
  if (!m_tree.SubclassDlgItem(kTreeID, this)) return;
  AddAnchor(m_tree.GetSafeHwnd(), TOP_LEFT, BOTTOM_RIGHT);
  m_tree.ModifyStyle(0, TVS_HASBUTTONS | TVS_EDITLABELS | TVS_SHOWSELALWAYS | kTreeNoToolTips);
  PrepareTree(m_tree, m_manager);
}

FavouritesTree* FavouritesUtilities::CreateFavouritesTree(CWnd* parent, FavouritesManager* manager, UINT id) {
  auto tree = std::make_unique<FavouritesTree>();
  const DWORD style = WS_CHILD | kTreeFullRowSelect | kTreeNoToolTips | TVS_SHOWSELALWAYS | TVS_EDITLABELS |
                      TVS_HASBUTTONS;
  if (!tree->Create(style, CRect(0, 0, 0, 0), parent, id)) return nullptr;
  PrepareTree(*tree, manager);
  return tree.release();
}
