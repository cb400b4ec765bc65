#pragma once
// The program's view of one fitted model of the open project: its type code
// and names, the questions plots, lists, reports and the ribbon ask of it,
// the mapping between the model's and the primary dataset's observation and
// variable numbers, and the per-model settings kept in the project
// configuration (class variables of discriminant models, group-by column).
// Every list it returns is a cache, valid until Reset or ClearTermCaches.
// User-interface thread only; the project object must outlive it.
#include <map>
#include <memory>
#include <vector>

#include "app/project/SelectedItems.h"
#include "app/templates/ModelSettings.h"
#include "platform/classlib/CString.h"
#include "utilities/OvPointer.h"

class NCProject;
class OzmiraProject;
class ProjectionModel;
class TemplateConfiguration;
class WorksetSpec;

class OzmiraModel : public MarkedModelData {
public:
  typedef OvPointer<ProjectionModel, MemberFuncDeleter<ProjectionModel>> ModelPtr;
  typedef OvPointer<WorksetSpec, MemberFuncDeleter<WorksetSpec>> WorksetPtr;
  typedef std::vector<std::vector<CString>> NameRows;

  explicit OzmiraModel(OzmiraProject* project);
  // Binds model n; the exceptions of SetModel pass out.
  OzmiraModel(OzmiraProject* project, int n);
  ~OzmiraModel() override;
  OzmiraModel(const OzmiraModel&) = delete;
  OzmiraModel& operator=(const OzmiraModel&) = delete;

  // Makes model n the model of this object; true, or throws Exception.
  bool SetModel(int n);
  // Releases the model and empties every list; the term-variable map and
  // the DA variable name are kept.
  void Reset();
  // Empties the term caches (after the project's ID labels changed).
  void ClearTermCaches();

  ProjectionModel* GetModel() const { return model.Get(); }
  OzmiraProject* GetProject() const { return project; }
  NCProject* GetNCProject() const { return ncProject; }

  int GetModelNumber() const;
  // raw false: an OPLS model generated as OPLS-DA reports 88.
  int GetModelType(bool raw = false) const;
  // n -1: this model.
  CString GetModelTypeName(int n = -1) const;
  // n 0: this model.
  CString GetModelDescription(int n = 0) const;
  void SetModelDescription(const char* text);
  CString GetModelTitle(int n = 0) const;
  int GetNumObservations() const;
  int GetNumComponents() const;
  int GetCrossValidationGroupCount() const;
  int GetNumBatches() const;
  bool IsBatchModel() const;
  int GetPhaseNumber() const;
  WorksetPtr GetWorksetSpec() const;

  const NameRows& GetXVariables();
  const NameRows& GetYVariables();
  const std::vector<CString>& GetXVariableNames();
  // The number of the model's X variables: its X terms, a lagged copy or a
  // cross term counted as one of its own (GetXVariableNames lists the
  // dataset variables behind them instead). A qualitative variable is one
  // X variable, however many 0/1 columns its settings give the model: the
  // create page counts it so, and so do the report and the model chooser.
  int GetNumXVariables();
  const std::vector<CString>& GetExcludedVariables();
  int GetXTermOfVariable(int v);
  std::vector<CString> GetClasses(bool fromWorkset);
  std::vector<int> GetClassIndexes(const std::vector<CString>& names);
  const std::vector<int>& GetObservationClasses();
  CString GetDAVariableName();

  // MarkedModelData
  int ModelToDatasetObservation(int obs, int n) override;
  int DatasetToModelObservation(int obs) override;
  std::vector<int> GetXTermNames(int term, bool x) override;
  int FindXTerm(int position) override;

  // The stored settings of this model in the project configuration
  // ("ModelData"/"M<n>"). They go through the configuration functions of
  // app/project/ProjectConfiguration.h:
  //   bool LoadProjectConfiguration(OzmiraModel& model, TemplateConfiguration* configuration);
  //   bool SaveProjectConfiguration(OzmiraModel& model);
  //   void DeleteProjectConfiguration(NCProject* project, int model);
  // configuration may be null (only the model's own settings are read).
  bool LoadModelData(TemplateConfiguration* configuration);
  bool SaveModelData();
  static void DeleteModelData(NCProject* project, int model);

  // The per-model settings the configuration functions read and write.
  std::vector<CString> classNames;          // classes among the model's observations
  std::vector<CString> worksetClassNames;   // all class names of the workset
  std::vector<int> observationClasses;      // 1-based workset class per model observation, 0 none
  GroupBySettings groupBy;
  bool oplsdaVariableRead = false;  // a non-empty "OPLSDAVariable" was read
  bool oplsdaGenerated = false;     // "IsOPLSDAGenerated"
  CString oplsdaVariable;           // "OPLSDAVariable"
  CString plsdaVariable;            // "PLSDAVariable"
  std::vector<int> activePredictionSets;  // as stored for the model; empty when none
  bool templateStored = false;            // the model's element held its template

private:
  void BuildTermVariables();

  ModelPtr model;
  OzmiraProject* project;  // not owned
  NCProject* ncProject;    // not owned
  NameRows xTermNames;
  std::vector<CString> xVariableNames;
  NameRows yNames;
  std::vector<CString> excludedVariables;
  bool excludedComputed = false;
  std::map<CString, std::vector<int>> termVariables;
  CString daVariableName;
};

// The display name of the type code (ModelTypeE's names; "/O2PLS" removed
// for method 8): 17 "PCA-X", 82 "PLS-DA", 88 "OPLS-DA", 8 "OPLS".
CString ModelTypeDisplayName(int type);
