#include "app/shell/CommandLineProjects.h"

#include <fnmatch.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "app/core/CurrentDocument.h"
#include "app/core/feedback/RunStage.h"
#include "app/core/HeadlessMode.h"
#include "app/document/OzmiraDoc.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "app/project/ProjectUtilities.h"
#include "app/project/SpreadsheetLayout.h"
#include "app/projectcreation/BatchPhaseColumnLocator.h"
#include "app/projectcreation/BatchProjectColumns.h"
#include "app/projectcreation/CreateProjectView.h"
#include "app/projectcreation/ImportOptionsSetter.h"
#include "app/projectcreation/OzImportSpec.h"
#include "app/projectcreation/ProjectCreation.h"
#include "app/projectcreation/SpecifyBatchAndPhaseID.h"
#include "app/report/CommandLineReport.h"
#include "app/sheet/OzmiraSpreadSheet.h"
#include "app/shell/OzmiraApp.h"
#include "app/shell/OzmiraCommandLineInfo.h"
#include "app/shell/mainframe/commands/PredictionSetCommands.h"
#include "app/templates/TemplateApply.h"
#include "app/templates/TemplateConfiguration.h"
#include "app/templates/TemplateFiles.h"
#include "app/templates/TemplateNames.h"
#include "dataset/components/DatasetComponents.h"
#include "dataset/descriptors/VarObsInfo.h"
#include "dataset/descriptors/VariableInfo.h"
#include "fileimport/ImportHelper.h"
#include "platform/win/HtmlResources.h"
#include "reportgen/GenerateReportUtilities.h"
#include "project/core/NCProject.h"
#include "utilities/Exception.h"
#include "utilities/files/OvFile.h"
#include "utilities/files/OvPath.h"
#include "utilities/system/OvSystemInfo.h"

const char kGenericTemplateMarker[] = "[ Generic Template ]";

namespace {

constexpr HRESULT kNoFile = static_cast<HRESULT>(0x80041006u);
constexpr HRESULT kInvalidTemplate = static_cast<HRESULT>(0x80041007u);

CString Formatted(const char* format, const char* value) {
  CString text;
  text.Format(format, value);
  return text;
}

CString CanonicalOrGiven(const char* path) {
  const CString canonical = OvGetCanonicalPath(path);
  return canonical.IsEmpty() ? CString(path) : canonical;
}

bool IsGenericMarker(const CString& text) { return text.CompareNoCase(kGenericTemplateMarker) == 0; }

// The names of the sheet's columns that are not left out, as a detached
// create-project page sees them (without their classes, which a check of
// the template's roles does not need): what a template's roles must find.
std::set<CString> PageColumnNames(const OzmiraSpreadSheet& sheet) {
  std::set<CString> names = sheet.GetGroupingColumnNames();
  names.erase(CString());
  return names;
}

// The refusal of a template that does not fit the data, with the columns it
// names that the data lacks: the analyst then knows what to rename or add.
CString UnfitTemplateMessage(const TemplateConfiguration& configuration, const std::set<CString>& columns,
                             const char* refusal = "The selected template is not valid for the input data.") {
  const CString reason = configuration.DescribeUnfitColumns(columns);
  return reason.IsEmpty() ? CString(refusal) : CString(refusal) + " " + reason;
}

// A template whose settings cannot be read is refused, naming the file and
// the place, rather than run as if it had none (a PCA of every column made
// and reported as done).
CString TemplateSettingsFault(const CString& path) {
  const CString why = DescribeTemplateSettingsFault(path);
  if (why.IsEmpty()) return why;
  CString text;
  text.Format("The template %s could not be read: %s.", path.GetString(), why.GetString());
  return text;
}

// Without a window a run cannot fall back to the page: it ends here.
bool IsUnattended(const OzmiraCommandLineInfo& commandLine) { return commandLine.m_hide || IsHeadlessRun(); }

// Whether a table's variables include one of the project's, by primary
// name (a filtered project's names also without their filter prefix, as a
// file of raw spectra names them).
bool SharesAProjectVariable(OzmiraProject& project, const DatasetComponents& components) {
  if (components.variables == nullptr) return false;
  std::vector<CString> known = project.GetVariableNameList();
  std::vector<CString> plain = known;
  project.StripFilterPrefix(plain);
  known.insert(known.end(), plain.begin(), plain.end());
  for (const VariableInfo* variable : *components.variables) {
    if (variable == nullptr) continue;
    const CString name = static_cast<const VarObsInfo*>(variable)->GetUserID(1);
    for (const CString& candidate : known)
      if (candidate.CompareNoCase(name) == 0) return true;
  }
  return false;
}

// What a data file gives as a prediction set of the open project: its
// table matched to the project's variables and observations. A file that
// gives none is named in the refusal.
std::unique_ptr<DatasetComponents> PredictionSetParts(OzmiraDoc* document, OzmiraProject* project,
                                                      const CString& path) {
  const auto refused = [&path](const CString& why) {
    CString text = Formatted("The prediction set file %s could not be imported", path);
    if (!why.IsEmpty()) text += ": " + why;
    return Exception(text);
  };
  try {
    TemplateConfiguration configuration;
    UpdateTemplateConfigurationFromProject(configuration, document);
    std::unique_ptr<OzmiraSpreadSheet> sheet =
        ReadSpreadsheetFile({path}, configuration, nullptr, nullptr, false, -1);
    if (!sheet) throw Exception(GetLastReadFailure().IsEmpty() ? CString("The file could not be read.") : GetLastReadFailure());
    // Rows set apart as variable identifiers, and what is not imported, are
    // told, as for a new project.
    TellLeftOutWithoutWindow(*sheet);
    // Its one row names the variables: there is nothing to predict, and
    // every variable may well be the project's.
    if (sheet->RowCount() <= 1) throw Exception("The table has no rows of data, only its heading.");
    // A batch project's new batches: with a screen the user is asked when
    // neither the template nor the headers tell the batch column.
    LocatePredictionSetBatchColumns(document, project, *sheet,
                                    IsHeadlessRun() ? BatchPhaseAsker() : SpecifyBatchAndPhaseID::MakeAsker(project));
    OzImportSpec import(sheet.get(), project->GetProject());
    std::unique_ptr<DatasetComponents> components =
        import.BuildDatasetComponents(document->GetNotAvailableText(), project->IsBatchProject(), true);
    if (!components) throw Exception("The file holds no table.");
    // The program's command reads a file with the project's own column
    // roles, which leave such a table without X-variables; here the import
    // would take its columns as new variables and add a set of missing
    // values only.
    if (!SharesAProjectVariable(*project, *components)) throw Exception("No X-variables have been included.");
    return components;
  } catch (const Exception& e) {
    // The import's own words for a table without any of the project's
    // variables, as the program's prediction-set command shows them.
    if (e.Why() == "No X-variables have been included.")
      throw refused("There were no common variables in the dataset you tried to import. The dataset could not be "
                    "imported.");
    throw refused(e.Why());
  }
}

// A file of this run's own, removed however the run ends.
struct RemovedAtEnd {
  CString path;
  RemovedAtEnd() = default;
  RemovedAtEnd(const RemovedAtEnd&) = delete;
  RemovedAtEnd& operator=(const RemovedAtEnd&) = delete;
  ~RemovedAtEnd() {
    if (!path.IsEmpty()) OvFile::Remove(path);
  }
};

// The data files of a folder, in name order: those the open dialog's
// "Supported Files" entry would list there. Without a screen nobody picks
// among them, so every one becomes a prediction set.
std::vector<CString> DataFilesInFolder(const CString& folder) {
  ImportDialogData data;
  ImportHelper::GetFileData(data, true);
  std::vector<std::string> patterns;
  for (const char* p = data.filter; p != nullptr && *p != '\0';) {
    const std::string text(p);
    p += text.size() + 1;
    const std::string pattern(p);
    p += pattern.size() + 1;
    if (text != "Supported Files") continue;
    std::size_t start = 0;
    while (start < pattern.size()) {
      const std::size_t end = std::min(pattern.find(';', start), pattern.size());
      if (end > start) patterns.push_back(pattern.substr(start, end - start));
      start = end + 1;
    }
  }
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder.GetString(), error)) {
    if (!entry.is_regular_file(error)) continue;
    const std::string name = entry.path().filename().string();
    for (const std::string& pattern : patterns)
      if (::fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0) {
        names.push_back(entry.path().string());
        break;
      }
  }
  std::sort(names.begin(), names.end());
  std::vector<CString> files;
  for (const std::string& name : names) files.emplace_back(name.c_str());
  return files;
}

// The template a report without "/a" is written from: the default template
// of the active model's type, the user's copy in the templates folder when
// there is one, else the built-in page written to a file of this run's own
// (removed by the caller; empty when none was made).
// The default template's file, its copy made in madeCopy when it is built
// in; empty when there is none, with why the copy could not be made (the
// system's reason) in why.
CString DefaultReportTemplate(OzmiraProject* project, CString& madeCopy, CString& why) {
  std::shared_ptr<OzmiraModel> model = project != nullptr ? project->GetActiveModel() : nullptr;
  const int type = model ? model->GetModelType() : 0;
  const int id = type < 2 || type > 88 ? 147 : GetDefaultTemplateResourceId(model->IsBatchModel(), type);
  CString userCopy;
  if (GetDefaultTemplatePath(id, userCopy)) return userCopy;
  const void* bytes = nullptr;
  std::size_t size = 0;
  if (!OvFindHtmlResource(static_cast<unsigned>(id), bytes, size)) return CString();
  errno = 0;
  madeCopy = GenerateReportUtilities::ReserveTempFile("ozdefault.htm");
  if (madeCopy.IsEmpty()) {
    if (errno != 0) why = std::strerror(errno);
    return CString();
  }
  std::FILE* out = std::fopen(madeCopy.GetString(), "wb");
  bool written = out != nullptr && std::fwrite(bytes, 1, size, out) == size;
  int error = written ? 0 : errno;
  if (out != nullptr && std::fclose(out) != 0 && written) {
    written = false;
    error = errno;
  }
  if (written) return madeCopy;
  if (error != 0) why = std::strerror(error);
  return CString();
}

}  // namespace

bool CreateProjectFromCommandLine(OzmiraApp* app, OzmiraCommandLineInfo& commandLine) {
  TemplateConfiguration configuration;
  OzmiraDoc* document = GetCurrentDocument(true);
  std::unique_ptr<ImportOptionsSetter> setter;
  if (commandLine.m_tabSeparated)
    setter = std::make_unique<ImportOptionsSetter>(ImportOptionsSetter::TabSeparatedOptions());
  const CString input = commandLine.m_inputFile;
  CString fallbackReason;
  try {
    RunProgress run;
    if (!OvFile::FileExists(input)) {
      ShowCreationErrorBox(Formatted("The file %s does not exist.", input));
      return false;
    }
    if (IsGenericMarker(commandLine.m_template)) {
      ShowCreationErrorBox(
          "The '/a [ Generic Template ]' value is not supported on the command line. The template name must be an "
          "existing template in the template directory");
      return false;
    }
    CString resolved;
    if (!commandLine.m_template.IsEmpty()) {
      resolved = ResolveTemplatePath(commandLine.m_template);
      if (resolved.IsEmpty()) {
        ShowCreationErrorBox(Formatted("The template %s does not exist.", commandLine.m_template));
        return false;
      }
      bool found = false;
      if (!configuration.LoadFromFile(resolved, false, found)) {
        ShowCreationErrorBox(Formatted("The template %s could not be read.", commandLine.m_template));
        return false;
      }
      if (const CString fault = TemplateSettingsFault(resolved); !fault.IsEmpty()) {
        ShowCreationErrorBox(fault);
        return false;
      }
    }
    if (commandLine.m_outputFile.IsEmpty() || commandLine.m_template.IsEmpty()) {
      fallbackReason = "Creating a project without a window needs the output file (/o) and the template (/a).";
    } else {
      std::unique_ptr<OzmiraSpreadSheet> sheet;
      {
        RunStage reading("Reading the data file");
        sheet = ReadSpreadsheetFile({input}, configuration, nullptr, nullptr, false, -1);
      }
      if (!sheet) {
        CheckRunBreak();
        ShowCreationErrorBox(DescribeInputReadFailure(input));
        return false;
      }
      // No one sees the page's summary: the rows taken for variable
      // identifiers instead of observations, and the rows and columns not
      // imported, are told here.
      TellLeftOutWithoutWindow(*sheet);
      RunStage checking("Checking the table");
      const ColumnNameSet columns = PageColumnNames(*sheet);
      if (!configuration.IsGenericTemplate() && !configuration.FitsColumns(columns)) {
        ShowCreationErrorBox(UnfitTemplateMessage(configuration, columns));
        return false;
      }
      const CString written = GetCreatedProjectPath(commandLine.m_outputFile);
      // A report that cannot be written is refused before the project is.
      CString reportPath, reportError;
      if (!commandLine.m_reportFile.IsEmpty()) {
        reportPath = PlaceReportPath(commandLine.m_reportFile, written);
        if (!CheckReportRequest(resolved, reportPath, reportError, {input, resolved, written})) {
          ShowCreationErrorBox(reportError);
          return false;
        }
      }
      if (document != nullptr) SetDocumentTemplateConfiguration(configuration, document);
      const bool existed = OvFile::FileExists(written);
      CString madePath;
      // The sheet read for the check is the one the project is made from.
      if (CreateProjectFromReadFile(sheet, commandLine.m_outputFile, input, commandLine.m_overwrite, configuration,
                                    &madePath)) {
        // The creation writes "<folder>/<title>.otp": open that, whatever
        // extension the command line gave.
        // Made and in place: a break from here on leaves the new project.
        RunStage opening("Opening the project");
        CDocument* opened = app == nullptr ? nullptr : app->OpenDocumentFile(CanonicalOrGiven(madePath));
        if (opened == nullptr) return false;
        // Opening emptied the document's template settings; the project was
        // made with the template's, which its report names (the template,
        // its scaling and transformation, its terms).
        SetDocumentTemplateConfiguration(configuration, dynamic_cast<OzmiraDoc*>(opened));
        if (reportPath.IsEmpty()) return true;
        RunStage report("Writing the report");
        if (!WriteReportFromTemplate(resolved, reportPath, reportError)) {
          CheckRunBreak();
          // The failure is the report's alone: the user is not to make the
          // project again.
          ShowCreationErrorBox(reportError + " " +
                               Formatted("The project %s was created and saved; no report was written.", madePath));
          return false;
        }
        return true;
      }
      // A creation that failed has shown why (a break says so here); only
      // the refusal to replace an existing file is silent.
      CheckRunBreak();
      if (!existed || commandLine.m_overwrite) {
        if (IsUnattended(commandLine)) return false;
      } else {
        fallbackReason = Formatted("The project %s already exists; add /Y to replace it.", written);
      }
    }
  } catch (const Exception& e) {
    ShowCreationErrorBox(e.Why());
    return false;
  }

  if (IsUnattended(commandLine)) {
    ShowCreationErrorBox(fallbackReason);
    return false;
  }
  // With a window the page takes over with what is known; it reads the
  // input later, still with the options of "/t".
  if (ShowCreateProjectPageWithFiles({input}) == nullptr) {
    ShowCreationErrorBox(fallbackReason);
    return false;
  }
  if (setter) setter->Release();
  return true;
}

bool OpenProjectFromCommandLine(OzmiraCommandLineInfo& commandLine, OzmiraApp* app, bool passErrorsOn) {
  std::unique_ptr<ImportOptionsSetter> setter;
  if (commandLine.m_tabSeparated)
    setter = std::make_unique<ImportOptionsSetter>(ImportOptionsSetter::TabSeparatedOptions());
  TemplateConfiguration configuration;
  OzmiraDoc* document = GetCurrentDocument(true);
  try {
    RunProgress run;
    // A report without a template comes from the model's default template,
    // unless the command line also asks for a project to be created.
    if (!commandLine.m_reportFile.IsEmpty() && commandLine.m_template.IsEmpty() &&
        (!commandLine.m_inputFile.IsEmpty() || !commandLine.m_outputFile.IsEmpty()))
      throw Exception("An existing template is required to save a report from the command line.");
    bool templateHeldConfiguration = false;
    CString resolved;
    if (!commandLine.m_template.IsEmpty()) {
      if (IsGenericMarker(commandLine.m_template))
        throw Exception(
            "The '/a [ Generic Template ]' value is not supported on the command line. The template name must be "
            "an existing template in Ozmira's template directory.");
      resolved = ResolveTemplatePath(commandLine.m_template);
      if (resolved.IsEmpty()) throw Exception(Formatted("The template %s does not exist.", commandLine.m_template));
      if (!configuration.LoadFromFile(resolved, false, templateHeldConfiguration))
        throw Exception(Formatted("The template %s could not be read.", commandLine.m_template));
      if (const CString fault = TemplateSettingsFault(resolved); !fault.IsEmpty()) throw Exception(fault);
      if (document != nullptr) document->SetApplyingCommandLineTemplate(true);
    }
    if (app == nullptr || document == nullptr) throw Exception("The program has no document to open the project in.");
    const CString path = CanonicalOrGiven(commandLine.m_project);
    if (OvGetFileExtension(path).CompareNoCase("otp") != 0)
      throw Exception(Formatted("The file '%s' is not a valid project file.", path));
    CString reportError;
    // Without a template the default template is checked once the model is known.
    if (!commandLine.m_reportFile.IsEmpty() && !resolved.IsEmpty() &&
        !CheckReportRequest(resolved, PlaceReportPath(commandLine.m_reportFile, path), reportError,
                            {resolved, path, commandLine.m_predictionSet}))
      throw Exception(reportError);
    RemovedAtEnd defaultTemplateCopy;
    document->SetUpdateViewsAfterOpen(false);
    // A run that will save the project has it alone or is refused at once,
    // rather than open it read-only and fail at the save.
    const bool saves = templateHeldConfiguration || !commandLine.m_predictionSet.IsEmpty();
    ProjectAccessScope access(saves ? ProjectAccess::Writing : GetProjectAccess());
    RunStage opening("Opening the project");
    if (app->OpenDocumentFile(path) == nullptr || document->GetProject() == nullptr) {
      CheckRunBreak();
      // The opening has told why, as the last thing it wrote.
      if (passErrorsOn) throw Exception(Formatted("The project %s could not be opened.", path));
      document->SetUpdateViewsAfterOpen(true);
      document->SetApplyingCommandLineTemplate(false);
      document->m_bAutoDelete = TRUE;
      return false;
    }
    OzmiraProject* project = document->GetProject();

    if (!commandLine.m_template.IsEmpty()) {
      const std::set<CString> columns = project->GetGroupingColumnNames();
      if (!configuration.IsGenericTemplate() && !configuration.FitsColumns(columns))
        throw Exception(UnfitTemplateMessage(configuration, columns, "The template is not a valid template for the project."));
      SetDocumentTemplateConfiguration(configuration, document);
    }

    CString reportTemplate = resolved;
    if (!commandLine.m_reportFile.IsEmpty() && reportTemplate.IsEmpty()) {
      // Said on the progress line: the user named no template, so the page
      // the report follows is not one the user chose.
      RunStage applying("Applying default template.");
      CString why;
      reportTemplate = DefaultReportTemplate(project, defaultTemplateCopy.path, why);
      if (reportTemplate.IsEmpty())
        throw Exception(why.IsEmpty()
                            ? CString("The default template of the model could not be found.")
                            : ReportWriteFailure(PlaceReportPath(commandLine.m_reportFile, path),
                                                 WithFailureReason("The default template of the model could not be "
                                                                   "written.", why)));
      // Refused before the project is changed.
      if (!CheckReportRequest(reportTemplate, PlaceReportPath(commandLine.m_reportFile, path), reportError,
                              {path, commandLine.m_predictionSet}))
        throw Exception(reportError);
    }

    if (!commandLine.m_predictionSet.IsEmpty()) {
      const CString file = commandLine.m_predictionSet;
      std::vector<CString> files;
      if (FileExist(file) == 1 && !IsUnattended(commandLine)) {
        // With a screen the user picks the folder's files in the prediction-set
        // command's open dialog; they become one prediction set, as there.
        int filterIndex = 0;
        app->ShowMainWindowOnce();
        if (!PredictionSetCommands::ChoosePredictionSetFiles(file, files, filterIndex))
          throw Exception("The predictionset could not be loaded.");
        const int number = PredictionSetCommands::ImportPredictionSetFiles(*project, files, filterIndex);
        // The import has told why it failed.
        if (number <= 0) throw Exception(CString());
        std::vector<int> active;
        if (!commandLine.m_onlyActive) active.push_back(0);
        active.push_back(number);
        project->SetActivePredictionSets(active);
        if (!project->Save()) throw Exception(Formatted("The project %s could not be saved.", path));
        files.clear();
      } else if (FileExist(file) == 1) {
        // Without one nobody picks: every data file of the folder is a set.
        files = DataFilesInFolder(file);
        if (files.empty())
          throw Exception(Formatted("The predictionset could not be loaded: the folder %s holds no data files.", file));
      } else if (OvFile::FileExists(file)) {
        files.push_back(file);
      } else {
        // Said as a missing data or template file is said.
        throw Exception(Formatted("The predictionset could not be loaded: the file %s does not exist.", file));
      }
      // Every file is read and matched before the first is added: a file
      // that gives no prediction set refuses the whole folder, and the
      // project is left as it was.
      if (!files.empty()) {
        std::vector<std::unique_ptr<DatasetComponents>> parts;
        for (const CString& one : files) parts.push_back(PredictionSetParts(document, project, one));
        std::vector<int> active;
        if (!commandLine.m_onlyActive) active.push_back(0);
        for (std::size_t i = 0; i < files.size(); ++i) {
          if (!project->ImportPredictionSet(parts[i].get(), OvGetFileTitle(files[i])))
            throw Exception(Formatted("The predictionset could not be loaded from %s.", files[i]));
          parts[i].reset();
          // The new set is the project's last dataset (the prediction-set
          // state counts its sets only once predictions are made for them).
          active.push_back(project->GetProject()->GetNumDataSets());
        }
        project->SetActivePredictionSets(active);
        if (!project->Save()) throw Exception(Formatted("The project %s could not be saved.", path));
      }
    } else if (templateHeldConfiguration) {
      std::shared_ptr<OzmiraModel> model = project->GetActiveModel();
      if (!model) throw Exception("The project has no model to apply the template's model settings to.");
      bool changed = false;
      RunStage fitting("Fitting the model");
      // A rebuild that fails has told why; the project is left as it was.
      if (!ApplyTemplateModelSettings(*model, configuration, changed)) {
        CheckRunBreak();
        throw Exception("The template's model settings could not be applied to the project.");
      }
      RunStage saving("Saving the project");
      if (!project->Save()) throw Exception(Formatted("The project %s could not be saved.", path));
    }

    if (!commandLine.m_reportFile.IsEmpty()) {
      // No window shows the dataset during the run: the report's distances
      // read its values and let them go again rather than hold them
      // through the rest of the page.
      project->ReleasePrimaryDataSet();
      RunStage report("Writing the report");
      CString error;
      if (!WriteReportFromTemplate(reportTemplate, PlaceReportPath(commandLine.m_reportFile, path), error)) {
        CheckRunBreak();
        // What the run changed in the project was saved above.
        throw Exception(error + " " + Formatted("The project %s is saved; no report was written.", path));
      }
    }

    document->UpdateAllViews(nullptr);
    document->SetUpdateViewsAfterOpen(true);
    document->SetApplyingCommandLineTemplate(false);
    return true;
  } catch (const Exception& e) {
    if (document != nullptr) {
      document->SetUpdateViewsAfterOpen(true);
      document->SetApplyingCommandLineTemplate(false);
    }
    if (passErrorsOn) {
      if (document != nullptr) document->m_bAutoDelete = FALSE;
      throw;
    }
    ShowCreationErrorBox(e.Why());
    if (document != nullptr) document->m_bAutoDelete = TRUE;
    return false;
  }
}

HRESULT OpenProjectForAutomation(OzmiraApp* app, CString templatePath, const char* projectPath) {
  if (!OvFile::FileExists(projectPath)) return kNoFile;
  OzmiraCommandLineInfo commandLine;
  commandLine.SetQuiet(true);
  commandLine.m_project = projectPath;
  commandLine.m_template = IsGenericMarker(templatePath) ? CString() : templatePath;
  OpenProjectFromCommandLine(commandLine, app, true);
  return 0;
}

namespace {

// The built-in template the automation server's settings ask for.
int ChooseDefaultTemplate(const AutomationTemplateSettings* settings) {
  if (settings == nullptr) return 147;
  const bool grouped = settings->observationLabelIndex != -1 || settings->variableDataIndex != -1;
  if (settings->modelType == 1) return 148;
  if (settings->modelType == 2) return grouped ? 146 : 145;
  if (grouped) return 150;
  for (int type : settings->variableTypes)
    if (type == 1) return 148;
  return 147;
}

// Settings that address columns the sheet does not have are refused rather
// than left to miss (or hit the wrong) columns.
void CheckSettingsAgainstSheet(const AutomationTemplateSettings& settings, const OzmiraSpreadSheet& sheet) {
  const int columns = sheet.ColumnCount();
  if (static_cast<int>(settings.variableTypes.size()) > columns)
    throw Exception("The variable type index is out of range.");
  auto checkIndex = [columns](int index, const char* text) {
    if (index == -1) return;
    if (index < 1 || index > columns) throw Exception(text);
  };
  checkIndex(settings.observationLabelIndex, "The observation label index is out of range.");
  checkIndex(settings.variableDataIndex, "The variable data index is out of range.");
}

}  // namespace

HRESULT CreateProjectFromData(OzmiraApp* app, const char* projectPath, CString templatePath, OzmiraSpreadSheet* sheet,
                              const AutomationTemplateSettings* settings, bool replaceExisting) {
  if (sheet == nullptr) throw Exception("No data source selected.");
  OzmiraDoc* document = GetCurrentDocument(true);
  TemplateConfiguration configuration;
  const bool replacing = OvFile::FileExists(projectPath);
  const bool interactive = (replacing && !replaceExisting) || templatePath.IsEmpty();
  const bool generic = IsGenericMarker(templatePath);
  if (settings != nullptr) CheckSettingsAgainstSheet(*settings, *sheet);

  if (generic) {
    const int id = ChooseDefaultTemplate(settings);
    CString userCopy;
    bool found = false;
    if (!GetDefaultTemplatePath(id, userCopy) || !configuration.LoadFromFile(userCopy, false, found))
      configuration.LoadBuiltIn(id, false);
  } else if (!templatePath.IsEmpty()) {
    const CString resolved = ResolveTemplatePath(templatePath);
    if (resolved.IsEmpty()) return kInvalidTemplate;
    bool found = false;
    if (!configuration.LoadFromFile(resolved, false, found)) return kInvalidTemplate;
  }

  if (settings != nullptr) {
    if (settings->modelType != 0) configuration.useOPLS = settings->modelType == 2;
    const int header = sheet->GetPrimaryVariableRow();
    const int typeCount = static_cast<int>(settings->variableTypes.size());
    const int columns = sheet->ColumnCount();
    if (header > 0 && (settings->observationLabelIndex > 0 || settings->variableDataIndex > 0)) {
      const int column = settings->observationLabelIndex > 0 ? settings->observationLabelIndex
                                                              : settings->variableDataIndex + columns - typeCount;
      if (column >= 1 && column <= columns) configuration.groupBy.column = sheet->GetStringValue(column, header);
    }
    if (static_cast<int>(sheet->mColumnTypes.size()) < columns) sheet->mColumnTypes.resize(columns, NotSet);
    for (int i = 0; i < typeCount; ++i) {
      const int type = settings->variableTypes[i];
      const int index = i + columns - typeCount;
      if (type == 5 || index < 0) continue;
      if (type == 2 && sheet->GetColumnType(index + 1) == CategoricalGroup) continue;
      sheet->SetColumnTypeFromVariableType(type, index);
    }
    for (int& type : sheet->mColumnTypes)
      if (type == NotSet) type = ContinuousX;
  }
  if (!templatePath.IsEmpty() && !generic && !configuration.IsGenericTemplate()) {
    const ColumnNameSet columns = PageColumnNames(*sheet);
    if (!configuration.FitsColumns(columns)) throw Exception(UnfitTemplateMessage(configuration, columns));
  }
  if (document != nullptr) SetDocumentTemplateConfiguration(configuration, document);

  if (interactive) {
    if (IsHeadlessRun() || ShowCreateProjectPage() == nullptr) throw Exception("Unable to create the project window.");
    return 0;
  }
  RefuseTableWithoutModel(*sheet);
  // The automation server's tables tell their batches as files do.
  const bool batch = MarkBatchProjectColumns(*sheet, configuration);
  OzImportSpec import(sheet, nullptr);
  std::unique_ptr<DatasetComponents> components = import.BuildDatasetComponents(
      document != nullptr ? document->GetNotAvailableText() : CString("N/A"), batch, false);
  if (!components) throw Exception("Unable to create the different components for the specified data.");
  OzmiraProject project(false);
  // The filtered projects of a replaced file go with it, as with "/Y".
  const bool made =
      replacing ? OzmiraProject::CreateReplacing(GetDatasetDescription(*components), components.get(), &project,
                                                 projectPath, &configuration, true, ListFilteredProjects(projectPath))
                : OzmiraProject::Create(GetDatasetDescription(*components), components.get(), &project, projectPath,
                                        &configuration, true);
  if (!made) throw Exception(Formatted("Unable to create a new project (%s) from the specified data.", projectPath));
  const CString written = CanonicalOrGiven(GetCreatedProjectPath(projectPath));
  if (app == nullptr || app->OpenDocumentFile(written) == nullptr)
    throw Exception(Formatted("Unable to open the newly created project (%s).", written));
  return 0;
}
