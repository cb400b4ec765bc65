#pragma once
// Colour helpers of the plot engine. Colours are unsigned 0x00RRGGBB values;
// 0xFFFFFFFF and 0xFF000000 mean "automatic" (no fixed colour).

#include <vector>

namespace OvPlot {

inline constexpr unsigned kColorNone = 0xFFFFFFFFu;
inline constexpr unsigned kColorAutomatic = 0xFF000000u;

// Packs three fractions 0..1 as 0x00RRGGBB, each channel truncated towards zero.
unsigned RGBFromFractions(float red, float green, float blue);

namespace OvRGB {

// Index of a named colour, in the order of the colour table.
enum Color {
  AliceBlue, AntiqueWhite, Aquamarine, Azure, Beige, Bisque,
  Black, BlanchedAlmond, Blue, BlueViolet, Brown, Burlywood,
  CadetBlue, Chartreuse, Chocolate, Coral, CornflowerBlue, Cornsilk,
  Cyan, DarkGoldenrod, DarkGreen, DarkKhaki, DarkOliveGreen, DarkOrange,
  DarkOrchid, DarkSalmon, DarkSeaGreen, DarkSlateBlue, DarkSlateGray, DarkTurquoise,
  DarkViolet, DeepPink, DeepSkyBlue, DodgerBlue, Firebrick, FloralWhite,
  ForestGreen, Gainsboro, GhostWhite, Gold, Goldenrod, Gray,
  Gray1, Gray5, Gray10, Gray15, Gray20, Gray25,
  Gray30, Gray35, Gray40, Gray45, Gray50, Gray55,
  Gray60, Gray65, Gray70, Gray75, Gray80, Gray85,
  Gray90, Gray95, Green, GreenYellow, Honeydew, HotPink,
  IndianRed, Ivory, Khaki, Lavender, LavenderBlush, LawnGreen,
  LemonChiffon, LightBlue, LightCoral, LightCyan, LightGoldenrod, LightGoldenrodYellow,
  LightGray, LightPink, LightSalmon, LightSeaGreen, LightSlateBlue, LightSlateGray,
  LightSteelBlue, LightYellow, LimeGreen, Linen, Magenta, Maroon,
  MediumAquamarine, MediumBlue, MediumOrchid, MediumPurple, MediumSeaGreen, MediumSlateBlue,
  MediumSpringGreen, MediumTurquoise, MediumVioletRed, MidnightBlue, MintCream, MistyRose,
  Moccasin, NavajoWhite, NavyBlue, OldLace, OliveDrab, Orange,
  OrangeRed, Orchid, PaleGoldenrod, PaleGreen, PaleTurquoise, PaleVioletRed,
  PapayaWhip, PeachPuff, Peru, Pink, Plum, PowderBlue,
  Purple, Red, RosyBrown, RoyalBlue, SaddleBrown, Salmon,
  SandyBrown, SeaGreen, Seashell, Sienna, SkyBlue, SlateBlue,
  SlateGray, Snow, SpringGreen, SteelBlue, Tan, Thistle,
  Tomato, Turquoise, Violet, VioletRed, Wheat, White,
  Yellow, YellowGreen
};
inline constexpr int kColorCount = 146;

// Name of a table entry; null for an index outside the table.
const char* GetColorName(Color c);
// "Automatic" for the two automatic values; else the first entry with this
// value, or null when none has it.
const char* GetColorName(unsigned value);
unsigned GetRGB(Color c);
void ToGL(unsigned value, float* rgb);
// h in degrees 0..360, or -99 when the hue is undefined (a grey).
void RGB2HSV(unsigned value, double& h, double& s, double& v);
unsigned HSV2RGB(double h, double s, double v);
unsigned InterpolateColor(unsigned a, unsigned b, double t);
// n colours from a to b in HSV steps; n = 0 gives none, n = 1 gives a.
void InterpolateColors(unsigned a, unsigned b, std::vector<unsigned>& out, unsigned n);

}  // namespace OvRGB
}  // namespace OvPlot
