/*
 * Converts packed 0xRRGGBB colours to and from names, float channels and HSV, and blends between
 * two colours. Blending goes through HSV: both ends are converted, a grey end borrows the other
 * end's hue, the three components are interpolated linearly and each result is packed again. Greys
 * carry a special hue marker that RGB2HSV writes and that HSV2RGB and the blending helpers test
 * for, so these must agree on it.
 */
#include "glplot/base/OvRGB.h"

#include "glplot/base/Quaternion.h"

#include <cmath>

namespace OvPlot {

unsigned RGBFromFractions(float red, float green, float blue) {
  // Truncates rather than rounds, so 0.5 gives 127. Fractions should lie in 0 to 1, since the mask
  // keeps just the low eight bits: 1.01 gives 257, which wraps to 1.
  auto channel = [](float f) { return unsigned(int(f * 255.0f)) & 0xFFu; };
  return (channel(red) << 16) | (channel(green) << 8) | channel(blue);
}

namespace OvRGB {
namespace {

// Indexed by the integer value of Color, so the order must match both that enum and kValues.
const char* const kNames[kColorCount] = {
    
"AliceBlue", "AntiqueWhite", "Aquamarine", "Azure", "Beige", "Bisque",
    "Black", "BlanchedAlmond", "Blue", "BlueViolet", "Brown", "Burlywood",
    "CadetBlue", "Chartreuse", "Chocolate", "Coral", "CornflowerBlue", "Cornsilk",
    "Cyan", "DarkGoldenrod", "DarkGreen", "DarkKhaki", "DarkOliveGreen", "DarkOrange",
    "DarkOrchid", "DarkSalmon", "DarkSeaGreen", "DarkSlateBlue", "DarkSlateGray", "DarkTurquoise",
    "DarkViolet", "DeepPink", "DeepSkyBlue", "DodgerBlue", "Firebrick", "FloralWhite",
    "ForestGreen", "Gainsboro", "GhostWhite", "Gold", "Goldenrod", "Gray",
    "Gray1", "Gray5", "Gray10", "Gray15", "Gray20", "Gray25",
    "Gray30", "Gray35", "Gray40", "Gray45", "Gray50", "Gray55",
    "Gray60", "Gray65", "Gray70", "Gray75", "Gray80", "Gray85",
    "Gray90", "Gray95", "Green", "GreenYellow", "Honeydew", "HotPink",
    "IndianRed", "Ivory", "Khaki", "Lavender", "LavenderBlush", "LawnGreen",
    "LemonChiffon", "LightBlue", "LightCoral", "LightCyan", "LightGoldenrod", "LightGoldenrodYellow",
    "LightGray", "LightPink", "LightSalmon", "LightSeaGreen", "LightSlateBlue", "LightSlateGray",
    "LightSteelBlue", "LightYellow", "LimeGreen", "Linen", "Magenta", "Maroon",
    "MediumAquamarine", "MediumBlue", "MediumOrchid", "MediumPurple", "MediumSeaGreen", "MediumSlateBlue",
    "MediumSpringGreen", "MediumTurquoise", "MediumVioletRed", "MidnightBlue", "MintCream", "MistyRose",
    "Moccasin", "NavajoWhite", "NavyBlue", "OldLace", "OliveDrab", "Orange",
    "OrangeRed", "Orchid", "PaleGoldenrod", "PaleGreen", "PaleTurquoise", "PaleVioletRed",
    "PapayaWhip", "PeachPuff", "Peru", "Pink", "Plum", "PowderBlue",
    "Purple", "Red", "RosyBrown", "RoyalBlue", "SaddleBrown", "Salmon",
    "SandyBrown", "SeaGreen", "Seashell", "Sienna", "SkyBlue", "SlateBlue",
    "SlateGray", "Snow", "SpringGreen", "SteelBlue", "Tan", "Thistle",
    "Tomato", "Turquoise", "Violet", "VioletRed", "Wheat", "White",
    "Yellow", "YellowGreen"};

// Entry i is the packed value of the name at kNames[i]; an insertion in one table needs the same
// insertion in the other.
const unsigned kValues[kColorCount] = {
    
0xF0F8FFu, 0xFAEBD7u, 0x7FFFD4u, 0xF0FFFFu, 0xF5F5DCu, 0xFFE4C4u, 0x000000u, 0xFFEBCDu,
    0x0000FFu, 0x8A2BE2u, 0xA52A2Au, 0xDEB887u, 0x5F9EA0u, 0x7FFF00u, 0xD2691Eu, 0xFF7F50u,
    0x6495EDu, 0xFFF8DCu, 0x00FFFFu, 0xB8860Bu, 0x006400u, 0xBDB76Bu, 0x556B2Fu, 0xFF8C00u,
    0x9932CCu, 0xE9967Au, 0x8FBC8Fu, 0x483D8Bu, 0x2F4F4Fu, 0x00CED1u, 0x9400D3u, 0xFF1493u,
    0x00BFFFu, 0x1E90FFu, 0xB22222u, 0xFFFAF0u, 0x228B22u, 0xDCDCDCu, 0xF8F8FFu, 0xFFD700u,
    0xDAA520u, 0xBEBEBEu, 0x030303u, 0x0D0D0Du, 0x1A1A1Au, 0x262626u, 0x333333u, 0x404040u,
    0x4D4D4Du, 0x595959u, 0x666666u, 0x737373u, 0x7F7F7Fu, 0x828282u, 0x999999u, 0xA6A6A6u,
    0xB3B3B3u, 0xBFBFBFu, 0xCCCCCCu, 0xD9D9D9u, 0xE5E5E5u, 0xF2F2F2u, 0x00FF00u, 0xADFF2Fu,
    0xF0FFF0u, 0xFF69B4u, 0xCD5C5Cu, 0xFFFFF0u, 0xF0E68Cu, 0xE6E6FAu, 0xFFF0F5u, 0x7CFC00u,
    0xFFFACDu, 0xADD8E6u, 0xF08080u, 0xE0FFFFu, 0xEEDD82u, 0xFAFAD2u, 0xD3D3D3u, 0xFFB6C1u,
    0xFFA07Au, 0x20B2AAu, 0x8470FFu, 0x778899u, 0xB0C4DEu, 0xFFFFE0u, 0x32CD32u, 0xFAF0E6u,
    0xFF00FFu, 0xB03060u, 0x66CDAAu, 0x0000CDu, 0xBA55D3u, 0x9370DBu, 0x3CB371u, 0x7B68EEu,
    0x00FA9Au, 0x48D1CCu, 0xC71585u, 0x191970u, 0xF5FFFAu, 0xFFE4E1u, 0xFFE4B5u, 0xFFDEADu,
    0x000080u, 0xFDF5E6u, 0x6B8E23u, 0xFFA500u, 0xFF4500u, 0xDA70D6u, 0xEEE8AAu, 0x98FB98u,
    0xAFEEEEu, 0xDB7093u, 0xFFEFD5u, 0xFFDAB9u, 0xCD853Fu, 0xFFC0CBu, 0xDDA0DDu, 0xB0E0E6u,
    0xA020F0u, 0xFF0000u, 0xBC8F8Fu, 0x4169E1u, 0x8B4513u, 0xFA8072u, 0xF4A460u, 0x2E8B57u,
    0xFFF5EEu, 0xA0522Du, 0x87CEEBu, 0x6A5ACDu, 0x708090u, 0xFFFAFAu, 0x00FF7Fu, 0x4682B4u,
    0xD2B48Cu, 0xD8BFD8u, 0xFF6347u, 0x40E0D0u, 0xEE82EEu, 0xD02090u, 0xF5DEB3u, 0xFFFFFFu,
    0xFFFF00u, 0x9ACD32u};

constexpr double kEps = 1.1920928955078125e-7;
// Lies outside the 0 to 360 range of real hues, so it can't be mistaken for one. It is compared
// exactly, which works because it is assigned and never computed.
constexpr double kNoHue = -99.0;

bool IsZero(double x) { return CompareDoubles(x, 0.0, kEps) == 0; }

struct Hsv {
  double h, s, v;
};

Hsv ToHsv(unsigned c) {
  Hsv r{};
  RGB2HSV(c, r.h, r.s, r.v);
  return r;
}

// A grey has no hue: a blend towards it keeps the other end's hue, so it
// fades through that hue's greys instead of through black.
void MatchGreyHues(Hsv& a, Hsv& b) {
  // Two greys both keep the marker. The hue difference is then 0, so interpolated hues still equal
  // the marker exactly and HSV2RGB takes its grey path.
  if (a.h == kNoHue && b.h != kNoHue) a.h = b.h;
  if (b.h == kNoHue && a.h != kNoHue) b.h = a.h;
}

}  // namespace

const char* GetColorName(Color c) {
  int i = int(c);
  // An index outside the table gives a null pointer, so callers have to test the result. Names are
  // string literals and need no freeing.
  return i >= 0 && i < kColorCount ? kNames[i] : nullptr;
}

const char* GetColorName(unsigned value) {
  // The special values are tested before the table, so they are reported as automatic whatever the
  // table holds.
  if (value == kColorNone || value == kColorAutomatic) return "Automatic";
  for (int i = 0; i < kColorCount; ++i)
    if (kValues[i] == value) return kNames[i];
  // Just exact matches have a name; there is no search for the nearest colour.
  return nullptr;
}

unsigned GetRGB(Color c) {
  int i = int(c);
  // The fallback 0 is also the value of Black, so the result alone doesn't show that the index was
  // out of range.
  return i >= 0 && i < kColorCount ? kValues[i] : 0u;
}

// Writes red, green and blue in that order, so rgb must have room for three floats; no alpha is
// written.
void ToGL(unsigned value, float* rgb) {
  rgb[0] = float((value >> 16) & 0xFF) / 255.0f;
  rgb[1] = float((value >> 8) & 0xFF) / 255.0f;
  rgb[2] = float(value & 0xFF) / 255.0f;
}

void RGB2HSV(unsigned value, double& h, double& s, double& v) {
  double r = double((value >> 16) & 0xFF) / 255.0;
  double g = double((value >> 8) & 0xFF) / 255.0;
  double b = double(value & 0xFF) / 255.0;
  double mx = std::max(r, std::max(g, b));
  double mn = std::min(r, std::min(g, b));
  v = mx;
  // Black has a maximum of 0, which can't serve as divisor, so its saturation is set to 0 and it
  // is treated as a grey.
  s = IsZero(mx) ? 0.0 : (mx - mn) / mx;
  if (IsZero(s)) {
    h = kNoHue;
    return;
  }
  double d = mx - mn;
  // The largest channel selects the hue sector, and red wins a tie with green: 0xFFFF00 gives (1 -
  // 0) / 1 = 1, hence 60 degrees.
  if (CompareDoubles(r, mx, kEps) == 0)
    h = (g - b) / d;
  else if (CompareDoubles(g, mx, kEps) == 0)
    h = 2.0 + (b - r) / d;
  else
    h = 4.0 + (r - g) / d;
  h *= 60.0;
  // Hues between magenta and red come out negative: 0xFF00FF gives -60, stored as 300.
  if (h < 0.0) h += 360.0;
}

// The inverse of RGB2HSV, with hue in degrees and the others in 0 to 1. For 30, 1, 1 the sector is
// 0 and f is 0.5, so t is 0.5 and the result is 0xFF7F00.
unsigned HSV2RGB(double h, double s, double v) {
  double r, g, b;
  if (IsZero(s)) {
    // Without saturation, just the marker hue is accepted as a grey; any other hue gives 0.
    if (h != kNoHue) return 0u;
    r = g = b = v;
  } else {
    // 360 is the same hue as 0 but would fall into a sector 6 that doesn't exist.
    if (CompareDoubles(h, 360.0, kEps) == 0) h = 0.0;
    double hp = h / 60.0;
    double fi = std::floor(hp);
    // Rejects hues outside the six sectors before the conversion to int; the negated form also
    // catches NaN.
    if (!(fi >= 0.0 && fi <= 5.0)) return 0u;
    int i = int(fi);
    double f = hp - fi;
    double p = v * (1.0 - s), q = v * (1.0 - s * f), t = v * (1.0 - s * (1.0 - f));
    switch (i) {
      case 0: r = v, g = t, b = p; break;
      case 1: r = q, g = v, b = p; break;
      case 2: r = p, g = v, b = t; break;
      case 3: r = p, g = q, b = v; break;
      case 4: r = t, g = p, b = v; break;
      default: r = v, g = p, b = q; break;
    }
  }
  auto channel = [](double c) {
    double x = std::floor(c * 255.0);
    // Clamping keeps a channel within eight bits, so it can't spill into its neighbour when
    // shifted.
    return x <= 0.0 ? 0u : (x >= 255.0 ? 255u : unsigned(x));
  };
  return (channel(r) << 16) | (channel(g) << 8) | channel(b);
}

unsigned InterpolateColor(unsigned a, unsigned b, double t) {
  Hsv x = ToHsv(a), y = ToHsv(b);
  MatchGreyHues(x, y);
  // The hue moves linearly and doesn't take the shorter way round the circle: red (0) to blue
  // (240) passes green (120) at t = 0.5.
  return HSV2RGB(x.h + (y.h - x.h) * t, x.s + (y.s - x.s) * t, x.v + (y.v - x.v) * t);
}

// Replaces the contents of out with n colours, both ends included. For n = 5 there are 4 steps and
// 3 computed colours; n = 1 gives just a.
void InterpolateColors(unsigned a, unsigned b, std::vector<unsigned>& out, unsigned n) {
  out.clear();
  if (n == 0) return;
  out.push_back(a);
  if (n == 1) return;
  Hsv x = ToHsv(a), y = ToHsv(b);
  MatchGreyHues(x, y);
  double steps = double(n - 1);
  double dh = (y.h - x.h) / steps, ds = (y.s - x.s) / steps, dv = (y.v - x.v) / steps;
  // Written as k + 1 < n to leave the last place for b, which is stored unchanged instead of going
  // through HSV and its truncation.
  for (unsigned k = 1; k + 1 < n; ++k)
    out.push_back(HSV2RGB(x.h + k * dh, x.s + k * ds, x.v + k * dv));
  out.push_back(b);
}

}  // namespace OvRGB
}  // namespace OvPlot
