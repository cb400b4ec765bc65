#pragma once
// Where an application places the favourites tree: as the form view
// FavouritesView (template 16260, the tree control 16258 filling it), or as
// a child window made by FavouritesUtilities::CreateFavouritesTree.
#include "guicomponents/favourites/FavouritesTree.h"
#include "platform/window/ResizableLayout.h"

class FavouritesManager;

class FavouritesView : public CResizableFormView {
  DECLARE_DYNCREATE(FavouritesView)

public:
  static constexpr UINT kTemplate = 16260;
  static constexpr UINT kTreeID = 16258;

  FavouritesView();
  ~FavouritesView() override;

  void SetFavouritesManager(FavouritesManager* manager);
  FavouritesTree& GetTreeCtrl() { return m_tree; }
  void EnableCommandItems(const UINT* menuIDs, int count) { m_tree.EnableCommandItems(menuIDs, count); }
  void OnInitialUpdate() override;

private:
  FavouritesTree m_tree;
  FavouritesManager* m_manager = nullptr;
};

namespace FavouritesUtilities {
// A new tree as a (hidden) child of parent with control id id, multiple
// selection and deletion on, accepting dropped files and linked to
// manager. The caller owns it.
FavouritesTree* CreateFavouritesTree(CWnd* parent, FavouritesManager* manager, UINT id);
}  // namespace FavouritesUtilities
