// Creating a project file from imported data and a template: the dataset,
// the generated variables, the workset and first model, and the report page.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <system_error>
#include <thread>

#include "app/core/CurrentObjects.h"
#include "app/core/feedback/RunStage.h"
#include "app/project/BatchModelWarnings.h"
#include "app/project/ModelChange.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraPredictions.h"
#include "app/project/OzmiraProject.h"
#include "app/project/ProjectUtilities.h"
#include "app/project/ReplacedFiles.h"
#include "app/templates/TemplateConfiguration.h"
#include "app/templates/TemplateNames.h"
#include "app/templates/TemplatesFolder.h"
#include "dataset/batch/BatchImportSettings.h"
#include "dataset/batch/BatchInfo.h"
#include "dataset/batch/BatchInfoVector.h"
#include "dataset/batch/ClassInfo.h"
#include "dataset/components/DatasetComponents.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/QuantitativeVariableInfo.h"
#include "dataset/lists/InfosByUserID.h"
#include "dataset/lists/NCVariables.h"
#include "dataset/smoothing/Smooth.h"
#include "model/info/ModelInfo.h"
#include "newvariables/DatasetVariableSource.h"
#include "newvariables/GenVarMatrix.h"
#include "newvariables/MakeNewVar.h"
#include "newvariables/VariableSource.h"
#include "numeric/containers/NCDataMatrix.h"
#include "platform/ncutil/NCProgress.h"
#include "numeric/containers/NCIntegralVector.h"
#include "platform/win/MessageBox.h"
#include "platform/win/ShareLock.h"
#include "project/core/NCProject.h"
#include "reportgen/TextFile.h"
#include "streams/compound/FileSync.h"
#include "streams/compound/SaveTemporary.h"
#include "streams/source/CompoundFileStreamSource.h"
#include "utilities/Exception.h"
#include "utilities/files/OvFile.h"
#include "utilities/files/OvPath.h"
#include "utilities/system/OvSystemInfo.h"
#include "utilities/usercomm/UserComm.h"
#include "utilities/validation/NordveFilterValidator.h"

namespace {

const char* const kProjectCreationFailedText = "The project could not be created.";

// 1-based position of the variable of that primary name in dataset 1's
// variable list; one past the last when it is not there.
int PositionOfVariable(NCProject* project, const char* name) {
  OvPointer<NCDataSet, MemberFuncDeleter<NCDataSet>> dataSet(project->GetDataSet(1));
  const NCIntegralVector<unsigned long, 0>* ids = dataSet.Get() ? dataSet->GetVarIDs() : nullptr;
  const int count = ids ? ids->Size() : 0;
  auto index = project->GetVariables()->GetInfosByUserID(1);
  const VarObsInfo* info = index ? index->GetInfo(name) : nullptr;
  if (!info) return count + 1;
  for (int i = 1; i <= count; ++i)
    if ((*ids)[i] == info->GetUniqueID()) return i;
  return count + 1;
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void ReplaceAll(CString& text, const char* from, const char* to) {
  while (text.Find(from) >= 0) text.Replace(from, to);
}

// The template's report page: its text in memory, else its file, else the
// file of its name in its application's templates folder.
std::string ReportPageOf(const TemplateConfiguration& configuration) {
  if (!configuration.pageText.empty()) {
    std::string utf8;
    for (wchar_t c : configuration.pageText) {
      const unsigned int u = static_cast<unsigned int>(c);
      if (u < 0x80) {
        utf8 += static_cast<char>(u);
      } else if (u < 0x800) {
        utf8 += static_cast<char>(0xC0 | (u >> 6));
        utf8 += static_cast<char>(0x80 | (u & 0x3F));
      } else if (u < 0x10000) {
        utf8 += static_cast<char>(0xE0 | (u >> 12));
        utf8 += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (u & 0x3F));
      } else {
        utf8 += static_cast<char>(0xF0 | (u >> 18));
        utf8 += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        utf8 += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (u & 0x3F));
      }
    }
    return utf8;
  }
  CString file;
  if (!configuration.path.IsEmpty() && FileExist(configuration.path) == 2) {
    file = configuration.path;
  } else if (!configuration.name.IsEmpty()) {
    CString folder = GetTemplatesFolder();
    if (!configuration.application.IsEmpty()) folder = OvPathAppend(folder, configuration.application);
    const CString candidate = OvPathAppend(folder, configuration.name + ".oztemplate");
    if (FileExist(candidate) == 2) file = candidate;
  }
  std::string text;
  if (file.IsEmpty()) return text;
  CTextFileRead reader(file);
  if (reader.IsOpen()) reader.Read(text, "\n");
  return text;
}

// Closes a descriptor on a thread of its own, or here when none can start.
void CloseOffTheRoad(int fd) {
  try {
    std::thread([fd] { ::close(fd); }).detach();
  } catch (const std::system_error&) {
    ::close(fd);
  }
}

// The file a creation builds the project in: beside the target, under a
// name nobody can foresee, made exclusively and recorded (as a save's new
// file is) for the target before it exists, so that what a killed creation
// leaves is removed by the next creation or read-write open of the target.
class CreationWorkFile {
public:
  // Also removes what earlier, interrupted creations left for the target.
  bool Make(const CString& projectPath) {
    std::string target = projectPath.GetString();
    for (char& c : target)
      if (c == '\\') c = '/';
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(target, error);
    if (error) return false;
    m_target = absolute.lexically_normal().string();
    // A killed creation's work file goes with the unpack folder it was opened in.
    const CString unpackBase = GetProjectTempFolder();
    SaveTemporary::RemoveLeftoversOf(m_target, [&unpackBase](const std::string& temporary) {
      if (unpackBase.IsEmpty()) return;
      CompoundFileStreamSource stale(temporary.c_str(),
                                     CompoundFileStreamSource::GetTempFolderName(unpackBase, temporary.c_str()));
      stale.DeleteDirectory();
    });
    const std::string folder = absolute.parent_path().string();
    const int fd = m_temporary.CreateBeside(folder, absolute.filename().string(), {m_target});
    if (fd < 0) return false;
    // The project gets the rights a new file gets, not the work file's own.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    ::close(fd);
    return true;
  }
  CString Path() const { return CString(m_temporary.Path().c_str()); }
  CString InstalledPath() const { return CString(m_target.c_str()); }

  // The complete work file takes the target's place in one step of the
  // file system; with replace an existing target is replaced, else it
  // stays and the answer is false.
  bool Install(bool replace, CString* errorText) {
    const std::string& from = m_temporary.Path();
    // What the file holds is on the disk before its name is.
    if (!filesync::SyncPath(from, false)) {
      if (errorText) *errorText = std::strerror(errno);
      return false;
    }
    const int flags = replace ? 0 : RENAME_NOREPLACE;
    // The file replaced goes with its last reference: held open across the
    // rename, its cached pages are dropped on a thread of its own instead
    // of inside the rename (for a large project a good part of a second).
    const int replaced = replace ? ::open(m_target.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK) : -1;
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, m_target.c_str(), flags) != 0) {
      if (errorText) *errorText = std::strerror(errno);
      if (replaced >= 0) ::close(replaced);
      return false;
    }
    if (replaced >= 0) CloseOffTheRoad(replaced);
    filesync::SyncPath(filesync::DirectoryOf(m_target), true);
    m_temporary.Finish();
    return true;
  }
  // Removes the work file (when it is still the one made here).
  void Abandon() { m_temporary.Finish(); }

private:
  SaveTemporary m_temporary;
  std::string m_target;
};

// A project another program has open (its open holds the file's share
// lock, as a concurrent "/u" finds) is not replaced under it: that
// program's next save would fail and its changes be lost.
void RefuseReplacingOpenProject(const CString& path) {
  if (!OvFile::FileExists(path) || ::access(path.GetString(), R_OK) != 0) return;
  OvShareLock probe;
  if (probe.Acquire(path.GetString(), true, true, false, true)) return;
  CString text;
  text.Format("The file '%s' is being used by another program; it was not replaced. Close it there first.",
              path.GetString());
  throw Exception(text);
}

// A failure of the hidden work file the project is built in, told by the
// layers below under the work file's own name: the user named the project,
// and the work file is gone once the failure is told, so the text names
// the project (as a refused save of an open project does). Empty when the
// text does not name the work file.
CString NamingTheProject(const CString& text, const std::vector<CString>& workFileNames, const CString& project) {
  std::string told = text.GetString();
  bool named = false;
  for (const CString& form : workFileNames) {
    const std::string name = form.GetString();
    if (name.empty()) continue;
    for (std::size_t at = told.find(name); at != std::string::npos; at = told.find(name, at + project.GetLength())) {
      told.replace(at, name.size(), project.GetString());
      named = true;
    }
  }
  return named ? CString(told.c_str()) : CString();
}

// Removes a failed creation's work file and unpack folder.
void Discard(std::unique_ptr<CompoundFileStreamSource>& source, CreationWorkFile& work) {
  if (source) {
    source->Close(CompoundFileStreamSource::DiscardChanges, false);
    source->DeleteDirectory();
  }
  source.reset();
  work.Abandon();
}

}  // namespace

std::map<CString, CString> MapVariableTokens(NCProject* project, const std::map<CString, CString>& tokens) {
  std::map<CString, CString> mapped;
  for (const auto& [token, name] : tokens) {
    CString text;
    text.Format("v%d", PositionOfVariable(project, name));
    mapped[token] = text;
  }
  return mapped;
}

CString RewriteExpressionTokens(const char* expression, const std::map<CString, CString>& tokens) {
  const std::string text(expression ? expression : "");
  std::string result;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool starts = c == 'v' && (i == 0 || !IsLetter(text[i - 1])) && i + 1 < text.size() && IsDigit(text[i + 1]);
    if (!starts) {
      result += c;
      continue;
    }
    size_t end = i + 1;
    while (end < text.size() && IsDigit(text[end])) ++end;
    CString token;
    token.Format("v%d", std::atoi(text.substr(i + 1, end - i - 1).c_str()));
    if (const auto found = tokens.find(token); found != tokens.end()) result += found->second.GetString();
    i = end - 1;
  }
  return CString(result.c_str());
}

void AddGeneratedVariable(const char* name, NCProject* project, const char* expression) {
  if (!project || !name) return;
  NCVariableNameValidator validator;
  if (!validator.IsValid(name)) return;
  NCVariables* variables = project->GetVariables();
  if (auto index = variables->GetInfosByUserID(1); index && index->GetInfo(name)) return;
  OvPointer<NCDataSet, MemberFuncDeleter<NCDataSet>> dataSet(project->GetDataSet(1));
  if (!dataSet.Get()) return;
  DatasetVariableSource source(dataSet.Get());
  VariableSource::SetDefaultVariableSource(&source);
  struct ResetSource {
    ~ResetSource() { VariableSource::SetDefaultVariableSource(nullptr); }
  } reset;
  CString text(expression ? expression : "");
  text.Trim();
  for (const auto& [from, to] : std::initializer_list<std::pair<const char*, const char*>>{
           {"  ", " "}, {" ,", ","}, {" :", ":"}, {": ", ":"}, {" (", "("}, {") ", ")"}, {"( ", "("}, {" )", ")"},
           {" [", "["}, {"[ ", "["}, {"] ", "]"}, {" ]", "]"}})
    ReplaceAll(text, from, to);
  std::unique_ptr<GenVarMatrixStruct, void (*)(GenVarMatrixStruct*)> result(MakeNewVar::GetNewVar(text),
                                                                             DeleteGenVarMatrix);
  if (!result || result->columnCount < 1) return;
  const CString columnName = result->names && result->names[1] ? result->names[1] : "";
  auto* info = new QuantitativeVariableInfo(CString(name), columnName, -1, -1, VariableInfo::Ordinary);
  for (int row = 3; row <= variables->GetNumVarObsIDs(); ++row) info->AddID(CString(name));
  const VariableInfo* added = variables->Add(info, nullptr);
  if (!added) return;
  NCIntegralVector<unsigned long, 0> ids;
  ids.push_back(added->GetUniqueID());
  dataSet->AddVariables(&ids, -1, true);
  const int column = dataSet->GetVarIDs()->Size();
  for (int row = 1; row <= result->rowCount && row <= dataSet->SizeObservations(); ++row)
    dataSet->SetValue(row, column, result->columns[1][row], false, false);
}

bool OzmiraProject::GenerateTemplateVariables(const TemplateConfiguration* configuration) {
  if (!configuration || configuration->generatedVariables.names.empty() || !project.Get()) return true;
  const GeneratedVariablesSettings& generated = configuration->generatedVariables;
  const std::map<CString, CString> tokens = MapVariableTokens(project.Get(), generated.variableMap);
  for (size_t i = 0; i < generated.names.size(); ++i) {
    const CString expression = i < generated.recipe.size() ? generated.recipe[i] : CString();
    AddGeneratedVariable(generated.names[i], project.Get(), RewriteExpressionTokens(expression, tokens));
  }
  primaryDataSet = DataSetPtr();
  ResetIDLabelCaches();
  return true;
}

bool OzmiraProject::AddGeneratedTimeVariable() {
  NCDataSet* dataSet = GetPrimaryDataSet();
  if (!project.Get() || dataSet == nullptr || !project->IsBatchProject()) return false;
  BatchImportSettings settings(*project->GetBatchImportSettings());
  if (!Smooth::CreateAndInsert_DollarTime(dataSet, &settings)) return false;
  project->SetBatchImportSettings(&settings);
  primaryDataSet = DataSetPtr();
  ResetIDLabelCaches();
  return FindVariable(BatchInfo::GetGeneratedTimeVariableName()) > 0;
}

bool OzmiraProject::CreateWorksetAndModel(TemplateConfiguration* configuration, bool writeFile,
                                          bool propagateErrors) {
  if (!configuration || !project.Get()) return false;
  GenerateTemplateVariables(configuration);
  // A batch model is fitted against the maturity of each row in its batch.
  // A template that names none (the generic objectives) gets the relative
  // time the batch import generates, the row's place in its batch, so that
  // a batch project always has its batch model and control charts.
  std::vector<CString> responses = configuration->GetYVariables();
  if (responses.empty() && project->IsBatchProject() && AddGeneratedTimeVariable())
    responses.push_back(BatchInfo::GetGeneratedTimeVariableName());
  ModelChange change(*this, *configuration);
  if (!change.PrepareWorkset(false, false)) return false;
  // The template names its responses; a response the data lack makes a
  // model the template does not describe, so nothing is made.
  std::vector<int> yTerms;
  for (const CString& name : responses) {
    const int position = FindVariable(name);
    if (position < 1) {
      CString text;
      text.Format("The response '%s' of the template is not in the data.", name.GetString());
      UserComm::GetUserComm()->InformUser(text, OvSystemInfo::GetApplicationName(), 0);
      return false;
    }
    yTerms.push_back(position);
  }
  if (!yTerms.empty()) {
    change.RemoveVariables(yTerms);
    change.AddVariables(1, yTerms);
  }
  change.ApplyScalingAndTransforms(*configuration);
  if (configuration->groupBy.GetNumberOfGroups() > 0 || !configuration->groupBy.column.IsEmpty())
    change.ApplyGroupBy(configuration->groupBy);
  std::vector<int> excluded;
  const std::vector<CString>& names = GetVariableNameList();
  for (size_t i = 0; i < names.size(); ++i)
    if (configuration->IsExcludedVariable(names[i])) excluded.push_back(static_cast<int>(i) + 1);
  if (!excluded.empty()) change.RemoveVariables(excluded);
  // A first model has no type of its own to keep: the template's classes,
  // when it names them, make it a discriminant model (two classes OPLS-DA
  // with UseOPLS, else PLS-DA). A batch project's classes are its phases,
  // each with a batch model of its own: its model keeps its type.
  const bool keepType = project->IsBatchProject();
  if (!change.Apply(configuration->useOPLS, configuration->autoFitMaxNumComponents, keepType, false, nullptr,
                    propagateErrors))
    return false;
  if (writeFile)
    Save();
  else
    WriteRecords();
  return true;
}

bool OzmiraProject::Create(const char* importLog, DatasetComponents* components, OzmiraProject* target,
                           const char* path, TemplateConfiguration* configuration, bool closeAfter) {
  return BuildProjectFile(importLog, components, target, path, configuration, closeAfter, false, {});
}

bool OzmiraProject::CreateReplacing(const char* importLog, DatasetComponents* components, OzmiraProject* target,
                                    const char* path, TemplateConfiguration* configuration, bool closeAfter,
                                    const std::vector<CString>& alsoReplaced) {
  return BuildProjectFile(importLog, components, target, path, configuration, closeAfter, true, alsoReplaced);
}

bool OzmiraProject::BuildProjectFile(const char* importLog, DatasetComponents* components, OzmiraProject* target,
                                     const char* path, TemplateConfiguration* configuration, bool closeAfter,
                                     bool replace, const std::vector<CString>& alsoReplaced) {
  if (!target || !components) return false;
  const CString projectPath = OvFile::SetFileExtension(path ? path : "", "otp");
  if (replace) RefuseReplacingOpenProject(projectPath);
  // The project is built in a work file beside the target and renamed into
  // place at the end: a failure leaves an existing file as it was, and the
  // rename never crosses file systems.
  CreationWorkFile work;
  errno = 0;
  if (!work.Make(projectPath)) {
    const int why = errno;
    CString text;
    text.Format("The file '%s' cannot be created at specified location. Please check that you have enough "
                "permissions to create and modify files where you want to save the file.",
                projectPath.GetString());
    throw Exception(WithFailureReason(text, why != 0 ? std::strerror(why) : nullptr));
  }
  const CString workFile = work.Path();
  // The names the layers below may give the work file.
  const std::vector<CString> workFileNames = {workFile, OvGetCanonicalPath(workFile)};
  std::unique_ptr<CompoundFileStreamSource> source;
  try {
    source.reset(OpenCurrentProject(workFile, true));
  } catch (const Exception& e) {
    Discard(source, work);
    const CString text = NamingTheProject(e.Why(), workFileNames, projectPath);
    if (text.IsEmpty()) throw;
    throw Exception(text);
  } catch (...) {
    Discard(source, work);
    throw;
  }
  if (!source) {
    work.Abandon();
    return false;
  }
  // The work file is new and no one else reads it before it is renamed into
  // place: the records go into it at once, and a failure discards it whole.
  source->SetWritesToFile(true);
  UserComm* comm = UserComm::GetUserComm();
  comm->HourGlassOn();
  struct HourGlass {
    UserComm* comm;
    ~HourGlass() { comm->HourGlassOff(); }
  } hourGlass{comm};
  try {
    components->name = OvGetFileTitle(projectPath);
    if (importLog) components->importLog = importLog;
    target->project = ProjectPtr(new NCProject);
    target->project->IAmCreated();
    if (!target->project->Init(source.get(), true)) {
      const CString why = target->project->GetInitFailure();
      throw Exception(why.IsEmpty() ? CString(kProjectCreationFailedText)
                                    : CString(kProjectCreationFailedText) + " " + why);
    }
    // The project takes the parts over: the batches and phases the import
    // found are given to the dataset afterwards, as for a prediction set,
    // so that the dataset's worksets are batch worksets.
    const std::unique_ptr<BatchInfoVector> batches(
        components->batchInfo != nullptr ? new BatchInfoVector(*components->batchInfo) : nullptr);
    const std::unique_ptr<std::vector<OvPointer<ClassInfo>>> phases(
        components->phases != nullptr ? new std::vector<OvPointer<ClassInfo>>(*components->phases) : nullptr);
    target->primaryDataSet = DataSetPtr(target->project->CreateDataset(components, false));
    target->dataSetCache.clear();
    // Said with the lead every other failure of the creation has.
    if (!target->primaryDataSet.Get())
      throw Exception(CString(kProjectCreationFailedText) + " Unable to create the dataset.");
    if (target->project->IsBatchProject()) {
      if (batches && !target->primaryDataSet->GetBatchInfoVector())
        target->primaryDataSet->SetBatchInfoVector(batches.get());
      if (phases && !target->primaryDataSet->GetPhaseInfoVector())
        target->primaryDataSet->SetPhaseInfoVector(phases.get());
    }
    // The table's records are in the file: the disk takes them while the
    // model is fitted, not while the finished file is made durable.
    source->StartWritingOut();
    // The dataset holds the values and the descriptors now: the bundle's
    // own hold on the table and its lists of taken descriptors would only
    // stay alive through the fit.
    delete components->data;
    components->data = nullptr;
    components->DeleteObservations();
    components->DeleteVariables();
    // The file is written once, at the end, with the model's report page:
    // a save here would write the whole table's records a second time. A
    // failed fit comes here to be told once, with the file's reason when a
    // refused write was behind it.
    bool fitted = false;
    try {
      fitted = target->CreateWorksetAndModel(configuration, false, true);
    } catch (const CancelException&) {
      throw;
    } catch (const Exception& e) {
      // A run broken off tells so itself, in its own words.
      if (RunProgress::Current() != nullptr && NCProgress::IsBreakRequested()) {
        target->ReleaseCreated();
        Discard(source, work);
        return false;
      }
      const CString why(e.Why());
      throw Exception(why.IsEmpty() ? CString(kProjectCreationFailedText)
                                    : CString(kProjectCreationFailedText) + " " + why);
    }
    if (!fitted) {
      if (source->GetFileWriteError() != 0) throw Exception(kProjectCreationFailedText);
      target->ReleaseCreated();
      Discard(source, work);
      return false;
    }
    // A batch model made of what its batches allow says what it cannot
    // show, and which batches its pre-treatment changed.
    for (const CString& warning : BatchModelWarnings(*target->project))
      comm->InformUser(warning, OvSystemInfo::GetApplicationName(), 0);
    // The default page of an objective (the create-project page's generic
    // objectives) is that of a model of observations: a batch model gets
    // none stored, so that its report is the default batch report with its
    // control charts.
    const std::unique_ptr<ModelInfo> made(target->project->GetModelInfo(target->project->GetActiveModel()));
    const bool batchModel = made && made->batchModel;
    const bool observationPage =
        configuration && (configuration->IsGenericTemplate() ||
                          IsObservationDefaultTemplate(configuration->name, configuration->path));
    if (configuration && !(configuration->IsGenericTemplate() && configuration->pageText.empty()) &&
        !(batchModel && observationPage)) {
      const std::string page = ReportPageOf(*configuration);
      if (!page.empty()) {
        const CString folder = configuration->path.IsEmpty() ? CString() : OvGetDirectory(configuration->path);
        StoreModelReport(source.get(), 1, page, folder);
      }
    }
    RunStage saving("Saving the project");
    if (source->CopyToBlockFile(false) != CompoundFileStreamSource::NoError)
      throw Exception(WithFailureReason("The project could not be saved.", source->GetLastErrorText()));
    // From here on the project is the user's: changes wait in the folder for a save.
    source->SetWritesToFile(false);
    if (closeAfter) {
      target->ReleaseCreated();
      if (source->Close(CompoundFileStreamSource::KeepChanges, false) != CompoundFileStreamSource::NoError)
        throw Exception(WithFailureReason("The project could not be saved.", source->GetLastErrorText()));
    }
    // The last moment a break can keep the old project: once renamed, the
    // new one stands.
    CheckRunBreak();
    // Opened elsewhere while this one was built.
    if (replace) RefuseReplacingOpenProject(projectPath);
    // A kill after the rename must not leave the old project's filtered
    // files beside the new one: the next open removes what is recorded here.
    const bool recorded = replace && !alsoReplaced.empty() &&
                          RecordFilesReplacedWith(work.Path(), work.InstalledPath(), alsoReplaced);
    CString renameError;
    if (!work.Install(replace, &renameError)) {
      // The old project stands: the record names a file that is not it.
      if (recorded) RemoveFilesReplacedBy(work.InstalledPath());
      CString text;
      if (!replace && OvFile::FileExists(projectPath))
        text.Format("The project could not be saved as '%s': a file of that name was made meanwhile.",
                    projectPath.GetString());
      else
        text.Format("The project could not be saved as '%s': %s", projectPath.GetString(), renameError.GetString());
      throw Exception(text);
    }
    // The new project stands; only now may the files made from the old one go.
    const auto tell = [](const CString& error) {
      UserComm::GetUserComm()->InformUser(error, OvSystemInfo::GetApplicationName(), 0);
    };
    if (recorded) {
      RemoveFilesReplacedBy(work.InstalledPath(), tell);
    } else {
      for (const CString& file : alsoReplaced) {
        CString error;
        if (!OvFile::Remove(file, &error)) tell(error);
      }
    }
    if (closeAfter) {
      source.reset();
    } else {
      source->SetCompoundFileName(work.InstalledPath());
      source.release();  // the project holds it now
      const int model = target->project->GetActiveModel();
      if (model > 0) target->SetActiveModel(model);
    }
  } catch (const CancelException&) {
    target->ReleaseCreated();
    Discard(source, work);
    throw;
  } catch (const Exception& e) {
    // The records go into the file as they are made: a write it refused
    // (a full disk, a bound on file sizes) is the reason of whatever failed
    // after it, and the message says so as a save's does.
    const int refused = source ? source->GetFileWriteError() : 0;
    target->ReleaseCreated();
    Discard(source, work);
    const CString renamed = NamingTheProject(e.Why(), workFileNames, projectPath);
    CString text(renamed.IsEmpty() ? e.Why() : renamed);
    if (refused == 0) {
      if (renamed.IsEmpty()) throw;
      throw Exception(text);
    }
    // A refused write is told as every level of the creation tells it: the
    // creation failed, the project's file (the name the user gave) could
    // not be written, and the system's reason, last.
    const CString reason(std::strerror(refused));
    if (text.Find(reason) < 0) {
      CString written;
      written.Format("The project file %s could not be written: %s", projectPath.GetString(), reason.GetString());
      text = WithFailureReason(text, written);
    }
    if (text.Find(kProjectCreationFailedText) != 0 && text.Find("The project could not be saved") != 0)
      text = CString(kProjectCreationFailedText) + " " + text;
    throw Exception(text);
  } catch (const std::bad_alloc&) {
    target->ReleaseCreated();
    Discard(source, work);
    throw;
  } catch (const std::exception& e) {
    // A stream layer's own exception (a seek in a file the disk refused to
    // extend) ends the creation as any other failure does, with the refused
    // write as its reason, instead of leaving the program.
    const int refused = source ? source->GetFileWriteError() : 0;
    target->ReleaseCreated();
    Discard(source, work);
    CString text(kProjectCreationFailedText);
    if (refused != 0) {
      CString written;
      written.Format(" The project file %s could not be written: %s.", projectPath.GetString(), std::strerror(refused));
      text += written;
    } else {
      text += CString(" ") + e.what() + ".";
    }
    throw Exception(text);
  } catch (...) {
    target->ReleaseCreated();
    Discard(source, work);
    throw;
  }
  return true;
}

void OzmiraProject::ReleaseCreated() {
  activeModel.reset();
  predictionState.reset();
  dataSetCache.clear();
  primaryDataSet = DataSetPtr();
  lastPredictions.reset();
  markedItems.OnModelChanged();
  if (project.Get()) project->RemoveProject();
  project = ProjectPtr();
}
