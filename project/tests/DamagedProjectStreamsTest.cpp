// Project files with one damaged or hostile stream among intact ones,
// changed by the tests from a project they built and saved: a settings
// document that cannot be read opens with default settings and one
// warning, and a dataset whose observation list names an observation the
// project does not hold is reported as damaged instead of read with
// made-up names.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "dataset/dataset/NCDataSet.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/testing/MemoryStreamSource.h"
#include "dataset/testing/UserCommScope.h"
#include "model/pca/NCPCModel.h"
#include "project/tests/ProjectTestSupport.h"
#include "utilities/config/ConfigurationSection.h"
#include "utilities/config/XMLSection.h"
#include "utilities/usercomm/ScriptedUserComm.h"

namespace {

using projecttest::CreatedProject;
using projecttest::DataSetHold;
using projecttest::OpenedProject;
using projecttest::ProjectHold;

// A saved project with dataset 1 of the small table, a fitted PCA model 1
// and a default selection in its settings.
void BuildProject(MemoryStreamSource& source) {
  ProjectHold project = CreatedProject(source);
  ASSERT_NE(project.Get(), nullptr);
  NCModelOptions options = *project->GetProjectModelOptions();
  options.cvWhenFitting = false;
  project->SetProjectModelOptions(options);
  auto parts = projecttest::SmallTableParts();
  DataSetHold dataSet(project->CreateDataset(parts.get(), false));
  ASSERT_NE(dataSet.Get(), nullptr);
  ASSERT_EQ(projecttest::SaveDefaultWorkset(*project, dataSet.Get(), ModelTypeE::PCA_X), 1);
  ProjectionModel* model = project->GetModel(1);
  ASSERT_NE(model, nullptr);
  dynamic_cast<NCPCModel&>(*model).AutoFit(nullptr);
  model->DecrementUseCount();
  std::unique_ptr<ConfigurationSection> selection(project->GetProjectSettings("DefaultSelection"));
  selection->WriteKey("XTerm", "1,2");
  ASSERT_TRUE(project->Save());
  project->RemoveProject();
}

// Model 1 of an opened project as its stream bytes.
std::string ModelBytes(NCProject& project) {
  ProjectionModel* model = project.GetModel(1);
  if (model == nullptr) return std::string();
  std::ostringstream bytes(std::ios::binary);
  bytes << *static_cast<const UStreamBase*>(model);
  model->DecrementUseCount();
  return bytes.str();
}

// Entities nine levels deep: a billion characters from a few hundred.
std::string EntityBomb() {
  std::string text = "<?xml version=\"1.0\"?>\n<!DOCTYPE ProjectSettings [\n<!ENTITY e0 \"aaaaaaaaaa\">\n";
  for (int level = 1; level <= 9; ++level) {
    text += "<!ENTITY e" + std::to_string(level) + " \"";
    for (int k = 0; k < 10; ++k) text += "&e" + std::to_string(level - 1) + ";";
    text += "\">\n";
  }
  return text + "]>\n<ProjectSettings><DefaultSelection XTerm=\"&e9;\"/></ProjectSettings>\n";
}

TEST(DamagedProjectStreams, UnreadableSettingsOpenWithDefaultsAndOneWarning) {
  MemoryStreamSource intact;
  BuildProject(intact);
  std::string intactModel;
  {
    ProjectHold project = OpenedProject(intact);
    ASSERT_NE(project.Get(), nullptr);
    intactModel = ModelBytes(*project);
    project->RemoveProject();
  }
  ASSERT_FALSE(intactModel.empty());

  std::string deep;
  for (int k = 0; k < 5000; ++k) deep += "<s>";
  const struct {
    const char* what;
    std::string document;
  } cases[] = {
      {"an entity-expansion bomb", EntityBomb()},
      {"a general external entity",
       "<!DOCTYPE ProjectSettings [<!ENTITY x SYSTEM \"file:///etc/hostname\">]><ProjectSettings>&x;</ProjectSettings>"},
      {"a parameter entity",
       "<!DOCTYPE ProjectSettings [<!ENTITY % p SYSTEM \"file:///etc/hostname\"> %p;]><ProjectSettings/>"},
      {"deep nesting", "<ProjectSettings>" + deep},
      {"a damaged document", "<ProjectSettings><unclosed></ProjectSettings>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryStreamSource source;
    source.Streams() = intact.Streams();
    source.Streams()["ProjectSettings"] = c.document;
    const MemoryStreamSource::StreamMap before = source.Streams();
    auto* user = new ScriptedUserComm;
    datasettest::UserCommScope scope(user);
    ProjectHold project = OpenedProject(source);
    ASSERT_NE(project.Get(), nullptr);
    ASSERT_EQ(user->GetEntries().size(), 1u);
    EXPECT_EQ(user->GetEntries()[0].kind, ScriptedUserComm::Entry::Inform);
    EXPECT_EQ(user->GetEntries()[0].caption, CString("Initializing Project"));
    const std::string warning = user->GetEntries()[0].text.GetString();
    EXPECT_NE(warning.find("(stream \"ProjectSettings\") could not be read and were reset to their defaults"),
              std::string::npos)
        << warning;
    // Default settings; the data and the model as in the intact file.
    std::unique_ptr<ConfigurationSection> selection(project->GetProjectSettings("DefaultSelection"));
    CString value;
    EXPECT_FALSE(selection->ReadKey("XTerm", value));
    EXPECT_EQ(ModelBytes(*project), intactModel);
    DataSetHold dataSet(project->GetDataSet(1));
    ASSERT_NE(dataSet.Get(), nullptr);
    EXPECT_EQ(dataSet->SizeObservations(), 12);
    EXPECT_EQ(user->GetEntries().size(), 1u);
    // Opening wrote nothing; saving writes the defaults.
    EXPECT_EQ(source.Streams(), before);
    ASSERT_TRUE(project->Save());
    std::istringstream saved(source.Streams()["ProjectSettings"]);
    XMLSection stored(saved, false);
    EXPECT_TRUE(stored.HasSection("ProjectSettings", -1));
    project->RemoveProject();
  }
}

TEST(DamagedProjectStreams, AnObservationListNamingAnAbsentObservationIsReportedNotMadeUp) {
  MemoryStreamSource source;
  BuildProject(source);
  unsigned long dropped = 0;
  {
    // The damage: the project's list loses the descriptor of dataset row 5,
    // while the dataset stream still refers to it.
    ProjectHold project = OpenedProject(source);
    ASSERT_NE(project.Get(), nullptr);
    {
      DataSetHold dataSet(project->GetDataSet(1));
      ASSERT_NE(dataSet.Get(), nullptr);
      dropped = (*dataSet->GetObservationIDs())[5];
    }
    ASSERT_TRUE(project->GetObservations()->Holds(dropped));
    project->GetObservations()->Delete(dropped);
    ASSERT_TRUE(project->Save());
    project->RemoveProject();
  }
  const MemoryStreamSource::StreamMap before = source.Streams();
  auto* user = new ScriptedUserComm;
  datasettest::UserCommScope scope(user);
  ProjectHold project = OpenedProject(source);
  ASSERT_NE(project.Get(), nullptr);
  EXPECT_TRUE(user->GetEntries().empty());
  EXPECT_EQ(project->GetDataSet(1), nullptr);
  ASSERT_EQ(user->GetEntries().size(), 1u);
  const std::string shown = user->GetEntries()[0].text.GetString();
  EXPECT_EQ(user->GetEntries()[0].kind, ScriptedUserComm::Entry::Fatal);
  EXPECT_EQ(shown, "The dataset 'Data' (stream \"ncdataset1\") is damaged: its observation list refers to observation " +
                       std::to_string(dropped) +
                       " (row 5), which the project's observation list (stream \"ncobservations\") does not hold. "
                       "The dataset was not read.");
  EXPECT_EQ(shown.find("Unknown obs."), std::string::npos);
  // Asked again, the dataset is refused without a second message, and
  // nothing of the file is changed.
  EXPECT_EQ(project->GetDataSet(1), nullptr);
  EXPECT_EQ(user->GetEntries().size(), 1u);
  EXPECT_EQ(source.Streams(), before);
  // A lookup that is not stored data still answers with a placeholder.
  EXPECT_STREQ(project->GetObservations()->operator[](dropped)->GetUserID(1), "Unknown obs. 1");
  project->RemoveProject();
}

}  // namespace
