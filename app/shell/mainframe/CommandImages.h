#pragma once
// The main window's command images: the program's image strips (PNG
// pictures of our own, app/resources/images) sliced into the icons of the
// command ids, in the sizes the ribbon, its menus and tooltips ask for.
class CXTPImageManager;

namespace commandimages {

// Loads every strip into images, then the icons copied from others. False
// when a strip is missing (the commands of the others still get theirs).
bool LoadCommandImages(CXTPImageManager& images);

}  // namespace commandimages
