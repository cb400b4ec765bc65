#pragma once
// Within the backend: a popup bar that holds galleries on screen.
#include <functional>

class CDC;
class CXTPPopupBar;
class wxPoint;
class wxPopupTransientWindow;
class wxWindow;

namespace ui::wx {

// Shows the popup's first gallery at (x, y) (screen) as the model draws it
// and runs a nested loop until an item is clicked or the popup is
// dismissed; a clicked item is chosen in the gallery (its OnClick) once the
// popup has gone. False when there is no screen or no gallery.
bool TrackGalleryPopup(CXTPPopupBar& popup, int x, int y);

// A popup's paint handler: draw paints a picture of width x height through
// CDC, which shows on canvas with its point (originX, originY) at the
// canvas' top left (the part a scrolled canvas shows).
void PaintPopupPicture(wxWindow& canvas, int width, int height, int originX, int originY,
                       const std::function<void(CDC&)>& draw);

// Shows a popup at (its top left) with the keys going to focus, runs a
// nested loop until done holds (the popup sets it when it is dismissed or
// its choice made), and destroys the popup.
void RunPopupUntilDone(wxPopupTransientWindow& window, wxWindow* focus, const wxPoint& at, const bool& done);

}  // namespace ui::wx
