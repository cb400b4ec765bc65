// The worksheet window's printing: the page layout across before down, the
// printed cells, and the print preview of the view cycle.
#include "worksheet/window/VirtualWorksheet.h"

bool VirtualWorksheet::Print(bool) { return false; }
