/*
 * Keeps an Ozmira project's configuration XML and stored model reports in its stream source, words
 * the dataset summaries, renames prediction sets and looks for numeric variable IDs. Overloads
 * that differ only in taking a project turn it into its stream source with SourceOf and forward to
 * the stream version. Whether a report is modified, edited or can be saved is answered by one
 * process-wide set of hooks, which has to be installed first. Renaming starts with the open
 * project, goes on to its connected files and ends with the PredictionSetsChanged signal.
 */
#include "app/project/ProjectUtilities.h"

#include "app/core/ApplicationSignals.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <cstdio>
#include <ctime>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/core/CurrentObjects.h"
#include "app/core/feedback/OzmiraWaitPopup.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "app/project/SpreadsheetLayout.h"
#include "dataset/batch/BatchInfo.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/lists/NCVariables.h"
#include "platform/mht/WebArchive.h"
#include "platform/win/MessageBox.h"
#include "project/core/NCProject.h"
#include "streams/source/CompoundFileStreamSource.h"
#include "utilities/Exception.h"
#include "utilities/files/OvPath.h"
#include "utilities/system/OvSystemInfo.h"
#include "dataset/batch/BatchInfoVector.h"
#include "dataset/components/DatasetComponents.h"
#include "numeric/containers/NCDataMatrix.h"
#include "app/templates/TemplateHelpers.h"
#include "dataset/project/NCProjectBase.h"
#include "streams/persist/StreamDirectory.h"
#include "utilities/config/XMLSection.h"
#include "utilities/streamsource/OvStreamError.h"
#include "utilities/streamsource/OvStreamSource.h"
#include "utilities/strings/OvString.h"

namespace {

const char kConfigurationStream[] = "ozmira_project_config.xml";
// Older projects: a stream directory whose entry 1 holds the same text.
const char kLegacyConfigurationStream[] = "TarvoMConfig_ModelData";

// Spares the project overloads a null check of their own: a null project becomes a null source,
// which the stream versions accept.
OvStreamSource* SourceOf(NCProjectBase* project) { return project ? project->GetDataSource() : nullptr; }

// The stream's lines joined without their line breaks.
CString ReadJoinedLines(const OvStreamSource* source, const char* name) {
  // No source and a stream that cannot be opened both end as an empty text, so a caller cannot
  // tell them from an empty stream.
  std::unique_ptr<std::istream> stream(source ? source->GetIStream(name) : nullptr);
  CString text;
  if (!stream) return text;
  std::string line;
  while (std::getline(*stream, line)) {
    // getline removes only the "\n", so a line stored as "abc\r\n" arrives as "abc\r" and would
    // leave a stray "\r" inside the joined text.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    text += line.c_str();
  }
  return text;
}

}  // namespace

CString ReadProjectConfigurationText(NCProjectBase* project) { return ReadProjectConfigurationText(SourceOf(project)); }

CString ReadProjectConfigurationText(const OvStreamSource* source) {
  if (!source) return CString();
  // The current stream wins whenever it exists, even if it is empty; the legacy one is looked at
  // only in its absence.
  if (source->StreamExists(kConfigurationStream)) return ReadJoinedLines(source, kConfigurationStream);
  CString text;
  if (!source->StreamExists(kLegacyConfigurationStream)) return text;
  std::unique_ptr<std::istream> stream(source->GetIStream(kLegacyConfigurationStream));
  // Unlike the current stream, a legacy stream that exists but cannot be opened is an exception
  // and not an empty text. GetModelDataSection does not catch it, so it reaches that function's
  // callers too.
  if (!stream) throw OvStreamError("ReadFromStreamDir failed");
  InputStreamDirectory directory(*stream);
  ReadStringFromStreamDirectory(directory, text);  // throws OvStreamError
  return text;
}

bool WriteProjectConfigurationText(NCProjectBase* project, const char* text) {
  return WriteProjectConfigurationText(SourceOf(project), text);
}

bool WriteProjectConfigurationText(const OvStreamSource* source, const char* text) {
  std::unique_ptr<std::ostream> stream(source ? source->GetOStream(kConfigurationStream) : nullptr);
  if (!stream) return true;
  *stream << (text ? text : "");
  // Buffered text may reach the stream only here, so the flush has to come before fail() is asked;
  // otherwise a late write error would be reported as success.
  stream->flush();
  return !stream->fail();
}

ConfigurationSection* GetModelDataSection(NCProjectBase* project, int model) {
  return GetModelDataSection(SourceOf(project), model);
}

// Parses the whole configuration anew on each call. The parsed tree dies with this function, so
// the caller gets a copied section that it has to delete and whose changes do not flow back into
// the project.
ConfigurationSection* GetModelDataSection(const OvStreamSource* source, int model) {
  const CString text = ReadProjectConfigurationText(source);
  if (text.IsEmpty()) return nullptr;
  std::unique_ptr<XMLSection> xml(XMLSection::CreateXMLSectionFromString(text));
  // Moves the parsed tree's position into "ModelData" first, because the "M<model>" name formatted
  // below is looked up relative to it; model 3 is looked for as ModelData/M3.
  if (!xml || !xml->ChangeSubSection("ModelData")) return nullptr;
  CString name;
  name.Format("M%d", model);
  return xml->CopyAndChangeSubSection(name);
}

// For model 2 the name is "ozmira_report_M2.mht" if that stream exists, else "ozmira_report_M2" if
// that one does. With neither, or without a source, the ".mht" name comes back, so a returned name
// is no proof that a report exists.
CString GetModelReportStreamName(const OvStreamSource* source, int model) {
  CString name;
  name.Format("ozmira_report_M%d.mht", model);
  if (source && !source->StreamExists(name)) {
    CString older;
    older.Format("ozmira_report_M%d", model);
    if (source->StreamExists(older)) return older;
  }
  return name;
}

bool HasModelReport(const OvStreamSource* source, int model) {
  // The second existence test is needed because the name is also returned when neither stream is
  // there.
  return source && source->StreamExists(GetModelReportStreamName(source, model));
}

CString ReadModelReport(const OvStreamSource* source, int model) {
  return ReadJoinedLines(source, GetModelReportStreamName(source, model));
}

CString GetDatasetDescription(const DatasetComponents& components) {
  const int variables = components.variables ? static_cast<int>(components.variables->size()) : 0;
  int observations = 0;
  int includedBatches = 0;
  std::vector<CString> excluded;
  // With batch information the observations are summed over the included batches: included batches
  // of 10 and 20 and an excluded one of 5 give 30. The observation list is counted only when there
  // is no batch information.
  if (components.batchInfo) {
    for (int b = 0; b < components.batchInfo->size(); ++b) {
      const OvPointer<BatchInfo> batch = (*components.batchInfo)[b];
      // The batch list may hold empty entries; they count neither as included nor as excluded.
      if (!batch.Get()) continue;
      if (batch->IsIncluded()) {
        observations += batch->GetNumObs();
        ++includedBatches;
      } else {
        excluded.push_back(batch->GetBatchName());
      }
    }
  } else if (components.observations) {
    observations = static_cast<int>(components.observations->size());
  }
  int missing = 0;
  // A cell of exactly -99 counts as missing; float holds that value exactly, so the equality test
  // works. Rows and columns of the matrix are numbered from 1.
  if (const NCDataMatrix<float>* data = components.data)
    for (int i = 1; i <= data->SizeRows(); ++i)
      for (int j = 1; j <= data->SizeColumns(); ++j)
        if ((*data)[i][j] == -99.0f) ++missing;

  // Has to precede the percentage below, which divides by observations * variables. A dataset
  // whose batches are all excluded has no observations here and ends with this message too.
  if (variables == 0 || observations == 0) return "Failed to import data - the dataset is empty.\n";

  char date[64] = "";
  const std::time_t now = std::time(nullptr);
  // When the local time cannot be determined, date keeps its initial empty string and the text
  // starts with "[]".
  if (const std::tm* local = std::localtime(&now)) std::strftime(date, sizeof date, "%c", local);
  CString text, line;
  text.Format("[%s]\n\n", date);
  text += "This dataset was created by Ozmira\n\n";
  line.Format("Number of variables: %d\n", variables);
  text += line;
  line.Format("Number of observations: %d\n", observations);
  text += line;
  // Three missing values in 20 observations of 10 variables give 100 * 3 / 200, shown as "3
  // (1.5%)". The cast to double keeps the product of the two counts from overflowing an int.
  if (missing > 0)
    line.Format("Missing values: %d (%.2g%%)\n", missing, 100.0 * missing / (double(observations) * variables));
  else
    line = "Missing values: 0 (0%)\n";
  text += line;
  if (components.batchInfo) {
    if (includedBatches > 0) {
      line.Format("Number of batches: %d\n", includedBatches);
      text += line;
    }
    if (!excluded.empty()) text += "Excluded batches: " + OvString::FormatStringVector(excluded, ", ", " and ") + "\n";
  }
  return text;
}

// The primary dataset takes index 1, so prediction sets are numbered one lower than their index: 2
// gives "PS1" and 4 gives "PS3".
CString GetDataSetShortName(int datasetIndex) {
  if (datasetIndex <= 1) return "DS1";
  CString name;
  name.Format("PS%d", datasetIndex - 1);
  return name;
}

// "Saving failed." with the reason "No space left on device" becomes "Saving failed.", a blank
// line and "No space left on device."; a reason already ending in ".", "!" or "?" gets no second
// mark. The test for an empty reason also protects the look at its last character, which would
// otherwise lie before the string.
CString WithFailureReason(const char* text, const char* reason) {
  CString message(text != nullptr ? text : "");
  if (reason != nullptr && *reason != '\0') {
    message += CString("\n\n") + reason;
    // The system's texts ("No space left on device") are no sentences.
    const char last = reason[std::strlen(reason) - 1];
    if (last != '.' && last != '!' && last != '?') message += ".";
  }
  return message;
}

// Seven significant digits, not seven decimals: 1234.56789 gives "1234.568", and 12345678 gives
// "1.234568e+07".
CString FormatNumber7(double value) {
  CString text;
  text.Format("%.7g", value);
  return text;
}

// ------------------------------------------------------- stored reports

bool HasModelReport(NCProjectBase* project, int model) { return HasModelReport(SourceOf(project), model); }

CString ReadModelReport(NCProjectBase* project, int model) { return ReadModelReport(SourceOf(project), model); }

void DeleteModelReport(int model, NCProject* project) {
  const OvStreamSource* source = SourceOf(project);
  if (source) {
    const CString name = GetModelReportStreamName(source, model);
    // The name may belong to no stream at all, hence the test. The configuration entry below is
    // removed whether or not a report was found.
    if (source->StreamExists(name)) source->DeleteSource(name);
  }
  OzmiraModel::DeleteModelData(project, model);
}

// Compares only the very start of the text and minds the case, so a leading blank or "from:" makes
// it count as HTML. A text shorter than a prefix simply does not match.
bool IsWebArchiveText(const std::string& text) {
  for (const char* start : {"From:", "MIME-Version: 1.0", "Content-Type: multipart/related;"})
    if (text.compare(0, std::strlen(start), start) == 0) return true;
  return false;
}

bool StoreModelReport(const OvStreamSource* source, int model, const std::string& page, const char* baseFolder) {
  if (!source || page.empty()) return false;
  std::string archive;
  // The page is converted before the output stream is opened, so a failed conversion leaves a
  // report stored earlier as it was.
  if (IsWebArchiveText(page))
    archive = page;
  else if (!HtmlToMht(page, baseFolder ? baseFolder : "", archive))
    return false;
  CString name;
  // Writes under the ".mht" name even if the model still has a stream with the older name.
  // GetModelReportStreamName prefers ".mht", so the new report is the one found from then on.
  name.Format("ozmira_report_M%d.mht", model);
  std::unique_ptr<std::ostream> stream(source->GetOStream(name));
  if (!stream) return false;
  stream->write(archive.data(), static_cast<std::streamsize>(archive.size()));
  stream->flush();
  return !stream->fail();
}

namespace {

// Being local to the function, the hooks are built on first use, so they can be installed even
// while other static objects are still being initialised.
ModelReportHooks& ProjectReportHooks() {
  static ModelReportHooks hooks;
  return hooks;
}

}  // namespace

// Replaces the three hooks together: one left empty in the argument is switched off, not kept from
// before.
void InstallModelReportHooks(const ModelReportHooks& hooks) { ProjectReportHooks() = hooks; }

bool IsModelReportModified() {
  const ModelReportHooks& hooks = ProjectReportHooks();
  // An empty std::function throws when called, so each hook is tested before its use; a missing
  // one reads as "no".
  return hooks.isReportModified && hooks.isReportModified();
}

bool IsModelReportEditedByUser() {
  const ModelReportHooks& hooks = ProjectReportHooks();
  return hooks.isReportEditedByUser && hooks.isReportEditedByUser();
}

bool SaveModelReport(NCProjectBase* project, int model) {
  // Only the open document's project has a report view to take the page from.
  OzmiraProject* current = GetCurrentProject(false);
  if (!current || !project || current->GetProject() != project) return false;
  const ModelReportHooks& hooks = ProjectReportHooks();
  return hooks.saveReport && hooks.saveReport(project, model);
}

// ------------------------------------------------------------- renaming

int RenameDataSet(NCProject* project, const char* oldName, const char* newName) {
  if (!project) return 0;
  const int count = project->GetNumDataSets();
  // Position 1 is the primary dataset, which is never renamed. GetDataSetNumber turns the position
  // into the number that GetDataSet expects.
  for (int n = 2; n <= count; ++n) {
    OvPointer<NCDataSet, MemberFuncDeleter<NCDataSet>> dataSet(project->GetDataSet(project->GetDataSetNumber(n)));
    if (dataSet.Get() && dataSet->GetName() == CString(oldName ? oldName : "")) {
      dataSet->SetName(newName ? newName : "");
      // The dataset object is given up when this loop turn ends, so the new name is saved first.
      // The search stops here: a second set with the same name keeps it.
      dataSet->Save();
      return 0;
    }
  }
  return count;
}

namespace {

bool HasDataSetNamed(NCProject* project, const char* name) {
  for (int n = 2; n <= project->GetNumDataSets(); ++n) {
    OvPointer<NCDataSet, MemberFuncDeleter<NCDataSet>> dataSet(project->GetDataSet(project->GetDataSetNumber(n)));
    if (dataSet.Get() && dataSet->GetName() == CString(name)) return true;
  }
  return false;
}

// Renames the set in a project file that is not open; throws Exception.
void RenameInFile(const CString& path, const char* oldName, const char* newName) {
  CompoundFileStreamSource source(path, CompoundFileStreamSource::GetTempFolderName(GetProjectTempFolder(), path));
  if (source.Open(CompoundFileStreamSource::NewFolder, false) != CompoundFileStreamSource::NoError)
    throw Exception("Error while renaming datasets.");
  // Stays false when the project cannot be initialised, when it is an online project or when
  // closing with the changes fails; the block after the project's scope treats these alike.
  bool closed = false;
  {
    OvPointer<NCProject, MemberFuncDeleter<NCProject>> project(new NCProject);
    project->IAmCreated();
    if (project->Init(&source, false) && NCProject::IsOnlineProject(&source) == 0) {
      // The result is not looked at: a connected file without a set of this name is saved and
      // closed as usual and raises no error.
      RenameDataSet(project.Get(), oldName, newName);
      project->Save();
      closed = source.Close(CompoundFileStreamSource::KeepChanges, false) == CompoundFileStreamSource::NoError;
    }
    project->RemoveProject();
  }
  // Runs after the project object is gone, since that object was initialised on this source.
  // Discarding the changes comes before the throw, so a failed rename is not kept.
  if (!closed) {
    source.Close(CompoundFileStreamSource::DiscardChanges, false);
    throw Exception("Error while renaming datasets.");
  }
}

}  // namespace

bool RenamePredictionSet(const char* oldName, const char* newName) {
  // A null name counts as an empty one. Equal names end here, before the clash test, which would
  // otherwise find the set itself and report it as a duplicate.
  if (CString(oldName ? oldName : "") == CString(newName ? newName : "")) return false;
  OzmiraProject* current = GetCurrentProject(false);
  NCProject* project = current ? current->GetProject() : nullptr;
  if (!project) return false;
  if (HasDataSetNamed(project, newName)) {
    CString text;
    text.Format("There's already a prediction set called %s.", newName);
    OvMessageBox(nullptr, text, OvSystemInfo::GetApplicationName(), MB_OK);
    return false;
  }
  // The connected project files are opened and saved one by one: that can
  // take a while.
  OzmiraWaitPopup popup("Please wait while the prediction set is renamed. ");
  RenameDataSet(project, oldName, newName);
  // Connected files are visited only for a project with filters, a batch project, or an
  // upper-level project that is open as the secondary one; for others the rename above is all.
  if (!current->GetFilterSettings().filters.empty() || project->IsBatchProject() ||
      (project->IsUpperLevel() && current->IsSecondary())) {
    const CString linked = GetLinkedProjectPath(project->IsUpperLevel());
    for (const CString& file : GetConnectedProjectFiles()) {
      // A file that is missing, or that cannot be both read and written, is passed over without a
      // message.
      if (::access(file, R_OK | W_OK) != 0) continue;
      try {
        // The linked project is renamed through its already loaded object, not by opening its file
        // a second time with RenameInFile.
        if (!linked.IsEmpty() && OvComparePaths(file, linked)) {
          if (OzmiraProject* other = GetCurrentProject(true); other && other->GetProject())
            RenameDataSet(other->GetProject(), oldName, newName);
        } else {
          RenameInFile(file, oldName, newName);
        }
      } catch (const Exception&) {
        // Each failed file is told by name; the others are still renamed.
        CString text;
        text.Format("Error while renaming datasets.\n%s", file.GetString());
        OvMessageBox(nullptr, text, OvSystemInfo::GetApplicationName(), MB_OK);
      }
    }
  }
  // Whichever road renamed it (the ribbon, a list's task pane), the windows
  // and choices named after the set follow.
  ApplicationSignals::Instance().PredictionSetsChanged();
  return true;
}

// ------------------------------------------------------- wavelength axes

int FindNumericVariableIDIndex(NCProject* project) {
  if (!project)
    if (OzmiraProject* current = GetCurrentProject(false)) project = current->GetProject();
  if (!project) return -1;
  OvPointer<NCDataSet, MemberFuncDeleter<NCDataSet>> dataSet(project->GetDataSet(1));
  if (!dataSet.Get() || !dataSet->GetVarIDs()) return -1;
  const NCVariables* variables = project->GetVariables();
  // Judges an ID row by the first 100 variables at most, which bounds the parsing for wide
  // datasets.
  const int count = std::min(100, dataSet->GetVarIDs()->Size());
  for (int i = 2; i <= variables->GetNumVarObsIDs(); ++i) {
    std::vector<double> numbers;
    // Without variables the loop below would not run and a row would pass as numeric with no
    // number read.
    bool numeric = count > 0;
    for (int v = 1; v <= count && numeric; ++v) {
      const char* text = variables->GetUserID((*dataSet->GetVarIDs())[v], i);
      char* end = nullptr;
      const double value = text ? OvString::ovstrtod(text, &end) : 0.0;
      // The whole text has to be a number: "1100.5" passes, while "1100 nm" stops at the blank and
      // fails, as does an empty or null ID. The order matters, because end is still null when text
      // is. One failure ends the row.
      numeric = text && *text && end != text && *end == '\0';
      if (numeric) numbers.push_back(value);
    }
    if (numeric && IsEvenlySpaced(numbers)) return i;
  }
  return -1;
}
