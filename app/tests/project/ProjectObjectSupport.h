#pragma once
// Project files made through the project layer for the tests of the
// program's project object, a private folder for the files and the unpack
// folders, and the program's accessors scripted: the password prompt answers
// from a list, message boxes and task dialogs are recorded.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/core/CurrentObjects.h"
#include "dataset/dataset/NCDataSet.h"
#include "model/projection/ProjectionModel.h"
#include "model/pca/NCPCModel.h"
#include "platform/win/MessageBox.h"
#include "project/core/NCProject.h"
#include "project/version/ProjectVersion.h"
#include "project/tests/ProjectTestSupport.h"
#include "streams/compound/CompoundFile.h"
#include "streams/source/CompoundFileStreamSource.h"
#include "utilities/Exception.h"
#include "utilities/config/ConfigurationSection.h"

namespace projectobjecttest {

using projecttest::DataSetHold;
using projecttest::ProjectHold;

// What the project layer is given before the file is closed.
typedef std::function<void(NCProject&, CompoundFileStreamSource&)> ProjectEdit;

inline std::vector<std::string>& MessageBoxTexts() {
  static std::vector<std::string> texts;
  return texts;
}

inline int RecordMessageBox(CWnd*, const char* text, const char*, UINT) {
  MessageBoxTexts().push_back(text ? text : "");
  return IDOK;
}

// The whole file, byte for byte.
inline std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The bytes of one stream of a closed project file; empty when missing.
inline std::string StoredStream(const std::string& path, const char* name, const char* password = nullptr) {
  CompoundFile file;
  if (file.Open(path.c_str(), OvStreamE::ReadOnly) != OvStreamE::Ok) return std::string();
  if (password) file.SetPassword(password);
  std::unique_ptr<std::iostream> in(file.GetIOStream(name, "rb"));
  std::string bytes;
  if (in) {
    std::ostringstream out;
    out << in->rdbuf();
    bytes = out.str();
  }
  file.Close();
  return bytes;
}

class ProjectFolderTest : public ::testing::Test {
protected:
  void SetUp() override {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/ozproject-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    unpack = folder + "/unpack";
    std::filesystem::create_directory(unpack);
    std::filesystem::create_directory(folder + "/base");
    CurrentObjectHooks hooks;
    hooks.getProjectTempFolder = [this] { return CString(unpack.c_str()); };
    hooks.askProjectPassword = [this](const char*, const char*, CString& password) {
      ++passwordPrompts;
      if (passwords.empty() || !passwords.front()) {
        if (!passwords.empty()) passwords.pop_front();
        return false;
      }
      password = passwords.front()->c_str();
      passwords.pop_front();
      return true;
    };
    hooks.showTaskDialog = [this](const TaskDialogRequest& request) {
      taskDialogs.push_back(request);
      return request.defaultButton;
    };
    previousHooks = InstallCurrentObjectHooks(hooks);
    previousHandler = OvSetMessageBoxHandler(&RecordMessageBox);
    MessageBoxTexts().clear();
  }

  void TearDown() override {
    OvSetMessageBoxHandler(previousHandler);
    InstallCurrentObjectHooks(previousHooks);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  std::string PathOf(const std::string& name) const { return folder + "/" + name; }

  // The unpack folders ("_SP_...") left in the private folder.
  int UnpackFolders() const {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(unpack))
      if (entry.path().filename().string().rfind("_SP_", 0) == 0) ++count;
    return count;
  }

  // A project file of the small table with a PCA model (fitted unless told
  // otherwise), closed; edit runs on the saved project before it is closed.
  void MakeProjectFile(const std::string& path, const ProjectEdit& edit = nullptr, bool fit = true,
                       std::unique_ptr<DatasetComponents> parts = nullptr) {
    {
      CompoundFile file;
      ASSERT_EQ(file.Open(path.c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
      ASSERT_EQ(file.Close(), OvStreamE::Ok);
    }
    CompoundFileStreamSource source(path.c_str(),
                                    CompoundFileStreamSource::GetTempFolderName((folder + "/base").c_str(), path.c_str()));
    ASSERT_EQ(source.Open(CompoundFileStreamSource::NewFolder, false), CompoundFileStreamSource::NoError);
    {
      ProjectHold project = projecttest::CreatedProject(source);
      ASSERT_NE(project.Get(), nullptr);
      NCModelOptions options = *project->GetProjectModelOptions();
      options.cvWhenFitting = false;
      project->SetProjectModelOptions(options);
      if (!parts) parts = projecttest::SmallTableParts();
      DataSetHold dataSet(project->CreateDataset(parts.get(), false));
      ASSERT_NE(dataSet.Get(), nullptr);
      ASSERT_EQ(projecttest::SaveDefaultWorkset(*project, dataSet.Get(), ModelTypeE::PCA_X), 1);
      if (fit) {
        ProjectionModel* model = project->GetModel(1);
        ASSERT_NE(model, nullptr);
        dynamic_cast<NCPCModel&>(*model).AutoFit(nullptr);
        project->ComponentsChanged(1);
        model->DecrementUseCount();
      }
      ASSERT_TRUE(project->Save());
      if (edit) edit(*project, source);
      ASSERT_TRUE(project->Save());
      if (streamEdit) streamEdit(source);
      streamEdit = nullptr;
      project->RemoveProject();
    }
    ASSERT_EQ(source.Close(CompoundFileStreamSource::KeepChanges, false), CompoundFileStreamSource::NoError);
  }

  // Runs once, on the streams of the next project file after its last save.
  std::function<void(CompoundFileStreamSource&)> streamEdit;
  std::string folder, unpack;
  std::deque<std::optional<std::string>> passwords;
  int passwordPrompts = 0;
  std::vector<TaskDialogRequest> taskDialogs;

private:
  CurrentObjectHooks previousHooks;
  OvMessageBoxHandler previousHandler = nullptr;
};

// The text of the Exception a call raises; "(no error)" without one.
inline std::string RaisedText(const std::function<void()>& call) {
  try {
    call();
  } catch (const Exception& error) {
    return static_cast<const char*>(error.Why());
  }
  return "(no error)";
}

// Rewrites the version record so that the last modification claims the
// given project-format version.
inline void ClaimFormatVersion(CompoundFileStreamSource& source, std::uint16_t version) {
  std::string bytes;
  {
    std::unique_ptr<std::istream> in(source.GetIStream(ProjectVersion::GetVersionInfoStreamName()));
    ASSERT_NE(in, nullptr);
    std::ostringstream out;
    out << in->rdbuf();
    bytes = out.str();
  }
  const size_t key = bytes.find("ModifierProjectVersion");
  ASSERT_NE(key, std::string::npos);
  const size_t type = bytes.find('2', key + std::strlen("ModifierProjectVersion"));
  ASSERT_NE(type, std::string::npos);
  bytes[type + 1] = static_cast<char>(version & 0xFF);
  bytes[type + 2] = static_cast<char>(version >> 8);
  std::unique_ptr<std::ostream> out(source.GetOStream(ProjectVersion::GetVersionInfoStreamName()));
  ASSERT_NE(out, nullptr);
  *out << bytes;
}

}  // namespace projectobjecttest
