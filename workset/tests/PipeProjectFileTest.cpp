// A pipe pair stored in a real project file, the file closed and opened
// again, and the pipe read back and run on the same data.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dataset/descriptors/VariableInfo.h"
#include "dataset/testing/DataSetTable.h"
#include "dataset/testing/FileProject.h"
#include "dataset/testing/ProjectFileOnDisk.h"
#include "dataset/testing/UserCommScope.h"
#include "platform/ncutil/NCError.h"
#include "utilities/usercomm/ScriptedUserComm.h"
#include "workset/pipes/BlockData.h"
#include "workset/pipes/BlockPipe.h"
#include "workset/pipes/PSData.h"
#include "workset/pipes/PSPipe.h"
#include "workset/pipes/PipeFront.h"
#include "workset/pipes/ScaleSegment.h"
#include "workset/pipes/TransformSegment.h"
#include "workset/spec/WorksetSpec.h"
#include "workset/tests/WorksetTestSupport.h"

using worksettest::Term;

namespace {

class PipeProjectFileTest : public ::testing::Test, protected ProjectFileOnDisk {
protected:
  void SetUp() override {
    ASSERT_TRUE(CreateProjectFile("oz-wsfile", "project.otp"));
    Open();
  }

  void TearDown() override {
    project.SetSource(nullptr);
    RemoveProjectFile();
  }

  void Open() {
    ASSERT_TRUE(OpenSource());
    project.SetSource(source.get());
  }

  void Reopen() {
    project.SetSource(nullptr);
    ASSERT_EQ(CloseSourceKeepingChanges(), "");
    Open();
  }

  FileProject project;
};

}  // namespace

TEST_F(PipeProjectFileTest, StoredPipeLoadsTheSameData) {
  const unsigned long a = datasettest::AddVariable(project, "A");
  const unsigned long b = datasettest::AddVariable(project, "B");
  const NCIntegralVector<unsigned long, 0> variables = worksettest::IDs({a, b});
  NCIntegralVector<unsigned long, 0> rows;
  for (const char* name : {"O1", "O2", "O3"}) rows.push_back(datasettest::AddObservation(project, name));
  const NCDataMatrix<float> data = worksettest::Matrix({{10, 1}, {100, 2}, {1000, 3}});

  ColumnTerms x, y;
  x.AppendTerm(Term({a}));
  y.AppendTerm(Term({b}));
  auto* xPipe = new BlockPipe(&project);
  xPipe->SetPipeFront(new PipeFront(&x));
  auto* transform = new TransformSegment(&project);
  transform->AddTransform(worksettest::Log10Transform(), Term({a}));
  xPipe->AddPipeSegment(transform);
  auto* scale = new ScaleSegment(&project, ScaleSegment::BaseScaler);
  scale->AddScale(new ColumnTerm(Term({a})), 2.0f, 2.0f);
  xPipe->AddPipeSegment(scale);
  auto* yPipe = new BlockPipe(&project);
  yPipe->SetPipeFront(new PipeFront(&y));
  PSPipe* pipe = new PSPipe(xPipe, yPipe, &project, 1, 0, nullptr);
  {
    std::unique_ptr<std::ostream> out(source->GetOStream(project.GetStreamName(NCProjectBase::PipeStream, 1)));
    ASSERT_TRUE(out);
    *out << *pipe;
    ASSERT_TRUE(out->good());
  }
  pipe->DecrementUseCount();
  Reopen();

  PSPipe* stored = new PSPipe(&project);
  {
    std::unique_ptr<std::istream> in(source->GetIStream(project.GetStreamName(NCProjectBase::PipeStream, 1)));
    ASSERT_TRUE(in);
    *in >> *stored;
    ASSERT_TRUE(in->good());
  }
  datasettest::UserCommScope user(new ScriptedUserComm());
  std::unique_ptr<PSData> piped(stored->Load(&data, &project, &variables, &rows, 0.5f, false, nullptr, nullptr, true,
                                             nullptr, nullptr, nullptr, nullptr));
  ASSERT_TRUE(piped);
  EXPECT_EQ(worksettest::Column(piped->GetXData()->values, 1), (std::vector<float>{-2, 0, 2}));
  EXPECT_EQ(worksettest::Column(piped->GetYData()->values, 1), (std::vector<float>{1, 2, 3}));
  auto xVariables = stored->GetXVariables(false);
  ASSERT_TRUE(xVariables);
  EXPECT_EQ(std::vector<unsigned long>(xVariables->begin(), xVariables->end()), (std::vector<unsigned long>{a}));
  EXPECT_THROW(stored->GetYVariables(), NCError);
  stored->DecrementUseCount();
}

TEST_F(PipeProjectFileTest, StoredWorksetBuildsTheSamePipe) {
  NCIntegralVector<unsigned long, 0> variables, rows;
  for (const char* name : {"A", "B", "C"}) variables.push_back(datasettest::AddVariable(project, name));
  project.variables[variables[3]]->SetVariableBlock(VariableInfo::YIncluded);
  for (const char* name : {"O1", "O2", "O3", "O4", "O5"}) rows.push_back(datasettest::AddObservation(project, name));
  const NCDataMatrix<float> values = worksettest::Matrix({{1, 9, 3}, {4, 2, 5}, {2, 8, 1}, {7, 3, 3}, {5, 5, 8}});
  NCDataSet* dataSet = new NCDataSet(&project, "Data", 1, &values, &rows, &variables, "", nullptr, nullptr, false);
  datasettest::UserCommScope user(new ScriptedUserComm());

  auto pipedX = [](const WorksetSpec& w) {
    OvPointer<PSData> data;
    PSPipe* pipe = w.GetPipe(&data, 0, ModelTypeE::PLSModel, true, true, false);
    EXPECT_NE(pipe, nullptr);
    if (pipe != nullptr) pipe->DecrementUseCount();
    return data.Get() != nullptr ? data->GetXData()->values : NCDataMatrix<float>();
  };
  WorksetSpec* saved = new WorksetSpec(dataSet, nullptr);
  saved->MakeDefaultWorkset(true);
  const NCDataMatrix<float> before = pipedX(*saved);
  {
    std::unique_ptr<std::ostream> out(source->GetOStream(project.GetStreamName(NCProjectBase::WorksetSpecStream, 1)));
    ASSERT_TRUE(out);
    *out << *saved;
    ASSERT_TRUE(out->good());
  }
  saved->DecrementUseCount();
  Reopen();

  WorksetSpec* read = new WorksetSpec(dataSet, nullptr);
  {
    std::unique_ptr<std::istream> in(source->GetIStream(project.GetStreamName(NCProjectBase::WorksetSpecStream, 1)));
    ASSERT_TRUE(in);
    *in >> *read;
    ASSERT_TRUE(in->good());
  }
  const NCDataMatrix<float> after = pipedX(*read);
  ASSERT_EQ(after.SizeColumns(), 2);
  ASSERT_EQ(after.SizeRows(), before.SizeRows());
  for (int r = 1; r <= after.SizeRows(); ++r)
    for (int c = 1; c <= 2; ++c) EXPECT_EQ(after[r][c], before[r][c]);
  read->DecrementUseCount();
  dataSet->DecrementUseCount();
}
