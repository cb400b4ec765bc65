// The chart controls' picture readers over arbitrary bytes: BMP, PNG and
// JPEG interiors come from files of the user's choice.
#include <cstddef>
#include <cstdint>

#include "platform/charts/common/ChartImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto bmp = ovch::DecodeBmp(data, size);
  if (bmp && bmp->argb.size() != static_cast<size_t>(bmp->width) * static_cast<size_t>(bmp->height)) __builtin_trap();
  ovch::DecodePng(data, size);
  ovch::DecodeJpeg(data, size);
  return 0;
}
