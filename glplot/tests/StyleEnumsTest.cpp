/*
 * Checks the conversions between style enums and their names in both directions, including values
 * and names that do not exist. A failed lookup gives a fallback number, while a value out of range
 * gives null or an empty string depending on the enum, so callers cannot treat them all alike.
 */
#include "glplot/styles/StyleEnums.h"

#include <gtest/gtest.h>

#include <string>

using namespace OvPlot;

TEST(StyleEnums, FillNamesShareOneRowAndTheFirstWins) {
  // Values 10 and 12 share this name and the lookup returns the first match, so 12 cannot survive
  // a round trip and is left out of the loop below.
  EXPECT_STREQ(FillStyleEnum::ToString(FillStyleEnum::FillStyle(12)), "Fill Cross Hatched");
  EXPECT_EQ(FillStyleEnum::ToFillStyle("Fill Cross Hatched"), 10);
  EXPECT_EQ(FillStyleEnum::ToFillStyle("fill cross hatched"), 0);
  EXPECT_EQ(FillStyleEnum::ToString(FillStyleEnum::FillStyle(17)), nullptr);
  for (int i = 0; i < FillStyleEnum::kCount; ++i)
    if (i != 12) {
      EXPECT_EQ(FillStyleEnum::ToFillStyle(FillStyleEnum::GetStyleAtIndex(i)), i);
    }
}

TEST(StyleEnums, LineNamesRoundTripAndUnknownsFallBack) {
  for (int i = 0; i < LineStyleEnum::kCount; ++i)
    EXPECT_EQ(LineStyleEnum::ToLineStyle(LineStyleEnum::ToString(LineStyleEnum::LineStyle(i))), i);
  EXPECT_EQ(LineStyleEnum::ToString(LineStyleEnum::LineStyle(6)), nullptr);
  EXPECT_EQ(LineStyleEnum::ToLineStyle("Dash dot"), 0);
  // A null name is allowed and falls back like an unknown one.
  EXPECT_EQ(LineStyleEnum::ToLineStyle(nullptr), 0);
}

TEST(StyleEnums, AttachNamesStoredAndReadableAreSeparate) {
  EXPECT_EQ(AttachEnum::ToAttachPoint("South Center"), 7);
  EXPECT_EQ(AttachEnum::ToAttachPoint("south center"), 0);
  EXPECT_EQ(AttachEnum::ToAttachPoint("Top left"), 0);
  EXPECT_EQ(AttachEnum::FromReadableString("Center"), 8);
  EXPECT_EQ(AttachEnum::FromReadableString("Bottom right"), 3);
  EXPECT_STREQ(AttachEnum::ToString(AttachEnum::AttachPoint(9)), "");
  EXPECT_STREQ(AttachEnum::ToReadableString(AttachEnum::AttachPoint(-1)), "");
  // The stored name differs from the enumerator: Left is written as "Center West".
  EXPECT_STREQ(AttachEnum::ToString(AttachEnum::Left), "Center West");
}

TEST(StyleEnums, EveryAttachPointHasOneVerticalAndOneHorizontalPlace) {
  for (int i = 0; i < AttachEnum::kCount; ++i) {
    const auto p = AttachEnum::AttachPoint(i);
    // The sum counts how many predicates hold; exactly 1 rules out both a point without a place
    // and one with two.
    EXPECT_EQ(int(AttachEnum::IsAttachedNorth(p)) + AttachEnum::IsAttachedSouth(p) +
                  AttachEnum::IsAttachedCenterVertical(p),
              1)
        << i;
    EXPECT_EQ(int(AttachEnum::IsAttachedWest(p)) + AttachEnum::IsAttachedEast(p) +
                  AttachEnum::IsAttachedCenterHorisontal(p),
              1)
        << i;
  }
  EXPECT_TRUE(AttachEnum::IsAttachedNorth(AttachEnum::Top));
  EXPECT_TRUE(AttachEnum::IsAttachedEast(AttachEnum::BottomRight));
}

TEST(StyleEnums, DirectionsAndDrawStylesFallBack) {
  // The fallback 4 has no name of its own, so an unknown direction stays distinct from named ones
  // such as "Down" and "Up".
  EXPECT_EQ(DirectionTypeEnum::ToDirectionType(""), 4);
  EXPECT_EQ(DirectionTypeEnum::ToDirectionType("Down"), 2);
  EXPECT_EQ(DirectionTypeEnum::FromDirectionType(DirectionTypeEnum::DirectionType(4)), nullptr);
  EXPECT_STREQ(DirectionTypeEnum::GetDirectionTypeString(3), "Up");
  // Here a value out of range gives an empty string, not the null that the direction lookup
  // returns.
  EXPECT_STREQ(SymbolDrawStyleEnum::ToString(SymbolDrawStyleEnum::SymbolDrawStyle(3)), "");
  EXPECT_EQ(SymbolDrawStyleEnum::ToSymbolDrawStyle("Wireframe"), 1);
  EXPECT_EQ(SymbolDrawStyleEnum::ToSymbolDrawStyle("wireframe"), 0);
}
