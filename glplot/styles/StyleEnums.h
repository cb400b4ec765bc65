#pragma once
// The plot engine's vocabulary of placements, line and fill appearances, tick
// directions and symbol rasterisation, with the names the settings dialogs
// list. Settings store the plain integer values; names are only for display
// and parsing, so unknown names fall back rather than fail.

namespace OvPlot {

struct LineStyleEnum {
  enum LineStyle { Solid = 0, LongDash = 1, Dotted = 2, ShortDash = 3, LongShortDash = 4, DashDot = 5 };
  static constexpr int kCount = 6;
  static const char* GetStyleAtIndex(int position);
  // Null for a value outside the table.
  static const char* ToString(LineStyle style);
  // Solid when no name matches exactly.
  static LineStyle ToLineStyle(const char* name);
};

struct FillStyleEnum {
  enum FillStyle {
    None = 0,
    SolidFill = 1,
    Fill25 = 2,
    Fill50 = 3,
    Fill75 = 4,
    FillHorizontalStripe = 5,
    FillVerticalStripe = 6,
    Fill45DegreeStripe = 7,
    Fill135DegreeStripe = 8,
    FillDiagonalHatched = 9,
    FillCrossHatched = 10,
    FillBackDiagonal = 11,
    FillCrossHatched2 = 12,
    FillDiagonalCrossHatched = 13,
    FillForwardDiagonal = 14,
    FillHorizontal = 15,
    FillVertical = 16
  };
  static constexpr int kCount = 17;
  static const char* GetStyleAtIndex(int position);
  static const char* ToString(FillStyle style);
  // The first row with this name wins (10 and 12 share theirs); None when none.
  static FillStyle ToFillStyle(const char* name);
};

class DirectionTypeEnum {
public:
  enum DirectionType { Out = 0, In = 1, Down = 2, Up = 3 };
  static constexpr int kCount = 4;
  static const char* FromDirectionType(DirectionType direction);
  // kCount (one past the last direction) when no name matches.
  static DirectionType ToDirectionType(const char* name);
  static const char* GetDirectionTypeString(int position);
};

class SymbolDrawStyleEnum {
public:
  enum SymbolDrawStyle { Fill = 0, Wireframe = 1, Point = 2 };
  // The empty string for an unknown value.
  static const char* ToString(SymbolDrawStyle style);
  static SymbolDrawStyle ToSymbolDrawStyle(const char* name);
};

class AttachEnum {
public:
  enum AttachPoint { TopLeft = 0, TopRight = 1, BottomLeft = 2, BottomRight = 3, Left = 4, Right = 5, Top = 6,
                     Bottom = 7, Center = 8 };
  static constexpr int kCount = 9;
  // Stored names ("North West" ...); empty for an unknown value, TopLeft for an
  // unknown name.
  static const char* ToString(AttachPoint point);
  static AttachPoint ToAttachPoint(const char* name);
  // Readable names ("Top left" ...), with the same fallbacks.
  static const char* ToReadableString(AttachPoint point);
  static AttachPoint FromReadableString(const char* name);
  static bool IsAttachedNorth(AttachPoint point);
  static bool IsAttachedSouth(AttachPoint point);
  static bool IsAttachedWest(AttachPoint point);
  static bool IsAttachedEast(AttachPoint point);
  static bool IsAttachedCenterHorisontal(AttachPoint point);
  static bool IsAttachedCenterVertical(AttachPoint point);

private:
  AttachEnum() = delete;
  ~AttachEnum() = delete;
};

}  // namespace OvPlot
