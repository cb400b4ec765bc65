#pragma once

class wxWindow;

namespace ui::wx {

// After the next painted frame of its window, lays a window out again if
// the toolkit left one of its shown widgets unplaced (the place it gives a
// widget it never sized), even where an earlier request was lost. GTK 3
// drops a widget's request for a new size made while one of its containers
// is being sized (the wx layouts run in that very pass: a ribbon page shows
// its panels, a hidden pane takes a size), yet keeps the widgets in between
// marked as waiting for one: every later request from below stops at such
// a mark and reaches no window. The window and each container above it are
// then measured, which clears the marks, and the window's request goes
// through. A window whose widgets were all placed is left alone.
void PlaceLeftOverWidgetsAfterNextFrame(wxWindow& window);

}  // namespace ui::wx
