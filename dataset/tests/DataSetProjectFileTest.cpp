// Datasets saved into a real project file through its compound-file source,
// the file closed, opened again from disk and the datasets read back.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "dataset/auxiliary/AuxiliaryData.h"
#include "dataset/batch/BatchInfo.h"
#include "dataset/batch/BatchInfoVector.h"
#include "dataset/batch/ClassInfo.h"
#include "dataset/centring/LocalCenteringInfo.h"
#include "dataset/dataset/NCDataSetInfo.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/descriptors/QuantitativeVariableInfo.h"
#include "dataset/lists/VarObs.h"
#include "dataset/testing/FileProject.h"
#include "dataset/tests/DataSetTestSupport.h"
#include "dataset/tests/DatasetRecordSupport.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCDataVector.h"
#include "numeric/containers/NCStringVector.h"
#include "streams/compound/CompoundFile.h"
#include "streams/persist/StreamDirectory.h"
#include "utilities/usercomm/ScriptedUserComm.h"
#include "utilities/usercomm/UserComm.h"

using namespace recordtest;
using Source = CompoundFileStreamSource;

namespace {

using Holder = datasettest::DataSetHolder;
using datasettest::UserCommScope;

// A project of three variables and four observations whose streams are in
// a project file of the test's own folder.
class DataSetProjectFileTest : public ::testing::Test {
protected:
  // gtest runs TearDown even after a failed assertion here, so the members have to be usable there
  // whatever step was reached.
  void SetUp() override {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp ? tmp : "/tmp") + "/oz-dsfile-XXXXXX";
    // mkdtemp writes the unique name over the six X's in pattern itself, so folder may be copied
    // from it only after the call has succeeded.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    path = folder + "/project.otp";
    base = folder + "/base";
    ASSERT_EQ(::mkdir(base.c_str(), 0700), 0);
    {
      // The source opens an existing file, so an empty compound file is made first. The block ends
      // the CompoundFile object before Open() takes the same path.
      CompoundFile file;
      ASSERT_EQ(file.Open(path.c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
      ASSERT_EQ(file.Close(), OvStreamE::Ok);
    }
    // The ids are collected in the order of creation and the vectors count from 1: varIDs[1] is X1
    // and obsIDs[4] is O4.
    for (const char* name : {"X1", "X2", "X3"}) varIDs.push_back(AddVariable(name));
    for (const char* name : {"O1", "O2", "O3", "O4"})
      obsIDs.push_back(project.observations.Add(new ObservationInfo(CString(name)), nullptr)->GetUniqueID());
    // Each cell tells its own position: row 2, column 2 holds 22 and row 4, column 3 holds 43. The
    // literal values expected in the tests come from this formula.
    for (int r = 1; r <= 4; ++r)
      for (int c = 1; c <= 3; ++c) values(r, c, static_cast<float>(10 * r + c));
    Open();
  }

  // The project holds a plain pointer to the source, so it is detached before the source is
  // destroyed. The source is null if SetUp stopped early, hence the test before Close.
  void TearDown() override {
    project.SetSource(nullptr);
    if (source) source->Close(Source::DiscardChanges, false);
    source.reset();
    // With an error code remove_all reports a failure instead of throwing, so cleaning up cannot
    // end the test run.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  unsigned long AddVariable(const char* name) {
    return project.variables
        .Add(new QuantitativeVariableInfo(CString(name), CString(), -1, -1, VariableInfo::Ordinary), nullptr)
        ->GetUniqueID();
  }

  // The project is given the source only once it has opened. Reopen relies on the same steps, so
  // both paths leave the project with a working source.
  void Open() {
    source = std::make_unique<Source>(path.c_str(), Source::GetTempFolderName(base.c_str(), path.c_str()));
    ASSERT_EQ(source->Open(Source::NewFolder, false), Source::NoError);
    project.SetSource(source.get());
  }

  // Saves the changes into the file, closes it and opens it again.
  void Reopen() {
    // The project lets go of the source before it is destroyed. Its variable and observation lists
    // stay in memory, so only the streams make the trip through the file.
    project.SetSource(nullptr);
    ASSERT_EQ(source->Close(Source::KeepChanges, false), Source::NoError) << source->GetLastErrorText().GetString();
    source.reset();
    Open();
  }

  // The new dataset starts with a use count of one that belongs to the caller, who wraps it in a
  // Holder or calls DecrementUseCount.
  NCDataSet* Make(int number) {
    return new NCDataSet(&project, "Data", number, &values, &obsIDs, &varIDs, "log", nullptr, nullptr, false);
  }

  // The bytes replace what the project would write itself, which lets a test store old layouts or
  // damaged data. The output stream is destroyed on return, before the caller reads or reopens.
  void WriteStream(const char* name, const std::string& bytes) {
    std::unique_ptr<std::ostream> out(source->GetOStream(name));
    ASSERT_TRUE(out);
    out->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out->good());
  }

  // A missing stream and an empty one both give an empty string. Where the difference matters, the
  // tests ask StreamExists.
  std::string ReadStream(const char* name) {
    std::unique_ptr<std::istream> in(source->GetIStream(name));
    if (!in) return std::string();
    return std::string((std::istreambuf_iterator<char>(*in)), std::istreambuf_iterator<char>());
  }

  // The folder file a stream is written to.
  std::string FolderFile(const char* name) const { return std::string(source->GetDirectoryName()) + "/" + name; }

  std::string folder, path, base;
  FileProject project;
  std::unique_ptr<Source> source;
  NCIntegralVector<unsigned long, 0> varIDs;
  NCIntegralVector<unsigned long, 0> obsIDs;
  NCDataMatrix<float> values{4, 3, 0.0f};
};

// The sizes are asserted first because the loops index both datasets by the sizes of the first
// one. Ids are compared by position, so the same rows in another order count as different.
void ExpectSameValues(const NCDataSet& a, const NCDataSet& b) {
  ASSERT_EQ(a.SizeObservations(), b.SizeObservations());
  ASSERT_EQ(a.SizeVariables(), b.SizeVariables());
  for (int r = 1; r <= a.SizeObservations(); ++r) {
    EXPECT_EQ((*a.GetObsIDs())[r], (*b.GetObsIDs())[r]);
    for (int c = 1; c <= a.SizeVariables(); ++c) EXPECT_FLOAT_EQ((*a.GetData())[r][c], (*b.GetData())[r][c]);
  }
  for (int c = 1; c <= a.SizeVariables(); ++c) EXPECT_EQ((*a.GetVarIDs())[c], (*b.GetVarIDs())[c]);
}

// The ids of the entries present in a version 4 dataset stream.
std::vector<int> DirectoryEntries(const std::string& bytes) {
  // The parts are read in the order they are stored: tag, version, then the directory, which
  // starts right after the version. Bytes that Check rejects give an empty list.
  std::istringstream in(bytes, std::ios::binary);
  std::vector<int> present;
  if (!NCDataSet::MyStreamableData.Check(in)) return present;
  std::string tag;
  ReadBinaryString(tag, in);
  std::int16_t version = 0;
  ReadTwoBytes(&version, 1, in);
  InputStreamDirectory dir(in);
  // Ids 0 to 14 are tried in rising order, so the result can be compared with a sorted list. An
  // entry with a higher id would not show up.
  for (unsigned short id = 0; id < 15; ++id)
    if (dir.GetInput(id) != nullptr) present.push_back(id);
  return present;
}

// One batch-condition value.
const NCDataVector<float>& Conditions(float value) {
  // The one static vector lets callers take the address of the result, but the next call
  // overwrites it: after Conditions(68.0f) a reference kept from Conditions(71.5f) reads 68 as
  // well.
  static NCDataVector<float> values;
  values = NCDataVector<float>(1);
  values(1, value);
  return values;
}

TEST_F(DataSetProjectFileTest, AFullDatasetReloadsEqualFromTheFile) {
  // Temp is created after varIDs was filled, so it is a variable of the project but no column of
  // the dataset. It serves only as the batch condition.
  const unsigned long temperature = AddVariable("Temp");
  BatchInfoVector batches;
  batches.SetBCVariableIDs(NCIntegralVector<unsigned long, 0>(1, temperature));
  BatchInfo* b1 = new BatchInfo("B1");
  // B1 and B2 have two observations each, which together make up the four rows of the dataset.
  b1->SetNumObs(2);
  b1->SetBatchConditionValues(&Conditions(71.5f));
  auto* b1Phases = new BatchInfo::PhaseList;
  ClassInfo* heat = new ClassInfo("Heat");
  heat->SetNumObs(2);
  // X3 becomes the phase's Y variable and X2 is excluded while X1 is left alone, so the reloaded
  // phase has to show both an excluded and an included variable.
  heat->SetYVariableID(varIDs[3]);
  heat->SetIncluded(varIDs[2], false);
  b1Phases->push_back(OvPointer<ClassInfo>(heat));
  b1->SetClassVectorPtr(b1Phases);
  batches.push_back(b1);
  BatchInfo* b2 = new BatchInfo("B2");
  b2->SetNumObs(2);
  // B2 differs from B1 on purpose: it is excluded and gets no phase list, so a false flag and a
  // null list must survive the file too.
  b2->SetIncluded(false);
  b2->SetBatchConditionValues(&Conditions(68.0f));
  batches.push_back(b2);
  // The second phase is a null pointer. It has to come back as an empty slot, not be dropped, so
  // the reloaded list is expected to keep two entries.
  std::vector<OvPointer<ClassInfo>> phases{OvPointer<ClassInfo>(new ClassInfo("Heat")), OvPointer<ClassInfo>()};

  Holder dataSet(new NCDataSet(&project, "Full", 2, &values, &obsIDs, &varIDs, "import\nlog", &batches, &phases,
                               false));
  LocalCenteringInfo centring(2, true);
  centring.AddData("B1", "Heat", "X1", 3.5f);
  dataSet->SetLocalCenteringInfo(&centring);
  // Only rows 2 and 4 are set. Rows 1 and 3 keep the vector's missing value, which is expected
  // back as -99.
  NCDataVector<float> aux(4);
  aux(2, 8.0f);
  aux(4, -1.0f);
  // One column is added under number 0 and one under number 3. GetVariableIDs(3) must return both,
  // after the three ordinary variables.
  const unsigned long shared = dataSet->AddAuxiliaryData(0, "all", &aux, 1, VariableInfo::HierarchicalScore, 0, nullptr);
  const unsigned long own = dataSet->AddAuxiliaryData(3, "t3", &aux, 2, VariableInfo::HierarchicalScore, 3, nullptr);
  // The 22 in row 2, column 2 is replaced by 0.5. The replaced value must travel with the dataset,
  // because the reset after reloading is expected to bring 22 back.
  ASSERT_TRUE(dataSet->SetValue(2, 2, 0.5f, true, false));
  dataSet->SetTrimValues(2, 0.5f);

  ASSERT_TRUE(dataSet->Save());
  EXPECT_FALSE(dataSet->IsDirty());
  Reopen();
  // The number given to the constructor, 2, ends the name of each of the three streams.
  for (const char* name : {"ncdataset2", "ncdsinfo2", "ncauxiliarydata2"}) EXPECT_TRUE(source->StreamExists(name)) << name;

  Holder back(project.LoadDataSet(2));
  ASSERT_NE(back, nullptr);
  EXPECT_FALSE(back->IsDirty());
  EXPECT_EQ(back->GetName(), CString("Full"));
  EXPECT_EQ(back->GetImportLog(), CString("import\nlog"));
  ExpectSameValues(*dataSet, *back);
  EXPECT_FLOAT_EQ((*back->GetData())[2][2], 0.5f);

  // Batches and their phases.
  EXPECT_FALSE(back->IsBatchInfoVecDirty());
  const BatchInfoVector* list = back->GetBatchInfoVector();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->size(), 2);
  EXPECT_EQ(list->GetBCVariableIDs().Size(), 1);
  EXPECT_EQ(list->GetBCVariableIDs()[1], temperature);
  // The batch and phase lists count from 0, unlike the id and value vectors, which count from 1.
  EXPECT_EQ((*list)[0]->GetBatchName(), CString("B1"));
  EXPECT_TRUE((*list)[0]->IsIncluded());
  EXPECT_FLOAT_EQ((*(*list)[0]->GetBatchConditionValues())[1], 71.5f);
  ASSERT_NE((*list)[0]->GetClassVector(), nullptr);
  const ClassInfo& phase = *(*(*list)[0]->GetClassVector())[0];
  EXPECT_EQ(phase.GetPhaseName(), CString("Heat"));
  EXPECT_EQ(phase.GetNumObs(), 2);
  EXPECT_EQ(phase.GetYVariableID(), varIDs[3]);
  EXPECT_FALSE(phase.IsIncluded(varIDs[2]));
  EXPECT_TRUE(phase.IsIncluded(varIDs[1]));
  EXPECT_EQ((*list)[1]->GetBatchName(), CString("B2"));
  EXPECT_FALSE((*list)[1]->IsIncluded());
  EXPECT_EQ((*list)[1]->GetClassVector(), nullptr);
  ASSERT_NE(back->GetPhaseInfoVector(), nullptr);
  ASSERT_EQ(back->GetPhaseInfoVector()->size(), 2u);
  EXPECT_EQ((*back->GetPhaseInfoVector())[0]->GetPhaseName(), CString("Heat"));
  EXPECT_EQ((*back->GetPhaseInfoVector())[1].Get(), nullptr);

  // Local centring, auxiliary columns and trim records.
  ASSERT_NE(back->GetLocalCenteringInfo(), nullptr);
  EXPECT_FLOAT_EQ(back->GetLocalCenteringInfo()->GetData("B1", "Heat", "X1"), 3.5f);
  const NCIntegralVector<unsigned long, 0> ids = back->GetVariableIDs(3);
  // Three variables plus two auxiliary columns make five, so the auxiliary ones are columns 4 and
  // 5 of GetDataMatrix(3).
  ASSERT_EQ(ids.Size(), 5);
  EXPECT_EQ(ids[4], shared);
  EXPECT_EQ(ids[5], own);
  const NCDataMatrix<float> withAux = back->GetDataMatrix(3);
  EXPECT_FLOAT_EQ(withAux[2][4], 8.0f);
  EXPECT_FLOAT_EQ(withAux[4][5], -1.0f);
  EXPECT_FLOAT_EQ(withAux[1][5], -99.0f);
  EXPECT_EQ(back->GetTrimmedVariables(), dataSet->GetTrimmedVariables());
  NCIntegralVector<int, -99> trimColumns, trimRows;
  back->GetTrimmedIndex(&trimColumns, &trimRows);
  // The two vectors run in parallel: entry k of each together names one trimmed cell, here column
  // 2, row 2.
  ASSERT_EQ(trimColumns.Size(), 1);
  EXPECT_EQ(trimColumns[1], 2);
  EXPECT_EQ(trimRows[1], 2);
  ASSERT_TRUE(back->ResetDatasetFromTrimming(true, 0));
  EXPECT_FLOAT_EQ((*back->GetData())[2][2], 22.0f);

  // The summary beside it describes it.
  NCDataSetInfo summary;
  // The summary is read from its own stream and compared with one computed from the reloaded
  // dataset, so the two streams are checked against each other.
  ASSERT_TRUE(ReadFrom(ReadStream("ncdsinfo2"), summary));
  EXPECT_EQ(summary, NCDataSetInfo(back.get()));
  EXPECT_EQ(summary.name, CString("Full"));
}

TEST_F(DataSetProjectFileTest, OptionalEntriesAreAbsentInTheFileWithoutTheirData) {
  Holder dataSet(Make(2));
  ASSERT_TRUE(dataSet->Save());
  Reopen();
  // Of the ids 0 to 14 that are tried, 2, 3 and 14 are missing. The exact list also catches an
  // entry that is written although it has no data.
  EXPECT_EQ(DirectoryEntries(ReadStream("ncdataset2")), (std::vector<int>{0, 1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
  Holder back(project.LoadDataSet(2));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetBatchInfoVector(), nullptr);
  EXPECT_EQ(back->GetPhaseInfoVector(), nullptr);
  EXPECT_EQ(back->GetLocalCenteringInfo(), nullptr);
  EXPECT_FALSE(back->GetIsTrimmed());
  EXPECT_EQ(back->SizeVariables(0), 3);
  ExpectSameValues(*dataSet, *back);
}

TEST_F(DataSetProjectFileTest, OlderVersionsReadFromTheFileAndANewerOneIsRefused) {
  // Every old version ends with the same body.
  auto oldBody = [this](std::ostream& out) {
    // The reader takes these fields purely by position, so leaving one out or swapping two would
    // shift all that follows. The casts choose the operator for UStreamBase, which writes whole
    // objects.
    Str(out, "Old");
    out << static_cast<const UStreamBase&>(obsIDs) << static_cast<const UStreamBase&>(varIDs)
        << static_cast<const UStreamBase&>(values);
    U32(out, 1);  // one slot of values before trimming
    U32(out, 1);
    // The records work together: slot 0 holds 5 for O3, and the variable entry below ties X1 to
    // slot 0. So row 3, column 1 had 5 before trimming, while the matrix now holds 31.
    U32(out, static_cast<std::uint32_t>(obsIDs[3]));
    F32(out, 5.0f);
    U32(out, 1);  // the trimmed variable and its slot
    U32(out, static_cast<std::uint32_t>(varIDs[1]));
    U32(out, 0);
    U32(out, 1);  // the slot's trim values, without an object header
    U32(out, 1);
    F32(out, 31.0f);
    U32(out, 0);  // sortedness not known
    U32(out, 0);
    U32(out, 0);
  };
  // Only the version number and the head differ between the streams. A version without fields of
  // its own passes an empty head.
  auto stream = [&](std::int16_t version, const std::function<void(std::ostream&)>& head) {
    std::ostringstream out(std::ios::binary);
    Tag(out, "NCDS", version);
    Base(out);
    head(out);
    oldBody(out);
    return out.str();
  };
  WriteStream("ncdataset3", stream(1, [](std::ostream&) {}));
  WriteStream("ncdataset4", stream(3, [](std::ostream& out) {
    U8(out, 0);  // batch list not stale
    // The log is stored with a carriage return and line feed and is expected back with a line feed
    // alone.
    Str(out, "first\r\nsecond");
    U8(out, 1);  // batch data follow
    U8(out, 1);  // with the condition names of the old layout
    // The old layout stores the names of the conditions, not variable ids. Loading must therefore
    // turn Pressure into a project variable and hand out its id.
    NCStringVector names;
    names.push_back("Pressure");
    out << static_cast<const UStreamBase&>(names);
    U32(out, 2);
    BatchInfo first("B1");
    first.SetBatchConditionValues(&Conditions(2.5f));
    out << static_cast<const UStreamBase&>(first);
    BatchInfo second("B2");
    second.SetBatchConditionValues(&Conditions(3.5f));
    out << static_cast<const UStreamBase&>(second);
    U32(out, 1);
    out << static_cast<const UStreamBase&>(ClassInfo("Start"));
  }));
  // Apart from the version number these bytes equal the readable version 1 stream, so a refusal
  // can only come from the number.
  WriteStream("ncdataset5", stream(5, [](std::ostream&) {}));
  // Each dataset gets a valid auxiliary stream without columns, so a missing one cannot be the
  // reason that version 5 fails to load.
  for (const char* name : {"ncauxiliarydata3", "ncauxiliarydata4", "ncauxiliarydata5"})
    WriteStream(name, Written(AuxiliaryData(&project.variables)));
  Reopen();

  {
    SCOPED_TRACE("version 1");
    Holder back(project.LoadDataSet(3));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetUStreamVersionNumber(), 1);
    EXPECT_EQ(back->GetName(), CString("Old"));
    EXPECT_EQ(back->GetImportLog(), CString(""));
    // Version 1 has no field for the state of the batch list, so the list comes back as stale. The
    // version 3 stream stores a 0 there and comes back as up to date.
    EXPECT_TRUE(back->IsBatchInfoVecDirty());
    EXPECT_EQ(back->GetPhaseInfoVector(), nullptr);
    // This must run before the reset below: the trimmed cell still holds 31 as in Make, and after
    // the reset it holds 5.
    ExpectSameValues(*back, *Holder(Make(3)));
    NCIntegralVector<int, -99> columns, rows;
    back->GetTrimmedIndex(&columns, &rows);
    ASSERT_EQ(columns.Size(), 1);
    EXPECT_EQ(columns[1], 1);
    EXPECT_EQ(rows[1], 3);
    ASSERT_TRUE(back->ResetDatasetFromTrimming(true, 0));
    EXPECT_FLOAT_EQ((*back->GetData())[3][1], 5.0f);
  }
  {
    SCOPED_TRACE("version 3 with condition names of the old layout");
    Holder back(project.LoadDataSet(4));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetImportLog(), CString("first\nsecond"));
    EXPECT_FALSE(back->IsBatchInfoVecDirty());
    const BatchInfoVector* list = back->GetBatchInfoVector();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 2);
    EXPECT_EQ((*list)[1]->GetBatchName(), CString("B2"));
    // The old condition became a variable of the project.
    ASSERT_EQ(list->GetBCVariableIDs().Size(), 1);
    const VarObsInfo* pressure = project.variables[list->GetBCVariableIDs()[1]];
    ASSERT_NE(pressure, nullptr);
    EXPECT_STREQ(pressure->GetUserID(1), "Pressure");
    EXPECT_FLOAT_EQ((*(*list)[1]->GetBatchConditionValues())[1], 3.5f);
    ASSERT_NE(back->GetPhaseInfoVector(), nullptr);
    ASSERT_EQ(back->GetPhaseInfoVector()->size(), 1u);
    EXPECT_EQ((*back->GetPhaseInfoVector())[0]->GetPhaseName(), CString("Start"));
  }
  {
    SCOPED_TRACE("version 5");
    EXPECT_EQ(project.LoadDataSet(5), nullptr);
  }
}

TEST_F(DataSetProjectFileTest, TheLastReleaseSavesAChangedDatasetOnceIntoTheFile) {
  // A plain pointer is used because the test steps the use count itself: 1 after Make, 2 after the
  // increment, 1 after the first release and 0 after the second, which saves. The pointer must not
  // be used after that.
  NCDataSet* dataSet = Make(2);
  dataSet->IncrementUseCount();
  ASSERT_TRUE(dataSet->SetValue(4, 3, -7.0f, false, false));
  dataSet->DecrementUseCount();
  EXPECT_TRUE(project.calls.savedDataSets.empty());
  EXPECT_FALSE(source->StreamExists("ncdataset2"));
  dataSet->DecrementUseCount();
  EXPECT_EQ(project.calls.savedDataSets.size(), 1u);
  Reopen();
  Holder back(project.LoadDataSet(2));
  ASSERT_NE(back, nullptr);
  EXPECT_FLOAT_EQ((*back->GetData())[4][3], -7.0f);
  EXPECT_FLOAT_EQ((*back->GetData())[4][2], 42.0f);

  // Releasing the unchanged dataset that was read writes nothing.
  const std::string before = ReadStream("ncdataset2");
  back.reset();
  EXPECT_EQ(project.calls.savedDataSets.size(), 1u);
  EXPECT_EQ(ReadStream("ncdataset2"), before);
}

TEST_F(DataSetProjectFileTest, AFailedSaveIsReportedAndTheDatasetStaysChanged) {
  struct Case {
    const char* what;
    const char* blocked;  // a stream that cannot be written
  };
  for (const Case& c : {Case{"dataset stream", "ncdataset2"}, Case{"auxiliary stream", "ncauxiliarydata2"}}) {
    SCOPED_TRACE(c.what);
    // A folder in place of the stream's file makes its writing fail.
    ASSERT_EQ(::mkdir(FolderFile(c.blocked).c_str(), 0700), 0);
    ScriptedUserComm* comm = new ScriptedUserComm;
    // The scope has to be in place before Save, so that the message about the failure reaches
    // comm.
    UserCommScope scope(comm);
    NCDataSet* dataSet = Make(2);
    EXPECT_FALSE(dataSet->Save());
    EXPECT_TRUE(dataSet->IsDirty());
    dataSet->DecrementUseCount();
    // Counted after the release, so letting go of the still changed dataset must not add a second
    // message.
    ASSERT_EQ(comm->GetEntries().size(), 1u);
    EXPECT_EQ(comm->GetEntries()[0].kind, ScriptedUserComm::Entry::Inform);
    EXPECT_NE(std::string(comm->GetEntries()[0].text.GetString()).find("Data"), std::string::npos);
    // Both rounds use dataset 2. A folder left behind would make the next round fail at the
    // dataset stream instead of the auxiliary one, and a dataset stream that did get written is
    // deleted for the same clean start.
    std::filesystem::remove_all(FolderFile(c.blocked));
    source->DeleteSource("ncdataset2");
  }
}

TEST_F(DataSetProjectFileTest, ADatasetThatCannotBeReadStaysInTheFileAsItWas) {
  Holder dataSet(Make(2));
  ASSERT_TRUE(dataSet->Save());
  const std::string whole = ReadStream("ncdataset2");
  // The first half is kept, so the stream still begins like a dataset and the reading fails only
  // further on.
  const std::string damaged = whole.substr(0, whole.size() / 2);
  WriteStream("ncdataset2", damaged);
  Reopen();
  // Taken after the regular save, so only a save caused by the failed load could raise the number.
  const std::size_t saves = project.calls.savedDataSets.size();
  EXPECT_EQ(project.LoadDataSet(2), nullptr);
  // The failed reader was released without writing anything back.
  EXPECT_EQ(project.calls.savedDataSets.size(), saves);
  EXPECT_EQ(ReadStream("ncdataset2"), damaged);
  // Closing keeps changes, so a pending write from the failed load would reach the file here and
  // alter the bytes.
  Reopen();
  EXPECT_EQ(ReadStream("ncdataset2"), damaged);
  EXPECT_TRUE(source->StreamExists("ncauxiliarydata2"));
}

// Dataset 1 loses rows 1 to 3 (O1, O2, O3) while dataset 2, which uses O2
// and O3, is only in the file. Its descriptors must outlive the removal, or
// dataset 2 could not be read back.
TEST_F(DataSetProjectFileTest, RemovedRowsKeepTheDescriptorsOfADatasetThatIsOnlyStored) {
  NCIntegralVector<unsigned long, 0> shared;
  shared.push_back(obsIDs[2]);
  shared.push_back(obsIDs[3]);
  NCDataMatrix<float> two(2, 3, 5.0f);
  // The temporary Holder ends with this statement, so dataset 2 is released before dataset 1 is
  // made and exists only as streams.
  ASSERT_TRUE(Holder(new NCDataSet(&project, "Second", 2, &two, &shared, &varIDs, "", nullptr, nullptr, false))->Save());
  {
    Holder first(Make(1));
    NCIntegralVector<int, -99> rows;
    // These are row numbers, not ids. Row r holds observation Or, so only O4 is left.
    for (int r : {1, 2, 3}) rows.push_back(r);
    first->RemoveObservation(&rows, false, false);
    ASSERT_EQ(first->SizeObservations(), 1);
    ASSERT_TRUE(first->Save());
  }
  const VarObs& list = project.observations;  // the list itself: no placeholders for missing descriptors
  // O1 was used by dataset 1 alone, so its descriptor goes. This shows that the check on stored
  // datasets does not simply keep everything.
  EXPECT_EQ(list[obsIDs[1]], nullptr) << "no dataset uses O1 any more";
  EXPECT_NE(list[obsIDs[2]], nullptr);
  EXPECT_NE(list[obsIDs[3]], nullptr);
  Reopen();
  Holder second(project.LoadDataSet(2));
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(second->SizeObservations(), 2);
  EXPECT_STREQ(second->GetObservationID(1, 1), "O2");
  EXPECT_STREQ(second->GetObservationID(2, 1), "O3");
  EXPECT_NO_THROW(second->GetBatchInfoVector());
}

// However the other dataset is stored, what it uses stays; a stored dataset
// that cannot be read may use anything, so then every descriptor stays.
TEST_F(DataSetProjectFileTest, DescriptorsStayForEveryLayoutOfAStoredDatasetAndForOneThatCannotBeRead) {
  // The id put in here only gives the vector its one element; each round replaces it with that
  // round's own observation.
  NCIntegralVector<unsigned long, 0> shared;
  shared.push_back(obsIDs[2]);
  NCDataMatrix<float> one(1, 3, 5.0f);
  struct Case {
    const char* layout;
    // A function instead of ready bytes, because the id to be stored is known only inside the
    // loop. The lambdas capture shared by reference and see the value of the current round.
    std::function<std::string()> stored;  // the bytes of dataset 2's stream
    bool firstStays;
  } cases[] = {
      {"the current layout",
       [&] {
         Holder other(new NCDataSet(&project, "Other", 2, &one, &shared, &varIDs, "", nullptr, nullptr, false));
         std::ostringstream out(std::ios::binary);
         out << static_cast<const UStreamBase&>(*other);
         return out.str();
       },
       false},
      {"the layout of version 1",
       [&] {
         std::ostringstream out(std::ios::binary);
         Tag(out, "NCDS", 1);
         Base(out);
         Str(out, "Old");
         out << static_cast<const UStreamBase&>(shared) << static_cast<const UStreamBase&>(varIDs)
             << static_cast<const UStreamBase&>(one);
         // The first three zeros are the counts of slots, trimmed variables and trim values, with
         // no records after them; the other three are the sortedness fields.
         for (int k = 0; k < 6; ++k) U32(out, 0);  // no trim records, sortedness not known
         return out.str();
       },
       false},
      {"bytes that are no dataset", [] { return std::string("damaged"); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    // New descriptors are made in each round, because the removal may already have deleted the
    // First of the round before.
    const unsigned long first = project.observations.Add(new ObservationInfo(CString("First")), nullptr)->GetUniqueID();
    const unsigned long second = project.observations.Add(new ObservationInfo(CString("Second")), nullptr)->GetUniqueID();
    shared(1) = second;
    // shared must hold the new id before stored() runs, and the stream must exist before the rows
    // are removed, since the removal has to take account of it.
    WriteStream("ncdataset2", c.stored());
    NCIntegralVector<unsigned long, 0> ids;
    ids.push_back(first);
    ids.push_back(second);
    NCDataMatrix<float> rows(2, 3, 1.0f);
    Holder dataSet(new NCDataSet(&project, "Data", 1, &rows, &ids, &varIDs, "", nullptr, nullptr, false));
    NCIntegralVector<int, -99> both;
    both.push_back(1);
    both.push_back(2);
    dataSet->RemoveObservation(&both, false, false);
    EXPECT_EQ(dataSet->SizeObservations(), 0);
    const VarObs& list = project.observations;
    // First is used by no other dataset, so it stays only when the stored bytes cannot be read.
    // Second is what the stored dataset uses and has to stay in all three cases.
    EXPECT_EQ(list[first] != nullptr, c.firstStays);
    EXPECT_NE(list[second], nullptr);
  }
}

}  // namespace
