#pragma once
// Breaking a text into lines (by characters or by pixel width) and the size
// the broken text takes on screen. Breaking never inserts characters: a
// blank becomes a line feed, so the text keeps its length.
#include "platform/window/WinDefs.h"

class CFont;

class LimitLineLength {
public:
  // No line longer than maxChars; false when some line has no blank to
  // break at and stays too long.
  static bool ByCharacters(char* text, unsigned int maxChars);
  // No line wider than width pixels in the font selected into dc; false
  // when a line could not be broken narrow enough.
  static bool ByPixels(char* text, HDC dc, unsigned int width);
  // The rectangle at (0, 0) the multi-line text takes in font on screen.
  static CRect GetBoundsRect(const char* text, const CFont* font);
};
