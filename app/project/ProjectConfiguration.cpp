/*
 * Moves per-model settings between a project's stream source and its configuration XML. Nothing is
 * cached: a read parses the stored text into a fresh document and steps down to one element under
 * "ModelData", while a write parses it, changes that element and flushes the whole document back.
 * The functions taking a stream source do this work, and the overloads taking a project forward to
 * them. The functions taking an OzmiraModel copy between the stored settings and the live model.
 * On loading they also rebuild its observation classes, and on saving they read the old element
 * before it is replaced.
 */
#include "app/project/ProjectConfiguration.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "app/project/ObservationGroups.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "app/project/ProjectUtilities.h"
#include "app/templates/TemplateConfiguration.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/project/NCProjectBase.h"
#include "model/projection/ProjectionModel.h"
#include "project/core/NCProject.h"
#include "utilities/Exception.h"
#include "utilities/config/ConfigurationSection.h"
#include "utilities/config/XMLSection.h"
#include "utilities/streamsource/OvStreamSource.h"

namespace {

// Sections obtained from CreateSubSection and CopyAndChangeSubSection are owned by the code here
// and released at the end of their scope.
typedef std::unique_ptr<ConfigurationSection> SectionPtr;

const char kModelDataElement[] = "ModelData";
const char kTemplateElement[] = "Template";

OvStreamSource* ConfigurationSourceOf(NCProjectBase* project) { return project ? project->GetDataSource() : nullptr; }

// Model 5 gives "M5". Prediction set elements sit under the same parent but start with "PS", so
// equal numbers do not collide.
CString ModelElementName(int model) {
  CString name;
  name.Format("M%d", model);
  return name;
}

// The stored configuration parsed, or null when there is none or it is no
// XML.
std::unique_ptr<XMLSection> ParsedConfiguration(const OvStreamSource* source) {
  const CString text = ReadProjectConfigurationText(source);
  if (text.IsEmpty()) return nullptr;
  return std::unique_ptr<XMLSection>(XMLSection::CreateXMLSectionFromString(text));
}

// The document to write into (the stored one, or an empty one when there
// is none or it cannot be parsed) and its "ModelData" element, reused when
// present. A document whose root is another element cannot take a second
// root, so it is replaced as an unreadable one would be.
struct WritableConfiguration {
  // Declared before modelData so that it is destroyed after it. Whatever is changed through
  // modelData has to end up in this document, because WriteTo flushes nothing else.
  std::unique_ptr<XMLSection> document;
  SectionPtr modelData;

  explicit WritableConfiguration(const OvStreamSource* source, bool requireModelData = false) {
    document = ParsedConfiguration(source);
    // With requireModelData, a document that parses but has no "ModelData" is dropped too, instead
    // of gaining the element beside its other content.
    if (document && requireModelData && !document->HasSection(kModelDataElement, 1)) document.reset();
    if (document) {
      try {
        // The exception is how a document with a foreign root shows itself. It is turned into a
        // null modelData, which the next step takes as the sign to start afresh.
        modelData.reset(document->CreateSubSection(kModelDataElement));
      } catch (const Exception&) {
        modelData.reset();
      }
    }
    // Reached without a usable document, after one was dropped, or after the exception. modelData
    // is null at this point, so no section outlives the document that is replaced.
    if (!modelData) {
      document = std::make_unique<XMLSection>();
      modelData.reset(document->CreateSubSection(kModelDataElement));
    }
  }

  bool WriteTo(const OvStreamSource* source) const {
    CString text;
    // The text is built completely in memory first, so a failed flush leaves the stream as it was.
    if (!document->Flush(text, true, false)) return false;
    return WriteProjectConfigurationText(source, text);
  }
};

// A number at the start of the text, as the label settings of older
// configurations were read ("2 rows" reads 2); false without one.
bool ReadLeadingInt(const ConfigurationSection& section, const char* key, int& value) {
  CString text;
  if (!section.ReadKey(key, text)) return false;
  const char* begin = text.GetString();
  char* end = nullptr;
  // strtol skips leading blanks and accepts a sign, so " -1" reads -1. When there are no digits,
  // end stays at begin and value is left untouched.
  const long number = std::strtol(begin, &end, 10);
  if (end == begin) return false;
  value = static_cast<int>(number);
  return true;
}

// The results are ignored on purpose: a key that is missing or has no leading number leaves the
// label's current value, so a limit length that was -1 stays -1.
void ReadLabels(const ConfigurationSection& section, StoredLabelSettings& labels) {
  ReadLeadingInt(section, "VariableIDLabel", labels.variableIDLabel);
  ReadLeadingInt(section, "VarLabelLimitStart", labels.varLabelLimitStart);
  ReadLeadingInt(section, "VarLabelLimitLength", labels.varLabelLimitLength);
  ReadLeadingInt(section, "ObservationIDLabel", labels.observationIDLabel);
  ReadLeadingInt(section, "ObsLabelLimitStart", labels.obsLabelLimitStart);
  ReadLeadingInt(section, "ObsLabelLimitLength", labels.obsLabelLimitLength);
  // The axis label only when the whole text is a number (ReadInt may set
  // its value before refusing the text).
  int axis = 0;
  if (section.ReadInt("XAxisLabel", axis)) labels.xAxisLabel = axis;
}

// The key names must match those in ReadLabels. All seven are written even at their defaults, so a
// saved element carries the complete set.
void WriteLabels(ConfigurationSection& section, const StoredLabelSettings& labels) {
  section.WriteInt("XAxisLabel", labels.xAxisLabel);
  section.WriteInt("VariableIDLabel", labels.variableIDLabel);
  section.WriteInt("VarLabelLimitStart", labels.varLabelLimitStart);
  section.WriteInt("VarLabelLimitLength", labels.varLabelLimitLength);
  section.WriteInt("ObservationIDLabel", labels.observationIDLabel);
  section.WriteInt("ObsLabelLimitStart", labels.obsLabelLimitStart);
  section.WriteInt("ObsLabelLimitLength", labels.obsLabelLimitLength);
}

// The low four bits hold the method: 24 & 15 is 8 and passes, 20 & 15 is 4 and does not.
bool IsO2PLSType(int type) { return type != 255 && (type & 15) == 8; }

}  // namespace

int ReadStoredActiveModel(const OvStreamSource* source) {
  const std::unique_ptr<XMLSection> document = ParsedConfiguration(source);
  // ChangeSubSection moves the document's own position, so the key below is read from "ModelData"
  // and not from the root.
  if (!document || !document->ChangeSubSection(kModelDataElement)) return -1;
  int model = -1;
  // A refused read returns -1 explicitly, because ReadInt may already have changed model.
  if (!document->ReadInt("ActiveModel", model)) return -1;
  return model;
}

int ReadStoredActiveModel(NCProjectBase* project) { return ReadStoredActiveModel(ConfigurationSourceOf(project)); }

bool LoadProjectConfiguration(const OvStreamSource* source, int model, StoredModelSettings& settings,
                              TemplateConfiguration& configuration) {
  const std::unique_ptr<XMLSection> document = ParsedConfiguration(source);
  const CString name = ModelElementName(model);
  // Steps down to ModelData/M<n> inside the document itself; the keys below are relative to that
  // position. Leaving here has touched neither settings nor configuration.
  if (!document || !document->ChangeSubSection(kModelDataElement) || !document->ChangeSubSection(name)) return false;
  const XMLSection& element = *document;

  if (element.HasSection(kTemplateElement, 1)) {
    // A separate section is opened for the template so that element stays positioned on M<n>; the
    // keys read after this block depend on that.
    const SectionPtr templateSection(element.CopyAndChangeSubSection(kTemplateElement));
    templateSection->ReadKey("Name", configuration.name);
    templateSection->ReadKey("Path", configuration.path);
    configuration.Read(templateSection.get());
    settings.hasTemplate = true;
  }
  // Presence is tested apart from the content, so a stored empty list still counts as stored. The
  // clear keeps entries the caller had from mixing with the stored ones.
  if (element.HasKey("ActivePredictionsets")) {
    settings.activePredictionSets.clear();
    element.ReadIntVector("ActivePredictionsets", settings.activePredictionSets);
    settings.hasActivePredictionSets = true;
  }
  // These two flags take the result of the read and so fall back to false when the key is missing,
  // whereas hasTemplate and hasActivePredictionSets are only ever raised. Pass fresh settings to
  // get flags that describe this element alone.
  settings.hasColorByVariable = element.ReadKey("ColorByVariable", settings.colorByVariable);
  settings.hasPlsdaVariable = element.ReadKey("PLSDAVariable", settings.plsdaVariable);
  element.ReadBool("IsOPLSDAGenerated", settings.oplsdaGenerated);
  element.ReadKey("OPLSDAVariable", settings.oplsdaVariable);
  ReadLabels(element, settings.labels);
  return true;
}

bool LoadProjectConfiguration(NCProjectBase* project, int model, StoredModelSettings& settings,
                              TemplateConfiguration& configuration) {
  return LoadProjectConfiguration(ConfigurationSourceOf(project), model, settings, configuration);
}

bool SaveProjectConfiguration(const OvStreamSource* source, int model, int modelType,
                              const StoredModelSettings& settings, const TemplateConfiguration& configuration) {
  // The model's element is rebuilt from the arguments alone: a key it held before survives only if
  // it is written again below. Elements of other models are not touched.
  WritableConfiguration stored(source);
  stored.modelData->WriteInt("ActiveModel", model);
  const CString name = ModelElementName(model);
  // Removed and appended anew, so the model saved last comes last.
  while (stored.modelData->HasSection(name, 1)) {
    // The loop also clears repeated elements of the same name. The break matters: if a deletion
    // failed, HasSection would stay true and the loop would never end.
    const SectionPtr old(stored.modelData->CopyAndChangeSubSection(name));
    if (!old || !old->DeleteSection()) break;
  }
  SectionPtr element(stored.modelData->CreateSubSection(name));
  element->WriteIntVector("ActivePredictionsets", settings.activePredictionSets);
  // When the condition fails, the three keys are absent from the new element. A later load then
  // finds no "PLSDAVariable" and takes the grouping from the template instead.
  if (!settings.oplsdaVariable.IsEmpty() && !IsO2PLSType(modelType)) {
    element->WriteKey("OPLSDAVariable", settings.oplsdaVariable);
    element->WriteKey("PLSDAVariable", settings.plsdaVariable);
    element->WriteBool("IsOPLSDAGenerated", settings.oplsdaGenerated);
  }
  WriteLabels(*element, settings.labels);
  const SectionPtr templateSection(element->CreateSubSection(kTemplateElement));
  templateSection->WriteKey("Name", configuration.GetName());
  configuration.Write(templateSection.get(), false);
  return stored.WriteTo(source);
}

bool SaveProjectConfiguration(NCProjectBase* project, int model, int modelType, const StoredModelSettings& settings,
                              const TemplateConfiguration& configuration) {
  return SaveProjectConfiguration(ConfigurationSourceOf(project), model, modelType, settings, configuration);
}

bool StoreNewModelConfiguration(const OvStreamSource* source, int model, const std::vector<int>& activePredictionSets,
                                int autoFitMaxNumComponents, const TemplateConfiguration& configuration) {
  WritableConfiguration stored(source, true);
  stored.modelData->WriteInt("ActiveModel", model);
  // An existing element is reused here, so a model built again under the same number keeps its
  // place among the others, unlike in SaveProjectConfiguration.
  SectionPtr element(stored.modelData->CreateSubSection(ModelElementName(model)));
  element->WriteIntVector("ActivePredictionsets", activePredictionSets);
  element->WriteInt("AutoFitMaxNumComponents", autoFitMaxNumComponents);
  // A template left from an earlier build of this number would mix its
  // sections with the new ones.
  while (element->HasSection(kTemplateElement, 1)) {
    const SectionPtr old(element->CopyAndChangeSubSection(kTemplateElement));
    if (!old || !old->DeleteSection()) break;
  }
  const SectionPtr templateSection(element->CreateSubSection(kTemplateElement));
  templateSection->WriteKey("Name", configuration.GetName());
  templateSection->WriteKey("Path", configuration.path);
  configuration.Write(templateSection.get(), false);
  return stored.WriteTo(source);
}

// The document is written back even when the model had no element. "ActiveModel" is left as it is,
// even if it names the removed model.
bool DeleteModelData(const OvStreamSource* source, int model) {
  WritableConfiguration stored(source);
  const CString name = ModelElementName(model);
  while (stored.modelData->HasSection(name, 1)) {
    const SectionPtr old(stored.modelData->CopyAndChangeSubSection(name));
    if (!old || !old->DeleteSection()) break;
  }
  return stored.WriteTo(source);
}

bool DeleteModelData(NCProjectBase* project, int model) { return DeleteModelData(ConfigurationSourceOf(project), model); }

namespace {

CString PredictionSetElementName(int dataSet) {
  CString name;
  name.Format("PS%d", dataSet);
  return name;
}

// Adds the IDs found in the key's text to answers with the given flag; entries already there stay
// unless the same ID is listed. "3;17" yields 3 and 17.
void ReadObservationList(const ConfigurationSection& section, const char* key, bool exclude,
                         std::map<unsigned long, bool>& answers) {
  CString text;
  if (!section.ReadKey(key, text)) return;
  const char* at = text.GetString();
  while (*at != '\0') {
    char* end = nullptr;
    const unsigned long id = std::strtoul(at, &end, 10);
    // No number starts here, so one character, such as the separator, is skipped. Without this
    // step the loop would stand still.
    if (end == at) {
      ++at;
      continue;
    }
    answers[id] = exclude;
    at = end;
  }
}

// The map is ordered by ID, so the list ascends: {3: true, 5: false, 9: true} gives "3;9" for
// exclude true and "5" for false. An empty result tells the caller to leave the key out.
CString ObservationList(const std::map<unsigned long, bool>& answers, bool exclude) {
  std::string text;
  for (const auto& [id, excluded] : answers)
    if (excluded == exclude) text += (text.empty() ? "" : ";") + std::to_string(id);
  return CString(text.c_str());
}

}  // namespace

bool LoadPredictionSetAnswers(const OvStreamSource* source, int dataSet, const CString& name,
                              std::map<unsigned long, bool>& answers) {
  const std::unique_ptr<XMLSection> document = ParsedConfiguration(source);
  if (!document || !document->ChangeSubSection(kModelDataElement) ||
      !document->ChangeSubSection(PredictionSetElementName(dataSet)))
    return false;
  CString stored;
  // The name is checked before any list is read, so answers belonging to another set never reach
  // the caller's map.
  if (!document->ReadKey("Name", stored) || stored != name) return false;
  ReadObservationList(*document, "ExcludedObservations", true, answers);
  // Read second, so an ID that appears in both lists ends up as kept.
  ReadObservationList(*document, "KeptObservations", false, answers);
  return true;
}

bool SavePredictionSetAnswers(const OvStreamSource* source, int dataSet, const CString& name,
                              const std::map<unsigned long, bool>& answers) {
  WritableConfiguration stored(source);
  const CString element = PredictionSetElementName(dataSet);
  while (stored.modelData->HasSection(element, 1)) {
    const SectionPtr old(stored.modelData->CopyAndChangeSubSection(element));
    if (!old || !old->DeleteSection()) break;
  }
  // With no answers the old element is simply gone, and LoadPredictionSetAnswers returns false for
  // this set. Otherwise the name is stored too, since loading compares it.
  if (!answers.empty()) {
    const SectionPtr section(stored.modelData->CreateSubSection(element));
    section->WriteKey("Name", name.GetString());
    const CString excluded = ObservationList(answers, true), kept = ObservationList(answers, false);
    if (!excluded.IsEmpty()) section->WriteKey("ExcludedObservations", excluded.GetString());
    if (!kept.IsEmpty()) section->WriteKey("KeptObservations", kept.GetString());
  }
  return stored.WriteTo(source);
}

// Example: dataset IDs {10, 20, 30, 40}, model IDs {20, 40}, names {A, B} and classes {1, 2, 0, 2}
// become names {B} and classes {2, 2}. The 2 still means the second name of the full list, so it
// must not be used as an index into the narrowed names.
void NarrowClassesToModel(const std::vector<unsigned long>& datasetIDs, const std::vector<unsigned long>& modelIDs,
                          std::vector<CString>& classNames, std::vector<int>& observationClasses) {
  // Only the counts are compared, which relies on the model's IDs being drawn from the dataset's.
  if (modelIDs.size() >= datasetIDs.size()) return;
  const std::set<unsigned long> inModel(modelIDs.begin(), modelIDs.end());
  std::vector<int> classes;
  std::vector<CString> names;
  // Entries are matched by position, so the shorter of the two lists sets the end. The result
  // follows the dataset's order, not that of modelIDs.
  for (std::size_t i = 0; i < datasetIDs.size() && i < observationClasses.size(); ++i) {
    if (!inModel.count(datasetIDs[i])) continue;
    const int c = observationClasses[i];
    // Stored before the range check, so an observation without a class keeps its entry and the
    // list stays aligned with the model's observations; it merely adds no name.
    classes.push_back(c);
    if (c < 1 || c > static_cast<int>(classNames.size())) continue;
    const CString& name = classNames[c - 1];
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  // Swapped only after the loop, because the lookups above need the full list of names.
  classNames.swap(names);
  observationClasses.swap(classes);
}

namespace {

// Copies a 1-based library vector into a 0-based one; a null pointer gives an empty list.
std::vector<unsigned long> IdList(const NCIntegralVector<unsigned long, 0>* ids) {
  std::vector<unsigned long> list;
  if (ids)
    for (int i = 1; i <= ids->Size(); ++i) list.push_back((*ids)[i]);
  return list;
}

// The class of every primary-dataset observation from the grouping column
// of an older configuration (an observation ID column or a qualitative
// variable, by the group-by rules), and the class names; none for a
// quantitative column.
void ClassesFromGroupingColumn(OzmiraProject& project, const CString& column, std::vector<CString>& names,
                               std::vector<int>& classes) {
  names.clear();
  classes.clear();
  GroupBySettings plain;
  plain.column = column;
  // The lists are emptied again on failure, because callers recognise "no classes" by empty lists.
  if (!ComputeGroupsForColumn(project, 1, plain, names, classes)) {
    names.clear();
    classes.clear();
  }
}

// The same from an OPLS-DA class column, which the group comparison may
// have made of numbers: its values stand for the classes as they are.
void ClassesFromClassColumn(OzmiraProject& project, const CString& column, std::vector<CString>& names,
                            std::vector<int>& classes) {
  ClassesFromGroupingColumn(project, column, names, classes);
  // The numeric reading is only a fallback: it is skipped when grouping gave classes, and also
  // when the column is an observation ID label, which has no variable values to read.
  if (!classes.empty() || ObservationIDLabelExists(project, column)) return;
  const int variable = project.FindVariable(column);
  if (variable < 1) return;
  std::vector<CString> cells;
  // Numbers become text so that values which format alike fall into one class. A value of -99
  // becomes an empty cell, so no class is named after it.
  for (float value : project.GetVariableValues(variable))
    cells.push_back(value == -99.0f ? CString() : FormatNumber7(value));
  NumberObservationGroups(cells, names, classes);
}

}  // namespace

bool LoadProjectConfiguration(OzmiraModel& model, TemplateConfiguration* configuration) {
  // Stands in when the caller passes no configuration. The template still has to be read then,
  // because its grouping column can end up in the model below.
  TemplateConfiguration local;
  TemplateConfiguration& target = configuration ? *configuration : local;
  NCProject* ncProject = model.GetNCProject();
  OzmiraProject* project = model.GetProject();
  const int n = model.GetModelNumber();
  StoredModelSettings settings;
  // Reset before the early return, so a model without a stored element does not keep the flag from
  // an earlier load. Its other fields are left alone in that case.
  model.templateStored = false;
  if (!ncProject || !LoadProjectConfiguration(ncProject->GetDataSource(), n, settings, target)) return true;
  model.templateStored = settings.hasTemplate;

  if (settings.hasActivePredictionSets) {
    model.activePredictionSets = settings.activePredictionSets;
    // Only the project's active model decides which sets are active: an
    // object made to answer questions about another model must not change
    // them.
    if (project && project->GetActiveModel().get() == &model) {
      try {
        // If this throws, templateStored and activePredictionSets are already set, while the
        // grouping and class fields still hold their earlier values.
        project->SetActivePredictionSets(settings.activePredictionSets);
      } catch (const Exception& e) {
        throw Exception("Unable to find all prediction sets in the otp.", e);
      }
    }
  }
  if (settings.hasColorByVariable) {
    target.colorBy.type = ColorBySettings::ByColumn;
    target.colorBy.value = settings.colorByVariable;
    target.colorBy.index = 0;
  }

  // A "PLSDAVariable" of older configurations wins over the template's
  // grouping column.
  const CString plsda = settings.hasPlsdaVariable ? settings.plsdaVariable : CString();
  if (settings.hasPlsdaVariable) {
    // Reset first, so that no other grouping setting the model had is combined with the stored
    // column.
    model.groupBy.Reset();
    model.groupBy.column = plsda;
  } else {
    model.groupBy = target.groupBy;
  }
  model.oplsdaGenerated = settings.oplsdaGenerated;
  model.oplsdaVariable = settings.oplsdaVariable;
  model.oplsdaVariableRead = !settings.oplsdaVariable.IsEmpty();
  // plsdaVariable changes only along with a stored OPLS-DA variable, and becomes empty when the
  // element has no "PLSDAVariable".
  if (model.oplsdaVariableRead) model.plsdaVariable = plsda;

  std::vector<CString> names;
  std::vector<int> classes;
  // A non-empty "PLSDAVariable" decides the classes. The OPLS-DA variable is used only without it
  // and only for types whose low four bits are 4, such as 20.
  if (project && !plsda.IsEmpty()) {
    ClassesFromGroupingColumn(*project, plsda, names, classes);
  } else if (project && model.oplsdaVariableRead && (model.GetModelType(true) & 15) == 4) {
    ClassesFromClassColumn(*project, model.oplsdaVariable, names, classes);
    // Runs after the "ColorByVariable" step on purpose: it replaces the column colouring chosen
    // there, even when no classes were found.
    target.colorBy.type = ColorBySettings::Default;
    target.colorBy.value = model.oplsdaVariable;
  }
  // When either list is empty, the model keeps the class lists it already had.
  if (!names.empty() && !classes.empty()) {
    // The full list is kept before narrowing because the class numbers go on counting in it: an
    // observation of class 3 stays 3 even if only one name remains in classNames.
    model.worksetClassNames = names;
    // The project counts a use of the dataset for the caller.
    const OvPointer<const NCDataSet, MemberFuncDeleter<const NCDataSet>> dataSet(
        static_cast<const NCProject*>(ncProject)->GetDataSet(1));
    const ProjectionModel* fitted = model.GetModel();
    // Without a dataset or a fitted model there is nothing to narrow by, and the classes stay one
    // per dataset observation.
    if (dataSet.Get() && fitted)
      NarrowClassesToModel(IdList(dataSet->GetObservationIDs()), IdList(fitted->GetObsIDs()), names, classes);
    model.classNames = names;
    model.observationClasses = classes;
  }
  return true;
}

bool SaveProjectConfiguration(OzmiraModel& model) {
  NCProject* ncProject = model.GetNCProject();
  if (!ncProject) return false;
  const OvStreamSource* source = ncProject->GetDataSource();
  const int n = model.GetModelNumber();
  // Without a document, the template stored for the model so far.
  StoredModelSettings stored;
  TemplateConfiguration configuration;
  // Must come before the save, which deletes the element being read here. The result is ignored:
  // when nothing is stored, the defaults are written.
  LoadProjectConfiguration(source, n, stored, configuration);

  StoredModelSettings settings;
  // Carried over from the old element, since the rebuilt one would otherwise fall back to default
  // labels.
  settings.labels = stored.labels;
  settings.activePredictionSets =
      model.GetProject() ? model.GetProject()->GetActivePredictionSets() : model.activePredictionSets;
  settings.oplsdaVariable = model.oplsdaVariable;
  settings.plsdaVariable = model.plsdaVariable;
  settings.oplsdaGenerated = model.oplsdaGenerated;
  // Holds the outcome of the configuration alone; the report below is handled even when this
  // failed and does not affect the return value.
  const bool saved = SaveProjectConfiguration(source, n, model.GetModelType(true), settings, configuration);
  // The report goes with the model's data when it changed or none is stored.
  if (IsModelReportModified() || !HasModelReport(source, n)) SaveModelReport(ncProject, n);
  return saved;
}

// A null project is ignored, and a failed write is not reported to the caller.
void DeleteProjectConfiguration(NCProject* project, int model) {
  if (project) DeleteModelData(project->GetDataSource(), model);
}
