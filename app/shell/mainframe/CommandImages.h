#pragma once
// The main window's command images: the program's image strips (PNG
// pictures of our own, app/resources/images) sliced into the icons of the
// command ids, in the sizes the ribbon, its menus and tooltips ask for;
// then, for the everyday commands (cut, copy, print, find...), the
// pictures of the desktop's Tango icon theme at 16 and 32 pixels, so that
// they look like every other program's. Without the theme the drawn
// pictures stay.
#include <string>
#include <vector>

class CXTPImageManager;

namespace commandimages {

// Loads every strip into images, then the theme's icons found under
// themeFolders (folders that hold "<size>x<size>/<context>/<name>.png"),
// then the icons copied from others. False when a strip is missing (the
// commands of the others still get theirs); a missing theme is no failure.
bool LoadCommandImages(CXTPImageManager& images, const std::vector<std::string>& themeFolders);
// The same with the Tango folders of the data directories
// ($XDG_DATA_HOME, then $XDG_DATA_DIRS, default /usr/local/share:/usr/share).
bool LoadCommandImages(CXTPImageManager& images);

// "<data dir>/icons/Tango" for each data directory, in lookup order.
std::vector<std::string> ThemeFolders();

// The freedesktop icon name that pictures command id, or null when the
// command keeps its drawn picture.
const char* ThemeIconName(unsigned id);

}  // namespace commandimages
