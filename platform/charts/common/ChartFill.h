#pragma once
// The fill patterns of the chart controls' style records and zones
// (control values 1 to 17): 1 none, 2 solid, 3 to 5 dots of 25, 50 and 75
// per cent, 6 to 9 wide stripes (horizontal, vertical, 45 and 135 degrees),
// 10 a wide back diagonal, 11 a thin and 13 a wide cross hatch, 12 a back
// diagonal, 14 a diagonal cross hatch, 15 a forward diagonal, 16 horizontal
// and 17 vertical lines. Every pattern repeats every 8 device pixels.
typedef struct _cairo cairo_t;

namespace ovch {

constexpr int kFillNone = 1;
constexpr int kFillSolid = 2;
constexpr int kFillPatternCount = 17;

// Whether pixel (x, y) of the 8 x 8 cell of a pattern is in the foreground
// colour; patterns outside 1 .. 17 are solid.
bool FillPatternBit(int pattern, int x, int y);

// Makes the pattern the source of cr: the foreground colour (a COLORREF)
// over the background, transparent where withBackground is false. The cell
// is aligned to device pixels so fills of neighbouring shapes join up.
// False (source unchanged) for pattern 1, which fills nothing.
bool SetFillSource(cairo_t* cr, int pattern, unsigned foreground, unsigned background, bool withBackground);

// Fills the current path with the pattern (the path is kept); false for
// pattern 1.
bool FillPathPreserve(cairo_t* cr, int pattern, unsigned foreground, unsigned background, bool withBackground);

}  // namespace ovch
