// The workset options and their record, and the model types with their names.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "streams/persist/StreamDirectory.h"
#include "utilities/bytestream/ByteStream.h"
#include "workset/spec/ModelTypeE.h"
#include "workset/spec/NCWSOptions.h"
#include "workset/tests/WorksetTestSupport.h"

namespace {

// A version-1 options record holding only the entries given (-1: absent).
std::string OptionsRecord(float row, float column, std::int32_t minOff, int skip, std::int32_t x, std::int32_t y) {
  std::ostringstream out(std::ios::binary);
  worksettest::WriteHead(out, "WSO", 1);
  OutputStreamDirectory dir(out, 6);
  WriteFourBytes(&row, 1, dir.GetOutput(0));
  WriteFourBytes(&column, 1, dir.GetOutput(1));
  // An entry that is not written stays empty in the directory, which is how a record lacking that
  // option looks to the reader.
  if (minOff >= 0) WriteFourBytes(&minOff, 1, dir.GetOutput(2));
  if (skip >= 0) {
    const std::uint8_t b = static_cast<std::uint8_t>(skip);
    WriteBytes(&b, 1, dir.GetOutput(3));
  }
  if (x >= 0) WriteFourBytes(&x, 1, dir.GetOutput(4));
  if (y >= 0) WriteFourBytes(&y, 1, dir.GetOutput(5));
  dir.Close();
  return out.str();
}

ModelTypeE::CombinedType Type(int v) { return static_cast<ModelTypeE::CombinedType>(v); }

}  // namespace

TEST(NCWSOptionsTest, DefaultsCopyAndScaleTable) {
  NCWSOptions options;
  EXPECT_EQ(options.rowMissingTolerance, 0.5f);
  EXPECT_EQ(options.columnMissingTolerance, 0.5f);
  EXPECT_EQ(options.minValuesOffMedian, 3);
  EXPECT_FALSE(options.skipVarianceChecks);
  // Both start at NoScale so that the UV found afterwards must have come from the call.
  NCWSOptions::ScaleTypes x = NCWSOptions::NoScale, y = NCWSOptions::NoScale;
  options.GetDefaultScaleTypes(x, y);
  EXPECT_EQ(x, NCWSOptions::UV);
  EXPECT_EQ(y, NCWSOptions::UV);

  options.SetDefaultScaleTypes(NCWSOptions::Par, NCWSOptions::Ctr);
  options.skipVarianceChecks = true;
  NCWSOptions copy(options);
  EXPECT_EQ(copy, options);
  copy.minValuesOffMedian = 0;
  EXPECT_NE(copy, options);
  copy = options;
  EXPECT_EQ(copy, options);

  struct Row {
    int type;
    const char* name;
    int toScale, base, centre;
  };
  // The N forms keep the base scaling and drop the centring: Par and ParN share base 2, with
  // centre 2 and 0. Ctr is the reverse, centre 2 with base 0. Numbers outside the table, here 7
  // and -1, act as UV throughout.
  const Row rows[] = {{0, "None", 0, 0, 0}, {1, "UV", 1, 1, 2},  {2, "UVN", 2, 1, 0}, {3, "Par", 3, 2, 2},
                      {4, "ParN", 4, 2, 0}, {5, "Ctr", 5, 0, 2}, {7, "UV", 1, 1, 2},  {-1, "UV", 1, 1, 2}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.type);
    EXPECT_STREQ(NCWSOptions::ToString(r.type), r.name);
    EXPECT_EQ(NCWSOptions::ToScale(r.type), r.toScale);
    const auto t = static_cast<NCWSOptions::ScaleTypes>(r.type);
    EXPECT_EQ(NCWSOptions::GetBaseScaleType(t), r.base);
    EXPECT_EQ(NCWSOptions::GetCenterType(t), r.centre);
  }
}

TEST(NCWSOptionsTest, RecordRoundTripAndOlderLayouts) {
  NCWSOptions options;
  // Every option gets a value other than its default, so one that was not stored or not read back
  // would fail the comparison.
  options.rowMissingTolerance = 0.25f;
  options.columnMissingTolerance = 0.75f;
  options.minValuesOffMedian = 5;
  options.skipVarianceChecks = true;
  options.SetDefaultScaleTypes(NCWSOptions::ParN, NCWSOptions::NoScale);
  const std::string bytes = worksettest::Bytes(options);
  NCWSOptions back;
  ASSERT_TRUE(worksettest::ReadBytes(bytes, back));
  EXPECT_EQ(back, options);
  EXPECT_EQ(worksettest::Bytes(back), bytes);

  // Only the two tolerances: the rest takes the values older records implied,
  // which differ from a new object's minValuesOffMedian of 3.
  NCWSOptions sparse;
  ASSERT_TRUE(worksettest::ReadBytes(OptionsRecord(0.1f, 0.2f, -1, -1, -1, -1), sparse));
  EXPECT_EQ(sparse.rowMissingTolerance, 0.1f);
  EXPECT_EQ(sparse.columnMissingTolerance, 0.2f);
  EXPECT_EQ(sparse.minValuesOffMedian, 1);
  EXPECT_FALSE(sparse.skipVarianceChecks);
  EXPECT_EQ(sparse.defaultXScale, NCWSOptions::UV);
  EXPECT_EQ(sparse.defaultYScale, NCWSOptions::UV);

  // A stored scaling outside the table reads as UV.
  NCWSOptions outside;
  // The arguments give minimum 2, flag 1, X scaling 7 and Y scaling 4: 7 is not in the table and
  // becomes UV, 4 is ParN. The unknown number affects only its own option and does not make the
  // read fail.
  ASSERT_TRUE(worksettest::ReadBytes(OptionsRecord(0.5f, 0.5f, 2, 1, 7, 4), outside));
  EXPECT_EQ(outside.defaultXScale, NCWSOptions::UV);
  EXPECT_EQ(outside.defaultYScale, NCWSOptions::ParN);
  EXPECT_TRUE(outside.skipVarianceChecks);
  EXPECT_EQ(outside.minValuesOffMedian, 2);

  // Refused: another version, a missing tolerance, a cut record; the target
  // keeps its values.
  std::string v2 = bytes;
  v2[5] = 2;  // the version after 03 00 'W' 'S' 'O'
  NCWSOptions untouched;
  // 0.9 is neither the default nor a value in the records here, so a read that assigned before
  // failing would show in the comparison.
  untouched.rowMissingTolerance = 0.9f;
  const NCWSOptions before = untouched;
  EXPECT_FALSE(worksettest::ReadBytes(v2, untouched));
  EXPECT_EQ(untouched, before);

  std::ostringstream noColumn(std::ios::binary);
  worksettest::WriteHead(noColumn, "WSO", 1);
  {
    OutputStreamDirectory dir(noColumn, 6);
    // Entry 0 is present, yet its 0.3 must not reach the target when entry 1 turns out to be
    // empty.
    const float row = 0.3f;
    WriteFourBytes(&row, 1, dir.GetOutput(0));
    dir.Close();
  }
  EXPECT_FALSE(worksettest::ReadBytes(noColumn.str(), untouched));
  EXPECT_EQ(untouched, before);
  EXPECT_FALSE(worksettest::ReadBytes(bytes.substr(0, bytes.size() - 3), untouched));
}

TEST(NCWSOptionsTest, OldReadTakesTheTolerancesOnly) {
  std::ostringstream out(std::ios::binary);
  // This older layout is two bare floats, row tolerance first, with no head and no directory.
  const float tolerances[2] = {0.3f, 0.4f};
  WriteFourBytes(tolerances, 2, out);
  std::istringstream in(out.str(), std::ios::binary);
  NCWSOptions options;
  // Par is set beforehand to show that OldRead resets the options the data lacks: the scalings go
  // to UV and the minimum to 1, not to the default 3.
  options.SetDefaultScaleTypes(NCWSOptions::Par, NCWSOptions::Par);
  options.OldRead(in);
  EXPECT_EQ(options.rowMissingTolerance, 0.3f);
  EXPECT_EQ(options.columnMissingTolerance, 0.4f);
  EXPECT_EQ(options.minValuesOffMedian, 1);
  EXPECT_EQ(options.defaultXScale, NCWSOptions::UV);
  EXPECT_EQ(options.defaultYScale, NCWSOptions::UV);
}

TEST(ModelTypeTest, ValidTypesAndTheirNamesReadBack) {
  struct Row {
    int type;
    const char* name;
  };
  // A type is a method in the low four bits plus a kind in the high four: 66 is 64 for class plus
  // 2 for PLS, and 88 is 80 for DA plus 8 for OPLS/O2PLS.
  const Row valid[] = {{2, "PLS"},        {4, "OPLS"},       {8, "OPLS/O2PLS"},       {17, "PCA-X"},
                       {33, "PCA-Y"},     {49, "PCA-X&Y"},   {65, "PCA-Class"},       {66, "PLS-Class"},
                       {68, "OPLS-Class"}, {72, "OPLS/O2PLS-Class"}, {82, "PLS-DA"}, {88, "OPLS/O2PLS-DA"}};
  int validCount = 0;
  // The scan runs one past each end of a byte. Finding exactly twelve, the length of the table,
  // shows that no other number in it is accepted.
  for (int v = -1; v <= 256; ++v)
    if (ModelTypeE::ToModelType(v) != ModelTypeE::InvalidType) ++validCount;
  EXPECT_EQ(validCount, 12);
  for (const Row& r : valid) {
    SCOPED_TRACE(r.type);
    EXPECT_EQ(ModelTypeE::ToModelType(r.type), r.type);
    EXPECT_STREQ(ModelTypeE::GetModelTypeName(Type(r.type)), r.name);
    // Some names begin with another: OPLS/O2PLS with OPLS, and PCA-X&Y with PCA-X. The longer one
    // must win, or 8 would read back as 4 and 49 as 17.
    EXPECT_EQ(ModelTypeE::GetModelType(r.name), r.type);
  }
  // No OPLS discriminant analysis, though the name can be formed.
  EXPECT_EQ(ModelTypeE::ToModelType(84), ModelTypeE::InvalidType);
  EXPECT_STREQ(ModelTypeE::GetModelTypeName(Type(84)), "OPLS-DA");
  // 255 shares the PCA bit and no suffix equals 0xF0.
  EXPECT_STREQ(ModelTypeE::GetModelTypeName(Type(255)), "PCA");
  EXPECT_STREQ(ModelTypeE::GetModelTypeName(Type(0)), "");

  EXPECT_EQ(ModelTypeE::GetModelType("PCA"), 1);
  // A suffix matches by its beginning, so -Classic counts as -Class and gives 64 plus 2. An
  // unknown suffix such as -Z is dropped, while an unknown start gives 255.
  EXPECT_EQ(ModelTypeE::GetModelType("PLS-Classic"), 66);
  EXPECT_EQ(ModelTypeE::GetModelType("PLS-Z"), 2);
  EXPECT_EQ(ModelTypeE::GetModelType("XPLS"), 255);
  EXPECT_EQ(ModelTypeE::GetModelType(""), 255);
  EXPECT_EQ(ModelTypeE::GetModelType(nullptr), 255);
}

TEST(ModelTypeTest, OldNumberingAndTests) {
  // The position is the old number and the entry the new type: old 5 becomes 2, PLS. Old 7 has no
  // counterpart and gives 255, as do -1 and 10 below.
  const int expected[] = {17, 33, 49, 65, 66, 2, 82, 255, 4, 68};
  for (int o = 0; o < 10; ++o)
    EXPECT_EQ(ModelTypeE::OldModelType2NewModelType(static_cast<ModelTypeE::OldModelType>(o)), expected[o]) << o;
  EXPECT_EQ(ModelTypeE::OldModelType2NewModelType(static_cast<ModelTypeE::OldModelType>(-1)), 255);
  EXPECT_EQ(ModelTypeE::OldModelType2NewModelType(static_cast<ModelTypeE::OldModelType>(10)), 255);

  struct Row {
    int type;
    bool pca, pls, opls, o2pls, onion, predictive, classModel, da;
  };
  const Row rows[] = {
      {17, true, false, false, false, true, false, false, false},
      {2, false, true, false, false, true, true, false, false},
      {68, false, true, true, false, true, true, true, false},  // an OPLS class model counts as PLS
      {72, false, false, false, true, false, true, true, false},
      {82, false, true, false, false, true, true, false, true},
      {88, false, false, false, true, false, true, false, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.type);
    const ModelTypeE::CombinedType t = Type(r.type);
    EXPECT_EQ(ModelTypeE::IsPCA(t), r.pca);
    EXPECT_EQ(ModelTypeE::IsPLS(t), r.pls);
    EXPECT_EQ(ModelTypeE::IsOPLS(t), r.opls);
    EXPECT_EQ(ModelTypeE::IsO2PLS(t), r.o2pls);
    EXPECT_EQ(ModelTypeE::IsOPLSorO2PLS(t), r.opls || r.o2pls);
    EXPECT_EQ(ModelTypeE::IsOnionModel(t), r.onion);
    EXPECT_EQ(ModelTypeE::IsPredictiveModel(t), r.predictive);
    EXPECT_EQ(ModelTypeE::IsClassModel(t), r.classModel);
    EXPECT_EQ(ModelTypeE::IsGroupable(t), r.classModel);
    EXPECT_EQ(ModelTypeE::IsDA(t), r.da);
  }
  // ToModel drops the kind and keeps the method: 88 loses 80 and leaves 8.
  EXPECT_EQ(ModelTypeE::ToModel(Type(88)), ModelTypeE::O2PLS);
}
