// The project's spectral filter model: found by its stream, shared while it
// lives, and stored under the stream of its kind.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "dataset/testing/MemoryStreamSource.h"
#include "dataset/testing/UserCommScope.h"
#include "project/tests/ProjectTestSupport.h"
#include "spectral/DerivateModel.h"
#include "spectral/SNVModel.h"
#include "utilities/usercomm/ScriptedUserComm.h"

namespace {

using projecttest::ProjectHold;
using FilterHold = OvPointer<SpectralModel, MemberFuncDeleter<SpectralModel>>;

class NCProjectSpectralModelTest : public ::testing::Test {
protected:
  void SetUp() override {
    project = projecttest::CreatedProject(source);
    ASSERT_TRUE(project.Get());
  }
  // Stores a derivative filter under "ncDerivate" and lets it go.
  void StoreDerivative() {
    DerivateModel* filter = new DerivateModel(Derivate<float>::PolynomialOrder(2), 7, 1, 1.0f);
    EXPECT_TRUE(project->SaveSpectralModel(filter, NCProjectBase::DerivativeFilterStream));
    filter->DecrementUseCount();
  }

  MemoryStreamSource source;
  ProjectHold project;
};

}  // namespace

TEST_F(NCProjectSpectralModelTest, AnyKindFindsTheStoredFilterAndSharesIt) {
  StoreDerivative();
  EXPECT_TRUE(source.StreamExists("ncDerivate"));
  project->SetTransformState(3);
  NCProjectBase::StreamTypes kind = NCProjectBase::AnySpectralModelStream;
  FilterHold first(project->GetSpectralModel(kind));
  ASSERT_NE(first.Get(), nullptr);
  EXPECT_EQ(kind, NCProjectBase::DerivativeFilterStream);
  auto* derivative = dynamic_cast<DerivateModel*>(first.Get());
  ASSERT_NE(derivative, nullptr);
  EXPECT_EQ(derivative->GetSubModelLength(), 7);
  EXPECT_EQ(first->GetProject(), project.Get());

  NCProjectBase::StreamTypes again = NCProjectBase::DerivativeFilterStream;
  FilterHold second(project->GetSpectralModel(again));
  EXPECT_EQ(second.Get(), first.Get());
  EXPECT_EQ(first->GetUseCount(), 2);

  // A live filter of another class is not handed out for SNV, and there is
  // no SNV stream to read.
  NCProjectBase::StreamTypes snv = NCProjectBase::SNVModelStream;
  EXPECT_EQ(project->GetSpectralModel(snv), nullptr);
}

TEST_F(NCProjectSpectralModelTest, AnUntransformedProjectHasNoFilter) {
  StoreDerivative();
  project->SetTransformState(0);
  for (NCProjectBase::StreamTypes kind : {NCProjectBase::AnySpectralModelStream,
                                          NCProjectBase::DerivativeFilterStream}) {
    NCProjectBase::StreamTypes asked = kind;
    EXPECT_EQ(project->GetSpectralModel(asked), nullptr);
  }
  // Transformed, but no filter stream at all.
  project->SetTransformState(1);
  source.DeleteSource("ncDerivate");
  NCProjectBase::StreamTypes any = NCProjectBase::AnySpectralModelStream;
  EXPECT_EQ(project->GetSpectralModel(any), nullptr);
  EXPECT_EQ(any, NCProjectBase::AnySpectralModelStream);
}

TEST_F(NCProjectSpectralModelTest, AFilterThatCannotBeReadGivesNoneAndStays) {
  project->SetTransformState(2);
  {
    std::unique_ptr<std::ostream> out(source.GetOStream("ncSNVModel"));
    *out << "not a filter";
  }
  NCProjectBase::StreamTypes kind = NCProjectBase::AnySpectralModelStream;
  EXPECT_EQ(project->GetSpectralModel(kind), nullptr);
  EXPECT_EQ(kind, NCProjectBase::SNVModelStream);
  EXPECT_TRUE(source.StreamExists("ncSNVModel"));

  // A filter read from its stream is the SNV filter stored there.
  SNVModel* snv = new SNVModel;
  ASSERT_TRUE(project->SaveSpectralModel(snv, NCProjectBase::SNVModelStream));
  snv->DecrementUseCount();
  NCProjectBase::StreamTypes asked = NCProjectBase::SNVModelStream;
  FilterHold read(project->GetSpectralModel(asked));
  EXPECT_NE(dynamic_cast<SNVModel*>(read.Get()), nullptr);
}

namespace {

// Hands out output streams for the filter streams that fail on the first
// write, as a full disk would.
class FailingFilterSource : public MemoryStreamSource {
public:
  std::ostream* GetOStream(const char* name) const override {
    std::ostream* out = MemoryStreamSource::GetOStream(name);
    if (out != nullptr && std::string(name) == "ncDerivate") out->setstate(std::ios::badbit);
    return out;
  }
};

}  // namespace

TEST(NCProjectSpectralModelSaveTest, AFailedSaveRemovesThePartlyWrittenStreamAndTellsTheUser) {
  FailingFilterSource failing;
  ProjectHold project = projecttest::CreatedProject(failing);
  ASSERT_TRUE(project.Get());
  ScriptedUserComm* user = new ScriptedUserComm;
  datasettest::UserCommScope scope(user);
  FilterHold filter(new DerivateModel(Derivate<float>::PolynomialOrder(2), 5, 1, 1.0f));
  EXPECT_FALSE(project->SaveSpectralModel(filter.Get(), NCProjectBase::DerivativeFilterStream));
  EXPECT_FALSE(failing.StreamExists("ncDerivate"));
  ASSERT_EQ(user->GetEntries().size(), 1u);
  EXPECT_EQ(user->GetEntries()[0].kind, ScriptedUserComm::Entry::Fatal);
  EXPECT_STREQ(user->GetEntries()[0].text.GetString(), "Could not save the spectral model.");
  EXPECT_STREQ(user->GetEntries()[0].caption.GetString(), "Saving spectral model");
  // Another kind still saves.
  EXPECT_TRUE(project->SaveSpectralModel(filter.Get(), NCProjectBase::SNVModelStream));
}
