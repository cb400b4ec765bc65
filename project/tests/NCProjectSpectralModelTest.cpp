// The project's spectral filter model: found by its stream, shared while it
// lives, and stored under the stream of its kind.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "dataset/testing/MemoryStreamSource.h"
#include "dataset/testing/UserCommScope.h"
#include "project/seriesselection/SeriesClassification.h"
#include "project/seriestypes/ProjectVector.h"
#include "project/seriestypes/ProjectVectorHandler.h"
#include "project/tests/ProjectTestSupport.h"
#include "spectral/ChainedSModel.h"
#include "spectral/DerivateModel.h"
#include "spectral/OSCModel.h"
#include "spectral/SNVModel.h"
#include "spectral/WCSModel.h"
#include "spectral/WOSCModel.h"
#include "spectral/WaveletOptions.h"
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
    // The new filter belongs to this function, which gives up its use count once the save is done.
    // The arguments matter later: the 7 is the sub-model length that the first test expects to
    // read back.
    DerivateModel* filter = new DerivateModel(Derivate<float>::PolynomialOrder(2), 7, 1, 1.0f);
    EXPECT_TRUE(project->SaveSpectralModel(filter, NCProjectBase::DerivativeFilterStream));
    filter->DecrementUseCount();
  }

  // Members are destroyed in reverse order, so the project is released while the source it was
  // created on still exists. Keep the source declared first.
  MemoryStreamSource source;
  ProjectHold project;
};

}  // namespace

TEST_F(NCProjectSpectralModelTest, AnyKindFindsTheStoredFilterAndSharesIt) {
  StoreDerivative();
  EXPECT_TRUE(source.StreamExists("ncDerivate"));
  // GetSpectralModel looks for a filter only when the transform state is not 0. Saving the filter
  // does not set that state in a way the tests rely on, so each test sets it itself.
  project->SetTransformState(3);
  // The kind is passed in and out: it goes in as the wildcard and comes back as the stream that
  // was found. That is why the calls need a variable and not a constant.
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
  // GetSpectralModel hands out a counted reference each time. The two holds account for the whole
  // count of 2, so the project keeps no count of its own.
  EXPECT_EQ(first->GetUseCount(), 2);

  // A live filter of another class is not handed out for SNV, and there is
  // no SNV stream to read.
  NCProjectBase::StreamTypes snv = NCProjectBase::SNVModelStream;
  EXPECT_EQ(project->GetSpectralModel(snv), nullptr);
}

TEST_F(NCProjectSpectralModelTest, AnUntransformedProjectHasNoFilter) {
  StoreDerivative();
  // The stream is still there, so state 0 alone must be enough to give null, both for the wildcard
  // and for the exact kind.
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
  // With no stream found, the wildcard comes back unchanged. The next test shows the other case,
  // where a stream is found but cannot be read.
  EXPECT_EQ(any, NCProjectBase::AnySpectralModelStream);
}

TEST_F(NCProjectSpectralModelTest, AFilterThatCannotBeReadGivesNoneAndStays) {
  project->SetTransformState(2);
  {
    // The inner block destroys the output stream before the project looks for a filter, so nothing
    // is still being written at that point.
    std::unique_ptr<std::ostream> out(source.GetOStream("ncSNVModel"));
    *out << "not a filter";
  }
  NCProjectBase::StreamTypes kind = NCProjectBase::AnySpectralModelStream;
  EXPECT_EQ(project->GetSpectralModel(kind), nullptr);
  // The kind names the stream that was found even though reading it failed, so a caller has to
  // test the returned pointer and not the kind.
  EXPECT_EQ(kind, NCProjectBase::SNVModelStream);
  EXPECT_TRUE(source.StreamExists("ncSNVModel"));

  // A filter read from its stream is the SNV filter stored there.
  SNVModel* snv = new SNVModel;
  // This save goes to the stream that still holds the unreadable text. Getting an SNVModel back
  // afterwards shows that the old content was replaced and not added to.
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
  // The base class still makes the stream, and badbit then makes each write to it fail. Only
  // "ncDerivate" is affected, so the same project can save under another kind.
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
  // One filter serves both save attempts. The kind passed to SaveSpectralModel picks the stream,
  // not the class of the filter, so a derivative filter can be stored under the SNV kind in the
  // last step.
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

namespace {

namespace dsu = DataSeriesUtilities;

// A wavelet compression of spectra of 8 values keeping 4 coefficients.
WCSModel* Compression() {
  WaveletOptions options;
  options.SetDetrend(Wavelet::DetrendNone);
  NCIntegralVector<int, -99> kept;
  for (int p = 1; p <= 4; ++p) kept.push_back(p);
  return new WCSModel(8, &kept, nullptr, &options, nullptr, nullptr, -99.0);
}

// A case holds a function that makes the filter and not the filter itself, so each filter is
// created only when its case runs and has a single owner. When make is null, kind is not used.
struct StoredFilterCase {
  const char* what;
  std::function<SpectralModel*()> make;  // null: no filter at all
  NCProjectBase::StreamTypes kind;
  bool wavelets;
};

}  // namespace

// Whether a project hides the centred-and-scaled coefficients is read from
// its stored filter each time it is opened.
TEST(NCProjectWaveletProjectTest, AReopenedProjectKnowsWhetherItsFilterCompressesWavelets) {
  // The compression stands alone, first in a chain and last in a chain, since the project must
  // notice it in each place. The last two cases have no compression and expect false.
  const std::vector<StoredFilterCase> cases{
      {"wavelet compression", [] { return static_cast<SpectralModel*>(Compression()); },
       NCProjectBase::WaveletCompressionStream, true},
      {"wavelet compression then OSC",
       [] { return static_cast<SpectralModel*>(new WOSCModel(Compression(), new OSCModel)); },
       NCProjectBase::WaveletOSCStream, true},
      {"OSC then wavelet compression",
       [] { return static_cast<SpectralModel*>(new OSCWModel(new OSCModel, Compression())); },
       NCProjectBase::OSCWaveletStream, true},
      {"SNV then wavelet compression",
       [] { return static_cast<SpectralModel*>(new ChainedSModel(new SNVModel, Compression())); },
       NCProjectBase::FilterChainStream, true},
      {"SNV only", [] { return static_cast<SpectralModel*>(new SNVModel); }, NCProjectBase::SNVModelStream, false},
      {"unfiltered", nullptr, NCProjectBase::SNVModelStream, false},
  };
  const ProjectVectorHandler* registry = ProjectVectorHandler::Instance();
  const ProjectVector* centredAndScaled = nullptr;
  const ProjectVector* plain = nullptr;
  // The null checks keep the first type found under each name, should the registry hold a name
  // more than once.
  for (const ProjectVector* type : *registry) {
    if (type->GetName() == CString("CoeffCS") && centredAndScaled == nullptr) centredAndScaled = type;
    if (type->GetName() == CString("Coeff") && plain == nullptr) plain = type;
  }
  ASSERT_NE(centredAndScaled, nullptr);
  ASSERT_NE(plain, nullptr);
  for (const StoredFilterCase& c : cases) {
    // Each case has its own source, so a filter stream stored by an earlier case cannot decide a
    // later one.
    MemoryStreamSource files;
    {
      ProjectHold created = projecttest::CreatedProject(files);
      ASSERT_TRUE(created.Get()) << c.what;
      if (c.make) {
        FilterHold filter(c.make());
        // The state has to be set before Save, because it is stored with the project and the
        // reopened project looks for its filter only when it is not 0. The unfiltered case leaves
        // it as created.
        created->SetTransformState(1);
        ASSERT_TRUE(created->SaveSpectralModel(filter.Get(), c.kind)) << c.what;
      }
      ASSERT_TRUE(created->Save()) << c.what;
    }
    // The created project and its filter were released at the end of the block above, so what the
    // reopened project knows comes from the stored streams.
    ProjectHold reopened = projecttest::OpenedProject(files);
    ASSERT_TRUE(reopened.Get()) << c.what;
    EXPECT_EQ(reopened->IsWSCProject(), c.wavelets) << c.what;
    // The filter asks the reopened project about wavelets: CoeffCS passes only without
    // compression, while Coeff passes in each case. Checking both shows that the project hides one
    // type and not coefficients in general.
    const dsu::DefaultProjectFilter filter(reopened.Get(), 0, 0, ProjectVector::Model, ProjectVector::ObsAndPred,
                                           false, ProjectVector::ALL, dsu::DefaultProjectFilter::NoCorrCheck);
    EXPECT_EQ(filter(centredAndScaled), !c.wavelets) << c.what;
    EXPECT_TRUE(filter(plain)) << c.what;
    // The filter read to find out is let go again.
    ClassID* spectral = SpectralModel::GetClassID();
    // Walks the live objects registered under the SpectralModel class. One that still points to
    // the reopened project would mean that opening it left a use count behind.
    for (ConstructDestructMessage* object = FindFirstObject(spectral); object != nullptr;
         object = FindNextObject(spectral, object)) {
      auto* model = dynamic_cast<SpectralModel*>(object);
      EXPECT_FALSE(model != nullptr && model->GetProject() == reopened.Get()) << c.what;
    }
  }
}
