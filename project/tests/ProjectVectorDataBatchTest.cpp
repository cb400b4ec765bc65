// Series specifications of a batch model: batch-indexed, aligned and batch
// series stored and read back, batch names and checks, and the defaults of
// batch plots.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "model/batch/NCBatchModel.h"
#include "model/info/ModelInfo.h"
#include "project/seriesselection/ProjectVectorData.h"
#include "project/seriestypes/ProjectVectorHandler.h"
#include "project/tests/BatchModelTestSupport.h"
#include "utilities/config/XMLSection.h"
#include "utilities/tests/IsolatedRun.h"

namespace {

using Data = ProjectVectorData;
using projecttest::RaisedText;

// Builds a three-batch maturity model anew for each test. The inherited project, number and model
// describe it, and Record and RoundTrip rely on them, so Build has to succeed before a test body
// runs.
class ProjectVectorDataBatchTest : public projecttest::BatchModelFixture {
protected:
  void SetUp() override {
    BatchModelFixture::SetUp();
    // An ASSERT that fails in the base SetUp only returns from that function, so the failure has
    // to be tested here before Build goes on.
    if (HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(Build(projecttest::kThreeBatchMaturity));
  }

  Data::ModelInfoPtr Record() const { return Data::ModelInfoPtr(project->GetModelInfo(number)); }

  bool RoundTrip(const Data& written, Data& read) {
    const std::string path = folder.File("batch-plot.xml");
    // The path is the same for each series. A file left by the previous one would be opened again
    // with its old keys, so each round trip starts without a file.
    std::remove(path.c_str());
    {
      // The block ends the section and then the document before the file is reopened, so the
      // values read come from the file.
      XMLSection document(path.c_str());
      std::unique_ptr<ConfigurationSection> section(document.CreateSubSection("Series"));
      written.WriteSection(section.get());
      EXPECT_TRUE(document.Flush());
    }
    XMLSection reopened(path.c_str());
    std::unique_ptr<ConfigurationSection> section(reopened.CreateSubSection("Series"));
    return read.ReadSection(*project, section.get(), false);
  }

  isolated::TempDir folder;
};

TEST_F(ProjectVectorDataBatchTest, BatchSeriesRoundTripThroughASettingsFile) {
  const Data::ModelInfoPtr info = Record();
  ASSERT_TRUE(info->batchModel);
  const ProjectVectorHandler* registry = ProjectVectorHandler::Instance();
  int checked = 0;
  for (auto it = registry->begin(); it != registry->end(); ++it) {
    const ProjectVector* type = *it;
    const bool batchKind = type->UseBatchIx() || type->GetType() == ProjectVector::AlignedVectors ||
                           type->GetType() == ProjectVector::BatchVectors;
    if (!batchKind || (type->GetDataType() & ProjectVector::Model) == 0) continue;
    const int numberType = type->GetNumberType();
    if (numberType == ProjectVector::YVariableAndPhase || numberType == ProjectVector::PhaseOnly ||
        numberType == ProjectVector::UnusedBatchNumber)
      continue;
    // The lookup by name can end at another type than the one in hand. Comparing the pointers
    // keeps only the types that this model resolves to themselves.
    const auto found = registry->Find(type->GetName(), type->GetType(), type->GetDataType(), info.Get());
    if (found == registry->end() || *found != type) continue;
    SCOPED_TRACE(std::string(type->GetName()) + " vector type " + std::to_string(type->GetType()));
    Data written;
    written.SetModelInfoPtr(info);
    written.SetProjectVector(type);
    written.SetDefaultNumberID(*project);
    // The component kinds are bit flags: a type can use several of them, and each one it uses gets
    // component 1.
    for (int kind : {ProjectVector::Predictive, ProjectVector::XSideOrthogonal, ProjectVector::YSideOrthogonal})
      if (type->GetComponentType() & kind) written.SetComponent(kind, 1);
    if (type->UseBatchIx()) written.batchIndex = 2;
    // Two different multipliers reveal a swap, and 3.0 and -2.5 are exact in binary, so they can
    // be compared for equality after being stored as text.
    if (type->HasMultiplier()) {
      written.multiplier1 = 3.0;
      written.multiplier2 = -2.5;
    }
    if (type->IsContribution()) {
      written.referenceItems = {{CString("B1"), 1.5f}};
      written.groupItems = {{CString("B2"), 2.0f}};
      written.alignedMaturity1 = true;
    }
    // Types whose default numbers do not suit this model are passed over, because a failed read
    // would then say nothing about storing.
    if (!written.CheckNumberIDs(*project)) continue;
    Data read;
    bool complete = false;
    ASSERT_EQ(RaisedText([&] { complete = RoundTrip(written, read); }), "(no error)");
    ASSERT_TRUE(complete);
    EXPECT_TRUE(read == written);
    EXPECT_EQ(read.ToStdString(project.Get()), written.ToStdString(project.Get()));
    EXPECT_EQ(read.batchIndex, written.batchIndex);
    EXPECT_EQ(read.multiplier1, written.multiplier1);
    EXPECT_EQ(read.multiplier2, written.multiplier2);
    EXPECT_EQ(read.referenceItems, written.referenceItems);
    EXPECT_EQ(read.alignedMaturity1, written.alignedMaturity1);
    ++checked;
  }
  // Without this the test would pass even if the filters above had skipped the whole registry.
  EXPECT_GT(checked, 0);
}

// Batch indexes 1 to 3 name the model's batches and -1 names their average. The other indexes
// tried, 4, -2 and 1000, fail the number check and give an empty name.
TEST_F(ProjectVectorDataBatchTest, BatchNamesAndBatchChecks) {
  const Data::ModelInfoPtr info = Record();
  const ProjectVectorHandler* registry = ProjectVectorHandler::Instance();
  const auto found = registry->Find("XVarBatch", ProjectVector::VariablesAndScores, ProjectVector::Model, info.Get());
  ASSERT_NE(found, registry->end());
  Data batch;
  batch.SetModelInfoPtr(info);
  batch.SetProjectVector(*found);
  batch.SetNumber(1);
  const int batches = model->GetBatchIndexes().Size();
  ASSERT_EQ(batches, 3);
  for (int index = 1; index <= batches; ++index) {
    batch.batchIndex = index;
    EXPECT_EQ(batch.GetBatchName(*project), model->GetBatchName(index)) << index;
    EXPECT_TRUE(batch.CheckNumberIDs(*project)) << index;
  }
  batch.batchIndex = -1;
  EXPECT_TRUE(batch.CheckNumberIDs(*project));
  EXPECT_EQ(batch.GetBatchName(*project), CString("Average"));
  EXPECT_NE(batch.GetFormattedName(project.Get(), 1).str().find(", Batch: Average"), std::string::npos);
  for (int outside : {batches + 1, -2, 1000}) {
    batch.batchIndex = outside;
    EXPECT_FALSE(batch.CheckNumberIDs(*project)) << outside;
    EXPECT_EQ(batch.GetBatchName(*project), CString()) << outside;
  }
}

TEST_F(ProjectVectorDataBatchTest, DefaultsOfBatchPlots) {
  Data batch;
  // No model is passed, so the function has to find the fixture's batch model itself. The
  // multipliers it sets are 3 and -3, one limit on each side, and the component is the first.
  ASSERT_TRUE(Data::SetProjectVectorDataDefault(*project, ProjectVector::BatchVectors, batch, ProjectVector::Model,
                                                nullptr, ProjectVector::Observed));
  ASSERT_NE(batch.GetProjectVector(), nullptr);
  EXPECT_STREQ(batch.GetProjectVector()->GetName(), "TAlignedOOCSum");
  EXPECT_EQ(batch.GetModelNumber(), number);
  EXPECT_EQ(batch.multiplier1, 3.0);
  EXPECT_EQ(batch.multiplier2, -3.0);
  EXPECT_EQ(batch.GetPredComponent(false), 1);

  Data aligned;
  ASSERT_TRUE(Data::SetProjectVectorDataDefault(*project, ProjectVector::AlignedVectors, aligned, ProjectVector::Model,
                                                nullptr, ProjectVector::Observed));
  EXPECT_STREQ(aligned.GetProjectVector()->GetName(), "t");
  // A VariablesAndScores type is called "t" too, so the name alone would not show that the aligned
  // one was chosen.
  EXPECT_EQ(aligned.GetProjectVector()->GetType(), ProjectVector::AlignedVectors);
  EXPECT_EQ(aligned.GetPredComponent(false), 1);
}

}  // namespace
