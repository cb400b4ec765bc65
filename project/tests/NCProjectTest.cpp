// The project object and its file: creating, saving and opening a project
// file, the project's own stream in its current and older layouts, names
// of streams, options, the list of open projects and its messages.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dataset/dataset/NCDataSetInfo.h"
#include "dataset/testing/MemoryProject.h"
#include "dataset/testing/ProjectFileOnDisk.h"
#include "dataset/testing/UserCommScope.h"
#include "numeric/containers/NCIntegralVector.h"
#include "platform/ncutil/NCError.h"
#include "project/tests/ProjectTestSupport.h"
#include "project/version/ProjectVersion.h"
#include "streams/compound/CompoundFile.h"
#include "streams/persist/StreamDirectory.h"
#include "streams/source/CompoundFileStreamSource.h"
#include "utilities/bytestream/ByteStream.h"
#include "utilities/config/ConfigurationSection.h"
#include "utilities/config/XMLSection.h"
#include "utilities/system/OvSystemInfo.h"
#include "utilities/usercomm/ScriptedUserComm.h"

namespace {

using projecttest::CreatedProject;
using projecttest::OpenedProject;
using projecttest::ProjectHold;
using projecttest::ProjectListener;

// ---------------------------------------------------------------- file

class ProjectFileTest : public ::testing::Test, protected ProjectFileOnDisk {
protected:
  void SetUp() override { ASSERT_TRUE(CreateProjectFile("oz-project", "Batch run.otp")); }
  void TearDown() override { RemoveProjectFile(); }
  // The qualified name reaches the base class function, which this one hides. Without the
  // qualifier the helper would call itself.
  void OpenSource() { ASSERT_TRUE(ProjectFileOnDisk::OpenSource()); }
  void CloseSource() { ASSERT_EQ(CloseSourceKeepingChanges(), ""); }

  std::set<std::string> StreamNames() const {
    std::set<std::string> names;
    // The source remembers the position of the walk between the two calls, so no second walk may
    // start before this one ends. The names are copied into strings as they come.
    for (const char* name = source->GetFirstStreamName(); name != nullptr; name = source->GetNextStreamName())
      names.insert(name);
    return names;
  }
};

TEST_F(ProjectFileTest, CreatedProjectIsSavedClosedAndOpenedAgain) {
  OpenSource();
  unsigned long id = 0;
  {
    // The hold lives in its own block so that the project is released before CloseSource closes
    // the file beneath it.
    ProjectHold project = CreatedProject(*source);
    ASSERT_NE(project.Get(), nullptr);
    // The name comes from the file name without its extension: "Batch run.otp" gives "Batch run".
    EXPECT_EQ(project->GetName(), CString("Batch run"));
    NCProjectOptions options;
    options.option3 = 12;
    options.cacheState = false;
    project->SetProjectOptions(options);
    project->SetClassNames({CString("Fill"), CString("Heat")});
    id = project->GetProjectID();
    EXPECT_TRUE(project->IsDirty());
    ASSERT_TRUE(project->Save());
    EXPECT_FALSE(project->IsDirty());
  }
  CloseSource();

  // Opening the file again makes the checks below look at what reached the disk and not at
  // anything the first source still held.
  OpenSource();
  const std::set<std::string> names = StreamNames();
  for (const char* expected : {"ncvariables", "ncobservations", "ncproject", "NCVersionInfo", "ProjectSettings"})
    EXPECT_EQ(names.count(expected), 1u) << expected;
  const std::string project = StreamBytes("ncproject");
  // The 18 bytes are a length of 7 and "Project" (9), version 4 (2), a length of 3 and "USB" (5),
  // and version 1 (2). Lengths and versions take two bytes each, low byte first.
  const std::string header("\x07\x00Project\x04\x00\x03\x00USB\x01\x00", 18);
  EXPECT_EQ(project.substr(0, header.size()), header);
  std::istringstream settingsStream(StreamBytes("ProjectSettings"));
  XMLSection settings(settingsStream, false);
  EXPECT_TRUE(settings.HasSection("ProjectSettings", -1));

  NCProject* reopened = NCProject::GetProject(source.get(), false);
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->GetProjectID(), id);
  EXPECT_EQ(reopened->GetProjectOptions()->option3, 12);
  EXPECT_FALSE(reopened->GetCacheState());
  EXPECT_EQ(reopened->GetClassNames(), (std::vector<CString>{CString("Fill"), CString("Heat")}));
  EXPECT_EQ(reopened->GetCreatorProjectVersion(), 5);
  // The model options are compared with the project options because the project gives access to
  // both and they have to agree after reading.
  EXPECT_EQ(reopened->GetProjectModelOptions()->cvRounds, reopened->GetProjectOptions()->cvRounds);
  // No ProjectHold guards this pointer, so the test takes the project off the list of open
  // projects and then gives up its use count by hand, while the source is still open.
  reopened->RemoveProject();
  reopened->DecrementUseCount();
}

// A version record whose creator and modifier are another program.
std::string ForeignVersionRecord() {
  // The record starts with two tags, each a name followed by a two-byte version. After them come
  // the entries, each made of a key, one type byte and a value.
  std::ostringstream out(std::ios::binary);
  const std::uint16_t one = 1;
  WriteBinaryString("PV", out);
  WriteTwoBytes(&one, 1, out);
  WriteBinaryString("USB", out);
  WriteTwoBytes(&one, 1, out);
  // Type 's' announces a string value, and type '2' in the next helper announces a two-byte
  // number. A reader needs the type byte to know how many bytes follow.
  const auto text = [&out](const char* key, const char* value) {
    WriteBinaryString(key, out);
    const char type = 's';
    WriteBytes(&type, 1, out);
    WriteBinaryString(value, out);
  };
  const auto two = [&out](const char* key, std::uint16_t value) {
    WriteBinaryString(key, out);
    const char type = '2';
    WriteBytes(&type, 1, out);
    WriteTwoBytes(&value, 1, out);
  };
  text("CreatorApp", "Maker");
  text("ModifierApp", "Fixer");
  text("CreatorUser", "ann");
  text("ModifierUser", "bob");
  // Version 4 is one below the 5 that this program writes. That lets one test tell a kept creator
  // from a renewed modifier, and another open a project with older stream names.
  two("CreatorProjectVersion", 4);
  two("ModifierProjectVersion", 4);
  WriteBinaryString("", out);
  return out.str();
}

TEST(NCProject, SaveKeepsTheCreatorAndRenewsTheModifier) {
  MemoryStreamSource source;
  ProjectHold project = CreatedProject(source);
  ASSERT_NE(project.Get(), nullptr);
  // The record is replaced behind the back of the open project. Save must therefore read the
  // creator from the stream at that moment and not rely on what it knew when the project was
  // created.
  source.Streams()["NCVersionInfo"] = ForeignVersionRecord();
  ASSERT_TRUE(project->Save());
  std::unique_ptr<ProjectVersion> record(ProjectVersion::GetProjectVersion(&source));
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->GetCreatorApp(), CString("Maker"));
  EXPECT_EQ(record->GetCreatorUser(), CString("ann"));
  EXPECT_EQ(record->GetCreatorProjectVersion(), 4);
  EXPECT_EQ(record->GetModifierApp(), OvSystemInfo::GetApplicationName());
  // The modifier goes from 4 to 5 while the creator stays at 4, so the two versions in one record
  // may differ.
  EXPECT_EQ(record->GetModifierProjectVersion(), 5);

  // Without a record, the creator is unknown and the modifier is this
  // program.
  source.Streams().erase("NCVersionInfo");
  ASSERT_TRUE(project->Save());
  record.reset(ProjectVersion::GetProjectVersion(&source));
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->GetCreatorApp(), CString("<unknown>"));
  EXPECT_EQ(record->GetModifierApp(), OvSystemInfo::GetApplicationName());

  // A record that cannot be read stays as it is.
  auto* user = new ScriptedUserComm;
  datasettest::UserCommScope scope(user);
  // Only one of the two version bytes is there, so the record breaks off inside its tag. Save
  // still succeeds, leaves these five bytes alone and tells the user once.
  source.Streams()["NCVersionInfo"] = std::string("\x02\x00PV\x01", 5);
  ASSERT_TRUE(project->Save());
  EXPECT_EQ(source.Streams()["NCVersionInfo"], std::string("\x02\x00PV\x01", 5));
  EXPECT_EQ(user->GetEntries().size(), 1u);

  source.SetReadOnly(true);
  EXPECT_FALSE(project->Save());
}

// The public stream members give the system's exception with the reason,
// never the bool the stream helpers use inside the project.
TEST(NCProject, ProjectStreamFailuresAreErrorsOfTheSystem) {
  MemoryStreamSource source;
  ProjectHold project = CreatedProject(source);
  ASSERT_NE(project.Get(), nullptr);
  const std::string stream = project->GetStreamName(NCProjectBase::ProjectStream, 0).GetString();
  // The project stays open while its stream is taken away, so ReadState is the call that runs into
  // the gap. The error text has to contain the name of the stream.
  source.Streams().erase(stream);
  try {
    project->ReadState();
    ADD_FAILURE() << "a missing project stream is not read";
  } catch (const NCError& error) {
    EXPECT_NE(std::string(error.Why().GetString()).find(stream), std::string::npos) << error.Why().GetString();
  }
  // The length says 3 but only two letters follow, so the read fails inside the first string.
  source.Streams()[stream] = std::string("\x03\x00zz", 4);
  EXPECT_THROW(project->ReadState(), NCError);

  // On a read-only source these members throw, whereas Save in the test above returns false for
  // the same condition. Callers have to handle the two differently.
  source.SetReadOnly(true);
  EXPECT_THROW(project->SaveState(), NCError);
  const NCDataSetInfo info;
  EXPECT_THROW(project->SaveDataSetInfo(&info), NCError);
  source.SetReadOnly(false);
  // The order matters: the stream still holds the damaged bytes from above until SaveState writes
  // it anew, and only then can ReadState succeed.
  EXPECT_NO_THROW(project->SaveState());
  EXPECT_NO_THROW(project->ReadState());
}

TEST(NCProject, StreamNamesFollowTheCreatorsVersion) {
  MemoryStreamSource source;
  {
    ProjectHold created = CreatedProject(source);
    ASSERT_NE(created.Get(), nullptr);
  }
  struct Case {
    int type, number;
    const char* version5;
    const char* version4;
  } cases[] = {{2, 7, "ncdataset7", "ncdataset7"},     {4, 7, "ncproject", "ncproject"},
               {20, 0, "ncDerivate", "ncWDSModel"},     {10, 0, "ncpredset0", "ncpredset0"},
               {23, 0, "ncChainedModel", "ncWDTSModel"}, {30, 0, "ncROTPData", "ncROTPData"}};
  // This project is opened before the version record is replaced and the other one after it. Both
  // share the source, yet each keeps the creator version it found when it was opened.
  ProjectHold current = OpenedProject(source);
  ASSERT_NE(current.Get(), nullptr);
  source.Streams()["NCVersionInfo"] = ForeignVersionRecord();
  ProjectHold older = OpenedProject(source);
  ASSERT_NE(older.Get(), nullptr);
  EXPECT_EQ(older->GetCreatorProjectVersion(), 4);
  for (const Case& c : cases) {
    const auto type = static_cast<NCProjectBase::StreamTypes>(c.type);
    EXPECT_EQ(current->GetStreamName(type, c.number), CString(c.version5)) << c.type;
    EXPECT_EQ(older->GetStreamName(type, c.number), CString(c.version4)) << c.type;
  }
  // The test project of the lower layers names every kind as a project of
  // the current format does.
  MemoryProject memory;
  // Runs through the kinds 0 to 30 with the number 3, so a kind that wrongly used or dropped the
  // number would show up as a different name.
  for (int t = 0; t <= 30; ++t) {
    const auto type = static_cast<NCProjectBase::StreamTypes>(t);
    EXPECT_EQ(memory.GetStreamName(type, 3), current->GetStreamName(type, 3)) << t;
  }
}

// ------------------------------------------------------ the own stream

// The "ncproject" stream of an older layout, over default parts.
std::string OldProjectStream(int version, const char* projectName) {
  // The layouts grow towards the front: version 1 starts at the active value, version 2 puts the
  // connected project and the import settings before it, and version 3 puts the list of finals
  // before those. There is no directory, so each part must be written in exactly this order.
  std::ostringstream out(std::ios::binary);
  const std::uint16_t tagVersion = static_cast<std::uint16_t>(version), one = 1;
  WriteBinaryString("Project", out);
  WriteTwoBytes(&tagVersion, 1, out);
  WriteBinaryString("USB", out);
  WriteTwoBytes(&one, 1, out);
  if (version >= 3) {
    NCIntegralVector<int, -99> finals;
    finals.push_back(3);
    out << finals;
  }
  if (version >= 2) {
    // A one-byte flag stands before the path of the connected project. The values after it, 4711,
    // 815 and 2, are the ones the reading test expects for versions 2 and 3.
    const std::uint8_t hasPath = 1;
    WriteBytes(&hasPath, 1, out);
    WriteBinaryString("Observation level.otp", out);
    const std::uint32_t id = 4711, connected = 815;
    const std::int32_t models = 2;
    WriteFourBytes(&id, 1, out);
    WriteFourBytes(&connected, 1, out);
    WriteFourBytes(&models, 1, out);
    BatchImportSettings settings;
    out << settings;
  }
  const std::int32_t active = 0, transform = 3;
  const std::uint32_t names = 1;
  WriteFourBytes(&active, 1, out);
  WriteBinaryString(projectName, out);
  WriteFourBytes(&transform, 1, out);
  WriteFourBytes(&names, 1, out);
  WriteBinaryString("Old data", out);
  // Old options: prediction (11 bytes), model (36), workset (8), six
  // options and the cache flag.
  std::string options(11 + 36 + 8 + 24 + 1, '\0');
  // The block is 80 bytes long. The model options start at 11, so the rounds at 13 lie two bytes
  // into them. The six options start at 11 + 36 + 8 = 55, so 8 bytes further, at 63, is the third.
  // The last byte stays 0, which reads as a cache state of false.
  const std::int32_t rounds = 9, option3 = 42;
  std::memcpy(&options[13], &rounds, 4);
  std::memcpy(&options[11 + 36 + 8 + 8], &option3, 4);
  out.write(options.data(), static_cast<std::streamsize>(options.size()));
  return out.str();
}

// The current layout, without entry skip (when it is below 12).
std::string Version4ProjectStream(int skip, int version = 4) {
  std::ostringstream out(std::ios::binary);
  const std::uint16_t tagVersion = static_cast<std::uint16_t>(version), one = 1;
  WriteBinaryString("Project", out);
  WriteTwoBytes(&tagVersion, 1, out);
  WriteBinaryString("USB", out);
  WriteTwoBytes(&one, 1, out);
  // The directory has room for the entries 0 to 11, but 9 and 11 are not written here. A skip of
  // 12 matches no entry and so gives the whole stream.
  OutputStreamDirectory dir(out, 12);
  const std::uint32_t four = 4;
  const std::int32_t zero = 0;
  for (int entry : {0, 1, 2, 3, 4, 5, 6, 7, 8, 10}) {
    if (entry == skip) continue;
    std::ostream& e = dir.GetOutput(static_cast<unsigned short>(entry));
    switch (entry) {
      case 0:
        e << NCIntegralVector<int, -99>();
        break;
      case 1:
        WriteBinaryString("", e);
        break;
      case 5:
        e << BatchImportSettings();
        break;
      case 7:
        WriteBinaryString("Named", e);
        break;
      case 10:
        e << NCProjectOptions();
        break;
      default:
        // Entries 2 and 3 get the value 4, which is where the project ID of 4 in the tests below
        // comes from. Entries 4, 6 and 8 get 0.
        if (entry == 2 || entry == 3)
          WriteFourBytes(&four, 1, e);
        else
          WriteFourBytes(&zero, 1, e);
    }
  }
  // The bytes are taken only after Close, so that the directory is finished when the string is
  // copied.
  dir.Close();
  return out.str();
}

class ProjectStreamLayoutTest : public ::testing::Test {
protected:
  // Creating a project fills the source with the other streams that opening needs. The tests can
  // then replace "ncproject" alone, and the hold is released before they do.
  void SetUp() override {
    ProjectHold created = CreatedProject(source);
    ASSERT_NE(created.Get(), nullptr);
  }
  MemoryStreamSource source;
};

TEST_F(ProjectStreamLayoutTest, OlderLayoutsAreRead) {
  for (int version : {1, 2, 3}) {
    source.Streams()["ncproject"] = OldProjectStream(version, "Stored name");
    ProjectHold project = OpenedProject(source);
    ASSERT_NE(project.Get(), nullptr) << version;
    EXPECT_EQ(project->GetTransformState(), 3) << version;
    EXPECT_EQ(project->GetProjectOptions()->cvRounds, 9) << version;
    EXPECT_EQ(project->GetProjectOptions()->option3, 42) << version;
    EXPECT_FALSE(project->GetCacheState()) << version;
    // A source without a file name keeps the stored name.
    EXPECT_EQ(project->GetName(), CString("Stored name")) << version;
    // Version 1 has no part for the connected project, so these values can be compared only from
    // version 2 on.
    if (version >= 2) {
      EXPECT_EQ(project->GetProjectID(), 4711ul);
      EXPECT_EQ(project->GetObservationLevelProjectID(), 815ul);
      EXPECT_EQ(project->GetNumObservationLevelModels(), 2);
      EXPECT_EQ(project->GetObservationLevelProjectPath(), CString("Observation level.otp"));
    }
  }
}

TEST_F(ProjectStreamLayoutTest, NewerOrIncompleteStreamsAreRefused) {
  // The whole stream is opened first to show that the builder makes a readable one. The refusals
  // that follow then come from the single change made in each: entry 7 missing, version 5, or a
  // tag that says 7 letters but has 4.
  source.Streams()["ncproject"] = Version4ProjectStream(12);
  {
    ProjectHold whole = OpenedProject(source);
    ASSERT_NE(whole.Get(), nullptr);
    EXPECT_EQ(whole->GetProjectID(), 4ul);
    EXPECT_TRUE(whole->GetClassNames().empty());
    EXPECT_TRUE(whole->GetBatchNames().empty());
  }
  source.Streams()["ncproject"] = Version4ProjectStream(7);
  EXPECT_EQ(OpenedProject(source).Get(), nullptr);
  source.Streams()["ncproject"] = Version4ProjectStream(12, 5);
  EXPECT_EQ(OpenedProject(source).Get(), nullptr);
  source.Streams()["ncproject"] = std::string("\x07\x00Proj", 6);
  EXPECT_EQ(OpenedProject(source).Get(), nullptr);
  // The static opening turns the refusal into an error and lists nothing.
  const std::size_t listed = NCProject::GetProjects()->size();
  EXPECT_THROW(NCProject::GetProject(&source, false), NCError);
  EXPECT_EQ(NCProject::GetProjects()->size(), listed);
}

TEST_F(ProjectStreamLayoutTest, HeadersAloneAreRead) {
  source.Streams()["ncproject"] = Version4ProjectStream(12);
  // Init reads the variables and fails on this damage, while ReadHeadersAndVersion succeeds
  // because it needs only the project stream and the version record. A new project object is used
  // for each attempt.
  source.Streams()["ncvariables"] = "damaged";
  ProjectHold project(new NCProject);
  EXPECT_FALSE(project->Init(&source, false));
  ProjectHold headers(new NCProject);
  ASSERT_TRUE(headers->ReadHeadersAndVersion(&source));
  EXPECT_EQ(headers->GetProjectID(), 4ul);
  EXPECT_EQ(headers->GetCreatorProjectVersion(), 5);
  // Reading the headers alone is no more lenient with the project stream itself: without entry 7
  // it is refused here too.
  source.Streams()["ncproject"] = Version4ProjectStream(7);
  EXPECT_FALSE(ProjectHold(new NCProject)->ReadHeadersAndVersion(&source));
}

TEST_F(ProjectStreamLayoutTest, ClassAndBatchNamesRoundTrip) {
  {
    ProjectHold project = OpenedProject(source);
    ASSERT_NE(project.Get(), nullptr);
    // The empty third name must come back as well, so the names are stored with a count and an
    // empty one does not end the list.
    project->SetClassNames({CString("A"), CString("B"), CString("")});
    // Only the file name of the path is kept: "/data/some folder/Lower.otp" is read back as
    // "Lower.otp".
    project->SetConnectedProjectPathAndID(99, "/data/some folder/Lower.otp", 3);
    project->SetTransformState(2);
    ASSERT_TRUE(project->Save());
  }
  ProjectHold project = OpenedProject(source);
  ASSERT_NE(project.Get(), nullptr);
  EXPECT_EQ(project->GetClassNames(), (std::vector<CString>{CString("A"), CString("B"), CString("")}));
  EXPECT_EQ(project->GetObservationLevelProjectPath(), CString("Lower.otp"));
  EXPECT_EQ(project->GetObservationLevelProjectID(), 99ul);
  EXPECT_EQ(project->GetNumObservationLevelModels(), 3);
  EXPECT_TRUE(project->IsUpperLevel());
  EXPECT_EQ(project->GetTransformState(), 2);

  // A class count larger than its entry can hold is refused.
  std::string& bytes = source.Streams()["ncproject"];
  // The seven bytes are the count 3 in four bytes, then the length 1 and the letter A. The literal
  // is split before the A, which would otherwise be read as another hex digit of the escape.
  const std::string three("\x03\x00\x00\x00\x01\x00" "A", 7);
  const std::size_t at = bytes.find(three);
  ASSERT_NE(at, std::string::npos);
  // Setting the lowest and the highest byte turns the count 3 into 0x7F00007F, over two thousand
  // million but still positive as a signed number. It has to be refused by the size of the entry
  // and not by its sign.
  bytes[at] = '\x7f';
  bytes[at + 3] = '\x7f';
  EXPECT_EQ(OpenedProject(source).Get(), nullptr);
}

// ------------------------------------------------ list and messages

TEST(NCProject, ListOfOpenProjectsAndItsMessages) {
  MemoryStreamSource source;
  {
    ProjectHold created = CreatedProject(source);
    ASSERT_NE(created.Get(), nullptr);
  }
  ProjectListener listener(NCProject::ProjectClosing | NCProject::ProjectOpened | NCProject::ProjectMadeActive);
  // The size is taken before opening, so the check after AddProject shows that opening and adding
  // together list the project once and not twice.
  const std::size_t before = NCProject::GetProjects()->size();
  NCProject* project = NCProject::GetProject(&source, true);
  ASSERT_NE(project, nullptr);
  EXPECT_EQ(listener.messages, (std::vector<int>{NCProject::ProjectOpened}));
  project->AddProject();
  EXPECT_EQ(NCProject::GetProjects()->size(), before + 1);

  // Found again by its identity, without opening anything.
  NCProject* found = project->GetProject(nullptr, project->GetProjectID(), false, false);
  EXPECT_EQ(found, project);
  // The search by identity returned a counted reference to the same object, which is given up
  // here. The count from opening lasts until the end of the test.
  found->DecrementUseCount();
  project->SetActiveProject();
  EXPECT_EQ(listener.messages.back(), static_cast<int>(NCProject::ProjectMadeActive));

  project->RemoveProject();
  EXPECT_EQ(NCProject::GetProjects()->size(), before);
  // Removing a project that is no longer listed is allowed. The two calls leave two closing
  // messages at the end of the log, so a listener must cope with hearing of the same project
  // again.
  project->RemoveProject();
  const std::vector<int> closing(2, NCProject::ProjectClosing);
  EXPECT_EQ(std::vector<int>(listener.messages.end() - 2, listener.messages.end()), closing);
  project->DecrementUseCount();
  EXPECT_EQ(listener.messages.back(), static_cast<int>(NCProject::ProjectClosing));
}

TEST(NCProject, MissingConnectedProjectNamesTheGivenFile) {
  MemoryStreamSource source;
  ProjectHold project = CreatedProject(source);
  ASSERT_NE(project.Get(), nullptr);
  try {
    project->GetProject("Lower level.otp", NCProject::NoIdentifier, false, false);
    FAIL() << "a missing project was found";
  } catch (const NCError& error) {
    // The message uses the file name without its extension, "Lower level", and the whole text is
    // compared.
    EXPECT_EQ(error.Why(),
              CString("The project Lower level could not be found. You will need to open it it manually."));
  }
}

TEST_F(ProjectFileTest, ConnectedProjectIsFoundAndItsOpeningAnnounced) {
  OpenSource();
  ProjectHold project = CreatedProject(*source);
  ASSERT_NE(project.Get(), nullptr);
  // Only a regular file counts as the connected project.
  const std::string lower = folder + "/Lower.otp";
  // A directory with the wanted name exists at first, so a mere test that the path exists would
  // wrongly succeed. It is removed afterwards to make room for a real file.
  ASSERT_EQ(::mkdir(lower.c_str(), 0700), 0);
  EXPECT_THROW(project->GetProject(lower.c_str(), 12345, false, false), NCError);
  std::filesystem::remove(lower);
  {
    // Opening for reading and writing and closing again leaves a compound file without project
    // streams. That is enough, since the calls below expect null and never get as far as a
    // project.
    CompoundFile file;
    ASSERT_EQ(file.Open(lower.c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
    ASSERT_EQ(file.Close(), OvStreamE::Ok);
  }
  ProjectListener listener(NCProject::ConnectedProjectAboutToOpen);
  // With the last argument true the call returns null without an announcement. With false, as
  // below, it announces the opening and also returns null, so null alone does not tell the two
  // apart.
  EXPECT_EQ(project->GetProject(lower.c_str(), 12345, false, true), nullptr);
  EXPECT_TRUE(listener.messages.empty());
  // Found beside this project by its file name from another folder; the
  // listeners hear of it first, and opening it is left to the user.
  EXPECT_EQ(project->GetProject("/elsewhere/Lower.otp", 12345, false, false), nullptr);
  EXPECT_EQ(listener.messages, (std::vector<int>{NCProject::ConnectedProjectAboutToOpen}));
}

TEST(NCProject, OptionsChangeIsAnnouncedEvenWhenEqual) {
  MemoryStreamSource source;
  ProjectHold project = CreatedProject(source);
  ASSERT_NE(project.Get(), nullptr);
  // Saving first clears the dirty mark, so the mark found at the end can only come from
  // SetProjectOptions.
  ASSERT_TRUE(project->Save());
  ProjectListener listener(NCProject::ProjectOptionsChanged);
  project->SetProjectOptions(*project->GetProjectOptions());
  EXPECT_EQ(listener.messages, (std::vector<int>{NCProject::ProjectOptionsChanged}));
  EXPECT_TRUE(project->IsDirty());
}

TEST(NCProject, InitReportsAnUnreadableSettingsDocumentAndOpensWithDefaults) {
  MemoryStreamSource source;
  {
    ProjectHold created = CreatedProject(source);
    ASSERT_NE(created.Get(), nullptr);
  }
  // The inner element is never closed, so the document cannot be parsed. Opening goes on all the
  // same, reports it once and leaves the stored text as it was.
  source.Streams()["ProjectSettings"] = "<ProjectSettings><unclosed></ProjectSettings>";
  auto* user = new ScriptedUserComm;
  datasettest::UserCommScope scope(user);
  EXPECT_NE(OpenedProject(source).Get(), nullptr);
  ASSERT_EQ(user->GetEntries().size(), 1u);
  EXPECT_EQ(user->GetEntries()[0].caption, CString("Initializing Project"));
  EXPECT_EQ(source.Streams()["ProjectSettings"], "<ProjectSettings><unclosed></ProjectSettings>");
}

TEST(NCProject, ProjectSettingsSectionsShareTheDocumentAndAreSaved) {
  MemoryStreamSource source;
  {
    ProjectHold project = CreatedProject(source);
    ASSERT_NE(project.Get(), nullptr);
    std::unique_ptr<ConfigurationSection> first(project->GetProjectSettings("DefaultSelection"));
    ASSERT_NE(first, nullptr);
    // The section is written to but has no save call of its own here. The key reaches the stream
    // through the project's Save, so the section must work on the project's own document and not
    // on a copy.
    first->WriteKey("XTerm", "1,2");
    ASSERT_TRUE(project->Save());
  }
  ProjectHold project = OpenedProject(source);
  ASSERT_NE(project.Get(), nullptr);
  std::unique_ptr<ConfigurationSection> again(project->GetProjectSettings("DefaultSelection"));
  ASSERT_NE(again, nullptr);
  CString value;
  ASSERT_TRUE(again->ReadKey("XTerm", value));
  EXPECT_EQ(value, CString("1,2"));
}

}  // namespace
