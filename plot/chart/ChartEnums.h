#pragma once
// The chart model's own enumerations. Each chart-control implementation maps
// them onto the control's values; the display texts are language strings.

struct BorderTypeEnum {
  enum BorderType {
    None = 0,
    ThreeDOut = 1,
    ThreeDIn = 2,
    EtchedOut = 3,
    EtchedIn = 4,
    Shadow = 5,
    Plain = 6,
    FrameIn = 7,
    FrameOut = 8,
    Bevel = 9
  };
  // Display texts (plot/window/EnumDisplayTexts.cpp): the text at a
  // display position, of a value (null outside the table), and the value
  // of a text (the table's default when none matches).
  static const char* GetString(int position);
  static const char* ToString(int value);
  static int FromString(const char* text);
};

struct LineStyleEnum {
  enum LineStyle { Solid = 0, LongDash = 1, Dotted = 2, ShortDash = 3, LongShortDash = 4, DashDot = 5 };
  // Display texts (plot/window/EnumDisplayTexts.cpp): the text at a
  // display position, of a value (null outside the table), and the value
  // of a text (the table's default when none matches).
  static const char* GetString(int position);
  static const char* ToString(int value);
  static int FromString(const char* text);
};

struct ShapeEnum {
  enum ShapeStyle {
    None = 0,
    Dot = 1,
    Box = 2,
    Triangle = 3,
    Diamond = 4,
    Star = 5,
    VerticalLine = 6,
    HorizontalLine = 7,
    Cross = 8,
    Circle = 9,
    Square = 10,
    InvertedTriangle = 11,
    DiagonalCross = 12,
    OpenTriangle = 13,
    OpenDiamond = 14,
    OpenInvertedTriangle = 15
  };
  // Display texts (plot/window/EnumDisplayTexts.cpp): the text at a
  // display position, of a value (null outside the table), and the value
  // of a text (the table's default when none matches).
  static const char* GetString(int position);
  static const char* ToString(int value);
  static int FromString(const char* text);
};

struct FillPatternEnum {
  enum FillPattern {
    None = 0,
    Solid = 1,
    Fill25 = 2,
    Fill50 = 3,
    Fill75 = 4,
    HorizontalStripe = 5,
    VerticalStripe = 6,
    Stripe45 = 7,
    Stripe135 = 8,
    DiagonalHatched = 9,
    CrossHatched = 10,
    BackDiagonal = 11,
    CrossHatched2 = 12,
    DiagonalCrossHatched = 13,
    ForwardDiagonal = 14,
    Horizontal = 15,
    Vertical = 16
  };
  // Display texts (plot/window/EnumDisplayTexts.cpp): the text at a
  // display position, of a value (null outside the table), and the value
  // of a text (the table's default when none matches).
  static const char* GetString(int position);
  static const char* ToString(int value);
  static int FromString(const char* text);
};

struct AnchorEnum {
  enum AnchorObject {
    None = 0,
    North = 1,
    South = 2,
    East = 3,
    West = 4,
    Northwest = 5,
    Northeast = 6,
    Southwest = 7,
    Southeast = 8,
    Auto = 9,
    Home = 10
  };
  // Display texts (plot/window/EnumDisplayTexts.cpp): the text at a
  // display position, of a value (null outside the table), and the value
  // of a text (the table's default when none matches).
  static const char* GetString(int position);
  static const char* ToString(int value);
  static int FromString(const char* text);
};

struct TextAdjustEnum {
  enum TextAdjust { Left = 0, Right = 1, Center = 2 };
  // Display texts (plot/window/EnumDisplayTexts.cpp): the text at a
  // display position, of a value (null outside the table), and the value
  // of a text (the table's default when none matches).
  static const char* GetString(int position);
  static const char* ToString(int value);
  static int FromString(const char* text);
};

struct Font3DTypeEnum {
  enum Font3DType {
    Cyrillic = 0,
    GothicEnglish = 1,
    GothicGerman = 2,
    GothicItalian = 3,
    Greek = 4,
    GreekSimpex = 5,
    GreekSmall = 6,
    Italic = 7,
    ItalicTriplex = 8,
    ItalicSmall = 9,
    Roman = 10,
    RomanSmall = 11,
    RomanSimplex = 12,
    RomanDuplex = 13,
    RomanTriplex = 14,
    Script = 15,
    ScriptSimplex = 16
  };
  static constexpr int Count = 17;
  // The display text of a value (a language string); null outside 0..16.
  static const char* ToString(int value);
  // The value whose display text equals text exactly; 0 when none does.
  static int FromString(const char* text);
  // The text at a display position (plot/window/EnumDisplayTexts.cpp).
  static const char* GetString(int position);
};

struct TimeUnit {
  enum Enum { SECONDS = 0, MINUTES = 1, HOURS = 2, DAYS = 3, WEEKS = 4, MONTHS = 5, YEARS = 6 };
  // The fixed texts "SECONDS" ... "YEARS"; null outside 0..6.
  static const char* ToString(int value);
};

// Rotation of label and title texts. Its text helpers are the chart layer's
// own (the property pages fill their choice lists from them).
struct RotationEnum {
  enum TextRotation { None = 0, Rotate90 = 1, Rotate270 = 2 };
  static constexpr int Count = 3;
  // The language text of table row position (0..2); null outside.
  static const char* GetString(int position);
  // The language text of the row holding value, or null.
  static const char* ToString(TextRotation value);
  // The value of the first row whose text equals text exactly; 0 when none.
  static TextRotation FromString(const char* text);
};
