// Calls built at run time from an argument block.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "newvariables/DynaCall.h"

namespace {

extern "C" float DynaCallMixed(float a, std::int32_t b, double c) { return a * static_cast<float>(b) + static_cast<float>(c); }
extern "C" std::int64_t DynaCallWide(std::int64_t a, std::int16_t b) { return a - b; }
struct DynaCallTriple {
  std::int64_t a, b, c;
};
extern "C" DynaCallTriple DynaCallMakeTriple(std::int32_t x) { return {x, 2 * x, 3 * x}; }

DynaCallParam DynaCallByValue(std::int32_t width, std::uint64_t bits, bool floating = false) {
  return DynaCallParam{static_cast<std::uint16_t>(floating ? DYNACALL_PARAM_FLOATING : 0), width, bits};
}

TEST(DynaCallTest, ArgumentsOfEachKindReachTheFunction) {
  float a = 1.5f;
  double c = 0.25;
  DynaCallParam params[3] = {
      {static_cast<std::uint16_t>(DYNACALL_PARAM_BY_POINTER | DYNACALL_PARAM_FLOATING), 4,
       reinterpret_cast<std::uintptr_t>(&a)},
      DynaCallByValue(4, 4),
      {static_cast<std::uint16_t>(DYNACALL_PARAM_BY_POINTER | DYNACALL_PARAM_FLOATING), 8,
       reinterpret_cast<std::uintptr_t>(&c)}};
  const std::uint64_t bits =
      DynaCall(DYNACALL_FLOAT_RESULT, reinterpret_cast<void*>(&DynaCallMixed), 3, params, nullptr, 0);
  EXPECT_EQ(GetLastDynaCallError(), 0);
  float result = 0;
  std::memcpy(&result, &bits, sizeof result);
  EXPECT_EQ(result, 6.25f);

  DynaCallParam wide[2] = {DynaCallByValue(8, 1ull << 40), DynaCallByValue(2, 5)};
  EXPECT_EQ(DynaCall(0, reinterpret_cast<void*>(&DynaCallWide), 2, wide, nullptr, 0), (1ull << 40) - 5);

  // A large result comes back through the area passed as hidden argument.
  DynaCallTriple triple{};
  DynaCallParam x[1] = {DynaCallByValue(4, 7)};
  EXPECT_EQ(DynaCall(0, reinterpret_cast<void*>(&DynaCallMakeTriple), 1, x, &triple, sizeof triple), 0u);
  EXPECT_EQ(GetLastDynaCallError(), 0);
  EXPECT_EQ(triple.a, 7);
  EXPECT_EQ(triple.c, 21);
}

TEST(DynaCallTest, UnpassableArgumentsAreRefused) {
  DynaCallParam odd[1] = {DynaCallByValue(3, 0)};
  EXPECT_EQ(DynaCall(0, reinterpret_cast<void*>(&DynaCallWide), 1, odd, nullptr, 0), 0u);
  EXPECT_NE(GetLastDynaCallError(), 0);
  EXPECT_EQ(DynaCall(0, nullptr, 0, nullptr, nullptr, 0), 0u);
  EXPECT_NE(GetLastDynaCallError(), 0);
  EXPECT_EQ(DynaCall(0, reinterpret_cast<void*>(&DynaCallWide), 33, odd, nullptr, 0), 0u);
  EXPECT_NE(GetLastDynaCallError(), 0);
}

}  // namespace
