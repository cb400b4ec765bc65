// Model-derived columns of a dataset: which rows a model sees and in what
// order, unique names for their variables, removal by model and kind, the
// observation edits that reach every record, and the stored form.
#include <gtest/gtest.h>

#include "dataset/auxiliary/AuxiliaryData.h"
#include "dataset/descriptors/QuantitativeVariableInfo.h"
#include "dataset/lists/InfosByUserID.h"
#include "dataset/lists/NCVariables.h"
#include "dataset/tests/BatchTestSupport.h"
#include "platform/ncutil/NCError.h"

using batchtest::Bytes;
using batchtest::Values;

namespace {

// Gives a plain vector, so that ID lists can be compared with literal ones in the expectations.
std::vector<unsigned long> ToIDVector(const NCIntegralVector<unsigned long, 0>& v) {
  return std::vector<unsigned long>(v.begin(), v.end());
}

// Base model 3 gives two hierarchical columns under model 0; discriminant
// model 5 has two class columns of its own.
struct Sample {
  // Declared before data, which takes its address, so the list is built first and destroyed last.
  NCVariables variables;
  AuxiliaryData data{&variables};
  unsigned long t1, res, da1, da2;

  Sample() {
    const NCDataVector<float> a = Values({1, 2, 3, 4});
    const NCDataVector<float> b = Values({5, 6, 7, 8});
    const NCDataVector<float> c = Values({1, 0, 0, 1});
    const NCDataVector<float> d = Values({0, 1, 1, 0});
    // The calls alternate between model 0 and model 5, so the order t1, res, da1, da2 expected for
    // model 5 can't come from insertion order alone.
    t1 = data.AddAuxiliaryData(0, "$M3.t1", &a, 1, VariableInfo::HierarchicalScore, 3, nullptr);
    da1 = data.AddAuxiliaryData(5, "$M5.DA1", &c, 1, VariableInfo::ClassIndicator, 0, nullptr);
    res = data.AddAuxiliaryData(0, "XVarRes2(x)", &b, 2, VariableInfo::HierarchicalXResidual, 3, nullptr);
    da2 = data.AddAuxiliaryData(5, "$M5.DA2", &d, 2, VariableInfo::ClassIndicator, 0, nullptr);
  }
};

}  // namespace

// Records stored under model 0 are visible to the other models as well. They come first, followed
// by the model's own in the order they were added. Model 7 has no records of its own and sees just
// the shared two.
TEST(AuxiliaryDataTest, ModelsSeeTheSharedColumnsFirst) {
  Sample s;
  EXPECT_EQ(ToIDVector(s.data.GetAuxiliaryVarIDs(0)), (std::vector<unsigned long>{s.t1, s.res}));
  EXPECT_EQ(ToIDVector(s.data.GetAuxiliaryVarIDs(5)), (std::vector<unsigned long>{s.t1, s.res, s.da1, s.da2}));
  EXPECT_EQ(ToIDVector(s.data.GetAuxiliaryVarIDs(7)), (std::vector<unsigned long>{s.t1, s.res}));

  // A row of the matrix is one derived column and its columns are the observations, both counted
  // from 1. Rows 1 to 4 hold a, b, c and d, so m5[1][2] is the second value of a, 2, and m5[4][2]
  // the second value of d, 1.
  const NCDataMatrix<float> m5 = s.data.GetAuxiliaryData(5);
  ASSERT_EQ(m5.SizeRows(), 4);
  ASSERT_EQ(m5.SizeColumns(), 4);
  EXPECT_EQ(m5[1][2], 2.0f);
  EXPECT_EQ(m5[2][1], 5.0f);
  EXPECT_EQ(m5[3][1], 1.0f);
  EXPECT_EQ(m5[4][2], 1.0f);
  EXPECT_EQ(s.data.GetAuxiliaryData(0).SizeRows(), 2);
  // Size, values and IDs are separate queries that must agree: 2 for model 0, 4 for model 5 and 2
  // for model 7.
  for (int model : {0, 5, 7}) {
    SCOPED_TRACE(model);
    EXPECT_EQ(s.data.SizeModel(model), s.data.GetAuxiliaryData(model).SizeRows());
    EXPECT_EQ(s.data.SizeModel(model), s.data.GetAuxiliaryVarIDs(model).Size());
  }
}

TEST(AuxiliaryDataTest, WhichModelsHaveData) {
  NCVariables variables;
  AuxiliaryData empty(&variables);
  EXPECT_FALSE(empty.HasAuxiliaryData(0));
  EXPECT_EQ(empty.GetAuxiliaryData(3).SizeRows(), 0);
  EXPECT_EQ(empty.SizeModel(3), 0);

  Sample s;
  // A negative model number doesn't get the shared records, although model 7, equally without its
  // own, does.
  EXPECT_FALSE(s.data.HasAuxiliaryData(-1));
  EXPECT_TRUE(s.data.HasAuxiliaryData(0));
  EXPECT_TRUE(s.data.HasAuxiliaryData(7));  // only records under 0
  // The 3 matches the source model of t1 and res, which are stored under model 0. Removing them
  // leaves models 0 and 7 with nothing, while model 5 keeps its two class columns.
  s.data.RemoveModelData(3, VarTypeE::AnyKind);
  EXPECT_FALSE(s.data.HasAuxiliaryData(7));
  EXPECT_TRUE(s.data.HasAuxiliaryData(5));
  EXPECT_FALSE(s.data.HasAuxiliaryData(0));
}

TEST(AuxiliaryDataTest, VariablesAreRegisteredWithTheirKind) {
  Sample s;
  const VariableInfo* t1 = s.variables[s.t1];
  ASSERT_NE(t1, nullptr);
  EXPECT_STREQ(t1->GetUserID(1), "$M3.t1");
  EXPECT_EQ(t1->GetVariableType(), VariableInfo::HierarchicalScore);
  EXPECT_EQ(t1->GetSourceModel(), 3);
  EXPECT_EQ(t1->GetComponent(), 1);
  EXPECT_TRUE(t1->GetRecipe().IsEmpty());
  // For a class indicator the component argument of AddAuxiliaryData is the class number, here the
  // 2 passed for da2.
  EXPECT_EQ(s.variables[s.da2]->GetDAClass(), 2);

  bool isScore = false;
  short component = 0;
  int source = 0;
  ASSERT_TRUE(s.data.FindAuxiliaryData(0, s.t1, isScore, component, source));
  EXPECT_TRUE(isScore);
  EXPECT_EQ(component, 1);
  EXPECT_EQ(source, 3);
  ASSERT_TRUE(s.data.FindAuxiliaryData(5, s.da1, isScore, component, source));
  // The score flag follows the variable type: set for HierarchicalScore, clear for a class
  // indicator.
  EXPECT_FALSE(isScore);
  EXPECT_EQ(source, 0);

  // Only the records stored under the model are looked at.
  isScore = true;
  // No record of the sample has 42 as component or source, so a write by the failed lookup would
  // show. The ID t1 is visible to model 5 through the shared records, yet the lookup under 5 must
  // miss it and leave the three outputs alone.
  component = 42;
  source = 42;
  EXPECT_FALSE(s.data.FindAuxiliaryData(5, s.t1, isScore, component, source));
  EXPECT_TRUE(isScore);
  EXPECT_EQ(component, 42);
  EXPECT_EQ(source, 42);
}

TEST(AuxiliaryDataTest, ANegativeSourceModelBecomesTheModelNumber) {
  NCVariables variables;
  AuxiliaryData data(&variables);
  const NCDataVector<float> v = Values({1});
  // The source model is given as -1, and the record is stored under model 4.
  const unsigned long id = data.AddAuxiliaryData(4, "to1", &v, 1, VariableInfo::HierarchicalOrthScore, -1, nullptr);
  bool isScore = true;
  short component = 0;
  int source = 0;
  ASSERT_TRUE(data.FindAuxiliaryData(4, id, isScore, component, source));
  EXPECT_EQ(source, 4);
  EXPECT_FALSE(isScore);
  // Only the record gets the replaced number; the variable's description keeps the -1 it was
  // given.
  EXPECT_EQ(variables[id]->GetSourceModel(), -1);
  // An orthogonal score counts as OtherAuxiliary for removal, though its score flag is false.
  EXPECT_EQ(data.RemoveModelData(4, VarTypeE::OtherAuxiliary), 1);
}

TEST(AuxiliaryDataTest, NamesAreMadeUniqueWithANumber) {
  NCVariables variables;
  AuxiliaryData data(&variables);
  const NCDataVector<float> v = Values({1});
  // Both the wanted name and its first numbered form are taken. Suffixes start at 0, so "t1" tries
  // "t10" next and ends as "t11".
  for (const char* name : {"t1", "t10"})
    variables.Add(new QuantitativeVariableInfo(CString(name), CString(), -1, -1, VariableInfo::Ordinary), nullptr);
  const unsigned long t11 = data.AddAuxiliaryData(0, "t1", &v, 1, VariableInfo::HierarchicalScore, 2, nullptr);
  EXPECT_STREQ(variables[t11]->GetUserID(1), "t11");

  // Past nine taken suffixes the number simply grows.
  unsigned long last = 0;
  for (int i = 0; i < 12; ++i)
    last = data.AddAuxiliaryData(0, "x", &v, 1, VariableInfo::HierarchicalScore, 2, nullptr);
  // The first of the twelve calls gets plain "x", the next ten get "x0" to "x9", and the twelfth
  // gets "x10".
  EXPECT_STREQ(variables[last]->GetUserID(1), "x10");

  // A caller's own index is kept current between calls.
  const boost::shared_ptr<InfosByUserID> index = variables.GetInfosByUserID(1);
  // The same index serves both calls, so the second can notice "s" only if the first call entered
  // it there.
  const unsigned long a = data.AddAuxiliaryData(0, "s", &v, 1, VariableInfo::HierarchicalScore, 2, index.get());
  const unsigned long b = data.AddAuxiliaryData(0, "S", &v, 1, VariableInfo::HierarchicalScore, 2, index.get());
  EXPECT_STREQ(variables[a]->GetUserID(1), "s");
  // Names clash without regard to case, but the new variable keeps the spelling it was given.
  // Looking up "s0" therefore finds "S0".
  EXPECT_STREQ(variables[b]->GetUserID(1), "S0");
  EXPECT_EQ(index->GetUniqueID("s0"), b);
}

TEST(AuxiliaryDataTest, OnlyDerivedVariableTypesMayBeAttached) {
  Sample s;
  // Taken before the refused calls, to show that the error leaves no half-registered variable
  // behind.
  const unsigned long count = s.variables.GetNumberOfVarObs();
  const NCDataVector<float> v = Values({1});
  for (VariableInfo::EVariableType type : {VariableInfo::Ordinary, VariableInfo::PhaseSlope}) {
    SCOPED_TRACE(static_cast<int>(type));
    try {
      s.data.AddAuxiliaryData(0, "bad", &v, 1, type, 3, nullptr);
      FAIL() << "no error";
    } catch (const NCError& e) {
      EXPECT_EQ(e.Why(), "Internal error in AuxiliaryData::AddAuxiliaryData");
    }
  }
  // Neither the variable list nor the records have changed; the 4 are the sample's t1, res, da1
  // and da2.
  EXPECT_EQ(s.variables.GetNumberOfVarObs(), count);
  EXPECT_EQ(s.data.SizeModel(5), 4);
}

TEST(AuxiliaryDataTest, RemovalByModelAndKind) {
  Sample s;
  // The result is the number of records removed, and a model without records is no error.
  EXPECT_EQ(s.data.RemoveModelData(9, VarTypeE::AnyKind), 0);
  EXPECT_EQ(s.data.RemoveModelData(5, VarTypeE::DiscriminantClass), 2);
  // Removal also takes the variables out of the list, so a lookup by ID gives null afterwards.
  // Clear, tested further down, leaves them in.
  EXPECT_EQ(s.variables[s.da1], nullptr);
  EXPECT_EQ(s.data.SizeModel(5), 2);
  EXPECT_NE(s.variables[s.t1], nullptr);

  Sample both;
  // Model 3's hierarchical columns, not model 5's class columns.
  EXPECT_EQ(both.data.RemoveModelData(3, VarTypeE::DiscriminantClass), 0);
  // The number is matched against the source model too: t1 and res lie under model 0 but come from
  // model 3.
  EXPECT_EQ(both.data.RemoveModelData(3, VarTypeE::AnyKind), 2);
  EXPECT_EQ(both.variables[both.res], nullptr);
  EXPECT_EQ(ToIDVector(both.data.GetAuxiliaryVarIDs(5)), (std::vector<unsigned long>{both.da1, both.da2}));
}

TEST(AuxiliaryDataTest, ObservationEditsReachEveryRecordAndEveryCopy) {
  Sample s;
  // The copy has to follow edits made through the original, including in results it has already
  // cached.
  AuxiliaryData copy(s.data);
  EXPECT_EQ(copy.SizeModel(5), 4);  // fills the caches before the edit
  const NCIntegralVector<unsigned long, 0> before = copy.GetAuxiliaryVarIDs(0);

  // Inserts two observations at position 3, counted from 1. The new places hold the missing value
  // -99, and the old third and fourth values move to positions 5 and 6.
  s.data.AddObservations(3, 2);
  const NCDataMatrix<float> seenByCopy = copy.GetAuxiliaryData(5);
  ASSERT_EQ(seenByCopy.SizeColumns(), 6);
  const std::vector<float> row(seenByCopy[2].begin(), seenByCopy[2].end());
  EXPECT_EQ(row, (std::vector<float>{5, 6, -99, -99, 7, 8}));

  // The list names the positions to keep in the order wanted, so it can reorder as well as drop.
  // The first row is 1, 2, -99, -99, 3, 4 at this point, and keeping 6 and then 1 gives 4, 1.
  NCIntegralVector<int, -99> keep;
  keep.push_back(6);
  keep.push_back(1);
  s.data.Reduce(keep);
  const NCDataMatrix<float> reduced = s.data.GetAuxiliaryData(0);
  ASSERT_EQ(reduced.SizeColumns(), 2);
  EXPECT_EQ(reduced[1][1], 4.0f);
  EXPECT_EQ(reduced[1][2], 1.0f);

  // A record added afterwards shows in the sizes and IDs asked for again.
  const NCDataVector<float> v = Values({0, 0});
  // Two values, to match the two observations that Reduce left.
  const unsigned long added = s.data.AddAuxiliaryData(0, "t2", &v, 2, VariableInfo::HierarchicalScore, 3, nullptr);
  EXPECT_EQ(s.data.SizeModel(0), 3);
  EXPECT_EQ(s.data.GetAuxiliaryVarIDs(0)[3], added);
  // The list fetched from the copy before the edits still has its two IDs.
  EXPECT_EQ(before.Size(), 2);

  s.data.Clear();
  EXPECT_EQ(s.data.SizeModel(5), 0);
  EXPECT_NE(s.variables[s.t1], nullptr);  // the variables stay
}

TEST(AuxiliaryDataTest, StoredBytesFollowTheDirectoryLayout) {
  Sample s;
  // Leaves t1 and res as the records to be written. The next call matches neither of them, since
  // they aren't class columns.
  s.data.RemoveModelData(5, VarTypeE::AnyKind);
  s.data.RemoveModelData(3, VarTypeE::DiscriminantClass);
  const NCDataVector<float> a = Values({1, 2, 3, 4});
  const NCDataVector<float> b = Values({5, 6, 7, 8});
  // Builds the expected bytes of one record as a directory of six numbered fields. The arguments
  // are the parts that differ between the two records; fields 3 and 4 are the same for both.
  auto record = [](std::uint32_t id, std::int16_t score, std::int16_t component, const NCDataVector<float>& values) {
    // Captures by value, because the returned function runs after the parameters of record are
    // gone.
    return [=](Bytes& bytes) {
      bytes.directory(6, {{0, [=](Bytes& x) { x.u32(id); }},
                          {1, [=](Bytes& x) { x.i16(score); }},
                          {2, [=](Bytes& x) { x.i16(component); }},
                          {3, [](Bytes& x) { x.i32(3); }},
                          {4, [](Bytes& x) { x.i32(2); }},
                          {5, [=](Bytes& x) { x.object(values); }}});
    };
  };
  Bytes expected;
  // Version 2 wraps the records in a directory with a single entry. That entry starts with the
  // record count, 2, and the number of the model a record is stored under, here 0, precedes its
  // directory.
  expected.head("AuxiliaryData", 2).directory(1, {{0, [&](Bytes& x) {
                                                    x.u32(2).i32(0);
                                                    record(static_cast<std::uint32_t>(s.t1), 1, 1, a)(x);
                                                    x.i32(0);
                                                    record(static_cast<std::uint32_t>(s.res), 0, 2, b)(x);
                                                  }}});
  EXPECT_EQ(batchtest::Written(s.data), expected.data());
}

TEST(AuxiliaryDataTest, RoundTripKeepsOrderAndFields) {
  Sample s;
  // This list has none of the sample's variables, so the IDs, flags and kinds checked below must
  // come from the stream.
  NCVariables otherList;
  AuxiliaryData read(&otherList);
  ASSERT_TRUE(batchtest::ReadFrom(batchtest::Written(s.data), read));
  EXPECT_EQ(ToIDVector(read.GetAuxiliaryVarIDs(5)), (std::vector<unsigned long>{s.t1, s.res, s.da1, s.da2}));
  bool isScore = false;
  short component = 0;
  // Starts at a value other than the expected 0, so that the check proves the lookup wrote it.
  int source = -1;
  ASSERT_TRUE(read.FindAuxiliaryData(5, s.da2, isScore, component, source));
  EXPECT_EQ(component, 2);
  EXPECT_EQ(source, 0);
  EXPECT_EQ(read.GetAuxiliaryData(5)[4][2], 1.0f);
  EXPECT_EQ(read.RemoveModelData(5, VarTypeE::DiscriminantClass), 2);  // the kinds came back too
}

TEST(AuxiliaryDataTest, VersionOneDerivesTheKindFromTheSourceModel) {
  const NCDataVector<float> values = Values({1, 2});
  Bytes bytes;
  // Version 1 has no directories: after the count, a record is its model, variable ID, score flag,
  // component, source model and values in a row. No kind is stored.
  bytes.head("AuxiliaryData", 1).i32(2);
  bytes.i32(6).u32(1001).i16(0).i16(1).i32(0).object(values);  // class variable of model 6
  bytes.i32(0).u32(1002).i16(5).i16(3).i32(2).object(values);  // score of base model 2
  NCVariables variables;
  AuxiliaryData read(&variables);
  ASSERT_TRUE(batchtest::ReadFrom(bytes.data(), read));
  bool isScore = false;
  short component = 0;
  int source = -1;
  ASSERT_TRUE(read.FindAuxiliaryData(0, 1002, isScore, component, source));
  EXPECT_TRUE(isScore);  // any non-zero flag
  EXPECT_EQ(component, 3);
  // With no stored kind, a source model of 0 makes the record a discriminant class and a source of
  // 2 makes it OtherAuxiliary. Asking for the wrong kind first shows that nothing is removed by
  // number alone.
  EXPECT_EQ(read.RemoveModelData(6, VarTypeE::OtherAuxiliary), 0);
  EXPECT_EQ(read.RemoveModelData(6, VarTypeE::DiscriminantClass), 1);
  EXPECT_EQ(read.RemoveModelData(2, VarTypeE::DiscriminantClass), 0);
  EXPECT_EQ(read.RemoveModelData(2, VarTypeE::OtherAuxiliary), 1);
}

TEST(AuxiliaryDataTest, DamagedOrNewerStreamsFail) {
  Sample s;
  const std::string current = batchtest::Written(s.data);
  const NCDataVector<float> values = Values({1});
  struct Case {
    const char* name;
    std::string bytes;
    // The size expected for model 0 after the failed read; records completed before the failure
    // stay in the object.
    int recordsKept;
  };
  std::vector<Case> cases;
  {
    Bytes b;
    b.head("AuxiliaryData", 3);
    // Puts a version 3 head in front of the body of a valid stream, so the version number alone
    // must cause the failure, before a record is taken in.
    cases.push_back({"newer version", b.data() + current.substr(b.size()), 0});
  }
  {
    Bytes b;
    // Announces a million records but holds the bytes of one. That one is kept, and the read fails
    // on reaching the end of the stream.
    b.head("AuxiliaryData", 1).i32(1000000).i32(0).u32(7).i16(1).i16(1).i32(2).object(values);
    cases.push_back({"version 1 count beyond the stream", b.data(), 1});
  }
  {
    Bytes b;
    b.head("AuxiliaryData", 2).directory(1, {{0, [&](Bytes& x) {
                                               // The count claims 268435456 records. The one
                                               // present has just fields 0 and 5, the ID and the
                                               // values, and is kept even so.
                                               x.u32(0x10000000).i32(0).directory(
                                                   6, {{0, [](Bytes& y) { y.u32(9); }},
                                                       {5, [&](Bytes& y) { y.object(values); }}});
                                             }}});
    cases.push_back({"version 2 count beyond the stream, incomplete record kept", b.data(), 1});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh list and reader for each case, so the kept count can't include records from the case
    // before.
    NCVariables variables;
    AuxiliaryData read(&variables);
    EXPECT_FALSE(batchtest::ReadFrom(c.bytes, read));
    EXPECT_EQ(read.SizeModel(0), c.recordsKept);
  }
}
