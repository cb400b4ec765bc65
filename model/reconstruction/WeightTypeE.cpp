/*
 * Translates between weight types and their texts through one table searched by position or by
 * exact comparison.
 */
#include "model/reconstruction/WeightTypeE.h"

#include <cstring>

#include "platform/classlib/CString.h"

namespace {

// Order must follow the enum, since a type's value is its index: entry 2 is the text of WStar.
const char* const kWeightNames[] = {"None", "p", "w*", "RXCum", "RYCum", "abs(CoeffCS)", "CoeffCS", "VIP"};
constexpr int kWeightCount = sizeof kWeightNames / sizeof kWeightNames[0];

}  // namespace

const char* WeightTypeE::GetWeightName(WeightType type) {
  return type >= 0 && type < kWeightCount ? kWeightNames[type] : nullptr;
}

WeightTypeE::WeightType WeightTypeE::GetWeightType(const CString& name) {
  const char* text = name.GetString();
  for (int i = 0; i < kWeightCount; ++i)
    if (text != nullptr && std::strcmp(text, kWeightNames[i]) == 0) return static_cast<WeightType>(i);
  return None;
}
