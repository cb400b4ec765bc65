/*
 * Turns weight types into names and back through one table indexed by the enum's value, so the
 * order of the names must follow the enum. Lookup by name is case-sensitive, and null gives None.
 */
#include "model/contributions/WeightTypeE.h"

#include <cstring>

namespace {

const char* const kWeightNames[] = {"None", "p", "w*", "RXCum", "RYCum", "abs(CoeffCS)", "CoeffCS", "VIP"};
constexpr int kWeightNameCount = static_cast<int>(sizeof kWeightNames / sizeof kWeightNames[0]);

}  // namespace

const char* WeightTypeE::GetWeightName(WeightType type) {
  const int index = static_cast<int>(type);
  return index >= 0 && index < kWeightNameCount ? kWeightNames[index] : "";
}

WeightTypeE::WeightType WeightTypeE::GetWeightType(const char* name) {
  if (name == nullptr) return None;
  for (int i = 0; i < kWeightNameCount; ++i)
    if (std::strcmp(name, kWeightNames[i]) == 0) return static_cast<WeightType>(i);
  return None;
}
