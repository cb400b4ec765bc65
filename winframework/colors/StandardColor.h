#pragma once
// The one place the user-interface libraries take their colours from: the
// standard colours chosen to show well on the screen, the colours of the
// kinds of cells in data tables, the print substitutes of the screen
// colours, and conversion between RGB and HSV (hue in degrees, saturation
// and value 0..1; an undefined hue is -99).
#include "platform/window/WinDefs.h"

class StandardColor {
public:
  enum ColorDef {
    Blue, Red, Green, Yellow, Gray, LightGray, White, Black, Cyan, Magenta, DarkYellow, Navy, Purple, Wine,
    Olive, DarkCyan, Royal, Orange, Violet, Pink, LightYellow, LightCyan, LightMagenta
  };

  static COLORREF GetColorYellow();
  static COLORREF GetColorBlue();
  static COLORREF GetColorRed();
  static COLORREF GetColorGreen();
  static COLORREF GetColorWhite();
  static COLORREF GetColorBlack();
  static COLORREF GetColorGray();
  static COLORREF GetColorLightGray();
  static COLORREF GetColorCyan();
  static COLORREF GetColorMagenta();
  static COLORREF GetColorDarkYellow();
  static COLORREF GetColorNavy();
  static COLORREF GetColorPurple();
  static COLORREF GetColorWine();
  static COLORREF GetColorOlive();
  static COLORREF GetColorDarkCyan();
  static COLORREF GetColorRoyal();
  static COLORREF GetColorOrange();
  static COLORREF GetColorViolet();
  static COLORREF GetColorPink();
  static COLORREF GetColorLightYellow();
  static COLORREF GetColorLightCyan();
  static COLORREF GetColorLightMagenta();

  static COLORREF GetComment();
  static COLORREF GetData();
  static COLORREF GetMisVal();
  static COLORREF GetObsName();
  static COLORREF GetObsNumber();
  static COLORREF GetVarName();
  static COLORREF GetVarNumber();
  static COLORREF GetObsPrimary();
  static COLORREF GetObsSecondary();
  static COLORREF GetVarPrimary();
  static COLORREF GetVarSecondary();
  static COLORREF GetPredictionCaption();
  static COLORREF GetPrediction();
  static COLORREF GetYVar();
  static COLORREF GetText();
  static COLORREF GetQualitative();
  static COLORREF GetYQualitative();
  static COLORREF GetTarvoText();
  static COLORREF GetTime();
  static COLORREF GetDateTime();
  static COLORREF GetMaturity();
  static COLORREF GetBatchID();
  static COLORREF GetPhaseID();
  static COLORREF GetInitialCondition();
  static COLORREF GetYVarData();
  static COLORREF GetMarking();

  static void SetComment(COLORREF color);
  static void SetData(COLORREF color);
  static void SetMisVal(COLORREF color);
  static void SetObsName(COLORREF color);
  static void SetObsNumber(COLORREF color);
  static void SetVarName(COLORREF color);
  static void SetVarNumber(COLORREF color);
  static void SetText(COLORREF color);

  // The colour of a ColorDef; ColorWhite for a value outside it.
  static COLORREF GetColor(int which);
  // The colour to print in place of a screen colour.
  static COLORREF GetPrintColor(COLORREF color);

  static COLORREF HSV2RGB(double hue, double saturation, double value);
  static void RGB2HSV(COLORREF color, double& hue, double& saturation, double& value);

  // What the screen makes of a colour. The screens this runs on show 24
  // bits, so every colour is its own nearest; a test may put in another
  // screen (null restores the identity) and call Reinitialize.
  using NearestColorFunction = COLORREF (*)(COLORREF);
  static void SetNearestColorFunction(NearestColorFunction function);
  static void Reinitialize();

private:
  static void Initiate();
};
