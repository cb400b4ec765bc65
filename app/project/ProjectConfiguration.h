#pragma once
// The project configuration: the XML text of the stream
// "ozmira_project_config.xml" that keeps, per model, what the project file
// itself does not store (the report template of the model, its active
// prediction sets, the class variables of discriminant models, the
// document's label settings) and the model that was active last.
//
//   <ModelData ActiveModel="3">
//     <M5 ActivePredictionsets="0;2" XAxisLabel="0" ...><Template Name="..." .../></M5>
//     <M3 .../>
//   </ModelData>
//
// Writing a model's settings removes its element and appends a new one, so
// the model saved last comes last. These functions work on the stream
// source alone, so they serve the project object and the tests alike.
#include <map>
#include <vector>

#include "platform/classlib/CString.h"

class NCProjectBase;
class OvStreamSource;
class TemplateConfiguration;

// The document's label settings kept with each model.
struct StoredLabelSettings {
  int xAxisLabel = 0;
  int variableIDLabel = 0;
  int varLabelLimitStart = 0;
  int varLabelLimitLength = -1;
  int observationIDLabel = 0;
  int obsLabelLimitStart = 0;
  int obsLabelLimitLength = -1;

  bool operator==(const StoredLabelSettings&) const = default;
};

// The settings of one model element M<n>. Reading leaves every value whose
// key is missing as the caller set it; the has... flags tell which of the
// keys that change behaviour were present.
struct StoredModelSettings {
  // "ActivePredictionsets": the active prediction sets (0 the workset).
  std::vector<int> activePredictionSets;
  bool hasActivePredictionSets = false;
  // "OPLSDAVariable", "PLSDAVariable", "IsOPLSDAGenerated".
  CString oplsdaVariable;
  CString plsdaVariable;
  bool hasPlsdaVariable = false;
  bool oplsdaGenerated = false;
  // "ColorByVariable" of older configurations; never written.
  CString colorByVariable;
  bool hasColorByVariable = false;
  StoredLabelSettings labels;
  // The element had a "Template" child, read into the configuration.
  bool hasTemplate = false;
};

// "ActiveModel" of "ModelData"; -1 when the configuration is empty, cannot
// be parsed or holds no such number.
int ReadStoredActiveModel(const OvStreamSource* source);
int ReadStoredActiveModel(NCProjectBase* project);

// Reads the element of model into settings and, from its "Template" child,
// the name, path and content of configuration. False (nothing read) when
// the configuration is empty, is no XML or has no element of that model.
bool LoadProjectConfiguration(const OvStreamSource* source, int model, StoredModelSettings& settings,
                              TemplateConfiguration& configuration);
bool LoadProjectConfiguration(NCProjectBase* project, int model, StoredModelSettings& settings,
                              TemplateConfiguration& configuration);

// Writes model as the active model and its element anew after every other
// (a configuration that is no XML is replaced by one holding only this
// model). The OPLS-DA variables are written only when the OPLS-DA variable
// is set and modelType is no O2PLS type (method bits 8). False when the
// stream could not be written.
bool SaveProjectConfiguration(const OvStreamSource* source, int model, int modelType,
                              const StoredModelSettings& settings, const TemplateConfiguration& configuration);
bool SaveProjectConfiguration(NCProjectBase* project, int model, int modelType, const StoredModelSettings& settings,
                              const TemplateConfiguration& configuration);

// The settings of a model just built: "ActiveModel", and in its element
// (kept with its other attributes when it exists) the active prediction
// sets, the maximum number of components of the first fit and the template
// with its name and path. False when the stream could not be written.
bool StoreNewModelConfiguration(const OvStreamSource* source, int model, const std::vector<int>& activePredictionSets,
                                int autoFitMaxNumComponents, const TemplateConfiguration& configuration);

// Removes the element of model (an empty configuration gains an empty
// "ModelData"). False when the stream could not be written.
bool DeleteModelData(const OvStreamSource* source, int model);
bool DeleteModelData(NCProjectBase* project, int model);

// The answers about a prediction set's observations with too many missing
// values (by observation ID: true left out, false kept), in the element
// "PS<dataset number>" of "ModelData" with the set's name ("Name") and the
// observations' IDs ("ExcludedObservations", "KeptObservations", separated
// by ';'), so that a set predicted again at every opening asks once. A
// configuration without the element (older files), or whose element names
// another set (a number reused after a removal), reads no answers: false.
bool LoadPredictionSetAnswers(const OvStreamSource* source, int dataSet, const CString& name,
                              std::map<unsigned long, bool>& answers);
// Writes the element anew (none without answers). False when the stream
// could not be written.
bool SavePredictionSetAnswers(const OvStreamSource* source, int dataSet, const CString& name,
                              const std::map<unsigned long, bool>& answers);

// The class lists of the primary dataset's observations narrowed to those
// of a model that uses only some of them: datasetIDs and modelIDs are the
// observation identifiers, observationClasses one 1-based class (0 none)
// per dataset observation. Afterwards observationClasses has one entry per
// model observation (the numbers still count in the full list of class
// names, which the caller keeps as the workset's) and classNames only the
// classes that occur, in order of first appearance. Nothing changes when
// the model uses every dataset observation.
void NarrowClassesToModel(const std::vector<unsigned long>& datasetIDs, const std::vector<unsigned long>& modelIDs,
                          std::vector<CString>& classNames, std::vector<int>& observationClasses);

// ---- The active-model object's stored settings ----
class NCProject;
class OzmiraModel;

// Reads the settings of the model's element into the model (class
// variables, group-by column, stored active prediction sets, which are
// made the project's active ones when the model is the project's active
// model) and into configuration (template, older
// colour-by variable); configuration may be null. A missing element reads
// nothing. Throws "Unable to find all prediction sets in the otp." when the
// stored prediction sets cannot be made active. Always true otherwise.
bool LoadProjectConfiguration(OzmiraModel& model, TemplateConfiguration* configuration);
// Writes the model's element with the project's active prediction sets and
// the model's class variables. Without a document the template stored for
// the model so far is written back, so a save keeps it. False when the
// stream could not be written.
bool SaveProjectConfiguration(OzmiraModel& model);
void DeleteProjectConfiguration(NCProject* project, int model);
