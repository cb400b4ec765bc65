/*
 * Translates between enumerators and names by table position: the enum value is the row number, so
 * each table must keep the order of its enum. Towards text, InTable() checks the value before the
 * lookup; towards the enum, Find() scans for an exact match. A miss gives value 0 in every parser
 * but the direction one, which answers kCount. The returned names are string literals, which live
 * as long as the program and must not be freed.
 */
#include "glplot/styles/StyleEnums.h"

#include <cstring>

namespace OvPlot {

namespace {

// Null equals nothing, not even null, so a null name counts as unknown in Find() instead of
// reaching strcmp.
bool Same(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

const char* const kLineNames[LineStyleEnum::kCount] = {"Solid",      "Long Dash",       "Dotted",
                                                       "Short Dash", "Long Short Dash", "Dash Dot"};

// Rows 10 and 12 hold the same text, so a trip through the name loses information:
// FillCrossHatched2 (12) becomes "Fill Cross Hatched", which parses as 10.
const char* const kFillNames[FillStyleEnum::kCount] = {
    "None",
    "Solid",
    "Fill 25%",
    "Fill 50%",
    "Fill 75%",
    "Fill Horizontal Stripe",
    "Fill Vertical Stripe",
    "Fill 45 Degree Stripe",
    "Fill 135 Degree Stripe",
    "Fill Diagonal Hatched",
    "Fill Cross Hatched",
    "Fill Back Diagonal",
    "Fill Cross Hatched",
    "Fill Diagonal Cross Hatched",
    "Fill Forward Diagonal",
    "Fill Horizontal",
    "Fill Vertical"};

const char* const kDirectionNames[DirectionTypeEnum::kCount] = {"Out", "In", "Down", "Up"};

// SymbolDrawStyleEnum has no kCount, so this 3 is repeated in ToString() and ToSymbolDrawStyle();
// a new style must change all three.
const char* const kDrawNames[3] = {"Fill", "Wireframe", "Point"};

// Row for row the same points as kAttachReadable: row 4 is "Center West" here and "Left" there.
// The two share just the name "Center", so any other readable name given to ToAttachPoint() ends
// as TopLeft.
const char* const kAttachStored[AttachEnum::kCount] = {"North West",  "North East",   "South West",
                                                       "South East",  "Center West",  "Center East",
                                                       "North Center", "South Center", "Center"};
const char* const kAttachReadable[AttachEnum::kCount] = {"Top left", "Top right", "Bottom left",
                                                         "Bottom right", "Left", "Right",
                                                         "Top", "Bottom", "Center"};

// Index of the first exactly equal name, or -1.
int Find(const char* const* table, int count, const char* name) {
  // Case and spacing count: "long dash" does not match "Long Dash", so ToLineStyle() answers Solid
  // for it.
  for (int i = 0; i < count; ++i)
    if (Same(table[i], name)) return i;
  return -1;
}

bool InTable(int value, int count) { return value >= 0 && value < count; }

}  // namespace

const char* LineStyleEnum::GetStyleAtIndex(int position) {
  return InTable(position, kCount) ? kLineNames[position] : nullptr;
}
const char* LineStyleEnum::ToString(LineStyle style) { return GetStyleAtIndex(int(style)); }
LineStyleEnum::LineStyle LineStyleEnum::ToLineStyle(const char* name) {
  const int i = Find(kLineNames, kCount, name);
  return LineStyle(i < 0 ? 0 : i);
}

const char* FillStyleEnum::GetStyleAtIndex(int position) {
  return InTable(position, kCount) ? kFillNames[position] : nullptr;
}
const char* FillStyleEnum::ToString(FillStyle style) { return GetStyleAtIndex(int(style)); }
FillStyleEnum::FillStyle FillStyleEnum::ToFillStyle(const char* name) {
  const int i = Find(kFillNames, kCount, name);
  return FillStyle(i < 0 ? 0 : i);
}

const char* DirectionTypeEnum::FromDirectionType(DirectionType direction) {
  return InTable(int(direction), kCount) ? kDirectionNames[direction] : nullptr;
}
DirectionTypeEnum::DirectionType DirectionTypeEnum::ToDirectionType(const char* name) {
  const int i = Find(kDirectionNames, kCount, name);
  return DirectionType(i < 0 ? kCount : i);
}
const char* DirectionTypeEnum::GetDirectionTypeString(int position) {
  return InTable(position, kCount) ? kDirectionNames[position] : nullptr;
}

const char* SymbolDrawStyleEnum::ToString(SymbolDrawStyle style) {
  return InTable(int(style), 3) ? kDrawNames[style] : "";
}
SymbolDrawStyleEnum::SymbolDrawStyle SymbolDrawStyleEnum::ToSymbolDrawStyle(const char* name) {
  const int i = Find(kDrawNames, 3, name);
  return SymbolDrawStyle(i < 0 ? 0 : i);
}

const char* AttachEnum::ToString(AttachPoint point) {
  return InTable(int(point), kCount) ? kAttachStored[point] : "";
}
AttachEnum::AttachPoint AttachEnum::ToAttachPoint(const char* name) {
  const int i = Find(kAttachStored, kCount, name);
  return AttachPoint(i < 0 ? 0 : i);
}
const char* AttachEnum::ToReadableString(AttachPoint point) {
  return InTable(int(point), kCount) ? kAttachReadable[point] : "";
}
AttachEnum::AttachPoint AttachEnum::FromReadableString(const char* name) {
  const int i = Find(kAttachReadable, kCount, name);
  return AttachPoint(i < 0 ? 0 : i);
}

// North, south and center vertical split the nine points into three groups of three, and so do
// west, east and center horizontal. A point thus passes exactly one test of each set: TopLeft is
// north and west, Top is north and center horizontal, Center passes both center tests.
bool AttachEnum::IsAttachedNorth(AttachPoint p) { return p == TopLeft || p == TopRight || p == Top; }
bool AttachEnum::IsAttachedSouth(AttachPoint p) { return p == BottomLeft || p == BottomRight || p == Bottom; }
bool AttachEnum::IsAttachedWest(AttachPoint p) { return p == TopLeft || p == BottomLeft || p == Left; }
bool AttachEnum::IsAttachedEast(AttachPoint p) { return p == TopRight || p == BottomRight || p == Right; }
bool AttachEnum::IsAttachedCenterHorisontal(AttachPoint p) { return p == Top || p == Bottom || p == Center; }
bool AttachEnum::IsAttachedCenterVertical(AttachPoint p) { return p == Left || p == Right || p == Center; }

}  // namespace OvPlot
