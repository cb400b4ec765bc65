// Batch conditions as variables of the project: conditions kept by name in
// the old batch-list layout become batch-condition variables, and their
// values are read back as texts.
#include <gtest/gtest.h>

#include <memory>

#include "dataset/batch/BatchInfoVector.h"
#include "dataset/descriptors/QualitativeVariableInfo.h"
#include "dataset/descriptors/QuantitativeVariableInfo.h"
#include "dataset/testing/MemoryProject.h"
#include "dataset/tests/BatchTestSupport.h"

using batchtest::Bytes;

namespace {

// The values are split by kind, and each list is used up in the order of its own kind. With Temp,
// Colour and Yield of types 0, 1 and 2, {20, 5} and {"Red"} mean Temp 20, Colour "Red" and Yield
// 5.
struct OldBatch {
  const char* name;
  std::vector<float> values;         // the quantitative conditions, in order
  std::vector<const char*> texts;    // the qualitative conditions, in order
};

// A batch list as stream version 1 stored it: conditions by name and type.
BatchInfoVector OldBatchList(const std::vector<OldBatch>& batches, const std::vector<const char*>& names,
                             const std::vector<std::int16_t>& types) {
  std::vector<std::unique_ptr<BatchInfo>> records;
  for (const OldBatch& b : batches) {
    auto batch = std::make_unique<BatchInfo>(b.name);
    NCDataVector<float> values;
    for (float v : b.values) values.push_back(v);
    batch->SetBatchConditionValues(&values);
    NCStringVector texts;
    for (const char* t : b.texts) texts.push_back(t);
    batch->SetBatchConditionQualitativeValues(&texts);
    records.push_back(std::move(batch));
  }
  NCStringVector conditionNames;
  for (const char* n : names) conditionNames.push_back(n);
  Bytes bytes;
  // Entry 0 holds the number of batches and then a byte 1 and the object for each, entry 1 the
  // condition names, entry 2 a count and the types as 16-bit numbers. The callbacks refer to the
  // local variables above, which must outlive the writing.
  bytes.head("BI", 1).directory(5, {{0, [&](Bytes& x) {
                                       x.u32(static_cast<std::uint32_t>(records.size()));
                                       for (const auto& r : records) x.u8(1).object(*r);
                                     }},
                                    {1, [&](Bytes& x) { x.object(conditionNames); }},
                                    {2, [&](Bytes& x) {
                                       x.u32(static_cast<std::uint32_t>(types.size()));
                                       for (std::int16_t t : types) x.i16(t);
                                     }}});
  BatchInfoVector list;
  // A fatal ASSERT can't be used here because it returns without a value, and this function
  // returns the list.
  EXPECT_TRUE(batchtest::ReadFrom(bytes.data(), list));
  return list;
}

// Batches are counted from zero here, while variable IDs, settings and conditions in these tests
// are counted from one. The batch must have a value vector, as the pointer is dereferenced
// unchecked.
std::vector<float> ValuesOf(const BatchInfoVector& list, int batch) {
  const NCDataVector<float>& v = *list[batch]->GetBatchConditionValues();
  return std::vector<float>(v.begin(), v.end());
}

}  // namespace

TEST(BatchConditionTest, OldConditionsBecomeVariablesOfTheProject) {
  MemoryProject project;
  // Gives the project a second ID column, so the test can see that new variables get an entry in
  // it and that the entry is empty.
  project.variables.AddSecondaryID("Unit");
  // "Red" and "red" differ only in case and must share one code, and the empty text of B3 stands
  // for a missing value. Types 0 and 2 are numbers and type 1 is text.
  BatchInfoVector list = OldBatchList({{"B1", {20, 5}, {"Red"}}, {"B2", {25, 6}, {"red"}}, {"B3", {30, 7}, {""}},
                                       {"B4", {35, 8}, {"Blue"}}},
                                      {"Temp", "Colour", "Yield"}, {0, 1, 2});
  ASSERT_TRUE(list.UpdateBCIDsVectorFormat(&project, nullptr));
  // A conversion that succeeds clears the old names and types; after one that fails they are kept.
  EXPECT_EQ(list.GetOldConditionNames().Size(), 0);
  EXPECT_TRUE(list.GetOldConditionTypes().empty());

  const NCIntegralVector<unsigned long, 0>& ids = list.GetBCVariableIDs();
  ASSERT_EQ(ids.Size(), 3);
  // Each batch's value n belongs to variable n: the colour codes sit second.
  EXPECT_EQ(ValuesOf(list, 0), (std::vector<float>{20, 1, 5}));
  EXPECT_EQ(ValuesOf(list, 1), (std::vector<float>{25, 1, 6}));
  EXPECT_EQ(ValuesOf(list, 2), (std::vector<float>{30, -99, 7}));
  EXPECT_EQ(ValuesOf(list, 3), (std::vector<float>{35, 2, 8}));

  const VariableInfo* temp = project.variables[ids[1]];
  // The cast gives null for a variable of another kind, so the null check below also proves that
  // Colour became qualitative.
  const auto* colour = dynamic_cast<const QualitativeVariableInfo*>(project.variables[ids[2]]);
  const VariableInfo* yield = project.variables[ids[3]];
  ASSERT_NE(temp, nullptr);
  ASSERT_NE(colour, nullptr);
  ASSERT_NE(yield, nullptr);
  EXPECT_FALSE(temp->IsQualitative());
  // The cast back to the base type is needed because the elements of a braced list in a range loop
  // must have one common type.
  for (const VariableInfo* v : {temp, static_cast<const VariableInfo*>(colour), yield}) {
    EXPECT_EQ(v->GetVariableType(), VariableInfo::BatchCondition);
    EXPECT_EQ(v->GetNumIDs(), 2);
    EXPECT_STREQ(v->GetUserID(2), "");
    EXPECT_TRUE(v->GetUnit().IsEmpty());
  }
  EXPECT_STREQ(colour->GetUserID(1), "Colour");
  ASSERT_EQ(colour->SizeSettings(), 2);  // the spelling met first stays
  EXPECT_STREQ(colour->GetSettingName(1), "Red");
  EXPECT_STREQ(colour->GetSettingName(2), "Blue");
  // The old type decides the block: type 0 goes to the X side and type 2 to the Y side.
  EXPECT_EQ(temp->GetVariableBlock(), VariableInfo::XIncluded);
  EXPECT_EQ(yield->GetVariableBlock(), VariableInfo::YIncluded);

  // The stored code is turned back into the setting name, so B2 reads "Red" although its old text
  // was "red".
  EXPECT_EQ(list.GetBCStringValue("B2", 2, project.variables), "Red");
  EXPECT_EQ(list.GetBCStringValue("B4", 2, project.variables), "Blue");
  EXPECT_EQ(list.GetBCStringValue("B3", 2, project.variables), "");
  EXPECT_EQ(list.GetBCStringValue("B1", 1, project.variables), "20");
  // Condition numbers run from 1 to 3 here; 4 and 0 on either side give an empty text and no
  // error.
  EXPECT_EQ(list.GetBCStringValue("B1", 4, project.variables), "");
  EXPECT_EQ(list.GetBCStringValue("B1", 0, project.variables), "");
  // Batch names are matched with their case, unlike the colour texts above.
  EXPECT_EQ(list.GetBCStringValue("b1", 1, project.variables), "");

  std::unique_ptr<NCStringVector> names(list.GetNewBCVariableNames(project.variables));
  ASSERT_EQ(names->Size(), 3);
  EXPECT_EQ((*names)[1], "Temp");
  EXPECT_EQ((*names)[2], "Colour");
  EXPECT_EQ((*names)[3], "Yield");

  // A variable that has gone gives empty texts rather than a failure.
  project.variables.Delete(ids[1]);
  EXPECT_EQ(list.GetBCStringValue("B1", 1, project.variables), "");
  names.reset(list.GetNewBCVariableNames(project.variables));
  EXPECT_EQ((*names)[1], "");
}

TEST(BatchConditionTest, GivenNamesAreQuantitativeConditions) {
  MemoryProject project;
  // Takes the name "Temp" before the conversion, which forces the new variable to be renamed.
  project.variables.Add(new QuantitativeVariableInfo(CString("Temp"), CString(), -1, -1, VariableInfo::Ordinary),
                        nullptr);
  // The old list describes one text condition, but the names passed in take its place: the two
  // numbers of B1 go to Temp and Speed, and "Red" yields no variable.
  BatchInfoVector list = OldBatchList({{"B1", {20, 5}, {"Red"}}}, {"Colour"}, {1});
  NCStringVector names;
  names.push_back("Temp");
  names.push_back("Speed");
  ASSERT_TRUE(list.UpdateBCIDsVectorFormat(&project, &names));
  const NCIntegralVector<unsigned long, 0>& ids = list.GetBCVariableIDs();
  ASSERT_EQ(ids.Size(), 2);
  EXPECT_EQ(ValuesOf(list, 0), (std::vector<float>{20, 5}));
  EXPECT_FALSE(project.variables[ids[1]]->IsQualitative());
  // Added through the name index: a name already taken gets a number.
  EXPECT_STREQ(project.variables[ids[1]]->GetUserID(1), "Temp_1");
  EXPECT_STREQ(project.variables[ids[2]]->GetUserID(1), "Speed");
}

TEST(BatchConditionTest, NothingToConvert) {
  MemoryProject project;
  const unsigned long before = project.variables.GetNumberOfVarObs();

  BatchInfoVector converted;
  // A list that already has variable IDs counts as converted, so the given names are ignored. The
  // ID 3 need not belong to a variable of the project.
  NCIntegralVector<unsigned long, 0> ids;
  ids.push_back(3);
  converted.SetBCVariableIDs(ids);
  NCStringVector names;
  names.push_back("Temp");
  EXPECT_TRUE(converted.UpdateBCIDsVectorFormat(&project, &names));
  EXPECT_EQ(converted.GetBCVariableIDs(), ids);

  BatchInfoVector noConditions = OldBatchList({{"B1", {}, {}}}, {}, {});
  EXPECT_TRUE(noConditions.UpdateBCIDsVectorFormat(&project, nullptr));
  EXPECT_EQ(noConditions.GetBCVariableIDs().Size(), 0);
  // Checked after both calls, so neither of them may have added a variable.
  EXPECT_EQ(project.variables.GetNumberOfVarObs(), before);
}

TEST(BatchConditionTest, ABatchWithoutTheTextStopsTheConversion) {
  MemoryProject project;
  // Size is the second text condition. B1 has "Big" for it, but B2 has only one text, so the
  // conversion stops there after Temp and Colour.
  BatchInfoVector list = OldBatchList({{"B1", {20}, {"Red", "Big"}}, {"B2", {25}, {"Blue"}}},
                                      {"Temp", "Colour", "Size"}, {0, 1, 1});
  EXPECT_FALSE(list.UpdateBCIDsVectorFormat(&project, nullptr));
  // The conditions before the failing one stay converted; no batch got a
  // value for the failing one; the old names are kept.
  EXPECT_EQ(list.GetBCVariableIDs().Size(), 2);
  // Two values for two IDs: the values stay in step with the variables, and B1 keeps no code for
  // "Big".
  EXPECT_EQ(ValuesOf(list, 0), (std::vector<float>{20, 1}));
  EXPECT_EQ(ValuesOf(list, 1), (std::vector<float>{25, 2}));
  // The names of Temp and Colour are kept as well, although these two already have variables.
  EXPECT_EQ(list.GetOldConditionNames().Size(), 3);

  // Without a project there is nowhere to put the variables.
  BatchInfoVector orphan = OldBatchList({{"B1", {20}, {}}}, {"Temp"}, {0});
  EXPECT_FALSE(orphan.UpdateBCIDsVectorFormat(nullptr, nullptr));
  EXPECT_EQ(orphan.GetOldConditionNames().Size(), 1);
}
