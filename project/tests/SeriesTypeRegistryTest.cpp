// The series-type record (codes, texts, derived tests), the registry (order,
// look-up, iterator) and the catalogue as registered: each row transcribed
// here, not taken from the code, is found with exactly its codes and flags
// for every model kind its mask admits and for no other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "model/info/ModelInfo.h"
#include "project/core/NCProject.h"
#include "project/options/AdaptiveModelOptions.h"
#include "project/options/NCProjectOptions.h"
#include "project/predset/NCPredSet.h"
#include "project/version/ProjectVersion.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestypes/ProjectVector.h"
#include "project/seriestypes/ProjectVectorHandler.h"
#include "project/tests/SeriesModelsFixture.h"
#include "project/tests/SeriesTypeCatalogueSupport.h"
#include "utilities/Exception.h"

namespace {

using SeriesVT = ProjectVector::VectorTypeEnum;
using SeriesDT = ProjectVector::DataTypeEnum;

// A record with chosen codes, for registries built by the tests; it never
// enters the process-wide registry.
class SeriesRecordForTest : public ProjectVector {
public:
  // The argument order differs from the base constructor's: here the id comes first and the model
  // mask sits between the data type and the component type. Since every code is a plain int,
  // swapped arguments still compile.
  SeriesRecordForTest(const char* id, int vectorType, int dataType, int modelTypes, int componentType = 0,
                int numberType = 0)
      : ProjectVector(static_cast<SeriesVT>(vectorType), id, static_cast<SeriesDT>(dataType), componentType,
                      static_cast<NumberType>(numberType)) {
    // The mask is not among the arguments handed to the base constructor, so it is set separately;
    // a mask of 0 marks a record that needs no model.
    SetModelTypes(modelTypes);
  }
};

// The two directions are not inverse for every text. A vector text that differs from a known one
// only by case is not recognised and yields 1, so "none" gives 1 while "None" gives 0.
TEST(SeriesTypeRecordTest, TextsOfTheCodes) {
  EXPECT_EQ(ProjectVector::ToVectorTypeEnum("none"), 1);
  EXPECT_EQ(ProjectVector::ToVectorTypeEnum("None"), 0);
  EXPECT_EQ(ProjectVector::ToVectorTypeEnum("Batch Vectors"), 6);
  EXPECT_EQ(ProjectVector::ToVectorTypeEnum(""), 1);
  EXPECT_EQ(ProjectVector::ToScoreLoadingType("score"), 1);
  EXPECT_EQ(ProjectVector::ToScoreLoadingType("LOADING"), 4);
  EXPECT_EQ(ProjectVector::ToObsOrPredType("ObsAndPred"), 3);
  EXPECT_EQ(ProjectVector::ToObsOrPredType("predicted"), 1);
  // The index of each text is its code, so the order of this array is part of what is checked.
  const char* const vectorTexts[] = {"None",         "Variables and Scores", "Observations and Loadings",
                                     "F(Component)", "F(Lag)",               "Aligned Vectors",
                                     "Batch Vectors"};
  for (int code = 0; code <= 6; ++code) {
    EXPECT_STREQ(ProjectVector::FromVectorTypeEnum(code), vectorTexts[code]);
    EXPECT_EQ(ProjectVector::ToVectorTypeEnum(vectorTexts[code]), code);
  }
  // The codes with a text differ between the families: 7 lies past the last vector text, yet it is
  // the "ALL" of the score and loading codes.
  EXPECT_STREQ(ProjectVector::FromVectorTypeEnum(7), "");
  EXPECT_STREQ(ProjectVector::FromScoreLoadingType(3), "");
  EXPECT_STREQ(ProjectVector::FromScoreLoadingType(7), "ALL");
  EXPECT_STREQ(ProjectVector::FromScoreLoadingType(2), "SCORE");
  EXPECT_STREQ(ProjectVector::FromObsOrPredType(2), "Predicted");
  EXPECT_STREQ(ProjectVector::FromObsOrPredType(0), "");
}

TEST(SeriesTypeRecordTest, TestsDerivedFromTheCodes) {
  // Number type: IsXVector, IsYVector, UseNumberID2, UseBatchIx.
  const bool numberTests[15][4] = {
      {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 1, 0, 0}, {1, 0, 0, 0}, {1, 1, 1, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}, {1, 0, 0, 1},
      {0, 1, 0, 1}, {0, 1, 1, 0}, {0, 0, 1, 1}, {0, 0, 0, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 1, 0},
  };
  // The row index is the number type. Type 4, for instance, is row {1, 1, 1, 0}: an X and a Y
  // vector at once that also uses the second number id, but no batch index.
  for (int nt = 0; nt <= 14; ++nt) {
    const SeriesRecordForTest record("x", 1, 4, 15, 0, nt);
    EXPECT_EQ(record.IsXVector(), numberTests[nt][0]) << nt;
    EXPECT_EQ(record.IsYVector(), numberTests[nt][1]) << nt;
    EXPECT_EQ(record.UseNumberID2(), numberTests[nt][2]) << nt;
    EXPECT_EQ(record.UseBatchIx(), numberTests[nt][3]) << nt;
  }
  // Only the single codes 1, 2, 4 and 8 count as one component. 3 and 7 combine several bits, 0
  // has none, and 16 is a single bit outside the accepted four.
  for (int ct : {0, 1, 2, 3, 4, 7, 8, 16})
    EXPECT_EQ(SeriesRecordForTest("x", 1, 4, 15, ct).HasOneComponent(), ct == 1 || ct == 2 || ct == 4 || ct == 8) << ct;
  // A combined component type is kept as given and not reduced to one of its bits.
  EXPECT_EQ(SeriesRecordForTest("x", 1, 4, 15, 7).GetComponentType(), 7);

  // The test goes by the whole id and not by its beginning: "T2RangeBatch" starts with "T2Range"
  // and is still refused.
  EXPECT_TRUE(SeriesRecordForTest("T2Range", 1, 4, 15).IsT2RangeVector());
  EXPECT_TRUE(SeriesRecordForTest("T2RangePS", 1, 4, 15).IsT2RangeVector());
  EXPECT_FALSE(SeriesRecordForTest("T2RangeBatch", 1, 4, 15).IsT2RangeVector());
  EXPECT_FALSE(SeriesRecordForTest("T2Rangestddev", 1, 4, 15).IsT2RangeVector());
  for (const char* id : {"CoeffCS", "CoeffCSLag", "CoeffCScvSELag", "CoeffCScv", "CoeffCScvSE"})
    EXPECT_TRUE(SeriesRecordForTest(id, 2, 4, 14).IsCenteredAndScaled()) << id;
  // These differ from accepted ids by a missing suffix, a trailing blank, the case of one letter
  // or one extra letter, so a prefix or case-blind comparison would fail here.
  for (const char* id : {"Coeff", "CoeffCS ", "coeffCS", "CoeffCSx"})
    EXPECT_FALSE(SeriesRecordForTest(id, 2, 4, 14).IsCenteredAndScaled()) << id;

  // The data type is a set of bits and Model is 4. 5 is 4 + 1 and contains it, 3 is 2 + 1 and does
  // not, so comparing for equality with 4 would be wrong.
  EXPECT_TRUE(SeriesRecordForTest("x", 1, 5, 15).UseModel());
  EXPECT_FALSE(SeriesRecordForTest("x", 1, 3, 15).UseModel());

  ModelInfo info;
  // The three counts differ from each other so that a mix-up between them shows up in the results.
  info.predictiveComponents = 3;
  info.xSideOrthogonalComponents = 2;
  info.ySideOrthogonalComponents = 1;
  // Component types 1, 2 and 4 select 3, 2 and 1. Combined types such as 3 give 0 and not a sum,
  // and so does 8, although HasOneComponent accepts it.
  const int expectedMax[] = {0, 3, 2, 0, 1, 0, 0, 0, 0};
  for (int ct = 0; ct <= 8; ++ct) {
    EXPECT_EQ(ProjectVector::SelectMaxComponents(ct, info), expectedMax[ct]) << ct;
    // The same selection with the counts passed directly, in the order predictive, X-side
    // orthogonal, Y-side orthogonal.
    EXPECT_EQ(ProjectVector::SelectComponent(ct, 3, 2, 1), expectedMax[ct]) << ct;
  }
}

TEST(SeriesTypeRecordTest, DefaultsAndTheBaseOperations) {
  // A default record has null texts, so its name can't be handed to strcmp or std::string as a
  // registered type's can. Its first component is 1, unlike the other codes, which start at 0.
  const ProjectVector plain;
  EXPECT_EQ(plain.GetName(), nullptr);
  EXPECT_EQ(plain.GetLongName(), nullptr);
  EXPECT_EQ(plain.GetType(), 0);
  EXPECT_EQ(plain.GetDataType(), 0);
  EXPECT_EQ(plain.GetComponentType(), 0);
  EXPECT_EQ(plain.GetNumberType(), 0);
  EXPECT_EQ(plain.GetScoreLoadingType(), 0);
  EXPECT_EQ(plain.GetObsPredType(), 0);
  EXPECT_EQ(plain.GetModelType(), 0);
  EXPECT_EQ(plain.GetFirstComponent(), 1);
  EXPECT_EQ(plain.PointContribution, 0);
  EXPECT_EQ(plain.ContributionType, 0);
  EXPECT_FALSE(plain.ComponentSensitive || plain.IsDisplayable() || plain.NeedsValidationRounds() ||
               plain.IsNumVector() || plain.OnlyCrossValidated() || plain.UseUnscalingTransform() ||
               plain.IsContribution() || plain.IsImpulseResponseVector() || plain.IsNumVectorLike() ||
               plain.HasMultiplier() || plain.HasResolvableCoefficients());
  EXPECT_EQ(plain.GetDoubleCompComponentType(1), ProjectVector::Predictive);
  EXPECT_EQ(plain.GetDoubleCompComponentType(2), ProjectVector::Predictive);

  // The codes are vector type 1, data type 4, mask 0, component type 3 and number type 5. No
  // display name is given, so the long name falls back to the id.
  const SeriesRecordForTest key("DModX", 1, 4, 0, 3, 5);
  EXPECT_STREQ(key.GetLongName(), "DModX");
  // A copy is a plain record with every member.
  const ProjectVector copy(key);
  // Component type 3 and number type 5 are both non-default and different, so a member that is
  // left out of the copy or exchanged with the other is noticed.
  EXPECT_STREQ(copy.GetName(), "DModX");
  EXPECT_EQ(copy.GetComponentType(), 3);
  EXPECT_EQ(copy.GetNumberType(), 5);
}

// The fixture supplies the project, the number of its PLS model and the Message helper; the
// derived class only gives these tests a suite name of their own.
class SeriesTypeBaseOperationsTest : public projecttest::SeriesModelsFixture {};

TEST_F(SeriesTypeBaseOperationsTest, TheBaseGivesNoValuesAndRefusesColumns) {
  const ProjectVector plain;
  // Having no values is an ordinary answer, the null pointer, while asking the base for columns is
  // an error. SeriesFromText therefore asks for the columns only after it has received a table.
  EXPECT_EQ(plain.CreateVectorRaw(*project, "M1,1,0,0"), nullptr);
  EXPECT_EQ(Message([&] { plain.CreateColumnIDsRaw(*project, "M1,1,0,0"); }), "Virtual baseclass called");
}

// Every registered type, given texts that name nothing sound, answers with
// a table, the empty pointer or an error of the system's exception family;
// it never reads outside what it was given.
TEST_F(SeriesTypeBaseOperationsTest, EveryRegisteredTypeTakesHostileTexts) {
  // The number comes from the fixture so that most of the texts name a model that exists and the
  // parsing goes on to the fields after it.
  const std::string m = "M" + std::to_string(plsNumber);
  // The texts vary one thing at a time: missing or surplus fields, negative numbers, the limits of
  // 32-bit integers, words in place of numbers, and 300 digits, which overflow every built-in
  // integer type. 4294967295 is 2^32 - 1 and turns into -1 when it is narrowed to a signed 32-bit
  // value.
  const std::string hostile[] = {"",
                                 ",",
                                 ",,,,,,,,,,,,",
                                 m,
                                 m + ",",
                                 m + ",,,",
                                 m + ",1,0,0",
                                 m + ",-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1",
                                 m + ",2147483647,4294967295,2147483647,1,1,4294967295,4294967295",
                                 m + ",-2147483648,0,-2147483648,0,0,-2147483648,-2147483648",
                                 m + ",1,0,0,1,1,-1,-1,-1-1,5-3,1e9,",
                                 m + ",1,0,0,x,y,z,}",
                                 m + ",1,4294967295,0,1,1,0,0,0,0,0,0,0,0,0",
                                 m + ",0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0",
                                 "M99,1,0,0,1,1,1,1,1",
                                 "PS,1,1,1,1,1,1,1",
                                 "OSC,-1,0,0",
                                 "DS1,1,1,0,1,1",
                                 "DS999,1,1,0",
                                 std::string(4096, ','),
                                 m + "," + std::string(300, '9') + "," + std::string(300, '9')};
  const ProjectVectorHandler* registry = ProjectVectorHandler::Instance();
  for (auto it = registry->begin(); it != registry->end(); ++it) {
    const ProjectVector& type = **it;
    for (const std::string& text : hostile) {
      // Values and columns have a try block each, so an error from the first call does not skip
      // the second. An exception outside the Exception family is not caught here and fails the
      // test.
      try {
        type.CreateVectorRaw(*project, text.c_str());
      } catch (const Exception&) {
      }
      try {
        type.CreateColumnIDsRaw(*project, text.c_str());
      } catch (const Exception&) {
      }
    }
  }
  // No result is compared above; getting here means that each call returned or threw an Exception.
  SUCCEED() << registry->Size() << " types";
}

// ---- The registry.

TEST(SeriesTypeRegistryTest, AddKeepsIdsSortedBytewiseWithThePrefixFirstAndTheLatestFirst) {
  // Works on a copy, since adding records to the shared registry would change what other tests
  // see. The registry stores the pointers it is given, as the look-up below returns the very same
  // ones, so the records must live as long as it is searched.
  ProjectVectorHandler registry(*ProjectVectorHandler::Instance());
  const std::size_t before = registry.Size();
  // The "zz" beginning sets these ids apart from the catalogue's. The byte 0xC3 is 195 unsigned
  // but -61 as a signed char, so a signed comparison would put the last id before "zzA".
  const SeriesRecordForTest first("zzAb", 1, 4, 15), second("zzAb", 1, 4, 15), prefix("zzA", 1, 4, 15),
      lower("zza", 1, 4, 15), high("zz\xC3\xA9", 1, 4, 15);
  // The order of adding deliberately differs from the expected order, so a registry that merely
  // appended would fail.
  for (const ProjectVector* record : {static_cast<const ProjectVector*>(&first), static_cast<const ProjectVector*>(&high),
                                      static_cast<const ProjectVector*>(&lower), static_cast<const ProjectVector*>(&second),
                                      static_cast<const ProjectVector*>(&prefix)})
    registry.Add(record);
  ASSERT_EQ(registry.Size(), before + 5);
  std::vector<const ProjectVector*> mine;
  // Picks out the five added records; a catalogue id that began with "zz" would end up in this
  // list too and break the comparison.
  for (auto it = registry.begin(); it != registry.end(); ++it)
    if (std::strncmp((*it)->GetName(), "zz", 2) == 0) mine.push_back(*it);
  // "zzA" comes before "zzAb" as its prefix, 'A' (65) before 'a' (97), and the high byte last. Of
  // the two equal ids, the later one stands first.
  const std::vector<const ProjectVector*> expected{&prefix, &second, &first, &lower, &high};
  EXPECT_EQ(mine, expected);
  // Both pass the look-up: the one added later answers.
  const ModelInfo pls = projecttest::ModelInfoOfType(ModelTypeE::PLSModel);
  EXPECT_EQ(*registry.Find("zzAb", ProjectVector::VariablesAndScores, ProjectVector::Model, &pls), &second);
  // The copy was changed, not the process-wide registry.
  EXPECT_EQ(ProjectVectorHandler::Instance()->Size(), before);
}

TEST(SeriesTypeRegistryTest, FindMatchesVectorTypeDataBitsAndModelMask) {
  // The leading "q" keeps the test ids apart from the catalogue's own. The masks add up model
  // bits: 7 is 1 + 2 + 4, 14 is 2 + 4 + 8, 15 is all four, and 0 asks for no model.
  ProjectVectorHandler registry(*ProjectVectorHandler::Instance());
  // The three "DModX" of the catalogue, as records: PCA/PLS/OPLS, the O2PLS
  // twin, the aligned batch series.
  const SeriesRecordForTest dmodx("qDModX", 1, 4, 7), twin("qDModX", 1, 4, 8), aligned("qDModX", 5, 4, 14),
      dataSet("qVarDS", 1, 1, 0), perModel("qtcv", 1, 4, 1), excluded("qtcv", 1, 4, 14), r2vx2("qR2VXcum", 2, 4, 15),
      r2vx3("qR2VXcum", 3, 4, 15), rmsee("qRMSEE", 3, 4, 14);
  for (const ProjectVector* record : std::vector<const ProjectVector*>{&dmodx, &twin, &aligned, &dataSet, &perModel,
                                                                       &excluded, &r2vx2, &r2vx3, &rmsee})
    registry.Add(record);
  // The class and discriminant kinds are included because they must be served by the same records
  // as their basic kinds: the mask is compared with the kind's model bits, not with the whole
  // value.
  const ModelInfo pca = projecttest::ModelInfoOfType(ModelTypeE::PCA_X), pls = projecttest::ModelInfoOfType(ModelTypeE::PLSModel),
                  opls = projecttest::ModelInfoOfType(ModelTypeE::OPLS_Class), o2pls = projecttest::ModelInfoOfType(ModelTypeE::O2PLS_DA),
                  plsDA = projecttest::ModelInfoOfType(ModelTypeE::PLS_DA);
  struct Case {
    const char* id;
    int vectorType;
    int dataType;
    // Null stands for a look-up without a model, which only a record with mask 0 can answer.
    const ModelInfo* model;
    const ProjectVector* found;  // null: end()
  };
  // The vector type must be equal, while for data type and mask one shared bit is enough. Data
  // type 6 (4 + 2) finds the record with 4, and 2 alone does not. A record with mask 0 is found
  // with a model as well as without: "qVarDS" answers for null and for PLS.
  const Case cases[] = {
      {"qDModX", 1, 4, &pca, &dmodx},       {"qDModX", 1, 4, &pls, &dmodx},     {"qDModX", 1, 4, &opls, &dmodx},
      {"qDModX", 1, 4, &o2pls, &twin},      {"qDModX", 5, 4, &plsDA, &aligned}, {"qDModX", 5, 4, &pca, nullptr},
      {"qDModX", 2, 4, &pca, nullptr},      {"qDModX", 1, 2, &pca, nullptr},    {"qDModX", 1, 6, &pca, &dmodx},
      {"qDModX", 1, 4, nullptr, nullptr},   {"qDMod", 1, 4, &pca, nullptr},     {"qDModXX", 1, 4, &pca, nullptr},
      {"qdmodx", 1, 4, &pca, nullptr},      {"qVarDS", 1, 1, nullptr, &dataSet}, {"qVarDS", 1, 1, &pls, &dataSet},
      {"qVarDS", 1, 4, nullptr, nullptr},   {"qtcv", 1, 4, &pca, &perModel},    {"qtcv", 1, 4, &pls, &excluded},
      {"qtcv", 1, 4, &o2pls, &excluded},    {"qR2VXcum", 2, 4, &pls, &r2vx2},   {"qR2VXcum", 3, 4, &pls, &r2vx3},
      {"qR2VXcum", 1, 4, &pls, nullptr},    {"qRMSEE", 3, 4, &pca, nullptr},    {"qRMSEE", 3, 4, &opls, &rmsee},
  };
  for (const Case& c : cases) {
    const auto found = registry.Find(c.id, static_cast<SeriesVT>(c.vectorType), static_cast<SeriesDT>(c.dataType), c.model);
    if (c.found == nullptr) {
      EXPECT_EQ(found, registry.end()) << c.id << " " << c.vectorType;
    } else {
      // This must be an ASSERT, as the next line dereferences the iterator and end() throws when
      // dereferenced.
      ASSERT_NE(found, registry.end()) << c.id << " " << c.vectorType;
      EXPECT_EQ(*found, c.found) << c.id << " " << c.vectorType;
    }
  }
}

TEST(SeriesTypeRegistryTest, EndIsNeverDereferenced) {
  const ProjectVectorHandler* registry = ProjectVectorHandler::Instance();
  const auto missing = registry->Find("no such series", ProjectVector::VariablesAndScores, ProjectVector::Model, nullptr);
  EXPECT_EQ(missing, registry->end());
  EXPECT_THROW(*missing, InvalidOperationException);
  // A default-constructed iterator belongs to no registry and has to throw in the same way as
  // end().
  EXPECT_THROW(*ProjectVectorHandler::Iterator(), InvalidOperationException);
  auto last = registry->begin();
  // Steps exactly Size() times, so the check after the loop also proves that the size and the
  // iteration agree.
  for (std::size_t i = 0; i < registry->Size(); ++i) EXPECT_NO_THROW(*last++);
  EXPECT_EQ(last, registry->end());
  EXPECT_THROW(*last, InvalidOperationException);
}

TEST(SeriesTypeRegistryTest, NumberingStandsBesideTheRegistry) {
  const ProjectVectorHandler* registry = ProjectVectorHandler::Instance();
  EXPECT_TRUE(registry->IsNumVector("Num"));
  EXPECT_FALSE(registry->IsNumVector("num"));
  EXPECT_FALSE(registry->IsNumVector("Num "));
  EXPECT_FALSE(registry->IsNumVector(""));
  // There is one numbering prototype for each vector type from 1 to 6. Its long name is null
  // although it has a name, unlike a record built from an id, so code that shows long names has to
  // allow for that.
  for (int vt = 1; vt <= 6; ++vt) {
    const ProjectVector* num = registry->GetNumVector(vt);
    ASSERT_NE(num, nullptr);
    EXPECT_EQ(num->GetType(), vt);
    EXPECT_STREQ(num->GetName(), "Num");
    EXPECT_EQ(num->GetLongName(), nullptr);
    EXPECT_EQ(num->GetDataType(), 7);
    EXPECT_EQ(num->GetModelType(), 15);
    EXPECT_EQ(num->GetObsPredType(), 3);
    EXPECT_TRUE(num->IsNumVector());
    EXPECT_TRUE(num->IsNumVectorLike());
    EXPECT_EQ(num->GetComponentType(), 0);
    EXPECT_EQ(num->GetNumberType(), 0);
    EXPECT_EQ(num->GetScoreLoadingType(), 0);
    EXPECT_EQ(num->GetFirstComponent(), 1);
    EXPECT_FALSE(num->IsDisplayable());
  }
  // A vector type out of range gets the prototype of type 1, the same object and not a copy, so
  // the caller never receives null for these.
  for (int vt : {0, 7, -1, 100}) EXPECT_EQ(registry->GetNumVector(vt), registry->GetNumVector(1)) << vt;
  const ModelInfo pls = projecttest::ModelInfoOfType(ModelTypeE::PLSModel);
  // Data type 7 contains the bits 1, 2 and 4, and the prototypes' mask 15 admits PLS, so a
  // registered numbering type would be found here. Only its absence from the registry explains
  // end().
  for (int vt = 1; vt <= 6; ++vt)
    EXPECT_EQ(registry->Find("Num", static_cast<SeriesVT>(vt), static_cast<SeriesDT>(7), &pls), registry->end());
  for (auto it = registry->begin(); it != registry->end(); ++it) EXPECT_STRNE((*it)->GetName(), "Num");
}

TEST(SeriesTypeRegistryTest, TheCatalogueIsSortedAndNoTwoEntriesAnswerOneLookUp) {
  const ProjectVectorHandler* registry = ProjectVectorHandler::Instance();
  std::vector<const ProjectVector*> entries;
  for (auto it = registry->begin(); it != registry->end(); ++it) entries.push_back(*it);
  ASSERT_FALSE(entries.empty());
  for (std::size_t i = 1; i < entries.size(); ++i) {
    const std::string before = entries[i - 1]->GetName(), after = entries[i]->GetName();
    EXPECT_LE(before, after) << i;  // std::string compares bytes as unsigned
  }
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Equal ids are neighbours in a sorted list, so the inner loop can stop at the first different
    // name and still compare every pair with the same id.
    for (std::size_t j = i + 1; j < entries.size() && std::strcmp(entries[i]->GetName(), entries[j]->GetName()) == 0;
         ++j) {
      const ProjectVector& a = *entries[i];
      const ProjectVector& b = *entries[j];
      // These two conditions restate when Find accepts an entry. Masks 7 and 8 share no bit and
      // may stand side by side under one id; 7 and 14 share 6 and need different vector types or
      // data bits. If both conditions held, the order of registration would decide which entry
      // answers.
      const bool sameRows = a.GetType() == b.GetType() && (a.GetDataType() & b.GetDataType()) != 0;
      const bool sameModels = a.GetModelType() == 0 || b.GetModelType() == 0 || (a.GetModelType() & b.GetModelType()) != 0;
      EXPECT_FALSE(sameRows && sameModels) << a.GetName();
    }
  }
  // Every prototype has a name and a vector type; ids of literal texts.
  for (const ProjectVector* entry : entries) {
    EXPECT_NE(entry->GetName(), nullptr);
    EXPECT_GE(entry->GetType(), 1);
    EXPECT_LE(entry->GetType(), 6);
    // The average and standard-deviation types are allowed only among the aligned vectors; the
    // reverse is not required.
    EXPECT_FALSE(IsAvgStdDevVector(entry) && entry->GetType() != ProjectVector::AlignedVectors);
  }
  EXPECT_FALSE(IsAvgStdDevVector(nullptr));
}

// Every row of every catalogue table is registered, and nothing else: each
// prototype is one row (by id, vector type, data type and model mask), and
// the average and standard-deviation test knows exactly five of them.
TEST(SeriesTypeRegistryTest, TheRegistryIsTheWholeCatalogue) {
  // The rows hold bare pointers into these strings, so texts must outlive rows. It is a deque
  // because appending to one leaves the existing strings in place, while a growing vector would
  // move them.
  std::deque<std::string> texts;
  std::vector<projecttest::CatalogueRow> rows;
  // A failed ASSERT inside the reader only leaves the reader, so this wrapper is needed to stop
  // the test as well.
  ASSERT_NO_FATAL_FAILURE(projecttest::ReadCatalogueRows("", rows, texts));
  // A fixed count notices a row lost from the data file, which the comparisons below could miss if
  // the type were lost too. A new series type needs its row in the file and a change to this
  // number.
  ASSERT_EQ(rows.size(), 311u);
  projecttest::ExpectCatalogueRows(rows);
  const ProjectVectorHandler* registry = ProjectVectorHandler::Instance();
  EXPECT_EQ(registry->Size(), rows.size());
  int avgStdDev = 0;
  for (auto it = registry->begin(); it != registry->end(); ++it) {
    const ProjectVector& type = **it;
    // The id alone is not unique, so the vector type, data type and mask belong to the key.
    // Exactly one match per prototype, with equal sizes, rules out both unlisted and doubled
    // entries.
    const auto matches = std::count_if(rows.begin(), rows.end(), [&type](const projecttest::CatalogueRow& row) {
      return std::strcmp(row.id, type.GetName()) == 0 && row.vt == type.GetType() && row.dt == type.GetDataType() &&
             row.mt == type.GetModelType();
    });
    EXPECT_EQ(matches, 1) << type.GetName() << " vector type " << type.GetType();
    if (IsAvgStdDevVector(&type)) {
      ++avgStdDev;
      // The copy has the same id and codes and still is not recognised, so the answer depends on
      // the registered object itself and not on its members.
      const ProjectVector copy(type);
      EXPECT_FALSE(IsAvgStdDevVector(&copy)) << type.GetName();
    }
  }
  EXPECT_EQ(avgStdDev, 5);
}

// The records whose tags the project library fixes: what a saved record
// begins with.
TEST(SeriesTypeRegistryTest, TheFiveProjectRecordsCarryTheirTagsAndVersions) {
  struct Case {
    // A reference keeps the static record's own type; storing it by value would slice it down to
    // the base.
    const UStreamableData& record;
    const char* tag;
    int version;
  };
  const Case cases[] = {
      {AdaptiveModelOptions::MyStreamableData, "ADMO", 1}, {NCPredSet::MyStreamableData, "NCPredSet", 3},
      {NCProject::MyStreamableData, "Project", 4},         {NCProjectOptions::MyStreamableData, "PO", 1},
      {ProjectVersion::MyStreamableData, "PV", 1},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(c.record.GetMagicString(), c.tag);
    EXPECT_EQ(c.record.GetMyUStreamVersionNumber(), c.version) << c.tag;
    std::ostringstream saved;
    ASSERT_TRUE(c.record.Write(saved)) << c.tag;
    const std::string tag = c.tag;
    // The expected bytes are the tag's length in two bytes, low byte first, then the tag without a
    // terminator, then the version in two bytes. "PV" with version 1 gives 02 00 'P' 'V' 01 00.
    std::string expected;
    expected += static_cast<char>(tag.size());
    // Appended as a character on purpose: the string literal "\0" would count as empty and add
    // nothing.
    expected += '\0';
    expected += tag;
    expected += static_cast<char>(c.version);
    expected += '\0';
    // Comparing std::string objects covers the zero bytes inside; a C-string comparison would stop
    // at the second byte.
    EXPECT_EQ(saved.str(), expected) << c.tag;
  }
}

}  // namespace
