// The project and data-container interfaces as callers use them, through
// the in-memory project of the tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/descriptors/QuantitativeVariableInfo.h"
#include "dataset/project/NCDataContainerBase.h"
#include "dataset/testing/MemoryProject.h"
#include "numeric/containers/NCIntegralVector.h"
#include "platform/classlib/CString.h"

namespace {

// A container that leaves GetNumber as the interface has it.
class Table : public NCDataContainerBase {
public:
  // The tests call only GetNumber and GetDSSource on this class. The other overrides give fixed
  // answers that need not fit together: there are two observations and one variable, but the ID
  // lists and the data are null.
  int SizeObservations() const override { return 2; }
  int SizeVariables() const override { return 1; }
  const NCIntegralVector<unsigned long, 0>* GetObsIDs() const override { return nullptr; }
  const NCIntegralVector<unsigned long, 0>* GetVarIDs() const override { return nullptr; }
  const NCProjectBase* GetProjectBase() const override { return nullptr; }
  const ObservationInfo* GetObservationInfo(int) const override { return nullptr; }
  const char* GetVariableID(int, int) const override { return ""; }
  const char* GetObservationID(int, int) const override { return ""; }
  CString GetObservationIDLabel(int, bool) const override { return CString(); }
  CString GetVariableIDLabel(int, bool) const override { return CString(); }
  const NCDataMatrix<float>* GetData() const override { return nullptr; }
  const BatchInfoVector* GetBatchInfoVector() const override { return nullptr; }
  NCStringVector* GetNewBCVariableNames() const override { return nullptr; }
  // The answer is the same for any argument, so a 7 seen through the base class shows that the
  // call arrived here.
  int GetDSSource(int) const override { return 7; }
};

TEST(ProjectInterface, AContainerWithoutANumberAnswersMinusOne) {
  std::unique_ptr<Table> table(new Table);
  // Both calls go through the interface, as callers make them: GetNumber falls back to the base's
  // -1, while GetDSSource reaches the override.
  const NCDataContainerBase& base = *table;
  EXPECT_EQ(base.GetNumber(), -1);
  EXPECT_EQ(base.GetDSSource(2), 7);
}

TEST(ProjectInterface, StreamNamesOfTheTestProject) {
  MemoryProject project;
  const NCProjectBase& base = project;
  // Some types append the number and others ignore it: DataSetStream with 1 gives "ncdataset1",
  // but VariablesStream with 3 gives plain "ncvariables". AnySpectralModelStream has an empty
  // name.
  const struct {
    NCProjectBase::StreamTypes type;
    int number;
    const char* name;
  } cases[] = {
      {NCProjectBase::VariablesStream, 3, "ncvariables"},
      {NCProjectBase::DataSetStream, 1, "ncdataset1"},
      {NCProjectBase::AuxiliaryDataStream, 2, "ncauxiliarydata2"},
      {NCProjectBase::LocalCenteringInfoStream, 1, "ncLocalCenteringInfo1"},
      {NCProjectBase::BatchInfoRecordStream, 4, "ncROTPData"},
      {NCProjectBase::AnySpectralModelStream, 0, ""},
  };
  for (const auto& c : cases) EXPECT_STREQ(base.GetStreamName(c.type, c.number), c.name);
}

TEST(ProjectInterface, ListsTravelThroughTheProjectsStreams) {
  MemoryProject project;
  NCProjectBase& base = project;
  NCVariables* variables = base.GetVariables();
  NCObservations* observations = base.GetObservations();
  ASSERT_NE(variables, nullptr);
  ASSERT_NE(observations, nullptr);
  // The unique ID is taken from the descriptor that Add returns, because the lists read back
  // further down are searched by it.
  const unsigned long varID =
      variables->Add(new QuantitativeVariableInfo(CString("Temp"), CString(), -1, -1, VariableInfo::Ordinary), nullptr)
          ->GetUniqueID();
  const unsigned long obsID = observations->Add(new ObservationInfo(CString("o1")), nullptr)->GetUniqueID();

  OvStreamSource* source = base.GetDataSource();
  const std::string varName = base.GetStreamName(NCProjectBase::VariablesStream, 0).GetString();
  const std::string obsName = base.GetStreamName(NCProjectBase::ObservationsStream, 0).GetString();
  {
    // The two output streams are owned by this block and are open at the same time. Their content
    // reaches the source only when they are deleted at its end, so the check that the stream does
    // not exist yet must stay inside, and reading must wait until after it.
    std::unique_ptr<std::ostream> out(source->GetOStream(varName.c_str()));
    ASSERT_TRUE(out);
    *out << *variables;
    std::unique_ptr<std::ostream> out2(source->GetOStream(obsName.c_str()));
    *out2 << *observations;
    EXPECT_FALSE(source->StreamExists(varName.c_str())) << "a stream lands when it is deleted";
  }
  EXPECT_TRUE(source->StreamExists(varName.c_str()));

  // The lists are read into a second project, whose own lists start without these entries, though
  // the streams still come from the first project's source.
  MemoryProject other;
  std::unique_ptr<std::istream> in(source->GetIStream(varName.c_str()));
  ASSERT_TRUE(in);
  *in >> other.variables;
  EXPECT_TRUE(in->good());
  std::unique_ptr<std::istream> in2(source->GetIStream(obsName.c_str()));
  *in2 >> other.observations;
  EXPECT_TRUE(in2->good());
  EXPECT_STREQ(other.variables.GetUserID(varID, 1), "Temp");
  // Looking up an unknown ID in an observation list gives a placeholder, not null, so it is the
  // name that proves the observation was read.
  EXPECT_STREQ(other.observations[obsID]->GetUserID(1), "o1");
  // Asking for a stream that was not written gives null, and the count below shows that it adds no
  // name.
  EXPECT_EQ(source->GetIStream("nothing"), nullptr);

  int names = 0;
  // The source itself keeps the place in this walk: GetFirstStreamName starts it, and null ends
  // it. The two names are those of the variable and observation streams.
  for (const char* name = source->GetFirstStreamName(); name; name = source->GetNextStreamName()) ++names;
  EXPECT_EQ(names, 2);
}

TEST(ProjectInterface, TheTestProjectRecordsRequests) {
  MemoryProject project;
  NCProjectBase& base = project;
  project.numModels = 2;
  // The next free number is one above the number of models, here 2 + 1.
  EXPECT_EQ(base.GetNextFreeModelNumber(), 3);
  NCIntegralVector<unsigned long, 0> ids;
  ids.push_back(11);
  // The call is counted, the list of IDs passed with it is recorded, and the number of models
  // drops to 0.
  base.DeleteAllModels(&ids);
  EXPECT_EQ(project.calls.deleteAllModels, 1);
  ASSERT_EQ(project.calls.deletedModelVariables.size(), 1u);
  EXPECT_EQ(base.GetNumModels(), 0);
  base.DeletePredictionset();
  EXPECT_EQ(project.calls.deletePredictionSet, 1);
  EXPECT_TRUE(base.Save());
  EXPECT_FALSE(base.IsBatchProject());
  // Whether this is a batch project follows from the batch ID of its observation list, so setting
  // that is enough to change the answer.
  project.observations.SetBatchID(2);
  EXPECT_TRUE(base.IsBatchProject());
  base.SetConnectedProjectPathAndID(5, "/tmp/obs.otp", 3);
  EXPECT_EQ(base.GetObservationLevelProjectID(), 5u);
  EXPECT_EQ(base.GetObservationLevelProjectPath(), "/tmp/obs.otp");
  // With a null path the ID passed, 5, is not kept; the getter then answers with the fixed value
  // below.
  base.SetConnectedProjectPathAndID(5, nullptr, 3);
  EXPECT_EQ(base.GetObservationLevelProjectID(), 0xC271D501ul);
  // The project holds no data set, and asking for the first one gives null.
  EXPECT_EQ(base.GetDataSet(1), nullptr);
}

}  // namespace
