// The projection-model base: its "PModel" record in the current and the
// older layouts, its life by use count, options and cross-validation
// groups, and the data accessors of a model that is not compressed.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

#include "model/tests/ReferenceModelSupport.h"
#include "numeric/tests/ReferenceTableSupport.h"
#include "platform/ncutil/NCError.h"
#include "streams/persist/StreamDirectory.h"
#include "utilities/bytestream/ByteStream.h"
#include "utilities/registry/ConstructDestructMessage.h"

namespace {

using modeltest::ReferenceModel;

// Deleter for a holder that gives back one use count instead of calling delete. A new model starts
// with a count of one, which the holder takes over, so the model destroys itself when the holder
// goes, unless someone else still holds a count.
struct ReleaseReference {
  void operator()(ReferenceModel* model) const { model->DecrementUseCount(); }
};
using ModelHolder = std::unique_ptr<ReferenceModel, ReleaseReference>;

// Builds the shared fixture from the reference table: 10 observations, 6 X terms and 2 components.
// The tests below have these sizes written in, so a change to the table breaks them. T and P go in
// with one row per component.
ModelHolder FittedReferenceModel(int number = 1) {
  const auto tables = reftable::ReadTables("pca_statistics.txt");
  const NCDataMatrix<float> X = reftable::ToMatrix<float>(reftable::Find(tables, "X"));
  ModelHolder model(new ReferenceModel(number, nullptr, nullptr));
  model->Fit(*modeltest::CentredData(X), reftable::ToMatrix<float>(reftable::Find(tables, "T")),
             reftable::ToMatrix<float>(reftable::Find(tables, "P")));
  return model;
}

// The cast picks the stream operator of the persistence base class, so the whole record is written
// with its tag and version.
std::string ModelBytes(const ReferenceModel& model) {
  std::ostringstream out(std::ios::binary);
  out << static_cast<const UStreamBase&>(model);
  return out.str();
}

// Reports success through the stream state alone. good() is also false once the end-of-file flag
// is set, so a reader that runs past the last byte counts as failed.
bool ReadModel(const std::string& bytes, ReferenceModel& model) {
  std::istringstream in(bytes, std::ios::binary);
  in >> static_cast<UStreamBase&>(model);
  return in.good();
}

// The record as an older writer left it: tag "PModel" of the given version,
// the base record, and the directory with the entries of that version.
std::string OlderRecord(const ReferenceModel& source, int version, bool withEigenSS) {
  std::ostringstream out(std::ios::binary);
  // The lengths must match the names written after them, 6 for "PModel" and 3 for "USB". With a
  // two-byte length and a six-byte tag in front, the version starts at byte 8, where the tests
  // below patch it.
  const std::uint16_t tagLength = 6, baseLength = 3, baseVersion = 1;
  const std::uint16_t v = static_cast<std::uint16_t>(version);
  WriteTwoBytes(&tagLength, 1, out);
  out.write("PModel", 6);
  WriteTwoBytes(&v, 1, out);
  WriteTwoBytes(&baseLength, 1, out);
  out.write("USB", 3);
  WriteTwoBytes(&baseVersion, 1, out);
  // Room for entries 0 to 29; version 3 needs the last two. Entry numbers are part of the record
  // layout, so they must not be renumbered.
  OutputStreamDirectory dir(out, 30);
  const std::int32_t number = source.GetModelNumber(), components = source.GetComponents(), calculated = 2;
  WriteFourBytes(&number, 1, dir.GetOutput(0));
  WriteFourBytes(&components, 1, dir.GetOutput(1));
  WriteFourBytes(&calculated, 1, dir.GetOutput(2));
  dir.GetOutput(3) << *source.GetObsIDs();
  dir.GetOutput(4) << *source.GetXTerms();
  // One row for each model size from 0 to 2 components, hence three rows for a two-component
  // model.
  NCDataMatrix<float> dmod(3, source.SizeObservations(), 0.125f);
  dir.GetOutput(5) << dmod;
  NCDataVector<float> ssX(3, 0.0f);
  // The element index starts at 1 but the component count at 0, so the value for a = 0 goes to
  // element 1 and the one for a = 2 to element 3.
  for (int a = 0; a <= 2; ++a) ssX(a + 1, source.GetSSX(a));
  dir.GetOutput(6) << ssX;
  // Starts with no rows but the full column count, so that push_back adds one row per component
  // count.
  NCDataMatrix<float> ssVarX(0, source.SizeXTerms(), 0.0f);
  for (int a = 0; a <= 2; ++a) ssVarX.push_back(source.GetSSVarX(a));
  dir.GetOutput(7) << ssVarX;
  const NCDataVector<float> perComponent(2, 0.5f);
  // These eight entries share one filler vector of the right length, one value per component; no
  // test here compares their values.
  for (int id = 8; id <= 15; ++id) dir.GetOutput(static_cast<unsigned short>(id)) << perComponent;
  NCIntegralVector<int, -99> iterations(2, 11);
  dir.GetOutput(16) << iterations;
  const std::uint8_t one = 1, zero = 0;
  WriteBytes(&one, 1, dir.GetOutput(17));
  WriteBytes(&zero, 1, dir.GetOutput(18));
  NCIntegralVector<int, -99> significance(2, 0);
  dir.GetOutput(22) << significance;
  const std::int32_t present = source.GetNonMissingXValues();
  WriteFourBytes(&present, 1, dir.GetOutput(23));
  dir.GetOutput(24) << *source.GetModelOptions();
  WriteBytes(&zero, 1, dir.GetOutput(25));
  if (withEigenSS) {
    // A constant the caller can recognise, which tells a vector read from entry 27 from one
    // derived from the sums of squares.
    const NCDataVector<float> eigen(3, 9.0f);
    dir.GetOutput(27) << eigen;
  }
  if (version == 3) {
    dir.GetOutput(28) << source.xLoadings;
    dir.GetOutput(29) << source.xScores;
  }
  // The directory is closed before the string is taken; anything it writes on closing would
  // otherwise be missing from the result.
  dir.Close();
  return out.str();
}

}  // namespace

TEST(ProjectionModelStreamTest, CurrentRecordRoundTrips) {
  ModelHolder model = FittedReferenceModel(4);
  NCDataMatrix<float> rounds(3, 6, 0.5f);
  model->pCVSets = std::make_unique<ProjectionModel::MatrixVector>();
  // The list gets its own copy, so the local matrix stays independent for the comparison after
  // reading.
  model->pCVSets->push_back(OvPointer<NCDataMatrix<float>>(new NCDataMatrix<float>(rounds)));
  model->classes = std::make_unique<NCIntegralVector<int, -99>>(10, 2);
  const std::string bytes = ModelBytes(*model);
  ASSERT_FALSE(bytes.empty());
  // Skips the two-byte length in front of the tag.
  EXPECT_EQ(bytes.substr(2, 6), "PModel");

  // Number 0 differs from the written 4, so the check below passes only if the number came from
  // the record.
  ModelHolder read(new ReferenceModel(0, nullptr, nullptr));
  ASSERT_TRUE(ReadModel(bytes, *read));
  EXPECT_EQ(read->GetModelNumber(), 4);
  EXPECT_EQ(read->GetComponents(), 2);
  EXPECT_EQ(*read->GetObsIDs(), *model->GetObsIDs());
  EXPECT_EQ(read->SizeXTerms(), 6);
  // Sums of squares also exist for zero components, so this loop starts at 0, while the
  // per-component statistics below start at 1.
  for (int a = 0; a <= 2; ++a) {
    EXPECT_EQ(read->GetSSX(a), model->GetSSX(a));
    EXPECT_EQ(read->GetSSVarX(a), model->GetSSVarX(a));
  }
  for (int a = 1; a <= 2; ++a) {
    EXPECT_EQ(read->GetEigenValue(a), model->GetEigenValue(a));
    EXPECT_EQ(read->GetQ2(a), model->GetQ2(a));
    EXPECT_EQ(read->GetTMax(a), model->GetTMax(a));
    EXPECT_EQ(read->GetIterations(a), model->GetIterations(a));
  }
  EXPECT_EQ(read->eigenSS, model->eigenSS);
  EXPECT_EQ(read->xLoadings, model->xLoadings);
  EXPECT_EQ(read->xScores, model->xScores);
  EXPECT_TRUE(read->IsXCentered());
  // Written without score sets, read back without them (not as an empty
  // list); the loading sets and classes come back.
  EXPECT_EQ(read->tCVSets, nullptr);
  ASSERT_NE(read->pCVSets, nullptr);
  ASSERT_EQ(read->pCVSets->size(), 1u);
  EXPECT_EQ(*(*read->pCVSets)[0], rounds);
  ASSERT_NE(read->GetClasses(), nullptr);
  EXPECT_EQ(read->GetClasses()->Size(), 10);
  EXPECT_FALSE(read->oldMembersGiven);
  // The statistics of the read model are those of the written one.
  EXPECT_EQ(read->GetT2(2), model->GetT2(2));
}

TEST(ProjectionModelStreamTest, OlderVersionsReadAndANewerOneIsRefused) {
  ModelHolder model = FittedReferenceModel(2);
  {
    ModelHolder read(new ReferenceModel(0, nullptr, nullptr));
    ASSERT_TRUE(ReadModel(OlderRecord(*model, 3, true), *read));
    EXPECT_EQ(read->xScores, model->xScores);
    EXPECT_FALSE(read->oldMembersGiven);
    EXPECT_EQ(read->eigenSS, NCDataVector<float>(3, 9.0f));
  }
  {
    // Version 2 keeps the old members for the derived class, leaves the
    // loadings and scores alone and, without entry 27, takes the sums of
    // squares as eigenvalue bases.
    ModelHolder read(new ReferenceModel(0, nullptr, nullptr));
    // A 1 by 1 marker that cannot be mistaken for the 2-component scores; finding it unchanged
    // shows that the reader did not touch the member.
    const NCDataMatrix<float> before(1, 1, 7.0f);
    read->xScores = before;
    ASSERT_TRUE(ReadModel(OlderRecord(*model, 2, false), *read));
    EXPECT_EQ(read->GetModelNumber(), 2);
    EXPECT_EQ(read->xScores, before);
    ASSERT_TRUE(read->oldMembersGiven);
    EXPECT_EQ(read->oldMembers.calculatedComponents, 2);
    EXPECT_EQ(read->oldMembers.dmod.SizeRows(), 3);
    NCDataVector<float> ssX(3, 0.0f);
    for (int a = 0; a <= 2; ++a) ssX(a + 1, model->GetSSX(a));
    EXPECT_EQ(read->eigenSS, ssX);
  }
  {
    // A version 2 record without its required old entries fails.
    std::string bytes = ModelBytes(*model);
    bytes[8] = 2;
    ModelHolder read(new ReferenceModel(0, nullptr, nullptr));
    EXPECT_FALSE(ReadModel(bytes, *read));
  }
  // Only the version byte is altered, the rest being a valid current record, so the refusal comes
  // from the number: 4 is above the current version, 0 below the oldest.
  for (int version : {4, 0}) {
    std::string bytes = ModelBytes(*model);
    bytes[8] = static_cast<char>(version);
    ModelHolder read(new ReferenceModel(0, nullptr, nullptr));
    EXPECT_FALSE(ReadModel(bytes, *read)) << version;
  }
  // A truncated record fails without throwing.
  const std::string bytes = ModelBytes(*model);
  // Byte 10 is just after the version (2 + 6 + 2), so the base record is missing; the other cuts
  // fall inside the contents and 3 bytes before the end.
  for (std::size_t cut : {std::size_t{10}, bytes.size() / 2, bytes.size() - 3}) {
    ModelHolder read(new ReferenceModel(0, nullptr, nullptr));
    EXPECT_FALSE(ReadModel(bytes.substr(0, cut), *read)) << cut;
  }
}

TEST(ProjectionModelTest, LivesWhileItIsHeld) {
  // Counted relative to the start, because other models may be alive in the same process.
  const int before = GetNumberOfObjects(ProjectionModel::GetClassID());
  // A plain pointer, because the test drives the use count itself; a holder would release one
  // count too many.
  auto* model = new ReferenceModel(1, nullptr, nullptr);
  model->IAmCreated();
  EXPECT_EQ(GetNumberOfObjects(ProjectionModel::GetClassID()), before + 1);
  EXPECT_EQ(model->IsClass(0), ProjectionModel::GetClassID());
  // The count goes from 1 to 2 and back to 1, which must not destroy the model.
  model->IncrementUseCount();
  model->DecrementUseCount();
  EXPECT_EQ(GetNumberOfObjects(ProjectionModel::GetClassID()), before + 1);
  // Drops the last count and destroys the model, so the pointer must not be used after this line.
  model->DecrementUseCount();
  EXPECT_EQ(GetNumberOfObjects(ProjectionModel::GetClassID()), before);
}

TEST(ProjectionModelTest, CrossValidationSettingsOfFittedAndUnfittedModels) {
  ModelHolder model = FittedReferenceModel();
  // A copy, so that changing the rounds does not reach into the fitted model.
  NCModelOptions options = *model->GetModelOptions();
  options.cvRounds = 5;
  EXPECT_THROW(model->SetModelOptions(&options), NCError);
  const NCIntegralVector<int, -99> groups(10, 1);
  EXPECT_THROW(model->SetObservationCVGroups(&groups, 3), NCError);

  ModelHolder unfitted(new ReferenceModel(2, nullptr, nullptr));
  unfitted->SetModelOptions(&options);
  EXPECT_EQ(unfitted->GetModelOptions()->GetCVRounds(), 5);
  // The 3 replaces the 5 rounds set through the options. It is taken from the argument, not from
  // the vector, in which every observation has group 1.
  unfitted->SetObservationCVGroups(&groups, 3);
  EXPECT_EQ(unfitted->GetModelOptions()->GetCVRounds(), 3);
  EXPECT_EQ(unfitted->GetObservationCVGroupsVector(), groups);
  // A null vector removes the stored groups instead of failing.
  unfitted->SetObservationCVGroups(nullptr, 7);
  EXPECT_EQ(unfitted->observationCVGroups, nullptr);
}

TEST(ProjectionModelTest, DefaultCrossValidationGroupsNeverExceedTheObservations) {
  NCDataMatrix<float> X(5, 2, 1.0f);
  X(2, 1, 3.0f);
  ModelHolder model(new ReferenceModel(1, nullptr, nullptr));
  // Score and loading matrices without rows make this a fit with zero components; the column
  // counts still match 5 observations and 2 terms.
  model->Fit(*modeltest::CentredData(X), NCDataMatrix<float>(0, 5, 0.0f), NCDataMatrix<float>(0, 2, 0.0f));
  const NCIntegralVector<int, -99> groups = model->GetObservationCVGroupsVector();
  ASSERT_EQ(groups.Size(), 5);
  // Groups are numbered from 0, so five observations allow 0 to 4.
  for (int g : groups) {
    EXPECT_GE(g, 0);
    EXPECT_LT(g, 5);
  }
  // Clear leaves an unfitted, centred model that keeps its options.
  model->Clear();
  EXPECT_EQ(model->GetComponents(), 0);
  EXPECT_EQ(model->SizeObservations(), 0);
  EXPECT_TRUE(model->IsXCentered());
  EXPECT_EQ(model->GetXTerms(), nullptr);
}

TEST(ProjectionModelTest, DataAccessOfAModelThatIsNotCompressed) {
  ModelHolder model = FittedReferenceModel();
  EXPECT_EQ(model->GetP(TriState::Yes), model->GetP(TriState::No));
  EXPECT_EQ(model->GetP(TriState::No).SizeRows(), 2);
  EXPECT_FALSE(model->ReconstructWavelets(TriState::Yes));
  // Kept as the reference for two later checks: the model with raw options and the rebuilding of
  // X.
  const NCDataMatrix<float> raw = model->GetXResiduals(2, false, false, TriState::No, TriState::No);
  // Options with raw residuals: "follow the options" does not standardise.
  NCModelOptions options = *model->GetModelOptions();
  ModelHolder rawModel(new ReferenceModel(1, nullptr, nullptr));
  options.rawResiduals = true;
  // The options are set before Fit, while the model is still unfitted.
  rawModel->SetModelOptions(&options);
  const auto tables = reftable::ReadTables("pca_statistics.txt");
  rawModel->Fit(*modeltest::CentredData(reftable::ToMatrix<float>(reftable::Find(tables, "X"))),
                reftable::ToMatrix<float>(reftable::Find(tables, "T")),
                reftable::ToMatrix<float>(reftable::Find(tables, "P")));
  EXPECT_EQ(rawModel->GetXResiduals(2, false, false, TriState::FollowOptions, TriState::No), raw);
  // Standardised: every column has standard deviation 1 with N - c - A
  // degrees of freedom.
  const NCDataMatrix<float> standard = model->GetXResiduals(2, false, false, TriState::Yes, TriState::No);
  // Here that is 10 - 1 - 2 = 7. Scaling with 9 instead would give about 0.88, the root of 7/9,
  // far outside the tolerance.
  for (int k = 1; k <= standard.SizeColumns(); ++k)
    EXPECT_NEAR(standard.GetColumnStdDev(k, 10 - 1 - 2), 1.0, 1e-4);
  // With as many components as leave no degrees of freedom the columns go
  // missing rather than dividing by zero.
  NCDataMatrix<float> small(3, 2, 0.0f);
  small(1, 1, 1.0f);
  small(2, 2, 2.0f);
  ModelHolder tiny(new ReferenceModel(3, nullptr, nullptr));
  NCDataMatrix<float> T(2, 3, 0.0f), P(2, 2, 0.0f);
  tiny->Fit(*modeltest::CentredData(small), T, P);
  const NCDataMatrix<float> none = tiny->GetXResiduals(2, false, false, TriState::Yes, TriState::No);
  EXPECT_EQ(none.GetNumMisVal(), 6);
  // X rebuilt from all scores equals the data minus the residuals.
  NCIntegralVector<int, -99> components;
  components.push_back(1);
  components.push_back(2);
  NCDataMatrix<float> scores = model->GetT();
  // The scores are held with one row per component, but the rebuilding takes one row per
  // observation. Only the local copy is turned.
  scores.Transpose();
  const NCDataMatrix<float> rebuilt = model->GetXVarFrom_T(scores, components, false, false);
  const NCDataMatrix<float> X = model->GetXVariables(false, false, TriState::No, TriState::No);
  // Checks X = TP' + E cell by cell, with a tolerance for float rounding.
  for (int i = 1; i <= 10; ++i)
    for (int k = 1; k <= 6; ++k) EXPECT_NEAR(rebuilt[i][k] + raw[i][k], X[i][k], 1e-5);
  // The averages of centred data are zero.
  const NCDataVector<float> averages = model->GetXVarAverage();
  for (int k = 1; k <= 6; ++k) EXPECT_NEAR(averages[k], 0.0, 1e-5);
  // Called through the access base class; a null base model has to be refused with an exception.
  EXPECT_THROW(static_cast<NCProjectBaseProjectionModelAccess&>(*model).SetHierarchicalBaseModel(nullptr, 4), NCError);
}
