#pragma once

class wxWindow;

namespace ui::wx {

// Asks the toolkit to lay a window out again at its place, even where an
// earlier request was lost. GTK 3 drops a widget's request for a new size
// made while one of its containers is being sized (the wx layouts run in
// that very pass: a ribbon page shows its panels, a hidden pane takes a
// size), yet keeps the widgets in between marked as waiting for one: every
// later request from below stops at such a mark and reaches no window. The
// window and each container above it are measured, which clears the marks,
// and the window's request then goes through.
void RequestLayoutThroughStaleMarks(wxWindow& window);

}  // namespace ui::wx
