// The variant wrapper: single values of every width, arrays of one and two
// dimensions of numbers or of variants (by value and by reference), the
// row writer and positions outside the array.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "utilities/Exception.h"
#include "winframework/services/OvVariant.h"

namespace {

// Frees a variant the array constructors made.
struct Owned {
  explicit Owned(VARIANT* v) : variant(v) {}
  ~Owned() {
    VariantClear(variant);
    delete variant;
  }
  VARIANT* variant;
};

VARIANT Value(VARTYPE vt, std::int64_t bits) {
  VARIANT v;
  v.vt = vt;
  v.dblVal = 0;
  switch (vt) {
    case VT_I1: v.cVal = static_cast<std::int8_t>(bits); break;
    case VT_UI1: v.bVal = static_cast<std::uint8_t>(bits); break;
    case VT_I2: v.iVal = static_cast<std::int16_t>(bits); break;
    case VT_UI2: v.uiVal = static_cast<std::uint16_t>(bits); break;
    default: v.lVal = static_cast<std::int32_t>(bits); break;
  }
  return v;
}

TEST(OvVariantTest, SingleValuesReadByTheirWidthAndSign) {
  struct Case {
    VARTYPE vt;
    std::int64_t stored;
    int integral;
  } cases[] = {
      {VT_I1, -1, -1},       {VT_UI1, 255, 255}, {VT_I2, -2, -2},  {VT_UI2, 65535, 65535},
      {VT_I4, -70000, -70000}, {VT_INT, 5, 5},   {VT_UINT, 6, 6},  {VT_UI4, 7, 7},
      {VT_BSTR, 0, 0},
  };
  for (const Case& c : cases) {
    VARIANT v = Value(c.vt, c.stored);
    OvVariant w(&v);
    EXPECT_EQ(w.GetIntegralValue(0), c.integral) << c.vt;
    EXPECT_EQ(w.GetDoubleValue(0), 0.0) << c.vt;
    EXPECT_EQ(w.GetDimensions(), 0) << c.vt;
    EXPECT_EQ(w.Size(0), 1);
    EXPECT_EQ(w.Size(1), 1);
    EXPECT_EQ(w.Size(2), 0);
  }
  // By reference, and a double through a chain of variant references.
  std::int16_t small = -3;
  VARIANT ref;
  ref.vt = VT_BYREF | VT_I2;
  ref.piVal = &small;
  EXPECT_EQ(OvVariant(&ref).GetIntegralValue(0), -3);
  EXPECT_EQ(OvVariant(&ref).GetDataType(), OvVariant::Integral);
  VARIANT real;
  real.vt = VT_R4;
  real.fltVal = 2.5f;
  VARIANT hop;
  hop.vt = VT_BYREF | VT_VARIANT;
  hop.pvarVal = &real;
  VARIANT outer;
  outer.vt = VT_BYREF | VT_VARIANT;
  outer.pvarVal = &hop;
  EXPECT_EQ(OvVariant(&outer).GetDoubleValue(0), 2.5);
  EXPECT_EQ(OvVariant(&outer).GetDataType(), OvVariant::Real);
  // A chain that loops reads 0 instead of running for ever.
  VARIANT loop;
  loop.vt = VT_BYREF | VT_VARIANT;
  loop.pvarVal = &loop;
  EXPECT_EQ(OvVariant(&loop).GetDoubleValue(0), 0.0);
  EXPECT_EQ(OvVariant(&loop).GetDataType(), OvVariant::Other);
  // Writers never write into a single value.
  OvVariant(&real).SetDoubleValue(9.0, 0);
  EXPECT_EQ(real.fltVal, 2.5f);
}

TEST(OvVariantTest, TwoDimensionalArraysKeepTheirCountsAndPositions) {
  OvVariant w(VT_R8, 3, 4, false);
  Owned owned(w.GetVariant());
  EXPECT_EQ(w.GetVariant()->vt, VT_ARRAY | VT_R8);
  EXPECT_EQ(w.GetDimensions(), 2);
  EXPECT_EQ(w.Size(0), 12);
  EXPECT_EQ(w.Size(1), 3);
  EXPECT_EQ(w.Size(2), 4);
  EXPECT_EQ(w.Size(3), 0);
  EXPECT_EQ(w.GetDataType(), OvVariant::Real);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j) w.SetDoubleValue(10.0 * i + j, i, j);
  // (i, j) is cell j + i x 4.
  EXPECT_EQ(w.GetDoubleValue(2 + 1 * 4), 12.0);
  EXPECT_EQ(w.GetDoubleValue(2, 3), 23.0);
  // Cells outside the array read 0 and are not written.
  EXPECT_EQ(w.GetDoubleValue(12), 0.0);
  EXPECT_EQ(w.GetDoubleValue(-1), 0.0);
  EXPECT_EQ(w.GetDoubleValue(0, 4), 0.0);
  EXPECT_EQ(w.GetDoubleValue(3, 0), 0.0);
  w.SetDoubleValue(99.0, 12);
  w.SetDoubleValue(99.0, 1, 4);
  EXPECT_EQ(w.GetDoubleValue(2, 0), 20.0);
  // A copy is the same handle.
  OvVariant copy(nullptr);
  copy = w;
  EXPECT_EQ(copy.GetVariant(), w.GetVariant());
  EXPECT_EQ(copy.GetDoubleValue(1, 1), 11.0);
}

TEST(OvVariantTest, IntegralWritesTakeTheElementsWidth) {
  struct Case {
    VARTYPE vt;
    bool variants;
    int written;
    int read;
  } cases[] = {
      {VT_I1, false, 300, 44},       {VT_UI1, false, 255, 255}, {VT_I2, false, 70000, 4464},
      {VT_UI2, false, 65535, 65535}, {VT_I4, false, -5, -5},    {VT_UINT, false, 8, 8},
      {VT_I1, true, -1, -1},         {VT_UI2, true, 70000, 4464}, {VT_I4, true, 123456, 123456},
      {VT_R8, false, 5, 0},          {VT_R8, true, 5, 0},
  };
  for (const Case& c : cases) {
    OvVariant w(c.vt, 4, c.variants);
    Owned owned(w.GetVariant());
    EXPECT_EQ(w.GetVariant()->vt, (c.variants ? static_cast<VARTYPE>(VT_VARIANT) : c.vt) | VT_ARRAY) << c.vt;
    EXPECT_EQ(w.GetDataType(), c.vt == VT_R8 ? OvVariant::Real : OvVariant::Integral) << c.vt;
    w.SetIntegralValue(c.written, 2);
    EXPECT_EQ(w.GetIntegralValue(2), c.read) << c.vt << " " << c.variants;
    EXPECT_EQ(w.GetIntegralValue(1), 0);
  }
}

TEST(OvVariantTest, VariantElementsByReferenceAreWrittenThroughTheReference) {
  OvVariant w(VT_R8, 2, 2, true);
  Owned owned(w.GetVariant());
  double target = 0;
  float narrow = 0;
  auto* cells = static_cast<VARIANT*>(w.GetVariant()->parray->data);
  cells[1].vt = VT_BYREF | VT_R8;
  cells[1].pdblVal = &target;
  cells[2].vt = VT_BYREF | VT_R4;
  cells[2].pfltVal = &narrow;
  w.SetDoubleValue(1.25, 0, 1);
  w.SetDoubleValue(0.1, 1, 0);
  w.SetDoubleValue(4.0, 1, 1);
  EXPECT_EQ(target, 1.25);
  EXPECT_EQ(narrow, 0.1f);
  EXPECT_EQ(w.GetDoubleValue(3), 4.0);
  EXPECT_EQ(w.GetDoubleValue(1), 1.25);
  // The wrapper over the array by reference sees the same cells.
  SAFEARRAY* held = w.GetVariant()->parray;
  VARIANT byRef;
  byRef.vt = VT_BYREF | VT_ARRAY | VT_VARIANT;
  byRef.pparray = &held;
  OvVariant r(&byRef);
  EXPECT_EQ(r.GetDataType(), OvVariant::Real);
  EXPECT_EQ(r.GetDimensions(), 2);
  EXPECT_EQ(r.GetDoubleValue(1, 1), 4.0);
}

TEST(OvVariantTest, RowsStepByTheSecondCount) {
  for (VARTYPE vt : {VT_R4, VT_R8, VT_VARIANT}) {
    const bool variants = vt == VT_VARIANT;
    OvVariant w(variants ? static_cast<VARTYPE>(VT_R8) : vt, 2, 3, variants);
    Owned owned(w.GetVariant());
    const float values[2] = {1.5f, 2.5f};
    w.SetRow(1, values, 2);
    EXPECT_EQ(w.GetDoubleValue(1), 1.5) << vt;
    EXPECT_EQ(w.GetDoubleValue(4), 2.5) << vt;
    EXPECT_EQ(w.GetDoubleValue(0), 0.0) << vt;
    // A row running past the array stops at its end.
    const float more[3] = {7, 8, 9};
    w.SetRow(2, more, 3);
    EXPECT_EQ(w.GetDoubleValue(5), 8.0) << vt;
  }
  OvVariant text(VT_BSTR, 2, 2, false);
  Owned owned(text.GetVariant());
  const float one[1] = {1};
  try {
    text.SetRow(0, one, 1);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Why(), "Unknown type in OvVariant::SetRow");
  }
}

TEST(OvVariantTest, ArraysThatCannotBeMadeLeaveTheVariantEmpty) {
  OvVariant negative(VT_R8, -1, false);
  Owned owned(negative.GetVariant());
  EXPECT_EQ(negative.GetVariant()->vt, VT_EMPTY);
  EXPECT_EQ(negative.GetDimensions(), 0);
  negative.SetDoubleValue(1.0, 0);
  EXPECT_EQ(negative.GetDoubleValue(0), 0.0);
  EXPECT_FALSE(OvVariant(nullptr).SetDataType(VT_R8, 3));
  // Re-initialising gives a new array of the type, never of variants.
  VARIANT v;
  OvVariant w(&v);
  ASSERT_TRUE(w.SetDataType(VT_I2, 2, 5));
  EXPECT_EQ(v.vt, VT_ARRAY | VT_I2);
  EXPECT_EQ(w.Size(0), 10);
  EXPECT_FALSE(w.SetDataType(VT_DISPATCH, 2));
  EXPECT_EQ(w.GetDimensions(), 0);
  VariantClear(&v);
  ASSERT_TRUE(w.SetDataType(VT_R4, 3));
  EXPECT_EQ(w.GetDataType(), OvVariant::Real);
  VariantClear(&v);
  // An empty array of variants has no first element to tell its class.
  OvVariant empty(VT_R8, 0, true);
  Owned ownedEmpty(empty.GetVariant());
  EXPECT_EQ(empty.GetDataType(), OvVariant::Other);
}

}  // namespace
