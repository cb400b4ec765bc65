#include "app/project/ProjectUtilities.h"

#include <cstdio>
#include <ctime>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "dataset/batch/BatchInfo.h"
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

OvStreamSource* SourceOf(NCProjectBase* project) { return project ? project->GetDataSource() : nullptr; }

// The stream's lines joined without their line breaks.
CString ReadJoinedLines(const OvStreamSource* source, const char* name) {
  std::unique_ptr<std::istream> stream(source ? source->GetIStream(name) : nullptr);
  CString text;
  if (!stream) return text;
  std::string line;
  while (std::getline(*stream, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    text += line.c_str();
  }
  return text;
}

}  // namespace

CString ReadProjectConfigurationText(NCProjectBase* project) { return ReadProjectConfigurationText(SourceOf(project)); }

CString ReadProjectConfigurationText(const OvStreamSource* source) {
  if (!source) return CString();
  if (source->StreamExists(kConfigurationStream)) return ReadJoinedLines(source, kConfigurationStream);
  CString text;
  if (!source->StreamExists(kLegacyConfigurationStream)) return text;
  std::unique_ptr<std::istream> stream(source->GetIStream(kLegacyConfigurationStream));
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
  stream->flush();
  return !stream->fail();
}

ConfigurationSection* GetModelDataSection(NCProjectBase* project, int model) {
  return GetModelDataSection(SourceOf(project), model);
}

ConfigurationSection* GetModelDataSection(const OvStreamSource* source, int model) {
  const CString text = ReadProjectConfigurationText(source);
  if (text.IsEmpty()) return nullptr;
  std::unique_ptr<XMLSection> xml(XMLSection::CreateXMLSectionFromString(text));
  if (!xml || !xml->ChangeSubSection("ModelData")) return nullptr;
  CString name;
  name.Format("M%d", model);
  return xml->CopyAndChangeSubSection(name);
}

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
  if (components.batchInfo) {
    for (int b = 0; b < components.batchInfo->size(); ++b) {
      const OvPointer<BatchInfo> batch = (*components.batchInfo)[b];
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
  if (const NCDataMatrix<float>* data = components.data)
    for (int i = 1; i <= data->SizeRows(); ++i)
      for (int j = 1; j <= data->SizeColumns(); ++j)
        if ((*data)[i][j] == -99.0f) ++missing;

  if (variables == 0 || observations == 0) return "Failed to import data - the dataset is empty.\n";

  char date[64] = "";
  const std::time_t now = std::time(nullptr);
  if (const std::tm* local = std::localtime(&now)) std::strftime(date, sizeof date, "%c", local);
  CString text, line;
  text.Format("[%s]\n\n", date);
  text += "This dataset was created by Ozmira\n\n";
  line.Format("Number of variables: %d\n", variables);
  text += line;
  line.Format("Number of observations: %d\n", observations);
  text += line;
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

CString GetDataSetShortName(int datasetIndex) {
  if (datasetIndex <= 1) return "DS1";
  CString name;
  name.Format("PS%d", datasetIndex - 1);
  return name;
}

CString FormatNumber7(double value) {
  CString text;
  text.Format("%.7g", value);
  return text;
}
