#include "plot/views/NamedColors.h"

#include <cmath>
#include <cstring>

#include "platform/win/Resources.h"
#include "utilities/strings/LanguageString.h"
#include "winframework/colors/StandardColor.h"

namespace {

struct PaletteEntry {
  unsigned nameId;  // language string of the display name
  const char* fallback;
  unsigned rgb;     // 0xRRGGBB
};

// The X11 colour names and values, but Gray55 is 828282.
const PaletteEntry kPalette[] = {
    {12487, "AliceBlue", 0xF0F8FF},
    {12488, "AntiqueWhite", 0xFAEBD7},
    {12489, "Aquamarine", 0x7FFFD4},
    {12490, "Azure", 0xF0FFFF},
    {12491, "Beige", 0xF5F5DC},
    {12492, "Bisque", 0xFFE4C4},
    {12493, "Black", 0x000000},
    {12494, "BlanchedAlmond", 0xFFEBCD},
    {12495, "Blue", 0x0000FF},
    {12496, "BlueViolet", 0x8A2BE2},
    {12497, "Brown", 0xA52A2A},
    {12498, "Burlywood", 0xDEB887},
    {12499, "CadetBlue", 0x5F9EA0},
    {12500, "Chartreuse", 0x7FFF00},
    {12501, "Chocolate", 0xD2691E},
    {12502, "Coral", 0xFF7F50},
    {12503, "CornflowerBlue", 0x6495ED},
    {12504, "Cornsilk", 0xFFF8DC},
    {12505, "Cyan", 0x00FFFF},
    {12506, "DarkGoldenrod", 0xB8860B},
    {12507, "DarkGreen", 0x006400},
    {12508, "DarkKhaki", 0xBDB76B},
    {12509, "DarkOliveGreen", 0x556B2F},
    {12510, "DarkOrange", 0xFF8C00},
    {12511, "DarkOrchid", 0x9932CC},
    {12512, "DarkSalmon", 0xE9967A},
    {12513, "DarkSeaGreen", 0x8FBC8F},
    {12514, "DarkSlateBlue", 0x483D8B},
    {12515, "DarkSlateGray", 0x2F4F4F},
    {12516, "DarkTurquoise", 0x00CED1},
    {12517, "DarkViolet", 0x9400D3},
    {12518, "DeepPink", 0xFF1493},
    {12519, "DeepSkyBlue", 0x00BFFF},
    {12520, "DodgerBlue", 0x1E90FF},
    {12521, "Firebrick", 0xB22222},
    {12522, "FloralWhite", 0xFFFAF0},
    {12523, "ForestGreen", 0x228B22},
    {12524, "Gainsboro", 0xDCDCDC},
    {12525, "GhostWhite", 0xF8F8FF},
    {12526, "Gold", 0xFFD700},
    {12527, "Goldenrod", 0xDAA520},
    {12528, "Gray", 0xBEBEBE},
    {12529, "Gray1", 0x030303},
    {12530, "Gray5", 0x0D0D0D},
    {12531, "Gray10", 0x1A1A1A},
    {12532, "Gray15", 0x262626},
    {12533, "Gray20", 0x333333},
    {12534, "Gray25", 0x404040},
    {12535, "Gray30", 0x4D4D4D},
    {12536, "Gray35", 0x595959},
    {12537, "Gray40", 0x666666},
    {12538, "Gray45", 0x737373},
    {12539, "Gray50", 0x7F7F7F},
    {12540, "Gray55", 0x828282},
    {12541, "Gray60", 0x999999},
    {12542, "Gray65", 0xA6A6A6},
    {12543, "Gray70", 0xB3B3B3},
    {12544, "Gray75", 0xBFBFBF},
    {12545, "Gray80", 0xCCCCCC},
    {12546, "Gray85", 0xD9D9D9},
    {12547, "Gray90", 0xE5E5E5},
    {12548, "Gray95", 0xF2F2F2},
    {12549, "Green", 0x00FF00},
    {12550, "GreenYellow", 0xADFF2F},
    {12551, "Honeydew", 0xF0FFF0},
    {12552, "HotPink", 0xFF69B4},
    {12553, "IndianRed", 0xCD5C5C},
    {12554, "Ivory", 0xFFFFF0},
    {12555, "Khaki", 0xF0E68C},
    {12556, "Lavender", 0xE6E6FA},
    {12557, "LavenderBlush", 0xFFF0F5},
    {12558, "LawnGreen", 0x7CFC00},
    {12559, "LemonChiffon", 0xFFFACD},
    {12560, "LightBlue", 0xADD8E6},
    {12561, "LightCoral", 0xF08080},
    {12562, "LightCyan", 0xE0FFFF},
    {12563, "LightGoldenrod", 0xEEDD82},
    {12564, "LightGoldenrodYellow", 0xFAFAD2},
    {12565, "LightGray", 0xD3D3D3},
    {12566, "LightPink", 0xFFB6C1},
    {12567, "LightSalmon", 0xFFA07A},
    {12568, "LightSeaGreen", 0x20B2AA},
    {12569, "LightSlateBlue", 0x8470FF},
    {12570, "LightSlateGray", 0x778899},
    {12571, "LightSteelBlue", 0xB0C4DE},
    {12572, "LightYellow", 0xFFFFE0},
    {12573, "LimeGreen", 0x32CD32},
    {12574, "Linen", 0xFAF0E6},
    {12575, "Magenta", 0xFF00FF},
    {12576, "Maroon", 0xB03060},
    {12577, "MediumAquamarine", 0x66CDAA},
    {12578, "MediumBlue", 0x0000CD},
    {12579, "MediumOrchid", 0xBA55D3},
    {12580, "MediumPurple", 0x9370DB},
    {12581, "MediumSeaGreen", 0x3CB371},
    {12582, "MediumSlateBlue", 0x7B68EE},
    {12583, "MediumSpringGreen", 0x00FA9A},
    {12584, "MediumTurquoise", 0x48D1CC},
    {12585, "MediumVioletRed", 0xC71585},
    {12586, "MidnightBlue", 0x191970},
    {12587, "MintCream", 0xF5FFFA},
    {12588, "MistyRose", 0xFFE4E1},
    {12589, "Moccasin", 0xFFE4B5},
    {12590, "NavajoWhite", 0xFFDEAD},
    {12591, "NavyBlue", 0x000080},
    {12592, "OldLace", 0xFDF5E6},
    {12593, "OliveDrab", 0x6B8E23},
    {12594, "Orange", 0xFFA500},
    {12595, "OrangeRed", 0xFF4500},
    {12596, "Orchid", 0xDA70D6},
    {12597, "PaleGoldenrod", 0xEEE8AA},
    {12598, "PaleGreen", 0x98FB98},
    {12599, "PaleTurquoise", 0xAFEEEE},
    {12600, "PaleVioletRed", 0xDB7093},
    {12601, "PapayaWhip", 0xFFEFD5},
    {12602, "PeachPuff", 0xFFDAB9},
    {12603, "Peru", 0xCD853F},
    {12604, "Pink", 0xFFC0CB},
    {12605, "Plum", 0xDDA0DD},
    {12606, "PowderBlue", 0xB0E0E6},
    {12607, "Purple", 0xA020F0},
    {12608, "Red", 0xFF0000},
    {12609, "RosyBrown", 0xBC8F8F},
    {12610, "RoyalBlue", 0x4169E1},
    {12611, "SaddleBrown", 0x8B4513},
    {12612, "Salmon", 0xFA8072},
    {12613, "SandyBrown", 0xF4A460},
    {12614, "SeaGreen", 0x2E8B57},
    {12615, "Seashell", 0xFFF5EE},
    {12616, "Sienna", 0xA0522D},
    {12617, "SkyBlue", 0x87CEEB},
    {12618, "SlateBlue", 0x6A5ACD},
    {12619, "SlateGray", 0x708090},
    {12620, "Snow", 0xFFFAFA},
    {12621, "SpringGreen", 0x00FF7F},
    {12622, "SteelBlue", 0x4682B4},
    {12623, "Tan", 0xD2B48C},
    {12624, "Thistle", 0xD8BFD8},
    {12625, "Tomato", 0xFF6347},
    {12626, "Turquoise", 0x40E0D0},
    {12627, "Violet", 0xEE82EE},
    {12628, "VioletRed", 0xD02090},
    {12629, "Wheat", 0xF5DEB3},
    {12630, "White", 0xFFFFFF},
    {12631, "Yellow", 0xFFFF00},
    {12632, "YellowGreen", 0x9ACD32}
};
constexpr int kPaletteSize = static_cast<int>(sizeof kPalette / sizeof kPalette[0]);
static_assert(kPaletteSize == 146);

const OvStringResource kColorNames[] = {
    {12487, "AliceBlue"},
    {12488, "AntiqueWhite"},
    {12489, "Aquamarine"},
    {12490, "Azure"},
    {12491, "Beige"},
    {12492, "Bisque"},
    {12493, "Black"},
    {12494, "BlanchedAlmond"},
    {12495, "Blue"},
    {12496, "BlueViolet"},
    {12497, "Brown"},
    {12498, "Burlywood"},
    {12499, "CadetBlue"},
    {12500, "Chartreuse"},
    {12501, "Chocolate"},
    {12502, "Coral"},
    {12503, "CornflowerBlue"},
    {12504, "Cornsilk"},
    {12505, "Cyan"},
    {12506, "DarkGoldenrod"},
    {12507, "DarkGreen"},
    {12508, "DarkKhaki"},
    {12509, "DarkOliveGreen"},
    {12510, "DarkOrange"},
    {12511, "DarkOrchid"},
    {12512, "DarkSalmon"},
    {12513, "DarkSeaGreen"},
    {12514, "DarkSlateBlue"},
    {12515, "DarkSlateGray"},
    {12516, "DarkTurquoise"},
    {12517, "DarkViolet"},
    {12518, "DeepPink"},
    {12519, "DeepSkyBlue"},
    {12520, "DodgerBlue"},
    {12521, "Firebrick"},
    {12522, "FloralWhite"},
    {12523, "ForestGreen"},
    {12524, "Gainsboro"},
    {12525, "GhostWhite"},
    {12526, "Gold"},
    {12527, "Goldenrod"},
    {12528, "Gray"},
    {12529, "Gray1"},
    {12530, "Gray5"},
    {12531, "Gray10"},
    {12532, "Gray15"},
    {12533, "Gray20"},
    {12534, "Gray25"},
    {12535, "Gray30"},
    {12536, "Gray35"},
    {12537, "Gray40"},
    {12538, "Gray45"},
    {12539, "Gray50"},
    {12540, "Gray55"},
    {12541, "Gray60"},
    {12542, "Gray65"},
    {12543, "Gray70"},
    {12544, "Gray75"},
    {12545, "Gray80"},
    {12546, "Gray85"},
    {12547, "Gray90"},
    {12548, "Gray95"},
    {12549, "Green"},
    {12550, "GreenYellow"},
    {12551, "Honeydew"},
    {12552, "HotPink"},
    {12553, "IndianRed"},
    {12554, "Ivory"},
    {12555, "Khaki"},
    {12556, "Lavender"},
    {12557, "LavenderBlush"},
    {12558, "LawnGreen"},
    {12559, "LemonChiffon"},
    {12560, "LightBlue"},
    {12561, "LightCoral"},
    {12562, "LightCyan"},
    {12563, "LightGoldenrod"},
    {12564, "LightGoldenrodYellow"},
    {12565, "LightGray"},
    {12566, "LightPink"},
    {12567, "LightSalmon"},
    {12568, "LightSeaGreen"},
    {12569, "LightSlateBlue"},
    {12570, "LightSlateGray"},
    {12571, "LightSteelBlue"},
    {12572, "LightYellow"},
    {12573, "LimeGreen"},
    {12574, "Linen"},
    {12575, "Magenta"},
    {12576, "Maroon"},
    {12577, "MediumAquamarine"},
    {12578, "MediumBlue"},
    {12579, "MediumOrchid"},
    {12580, "MediumPurple"},
    {12581, "MediumSeaGreen"},
    {12582, "MediumSlateBlue"},
    {12583, "MediumSpringGreen"},
    {12584, "MediumTurquoise"},
    {12585, "MediumVioletRed"},
    {12586, "MidnightBlue"},
    {12587, "MintCream"},
    {12588, "MistyRose"},
    {12589, "Moccasin"},
    {12590, "NavajoWhite"},
    {12591, "NavyBlue"},
    {12592, "OldLace"},
    {12593, "OliveDrab"},
    {12594, "Orange"},
    {12595, "OrangeRed"},
    {12596, "Orchid"},
    {12597, "PaleGoldenrod"},
    {12598, "PaleGreen"},
    {12599, "PaleTurquoise"},
    {12600, "PaleVioletRed"},
    {12601, "PapayaWhip"},
    {12602, "PeachPuff"},
    {12603, "Peru"},
    {12604, "Pink"},
    {12605, "Plum"},
    {12606, "PowderBlue"},
    {12607, "Purple"},
    {12608, "Red"},
    {12609, "RosyBrown"},
    {12610, "RoyalBlue"},
    {12611, "SaddleBrown"},
    {12612, "Salmon"},
    {12613, "SandyBrown"},
    {12614, "SeaGreen"},
    {12615, "Seashell"},
    {12616, "Sienna"},
    {12617, "SkyBlue"},
    {12618, "SlateBlue"},
    {12619, "SlateGray"},
    {12620, "Snow"},
    {12621, "SpringGreen"},
    {12622, "SteelBlue"},
    {12623, "Tan"},
    {12624, "Thistle"},
    {12625, "Tomato"},
    {12626, "Turquoise"},
    {12627, "Violet"},
    {12628, "VioletRed"},
    {12629, "Wheat"},
    {12630, "White"},
    {12631, "Yellow"},
    {12632, "YellowGreen"},
    {12633, "(automatic)"},
};
const OvStringResourceRegistrar kRegisterColorNames(kColorNames, sizeof kColorNames / sizeof kColorNames[0]);

constexpr unsigned kAutomaticName = 12633;
constexpr double kNoHue = -99.0;

COLORREF ToColorref(unsigned rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

bool IsAutomatic(unsigned long colorref) {
  return (colorref & 0xFFFFFFFFul) == 0xFFFFFFFFul || (colorref & 0xFFFFFFFFul) == 0xFF000000ul;
}

const char* NameOf(int position) {
  const char* name = LanguageString::Get(kPalette[position].nameId);
  return name && *name ? name : kPalette[position].fallback;
}

}  // namespace

namespace OvPlot {

int GetNumColor() { return kPaletteSize; }

COLORREF GetRGB(Color color) {
  if (color < 0 || color >= kPaletteSize) return ToColorref(kPalette[Black].rgb);
  return ToColorref(kPalette[color].rgb);
}

Color GetColor(unsigned long colorref) {
  for (int i = 0; i < kPaletteSize; ++i)
    if (ToColorref(kPalette[i].rgb) == colorref) return static_cast<Color>(i);
  return Black;
}

Color GetColor(const char* name) {
  if (!name) return Black;
  for (int i = 0; i < kPaletteSize; ++i)
    if (std::strcmp(NameOf(i), name) == 0) return static_cast<Color>(i);
  return Black;
}

const char* GetColorName(Color color) {
  if (color < 0 || color >= kPaletteSize) return nullptr;
  return NameOf(color);
}

const char* GetColorName(unsigned long colorref) {
  if (IsAutomatic(colorref)) return LanguageString::Get(kAutomaticName);
  for (int i = 0; i < kPaletteSize; ++i)
    if (ToColorref(kPalette[i].rgb) == colorref) return NameOf(i);
  return nullptr;
}

void InterpolateColors(unsigned long begin, unsigned long end, unsigned long* out, int count) {
  if (!out || count < 1) return;
  out[0] = begin;
  if (count > 2) {
    double hb, sb, vb, he, se, ve;
    // The framework's standard colours convert between RGB and HSV for
    // every library alike.
    StandardColor::RGB2HSV(static_cast<COLORREF>(begin), hb, sb, vb);
    StandardColor::RGB2HSV(static_cast<COLORREF>(end), he, se, ve);
    // A grey has no hue: it takes the other end's, so that the ramp runs
    // through that hue alone instead of from the "no hue" marker.
    if (hb == kNoHue && he != kNoHue) hb = he;
    if (he == kNoHue && hb != kNoHue) he = hb;
    const double steps = count - 1;
    const double dh = (he - hb) / steps, ds = (se - sb) / steps, dv = (ve - vb) / steps;
    double h = hb, s = sb, v = vb;
    for (int i = 1; i <= count - 2; ++i) {
      // Repeated addition, as the ramp has always been built.
      h += dh;
      s += ds;
      v += dv;
      out[i] = StandardColor::HSV2RGB(h, s, v);
    }
  }
  out[count - 1] = end;
}

}  // namespace OvPlot
