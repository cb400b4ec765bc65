// The project cutter on real project files: a reduced copy holds every
// stream but the excluded ones byte for byte, with the replacement records
// of removed residuals and a removed primary dataset; the copy replaces its
// target only when complete, so a failed or killed copy leaves the target
// as it was; a cut in place removes what it may and leaves the file intact
// when the compaction fails.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "dataset/batch/RUSPData.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/testing/MemoryStreamSource.h"
#include "dataset/testing/ProjectFileOnDisk.h"
#include "dataset/testing/UserCommScope.h"
#include "model/projection/OnionModel.h"
#include "model/projection/TriState.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCDataVector.h"
#include "platform/ncutil/NCError.h"
#include "project/cutter/ProjectCutter.h"
#include "project/tests/ProjectFileFixture.h"
#include "project/tests/ProjectTestSupport.h"
#include "streams/compound/BlockFile.h"
#include "streams/compound/CompoundFile.h"
#include "streams/persist/UStreamBase.h"
#include "streams/source/PureCompoundFileStreamSource.h"
#include "streams/testing/ForgedFreeList.h"
#include "utilities/Exception.h"
#include "utilities/OvPointer.h"
#include "utilities/usercomm/ScriptedUserComm.h"

namespace {

using projecttest::CreatedProject;
using projecttest::DataSetHold;
using projecttest::OpenedProject;
using projecttest::ProjectHold;
using StreamBytesMap = std::map<std::string, std::string>;

// Bytes that differ from position to position.
std::string CutterPattern(std::size_t size, unsigned seed) {
  // The i / 251 term keeps the pattern from repeating every 256 bytes, so a piece copied to the
  // wrong place shows up. With seed 1, byte 0 is 7, byte 1 is 138 and byte 256 is 8 instead of 7
  // again.
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + seed * 7 + i / 251) & 0xFF);
  return bytes;
}

// A file that cannot be opened gives the same empty string as an empty file, so a caller that
// needs the difference must check for it.
std::string RawFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Every stream of a compound file on disk, by name.
StreamBytesMap StreamsOfFile(const std::string& path) {
  // An unopenable file gives an empty map, which the callers notice through their counts or
  // through at().
  StreamBytesMap streams;
  PureCompoundFileStreamSource file;
  if (!file.Open(path.c_str(), true)) return streams;
  // The walk takes no cursor, so its position lives in the source. The names are copied first and
  // the streams opened after the walk has ended.
  std::vector<std::string> names;
  for (const char* name = file.GetFirstStreamName(); name != nullptr; name = file.GetNextStreamName())
    names.emplace_back(name);
  for (const std::string& name : names) {
    // The free list describes the layout of the blocks, not project content, and would make equal
    // projects compare unequal.
    if (name == BlockFile::FreeListName) continue;
    std::unique_ptr<std::istream> in(file.GetIStream(name.c_str()));
    std::ostringstream bytes;
    // A stream that is listed but cannot be opened is entered as an empty string, the same as a
    // stream without bytes.
    if (in) bytes << in->rdbuf();
    streams[name] = bytes.str();
  }
  return streams;
}

// Gives -1 when the file does not open. Otherwise the tests expect 0 for a full project, 1 for a
// removed primary dataset, 2 for removed residuals, and 3 for both.
int OnlineStateOfFile(const std::string& path) {
  PureCompoundFileStreamSource file;
  if (!file.Open(path.c_str(), true)) return -1;
  return NCProject::IsOnlineProject(&file);
}

// The cast selects the extraction operator of the base class for whichever stored type is asked
// for. Success means that the stream did not fail; bytes left over after the object are not
// noticed.
template <class T>
bool ReadStoredObject(const std::string& bytes, T& object) {
  std::istringstream in(bytes, std::ios::binary);
  in >> static_cast<UStreamBase&>(object);
  return !in.fail();
}

// Returns an empty string when nothing is thrown, so comparing with a message also proves that
// there was an exception. The NCError prefix makes an exact comparison check the kind of exception
// too. Exceptions of other types pass through to the test framework.
std::string ThrownText(const std::function<void()>& call) {
  try {
    call();
  } catch (const NCError& error) {
    return std::string("NCError: ") + error.Why().GetString();
  } catch (const Exception& error) {
    return error.Why().GetString();
  }
  return std::string();
}

// The files of a folder whose names begin with prefix.
std::vector<std::string> FilesStartingWith(const std::string& folder, const std::string& prefix) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    // A name shorter than the prefix compares unequal, so no length check is needed.
    if (name.compare(0, prefix.size(), prefix) == 0) found.push_back(name);
  }
  return found;
}

// The members below are what BuildProject measured on the full project, kept so that a reduced
// copy can be compared with them after the data they came from are gone.
class ProjectCutterTest : public projecttest::ProjectInFileTest {
protected:
  ProjectCutterTest() : ProjectInFileTest("oz-project-cutter", "Cut.otp", /*cvWhenFitting=*/false) {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ProjectInFileTest::SetUp());
    output = folder + "/Reduced.otp";
  }

  // Dataset 1 of the small table with a fitted PCA model 1 and a second
  // dataset; the project saved into its file.
  void BuildProject() {
    auto parts = projecttest::SmallTableParts();
    DataSetHold primary(project->CreateDataset(parts.get(), false));
    ASSERT_NE(primary.Get(), nullptr);
    ASSERT_EQ(primary->GetNumber(), 1);
    model = projecttest::SaveDefaultWorkset(*project, primary.Get(), ModelTypeE::PCA_X);
    ASSERT_GT(model, 0);
    ProjectionModel* fitted = project->GetModel(model);
    ASSERT_NE(fitted, nullptr);
    dynamic_cast<OnionModel&>(*fitted).AutoFit(nullptr);
    // Taken while the workset data still exist; the record that replaces the residuals must give
    // these same values.
    averages = fitted->GetXVarAverage();
    // GetModel hands out a counted use of the model, which is given back once the averages are
    // copied.
    fitted->DecrementUseCount();
    primaryVariables = primary->GetVariableIDs(-1);
    primaryObservations = *primary->GetObservationIDs();

    auto secondParts = projecttest::SimpleParts("Second", {"A", "B"}, {"s1", "s2", "s3"});
    DataSetHold second(project->CreateDataset(secondParts.get(), false));
    ASSERT_NE(second.Get(), nullptr);
    secondary = second->GetNumber();
    // The cutter treats dataset 1 as the primary one, so the second must have another number to
    // count as secondary.
    ASSERT_NE(secondary, 1);
    ASSERT_TRUE(project->Save());
  }

  // Writes into the open source, not directly into the project file. Tests that look at the file
  // on disk call Save and CopyToBlockFile first. The stream object is destroyed on return, which
  // ends the writing before anything reads the stream back.
  void WriteStream(const std::string& name, const std::string& bytes) {
    std::unique_ptr<std::ostream> out(source->GetOStream(name.c_str()));
    ASSERT_TRUE(out);
    out->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out->good());
  }

  // Streams no operation of the project reads: a prediction set, stored
  // dendrograms, and streams of awkward lengths.
  void WriteExtraStreams() {
    // The names probe the rule for dendrograms, which is a case-sensitive prefix: "Dendro_1" is
    // removed, while "dendro_2" and "XDendro_1" have to survive.
    WriteStream("ncpredset0", "prediction set");
    WriteStream("Dendro_1", "dendrogram 1");
    WriteStream("dendro_2", "lower-case dendrogram");
    WriteStream("XDendro_1", "not a dendrogram");
    WriteStream("Exact10240", CutterPattern(10240, 1));
    // This is 30737 bytes, which is not a multiple of 10240, whereas the stream above is exactly
    // 10240 long. The empty stream below must still appear in a copy, with no bytes.
    WriteStream("Long", CutterPattern(3 * 10240 + 17, 2));
    WriteStream("Empty", std::string());
  }

  // Reads through the project's open source, so it sees changes that have not yet reached the
  // file. StreamsOfFile reads the file on disk instead.
  StreamBytesMap StreamsOfSource() const {
    StreamBytesMap streams;
    std::vector<std::string> names;
    for (const char* name = source->GetFirstStreamName(); name != nullptr; name = source->GetNextStreamName())
      names.emplace_back(name);
    for (const std::string& name : names) streams[name] = StreamBytes(name);
    return streams;
  }

  std::string Name(NCProjectBase::StreamTypes type, int number) const {
    return project->GetStreamName(type, number).GetString();
  }

  std::string output;
  // Both numbers stay 0 until BuildProject sets them, and the tests put them into stream names, so
  // it has to run before Name is called with them.
  int model = 0;
  int secondary = 0;
  NCDataVector<float> averages;
  NCIntegralVector<unsigned long, 0> primaryVariables;
  NCIntegralVector<unsigned long, 0> primaryObservations;
};

TEST_F(ProjectCutterTest, ReducedCopyLeavesOutWhatWasAskedAndCopiesTheRestAsItIs) {
  BuildProject();
  WriteExtraStreams();
  // Gives the secondary dataset an auxiliary stream, so that its removal can be observed.
  WriteStream(Name(NCProjectBase::AuxiliaryDataStream, secondary), "auxiliary data");
  const StreamBytesMap before = StreamsOfSource();
  // Without these streams in the source, the checks below that they are left out would pass
  // without proving anything.
  for (const std::string& name : {Name(NCProjectBase::DataSetStream, 1), Name(NCProjectBase::DataSetStream, secondary),
                                  Name(NCProjectBase::DataSetInfoStream, secondary),
                                  Name(NCProjectBase::WorksetDataStream, model), std::string("ncproject")})
    ASSERT_EQ(before.count(name), 1u) << name;

  // The third flag removes the residuals and the fourth the primary dataset; the first, second and
  // fifth cover the prediction set, the secondary datasets and the dendrograms. The last one
  // matters for a cut in place, where it turns an ignored request into an error.
  ProjectCutter::CutProject(*project, output.c_str(), true, true, true, true, true, false);

  const std::set<std::string> excluded = {"ncpredset0",
                                          "Dendro_1",
                                          Name(NCProjectBase::DataSetStream, secondary),
                                          Name(NCProjectBase::DataSetInfoStream, secondary),
                                          Name(NCProjectBase::AuxiliaryDataStream, secondary),
                                          Name(NCProjectBase::DataSetStream, 1),
                                          Name(NCProjectBase::AuxiliaryDataStream, 1),
                                          Name(NCProjectBase::WorksetDataStream, model)};
  const std::string averagesName = Name(NCProjectBase::ModelXAveragesStream, model);
  const std::string variablesName = Name(NCProjectBase::DataSetVariablesStream, 1);
  const std::string recordName = Name(NCProjectBase::BatchInfoRecordStream, 0);
  // The stream names are pinned as text because other tests here look for these literals.
  EXPECT_EQ(averagesName, "ncModelXAverages" + std::to_string(model));
  EXPECT_EQ(variablesName, "ncDataSetVariables1");
  EXPECT_EQ(recordName, "ncROTPData");

  const StreamBytesMap copy = StreamsOfFile(output);
  for (const auto& [name, bytes] : before) {
    if (excluded.count(name) != 0) {
      EXPECT_EQ(copy.count(name), 0u) << name << " is left out";
    } else {
      ASSERT_EQ(copy.count(name), 1u) << name << " is copied";
      EXPECT_EQ(copy.at(name), bytes) << name << " reads back equal";
    }
  }
  EXPECT_EQ(copy.at("Exact10240").size(), 10240u);
  EXPECT_EQ(copy.count("dendro_2"), 1u);
  EXPECT_EQ(copy.count("XDendro_1"), 1u);
  // Counted over the streams that existed, since the excluded set may name one the project never
  // had. The 3 added below are the replacement records: averages, variable IDs and batch record.
  // Any further stream in the copy would break the equality.
  std::size_t keptCount = 0;
  for (const auto& entry : before) keptCount += excluded.count(entry.first) == 0 ? 1 : 0;
  EXPECT_EQ(copy.size(), keptCount + 3);

  NCDataVector<float> storedAverages;
  ASSERT_TRUE(ReadStoredObject(copy.at(averagesName), storedAverages));
  ASSERT_EQ(storedAverages.Size(), averages.Size());
  ASSERT_GT(averages.Size(), 0);
  for (int k = 1; k <= averages.Size(); ++k) EXPECT_FLOAT_EQ(storedAverages[k], averages[k]) << k;

  NCIntegralVector<unsigned long, 0> storedVariables;
  ASSERT_TRUE(ReadStoredObject(copy.at(variablesName), storedVariables));
  ASSERT_EQ(storedVariables.Size(), primaryVariables.Size());
  for (int k = 1; k <= primaryVariables.Size(); ++k) EXPECT_EQ(storedVariables[k], primaryVariables[k]);

  RUSPData record(project.Get());
  std::istringstream recordIn(copy.at(recordName), std::ios::binary);
  ASSERT_TRUE(record.ReadObject(recordIn));
  // Dataset 1 is no longer in the copy, so its observation IDs must come from this record. The
  // size and the last ID are compared; indexes run from 1.
  const NCIntegralVector<unsigned long, 0>* keptObservations = record.GetObsIDs(1);
  ASSERT_NE(keptObservations, nullptr);
  ASSERT_EQ(keptObservations->Size(), primaryObservations.Size());
  EXPECT_EQ((*keptObservations)[primaryObservations.Size()], primaryObservations[primaryObservations.Size()]);

  // 2 for the residuals plus 1 for the primary dataset.
  EXPECT_EQ(OnlineStateOfFile(output), 3);
  // The open project and its file are untouched.
  EXPECT_EQ(StreamsOfSource(), before);
}

// Opens the reduced copy as a project and asks it for values whose source data were cut away, so
// that the answers can come from nothing but the stored records.
TEST_F(ProjectCutterTest, ReducedProjectAnswersFromTheReplacementRecords) {
  BuildProject();
  ProjectCutter::CutProject(*project, output.c_str(), false, false, true, true, false, false);
  CloseProject();
  ASSERT_EQ(CloseSourceKeepingChanges(), "");

  ProjectFileOnDisk reduced;  // its folder is the fixture's, removed there
  reduced.path = output;
  reduced.base = base;
  ASSERT_TRUE(reduced.OpenSource());
  {
    ProjectHold opened = OpenedProject(*reduced.source);
    ASSERT_NE(opened.Get(), nullptr);
    ProjectionModel* loaded = opened->GetModel(model);
    ASSERT_NE(loaded, nullptr);
    NCDataVector<float> read;
    // The workset data of the model are not in this file; the averages must be read from the
    // replacement stream instead of being computed.
    EXPECT_NO_THROW(read = loaded->GetXVarAverage());
    loaded->DecrementUseCount();
    ASSERT_EQ(read.Size(), averages.Size());
    for (int k = 1; k <= averages.Size(); ++k) EXPECT_FLOAT_EQ(read[k], averages[k]) << k;
    // Asked by project and dataset number, because there is no dataset object to load.
    const NCIntegralVector<unsigned long, 0> variables = NCDataSet::GetVariableIDs(opened.Get(), 1);
    EXPECT_EQ(variables.Size(), primaryVariables.Size());
    opened->RemoveProject();
  }
  // The project was removed and its hold ended with the scope above, so nothing still uses the
  // source when it closes.
  reduced.source->Close(CompoundFileStreamSource::DiscardChanges, false);
  reduced.source.reset();
}

TEST_F(ProjectCutterTest, OnlineStateOfTheCopyFollowsTheOptions) {
  BuildProject();
  struct Case {
    bool residuals, primary;
    int state;
  };
  // The two options add up independently: 2 for residuals and 1 for the primary dataset.
  for (const Case& c : {Case{false, false, 0}, Case{true, false, 2}, Case{false, true, 1}, Case{true, true, 3}}) {
    SCOPED_TRACE(std::to_string(c.residuals) + " " + std::to_string(c.primary));
    // The cases share one target, so each copy must replace the one before. The averages written
    // for the second case, for example, must be gone in the third, which removes the primary
    // dataset alone.
    ProjectCutter::CutProject(*project, output.c_str(), false, false, c.residuals, c.primary, false, false);
    EXPECT_EQ(OnlineStateOfFile(output), c.state);
    const StreamBytesMap copy = StreamsOfFile(output);
    EXPECT_EQ(copy.count(Name(NCProjectBase::ModelXAveragesStream, model)), c.residuals ? 1u : 0u);
    EXPECT_EQ(copy.count("ncDataSetVariables1"), c.primary ? 1u : 0u);
    EXPECT_EQ(copy.count("ncROTPData"), c.primary ? 1u : 0u);
  }
  EXPECT_EQ(FilesStartingWith(folder, ".Reduced.otp.").size(), 0u) << "no new file is left beside the target";
}

// Asks for all reductions in a project that has no model and whose primary dataset is unreadable.
// No replacement record can be built, so none may appear in the copy, and the unreadable stream
// must not be dropped.
TEST_F(ProjectCutterTest, NothingToReplaceWhenThereIsNoModelOrReadablePrimaryDataset) {
  WriteStream("Data", "x");
  // A primary dataset that cannot be read is copied as it is.
  WriteStream("ncdataset1", "not a dataset");
  ASSERT_TRUE(project->Save());
  {
    datasettest::UserCommScope user{new ScriptedUserComm()};
    ProjectCutter::CutProject(*project, output.c_str(), true, true, true, true, true, false);
  }
  const StreamBytesMap copy = StreamsOfFile(output);
  EXPECT_EQ(copy.count("Data"), 1u);
  ASSERT_EQ(copy.count("ncdataset1"), 1u);
  EXPECT_EQ(copy.at("ncdataset1"), "not a dataset");
  for (const auto& [name, bytes] : copy) {
    // rfind with position 0 returns 0 exactly when the name begins with the text, so this rules
    // out the averages of any model number.
    EXPECT_NE(name.rfind("ncModelXAverages", 0), 0u) << name;
    EXPECT_NE(name, "ncDataSetVariables1");
    EXPECT_NE(name, "ncROTPData");
  }
}

// The averages cannot be computed from an unreadable model, so removing its workset data would
// lose them for good. The data stay, no averages are written, and the state remains 0 although the
// removal was requested: it tells what was done, not what was asked.
TEST_F(ProjectCutterTest, AModelThatCannotBeReadKeepsItsData) {
  BuildProject();
  WriteStream(Name(NCProjectBase::ModelStream, model), "not a model");
  ASSERT_TRUE(project->Save());
  {
    datasettest::UserCommScope user{new ScriptedUserComm()};
    ProjectCutter::CutProject(*project, output.c_str(), false, false, true, false, false, false);
  }
  const StreamBytesMap copy = StreamsOfFile(output);
  EXPECT_EQ(copy.count(Name(NCProjectBase::WorksetDataStream, model)), 1u);
  EXPECT_EQ(copy.count(Name(NCProjectBase::ModelXAveragesStream, model)), 0u);
  EXPECT_EQ(copy.at(Name(NCProjectBase::ModelStream, model)), "not a model");
  EXPECT_EQ(OnlineStateOfFile(output), 0);
}

TEST_F(ProjectCutterTest, TheOpenProjectFileIsRefusedUnderAnySpelling) {
  BuildProject();
  const std::string fileBytes = RawFileBytes(path);
  const std::string linked = folder + "/Linked.otp";
  // A hard link is a second name for the same file that no tidying of the path text can reveal, so
  // the refusal has to rest on the identity of the file.
  ASSERT_EQ(::link(path.c_str(), linked.c_str()), 0);
  const std::string dotted = folder + "/./Cut.otp";
  // The same path with every slash turned round, which must also be recognised as the open file.
  std::string backslashed = dotted;
  for (char& c : backslashed)
    if (c == '/') c = '\\';
  for (const std::string& spelling : {path, dotted, backslashed, linked}) {
    SCOPED_TRACE(spelling);
    const std::string text = ThrownText(
        [&] { ProjectCutter::CutProject(*project, spelling.c_str(), true, true, true, true, true, false); });
    EXPECT_NE(text.find("that is the project file that is open"), std::string::npos) << text;
  }
  EXPECT_EQ(RawFileBytes(path), fileBytes);
  // Directory iteration leaves out the entries "." and "..", so the prefix matches just hidden
  // files such as a new file begun beside the target.
  EXPECT_EQ(FilesStartingWith(folder, ".").size(), 0u);
}

// Interrupts the reading of a chosen stream: without a pipe it cannot be
// read; with one, it reports on the pipe and waits there until the process
// is killed.
class InterruptingStreamSource : public OvStreamSource {
public:
  InterruptingStreamSource(OvStreamSource* inner, std::string stopAt, int report)
      : inner(inner), stopAt(std::move(stopAt)), report(report) {}

  void DeleteSource(const char* name) const override { inner->DeleteSource(name); }
  bool StreamExists(const char* name) const override { return inner->StreamExists(name); }
  std::istream* GetIStream(const char* name) const override {
    // Compares the text of the name, not the pointer. Other streams go straight to the inner
    // source.
    if (stopAt == name) {
      if (report < 0) return nullptr;
      const char stopped = 'S';
      // _exit ends the forked child at once, without running the exit handlers and destructors it
      // inherited from the test process.
      if (::write(report, &stopped, 1) != 1) _exit(3);
      // pause returns after a handled signal, hence the loop. The copy stays stopped here, with
      // its new file unfinished, until the parent kills the process.
      for (;;) ::pause();
    }
    return inner->GetIStream(name);
  }
  std::iostream* GetIOStream(const char* name) const override { return inner->GetIOStream(name); }
  bool CleanUp() override { return inner->CleanUp(); }
  OvStreamSource* GetStreamSource(const char* name) const override { return inner->GetStreamSource(name); }
  std::iostream* GetTempIOStream(const char* name) const override { return inner->GetTempIOStream(name); }
  std::ostream* GetTempOStream(const char* name) const override { return inner->GetTempOStream(name); }
  std::ostream* GetOStream(const char* name) const override { return inner->GetOStream(name); }
  const char* GetFirstStreamName() const override { return inner->GetFirstStreamName(); }
  const char* GetNextStreamName() const override { return inner->GetNextStreamName(); }
  const char* GetStreamFileName() const override { return inner->GetStreamFileName(); }
  CString GetSourceFileName() const override { return inner->GetSourceFileName(); }
  bool IsReadOnly() const override { return inner->IsReadOnly(); }

private:
  // Borrowed, not owned: the inner source must outlive this wrapper.
  OvStreamSource* inner;
  std::string stopAt;
  // The write end of a pipe, or a negative number to make the chosen stream unreadable.
  int report;
};

TEST_F(ProjectCutterTest, AFailedCopyLeavesTheTargetAsItWas) {
  BuildProject();
  WriteExtraStreams();
  const std::string previous = "an older file";
  {
    // The temporary stream is destroyed at the end of the statement, so the text is in the file
    // before the cutter looks at the target.
    std::ofstream(output, std::ios::binary) << previous;
  }
  // An output folder that does not exist: the new file cannot be made.
  const std::string missing = folder + "/no such folder/Reduced.otp";
  EXPECT_EQ(ThrownText([&] { ProjectCutter::CutProject(*project, missing.c_str(), false, false, false, false, false, false); }),
            "The output file could not be opened.");

  // A stream that cannot be read ends the copy; the target is not touched.
  ASSERT_TRUE(project->Save());
  // The project is closed but its source stays open, so that a second project can be opened on the
  // same streams through the failing wrapper.
  CloseProject();
  // Declared before the project that reads through it, and so destroyed after it.
  InterruptingStreamSource failing(source.get(), "Long", -1);
  ProjectHold reading = OpenedProject(failing);
  ASSERT_NE(reading.Get(), nullptr);
  const std::string text =
      ThrownText([&] { ProjectCutter::CutProject(*reading, output.c_str(), true, true, true, true, true, false); });
  EXPECT_EQ(text, "Could not read from the project 'Cut'.");
  reading->RemoveProject();
  EXPECT_EQ(RawFileBytes(output), previous);
  EXPECT_EQ(FilesStartingWith(folder, ".Reduced.otp.").size(), 0u);
}

TEST_F(ProjectCutterTest, ACopyKilledHalfWayLeavesTheTargetAsItWas) {
  BuildProject();
  WriteExtraStreams();
  // The child stops when the copy asks for this stream. The check on the size of the partial file
  // needs other streams to have been copied before that.
  WriteStream("ZZ_Last", "the stream the copy stops at");
  CloseProject();
  // Closed before the fork, so that parent and child do not share an open source; the child opens
  // the file for itself.
  ASSERT_EQ(CloseSourceKeepingChanges(), "");
  // An earlier reduced copy is the target.
  {
    ASSERT_TRUE(OpenSource());
    ProjectHold earlier = OpenedProject(*source);
    ASSERT_NE(earlier.Get(), nullptr);
    ProjectCutter::CutProject(*earlier, output.c_str(), true, false, false, false, false, false);
    earlier->RemoveProject();
    // Drops the project before its source is closed on the next line.
    earlier = ProjectHold();
    ASSERT_EQ(CloseSourceKeepingChanges(), "");
  }
  const std::string targetBytes = RawFileBytes(output);
  ASSERT_FALSE(targetBytes.empty());

  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // Test assertions would be reported in the wrong process here, so the child tells its fate by
  // exit code: 2 when the project does not open, 3 when the pipe cannot be written, 4 when the
  // copy throws and 5 when it finishes.
  if (child == 0) {
    ::close(pipeFds[0]);
    if (!OpenSource()) _exit(2);
    InterruptingStreamSource stopping(source.get(), "ZZ_Last", pipeFds[1]);
    // Never deleted, since the child leaves through _exit or the kill signal.
    NCProject* cut = new NCProject;
    cut->IAmCreated();
    if (!cut->Init(&stopping, false)) _exit(2);
    try {
      ProjectCutter::CutProject(*cut, output.c_str(), false, false, false, false, false, false);
    } catch (...) {
      _exit(4);
    }
    _exit(5);  // the copy should have stopped
  }
  ::close(pipeFds[1]);
  char report = 0;
  // Blocks until the child reports that it has stopped. As the parent has closed its own write
  // end, a child that ends early gives a result of 0 here instead of an endless wait.
  const ssize_t got = ::read(pipeFds[0], &report, 1);
  ::close(pipeFds[0]);
  // Half way: the new file beside the target holds what was copied so far.
  const std::vector<std::string> partial = FilesStartingWith(folder, ".Reduced.otp.");
  ::kill(child, SIGKILL);
  int status = 0;
  // The child is killed and collected before the remaining checks, so a failed assertion does not
  // leave it waiting in the background.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_EQ(got, 1) << "the child stopped before the copy reached the last stream";
  // Tells a child that was killed while waiting from one that ended through an exit code.
  EXPECT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(partial.size(), 1u);
  EXPECT_GT(std::filesystem::file_size(folder + "/" + partial.front()), 0u);

  // The partial file had content when the child died, yet the target still has its earlier bytes:
  // the new file takes the target's place after the copy, not during it.
  EXPECT_EQ(RawFileBytes(output), targetBytes);
  EXPECT_EQ(OnlineStateOfFile(output), 0);
  // Opening the target as a project clears the stopped copy's file away.
  ProjectFileOnDisk target;
  target.path = output;
  target.base = base;
  ASSERT_TRUE(target.OpenSource());
  EXPECT_EQ(FilesStartingWith(folder, ".Reduced.otp.").size(), 0u);
  target.source->Close(CompoundFileStreamSource::DiscardChanges, false);
  target.source.reset();
  // The child's source folder of the project is left behind; the next open
  // of the project file removes it first, as the program does.
}

TEST_F(ProjectCutterTest, InPlaceRemovesPredictionSetSecondaryDatasetsAndDendrograms) {
  BuildProject();
  WriteExtraStreams();
  {
    // Adds the auxiliary data through the dataset itself, with one value for each of its three
    // observations.
    DataSetHold second(project->GetDataSet(secondary));
    ASSERT_NE(second.Get(), nullptr);
    NCDataVector<float> values(3, 1.0f);
    second->AddAuxiliaryData(0, "t", &values, 1, VariableInfo::HierarchicalScore, 0, nullptr);
  }
  ASSERT_TRUE(project->Save());
  // Save alone brings the changes to the source; this step carries them into the file that
  // StreamsOfFile reads.
  ASSERT_EQ(source->CopyToBlockFile(false), CompoundFileStreamSource::NoError);
  const StreamBytesMap before = StreamsOfFile(path);
  ASSERT_EQ(before.count(Name(NCProjectBase::AuxiliaryDataStream, secondary)), 1u);

  // A null output asks for a cut in place. The last flag is set, but nothing is refused because
  // neither the residuals nor the primary dataset is to be removed.
  ProjectCutter::CutProject(*project, nullptr, true, true, false, false, true, true);

  const StreamBytesMap after = StreamsOfFile(path);
  for (const std::string& gone : {std::string("ncpredset0"), std::string("Dendro_1"),
                                  Name(NCProjectBase::DataSetStream, secondary),
                                  Name(NCProjectBase::DataSetInfoStream, secondary),
                                  Name(NCProjectBase::AuxiliaryDataStream, secondary)})
    EXPECT_EQ(after.count(gone), 0u) << gone;
  for (const char* kept : {"dendro_2", "XDendro_1", "Exact10240", "Long", "Empty", "ncdataset1"}) {
    ASSERT_EQ(after.count(kept), 1u) << kept;
    EXPECT_EQ(after.at(kept), before.at(kept)) << kept;
  }
  EXPECT_EQ(after.count(Name(NCProjectBase::WorksetDataStream, model)), 1u);
  // The open project must forget the removed dataset as well, not just lose its streams.
  EXPECT_EQ(project->GetNumDataSets(), 1);
  EXPECT_EQ(OnlineStateOfFile(path), 0);
  // The project goes on working on its compacted file.
  DataSetHold primary(project->GetDataSet(1));
  EXPECT_NE(primary.Get(), nullptr);
}

// Removing residuals or the primary dataset needs a new output file. A null and an empty output
// name both mean in place, and the last argument decides whether such a request throws or is
// passed over.
TEST_F(ProjectCutterTest, InPlaceRefusesOrIgnoresWhatNeedsANewFile) {
  BuildProject();
  ASSERT_TRUE(project->Save());
  ASSERT_EQ(source->CopyToBlockFile(false), CompoundFileStreamSource::NoError);
  const StreamBytesMap before = StreamsOfFile(path);
  EXPECT_EQ(ThrownText([&] { ProjectCutter::CutProject(*project, "", false, false, true, false, false, true); }),
            "Internal error.\nWhen model residuals are removed from a project, the result must be saved to a new "
            "project file.");
  EXPECT_EQ(ThrownText([&] { ProjectCutter::CutProject(*project, nullptr, false, false, false, true, false, true); }),
            "Internal error.\nWhen the primary dataset is removed from a project,the result must be saved to a new "
            "project file.");

  // Without the refusal they are ignored: the project is saved and compacted.
  ProjectCutter::CutProject(*project, "", false, false, true, true, false, false);
  const StreamBytesMap after = StreamsOfFile(path);
  // BuildProject gives the primary dataset and the model the number 1, which these literal names
  // rely on.
  for (const char* name : {"ncdataset1", "ncwsdata1"}) {
    ASSERT_EQ(after.count(name), 1u) << name;
    EXPECT_EQ(after.at(name), before.at(name)) << name;
  }
  EXPECT_EQ(after.count("ncModelXAverages1"), 0u);
  EXPECT_EQ(OnlineStateOfFile(path), 0);
}

TEST_F(ProjectCutterTest, InPlaceLeavesTheFileIntactWhenTheCompactionFails) {
  BuildProject();
  WriteExtraStreams();
  ASSERT_TRUE(project->Save());
  ASSERT_EQ(source->CopyToBlockFile(false), CompoundFileStreamSource::NoError);
  // A second user of the file in the process keeps it from being replaced.
  CompoundFile other;
  // Opened before the bytes are recorded and kept open through the cut, so that the compaction
  // meets the obstacle at its final step.
  ASSERT_EQ(other.Open(path.c_str(), OvStreamE::ReadOnly), OvStreamE::Ok);
  const std::string fileBytes = RawFileBytes(path);
  const StreamBytesMap before = StreamsOfFile(path);

  const std::string text =
      ThrownText([&] { ProjectCutter::CutProject(*project, nullptr, true, true, false, false, true, false); });
  EXPECT_EQ(text, "The file could not be compacted.");
  other.Close();
  // The file is the same byte for byte, which also covers its free list and unused blocks; the
  // comparison of streams below would not show those.
  EXPECT_EQ(RawFileBytes(path), fileBytes);
  EXPECT_EQ(StreamsOfFile(path), before);
}

TEST_F(ProjectCutterTest, InPlaceReductionOnAFileWhoseFreeListLiesKeepsEveryStream) {
  // The project starts on the forged file: two streams whose blocks its
  // stored free list marks free.
  CloseProject();
  // Replaces the fixture's file with the forged one under the same name. The old project has to be
  // closed first, and the new one is created on the forged file once its source is open.
  RemoveProjectFile();
  ASSERT_TRUE(CreateProjectFile("oz-project-cutter-forged", "Cut.otp"));
  ASSERT_TRUE(forgedfreelist::CopyFixtureTo(path));
  ASSERT_TRUE(OpenSource());
  // A second user of the file keeps every save in place: the project's
  // saves and the reduction write into the forged file itself.
  CompoundFile other;
  ASSERT_EQ(other.Open(path.c_str(), OvStreamE::ReadOnly), OvStreamE::Ok);
  project = projecttest::CreatedProject(*source);
  ASSERT_NE(project.Get(), nullptr);
  BuildProject();
  WriteExtraStreams();
  ASSERT_TRUE(project->Save());
  ASSERT_EQ(source->CopyToBlockFile(false), CompoundFileStreamSource::NoError);

  // The cut reports failure because the other user blocks the replacement, but its removals remain
  // in the source. The CopyToBlockFile call that follows writes them into the file in place.
  EXPECT_EQ(ThrownText([&] { ProjectCutter::CutProject(*project, nullptr, true, true, false, false, true, false); }),
            "The file could not be compacted.");
  ASSERT_EQ(source->CopyToBlockFile(false), CompoundFileStreamSource::NoError);
  const StreamBytesMap after = StreamsOfFile(path);
  ASSERT_EQ(after.count("alpha"), 1u);
  ASSERT_EQ(after.count("beta"), 1u);
  // Writing in place with the stored free list taken at its word would put new data over the
  // blocks of these two streams, so their contents are compared in full.
  EXPECT_EQ(after.at("alpha"), forgedfreelist::Alpha());
  EXPECT_EQ(after.at("beta"), forgedfreelist::Beta());
  EXPECT_EQ(after.count("ncpredset0"), 0u) << "the reduction was saved in place";
  EXPECT_EQ(after.at("Long"), CutterPattern(3 * 10240 + 17, 2));
  EXPECT_EQ(after.count(Name(NCProjectBase::WorksetDataStream, model)), 1u);
  other.Close();
}

TEST_F(ProjectCutterTest, AnEncipheredProjectIsNotCopiedInPlain) {
  BuildProject();
  CloseProject();
  ASSERT_EQ(CloseSourceKeepingChanges(), "");
  {
    CompoundFile file;
    ASSERT_EQ(file.Open(path.c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
    // Done on the closed file, after the project and its source have let go of it.
    ASSERT_EQ(file.Encrypt("pw"), OvStreamE::Ok);
    ASSERT_EQ(file.Close(), OvStreamE::Ok);
  }
  ASSERT_TRUE(OpenSource());
  // The password is given before the project is opened, since opening reads the enciphered
  // streams.
  ASSERT_TRUE(source->SetPassword("pw"));
  project = OpenedProject(*source);
  ASSERT_NE(project.Get(), nullptr);
  EXPECT_EQ(ThrownText([&] { ProjectCutter::CutProject(*project, output.c_str(), true, false, false, false, false, false); }),
            "The project is enciphered; a reduced copy of it cannot be written.");
  // The refusal comes before any output appears: neither the target nor a new file beside it
  // exists.
  EXPECT_FALSE(std::filesystem::exists(output));
  EXPECT_EQ(FilesStartingWith(folder, ".Reduced.otp.").size(), 0u);
}

TEST_F(ProjectCutterTest, ResidualAveragesSkipMissingValuesAndAnAllMissingColumnIsMinus99) {
  std::vector<std::vector<CString>> ids;
  std::vector<std::vector<float>> values;
  for (int i = 1; i <= 12; ++i) {
    ids.push_back({CString(("o" + std::to_string(i)).c_str())});
    // Column B is missing where i % 5 is 2, that is for observations 2, 7 and 12, leaving nine
    // values. Column C has none at all, while A and D are complete.
    const float b = i % 5 == 2 ? -99.0f : static_cast<float>(i * i % 7);
    values.push_back({static_cast<float>(i), b, -99.0f, static_cast<float>((i * 5) % 11)});
  }
  auto parts = projecttest::Parts("Data", {{"A", {}}, {"B", {}}, {"C", {}}, {"D", {}}}, ids, values);
  DataSetHold primary(project->CreateDataset(parts.get(), false));
  ASSERT_NE(primary.Get(), nullptr);
  model = projecttest::SaveDefaultWorkset(*project, primary.Get(), ModelTypeE::PCA_X);
  ASSERT_GT(model, 0);
  ProjectionModel* fitted = project->GetModel(model);
  ASSERT_NE(fitted, nullptr);
  dynamic_cast<OnionModel&>(*fitted).AutoFit(nullptr);
  // Computed on the full project before the cut, to give the test its own figures to average.
  const NCDataMatrix<float> residuals = fitted->GetXResiduals(0, false, false, TriState::No, TriState::No);
  fitted->DecrementUseCount();
  ASSERT_EQ(residuals.SizeColumns(), 4);
  ASSERT_TRUE(project->Save());

  ProjectCutter::CutProject(*project, output.c_str(), false, false, true, false, false, false);
  NCDataVector<float> stored;
  // The temporary map lives until the end of the whole expression, so the reference from at()
  // stays valid while the object is read.
  ASSERT_TRUE(ReadStoredObject(StreamsOfFile(output).at(Name(NCProjectBase::ModelXAveragesStream, model)), stored));
  ASSERT_EQ(stored.Size(), 4);
  for (int k = 1; k <= 4; ++k) {
    // Recomputes the average from the residuals that are present. Counting a -99 as a value would
    // pull the average of column B far down, and dividing by all twelve rows would shrink it.
    double sum = 0;
    int present = 0;
    for (int i = 1; i <= residuals.SizeRows(); ++i)
      if (residuals[i][k] != -99.0f) {
        sum += residuals[i][k];
        ++present;
      }
    SCOPED_TRACE(k);
    // Column C has nothing to average, so the missing value marker itself must be stored; a
    // division by its count of 0 would give no usable number.
    if (k == 3) {
      EXPECT_EQ(present, 0);
      EXPECT_EQ(stored[k], -99.0f);
    } else {
      ASSERT_GT(present, 0);
      EXPECT_NEAR(stored[k], sum / present, 1e-5);
    }
  }
  // The residuals alone were removed.
  EXPECT_EQ(OnlineStateOfFile(output), 2);
}

// A cut in place ends by compacting the project's own file, so a source held in memory is refused
// with an error. The source is declared before the project and so outlives it.
TEST(ProjectCutterSourceTest, InPlaceNeedsTheUnpackingSource) {
  MemoryStreamSource memory;
  ProjectHold project = CreatedProject(memory);
  ASSERT_NE(project.Get(), nullptr);
  EXPECT_EQ(ThrownText([&] { ProjectCutter::CutProject(*project, nullptr, true, false, false, false, false, false); }),
            "Internal error.\nThe project that is to be compacted does not use the correct type of stream source.");
  project->RemoveProject();
}

}  // namespace
