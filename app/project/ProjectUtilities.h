#pragma once
// Small services shared by the project object, the active model and project
// creation: dataset texts and short names.
#include <functional>
#include <string>

#include "platform/classlib/CString.h"

class ConfigurationSection;
class NCProject;
class DatasetComponents;
class NCProjectBase;
class OvStreamSource;

// The project configuration, the XML text of the stream
// "ozmira_project_config.xml"; empty when the project has none.
CString ReadProjectConfigurationText(NCProjectBase* project);
CString ReadProjectConfigurationText(const OvStreamSource* source);
// Replaces the stream's content; false when the stream reported an error.
// A project without stream source writes nothing and gives true.
bool WriteProjectConfigurationText(NCProjectBase* project, const char* text);
bool WriteProjectConfigurationText(const OvStreamSource* source, const char* text);
// The "ModelData"/"M<model>" section of the configuration, owned by the
// caller; null when there is none.
ConfigurationSection* GetModelDataSection(NCProjectBase* project, int model);
ConfigurationSection* GetModelDataSection(const OvStreamSource* source, int model);
// The stored report of a model: "ozmira_report_M<n>.mht", or the older
// "ozmira_report_M<n>" when only that one is there.
CString GetModelReportStreamName(const OvStreamSource* source, int model);
bool HasModelReport(const OvStreamSource* source, int model);
CString ReadModelReport(const OvStreamSource* source, int model);
bool HasModelReport(NCProjectBase* project, int model);
CString ReadModelReport(NCProjectBase* project, int model);
// Deletes the stored report of the model and its configuration entry.
void DeleteModelReport(int model, NCProject* project);
// Stores a report page (HTML, or a web archive already) as
// "ozmira_report_M<n>.mht"; the page's local files are looked for in
// baseFolder. False when the archive could not be made or written.
bool StoreModelReport(const OvStreamSource* source, int model, const std::string& page, const char* baseFolder);
// The report of the open document's report view stored for the model; false
// for another project than the open document's, or without a report view.
bool SaveModelReport(NCProjectBase* project, int model);
// Whether the open document's report changed since it was loaded or stored
// (by the program's refills too): the page then goes with the model's data.
bool IsModelReportModified();
// Whether the user changed the open document's report since it was loaded
// or stored with the project: an edit that closing would lose.
bool IsModelReportEditedByUser();
// The report view's part of the three above, installed by the report code;
// until then no report is stored and none counts as changed.
struct ModelReportHooks {
  std::function<bool(NCProjectBase* project, int model)> saveReport;
  std::function<bool()> isReportModified;
  std::function<bool()> isReportEditedByUser;
};
void InstallModelReportHooks(const ModelReportHooks& hooks);
// Whether a text is a web archive already rather than an HTML page.
bool IsWebArchiveText(const std::string& text);

// The text shown after a dataset was imported: the date, the counts of
// variables, observations, missing values and, for batch data, batches.
CString GetDatasetDescription(const DatasetComponents& components);
// "DS1" for the primary dataset (1 or less), "PS<n-1>" for prediction sets.
CString GetDataSetShortName(int datasetIndex);
// The number with "%.7g".
CString FormatNumber7(double value);
// A failure's message, then a blank line and why it failed when the reason
// is known (a message box shows the reason apart, a run without a window
// on the same line).
CString WithFailureReason(const char* text, const char* reason);

// Renames the first prediction set (dataset 2 and up) named oldName; 0 when
// renamed, else the number of datasets.
int RenameDataSet(NCProject* project, const char* oldName, const char* newName);
// Renames a prediction set of the open document's project and of its
// connected project files; false when nothing was renamed.
bool RenamePredictionSet(const char* oldName, const char* newName);
// The first secondary variable ID row (2 and up) of the project's dataset 1
// whose identifiers are evenly spaced numbers; -1 when none. Without a
// project, the open document's.
int FindNumericVariableIDIndex(NCProject* project = nullptr);
