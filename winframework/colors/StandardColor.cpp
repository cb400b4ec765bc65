/*
 * Keeps one process-wide table of colours, filled on first use and adapted to the screen through
 * an optional nearest-colour function. Getters reach the table through T() and setters through
 * W(), both of which fill it first if needed. Part of the palette is fixed constants that bypass
 * the table, and setters change single table entries until Reinitialize restores the defaults. The
 * file also maps screen colours to print colours and converts between RGB and HSV.
 */
#include "winframework/colors/StandardColor.h"

#include <cmath>
#include <initializer_list>

namespace {

// The first group holds basic colours and two entries copied from them, comment and data; the
// second starts from fixed values that are not matched to the screen.
struct Table {
  COLORREF blue, green, yellow, red, gray, black, white, lightGray, comment, data;
  COLORREF text, misVal, obsName, obsNumber, varName, varNumber;
};

Table g_table;
// True while g_table holds usable values. Initiate sets it last, so code that runs during the fill
// must not call T().
bool bIsInitiated = false;
StandardColor::NearestColorFunction g_nearest = nullptr;

// Without a function every colour counts as exact, so Choose returns its first candidate.
COLORREF Nearest(COLORREF color) { return g_nearest != nullptr ? g_nearest(color) : color; }

// The first candidate the screen shows exactly; else the screen's nearest
// to the last one.
COLORREF Choose(std::initializer_list<COLORREF> candidates) {
  COLORREF last = 0;
  for (COLORREF c : candidates) {
    // Example for blue: if the screen turns RGB(128, 128, 255) into something else but shows
    // RGB(164, 200, 240) unchanged, the second one is returned and the rest are not tried.
    if (Nearest(c) == c) return c;
    last = c;
  }
  return Nearest(last);
}

// -1, 0, 1: a below, equal to or above b within 2^-23 of the larger one's
// binary magnitude.
int Compare(double a, double b) {
  // The tolerance grows with the larger operand. For 360 frexp gives the exponent 9, so it is 512
  // * 2^-23, about 0.00006, and 359.99995 equals 360. Against 0.0 the tolerance stays below the
  // other operand, so an ordinary nonzero value, however small, is not taken for zero.
  double larger = std::fabs(a) > std::fabs(b) ? a : b;
  int exponent = 0;
  std::frexp(larger, &exponent);
  double d = std::ldexp(1.1920928955078125e-7, exponent);
  double diff = a - b;
  if (diff > d) return 1;
  if (diff < -d) return -1;
  return 0;
}

// Rounds down: 1.0 gives 255 and 0.5 gives 127. The fraction is expected to lie between 0 and 1;
// nothing is clamped here.
int Byte(double fraction) { return static_cast<int>(std::floor(255.0 * fraction)); }

// Fixed colours, not passed through Nearest. Some share a value, such as kYBackground and kTime,
// but are separate constants, so changing one leaves the other alone.
constexpr COLORREF kCyan = RGB(0, 255, 255), kMagenta = RGB(255, 0, 255), kDarkYellow = RGB(128, 128, 0),
                   kNavy = RGB(0, 0, 128), kPurple = RGB(128, 0, 128), kWine = RGB(128, 0, 0),
                   kOlive = RGB(0, 128, 0), kDarkCyan = RGB(0, 128, 128), kRoyal = RGB(0, 0, 160),
                   kOrange = RGB(255, 128, 0), kViolet = RGB(128, 0, 255), kPink = RGB(255, 0, 128),
                   kLightYellow = RGB(255, 255, 128), kLightCyan = RGB(128, 255, 255),
                   kLightMagenta = RGB(255, 128, 255), kQualitative = RGB(172, 233, 233),
                   kYQualitative = RGB(126, 199, 203), kPredCaption = RGB(111, 162, 255), kPred = RGB(160, 225, 255),
                   kYVar = RGB(200, 153, 53), kYBackground = RGB(235, 217, 179), kTime = RGB(235, 217, 179),
                   kDateTime = RGB(216, 180, 105), kMaturity = RGB(236, 200, 178), kIC = RGB(229, 219, 219),
                   kBatch = RGB(255, 222, 67), kPhase = RGB(248, 248, 163);

const Table& T() {
  if (!bIsInitiated) StandardColor::Reinitialize();
  return g_table;
}

// Fills the table before handing it out for writing. Otherwise the first getter after a setter
// would run the fill and overwrite the colour just set.
Table& W() {
  T();
  return g_table;
}

}  // namespace

// Colours already in the table are not recomputed; call Reinitialize for that. The function must
// not call a StandardColor getter: during the fill the flag is still false, so the getter would
// start another fill, without end.
void StandardColor::SetNearestColorFunction(NearestColorFunction function) { g_nearest = function; }

// Computes all entries again, for instance after a new nearest-colour function, and so discards
// colours given through the setters.
void StandardColor::Reinitialize() {
  bIsInitiated = false;
  Initiate();
}

void StandardColor::Initiate() {
  // A filled table is left alone, which keeps colours set by the caller; Reinitialize clears the
  // flag to get past this line.
  if (bIsInitiated) return;
  Table& t = g_table;
  // The candidates run from the preferred shade to mid-gray. If the screen shows none of them
  // exactly, the entry becomes its nearest match for that gray.
  t.blue = Choose({RGB(128, 128, 255), RGB(164, 200, 240), RGB(166, 202, 240), RGB(0, 0, 255), RGB(128, 128, 128)});
  t.green = Choose({RGB(128, 255, 128), RGB(192, 220, 192), RGB(0, 128, 128), RGB(0, 255, 0), RGB(128, 128, 128)});
  t.yellow = Choose({RGB(255, 255, 128), RGB(255, 255, 0), RGB(128, 128, 128)});
  t.red = Choose({RGB(255, 128, 128), RGB(255, 0, 0), RGB(128, 128, 128)});
  t.gray = Nearest(RGB(128, 128, 128));
  t.black = Nearest(RGB(0, 0, 0));
  t.white = Nearest(RGB(255, 255, 255));
  t.lightGray = Nearest(RGB(192, 192, 192));
  // Copies taken at this moment: SetComment and SetData later change these entries without
  // touching light gray or white.
  t.comment = t.lightGray;
  t.data = t.white;
  t.text = RGB(0, 255, 255);
  t.misVal = RGB(255, 0, 255);
  t.obsName = RGB(235, 235, 0);
  t.obsNumber = RGB(192, 192, 0);
  t.varName = RGB(30, 170, 60);
  t.varNumber = RGB(30, 230, 70);
  bIsInitiated = true;
}

COLORREF StandardColor::GetColorYellow() { return T().yellow; }
COLORREF StandardColor::GetColorBlue() { return T().blue; }
COLORREF StandardColor::GetColorRed() { return T().red; }
COLORREF StandardColor::GetColorGreen() { return T().green; }
COLORREF StandardColor::GetColorWhite() { return T().white; }
COLORREF StandardColor::GetColorBlack() { return T().black; }
COLORREF StandardColor::GetColorGray() { return T().gray; }
COLORREF StandardColor::GetColorLightGray() { return T().lightGray; }
// The comma operator runs T() only for its side effect of filling the table; the value returned is
// the constant. The other getters of this form work the same way.
COLORREF StandardColor::GetColorCyan() { return T(), kCyan; }
COLORREF StandardColor::GetColorMagenta() { return T(), kMagenta; }
COLORREF StandardColor::GetColorDarkYellow() { return T(), kDarkYellow; }
COLORREF StandardColor::GetColorNavy() { return T(), kNavy; }
COLORREF StandardColor::GetColorPurple() { return T(), kPurple; }
COLORREF StandardColor::GetColorWine() { return T(), kWine; }
COLORREF StandardColor::GetColorOlive() { return T(), kOlive; }
COLORREF StandardColor::GetColorDarkCyan() { return T(), kDarkCyan; }
COLORREF StandardColor::GetColorRoyal() { return T(), kRoyal; }
COLORREF StandardColor::GetColorOrange() { return T(), kOrange; }
COLORREF StandardColor::GetColorViolet() { return T(), kViolet; }
COLORREF StandardColor::GetColorPink() { return T(), kPink; }
COLORREF StandardColor::GetColorLightYellow() { return T(), kLightYellow; }
COLORREF StandardColor::GetColorLightCyan() { return T(), kLightCyan; }
COLORREF StandardColor::GetColorLightMagenta() { return T(), kLightMagenta; }

COLORREF StandardColor::GetComment() { return T().comment; }
COLORREF StandardColor::GetData() { return T().data; }
COLORREF StandardColor::GetMisVal() { return T().misVal; }
COLORREF StandardColor::GetObsName() { return T().obsName; }
COLORREF StandardColor::GetObsNumber() { return T().obsNumber; }
COLORREF StandardColor::GetVarName() { return T().varName; }
COLORREF StandardColor::GetVarNumber() { return T().varNumber; }
// The two pairs are ordered differently: for observations the number colour is primary and the
// name colour secondary, for variables it is the other way round.
COLORREF StandardColor::GetObsPrimary() { return T().obsNumber; }
COLORREF StandardColor::GetObsSecondary() { return T().obsName; }
COLORREF StandardColor::GetVarPrimary() { return T().varName; }
COLORREF StandardColor::GetVarSecondary() { return T().varNumber; }
COLORREF StandardColor::GetPredictionCaption() { return T(), kPredCaption; }
COLORREF StandardColor::GetPrediction() { return T(), kPred; }
COLORREF StandardColor::GetYVar() { return T(), kYVar; }
COLORREF StandardColor::GetText() { return T().text; }
COLORREF StandardColor::GetQualitative() { return T(), kQualitative; }
COLORREF StandardColor::GetYQualitative() { return T(), kYQualitative; }
COLORREF StandardColor::GetTarvoText() { return T(), RGB(230, 230, 230); }
COLORREF StandardColor::GetTime() { return T(), kTime; }
COLORREF StandardColor::GetDateTime() { return T(), kDateTime; }
COLORREF StandardColor::GetMaturity() { return T(), kMaturity; }
COLORREF StandardColor::GetBatchID() { return T(), kBatch; }
COLORREF StandardColor::GetPhaseID() { return T(), kPhase; }
COLORREF StandardColor::GetInitialCondition() { return T(), kIC; }
COLORREF StandardColor::GetYVarData() { return T(), kYBackground; }
// Shares its constant with GetColorOrange, so changing kOrange changes both.
COLORREF StandardColor::GetMarking() { return T(), kOrange; }

// The setters store the colour as given, without matching it to the screen.
void StandardColor::SetComment(COLORREF color) { W().comment = color; }
void StandardColor::SetData(COLORREF color) { W().data = color; }
void StandardColor::SetMisVal(COLORREF color) { W().misVal = color; }
void StandardColor::SetObsName(COLORREF color) { W().obsName = color; }
void StandardColor::SetObsNumber(COLORREF color) { W().obsNumber = color; }
void StandardColor::SetVarName(COLORREF color) { W().varName = color; }
void StandardColor::SetVarNumber(COLORREF color) { W().varNumber = color; }
void StandardColor::SetText(COLORREF color) { W().text = color; }

// Goes through the getters, so table entries and constants are reached alike. An unknown number
// gives white instead of an error.
COLORREF StandardColor::GetColor(int which) {
  switch (which) {
    case Blue: return GetColorBlue();
    case Red: return GetColorRed();
    case Green: return GetColorGreen();
    case Yellow: return GetColorYellow();
    case Gray: return GetColorGray();
    case LightGray: return GetColorLightGray();
    case White: return GetColorWhite();
    case Black: return GetColorBlack();
    case Cyan: return GetColorCyan();
    case Magenta: return GetColorMagenta();
    case DarkYellow: return GetColorDarkYellow();
    case Navy: return GetColorNavy();
    case Purple: return GetColorPurple();
    case Wine: return GetColorWine();
    case Olive: return GetColorOlive();
    case DarkCyan: return GetColorDarkCyan();
    case Royal: return GetColorRoyal();
    case Orange: return GetColorOrange();
    case Violet: return GetColorViolet();
    case Pink: return GetColorPink();
    case LightYellow: return GetColorLightYellow();
    case LightCyan: return GetColorLightCyan();
    case LightMagenta: return GetColorLightMagenta();
    default: return GetColorWhite();
  }
}

// Undoes the screen adaptation: if blue had to become RGB(0, 0, 255) on screen, it is printed as
// RGB(128, 128, 255). The comparison is exact, and other colours come back unchanged. When two
// entries hold the same value, the first test that matches decides.
COLORREF StandardColor::GetPrintColor(COLORREF color) {
  const Table& t = T();
  if (color == t.blue) return RGB(128, 128, 255);
  if (color == t.green) return RGB(128, 255, 128);
  if (color == t.red) return RGB(255, 128, 128);
  if (color == t.yellow) return RGB(255, 255, 128);
  return color;
}

// Takes the hue in degrees, with saturation and value from 0 to 1. With h = 90, s = 1 and v = 1, x
// is 1.5, so the sector i is 1 and f is 0.5; p is 0 and q is 0.5, which gives RGB(127, 255, 0).
COLORREF StandardColor::HSV2RGB(double h, double s, double v) {
  T();
  if (Compare(s, 0.0) == 0) {
    // -99 is the mark RGB2HSV sets for a colour without a hue, and it gives a gray of brightness
    // v. Zero saturation with any other hue gives black.
    if (h == -99.0) return RGB(Byte(v), Byte(v), Byte(v));
    return 0;
  }
  // 360 degrees is the same hue as 0; without this it would land in a sector 6 that does not
  // exist.
  if (Compare(h, 360.0) == 0) h = 0.0;
  double x = h / 60.0;
  double i = std::floor(x);
  if (!(i >= 0.0 && i <= 5.0)) return 0;  // also a hue that is not a number
  double f = x - i;
  double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  double r = 0, g = 0, b = 0;
  switch (static_cast<int>(i)) {
    case 0: r = v, g = t, b = p; break;
    case 1: r = q, g = v, b = p; break;
    case 2: r = p, g = v, b = t; break;
    case 3: r = p, g = q, b = v; break;
    case 4: r = t, g = p, b = v; break;
    // Sector 5: the range test above leaves no other value.
    default: r = v, g = p, b = q; break;
  }
  return RGB(Byte(r), Byte(g), Byte(b));
}

// The results fit HSV2RGB: hue in degrees, saturation and value from 0 to 1.
void StandardColor::RGB2HSV(COLORREF color, double& h, double& s, double& v) {
  T();
  double r = GetRValue(color) / 255.0, g = GetGValue(color) / 255.0, b = GetBValue(color) / 255.0;
  double mx = std::fmax(r, std::fmax(g, b)), mn = std::fmin(r, std::fmin(g, b));
  v = mx;
  // Black has a maximum of 0, so its saturation is set to 0 instead of dividing by zero.
  s = Compare(mx, 0.0) != 0 ? (mx - mn) / mx : 0.0;
  if (Compare(s, 0.0) == 0) {
    // Grays, black and white have no hue. Returning here also keeps delta, which is 0 for them,
    // out of the divisions below.
    h = -99.0;
    return;
  }
  double delta = mx - mn;
  // The largest channel picks the base: 0 for red, 2 for green, 4 for blue, in steps of 60
  // degrees. On a tie red is tested first, then green.
  if (Compare(r, mx) == 0)
    h = (g - b) / delta;
  else if (Compare(g, mx) == 0)
    h = 2 + (b - r) / delta;
  else
    h = 4 + (r - g) / delta;
  h *= 60.0;
  // Hues between magenta and red come out negative. RGB(255, 0, 128) gives (0 - 0.502) / 1 * 60,
  // about -30.1, which becomes 329.9.
  if (h < 0) h += 360.0;
}
