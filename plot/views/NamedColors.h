#pragma once
// The plot layer's palette of 146 named colours, colour names for the
// pickers, and ramps of colours between two end colours. Colours handed in
// and out are COLORREF values (0x00BBGGRR); -1 and 0xFF000000 stand for the
// automatic colour.
#include "platform/window/WinDefs.h"

namespace OvPlot {

enum Color {
  AliceBlue, AntiqueWhite, Aquamarine, Azure, Beige, Bisque, Black, BlanchedAlmond, Blue, BlueViolet, Brown,
  Burlywood, CadetBlue, Chartreuse, Chocolate, Coral, CornflowerBlue, Cornsilk, Cyan, DarkGoldenrod, DarkGreen,
  DarkKhaki, DarkOliveGreen, DarkOrange, DarkOrchid, DarkSalmon, DarkSeaGreen, DarkSlateBlue, DarkSlateGray,
  DarkTurquoise, DarkViolet, DeepPink, DeepSkyBlue, DodgerBlue, Firebrick, FloralWhite, ForestGreen, Gainsboro,
  GhostWhite, Gold, Goldenrod, Gray, Gray1, Gray5, Gray10, Gray15, Gray20, Gray25, Gray30, Gray35, Gray40, Gray45,
  Gray50, Gray55, Gray60, Gray65, Gray70, Gray75, Gray80, Gray85, Gray90, Gray95, Green, GreenYellow, Honeydew,
  HotPink, IndianRed, Ivory, Khaki, Lavender, LavenderBlush, LawnGreen, LemonChiffon, LightBlue, LightCoral,
  LightCyan, LightGoldenrod, LightGoldenrodYellow, LightGray, LightPink, LightSalmon, LightSeaGreen, LightSlateBlue,
  LightSlateGray, LightSteelBlue, LightYellow, LimeGreen, Linen, Magenta, Maroon, MediumAquamarine, MediumBlue,
  MediumOrchid, MediumPurple, MediumSeaGreen, MediumSlateBlue, MediumSpringGreen, MediumTurquoise, MediumVioletRed,
  MidnightBlue, MintCream, MistyRose, Moccasin, NavajoWhite, NavyBlue, OldLace, OliveDrab, Orange, OrangeRed,
  Orchid, PaleGoldenrod, PaleGreen, PaleTurquoise, PaleVioletRed, PapayaWhip, PeachPuff, Peru, Pink, Plum,
  PowderBlue, Purple, Red, RosyBrown, RoyalBlue, SaddleBrown, Salmon, SandyBrown, SeaGreen, Seashell, Sienna,
  SkyBlue, SlateBlue, SlateGray, Snow, SpringGreen, SteelBlue, Tan, Thistle, Tomato, Turquoise, Violet, VioletRed,
  Wheat, White, Yellow, YellowGreen
};

// 146.
int GetNumColor();
// The entry's colour as a COLORREF; Black for a value outside the palette.
COLORREF GetRGB(Color color);
// The first entry with exactly that colour; Black when none matches.
Color GetColor(unsigned long colorref);
// The first entry whose display name equals name exactly; Black when none.
Color GetColor(const char* name);
// The entry's display name; null for a value outside the palette.
const char* GetColorName(Color color);
// "(automatic)" for -1 and 0xFF000000; else the name of the first entry
// with exactly that colour; null when the colour is not in the palette.
const char* GetColorName(unsigned long colorref);
// count colours from begin to end, moving linearly in hue, saturation and
// value; out[0] is begin and out[count - 1] end. A count below 1 fills
// nothing; an end without hue (a grey) takes the other end's hue.
void InterpolateColors(unsigned long begin, unsigned long end, unsigned long* out, int count);

}  // namespace OvPlot
