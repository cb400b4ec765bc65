/*
 * Fetches the system highlight colour and swaps its red and blue bytes.
 */
#include "glplot/draw/GLContext.h"

#include "platform/window/SystemServices.h"

namespace OvPlot {

unsigned SystemColorToRGB(unsigned c) {
  // Tested first, since the masks below would turn these into plain black and white.
  if (c == 0xFF000000u || c == 0xFFFFFFFFu) return 0xFFFFFFFFu;
  return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

unsigned GLContext::GetDefaultHighlightColor() const { return SystemColorToRGB(unsigned(GetSysColor(COLOR_HIGHLIGHT))); }

}  // namespace OvPlot
