/*
 * Checks the colour table's fixed entries exactly, two lightened entries against worked values,
 * and each listed lightened entry by its place relative to its base. The table is read through one
 * pointer, which has to stay the same between calls.
 */
#include <gtest/gtest.h>

#include "app/core/ColorTable.h"

namespace {

TEST(ColorTableTest, FixedEntriesAndLightenedOnesMovedTowardWhite) {
  const COLORREF* table = GetColorTable();
  ASSERT_NE(nullptr, table);
  EXPECT_EQ(table, GetColorTable()) << "one table for the whole run";
  for (int i = 0; i <= 10; ++i) EXPECT_EQ(0u, table[i]) << i;
  struct Fixed {
    int index;
    COLORREF value;
  };
  for (const Fixed& f : {Fixed{11, 0xBFBFFF}, Fixed{12, 0xDEDEDE}, Fixed{13, 0x379B00}, Fixed{15, 0x82C059},
                         Fixed{17, 0xEFE4B6}, Fixed{18, 0x5EAED5}, Fixed{20, 0xA2D4AD}, Fixed{22, 0x00C0C0},
                         Fixed{25, 0x00D6D6}, Fixed{28, 0x00EBEB}, Fixed{31, 0xD58E53}})
    EXPECT_EQ(f.value, table[f.index]) << f.index;
  // 13 (0, 155, 55) lightened by 125/1000: 0 + 255 x 0.125 = 31.875 -> 32,
  // 155 + 100 x 0.125 = 167.5 -> 168, 55 + 200 x 0.125 = 80.
  EXPECT_EQ(0x50A820u, table[14]);
  // 22 (192, 192, 0) by 150/1000: 192 + 63 x 0.15 = 201.45 -> 201, 0 + 38.25 -> 38.
  EXPECT_EQ(0x26C9C9u, table[24]);
  // Each lightened entry lies between its base and white, channel by channel.
  struct Derived {
    int index, base;
  };
  for (const Derived& d : {Derived{14, 13}, Derived{16, 15}, Derived{19, 18}, Derived{21, 20}, Derived{23, 22},
                           Derived{24, 22}, Derived{26, 25}, Derived{27, 25}, Derived{29, 28}, Derived{30, 28},
                           Derived{32, 31}})
    for (int shift = 0; shift <= 16; shift += 8) {
      // A COLORREF keeps red in the low byte, then green, then blue, so shifts 0, 8 and 16 pick
      // the channels: entry 13, 0x379B00, gives 0, 155 and 55.
      const unsigned value = (table[d.index] >> shift) & 0xFF, base = (table[d.base] >> shift) & 0xFF;
      EXPECT_GE(value, base) << d.index;
      EXPECT_LE(value, 255u) << d.index;
    }
  // Both entries start from 22, whose red is 192. Entry 24 has red 201, so 23 has to stay below
  // that.
  EXPECT_GT(table[24] & 0xFF, table[23] & 0xFF) << "a larger scale lightens more";
}

}  // namespace
