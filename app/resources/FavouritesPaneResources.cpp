// The favourites pane's context menus and keys, which the pane loads from
// the program by number: the menu of a right click (16093), the one with the
// arrangement commands shown while Ctrl is held (16094), and the keys of
// both (16260). Registered when the program loads; without them a right
// click on the pane opens nothing and no key acts.
#include <iterator>

#include "guicomponents/favourites/FavouritesTree.h"
#include "platform/classlib/CMenu.h"
#include "platform/win/ModuleResources.h"
#include "platform/window/Accelerators.h"

namespace {

constexpr UINT S = MF_STRING;
constexpr UINT SEP = MF_SEPARATOR;
constexpr UINT E = MF_END;

const OvMenuTemplateItem kFavouritesMenu[] = {
    {MF_POPUP | E, 0, "_FAVOURITES_"},
    {S, FavouritesTree::kOpen, "Open"},
    {S, FavouritesTree::kRename, "&Rename\tF2"},
    {S, FavouritesTree::kDelete, "&Delete\tDel"},
    {SEP, 0, nullptr},
    {S, FavouritesTree::kAddCommand, "&Add Command to Favorites..."},
    {S, FavouritesTree::kNewFolder, "&New Folder"},
    {SEP, 0, nullptr},
    {S, FavouritesTree::kExport, "Export..."},
    {S | E, FavouritesTree::kImport, "Import..."},
};

const OvMenuTemplateItem kArrangeMenu[] = {
    {MF_POPUP | E, 0, "_GUI_FAVOURITES_"},
    {S, FavouritesTree::kOpen, "Open"},
    {S, FavouritesTree::kDelete, "&Delete\tDel"},
    {SEP, 0, nullptr},
    {S, FavouritesTree::kBold, "Bold\tCtrl+B"},
    {SEP, 0, nullptr},
    {S, FavouritesTree::kMoveLeft, "Move Left\tCtrl+Left"},
    {S, FavouritesTree::kMoveUp, "Move Up\tCtrl+Up"},
    {S, FavouritesTree::kMoveRight, "Move Right\tCtrl+Right"},
    {S | E, FavouritesTree::kMoveDown, "Move Down\tCtrl+Down"},
};

const ACCEL kKeys[] = {
    {FVIRTKEY, static_cast<WORD>(VK_RETURN), FavouritesTree::kOpen},
    {FVIRTKEY, static_cast<WORD>(VK_F2), FavouritesTree::kRename},
    {FVIRTKEY, static_cast<WORD>(VK_DELETE), FavouritesTree::kDelete},
    {FVIRTKEY | FCONTROL, 'B', FavouritesTree::kBold},
    {FVIRTKEY | FCONTROL, static_cast<WORD>(VK_LEFT), FavouritesTree::kMoveLeft},
    {FVIRTKEY | FCONTROL, static_cast<WORD>(VK_UP), FavouritesTree::kMoveUp},
    {FVIRTKEY | FCONTROL, static_cast<WORD>(VK_RIGHT), FavouritesTree::kMoveRight},
    {FVIRTKEY | FCONTROL, static_cast<WORD>(VK_DOWN), FavouritesTree::kMoveDown},
};

const OvResource kFavouritesPaneResources[] = {
    {RT_MENU, FavouritesTree::kMenu, nullptr, kFavouritesMenu, sizeof kFavouritesMenu},
    {RT_MENU, FavouritesTree::kArrangeMenu, nullptr, kArrangeMenu, sizeof kArrangeMenu},
    {RT_ACCELERATOR, FavouritesTree::kAccelerators, nullptr, kKeys, sizeof kKeys},
};
const OvResourceRegistrar kFavouritesResources(nullptr, kFavouritesPaneResources, std::size(kFavouritesPaneResources));

}  // namespace
