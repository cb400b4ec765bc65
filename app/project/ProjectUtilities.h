#pragma once
// Small services shared by the project object, the active model and project
// creation: dataset texts and short names.
#include "platform/classlib/CString.h"

class ConfigurationSection;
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

// The text shown after a dataset was imported: the date, the counts of
// variables, observations, missing values and, for batch data, batches.
CString GetDatasetDescription(const DatasetComponents& components);
// "DS1" for the primary dataset (1 or less), "PS<n-1>" for prediction sets.
CString GetDataSetShortName(int datasetIndex);
// The number with "%.7g".
CString FormatNumber7(double value);
