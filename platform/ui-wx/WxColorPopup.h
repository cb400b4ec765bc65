#pragma once
// Within the backend: a popup bar that holds a colour grid on screen.
class CXTPPopupBar;

namespace ui::wx {

// Shows the popup's colour buttons and grid at (x, y) (screen) as the
// toolkit lays them out and draws them, the control or cell under the
// pointer highlighted, and runs a nested loop until one is clicked or the
// popup is dismissed (Escape, a click outside). Once the popup has gone a
// clicked cell is chosen in its grid and a clicked button executes. False
// when there is no screen or the popup holds no colour grid.
bool TrackColorPopup(CXTPPopupBar& popup, int x, int y);

}  // namespace ui::wx
