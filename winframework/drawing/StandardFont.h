#pragma once
// Shared drawing services: twelve fonts derived from the system's message
// font or from fixed faces, eight pens, both created once and handed out by
// kind (callers never delete them); and TextDisplayer, a value that lays out
// and draws a block of lines inside a rectangle.
#include "platform/window/WinDefs.h"

class CDC;
struct LOGFONT;

class StandardFont {
public:
  enum FontType {
    Message = 0,
    Message12 = 1,
    MessageBold = 2,
    Message12Bold = 3,
    TimesTitle = 4,
    Message22Bold = 5,
    MessageItalic = 6,
    Message8 = 7,
    Message7 = 8,
    CourierBold8 = 9,
    CourierLight9 = 10,
    MessageUnderline = 11,
  };
  static constexpr int kFontCount = 12;
  // The font of type, creating the table first when needed; null for a type
  // outside the table.
  static HFONT GetFont(FontType type);
  // The description a type's font is made from; false outside the table.
  static bool GetLogFont(FontType type, LOGFONT& out);
  static void UnloadFonts();
  // -(points x vertical pixels per inch / 72), rounded.
  static LONG HeightOfPoints(int points);

private:
  static void InitFonts();
};

class StandardPen {
public:
  enum PenStyle { Solid = 1, Dash = 2, DashDot = 3, Dot = 4, LightGray = 5, White = 6, Thick = 7, None = 8 };
  // The pen of the style, or null for any other value.
  static HPEN GetPen(int style);
  static HPEN GetSolidPen() { return GetPen(Solid); }
  static HPEN GetDashPen() { return GetPen(Dash); }
  static HPEN GetDotPen() { return GetPen(Dot); }
  static HPEN GetDashDotPen() { return GetPen(DashDot); }
  static HPEN GetLightGrayPen() { return GetPen(LightGray); }
  static HPEN GetNonePen() { return GetPen(None); }
  static HPEN GetWhitePen() { return GetPen(White); }
  static HPEN GetThickPen() { return GetPen(Thick); }
  // Deletes the created pens (never the stock ones).
  static void UnloadPens();
};

class TextDisplayer {
public:
  enum Adjustment { LeftOfBlock = 0, RightOfBlock = 1, Centred = 2 };
  enum HeightAdjustment { Top = 0, Centre = 1, Bottom = 2 };

  TextDisplayer() = default;
  TextDisplayer(const TextDisplayer& other);
  TextDisplayer& operator=(const TextDisplayer& other);
  ~TextDisplayer();

  void SetDisplayRect(const CRect& rect) { m_rect = rect; }
  // Takes the font; the previous one is deleted.
  void SetFont(HFONT font);
  void SetLabelAdjustment(Adjustment adjustment) { m_labelAdjustment = adjustment; }
  void SetHeightAdjustment(HeightAdjustment adjustment) { m_heightAdjustment = adjustment; }
  void SetTopMargin(int margin) { m_topMargin = margin; }
  void SetBackgroundColor(COLORREF colour) { m_background = colour; }
  COLORREF GetBackgroundColor() const { return m_background; }
  void SetTextColor(COLORREF colour) { m_textColour = colour; }
  COLORREF GetTextColor() const { return m_textColour; }
  void ClearBackground() { m_fillBackground = true; }

  void DrawText(CDC& dc, const char* text);
  void GetTextExtent(CDC& dc, const char* text, CSize& out);

private:
  CSize CalculateText(CDC& dc, const char* text, bool draw);
  CRect m_rect;
  int m_lineGap = 4;
  int m_bottomMargin = 5;
  int m_topMargin = 15;
  int m_labelAdjustment = Centred;
  HFONT m_font = nullptr;
  int m_heightAdjustment = Top;
  bool m_fillBackground = false;
  COLORREF m_background = static_cast<COLORREF>(-1);
  COLORREF m_textColour = 0;
};
