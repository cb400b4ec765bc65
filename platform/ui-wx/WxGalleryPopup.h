#pragma once
// Within the backend: a popup bar that holds galleries on screen.
class CXTPPopupBar;

namespace ui::wx {

// Shows the popup's first gallery at (x, y) (screen) as the model draws it
// and runs a nested loop until an item is clicked or the popup is
// dismissed; a clicked item is chosen in the gallery (its OnClick) once the
// popup has gone. False when there is no screen or no gallery.
bool TrackGalleryPopup(CXTPPopupBar& popup, int x, int y);

}  // namespace ui::wx
