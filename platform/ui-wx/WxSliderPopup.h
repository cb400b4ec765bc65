#pragma once
// Within the backend: a popup bar that holds sliders on screen.
class CXTPPopupBar;

namespace ui::wx {

// Shows the popup's controls at (x, y) (screen) as a panel, top to bottom:
// its labels as headings, its buttons as caption rows and its sliders as
// the toolkit's sliders. A slider moved (mouse or keys) scrolls its model
// control, which picks its value and writes its captions; the rows show
// the captions again. A click on a caption row acts as its control does
// and closes the panel, as do Escape, Enter and a click outside. False
// when there is no screen or no slider.
bool TrackSliderPopup(CXTPPopupBar& popup, int x, int y);

}  // namespace ui::wx
