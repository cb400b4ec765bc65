#pragma once
// Style enumerations that the drawing interface takes.

namespace OvPlot {

struct LineStyleEnum {
  enum LineStyle { Solid = 0, LongDash = 1, Dotted = 2, ShortDash = 3, LongShortDash = 4, DashDot = 5 };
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
};

struct SymbolDrawStyleEnum {
  enum SymbolDrawStyle { Fill = 0, Wireframe = 1, Point = 2 };
};

struct AttachEnum {
  enum AttachPoint { TopLeft = 0, TopRight = 1, BottomLeft = 2, BottomRight = 3, Left = 4, Right = 5, Top = 6,
                     Bottom = 7, Center = 8 };
};

}  // namespace OvPlot
