#include "app/core/ColorTable.h"

#include <mutex>

#include "platform/toolkit/commandbars/XTPPaintManager.h"

const COLORREF* GetColorTable() {
  static COLORREF table[kColorTableSize] = {};
  // The list views' static tables may be built from more than one thread
  // of initialisation; the table is written exactly once either way.
  static std::once_flag filled;
  std::call_once(filled, [] {
    auto lighten = [](int scale, COLORREF colour) { return CXTPDrawHelpers::LightenColor(scale, colour); };
    table[11] = 0xBFBFFF;
    table[12] = 0xDEDEDE;
    table[13] = 0x379B00;
    table[14] = lighten(125, table[13]);
    table[15] = 0x82C059;
    table[16] = lighten(125, table[15]);
    table[17] = 0xEFE4B6;
    table[18] = 0x5EAED5;
    table[19] = lighten(125, table[18]);
    table[20] = 0xA2D4AD;
    table[21] = lighten(125, table[20]);
    table[22] = 0x00C0C0;
    table[23] = lighten(125, table[22]);
    table[24] = lighten(150, table[22]);
    table[25] = 0x00D6D6;
    table[26] = lighten(125, table[25]);
    table[27] = lighten(150, table[25]);
    table[28] = 0x00EBEB;
    table[29] = lighten(125, table[28]);
    table[30] = lighten(150, table[28]);
    table[31] = 0xD58E53;
    table[32] = lighten(150, table[31]);
  });
  return table;
}
